// SELECT and column types: the row description's datatypes and lengths for
// declared and expression columns, rows cut into messages of the client's
// data area, the response's row count and no-rows bit, singletons, the
// column types a table may have and the values its columns refuse, results
// that fail before anything of them is sent, and results that stream.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

constexpr int32_t no_transaction = 0x80;
// A status bit like the one above, and they combine: an empty SELECT under autocommit answers 0x10
// | 0x80 = 0x90.
constexpr int32_t no_rows = 0x10;
// Not a status bit: it belongs to the modifier a client sends along with its query.
constexpr int32_t singleton = 0x2;

// Opens a session on "db" and leaves it without tables; each test creates what it needs in the
// session's own transaction. ok(), fails() and columns() wrap client_.query() with the checks that
// most statements share.
class SelectTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // A statement that must succeed; its answer.
    raw::Answer ok(std::string_view text)
    {
        raw::Answer answer = client_.query(text);
        // EXPECT rather than ASSERT, since a fatal check cannot stand in a function that returns a
        // value. The answer is returned even after a failure, so a test that reads the response on
        // its own asserts it first where that matters.
        EXPECT_TRUE(answer.errors.empty()) << text << ": " << (answer.errors.empty() ? "" : answer.errors[0].text);
        EXPECT_TRUE(answer.response) << text;
        return answer;
    }
    // The one error of a statement that must fail.
    raw::ErrorElement fails(std::string_view text)
    {
        const raw::Answer answer = client_.query(text);
        // Comparing the whole list of message types proves more than the error: no description and
        // no rows went out before it, and there was exactly one. A statement that fails after some
        // rows were sent therefore cannot be checked with this helper.
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE})) << text;
        // Without an error an empty element is returned, so the caller's comparisons fail instead
        // of reading past the vector.
        return answer.errors.empty() ? raw::ErrorElement{} : answer.errors[0];
    }
    // Runs the SELECT and parses its description message. If that cannot be parsed the result is
    // empty, which then differs from the columns expected.
    std::vector<raw::Column> columns(std::string_view select)
    {
        const raw::Answer answer = ok(select);
        const auto description = raw::parse_description(answer.description);
        EXPECT_TRUE(description) << select;
        return description ? description->columns : std::vector<raw::Column>{};
    }

    raw::Client client_;
};

