// Repeat queries: a GCA_DEFINE built as the client builds it (the query id's
// three values and the sample values ahead of the text "define query ~Q is
// ... $0= ~V ") answered with the server's 72-byte id and a response, then
// run by GCA_INVOKE with described values; ids that are unknown, belong to
// another association or were replaced get status 0x8 and no error.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Tested as a bit with &, so other bits may be set beside it. The status of an empty result is
// compared as a whole word with no_rows instead.
constexpr int32_t unknown_query = 0x8;
constexpr int32_t no_rows = 0x10;

// The client's id of a repeat query: two numbers and a name.
struct ClientId {
    // The two numbers only tell the client's own definitions apart. The server answers with
    // numbers of its own, so 7 and 8 sent with "byid" come back as 1 and 0, while the name returns
    // unchanged apart from its padding.
    int32_t first;
    int32_t second;
    std::string name;
};

// The name part of a server id is always 64 bytes, which with two 4-byte integers makes the 72
// bytes checked in defined(). "byid" gets 60 blanks; a name longer than 64 would be cut by the
// same resize.
std::string padded(std::string name)
{
    name.resize(64, ' ');
    return name;
}

// A described integer with an indicator: nullable, its null byte 0.
std::string described(int32_t value)
{
    // The data is five bytes, the 4-byte integer and then the null byte, and the negative type
    // marks it nullable. Definitions give their samples with raw::integer_value, so passing this
    // form to an invocation shows that the two descriptions need not be the same.
    return raw::Bytes().value(-30, raw::Bytes().i4(value).i1(0).str());
}

class RepeatQueryTest : public ServerTest {
protected:
    // Each test starts from the same three committed rows, and the row counts below build on them.
    // A failed ASSERT here is fatal in SetUp, so the test body does not run on a half-made table.
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        const raw::Answer created = client_.query("create table t (id integer not null, name varchar(10))");
        ASSERT_TRUE(created.errors.empty());
        ASSERT_TRUE(client_.query("insert into t values (1, 'one'), (2, 'two'), (3, 'three')").errors.empty());
        // Ends the transaction that made the table, so that other associations see the rows and
        // client_ does not go on holding the writer turn.
        ASSERT_TRUE(client_.query("commit").errors.empty());
    }
    // Returns whatever the server answers without judging it, which lets the failing definitions
    // use it too. A null `on` means the fixture's own association.
    raw::Answer define(const ClientId &id, const std::string &statement,
                       const std::vector<std::string> &samples = {}, int32_t modifier = 0,
                       raw::Client *on = nullptr)
    {
        raw::Client &client = on != nullptr ? *on : client_;
        // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
        // function that returns one. A failed send is noted and the answer is still read.
        EXPECT_EQ(client.send(raw::DEFINE, raw::define_body(id.first, id.second, id.name, statement, samples, modifier)), 0);
        return client.read_answer();
    }
    // The server's id of a definition that must succeed.
    std::string defined(const ClientId &id, const std::string &statement,
                        const std::vector<std::string> &samples = {}, int32_t modifier = 0)
    {
        // Works on client_ only, because a definition belongs to the association that made it.
        // After a failed check it still returns the id it got, so the test goes on and a later
        // invocation fails as well.
        const raw::Answer answer = define(id, statement, samples, modifier);
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE}))
            << (answer.errors.empty() ? "" : answer.errors[0].text);
        EXPECT_EQ(answer.query_id.size(), 72u);
        return answer.query_id;
    }
    // The body is the 72-byte id followed directly by the encoded values, with no count and no
    // statement text. The id is sent as given, so a test may pass one it made up.
    raw::Answer invoke(const std::string &id, const std::vector<std::string> &values = {},
                       raw::Client *on = nullptr)
    {
        raw::Client &client = on != nullptr ? *on : client_;
        std::string body = id;
        for (const std::string &value : values)
            body += value;
        EXPECT_EQ(client.send(raw::INVOKE, body), 0);
        return client.read_answer();
    }
    // A lone RESPONSE shows that no error message came before it. The ASSERT leaves only this
    // helper, so the calling test continues after a failure here.
    static void expect_unknown(const raw::Answer &answer)
    {
        EXPECT_EQ(answer.types, std::vector<int32_t>{raw::RESPONSE});
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->status & unknown_query, unknown_query);
        EXPECT_EQ(answer.response->row_count, -1);
    }

    raw::Client client_;
};

