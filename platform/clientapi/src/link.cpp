// The association with the server (see link.h).
#include "link.h"

#include "codec.h"

#include <commsvc/gca.h>

#include <algorithm>

namespace zrapi {

namespace {

// The receive buffer: at least the frames of the stand-in server, at most
// what a server may advise.
constexpr int32_t smallest_buffer = 4112;
constexpr int32_t largest_buffer = 0x100000;
// The longest message taken whole.
constexpr size_t longest_message = 0x1000000;

int32_t call(int service, void *block, int timeout_ms = -1)
{
    // The library takes a synchronous call only with sync 1 and a null completion routine, LISTEN
    // apart. The default time-out of -1 waits without limit.
    return ZRGCa_call(service, block, 1, nullptr, timeout_ms, nullptr);
}

}  // namespace

int32_t Link::open(const std::string &partner, bool direct, const std::string &user)
{
    GCA_REQUEST_BLOCK request{};
    request.partner = partner.c_str();
    request.user = user.c_str();
    request.flags = direct ? GCA_RQ_DIRECT : 0;
    request.level = protocol_level;
    // A failed request leaves association_ as it was, so a fresh link still reports is_open()
    // false and close() does nothing.
    if (const int32_t status = call(GCA_REQUEST, &request))
        return status;
    association_ = request.assoc_id;
    level_ = request.agreed_level;
    buffer_size_ = request.buffer_size;
    // The advised size is forced into the bounds before it becomes a length: advice of 0 gives
    // 4112 bytes, advice of 0x200000 gives 0x100000.
    buffer_.assign(static_cast<size_t>(std::clamp(request.buffer_size, smallest_buffer, largest_buffer)),
                   0);
    return 0;
}

int32_t Link::send(int32_t type, const std::string &body)
{
    // The frame header counts against the advised size, so 4112 leaves 4096 bytes of data. A body
    // of 10000 bytes then goes out as 4096, 4096 and 1808.
    const size_t frame = static_cast<size_t>(std::max(buffer_size_, smallest_buffer)) - GCA_FRAME_HEADER_SIZE;
    size_t at = 0;
    // The loop runs at least once, so an empty body still goes out as one frame of length 0 that
    // ends the message.
    do {
        const size_t length = std::min(frame, body.size() - at);
        GCA_SEND_BLOCK block{};
        block.assoc_id = association_;
        block.message_type = type;
        block.data = body.data() + at;
        block.data_length = static_cast<int32_t>(length);
        at += length;
        block.end_of_message = at == body.size() ? 1 : 0;
        if (const int32_t status = call(GCA_SEND, &block))
            return status;
    } while (at < body.size());
    return 0;
}

int32_t Link::receive(Message &message)
{
    message = Message{};
    for (;;) {
        GCA_RECEIVE_BLOCK receive{};
        receive.assoc_id = association_;
        receive.channel = GCA_CHANNEL_NORMAL;
        receive.buffer = buffer_.data();
        receive.buffer_size = static_cast<int32_t>(buffer_.size());
        if (const int32_t status = call(GCA_RECEIVE, &receive))
            return status;
        GCA_INTERPRET_BLOCK interpret{};
        interpret.buffer = buffer_.data();
        if (const int32_t status = call(GCA_INTERPRET, &interpret))
            return status;
        // A negative length becomes 0 here, as the cast to size_t would turn it into a huge one.
        const auto length = static_cast<size_t>(std::max(interpret.data_length, 0));
        // The bound is tested before the bytes are appended, so the body never grows past it; a
        // message of exactly 0x1000000 bytes is still taken.
        if (message.body.size() + length > longest_message)
            return message_too_long;
        message.type = interpret.message_type;
        message.body.append(static_cast<const char *>(interpret.data), length);
        if (interpret.end_of_data != 0)
            return 0;
    }
}

void Link::close()
{
    // This makes a second close harmless, which matters because the destructor closes as well.
    if (association_ < 0)
        return;
    GCA_DISASSOC_BLOCK block{};
    block.assoc_id = association_;
    call(GCA_DISASSOC, &block);
    // The id is dropped whatever DISASSOC returned, so it is not used again.
    association_ = -1;
}

}  // namespace zrapi
