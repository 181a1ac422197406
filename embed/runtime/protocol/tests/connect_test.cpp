// The connect, the release and the hand-over to a child against a scripted
// peer: the level, buffer size and datatype block after the connect, the
// request's user, the tail's outcomes, the release message and the end of
// the library, ZR_CONNECT_RETRIES, the node's alternatives and the
// connection log (in processes of their own), and the inherited text
// written by the save and read by the restore.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/id.h>
#include <portlayer/st.h>

#include "connect_fixture.h"
#include "protocol_fixture.h"

namespace {

namespace fs = std::filesystem;
using testpeer::Step;

// "08004" encoded: six bits a character, the first highest ('8' is 8).
constexpr int32_t kRejectState = (8 << 18) | 4;

// A loopback address where nobody listens.
std::string dead_address()
{
    // The port is left at zero, so bind takes a free one from the system and getsockname reads
    // back which. The socket is closed without ever listening, so a connect to the returned
    // address is refused at once instead of waiting for a timeout.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    // The port comes back in network byte order, so it is turned round before it is printed.
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// A file that can't be opened gives an empty list, not a failure, so callers may ask for a log
// that doesn't exist yet.
std::vector<std::string> lines_of(const fs::path &file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log lines of this process without their "<pid>: ".
std::vector<std::string> log_lines(const fs::path &file)
{
    // The prefix is made from the process that calls, so this must run in the process that wrote
    // the log. Lines of another process fail the check below.
    const std::string prefix = std::to_string(::getpid()) + ": ";
    std::vector<std::string> lines;
    for (const std::string &line : lines_of(file)) {
        // The head line names the process in its own form and has no "<pid>: " in front, so it is
        // left out here. The log test checks it through lines_of() instead.
        if (line.rfind("Process ", 0) == 0)
            continue;
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        // The check above doesn't end the function. With a line shorter than the prefix, substr
        // would throw past its end, so the cut is held to the line's length.
        lines.push_back(line.substr(std::min(prefix.size(), line.size())));
    }
    return lines;
}

// rfind with position 0 can match nowhere but at the start, so it is a prefix test that doesn't
// search the rest of the line.
int count_starting(const std::vector<std::string> &lines, const std::string &start)
{
    int n = 0;
    for (const std::string &line : lines)
        n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/connect-test-XXXXXX";
        path_ = ::mkdtemp(name) != nullptr ? name : "/tmp";
    }
    ~TemporaryDirectory() { fs::remove_all(path_); }
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

// Adds a scratch directory to the connecting fixture, for logs and node files, and a form of
// in_own_process that cleans it up. The member hides the global function of the same name, hence
// the leading :: in the call inside it.
class Connect : public Connecting {
protected:
    // The body in a process of its own, which removes its own scratch
    // directory at the end (its exit runs no destructor).
    void in_own_process(const std::function<void()> &body)
    {
        ::in_own_process([&] {
            // A failed ASSERT in the body returns from the body alone, so the removal below still
            // runs. The error_code form keeps a failed removal from throwing.
            body();
            std::error_code ignored;
            fs::remove_all(scratch_.path(), ignored);
        });
    }

    TemporaryDirectory scratch_;
};

// Connects twice with different answers from the peer. 8192 is taken as it is: the receive size is
// the full 8192 and the send size is that less the frame header. In the second round an advised
// 100 is too small and is replaced by header plus 1024.
TEST_F(Connect, AgreesOnLevelAndBufferAndTellsTheDatatypeBlock)
{
    testpeer::Answer answer;
    answer.level = 61;
    answer.buffer_size = 8192;
    start_peer(accepting(), answer);
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(library_size_, GCA_FRAME_HEADER_SIZE);
    EXPECT_EQ(conn_->cg_level, 61);
    EXPECT_EQ(conn_->cg_buffer_size, 8192);
    EXPECT_EQ(conn_->cg_recv_size, 8192);
    EXPECT_EQ(conn_->cg_send_size, 8192 - GCA_FRAME_HEADER_SIZE);
    // The mask asks that the bits of 0xD are set and leaves the other bits of the level open.
    EXPECT_EQ(adf_.adf_proto_level & 0xD, 0xD);
    EXPECT_EQ(conn_->cg_flags & ZR_CG_ATTRIBUTE, 0u);
    EXPECT_EQ(conn_->cg_sole_session, 1);
    EXPECT_TRUE(recording::raised().empty());
    finish();

    // A small advised size gives way to the library's size and 1024; below
    // level 60 the datatype block learns nothing.
    recording::raised().clear();
    // The first connect has set bits here. Without the reset, the check at the end couldn't tell
    // old bits from ones set at level 50.
    adf_.adf_proto_level = 0;
    answer.level = 50;
    answer.buffer_size = 100;
    start_peer(accepting(), answer);
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(conn_->cg_buffer_size, GCA_FRAME_HEADER_SIZE + 1024);
    EXPECT_EQ(adf_.adf_proto_level, 0);
}

// Runs one connect for each pair of user and password and looks at the request as the peer
// received it.
TEST_F(Connect, TheRequestGoesToTheDirectAddressAsTheLocalUserOrTheLogin)
{
    char login[ID_NAME_SIZE];
    IDname(login, sizeof login);
    // The given user goes out only when both name and password are there and not empty. Ann
    // without a password, or a password without a name, falls back to the login of this process
    // and sends no password, and the password flag follows the same rule.
    const struct {
        const char *user;
        const char *password;
        std::string sent_user;
        bool password_sent;
    } cases[] = {
        {"ann", "secret", "ann", true},
        {"ann", nullptr, login, false},
        {nullptr, "secret", login, false},
        {"", "", login, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent_user);
        start_peer(accepting());
        ConnectArguments arguments;
        arguments.local_user = c.user;
        arguments.local_password = c.password;
        ASSERT_EQ(connect(arguments), 0);
        const testpeer::Record &record = finish();
        ASSERT_TRUE(record.peer_info);
        EXPECT_EQ(record.peer_info->partner, peer_->address());
        EXPECT_EQ(record.peer_info->level, 61);
        EXPECT_EQ(record.peer_info->user, c.sent_user);
        EXPECT_EQ((record.peer_info->flags & GCA_RQ_DIRECT) != 0, true);
        EXPECT_EQ((record.peer_info->flags & GCA_RQ_PASSWORD) != 0, c.password_sent);
        EXPECT_EQ(record.peer_info->password, c.password_sent ? "secret" : "");
        peer_.reset();
    }
}

// Checks both sides: the password did reach the peer, and no trace of it is left in the memory it
// was sent from. Without the check on the received message, the search of the send area would also
// pass if nothing had been sent.
TEST_F(Connect, NoPasswordStaysInTheSendAreaAfterTheSessionParameters)
{
    start_peer(accepting());
    ConnectArguments arguments;
    arguments.flags = {"mydb", "-Psecret-525", "-Rsecret-522"};
    ASSERT_EQ(connect(arguments), 0);
    // The string is built with an explicit length over the whole send area, so zero bytes don't
    // cut the search short and leftovers behind the last message are seen. It is taken before
    // finish(), while the connection is open.
    const std::string area(conn_->cg_send_data, static_cast<std::size_t>(conn_->cg_send_size));
    EXPECT_EQ(area.find("secret"), std::string::npos);
    const std::vector<testpeer::Message> received = messages(finish());
    ASSERT_FALSE(received.empty());
    const std::string sent(received[0].data.begin(), received[0].data.end());
    EXPECT_NE(sent.find("secret-525"), std::string::npos);
}

// Covers both values of cg_sole_session. The first connect starts the library and its disconnect
// ends it; the second finds the library running and leaves it running.
TEST_F(Connect, ReleaseSendsNoErrorsThenEndsTheAssociationAndTheOnlySessionsLibrary)
{
    start_peer(accepting({Step::expect(GCA_RELEASE)}));
    ASSERT_EQ(connect(), 0);
    ZRcgc_disconnect(&conn_, 0);
    EXPECT_EQ(conn_, nullptr);
    const testpeer::Record &record = peer_->wait();
    EXPECT_EQ(record.error, "");
    const std::vector<testpeer::Message> received = messages(record);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, static_cast<uint32_t>(GCA_MD_ASSOC));
    EXPECT_EQ(received[1].type, static_cast<uint32_t>(GCA_RELEASE));
    // The release carries four zero bytes and nothing more, which is how it says that there are no
    // errors.
    EXPECT_EQ(testpeer::to_hex(received[1].data), "00 00 00 00");
    EXPECT_TRUE(record.partner_closed);
    GCA_ATTRIBS_BLOCK attribs{};
    // The two checks on association 0 tell the cases apart: NOT_INITIATED means that the library
    // has ended, while BAD_ASSOC at the end of the test means that it still runs and merely
    // doesn't know the association.
    EXPECT_EQ(ZRgca_attribs(&attribs, 0), static_cast<int32_t>(GC_NOT_INITIATED));

    // A session that is not the only one leaves the library to the others.
    GCA_INITIATE_BLOCK initiate{};
    // The test starts the library itself here, so that the connect below, with initiate off, is
    // not the only session.
    ASSERT_EQ(ZRgca_initiate(&initiate, &adf_, nullptr), 0);
    start_peer(accepting({Step::expect(GCA_RELEASE)}));
    ConnectArguments second;
    second.initiate = false;
    // The initiate above was given no place for the size, and the connect won't start the library,
    // so the size is set by hand.
    library_size_ = GCA_FRAME_HEADER_SIZE;
    ASSERT_EQ(connect(second), 0);
    EXPECT_EQ(conn_->cg_sole_session, 0);
    EXPECT_EQ(messages(finish()).size(), 2u);
    EXPECT_EQ(ZRgca_attribs(&attribs, 0), static_cast<int32_t>(GC_BAD_ASSOC));
}

// With 1 as second argument the disconnect ends the association but keeps the record, marked
// ZR_CG_CLOSED. A second call with 0 then gives up the record and clears the pointer. The peer
// sees the session parameters and no release.
TEST_F(Connect, AKeptCloseDisassociatesWithoutReleaseAndKeepsTheRecord)
{
    start_peer(accepting());
    ASSERT_EQ(connect(), 0);
    ZRcgc_disconnect(&conn_, 1);
    ASSERT_NE(conn_, nullptr);
    EXPECT_NE(conn_->cg_flags & ZR_CG_CLOSED, 0u);
    const testpeer::Record &record = peer_->wait();
    EXPECT_TRUE(record.partner_closed);
    ZRcgc_disconnect(&conn_, 0);
    EXPECT_EQ(conn_, nullptr);
    const std::vector<testpeer::Message> received = messages(record);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, static_cast<uint32_t>(GCA_MD_ASSOC));
    ZRcgc_disconnect(nullptr, 0);   // nothing happens
}

// The tail is what follows the accept and the session parameters. Each case lets the connect get
// that far and then differs in the peer's next step. In all three the connect returns 1, leaves no
// connection and ends the library it started.
TEST_F(Connect, TheTailFailsOnARefusalALostLinkOrAnyOtherAnswer)
{
    // The state travels as a number: '8' stands in bits 18 to 23 and '4' in the lowest six, which
    // makes 2097156. It has to come out again as the text "08004" below.
    const testpeer::Bytes refusal =
        golden::errors({{kRejectState, 0, 3100, {"database 'mydb' does not exist"}}});
    const struct {
        const char *name;
        testpeer::Script after;
        // The refusal expects no fault of the library's own, because the server's error is passed
        // on in its place. The empty list also selects the extra checks at the end of the loop.
        std::vector<int32_t> faults;
    } cases[] = {
        {"refused", {Step::send(GCA_REJECT, refusal)}, {}},
        {"other answer", {Step::send(GCA_RESPONSE, golden::response(0, -1))},
         {E_LC0010_CONNECT_READ}},
        {"gone", {Step::close()}, {E_LC0025_RECEIVE_LOST}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recording::raised().clear();
        testpeer::Script script = {Step::send(GCA_ACCEPT, {}), Step::expect(GCA_MD_ASSOC)};
        script.insert(script.end(), c.after.begin(), c.after.end());
        start_peer(script);
        EXPECT_EQ(connect(), 1);
        EXPECT_EQ(conn_, nullptr);
        EXPECT_EQ(recording::fault_numbers(), c.faults);
        // A link that breaks during the connect is reported as a failed connect, not through the
        // callback for a lost link.
        EXPECT_EQ(recording::count_of(ZR_CB_LINK_LOST), 0);
        const testpeer::Record &record = peer_->wait();
        // In the "gone" case the peer closes first, so it can't be expected to see its partner
        // close.
        if (c.faults != std::vector<int32_t>{E_LC0025_RECEIVE_LOST}) {
            EXPECT_TRUE(record.partner_closed);
        }
        peer_.reset();
        GCA_ATTRIBS_BLOCK attribs{};
        EXPECT_EQ(ZRgca_attribs(&attribs, 0), static_cast<int32_t>(GC_NOT_INITIATED));
        if (c.faults.empty()) {
            // The refusal's own error is what the session sees.
            ASSERT_EQ(recording::count_of(ZR_CB_ERROR), 1);
            const Raised &error = recording::raised().front();
            EXPECT_EQ(error.sqlstate, "08004");
            EXPECT_EQ(error.code, ZR_GE_CONNECTION);
            EXPECT_EQ(error.number, 3100);
        }
    }
}

// The peer answers the request with a response where an accept belongs. The fault names the
// message type that came, and no session parameters were sent, so the peer's list of messages is
// empty.
TEST_F(Connect, AFirstAnswerOtherThanAcceptFailsThatAttempt)
{
    start_peer({Step::send(GCA_RESPONSE, golden::response(0, -1))});
    EXPECT_EQ(connect(), 1);
    EXPECT_EQ(conn_, nullptr);
    ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0010_CONNECT_READ});
    EXPECT_EQ(recording::raised().back().data, "GCA_RESPONSE");
    const testpeer::Record &record = peer_->wait();
    EXPECT_TRUE(record.partner_closed);
    EXPECT_TRUE(messages(record).empty());
}