TEST_F(SelectTest, ColumnsTakeTheirDeclaredTypeOrTheTypeOfTheirValues)
{
    // Covers both NOT NULL and nullable columns, u without any type, and a type name written with
    // blanks and mixed case.
    ok("create table k (i1 integer1, i2 smallint, i4 integer, f4 float4, r real, f8 float, "
       "c char(5), v varchar(7), b byte(3), bv byte varying(4), nn integer not null, "
       "nc char(2) not null, u, s VarChar ( 3 ) NOT NULL)");
    // One row is enough: columns without a declared type take theirs from the values in it.
    ok("insert into k values (1, 2, 3, 4.5, 5.5, 6.5, 'c', 'v', x'01', x'02', 7, 'n', 8, 's')");
    ok("create view w as select nn, i4 + 1 as e, c from k");
    // A column is its datatype, the length of its field in a row, and its name.
    struct Case {
        const char *select;
        raw::Column column;
    };
    // Varying types carry a two-byte count before the data and nullable ones a null byte after it.
    // So v varchar(7) takes 2 + 7 + 1 = 10 bytes, while s varchar(3) NOT NULL takes 2 + 3 = 5.
    const Case cases[] = {
        // Nullable columns are negative and one byte longer.
        {"select i1 from k", {-30, 2, "i1"}},
        {"select i2 from k", {-30, 3, "i2"}},
        {"select i4 from k", {-30, 5, "i4"}},
        {"select f4 from k", {-31, 5, "f4"}},
        {"select r from k", {-31, 5, "r"}},
        {"select f8 from k", {-31, 9, "f8"}},
        {"select c from k", {-20, 6, "c"}},
        {"select v from k", {-21, 10, "v"}},
        {"select b from k", {-23, 4, "b"}},
        {"select bv from k", {-24, 7, "bv"}},
        {"select nn from k", {30, 4, "nn"}},
        {"select nc as renamed from k", {20, 2, "renamed"}},
        {"select s from k", {21, 5, "s"}},
        // Through a view and a subquery the table column's type stays.
        {"select nn from w", {30, 4, "nn"}},
        {"select c from (select c from k)", {-20, 6, "c"}},
        // A NOT NULL column that an outer join makes NULL.
        {"select b.nn from k a left join k b on 0", {-30, 5, "nn"}},
        // Expressions and columns without a type: their values decide.
        {"select e from w", {30, 4, "e"}},
        {"select u from k", {30, 4, "u"}},
        {"select count(*) from k where 0", {30, 4, "count(*)"}},
        {"select max(i4) + 0 from k where 0", {-21, 3, "max(i4) + 0"}},
        {"select f8 * 2 from k", {31, 8, "f8 * 2"}},
        {"select 1 union all select 2.5", {31, 8, "1"}},
        {"select 1 union all select null", {-30, 5, "1"}},
        {"select 'abc' || c from k", {-21, 7, "'abc' || c"}},
        {"select 'x' union all select 'four'", {-21, 7, "'x'"}},
        {"select 12 union all select 'ab'", {-21, 5, "12"}},
        {"select null", {-21, 3, "null"}},
    };
    // For expressions, 'abc' || c yields the four bytes 'abcc', hence 2 + 4 + 1 = 7. An integer
    // beside 2.5 makes the column an eight-byte float, and 12 beside 'ab' makes it varying text. A
    // column with nothing but NULL, or with no row to learn from but a NULL aggregate, becomes
    // varying text of 2 + 0 + 1 = 3 bytes.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select);
        EXPECT_EQ(columns(c.select), std::vector<raw::Column>{c.column});
    }
}

TEST_F(SelectTest, ATableMadeFromASelectKeepsTheDeclaredTypesOfItsColumns)
{
    ok("create table a (i integer, v varchar(10), f float, c char(3) not null)");
    ok("insert into a values (7, 'ten chars!', 0.1234567890123, 'abc')");
    // Takes declared columns, an expression and the same column twice, so the copy must find a
    // type for e and a second name for i.
    ok("create table b as select i, v, f, i * 2 as e, c, i from a");
    // NOT NULL does not carry over: c was char(3) not null in a and is nullable here, 3 + 1 = 4
    // bytes. The expression e has no declared type and shows that of its value, and the second i
    // is named "i:1".
    EXPECT_EQ(columns("select * from b"),
              (std::vector<raw::Column>{{-30, 5, "i"}, {-21, 13, "v"}, {-31, 9, "f"},
                                        {30, 4, "e"}, {-20, 4, "c"}, {-30, 5, "i:1"}}));
    // Each value reads back exactly: nullable columns end with their null byte.
    const double f = 0.1234567890123;
    std::string f_bytes(sizeof f, '\0');
    // The float is compared by its bytes in memory, so a value rounded on its way through the copy
    // would show.
    std::memcpy(f_bytes.data(), &f, sizeof f);
    // In order: 7 and its null byte, the count 0a00 for ten characters, the text, the float, and
    // 0e000000 for 7 * 2 = 14. The last has no null byte, as e is not nullable.
    EXPECT_EQ(ok("select i, v, f, e from b").rows,
              raw::hex("07000000 00 0a00") + "ten chars!" + raw::hex("00") + f_bytes + raw::hex("00") +
                  raw::hex("0e000000"));
    // The copy's columns keep their checks.
    EXPECT_EQ(fails("insert into b (v) values ('eleven char')").local, DBS_ERR_VALUE);

    // A temporary copy, one that exists already, one of a table that is not
    // there, and one with a marker.
    ok("create temp table t as select v from a where i = 7");
    EXPECT_EQ(columns("select v from t"), (std::vector<raw::Column>{{-21, 13, "v"}}));
    ok("create table if not exists b as select 1 as one");
    EXPECT_EQ(ok("select count(*) from b").response->row_count, 1);
    EXPECT_EQ(fails("create table b as select 1").local, DBS_ERR_SYNTAX);
    EXPECT_EQ(fails("create table d as select * from nosuch").local, DBS_ERR_UNKNOWN_OBJECT);
    // The refused CREATE left no table behind: the schema has no entry for d.
    EXPECT_EQ(ok("select * from sqlite_schema where name = 'd'").response->row_count, 0);
    // Sent through client_.query() because ok() takes no parameter values; the value fills the ~V
    // marker in the SELECT part.
    const raw::Answer marked = client_.query("create table m as select i from a where i = ~V ",
                                             {raw::integer_value(7)});
    EXPECT_TRUE(marked.errors.empty()) << marked.errors[0].text;
    EXPECT_EQ(columns("select i from m"), (std::vector<raw::Column>{{-30, 5, "i"}}));
}

