// Cursors against the stand-in server, through the calls in the order
// generated code makes them: OPEN, FETCH until no row comes, CLOSE; cursors
// not open; ids of cursors opened by name; the column counts of a FETCH;
// positioned UPDATE and DELETE; the pre-fetch stream of a read-only cursor
// and its trace; FOR READONLY; and the cursor queries of front-end code.
#include <server_fixture.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tests/captured_stdout.h"
#include "embed_statements.h"
#include "../../runtime_calls.h"
#include "server_program_fixture.h"

namespace {

// Runs cursors through the runtime calls in the order an embedded program makes them, against a
// table of 20 rows that the fixture builds anew for every test. The helpers open, fetch and close
// wrap those call sequences, and tests make the calls themselves where they need a step the
// helpers don't offer. A cursor is found by its name and two ids together, so the same three go to
// each call for it. Outcomes are read from sqlca_, which ZRsqInit resets before a statement, and
// from the error number that other() returns.
constexpr int32_t kCursorNotOpen = 0x970058;
constexpr int32_t kTooManyTargets = 0x97005B;
constexpr int32_t kBadReadonly = 0x97005C;

struct Row {
    int32_t a = 0;
    std::string b;
    // The indicator of b: -1 for a NULL, and then fetch puts the text "NULL" in b.
    short null = 0;
};

class Cursors : public ServerProgram {
protected:
    void SetUp() override
    {
        ServerProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(connect("db"));
        sql("create table t (a integer not null, b varchar(20))");
        for (int a = 1; a <= 20; ++a) {
            // Row 7 alone gets a NULL, so that a full fetch meets one between ordinary texts.
            const std::string insert =
                "insert into t values (" + std::to_string(a) + ", " +
                (a == 7 ? std::string("null") : "'row " + std::to_string(a) + "'") + ")";
            sql(insert.c_str());
        }
        sql("commit");
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    }

    // OPEN `name` for `select` (" for readonly " added with `readonly`).
    void open(const char *name, const char *select, bool readonly = false, int id1 = 1,
              int id2 = 2)
    {
        ZRsqInit(&sqlca_);
        ZRcsOpen(name, id1, id2);
        ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, select);
        if (readonly)
            ZRcsRdO(1, nullptr);
        // Made for both kinds of cursor, after the last piece of the query text and before
        // ZRcsQuery, which ends the OPEN.
        ZRcsRdO(3, nullptr);
        ZRcsQuery(name, id1, id2);
    }

    // One FETCH into a and b: false when no row came.
    bool fetch(const char *name, Row &row, int id1 = 1, int id2 = 2)
    {
        ZRsqInit(&sqlca_);
        // 0 means there is no row to read, whether the rows ran out or the cursor is not open; the
        // row must then not be read or ended with ZRcsERetrieve. Callers tell the two apart by
        // sqlcode, 100 or -30120.
        if (ZRcsRetrieve(name, id1, id2) == 0)
            return false;
        // Room for the 20 characters of the column and a NUL.
        char b[21] = "";
        ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &row.a);
        ZRcsGetio(&row.null, 1, ZR_HT_CSTRING, 20, b);
        ZRcsERetrieve();
        row.b = row.null == -1 ? "NULL" : b;
        return true;
    }

    std::vector<std::string> fetch_all(const char *name, int id1 = 1, int id2 = 2)
    {
        std::vector<std::string> rows;
        Row row;
        // The limit of 2000 ends the loop should the end of the rows never be reported.
        while (rows.size() < 2000 && fetch(name, row, id1, id2))
            rows.push_back(std::to_string(row.a) + " " + row.b);
        return rows;
    }

    void close(const char *name, int id1 = 1, int id2 = 2)
    {
        ZRsqInit(&sqlca_);
        ZRcsClose(name, id1, id2);
    }

    // The rows of t in order of a.
    std::vector<std::string> table()
    {
        // Ids 9, 9 keep this cursor apart from those the tests open under the default 1, 2.
        open("all", "select a, b from t order by a", false, 9, 9);
        std::vector<std::string> rows = fetch_all("all", 9, 9);
        close("all", 9, 9);
        return rows;
    }

    // Tells apart errors more finely than sqlcode.
    int32_t other() const { return ZRlbqcb->lq_error.err_other; }
};

TEST_F(Cursors, FetchesEveryRowThenTheEndAndCloses)
{
    open("c1", "select a, b from t where a <= 8 order by a");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    const std::vector<std::string> rows = fetch_all("c1");
    EXPECT_EQ(rows, (std::vector<std::string>{"1 row 1", "2 row 2", "3 row 3", "4 row 4",
                                              "5 row 5", "6 row 6", "7 NULL", "8 row 8"}));
    // Still the state of the last FETCH, the one that found no row, as fetch_all makes no call
    // after it.
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(std::string(ZRglbcb->lg_sqlstate, 5), "02000");
    close("c1");
    EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(ZRLQcikCursorIsKnown("c1", 1, 2), 0);

    // A query without rows still opens; the end shows only at the first FETCH.
    open("c2", "select a, b from t where a > 100");
    Row row;
    EXPECT_FALSE(fetch("c2", row));
    EXPECT_EQ(sqlca_.sqlcode, 100);
    close("c2");
}