// ---- Once per process: the retries, the alternatives and the log ----------

TEST_F(Connect, RetriesThatAreNoGoodNumberFailBeforeAnyRequest)
{
    const fs::path log = scratch_.path() / "connect.log";
    environment_.set("ZR_CONNECT_LOG", log.string());
    // Nobody listens here, so a request made in spite of the bad value would show up as a
    // different fault and as a "Trying" line in the log.
    environment_.set("ZR_DBMS_SERVER", dead_address());
    in_own_process([&] {
        // Two kinds of bad value. "0", "d" and 99999999999, which doesn't fit in 32 bits, fail as
        // numbers. "3x" and "3dd" start with a good number but have something other than a single
        // d or D behind it.
        const struct {
            const char *value;
            int32_t number;
            const char *line;
        } cases[] = {
            {"0", E_LC0035_RETRIES_NUMBER, "ZR_CONNECT_RETRIES value '0' isn't a good number"},
            {"d", E_LC0035_RETRIES_NUMBER, "ZR_CONNECT_RETRIES value 'd' isn't a good number"},
            {"99999999999", E_LC0035_RETRIES_NUMBER,
             "ZR_CONNECT_RETRIES value '99999999999' isn't a good number"},
            {"3x", E_LC0036_RETRIES_END, "ZR_CONNECT_RETRIES value '3x' doesn't end with [d|D]"},
            {"3dd", E_LC0036_RETRIES_END, "ZR_CONNECT_RETRIES value '3dd' doesn't end with [d|D]"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.value);
            recording::raised().clear();
            environment_.set("ZR_CONNECT_RETRIES", c.value);
            EXPECT_EQ(connect(), 1);
            EXPECT_EQ(conn_, nullptr);
            ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{c.number});
            EXPECT_EQ(recording::raised().back().operation, ZR_CB_LOCAL);
            EXPECT_EQ(recording::raised().back().data, c.value);
            // The log grows from case to case, so the newest message is the last line, while the
            // count of "Trying" covers the cases so far together.
            const std::vector<std::string> lines = log_lines(log);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), c.line);
            EXPECT_EQ(count_starting(lines, "Trying"), 0);
        }
    });
}

