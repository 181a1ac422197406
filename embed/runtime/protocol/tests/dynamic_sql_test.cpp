// Dynamic SQL through the descriptor area: PREPARE INTO and DESCRIBE
// against the stand-in server (types, lengths, names, an area too small),
// EXECUTE with the values of an input area and its entry errors, EXECUTE
// IMMEDIATE with and without rows; and against a scripted peer the types
// the server does not send, a PREPARE INTO answered without a description
// and the texts that go out.
#include <server_fixture.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "embed_statements.h"
#include "eqsqlda.h"
#include "connect_session_fixture.h"
#include "golden_bodies.h"
#include "peer_session_fixture.h"
#include "../../runtime_calls.h"
#include "server_program_fixture.h"

namespace {

using peer_session::Column;
using testpeer::Golden;
using testpeer::Step;

// A descriptor area with room for N entries. The constructor stores N in sqln, which tells the run
// time how many entries it may fill, and get() gives the pointer type the calls take.
template <int N>
struct Area {
    ZRSQLDA_DECLARE(da, N) = {};
    Area() { da.sqln = N; }
    SQLDA *get() { return reinterpret_cast<SQLDA *>(&da); }
};

// Takes the length from sqlnamel and does not rely on a terminator in sqlnamec.
std::string name_of(const ZRSQLVAR &var) { return std::string(var.sqlnamec, static_cast<std::size_t>(var.sqlnamel)); }

// Table d mixes nullable and not null columns for the describing test, and t takes the rows that
// the EXECUTE test stores and reads back through rows().
class ServerDynamic : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        // A fatal failure inside connect() returns only from connect(), so this wrapper is what
        // stops SetUp.
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        sql("create table d (v varchar(20), c char(10) not null, i integer not null, "
            "f float not null, x integer)");
        sql("create table t (a integer not null, b varchar(20))");
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    }
    // The rows of t, "a b" with NULL for a null b, in order of a.
    std::vector<std::string> rows()
    {
        ZRsqInit(&sqlca_);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select a, b from t order by a");
        ZRretinit(nullptr, 0);
        std::vector<std::string> found;
        // The limit of 10 rows keeps a loop that never reports its end from hanging the test.
        while (ZRerrtest() == 0 && ZRnextget() == 1 && found.size() < 10) {
            int32_t a = 0;
            char b[21] = "";
            short null = 0;
            ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
            // The buffer has 21 bytes for a length of 20, which leaves room for the terminator.
            // When the indicator comes back as -1, b is not used.
            ZRgetdomio(&null, 1, ZR_HT_CSTRING, 20, b);
            found.push_back(std::to_string(a) + " " + (null == -1 ? "NULL" : b));
        }
        ZRflush(nullptr, 0);
        return found;
    }
    std::pair<int32_t, int32_t> numbers() const { return {ZRlbqcb->lq_error.err_number, ZRlbqcb->lq_error.err_other}; }
};

