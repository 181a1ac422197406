// Retrieve loops as generated code runs them, against a scripted peer: rows
// moved into host variables, straight or converted, with their indicators,
// warnings and row counts; the column-count, null and overflow rules; the
// singleton that finds a second row; a statement refused inside a loop; a
// loop whose session is switched away; row descriptions too wide, cut
// short or unusable. Then loops against the stand-in server, with the
// server's errors as the SQLCA shows them, also under dbmserror.
#include <server_fixture.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <cmnutil/sqlstate.h>

#include "../../tests/message_texts.h"
#include "embed_statements.h"
#include "peer_session_fixture.h"
#include "server_program_fixture.h"

namespace {

using peer_session::Column;
using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// A negated type id in a Column marks it nullable, and its length then counts one more byte for
// the null byte: a nullable 4-byte integer is {5, -kInt}, a nullable varchar(10) is {13,
// -kVarchar}, from 2 count bytes, 10 characters and the null byte.
constexpr int32_t kInt = DB_INT_TYPE;
constexpr int32_t kVarchar = DB_VCH_TYPE;

// Tests script the peer's answers with open() and then call the runtime in the order generated
// code does: select(), ZRnextget() until it gives 0, one ZRgetdomio() for each column in turn, and
// ZRflush(). What happened is read from sqlca_ and from the session's own fields.
class RetrieveLoop : public peer_session::PeerSession {
protected:
    // The rows of one 4-byte integer column.
    static Bytes integers(std::initializer_list<int32_t> values)
    {
        Golden g;
        for (const int32_t v : values)
            g.i4(v);
        return g.bytes();
    }

    // Takes the next column of the current row, so each call moves the loop one column on and the
    // number of calls matters to the column-count rule. The value starts at -1, which then shows
    // in the caller's comparison when nothing was moved.
    int32_t read_integer()
    {
        int32_t value = -1;
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &value), 1);
        return value;
    }
};

TEST_F(RetrieveLoop, ASelectWithoutRowsEndsAtOnceWithNoRow)
{
    open(selected({{4, kInt, "a"}}, {}, 0));
    select("select a from t");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRerrtest(), 0);
    // The loop is open and its session pushed.
    EXPECT_NE(session_->lq_flags & ZR_SF_LOOP, 0);
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 1);
    // Fatal on failure, because the next line indexes the first column name.
    ASSERT_EQ(session_->lq_rdesc.rd_count, 1);
    EXPECT_EQ(std::string(session_->lq_rdesc.rd_names[0].cn_name, 1), "a");

    // Already the first call gives 0. The code 100 is looked for only after ZRflush(), since a
    // select that started well leaves sqlcode at 0 even when there are no rows.
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(sqlstate(), "02000");
    EXPECT_EQ(sqlca_.sqlerrd[2], 0);
    EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
    // Starting the loop raised st_sid from 0 to 1, and ending it must bring it back, or the next
    // loop would start one level too deep.
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    EXPECT_EQ(received(GCA_QUERY).size(), 1u);
}

TEST_F(RetrieveLoop, RowsMoveIntoHostVariablesWithTheirIndicatorsAndAreCounted)
{
    // (1, 'one'), (2, NULL), (3, 'three') of an integer and a nullable
    // varchar(10).
    Golden rows;
    // Each varchar(10) takes 12 bytes on the wire whatever it holds, 2 for the count and 10 for
    // characters, and the null byte follows: 00 for a value, 01 for NULL. With the 4-byte integer
    // a row is 17 bytes.
    peer_session::varchar(rows.i4(1), "one", 12).hex("00");
    peer_session::varchar(rows.i4(2), "", 12).hex("01");
    peer_session::varchar(rows.i4(3), "three", 12).hex("00");
    open(selected({{4, kInt, "id"}, {13, -kVarchar, "name"}}, rows.bytes(), 3));
    select("select id, name from t");
    std::vector<std::pair<int32_t, std::string>> got;
    // The guard ends the loop after five rounds, so a runtime that kept giving rows would fail the
    // comparison below instead of hanging the test.
    for (int guard = 0; guard < 5 && ZRerrtest() == 0 && ZRnextget() == 1; ++guard) {
        int32_t id = 0;
        std::array<char, 11> name{};
        // Starts at a value that does not mean NULL, so the second row only passes when the call
        // itself stores -1.
        short indicator = 7;
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id), 1);
        // The length passed is 10 and the array has 11 bytes, which leaves room for the terminator
        // after a full value.
        EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 10, name.data()), 1);
        got.emplace_back(id, indicator == -1 ? "NULL" : name.data());
    }
    ZRflush(nullptr, 0);
    const std::vector<std::pair<int32_t, std::string>> expected = {{1, "one"}, {2, "NULL"}, {3, "three"}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 3);
    EXPECT_EQ(sqlstate(), "00000");
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
}

TEST_F(RetrieveLoop, AStringCutIntoItsVariableIsAWarningWithTheFullLengthInTheIndicator)
{
    Golden row;
    // The column is 8 bytes long: 2 for the count and 6 for "abcdef", so the value fills it.
    peer_session::varchar(row, "abcdef", 8);
    open(selected({{8, kVarchar, "b"}}, row.bytes(), 1));
    select("select b from t");
    ASSERT_EQ(ZRnextget(), 1);
    std::array<char, 4> buffer{};
    short indicator = 0;
    EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_CHAR, 4, buffer.data()), 1);
    // Built with an explicit length because the four characters fill the buffer and leave no room
    // for a terminator.
    EXPECT_EQ(std::string(buffer.data(), 4), "abcd");
    // The indicator gives the length before the cut: 6 characters were there and 4 were moved, so
    // the program can tell how much it lost.
    EXPECT_EQ(indicator, 6);
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // A cut is a warning and no error: sqlcode stays 0, sqlwarn1 marks the truncation, sqlwarn0
    // marks that some warning is set, and the SQLSTATE is 01004.
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn1, 'W');
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn0, 'W');
    EXPECT_EQ(sqlstate(), "01004");
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
}