// The second try follows the first without a pause; the sleep comes only before the third. The
// dead address refuses quickly, so nearly all of the measured time is that one sleep.
TEST_F(Connect, ThreeTriesWithDelaySleepThreeSecondsBeforeTheThirdPass)
{
    const fs::path log = scratch_.path() / "connect.log";
    environment_.set("ZR_CONNECT_LOG", log.string());
    environment_.set("ZR_DBMS_SERVER", dead_address());
    environment_.set("ZR_CONNECT_RETRIES", "3d");
    in_own_process([&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(connect(), 1);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(3000));
        // The upper bound leaves room for a slow machine but would catch a sleep before each of
        // the three tries, which would take 9 seconds.
        EXPECT_LT(took, std::chrono::milliseconds(8000));
        EXPECT_EQ(conn_, nullptr);
        // Only the last failed request is raised.
        EXPECT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0001_SERVICE_FAILED});
        const std::vector<std::string> lines = log_lines(log);
        // Reduces the log to its order of tries and sleeps, so one comparison checks both the
        // number of steps and the place of the sleep.
        std::vector<std::string> steps;
        for (const std::string &line : lines)
            if (line.rfind("Trying", 0) == 0)
                steps.push_back("try");
            else if (line.rfind("We'll", 0) == 0)
                steps.push_back(line);
        EXPECT_EQ(steps, (std::vector<std::string>{"try", "try",
                                                   "We'll go into a 3000 msec sleep now...", "try"}));
        // The variable's name is built from the node. Without a node the middle is empty, which
        // gives ZR__PATH; the node west gives ZR_WEST_PATH.
        EXPECT_EQ(count_starting(lines, "symbol 'ZR__PATH'='', max_tries 3, retry_delay ON"), 1);
        // Each of the three failures is logged, though just one fault was raised above.
        EXPECT_EQ(count_starting(lines, "Failed GCA_REQUEST"), 3);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Connection failed after 3 attempt(s), max tries 3.");
    });
}

