// Messages over an association: frames gathered into whole messages under
// the size and stall limits, the expedited channel polled for interrupts at
// every message boundary, and messages sent in frames of the advised size.
// Waits run in short slices so that a stopping server is noticed at once,
// after a short look for the next message (eager_wait.h).
#include "connection.h"

#include <dbserver/dbserver.h>

#include <commsvc/gca.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace dbserver {

namespace {

// The longest single wait, so that stopping and deadlines are seen quickly.
constexpr int slice_ms = 50;
constexpr size_t frame_data_max = DBS_BUFFER_SIZE - GCA_FRAME_HEADER_SIZE;
constexpr size_t receive_buffer_size = GCA_FRAME_HEADER_SIZE + GCA_FRAME_MAX_DATA;

int call(int service, void *block, int timeout_ms = -1)
{
    return ZRGCa_call(service, block, 1, nullptr, timeout_ms, nullptr);
}

// Milliseconds from now until `deadline`, at most one slice.
int slice_until(std::chrono::steady_clock::time_point deadline)
{
    if (deadline == Connection::never())
        return slice_ms;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, slice_ms));
}

Arrival failure(int status, std::string &why)
{
    char text[64];
    std::snprintf(text, sizeof text, "receive failed with status 0x%X", static_cast<unsigned>(status));
    why = text;
    return status == GC_PROTOCOL || status == GC_BUFFER_TOO_SMALL ? Arrival::broken : Arrival::lost;
}

}  // namespace