TEST_F(RetrieveLoop, AVarcharGoesStraightIntoAVariableThatHoldsItAndIsConvertedIntoAShorterOne)
{
    // varchar(10) holding "abcdef": the column's bytes past its count are
    // the server's padding, which only a straight read copies.
    Golden rows;
    // Padding with '#' makes the bytes past the count visible, so that the two ways of reading can
    // be told apart by what ends up in the variable.
    peer_session::varchar(rows, "abcdef", 12, '#');
    peer_session::varchar(rows, "abcdef", 12, '#');
    open(selected({{12, kVarchar, "v"}}, rows.bytes(), 2));
    select("select v from t");

    ASSERT_EQ(ZRnextget(), 1);
    std::array<char, 20> wide;
    wide.fill('.');
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_VARCHAR, 20, wide.data()), 1);
    // The column's 12 bytes arrive as they are: count 6, "abcdef" and four '#'. The last 8 of the
    // 20 bytes keep their '.'. The literal is split after \x00 because the hex escape would
    // otherwise swallow the letters a to f, and the length is given because of the zero byte
    // inside.
    EXPECT_EQ(std::string(wide.data(), 20), std::string("\x06\x00" "abcdef####........", 20));
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn1, ' ');

    ASSERT_EQ(ZRnextget(), 1);
    // Five bytes hold the 2-byte count and 3 characters, so "abcdef" has to be cut to "abc" and
    // the count rewritten from 6 to 3.
    std::array<char, 5> narrow;
    narrow.fill('.');
    short indicator = 0;
    EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_VARCHAR, 5, narrow.data()), 1);
    EXPECT_EQ(std::string(narrow.data(), 5), std::string("\x03\x00" "abc", 5));
    EXPECT_EQ(indicator, 6);
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn1, 'W');
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    // A row whose value was cut still counts as a row.
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
}

TEST_F(RetrieveLoop, ACharColumnGoesWholeIntoACStringOfUnknownSizeAndNoFurther)
{
    // Both rows are five characters wide; the first ends in blanks, which must survive the move
    // into the C string.
    open(selected({{5, DB_CHA_TYPE, "c"}}, Golden().text("ab   ").text("cdefg").bytes(), 2));
    select("select c from t");
    for (const char *expected : {"ab   ", "cdefg"}) {
        ASSERT_EQ(ZRnextget(), 1);
        std::array<char, 8> text;
        text.fill('.');
        // A length of 0 says that the size of the variable is unknown, so the column's own length
        // decides: five characters and a terminator are written, and the last two '.' of the eight
        // must stay.
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 0, text.data()), 1);
        EXPECT_EQ(std::string(text.data(), 8), std::string(expected) + std::string("\0..", 3));
    }
    // Here the loop is ended straight after its last row, without a ZRnextget() that gives 0. The
    // row count and the sqlcode must come out the same.
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
}

TEST_F(RetrieveLoop, CompressedVaryingValuesAreReadToTheirFullLength)
{
    // Result modifier 0x10: a nullable varchar(10) comes as its count, its
    // characters and its null byte only.
    Golden rows;
    // The first value takes 2 + 3 + 1 = 6 bytes although the description says 13, and the NULL
    // takes 2 + 1 = 3. A reader that stepped on by the described length would take the integer
    // behind it from the wrong place.
    rows.i2(3).text("abc").hex("00").i4(1);
    rows.i2(0).hex("01").i4(2);
    open(selected({{13, -kVarchar, "v"}, {4, kInt, "n"}}, rows.bytes(), 2,
                  peer_session::kNamesFollow | 0x10));
    select("select v, n from t");
    EXPECT_NE(session_->lq_rdesc.rd_flags & ZR_RD_COMPRESSED, 0);
    std::vector<std::string> got;
    // The size test bounds the loop: a runtime that gave more than the two scripted rows would
    // stop here and fail the comparison below.
    while (ZRerrtest() == 0 && ZRnextget() == 1 && got.size() < 3) {
        std::array<char, 11> text{};
        short indicator = 0;
        EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 10, text.data()), 1);
        // The integer is read after the varchar on purpose: 1 and 2 come out right only if the
        // compressed value before them was measured correctly.
        got.push_back((indicator == -1 ? std::string("NULL") : std::string(text.data())) + "," +
                      std::to_string(read_integer()));
    }
    ZRflush(nullptr, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"abc,1", "NULL,2"}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
}