TEST_F(Cursors, ACursorNotOpenIsReportedByEveryStatement)
{
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRcsRetrieve("c9", 1, 2), 0);
    EXPECT_EQ(sqlca_.sqlcode, -30120);
    EXPECT_EQ(other(), kCursorNotOpen);
    // The same number in decimal: 0x97 * 65536 + 0x58 = 9895936 + 88.
    EXPECT_EQ(other(), 9896024);
    close("c9");
    EXPECT_EQ(other(), kCursorNotOpen);
    ZRsqInit(&sqlca_);
    ZRcsDelete("t", "c9", 1, 2);
    EXPECT_EQ(other(), kCursorNotOpen);
    ZRsqInit(&sqlca_);
    // The text has no WHERE clause; ZRcsERplace is what ties it to a cursor's row. Sent on its own
    // it would change all 20 rows.
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "update t set b = 'x'");
    ZRcsERplace("c9", 1, 2);
    EXPECT_EQ(other(), kCursorNotOpen);
    EXPECT_EQ(sqlca_.sqlcode, -30120);
    EXPECT_EQ(table().size(), 20u);   // nothing was changed
}

TEST_F(Cursors, OpensByNameReuseTheIdsAndACommitFreesEveryCursor)
{
    // Ids 0, 0 open a cursor by name alone. The client then makes up ids from a counter that runs
    // downward: -1 for this name, -2 for the next new one.
    open("byname", "select a, b from t", false, 0, 0);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    const int32_t first = ZRlbqcb->lq_cursor_counter;
    EXPECT_EQ(first, -1);
    // The name matches whatever its case, so no new id is taken.
    open("BYNAME", "select a, b from t where a > 10", false, 0, 0);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(ZRlbqcb->lq_cursor_counter, first);   // the first entry's ids again
    Row row;
    ASSERT_TRUE(fetch("byname", row, 0, 0));
    EXPECT_EQ(row.a, 11);   // the second OPEN's cursor
    open("other", "select a from t", false, 0, 0);
    EXPECT_EQ(ZRlbqcb->lq_cursor_counter, -2);
    sql("commit");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(ZRLQcikCursorIsKnown("byname", 0, 0), 0);
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRcsRetrieve("other", 0, 0), 0);
    EXPECT_EQ(other(), kCursorNotOpen);
}

TEST_F(Cursors, MoreTargetsThanColumnsWarnAndFewerAreSkipped)
{
    open("c1", "select a, b from t order by a");
    ZRsqInit(&sqlca_);
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    int32_t a = 0, extra = 5;
    char b[21] = "";
    // Start at 9, so that the 0 expected in the third shows that the surplus call wrote it.
    short indicators[3] = {9, 9, 9};
    ZRcsGetio(&indicators[0], 1, ZR_HT_INTEGER, 4, &a);
    ZRcsGetio(&indicators[1], 1, ZR_HT_CSTRING, 20, b);
    ZRcsGetio(&indicators[2], 1, ZR_HT_INTEGER, 4, &extra);
    EXPECT_EQ(indicators[2], 0);
    EXPECT_EQ(other(), kTooManyTargets);
    ZRcsERetrieve();
    EXPECT_EQ(sqlca_.sqlcode, -40100);
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn3, 'W');

    // The opposite case on row 2: one target for two columns sets only the warning, and sqlcode
    // stays 0.
    ZRsqInit(&sqlca_);
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &a);
    ZRcsERetrieve();
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(sqlca_.sqlwarn.sqlwarn3, 'W');
    Row row;
    ASSERT_TRUE(fetch("c1", row));
    EXPECT_EQ(row.a, 3);   // the skipped column left the next row whole
    EXPECT_EQ(row.b, "row 3");
}

TEST_F(Cursors, PositionedChangesTouchExactlyTheCurrentRow)
{
    open("c1", "select a, b from t where a <= 5 for update of b");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    Row row;
    // The loop goes on after the changes, so it also shows that an update or delete at the current
    // row leaves the cursor able to fetch the next.
    while (fetch("c1", row)) {
        if (row.a == 2) {
            ZRsqInit(&sqlca_);
            ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "update t set b = 'two'");
            ZRcsERplace("c1", 1, 2);
            EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
            EXPECT_EQ(sqlca_.sqlerrd[2], 1);
        } else if (row.a == 3) {
            ZRsqInit(&sqlca_);
            ZRcsDelete("t", "c1", 1, 2);
            EXPECT_EQ(sqlca_.sqlcode, 0) << message_text();
            EXPECT_EQ(sqlca_.sqlerrd[2], 1);
            ZRsqInit(&sqlca_);
            ZRcsDelete("t", "c1", 1, 2);   // the row is gone: no current row
            EXPECT_EQ(sqlca_.sqlcode, -30120);
        }
    }
    close("c1");
    std::vector<std::string> rows = table();
    // Rows 1 to 6 without 3: row 6, outside the cursor's query, moves up into fifth place.
    rows.resize(5);
    EXPECT_EQ(rows, (std::vector<std::string>{"1 row 1", "2 two", "4 row 4", "5 row 5", "6 row 6"}));

    open("ro", "select a, b from t", true);
    // Puts the cursor on a row first, so that the refusal below is due to its kind and not to a
    // missing position, which gives the same sqlcode.
    ASSERT_TRUE(fetch("ro", row));
    ZRsqInit(&sqlca_);
    ZRcsDelete("t", "ro", 1, 2);
    EXPECT_EQ(sqlca_.sqlcode, -30120);   // a read-only cursor
    close("ro");
}