int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Connection::Connection(int association, const Log &log, const std::atomic<bool> &stopping)
    : association_(association),
      log_(log),
      stopping_(stopping),
      buffer_(std::make_unique_for_overwrite<std::byte[]>(receive_buffer_size))
{
    // An answer is often two messages (GCA_ERROR, GCA_RESPONSE): without
    // this the second waits for the client's delayed acknowledgement. The
    // association's id is its socket; on a Unix socket the call fails
    // harmlessly.
    const int on = 1;
    ::setsockopt(association_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Connection::~Connection()
{
    wipe();
    close();
}

void Connection::wipe()
{
    if (!message_.empty())
        ::explicit_bzero(message_.data(), message_.size());
    ::explicit_bzero(buffer_.get(), buffer_used_);
    buffer_used_ = 0;
    message_.clear();
    frame_ = {};
}

int Connection::receive_frame(int channel, int timeout_ms)
{
    GCA_RECEIVE_BLOCK receive{};
    receive.assoc_id = association_;
    receive.channel = channel;
    receive.buffer = buffer_.get();
    receive.buffer_size = static_cast<int32_t>(receive_buffer_size);
    if (const int status = call(GCA_RECEIVE, &receive, timeout_ms))
        return status;
    frame_channel_ = receive.channel;
    GCA_INTERPRET_BLOCK interpret{};
    interpret.buffer = buffer_.get();
    if (const int status = call(GCA_INTERPRET, &interpret))
        return status;
    frame_type_ = interpret.message_type;
    frame_ = ByteSpan(static_cast<const std::byte *>(interpret.data),
                      static_cast<size_t>(interpret.data_length));
    frame_end_ = interpret.end_of_data != 0;
    buffer_used_ = std::max(buffer_used_, GCA_FRAME_HEADER_SIZE + frame_.size());
    return 0;
}

void Connection::append_frame()
{
    const size_t needed = message_.size() + frame_.size();
    if (needed > message_.capacity()) {
        Bytes larger;
        larger.reserve(std::max(needed, 2 * message_.capacity()));
        larger.assign(message_.begin(), message_.end());
        if (!message_.empty())
            ::explicit_bzero(message_.data(), message_.size());
        message_.swap(larger);
    }
    message_.insert(message_.end(), frame_.begin(), frame_.end());
}

Arrival Connection::take_attention()
{
    int32_t kind = 0;
    attention_kind_ = decode_word(frame_, kind) ? kind : 0;
    return Arrival::attention;
}

Arrival Connection::next(std::chrono::steady_clock::time_point deadline, std::string &why)
{
    if (!end_answer()) {
        why = "the answer held could not be sent";
        return Arrival::lost;
    }
    message_.clear();
    type_ = 0;
    bool begun = false;
    auto frame_deadline = deadline;
    int looked = look_for_frame();
    for (;;) {
        if (stopping_)
            return Arrival::stopping;
        // Before a message begins, an interrupt that has come goes first.
        const int status =
            looked != GC_TIME_OUT
                ? std::exchange(looked, GC_TIME_OUT)
                : receive_frame(begun ? GCA_CHANNEL_NORMAL : GCA_CHANNEL_EITHER, slice_until(frame_deadline));
        if (status == GC_TIME_OUT) {
            if (std::chrono::steady_clock::now() < frame_deadline)
                continue;
            if (!begun)
                return Arrival::idle;
            why = "no frame for " + std::to_string(DBS_STALL_MS / 1000) + " s within a message";
            return Arrival::broken;
        }
        if (status != 0)
            return failure(status, why);
        if (frame_channel_ == GCA_CHANNEL_EXPEDITED)
            return expedited_frame(why);
        if (!begun) {
            if (frame_type_ == GCA_ATTENTION)
                return take_attention();
            type_ = frame_type_;
            begun = true;
        } else if (frame_type_ != type_) {
            why = message_name(frame_type_) + " frame within a " + message_name(type_) + " message";
            return Arrival::broken;
        }
        if (frame_.size() > DBS_MAX_MESSAGE - message_.size()) {
            why = message_name(type_) + " message longer than " + std::to_string(DBS_MAX_MESSAGE) +
                  " bytes";
            return Arrival::broken;
        }
        append_frame();
        if (frame_end_)
            return Arrival::message;
        frame_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DBS_STALL_MS);
    }
}

int Connection::look_for_frame()
{
    if (!eager_.looks())
        return GC_TIME_OUT;
    const auto until = std::chrono::steady_clock::now() + EagerWait::window;
    int status = GC_TIME_OUT;
    do
        status = receive_frame(GCA_CHANNEL_EITHER, 0);
    while (status == GC_TIME_OUT && std::chrono::steady_clock::now() < until);
    eager_.looked(status != GC_TIME_OUT);
    return status;
}

Arrival Connection::poll_attention(std::string &why)
{
    const int status = receive_frame(GCA_CHANNEL_EXPEDITED, 0);
    if (status == GC_TIME_OUT)
        return Arrival::idle;
    if (status != 0)
        return failure(status, why);
    return expedited_frame(why);
}

Arrival Connection::expedited_frame(std::string &why)
{
    if (frame_type_ == GCA_ATTENTION)
        return take_attention();
    why = message_name(frame_type_) + " on the expedited channel";
    return Arrival::broken;
}

int Connection::drop_before_attention()
{
    int dropped = 0;
    while (receive_frame(GCA_CHANNEL_NORMAL, 0) == 0)
        ++dropped;
    if (dropped > 0)
        wipe();   // they may hold a password
    return dropped;
}

bool Connection::send(int32_t type, ByteSpan body, const std::string &description)
{
    if (logging()) {
        std::string line = "> " + message_name(type);
        if (!description.empty())
            line += " " + description;
        note(line);
    }

    bool sent = true;
    size_t at = 0;
    do {
        const size_t length = std::min(frame_data_max, body.size() - at);
        GCA_SEND_BLOCK block{};
        block.assoc_id = association_;
        block.message_type = type;
        block.data = body.data() + at;
        block.data_length = static_cast<int32_t>(length);
        at += length;
        block.end_of_message = at == body.size() ? 1 : 0;
        // A frame that joins what is held is not written: only a write can
        // stall on a peer that takes nothing.
        const size_t frame = GCA_FRAME_HEADER_SIZE + length;
        if (held_ && !answering_ && !hold_output(false))   // outside an answer nothing waits
            return false;
        const bool writes = !held_ || held_bytes_ + frame > GCA_HELD_BYTES_MAX;
        held_bytes_ = writes ? 0 : held_bytes_ + frame;
        if (writes && sending_since_ == 0)
            sending_since_ = now_ms();
        sent = call(GCA_SEND, &block) == 0;
    } while (sent && at < body.size());
    sending_since_ = 0;
    return sent;
}

bool Connection::hold_output(bool held)
{
    if (held == held_)
        return true;
    // Only the end of a hold with frames held writes.
    const bool writes = !held && held_bytes_ > 0;
    held_ = held;
    held_bytes_ = 0;
    GCA_HOLD_BLOCK block{};
    block.assoc_id = association_;
    block.held = held ? 1 : 0;
    if (!writes)
        return call(GCA_HOLD, &block) == 0;
    sending_since_ = now_ms();
    const bool written = call(GCA_HOLD, &block) == 0;
    sending_since_ = 0;
    return written;
}

void Connection::hold_answer()
{
    answering_ = true;
    hold_output(true);   // a send that fails tells
}

bool Connection::end_answer()
{
    answering_ = false;
    if (held_bytes_ == 0)
        return true;
    // What is held goes; the output stays held for the next answer, which
    // then needs no call to hold it, and a send outside an answer ends the
    // hold first.
    held_bytes_ = 0;
    GCA_HOLD_BLOCK block{};
    block.assoc_id = association_;
    block.held = GCA_HOLD_WRITE;
    sending_since_ = now_ms();
    const bool written = call(GCA_HOLD, &block) == 0;
    sending_since_ = 0;
    if (!written)
        held_ = false;   // a write that fails ends the hold
    return written;
}

void Connection::cut_off()
{
    std::lock_guard lock(state_mutex_);
    if (!closed_)
        ::shutdown(association_, SHUT_RDWR);   // the association's id is its socket
}

void Connection::close()
{
    std::lock_guard lock(state_mutex_);
    if (closed_)
        return;
    closed_ = true;
    GCA_DISASSOC_BLOCK block{};
    block.assoc_id = association_;
    call(GCA_DISASSOC, &block);
}

}  // namespace dbserver