TEST_F(RetrieveLoop, NullableColumnsOfTheVariablesFormMoveStraightAndANullLeavesTheVariable)
{
    // A nullable integer, float, c(3) and varchar(4): a row of values, then
    // a row of NULLs, whose variables keep what they held (2.5 as 8 bytes).
    Golden rows;
    rows.i4(7).hex("00").hex("0000000000000440").hex("00").text("abc").hex("00");
    peer_session::varchar(rows, "xy", 6).hex("00");
    rows.i4(0).hex("01").hex("0000000000000000").hex("01").text("   ").hex("01");
    peer_session::varchar(rows, "", 6).hex("01");
    // The lengths include the null byte: 4 + 1 for the integer, 8 + 1 for the float, 3 + 1 for
    // c(3), and 2 + 4 + 1 for varchar(4).
    open(selected({{5, -kInt, "i"}, {9, -DB_FLT_TYPE, "f"}, {4, -DB_CHR_TYPE, "c"},
                   {7, -kVarchar, "v"}},
                  rows.bytes(), 2));
    select("select i, f, c, v from t");
    // The start values match nothing the peer sends, and a new Row is made for each fetch. What
    // the second row still holds afterwards is therefore what the NULLs left alone, not something
    // kept from the first row.
    struct Row {
        int32_t i = -1;
        double f = -1;
        std::array<char, 4> c{'.', '.', '.', '.'};
        std::array<char, 6> v{'.', '.', '.', '.', '.', '.'};
        std::array<short, 4> indicators{7, 7, 7, 7};
    };
    std::vector<Row> got;
    while (ZRerrtest() == 0 && ZRnextget() == 1 && got.size() < 3) {
        Row row;
        // Each call names the host type that corresponds to the column, integer to integer and
        // varchar to varchar, so no conversion between types is asked for. The NULLs still return
        // 1, since an indicator is there to take them.
        EXPECT_EQ(ZRgetdomio(&row.indicators[0], 1, ZR_HT_INTEGER, 4, &row.i), 1);
        EXPECT_EQ(ZRgetdomio(&row.indicators[1], 1, ZR_HT_FLOAT, 8, &row.f), 1);
        EXPECT_EQ(ZRgetdomio(&row.indicators[2], 1, ZR_HT_CSTRING, 3, row.c.data()), 1);
        EXPECT_EQ(ZRgetdomio(&row.indicators[3], 1, ZR_HT_VARCHAR, 6, row.v.data()), 1);
        got.push_back(row);
    }
    ZRflush(nullptr, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].i, 7);
    EXPECT_EQ(got[0].f, 2.5);
    EXPECT_EQ(std::string(got[0].c.data(), 4), std::string("abc\0", 4));
    EXPECT_EQ(std::string(got[0].v.data(), 6), std::string("\x02\x00xy..", 6));
    EXPECT_EQ(got[0].indicators, (std::array<short, 4>{0, 0, 0, 0}));
    // For the NULL row only the indicators change, to -1. The numbers keep -1 and the character
    // buffers their dots, so a program must look at the indicator before it uses the variable.
    EXPECT_EQ(got[1].i, -1);
    EXPECT_EQ(got[1].f, -1);
    EXPECT_EQ(std::string(got[1].c.data(), 4), "....");
    EXPECT_EQ(std::string(got[1].v.data(), 6), "......");
    EXPECT_EQ(got[1].indicators, (std::array<short, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
}

TEST_F(RetrieveLoop, ANullWithoutAnIndicatorFailsTheLoop)
{
    // A nullable integer: NULL, then 5.
    const Bytes rows = Golden().i4(0).hex("01").i4(5).hex("00").bytes();
    open(selected({{5, -kInt, "a"}}, rows, 2));
    select("select a from t");
    ASSERT_EQ(ZRnextget(), 1);
    int32_t value = 0;
    // With no indicator there is nowhere to report the NULL, so the call gives 0 and raises an
    // error, where the same row with an indicator would give 1.
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &value), 0);
    // Here sqlcode is the negated generic number and sqlerrd[0] the runtime's own message number.
    // Most tests below check both, since several messages can share one generic number.
    EXPECT_EQ(sqlca_.sqlcode, -40202);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97000E);
    // The second row, holding 5, is still to come, but after the error the loop hands out no more
    // rows.
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    // ZRflush() reads the results to their end without replacing the error by success or by the
    // no-row code 100.
    EXPECT_EQ(sqlca_.sqlcode, -40202);
}

TEST_F(RetrieveLoop, EveryColumnOfARowMustBeMovedAndNoMore)
{
    // Six integers make two rows of three columns, and the same rows answer both selects.
    const Bytes rows = integers({1, 2, 3, 4, 5, 6});
    const std::vector<Column> three = {{4, kInt, "a"}, {4, kInt, "b"}, {4, kInt, "c"}};
    open(joined({selected(three, rows, 2), selected(three, rows, 2)}));

    // Two of three columns moved, then the next row asked for.
    select("select a, b, c from t");
    ASSERT_EQ(ZRnextget(), 1);
    read_integer();
    read_integer();
    // Too few moves can be noticed only when the next row is asked for, because until then the
    // program might still fetch the third column.
    EXPECT_EQ(ZRnextget(), 0);
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97003C);
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn3, 'W');
    // The text gives both numbers, the columns of the row and the columns moved, so a maintainer
    // who changes the counting must keep it in step with the message.
    EXPECT_NE(std::string(session_->lq_error.err_text).find("has 3 columns, but 2"),
              std::string::npos)
        << session_->lq_error.err_text;
    ZRflush(nullptr, 0);

    // A fourth column asked of a row of three.
    sqlca_ = fresh_sqlca();
    select("select a, b, c from t");
    ASSERT_EQ(ZRnextget(), 1);
    EXPECT_EQ(read_integer(), 1);
    EXPECT_EQ(read_integer(), 2);
    EXPECT_EQ(read_integer(), 3);
    int32_t fourth = 0;
    // One move too many fails at once, unlike one too few: the row has no fourth column to read.
    // The attempt is counted, so the text says 4.
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &fourth), 0);
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97003C);
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn3, 'W');
    EXPECT_NE(std::string(session_->lq_error.err_text).find("has 3 columns, but 4"),
              std::string::npos)
        << session_->lq_error.err_text;
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(received(GCA_QUERY).size(), 2u);
}

TEST_F(RetrieveLoop, ANumberTooLargeForItsVariableIsAWarningAfterWhichTheLoopGoesOn)
{
    // 70000 is beyond 32767, the largest value of a 2-byte integer, while 5 fits.
    open(selected({{4, kInt, "a"}}, integers({70000, 5}), 2));
    select("select a from t");
    std::vector<int16_t> got;
    while (ZRerrtest() == 0 && ZRnextget() == 1 && got.size() < 3) {
        int16_t value = -1;
        // The call gives 1 even for 70000, so the move counts as done and the row as complete.
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 2, &value), 1);
        got.push_back(value);
        if (got.size() == 1) {
            EXPECT_EQ(sqlca_.sqlcode, -40220);
            EXPECT_EQ(sqlca_.sqlerrd[0], 0x97000B);
            // The overflow is the case where sqlcode is negative and the loop may still go on:
            // ZRerrtest(), which the loop asks before each row, gives 0, while ZRtest_err() gives
            // the number 40220.
            EXPECT_EQ(ZRerrtest(), 0);
            EXPECT_EQ(ZRtest_err(), 40220);
        }
    }
    ZRflush(nullptr, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], 5);
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
}

