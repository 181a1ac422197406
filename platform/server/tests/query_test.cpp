// Statements: responses byte for byte, row counts and the no-transaction
// bit through a session's transactions, host values bound by marker order,
// error elements with their local numbers and SQLSTATEs, interrupts, and
// what the database file holds afterwards (read with SQLite).
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using dbserver_testing::ServerOptions;
using dbserver_testing::ServerTest;

// A status is compared as a whole word in most of these tests, so a bit that is set in addition
// fails them as surely as one that is missing. After a write, status 0 therefore says that a
// transaction is still open.
constexpr int32_t no_transaction = 0x80;
// Expected of an insert that took no row: its status is 0x10 without 0x80, so even a statement
// that changed nothing has left a transaction open.
constexpr int32_t no_rows = 0x10;

// A session on database "db" of the fixture's server.
class QueryTest : public ServerTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up comes first, because the client needs the address of its
        // server. The session is then open in every test, outside any explicit transaction and
        // with autocommit not yet set.
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // Reads the database file itself, not through the session, so uncommitted work does not show.
    // Tests therefore commit before they look for a row, or look without committing to prove that
    // it is not there.
    std::vector<std::string> rows(const std::string &sql) { return raw::rows_of(server().database_file("db"), sql); }
    // A statement that must succeed; its response.
    raw::Response ok(std::string_view text, const std::vector<std::string> &values = {})
    {
        const raw::Answer answer = client_.query(text, values);
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. The
        // text of the first error is read only when there is one, as the message is built from the
        // same condition.
        EXPECT_TRUE(answer.errors.empty()) << text << ": " << (answer.errors.empty() ? "" : answer.errors[0].text);
        EXPECT_TRUE(answer.response) << text;
        // With no response the caller gets -1 and -99 instead of an empty optional to read, so its
        // own comparison can still run and report beside the failure above.
        return answer.response.value_or(raw::Response{-1, -99});
    }
    // For requests that are not query text. Commit, abort and rollback messages go with the empty
    // default body; the answer is read to its end, so the next request starts on a clear channel.
    raw::Answer message(int32_t type, std::string_view body = {})
    {
        EXPECT_EQ(client_.send(type, body), 0);
        return client_.read_answer();
    }

    raw::Client client_;
};

TEST_F(QueryTest, CreateInsertAndCommitAnswerWithExactResponses)
{
    // With the three words before it, 12 bytes, a response is 56 bytes long. Comparing the whole
    // body also demands that these 44 stay zero.
    const std::string tail(44, '\0');   // stamps, cost, error words and logical key
    // gca_rid 0, gca_rqstatus, gca_rowcount.
    const std::string created = raw::hex("00000000 00000000 ffffffff") + tail;
    const std::string inserted = raw::hex("00000000 00000000 01000000") + tail;
    // Words are little-endian: 80000000 is 0x80, the no-transaction bit, and ffffffff is -1, the
    // row count of a statement that counts no rows. The insert's 01000000 is one row.
    const std::string committed = raw::hex("00000000 80000000 ffffffff") + tail;

    // Sent and read as single messages instead of through query(), because the comparison needs
    // the body's raw bytes and not its parsed fields.
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("create table t (a integer)")), 0);
    raw::Message response = client_.read();
    EXPECT_EQ(response.type, raw::RESPONSE);
    EXPECT_EQ(response.body, created);

    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("insert into t values (7)")), 0);
    response = client_.read();
    EXPECT_EQ(response.type, raw::RESPONSE);
    EXPECT_EQ(response.body, inserted);
    // Not committed yet: another reader does not even see the table.
    EXPECT_EQ(rows("select count(*) from sqlite_master where name = 't'"), std::vector<std::string>{"0"});

    ASSERT_EQ(client_.send(raw::COMMIT, ""), 0);
    response = client_.read();
    EXPECT_EQ(response.type, raw::RESPONSE);
    EXPECT_EQ(response.body, committed);
    EXPECT_EQ(rows("select a from t"), std::vector<std::string>{"7"});
}

