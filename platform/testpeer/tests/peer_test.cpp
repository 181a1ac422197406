// The test peer against the communication library as the real client (and,
// once, as the real listener): the request exchange, scripted messages cut
// into frames, byte-exact recording of what the client sends, the
// expedited channel, stalls, a close in mid-frame and malformed frames. Each
// test runs in a thread and in a child process, over TCP and a Unix socket.
#include <testpeer/peer.h>

#include <commsvc/gca.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace testpeer;

constexpr std::uint32_t query = 13;      // message types the tests use
constexpr std::uint32_t tuples = 22;
constexpr std::uint32_t ack = 26;
constexpr std::uint32_t attention = 19;
constexpr std::uint32_t interrupt = 33;
// Room for a header and 65536 data bytes. The malformed frame test derives its one byte too many
// from this value.
constexpr int receive_buffer = 65536 + GCA_FRAME_HEADER_SIZE;

// ---- The client side, through ZRGCa_call ----

template <class Block>
int call(int service, Block &block, int timeout_ms = -1)
{
    // Passes exactly one block. The result is the status that the tests compare with 0 or a GC_
    // code.
    return ZRGCa_call(service, &block, 1, nullptr, timeout_ms, nullptr);
}

// One frame as the client saw it, not a whole message. After a failed receive only the status
// means anything and the other fields keep their defaults.
struct Received {
    int status = 0;
    std::uint32_t type = 0;
    Bytes data;
    bool end_of_message = false;
};

// Takes two calls: GCA_RECEIVE fills the buffer with a frame, then GCA_INTERPRET finds the type,
// the data and the end mark in it.
Received receive(int assoc, int channel = GCA_CHANNEL_NORMAL, int timeout_ms = patience_ms)
{
    Bytes buffer(receive_buffer);
    GCA_RECEIVE_BLOCK block{};
    block.assoc_id = assoc;
    block.channel = channel;
    block.buffer = buffer.data();
    block.buffer_size = receive_buffer;
    Received received;
    // Stops before interpreting, because a failed receive leaves no frame to read.
    if ((received.status = call(GCA_RECEIVE, block, timeout_ms)) != 0)
        return received;
    GCA_INTERPRET_BLOCK frame{};
    frame.buffer = buffer.data();
    received.status = call(GCA_INTERPRET, frame);
    received.type = static_cast<std::uint32_t>(frame.message_type);
    const auto *data = static_cast<const std::uint8_t *>(frame.data);
    // Copies the data out, since the interpreted pointer leads into the local buffer, which is
    // freed on return.
    received.data.assign(data, data + frame.data_length);
    received.end_of_message = frame.end_of_data != 0;
    return received;
}

// Passing false for end_of_message leaves the message open, so that a later call of the same type
// continues it.
int send(int assoc, std::uint32_t type, const Bytes &data, bool end_of_message = true)
{
    GCA_SEND_BLOCK block{};
    block.assoc_id = assoc;
    block.message_type = static_cast<int32_t>(type);
    block.data = data.data();
    block.data_length = static_cast<int32_t>(data.size());
    block.end_of_message = end_of_message ? 1 : 0;
    return call(GCA_SEND, block);
}

int disassociate(int assoc)
{
    GCA_DISASSOC_BLOCK block{};
    block.assoc_id = assoc;
    return call(GCA_DISASSOC, block);
}

Bytes text(std::string_view characters)
{
    return Golden().text(characters).bytes();
}

// Bytes i of a run are (i * 7 + 3) mod 251, so a misplaced piece shows.
Bytes pattern(std::size_t size)
{
    // The run starts 3, 10, 17 and repeats every 251 bytes. 60000 leaves 11 when divided by 251,
    // so equal frames of that size start at different points of the run and a swap of two would be
    // seen.
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 251);
    return bytes;
}