TEST_F(RetrieveLoop, AnErrorAfterADataWarningStopsTheLoop)
{
    // A nullable integer: 70000, NULL, 5.
    const Bytes rows = Golden().i4(70000).hex("00").i4(0).hex("01").i4(5).hex("00").bytes();
    // The length is 5 for a nullable 4-byte integer, and the host variable below has only 2 bytes,
    // so the first row overflows and the second is a NULL without an indicator.
    open(selected({{5, -kInt, "a"}}, rows, 3));
    select("select a from t");
    int rows_read = 0;
    // The result of ZRgetdomio() is not used in the loop, so it is ZRerrtest() that has to stop
    // it.
    while (ZRerrtest() == 0 && ZRnextget() == 1 && rows_read < 4) {
        ++rows_read;
        int16_t value = 0;
        ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 2, &value);
    }
    // Row one only warns (40220) and the loop goes on, row two fails (40202) and the loop stops,
    // and row three is not read.
    EXPECT_EQ(rows_read, 2);
    // The later error takes the place of the earlier warning's -40220; if the warning stayed,
    // ZRerrtest() could not stop the loop.
    EXPECT_EQ(sqlca_.sqlcode, -40202);
    EXPECT_EQ(ZRerrtest(), 40202);
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
}

TEST_F(RetrieveLoop, ALongColumnGoesToTheLongValueReader)
{
    // A nullable long varchar "hi" (header, one segment, the end, the null
    // byte), then an integer.
    const Bytes rows = Golden().i4(3).i4(0).i4(0).i4(1).i2(2).text("hi").i4(0).append(Bytes{0}).i4(5).bytes();
    // The value takes 25 bytes on the wire, 12 for the header, 4 + 2 + 2 for the segment, 4 for
    // the end and 1 for the null byte, although the description says 33. The integer behind it is
    // found only by following the segments.
    open(selected({{33, -DB_LVCH_TYPE, "l"}, {4, kInt, "n"}}, rows, 1));
    select("select l, n from t");
    EXPECT_NE(session_->lq_rdesc.rd_flags & ZR_RD_LONG, 0);
    ASSERT_EQ(ZRnextget(), 1);
    std::array<char, 20> text{};
    short indicator = 1;
    int32_t n = 0;
    EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 19, text.data()), 1);
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &n), 1);
    EXPECT_STREQ(text.data(), "hi");
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(n, 5);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
}

TEST_F(RetrieveLoop, AHostVariableWithoutAnAddressFailsTheFetch)
{
    // The variable itself, or the data of a descriptor of the column's
    // type (read straight) or of another type (converted).
    DB_DATA_VALUE same{nullptr, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE other{nullptr, 8, DB_FLT_TYPE, 0};
    const struct {
        const char *name;
        int host_type;
        void *address;
    } cases[] = {
        {"no address", ZR_HT_INTEGER, nullptr},
        {"a descriptor of the column's type without data", ZR_HT_DBV, &same},
        {"a descriptor of another type without data", ZR_HT_DBV, &other},
    };
    // One connection serves all the cases, so each failed fetch must also leave the session ready
    // for the next select.
    testpeer::Script script;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        for (const Step &step : selected({{4, kInt, "a"}}, integers({7}), 1))
            script.push_back(step);
    open(script);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sqlca_ = fresh_sqlca();
        select("select a from t");
        ASSERT_EQ(ZRnextget(), 1);
        // The address is null in the first case only. In the other two the descriptor itself is
        // there and it is the data pointer inside it that is missing, and both must end in the
        // same error.
        EXPECT_EQ(ZRgetdomio(nullptr, 1, c.host_type, 4, c.address), 0);
        EXPECT_EQ(sqlca_.sqlcode, -40204);
        EXPECT_EQ(sqlca_.sqlerrd[0], 0x970011);
        EXPECT_EQ(ZRnextget(), 0);
        ZRflush(nullptr, 0);
    }
    EXPECT_EQ(received(GCA_QUERY).size(), std::size(cases));
}

TEST_F(RetrieveLoop, AMoneyColumnComesBackAsAFloat)
{
    // Money travels as a float that counts cents, so 1250.0 must reach the host variable as 12.5.
    const double cents = 1250.0;
    Bytes money_row(sizeof cents);
    std::memcpy(money_row.data(), &cents, sizeof cents);
    open(selected({{8, DB_MNY_TYPE, "m"}}, money_row, 1));
    sqlca_ = fresh_sqlca();
    select("select m from t");
    ASSERT_EQ(ZRnextget(), 1);
    double fetched = 0;
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_FLOAT, 8, &fetched), 1);
    EXPECT_EQ(fetched, 12.5);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(received(GCA_QUERY).size(), 1u);
}