TEST_F(QueryTest, TheNoTransactionBitFollowsTheTransaction)
{
    // One step and what its response must hold. The steps share one session, so each starts from
    // the transaction and autocommit state left by those before it, and their order matters.
    struct Step {
        int32_t type;             // raw::QUERY with the text, or a message type
        const char *text;
        int32_t row_count;
        int32_t status;
    };
    // Of the inserts, 1 is committed, 2 is rolled back and 3 is kept by autocommit. That is why
    // the update and the first delete each count two rows; both are undone, as is the delete of 3,
    // and 1 and 3 are left at the end. With autocommit on, even a successful insert answers with
    // 0x80, since its transaction has already ended.
    const Step steps[] = {
        {raw::QUERY, "create table t (a integer)", -1, 0},
        {raw::QUERY, "insert into t values (1)", 1, 0},
        {raw::COMMIT, "", -1, no_transaction},
        {raw::QUERY, "commit", -1, no_transaction},
        {raw::QUERY, "insert into t values (2)", 1, 0},
        {raw::QUERY, "ROLLBACK WORK", -1, no_transaction},
        {raw::QUERY, "set autocommit on", -1, no_transaction},
        {raw::QUERY, "insert into t values (3)", 1, no_transaction},
        {raw::QUERY, "set lockmode session where readlock = nolock", -1, no_transaction},
        {raw::QUERY, "set autocommit off", -1, no_transaction},
        {raw::QUERY, "update t set a = a + 10", 2, 0},
        {raw::ABORT, "", -1, no_transaction},
        {raw::QUERY, "delete from t where a > 0", 2, 0},
        {raw::ROLLBACK, "", -1, no_transaction},
        {raw::QUERY, "with d(x) as (select 3) delete from t where a in (select x from d)", 1, 0},
        {raw::QUERY, "rollback", -1, no_transaction},
        {raw::QUERY, "insert into t select a from t where 0", 0, no_rows},
        {raw::QUERY, "drop table if exists absent", -1, 0},
        {raw::QUERY, "commit work;", -1, no_transaction},
        {raw::QUERY, "set session authorization x", -1, no_transaction},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.text) + " / type " + std::to_string(step.type));
        // The text of a step that is not a query is empty and serves the trace alone; its type is
        // the whole request.
        const raw::Answer answer = step.type == raw::QUERY ? client_.query(step.text) : message(step.type);
        EXPECT_TRUE(answer.errors.empty());
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->row_count, step.row_count);
        EXPECT_EQ(answer.response->status, step.status);
    }
    EXPECT_EQ(rows("select a from t order by a"), (std::vector<std::string>{"1", "3"}));
}

TEST_F(QueryTest, AFailedStatementEndsOnlyTheTransactionItOpened)
{
    // Table and commit come first so that the failing insert below is the first statement of its
    // transaction. The primary key supplies the later failure.
    ok("create table t (a integer primary key)");
    ok("commit");
    // Failing first statement of a transaction: nothing stays open.
    raw::Answer answer = client_.query("insert into nosuch values (1)");
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->status, no_transaction);
    EXPECT_EQ(answer.response->row_count, -1);
    // Failing later statement: the transaction and its work stay.
    EXPECT_EQ(ok("insert into t values (1)").status, 0);
    // Breaks the primary key inside a transaction that already holds row 1. Status 0 says that the
    // transaction outlived the error, and the commit after it must still store that row.
    answer = client_.query("insert into t values (1)");
    ASSERT_EQ(answer.errors.size(), 1u);
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->status, 0);
    EXPECT_EQ(ok("commit").status, no_transaction);
    EXPECT_EQ(rows("select a from t"), std::vector<std::string>{"1"});
}

TEST_F(QueryTest, ADeleteNamesItsRowsByACorrelationName)
{
    ok("create table t (a integer, b integer)");
    ok("insert into t values (1, 1)");
    ok("insert into t values (2, 1)");
    // SQLite's own DELETE takes an alias only after AS, so this form works only if the server
    // handles the bare name itself. The next two cover a qualified table with AS and no alias at
    // all; both match no row and must count 0, not -1.
    EXPECT_EQ(ok("delete from t r where r.a = 1").row_count, 1);
    EXPECT_EQ(ok("delete from main.t as r where r.a = 5").row_count, 0);
    EXPECT_EQ(ok("delete from t where a = 5").row_count, 0);
    ok("commit");
    EXPECT_EQ(rows("select a from t"), std::vector<std::string>{"2"});
}