TEST_F(ServerDynamic, PrepareIntoDescribesTheFirstEntriesAndCountsEveryColumn)
{
    Area<3> small;
    ZRsqInit(&sqlca_);
    // The fourth argument chooses the USING clause: 1 asks for the column names, 0 leaves them
    // out.
    ZRsqPrepare(0, "s1", small.get(), 1, "select v, c, i, f, x from d");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(std::string(small.da.sqldaid, 8), "SQLDA   ");
    // The size follows the 3 entries of the area, not the 5 columns of the select.
    EXPECT_EQ(small.da.sqldabc, 208);
    EXPECT_EQ(small.da.sqldabc, ZRSQLDA_SIZE(3));
    // sqld counts all columns even when they do not fit. With 5 here against 3 in sqln, a program
    // can tell that it needs a larger area and describe again, as done below.
    EXPECT_EQ(small.da.sqld, 5);
    // A negative type marks a nullable column: v gives -21, while c, declared not null, gives a
    // plain 20.
    EXPECT_EQ(small.da.sqlvar[0].sqltype, -21);
    EXPECT_EQ(small.da.sqlvar[0].sqllen, 20);
    EXPECT_EQ(name_of(small.da.sqlvar[0]), "v");
    EXPECT_EQ(small.da.sqlvar[1].sqltype, 20);
    EXPECT_EQ(small.da.sqlvar[1].sqllen, 10);
    EXPECT_EQ(small.da.sqlvar[2].sqltype, 30);
    EXPECT_EQ(small.da.sqlvar[2].sqllen, 4);

    Area<5> whole;
    ZRsqInit(&sqlca_);
    // The prepared statement is still known by its name, so it can be described again without its
    // text.
    ZRsqDescribe(0, "s1", whole.get(), 0);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(whole.da.sqld, 5);
    EXPECT_EQ(whole.da.sqldabc, ZRSQLDA_SIZE(5));
    // Type and length of each column in select order. Only v and x are nullable, hence the two
    // negative types.
    const std::array<std::pair<short, short>, 5> described = {{{-21, 20}, {20, 10}, {30, 4}, {31, 8}, {-30, 4}}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(whole.da.sqlvar[i].sqltype, described[i].first) << i;
        EXPECT_EQ(whole.da.sqlvar[i].sqllen, described[i].second) << i;
        EXPECT_EQ(whole.da.sqlvar[i].sqlnamel, 0) << i;   // no names asked for
    }

    ZRsqInit(&sqlca_);
    // With 2 as the last argument, each sqldata points at the tc_value of the matching column in
    // the session's own row description, which is why the columns are looked up after the call.
    ZRsqDescribe(0, "s1", whole.get(), 2);
    const ZR_TUPLE_COLUMN *columns = embed::tuple_columns(ZRlbqcb->lq_rdesc.rd_tuple);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(whole.da.sqlvar[i].sqldata, reinterpret_cast<const char *>(&columns[i].tc_value)) << i;

    // DESCRIBE of an unknown name: the server's error.
    ZRsqInit(&sqlca_);
    ZRsqDescribe(0, "nosuch", whole.get(), 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2601) << message_text();
}