TEST_F(SelectTest, ASelectAnswersWithItsDescriptionRowsAndAResponse)
{
    ok("create table t (a integer not null, b varchar(3))");
    ok("insert into t values (1, 'x')");
    ok("insert into t values (2, null)");
    raw::Answer answer = ok("select a, b from t order by a");
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::TDESCR, raw::TUPLES, raw::RESPONSE}));
    // Row size, result modifier 0x1 (names follow), description id, count.
    EXPECT_EQ(answer.description.substr(0, 16), raw::hex("0a000000 01000000 01000000 02000000"));
    // The varchar field keeps its full width whatever it holds. Row 1 has count 1, the byte 78 for
    // 'x', two bytes of padding and a null byte of 0; row 2 has count 0, three bytes of padding
    // and a null byte of 1.
    EXPECT_EQ(answer.rows, raw::hex("01000000 0100 78 0000 00"
                                    "02000000 0000 00 0000 01"));
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->row_count, 2);
    EXPECT_EQ(answer.response->status, 0);   // the SELECT runs in the open transaction

    // No rows: the description, then a response with the no-rows bit.
    answer = ok("select a from t where a > 5");
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::TDESCR, raw::RESPONSE}));
    // Bytes 8 to 11 hold the description id, 1 for the first result above and 2 for this one.
    EXPECT_EQ(answer.description.substr(8, 4), raw::hex("02000000"));   // the next description
    ASSERT_TRUE(answer.response);
    EXPECT_EQ(answer.response->row_count, 0);
    EXPECT_EQ(answer.response->status, no_rows);

    // The bit is for no rows only, also for statements that change rows.
    struct Case {
        const char *text;
        int32_t row_count;
        int32_t status;
    };
    // The order matters. The first three run in the open transaction, so the 0x80 bit is clear;
    // commit ends it, and with autocommit on the SELECTs after it leave none open. Statements that
    // do not count rows answer -1 and do not set the no-rows bit.
    const Case cases[] = {
        {"update t set b = 'y' where a = 99", 0, no_rows},
        {"delete from t where a = 99", 0, no_rows},
        {"update t set b = 'y' where a = 1", 1, 0},
        {"commit", -1, no_transaction},
        {"set autocommit on", -1, no_transaction},
        {"select a from t where a = 1", 1, no_transaction},
        {"select a from t where a = 99", 0, no_rows | no_transaction},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        answer = ok(c.text);
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(answer.response->row_count, c.row_count);
        // Compares the whole status without a mask, so an unexpected extra bit fails as well.
        EXPECT_EQ(answer.response->status, c.status);
    }
}

