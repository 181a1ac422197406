// Malformed and hostile input: well-framed messages the server cannot
// understand (queries, definitions, invocations, transaction data) get an
// error answer; broken framing, misplaced message types and input past the
// limits drop the association; stalled and vanishing peers are cut off; a
// session holding an open large result stays small. The server never
// crashes (the fixture checks its exit code).
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <commsvc/gca.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <random>
#include <thread>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;
using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;

// The largest value of a signed 4-byte word, used for lengths and counts that no message can back
// with data. The mutation test also derives the smallest one from it, as -huge - 1.
constexpr int64_t huge = 0x7fffffff;

// The helpers stop at different depths of the connection: requested() and raw_requested() before
// GCA_MD_ASSOC, session() and raw_session() after it. The raw ones give a bare socket, for input
// that raw::Client would frame correctly by itself.
class RobustnessTest : public ServerTest {
protected:
    // A fresh association is admitted and runs a statement.
    void expect_served()
    {
        // Tests call this again and again, also while other peers are stalled, so the statement
        // must succeed whether or not the table exists. The database "alive" is not the "db" that
        // the sessions under test use.
        raw::Client client;
        const raw::Answer opened = client.open(server().address(), "alive");
        ASSERT_EQ(opened.types, std::vector<int32_t>{raw::ACCEPT});
        const raw::Answer answer = client.query("create table if not exists t (a integer)");
        ASSERT_TRUE(answer.response);
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        client.release();
    }

