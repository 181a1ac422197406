// Two processes talking through ZRGCa_call, once over TCP on 127.0.0.1 and
// once over a Unix socket: the request exchange, large messages, time-outs,
// the expedited channel, a partner that dies mid-frame, oversized frames,
// floods of the channel not received, stalled frames, signals during waits,
// held output, the receive of either channel, DISASSOC, and an association
// handed to a child program. This process is
// the client; the server is a forked child.
#include "peer.h"
#include "scoped_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using peer::Received;

constexpr int query = 13;       // a normal message type
constexpr int tuples = 22;      // another
constexpr int attention = GCA_FRAME_EXPEDITED_TYPE;

struct Transport {
    const char *name;
    bool unix_socket;
};

void PrintTo(const Transport &transport, std::ostream *out)
{
    *out << transport.name;
}

bool close_on_exec(int fd)
{
    return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// In the server: reads until the client has closed its end.
int wait_for_close(int assoc)
{
    for (;;) {
        const Received received = peer::receive(assoc, GCA_CHANNEL_NORMAL);
        if (received.status == GC_ASSOC_FAIL)
            return 0;
        PEER_CHECK(received.status == 0);
    }
}

// A raw header as the frame layout puts it on the wire.
std::string raw_header(uint32_t length, uint32_t type, uint32_t flags)
{
    std::string bytes;
    for (uint32_t word : {length, type, flags, 0u})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
    return bytes;
}

// In the server: raw bytes onto the association's socket.
bool write_raw(int assoc, std::string_view bytes)
{
    return ::send(assoc, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

class Link : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_DFL);
        char name[] = "/tmp/commsvc-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        directory_ = name;
        ASSERT_EQ(peer::initiate(), 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(peer::terminate(), 0);
        if (server_) {
            EXPECT_EQ(server_->wait(), server_exit_) << "the server's script failed";
        }
        fs::remove_all(directory_);
    }

    std::string listen_on() const
    {
        return GetParam().unix_socket ? directory_ + "/server.sock" : std::string();
    }

    void start(peer::Script script, peer::Answer answer = {}, int count = 1)
    {
        server_ = std::make_unique<peer::Server>(listen_on(), std::move(script), answer, count);
        ASSERT_FALSE(server_->address().empty()) << "the server did not register";
    }

    // Starts the server and opens `count` associations to it.
    std::vector<int> open(peer::Script script, peer::Answer answer = {}, int count = 1)
    {
        std::vector<int> assocs;
        start(std::move(script), answer, count);
        for (int i = 0; i < count && server_ && !server_->address().empty(); ++i) {
            GCA_REQUEST_BLOCK block{};
            EXPECT_EQ(peer::request(block, server_->address()), 0);
            assocs.push_back(block.assoc_id);
        }
        return assocs;
    }

    std::string directory_;
    std::unique_ptr<peer::Server> server_;
    int server_exit_ = 0;
};

TEST_P(Link, RequestSendsThePeerInfoAndTakesTheAnswer)
{
    struct Case {
        const char *partner;   // null: the server's direct address
        int flags;
        const char *user, *password, *remote_user, *remote_password;
        const char *expected;  // level|flags|partner|user|password|remote user|remote password
    };
    const Case cases[] = {
        {nullptr, GCA_RQ_DIRECT, "ann", "secret", "bob", "hidden", "61|1|@|ann|||"},
        {nullptr, GCA_RQ_DIRECT | GCA_RQ_PASSWORD, "ann", "secret", nullptr, nullptr,
         "61|65|@|ann|secret||"},
        {"Sales::db/srv", GCA_RQ_PASSWORD | GCA_RQ_REMOTE, "ann", "pw", "bob", "rpw",
         "61|80|Sales::db/srv|ann|pw|bob|rpw"},
        {"db", 0, nullptr, nullptr, nullptr, nullptr, "61|0|db||||"},
    };
    const int count = static_cast<int>(std::size(cases));
    start(
        [](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &peers) {
            for (size_t i = 0; i < assocs.size(); ++i) {
                PEER_CHECK(close_on_exec(assocs[i]));
                const GCA_LISTEN_BLOCK &p = peers[i];
                const std::string info = std::to_string(p.level) + "|" + std::to_string(p.flags) +
                                         "|" + p.partner + "|" + p.user + "|" + p.password + "|" +
                                         p.remote_user + "|" + p.remote_password;
                PEER_CHECK(peer::send(assocs[i], query, info) == 0);
            }
            for (int assoc : assocs)
                PEER_CHECK(wait_for_close(assoc) == 0);
            return 0;
        },
        {0, 60, 4096}, count);
    const std::string address = server_->address();

    const fs::path root = fs::path(directory_) / "root";
    fs::create_directories(root / fs::path(GCA_NODE_FILE).parent_path());
    std::ofstream(root / GCA_NODE_FILE) << "# nodes of the test\n\nwest 127.0.0.1:1\nsales "
                                        << address << "\n" GCA_LOCAL_NODE " " << address << "\n";
    ScopedVariable installation("ZR_INSTALLATION", root.string());

    std::vector<int> assocs;
    for (const Case &c : cases) {
        GCA_REQUEST_BLOCK block{};
        block.user = c.user;
        block.password = c.password;
        block.remote_user = c.remote_user;
        block.remote_password = c.remote_password;
        ASSERT_EQ(peer::request(block, c.partner ? c.partner : address, c.flags), 0) << c.expected;
        EXPECT_EQ(block.agreed_level, 60);
        EXPECT_EQ(block.buffer_size, 4096);
        EXPECT_TRUE(close_on_exec(block.assoc_id));
        assocs.push_back(block.assoc_id);
    }
    for (size_t i = 0; i < assocs.size(); ++i) {
        std::string expected = cases[i].expected;
        if (const size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, address);
        const Received received = peer::receive(assocs[i], GCA_CHANNEL_NORMAL);
        EXPECT_EQ(received.status, 0);
        EXPECT_EQ(received.data, expected);
    }
}

TEST_P(Link, RefusedRequestFails)
{
    start(
        [](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            PEER_CHECK(peer::disassociate(assocs[0]) == 0);
            return 0;
        },
        {7, 60, 4096});
    GCA_REQUEST_BLOCK block{};
    block.assoc_id = -1;
    EXPECT_EQ(peer::request(block, server_->address()), GC_REFUSED);
    EXPECT_EQ(block.head.status, GC_REFUSED);
    EXPECT_EQ(block.assoc_id, -1);
}

// A message of 1 MB goes out in frames of the advised buffer size, and comes
// back as one frame of 1 MB into a buffer that just holds it.
TEST_P(Link, MegabyteMessageInFramesOfTheBufferSize)
{
    constexpr size_t size = 1 << 20;
    constexpr int buffer_size = 8192;
    const std::vector<int> assocs = open(
        [](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            std::string message;
            for (bool last = false; !last;) {
                const Received frame = peer::receive(assocs[0], 0, peer::patience_ms, buffer_size);
                PEER_CHECK(frame.status == 0 && frame.type == tuples);
                last = frame.end_of_message;
                // Every frame but the last is full; the last ends the message.
                PEER_CHECK(last ? frame.data.size() <= buffer_size - 16
                                : frame.data.size() == buffer_size - 16);
                message += frame.data;
            }
            PEER_CHECK(message == peer::pattern(size));
            PEER_CHECK(peer::send(assocs[0], tuples, message) == 0);
            return wait_for_close(assocs[0]);
        },
        {0, 60, buffer_size});
    ASSERT_EQ(assocs.size(), 1u);

    std::vector<char> buffer(buffer_size);
    GCA_FORMAT_BLOCK format{};
    format.buffer = buffer.data();
    format.buffer_size = buffer_size;
    ASSERT_EQ(peer::call(GCA_FORMAT, format), 0);
    ASSERT_EQ(format.data_area, buffer.data() + GCA_FRAME_HEADER_SIZE);
    ASSERT_EQ(format.data_size, buffer_size - GCA_FRAME_HEADER_SIZE);
    const std::string message = peer::pattern(size);
    for (size_t at = 0; at < size; at += static_cast<size_t>(format.data_size)) {
        const size_t length = std::min(size - at, static_cast<size_t>(format.data_size));
        std::memcpy(format.data_area, message.data() + at, length);
        ASSERT_EQ(peer::send(assocs[0], tuples,
                             {static_cast<const char *>(format.data_area), length},
                             at + length == size),
                  0);
    }
    const Received echo =
        peer::receive(assocs[0], GCA_CHANNEL_NORMAL, peer::patience_ms, static_cast<int>(size) + 16);
    EXPECT_EQ(echo.status, 0);
    EXPECT_TRUE(echo.end_of_message);
    EXPECT_TRUE(echo.data == message);
}

TEST_P(Link, ReceiveTimeOuts)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            PEER_CHECK(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).data == "go");
            ::usleep(100 * 1000);
            PEER_CHECK(peer::send(assocs[0], query, "late") == 0);
            return wait_for_close(assocs[0]);
        });
    ASSERT_EQ(assocs.size(), 1u);
    Received received;
    const long polled = peer::elapsed_ms([&] { received = peer::receive(assocs[0], 0, 0); });
    EXPECT_EQ(received.status, GC_TIME_OUT);
    EXPECT_LT(polled, 50);
    const long waited = peer::elapsed_ms([&] { received = peer::receive(assocs[0], 0, 200); });
    EXPECT_EQ(received.status, GC_TIME_OUT);
    EXPECT_GE(waited, 195);
    EXPECT_LT(waited, 1000);

    ASSERT_EQ(peer::send(assocs[0], query, "go"), 0);
    received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL, -1);
    EXPECT_EQ(received.status, 0);
    EXPECT_EQ(received.data, "late");
}