TEST_F(SelectTest, RowsFillEveryMessageToTheClientsDataArea)
{
    // NOT NULL, so a row is exactly four bytes and a full message holds 4096 / 4 = 1024 of them.
    ok("create table n (a integer not null)");
    // The recursive part counts from 1 to 3000, which fills the table with one statement.
    ok("insert into n with recursive c(x) as (select 1 union all select x + 1 from c where x < 3000) "
       "select x from c");
    raw::Answer answer = ok("select a from n order by a");
    // 12000 bytes of rows in messages of 4096 bytes, the last one shorter.
    EXPECT_EQ(answer.row_messages, (std::vector<size_t>{4096, 4096, 3808}));
    std::string expected;
    for (int i = 1; i <= 3000; ++i)
        expected += raw::Bytes().i4(i).str();
    // The messages joined must give all rows in order, with nothing lost or repeated where one
    // message ends.
    EXPECT_EQ(answer.rows, expected);
    EXPECT_EQ(answer.response->row_count, 3000);

    // Rows wider than a message continue into the next one.
    ok("create table w (c char(3000) not null)");
    ok("insert into w values ('a'), ('b')");
    answer = ok("select c from w order by c");
    // Two rows make 6000 bytes. The first message takes row one and 1096 bytes of row two, the
    // second the other 1904.
    EXPECT_EQ(answer.row_messages, (std::vector<size_t>{4096, 1904}));
    // A char column is filled with blanks to its declared length.
    EXPECT_EQ(answer.rows, "a" + std::string(2999, ' ') + "b" + std::string(2999, ' '));
}

TEST_F(SelectTest, ASingletonStopsAfterTheSecondRow)
{
    ok("create table s (a integer not null)");
    ok("insert into s values (1), (2), (3), (4), (5)");
    // The third modifier is 0x13: the singleton bit must count when other bits are set beside it.
    for (const int32_t modifier : {0, singleton, singleton | 0x11}) {
        SCOPED_TRACE(modifier);
        ASSERT_EQ(client_.send(raw::QUERY, raw::query_body({raw::query_text("select a from s order by a")},
                                                           2, modifier)),
                  0);
        const raw::Answer answer = client_.read_answer();
        ASSERT_TRUE(answer.response);
        // The second row still goes out, so a client can tell a result of one row from a longer
        // one. The sizes below are then 8 bytes, or 20 without the bit.
        const int32_t rows = (modifier & singleton) != 0 ? 2 : 5;
        EXPECT_EQ(answer.response->row_count, rows);
        EXPECT_EQ(answer.rows.size(), static_cast<size_t>(4 * rows));
    }
}