TEST_F(RetrieveLoop, ADateColumnComesBackAsText)
{
    // 12 January 1998 without a time, and the empty date.
    Bytes day(12, 0);
    day[0] = 0x1d;
    const int16_t year = 1998, month = 1;
    const uint16_t dom = 12;
    // Year, month and day go in as 2-byte values at offsets 2, 4 and 6; the bytes after them stay
    // zero, which is the date without a time.
    std::memcpy(&day[2], &year, 2);
    std::memcpy(&day[4], &month, 2);
    std::memcpy(&day[6], &dom, 2);
    const Bytes empty(12, 0);
    testpeer::Script script;
    // Each date is the single row of its own select, so the script holds two complete statements.
    for (const Bytes &row : {day, empty})
        for (const Step &step : selected({{12, DB_DTE_TYPE, "d"}}, row, 1))
            script.push_back(step);
    open(script);
    for (const char *expected : {"12-jan-1998", ""}) {
        sqlca_ = fresh_sqlca();
        select("select d from t");
        ASSERT_EQ(ZRnextget(), 1);
        std::array<char, 32> room{};
        // Overwriting the zeros with 'x' means the string comparison only passes when the call
        // writes the terminator itself, for the empty date in the very first byte.
        room.fill('x');
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 30, room.data()), 1);
        EXPECT_EQ(sqlca_.sqlcode, 0);
        EXPECT_STREQ(room.data(), expected);
        EXPECT_EQ(ZRnextget(), 0);
        ZRflush(nullptr, 0);
    }
}

TEST_F(RetrieveLoop, ASingletonThatFindsASecondRowIsInterrupted)
{
    // The rows come without a response after them. The peer waits for the attention instead and
    // answers it with an acknowledgement, so a runtime that read on for a response would not get
    // one.
    open({Step::expect(GCA_QUERY), framed(GCA_TDESCR, peer_session::descriptor({{4, kInt, "a"}})),
          framed(GCA_TUPLES, integers({7, 8})), Step::expect(GCA_ATTENTION),
          Step::send(GCA_IACK, Golden().i4(0).bytes())});
    ZRsqInit(&sqlca_);
    // Called between ZRsqInit() and the statement text, this makes the select a singleton; the
    // query that is sent carries it as bit 0x2 of its modifier, checked below.
    ZRsqMods(1);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t");
    ZRretinit(nullptr, 0);
    // A singleton pushes nothing.
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    ASSERT_EQ(ZRnextget(), 1);
    EXPECT_EQ(read_integer(), 7);
    // The program asks for one row only, so it is the flush that finds the second row, interrupts
    // the server and raises the error.
    ZRsqFlush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97006A);
    // The row that was delivered counts; the surplus one does not.
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    EXPECT_EQ(session_->lq_flags & (ZR_SF_LOOP | ZR_SF_SINGLETON), 0);

    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(peer_session::parse(queries[0].data).modifier & 0x2, 0x2);
    const std::vector<testpeer::Message> attentions = received(GCA_ATTENTION);
    ASSERT_EQ(attentions.size(), 1u);
    ASSERT_EQ(attentions[0].data.size(), 4u);
    EXPECT_EQ(peer_session::word_at(attentions[0].data, 0), 1);
}

TEST_F(RetrieveLoop, ASingletonWithOneRowEndsLikeALoop)
{
    // With a single row the server's ordinary response follows, so the flush has nothing to
    // interrupt and no attention may be sent.
    open(selected({{4, kInt, "a"}}, integers({7}), 1));
    ZRsqInit(&sqlca_);
    ZRsqMods(1);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from t");
    ZRretinit(nullptr, 0);
    ASSERT_EQ(ZRnextget(), 1);
    EXPECT_EQ(read_integer(), 7);
    ZRsqFlush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    EXPECT_EQ(session_->lq_flags & ZR_SF_SINGLETON, 0);
    EXPECT_TRUE(received(GCA_ATTENTION).empty());
}

TEST_F(RetrieveLoop, AStatementInsideAnOpenLoopIsRefusedAndTheLoopsRestIsRead)
{
    // Only two queries are scripted, the select and the later commit. The delete has no answer
    // waiting, because it must not reach the peer.
    open(joined({selected({{4, kInt, "a"}}, integers({1, 2}), 2),
                 {Step::expect(GCA_QUERY),
                  Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))}}));
    select("select a from t");
    ASSERT_EQ(ZRnextget(), 1);
    read_integer();

    // The inner statement gets an SQLCA of its own, as in a program with nested calls, so the
    // refusal can be read apart from the loop's state.
    ZRSQLCA inner = fresh_sqlca();
    ZRsqInit(&inner);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "delete from t");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(inner.sqlcode, -31000);
    EXPECT_EQ(inner.sqlerrd[0], 0x97002B);

    // The refusal also ends the outer loop: the row holding 2 is still unread, but it is not
    // handed out. ZRflush() then reads past it.
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
    // The loop's results were read to their end: the next statement works.
    sqlca_ = fresh_sqlca();
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "commit");
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    // The select and the commit were sent and the delete was not. Had the rest of the loop stayed
    // unread, the commit would have met row data in place of its response.
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(peer_session::parse(queries[1].data).text, "commit");
}

TEST_F(RetrieveLoop, ALoopStopsWhileAnotherSessionIsCurrentAndGoesOnInItsOwn)
{
    open(selected({{4, kInt, "a"}}, integers({1, 2, 3}), 3));
    select("select a from t");
    int32_t second_id = 2;
    ASSERT_EQ(ZRLQsnSessionNew(&second_id), 1);
    // The new session is taken from the head of the session list.
    ZR_LBQ_SESSION *second = ZRglbcb->lg_sessions;
    std::vector<int32_t> got;

    // Creating the second session has not made it the current one: this row still comes from the
    // first session's loop.
    ASSERT_EQ(ZRnextget(), 1);
    got.push_back(read_integer());
    ZRLQssSwitchSession(second);
    // The call gives 0 although two rows are left, and the error is recorded in the session that
    // is now current, not in the one that owns the loop.
    EXPECT_EQ(ZRnextget(), 0);
    EXPECT_EQ(second->lq_error.err_number, E_LQ00C2_SESSION_SWITCHED);
    // A loop of the other session that does not start pushes and pops
    // nothing.
    ZRretinit(nullptr, 0);
    ZRflush(nullptr, 0);

    ZRLQssSwitchSession(session_);
    // Back in its own session the loop resumes at row 2, which shows that the failed ZRnextget()
    // used up no row. The size test bounds the loop at one row more than expected.
    while (ZRnextget() == 1 && got.size() < 4)
        got.push_back(read_integer());
    ZRflush(nullptr, 0);
    EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sqlca_.sqlerrd[2], 3);
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    // The failed loop of the other session must leave no entry behind, so only the bottom one
    // remains.
    EXPECT_EQ(ZRglbcb->lg_stack.st_next, nullptr);
}

