// The run time's service calls against a scripted peer, over TCP and a Unix
// socket: what INITIATE and REQUEST put into their blocks, which time-out
// each service waits with, a message sent in buffers and one received and
// interpreted, SAVE and RESTORE, DISASSOC and ATTRIBS, and the statuses of
// failed calls.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "service_calls.h"

namespace {

namespace fs = std::filesystem;
using namespace testpeer;

// The tests send kQuery through ZRgca_send and the peer's script waits for it; kResponse goes the
// other way and has to come back out of ZRgca_interpret.
constexpr uint32_t kQuery = 13;      // message types the tests use
constexpr uint32_t kResponse = 27;
constexpr int32_t kBufferSize = 4096;

// Measures with the steady clock, so a change of the system time can't bend a result. The value is
// cut to whole milliseconds, and the bounds tested against it leave slack, such as 250 for a stall
// of 300.
long elapsed_ms(const std::function<void()> &action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
}

// Runs the tests once per transport: the parameter is true for a Unix socket and false for TCP.
// SetUp initiates the service and TearDown terminates it, so associations live only between the
// two. A test that got an association closes it before it waits for the peer, and reads the peer's
// record after that wait.
class ServiceCalls : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique ending over the six X's, so the name has to be a writable
        // array. The short path also matters: a Unix socket address holds only about a hundred
        // characters.
        char name[] = "/tmp/service-calls-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory_ = name;
        ADF_CB cb{};
        GCA_INITIATE_BLOCK block{};
        int32_t size = 0;
        ASSERT_EQ(ZRgca_initiate(&block, &cb, &size), 0);
        EXPECT_EQ(block.level, ZR_GCA_INITIATE_LEVEL);
        EXPECT_EQ(block.flags, ZR_GCA_SYNC_MODE);
        EXPECT_EQ(block.adf_cb, &cb);
        // The size handed back is the room a caller leaves in front of the data of a buffer;
        // ZRgca_format and ZRgca_interpret place the data at this same offset.
        EXPECT_EQ(size, GCA_FRAME_HEADER_SIZE);
    }

    void TearDown() override
    {
        GCA_TERMINATE_BLOCK block{};
        EXPECT_EQ(ZRgca_terminate(&block), 0);
        // Removes whatever is left in the directory too, such as the peer's socket.
        fs::remove_all(directory_);
    }

    ListenOn where() const { return {GetParam() ? directory_ + "/peer.sock" : std::string()}; }

    // A peer that answers the request and then plays `script`, and the
    // association to it.
    int32_t open(Peer &peer, Script script, Answer answer = {})
    {
        // The answer has to be the first step, because ZRgca_request returns only once the peer
        // has answered. The steps a test gives follow it.
        script.insert(script.begin(), Step::answer(answer));
        peer.start(std::move(script));
        GCA_REQUEST_BLOCK block{};
        // EXPECT and not ASSERT: the fatal macros return without a value and can't be used in a
        // function that returns one. After a failure the caller still gets the block's assoc_id.
        EXPECT_EQ(ZRgca_request(&block, peer.address().c_str(), "ann", nullptr, nullptr, nullptr,
                                1),
                  0);
        return block.assoc_id;
    }

    static void close(int32_t assoc_id)
    {
        GCA_DISASSOC_BLOCK block{};
        EXPECT_EQ(ZRgca_disassoc(&block, assoc_id), 0);
    }

    std::string directory_;
};