TEST_F(SelectTest, AFailedSelectSendsNoDescription)
{
    ok("create table t (a integer, v varchar(2))");
    ok("insert into t values (1, 'ab')");
    struct Case {
        const char *text;
        int32_t local;
        const char *sqlstate;
    };
    // The numbers lie just outside a four-byte integer, whose range ends at 2147483647 and
    // -2147483648, and 32001 is one byte over the longest field. In the UNION the first row would
    // fit, yet nothing is sent, because the rows held first are examined before the description
    // goes out.
    const Case cases[] = {
        {"select * from nosuch", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"select nosuch from t", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"select a +", DBS_ERR_SYNTAX, "42000"},
        {"select a from t; select a from t", DBS_ERR_SYNTAX, "42000"},
        // Expression values the row format cannot carry whole.
        {"select 2147483648", DBS_ERR_VALUE, "22000"},
        {"select 1 union all select -2147483649", DBS_ERR_VALUE, "22000"},
        {"select zeroblob(32001)", DBS_ERR_VALUE, "22000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // fails() also checks that the error came without a description before it.
        const raw::ErrorElement error = fails(c.text);
        EXPECT_EQ(error.local, c.local) << error.text;
        EXPECT_EQ(error.sqlstate, c.sqlstate);
    }
    // A stored value that no longer fits its column (its checks dropped by
    // hand) fails the SELECT instead of going out cut.
    const std::string check = "\"dbserver_check_update_t\"";
    // The column checks are triggers in the database, one of them for updates of t. With it
    // dropped, the next UPDATE can store three bytes in a varchar(2).
    ok("drop trigger " + check);
    ok("update t set v = 'abc'");
    const raw::ErrorElement error = fails("select v from t");
    EXPECT_EQ(error.local, DBS_ERR_VALUE);
    // The message names the declared type, so the user can see which limit was broken.
    EXPECT_NE(error.text.find("varchar(2)"), std::string::npos) << error.text;
    // The other column is still readable; only a SELECT that includes the bad value fails.
    EXPECT_TRUE(ok("select a from t").response);
}

TEST_F(SelectTest, ResultsStreamPastWhatIsHeldAndAFailureAtARowFollowsTheRowsBeforeIt)
{
    // 2300 rows of 30000 bytes: more than a result could once hold.
    const raw::Answer large = ok("with recursive c(x) as (select 1 union all select x + 1 from c "
                                 "where x < 2300) select zeroblob(30000) from c");
    ASSERT_TRUE(large.response);
    EXPECT_EQ(large.response->row_count, 2300);
    // Each row is a two-byte count, 30000 bytes and a null byte, so the result comes to 2300 *
    // 30003 = 69006900 bytes.
    EXPECT_EQ(large.rows.size(), 2300u * (2 + 30000 + 1));

    // The type comes from the rows held first; a row long after them that
    // does not fit fails the statement there.
    const raw::Answer cut = client_.query(
        "with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000) "
        "select case when x < 100000 then x else 2147483648 end from c");
    // At least a description, one message of rows, the error and the response; the size is
    // asserted before the list is indexed from its end.
    ASSERT_GE(cut.types.size(), 4u);
    EXPECT_EQ(cut.types.front(), raw::TDESCR);
    EXPECT_EQ(cut.types[cut.types.size() - 2], raw::ERROR);
    EXPECT_EQ(cut.types.back(), raw::RESPONSE);
    EXPECT_EQ(cut.rows.size(), 99999u * 4);
    // The last row before the failure arrives whole, so rows already gathered are sent before the
    // error.
    EXPECT_EQ(cut.rows.substr(cut.rows.size() - 4), raw::Bytes().i4(99999).str());
    ASSERT_EQ(cut.errors.size(), 1u);
    EXPECT_EQ(cut.errors[0].local, DBS_ERR_VALUE);
    ASSERT_TRUE(cut.response);
    // No count is given for a failed statement, even though 99999 rows reached the client.
    EXPECT_EQ(cut.response->row_count, -1);
    EXPECT_EQ(ok("select 1").rows, raw::Bytes().i4(1).str());
}

TEST_F(SelectTest, AnAttentionWhileTheRowsAreGatheredStopsTheSelectWithoutAnswer)
{
    // The recursion has no end and count(*) yields its row only at the end, so the server works
    // without having anything to send.
    ASSERT_EQ(client_.send(raw::QUERY, raw::query_body("with recursive c(x) as (select 1 union all "
                                                        "select x + 1 from c) select count(*) from c")),
              0);
    // Gives the server time to be inside the query; there is no message to wait for, as nothing is
    // sent before the interruption.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(client_.send(raw::ATTENTION, raw::hex("01000000")), 0);
    // The acknowledgement is the whole answer: neither an error nor a response for the stopped
    // SELECT precedes it.
    EXPECT_EQ(client_.read_answer().types, std::vector<int32_t>{raw::IACK});
    // Shows that no late answer is left over, which would be read here in place of this one.
    EXPECT_EQ(ok("select 1").rows, raw::Bytes().i4(1).str());
}

TEST_F(SelectTest, ATableTakesOnlyTheColumnTypesTheServerKeeps)
{
    ok("create table before (a integer)");
    ok("insert into before values (1)");   // in the transaction a refusal must not undo
    // Includes types that need a length and lack it, lengths of 0, below 0 and above 32000, and a
    // decimal with more digits after the point than in all. Some differ from an accepted type only
    // in that: text and c are refused, text(20) and c(10) are not.
    const char *refused[] = {"text", "int", "char", "varchar", "varchar(0)", "varchar(32001)",
                             "decimal(32)", "decimal(5,6)", "c", "money(8)", "integer2",
                             "blob", "varchar(-1)", "byte varying"};
    for (const char *type : refused) {
        SCOPED_TRACE(type);
        // The bad type stands in the second column, after one that is fine, so the statement must
        // be refused as a whole.
        const raw::ErrorElement error = fails(std::string("create table r (a integer, b ") + type + ")");
        EXPECT_EQ(error.local, DBS_ERR_NOT_SUPPORTED) << error.text;
        EXPECT_EQ(error.sqlstate, "0A000");
        // No table r remains, not even with its first column, which also leaves the name free for
        // the next round.
        EXPECT_EQ(fails("select * from r").local, DBS_ERR_UNKNOWN_OBJECT);
    }
    // Case and extra blanks inside a type name do not matter, and char(32000) is the longest
    // length, next to the refused 32001.
    const char *accepted[] = {"VARCHAR ( 20 )", "Byte  Varying(3)", "INTEGER1", "char(32000)", "",
                              "Date", "money", "decimal", "decimal(5, 2)", "c(10)", "text(20)",
                              "long varchar", "Long  Byte"};
    for (const char *type : accepted) {
        SCOPED_TRACE(type);
        ok(std::string("create table g (b ") + type + ")");
        // Frees the name g for the next type.
        ok("drop table g");
    }
    // ALTER TABLE too: a refused column is not added; an added one is checked.
    EXPECT_EQ(fails("alter table before add column t text").local, DBS_ERR_NOT_SUPPORTED);
    EXPECT_EQ(columns("select * from before").size(), 1u);
    ok("alter table before add column v varchar(2)");
    // The row inserted at the start gives the UPDATE something to change; without a row the check
    // would not run.
    EXPECT_EQ(fails("update before set v = 'abc'").local, DBS_ERR_VALUE);
    ok("commit");
    // The row from before the refusals was committed, so none of them rolled the transaction back.
    EXPECT_EQ(ok("select a from before").response->row_count, 1);
}

TEST_F(SelectTest, AStoredValueMustFitItsColumn)
{
    ok("create table f (i1 integer1, i2 smallint, i4 integer, f4 float4, f8 float, c char(3), "
       "v varchar(3), b byte(2), bv byte varying(2))");
    // Gives the UPDATE form of the first case a row to work on.
    ok("insert into f (i4) values (0)");
    struct Case {
        const char *column;
        const char *value;
        bool fits;
    };
    // Limits are tried on both sides, such as 127 and 128 for integer1. Text counts as a number if
    // it reads as one ('12' fits, 'abc' does not), and a number put into char(3) is measured by
    // its digits, so 123 fits and 1234 does not. The escaped character is two bytes in UTF-8: with
    // b it makes 3 and fits, with bc it makes 4.
    const Case cases[] = {
        {"i1", "127", true},          {"i1", "-128", true},        {"i1", "128", false},
        {"i1", "-129", false},        {"i1", "'abc'", false},      {"i1", "1.5", false},
        {"i1", "'12'", true},         {"i2", "32767", true},       {"i2", "-32769", false},
        {"i4", "-2147483648", true},  {"i4", "2147483648", false}, {"f4", "3.4e38", true},
        {"f4", "-1e39", false},       {"f4", "7", true},           {"f4", "'x'", false},
        {"f8", "1e300", true},        {"f8", "'x'", false},        {"c", "'abc'", true},
        {"c", "'abcd'", false},       {"c", "123", true},          {"c", "1234", false},
        {"v", "'\xc3\xa4" "b'", true}, {"v", "'\xc3\xa4" "bc'", false},   // bytes count
        {"b", "x'0102'", true},       {"b", "x'010203'", false},   {"bv", "x'01'", true},
        {"bv", "x'010203'", false},   {"i1", "null", true},        {"v", "null", true},
    };
    for (const Case &c : cases) {
        // Each value goes in by both ways, as INSERT and UPDATE are checked separately. The UPDATE
        // has no WHERE and so changes every row stored up to then.
        for (const std::string &text : {"insert into f (" + std::string(c.column) + ") values (" + c.value + ")",
                                         "update f set " + std::string(c.column) + " = " + c.value}) {
            SCOPED_TRACE(text);
            const raw::Answer answer = client_.query(text);
            ASSERT_TRUE(answer.response);
            if (c.fits) {
                EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
                continue;
            }
            ASSERT_EQ(answer.errors.size(), 1u);
            EXPECT_EQ(answer.errors[0].local, DBS_ERR_VALUE) << answer.errors[0].text;
            EXPECT_EQ(answer.errors[0].sqlstate, "22000");
            // The error names the column that refused the value.
            EXPECT_NE(answer.errors[0].text.find(c.column), std::string::npos);
        }
    }
    // Every value stored reads back whole.
    EXPECT_GT(ok("select * from f").response->row_count, 0);
}

TEST_F(SelectTest, AlteredTablesKeepTheirChecks)
{
    // Columns dropped and renamed: the checks follow.
    ok("create table d (a integer1, b varchar(2), c char(1))");
    ok("alter table d drop column b");
    ok("alter table d rename column c to e");
    // The column renamed to e is still char(1), so two characters are too many, although the
    // column between it and a is gone.
    EXPECT_EQ(fails("insert into d values (1, 'xy')").local, DBS_ERR_VALUE);
    ok("insert into d values (1, 'x')");
    // Above 127, the top of integer1.
    EXPECT_EQ(fails("update d set a = 300").local, DBS_ERR_VALUE);
    EXPECT_EQ(columns("select * from d"), (std::vector<raw::Column>{{-30, 2, "a"}, {-20, 2, "e"}}));

    // A renamed table keeps its checks; a new one of the old name gets its own.
    ok("create table t (v varchar(2))");
    ok("alter table t rename to u");
    ok("create table t (v varchar(4))");
    // Three characters are over the limit of u but within that of the new t, so this fails only if
    // u kept its own check. The name of a check contains the table's name, as in
    // dbserver_check_update_t, so the two tables must not end up sharing or losing one.
    EXPECT_EQ(fails("insert into u values ('abc')").local, DBS_ERR_VALUE);
    // The reverse case: four characters fit the new t and would fail under the old limit of 2.
    ok("insert into t values ('abcd')");
    EXPECT_EQ(fails("insert into t values ('abcde')").local, DBS_ERR_VALUE);
    // Temporary tables are checked as well.
    ok("create temp table tt (v varchar(1))");
    EXPECT_EQ(fails("insert into tt values ('ab')").local, DBS_ERR_VALUE);
}

TEST_F(SelectTest, NullSortsAfterEveryValueAscendingAndBeforeEveryValueDescending)
{
    // The key k tells the rows apart, and as a second sort key it settles the order of the two
    // rows where a is NULL.
    ok("create table o (k integer not null, a integer, d date)");
    ok("insert into o values (1, 2, null), (2, null, '01-jan-2000'), (3, 1, '01-jan-1999'), "
       "(4, null, '01-feb-2000')");
    // SQLite by itself takes NULL as the smallest value, so these orders hold only if the server
    // changes the sorting. By a, 1 and 2 give rows 3 and 1, then the NULL rows 2 and 4. By d, row
    // 2 precedes row 4 although '01-feb' comes before '01-jan' as text: dates sort by time. LIMIT
    // shows that the inner order counts too: descending, the first three are the NULL rows 2 and 4
    // and then row 1.
    const struct {
        std::string_view select;
        std::vector<int32_t> keys;
    } cases[] = {
        {"select k from o order by a, k", {3, 1, 2, 4}},
        {"select k from o order by a asc, k", {3, 1, 2, 4}},
        {"select k from o order by a desc, k desc", {4, 2, 1, 3}},
        {"select k from o order by d", {3, 2, 4, 1}},
        {"select k from o order by d desc", {1, 4, 2, 3}},
        // A NULLS clause of the statement's own stays.
        {"select k from o order by a nulls first, k", {2, 4, 3, 1}},
        // Subqueries, LIMIT and a window.
        {"select k from (select k from o order by a desc limit 3) order by k", {1, 2, 4}},
        {"select k from o where k in (select k from o order by a limit 2) order by k", {1, 3}},
        {"select k from o order by row_number() over (order by d desc, k)", {1, 4, 2, 3}},
    };
    for (const auto &c : cases) {
        raw::Bytes expected;
        // k is NOT NULL, so the rows are just the keys in four bytes each, and comparing the
        // joined bytes checks the order as well as the set.
        for (const int32_t key : c.keys)
            expected.i4(key);
        EXPECT_EQ(ok(c.select).rows, expected.str()) << c.select;
    }
}

}  // namespace