    // A client with its association admitted to database "db".
    std::unique_ptr<raw::Client> session()
    {
        // The check cannot be fatal in a function that returns a value, so a client whose
        // association failed is returned as well, and the caller's next step shows it.
        auto client = std::make_unique<raw::Client>();
        EXPECT_EQ(client->open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        return client;
    }

    // A client after REQUEST and the first GCA_ACCEPT.
    std::unique_ptr<raw::Client> requested()
    {
        // Returning only after the ACCEPT has been read means that the server has already taken up
        // this handshake, which the tests that count open handshakes rely on.
        auto client = std::make_unique<raw::Client>();
        EXPECT_EQ(client->request(server().address()), 0);
        EXPECT_EQ(client->read().type, raw::ACCEPT);
        return client;
    }

    // A raw socket through the peer info and the first GCA_ACCEPT.
    std::unique_ptr<raw::Socket> raw_requested()
    {
        // The two answers have to be read in this order, the peer-info answer before the ACCEPT.
        // Left unread they would be taken for the answer to whatever the test writes next.
        auto socket = std::make_unique<raw::Socket>(server().address());
        EXPECT_TRUE(socket->connected());
        EXPECT_TRUE(socket->write(raw::peer_info()));
        const auto answer = socket->read_frame();
        EXPECT_TRUE(answer && answer->first == GCA_ANSWER_TYPE);
        const auto accept = socket->read_frame();
        EXPECT_TRUE(accept && accept->first == raw::ACCEPT);
        return socket;
    }

    // ... and through GCA_MD_ASSOC and the second GCA_ACCEPT.
    std::unique_ptr<raw::Socket> raw_session()
    {
        // The parameters go out in one frame with the default flags, and the second ACCEPT is read
        // here, so the socket starts the test with no known answer pending.
        auto socket = raw_requested();
        EXPECT_TRUE(socket->write(raw::frame(raw::MD_ASSOC, raw::association_parameters("db"))));
        const auto accept = socket->read_frame();
        EXPECT_TRUE(accept && accept->first == raw::ACCEPT);
        return socket;
    }
};

TEST_F(RobustnessTest, MessagesThatCannotBeUnderstoodGetAnErrorAnswer)
{
    using raw::Bytes;
    // A complete 72-byte id that no definition in this session has given out. The invocation cases
    // expect the malformed-message error all the same, so the fault in the values must win over
    // the id being unknown.
    const std::string query_id = Bytes().i4(1).i4(0).raw(std::string(64, ' '));
    struct Case {
        const char *name;
        int32_t type;
        std::string body;
    };
    // The messages are framed correctly and only their bodies are wrong. A value is a datatype, a
    // second word, a length and the data, so a case with 51, 0 and 100 before "abc" promises 100
    // bytes and holds 3. The 71-byte id is one byte short, and the 80 bytes of transaction data
    // are four more than the 76-byte body used in the mutation test.
    const Case cases[] = {
        {"empty query", raw::QUERY, ""},
        {"query head cut short", raw::QUERY, Bytes().i4(2).i1(0).str()},
        {"value head cut short", raw::QUERY, Bytes().i4(2).i4(0).i4(51).i4(0).str()},
        {"value length past the message", raw::QUERY, Bytes().i4(2).i4(0).i4(51).i4(0).i4(100).raw("abc")},
        {"value length 2^31-1", raw::QUERY, Bytes().i4(2).i4(0).i4(51).i4(0).i4(huge).raw("x")},
        {"negative value length", raw::QUERY, Bytes().i4(2).i4(0).i4(51).i4(0).i4(-1).raw("x")},
        {"text without its NUL", raw::QUERY, Bytes().i4(2).i4(0).value(51, "commit")},
        {"no text at all", raw::QUERY, raw::query_body(std::vector<std::string>{raw::integer_value(1)})},
        {"more markers than values", raw::QUERY,
         raw::query_body("insert into t values ( ~V , ~V )", {raw::integer_value(1)})},
        {"more values than markers", raw::QUERY,
         raw::query_body("insert into t values ( ~V )", {raw::integer_value(1), raw::integer_value(2)})},
        {"values but no marker", raw::QUERY, raw::query_body("commit", {raw::integer_value(1)})},
        {"parameter count 2^31-1", raw::MD_ASSOC, Bytes().i4(huge).i4(770).raw(raw::integer_value(1))},
        {"negative parameter count", raw::MD_ASSOC, Bytes().i4(-1).str()},
        {"parameter value past the message", raw::MD_ASSOC, Bytes().i4(1).i4(770).i4(30).i4(0).i4(50).raw("x")},
        {"bytes after the parameters", raw::MD_ASSOC, Bytes().i4(0).raw("extra")},
        {"invocation without a query id", raw::INVOKE, std::string(71, 'q')},
        {"invocation value head cut short", raw::INVOKE, query_id + Bytes().i4(30).i4(0).str()},
        {"invocation value past the message", raw::INVOKE, query_id + Bytes().i4(30).i4(0).i4(100).raw("ab").str()},
        {"invocation value length 2^31-1", raw::INVOKE, query_id + Bytes().i4(30).i4(0).i4(huge).raw("ab").str()},
        {"definition value past the message", raw::DEFINE, Bytes().i4(2).i4(0).i4(51).i4(0).i4(100).raw("abc")},
        {"definition without its NUL", raw::DEFINE, Bytes().i4(2).i4(0).value(51, "define query ")},
        {"definition of no definition", raw::DEFINE, raw::query_body("select 1")},
        {"definition without the values of its id", raw::DEFINE,
         raw::query_body("define query  ~Q  is select 1")},
        {"definition whose id has texts for numbers", raw::DEFINE,
         raw::query_body({raw::char_value("a"), raw::char_value("b"), raw::char_value("c"),
                          raw::query_text("define query  ~Q  is select 1")})},
        {"definition whose id has a NULL", raw::DEFINE,
         raw::query_body({raw::null_value(30, 4), raw::integer_value(1), raw::char_value("c"),
                          raw::query_text("define query  ~Q  is select 1")})},
        {"definition whose name is past 64 characters", raw::DEFINE,
         raw::query_body({raw::integer_value(1), raw::integer_value(2), raw::char_value(std::string(65, 'n')),
                          raw::query_text("define query  ~Q  is select 1")})},
        {"definition without is", raw::DEFINE,
         raw::query_body({raw::integer_value(1), raw::integer_value(2), raw::char_value("c"),
                          raw::query_text("define query  ~Q  select 1")})},
        {"definition with more markers than values", raw::DEFINE,
         raw::query_body({raw::integer_value(1), raw::integer_value(2), raw::char_value("c"),
                          raw::query_text("define query  ~Q  is select  $0= ~V ")})},
        {"transaction data of 5 bytes", raw::Q_BTRAN, "12345"},
        {"transaction data of 80 bytes", raw::Q_BTRAN, std::string(80, '\0')},
    };
    // One session takes all the cases in turn, so anything a bad message left behind would disturb
    // the next one.
    const auto client = session();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client->send(c.type, c.body), 0);
        const raw::Answer answer = client->read_answer(5000);
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        // Fatal, because the next line reads the first error.
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_MALFORMED) << answer.errors[0].text;
        // The session goes on.
        const raw::Answer next = client->query("commit");
        EXPECT_TRUE(next.response && next.errors.empty());
    }
}

TEST_F(RobustnessTest, StatementsThatReachBeyondTheSessionAreRefused)
{
    // Opened first and kept open, to find out afterwards whether the other session's statements
    // had any effect on it. The table is committed so that both sessions can see it.
    const auto other = session();
    ASSERT_TRUE(other->query("create table t (a integer, b varchar(100))").errors.empty());
    ASSERT_TRUE(other->query("commit").errors.empty());
    const auto client = session();
    const char *refused[] = {
        "pragma hard_heap_limit = 100000",
        "pragma soft_heap_limit = 100000",
        "pragma temp_store_directory = '/tmp'",
        "pragma journal_mode = delete",
        "pragma foreign_keys = off",
        "PRAGMA main.user_version",
        "select * from pragma_table_info('t')",
        "attach database 'other.sqlite' as other",
        "detach database main",
        "select load_extension('/tmp/nothing')",
        "select fts3_tokenizer('simple')",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        const raw::Answer answer = client->query(text);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_NOT_ALLOWED) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, "42501");
        // Both wordings are accepted because the subject of the message may be singular or plural.
        EXPECT_TRUE(answer.errors[0].text.ends_with(" is not allowed") ||
                    answer.errors[0].text.ends_with(" are not allowed"))
            << answer.errors[0].text;
    }
    // Nothing of it reached the other session: it still has all the memory
    // it needs, and its tables keep their checks.
    const raw::Answer big = other->query(
        "insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
        "select i, printf('%090d', i) from n");
    EXPECT_TRUE(big.errors.empty()) << big.errors[0].text;
    // 101 characters, one past the declared length, so the column's check must still be in force.
    const raw::Answer too_long = other->query("insert into t values (1, printf('%0101d', 1))");
    ASSERT_EQ(too_long.errors.size(), 1u);
    EXPECT_EQ(too_long.errors[0].local, DBS_ERR_VALUE);
    // Attaching a database can create its file, so its absence shows that the statement was
    // refused before it took effect.
    EXPECT_FALSE(std::filesystem::exists(server().data_directory() / "other.sqlite"));
}