TEST_P(Link, ExpeditedFramesOvertakeQueuedNormalFrames)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const int assoc = assocs[0];
            PEER_CHECK(peer::send(assoc, query, "one") == 0);
            PEER_CHECK(peer::send(assoc, tuples, "two") == 0);
            PEER_CHECK(peer::send(assoc, attention, "stop") == 0);
            PEER_CHECK(peer::send(assoc, query, "three") == 0);
            // The client's interrupt, sent after a normal frame, is read first.
            const Received interrupt = peer::receive(assoc, GCA_CHANNEL_EXPEDITED);
            PEER_CHECK(interrupt.status == 0 && interrupt.type == attention &&
                       interrupt.data == "halt");
            PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "before");
            return wait_for_close(assoc);
        });
    ASSERT_EQ(assocs.size(), 1u);
    const int assoc = assocs[0];

    Received received = peer::receive(assoc, GCA_CHANNEL_EXPEDITED);
    EXPECT_EQ(received.status, 0);
    EXPECT_EQ(received.type, attention);
    EXPECT_EQ(received.data, "stop");
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_EXPEDITED, 50).status, GC_TIME_OUT);
    const std::pair<int, const char *> normal[] = {{query, "one"}, {tuples, "two"}, {query, "three"}};
    for (const auto &[type, data] : normal) {
        received = peer::receive(assoc, GCA_CHANNEL_NORMAL);
        EXPECT_EQ(received.status, 0);
        EXPECT_EQ(received.type, type);
        EXPECT_EQ(received.data, data);
    }
    ASSERT_EQ(peer::send(assoc, query, "before"), 0);
    ASSERT_EQ(peer::send(assoc, attention, "halt"), 0);
    ASSERT_EQ(peer::send(assoc, query, "the end"), 0);
}