TEST_F(RepeatQueryTest, ADefinitionIsKeptUnderTheServersIdAndInvokedWithDescribedValues)
{
    const raw::Answer answer = define({7, 8, "byid"}, "select name from t where id =  $0= ~V ",
                                      {raw::integer_value(1)});
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE}));
    // The first definition of an association gets number 1, then 0, then the padded name.
    EXPECT_EQ(answer.query_id, raw::Bytes().i4(1).i4(0).raw(padded("byid")).str());
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->row_count, -1);
    EXPECT_EQ(answer.response->status, 0x80);   // a definition opens no transaction

    raw::Answer run = invoke(answer.query_id, {described(2)});
    EXPECT_EQ(run.types, (std::vector<int32_t>{raw::TDESCR, raw::TUPLES, raw::RESPONSE}));
    // A varchar(10) goes out at its full width: the count 3 in two bytes, low byte first, the
    // three letters, seven NULs to fill ten, and a null byte of 0, 13 bytes in all.
    EXPECT_EQ(run.rows, raw::hex("0300") + "two" + std::string(7, '\0') + raw::hex("00"));
    EXPECT_EQ(run.response->row_count, 1);
    // A comparison with NULL is never true in SQL, so no row matches. The answer then has a
    // description but no TUPLES message, and its status is exactly no_rows.
    run = invoke(answer.query_id, {raw::null_value(30, 4)});
    EXPECT_EQ(run.types, (std::vector<int32_t>{raw::TDESCR, raw::RESPONSE}));
    EXPECT_EQ(run.response->status, no_rows);

    // Only the names before values go; the same text in quotes stays.
    const std::string quoted = defined({7, 9, "quoted"}, "select ' $0=' ||  $0= ~V ", {raw::varchar_value("x")});
    run = invoke(quoted, {raw::varchar_value("y")});
    // The quoted text is four characters, a blank and "$0=", and "y" makes five. If the name had
    // been removed inside the quotes as well, the count would be smaller.
    EXPECT_EQ(run.rows, raw::hex("0500") + " $0=y" + raw::hex("00"));
}

