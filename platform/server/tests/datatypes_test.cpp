// Dates, money, decimals, c and text in the server: their row description
// and internal form in rows, the facility's comparison of c and text, the
// characters c and text blank, values of another type converted under the
// session's own settings, and values no type holds refused without a trace
// in the table.
#include "raw_client.h"

#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Number of a session parameter, given in the list that open takes.
constexpr int32_t date_format = 273;
// The value that makes a session read 1/2/1998 as the first of February.
constexpr int32_t dmy_dates = 7;

// Most tests work on table v, which has one column or more of each type under test. Its CREATE is
// left uncommitted, so a second session can use v only after the first has committed.
class DatatypesTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // Only m is not null: its values are sent without a null byte, and the inserts below have
        // to give it a value. y has no precision and shows the default.
        ok(client_, "create table v (d date, m money not null, x decimal(12,2), y decimal, "
                    "c c(10), t text(20))");
    }
    // Takes the client, so that a test with two sessions can use it for either. It returns the
    // answer even after a failure, which lets calls stand inside an expectation.
    static raw::Answer ok(raw::Client &client, std::string_view text, const std::vector<std::string> &values = {})
    {
        raw::Answer answer = client.query(text, values);
        EXPECT_TRUE(answer.errors.empty()) << text << ": " << (answer.errors.empty() ? "" : answer.errors[0].text);
        EXPECT_TRUE(answer.response) << text;
        return answer;
    }
    raw::Answer ok(std::string_view text, const std::vector<std::string> &values = {})
    {
        return ok(client_, text, values);
    }
    // The one error of a statement that must fail.
    raw::ErrorElement fails(std::string_view text, const std::vector<std::string> &values = {})
    {
        const raw::Answer answer = client_.query(text, values);
        // The types must be exactly these two, so a statement that fails sends no row description
        // first.
        EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE})) << text;
        // An empty element stands in when there was no error; the caller's comparison then fails
        // instead of reading past the end.
        return answer.errors.empty() ? raw::ErrorElement{} : answer.errors[0];
    }
    int32_t count(raw::Client &client, std::string_view where)
    {
        const raw::Answer answer = ok(client, "select count(*) from v " + std::string(where));
        // The count is four bytes, lowest first, and only the first is read, which is enough up to
        // 255. Anything but one such integer gives -1, which no expectation matches.
        return answer.rows.size() == 4 ? static_cast<int32_t>(static_cast<unsigned char>(answer.rows[0])) : -1;
    }

    raw::Client client_;
};

TEST_F(DatatypesTest, TheTypesAreDescribedAndTheirValuesSentInInternalForm)
{
    ok("insert into v values (null, '$1.50', 12.5, 3, 'ab', 'xy  ')");
    const raw::Answer answer = ok("select d, m, x, y, c, t from v");
    const auto description = raw::parse_description(answer.description);
    ASSERT_TRUE(description);
    // A negative type means nullable and adds a null byte to the length: a date is 12 + 1 = 13,
    // money not null is 8. A decimal takes precision / 2 + 1 bytes: 12 digits give 7 + 1 = 8, the
    // default 5 digits 3 + 1 = 4. Its last number is precision times 256 plus scale. Text adds a
    // count of two bytes: 2 + 20 + 1 = 23.
    EXPECT_EQ(description->columns, (std::vector<raw::Column>{{-3, 13, "d"},
                                                             {5, 8, "m"},
                                                             {-10, 8, "x", 12 * 256 + 2},
                                                             {-10, 4, "y", 5 * 256},
                                                             {-32, 11, "c"},
                                                             {-37, 23, "t"}}));
    // Money is a double of cents, lowest byte first. A decimal has one digit in each half byte and
    // its sign in the last. Text has its count, its 4 characters, then zero bytes up to the
    // declared 20.
    EXPECT_EQ(answer.rows, raw::hex("000000000000000000000000 01"       // a NULL date
                                    "0000000000c06240"                  // 150 cents
                                    "00000000 01250c 00"                // 12.50
                                    "00003c 00"                         // 3
                                    "61622020202020202020 00"           // c blank-padded
                                    "0400 78792020 00000000000000000000000000000000 00"));
}

