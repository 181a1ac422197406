// Server messages: the texts a database procedure's MESSAGE statement sends
// to the program. Each is kept in the session's error record, entered in
// the SQLCA (code 700) in SQL mode, offered to the program's message
// handler, and shown with its number when nobody else takes it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <portlayer/me.h>

#include "embed_connect.h"
#include "fe_errors.h"
#include "runtime_calls.h"

namespace {

// Plain texts of the display: the number and the text, or the number alone.
constexpr int32_t kMessageWithText = 0x10970301;
constexpr int32_t kMessageAlone = 0x10970303;
constexpr std::size_t kShownMax = 1000;   // characters of the formatted message

// The message's text as given: at most `length` bytes, ending at a NUL
// when it holds one.
std::string_view given_text(const char *text, int32_t length)
{
    if (text == nullptr || length <= 0)
        return {};
    return {text, strnlen(text, static_cast<std::size_t>(length))};
}

// Keeps `text` in the record's message buffer, grown to the text and its
// NUL when it is smaller; without memory the record keeps no text.
void keep_message(ZR_LBQ_ERROR &error, std::string_view text)
{
    if (error.err_msg_text == nullptr ||
        static_cast<std::size_t>(error.err_msg_size) <= text.size()) {
        void *room = text.size() < INT32_MAX
                         ? ZRMEreqmem(0, static_cast<uint32_t>(text.size() + 1), 0, nullptr)
                         : nullptr;
        if (room == nullptr) {
            if (error.err_msg_text != nullptr)
                error.err_msg_text[0] = '\0';
            return;
        }
        if (error.err_msg_text != nullptr)
            MEfree(error.err_msg_text);
        error.err_msg_text = static_cast<char *>(room);
        error.err_msg_size = static_cast<int32_t>(text.size() + 1);
    }
    std::copy(text.begin(), text.end(), error.err_msg_text);
    error.err_msg_text[text.size()] = '\0';
}

}  // namespace

extern "C" {

void ZRdbermsg(int32_t number, int32_t text_length, const char *text)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_LBQ_ERROR &error = block.lq_error;
    error.err_msg_number = number;
    keep_message(error, given_text(text, text_length));

    const bool sql = embed::sql_mode(block);
    if (sql)
        ZRsqSaveErr(0, number, number, error.err_msg_text);
    const ZR_LBQ_GLOBAL &global = *ZRglbcb;
    const bool handled = global.lg_message_handler != nullptr;
    embed::run_user_handler(global.lg_message_handler, ZR_HR_MESSAGE);
    // The handler may have changed the current block: its modes decide.
    const ZR_LBQ_SESSION &now = *ZRlbqcb;
    const bool monitor = (global.lg_options & ZR_OPT_MONITOR) != 0;
    if ((!handled && (!sql || monitor)) || (now.lq_error.err_mode & ZR_EM_SQLPRINT) != 0)
        ZRdbmsg_disp();
}

void ZRdbmsg_disp(void)
{
    ZRmain();
    const ZR_LBQ_ERROR &error = ZRlbqcb->lq_error;
    int32_t number = error.err_msg_number;
    const char *text = error.err_msg_text;
    // Room for the message, the newline and the NUL.
    std::array<char, kShownMax + 2> shown{};
    const auto size = static_cast<int32_t>(kShownMax + 1);
    if (text != nullptr && text[0] != '\0')
        ZRUGber(shown.data(), size, kMessageWithText, 0, 2, &number, text);
    else
        ZRUGber(shown.data(), size, kMessageAlone, 0, 1, &number);
    if (ZRLIBQgdata->gd_forms_active == 0)
        std::strcat(shown.data(), "\n");
    ZRmsgutil(shown.data());
}

}  // extern "C"