// While the output is held nothing reaches the partner; what is held goes
// with the frame that would take it past GCA_HELD_BYTES_MAX, and the rest
// when the hold ends, in order.
TEST_P(Link, HeldOutputLeavesAtTheBoundAndWhenTheHoldEnds)
{
    const std::string big(GCA_HELD_BYTES_MAX - 100, 'b');
    const std::string tail(200, 't');
    const std::vector<int> assocs =
        open([&big, &tail](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const int assoc = assocs[0];
            PEER_CHECK(peer::hold(assoc, true) == 0);
            PEER_CHECK(peer::send(assoc, query, "one") == 0);
            PEER_CHECK(peer::send(assoc, tuples, "two") == 0);
            PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "go");
            PEER_CHECK(peer::hold(assoc, false) == 0);
            PEER_CHECK(peer::hold(assoc, true) == 0);
            PEER_CHECK(peer::send(assoc, tuples, big) == 0);
            PEER_CHECK(peer::send(assoc, tuples, tail) == 0);
            PEER_CHECK(peer::send(assoc, query, "last") == 0);
            PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "end");
            PEER_CHECK(peer::hold(assoc, false) == 0);
            return wait_for_close(assoc);
        });
    ASSERT_EQ(assocs.size(), 1u);
    const int assoc = assocs[0];

    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assoc, query, "go"), 0);
    for (const char *data : {"one", "two"})
        EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, data);
    // The bound passed: the big frame and the one after it, not the last.
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, big);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, tail);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assoc, query, "end"), 0);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "last");
}