TEST_F(DatatypesTest, CIgnoresBlanksAndTextKeepsThem)
{
    ok("insert into v (m, c, t) values (1, 'ab  ', 'xy  ')");
    EXPECT_EQ(count(client_, "where c = 'ab'"), 1);
    EXPECT_EQ(count(client_, "where c = 'a b'"), 1);   // c ignores blanks anywhere
    EXPECT_EQ(count(client_, "where t = 'xy'"), 0);
    EXPECT_EQ(count(client_, "where t = 'xy  '"), 1);
    // The count is 4, so the two trailing blanks were stored and not trimmed.
    EXPECT_EQ(ok("select t from v").rows.substr(0, 6), raw::hex("0400 78792020"));
}

TEST_F(DatatypesTest, CKeepsPrintingCharactersOnly)
{
    // Non-printing characters become blanks, from a host value and from a
    // literal, on INSERT and UPDATE; the length stays the text's own.
    ok("insert into v (m, c) values (1, ~V )", {raw::char_value("a\tb\nc\x7f")});
    // Concatenation with char(7) brings the character in through the statement's own text instead
    // of a value sent beside it.
    ok("insert into v (m, c) values (2, 'x' || char(7) || 'y')");
    // Three of the blanks in the first value replace the tab, the newline and 0x7f; the other four
    // fill it up to c(10).
    EXPECT_EQ(ok("select c from v order by m").rows,
              raw::hex("6120622063202020202000 78207920202020202020 00"));
    // The replaced characters count and the fill does not: six and three.
    EXPECT_EQ(ok("select length(c) from v order by m").rows, raw::Bytes().i4(6).i4(3).str());
    // The length is given because the NUL at the end belongs to the value; a plain literal would
    // lose it.
    ok("update v set c = ~V where m = 2", {raw::char_value(std::string("\x1bz\0", 3))});
    EXPECT_EQ(ok("select c from v where m = 2").rows, raw::hex("207a2020202020202020 00"));
    // Eleven tabs would all become blanks, yet the length is checked as given and does not fit
    // c(10).
    EXPECT_EQ(fails("insert into v (m, c) values (3, ~V )", {raw::char_value(std::string(11, '\t'))}).sqlstate,
              "22000");   // too long, blanks or not
    EXPECT_EQ(count(client_, ""), 2);

    // A value longer than the facility's longest string.
    ok("create table wide (c c(5000))");
    std::string text(4500, 'a');
    // The tab stands far along in the value, so a conversion that stopped at the longest string
    // would leave it in place.
    text[4400] = '\t';
    ok("insert into wide values ( ~V )", {raw::char_value(text)});
    text[4400] = ' ';
    // The 4500 characters with the tab now a blank, 500 blanks up to the declared 5000, and the
    // null byte.
    EXPECT_EQ(ok("select c from wide").rows, text + std::string(500, ' ') + std::string(1, '\0'));
}

