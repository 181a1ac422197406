// The peer's side of the socket: non-blocking reads and writes under poll,
// with whatever arrives cut into frames and recorded at once, so a partner
// that sends while the peer sends never blocks either of them. Every send
// uses MSG_NOSIGNAL, so a partner that is gone gives an error, not SIGPIPE.
#include "parts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeer {

namespace {

std::string system_text(const char *call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

// Milliseconds to the deadline for poll, never negative.
int poll_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

void set_non_blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        throw ScriptFailure(system_text("fcntl"));
}

}  // namespace

Link::Link(int fd, int stop, Record &record) : fd_(fd), stop_(stop), record_(record)
{
    try {
        set_non_blocking(fd_);
    } catch (...) {
        close();
        throw;
    }
}

Link::~Link()
{
    close();
}

bool Link::serve(bool writing, Clock::time_point deadline)
{
    const bool reading = fd_ >= 0 && !partner_gone_;
    short events = 0;
    if (reading)
        events |= POLLIN;
    if (writing && fd_ >= 0)
        events |= POLLOUT;
    pollfd entries[2] = {{events != 0 ? fd_ : -1, events, 0}, {stop_, POLLIN, 0}};
    if (::poll(entries, 2, poll_ms(deadline)) < 0) {
        if (errno == EINTR)
            return false;
        throw ScriptFailure(system_text("poll"));
    }
    if (entries[1].revents != 0)
        throw ScriptFailure("the peer was stopped");
    const short ready = entries[0].revents;
    if (reading && (ready & (POLLIN | POLLHUP | POLLERR)) != 0)
        read_available();
    return writing && (ready & (POLLOUT | POLLHUP | POLLERR)) != 0;
}

void Link::read_available()
{
    // Reading stops at the first chunk that completes a message, so the
    // script's next step follows that message at once. Reading on to EAGAIN
    // would let a partner that streams without pause (rows of a long
    // SELECT) hold the peer here until it has sent everything, and a step
    // meant to come in the middle (an interrupt) would come after the end.
    // Whatever is left is read on the next wait, as poll reports it at once.
    const std::size_t messages_before = record_.messages.size();
    std::array<std::uint8_t, 65536> chunk;
    for (;;) {
        const ssize_t got = ::recv(fd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (got > 0) {
            input_.insert(input_.end(), chunk.begin(), chunk.begin() + got);
            take_frames();
            if (record_.messages.size() != messages_before)
                return;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got < 0 && errno != ECONNRESET)
            throw ScriptFailure(system_text("recv"));
        partner_gone_ = true;   // end of file, or a reset
        record_.partner_closed = true;
        break;
    }
    take_frames();
}

void Link::take_frames()
{
    std::size_t at = 0;
    while (input_.size() - at >= frame_header_size) {
        const FrameHeader header = decode_header(input_.data() + at);
        if (header.length > frame_data_limit)
            throw ScriptFailure("received a frame header with data length " +
                                std::to_string(header.length) + ", past the peer's limit");
        const std::size_t data_at = at + frame_header_size;
        if (input_.size() - data_at < header.length)
            break;
        const auto data = input_.begin() + static_cast<std::ptrdiff_t>(data_at);
        Frame frame{header, Bytes(data, data + header.length)};
        at = data_at + header.length;
        reassembler_.add(frame, record_.messages);
        record_.frames.push_back(std::move(frame));
    }
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(at));
}

void Link::fail_closed(std::string_view what)
{
    throw ScriptFailure("the partner closed the link before " + std::string(what));
}

void Link::fail_late(std::string_view what)
{
    throw ScriptFailure("timed out waiting for " + std::string(what));
}

void Link::idle(Clock::time_point deadline)
{
    while (Clock::now() < deadline)
        serve(false, deadline);
}

void Link::write(std::span<const std::uint8_t> bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (fd_ < 0)
            throw ScriptFailure("the link is closed");
        const ssize_t written =
            ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written >= 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw ScriptFailure(system_text("send") + " after " + std::to_string(sent) + " of " +
                                std::to_string(bytes.size()) + " bytes");
        if (Clock::now() >= deadline)
            fail_late("the partner to take more bytes");
        serve(true, deadline);
    }
}

void Link::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Link::finish(Clock::time_point deadline)
{
    if (fd_ < 0)
        return;
    if (::shutdown(fd_, SHUT_WR) != 0 && errno != ENOTCONN)
        throw ScriptFailure(system_text("shutdown"));
    wait_for([this] { return partner_gone_; }, deadline, "the partner to close the link");
    close();
}

int accept_one(int listener, int stop, Clock::time_point deadline)
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            throw ScriptFailure(system_text("accept"));
        if (Clock::now() >= deadline)
            throw ScriptFailure("timed out waiting for a client to connect");
        pollfd entries[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(entries, 2, poll_ms(deadline)) < 0 && errno != EINTR)
            throw ScriptFailure(system_text("poll"));
        if (entries[1].revents != 0)
            throw ScriptFailure("the peer was stopped");
    }
}

}  // namespace testpeer
