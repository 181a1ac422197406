// Frames on a socket: the 16-byte header, whole-frame writes and the
// resumable frame reader behind RECEIVE. Every wait restarts after a signal
// with the time left, every send uses MSG_NOSIGNAL so a lost partner never
// raises SIGPIPE in the caller, and a frame begun survives a time-out. What
// a partner can make the reader hold is bounded by what it has really sent.
#include "library.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace commsvc {

namespace {

// The receive buffer starts at this size and doubles, as data arrives,
// while a frame does not fit.
constexpr size_t first_step = 64 * 1024;

int channel_of(const FrameHeader &header)
{
    return (header.flags & GCA_FRAME_EXPEDITED) != 0 ? GCA_CHANNEL_EXPEDITED : GCA_CHANNEL_NORMAL;
}

// What a kept frame counts against GCA_KEPT_BYTES_MAX: its bytes on the wire.
size_t kept_size(const FrameHeader &header)
{
    return GCA_FRAME_HEADER_SIZE + header.length;
}

// The messages an association takes first, which may carry a password (the
// peer info, the session parameters): their frames are wiped once taken.
constexpr int secret_messages = 2;

}  // namespace

int32_t report(GCA_HEAD &head, Fault fault, std::string_view detail)
{
    head.status = fault.status;
    head.syserr.intern = fault.status;
    head.syserr.errnum = fault.errnum;
    const size_t length = std::min(detail.size(), sizeof head.syserr.moreinfo - 1);
    std::copy_n(detail.begin(), length, head.syserr.moreinfo);
    head.syserr.moreinfo[length] = '\0';
    return fault.status;
}

Deadline::Deadline(int timeout_ms) : forever_(timeout_ms < 0), now_(timeout_ms == 0)
{
    // A wait for ever needs no clock, nor does a look that does not wait.
    if (!forever_ && !now_)
        end_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
}

int Deadline::remaining_ms() const
{
    if (forever_)
        return -1;
    if (now_)
        return 0;
    const auto left = end_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

bool Deadline::expired() const
{
    return now_ || (!forever_ && std::chrono::steady_clock::now() >= end_);
}

Fault wait_ready(int fd, short events, const Deadline &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, deadline.remaining_ms());
        if (ready > 0)
            return {};   // readiness, a hang-up or an error: the next call tells which
        if (ready == 0) {
            if (deadline.expired())
                return {GC_TIME_OUT, 0};
        } else if (errno != EINTR) {
            return {GC_SOCKET_FAIL, errno};
        }
    }
}

void put_u32(std::byte *to, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    std::memcpy(to, &value, sizeof value);
}