// A write of what is held lets it go and holds on: what is sent after it
// waits for the next write or the end of the hold.
TEST_P(Link, AWriteOfTheHeldOutputHoldsOn)
{
    const std::vector<int> assocs = open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
        const int assoc = assocs[0];
        PEER_CHECK(peer::write_held(assoc) == 0);   // nothing held yet: only holds
        PEER_CHECK(peer::send(assoc, query, "one") == 0);
        PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "go");
        PEER_CHECK(peer::write_held(assoc) == 0);
        PEER_CHECK(peer::send(assoc, query, "two") == 0);
        PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "more");
        PEER_CHECK(peer::write_held(assoc) == 0);
        PEER_CHECK(peer::send(assoc, query, "three") == 0);
        PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "end");
        PEER_CHECK(peer::hold(assoc, false) == 0);
        return wait_for_close(assoc);
    });
    ASSERT_EQ(assocs.size(), 1u);
    const int assoc = assocs[0];

    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assoc, query, "go"), 0);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "one");
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assoc, query, "more"), 0);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "two");
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assoc, query, "end"), 0);
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "three");
}

// RECEIVE of either channel takes an expedited frame that has come before
// any normal one, else the next normal one, and tells the frame's channel.
TEST_P(Link, EitherChannelTakesAnInterruptThatHasComeFirst)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const int assoc = assocs[0];
            PEER_CHECK(peer::send(assoc, attention, "stop") == 0);
            PEER_CHECK(peer::send(assoc, query, "one") == 0);
            PEER_CHECK(peer::send(assoc, query, "two") == 0);
            PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "more");
            PEER_CHECK(peer::send(assoc, query, "three") == 0);
            return wait_for_close(assoc);
        });
    ASSERT_EQ(assocs.size(), 1u);
    const int assoc = assocs[0];

    // "stop" came before "one": it is there, kept, once "one" is taken.
    EXPECT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "one");
    const std::tuple<const char *, int, int> expected[] = {
        {"stop", attention, GCA_CHANNEL_EXPEDITED},
        {"two", query, GCA_CHANNEL_NORMAL},
    };
    for (const auto &[data, type, channel] : expected) {
        const Received received = peer::receive(assoc, GCA_CHANNEL_EITHER);
        EXPECT_EQ(received.status, 0);
        EXPECT_EQ(received.data, data);
        EXPECT_EQ(received.type, type);
        EXPECT_EQ(received.channel, channel);
    }
    // Nothing there: it waits for the next normal frame.
    ASSERT_EQ(peer::send(assoc, query, "more"), 0);
    const Received waited = peer::receive(assoc, GCA_CHANNEL_EITHER);
    EXPECT_EQ(waited.data, "three");
    EXPECT_EQ(waited.channel, GCA_CHANNEL_NORMAL);
}

// Frames arriving in pieces are put together: a header in 1-byte writes,
// then a small frame split at every position; and frames written together,
// an expedited one among them, come apart in their order per channel.
TEST_P(Link, FramesInPiecesAndTogetherAreReadWhole)
{
    const std::string body = "pieces";
    const std::string small = raw_header(6, tuples, GCA_FRAME_END_OF_MESSAGE) + body;
    const std::string together = raw_header(3, query, 0) + "one" +
                                 raw_header(4, attention, GCA_FRAME_EXPEDITED) + "stop" +
                                 raw_header(3, query, GCA_FRAME_END_OF_MESSAGE) + "two";
    const std::vector<int> assocs =
        open([&](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const int assoc = assocs[0];
            for (size_t at = 0; at < small.size(); ++at) {
                PEER_CHECK(write_raw(assoc, small.substr(at, 1)));
                ::usleep(1000);
            }
            for (size_t split = 1; split < small.size(); ++split) {
                PEER_CHECK(write_raw(assoc, small.substr(0, split)));
                ::usleep(1000);
                PEER_CHECK(write_raw(assoc, small.substr(split)));
            }
            PEER_CHECK(write_raw(assoc, together));
            return wait_for_close(assoc);
        });
    ASSERT_EQ(assocs.size(), 1u);
    for (size_t i = 0; i < small.size(); ++i) {
        const Received received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
        EXPECT_EQ(received.status, 0);
        EXPECT_EQ(received.type, tuples);
        EXPECT_EQ(received.data, body);
        EXPECT_TRUE(received.end_of_message);
    }
    const Received interrupt = peer::receive(assocs[0], GCA_CHANNEL_EXPEDITED);
    EXPECT_EQ(interrupt.type, attention);
    EXPECT_EQ(interrupt.data, "stop");
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).data, "one");
    const Received last = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
    EXPECT_EQ(last.data, "two");
    EXPECT_TRUE(last.end_of_message);
}

