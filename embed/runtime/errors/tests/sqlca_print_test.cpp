// The WHENEVER actions that print: SQLPRINT shows the error text, the
// server message or nothing by the code the area holds, and the end of
// every session shows the error only while the area still reports it.
#include <string>

#include "tests/captured_stdout.h"
#include "tests/error_fixture.h"

namespace {

class SqlPrint : public ErrorRoad {
protected:
    void SetUp() override
    {
        ErrorRoad::SetUp();
        ZRseterr(ZRno_err);
    }
};

TEST_F(SqlPrint, SqlprintShowsWhatTheAreaReports)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    ZRlocerr(31000, 0x970010, 0, 0);   // in the area, not printed
    {
        CapturedStdout out;
        EXPECT_EQ(ZRsqPrint(&area), 0);
        EXPECT_NE(out.text().find("E_LQ0010"), std::string::npos) << out.text();
    }

    ZRsqInit(&area);
    ZRdbermsg(77, 5, "hello");
    {
        CapturedStdout out;
        ZRsqPrint(&area);
        EXPECT_EQ(out.text(), "MESSAGE 77: hello\n");
    }

    // Success, events with none queued, and no area show nothing.
    for (const int code : {0, 100, 710}) {
        area.sqlcode = code;
        CapturedStdout out;
        ZRsqPrint(&area);
        ZRsqPrint(nullptr);
        EXPECT_EQ(out.text(), "") << code;
    }
}

TEST_F(SqlPrint, TheEndOfEverySessionShowsTheErrorOnlyWhileTheAreaReportsIt)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    ZRlocerr(31000, 0x970010, 0, 0);
    {
        CapturedStdout out;
        ZRsqAbort();
        EXPECT_NE(out.text().find("E_LQ0010"), std::string::npos) << out.text();
    }
    const struct {
        const char *name;
        int32_t sqlcode;
        int32_t dml;
    } quiet[] = {
        {"another code", -40200, ZR_DML_SQL},
        {"no error", 0, ZR_DML_SQL},
        {"not in SQL", -31000, ZR_DML_DRAL},
    };
    for (const auto &c : quiet) {
        area.sqlcode = c.sqlcode;
        session_->lq_dml = c.dml;
        CapturedStdout out;
        ZRsqAbort();
        EXPECT_EQ(out.text(), "") << c.name;
    }
}

TEST_F(SqlPrint, StopDoesNothingUnderASessionHook)
{
    ZRglbcb->lg_session_hook = [](int32_t, int32_t, intptr_t, intptr_t, void *,
                                  intptr_t) -> int32_t { return 0; };
    ZRSQLCA area = fresh_area();
    CapturedStdout out;
    EXPECT_EQ(ZRsqStop(&area), 0);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
}

}  // namespace
