// The library wipes every frame copy before it frees it. This program has
// the global operator new and delete replaced (freed_memory.h), so that
// each block freed on the test's thread while a library call runs is
// searched for a marker the partner sent.
#include "peer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include "freed_memory.h"

namespace {

constexpr std::string_view marker = "pass-word-4711-not-to-be-kept";

constexpr int tuples = 22;   // a normal message type
constexpr int attention = GCA_FRAME_EXPEDITED_TYPE;

struct Watched {
    int status;     // the call's
    int unwiped;    // blocks freed during it that still held the marker
};

// Runs `call`, a library call, watching what is freed on this thread.
template <class Call>
Watched watched(Call call)
{
    const freed_memory::Watch watch({marker});
    const int status = call();
    return {status, watch.unwiped()};
}

// A raw frame as it travels.
std::string raw_frame(uint32_t length, uint32_t type, uint32_t flags, std::string_view data)
{
    std::string bytes;
    for (uint32_t word : {length, type, flags, 0u})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
    return bytes.append(data);
}

// RECEIVE of `channel` on `assoc` into `buffer` (not on the heap); its
// status.
template <size_t Size>
int receive_into(int assoc, int channel, char (&buffer)[Size], int timeout_ms)
{
    GCA_RECEIVE_BLOCK receive{};
    receive.assoc_id = assoc;
    receive.channel = channel;
    receive.buffer = buffer;
    receive.buffer_size = Size;
    return peer::call(GCA_RECEIVE, receive, timeout_ms);
}

// A client, in a child process, that REQUESTs the listener at `address`
// as "ann" with the marker as password, then does `then` on its
// association.
std::unique_ptr<peer::Child> client_with_password(const std::string &address,
                                                  std::function<int(int assoc)> then = nullptr)
{
    return std::make_unique<peer::Child>([address, then]() -> int {
        const std::string password(marker);
        GCA_REQUEST_BLOCK request{};
        request.user = "ann";
        request.password = password.c_str();
        PEER_CHECK(peer::request(request, address, GCA_RQ_DIRECT | GCA_RQ_PASSWORD) == 0);
        return then ? then(request.assoc_id) : 0;
    });
}

// Frames received whole, one that grew through several steps, one kept for
// the other channel and one begun: each copy the library frees, at RECEIVE
// or at DISASSOC, holds the marker no more.
TEST(Wiping, FrameCopiesAreWipedBeforeTheyAreFreed)
{
    ASSERT_EQ(peer::initiate(), 0);
    // Texts with the marker are made in the server only: a block of this
    // process that held one and was freed could leave it behind.
    constexpr size_t large = 1 << 20;
    peer::Server server("", [](const std::vector<int> &assocs,
                               const std::vector<GCA_LISTEN_BLOCK> &) {
        const std::string secret(marker);
        PEER_CHECK(peer::send(assocs[0], tuples, secret) == 0);
        PEER_CHECK(peer::send(assocs[0], tuples, secret + std::string(large, 'x') + secret) == 0);
        // In one write: everything is there once the expedited frame is.
        const auto length = static_cast<uint32_t>(secret.size());
        const std::string rest =
            raw_frame(length, tuples, GCA_FRAME_END_OF_MESSAGE, secret) +
            raw_frame(4, attention, GCA_FRAME_EXPEDITED | GCA_FRAME_END_OF_MESSAGE, "stop") +
            raw_frame(100000, tuples, 0, secret);
        PEER_CHECK(::send(assocs[0], rest.data(), rest.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(rest.size()));
        const peer::Received end = peer::receive(assocs[0], GCA_CHANNEL_NORMAL);
        PEER_CHECK(end.status == GC_ASSOC_FAIL);
        return 0;
    });
    ASSERT_FALSE(server.address().empty());
    GCA_REQUEST_BLOCK request{};
    ASSERT_EQ(peer::request(request, server.address()), 0);
    const int assoc = request.assoc_id;

    static char buffer[(1 << 21) + GCA_FRAME_HEADER_SIZE];   // not on the heap
    const std::string_view data(buffer + GCA_FRAME_HEADER_SIZE, sizeof buffer - GCA_FRAME_HEADER_SIZE);
    const auto received = [&](int channel, int timeout_ms) {
        return [=] { return receive_into(assoc, channel, buffer, timeout_ms); };
    };
    const struct {
        const char *step;
        std::function<int()> call;
        int expected;
        std::string_view data;   // the start of the frame received
    } steps[] = {
        {"a frame", received(GCA_CHANNEL_NORMAL, peer::patience_ms), 0, marker},
        {"a frame grown in steps", received(GCA_CHANNEL_NORMAL, peer::patience_ms), 0, marker},
        {"a normal frame kept", received(GCA_CHANNEL_EXPEDITED, peer::patience_ms), 0, "stop"},
        {"a frame begun", received(GCA_CHANNEL_EXPEDITED, 100), GC_TIME_OUT, {}},
        {"the frames kept and begun", [&] { return peer::disassociate(assoc); }, 0, {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        const Watched call = watched(step.call);
        EXPECT_EQ(call.status, step.expected);
        EXPECT_EQ(call.unwiped, 0);
        EXPECT_TRUE(data.starts_with(step.data));
    }
    std::memset(buffer, 0, sizeof buffer);

    EXPECT_EQ(peer::terminate(), 0);
    EXPECT_EQ(server.wait(), 0) << "the server's script failed";
}

// A frame that grows the receive buffer as its data comes: the larger
// buffer is not filled in, and the one it replaces is wiped where data
// reached it (the marker with it), not past that.
TEST(Wiping, AGrowingBufferIsFilledInByNothingButItsData)
{
    ASSERT_EQ(peer::initiate(), 0);
    constexpr uint32_t large = 1 << 20;
    constexpr size_t first_piece = GCA_FRAME_HEADER_SIZE + 1000;
    constexpr int go = tuples;
    peer::Server server("", [](const std::vector<int> &assocs, const std::vector<GCA_LISTEN_BLOCK> &) {
        const std::string secret(marker);
        const std::string whole =
            raw_frame(large, tuples, GCA_FRAME_END_OF_MESSAGE, secret + std::string(large - secret.size(), 'x'));
        // The header and the marker, a byte more, then the rest, each when
        // the client asks for it.
        const size_t pieces[] = {0, first_piece, first_piece + 1, whole.size()};
        for (size_t i = 1; i < std::size(pieces); ++i) {
            if (i > 1)
                PEER_CHECK(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).type == go);
            const size_t length = pieces[i] - pieces[i - 1];
            PEER_CHECK(::send(assocs[0], whole.data() + pieces[i - 1], length, MSG_NOSIGNAL) ==
                       static_cast<ssize_t>(length));
        }
        PEER_CHECK(peer::receive(assocs[0], GCA_CHANNEL_NORMAL).status == GC_ASSOC_FAIL);
        return 0;
    });
    ASSERT_FALSE(server.address().empty());
    GCA_REQUEST_BLOCK request{};
    ASSERT_EQ(peer::request(request, server.address()), 0);
    const int assoc = request.assoc_id;

    static char buffer[(1 << 21) + GCA_FRAME_HEADER_SIZE];   // not on the heap
    const auto receive = [&](int timeout_ms) { return receive_into(assoc, GCA_CHANNEL_NORMAL, buffer, timeout_ms); };
    {
        const freed_memory::Watch watch({marker}, true);
        // The first piece in the buffer the REQUEST made; with the byte after
        // it the buffer grows (128 KiB); the rest grows it on, block after
        // block, and the association's end lets the last go.
        EXPECT_EQ(receive(1000), GC_TIME_OUT);
        ASSERT_EQ(peer::send(assoc, go, "go"), 0);
        EXPECT_EQ(receive(1000), GC_TIME_OUT);
        ASSERT_EQ(peer::send(assoc, go, "go"), 0);
        EXPECT_EQ(receive(peer::patience_ms), 0);
        EXPECT_TRUE(std::string_view(buffer + GCA_FRAME_HEADER_SIZE, large).starts_with(marker));
        EXPECT_EQ(peer::disassociate(assoc), 0);
        EXPECT_EQ(watch.unwiped(), 0);
        // What the 128 KiB buffer never held kept what it was allocated with.
        EXPECT_GE(watch.untouched(), (size_t{128} << 10) - first_piece - 1);
    }
    std::memset(buffer, 0, sizeof buffer);

    EXPECT_EQ(peer::terminate(), 0);
    EXPECT_EQ(server.wait(), 0) << "the server's script failed";
}

// An association from LISTEN to its end on the server's side: the peer info
// and the first message carry the password; no copy of it outlives the
// association, and its receive buffer is wiped only as far as data reached.
TEST(Wiping, AnAssociationLeavesNoPasswordOfItsFirstMessagesBehind)
{
    ASSERT_EQ(peer::initiate(), 0);
    GCA_REGISTER_BLOCK registration{};
    ASSERT_EQ(peer::call(GCA_REGISTER, registration), 0);
    const std::string address = registration.address;
    const auto client = client_with_password(address, [](int assoc) -> int {
        PEER_CHECK(peer::send(assoc, 2, "parameters " + std::string(marker)) == 0);
        PEER_CHECK(peer::send(assoc, tuples, "rows") == 0);
        PEER_CHECK(peer::receive(assoc, GCA_CHANNEL_NORMAL).status == GC_ASSOC_FAIL);
        return 0;
    });
    static char buffer[4096 + GCA_FRAME_HEADER_SIZE];   // not on the heap
    const auto received = [&](int assoc) {
        return receive_into(assoc, GCA_CHANNEL_NORMAL, buffer, peer::patience_ms);
    };
    {
        const freed_memory::Watch watch({marker}, true);
        GCA_LISTEN_BLOCK listen{};
        ASSERT_EQ(peer::call(GCA_LISTEN, listen, peer::patience_ms), 0);
        EXPECT_EQ(std::string_view(listen.password), marker);
        std::memset(listen.password, 0, sizeof listen.password);
        GCA_RQRESP_BLOCK answer{};
        answer.assoc_id = listen.assoc_id;
        EXPECT_EQ(peer::call(GCA_RQRESP, answer), 0);
        EXPECT_EQ(received(listen.assoc_id), 0);
        EXPECT_NE(std::string_view(buffer + GCA_FRAME_HEADER_SIZE, 40).find(marker), std::string_view::npos);
        std::memset(buffer, 0, sizeof buffer);
        EXPECT_EQ(received(listen.assoc_id), 0);
        EXPECT_EQ(peer::disassociate(listen.assoc_id), 0);
        EXPECT_EQ(watch.unwiped(), 0);
        // The 64 KiB receive buffer held a few hundred bytes.
        EXPECT_GE(watch.untouched(), (size_t{64} << 10) - 1024);
    }
    EXPECT_EQ(client->wait(), 0) << "the client failed";
    EXPECT_EQ(peer::terminate(), 0);
}

// LISTEN's copy of the peer info, which holds the password.
TEST(Wiping, PeerInfoIsWipedAfterListen)
{
    ASSERT_EQ(peer::initiate(), 0);
    GCA_REGISTER_BLOCK registration{};
    ASSERT_EQ(peer::call(GCA_REGISTER, registration), 0);
    const std::string address = registration.address;
    const auto client = client_with_password(address);
    GCA_LISTEN_BLOCK listen{};
    const Watched call = watched([&] { return peer::call(GCA_LISTEN, listen, peer::patience_ms); });
    ASSERT_EQ(call.status, 0);
    EXPECT_EQ(call.unwiped, 0);
    EXPECT_EQ(std::string_view(listen.password), marker);
    std::memset(listen.password, 0, sizeof listen.password);
    GCA_RQRESP_BLOCK answer{};
    answer.assoc_id = listen.assoc_id;
    EXPECT_EQ(peer::call(GCA_RQRESP, answer), 0);
    EXPECT_EQ(client->wait(), 0) << "the client failed";
    EXPECT_EQ(peer::terminate(), 0);
}

}  // namespace