// A frame begun survives polls that time out, and a frame arriving in pieces
// is put together.
TEST_P(Link, PartialFrameSurvivesTimeOuts)
{
    const std::string data = "twenty bytes of data";
    const std::string frame = raw_header(20, tuples, GCA_FRAME_END_OF_MESSAGE) + data;
    const std::vector<int> assocs =
        open([&](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const int assoc = assocs[0];
            PEER_CHECK(write_raw(assoc, frame.substr(0, 7)));
            ::usleep(20 * 1000);
            PEER_CHECK(write_raw(assoc, frame.substr(7, 14)));
            PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).data == "polled");
            for (size_t at = 21; at < frame.size(); at += 5) {
                PEER_CHECK(write_raw(assoc, frame.substr(at, 5)));
                ::usleep(10 * 1000);
            }
            return wait_for_close(assoc);
        });
    ASSERT_EQ(assocs.size(), 1u);
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_NORMAL, 200).status, GC_TIME_OUT);
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_NORMAL, 0).status, GC_TIME_OUT);
    ASSERT_EQ(peer::send(assocs[0], query, "polled"), 0);
    const Received received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
    EXPECT_EQ(received.status, 0);
    EXPECT_EQ(received.type, tuples);
    EXPECT_EQ(received.data, data);
    EXPECT_TRUE(received.end_of_message);
}

TEST_P(Link, PartnerKilledInTheMiddleOfAFrame)
{
    server_exit_ = 128 + SIGKILL;
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            PEER_CHECK(write_raw(assocs[0], raw_header(100, tuples, 0) + "ten bytes."));
            ::raise(SIGKILL);
            return 1;
        });
    ASSERT_EQ(assocs.size(), 1u);
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).status, GC_ASSOC_FAIL);
    // The first sends may still be taken by the kernel; a later one meets the
    // closed end. SIGPIPE keeps its default action: were it raised, this
    // process would end here.
    int status = 0;
    for (int i = 0; i < 100 && status == 0; ++i) {
        status = peer::send(assocs[0], query, std::string(1000, 'x'));
        if (status == 0)
            ::usleep(10 * 1000);
    }
    EXPECT_EQ(status, GC_ASSOC_FAIL);
    EXPECT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_DFL);
}

TEST_P(Link, FrameLongerThanTheBufferLeavesTheAssociationUnusable)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            // Both frames in one write: the client may close as soon as it
            // has seen the first header.
            PEER_CHECK(write_raw(assocs[0], raw_header(1000, tuples, GCA_FRAME_END_OF_MESSAGE) +
                                                std::string(1000, 'x') +
                                                raw_header(5, query, GCA_FRAME_END_OF_MESSAGE) +
                                                "after"));
            return wait_for_close(assocs[0]);
        });
    ASSERT_EQ(assocs.size(), 1u);
    constexpr int size = 116;
    std::vector<char> memory(size + 64, '#');   // the buffer, then a guard
    GCA_RECEIVE_BLOCK block{};
    block.assoc_id = assocs[0];
    block.buffer = memory.data();
    block.buffer_size = size;
    EXPECT_EQ(peer::call(GCA_RECEIVE, block), GC_BUFFER_TOO_SMALL);
    EXPECT_EQ(std::string(memory.begin() + size, memory.end()), std::string(64, '#'));
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).status, GC_ASSOC_FAIL);
    EXPECT_EQ(peer::send(assocs[0], query, "more"), GC_ASSOC_FAIL);
}