TEST_F(Cursors, AReadOnlyCursorFetchesAheadAndTracesIt)
{
    sql("create table w (i integer not null, c char(96) not null)");
    // 1000 rows of 4 + 96 = 100 bytes, the row length the trace reports.
    sql("insert into w select i, 'x' from (with recursive n(i) as (select 1 union all "
        "select i + 1 from n where i < 1000) select i from n)");
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    // Set before the OPEN, whose own trace lines are checked too.
    ZRglbcb->lg_options |= ZR_OPT_PRINTCSR;
    CapturedStdout captured;
    open("w1", "select i, c from w order by i", true);
    ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
    EXPECT_EQ(ZRlbqcb->lq_fetch_rows, 81);
    int32_t count = 0, last = 0;
    for (;;) {
        ZRsqInit(&sqlca_);
        if (ZRcsRetrieve("w1", 1, 2) == 0)
            break;
        char c[97] = "";
        ZRcsGetio(nullptr, 1, ZR_HT_INTEGER, 4, &last);
        ZRcsGetio(nullptr, 1, ZR_HT_CSTRING, 96, c);
        ZRcsERetrieve();
        ASSERT_EQ(sqlca_.sqlcode, 0) << message_text();
        // The numbers must run 1, 2, 3 and so on, which would catch a row lost or repeated where
        // one load ends and the next begins.
        ASSERT_EQ(last, ++count);
    }
    EXPECT_EQ(sqlca_.sqlcode, 100);
    EXPECT_EQ(count, 1000);
    close("w1");
    ZRglbcb->lg_options &= ~ZR_OPT_PRINTCSR;
    const std::string out = captured.text();
    EXPECT_NE(out.find("PRTCSR* - Open w1: row-length = 100, #-rows = 81 (default)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("PRTCSR  - Open w1: stream open ok\n"), std::string::npos);
    EXPECT_NE(out.find("PRTCSR  - Fetch w1: use stream\n"), std::string::npos);
    EXPECT_NE(out.find("end-of-cursor = Y"), std::string::npos);
    // 12 loads of 81 rows and one of 28 that ends the query, each asked
    // for with the count in the id's name.
    const auto occurrences = [&out](const std::string &line) {
        std::size_t count = 0;
        for (std::size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            ++count;
        return count;
    };
    // 12 * 81 = 972 rows, and the remaining 28 need a thirteenth load. It too asks for 81, so both
    // lines appear 13 times.
    EXPECT_EQ(occurrences("PRTCSR  - Fetch w1: load stream with 81 rows\n"), 13u);
    EXPECT_EQ(occurrences("PRTCSR  - Fetch: encode row count (81)\n"), 13u);
}

TEST_F(Cursors, ForReadonlyTextsSetTheMark)
{
    // Reset once for the whole series, so the error checked below may come from any of the calls
    // before it.
    ZRsqInit(&sqlca_);
    ZRcsRdO(2, " for ReadOnly ");
    ZRcsRdO(2, "");
    ZRcsRdO(2, "readonly");
    ZRcsRdO(3, nullptr);
    EXPECT_EQ(other(), kBadReadonly);
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    ZRcsRdO(3, nullptr);   // the mark was cleared
}

TEST_F(Cursors, TheCursorQueriesAnswerForAnOpenCursor)
{
    open("c1", "select a, b from t");
    int count = 0;
    EXPECT_EQ(ZRLQcgdCursorGetDesc("c1", 1, 2, &count), 1);
    EXPECT_EQ(count, 2);
    // Length and name start out filled, so that the 0 and the empty text below show the call wrote
    // them.
    int length = 9;
    char name[ZR_COLUMN_NAME_MAX + 1] = "x";
    EXPECT_EQ(ZRLQcgnCursorGetName("c1", 1, 2, 2, &length, name), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(name[0], '\0');
    EXPECT_EQ(ZRLQcikCursorIsKnown("c1", 1, 2), 1);
    ZRsqInit(&sqlca_);
    ASSERT_EQ(ZRcsRetrieve("c1", 1, 2), 1);
    // A skip counts as a target just as ZRcsGetio does: the query has two columns, so the third
    // skip is one too many.
    ZRLQcsgCursorSkipGet();
    ZRLQcsgCursorSkipGet();
    ZRLQcsgCursorSkipGet();
    EXPECT_EQ(other(), kTooManyTargets);
    ZRcsERetrieve();
}

}  // namespace