long elapsed_ms(const std::function<void()> &action)
{
    // The steady clock is used because it does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    action();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

// ---- The fixture: where the peer runs and on which socket ----

struct Mode {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char *name;
    bool child;
    bool unix_socket;
};

// GoogleTest finds this through the argument's type and prints the mode's name in failures in
// place of its raw bytes.
void PrintTo(const Mode &mode, std::ostream *out)
{
    *out << mode.name;
}

// Gives each test a directory of its own and brackets it with GCA_INITIATE and GCA_TERMINATE.
// Peers are locals of the test bodies, so they are gone before TearDown runs.
class AgainstCommsvc : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        // A writable array is needed: mkdtemp replaces the six X characters in place with the name
        // it created.
        char name[] = "/tmp/testpeer-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        directory_ = name;
        // The library has to be started before any other service is called, hence here and not in
        // the tests.
        GCA_INITIATE_BLOCK block{};
        block.level = 62;
        ASSERT_EQ(call(GCA_INITIATE, block), 0);
    }

    // The services end first and the directory goes last, as it may still hold socket files until
    // then.
    void TearDown() override
    {
        GCA_TERMINATE_BLOCK block{};
        EXPECT_EQ(call(GCA_TERMINATE, block), 0);
        fs::remove_all(directory_);
    }

    std::string socket_path() const { return directory_ + "/peer.sock"; }

    ListenOn where() const { return {GetParam().unix_socket ? socket_path() : std::string()}; }

    void start(Peer &peer, Script script) const
    {
        if (GetParam().child)
            peer.start_in_child(std::move(script));
        else
            peer.start(std::move(script));
    }

    // A REQUEST to the peer; its status, the block for the outputs.
    static int request(const Peer &peer, GCA_REQUEST_BLOCK &block,
                       int flags = GCA_RQ_DIRECT)
    {
        // Sets only the target, flags and level. User names and passwords stay as the caller put
        // them in the block, and the association comes back in the same block.
        block.partner = peer.address().c_str();
        block.flags = flags;
        block.level = 61;
        return call(GCA_REQUEST, block, patience_ms);
    }

    // A peer playing `script` after its answer, and the client's association to it.
    int open(Peer &peer, Script script) const
    {
        // The answer becomes step 1, so the caller's first step is number 2 in error texts.
        script.insert(script.begin(), Step::answer());
        start(peer, std::move(script));
        // An expectation and not an assertion, since ASSERT_ macros cannot be used in a function
        // that returns a value.
        GCA_REQUEST_BLOCK block{};
        EXPECT_EQ(request(peer, block), 0);
        return block.assoc_id;
    }

    std::string directory_;
};