// A partner that floods the channel not being received: what is kept for
// it stays within GCA_KEPT_EXPEDITED_MAX frames and GCA_KEPT_BYTES_MAX bytes
// (headers included). At the bounds every frame is kept and comes out whole;
// past them the RECEIVE fails with GC_PROTOCOL and the association is
// unusable.
TEST_P(Link, WhatIsKeptForTheOtherChannelIsBounded)
{
    constexpr size_t large = GCA_FRAME_MAX_DATA - GCA_FRAME_HEADER_SIZE;   // four make the bound
    struct Flood {
        int channel;                 // the channel received; the other one is flooded
        std::vector<size_t> sizes;   // the data sizes of the flooding frames
        int expected;                // the RECEIVE's status
    };
    const std::vector<Flood> floods = {
        {GCA_CHANNEL_NORMAL, std::vector<size_t>(GCA_KEPT_EXPEDITED_MAX, 4), 0},
        {GCA_CHANNEL_NORMAL, std::vector<size_t>(GCA_KEPT_EXPEDITED_MAX + 1, 4), GC_PROTOCOL},
        {GCA_CHANNEL_EXPEDITED, {large, large, large, large}, 0},
        {GCA_CHANNEL_EXPEDITED, {large, large, large, large, 0}, GC_PROTOCOL},
    };
    const auto type_of = [](int channel) {
        return channel == GCA_CHANNEL_EXPEDITED ? attention : tuples;
    };
    // A whole message of one frame on `channel`, as SEND puts it.
    const auto frame = [&](int channel, const std::string &data) {
        const uint32_t flags = GCA_FRAME_END_OF_MESSAGE |
                               (channel == GCA_CHANNEL_EXPEDITED ? GCA_FRAME_EXPEDITED : 0);
        return raw_header(static_cast<uint32_t>(data.size()), type_of(channel), flags) + data;
    };
    const std::vector<int> assocs = open(
        [&](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            // The frames go a megabyte or more at a write. Sent a frame at a
            // time, each small frame travels on its own through a Unix
            // socket, and tens of thousands of them take as long as the two
            // processes take to be scheduled that often: on a loaded machine,
            // longer than the test may run.
            for (size_t i = 0; i < floods.size(); ++i) {
                const Flood &flood = floods[i];
                std::string bytes;
                for (size_t size : flood.sizes) {
                    bytes += frame(1 - flood.channel, std::string(size, 'f'));
                    if (bytes.size() >= 1024 * 1024) {
                        PEER_CHECK(write_raw(assocs[i], bytes));
                        bytes.clear();
                    }
                }
                bytes += frame(flood.channel, "wanted");
                PEER_CHECK(write_raw(assocs[i], bytes));
            }
            for (int assoc : assocs)
                PEER_CHECK(wait_for_close(assoc) == 0);
            return 0;
        },
        {}, static_cast<int>(floods.size()));
    ASSERT_EQ(assocs.size(), floods.size());

    // In the order the partner sends: it waits while a flood is not read.
    for (size_t i = 0; i < floods.size(); ++i) {
        SCOPED_TRACE(i);
        const Flood &flood = floods[i];
        const Received wanted = peer::receive(assocs[i], flood.channel);
        ASSERT_EQ(wanted.status, flood.expected);
        if (flood.expected != 0) {
            EXPECT_EQ(peer::receive(assocs[i], 1 - flood.channel, 0).status, GC_ASSOC_FAIL);
            continue;
        }
        EXPECT_EQ(wanted.data, "wanted");
        const size_t longest = *std::max_element(flood.sizes.begin(), flood.sizes.end());
        const int buffer_size = static_cast<int>(longest) + GCA_FRAME_HEADER_SIZE + 1;
        for (size_t size : flood.sizes) {
            const Received kept = peer::receive(assocs[i], 1 - flood.channel, 0, buffer_size);
            ASSERT_EQ(kept.status, 0);
            EXPECT_EQ(kept.type, type_of(1 - flood.channel));
            EXPECT_TRUE(kept.data == std::string(size, 'f'));
        }
    }
}

// Polls of one channel while the partner streams the other past the bound
// of what is kept: each poll times out, as its time is up, instead of
// breaking the association, and every frame comes out whole and in order.
TEST_P(Link, PollsWhileThePartnerStreamsPastTheKeptBoundLoseNothing)
{
    constexpr size_t large = GCA_FRAME_MAX_DATA - GCA_FRAME_HEADER_SIZE;   // four make the bound
    const std::vector<size_t> sizes = {large, large, large, large, 4};
    const std::vector<int> assocs = open(
        [&](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            for (size_t size : sizes)
                PEER_CHECK(write_raw(assocs[0], raw_header(static_cast<uint32_t>(size), tuples,
                                                           GCA_FRAME_END_OF_MESSAGE) +
                                                    std::string(size, 'f')));
            PEER_CHECK(write_raw(assocs[0], raw_header(6, attention,
                                                       GCA_FRAME_END_OF_MESSAGE |
                                                           GCA_FRAME_EXPEDITED) +
                                                "wanted"));
            PEER_CHECK(peer::send(assocs[1], query, "written") == 0);
            for (int assoc : assocs)
                PEER_CHECK(wait_for_close(assoc) == 0);
            return 0;
        },
        {}, 2);
    ASSERT_EQ(assocs.size(), 2u);

    // The partner's writes end once the polls have taken in what the bound
    // allows; the frame past it is then at hand, and still left unread.
    Received written;
    do {
        ASSERT_EQ(peer::receive(assocs[0], GCA_CHANNEL_EXPEDITED, 0).status, GC_TIME_OUT);
        written = peer::receive(assocs[1], GCA_CHANNEL_NORMAL, 10);
    } while (written.status == GC_TIME_OUT);
    ASSERT_EQ(written.status, 0);
    EXPECT_EQ(peer::receive(assocs[0], GCA_CHANNEL_EXPEDITED, 0).status, GC_TIME_OUT);

    const int buffer_size = static_cast<int>(large) + GCA_FRAME_HEADER_SIZE + 1;
    for (size_t size : sizes) {
        const Received kept =
            peer::receive(assocs[0], GCA_CHANNEL_NORMAL, peer::patience_ms, buffer_size);
        ASSERT_EQ(kept.status, 0);
        EXPECT_TRUE(kept.data == std::string(size, 'f'));
    }
    const Received wanted = peer::receive(assocs[0], GCA_CHANNEL_EXPEDITED);
    ASSERT_EQ(wanted.status, 0);
    EXPECT_EQ(wanted.data, "wanted");
}

