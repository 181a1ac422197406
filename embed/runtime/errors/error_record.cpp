// Copying a session's error record: a dropped or failed session leaves its
// error in the default block, and from there in the block that is current
// afterwards, so the program still sees why its statement failed.
#include <cstdint>
#include <cstring>

#include <portlayer/me.h>

#include "runtime_calls.h"

namespace {

// Makes room for `length` characters and a NUL in the target's text
// buffer; false (and no text) when memory runs out.
bool make_room(ZR_LBQ_ERROR &to, std::size_t length)
{
    if (to.err_text != nullptr && static_cast<std::size_t>(to.err_text_size) > length)
        return true;
    if (length >= INT32_MAX) {
        if (to.err_text != nullptr)
            to.err_text[0] = '\0';
        return false;
    }
    void *room = ZRMEreqmem(0, static_cast<uint32_t>(length + 1), 0, nullptr);
    if (room == nullptr) {
        if (to.err_text != nullptr)
            to.err_text[0] = '\0';
        return false;
    }
    if (to.err_text != nullptr)
        MEfree(to.err_text);
    to.err_text = static_cast<char *>(room);
    to.err_text_size = static_cast<int32_t>(length + 1);
    return true;
}

}  // namespace

extern "C" void ZRLQcseCopySessionError(ZR_LBQ_ERROR *from, ZR_LBQ_ERROR *to)
{
    if (from == nullptr || to == nullptr || from == to)
        return;
    to->err_number = from->err_number;
    to->err_other = from->err_other;
    to->err_severity = from->err_severity;
    const char *text = from->err_text;
    if (text == nullptr || text[0] == '\0') {
        // A text left from an earlier error would be shown with this one.
        if (to->err_text != nullptr)
            to->err_text[0] = '\0';
        return;
    }
    const std::size_t length = std::strlen(text);
    if (make_room(*to, length))
        std::memcpy(to->err_text, text, length + 1);
}