// The entries of ZR_SALES_PATH are added to the node's name, so "sales" with entry 2 becomes
// sales2. Only sales2 is in the node file, so a connect succeeds when the hunt reaches entry 2,
// wherever it started.
TEST_F(Connect, TheNodesAlternativesAreTriedOncePerPassInRotation)
{
    // An installation of the test's own whose node file names only sales2,
    // with the build's message files.
    const fs::path root = scratch_.path() / "root";
    fs::create_directories(root / "files" / "commsvc");
    // This has to be read before ZR_INSTALLATION is pointed at the test's own root below.
    const char *build_root = std::getenv("ZR_INSTALLATION");
    ASSERT_NE(build_root, nullptr);
    for (const char *language : {"english", "french"})
        fs::create_directory_symlink(fs::path(build_root) / "files" / language,
                                     root / "files" / language);
    const fs::path log = scratch_.path() / "connect.log";
    environment_.set("ZR_INSTALLATION", root.string());
    environment_.set("ZR_CONNECT_LOG", log.string());
    // 70 characters are over the limit of 63, so this entry is skipped and logged. The hunt then
    // numbers the remaining 1, 2 and 3 as elements 0 to 2.
    const std::string too_long(70, 'x');
    environment_.set("ZR_SALES_PATH", "1,2," + too_long + ",3");
    in_own_process([&] {
        // Opening the stream empties the file, so an earlier address is gone. The stream is a
        // temporary that closes at the end of the statement, so the text is on disk before the
        // next connect reads it.
        const auto name_sales2 = [&root](const std::string &address) {
            std::ofstream(root / GCA_NODE_FILE) << "# the test's nodes\nsales2 " << address << "\n";
        };
        ConnectArguments arguments;
        arguments.flags = {"sales::db"};
        arguments.target = "sales::db";
        const std::vector<std::string> entries = {"1", "2", "3"};
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            peer_ = std::make_unique<testpeer::Peer>();
            testpeer::Script script = accepting();
            // This peer is started directly, so the step that answers the connection is put in
            // front of the script by hand.
            script.insert(script.begin(), Step::answer());
            peer_->start(script);
            name_sales2(peer_->address());
            // The log is shared by the rounds. Remembering its length lets the round look at its
            // own lines alone; in the first round the file may not exist yet, which counts as 0.
            const std::size_t before = log_lines(log).size();
            ASSERT_EQ(connect(arguments), 0);
            EXPECT_STREQ(target_, "db");
            const testpeer::Record &record = finish();
            ASSERT_TRUE(record.peer_info);
            EXPECT_EQ(record.peer_info->partner, "sales2::db");
            EXPECT_EQ(record.peer_info->flags & GCA_RQ_DIRECT, 0);
            peer_.reset();
            // From the start element on, every entry before sales2 failed once.
            const std::vector<std::string> all = log_lines(log);
            const std::vector<std::string> lines(all.begin() + static_cast<long>(before), all.end());
            // The start element may be any of the three, so it is read from the log and the
            // expected counts are worked out from it.
            const std::regex hunt("Try 1, hunt starting at ZR_SALES_PATH element ([0-2]): '([0-9])'");
            std::smatch found;
            ASSERT_GE(lines.size(), 3u);
            ASSERT_TRUE(std::regex_match(lines[3], found, hunt)) << lines[3];
            const int start = std::stoi(found[1]);
            EXPECT_EQ(found[2].str(), entries[static_cast<std::size_t>(start)]);
            // sales2 is element 1. Starting at 0 there is one failure before it, at 1 none, and at
            // 2 two, by way of 0. The + 3 keeps the value from being negative, since 1 - 2 would
            // give a negative remainder. The tries are one more than the failures.
            EXPECT_EQ(count_starting(lines, "Failed GCA_REQUEST"), (1 - start + 3) % 3);
            EXPECT_EQ(count_starting(lines, "Trying sales at "), (1 - start + 3) % 3 + 1);
            EXPECT_EQ(lines.back().rfind("Connected to sales at ", 0), 0u) << lines.back();
        }
        const std::vector<std::string> lines = log_lines(log);
        // The entry is skipped again in each of the six rounds, once per connect.
        EXPECT_EQ(count_starting(lines, "Alternative '" + too_long +
                                            "' is longer than 63 characters, skipped"),
                  6);
        EXPECT_TRUE(recording::raised().empty());

        // With none reachable the last failure alone is raised.
        name_sales2(dead_address());
        EXPECT_EQ(connect(arguments), 1);
        EXPECT_EQ(conn_, nullptr);
        ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0001_SERVICE_FAILED});
        const Raised &raised = recording::raised().back();
        EXPECT_EQ(raised.code, ZR_GE_PROTOCOL);
        EXPECT_EQ(raised.data, "GCA_REQUEST");
        ASSERT_EQ(raised.args.size(), 1u);
        EXPECT_EQ(raised.args[0].rfind("E_GC", 0), 0u) << raised.args[0];
        const std::vector<std::string> after = log_lines(log);
        // A pass through all three alternatives counts as one attempt, so the message says 1
        // although three requests failed.
        EXPECT_EQ(after.back(), "Connection failed after 1 attempt(s), max tries 1.");
        // The earlier list was taken before this connect, so the difference is what this connect
        // added: one failure for each alternative.
        EXPECT_EQ(count_starting(after, "Failed GCA_REQUEST") - count_starting(lines, "Failed GCA_REQUEST"),
                  3);

        // A target without a node and without a path list goes unchanged,
        // through the node file's local line.
        peer_ = std::make_unique<testpeer::Peer>();
        testpeer::Script script = accepting();
        script.insert(script.begin(), Step::answer());
        peer_->start(script);
        // This replaces the whole node file, so the sales2 line is gone and the local line is the
        // one entry left.
        std::ofstream(root / GCA_NODE_FILE) << GCA_LOCAL_NODE << " " << peer_->address() << "\n";
        ConnectArguments local;
        local.target = "mydb/star";
        ASSERT_EQ(connect(local), 0);
        const testpeer::Record &record = finish();
        ASSERT_TRUE(record.peer_info);
        EXPECT_EQ(record.peer_info->partner, "mydb/star");
        peer_.reset();
    });
}

