// Helpers of the communication library's tests: typed service calls, a child
// process running a function, and a server in a child process that accepts
// associations and then runs a script on them. Code that runs in a child
// reports through its exit code and standard error, never through
// GoogleTest.
#ifndef COMMSVC_TESTS_PEER_H
#define COMMSVC_TESTS_PEER_H

#include <commsvc/gca.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// In a child: fails the child's function with a note on standard error.
#define PEER_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "peer %s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                                      \
        }                                                                                  \
    } while (0)

namespace peer {

// A synchronous call of `service` on `block`; its status.
template <class Block>
int call(int service, Block &block, int timeout_ms = -1)
{
    return ZRGCa_call(service, &block, 1, nullptr, timeout_ms, nullptr);
}

int initiate();
int terminate();
int disassociate(int assoc);

// One frame of `data`; the status of SEND.
int send(int assoc, int type, std::string_view data, bool end_of_message = true);

struct Received {
    int status = 0;
    int type = 0;
    std::string data;
    bool end_of_message = false;
    int channel = 0;   // the frame's: what RECEIVE left in the block
};

// A time-out long enough for any frame of a test, short enough that a
// missing frame fails the test quickly.
constexpr int patience_ms = 10000;

// RECEIVE on `channel` into a buffer of `buffer_size` bytes, then INTERPRET.
Received receive(int assoc, int channel, int timeout_ms = patience_ms, int buffer_size = 65536);

// HOLD of the association's output, or its end; the status.
int hold(int assoc, bool held);
// HOLD with GCA_HOLD_WRITE: what is held written, the hold going on; the status.
int write_held(int assoc);

// A REQUEST; its status, and the block for the outputs.
int request(GCA_REQUEST_BLOCK &block, const std::string &partner, int flags = GCA_RQ_DIRECT,
            int timeout_ms = -1);

// Milliseconds that `action` took.
long elapsed_ms(const std::function<void()> &action);

// A child process running `body`; the child exits with its result.
class Child {
public:
    explicit Child(const std::function<int()> &body);
    ~Child();   // kills and reaps a child still running
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    pid_t pid() const { return pid_; }
    // The child's exit code, or 128 + the signal that ended it.
    int wait();

private:
    pid_t pid_;
    bool reaped_ = false;
    int result_ = -1;
};

// What the server answers each REQUEST with.
struct Answer {
    int status = 0;
    int level = 60;
    int buffer_size = 8192;
};

// The server's script: the associations accepted and their peer info.
using Script = std::function<int(const std::vector<int> &assocs,
                                 const std::vector<GCA_LISTEN_BLOCK> &peers)>;

// A server in a child process: registers at `listen_on` (empty: TCP on the
// loopback), gives the parent its address, accepts and answers `count`
// associations one after another, then runs the script.
class Server {
public:
    Server(const std::string &listen_on, Script script, Answer answer = {}, int count = 1);

    const std::string &address() const { return address_; }
    // The script's result (or 128 + signal).
    int wait() { return child_->wait(); }

private:
    std::string address_;
    std::unique_ptr<Child> child_;
};

// Pattern bytes for large messages: byte i of a run is (i * 7 + seed) mod 251.
std::string pattern(size_t size, unsigned seed = 0);

}  // namespace peer

#endif