TEST_F(RepeatQueryTest, UnknownForeignAndReplacedIdsGetStatus0x8AndNoError)
{
    // The id is well formed and carries the number a first definition would get, but nothing has
    // been defined yet on this association.
    expect_unknown(invoke(raw::Bytes().i4(1).i4(0).raw(padded("never")).str()));

    const ClientId id{1, 2, "q"};
    const std::string first = defined(id, "select id from t");
    raw::Client other;
    ASSERT_EQ(other.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    // This must come before the other association defines anything: its first definition gets the
    // very same 72 bytes, and the invocation would then find it.
    expect_unknown(invoke(first, {}, &other));
    const raw::Answer theirs = define(id, "select name from t", {}, 0, &other);
    EXPECT_EQ(theirs.query_id, first);   // each association numbers its own

    // Defining the same client id again replaces the definition and its id.
    const std::string second = defined(id, "select name from t");
    // The number moves on when a definition is replaced, so the old id can never run the new
    // statement by mistake.
    EXPECT_NE(second, first);
    expect_unknown(invoke(first));
    EXPECT_EQ(invoke(second).response->row_count, 3);
}

TEST_F(RepeatQueryTest, ADefinitionThatFailsKeepsNothing)
{
    // `local` is the server's own error code expected in the answer; the samples are the values
    // sent along with the statement.
    struct Case {
        const char *statement;
        std::vector<std::string> samples;
        int32_t local;
    };
    // The first two statements fail by themselves. The next two have a marker without a sample and
    // a sample without a marker. The fifth has matching counts but a sample built as
    // integer_value(1, 8), and the last is valid in form but returns rows from an insert.
    const Case cases[] = {
        {"select a from nosuch", {}, DBS_ERR_UNKNOWN_OBJECT},
        {"select id fro t", {}, DBS_ERR_SYNTAX},
        {"select id from t where id =  $0= ~V ", {}, DBS_ERR_MALFORMED},
        {"select id from t", {raw::integer_value(1)}, DBS_ERR_MALFORMED},
        {"select id from t where id =  $0= ~V ", {raw::integer_value(1, 8)}, DBS_ERR_NOT_SUPPORTED},
        {"insert into t values (1, 'x') returning id", {}, DBS_ERR_NOT_SUPPORTED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        // Every case uses the same client id, so a definition kept by mistake would carry the name
        // "bad" that is looked for at the end.
        const raw::Answer answer = define({3, 4, "bad"}, c.statement, c.samples);
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
    }
    // Nothing was kept: the first id the server gives would have been 1.
    expect_unknown(invoke(raw::Bytes().i4(1).i4(0).raw(padded("bad")).str()));

}

TEST_F(RepeatQueryTest, ARepeatCursorIsKeptAndItsInvocationOpensTheCursor)
{
    // Built by hand, since the text opens a cursor. The first three values form the client's id
    // that ~Q stands for, and the name is already padded to 64 here.
    const std::string cursor = raw::query_body(
        {raw::integer_value(3), raw::integer_value(4), raw::char_value(padded("rc")),
         raw::query_text("define query open cursor  ~Q  for select id from t order by id "
                         "for readonly ")});
    ASSERT_EQ(client_.send(raw::DEFINE, cursor), 0);
    const raw::Answer kept = client_.read_answer();
    ASSERT_EQ(kept.types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE}))
        << (kept.errors.empty() ? "" : kept.errors[0].text);
    const raw::Answer opened = invoke(kept.query_id);
    // Invoking a kept cursor answers with the id of the opened cursor and the description but no
    // rows; those come only with the FETCH below.
    EXPECT_EQ(opened.types, (std::vector<int32_t>{raw::QC_ID, raw::TDESCR, raw::RESPONSE}));
    ASSERT_EQ(opened.query_id.size(), 72u);
    // The name starts at byte 8, after the two 4-byte numbers.
    EXPECT_EQ(opened.query_id.substr(8, 2), "rc");
    // Fatal, because the next line reads byte 4 of the description.
    ASSERT_GE(opened.description.size(), 8u);
    EXPECT_EQ(opened.description[4] & 0x4, 0x4);   // for readonly: rows may be fetched ahead
    ASSERT_EQ(client_.send(raw::FETCH, opened.query_id), 0);
    const raw::Answer fetched = client_.read_answer();
    ASSERT_TRUE(fetched.response);
    // One FETCH brings a single row here, although the description allows fetching ahead. The
    // order by makes it id 1.
    EXPECT_EQ(fetched.response->row_count, 1);
    EXPECT_EQ(fetched.rows, raw::Bytes().i4(1).str());
}