// Makes two connects in one process, one without a node and one to west, and compares the whole
// log line by line.
TEST_F(Connect, TheConnectionLogHoldsEachStepWithTheProcessIdAndNoPassword)
{
    const fs::path log = scratch_.path() / "connect.log";
    environment_.set("ZR_CONNECT_LOG", log.string());
    in_own_process([&] {
        start_peer(accepting());
        ConnectArguments arguments;
        arguments.flags = {"mydb", "-Phush"};
        arguments.local_user = "ann";
        arguments.local_password = "whisper";
        ASSERT_EQ(connect(arguments), 0);
        finish();
        peer_.reset();
        start_peer(accepting());
        arguments.target = "west::mydb";
        ASSERT_EQ(connect(arguments), 0);
        finish();

        // The log may be read and written by its owner and by nobody else.
        struct stat facts {};
        ASSERT_EQ(::stat(log.c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 0777, 0600u);
        const std::vector<std::string> all = lines_of(log);
        ASSERT_FALSE(all.empty());
        const std::string pid = std::to_string(::getpid());
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(::getpid()));
        const std::regex head("Process " + pid + " \\(0x" + hex +
                              "\\) at [0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
        EXPECT_TRUE(std::regex_match(all[0], head)) << all[0];
        // The head line is written once for the process, not once per connect: two connects have
        // been made by now.
        EXPECT_EQ(count_starting(all, "Process "), 1);
        const std::string stamp = "[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}";
        // These are regular expressions that must match the whole line, so literal dots are
        // escaped and the times are matched by form only. The first line of the second connect
        // starts with an underscore that the first connect's line doesn't have.
        const std::vector<std::string> expected = {
            "Want to connect to local vnode, database:mydb",
            "symbol 'ZR__PATH'='', max_tries 1, retry_delay OFF",
            "Trying local vnode at " + stamp + " \\.\\.\\.",
            "Connected to local vnode at " + stamp + "\\.",
            "_Want to connect to vnode:west, database:mydb",
            "symbol 'ZR_WEST_PATH'='', max_tries 1, retry_delay OFF",
            "Trying west at " + stamp + " \\.\\.\\.",
            "Connected to west at " + stamp + "\\.",
        };
        const std::vector<std::string> lines = log_lines(log);
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
        // Goes through the head line too. "hush" was given as a -P flag and "whisper" as the local
        // password, so both ways in are covered.
        for (const std::string &line : all) {
            EXPECT_EQ(line.find("hush"), std::string::npos);
            EXPECT_EQ(line.find("whisper"), std::string::npos);
        }
    });
}

// A log that is refused must not harm the connect, which still returns 0. The fifo has no reader,
// so a plain blocking open for writing would hang the test.
TEST_F(Connect, TheLogIsNeverOpenedThroughALinkOrOntoAnythingButAFile)
{
    const fs::path real = scratch_.path() / "real.log";
    std::ofstream(real) << "";
    const fs::path link = scratch_.path() / "link.log";
    fs::create_symlink(real, link);
    const fs::path fifo = scratch_.path() / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path &target : {link, fifo}) {
        SCOPED_TRACE(target);
        environment_.set("ZR_CONNECT_LOG", target.string());
        in_own_process([&] {
            start_peer(accepting());
            EXPECT_EQ(connect(), 0);
            finish();
        });
        // The link points to this file, so a single line written through the link would give it a
        // size.
        EXPECT_EQ(fs::file_size(real), 0u);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST_F(Connect, TheLogIsNotOpenedWhenItIsAnotherUsersFile)
{
    // Root may write to the file whatever its mode, so a log left alone here was refused for its
    // owner and not for lack of permission.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const fs::path theirs = scratch_.path() / "theirs.log";
    std::ofstream(theirs) << "keep\n";
    ASSERT_EQ(::chown(theirs.c_str(), 12345, 12345), 0);
    environment_.set("ZR_CONNECT_LOG", theirs.string());
    in_own_process([&] {
        start_peer(accepting());
        EXPECT_EQ(connect(), 0);
        finish();
    });
    // The old line is still there and nothing follows it, so the file was neither emptied nor
    // added to.
    EXPECT_EQ(lines_of(theirs), std::vector<std::string>{"keep"});
}

// ---- Saving for a child and restoring ---------------------------------------

class Handover : public Connect {
protected:
    // The library is started here, once the base is set up, so the tests below connect with
    // initiate off and a disconnect leaves the library running for further saves and restores.
    void SetUp() override
    {
        Connect::SetUp();
        GCA_INITIATE_BLOCK initiate{};
        ASSERT_EQ(ZRgca_initiate(&initiate, &adf_, &library_size_), 0);
    }

    // An association to a peer that sends nothing and expects nothing.
    int32_t open_association()
    {
        // The peer accepts the link and has no further step, so anything the library sends on it
        // would show up in the record.
        peer_ = std::make_unique<testpeer::Peer>();
        peer_->start({Step::answer()});
        GCA_REQUEST_BLOCK request{};
        EXPECT_EQ(ZRgca_request(&request, peer_->address().c_str(), "ann", nullptr, nullptr,
                                nullptr, 1),
                  0);
        return request.assoc_id;
    }

    // Saves `text` for the association; the saved name.
    static std::string save(int32_t association, const std::string &text)
    {
        // Checks that the library took the text but doesn't look at what the text says, so tests
        // can store broken texts too. The name is copied out of the local buffer by the return
        // type.
        GCA_SAVE_BLOCK block{};
        char name[ZR_CGC_SAVED_NAME_SIZE] = {};
        EXPECT_EQ(ZRgca_save(&block, association, text.c_str(), name, sizeof name), 0);
        return name;
    }

    // Connects as a child given "-X" and the name, not as the only session.
    int32_t restore(const std::string &name)
    {
        // The second flag stands where a database name would. It has no effect, since the database
        // is taken from the saved text.
        ConnectArguments arguments;
        arguments.flags = {"-X" + name, "ignored"};
        arguments.initiate = false;
        return connect(arguments);
    }
};

TEST_F(Handover, SaveRefusesDatabaseNamesTheTextCannotCarry)
{
    start_peer(accepting());
    ConnectArguments arguments;
    arguments.initiate = false;
    ASSERT_EQ(connect(arguments), 0);
    // The text is a list of key=value items ended by commas, with the client in parentheses, so
    // these four characters would change its meaning. The first name would smuggle in a second
    // association item; the comma is reported for it, though it holds an equals sign as well.
    const struct {
        const char *database;
        const char *shown;
    } cases[] = {{"db,association=9,", ","}, {"a=b", "="}, {"x(y", "("}, {"y)", ")"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.database);
        recording::raised().clear();
        char name[ZR_CGC_SAVED_NAME_SIZE] = {};
        EXPECT_EQ(ZRcgc_save(conn_, c.database, name), 1);
        EXPECT_STREQ(name, "");
        ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0012_INHERITED_TEXT});
        EXPECT_EQ(recording::raised().back().operation, ZR_CB_LOCAL);
        EXPECT_EQ(recording::raised().back().data, c.shown);
    }
}

