// The server's side of an association: REGISTER listens on the loopback (at
// a given port or a free one) or a Unix socket, LISTEN accepts clients at
// once and gives the first whose peer info has come, RQRESP sends the answer that completes the
// client's REQUEST. The stand-in server builds on these.
#include "addresses.h"
#include "library.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace commsvc {

namespace {

// The longest peer-info frame: two words and five counted texts.
constexpr size_t peer_info_max = 8 + 5 * (4 + (GCA_PEER_TEXT_SIZE - 1));

// A counted text of the peer info into `to` (GCA_PEER_TEXT_SIZE bytes),
// NUL-terminated.
bool read_text(FieldReader &reader, char *to)
{
    std::string_view text;
    if (!reader.counted(text, GCA_PEER_TEXT_SIZE - 1))
        return false;
    std::copy(text.begin(), text.end(), to);
    to[text.size()] = '\0';
    return true;
}

bool read_word(FieldReader &reader, int32_t &value)
{
    uint32_t word = 0;
    const bool read = reader.word(word);
    value = static_cast<int32_t>(word);
    return read;
}

bool read_peer_info(std::span<const std::byte> bytes, GCA_LISTEN_BLOCK &block)
{
    FieldReader reader(bytes);
    bool good = read_word(reader, block.level) && read_word(reader, block.flags) &&
                read_text(reader, block.partner) && read_text(reader, block.user);
    if (good && (block.flags & GCA_RQ_PASSWORD) != 0)
        good = read_text(reader, block.password);
    if (good && (block.flags & GCA_RQ_REMOTE) != 0)
        good = read_text(reader, block.remote_user) && read_text(reader, block.remote_password);
    return good && reader.at_end();
}

// Where REGISTER listens without an address.
constexpr std::string_view default_listen = "127.0.0.1:0";

// The direct address of a bound loopback socket, with the port it got:
// "127.x.y.z:port" or "[::1]:port".
Fault bound_address(int fd, std::string &address)
{
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &size) != 0)
        return {GC_SOCKET_FAIL, errno};
    char host[INET6_ADDRSTRLEN] = {};
    uint16_t port = 0;
    if (bound.ss_family == AF_INET6) {
        sockaddr_in6 ipv6{};
        std::memcpy(&ipv6, &bound, sizeof ipv6);
        ::inet_ntop(AF_INET6, &ipv6.sin6_addr, host, sizeof host);
        address = "[" + std::string(host) + "]";
        port = ntohs(ipv6.sin6_port);
    } else {
        sockaddr_in ipv4{};
        std::memcpy(&ipv4, &bound, sizeof ipv4);
        ::inet_ntop(AF_INET, &ipv4.sin_addr, host, sizeof host);
        address = host;
        port = ntohs(ipv4.sin_port);
    }
    address += ":" + std::to_string(port);
    return {};
}

// Empties LISTEN's outputs, so that absent texts read empty and a failure
// leaves no peer info (no password) behind.
void clear_outputs(GCA_LISTEN_BLOCK &block)
{
    static_assert(offsetof(GCA_LISTEN_BLOCK, head) == 0);
    std::memset(reinterpret_cast<char *>(&block) + sizeof block.head, 0,
                sizeof block - sizeof block.head);
    block.peer_uid = -1;
}

// The user id of a Unix-socket peer, from its credentials; -1 for other
// sockets.
int32_t peer_user(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials || credentials.pid == 0)
        return -1;
    return static_cast<int32_t>(credentials.uid);
}

// The private directory of the management listener's socket.
std::string management_directory()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/" GCA_MANAGEMENT_DIRECTORY;
    return "/tmp/" GCA_MANAGEMENT_DIRECTORY "-" + std::to_string(::geteuid());
}

}  // namespace

int32_t service_register(GCA_REGISTER_BLOCK &block)
{
    std::memset(block.address, 0, sizeof block.address);
    std::string_view listen_on = block.listen_on != nullptr ? block.listen_on : "";
    Library &library = Library::instance();
    if (library.listener())
        return report(block.head, {GC_LISTEN_FAIL, EALREADY}, library.listener()->address());
    std::string management_path;
    if (listen_on.empty() && (block.flags & GCA_RG_MANAGEMENT) != 0) {
        const std::string directory = management_directory();
        if (int error = make_private_directory(directory))
            return report(block.head, {GC_LISTEN_FAIL, error}, directory);
        management_path = directory + "/" GCA_MANAGEMENT_SOCKET_PREFIX + std::to_string(::getpid());
        ::unlink(management_path.c_str());   // left by an earlier process of this id
        listen_on = management_path;
    }
    Endpoint endpoint;
    if (Fault fault = parse_listen(listen_on.empty() ? default_listen : listen_on, endpoint))
        return report(block.head, fault, listen_on);
    const bool unix_path = endpoint.family() == AF_UNIX;

    // Non-blocking: a client that gives up between poll and accept never
    // blocks LISTEN.
    UniqueFd fd(::socket(endpoint.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return report(block.head, {GC_SOCKET_FAIL, errno});
    // A given port is taken again while connections of an earlier listener
    // there still wait out their close; a live listener still holds it.
    const int reuse = 1;
    if (!unix_path &&
        ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0)
        return report(block.head, {GC_SOCKET_FAIL, errno});
    if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&endpoint.address), endpoint.length) != 0)
        return report(block.head, {GC_LISTEN_FAIL, errno}, listen_on);
    std::string address(listen_on);
    if (::listen(fd.get(), SOMAXCONN) != 0) {
        const Fault fault{GC_LISTEN_FAIL, errno};
        if (unix_path)
            ::unlink(address.c_str());
        return report(block.head, fault, listen_on);
    }
    if (!unix_path)
        if (Fault fault = bound_address(fd.get(), address))
            return report(block.head, fault);

    auto listener = std::make_shared<Listener>(fd.get(), address, unix_path);
    fd.release();
    if (!library.set_listener(listener))
        return report(block.head, {GC_LISTEN_FAIL, EALREADY}, address);
    std::memcpy(block.address, address.data(), address.size());   // shorter than a socket path
    return 0;
}