TEST_F(QueryTest, HostValuesAreBoundByTheirDatatype)
{
    // The value is a host value as it goes over the wire; typeof shows which SQLite type it was
    // bound as, and quote shows its exact content, such as the trailing blank of 'abc '.
    struct Case {
        std::string value;
        const char *stored;   // typeof and quote of the stored value
    };
    const Case cases[] = {
        {raw::integer_value(-5, 1), "integer|-5"},
        {raw::integer_value(-300, 2), "integer|-300"},
        {raw::integer_value(-70000, 4), "integer|-70000"},
        {raw::integer_value(2147483647, 4), "integer|2147483647"},
        {raw::float_value(1.5, 4), "real|1.5"},
        {raw::float_value(-2.25, 8), "real|-2.25"},
        {raw::char_value("abc "), "text|'abc '"},
        {raw::Bytes().value(32, "xyz"), "text|'xyz'"},
        {raw::varchar_value("hello"), "text|'hello'"},
        {raw::varchar_value("long text", 37), "text|'long text'"},
        {raw::varchar_value(""), "text|''"},
        // Nullable values end with their null byte.
        {raw::null_value(30, 4), "null|NULL"},
        {raw::null_value(21, 6), "null|NULL"},
        {raw::Bytes().value(-30, raw::hex("07000000 00")), "integer|7"},
        // A described nullable char: -21, count, the characters, the null byte.
        {raw::Bytes().value(-21, raw::hex("0200") + "ab" + raw::hex("00")), "text|'ab'"},
    };
    // Column a is declared without a type, so SQLite applies no conversion and typeof reports what
    // was bound. The column n is the key by which each case finds its own row again.
    ok("create table v (n integer, a)");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // n is raised here and used again in the read below, so both name the same row. The commit
        // between them is needed because rows() sees committed work alone.
        ok("insert into v values ( ~V , ~V )", {raw::integer_value(++n), c.value});
        EXPECT_EQ(ok("commit").status, no_transaction);
        EXPECT_EQ(rows("select typeof(a), quote(a) from v where n = " + std::to_string(n)),
                  std::vector<std::string>{c.stored});
    }
}

TEST_F(QueryTest, MarkersPairWithValuesByOrderOutsideQuotes)
{
    // Untyped columns again, so the three values come back unchanged.
    ok("create table m (a, b, c)");
    // Values may come before the text piece holding their marker; pieces
    // after the NUL are not text. Markers inside quotes stay as they are.
    const std::string body = raw::query_body({
        raw::varchar_value("first"),
        raw::Bytes().value(51, "insert into m values ( ~V , ' ~V '"),
        raw::integer_value(2),
        raw::Bytes().value(51, std::string(" || \" ~V \" || ' ~V ', ~V )") + '\0'),
        raw::Bytes().value(51, " ~V ignored"),
    });
    ASSERT_EQ(client_.send(raw::QUERY, body), 0);
    const raw::Answer answer = client_.read_answer();
    // The double-quoted " ~V " is an identifier here, which SQLite reads
    // as a string when no such column exists.
    ASSERT_TRUE(answer.errors.empty()) << answer.errors[0].text;
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->row_count, 1);
    ok("commit");
    EXPECT_EQ(rows("select a, b, c from m"), std::vector<std::string>{"first| ~V  ~V  ~V |2"});
}