TEST_F(Handover, TheSavedTextCarriesTheConnectionsFacts)
{
    start_peer(accepting());
    ConnectArguments arguments;
    arguments.initiate = false;
    ASSERT_EQ(connect(arguments), 0);
    // This value has a comma and parentheses of its own, which the text can carry because the
    // client is written inside an outer pair.
    conn_->cg_client_text = ZRSTalloc("tool (one), two");
    conn_->cg_flags |= ZR_CG_ATTRIBUTE;
    char name[ZR_CGC_SAVED_NAME_SIZE] = {};
    ASSERT_EQ(ZRcgc_save(conn_, "mydb", name), 0);
    GCA_RESTORE_BLOCK block{};
    ASSERT_EQ(ZRgca_restore(&block, name), 0);
    // The version is the agreed level, bufsize the agreed buffer size, and flags=8 is the
    // ZR_CG_ATTRIBUTE set above.
    EXPECT_EQ(std::string(block.text),
              "association=" + std::to_string(conn_->cg_assoc_id) +
                  ",database=mydb,version=61,bufsize=8192,flags=8,client=(tool (one), two),");
    // The restored text belongs to the caller, who has to free it.
    std::free(block.text);
}

TEST_F(Handover, ARestoredConnectionTakesItsFactsFromTheTextAndSendsNothing)
{
    const int32_t association = open_association();
    // Holds an unknown item, extra, which is passed over, and a client with nested parentheses.
    // The value ends at the matching one, so "me, (too)" comes out whole. Level 60 and size 5000
    // differ from the defaults, so they can only come from the text.
    const std::string name =
        save(association, "association=" + std::to_string(association) +
                              ",database=x,version=60,extra=1,bufsize=5000,flags=8,"
                              "client=(me, (too)),");
    ASSERT_EQ(restore(name), 0);
    EXPECT_EQ(conn_->cg_assoc_id, association);
    EXPECT_EQ(conn_->cg_flags, static_cast<uint32_t>(ZR_CG_INHERITED | ZR_CG_ATTRIBUTE));
    EXPECT_EQ(conn_->cg_level, 60);
    EXPECT_EQ(conn_->cg_buffer_size, 5000);
    EXPECT_STREQ(conn_->cg_client_text, "me, (too)");
    EXPECT_STREQ(target_, "x");
    EXPECT_TRUE(recording::raised().empty());

    // Without the optional items the defaults hold.
    ZRcgc_disconnect(&conn_, 0);
    // The disconnect above left the inherited association alone, so the same one can be saved and
    // restored again. Level 61 and the library's size plus 1024 are the defaults.
    ASSERT_EQ(restore(save(association, "association=" + std::to_string(association) +
                                            ",database=y,")),
              0);
    EXPECT_EQ(conn_->cg_level, 61);
    EXPECT_EQ(conn_->cg_buffer_size, library_size_ + 1024);
    EXPECT_EQ(conn_->cg_client_text, nullptr);
    EXPECT_EQ(conn_->cg_flags, static_cast<uint32_t>(ZR_CG_INHERITED));
    ZRcgc_disconnect(&conn_, 0);

    // The inherited association was neither released nor ended.
    GCA_ATTRIBS_BLOCK attribs{};
    EXPECT_EQ(ZRgca_attribs(&attribs, association), 0);
    GCA_DISASSOC_BLOCK disassoc{};
    // The test opened the association, so it ends it here, which also lets the peer come to its
    // end before the record is read.
    ZRgca_disassoc(&disassoc, association);
    const testpeer::Record &record = peer_->wait();
    EXPECT_TRUE(messages(record).empty());
}