int32_t service_listen(GCA_LISTEN_BLOCK &block, int timeout_ms)
{
    return service_listen(block, Deadline(timeout_ms), timeout_ms);
}

int32_t service_listen(GCA_LISTEN_BLOCK &block, const Deadline &deadline, int client_ms)
{
    clear_outputs(block);
    const std::shared_ptr<Listener> listener = Library::instance().listener();
    if (!listener)
        return report(block.head, {GC_NOT_REGISTERED, 0});

    std::unique_lock turn(listener->listening(), std::defer_lock);
    if (deadline.endless())
        turn.lock();
    else if (!turn.try_lock_for(std::chrono::milliseconds(deadline.remaining_ms())))
        return report(block.head, {GC_TIME_OUT, 0}, listener->address());
    std::vector<Listener::Waiting> &waiting = listener->waiting();
    FrameData info(peer_info_max);   // wiped when it goes: it may hold a password
    for (;;) {
        // Every client waiting is accepted at once; each has the whole
        // time-out from its accept for its peer info, so one accepted just
        // before the call's time ran out is not cut off for the listener's
        // sake, and one that sends nothing holds up no other.
        int fd = -1;
        while ((fd = ::accept4(listener->fd(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0 ||
               errno == EINTR || errno == ECONNABORTED) {
            if (fd < 0)
                continue;
            if (waiting.size() >= GCA_LISTEN_WAITING_MAX)
                ::close(fd);   // more than are kept waiting: closed at once
            else
                waiting.push_back({std::make_shared<Association>(fd), Deadline(client_ms)});
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EMFILE && errno != ENFILE)
            return report(block.head, {GC_SOCKET_FAIL, errno}, listener->address());

        // What has come of each peer info, without waiting for any.
        for (size_t i = 0; i < waiting.size();) {
            FrameHeader header;
            Fault fault = waiting[i].association->receive(
                GCA_CHANNEL_NORMAL, {info.data(), info.size()}, Deadline(0), header);
            if (fault.status == GC_TIME_OUT && !waiting[i].deadline.expired()) {
                ++i;
                continue;
            }
            std::shared_ptr<Association> association = std::move(waiting[i].association);
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
            if (!fault && header.type == GCA_PEER_INFO_TYPE &&
                read_peer_info({info.data(), header.length}, block)) {
                block.assoc_id = association->fd();
                block.peer_uid = peer_user(association->fd());
                Library::instance().add(std::move(association));
                return 0;
            }
            clear_outputs(block);   // broken, closed or too late: dropped
        }

        // The call goes on while its time lasts or a client waits with time
        // left, until a client or a peer info comes or a time runs out.
        if (deadline.expired() && waiting.empty())
            return report(block.head, {GC_TIME_OUT, 0}, listener->address());
        std::vector<pollfd> watched{{listener->fd(), POLLIN, 0}};
        int wait_ms = deadline.expired() ? -1 : deadline.remaining_ms();
        for (const Listener::Waiting &entry : waiting) {
            watched.push_back({entry.association->fd(), POLLIN, 0});
            const int left = entry.deadline.remaining_ms();
            if (left >= 0 && (wait_ms < 0 || left < wait_ms))
                wait_ms = left;
        }
        if (::poll(watched.data(), watched.size(), wait_ms) < 0 && errno != EINTR)
            return report(block.head, {GC_SOCKET_FAIL, errno}, listener->address());
    }
}

int32_t service_answer(GCA_RQRESP_BLOCK &block)
{
    const std::shared_ptr<Association> association = Library::instance().find(block.assoc_id);
    if (!association)
        return report(block.head, {GC_BAD_ASSOC, 0});
    if (block.buffer_size < 0)
        return report(block.head, {GC_BAD_BLOCK, 0});
    std::array<std::byte, GCA_ANSWER_SIZE> data;
    put_u32(data.data(), static_cast<uint32_t>(block.answer));
    put_u32(data.data() + 4, static_cast<uint32_t>(block.level));
    put_u32(data.data() + 8, static_cast<uint32_t>(block.buffer_size));
    return report(block.head,
                  association->send_frame(GCA_ANSWER_TYPE, data, GCA_FRAME_END_OF_MESSAGE));
}

}  // namespace commsvc
