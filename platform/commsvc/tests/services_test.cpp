// The library's services within one process: the checks of the entry, the
// buffer services, unknown associations, partner addresses and the node
// file, the listener and its addresses, and a message text for every status.
#include "peer.h"
#include "scoped_variable.h"

#include <gtest/gtest.h>

#include <portlayer/er.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "gc_statuses.h"

namespace {

namespace fs = std::filesystem;

// Calls the services from a single process and compares the statuses and outputs with tables of
// expected values. The Entry test needs the library not to be started, while the tests on
// Initiated get it started in SetUp and ended in TearDown. A test that calls terminate on the way
// must therefore initiate again before it ends. Where a REQUEST goes to a listener of the same
// process, nobody answers it, so GC_TIME_OUT is the sign that the address was found and the
// connection made.
void ignore(void *) {}

TEST(Entry, RefusesBadCallsAndReportsEverywhere)
{
    struct Case {
        int service;
        bool with_block;
        int sync;
        void (*completion)(void *);
        int expected;
    };
    // The library is not started here, so the first eight cases also show that the service, the
    // block and the kind of call are checked before GC_NOT_INITIATED can arise. Service -1 without
    // a block shows that the service number comes before the block. For the kind of call, a
    // completion function together with sync 1 is refused, and so is sync 0 without one.
    const Case cases[] = {
        {0, true, 1, nullptr, GC_BAD_SERVICE},
        {15, true, 1, nullptr, GC_BAD_SERVICE},
        {-1, false, 1, nullptr, GC_BAD_SERVICE},
        {GCA_INITIATE, false, 1, nullptr, GC_BAD_BLOCK},
        {GCA_INITIATE, true, 0, nullptr, GC_NOT_SYNC},
        {GCA_REQUEST, true, 1, ignore, GC_NOT_SYNC},
        {GCA_LISTEN, true, 2, ignore, GC_NOT_SYNC},
        {GCA_LISTEN, true, 0, nullptr, GC_NOT_SYNC},
        {GCA_FORMAT, true, 1, nullptr, GC_NOT_INITIATED},
        {GCA_TERMINATE, true, 1, nullptr, GC_NOT_INITIATED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.service);
        // One block serves all the cases, so it must be large enough for whichever service is
        // named.
        GCA_LISTEN_BLOCK block{};   // the largest block
        // Neither 12345 here nor the -1 below is an expected status, so a match proves that the
        // call wrote to that place.
        block.head.status = 12345;
        int status = -1;
        const int result = ZRGCa_call(c.service, c.with_block ? &block : nullptr, c.sync,
                                      c.completion, -1, &status);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(status, c.expected);
        if (c.with_block) {
            EXPECT_EQ(block.head.status, c.expected);
        }
    }
}

// Starts and ends the library around a test.
class Initiated : public ::testing::Test {
protected:
    void SetUp() override
    {
        GCA_INITIATE_BLOCK block{};
        block.level = 62;
        block.flags = 1;
        // A fatal failure in SetUp makes GoogleTest skip the test's body.
        ASSERT_EQ(peer::call(GCA_INITIATE, block), 0);
        EXPECT_EQ(block.header_size, GCA_FRAME_HEADER_SIZE);
    }
    void TearDown() override { EXPECT_EQ(peer::terminate(), 0); }
};

TEST_F(Initiated, TerminateEndsTheLibrary)
{
    EXPECT_EQ(peer::terminate(), 0);
    GCA_FORMAT_BLOCK block{};
    // After TERMINATE the library refuses calls just as it does before the first INITIATE.
    EXPECT_EQ(peer::call(GCA_FORMAT, block), GC_NOT_INITIATED);
    EXPECT_EQ(peer::initiate(), 0);   // for TearDown
}

TEST_F(Initiated, FormatGivesTheDataArea)
{
    char buffer[64];
    // The frame header takes the first 16 bytes of a buffer. Size 17 is thus the smallest that
    // passes, with one byte of data area, while 16 would leave none. The negative size must be
    // refused as too small and not be taken for a huge unsigned one.
    const struct {
        void *buffer;
        int size;
        int expected;
    } cases[] = {
        {buffer, 64, 0},
        {buffer, 17, 0},
        {buffer, 16, GC_BUFFER_TOO_SMALL},
        {buffer, -5, GC_BUFFER_TOO_SMALL},
        {nullptr, 64, GC_BAD_BLOCK},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        GCA_FORMAT_BLOCK block{};
        block.buffer = c.buffer;
        block.buffer_size = c.size;
        ASSERT_EQ(peer::call(GCA_FORMAT, block), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(block.data_area, buffer + 16);
            EXPECT_EQ(block.data_size, c.size - 16);
        }
    }
}

// A block used again after a failure: the call clears what the failure
// left in its head.
TEST_F(Initiated, ACallClearsTheHeadAnEarlierFailureLeft)
{
    char buffer[64];
    GCA_FORMAT_BLOCK block{};
    block.buffer = buffer;
    block.buffer_size = 16;
    ASSERT_EQ(peer::call(GCA_FORMAT, block), GC_BUFFER_TOO_SMALL);
    // The FORMAT failure sets the status but need not fill these two fields, so they are set by
    // hand to give the next call something to clear.
    block.head.syserr.errnum = EINVAL;
    std::strcpy(block.head.syserr.moreinfo, "/an/earlier/file");

    block.buffer_size = 64;
    ASSERT_EQ(peer::call(GCA_FORMAT, block), 0);
    EXPECT_EQ(block.head.status, 0);
    EXPECT_EQ(block.head.syserr.intern, 0);
    EXPECT_EQ(block.head.syserr.errnum, 0);
    EXPECT_STREQ(block.head.syserr.moreinfo, "");
}

TEST_F(Initiated, InterpretReadsTheLittleEndianHeader)
{
    // In the first case the bytes 04 03 02 00 must come out as the length 0x020304; read in the
    // other order they would give another number. The cases that expect GC_PROTOCOL have zeros in
    // the other columns, which are not compared.
    const struct {
        std::array<unsigned char, 16> header;
        int expected, type, length, end;
    } cases[] = {
        {{0x04, 0x03, 0x02, 0x00, 0x16, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0}, 0, 22, 0x020304, 1},
        {{0x10, 0, 0, 0, 0x13, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0}, 0, 19, 16, 0},
        {{0, 0, 0, 0, 0x01, 0x7F, 0, 0, 0x03, 0, 0, 0, 0, 0, 0, 0}, 0, 0x7F01, 0, 1},
        {{0, 0, 0, 0, 1, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0}, GC_PROTOCOL, 0, 0, 0},
        {{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, GC_PROTOCOL, 0, 0, 0},
        {{0x01, 0, 0, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, GC_PROTOCOL, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // INTERPRET is not told the buffer's size and just reports the length from the header. The
        // first case can therefore name far more data than the 16 bytes that follow the header
        // here.
        std::array<unsigned char, 32> buffer{};
        std::memcpy(buffer.data(), c.header.data(), 16);
        GCA_INTERPRET_BLOCK block{};
        block.buffer = buffer.data();
        ASSERT_EQ(peer::call(GCA_INTERPRET, block), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(block.message_type, c.type);
            EXPECT_EQ(block.data, buffer.data() + 16);
            EXPECT_EQ(block.data_length, c.length);
            EXPECT_EQ(block.end_of_data, c.end);
        }
    }
}

TEST_F(Initiated, UnknownAssociationsAreRefused)
{
    // This test opens no association, so no id is known to the library. The blocks are otherwise
    // filled in far enough that the id is what gets them refused.
    constexpr int unknown = 987;
    char buffer[64];
    GCA_SEND_BLOCK send{};
    send.assoc_id = unknown;
    GCA_RECEIVE_BLOCK receive{};
    receive.assoc_id = unknown;
    receive.buffer = buffer;
    receive.buffer_size = sizeof buffer;
    GCA_DISASSOC_BLOCK disassoc{};
    disassoc.assoc_id = unknown;
    GCA_ATTRIBS_BLOCK attribs{};
    attribs.assoc_id = unknown;
    GCA_RQRESP_BLOCK answer{};
    answer.assoc_id = unknown;
    char name[GCA_SAVE_NAME_SIZE];
    GCA_SAVE_BLOCK save{};
    save.assoc_id = unknown;
    save.text = "";
    save.text_length = 1;
    save.name = name;
    save.name_size = sizeof name;
    EXPECT_EQ(peer::call(GCA_SEND, send), GC_BAD_ASSOC);
    // The time-out of 0 keeps the test from hanging should the call wait instead of refusing the
    // id.
    EXPECT_EQ(peer::call(GCA_RECEIVE, receive, 0), GC_BAD_ASSOC);
    EXPECT_EQ(peer::call(GCA_DISASSOC, disassoc), GC_BAD_ASSOC);
    EXPECT_EQ(peer::call(GCA_ATTRIBS, attribs), GC_BAD_ASSOC);
    EXPECT_EQ(peer::call(GCA_RQRESP, answer), GC_BAD_ASSOC);
    EXPECT_EQ(peer::call(GCA_SAVE, save), GC_BAD_ASSOC);
}

TEST_F(Initiated, ListenerServices)
{
    GCA_LISTEN_BLOCK listen{};
    // This has to come before the first successful REGISTER, since afterwards LISTEN would wait.
    EXPECT_EQ(peer::call(GCA_LISTEN, listen, 0), GC_NOT_REGISTERED);

    GCA_REGISTER_BLOCK relative{};
    relative.listen_on = "relative/socket";
    // The refused REGISTER leaves no listener behind, or the next one would fail.
    EXPECT_EQ(peer::call(GCA_REGISTER, relative), GC_BAD_ADDRESS);

    GCA_REGISTER_BLOCK first{};
    ASSERT_EQ(peer::call(GCA_REGISTER, first), 0);
    EXPECT_EQ(std::string(first.address).rfind("127.0.0.1:", 0), 0u) << first.address;
    GCA_REGISTER_BLOCK second{};
    // The process has a listener already and cannot have a second one beside it.
    EXPECT_EQ(peer::call(GCA_REGISTER, second), GC_LISTEN_FAIL);

    const long waited =
        peer::elapsed_ms([&] { EXPECT_EQ(peer::call(GCA_LISTEN, listen, 100), GC_TIME_OUT); });
    // The bound lies 5 ms under the time-out asked for, because elapsed_ms cuts off fractions and
    // clocks may differ a little.
    EXPECT_GE(waited, 95);
}

// A TCP socket listening on the loopback of `family` at a free port; the
// port stays taken while it is open.
struct TakenPort {
    explicit TakenPort(int family) : fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in ipv4{};
        ipv4.sin_family = AF_INET;
        ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in6 ipv6{};
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_addr = in6addr_loopback;
        // Both addresses are prepared, and name and size then select the one that fits the family
        // for bind and getsockname alike.
        const bool v6 = family == AF_INET6;
        auto *name = v6 ? reinterpret_cast<sockaddr *>(&ipv6) : reinterpret_cast<sockaddr *>(&ipv4);
        socklen_t size = v6 ? sizeof ipv6 : sizeof ipv4;
        // The port is left at zero, so bind picks a free one, and getsockname writes it over the
        // same structure. A failure at any step leaves port empty for the caller to notice.
        if (fd < 0 || ::bind(fd, name, size) != 0 || ::listen(fd, 1) != 0 ||
            ::getsockname(fd, name, &size) != 0)
            return;
        port = std::to_string(ntohs(v6 ? ipv6.sin6_port : ipv4.sin_port));
    }
    ~TakenPort()
    {
        // The descriptor is tested and not the port, because a failed bind leaves an open socket
        // with an empty port.
        if (fd >= 0)
            ::close(fd);
    }
    TakenPort(const TakenPort &) = delete;
    TakenPort &operator=(const TakenPort &) = delete;

    int fd;
    std::string port;   // empty when none was had
};

// A port free on the loopback of `family`: one taken and let go.
std::string free_port(int family)
{
    // The string is moved or copied out before the temporary's destructor closes the socket and
    // frees the port.
    return TakenPort(family).port;
}

// REGISTER at a loopback address, at the port given or at a free one for
// port 0: the address it gives back is the one clients request, and a
// REQUEST there connects (and times out, as nobody LISTENs). Addresses off
// the loopback, in no known form, or at a port taken are refused.
TEST_F(Initiated, RegisterAtALoopbackAddress)
{
    // This object must live to the end of the test, or its port would be free again when the
    // GC_LISTEN_FAIL case tries it.
    const TakenPort taken(AF_INET);
    const std::string ipv4 = free_port(AF_INET);
    const std::string ipv6 = free_port(AF_INET6);
    ASSERT_FALSE(taken.port.empty() || ipv4.empty() || ipv6.empty());
    const struct {
        std::string listen_on;
        int expected;
        std::string address;   // given back; a free port after a final ':'
    } cases[] = {
        {"127.0.0.1:" + ipv4, 0, "127.0.0.1:" + ipv4},
        {"[::1]:" + ipv6, 0, "[::1]:" + ipv6},
        {"127.0.0.1:0", 0, "127.0.0.1:"},
        {"127.1.2.3:0", 0, "127.1.2.3:"},
        {"[::1]:0", 0, "[::1]:"},
        {"127.0.0.1:" + taken.port, GC_LISTEN_FAIL, ""},
        {"192.0.2.1:" + ipv4, GC_NOT_LOOPBACK, ""},
        {"[2001:db8::1]:0", GC_NOT_LOOPBACK, ""},
        {"[::ffff:127.0.0.1]:0", GC_NOT_LOOPBACK, ""},
        {"127.0.0.1:65536", GC_BAD_ADDRESS, ""},
        {"127.0.0.1:-1", GC_BAD_ADDRESS, ""},
        {"127.0.0.1:", GC_BAD_ADDRESS, ""},
        {"127.0.0.1", GC_BAD_ADDRESS, ""},
        {"localhost:" + ipv4, GC_BAD_ADDRESS, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listen_on);
        GCA_REGISTER_BLOCK block{};
        block.listen_on = c.listen_on.c_str();
        ASSERT_EQ(peer::call(GCA_REGISTER, block), c.expected);
        const std::string address = block.address;
        // A refusal gives back no address and leaves no listener, so the next case can register
        // without a restart of the library.
        if (c.expected != 0) {
            EXPECT_EQ(address, "");
            if (c.expected == GC_LISTEN_FAIL) {
                // The system's own error comes along with the status and tells a taken port from
                // other reasons for the failure.
                EXPECT_EQ(block.head.syserr.errnum, EADDRINUSE);
            }
            continue;
        }
        if (c.address.ends_with(':')) {
            ASSERT_TRUE(address.starts_with(c.address)) << address;
            EXPECT_GT(std::atoi(address.c_str() + c.address.size()), 0) << address;
        } else {
            EXPECT_EQ(address, c.address);
        }
        GCA_REQUEST_BLOCK request{};
        // Nothing listening at the address would give GC_CONNECT_FAIL, so the time-out shows that
        // the address given back is really in use. The system completes the connection from the
        // listen queue without a LISTEN.
        EXPECT_EQ(peer::request(request, address, GCA_RQ_DIRECT, 100), GC_TIME_OUT);
        // The next case registers anew.
        EXPECT_EQ(peer::terminate(), 0);
        EXPECT_EQ(peer::initiate(), 0);
    }
}

TEST_F(Initiated, UnixListenerGoesWithTerminate)
{
    // mkdtemp writes the directory's final name over the X's, so this must be an array that can be
    // changed and not a pointer to a literal.
    char name[] = "/tmp/commsvc-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::string path = std::string(name) + "/listen.sock";
    GCA_REGISTER_BLOCK block{};
    block.listen_on = path.c_str();
    ASSERT_EQ(peer::call(GCA_REGISTER, block), 0);
    EXPECT_EQ(path, block.address);
    EXPECT_TRUE(fs::is_socket(path));
    EXPECT_EQ(peer::terminate(), 0);
    // The library removes the socket file itself; this is checked before remove_all, which would
    // hide a file left behind.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(peer::initiate(), 0);
    fs::remove_all(name);
}

// A partner of the REQUEST and the status it gets. Addresses off the
// loopback are refused before any socket exists.
TEST_F(Initiated, DirectAddresses)
{
    const struct {
        const char *partner;
        int expected;
    } cases[] = {
        {"127.0.0.1", GC_BAD_ADDRESS},
        {"127.0.0.1:", GC_BAD_ADDRESS},
        {"127.0.0.1:0", GC_BAD_ADDRESS},
        {"127.0.0.1:65536", GC_BAD_ADDRESS},
        {"127.0.0.1:80x", GC_BAD_ADDRESS},
        {"127.0.0.1:+80", GC_BAD_ADDRESS},
        {"localhost:80", GC_BAD_ADDRESS},
        {"[::1]", GC_BAD_ADDRESS},
        {"[::1:80", GC_BAD_ADDRESS},
        {"relative/socket", GC_BAD_ADDRESS},
        {"", GC_BAD_ADDRESS},
        {"192.0.2.1:80", GC_NOT_LOOPBACK},
        {"128.0.0.1:80", GC_NOT_LOOPBACK},
        {"[2001:db8::1]:80", GC_NOT_LOOPBACK},
        {"[::ffff:127.0.0.1]:80", GC_NOT_LOOPBACK},
        {"/nonexistent/commsvc/socket", GC_CONNECT_FAIL},
        {"127.0.0.1:1", GC_CONNECT_FAIL},
        {"127.8.9.10:1", GC_CONNECT_FAIL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.partner);
        GCA_REQUEST_BLOCK block{};
        EXPECT_EQ(peer::request(block, c.partner), c.expected);
        // The head's intern field repeats the status, for the failures found by parsing as well as
        // for those from the system.
        EXPECT_EQ(block.head.syserr.intern, c.expected);
    }
}

TEST_F(Initiated, RequestTextsAreBounded)
{
    // With its final zero this text is one byte longer than GCA_PEER_TEXT_SIZE.
    const std::string long_text(GCA_PEER_TEXT_SIZE, 'p');
    GCA_REQUEST_BLOCK block{};
    block.password = long_text.c_str();
    // Nothing listens at port 1, so GC_BAD_BLOCK also shows that the texts are checked before any
    // connection is tried.
    EXPECT_EQ(peer::request(block, "127.0.0.1:1", GCA_RQ_DIRECT | GCA_RQ_PASSWORD), GC_BAD_BLOCK);
    // Not sent without its flag, so not checked either.
    EXPECT_EQ(peer::request(block, "127.0.0.1:1", GCA_RQ_DIRECT), GC_CONNECT_FAIL);
    GCA_REQUEST_BLOCK no_partner{};
    // The call is made directly because peer::request would set a partner.
    EXPECT_EQ(peer::call(GCA_REQUEST, no_partner), GC_BAD_BLOCK);
}

// Node names through the node file. A listener of this process takes the
// connection, and nobody answers: a REQUEST that found its address ends in
// GC_TIME_OUT.
TEST_F(Initiated, NodeFileLookup)
{
    // The listener comes first, because its address is written into the node file below.
    GCA_REGISTER_BLOCK listener{};
    ASSERT_EQ(peer::call(GCA_REGISTER, listener), 0);
    const std::string address = listener.address;
    char name[] = "/tmp/commsvc-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path root = name;
    // The node file is looked for under this root, which keeps an installation on the machine out
    // of the test.
    ScopedVariable installation("ZR_INSTALLATION", root.string());

    GCA_REQUEST_BLOCK missing{};
    // Flags of 0 leave out GCA_RQ_DIRECT, so the partner is taken as a node name. The file does
    // not exist yet, and the error has to name the path that was tried.
    EXPECT_EQ(peer::request(missing, "sales::db", 0, 100), GC_UNKNOWN_NODE);
    EXPECT_EQ(std::string(missing.head.syserr.moreinfo), (root / GCA_NODE_FILE).string());

    fs::create_directories(root / fs::path(GCA_NODE_FILE).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the first lookup.
    std::ofstream(root / GCA_NODE_FILE)
        << "# node address\n"
        << "\n"
        << "  sales\t" << address << "\n"
        << "sales 127.0.0.1:1\n"   // the first line of a node wins
        << "far 192.0.2.1:80\n"
        << "bad not-an-address\n"
        << "three 127.0.0.1:1 extra\n"
        << "#west " << address << "\n"
        << GCA_LOCAL_NODE " " << address << "\n";
    // SALES shows that the case of a node name does not matter, and "db" and "::db" both go to the
    // line of GCA_LOCAL_NODE. A line that starts with # defines neither "west" nor "#west", and
    // the line with a third word defines no node. Had the second line of sales been used, the
    // result would be GC_CONNECT_FAIL and not GC_TIME_OUT.
    const struct {
        const char *partner;
        int expected;
    } cases[] = {
        {"sales::db", GC_TIME_OUT},
        {"SALES::db/server", GC_TIME_OUT},
        {"db", GC_TIME_OUT},
        {"::db", GC_TIME_OUT},
        {"west::db", GC_UNKNOWN_NODE},
        {"#west::db", GC_UNKNOWN_NODE},
        {"three::db", GC_UNKNOWN_NODE},
        {"far::db", GC_NOT_LOOPBACK},
        {"bad::db", GC_BAD_ADDRESS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.partner);
        GCA_REQUEST_BLOCK block{};
        EXPECT_EQ(peer::request(block, c.partner, 0, 100), c.expected);
    }
    fs::remove_all(root);
}

TEST(Statuses, EveryStatusHasAText)
{
    // ERslookup takes the language as a number, so its name is turned into one once, before the
    // loop.
    int32_t english = 0;
    ASSERT_EQ(ERlangcode("english", &english), OK);
    for (int status : commsvc_testing::gc_statuses) {
        SCOPED_TRACE(status);
        char text[256];
        int32_t length = 0;
        ASSERT_EQ(ERslookup(status, nullptr, 0, nullptr, text, sizeof text, english, &length,
                            nullptr, 0, nullptr),
                  OK);
        // A successful lookup could still give an empty or stunted text, so a minimum length is
        // asked for as well.
        EXPECT_GT(length, 10);
    }
}

}  // namespace