TEST_F(RetrieveLoop, AStatementWithoutARowDescriptionNamesItsWord)
{
    // The server answers with a response alone, where a select would first get a description of
    // its columns.
    const testpeer::Script answered = {
        Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))};
    open(joined({answered, answered}));
    // Without ZRsqInit() the statement is checked through the session's error block; the select
    // further down uses an SQLCA and must show the same two numbers there, the generic one
    // negated.
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve (t.a)");
    ZRretinit(nullptr, 0);
    EXPECT_EQ(session_->lq_error.err_number, 0x97003A);
    EXPECT_EQ(session_->lq_error.err_other, 33000);
    EXPECT_NE(std::string(session_->lq_error.err_text).find("retrieve"), std::string::npos);
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);

    select("select a from t");
    EXPECT_EQ(sqlca_.sqlcode, -33000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97003A);
    // The message names the first word of the statement, "retrieve" above and "select" here, so
    // the word must be taken from the text sent and not be fixed in the message.
    EXPECT_NE(message_text().find("select"), std::string::npos) << message_text();
    ZRflush(nullptr, 0);
}

TEST_F(RetrieveLoop, AFailedSelectIsDroppedUnsentOrEndedSoThatTheServerRefusesIt)
{
    // The 2000 characters make the statement long enough for part of it to be sent before the bad
    // parameter turns up; the short one still lies wholly in the buffer then.
    const std::string long_text = "select a from t where b = '" + std::string(2000, 'x') + "' and c =";
    // A single query is scripted for two statements, since the short one must be dropped without
    // being sent.
    open({Step::expect(GCA_QUERY),
          Step::send(GCA_ERROR, golden::errors({{ss_encode("42000"), 0, 2100, {"syntax error"}}})),
          Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    const int32_t three_bytes = 5;
    for (const std::string &text : {std::string("select a from t where c ="), long_text}) {
        SCOPED_TRACE(text.size());
        sqlca_ = fresh_sqlca();
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text.c_str());
        // Three bytes is no size an integer can have, so the parameter fails while the statement
        // is being built, before ZRretinit() could ask for rows.
        ZRputdomio(nullptr, 1, ZR_HT_INTEGER, 3, &three_bytes);
        ZRretinit(nullptr, 0);
        EXPECT_EQ(sqlca_.sqlcode, -40215);
        EXPECT_EQ(sqlca_.sqlerrd[0], 0x970014);
        EXPECT_EQ(ZRnextget(), 0);
        ZRflush(nullptr, 0);
        EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
    }
    // Only the statement of which buffers had left reaches the server,
    // ended so that it is refused.
    const std::vector<testpeer::Message> queries = received(GCA_QUERY);
    ASSERT_EQ(queries.size(), 1u);
    // What was already sent cannot be taken back, so the runtime adds text that is no valid SQL.
    // The server then refuses the statement and does not run the part it received.
    EXPECT_EQ(peer_session::parse(queries[0].data).text, long_text + " PARAM ERROR!");
}

TEST_F(RetrieveLoop, TargetsOfAParamListMustMatchTheColumns)
{
    open(selected({{4, kInt, "a"}, {4, kInt, "b"}}, {}, 0));
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a, b from t");
    // The flag and the number of targets are set by hand after the text is written and before
    // ZRretinit(), which compares them with the description: 3 targets against 2 columns.
    session_->lq_qflags |= ZR_QF_PARAM;
    session_->lq_rdesc.rd_target_count = 3;
    ZRretinit(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97003C);
    EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
    ZRflush(nullptr, 0);
    // A loop that does not start pushes nothing, and the flush that follows must not pop what was
    // not pushed.
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
}

// ---- Row descriptions -------------------------------------------------------------

TEST_F(RetrieveLoop, ADescriptionOf1201ColumnsIsRefusedAndOneOf1200IsRead)
{
    const std::string long_name = "a_column_name_longer_than_thirty_two_characters";
    std::vector<Column> columns;
    // Names count from 1, so column 1200 is "c1200" at index 1199. The first gets the long name,
    // to show what happens to names over the limit.
    for (int i = 1; i <= 1201; ++i)
        columns.push_back({4, kInt, i == 1 ? long_name : "c" + std::to_string(i)});
    // Leaves out the last column, so the two descriptions lie on either side of the limit of 1200.
    const std::vector<Column> fewer(columns.begin(), columns.end() - 1);
    open(joined({selected(columns, {}, 0), selected(fewer, {}, 0)}));

    select("select * from wide");
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x9700B8);
    EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
    ZRflush(nullptr, 0);

    // The refused description must have been read to its end, or this second select would find
    // leftover bytes of it.
    sqlca_ = fresh_sqlca();
    select("select * from wide");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    const ZR_LBQ_RDESC &rd = session_->lq_rdesc;
    ASSERT_EQ(rd.rd_count, 1200);
    EXPECT_EQ(rd.rd_tuple->td_count, 1200);
    // A name is cut to 32 characters and its length says so, which is why names are compared by
    // length here.
    EXPECT_EQ(rd.rd_names[0].cn_length, ZR_COLUMN_NAME_MAX);
    EXPECT_EQ(std::string(rd.rd_names[0].cn_name, ZR_COLUMN_NAME_MAX), long_name.substr(0, 32));
    EXPECT_EQ(std::string(rd.rd_names[1199].cn_name, rd.rd_names[1199].cn_length), "c1200");
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 100);
}