uint32_t get_u32(const std::byte *from)
{
    uint32_t value = 0;
    std::memcpy(&value, from, sizeof value);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

void encode_header(const FrameHeader &header, std::byte *to)
{
    put_u32(to, header.length);
    put_u32(to + 4, header.type);
    put_u32(to + 8, header.flags);
    put_u32(to + 12, header.reserved);
}

FrameHeader decode_header(const std::byte *from)
{
    return {get_u32(from), get_u32(from + 4), get_u32(from + 8), get_u32(from + 12)};
}

bool header_valid(const FrameHeader &header)
{
    constexpr uint32_t known = GCA_FRAME_END_OF_MESSAGE | GCA_FRAME_EXPEDITED;
    return header.reserved == 0 && (header.flags & ~known) == 0 &&
           header.length <= GCA_FRAME_MAX_DATA;
}

FrameData::FrameData(FrameData &&other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      held_(std::exchange(other.held_, 0))
{
}

FrameData &FrameData::operator=(FrameData &&other) noexcept
{
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        held_ = std::exchange(other.held_, 0);
    }
    return *this;
}

FrameData::FrameData(size_t size) : bytes_(new std::byte[size]), size_(size), held_(size) {}

void FrameData::grow(size_t size, size_t kept)
{
    const size_t bigger_size = std::max(size, size_);
    kept = std::min(kept, size_);
    auto *bigger = new std::byte[bigger_size];
    std::copy_n(bytes_, kept, bigger);
    release();
    bytes_ = bigger;
    size_ = bigger_size;
    held_ = kept;
}

void FrameData::release()
{
    if (bytes_ == nullptr)
        return;
    ::explicit_bzero(bytes_, held_);
    delete[] bytes_;
    bytes_ = nullptr;
    size_ = 0;
    held_ = 0;
}

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Association::~Association()
{
    if (!held_output_.empty())
        ::explicit_bzero(held_output_.data(), held_output_.size());
    if (fd_ >= 0)
        ::close(fd_);
}

Fault Association::unusable(Fault fault)
{
    broken_ = true;
    return fault;
}

Fault Association::send_frame(uint32_t type, std::span<const std::byte> data, uint32_t flags)
{
    std::lock_guard lock(send_mutex_);
    if (broken_)
        return {GC_ASSOC_FAIL, 0};
    std::array<std::byte, GCA_FRAME_HEADER_SIZE> header;
    encode_header({static_cast<uint32_t>(data.size()), type, flags, 0}, header.data());
    const std::array<std::span<const std::byte>, 2> frame{header, data};
    if (!holding_)
        return write_parts(frame);
    if (held_output_.size() + header.size() + data.size() > GCA_HELD_BYTES_MAX)
        return write_held(frame);
    if (held_output_.capacity() == 0)
        held_output_.reserve(GCA_HELD_BYTES_MAX);   // never moved, so wiped where it is
    held_output_.insert(held_output_.end(), header.begin(), header.end());
    held_output_.insert(held_output_.end(), data.begin(), data.end());
    return {};
}

Fault Association::hold(bool held, bool write)
{
    std::lock_guard lock(send_mutex_);
    holding_ = held;
    if ((held && !write) || held_output_.empty())
        return {};
    if (broken_) {
        ::explicit_bzero(held_output_.data(), held_output_.size());
        held_output_.clear();
        return {GC_ASSOC_FAIL, 0};
    }
    return write_held({});
}

Fault Association::write_held(std::span<const std::span<const std::byte>> more)
{
    std::array<std::span<const std::byte>, 3> parts;
    size_t count = 0;
    if (!held_output_.empty())
        parts[count++] = held_output_;
    for (const std::span<const std::byte> part : more)
        parts[count++] = part;
    const Fault fault = write_parts(std::span(parts).first(count));
    ::explicit_bzero(held_output_.data(), held_output_.size());
    held_output_.clear();
    if (fault)
        holding_ = false;
    return fault;
}

Fault Association::write_parts(std::span<const std::span<const std::byte>> parts)
{
    size_t total = 0;
    for (const std::span<const std::byte> part : parts)
        total += part.size();
    size_t sent = 0;
    while (sent < total) {
        // The parts from the first byte not written yet.
        std::array<iovec, 3> vectors;
        size_t count = 0;
        size_t skip = sent;
        for (const std::span<const std::byte> part : parts) {
            if (count == vectors.size())
                break;   // the rest in the next write
            if (skip >= part.size()) {
                skip -= part.size();
                continue;
            }
            vectors[count++] = {const_cast<std::byte *>(part.data()) + skip, part.size() - skip};
            skip = 0;
        }
        msghdr message{};
        message.msg_iov = vectors.data();
        message.msg_iovlen = count;
        const ssize_t written = ::sendmsg(fd_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written >= 0) {
            sent += static_cast<size_t>(written);
            continue;
        }
        if (errno == EINTR)
            continue;
        Fault fault;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            fault = wait_ready(fd_, POLLOUT, Deadline::forever());
            if (!fault)
                continue;
        } else {
            fault = {errno == EPIPE || errno == ECONNRESET ? GC_ASSOC_FAIL : GC_SOCKET_FAIL, errno};
        }
        // A frame cut short leaves the partner's reader out of step.
        return sent > 0 ? unusable(fault) : fault;
    }
    return {};
}

Fault Association::set_receive_timeout(int timeout_ms)
{
    if (timeout_ms == receive_timeout_ms_)
        return {};
    const timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return {GC_SOCKET_FAIL, errno};
    receive_timeout_ms_ = timeout_ms;
    return {};
}

bool Association::unix_socket()
{
    if (domain_ < 0) {
        int domain = 0;
        socklen_t length = sizeof domain;
        domain_ = ::getsockopt(fd_, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 ? domain : AF_UNSPEC;
    }
    return domain_ == AF_UNIX;
}

Fault Association::fill_inbox(const Deadline &deadline)
{
    // A receive whose time is up only looks, and so does the first of one
    // that may wait, unless the socket was found empty. One that waits on
    // TCP waits in the receive itself, for ever or until the deadline (the
    // socket's receive time-out, set when it changes), with no poll before
    // it. On a Unix socket a receive waiting would also be woken each time
    // the partner takes what this end sent: it waits in a poll for data.
    for (;;) {
        int flags = MSG_DONTWAIT;
        if (deadline.endless() || (drained_ && !deadline.expired())) {
            if (unix_socket()) {
                if (Fault fault = wait_ready(fd_, POLLIN, deadline))
                    return fault;
            } else if (Fault fault = set_receive_timeout(
                           deadline.endless() ? 0 : std::max(1, deadline.remaining_ms()))) {
                return fault;   // the time-out at least 1 ms: 0 would wait for ever
            } else {
                flags = 0;
            }
        }
        const ssize_t got =
            ::recv(fd_, inbox_.data() + inbox_end_, inbox_.size() - inbox_end_, flags);
        if (got > 0) {
            inbox_end_ += static_cast<size_t>(got);
            inbox_.hold(inbox_end_);
            drained_ = false;
            return {};
        }
        if (got == 0)
            return {GC_ASSOC_FAIL, 0};   // the partner closed its end
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            drained_ = true;
            if (deadline.expired())
                return {GC_TIME_OUT, 0};
            continue;
        }
        if (errno == ECONNRESET || errno == EPIPE)
            return {GC_ASSOC_FAIL, errno};
        return unusable({GC_SOCKET_FAIL, errno});
    }
}