TEST_F(RobustnessTest, InputOutOfPlaceOrPastTheLimitsDropsTheSession)
{
    // One integer past the limit, and then the text, which is itself a value in the body. The same
    // bytes serve as a query and as a definition.
    std::vector<std::string> values(DBS_MAX_VALUES + 1, raw::integer_value(1));
    values.push_back(raw::query_text("commit"));
    const std::string too_many_values = raw::query_body(values);
    std::string too_many_invoked = raw::Bytes().i4(1).i4(0).raw(std::string(64, ' '));
    // The loop includes DBS_MAX_VALUES itself and so adds one value too many.
    for (int i = 0; i <= DBS_MAX_VALUES; ++i)
        too_many_invoked += raw::integer_value(i);
    struct Case {
        const char *name;
        // A function rather than a body, since some cases send in several pieces or leave a
        // message open. The results of the sends are ignored: the server may hang up while a long
        // message is still on its way.
        std::function<void(raw::Client &)> act;
    };
    // Unlike the malformed bodies of the earlier test, these are not answered with an error; the
    // association simply ends. The long bodies go out in pieces of 4096 bytes, so the limits are
    // met across many frames.
    const Case cases[] = {
        {"unknown message type", [](raw::Client &c) { c.send(999, "abcd"); }},
        {"a server's message type", [](raw::Client &c) { c.send(raw::ACCEPT, ""); }},
        {"an error list from the client", [](raw::Client &c) { c.send(raw::ERROR, raw::hex("00000000")); }},
        {"more than 10000 values", [&](raw::Client &c) { c.send_frames(raw::QUERY, too_many_values, 4096); }},
        {"more than 10000 values in a definition",
         [&](raw::Client &c) { c.send_frames(raw::DEFINE, too_many_values, 4096); }},
        {"more than 10000 values in an invocation",
         [&](raw::Client &c) { c.send_frames(raw::INVOKE, too_many_invoked, 4096); }},
        {"rows from the client", [](raw::Client &c) { c.send(raw::TUPLES, raw::hex("01000000")); }},
        {"a query id from the client", [](raw::Client &c) { c.send(raw::QC_ID, std::string(72, ' ')); }},
        {"a message past 16 MB",
         [](raw::Client &c) {
             // One byte past the limit. The content does not matter, because the length alone must
             // end the association.
             c.send_frames(raw::QUERY, std::string(DBS_MAX_MESSAGE + 1, 'x'), 65536);
         }},
        {"another type within a message",
         [](raw::Client &c) {
             // The false leaves the message unfinished, so the server still expects more of the
             // query when the COMMIT arrives.
             c.send(raw::QUERY, raw::hex("02000000"), false);
             c.send(raw::COMMIT, "");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, as every case is expected to end the one it uses.
        const auto client = session();
        c.act(*client);
        EXPECT_TRUE(client->dropped_within(5000));
        expect_served();
    }
}

TEST_F(RobustnessTest, BeforeTheSessionOnlyGcaMdAssocIsTaken)
{
    using raw::Bytes;
    // The same small parameter 100000 times: each one is well formed and only their number is out
    // of bounds.
    std::vector<std::pair<int32_t, std::string>> many(100000, {257, raw::integer_value(0)});
    const std::string hundred_thousand = raw::session_parameters(many);
    struct Case {
        const char *name;
        int32_t type;
        std::string body;
        int32_t refusal;   // the REJECT's local error, 0: dropped without a word
    };
    // Two kinds of ending are told apart. A message of the wrong type, or one with far too many
    // parameters, is dropped in silence, while parameters that cannot be read get a REJECT naming
    // the reason. In the last case the count 0900 claims nine characters and only the two of "db"
    // follow.
    const Case cases[] = {
        {"unknown message type", 999, "", 0},
        {"a query before GCA_MD_ASSOC", raw::QUERY, raw::query_body("commit"), 0},
        {"100000 session parameters", raw::MD_ASSOC, hundred_thousand, 0},
        {"a release", raw::RELEASE, raw::hex("00000000"), 0},
        {"parameter count 2^31-1", raw::MD_ASSOC, Bytes().i4(huge).i4(513).raw(raw::char_value("db")),
         DBS_ERR_SESSION_PARMS},
        {"parameter past the message", raw::MD_ASSOC, Bytes().i4(1).i4(513).i4(20).i4(0).i4(9).raw("db"),
         DBS_ERR_SESSION_PARMS},
        {"database name that is no text", raw::MD_ASSOC,
         raw::session_parameters({{513, raw::integer_value(5)}}), DBS_ERR_SESSION_PARMS},
        {"password that is no text", raw::MD_ASSOC,
         raw::association_parameters("db", {{525, raw::integer_value(5)}}), DBS_ERR_SESSION_PARMS},
        {"varchar count past its value", raw::MD_ASSOC,
         raw::session_parameters({{513, raw::Bytes().value(21, raw::hex("0900") + "db")}}),
         DBS_ERR_SESSION_PARMS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto client = requested();
        // Sent in frames because the list of 100000 parameters is long; the small bodies take the
        // same path.
        ASSERT_EQ(client->send_frames(c.type, c.body, 4096), 0);
        // With a refusal of 0 no answer is read, and the test only waits for the drop. A REJECT
        // does not replace the drop: the connection must close after it too.
        if (c.refusal != 0) {
            const raw::Answer answer = client->read_answer(5000);
            EXPECT_EQ(answer.types, std::vector<int32_t>{raw::REJECT});
            ASSERT_EQ(answer.errors.size(), 1u);
            EXPECT_EQ(answer.errors[0].local, c.refusal);
            EXPECT_EQ(answer.errors[0].sqlstate, DBS_SQLSTATE_REJECT);
        }
        EXPECT_TRUE(client->dropped_within(5000));
        expect_served();
    }
}

TEST_F(RobustnessTest, BrokenFramesDropTheAssociation)
{
    const std::string parameters = raw::association_parameters("db");
    const std::string query = raw::query_body("commit");
    struct Case {
        const char *name;
        std::string bytes;
    };
    // A frame starts with four words: the data length, the type, the flags and a reserved word.
    // Flag 1 marks the last frame of a message and 3 is used for the expedited channel, so 0x101
    // is a last frame with one unknown bit added. The two length cases send a header only and must
    // be refused on the strength of it, without waiting for the data.
    const Case cases[] = {
        {"reserved word not zero", raw::frame(raw::QUERY, query, 1, 7)},
        {"unknown frame flag", raw::frame(raw::QUERY, query, 0x101)},
        {"length past the frame limit", raw::Bytes().i4(GCA_FRAME_MAX_DATA + 1).i4(raw::QUERY).i4(1).i4(0)},
        {"length of 2^31-1", raw::Bytes().i4(huge).i4(raw::QUERY).i4(1).i4(0)},
        {"another type on the expedited channel", raw::frame(raw::QUERY, query, 3)},
        {"the library's own peer-info type", raw::frame(GCA_PEER_INFO_TYPE, raw::peer_info())},
    };
    // Every frame is tried at both stages, twelve rounds in all, each on a socket of its own
    // because the server is to close it.
    for (const bool in_session : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (in_session ? " in a session" : " before GCA_MD_ASSOC"));
            const auto socket = in_session ? raw_session() : raw_requested();
            ASSERT_TRUE(socket->write(c.bytes));
            EXPECT_TRUE(socket->closed_within(5000));
            expect_served();
        }
    }
    // A peer-info frame that breaks its own rules gets no association.
    raw::Socket garbage(server().address());
    // The body ends with a word of 2^31-1 and a single byte after it, so no reading of that word
    // as a length can be satisfied.
    ASSERT_TRUE(garbage.write(raw::frame(GCA_PEER_INFO_TYPE, raw::Bytes().i4(61).i4(1).i4(huge).raw("x").str())));
    EXPECT_TRUE(garbage.closed_within(5000));
    expect_served();
}

TEST_F(RobustnessTest, PeersThatCloseInMidMessageFreeTheirSlots)
{
    const std::string query = raw::query_body("insert into t values (1)");
    // More rounds than the association limit: a slot that leaked would show.
    for (int round = 0; round < DBS_MAX_ASSOCIATIONS + 6; ++round) {
        SCOPED_TRACE(round);
        // The cut inside the header happens before the session exists; the other two happen in an
        // admitted one.
        const auto socket = round % 3 == 0 ? raw_requested() : raw_session();
        const std::string whole = raw::frame(raw::QUERY, query, round % 2 == 0 ? 0 : 1);
        switch (round % 3) {
        case 0:   // inside the frame header
            // Nine of the sixteen header bytes: the length and the type are complete, the flags
            // are not.
            socket->write(whole.substr(0, 9));
            break;
        case 1:   // inside the frame data
            // The header promises five more bytes than ever arrive.
            socket->write(whole.substr(0, whole.size() - 5));
            break;
        default:  // after a frame that is not the message's last
            // Flag 0 says that more frames follow, so this frame is whole but the message stays
            // open when the socket closes.
            socket->write(raw::frame(raw::QUERY, query, 0));
            break;
        }
        socket->close();
    }
    // The clients are kept so that all the associations are open at once. If even one slot had
    // leaked, the last of them could not get in.
    std::vector<std::unique_ptr<raw::Client>> clients;
    for (int i = 0; i < DBS_MAX_ASSOCIATIONS; ++i) {
        auto client = std::make_unique<raw::Client>();
        raw::Answer answer;
        // A closed peer's session may take a moment to notice.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Up to 100 tries with 50 ms between them give the server about five seconds to clear
            // away the closed peers. Only a dropped association is tried again, and with a new
            // client; any other answer ends the loop and is judged below it.
            answer = client->open(server().address(), "db");
            if (!answer.dropped)
                break;
            client = std::make_unique<raw::Client>();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(answer.types, std::vector<int32_t>{raw::ACCEPT}) << "association " << i;
        clients.push_back(std::move(client));
    }
}

// The resident memory of process `pid` in kB (VmRSS), -1 when unknown.
long resident_kb(pid_t pid)
{
    // Linux shows the figure as a line such as "VmRSS:    5120 kB". The six characters of the
    // label are skipped, and std::stol passes over the blanks and stops before the unit, which
    // gives 5120. A process that is gone has no such file, and the result is -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

TEST_F(RobustnessTest, ASessionHoldingAnOpenResultOfAMillionRowsStaysSmall)
{
    auto client = session();
    ASSERT_TRUE(client->query("create table big (a integer not null, b varchar(30), c float)")
                    .errors.empty());
    // Filling takes long in the sanitizer build on a loaded machine: wait
    // for its answer, which must not be taken for the select's.
    ASSERT_EQ(client->send(raw::QUERY,
                           raw::query_body("insert into big select x, 'row ' || x, x * 0.5 from (with recursive "
                                           "n(x) as (select 1 union all select x + 1 from n where x < 1000000) "
                                           "select x from n)")),
              0);
    // Reading this answer in full is what keeps it apart from the answer to the select that
    // follows.
    const raw::Answer filled = client->read_answer(50000);
    ASSERT_TRUE(filled.response.has_value()) << "no answer to the fill";
    ASSERT_TRUE(filled.errors.empty()) << filled.errors[0].text;
    // Measured after the fill, so memory the server keeps from writing the table is part of the
    // baseline and only the open result counts as growth.
    const long idle = resident_kb(server().pid());
    ASSERT_GT(idle, 0);

    // The client reads the description only: the server waits with its rows.
    ASSERT_EQ(client->send(raw::QUERY, raw::query_body("select a, b, c from big")), 0);
    EXPECT_EQ(client->read().type, raw::TDESCR);
    // Gives the server time to produce as many rows as it is going to before it has to wait for
    // the client.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The whole result is about 46 MB, so a server that collected it before sending would go well
    // past the 16 MB allowed on the next line.
    const long holding = resident_kb(server().pid());
    EXPECT_LT(holding - idle, 16 * 1024) << "idle " << idle << " kB, holding " << holding << " kB";

    // Reads on from where the client stopped; the result must arrive complete after the pause.
    const raw::Answer rest = client->read_answer(50000);
    ASSERT_TRUE(rest.response);
    EXPECT_EQ(rest.response->row_count, 1000000);
    // Each row takes 46 bytes. The integer is not null and needs just 4; the varchar takes a
    // 2-byte count, 30 characters and a null byte; the float takes 8 bytes and a null byte.
    EXPECT_EQ(rest.rows.size(), 1000000u * (4 + 33 + 9));
}

// A longer handshake time-out, which leaves room for a loaded machine
// between being served and the drops.
class LongHandshakeTest : public RobustnessTest {
protected:
    // The tests derive their bounds from this value, so changing it moves them along.
    static constexpr int handshake_ms = 8000;
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.handshake_timeout_ms = handshake_ms;
        return options;
    }
};

TEST_F(LongHandshakeTest, PeersThatStallBeforeTheSessionAreDroppedWhileOthersAreServed)
{
    // Taken before either peer connects, so the time measured at the end covers their whole stay.
    const auto start = Clock::now();
    // The two peers stall at different points, one before sending anything and one after its
    // request was accepted, and the time-out has to cover both.
    raw::Socket silent(server().address());   // no peer info
    ASSERT_TRUE(silent.connected());
    const auto no_md_assoc = requested();      // REQUEST, then nothing
    // Neither holds up anyone else: being served takes far less than the
    // time-out the two stalled peers wait for.
    expect_served();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(handshake_ms / 2));

    EXPECT_TRUE(no_md_assoc->dropped_within(handshake_ms + 5000));
    // This peer connected first, so its time-out should be over by now and a short further wait is
    // enough.
    EXPECT_TRUE(silent.closed_within(5000));
    // Checks that the peers were not simply dropped at once. The 500 ms allow for the two sides
    // measuring from slightly different moments.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(handshake_ms - 500));
    expect_served();
}