TEST_F(RetrieveLoop, ARowDescriptionCutShortOrUnusableFailsTheStatement)
{
    // A complete head: row size 4, flags 1, description id 1 and one column. Cases that go wrong
    // further on build on it.
    const Bytes head = Golden().i4(4).i4(1).i4(1).i4(1).bytes();
    // A complete column descriptor for a 4-byte integer, up to where its name length begins.
    const Bytes column = Golden().i4(0).i4(4).i2(kInt).i2(0).bytes();
    const auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Most bodies stop in the middle of the field they are named after: "flags" has a whole row
    // size and then 2 of 4 bytes. The negative lengths and the negative count are fully present
    // but impossible. Only the negative count shares its number, 0x9700B8, with the description
    // that has too many columns, hence generic 40100 in place of 37000.
    const struct {
        const char *what;
        Bytes body;
        int32_t generic;
        int32_t message;
    } cases[] = {
        {"row size", Golden().i2(4).bytes(), 37000, 0x9700B4},
        {"flags", Golden().i4(4).i2(1).bytes(), 37000, 0x9700B5},
        {"description id", Golden().i4(4).i4(1).i2(0).bytes(), 37000, 0x9700B6},
        {"column count", Golden().i4(4).i4(1).i4(1).i2(1).bytes(), 37000, 0x9700B7},
        {"negative count", Golden().i4(4).i4(1).i4(1).i4(-1).bytes(), 40100, 0x9700B8},
        {"column descriptor", join({head, Golden().i4(0).i2(4).bytes()}), 37000, 0x9700AD},
        {"negative data length", join({head, Golden().i4(0).i4(-4).i2(kInt).i2(0).i4(1).text("a").bytes()}),
         37000, 0x9700AD},
        {"name length", join({head, column, Golden().i2(1).bytes()}), 37000, 0x9700AE},
        {"negative name length", join({head, column, Golden().i4(-5).bytes()}), 37000, 0x9700AE},
        {"name", join({head, column, Golden().i4(10).text("abc").bytes()}), 37000, 0x9700AF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open({Step::expect(GCA_QUERY), Step::send(GCA_TDESCR, c.body),
              Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, 0))});
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "retrieve (t.a)");
        ZRretinit(nullptr, 0);
        // There is no SQLCA here, so both numbers are read from the session, where the generic one
        // is positive.
        EXPECT_EQ(session_->lq_error.err_number, c.message);
        EXPECT_EQ(session_->lq_error.err_other, c.generic);
        EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
        EXPECT_EQ(ZRnextget(), 0);
        ZRflush(nullptr, 0);
    }
}

// A column length no value of its type can have (a varying type without
// room for its 2-byte count, a fixed type of no bytes or of a size the type
// does not take) is an unusable description: the statement fails before a
// row is read and nothing reaches the host variable.
TEST_F(RetrieveLoop, AColumnLengthImpossibleForItsTypeFailsTheStatementAndMovesNothing)
{
    // A nullable length includes the null byte, so a nullable varchar of 2 leaves 1 byte, too
    // little for the count. The cases of -2^31 matter because taking one off that value for the
    // null byte would overflow a 32-bit integer, so the range has to be checked before the
    // subtraction.
    const struct {
        const char *what;
        Column column;
    } cases[] = {
        {"varchar of 0", {0, kVarchar, "v"}},
        {"varchar of 1", {1, kVarchar, "v"}},
        {"nullable varchar of 2", {2, -kVarchar, "v"}},
        {"char of 0", {0, DB_CHA_TYPE, "c"}},
        {"nullable char of 1", {1, -DB_CHA_TYPE, "c"}},
        {"integer of 3", {3, kInt, "i"}},
        {"integer of 16", {16, kInt, "i"}},
        {"float of 2", {2, DB_FLT_TYPE, "f"}},
        {"nullable char of -2^31", {INT32_MIN, -DB_CHA_TYPE, "c"}},
        {"nullable varchar of -2^31", {INT32_MIN, -kVarchar, "v"}},
        {"nullable integer of -2^31", {INT32_MIN, -kInt, "i"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A negative length turned into a size would ask for an enormous buffer, so those cases
        // send an empty row; the others send as many 'A' bytes as the column claims.
        const Bytes row(static_cast<std::size_t>(std::max(c.column.length, 0)), 0x41);
        open(selected({c.column}, row, 1));
        select("select x from t");
        EXPECT_EQ(sqlca_.sqlcode, -37000);
        EXPECT_EQ(sqlca_.sqlerrd[0], 0x9700AD);
        EXPECT_EQ(session_->lq_flags & ZR_SF_LOOP, 0);
        std::array<char, 8> target;
        target.fill('#');
        EXPECT_EQ(ZRnextget(), 0);
        // Called although there is no current row, as a program might that ignores the result of
        // ZRnextget(): it must give 0 and leave all eight '#' in place.
        EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 8, target.data()), 0);
        ZRflush(nullptr, 0);
        EXPECT_EQ(std::string(target.data(), target.size()), "########");
        EXPECT_LT(sqlca_.sqlcode, 0);
    }
    // The shortest lengths each type can have are read.
    Golden rows;
    // The row is 8 bytes: a count of 0 for v, a count of 0 and a null byte for n, 'A' (0x41) for
    // c, and 7 in 2 bytes for i.
    peer_session::varchar(peer_session::varchar(rows, "", 2), "", 2).hex("00").hex("41").i2(7);
    open(selected({{2, kVarchar, "v"}, {3, -kVarchar, "n"}, {1, DB_CHA_TYPE, "c"}, {2, kInt, "i"}}, rows.bytes(), 1));
    select("select v, n, c, i from t");
    ASSERT_EQ(ZRnextget(), 1);
    // Only the first element of each array becomes '#', the others are zero. An empty result thus
    // requires that the call wrote a terminator into the first byte.
    std::array<char, 4> v{'#'}, n{'#'}, c{'#'};
    short indicator = 0;
    int16_t i = 0;
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 4, v.data()), 1);
    EXPECT_EQ(ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 4, n.data()), 1);
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, 4, c.data()), 1);
    EXPECT_EQ(ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 2, &i), 1);
    EXPECT_EQ(std::string(v.data()), "");
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(std::string(n.data()), "");
    EXPECT_EQ(std::string(c.data()), "A");
    EXPECT_EQ(i, 7);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
}