// The four rows cover both choices of both switches, and the last argument turns each mode's name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(TestPeer, AgainstCommsvc,
                         ::testing::Values(Mode{"ThreadTcp", false, false},
                                           Mode{"ThreadUnix", false, true},
                                           Mode{"ChildTcp", true, false},
                                           Mode{"ChildUnix", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// All four names and passwords are set in every row, yet the flags decide what travels: the
// password needs GCA_RQ_PASSWORD, and the remote user and password need GCA_RQ_REMOTE. The user is
// sent in any case.
TEST_P(AgainstCommsvc, RequestIsAnsweredOrRefusedAsTheTestChooses)
{
    const struct {
        Answer answer;
        int flags;
        int expected;
    } cases[] = {
        {{0, 60, 4096}, GCA_RQ_DIRECT, 0},
        {{0, 62, 0}, GCA_RQ_DIRECT | GCA_RQ_PASSWORD | GCA_RQ_REMOTE, 0},
        {{7, 61, 8192}, GCA_RQ_DIRECT | GCA_RQ_PASSWORD, GC_REFUSED},
    };
    for (const auto &c : cases) {
        // The flags differ in each row, so they are enough to tell which one failed.
        SCOPED_TRACE(c.flags);
        Peer peer(where());
        start(peer, {Step::answer(c.answer)});
        GCA_REQUEST_BLOCK block{};
        block.user = "ann";
        block.password = "secret";
        block.remote_user = "bob";
        block.remote_password = "hidden";
        ASSERT_EQ(request(peer, block, c.flags), c.expected);
        // A refused request leaves no association, so there is nothing to compare or to release.
        if (c.expected == 0) {
            EXPECT_EQ(block.agreed_level, c.answer.level);
            EXPECT_EQ(block.buffer_size, c.answer.buffer_size);
            EXPECT_EQ(disassociate(block.assoc_id), 0);
        }
        // The record is read only after wait, when the script is over. In the child modes it has
        // to come back from the other process first.
        const Record &record = peer.wait();
        EXPECT_EQ(record.error, "");
        // Stops the test here if there is no peer info, because the next line dereferences it.
        ASSERT_TRUE(record.peer_info);
        const PeerInfo &info = *record.peer_info;
        EXPECT_EQ(info.level, 61);
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.partner, peer.address());
        EXPECT_EQ(info.user, "ann");
        EXPECT_EQ(info.password, (c.flags & GCA_RQ_PASSWORD) != 0 ? "secret" : "");
        EXPECT_EQ(info.remote_user, (c.flags & GCA_RQ_REMOTE) != 0 ? "bob" : "");
        EXPECT_EQ(info.remote_password, (c.flags & GCA_RQ_REMOTE) != 0 ? "hidden" : "");
    }
}

// The rows cover a single frame, uneven cuts, an empty frame ahead of the data, and a message of
// 180000 bytes, which is larger than the receive buffer and can arrive only in pieces.
TEST_P(AgainstCommsvc, MessageCutIntoFramesArrivesWhole)
{
    const struct {
        std::size_t size;
        std::vector<std::size_t> frames;
    } cases[] = {
        {56, {}},
        {56, {30, 26}},
        {56, {20, 30, 6}},
        {56, {0, 56}},
        {180000, {60000, 60000, 60000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frames.size());
        const Bytes data = pattern(c.size);
        Peer peer(where());
        const int assoc = open(peer, {Step::send(tuples, data).frames(c.frames)});
        // An empty list still means one frame on the wire, so one receive is due.
        const std::size_t count = c.frames.empty() ? 1 : c.frames.size();
        Bytes whole;
        for (std::size_t i = 0; i < count; ++i) {
            const Received frame = receive(assoc);
            ASSERT_EQ(frame.status, 0);
            EXPECT_EQ(frame.type, tuples);
            // Every receive must return one frame with its own size, and only the last may carry
            // the end mark. For {20, 30, 6} that is the third, with 6 bytes.
            EXPECT_EQ(frame.data.size(), c.frames.empty() ? c.size : c.frames[i]);
            EXPECT_EQ(frame.end_of_message, i + 1 == count);
            whole.insert(whole.end(), frame.data.begin(), frame.data.end());
        }
        EXPECT_EQ(whole, data);
        EXPECT_EQ(disassociate(assoc), 0);
        EXPECT_EQ(peer.wait().error, "");
    }
}

TEST_P(AgainstCommsvc, FramesTheClientSendsAreRecordedByteExact)
{
    Peer peer(where());
    // The second expected query cannot match the first one again, because matching continues after
    // the last match. The script therefore waits for the empty query that the client sends last.
    start(peer, {Step::answer(), Step::expect(query), Step::expect(ack), Step::expect(query)});
    GCA_REQUEST_BLOCK block{};
    block.user = "ann";
    block.password = "pw";
    ASSERT_EQ(request(peer, block, GCA_RQ_DIRECT | GCA_RQ_PASSWORD), 0);
    const int assoc = block.assoc_id;
    // One query in two sends: the first stays open and the second ends it, which must give two
    // frames but one message.
    ASSERT_EQ(send(assoc, query, text("sel"), false), 0);
    ASSERT_EQ(send(assoc, query, text("ect 1"), true), 0);
    ASSERT_EQ(send(assoc, ack, hex("07 00 00 00")), 0);
    ASSERT_EQ(send(assoc, query, {}), 0);
    // Closes the client's side, which is what sets partner_closed in the record.
    ASSERT_EQ(disassociate(assoc), 0);

    const Record &record = peer.wait();
    EXPECT_EQ(record.error, "");
    EXPECT_TRUE(record.partner_closed);
    const std::string &address = peer.address();
    // Built by hand from level, flags and counted strings, 25 bytes plus the address. Nothing
    // follows "pw", since without GCA_RQ_REMOTE the remote user and password are not sent.
    const Bytes peer_info = Golden()
                                .i4(61)
                                .i4(GCA_RQ_DIRECT | GCA_RQ_PASSWORD)
                                .i4(static_cast<std::int64_t>(address.size()))
                                .text(address)
                                .i4(3)
                                .text("ann")
                                .i4(2)
                                .text("pw")
                                .bytes();
    // Headers list length, type, flags and the reserved word. The first half of the query has
    // flags 0 because more follows; the other frames end their messages with 1.
    const struct {
        FrameHeader header;
        Bytes data;
    } frames[] = {
        {{static_cast<std::uint32_t>(peer_info.size()), peer_info_type, 1, 0}, peer_info},
        {{3, query, 0, 0}, text("sel")},
        {{5, query, 1, 0}, text("ect 1")},
        {{4, ack, 1, 0}, hex("07 00 00 00")},
        {{0, query, 1, 0}, {}},
    };
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(record.frames.size(), std::size(frames));
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        const FrameHeader &got = record.frames[i].header;
        const FrameHeader &want = frames[i].header;
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.reserved, want.reserved);
        // Compared as hex text so that a mismatch shows readable bytes.
        EXPECT_EQ(to_hex(record.frames[i].data), to_hex(frames[i].data));
    }
    // The five frames make four messages: the two query frames join into "select 1" with a frame
    // count of 2.
    const struct {
        std::uint32_t type;
        Bytes data;
        std::size_t frame_count;
    } messages[] = {
        {peer_info_type, peer_info, 1},
        {query, text("select 1"), 2},
        {ack, hex("07 00 00 00"), 1},
        {query, {}, 1},
    };
    ASSERT_EQ(record.messages.size(), std::size(messages));
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.messages[i].type, messages[i].type);
        EXPECT_FALSE(record.messages[i].expedited);
        EXPECT_EQ(record.messages[i].data, messages[i].data);
        EXPECT_EQ(record.messages[i].frame_count, messages[i].frame_count);
    }
}