TEST_F(LongHandshakeTest, SilentPeersKeepNoOneOut)
{
    // The median of three clients, each admitted and served, while the
    // silent peers wait out their time-out; a loaded machine may blur one
    // measurement, a silent peer that holds others up shows in every one.
    const auto served_in_time = [this] {
        Clock::duration median{};
        for (int measurement = 0; measurement < 3; ++measurement) {
            std::vector<Clock::duration> times;
            for (int i = 0; i < 3; ++i) {
                const auto start = Clock::now();
                expect_served();
                times.push_back(Clock::now() - start);
            }
            std::sort(times.begin(), times.end());
            median = times[1];
            if (median < std::chrono::milliseconds(250))
                break;
        }
        EXPECT_LT(median, std::chrono::milliseconds(250));
    };
    {
        // As many silent connections as there may be associations: if each of them took a slot,
        // nobody else would be served. The inner block closes them before the second half begins.
        std::vector<std::unique_ptr<raw::Socket>> silent;
        for (int i = 0; i < DBS_MAX_ASSOCIATIONS; ++i) {
            silent.push_back(std::make_unique<raw::Socket>(server().address()));
            ASSERT_TRUE(silent.back()->connected());
        }
        served_in_time();
    }
    {
        // Peers that stop after REQUEST hold no session slot.
        std::vector<std::unique_ptr<raw::Client>> stopped;
        // These peers have come further, since requested() returns only after an ACCEPT. They fill
        // the number of associations as well and still must not use any up.
        for (int i = 0; i < DBS_MAX_ASSOCIATIONS; ++i)
            stopped.push_back(requested());
        served_in_time();
    }
}

