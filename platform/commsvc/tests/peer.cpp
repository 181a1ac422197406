// Helpers of the communication library's tests: service wrappers, child
// processes and the scripted server (see peer.h).
#include "peer.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace peer {

// Fills a zeroed block for each service and passes the status on, and builds on these calls a
// server that runs in a forked child. Server registers in the child, sends the address back
// through a pipe and then accepts associations, so a test in the parent can connect as soon as it
// has the address. A process calls initiate before the other services and terminate last, as the
// server's child does. Child carries the result of its function to wait through the exit code.
int initiate()
{
    GCA_INITIATE_BLOCK block{};
    block.level = 62;
    return call(GCA_INITIATE, block);
}

int terminate()
{
    GCA_TERMINATE_BLOCK block{};
    return call(GCA_TERMINATE, block);
}

int disassociate(int assoc)
{
    GCA_DISASSOC_BLOCK block{};
    block.assoc_id = assoc;
    return call(GCA_DISASSOC, block);
}

int send(int assoc, int type, std::string_view data, bool end_of_message)
{
    GCA_SEND_BLOCK block{};
    block.assoc_id = assoc;
    block.message_type = type;
    block.data = data.data();
    block.data_length = static_cast<int32_t>(data.size());
    block.end_of_message = end_of_message ? 1 : 0;
    return call(GCA_SEND, block);
}

Received receive(int assoc, int channel, int timeout_ms, int buffer_size)
{
    std::vector<char> buffer(static_cast<size_t>(buffer_size));
    GCA_RECEIVE_BLOCK block{};
    block.assoc_id = assoc;
    block.channel = channel;
    block.buffer = buffer.data();
    block.buffer_size = buffer_size;
    Received received;
    received.status = call(GCA_RECEIVE, block, timeout_ms);
    // A failed RECEIVE, such as a time-out, leaves the type, data and channel at their defaults; a
    // zero status at the end means that INTERPRET succeeded too.
    if (received.status != 0)
        return received;
    received.channel = block.channel;
    GCA_INTERPRET_BLOCK interpret{};
    interpret.buffer = buffer.data();
    received.status = call(GCA_INTERPRET, interpret);
    received.type = interpret.message_type;
    // INTERPRET's data pointer leads into the local buffer, so the bytes are copied before the
    // buffer goes.
    received.data.assign(static_cast<const char *>(interpret.data),
                         static_cast<size_t>(interpret.data_length));
    received.end_of_message = interpret.end_of_data != 0;
    return received;
}

int hold(int assoc, bool held)
{
    GCA_HOLD_BLOCK block{};
    block.assoc_id = assoc;
    block.held = held ? 1 : 0;
    return call(GCA_HOLD, block);
}

int write_held(int assoc)
{
    GCA_HOLD_BLOCK block{};
    block.assoc_id = assoc;
    block.held = GCA_HOLD_WRITE;
    return call(GCA_HOLD, block);
}

int request(GCA_REQUEST_BLOCK &block, const std::string &partner, int flags, int timeout_ms)
{
    block.partner = partner.c_str();
    block.flags = flags;
    block.level = 61;
    return call(GCA_REQUEST, block, timeout_ms);
}

long elapsed_ms(const std::function<void()> &action)
{
    // The steady clock does not jump when the system time is set, so a measured wait stays true.
    const auto start = std::chrono::steady_clock::now();
    action();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

Child::Child(const std::function<int()> &body) : pid_(::fork())
{
    // The child must leave inside this branch; otherwise it would return from the constructor and
    // run the rest of the test as a second copy.
    if (pid_ == 0) {
        const int result = body();
        // _exit does not flush stdio, so buffered output of the body would be lost without this.
        std::fflush(nullptr);
        ::_exit(result);
    }
}

Child::~Child()
{
    // After a failed fork pid_ is -1, and kill with -1 would signal every process it may reach. A
    // reaped pid may already belong to another process.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

int Child::wait()
{
    // A process can be reaped just once, so later calls give the stored result; after a failed
    // fork that is -1.
    if (reaped_ || pid_ <= 0)
        return result_;
    int status = 0;
    // A signal handled during the wait ends waitpid early with EINTR, and the wait is then taken
    // up again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    // A child ended by SIGKILL, signal 9, gives 137.
    result_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result_;
}

Server::Server(const std::string &listen_on, Script script, Answer answer, int count)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return;
    // The fork gives the child its own copy of the memory, so the captured references stay good
    // there after the parent has left this constructor.
    child_ = std::make_unique<Child>([&]() -> int {
        ::close(channel[0]);
        PEER_CHECK(initiate() == 0);
        GCA_REGISTER_BLOCK registration{};
        registration.server_class = "TEST";
        registration.listen_on = listen_on.empty() ? nullptr : listen_on.c_str();
        PEER_CHECK(call(GCA_REGISTER, registration) == 0);
        // The newline tells the parent where the address ends.
        const std::string line = std::string(registration.address) + "\n";
        PEER_CHECK(::write(channel[1], line.data(), line.size()) ==
                   static_cast<ssize_t>(line.size()));
        ::close(channel[1]);

        std::vector<int> assocs;
        std::vector<GCA_LISTEN_BLOCK> peers;
        for (int i = 0; i < count; ++i) {
            GCA_LISTEN_BLOCK listen{};
            PEER_CHECK(call(GCA_LISTEN, listen) == 0);
            GCA_RQRESP_BLOCK reply{};
            reply.assoc_id = listen.assoc_id;
            reply.answer = answer.status;
            reply.level = answer.level;
            reply.buffer_size = answer.buffer_size;
            PEER_CHECK(call(GCA_RQRESP, reply) == 0);
            assocs.push_back(listen.assoc_id);
            peers.push_back(listen);
        }
        const int result = script(assocs, peers);
        PEER_CHECK(terminate() == 0);
        return result;
    });
    ::close(channel[1]);
    // The parent has closed its own write end by now. If the child fails before it writes, its
    // exit closes the last one, and the loop stops with an empty address instead of blocking.
    char c;
    while (::read(channel[0], &c, 1) == 1 && c != '\n')
        address_ += c;
    ::close(channel[0]);
}

std::string pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The bytes repeat after 251 places, so data shifted by a power of two never matches. With
    // seed 0, byte 36 is 252 mod 251, which is 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) % 251);
    return bytes;
}

}  // namespace peer