TEST_F(DatatypesTest, TextStoresNulsAsBlanks)
{
    // A NUL becomes a blank, from a host value of either type and on
    // INSERT and UPDATE; the count stays the text's own.
    const struct {
        std::string given;
        std::string stored;
    } cases[] = {
        {std::string("a\0b", 3), "a b"},
        {std::string("ab\0", 3), "ab "},
        {std::string("\0\0x\0", 4), "  x "},
        {"no nul", "no nul"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The count and the text are compared as a prefix, since the fill up to text(20) follows
        // them in the row.
        const std::string counted = raw::Bytes().i2(static_cast<int32_t>(c.stored.size())).str() + c.stored;
        ok("delete from v");
        ok("insert into v (m, t) values (1, ~V )", {raw::char_value(c.given)});
        EXPECT_EQ(ok("select t from v").rows.substr(0, counted.size()), counted);
        // 37 is the type number of text, seen as -37 in the description of v. The value thus
        // arrives once as char and once as text.
        ok("update v set t = ~V ", {raw::varchar_value(c.given, 37)});
        EXPECT_EQ(ok("select t from v").rows.substr(0, counted.size()), counted);
    }
    // From a literal, and in a table without rowid.
    ok("delete from v");
    ok("insert into v (m, t) values (2, 'x' || char(0) || 'y')");
    EXPECT_EQ(ok("select t from v").rows.substr(0, 5), raw::hex("0300 782079"));
    // Without a rowid, the row that needs its blanks has to be found by its primary key.
    ok("create table kt (n integer primary key, t text(4)) without rowid");
    ok("insert into kt values (1, ~V )", {raw::char_value(std::string("\0z", 2))});
    EXPECT_EQ(ok("select t from kt").rows.substr(0, 4), raw::hex("0200 207a"));
    // Too long, NULs or not; and a value longer than the facility's longest
    // string.
    EXPECT_EQ(fails("insert into v (m, t) values (3, ~V )", {raw::char_value(std::string(21, '\0'))}).sqlstate,
              "22000");
    ok("create table wide (t text(5000))");
    std::string text(4500, 'a');
    text[4400] = '\0';
    ok("insert into wide values ( ~V )", {raw::char_value(text)});
    text[4400] = ' ';
    EXPECT_EQ(ok("select t from wide").rows.substr(0, 2 + text.size()), raw::Bytes().i2(4500).str() + text);

    // The other character types keep a NUL as it came.
    ok("create table others (ch char(3), vc varchar(3))");
    const std::string nul("a\0b", 3);
    ok("insert into others values ( ~V , ~V )", {raw::char_value(nul), raw::char_value(nul)});
    // Each value keeps the byte 00 between a and b. The varchar has its count of 3 in front, and
    // each is followed by its null byte.
    EXPECT_EQ(ok("select ch, vc from others").rows, raw::hex("610062 00 0300 610062 00"));
}

TEST_F(DatatypesTest, TablesWithoutRowidTakeTheTypes)
{
    // Rows found by their primary key, a single one or one of two columns,
    // and a primary key that is itself a date.
    ok("create table k (n integer primary key, d date, m money, x decimal(5,2), c c(4), t text(4)) "
       "without rowid");
    ok("create table kk (a integer, b c(3), d date, primary key (a, b)) without rowid");
    ok("create table kd (d date primary key, m money) without rowid");
    ok("insert into k values (1, '05-jan-1998', '$1.50', 1.5, 'a' || char(9) || 'b', 'xy  ')");
    ok("insert into kk values (1, 'p', '01-feb-1998'), (1, 'q', '02-feb-1998')");
    ok("insert into kd values ('31-dec-1997', 1), ('01-jan-1998', 2)");
    // Changes one column alone; the values converted on INSERT must come through it unharmed.
    ok("update k set m = 2.25 where n = 1");
    ok("update kk set d = '03-feb-1998' where b = 'q'");
    ok("update kd set m = 3 where d = '01-jan-1998'");

    // 225 cents, 1.50, the tab in c as a blank, and a text of 4 that fills its column and needs no
    // zero bytes.
    EXPECT_EQ(ok("select m, x, c, t from k").rows,
              raw::hex("0000000000206c40 00 00150c 00 61206220 00 0400 78792020 00"));
    EXPECT_EQ(ok("select count(*) from k where d = '05-jan-1998'").rows, raw::Bytes().i4(1).str());
    // Holds only after the update above: the row had 02-feb, which is not later than 02-feb.
    EXPECT_EQ(ok("select count(*) from kk where d > '02-feb-1998' and b = 'q'").rows, raw::Bytes().i4(1).str());
    // December 1997 comes first with 100 cents, then January 1998 with 300. Ordered as texts,
    // '01-jan-1998' would come before '31-dec-1997'.
    EXPECT_EQ(ok("select m from kd order by d").rows, raw::hex("0000000000005940 00 0000000000c07240 00"));
    EXPECT_EQ(fails("insert into kd values ('tomorrow', 4)").sqlstate.substr(0, 2), "22");
    // The refused row is not there, though the conversion failed in the middle of an insert.
    EXPECT_EQ(ok("select count(*) from kd").rows, raw::Bytes().i4(2).str());
}

TEST_F(DatatypesTest, ADateReadsBackByteIdenticalAndBadValuesAreRefused)
{
    ok("insert into v (d, m) values ('05-jan-1998 10:20:30', 1)");
    const std::string row = ok("select d from v").rows;
    ASSERT_EQ(row.size(), 13u);
    // The 12 bytes of the date without the null byte that ends the row.
    const std::string date = row.substr(0, 12);
    ok("delete from v");
    // Type 3 is the date, so the internal form goes back as it was received, with no text in
    // between.
    ok("insert into v (d, m) values ( ~V , 2)", {raw::Bytes().value(3, date)});
    EXPECT_EQ(ok("select d from v").rows, row);

    // Texts that are no value of the column's type fail in class 22; values
    // a hostile client sent fail the facility's value check (0x21014).
    struct Case {
        const char *text;
        std::vector<std::string> values;
        bool hostile;
    };
    // A word, two decimal points, a comma between thousands, and a day that February lacks; then a
    // date of all 0xff bytes, and a decimal with b where a digit belongs.
    const Case refused[] = {
        {"insert into v (d, m) values ('tomorrow', 1)", {}, false},
        {"insert into v (m) values ('12.3.4')", {}, false},
        {"insert into v (m) values ('$1,234.56')", {}, false},
        {"update v set d = '31-feb-1998'", {}, false},
        {"insert into v (d, m) values ( ~V , 1)", {raw::Bytes().value(3, std::string(12, '\xff'))}, true},
        {"insert into v (x, m) values ( ~V , 1)", {raw::Bytes().value(10, raw::hex("00 0b 0c"), 4 * 256 + 2)},
         true},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.text);
        const raw::ErrorElement error = fails(c.text, c.values);
        if (c.hostile)
            EXPECT_NE(error.text.find("0x21014"), std::string::npos) << error.text;
        else
            EXPECT_EQ(error.sqlstate.substr(0, 2), "22") << error.text;
    }
    EXPECT_EQ(count(client_, ""), 1);
    // One row, unchanged: neither the refused inserts nor the refused UPDATE left anything behind.
    EXPECT_EQ(ok("select d from v").rows, row);
}