TEST_F(ServerDynamic, ExecuteSendsTheInputAreasValuesAndReportsItsBadEntries)
{
    ZRsqInit(&sqlca_);
    // The null area means that no description is asked for. The two markers are filled from the
    // two entries of the input area below.
    ZRsqPrepare(0, "s", nullptr, 0, "insert into t values (?, ?)");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();

    Area<2> in;
    int32_t a = 1;
    char b[11] = "abc";
    short b_null = 0;
    in.da.sqld = 2;
    // The entries hold the addresses of a and b, so assigning to those variables is enough to
    // change what the next EXECUTE sends.
    in.da.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&a), nullptr, 0, {}};
    // The negated host type says that the entry has an indicator; b_null at 0 means the value is
    // present.
    in.da.sqlvar[1] = {-ZR_HT_CHAR, 10, b, &b_null, 0, {}};
    // The entries handled; the error numbers as the area left them.
    std::pair<int32_t, int32_t> reported;
    // ZRsqExStmt starts the EXECUTE, ZRsqDaIn adds the values and ZRsyncup finishes it. The error
    // numbers are copied before ZRsyncup, so that what the server answers cannot replace them.
    const auto execute = [&](SQLDA *da) {
        ZRsqInit(&sqlca_);
        ZRsqExStmt("s", 0);
        const int handled = ZRsqDaIn(0, da);
        reported = numbers();
        ZRsyncup(nullptr, 0);
        return handled;
    };
    EXPECT_EQ(execute(in.get()), 2);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    a = 2;
    // The indicator wins over the data: b still holds "abc", yet row 2 is stored with NULL.
    b_null = -1;
    EXPECT_EQ(execute(in.get()), 2);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    // Without an indicator: reported, and the value goes without one.
    a = 3;
    std::strcpy(b, "three");
    // The type stays negative while the indicator is gone. b_null is still -1 but no longer
    // reachable, so row 3 gets "three" and not NULL.
    in.da.sqlvar[1].sqlind = nullptr;
    execute(in.get());
    EXPECT_EQ(reported, std::make_pair(ZR_GE_NEED_INDICATOR, static_cast<int32_t>(E_LQ006B_NO_INDICATOR)));
    EXPECT_NE(message_text().find("Entry 2 "), std::string::npos) << message_text();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1 abc", "2 NULL", "3 three"}));

    // Without data: reported and skipped.
    in.da.sqlvar[1].sqldata = nullptr;
    execute(in.get());
    EXPECT_EQ(reported, std::make_pair(ZR_GE_BAD_STATEMENT, static_cast<int32_t>(E_LQ006C_NO_DATA)));
    execute(nullptr);
    EXPECT_EQ(reported, std::make_pair(ZR_GE_BAD_STATEMENT, static_cast<int32_t>(E_LQ006E_NO_DESCRIPTOR)));
    // With a negative sqln no entry is used, although sqld still says 2. The statement goes out
    // without values for its two markers, and the server refuses it.
    in.da.sqln = -1;
    EXPECT_EQ(execute(in.get()), 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2602);   // the server counts no values

    ZRsqInit(&sqlca_);
    ZRsqExStmt("nosuch", 0);
    ZRsyncup(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlerrd[0], 2601);
    // The count is still 3, so none of the failed executions stored a row.
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(ServerDynamic, ExecuteImmediateRunsAStatementOrReadsTheRowsOfASelect)
{
    ZRsqInit(&sqlca_);
    ZRsqExImmed("create table u (x integer)");
    ZRsyncup(nullptr, 0);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    sql("insert into u values (5)");
    sql("insert into u values (6)");

    Area<1> out;
    int32_t x = 0;
    out.da.sqld = 1;
    out.da.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&x), nullptr, 0, {}};
    ZRsqInit(&sqlca_);
    // ZRsqMods(3) must come before ZRsqExImmed: it announces that the statement is the SELECT of a
    // row loop.
    ZRsqMods(3);
    ZRsqExImmed("select x from u order by x");
    ZRretinit(nullptr, 0);
    std::vector<int32_t> read;
    while (ZRerrtest() == 0 && ZRnextget() == 1 && read.size() < 5) {
        // Returns the number of entries filled, here 1, and writes the column into x through
        // sqldata, so x is copied before the next row.
        EXPECT_EQ(ZRcsDaGet(0, out.get()), 1);
        read.push_back(x);
    }
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(read, (std::vector<int32_t>{5, 6}));
}

class PeerDynamic : public peer_session::PeerSession {
};

TEST_F(PeerDynamic, TypesWithoutAHostLengthAndDecimalsAreDescribedByTheTable)
{
    // Where a type has no host length, sqllen becomes 0: the 2002 of l does not reach the area.
    // The decimal gives 2562 instead of its 6 bytes, while c keeps its 10. The negative type of m
    // carries over as -5.
    open(selected({{6, DB_DEC_TYPE, "d", 2562}, {10, DB_CHR_TYPE, "c"}, {12, DB_DTE_TYPE, "t"},
                   {9, -DB_MNY_TYPE, "m"}, {2002, DB_LVCH_TYPE, "l"}},
                  {}, -1));
    Area<5> area;
    ZRsqInit(&sqlca_);
    ZRsqPrepare(0, "s1", area.get(), 1, "select d, c, t, m, l from x");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    const std::array<std::pair<short, short>, 5> described = {{{10, 2562}, {20, 10}, {3, 0}, {-5, 0}, {22, 0}}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(area.da.sqlvar[i].sqltype, described[i].first) << i;
        EXPECT_EQ(area.da.sqlvar[i].sqllen, described[i].second) << i;
    }
    EXPECT_EQ(name_of(area.da.sqlvar[1]), "c");
    // Checks how the call's arguments turn into the text sent: statement name, USING clause, then
    // the select.
    EXPECT_EQ(query_texts(), std::vector<std::string>{"prepare s1 into zrsqlda using names from select d, c, t, m, l from x"});
}