TEST_F(RepeatQueryTest, AnInvocationRunsLikeItsStatementWithTheDefinitionsModifier)
{
    // An invocation carries no modifier of its own, so the one sent with the definition must be
    // kept. With 0x13 two of the three rows come back, where a modifier of 0 gives all three.
    const std::string single = defined({5, 1, "single"}, "select id from t order by id", {}, 0x13);
    raw::Answer run = invoke(single);
    EXPECT_EQ(run.response->row_count, 2);
    EXPECT_EQ(run.rows, raw::Bytes().i4(1).i4(2).str());

    // The samples show the datatypes, not the limits: the varchar sample is empty, yet "nine" is
    // accepted for the same marker.
    const std::string insert = defined({5, 2, "insert"}, "insert into t values ( $0= ~V ,  $1= ~V )",
                                       {raw::integer_value(0), raw::varchar_value("")});
    run = invoke(insert, {described(9), raw::varchar_value("nine")});
    EXPECT_EQ(run.types, std::vector<int32_t>{raw::RESPONSE});
    EXPECT_EQ(run.response->row_count, 1);

    struct Case {
        const char *name;
        std::vector<std::string> values;
        int32_t local;
    };
    // Each case breaks one thing in an otherwise good invocation of the same insert. "eleven
    // chars" is twelve characters and does not fit varchar(10). The definition has to survive
    // every failure, since the next case uses it again.
    const Case cases[] = {
        {"one value short", {described(10)}, DBS_ERR_MALFORMED},
        {"one value too many", {described(10), raw::varchar_value("x"), described(1)}, DBS_ERR_MALFORMED},
        {"a datatype not taken", {described(10), raw::Bytes().value(14, std::string(1, '\0'))},
         DBS_ERR_NOT_SUPPORTED},
        {"a NULL into a NOT NULL column", {raw::null_value(30, 4), raw::varchar_value("x")},
         DBS_ERR_NOT_NULL},
        {"a value too long", {described(11), raw::varchar_value("eleven chars")}, DBS_ERR_VALUE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run = invoke(insert, c.values);
        EXPECT_EQ(run.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(run.errors[0].local, c.local) << run.errors[0].text;
    }
    // Three rows from the fixture and the one with id 9: none of the failed inserts left a row
    // behind.
    EXPECT_EQ(client_.query("select id from t").response->row_count, 4);
}

// A repeat query's rows take the description it ran with before while
// they fit it: a NULL where its column was not nullable describes the
// column anew for that answer, and the next rows that fit go out as before.
TEST_F(RepeatQueryTest, RowsThatDoNotFitTheLastDescriptionAreDescribedAnew)
{
    // Only id 1 is in u, so the left join finds a row for key 1 and gives NULL for key 3, even
    // though u.id itself is declared not null.
    ASSERT_TRUE(client_.query("create table u (id integer not null)").errors.empty());
    ASSERT_TRUE(client_.query("insert into u values (1)").errors.empty());
    const std::string joined = defined({6, 1, "joined"},
                                       "select u.id from t left join u on u.id = t.id where t.id =  $0= ~V ",
                                       {raw::integer_value(1)});
    struct Case {
        int32_t key;
        int32_t type;   // of the column described
        std::string rows;
    };
    // The order matters: a fitting row, the NULL, then two fitting rows, which show that the
    // nullable description does not stick. A nullable column adds a null byte, so key 3 sends five
    // bytes where key 1 sends four.
    const Case cases[] = {
        {1, 30, raw::Bytes().i4(1).str()},
        {3, -30, raw::Bytes().i4(0).i1(1).str()},
        {1, 30, raw::Bytes().i4(1).str()},
        {1, 30, raw::Bytes().i4(1).str()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const raw::Answer run = invoke(joined, {described(c.key)});
        ASSERT_EQ(run.types, (std::vector<int32_t>{raw::TDESCR, raw::TUPLES, raw::RESPONSE}));
        const std::optional<raw::Description> description = raw::parse_description(run.description);
        ASSERT_TRUE(description);
        ASSERT_EQ(description->columns.size(), 1u);
        EXPECT_EQ(description->columns[0].type, c.type);
        EXPECT_EQ(run.rows, c.rows);
    }
}

// The same fixture with the server's log, which notes each preparation of
// a repeat query's statement.
class LoggedRepeatQueryTest : public RepeatQueryTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        // The log goes into the scratch directory, where preparations() reads it back.
        options.log_file = (scratch() / "log").string();
        return options;
    }
    // Reads the whole log afresh at each call and counts the matching lines. A log that cannot be
    // opened counts as 0, so a missing file fails the tests and does not pass unnoticed.
    int preparations() const
    {
        std::ifstream in(scratch() / "log");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find("repeat query statement prepared") != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(LoggedRepeatQueryTest, ARepeatedInsertIsPreparedOnceAndAgainOnlyWhenReplaced)
{
    const ClientId id{6, 1, "insert"};
    const std::string statement = "insert into t values ( $0= ~V ,  $1= ~V )";
    const std::vector<std::string> samples = {raw::integer_value(0), raw::varchar_value("")};
    const std::string insert = defined(id, statement, samples);
    for (int i = 0; i < 1000; ++i) {
        const raw::Answer run = invoke(insert, {described(100 + i), raw::varchar_value("many")});
        // The streamed text is evaluated only when the check fails, and then there is a first
        // error to show.
        ASSERT_TRUE(run.errors.empty()) << i << ": " << run.errors[0].text;
        ASSERT_EQ(run.response->row_count, 1) << i;
    }
    // One line for the definition and its 1000 invocations together.
    EXPECT_EQ(preparations(), 1);
    EXPECT_EQ(client_.query("select id from t where name = 'many'").response->row_count, 1000);

    // A definition that replaces it has a statement of its own.
    const std::string again = defined(id, statement, samples);
    // Same client id, same text and same samples, yet the statement is prepared anew: the count
    // goes from 1 to 2.
    EXPECT_EQ(invoke(again, {described(5000), raw::varchar_value("last")}).response->row_count, 1);
    EXPECT_EQ(preparations(), 2);
}

TEST_F(RepeatQueryTest, AnAssociationKeepsALimitedNumberOfDefinitions)
{
    for (int i = 1; i <= DBS_MAX_REPEAT_QUERIES; ++i) {
        // Only the first number differs between these ids. It has to count as part of the id, or
        // each definition would replace the one before and the limit would never be reached.
        ASSERT_EQ(client_.send(raw::DEFINE, raw::define_body(i, 0, "many", "select id from t")), 0);
        ASSERT_EQ(client_.read_answer().types, (std::vector<int32_t>{raw::QC_ID, raw::RESPONSE})) << i;
    }
    // The id {0, 0, "one more"} matches no kept definition, so it would need a place of its own,
    // and none is left.
    const raw::Answer past = define({0, 0, "one more"}, "select id from t");
    ASSERT_EQ(past.errors.size(), 1u);
    EXPECT_EQ(past.errors[0].local, DBS_ERR_NOT_SUPPORTED);
    // Replacing a kept definition still works.
    EXPECT_EQ(invoke(defined({1, 0, "many"}, "select name from t")).response->row_count, 3);
}

// The same fixture with a short lock time-out.
class RepeatWriterTest : public RepeatQueryTest {
protected:
    // Short, because the test lets two invocations run into it one after the other.
    static constexpr int lock_timeout_ms = 300;
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.lock_timeout_ms = lock_timeout_ms;
        return options;
    }
};

// A repeated statement kept prepared still waits for the writer turn at
// each invocation; a repeated copy of a table keeps the declared types.
TEST_F(RepeatWriterTest, KeptStatementsTakeTheWriterTurnAndCopiesKeepTheirTypes)
{
    raw::Client other;
    ASSERT_EQ(other.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    const std::string statement = "insert into t values ( $0= ~V ,  $1= ~V )";
    const std::vector<std::string> samples = {raw::integer_value(0), raw::varchar_value("")};
    const std::string insert = defined({7, 1, "insert"}, statement, samples);
    const raw::Answer defined_there = define({7, 1, "insert"}, statement, samples, 0, &other);
    ASSERT_EQ(defined_there.query_id.size(), 72u);

    // Not committed, so client_ holds the writer turn until its commit further down.
    EXPECT_EQ(invoke(insert, {described(10), raw::varchar_value("ten")}).response->row_count, 1);
    // Run twice, because a statement already prepared must ask for the turn just as it did the
    // first time, and a time-out must leave it fit to run again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const raw::Answer waited =
            invoke(defined_there.query_id, {described(11), raw::varchar_value("eleven")}, &other);
        ASSERT_EQ(waited.errors.size(), 1u);
        EXPECT_EQ(waited.errors[0].local, DBS_ERR_BUSY);
        EXPECT_NE(waited.errors[0].text.find("has been writing"), std::string::npos) << waited.errors[0].text;
    }
    ASSERT_TRUE(client_.query("commit").errors.empty());
    EXPECT_EQ(invoke(defined_there.query_id, {described(11), raw::varchar_value("eleven")}, &other)
                  .response->row_count,
              1);
    // Hands the writer turn back, since client_ creates and drops a table next, and makes row 11
    // visible to the copy.
    ASSERT_TRUE(other.query("commit").errors.empty());

    // Invoked twice with the table dropped in between, so the second run must create it again from
    // the kept statement.
    const std::string copy = defined({7, 2, "copy"}, "create table c as select id, name from t");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const raw::Answer copied = invoke(copy);
        ASSERT_TRUE(copied.errors.empty()) << copied.errors[0].text;
        // The rows 1, 2, 3, 10 and 11.
        EXPECT_EQ(client_.query("select id from c").response->row_count, 5);
        // Twelve characters are refused only if the copy's column still has the varchar(10) of the
        // table it was made from.
        const raw::Answer too_long = client_.query("insert into c values (12, 'eleven chars')");
        ASSERT_EQ(too_long.errors.size(), 1u);
        EXPECT_EQ(too_long.errors[0].local, DBS_ERR_VALUE);
        ASSERT_TRUE(client_.query("drop table c").errors.empty());
    }
}

}  // namespace