// ---- Their messages -----------------------------------------------------------------

TEST(RetrieveLoopMessages, EveryNumberHasItsTextInEachLanguage)
{
    // Among these are the numbers the loops above raise for nulls, overflows, column counts and
    // unusable descriptions, such as 0x97000E, 0x97000B, 0x97003C and 0x9700AD.
    constexpr MessageText messages[] = {
        {0x97000A, 1}, {0x97000B, 1}, {0x97000C, 1}, {0x97000D, 1}, {0x97000E, 1},
        {0x970011, 1}, {0x970012, 2}, {0x97003A, 1}, {0x97003B, 1}, {0x97003C, 2},
        {0x970040, 0}, {0x97004A, 0}, {0x97004B, 1}, {0x97006A, 0}, {0x970080, 0},
        {0x9700B3, 0}, {0x97008A, 0}, {0x9700B4, 0}, {0x97008B, 0}, {0x9700B5, 0},
        {0x970091, 0}, {0x9700B6, 0}, {0x970093, 0}, {0x9700B7, 0}, {0x97008C, 0},
        {0x9700B8, 1}, {0x970092, 1}, {0x9700B9, 0}, {0x97008D, 0}, {0x9700AD, 1},
        {0x97008E, 1}, {0x9700AE, 1}, {0x97008F, 1}, {0x9700AF, 1}, {0x970090, 1},
    };
    expect_message_texts(messages);
}

// ---- Against the stand-in server -------------------------------------------------------

class ServerLoop : public ServerProgram {
protected:
    // Connects to "demo" and fills table t with three rows.
    void connect_with_rows()
    {
        // A fatal failure inside a called function only returns from that function, so the macro
        // is needed to stop here when the connect fails.
        ASSERT_NO_FATAL_FAILURE(connect("demo"));
        for (const char *statement :
             {"create table t (id integer not null primary key, name varchar(20))",
              "insert into t values (1, 'one')", "insert into t values (2, null)",
              "insert into t values (3, 'three')"}) {
            sql(statement);
            // Stops at the first statement that fails and names it, since the row counts checked
            // by the tests depend on all three inserts.
            ASSERT_EQ(sqlca_.sqlcode, 0) << statement << ": " << message_text();
        }
    }
};

TEST_F(ServerLoop, ASelectLoopReadsEveryRowAndCountsThem)
{
    connect_with_rows();
    ZRsqInit(&sqlca_);
    // Without the order by, the server could give the rows in another sequence and the comparison
    // below would not hold.
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select id, name from t order by id");
    ZRretinit(nullptr, 0);
    std::vector<std::string> rows;
    while (ZRerrtest() == 0 && ZRnextget() == 1 && rows.size() < 5) {
        int32_t id = 0;
        std::array<char, 21> name{};
        short indicator = 0;
        ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id);
        ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, 20, name.data());
        rows.push_back(std::to_string(id) + " " + (indicator == -1 ? "NULL" : name.data()));
    }
    ZRflush(nullptr, 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"1 one", "2 NULL", "3 three"}));
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 3);
}

TEST_F(ServerLoop, ASingletonOfTwoRowsIsInterruptedAndTheNextStatementWorks)
{
    connect_with_rows();
    ZRsqInit(&sqlca_);
    // Marks the select as a singleton; the rows of t are more than one, so the flush has to
    // interrupt a real exchange with the server.
    ZRsqMods(1);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select id from t order by id");
    ZRretinit(nullptr, 0);
    int32_t id = 0;
    ASSERT_EQ(ZRnextget(), 1);
    ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &id);
    ZRsqFlush(nullptr, 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x97006A);
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    // An insert right after the interruption shows that nothing of the broken-off select is left
    // on the connection; its own row count of 1 replaces the earlier one.
    sql("insert into t values (4, 'four')");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
}

TEST_F(ServerLoop, ASelectFromAMissingTableShowsTheServersError)
{
    connect_with_rows();
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from missing");
    ZRretinit(nullptr, 0);
    // The server's refusal is already known when ZRretinit() returns, so a loop that asks
    // ZRerrtest() first does not run once.
    EXPECT_NE(ZRerrtest(), 0);
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    // An error from the server follows the same layout as the runtime's own: the generic number
    // negated in sqlcode, the server's number 2753 in sqlerrd[0].
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2753);
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "42500");
    // The message is taken by its length sqlerrml, since sqlerrmc need not end in a terminator.
    EXPECT_NE(std::string(sqlca_.sqlerrmc, sqlca_.sqlerrml).find("missing"), std::string::npos)
        << std::string(sqlca_.sqlerrmc, sqlca_.sqlerrml);
}

TEST_F(ServerLoop, DbmserrorPutsTheServersNumberFirst)
{
    // Set ahead of the connect, so the session starts with it in the environment.
    environment_.set("ZR_EMBED_SET", "dbmserror");
    connect_with_rows();
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a from missing");
    ZRretinit(nullptr, 0);
    ZRflush(nullptr, 0);
    // The two numbers change places compared with the test above: the server's 2753 is now negated
    // in sqlcode, and the generic 31000 stands unsigned in sqlerrd[0].
    EXPECT_EQ(sqlca_.sqlcode, -2753);
    EXPECT_EQ(sqlca_.sqlerrd[0], 31000);
}

}  // namespace