TEST_F(PeerDynamic, APrepareIntoAnsweredWithoutADescriptionFails)
{
    open(connect_testing::answered(GCA_QUERY, 0, -1));
    Area<2> area;
    ZRsqInit(&sqlca_);
    // The blanks after the name and after the text are there on purpose: the text sent below has
    // neither.
    ZRsqPrepare(0, "s1 ", area.get(), 0, "delete from t   ");
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ006D_NO_DESCRIPTION));
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_STATE);
    EXPECT_EQ(query_texts(), std::vector<std::string>{"prepare s1 into zrsqlda from delete from t"});
}

TEST_F(PeerDynamic, ExecuteImmediateSendsItsTextAndASelectContextTakesOnlySelects)
{
    const std::vector<Column> columns = {{4, DB_INT_TYPE, "a"}};
    // Only two answers are scripted for three statements. The UPDATE must therefore be refused
    // before it is sent, or it would take the answer meant for the SELECT.
    open(joined({connect_testing::answered(), selected(columns, Golden().i4(7).i4(8).bytes(), 2)}));
    ZRsqInit(&sqlca_);
    ZRsqExImmed("drop table t  ");
    ZRsyncup(nullptr, 0);

    ZRsqInit(&sqlca_);
    ZRsqMods(3);
    ZRsqExImmed("update t set a=1");
    ZRretinit(nullptr, 0);
    // The refused statement gives no rows, so a program's loop body is not entered.
    EXPECT_EQ(ZRnextget(), 0);
    ZRflush(nullptr, 0);
    EXPECT_EQ(sqlca_.sqlcode, -ZR_GE_BAD_STATEMENT);
    EXPECT_EQ(sqlca_.sqlerrd[0], static_cast<int32_t>(E_LQ006F_NOT_SELECT));

    Area<1> out;
    int32_t a = 0;
    out.da.sqld = 1;
    out.da.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&a), nullptr, 0, {}};
    ZRsqInit(&sqlca_);
    ZRsqMods(3);
    // The opening parenthesis and the blank before the keyword must not keep the text from being
    // recognised as a SELECT.
    ZRsqExImmed("( select a from t");
    ZRretinit(nullptr, 0);
    std::vector<int32_t> read;
    while (ZRnextget() == 1 && read.size() < 5) {
        ZRcsDaGet(0, out.get());
        read.push_back(a);
    }
    ZRflush(nullptr, 0);
    EXPECT_EQ(read, (std::vector<int32_t>{7, 8}));
    // The blanks after "drop table t" are kept, unlike in PREPARE, and the SELECT goes out without
    // the words "execute immediate".
    EXPECT_EQ(query_texts(), (std::vector<std::string>{"execute immediate drop table t  ", "( select a from t"}));
}

TEST_F(PeerDynamic, OutsideExecuteImmediateTheRowsAreTheCursorsAndANullAreaIsRefused)
{
    const std::vector<Column> columns = {{4, DB_INT_TYPE, "a"}};
    open(selected(columns, Golden().i4(7).bytes(), 1));
    Area<1> out;
    int32_t a = 0;
    out.da.sqld = 1;
    out.da.sqlvar[0] = {ZR_HT_INTEGER, 4, reinterpret_cast<char *>(&a), nullptr, 0, {}};
    select("select a from t");
    ASSERT_EQ(ZRnextget(), 1);
    // The loop was started by a plain select, so ZRcsDaGet looks for a cursor's row and reports
    // that none is open, although the loop itself has a row.
    ZRcsDaGet(0, out.get());   // no cursor has fetched a row
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ0058_CURSOR_NOT_OPEN));
    EXPECT_EQ(session_->lq_error.err_number, 30120);
    ZRflush(nullptr, 0);
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRcsDaGet(0, nullptr), 0);
    EXPECT_EQ(session_->lq_error.err_other, static_cast<int32_t>(E_LQ006E_NO_DESCRIPTOR));
}

}  // namespace
