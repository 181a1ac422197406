// The peer object: its socket (a loopback or Unix listener, or a connection
// to a listener) and the script run in a thread, stopped through a pipe, or
// in a forked child that reports its record through another pipe.
#include "parts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testpeer {

namespace {

// Call it right after the failing call, as it reads errno.
[[noreturn]] void system_failure(const std::string &what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Resetting to -1 makes a second call harmless; closing the old number again could hit a
// descriptor opened since.
void close_fd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

sockaddr_un unix_address(const std::string &path)
{
    sockaddr_un address{};
    // A path as long as sun_path is refused too, because the zeroed structure must keep at least
    // one byte after the path as its terminating NUL.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        throw std::invalid_argument("no room for the socket path \"" + path + "\"");
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// "127.x.y.z:port" as a socket address; throws for anything else.
sockaddr_in loopback_address(const std::string &text)
{
    const std::size_t colon = text.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    const std::string host = text.substr(0, colon);
    // Without a colon the digits are empty, so from_chars reports a fault and the text is refused
    // below.
    const std::string_view digits =
        colon == std::string::npos ? std::string_view() : std::string_view(text).substr(colon + 1);
    int port = 0;
    const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The whole port text must be used, so "80x" fails, and from_chars accepts a minus sign, which
    // the test for a positive port catches. The address is brought to host order so that its first
    // part, 127, is in the top byte.
    if (fault != std::errc() || end != digits.data() + digits.size() || port <= 0 ||
        port > 65535 || ::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::invalid_argument("not a loopback address: \"" + text + "\"");
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// Gives up without a word on an error; the reader then sees a report that ends early.
void write_all(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// In a forked child: closes every descriptor but the standard ones and
// `keep` (ascending), so that no copy of the parent's sockets holds a link
// open behind the parent's back.
void close_others(std::initializer_list<int> keep)
{
    unsigned from = 3;
    for (int fd : keep) {
        // Skips the -1 of a socket this peer does not have. With {-1, 5, 9} the ranges closed are
        // 3 to 4, 6 to 8 and 10 upwards.
        if (fd < static_cast<int>(from))
            continue;
        // When `fd` is the next number there is no gap to close, and the range would end before it
        // starts.
        if (static_cast<unsigned>(fd) > from)
            ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = static_cast<unsigned>(fd) + 1;
    }
    ::close_range(from, ~0U, 0);
}

// Returns at end of file, which comes only when no process holds the writing end any more; the
// parent must therefore close its own copy after the fork. A read error also ends it, with the
// bytes received so far.
Bytes read_all(int fd)
{
    Bytes bytes;
    std::array<std::uint8_t, 65536> chunk;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
}

}  // namespace

// Owns the descriptors, the thread and the child. A constructor sets either `listener` or
// `connection`, never both. It lives on the heap, so the reference the script's thread holds to it
// stays valid until the destructor has joined that thread.
struct Peer::State {
    int listener = -1;        // the listening socket, while the peer listens
    int connection = -1;      // the connected socket, until a script takes it
    std::string address;
    std::string unix_path;    // removed when the peer goes
    bool started = false;
    bool finished = false;
    int stop[2] = {-1, -1};   // the thread's stop pipe
    std::thread thread;
    pid_t child = -1;
    int report = -1;          // reading end of the child's report
    Record record;

    ~State()
    {
        // The script must end before the descriptors it uses are closed. The link and accept_one
        // poll the stop pipe without reading it, so this one byte stays readable and aborts
        // whichever wait comes next.
        if (thread.joinable()) {
            const char wake = 1;
            while (::write(stop[1], &wake, 1) < 0 && errno == EINTR) {
            }
            thread.join();
        }
        // A positive `child` means that wait has not collected it. It has no stop pipe, so it is
        // killed, then reaped to leave no zombie.
        if (child > 0) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        for (int *fd : {&listener, &connection, &stop[0], &stop[1], &report})
            close_fd(*fd);
        if (!unix_path.empty())
            ::unlink(unix_path.c_str());
    }

    // Checks the script before it starts; a peer runs one script.
    void begin(const Script &script)
    {
        if (started)
            throw std::logic_error("the peer's script has started already");
        // Validation comes before `started` is set, so after a refused script the peer can still
        // be given another.
        validate(script);
        started = true;
    }

    // The child's end: its exit status and its report.
    void collect_child()
    {
        // The report is read to its end before waiting for the exit: a child with a report larger
        // than the pipe holds would block in its write and never exit.
        const Bytes report_bytes = read_all(report);
        close_fd(report);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        child = -1;
        // The report counts only after a normal exit with status 0; a child that a signal ended
        // gives an error instead.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            record.error = "the peer's child process ended with status " + std::to_string(status);
        else if (!decode_record(report_bytes, record))
            record.error = "the peer's child process sent a damaged report";
    }
};

// If anything below throws, `state_` is already complete, so its destructor closes the socket.
Peer::Peer(ListenOn where) : state_(std::make_unique<State>())
{
    State &state = *state_;
    const bool unix_socket = !where.unix_path.empty();
    // Non-blocking, so that accept_one gets EAGAIN when no client is there and goes on to poll,
    // where the deadline and the stop pipe can end the wait.
    state.listener = ::socket(unix_socket ? AF_UNIX : AF_INET,
                              SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (state.listener < 0)
        system_failure("socket");
    if (unix_socket) {
        const sockaddr_un address = unix_address(where.unix_path);
        if (::bind(state.listener, reinterpret_cast<const sockaddr *>(&address),
                   sizeof address) != 0)
            system_failure("bind " + where.unix_path);
        // Set only once bind has succeeded, so a failed bind never leads to the removal of a file
        // that was there before.
        state.unix_path = state.address = where.unix_path;
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Port 0 lets the system choose a free port, and getsockname, which must follow bind,
        // tells which one it chose.
        if (::bind(state.listener, reinterpret_cast<const sockaddr *>(&address), size) != 0 ||
            ::getsockname(state.listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            system_failure("bind 127.0.0.1");
        state.address = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    // Listening starts here and not with the script, so a client may connect before start; it
    // waits in the queue until the script accepts it.
    if (::listen(state.listener, 4) != 0)
        system_failure("listen");
}

Peer::Peer(ConnectTo partner) : state_(std::make_unique<State>())
{
    State &state = *state_;
    // A leading slash selects a Unix socket; any other text must be a loopback address with a
    // port.
    const bool unix_socket = partner.address.starts_with('/');
    state.connection = ::socket(unix_socket ? AF_UNIX : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state.connection < 0)
        system_failure("socket");
    int connected = -1;
    if (unix_socket) {
        const sockaddr_un address = unix_address(partner.address);
        connected = ::connect(state.connection, reinterpret_cast<const sockaddr *>(&address),
                              sizeof address);
    } else {
        const sockaddr_in address = loopback_address(partner.address);
        connected = ::connect(state.connection, reinterpret_cast<const sockaddr *>(&address),
                              sizeof address);
    }
    if (connected != 0)
        system_failure("connect " + partner.address);
    state.address = partner.address;
}

// Defined here because destroying the unique_ptr needs the complete State.
Peer::~Peer() = default;

const std::string &Peer::address() const
{
    return state_->address;
}

void Peer::start(Script script)
{
    State &state = *state_;
    state.begin(script);
    if (::pipe2(state.stop, O_CLOEXEC) != 0)
        system_failure("pipe2");
    const int fd = std::exchange(state.connection, -1);   // the script's link owns it
    // The thread writes the record without a lock, so it may be read only after the join in wait.
    // The listener stays with the State and is merely lent to the script; `fd` is -1 for a
    // listening peer.
    state.thread = std::thread([&state, fd, script = std::move(script)] {
        run_script(script, fd, state.listener, state.stop[0], state.record);
    });
}

void Peer::start_in_child(Script script)
{
    State &state = *state_;
    state.begin(script);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        system_failure("pipe2");
    state.child = ::fork();
    if (state.child < 0) {
        // The two closes may change errno, which system_failure is to report for fork.
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = error;
        system_failure("fork");
    }
    if (state.child == 0) {
        // close_others needs ascending numbers, and their order here depends on which were free.
        // The reading end of the report is left out, so the child closes it.
        std::array<int, 3> keep = {state.connection, state.listener, report[1]};
        std::sort(keep.begin(), keep.end());
        close_others({keep[0], keep[1], keep[2]});
        Record record;
        // poll ignores a negative descriptor, so with -1 as its stop nothing but a kill from the
        // parent ends this script early.
        run_script(script, state.connection, state.listener, -1, record);
        // A failed script still exits with 0, since its error travels inside the record. Leaving
        // through _exit keeps the child from running the parent's exit handlers and flushing its
        // copied stdio buffers.
        write_all(report[1], encode_record(record));
        ::_exit(0);
    }
    // The child holds the sockets now: the parent's copies would keep the
    // link open after the child closes it.
    ::close(report[1]);
    state.report = report[0];
    close_fd(state.connection);
    close_fd(state.listener);
}

const Record &Peer::wait()
{
    State &state = *state_;
    if (!state.started)
        throw std::logic_error("the peer's script has not started");
    // Later calls give the same record. Without this test they would find the thread already
    // joined and go on to collect a child.
    if (state.finished)
        return state.record;
    if (state.thread.joinable())
        state.thread.join();
    else
        state.collect_child();
    state.finished = true;
    return state.record;
}

}  // namespace testpeer