TEST_P(AgainstCommsvc, ExpeditedFramesTravelOnTheirOwnChannel)
{
    Peer peer(where());
    // The normal row is sent before the interrupt, so reading the interrupt first shows that the
    // channels are received independently.
    const int assoc = open(peer, {Step::send(tuples, text("row1")),
                                  Step::send(interrupt, hex("01 00 00 00")).expedited(),
                                  Step::expect(attention)});
    // The expedited frame overtakes the normal one that came before it.
    const Received expedited = receive(assoc, GCA_CHANNEL_EXPEDITED);
    ASSERT_EQ(expedited.status, 0);
    EXPECT_EQ(expedited.type, interrupt);
    EXPECT_EQ(expedited.data, hex("01 00 00 00"));
    EXPECT_TRUE(expedited.end_of_message);
    const Received normal = receive(assoc);
    ASSERT_EQ(normal.status, 0);
    EXPECT_EQ(normal.type, tuples);
    EXPECT_EQ(normal.data, text("row1"));

    ASSERT_EQ(send(assoc, query, text("q"), false), 0);   // a message left open
    // Sent while the query is still open. The expedited message must complete on its own without
    // closing or joining it.
    ASSERT_EQ(send(assoc, attention, hex("00 00 00 00")), 0);
    ASSERT_EQ(disassociate(assoc), 0);
    const Record &record = peer.wait();
    EXPECT_EQ(record.error, "");
    // The three frames are the peer info, the open part of the query and the attention. With the
    // query unfinished, the attention is the second message.
    ASSERT_EQ(record.frames.size(), 3u);
    EXPECT_EQ(record.frames[1].header.flags, 0u);
    EXPECT_EQ(record.frames[2].header.type, attention);
    EXPECT_EQ(record.frames[2].header.flags, flag_end_of_message | flag_expedited);
    ASSERT_EQ(record.messages.size(), 2u);   // the open query is no message yet
    EXPECT_EQ(record.messages[1].type, attention);
    EXPECT_TRUE(record.messages[1].expedited);
    EXPECT_EQ(record.messages[1].data, hex("00 00 00 00"));
}