TEST_F(DatatypesTest, ComparisonsOrderAndAggregatesFollowTheFacility)
{
    // The first and third row have the same date in two notations, and 10 and 10.00 are the same
    // decimal, so equality by value can be told from equality of texts.
    ok("insert into v (d, m, x) values ('01-jan-1998', 9.99, 10), ('31-dec-1997', 100, 2.5), "
       "('1998_01_01', '$10', 10.00)");
    struct Case {
        const char *where;
        int32_t rows;
    };
    // The amounts are 999, 10000 and 1000 cents. '$9.995' becomes 1000, so only the 10000 is
    // greater; cut to 999 it would have matched two rows.
    const Case cases[] = {
        {"where d between '31-dec-1997' and '01-jan-1998'", 3},
        {"where d < '01-jan-1998'", 1},
        {"where m in (10, 100)", 2},
        {"where m > '$9.99' and m <> 100", 1},
        {"where m > '$9.995'", 1},   // the text rounds to whole cents
        {"where x = 10", 2},
        {"where x >= 2.5 and x < 2.51", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(count(client_, c.where), c.rows) << c.where;
    EXPECT_EQ(ok("select count(distinct d) from v").rows, raw::Bytes().i4(2).str());
    // The group of 2.5 has one row, and the group of 10 has two, 10 and 10.00 together.
    EXPECT_EQ(ok("select count(*) from v group by x order by x").rows, raw::Bytes().i4(1).i4(2).str());
    // Money in cents, by value.
    EXPECT_EQ(ok("select m from v order by m desc").rows,
              raw::hex("000000000088c340 0000000000408f40 0000000000388f40"));
    // Aggregates give values of the column's type.
    const raw::Answer answer = ok("select max(d), min(m), sum(m), avg(m), sum(x) from v");
    const auto description = raw::parse_description(answer.description);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->columns.size(), 5u);
    // Money is nullable here although m is not: an aggregate over no rows gives NULL.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(description->columns[i].type, i == 0 ? -3 : -5) << i;
    EXPECT_EQ(description->columns[4].type, -10);
    // The date takes 12 + 1 bytes, so min(m) starts at 13; it takes 8 + 1, so sum(m) starts at 22.
    // The sum is 999 + 10000 + 1000 = 11999.
    EXPECT_EQ(answer.rows.substr(13, 8), raw::hex("0000000000388f40"));   // 999 cents
    EXPECT_EQ(answer.rows.substr(22, 8), raw::hex("00000000806fc740"));   // 11999 cents

    // A copy keeps the column types.
    ok("create table w as select d, m, x from v");
    const auto copied = raw::parse_description(ok("select * from w").description);
    ASSERT_TRUE(copied);
    // Types, precision and scale are kept, but m becomes nullable in the copy, hence -5 and 8 + 1
    // = 9 bytes.
    EXPECT_EQ(copied->columns, (std::vector<raw::Column>{{-3, 13, "d"}, {-5, 9, "m"}, {-10, 8, "x", 12 * 256 + 2}}));
}

TEST_F(DatatypesTest, LongDecimalNumbersKeepEveryDigit)
{
    ok("create table l (x decimal(31,10), f float)");
    ok("insert into l values (123456789012345678901.1234567891, 0.12345678901234567)");
    // 31 digits and the sign, as written.
    EXPECT_EQ(ok("select x from l").rows, raw::hex("12345678 90123456 78901123 4567891c 00"));
    EXPECT_EQ(ok("select count(*) from l where x = 123456789012345678901.1234567891").rows,
              raw::Bytes().i4(1).str());
    // The two bounds differ from the stored value by 1 and by 9 in the tenth decimal place. As
    // doubles all three would be equal, and both comparisons would find nothing.
    EXPECT_EQ(ok("select count(*) from l where x > 123456789012345678901.123456789").rows,
              raw::Bytes().i4(1).str());
    EXPECT_EQ(ok("select count(*) from l where x < 123456789012345678901.123456790").rows,
              raw::Bytes().i4(1).str());
    // A float column still takes the number.
    EXPECT_EQ(ok("select count(*) from l where f > 0.1234567890123 and typeof(f) = 'real'").rows,
              raw::Bytes().i4(1).str());
}

TEST_F(DatatypesTest, SumsAndAveragesOfNumbersStaySqlitesOwn)
{
    ok("create table n (a integer, f float)");
    ok("insert into n values (1, 0.5), (2, null), (null, 1.5)");
    // NULLs are left out, also from the average's divisor: (1 + 2) / 2 = 1.5.
    EXPECT_EQ(ok("select sum(a), avg(a), sum(f) from n").rows,
              raw::hex("03000000 000000000000f83f 0000000000000040"));   // 3, 1.5, 2.0
    // Each row adds itself and the one before: 1, then 1 + 2 = 3.
    EXPECT_EQ(ok("select sum(a) over (order by a rows 1 preceding) from n where a is not null order by a").rows,
              raw::Bytes().i4(1).i4(3).str());
    // The first number is the largest of 64 bits, so adding 1 must be reported and must not wrap
    // round.
    EXPECT_NE(fails("select sum(u) from (select 9223372036854775807 as u union all select 1)")
                  .text.find("integer overflow"),
              std::string::npos);
    ok("insert into v (m) values (1)");
    // For money, the sum over a window is refused, while the same form on a plain integer works
    // above.
    EXPECT_EQ(fails("select sum(m) over () from v").sqlstate, "0A000");
}

TEST_F(DatatypesTest, ComputationsSqliteWouldGetWrongAreRefused)
{
    ok("insert into v (d, m, x) values ('01-jan-1998', 1, 1)");
    // The same operations in several disguises: a column with its table's name, in parentheses,
    // inside a function or a cast, in an UPDATE and in a WHERE.
    const char *refused[] = {
        "select d + 1 from v", "select 2 * m from v", "select -x from v", "select v.x || 'a' from v",
        "select abs(m) from v", "select cast(d as integer) from v", "update v set m = (m) / 2",
        "select count(*) from v where d not like '%1998%'", "select length(x) from v",
    };
    for (const char *text : refused) {
        const raw::ErrorElement error = fails(text);
        EXPECT_EQ(error.sqlstate, "0A000") << text;
        EXPECT_NE(error.text.find(" on "), std::string::npos) << error.text;
    }
    // What stays allowed beside them: counting, arithmetic on plain numbers, the columns as they
    // are, and a comparison of dates.
    ok("select count(*), 1 + 2, d, m, x from v where d > '01-jan-1997'");
}

TEST_F(DatatypesTest, EachSessionConvertsDatesInItsOwnFormat)
{
    raw::Client other;
    ASSERT_EQ(other.open(server().address(), "db", {{date_format, raw::integer_value(dmy_dates)}}).types,
              std::vector<int32_t>{raw::ACCEPT});
    // This session has the default format, month first, and stores the second of January.
    ok("insert into v (d, m) values ('1/2/1998', 1)");
    // Makes the table visible to the other session and ends the write transaction, since SQLite
    // lets one connection write at a time.
    ok("commit");
    ok(other, "insert into v (d, m) values ('1/2/1998', 2)");
    ok(other, "commit");
    // These dates name their month, so they mean the same in any of the formats and show what each
    // session really stored.
    EXPECT_EQ(count(client_, "where d = '02-jan-1998' and m = 1"), 1);
    EXPECT_EQ(count(client_, "where d = '01-feb-1998' and m = 2"), 1);
    // The same text compared in each session's own format.
    EXPECT_EQ(count(client_, "where d = '1/2/1998'"), 1);
    // The same text finds the first of February here, the row that this session wrote itself.
    EXPECT_EQ(count(other, "where d = '1/2/1998' and m = 2"), 1);
}

}  // namespace
