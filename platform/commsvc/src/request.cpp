// The client's REQUEST: finds the partner's address, connects, sends the
// peer-info frame and waits for the server's answer. The library's copy of
// the passwords is wiped as soon as the frame is out; nothing logs them.
#include "addresses.h"
#include "library.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace commsvc {

namespace {

// Bytes that may hold passwords: wiped before they are freed.
struct SecretBytes {
    std::vector<std::byte> bytes;
    ~SecretBytes() { wipe(); }
    void wipe()
    {
        if (!bytes.empty())
            ::explicit_bzero(bytes.data(), bytes.size());
    }
};

void put_word(std::vector<std::byte> &out, uint32_t value)
{
    const size_t at = out.size();
    out.resize(at + 4);
    put_u32(out.data() + at, value);
}

// Appends a counted text; false when it is too long for the peer info.
bool put_text(std::vector<std::byte> &out, const char *text)
{
    const std::string_view value = text != nullptr ? text : "";
    if (value.size() >= GCA_PEER_TEXT_SIZE)
        return false;
    put_word(out, static_cast<uint32_t>(value.size()));
    const auto *bytes = reinterpret_cast<const std::byte *>(value.data());
    out.insert(out.end(), bytes, bytes + value.size());
    return true;
}

// The peer-info frame's data for the block; false when a text is too long.
bool peer_info(const GCA_REQUEST_BLOCK &block, SecretBytes &info)
{
    std::vector<std::byte> &out = info.bytes;
    // Room for every text: no reallocation leaves a stray copy of a password.
    out.reserve(8 + 5 * (4 + GCA_PEER_TEXT_SIZE));
    put_word(out, static_cast<uint32_t>(block.level));
    put_word(out, static_cast<uint32_t>(block.flags));
    bool fits = put_text(out, block.partner) && put_text(out, block.user);
    if ((block.flags & GCA_RQ_PASSWORD) != 0)
        fits = fits && put_text(out, block.password);
    if ((block.flags & GCA_RQ_REMOTE) != 0)
        fits = fits && put_text(out, block.remote_user) && put_text(out, block.remote_password);
    return fits;
}

// A connected stream socket to the endpoint, close-on-exec, into `socket`.
// The connect runs non-blocking so that the deadline bounds it; the socket
// is blocking again afterwards, as a child that inherits it expects.
Fault connect_to(const Endpoint &endpoint, const Deadline &deadline, int &socket)
{
    UniqueFd fd(::socket(endpoint.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return {GC_SOCKET_FAIL, errno};
    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&endpoint.address),
                  endpoint.length) != 0) {
        int error = errno;
        if (error == EINPROGRESS || error == EINTR) {
            if (Fault fault = wait_ready(fd.get(), POLLOUT, deadline))
                return fault;
            socklen_t size = sizeof error;
            if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
        if (error != 0)   // EAGAIN too: a Unix socket whose backlog is full
            return {GC_CONNECT_FAIL, error};
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {GC_SOCKET_FAIL, errno};
    socket = fd.release();
    return {};
}

}  // namespace

int32_t service_request(GCA_REQUEST_BLOCK &block, int timeout_ms)
{
    const Deadline deadline(timeout_ms);
    SecretBytes info;
    if (block.partner == nullptr || !peer_info(block, info))
        return report(block.head, {GC_BAD_BLOCK, 0});

    Endpoint endpoint;
    std::string detail;
    if (Fault fault = resolve_partner(block.partner, (block.flags & GCA_RQ_DIRECT) != 0, endpoint,
                                      detail))
        return report(block.head, fault, detail);
    int socket = -1;
    if (Fault fault = connect_to(endpoint, deadline, socket))
        return report(block.head, fault, detail);
    UniqueFd guard(socket);
    auto association = std::make_shared<Association>(guard.get());
    guard.release();

    const Fault sent =
        association->send_frame(GCA_PEER_INFO_TYPE, info.bytes, GCA_FRAME_END_OF_MESSAGE);
    info.wipe();
    if (sent)
        return report(block.head, sent, detail);

    std::array<std::byte, GCA_ANSWER_SIZE> answer;
    FrameHeader header;
    if (Fault fault = association->receive(GCA_CHANNEL_NORMAL, answer, deadline, header))
        return report(block.head, fault.status == GC_BUFFER_TOO_SMALL ? Fault{GC_PROTOCOL, 0} : fault,
                      detail);
    if (header.type != GCA_ANSWER_TYPE || header.length != GCA_ANSWER_SIZE)
        return report(block.head, {GC_PROTOCOL, 0}, detail);
    const auto answer_status = static_cast<int32_t>(get_u32(answer.data()));
    const auto level = static_cast<int32_t>(get_u32(answer.data() + 4));
    const auto buffer_size = static_cast<int32_t>(get_u32(answer.data() + 8));
    if (answer_status != 0)
        return report(block.head, {GC_REFUSED, 0}, detail);
    if (buffer_size < 0)
        return report(block.head, {GC_PROTOCOL, 0}, detail);

    block.assoc_id = association->fd();
    block.agreed_level = level;
    block.buffer_size = buffer_size;
    Library::instance().add(std::move(association));
    return 0;
}

}  // namespace commsvc