TEST_F(QueryTest, ErrorsCarryTheirLocalNumberSqlstateAndOneText)
{
    // Each constraint feeds one kind of error below. 'toolong' has 7 characters: it fits
    // varchar(10) but fails the check for fewer than 5, so the check is what refuses it.
    ok("create table t (a integer primary key, b varchar(10) not null check (length(b) < 5))");
    ok("insert into t values (1, 'x')");
    // Leaves no transaction open, so each failing case is the first statement of its own
    // transaction and its response must carry the no-transaction bit.
    ok("commit");
    struct Case {
        std::string text;
        std::vector<std::string> values;
        int32_t local;
        const char *sqlstate;
    };
    // The host-value cases differ in where they go wrong. An integer of 3 bytes, a float of 3
    // bytes, a count of 9 before 3 characters and a nullable integer without its null byte are bad
    // values; an 8-byte integer and datatype 14 are not supported. A null for b is a good value
    // that breaks NOT NULL. A bare ? and markers and values that differ in number make the request
    // malformed.
    const Case cases[] = {
        {"creat table x (a integer)", {}, DBS_ERR_SYNTAX, "42000"},
        {"create table t (a integer)", {}, DBS_ERR_SYNTAX, "42000"},
        {"insert into t values (1, 'x'); insert into t values (2, 'y')", {}, DBS_ERR_SYNTAX, "42000"},
        {"   ", {}, DBS_ERR_SYNTAX, "42000"},
        {"set autocommit maybe", {}, DBS_ERR_SYNTAX, "42000"},
        {"insert into nosuch values (1)", {}, DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"insert into t (zzz) values (1)", {}, DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"update t set zzz = 1", {}, DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"insert into t values (1, 'y')", {}, DBS_ERR_UNIQUE, "23505"},
        {"insert into t values (2, null)", {}, DBS_ERR_NOT_NULL, "23502"},
        {"insert into t values (3, ~V )", {raw::null_value(20, 1)}, DBS_ERR_NOT_NULL, "23502"},
        {"insert into t values (4, 'toolong')", {}, DBS_ERR_CONSTRAINT, "23000"},
        {"insert into t values ('text', 'x')", {}, DBS_ERR_VALUE, "22000"},
        {"create table x (a text)", {}, DBS_ERR_NOT_SUPPORTED, "0A000"},
        {"insert into t values (5, 'x') returning a", {}, DBS_ERR_NOT_SUPPORTED, "0A000"},
        {"attach database 'other.sqlite' as other", {}, DBS_ERR_NOT_ALLOWED, "42501"},
        {"insert into t values (6, ~V )", {raw::integer_value(1, 8)}, DBS_ERR_NOT_SUPPORTED, "0A000"},
        {"insert into t values (6, ~V )", {raw::Bytes().value(14, std::string(1, '\0'))},
         DBS_ERR_NOT_SUPPORTED, "0A000"},
        {"insert into t values (6, ~V )", {raw::integer_value(1, 3)}, DBS_ERR_VALUE, "22000"},
        {"insert into t values (6, ~V )", {raw::Bytes().value(31, "abc")},
         DBS_ERR_VALUE, "22000"},
        {"insert into t values (6, ~V )", {raw::Bytes().value(21, raw::hex("0900") + "abc")},
         DBS_ERR_VALUE, "22000"},
        {"insert into t values (6, ~V )", {raw::Bytes().value(-30, "")}, DBS_ERR_VALUE, "22000"},
        {"insert into t values (6, ?)", {}, DBS_ERR_MALFORMED, "42000"},
        {"insert into t values ( ~V , ~V )", {raw::integer_value(6)}, DBS_ERR_MALFORMED, "42000"},
        {"insert into t values (6, 'x')", {raw::integer_value(6)}, DBS_ERR_MALFORMED, "42000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const raw::Answer answer = client_.query(c.text, c.values);
        // Order counts as well as content: one error message, then the response that ends the
        // answer.
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, c.sqlstate);
        EXPECT_EQ(answer.errors[0].parameters, 1);
        // The text begins with the message code of its local error.
        char code[16];
        // Four hexadecimal digits at least: local error 2500 gives "E_DS09C4 ". Even eight digits
        // would need 14 bytes with the terminating NUL, so 16 are enough.
        std::snprintf(code, sizeof code, "E_DS%04X ", static_cast<unsigned>(c.local));
        EXPECT_TRUE(answer.errors[0].text.starts_with(code)) << answer.errors[0].text;
        // Something must follow the code; the prefix alone is no error text.
        EXPECT_GT(answer.errors[0].text.size(), std::strlen(code));
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->row_count, -1);
        EXPECT_EQ(answer.response->status, no_transaction);
    }
    EXPECT_FALSE(std::filesystem::exists(server().data_directory() / "other.sqlite"));
    // None of the cases left a trace. Had the text with two statements been run in part, or the
    // second one alone, a further row such as 2|y could show here.
    EXPECT_EQ(rows("select a, b from t"), std::vector<std::string>{"1|x"});
}

TEST_F(QueryTest, AnErrorMessageIsOneElementByteForByte)
{
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("creat table x (a integer)")), 0);
    const raw::Message error = client_.read();
    EXPECT_EQ(error.type, raw::ERROR);
    const std::string text = "E_DS09C4 near \"creat\": syntax error";
    // "42000" encodes as 4 << 24 | 2 << 18; local error 2500 is 0x9c4.
    EXPECT_EQ(error.body, raw::hex("01000000 00000804 00000000 00000000 00000000 c4090000 01000000"
                                   "14000000 00000000 23000000") +
                              text);
    // The response is read as a message of its own, which shows that the error message held
    // nothing more than its one element.
    EXPECT_EQ(client_.read().type, raw::RESPONSE);
}

TEST_F(QueryTest, AnErrorTextIsCutAtItsLimit)
{
    // SQLite's message repeats the unknown word, so 3000 characters carry the text past the limit.
    // The limit covers the whole text including its code, and what is lost is the end: the
    // beginning must still read as usual.
    const raw::Answer answer = client_.query("create table t (a integer) " + std::string(3000, 'x'));
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].text.size(), static_cast<size_t>(DBS_MAX_ERROR_TEXT));
    EXPECT_TRUE(answer.errors[0].text.starts_with("E_DS09C4 unknown table option: xxx"));
}