// The handshakes are all open at once while the first of them has not
// timed out yet.
TEST_F(LongHandshakeTest, HandshakesPastTheirLimitAreRefusedAtOnce)
{
    // Held in the vector because a client that went out of scope would end its handshake and make
    // room.
    std::vector<std::unique_ptr<raw::Client>> stopped;
    for (int i = 0; i < DBS_MAX_HANDSHAKES; ++i)
        stopped.push_back(requested());
    raw::Client one_more;
    // The refusal is the result of the request itself, so no waiting for a time-out is involved.
    EXPECT_EQ(one_more.request(server().address()), GC_REFUSED);
    // Their handshakes end with their time-out; then clients get in again.
    for (const auto &client : stopped)
        EXPECT_TRUE(client->dropped_within(handshake_ms + 5000));
    // The drops have been seen on the client side by now; this lets go of the clients before a new
    // one tries.
    stopped.clear();
    expect_served();
}

TEST_F(RobustnessTest, WritersTakeTheirTurnsWithoutSerializationFailures)
{
    {
        // The inner block ends this session before the writers start, so it takes no part in their
        // turns.
        const auto client = session();
        ASSERT_TRUE(client->query("create table w (writer integer, n integer)").errors.empty());
        ASSERT_TRUE(client->query("commit").errors.empty());
    }
    // Each writer commits as many transactions; they begin together, once
    // every session is open.
    constexpr int writers = 4;
    constexpr int transactions = 100;
    // Each thread writes only its own element of the two vectors and the main thread reads them
    // after the joins, so no lock is needed.
    std::vector<int> committed(writers, 0);
    std::vector<std::vector<std::string>> failures(writers);
    std::vector<std::thread> threads;
    // Holds every writer until all four sessions are open, so that they really compete. A thread
    // must arrive here before it can return, or the others would wait for ever; session() does not
    // abort on failure, so each one does arrive.
    std::latch opened(writers);
    for (int writer = 0; writer < writers; ++writer)
        threads.emplace_back([&, writer] {
            const auto client = session();
            opened.arrive_and_wait();
            while (committed[writer] < transactions) {
                // Each statement waits for its answer, and the insert and its commit make one
                // transaction. The writer turn has to pass on at the commit for the others to get
                // on.
                for (const std::string &text : {"insert into w values (" + std::to_string(writer) + ", " +
                                                   std::to_string(committed[writer]) + ")",
                                               std::string("commit")}) {
                    const raw::Answer answer = client->query(text);
                    if (!answer.response || !answer.errors.empty()) {
                        // Noted here and reported after the join, so the message can name the
                        // writer. The thread gives up at its first failure.
                        failures[writer].push_back(answer.errors.empty() ? "no answer" : answer.errors[0].text);
                        return;
                    }
                }
                // Reached only after the commit has been answered without an error, so the count
                // is of finished transactions.
                ++committed[writer];
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int writer = 0; writer < writers; ++writer) {
        // front() is evaluated only when the check fails, that is, when the list has an entry.
        EXPECT_TRUE(failures[writer].empty()) << "writer " << writer << ": " << failures[writer].front();
        EXPECT_EQ(committed[writer], transactions) << "writer " << writer;
    }
}

// The same over a Unix socket, whose small buffers a peer that does not
// read fills quickly.
class UnixSocketRobustnessTest : public RobustnessTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        // The inherited helpers connect through server().address(), so they work over the socket
        // unchanged.
        options.listen = (scratch() / "socket").string();
        return options;
    }
};