Fault Association::make_room(size_t need, const Deadline &deadline)
{
    if (inbox_.empty()) {
        inbox_.grow(first_step, 0);
        return {};
    }
    if (inbox_start_ + need <= inbox_.size())
        return {};
    if (inbox_start_ > 0) {
        // The frame begun moves to the front; its old place is wiped while
        // it may be one of the first messages.
        const size_t have = inbox_end_ - inbox_start_;
        std::memmove(inbox_.data(), inbox_.data() + inbox_start_, have);
        if (messages_taken_ < secret_messages)
            ::explicit_bzero(inbox_.data() + have, inbox_end_ - have);
        inbox_start_ = 0;
        inbox_end_ = have;
    }
    if (need <= inbox_.size())
        return {};
    // Grow only once more data is there: a header alone costs nothing.
    if (Fault fault = wait_ready(fd_, POLLIN, deadline))
        return fault;
    inbox_.grow(std::min(need, 2 * inbox_.size()), inbox_end_);
    return {};
}

Fault Association::next_frame(int channel, size_t room, const Deadline &deadline, bool look,
                              FrameHeader &header)
{
    for (;;) {
        const size_t have = inbox_end_ - inbox_start_;
        size_t need = GCA_FRAME_HEADER_SIZE;
        if (have >= GCA_FRAME_HEADER_SIZE) {
            header = decode_header(inbox_.data() + inbox_start_);
            if (!header_valid(header))
                return unusable({GC_PROTOCOL, 0});
            // Refuse at once what the caller cannot take, rather than read it all first.
            if (channel_of(header) == channel && header.length > room)
                return unusable({GC_BUFFER_TOO_SMALL, 0});
            need += header.length;
            if (have >= need)
                return {};
        }
        if (!look)
            return {GC_TIME_OUT, 0};
        if (Fault fault = make_room(need, deadline))
            return fault;
        if (Fault fault = fill_inbox(deadline))
            return fault;
    }
}

void Association::consume(const FrameHeader &header)
{
    const size_t size = GCA_FRAME_HEADER_SIZE + header.length;
    if (messages_taken_ < secret_messages) {
        ::explicit_bzero(inbox_.data() + inbox_start_, size);
        if ((header.flags & GCA_FRAME_END_OF_MESSAGE) != 0)
            ++messages_taken_;
    }
    inbox_start_ += size;
    if (inbox_start_ == inbox_end_)
        inbox_start_ = inbox_end_ = 0;
}

Fault Association::receive(int channel, std::span<std::byte> into, const Deadline &deadline,
                           FrameHeader &header)
{
    std::lock_guard lock(receive_mutex_);
    if (broken_)
        return {GC_ASSOC_FAIL, 0};
    if (channel != GCA_CHANNEL_EITHER)
        return take(channel, into, deadline, true, header);
    // An expedited frame that has come goes first, as a poll of that
    // channel would find it: the socket is looked at only when the last
    // look did not find it empty.
    if (Fault fault = take(GCA_CHANNEL_EXPEDITED, into, Deadline(0), !drained_, header);
        fault.status != GC_TIME_OUT)
        return fault;
    return take(GCA_CHANNEL_NORMAL, into, deadline, true, header);
}

Fault Association::take(int channel, std::span<std::byte> into, const Deadline &deadline, bool look,
                        FrameHeader &header)
{
    std::deque<Frame> &kept = kept_[channel];
    if (!kept.empty()) {
        Frame &frame = kept.front();
        if (frame.data.size() > into.size())
            return unusable({GC_BUFFER_TOO_SMALL, 0});
        header = frame.header;
        std::copy(frame.data.begin(), frame.data.end(), into.begin());
        kept_bytes_ -= kept_size(frame.header);
        kept.pop_front();
        return {};
    }
    for (;;) {
        FrameHeader next;
        if (Fault fault = next_frame(channel, into.size(), deadline, look, next))
            return fault;
        const std::byte *data = inbox_.data() + inbox_start_ + GCA_FRAME_HEADER_SIZE;
        if (channel_of(next) == channel) {
            header = next;
            std::copy_n(data, next.length, into.begin());
            consume(next);
            return {};
        }
        if (!keepable(next)) {
            // Past the bounds a receive still waiting is being flooded. One
            // whose time is up, such as a poll while the partner streams
            // the other channel, has only looked at what came: the frame
            // stays unread for the other channel's receive.
            if (deadline.expired())
                return {GC_TIME_OUT, 0};
            return unusable({GC_PROTOCOL, 0});
        }
        Frame other{next, {}};
        if (next.length > 0) {
            other.data = FrameData(next.length);
            std::copy_n(data, next.length, other.data.begin());
        }
        consume(next);
        kept_bytes_ += kept_size(next);
        kept_[channel_of(next)].push_back(std::move(other));
    }
}

bool Association::keepable(const FrameHeader &header) const
{
    const int channel = channel_of(header);
    return kept_bytes_ + kept_size(header) <= GCA_KEPT_BYTES_MAX &&
           (channel != GCA_CHANNEL_EXPEDITED || kept_[channel].size() < GCA_KEPT_EXPEDITED_MAX);
}

}  // namespace commsvc