TEST_F(QueryTest, BelowLevel60AnElementCarriesTheGenericError)
{
    raw::Client old;
    // The opening is written out step by step because the level, 50 here, is given with the
    // request. The association parameters may follow only once the request has been accepted, and
    // a second accept ends the exchange.
    ASSERT_EQ(old.request(server().address(), "tester", nullptr, 50), 0);
    ASSERT_EQ(old.read().type, raw::ACCEPT);
    ASSERT_EQ(old.send(raw::MD_ASSOC, raw::association_parameters("db")), 0);
    ASSERT_EQ(old.read().type, raw::ACCEPT);
    const raw::Answer answer = old.query("creat table x (a integer)");
    ASSERT_EQ(answer.errors.size(), 1u);
    // The element's first field holds the generic error at this level, where the byte-for-byte
    // test above finds the encoded SQLSTATE. The local number is the same at both levels.
    EXPECT_EQ(answer.errors[0].first, 31000);   // the generic error of class 42
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_SYNTAX);
}

TEST_F(QueryTest, VacuumIntoAnotherFileIsRefused)
{
    // An error alone would not prove the refusal, since the statement could fail after making its
    // target. The test therefore also demands that no file appeared.
    const std::filesystem::path target = server().data_directory() / "copy.sqlite";
    const raw::Answer answer = client_.query("vacuum into '" + target.string() + "'");
    EXPECT_EQ(answer.errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(QueryTest, OnlySqlAndDralAreTaken)
{
    constexpr int32_t other_language = 3;
    // The language is the second argument of query_body. The refusal concerns the language and not
    // the text, hence "not supported" where a syntax error could be expected, and a response still
    // ends the answer.
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body({raw::query_text("retrieve (x = 1)")}, other_language)), 0);
    const raw::Answer answer = client_.read_answer();
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_NOT_SUPPORTED);
    EXPECT_EQ(answer.errors[0].sqlstate, "0A000");
    EXPECT_TRUE(answer.response);
}

TEST_F(QueryTest, OtherClientMessagesAreNotSupportedButKeepTheSession)
{
    constexpr int32_t fetch_with_count = 48;   // GCA1_FETCH: above the agreed level
    // The refused message has a body of 76 bytes. It must be consumed whole, or its remains would
    // be taken for the start of the next request and the session could not go on below.
    const raw::Answer fetch = message(fetch_with_count, std::string(76, '\0'));
    EXPECT_EQ(fetch.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
    ASSERT_EQ(fetch.errors.size(), 1u);
    EXPECT_EQ(fetch.errors[0].local, DBS_ERR_NOT_SUPPORTED);
    // A GCA_MD_ASSOC in the session (protect) is answered with a response.
    const raw::Answer modify = message(raw::MD_ASSOC, raw::session_parameters({{770, raw::integer_value(1)}}));
    EXPECT_EQ(modify.types, std::vector<int32_t>{raw::RESPONSE});
    ASSERT_TRUE(modify.response);
    EXPECT_EQ(modify.response->row_count, -1);
    // A plain statement with its usual row count of -1 shows that neither message has upset the
    // session.
    EXPECT_EQ(ok("create table after (a integer)").row_count, -1);
}

TEST_F(QueryTest, EveryAttentionGetsAnIack)
{
    const std::string iack = raw::hex("00000000");
    // The session is idle, so there is nothing to stop, yet each attention must be acknowledged.
    // Reading one IACK per round also shows that none is saved up or sent twice.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(client_.send(raw::ATTENTION, raw::hex("00000000")), 0);
        const raw::Message answer = client_.read();
        EXPECT_EQ(answer.type, raw::IACK);
        EXPECT_EQ(answer.body, iack);
    }
    EXPECT_EQ(ok("create table t (a integer)").row_count, -1);

    // Before GCA_MD_ASSOC too.
    raw::Client early;
    // Accepted but not yet attached to a database. The attention must be answered here too without
    // using up the association step: the parameters sent afterwards still get their accept.
    ASSERT_EQ(early.request(server().address()), 0);
    ASSERT_EQ(early.read().type, raw::ACCEPT);
    ASSERT_EQ(early.send(raw::ATTENTION, raw::hex("01000000")), 0);
    EXPECT_EQ(early.read().type, raw::IACK);
    ASSERT_EQ(early.send(raw::MD_ASSOC, raw::association_parameters("db")), 0);
    EXPECT_EQ(early.read().type, raw::ACCEPT);
}