TEST_F(UnixSocketRobustnessTest, PeersThatStallInASessionAreDroppedAfterTheLimit)
{
    // One peer stops within a message.
    const auto start = Clock::now();
    const auto halfway = session();
    // The false marks the frame as not the last, so the server is left waiting for the rest of the
    // query.
    ASSERT_EQ(halfway->send(raw::QUERY, raw::hex("02000000"), false), 0);

    // The other sends interrupts and never reads their acknowledgements:
    // far more than the socket holds, so the server's send must wait.
    const auto deaf = raw_session();
    std::string backlog;
    // Each interrupt is a 16-byte header and 4 bytes of data, so the backlog is 400000 bytes. They
    // go on the expedited channel, flag 3.
    for (int i = 0; i < 20000; ++i)
        backlog += raw::frame(raw::ATTENTION, raw::hex("00000000"), 3);
    auto last_progress = Clock::now();
    // Writes until nothing more has been taken for a whole second. That is the sign that the
    // server no longer reads, because it is held up in sending its acknowledgements.
    while (!backlog.empty() && Clock::now() - last_progress < std::chrono::seconds(1)) {
        const size_t taken = deaf->write_some(backlog);
        if (taken > 0) {
            // Only part of the backlog may have been accepted, even part of a frame, so the rest
            // must go on from exactly that byte.
            backlog.erase(0, taken);
            last_progress = Clock::now();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const auto filled = Clock::now();
    // With both peers stalled, a new client must still be served.
    expect_served();

    const auto hung_up = [&deaf] {
        // Looks for the hang-up without reading, because reading would take in the
        // acknowledgements and free the server's send. The zero time-out makes poll return at
        // once; POLLHUP and POLLERR are reported even though they were not asked for.
        pollfd entry{deaf->fd(), POLLRDHUP, 0};
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    };
    // Each holds the time at which the drop was first seen, and stays empty if it never was.
    std::optional<Clock::time_point> deaf_dropped, halfway_dropped;
    const auto deadline = start + std::chrono::milliseconds(DBS_STALL_MS + 15000);
    // Watches both peers by turns. The 200 ms wait and the 100 ms sleep make the times noted late
    // by a few hundred milliseconds at most, which cannot make a drop look too early.
    while ((!deaf_dropped || !halfway_dropped) && Clock::now() < deadline) {
        if (!deaf_dropped && hung_up())
            deaf_dropped = Clock::now();
        if (!halfway_dropped && halfway->dropped_within(200))
            halfway_dropped = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Fatal, as the lines below read the two times.
    ASSERT_TRUE(halfway_dropped);
    ASSERT_TRUE(deaf_dropped);
    // The server must not give up before its limit; the 500 ms allow for clocks started at
    // slightly different moments.
    EXPECT_GE(*halfway_dropped - start, std::chrono::milliseconds(DBS_STALL_MS - 500));
    // The server's send began to wait some time before the filling ended.
    EXPECT_GE(*deaf_dropped - filled, std::chrono::milliseconds(DBS_STALL_MS / 2));
    expect_served();
}

// Random changes to valid messages, from a fixed seed, in a bounded run.
class MutationTest : public RobustnessTest {
protected:
    // Makes one kind of change per call, chosen evenly from four. The result may still be valid,
    // for instance when a byte is replaced by its own value, so the tests accept any answer and
    // not just errors.
    std::string mutate(std::string bytes)
    {
        // A remainder by zero is undefined, so an empty string gives position 0. The other
        // branches can then take an empty message as it is.
        const auto pick = [this](size_t bound) { return bound == 0 ? 0 : random_() % bound; };
        switch (random_() % 4) {
        case 0:   // a few bytes changed
            for (size_t n = 1 + pick(3); n > 0 && !bytes.empty(); --n)
                bytes[pick(bytes.size())] = static_cast<char>(random_());
            break;
        case 1:   // cut short
            // The new length is below the old one, so at least one byte goes unless the message
            // was empty.
            bytes.resize(pick(bytes.size()));
            break;
        case 2: { // a word set to an edge value
            // Limits of a signed word and small values that are likely to matter as a length or
            // count, and then 51, 30 and 21, which the messages in these tests use as datatypes.
            constexpr int64_t edges[] = {0, -1, 1, huge, -huge - 1, 0x10000, 51, 30, 21};
            if (bytes.size() >= 4) {
                // Keeps to multiples of four, where the leading words of these messages lie. Ten
                // bytes hold two whole words, so the place is 0 or 4.
                const size_t at = pick(bytes.size() / 4) * 4;
                const std::string word = raw::Bytes().i4(edges[pick(std::size(edges))]);
                bytes.replace(at, 4, word);
            }
            break;
        }
        default:  // bytes put in
            // Puts in one to eight copies of a single byte, at any place including the end, which
            // shifts all the words behind it.
            bytes.insert(pick(bytes.size() + 1), std::string(1 + pick(8), static_cast<char>(random_())));
            break;
        }
        return bytes;
    }

    // Googletest makes a new fixture for each test, so each one starts from this seed and repeats
    // the same changes on every run. An added call to random_() or a changed message shifts every
    // later mutation.
    std::mt19937 random_{20240611};
};

TEST_F(MutationTest, MutatedMessagesGetAnAnswerOrADrop)
{
    const std::vector<std::string> associations = {
        raw::association_parameters("db"),
        raw::association_parameters("db", {{516, raw::char_value("someone")},
                                           {525, raw::varchar_value("pw")},
                                           {526, raw::char_value("-f8x12")},
                                           {518, raw::char_value("n")}}),
    };
    // Each round needs a client of its own, because the parameters are sent once, at the start of
    // an association. The two messages take turns.
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto client = requested();
        ASSERT_EQ(client->send(raw::MD_ASSOC, mutate(associations[round % associations.size()])), 0);
        const raw::Answer answer = client->read_answer(5000);
        // Silence is the failure looked for: the server must either answer or hang up.
        ASSERT_FALSE(answer.timed_out);
        // Some changes leave the parameters acceptable. Such a session must then be a working one
        // and answer a statement.
        if (!answer.dropped && answer.types.back() == raw::ACCEPT) {
            const raw::Answer next = client->query("commit");
            EXPECT_TRUE(next.response);
        }
    }

    // The third message splits its text over two values of type 51, with the closing NUL in the
    // second only, and puts the other values around them, so changes also reach the joining of
    // texts.
    const std::vector<std::string> queries = {
        raw::query_body("create table if not exists m (a, b, c)"),
        raw::query_body("insert into m values ( ~V , ~V , ~V )",
                        {raw::integer_value(-7, 2), raw::varchar_value("text"), raw::null_value(30, 4)}),
        raw::query_body({raw::float_value(2.5), raw::Bytes().value(51, "update m set b = ~V "),
                         raw::Bytes().value(51, std::string(" where a = ~V ") + '\0'),
                         raw::char_value("x")}),
        raw::query_body("delete from m where a = ~V ", {raw::integer_value(3, 1)}),
        raw::query_body("set autocommit on"),
    };
    // Kept from round to round, so harm done by one message can show in the answer to a later one.
    // It is replaced only after a drop.
    auto client = session();
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(client->send(raw::QUERY, mutate(queries[round % queries.size()])), 0);
        const raw::Answer answer = client->read_answer(5000);
        ASSERT_FALSE(answer.timed_out);
        if (answer.dropped)
            client = session();
        else
            EXPECT_TRUE(answer.response);
    }
    expect_served();
}

TEST_F(MutationTest, MutatedSelectsDefinitionsAndInvocationsGetAnAnswerOrADrop)
{
    // Padded to 64 characters by hand, since it is used both as a value in the definition and as
    // the end of the 72-byte id in the invocation.
    const std::string name = "m" + std::string(63, ' ');
    const std::string define = raw::query_body(
        {raw::integer_value(1), raw::integer_value(2), raw::char_value(name), raw::integer_value(5),
         raw::query_text("define query  ~Q  is select a, b from m where a =  $0= ~V ")});
    // The first definition of an association gets the numbers 1 and 0, so this id can be written
    // down in advance. The definition's own numbers, 1 and 2, do not appear in it.
    const std::string invoke = raw::Bytes().i4(1).i4(0).raw(name)
        .value(-30, raw::Bytes().i4(5).i1(0).str()).str();
    struct Message {
        int32_t type;
        std::string body;
    };
    // A mutated definition may replace the kept one, after which the unchanged id is unknown. That
    // too is answered with a response, so the check in the loop holds either way.
    const std::vector<Message> messages = {
        {raw::QUERY, raw::query_body("select a, b, c from m where a = ~V ", {raw::integer_value(-7, 2)})},
        {raw::QUERY, raw::query_body({raw::query_text("select * from m order by a")}, 2, 0x2)},
        {raw::DEFINE, define},
        {raw::INVOKE, invoke},
        {raw::Q_BTRAN, raw::Bytes().i4(11).i4(22).raw("?" + std::string(63, '\0')).i4(33)},
    };
    // A session with rows to select and the definition the invocation names.
    const auto fresh = [this, &define] {
        auto client = session();
        for (const char *text : {"create table if not exists m (a, b, c)",
                                 "insert into m values (5, 'five', 5.5), (-7, x'00ff', null)", "commit"})
            EXPECT_TRUE(client->query(text).errors.empty()) << text;
        // Sent unchanged and checked, so the invocations start from an id that the server knows.
        EXPECT_EQ(client->send(raw::DEFINE, define), 0);
        EXPECT_EQ(client->read_answer().types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE}));
        return client;
    };
    auto client = fresh();
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        const Message &message = messages[round % messages.size()];
        ASSERT_EQ(client->send(message.type, mutate(message.body)), 0);
        const raw::Answer answer = client->read_answer(5000);
        ASSERT_FALSE(answer.timed_out);
        // A drop is allowed, but the next message needs a session with the definition in place,
        // which a plain session() would not have.
        if (answer.dropped)
            client = fresh();
        else
            EXPECT_TRUE(answer.response);
    }
    expect_served();
}

}  // namespace