TEST_P(AgainstCommsvc, StallHoldsTheNextFrameBack)
{
    Peer peer(where());
    const int assoc = open(peer, {Step::stall(300), Step::send(tuples, text("late"))});
    long waited = 0;
    // The peer is still stalling after 50 ms, so this receive must time out. It also has to leave
    // the association usable, since the next receive runs on it.
    EXPECT_EQ(receive(assoc, GCA_CHANNEL_NORMAL, 50).status, GC_TIME_OUT);
    Received late;
    waited = elapsed_ms([&] { late = receive(assoc); });
    ASSERT_EQ(late.status, 0);
    EXPECT_EQ(late.data, text("late"));
    // About 250 of the 300 ms remain after the first receive. The lower limit of 150 leaves slack
    // for time that passed between the start of the stall and the client's calls.
    EXPECT_GE(waited, 150);
    EXPECT_EQ(disassociate(assoc), 0);
    EXPECT_EQ(peer.wait().error, "");
}

TEST_P(AgainstCommsvc, ExpectRecordsOtherMessagesAndTimesOut)
{
    Peer peer(where());
    // The send after the expect must never happen, as a failed step ends the script.
    const int assoc = open(peer, {Step::expect(query, 200), Step::send(tuples, text("never"))});
    ASSERT_EQ(send(assoc, tuples, text("not a query")), 0);
    const Record &record = peer.wait();
    // Step 2 is the expect, because open put the answer in front, and 13 is the value of query.
    EXPECT_EQ(record.error, "step 2: timed out waiting for a message of type 13");
    // The message of the wrong type is recorded after the peer info although no step matched it.
    ASSERT_EQ(record.messages.size(), 2u);
    EXPECT_EQ(record.messages[1].type, tuples);
    EXPECT_EQ(record.messages[1].data, text("not a query"));
    // The failed script closed the link without sending its last step.
    EXPECT_EQ(receive(assoc).status, GC_ASSOC_FAIL);
    EXPECT_EQ(disassociate(assoc), 0);
}