TEST_F(QueryTest, AnAttentionStopsARunningStatementWithoutAnswer)
{
    ok("create table big (x integer)");
    // The table must be committed before the long insert. The interrupted work is rolled back at
    // the end, and the count of 0 needs a table that is still there.
    ok("commit");
    // The recursion has no bound, so the statement can end only by the interrupt.
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("insert into big with recursive c(x) as "
                                                        "(select 1 union all select x + 1 from c) "
                                                        "select x from c")),
              0);
    // Lets the statement get under way, so that the attention meets running work and not a request
    // still to be read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(client_.send(raw::ATTENTION, raw::hex("00000000")), 0);
    const raw::Answer answer = client_.read_answer(10000);
    // The IACK alone ends the answer. An error or response for the interrupted insert would be
    // read as the answer to the next request and put the two sides out of step.
    EXPECT_EQ(answer.types, std::vector<int32_t>{raw::IACK});
    const raw::Response after = ok("create table later (a integer)");
    EXPECT_EQ(after.status, 0);
    ok("rollback");
    EXPECT_EQ(rows("select count(*) from big"), std::vector<std::string>{"0"});
}

// After an answer the server looks for the next request a short time
// before it sleeps: requests and attentions that come at once, within
// that time or after it, whole or with their first frame alone at first,
// are each taken as they would be by a wait that sleeps.
TEST_F(QueryTest, RequestsAreTakenWhetherTheyComeAtOnceOrLater)
{
    using std::chrono::microseconds;
    ok("create table t (a integer)");
    // With the splits below, both forms are met early and late: whole requests come after 0, 20
    // and 3000 microseconds, split ones after 3000 (2 and 5) and at once (8 and 11). The requests
    // that follow an attention, 2, 6 and 10, come late, at once and late.
    const std::array<microseconds, 12> pauses{microseconds(0),    microseconds(0),    microseconds(3000),
                                              microseconds(20),   microseconds(3000), microseconds(3000),
                                              microseconds(0),    microseconds(3000), microseconds(0),
                                              microseconds(0),    microseconds(3000), microseconds(0)};
    int inserted = 0;
    for (size_t i = 0; i < pauses.size(); ++i) {
        std::this_thread::sleep_for(pauses[i]);
        const std::string body = raw::query_body("insert into t values (" + std::to_string(i) + ")");
        // Requests 2, 5, 8 and 11 are split after 8 bytes. The false marks the first part as not
        // the end of the message, so the server must go on waiting for the rest and not take the
        // piece for a whole request.
        if (i % 3 == 2) {
            // The first frame at once, the rest after the look has ended.
            ASSERT_EQ(client_.send(raw::QUERY, body.substr(0, 8), false), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ASSERT_EQ(client_.send(raw::QUERY, body.substr(8)), 0);
        } else {
            ASSERT_EQ(client_.send(raw::QUERY, body), 0);
        }
        const raw::Answer answer = client_.read_answer();
        ASSERT_TRUE(answer.errors.empty()) << i << ": " << answer.errors[0].text;
        ASSERT_TRUE(answer.response) << i;
        EXPECT_EQ(answer.response->row_count, 1) << i;
        ++inserted;
        // After requests 1, 5 and 9 an attention follows the answer directly. Its IACK is read
        // before the next request is sent, because an attention drops what was sent before it.
        if (i % 4 == 1) {
            ASSERT_EQ(client_.send(raw::ATTENTION, raw::hex("00000000")), 0);
            EXPECT_EQ(client_.read().type, raw::IACK) << i;
        }
    }
    const raw::Answer count = client_.query("select count(*), sum(a) from t");
    // The values 0 to 11 add up to 66, so each request was taken once. The attentions have undone
    // none of the inserts, although their transaction is still open.
    EXPECT_EQ(raw::text_rows(count), (std::vector<std::vector<std::string>>{{std::to_string(inserted), "66"}}));
}

// Writers of one database in turn. A writer that must wait is known to
// wait in line through the writers_waiting hook, asked on another session.
class WriterTurnTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        ok("create table t (a integer)");
        // Ends the first session's transaction: left open, it would hold the turn before a test
        // begins, and the other session would not see the table.
        ok("commit");
        ASSERT_EQ(other_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // Sends the statement from `writer` without reading its answer.
    static void start(raw::Client &writer, std::string_view text)
    {
        // The answer stays unread, so the caller must fetch it with read_answer() before it sends
        // that client another query. A fatal failure here returns from this helper alone and not
        // from the test.
        ASSERT_EQ(writer.send(raw::QUERY, raw::query_body(text)), 0) << text;
    }
    // Returns once `count` sessions wait for the turn.
    void await_waiters(raw::Client &session, int count)
    {
        // The session asked must not itself be in line: its statement would still be waiting, and
        // the hook could not be answered. The hook has a time limit of its own, the lock time-out,
        // so a waiter that never comes gives an error and not a hang.
        const raw::Answer answer = session.query("zr_test writers_waiting " + std::to_string(count));
        ASSERT_TRUE(answer.errors.empty()) << answer.errors[0].text;
    }
    raw::Client other_;
};

// With a short lock time-out.
class LockTimeOutTest : public WriterTurnTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        // The same constant sets the server's time-out and the bound in the test, so the two
        // cannot drift apart.
        options.lock_timeout_ms = lock_timeout_ms;
        return options;
    }
    static constexpr int lock_timeout_ms = 1000;
};