TEST_F(Handover, ATextThatCannotBeReadFailsTheConnect)
{
    const int32_t association = open_association();
    const std::string id = "association=" + std::to_string(association) + ",";
    // The expected data says what was missing or which item was bad. An item without its comma
    // gives ",)", as does a client with no closing parenthesis or no comma after it; a key without
    // a value gives "=". bufsize=2 is a number but is refused, and 6x isn't one, so these name the
    // key.
    const struct {
        std::string text;
        const char *shown;
    } cases[] = {
        {id + "database=x", ",)"},
        {id + "database", "="},
        {id + "client=(me", ",)"},
        {id + "client=(me)", ",)"},
        {id + "bufsize=2,", "bufsize"},
        {id + "version=6x,", "version"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        recording::raised().clear();
        EXPECT_EQ(restore(save(association, c.text)), 1);
        EXPECT_EQ(conn_, nullptr);
        ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0012_INHERITED_TEXT});
        EXPECT_EQ(recording::raised().back().data, c.shown);
    }
    // A name that was never saved.
    recording::raised().clear();
    // Here the library's own restore call fails before there is a text to read, so the fault is
    // the one for a failed service and names GCA_RESTORE.
    EXPECT_EQ(restore("0123456789abcdef0123456789abcdef"), 1);
    ASSERT_EQ(recording::fault_numbers(), std::vector<int32_t>{E_LC0001_SERVICE_FAILED});
    EXPECT_EQ(recording::raised().back().data, "GCA_RESTORE");
    GCA_DISASSOC_BLOCK disassoc{};
    ZRgca_disassoc(&disassoc, association);
}

}  // namespace