// The resident size of this process in bytes.
long resident_bytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A header that claims the longest frame costs no memory until its data
// comes: four partners that send one and stall leave the resident size as
// it was. The data, when it comes, fills the frame in growing steps.
TEST_P(Link, AStalledFrameHeaderCostsNoMemory)
{
    constexpr int stalled = 4;
    const std::string ready = raw_header(5, query, GCA_FRAME_END_OF_MESSAGE) + "ready";
    const std::string header = raw_header(GCA_FRAME_MAX_DATA, tuples, GCA_FRAME_END_OF_MESSAGE);
    const std::vector<int> assocs = open(
        [&](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            // One write each: the header is there once the client has "ready".
            for (int assoc : assocs)
                PEER_CHECK(write_raw(assoc, ready + header));
            PEER_CHECK(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).data == "go");
            PEER_CHECK(write_raw(assocs[0], peer::pattern(GCA_FRAME_MAX_DATA)));
            for (int assoc : assocs)
                PEER_CHECK(wait_for_close(assoc) == 0);
            return 0;
        },
        {}, stalled);
    ASSERT_EQ(assocs.size(), static_cast<size_t>(stalled));
    for (int assoc : assocs)
        ASSERT_EQ(peer::receive(assoc, GCA_CHANNEL_NORMAL).data, "ready");

    // The buffer for the whole frame, resident before the measure.
    std::vector<char> buffer(GCA_FRAME_HEADER_SIZE + GCA_FRAME_MAX_DATA);
    GCA_RECEIVE_BLOCK block{};
    block.buffer = buffer.data();
    block.buffer_size = static_cast<int32_t>(buffer.size());
    const long before = resident_bytes();
    for (int assoc : assocs) {
        block.assoc_id = assoc;
        EXPECT_EQ(peer::call(GCA_RECEIVE, block, 50), GC_TIME_OUT);
    }
    EXPECT_LT(resident_bytes() - before, GCA_FRAME_MAX_DATA) << "the claimed lengths were allocated";

    ASSERT_EQ(peer::send(assocs[0], query, "go"), 0);
    block.assoc_id = assocs[0];
    ASSERT_EQ(peer::call(GCA_RECEIVE, block, peer::patience_ms), 0);
    EXPECT_TRUE(std::string_view(buffer.data() + GCA_FRAME_HEADER_SIZE, GCA_FRAME_MAX_DATA) ==
                peer::pattern(GCA_FRAME_MAX_DATA));
}

volatile std::sig_atomic_t alarms = 0;

// Sends SIGALRM every 2 ms, with a handler installed without SA_RESTART, so
// that every blocking call of the library is interrupted again and again.
class AlarmStorm {
public:
    AlarmStorm()
    {
        struct sigaction action {};
        action.sa_handler = [](int) { alarms = alarms + 1; };
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &saved_);
        const itimerval every{{0, 2000}, {0, 2000}};
        ::setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~AlarmStorm()
    {
        const itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &saved_, nullptr);
    }

private:
    struct sigaction saved_ {};
};