TEST_F(LockTimeOutTest, AWriterWaitsForTheTurnUntilTheLockTimeOut)
{
    ok("insert into t values (1)");   // holds the turn
    const auto start = std::chrono::steady_clock::now();
    const raw::Answer answer = other_.query("insert into t values (2)");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_BUSY);
    EXPECT_EQ(answer.errors[0].sqlstate, "40001");
    // A tolerance of 100 ms: with a time-out of 1000 ms, a wait of 900 ms or more passes. A
    // refusal at once would fail, though the error itself would look the same.
    EXPECT_GE(waited, std::chrono::milliseconds(lock_timeout_ms - 100));
    ASSERT_TRUE(answer.response);
    // The insert was the first statement of its transaction, so giving up ends that transaction
    // too. The holder is untouched: it commits, and the same insert then succeeds.
    EXPECT_EQ(answer.response->status, no_transaction);
    EXPECT_EQ(ok("commit").status, no_transaction);
    EXPECT_EQ(other_.query("insert into t values (2)").response->row_count, 1);
}

TEST_F(LockTimeOutTest, TheWritersWaitingHookGivesUpAtTheLockTimeOut)
{
    // Nobody is in line, so a count of 1 is never reached and the hook must give up by itself. A
    // count of 0 holds from the start and is answered without error.
    const raw::Answer answer = other_.query("zr_test writers_waiting 1");
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].local, DBS_ERR_BUSY);
    EXPECT_TRUE(other_.query("zr_test writers_waiting 0").errors.empty());
    const raw::Answer malformed = other_.query("zr_test writers_waiting");
    ASSERT_EQ(malformed.errors.size(), 1u);
    EXPECT_EQ(malformed.errors[0].local, DBS_ERR_MALFORMED);
}