// Each TEST_P runs twice, and the last part of its name, Tcp or Unix, tells which transport
// failed.
INSTANTIATE_TEST_SUITE_P(Transports, ServiceCalls, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Unix" : "Tcp"; });

TEST_P(ServiceCalls, RequestCarriesLevelFlagsAndTheGivenTexts)
{
    // The expected flags follow from the arguments that are not null: a password adds
    // GCA_RQ_PASSWORD and a remote user adds GCA_RQ_REMOTE. The last case shows that a remote user
    // is enough without any password.
    const struct {
        const char *password;
        const char *remote_user;
        const char *remote_password;
        int32_t direct;
        int32_t flags;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1, GCA_RQ_DIRECT},
        {"secret", nullptr, nullptr, 1, GCA_RQ_DIRECT | GCA_RQ_PASSWORD},
        {"secret", "bob", "hidden", 1, GCA_RQ_DIRECT | GCA_RQ_PASSWORD | GCA_RQ_REMOTE},
        {nullptr, "bob", nullptr, 1, GCA_RQ_DIRECT | GCA_RQ_REMOTE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        Peer peer(where());
        // The answer holds the status, the level and the buffer size. Status 0 accepts, and 60 and
        // 8000 must turn up in the block as agreed_level and buffer_size.
        peer.start({Step::answer({0, 60, 8000})});
        GCA_REQUEST_BLOCK block{};
        ASSERT_EQ(ZRgca_request(&block, peer.address().c_str(), "ann", c.password, c.remote_user,
                                c.remote_password, c.direct),
                  0);
        EXPECT_EQ(block.head.status, 0);
        EXPECT_GE(block.assoc_id, 0);
        EXPECT_EQ(block.agreed_level, 60);
        EXPECT_EQ(block.buffer_size, 8000);
        close(block.assoc_id);
        const Record &record = peer.wait();
        // ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(record.peer_info.has_value()) << record.error;
        EXPECT_EQ(record.peer_info->level, ZR_GCA_REQUEST_LEVEL);
        EXPECT_EQ(record.peer_info->flags, c.flags);
        EXPECT_EQ(record.peer_info->partner, peer.address());
        EXPECT_EQ(record.peer_info->user, "ann");
        // A null text can't be told from an empty one at the peer: both arrive as an empty string.
        EXPECT_EQ(record.peer_info->password, c.password != nullptr ? c.password : "");
        EXPECT_EQ(record.peer_info->remote_user, c.remote_user != nullptr ? c.remote_user : "");
    }
}

TEST_P(ServiceCalls, RefusedRequestFailsWithTheStatusInTheBlock)
{
    Peer peer(where());
    // A status other than 0, here 5, makes the answer a refusal, even though a level and a buffer
    // size come with it. No association results, so there is nothing to close.
    peer.start({Step::answer({5, 61, 4096})});
    GCA_REQUEST_BLOCK block{};
    EXPECT_EQ(ZRgca_request(&block, peer.address().c_str(), "ann", nullptr, nullptr, nullptr, 1),
              GC_REFUSED);
    EXPECT_EQ(block.head.status, GC_REFUSED);
    peer.wait();
    char text[ZR_GCA_STATUS_TEXT_SIZE];
    // The call is given no size for the text, so the array must have ZR_GCA_STATUS_TEXT_SIZE
    // characters.
    ZRcc3_util_status(block.head.status, &block.head.syserr, text);
    EXPECT_STREQ(text, "E_GC010a -- The partner refused the association.");
}

TEST_P(ServiceCalls, OnlyReceiveTakesTheCallersTimeOut)
{
    // The peer answers late: a REQUEST waits for it whatever the caller's habits.
    Peer peer(where());
    // After its late answer the peer stays silent for 600 ms. Both receives below, with time-outs
    // of 0 and 200, have to fall into that silence.
    peer.start({Step::stall(300), Step::answer(), Step::stall(600)});
    GCA_REQUEST_BLOCK request{};
    long took = elapsed_ms([&] {
        EXPECT_EQ(ZRgca_request(&request, peer.address().c_str(), "ann", nullptr, nullptr,
                                nullptr, 1),
                  0);
    });
    EXPECT_GE(took, 250);

    std::vector<char> buffer(kBufferSize);
    // The block serves both receives: a time-out ends neither the association nor the use of the
    // block, and the close at the end still succeeds.
    GCA_RECEIVE_BLOCK receive{};
    took = elapsed_ms([&] {
        EXPECT_EQ(ZRgca_receive(&receive, request.assoc_id, GCA_CHANNEL_NORMAL, buffer.data(),
                                kBufferSize, nullptr, 0),
                  GC_TIME_OUT);
    });
    // A time-out of 0 looks once and returns; it does not mean waiting without limit.
    EXPECT_LT(took, 100);
    EXPECT_EQ(receive.head.status, GC_TIME_OUT);
    took = elapsed_ms([&] {
        EXPECT_EQ(ZRgca_receive(&receive, request.assoc_id, GCA_CHANNEL_NORMAL, buffer.data(),
                                kBufferSize, nullptr, 200),
                  GC_TIME_OUT);
    });
    // Only a lower bound is tested, since a busy machine may wake the caller late.
    EXPECT_GE(took, 150);
    close(request.assoc_id);
    peer.wait();
}

TEST_P(ServiceCalls, MessageSentInBuffersAndOneReceived)
{
    Peer peer(where());
    const Bytes response = Golden().i4(0).i4(16).i4(3).bytes();
    const int32_t assoc =
        open(peer, {Step::expect(kQuery), Step::send(kResponse, response)});

    // ZRgca_format splits the buffer into room for a frame header and the data area behind it, so
    // 64 bytes leave 64 - GCA_FRAME_HEADER_SIZE for data.
    std::vector<char> send_buffer(64);
    GCA_FORMAT_BLOCK format{};
    ASSERT_EQ(ZRgca_format(&format, send_buffer.data(), 64), 0);
    EXPECT_EQ(format.data_area, send_buffer.data() + GCA_FRAME_HEADER_SIZE);
    EXPECT_EQ(format.data_size, 64 - GCA_FRAME_HEADER_SIZE);
    char *area = static_cast<char *>(format.data_area);
    GCA_SEND_BLOCK send{};
    std::memcpy(area, "select ", 7);
    ASSERT_EQ(ZRgca_send(&send, assoc, kQuery, area, 7, 0, nullptr), 0);
    // The second part overwrites the first in the same area, which the caller may do once the send
    // has returned.
    std::memcpy(area, "1", 1);
    // The sixth argument ends the message. Seven bytes sent with 0 and one byte sent with 1 make
    // one message of eight bytes, "select 1", in two frames.
    ASSERT_EQ(ZRgca_send(&send, assoc, kQuery, area, 1, 1, nullptr), 0);

    std::vector<char> buffer(kBufferSize);
    GCA_RECEIVE_BLOCK receive{};
    ASSERT_EQ(ZRgca_receive(&receive, assoc, GCA_CHANNEL_NORMAL, buffer.data(), kBufferSize,
                            nullptr, patience_ms),
              0);
    GCA_INTERPRET_BLOCK interpret{};
    // Interpreting needs only the buffer, not the association. The data pointer it gives points
    // into that buffer, so the buffer must live as long as the data is used.
    ASSERT_EQ(ZRgca_interpret(&interpret, buffer.data()), 0);
    EXPECT_EQ(interpret.message_type, static_cast<int32_t>(kResponse));
    EXPECT_EQ(interpret.data, buffer.data() + GCA_FRAME_HEADER_SIZE);
    // ASSERT, because the memcmp below reads response.size() bytes from the received data.
    ASSERT_EQ(interpret.data_length, static_cast<int32_t>(response.size()));
    EXPECT_EQ(interpret.end_of_data, 1);
    EXPECT_EQ(std::memcmp(interpret.data, response.data(), response.size()), 0);

    GCA_ATTRIBS_BLOCK attributes{};
    EXPECT_EQ(ZRgca_attribs(&attributes, assoc), 0);
    EXPECT_EQ(attributes.flags, 0);
    close(assoc);

    const Record &record = peer.wait();
    ASSERT_EQ(record.messages.size(), 2u) << record.error;   // the peer info and the query
    const Message &query = record.messages[1];
    EXPECT_EQ(query.type, kQuery);
    EXPECT_EQ(query.frame_count, 2u);
    EXPECT_EQ(std::string(query.data.begin(), query.data.end()), "select 1");
    // One frame of peer info and two of the query. Only the last of the query's frames carries the
    // end flag.
    ASSERT_EQ(record.frames.size(), 3u);
    EXPECT_EQ(record.frames[1].header.flags, 0u);
    EXPECT_EQ(record.frames[2].header.flags, flag_end_of_message);
}

TEST_P(ServiceCalls, SavedAssociationIsRestoredWithItsText)
{
    Peer peer(where());
    const int32_t assoc = open(peer, {Step::expect(kQuery)});
    const char *text = "association=5,database=shop,version=61,bufsize=4096,flags=0,";
    char name[GCA_SAVE_NAME_SIZE] = {};
    GCA_SAVE_BLOCK save{};
    ASSERT_EQ(ZRgca_save(&save, assoc, text, name, sizeof name), 0);
    // The saved length counts the closing NUL, so it is one more than strlen gives.
    EXPECT_EQ(save.text_length, static_cast<int32_t>(std::strlen(text)) + 1);
    EXPECT_EQ(std::strlen(name), static_cast<std::size_t>(GCA_SAVE_NAME_SIZE - 1));

    GCA_RESTORE_BLOCK restore{};
    ASSERT_EQ(ZRgca_restore(&restore, name), 0);
    ASSERT_NE(restore.text, nullptr);
    EXPECT_STREQ(restore.text, text);
    EXPECT_EQ(restore.text_length, save.text_length);
    // The restored text is allocated for the caller, who releases it with free.
    std::free(restore.text);

    // Restored in the process that saved it, it is the same association.
    EXPECT_EQ(restore.assoc_id, assoc);
    GCA_SEND_BLOCK send{};
    // Shows that the restored number can be used, and gives the peer the query its script waits
    // for; without it the record would hold an error.
    EXPECT_EQ(ZRgca_send(&send, restore.assoc_id, kQuery, "x", 1, 1, nullptr), 0);
    GCA_RESTORE_BLOCK again{};
    EXPECT_EQ(ZRgca_restore(&again, name), GC_RESTORE_FAIL);   // read and deleted
    // A failed restore leaves no text, so there is nothing to free.
    EXPECT_EQ(again.text, nullptr);
    close(assoc);
    const Record &record = peer.wait();
    EXPECT_TRUE(record.error.empty()) << record.error;
}

TEST_P(ServiceCalls, FailedCallsGiveTheirStatus)
{
    Peer peer(where());
    const int32_t assoc = open(peer, {});
    // From here on the number is stale, and both the send and a second disassoc must refuse it.
    close(assoc);
    GCA_SEND_BLOCK send{};
    EXPECT_EQ(ZRgca_send(&send, assoc, kQuery, "x", 1, 1, nullptr), GC_BAD_ASSOC);
    EXPECT_EQ(send.head.status, GC_BAD_ASSOC);
    GCA_DISASSOC_BLOCK disassoc{};
    EXPECT_EQ(ZRgca_disassoc(&disassoc, assoc), GC_BAD_ASSOC);
    GCA_FORMAT_BLOCK format{};
    // Exactly the size of a header, which leaves no byte for data.
    char small[GCA_FRAME_HEADER_SIZE];
    EXPECT_EQ(ZRgca_format(&format, small, sizeof small), GC_BUFFER_TOO_SMALL);
    GCA_REQUEST_BLOCK request{};
    // An address outside the loopback range is refused with a status of its own.
    EXPECT_EQ(ZRgca_request(&request, "10.1.2.3:5000", "ann", nullptr, nullptr, nullptr, 1),
              GC_NOT_LOOPBACK);
    // Without a block there is nowhere to store a status, so the return value alone reports the
    // failure.
    EXPECT_EQ(ZRgca_save(nullptr, assoc, "x", nullptr, 0), GC_BAD_BLOCK);
    EXPECT_EQ(ZRgca_receive(nullptr, assoc, 0, nullptr, 0, nullptr, 0), GC_BAD_BLOCK);
    peer.wait();
}

// A plain TEST, because looking up a name needs neither a peer nor an initiated service. The
// numbers 0 and 15 belong to no service and give a fixed text instead of a null pointer.
TEST(ServiceNames, EveryServiceHasItsName)
{
    const struct {
        int32_t service;
        const char *name;
    } cases[] = {
        {GCA_INITIATE, "GCA_INITIATE"},   {GCA_TERMINATE, "GCA_TERMINATE"},
        {GCA_REQUEST, "GCA_REQUEST"},     {GCA_LISTEN, "GCA_LISTEN"},
        {GCA_SAVE, "GCA_SAVE"},           {GCA_RESTORE, "GCA_RESTORE"},
        {GCA_FORMAT, "GCA_FORMAT"},       {GCA_SEND, "GCA_SEND"},
        {GCA_RECEIVE, "GCA_RECEIVE"},     {GCA_INTERPRET, "GCA_INTERPRET"},
        {GCA_REGISTER, "GCA_REGISTER"},   {GCA_DISASSOC, "GCA_DISASSOC"},
        {GCA_RQRESP, "GCA_RQRESP"},       {GCA_ATTRIBS, "GCA_ATTRIBS"},
        {0, "GCA_UNKNOWN"},               {15, "GCA_UNKNOWN"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(ZRgca_service_name(c.service), c.name) << c.service;
}

}  // namespace