TEST_P(AgainstCommsvc, CloseNowOrInMidFrameLosesTheAssociation)
{
    // A whole frame here is 16 + 20 = 36 bytes. Keeping 10 stops in the header, 16 stops right
    // after it, 21 leaves 5 data bytes and 30 leaves 14. In the split send, 20 covers 4 bytes of
    // the first piece, and the second piece is not sent at all.
    const Bytes data = pattern(20);
    const struct {
        const char *name;
        Script script;
        std::size_t frames_before;   // whole frames the client gets first
    } cases[] = {
        {"close now", {Step::close()}, 0},
        {"inside the header", {Step::cut_next_frame(10), Step::send(tuples, data)}, 0},
        {"after the header", {Step::cut_next_frame(16), Step::send(tuples, data)}, 0},
        {"inside the data", {Step::cut_next_frame(21), Step::send(tuples, data)}, 0},
        {"in a message's second frame",
         {Step::send(tuples, data).flags({0}), Step::cut_next_frame(30),
          Step::send(tuples, data)},
         1},
        {"in a cut frame of a split send",
         {Step::cut_next_frame(20), Step::send(tuples, data).frames({10, 10})}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer(where());
        const int assoc = open(peer, c.script);
        // Only the row with two sends delivers a whole frame first. Its flag word 0 leaves the
        // message open, so the cut falls in the same message.
        for (std::size_t i = 0; i < c.frames_before; ++i)
            EXPECT_EQ(receive(assoc).status, 0);
        EXPECT_EQ(receive(assoc).status, GC_ASSOC_FAIL);
        EXPECT_EQ(disassociate(assoc), 0);
        // A close or cut that the script asked for is no failure, so the error stays empty
        // although the client lost the association.
        EXPECT_EQ(peer.wait().error, "");
    }
}

// Raw frames keep their header as written, so each row can spoil one thing, and the well formed
// row shows that raw frames work at all. A length of 100 with 10 data bytes leaves the client
// waiting for 90 more until the close. The buffer row announces 65537 bytes, one more than fits.
TEST_P(AgainstCommsvc, MalformedFramesFailTheClientsReceive)
{
    const struct {
        const char *name;
        Script script;
        int expected;
    } cases[] = {
        {"well formed", {Step::raw_frame({4, tuples, 1, 0}, hex("01 02 03 04"))}, 0},
        {"length past the data, then close",
         {Step::raw_frame({100, tuples, 1, 0}, pattern(10)), Step::close()}, GC_ASSOC_FAIL},
        {"length beyond the client's buffer",
         {Step::raw_frame({receive_buffer - GCA_FRAME_HEADER_SIZE + 1, tuples, 1, 0}, {})},
         GC_BUFFER_TOO_SMALL},
        {"nonzero reserved word", {Step::raw_frame({4, tuples, 1, 1}, pattern(4))}, GC_PROTOCOL},
        {"unknown flag", {Step::raw_frame({4, tuples, 0x5, 0}, pattern(4))}, GC_PROTOCOL},
        {"length past any frame", {Step::raw_frame({0x1000001, tuples, 1, 0}, {})}, GC_PROTOCOL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer(where());
        const int assoc = open(peer, c.script);
        const Received received = receive(assoc);
        EXPECT_EQ(received.status, c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(received.data, hex("01 02 03 04"));
        }
        // The association must still be released after a failed receive, and doing so has to
        // succeed.
        EXPECT_EQ(disassociate(assoc), 0);
        EXPECT_EQ(peer.wait().error, "");
    }
}

// The roles are turned round: the library listens and accepts, while the peer connects and sends
// the request.
TEST_P(AgainstCommsvc, PeerRequestsFromACommsvcListener)
{
    GCA_REGISTER_BLOCK registration{};
    const std::string path = socket_path();
    registration.listen_on = GetParam().unix_socket ? path.c_str() : nullptr;
    // Registration has to come before the peer is made, since it fills in the address that the
    // peer connects to.
    ASSERT_EQ(call(GCA_REGISTER, registration), 0);

    PeerInfo info;
    // These are the values the listener must report below; the partner is a name here and not the
    // address connected to.
    info.level = 61;
    info.flags = GCA_RQ_PASSWORD | GCA_RQ_REMOTE;
    info.partner = "sales::db";
    info.user = "ann";
    info.password = "pw";
    info.remote_user = "bob";
    info.remote_password = "rpw";
    Peer peer(ConnectTo{registration.address});
    // The peer runs in its own thread or process, so it can wait for the answer while this thread
    // goes on to listen and respond.
    start(peer, {Step::request(info), Step::send(query, text("abc")), Step::expect(tuples)});

    GCA_LISTEN_BLOCK listen{};
    ASSERT_EQ(call(GCA_LISTEN, listen, patience_ms), 0);
    EXPECT_EQ(listen.level, 61);
    EXPECT_EQ(listen.flags, GCA_RQ_PASSWORD | GCA_RQ_REMOTE);
    EXPECT_STREQ(listen.partner, "sales::db");
    EXPECT_STREQ(listen.user, "ann");
    EXPECT_STREQ(listen.password, "pw");
    EXPECT_STREQ(listen.remote_user, "bob");
    EXPECT_STREQ(listen.remote_password, "rpw");
    GCA_RQRESP_BLOCK answer{};
    answer.assoc_id = listen.assoc_id;
    answer.level = 60;
    answer.buffer_size = 4096;
    // Releases the peer from its request step. The level and buffer size set here must appear in
    // the peer's record.
    ASSERT_EQ(call(GCA_RQRESP, answer), 0);

    const Received received = receive(listen.assoc_id);
    ASSERT_EQ(received.status, 0);
    EXPECT_EQ(received.type, query);
    EXPECT_EQ(received.data, text("abc"));
    ASSERT_EQ(send(listen.assoc_id, tuples, text("rows")), 0);
    EXPECT_EQ(receive(listen.assoc_id).status, GC_ASSOC_FAIL);   // the peer's script ended
    ASSERT_EQ(disassociate(listen.assoc_id), 0);

    const Record &record = peer.wait();
    EXPECT_EQ(record.error, "");
    // Guards the three dereferences that follow.
    ASSERT_TRUE(record.answer);
    EXPECT_EQ(record.answer->status, 0);
    EXPECT_EQ(record.answer->level, 60);
    EXPECT_EQ(record.answer->buffer_size, 4096);
    // The answer is itself a message and takes index 0, so the rows are at index 1.
    ASSERT_EQ(record.messages.size(), 2u);
    EXPECT_EQ(record.messages[0].type, answer_type);
    EXPECT_EQ(record.messages[1].data, text("rows"));
}

TEST_P(AgainstCommsvc, DestroyingAPeerStopsItsScript)
{
    // The peer is destroyed at the end of the lambda, so the measured time includes stopping a
    // script that is still waiting for a connection.
    const long took = elapsed_ms([&] {
        Peer peer(where());
        start(peer, {Step::answer()});   // no client ever comes
    });
    EXPECT_LT(took, 2000);
}

// Each row breaks one rule of validate, which must refuse it before anything runs. The data is 10
// bytes, so keeping 26 is the whole frame, and with a first piece of 5 the limit is 21. In the
// last row 17 is a valid cut, and the refusal comes from the send after it, whose sizes add up to
// 25.
TEST(TestPeerScripts, FaultyScriptsAreRefusedBeforeTheyRun)
{
    const Bytes data = pattern(10);
    const struct {
        const char *name;
        Script script;
    } cases[] = {
        {"sizes short of the data", {Step::send(tuples, data).frames({4, 5})}},
        {"sizes past the data", {Step::send(tuples, data).frames({4, 7})}},
        {"too few flag words", {Step::send(tuples, data).frames({5, 5}).flags({0})}},
        {"flag words without frames", {Step::send(tuples, data).flags({0, 1})}},
        {"frames on an expect", {Step::expect(query).frames({1})}},
        {"expedited raw frame", {Step::raw_frame({}, {}).expedited()}},
        {"negative stall", {Step::stall(-1)}},
        {"cut at the end", {Step::cut_next_frame(5)}},
        {"cut before an expect", {Step::cut_next_frame(5), Step::expect(query)}},
        {"cut keeping nothing", {Step::cut_next_frame(0), Step::send(tuples, data)}},
        {"cut keeping the whole frame", {Step::cut_next_frame(26), Step::send(tuples, data)}},
        {"cut past the first of split frames",
         {Step::cut_next_frame(21), Step::send(tuples, data).frames({5, 5})}},
        {"cut before a send whose sizes run past its data",
         {Step::cut_next_frame(17), Step::send(tuples, data).frames({5, 20})}},
    };
    // One peer serves all rows: a refused script must not count as a start, or the next row would
    // meet a peer already in use.
    Peer peer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(peer.start(c.script), std::invalid_argument);
    }
    // No script was ever accepted, so there is no run to wait for.
    EXPECT_THROW(peer.wait(), std::logic_error);
    // The constructor itself refuses these: a host that is not the local one, a stray character
    // after the port, port 0 and a missing port.
    for (const char *address : {"192.0.2.1:80", "127.0.0.1:80x", "127.0.0.1:0", "127.0.0.1"})
        EXPECT_THROW(Peer(ConnectTo{address}), std::invalid_argument) << address;
}

}  // namespace