TEST_P(Link, SignalsNeitherCutWaitsNorFrames)
{
    constexpr size_t size = 1 << 20;
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const Received big =
                peer::receive(assocs[0], GCA_CHANNEL_NORMAL, peer::patience_ms, static_cast<int>(size) + 16);
            PEER_CHECK(big.status == 0 && big.data == peer::pattern(size, 3));
            ::usleep(100 * 1000);
            PEER_CHECK(peer::send(assocs[0], query, "taken") == 0);
            return wait_for_close(assocs[0]);
        });
    ASSERT_EQ(assocs.size(), 1u);
    // A small send buffer: the frame goes out in many partial writes.
    const int small = 4096;
    ASSERT_EQ(::setsockopt(assocs[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);

    AlarmStorm storm;
    Received received;
    const long waited = peer::elapsed_ms(
        [&] { received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL, 200); });
    EXPECT_EQ(received.status, GC_TIME_OUT);
    EXPECT_GE(waited, 195);
    EXPECT_EQ(peer::send(assocs[0], tuples, peer::pattern(size, 3)), 0);
    received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL, -1);
    EXPECT_EQ(received.status, 0);
    EXPECT_EQ(received.data, "taken");
    EXPECT_GT(alarms, 20);
}

TEST_P(Link, DisassocClosesTheAssociation)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            PEER_CHECK(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).status == GC_ASSOC_FAIL);
            return 0;
        });
    ASSERT_EQ(assocs.size(), 1u);
    EXPECT_EQ(peer::disassociate(assocs[0]), 0);
    EXPECT_EQ(::fcntl(assocs[0], F_GETFD), -1);
    EXPECT_EQ(peer::send(assocs[0], query, "gone"), GC_BAD_ASSOC);
    EXPECT_EQ(peer::disassociate(assocs[0]), GC_BAD_ASSOC);
    EXPECT_EQ(server_->wait(), 0);   // the server saw the end at once
}

// SAVE, fork and exec of a program that RESTOREs the association and sends
// on it; the parent's take-back finds the hand-over used up but makes its
// association close-on-exec again, and the association goes on working.
TEST_P(Link, SavedAssociationWorksInAChildProgram)
{
    const std::vector<int> assocs =
        open([](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            const Received from_child = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
            PEER_CHECK(from_child.status == 0 && from_child.type == tuples &&
                       from_child.data == "from the child");
            PEER_CHECK(peer::send(assocs[0], query, "to the parent") == 0);
            return wait_for_close(assocs[0]);
        });
    ASSERT_EQ(assocs.size(), 1u);
    ScopedVariable temporary("TMPDIR", directory_);
    const std::string text = "association=" + std::to_string(assocs[0]) + ",database=db,";
    char name[GCA_SAVE_NAME_SIZE] = {};
    GCA_SAVE_BLOCK save{};
    save.assoc_id = assocs[0];
    save.text = text.c_str();
    save.text_length = static_cast<int32_t>(text.size() + 1);
    save.name = name;
    save.name_size = sizeof name;
    ASSERT_EQ(peer::call(GCA_SAVE, save), 0);
    EXPECT_FALSE(close_on_exec(assocs[0]));

    peer::Child child([&]() -> int {
        ::execl(RESTORE_CHILD, RESTORE_CHILD, name, text.c_str(), static_cast<char *>(nullptr));
        std::perror("exec " RESTORE_CHILD);
        return 127;
    });
    ASSERT_EQ(child.wait(), 0) << "the child program failed";
    GCA_RESTORE_BLOCK take_back{};
    take_back.name = name;
    EXPECT_EQ(peer::call(GCA_RESTORE, take_back), GC_RESTORE_FAIL);
    EXPECT_TRUE(close_on_exec(assocs[0]));
    const Received received = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
    EXPECT_EQ(received.status, 0);
    EXPECT_EQ(received.data, "to the parent");
}

// Calls on two associations run in two threads: a wait on one does not hold
// up the other.
TEST_P(Link, AssociationsWorkInDifferentThreads)
{
    const std::vector<int> assocs = open(
        [](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
            PEER_CHECK(peer::receive(assocs[1], GCA_CHANNEL_NORMAL).data == "ping");
            PEER_CHECK(peer::send(assocs[0], query, "pong") == 0);
            return wait_for_close(assocs[0]) + wait_for_close(assocs[1]);
        },
        {}, 2);
    ASSERT_EQ(assocs.size(), 2u);
    Received answer;
    std::thread waiter([&] { answer = peer::receive(assocs[0], GCA_CHANNEL_NORMAL); });
    ::usleep(50 * 1000);   // let the waiter block first
    EXPECT_EQ(peer::send(assocs[1], query, "ping"), 0);
    waiter.join();
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.data, "pong");
}

INSTANTIATE_TEST_SUITE_P(Transports, Link,
                         ::testing::Values(Transport{"Tcp", false}, Transport{"UnixSocket", true}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