TEST_F(WriterTurnTest, EveryEndOfTheTransactionPassesTheTurnOn)
{
    // One way for the holder to end its transaction. The functions capture the optional session by
    // reference, so each acts on the session made for its own case.
    struct Case {
        const char *name;
        std::function<void()> end;   // ends the first session's transaction
    };
    std::optional<raw::Client> holder;
    const Case cases[] = {
        {"commit", [&] { EXPECT_TRUE(holder->query("commit").errors.empty()); }},
        {"rollback", [&] { EXPECT_TRUE(holder->query("rollback").errors.empty()); }},
        {"a failed statement", [&] { EXPECT_EQ(holder->query("insert into t values ('x')").errors.size(), 1u); }},
        {"a dropped association", [&] { holder.reset(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        holder.emplace();
        ASSERT_EQ(holder->open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // A statement that opens and ends its own transaction leaves no moment at which the other
        // could be seen in line. This case therefore runs the failure first and then checks that
        // the turn is free.
        if (std::string_view(c.name) == "a failed statement") {
            // The statement opens its own transaction and takes the turn.
            ASSERT_TRUE(holder->query("set autocommit on").errors.empty());
            c.end();
            EXPECT_TRUE(other_.query("insert into t values (2)").errors.empty());
        } else {
            ASSERT_TRUE(holder->query("insert into t values (1)").errors.empty());
            // The other waits in line while the first ends its transaction.
            start(other_, "insert into t values (2)");
            // Without this the holder could finish before the other had asked, and the insert
            // would succeed without any turn being passed on.
            await_waiters(client_, 1);
            c.end();
            const raw::Answer answer = other_.read_answer();
            EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        }
        // The other's insert has opened a transaction that holds the turn; left open, it would
        // block the holder of the next case.
        EXPECT_TRUE(other_.query("commit").errors.empty());
        // Drops the session in the cases that did not do so themselves. After the dropped
        // association the optional is already empty, and this does nothing.
        holder.reset();
    }
}

TEST_F(WriterTurnTest, WritersGetTheTurnInTheOrderTheyAskedForIt)
{
    ok("insert into t values (0)");   // holds the turn while the others line up
    constexpr int waiting = 4;
    std::array<raw::Client, waiting> writers;
    for (int i = 0; i < waiting; ++i) {
        ASSERT_EQ(writers[i].open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        start(writers[i], "insert into t values (" + std::to_string(i + 1) + ")");
        await_waiters(other_, i + 1);   // in line before the next asks
    }
    ok("commit");
    // Each writer commits only after its answer has been read, and that commit lets the next one
    // run. If a later writer got the turn first, the read from an earlier one would wait for an
    // answer that cannot come yet.
    for (raw::Client &writer : writers) {
        EXPECT_TRUE(writer.read_answer().errors.empty());
        EXPECT_TRUE(writer.query("commit").errors.empty());
    }
    // The table has no primary key of its own, so SQLite gives each new row the next rowid, and
    // this order is the order in which the inserts ran.
    EXPECT_EQ(rows("select a from t order by rowid"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(WriterTurnTest, AReaderThatMustWriteWhileAnotherWritesFailsAtOnce)
{
    // The status is masked here because the table is empty and other bits may be set. What matters
    // is that the select has opened a transaction and left it open.
    EXPECT_EQ(other_.query("select a from t").response->status & no_transaction, 0);   // it has read
    ok("insert into t values (1)");
    const auto start_of_write = std::chrono::steady_clock::now();
    const raw::Answer answer = other_.query("insert into t values (2)");
    // Not after the lock time-out, as a writer that waits in line.
    EXPECT_LT(std::chrono::steady_clock::now() - start_of_write, std::chrono::milliseconds(DBS_LOCK_TIMEOUT_MS / 2));
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_EQ(answer.errors[0].sqlstate, "40001");
    // A failed later statement leaves its transaction open, so the client must end it itself.
    // Without the rollback the retry would still belong to the transaction that has already read.
    EXPECT_TRUE(other_.query("rollback").errors.empty());
    // Tried again while the first still writes, its transaction now waits
    // for the turn from its start, and reads and writes in it.
    start(other_, "select a from t");
    await_waiters(client_, 1);
    ok("commit");
    EXPECT_TRUE(other_.read_answer().errors.empty());
    EXPECT_EQ(other_.query("insert into t values (2)").response->row_count, 1);
    EXPECT_TRUE(other_.query("commit").errors.empty());
    EXPECT_EQ(rows("select count(*) from t"), std::vector<std::string>{"2"});

    // So does a transaction the client begins.
    ok("insert into t values (3)");
    // Begins the transaction with a message and not with a statement, and waits in line just the
    // same. The select and insert that follow are the read-then-write order that was refused
    // above.
    ASSERT_EQ(other_.send(raw::Q_BTRAN, ""), 0);
    await_waiters(client_, 1);
    ok("commit");
    EXPECT_TRUE(other_.read_answer().errors.empty());
    EXPECT_TRUE(other_.query("select a from t").errors.empty());
    EXPECT_EQ(other_.query("insert into t values (4)").response->row_count, 1);
    EXPECT_TRUE(other_.query("commit").errors.empty());
    EXPECT_EQ(rows("select count(*) from t"), std::vector<std::string>{"4"});
}

TEST_F(WriterTurnTest, AnAttentionDropsWhatTheClientSentBeforeIt)
{
    ok("insert into t values (1)");   // holds the turn
    start(other_, "insert into t values (2)");
    await_waiters(client_, 1);   // the statement runs: it waits for the turn
    // A statement sent behind it, then the interrupt, which overtakes it:
    // both go with the request interrupted.
    start(other_, "insert into t values (3)");
    ASSERT_EQ(other_.send(raw::ATTENTION, raw::hex("00000000")), 0);
    // The IACK is the whole answer: neither the waiting insert nor the one sent behind it gets a
    // response of its own.
    EXPECT_EQ(other_.read_answer().types, std::vector<int32_t>{raw::IACK});
    // Frees the turn. An insert of 2 or 3 that was still in line or still unread would run now and
    // show up in the final rows.
    ok("commit");
    // The next answer is that of the next request.
    const raw::Answer after = other_.query("select a from t");
    EXPECT_TRUE(after.errors.empty());
    // An insert's answer has no description, so this one shows that the answer belongs to the
    // select and not to a statement left over.
    EXPECT_FALSE(after.description.empty());
    EXPECT_EQ(rows("select a from t"), std::vector<std::string>{"1"});
}

TEST_F(QueryTest, AStopRollsBackOpenTransactions)
{
    ok("create table t (a integer)");
    // Commits the table apart from the row, so that the last query finds the table whether or not
    // the insert was kept, and a count of 0 can mean only that the row was rolled back.
    ok("commit");
    ok("insert into t values (1)");
    // The stop must succeed although a session is still open inside a transaction, and it must
    // also drop that client, which has sent nothing to end its association.
    EXPECT_EQ(server().stop(), 0);
    EXPECT_TRUE(client_.dropped_within(5000));
    EXPECT_EQ(rows("select count(*) from t"), std::vector<std::string>{"0"});
}

}  // namespace
