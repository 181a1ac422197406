// The SQL communications area: its layout and the exported instance, the
// start of an SQL statement, SQLCODE and its variable, the warning table,
// errors and messages in the area, its fill at the statement's end, the
// event code, and the SQLSTATE the run time keeps and writes into the
// program's variable.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/captured_stdout.h"
#include "tests/error_fixture.h"

// Declared with C linkage and outside the unnamed namespace, so that it names the run time's
// exported instance and not one local to this file.
extern "C" ZRSQLCA sqlca;

namespace {

// Translated programs are compiled against this layout, so a moved field breaks them. The offsets
// follow from the sizes: the two-byte length at 16 puts the text at 18, its 70 characters end at
// 88, six 4-byte numbers fill 96 to 120, and eight flags and eight bytes more reach 136.
TEST(SqlcaLayout, FieldsSitAtTheirPublishedOffsetsAndTheInstanceIsPreset)
{
    EXPECT_EQ(sizeof(ZRSQLCA), 136u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlcabc), 8u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlcode), 12u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlerrml), 16u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlerrmc), 18u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlerrp), 88u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlerrd), 96u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlwarn), 120u);
    EXPECT_EQ(offsetof(ZRSQLCA, sqlext), 128u);

    EXPECT_EQ(std::string(sqlca.sqlcaid, 8), "SQLCA   ");
    EXPECT_EQ(sqlca.sqlcabc, 136);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&sqlca);
    // The check starts at sqlcode because the name and the length before it are preset. It holds
    // only while no test uses the exported instance for a statement; the tests here take areas of
    // their own.
    for (std::size_t i = offsetof(ZRSQLCA, sqlcode); i < sizeof sqlca; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

class Sqlca : public ErrorRoad {
protected:
    // The events queued by a test are its own locals, so they are unlinked before the base class
    // cleans up the session, even when a test ends early.
    void TearDown() override
    {
        session_->lq_events = nullptr;
        ErrorRoad::TearDown();
    }

    static std::string warnings(const ZRSQLCA &area)
    {
        // The eight flags are single characters in a row, so they can be read as one string that
        // starts at sqlwarn0 and has no NUL.
        return std::string(&area.sqlwarn.sqlwarn0, 8);
    }

    // Ends the statement with a response of `rowcount` and `status`.
    void end_with(int32_t rowcount, int32_t status)
    {
        // ZRsqEnd takes no arguments and works from the session, so both values must be in place
        // before the call.
        session_->lq_rowcount = rowcount;
        session_->lq_rstatus = status;
        ZRsqEnd();
    }
};

TEST_F(Sqlca, StartingAStatementClearsTheAreaOfTheLastOne)
{
    ZRSQLCA area = fresh_area();
    // The code has to be negative here: only an error's text is blanked by the next start, as the
    // second half of the test shows.
    area.sqlcode = -31000;
    std::memset(area.sqlerrmc, 'x', sizeof area.sqlerrmc);
    area.sqlerrml = 70;
    for (int &word : area.sqlerrd)
        word = 9;
    std::memset(&area.sqlwarn, 'W', sizeof area.sqlwarn);
    // An open transaction is shown as T in sqlwarn6, the seventh character of the string compared
    // below.
    session_->lq_flags |= ZR_SF_TRANSACTION;
    EXPECT_EQ(ZRsqInit(&area), 0);
    EXPECT_EQ(area.sqlcode, 0);
    EXPECT_EQ(std::string(area.sqlerrmc, 70), std::string(70, ' '));
    EXPECT_EQ(area.sqlerrml, 0);
    for (int word : area.sqlerrd)
        EXPECT_EQ(word, 0);
    EXPECT_EQ(warnings(area), "      T ");
    EXPECT_EQ(session_->lq_sqlca, &area);
    EXPECT_EQ(session_->lq_dml, ZR_DML_SQL);

    // The text of a message (a code that is not negative) is not blanked.
    area.sqlcode = 700;
    std::memcpy(area.sqlerrmc, "message", 7);
    session_->lq_flags &= ~ZR_SF_TRANSACTION;
    ZRsqInit(&area);
    EXPECT_EQ(std::string(area.sqlerrmc, 7), "message");
    EXPECT_EQ(warnings(area), std::string(8, ' '));
}

TEST_F(Sqlca, StartingAStatementTellsTheSessionHook)
{
    // Static, as the hook is a plain function pointer and its lambda cannot capture.
    static std::vector<std::pair<int32_t, int32_t>> calls;
    calls.clear();
    ZRglbcb->lg_session_hook = [](int32_t operation, int32_t subcode, intptr_t, intptr_t, void *,
                                  intptr_t) -> int32_t {
        calls.emplace_back(operation, subcode);
        return 1;   // ignored
    };
    ZRsqInit(nullptr);
    // One start makes exactly one call, and the hook's result of 1 does not stop it: the null area
    // and SQL mode are still set.
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}}));
    EXPECT_EQ(session_->lq_sqlca, nullptr);
    EXPECT_EQ(session_->lq_dml, ZR_DML_SQL);
}

TEST_F(Sqlca, TheSqlcodeVariableGetsEveryCodeInSqlModeOnly)
{
    ZRSQLCA area = fresh_area();
    // Any value but 0 will do, so that the 0 written by the start can be seen.
    int32_t code = 55;
    ZRsqlcdInit(&area, &code);
    EXPECT_EQ(code, 0);
    ZRsqSetSqlCode(-40200);
    EXPECT_EQ(area.sqlcode, -40200);
    EXPECT_EQ(code, -40200);

    ZRsqlcdInit(&area, nullptr);   // the variable stays registered
    EXPECT_EQ(code, 0);
    // The number is given as positive and stored as negative, and the variable follows the area on
    // this path too.
    ZRsqSaveErr(1, 31000, 0x970010, nullptr);
    EXPECT_EQ(code, -31000);

    // Outside SQL mode the 100 must reach neither the area nor the variable, so both keep -31000.
    session_->lq_dml = ZR_DML_DRAL;
    ZRsqSetSqlCode(100);
    EXPECT_EQ(area.sqlcode, -31000);
    EXPECT_EQ(code, -31000);
}

TEST_F(Sqlca, EachWarningSetsItsFlagAndItsSqlstate)
{
    // Warning n sets sqlwarn n and, with it, sqlwarn0 as the sign that there is one: code 3 gives
    // W at places 0 and 3. Codes 0 and 8 lie outside 1 to 7, so they set sqlwarn0 alone and leave
    // the state at the 00000 of the start.
    const struct {
        int32_t code;
        const char *flags;
        const char *state;   // null: unchanged
    } cases[] = {
        {1, "WW      ", "01004"}, {2, "W W     ", "01003"}, {3, "W  W    ", "21000"},
        {4, "W   W   ", "01501"}, {5, "W    W  ", "50005"}, {6, "W     W ", "40000"},
        {7, "W      W", "50000"}, {0, "W       ", nullptr}, {8, "W       ", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ZRSQLCA area = fresh_area();
        // Needed in each pass, since the first state of a statement stays and would hide those of
        // the later cases.
        ZRsqInit(&area);
        ZRsqWarn(c.code);
        EXPECT_EQ(warnings(area), c.flags);
        EXPECT_EQ(sqlstate(), c.state != nullptr ? c.state : "00000");
    }

    // Outside SQL mode only the SQLSTATE changes.
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    session_->lq_dml = ZR_DML_DRAL;
    ZRsqWarn(3);
    EXPECT_EQ(warnings(area), std::string(8, ' '));
    EXPECT_EQ(sqlstate(), "21000");
}

TEST_F(Sqlca, ErrorTextsAreCutToSeventyCharactersWithNewlinesAsBlanks)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    std::string long_text(100, 'a');
    // The newline lies within the first 70 characters, so it must come out as a blank after the
    // cut from 100 to 70.
    long_text[10] = '\n';
    // A number that is negative already keeps its sign, where 31000 would be turned into -31000.
    // The result 1 says that the area was written.
    EXPECT_EQ(ZRsqSaveErr(1, -31000, 0x970010, long_text.c_str()), 1);
    EXPECT_EQ(area.sqlcode, -31000);
    EXPECT_EQ(area.sqlerrd[0], 0x970010);
    EXPECT_EQ(area.sqlerrml, 70);
    std::string expected(70, 'a');
    expected[10] = ' ';
    EXPECT_EQ(std::string(area.sqlerrmc, 70), expected);

    ZRsqInit(&area);
    // With 0 as the first argument the code is 700 whatever the number, and the number itself goes
    // to sqlerrd[0]. The length is 10 and the other 60 characters are blanks.
    EXPECT_EQ(ZRsqSaveErr(0, 4711, 4711, "ten chars!"), 1);   // a server message
    EXPECT_EQ(area.sqlcode, 700);
    EXPECT_EQ(area.sqlerrd[0], 4711);
    EXPECT_EQ(area.sqlerrml, 10);
    EXPECT_EQ(std::string(area.sqlerrmc, 70), "ten chars!" + std::string(60, ' '));
}

TEST_F(Sqlca, ASecondErrorIsKeptOutUnlessTheStatementGoesOnAfterIt)
{
    static int32_t handler_calls;
    // A loop, a procedure or an error handler lets the statement go on after an error, so the
    // latest one counts; otherwise the first is kept and the second call returns 0.
    const struct {
        int32_t flags;
        bool handler;
        bool replaces;
    } cases[] = {
        {0, false, false},
        {ZR_SF_LOOP, false, true},
        {ZR_SF_PROCEDURE, false, true},
        {0, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.handler));
        ZRSQLCA area = fresh_area();
        ZRsqInit(&area);
        session_->lq_flags = c.flags;
        // Only the presence of a handler matters to this test; its calls are not checked.
        ZRglbcb->lg_error_handler =
            c.handler ? +[]() -> int32_t { return ++handler_calls; } : nullptr;
        ZRsqSaveErr(1, 31000, 1, "first");
        EXPECT_EQ(ZRsqSaveErr(1, 40200, 2, "second"), c.replaces ? 1 : 0);
        EXPECT_EQ(area.sqlcode, c.replaces ? -40200 : -31000);
        EXPECT_EQ(sqlerrmc(area), c.replaces ? "second" : "first");
        // A server message is written in any case.
        EXPECT_EQ(ZRsqSaveErr(0, 9, 9, "note"), 1);
        EXPECT_EQ(area.sqlcode, 700);
    }
    session_->lq_flags = 0;
}

TEST_F(Sqlca, TheStatementEndGivesRowCountNoRowAndWarnings)
{
    // A count of 0 or the status 0x10 gives 100 and 02000, while -1 with 0x80 stays at 0; a
    // negative count is stored as 0 in sqlerrd[2]. The bits 0x4, 0x2 and 0x40 together set flags
    // 2, 4 and 5, and the state is 01003, which belongs to flag 2, so that warning has to be
    // raised first.
    const struct {
        int32_t rowcount, status;
        int32_t sqlcode, sqlerrd2;
        const char *flags;
        const char *state;
    } cases[] = {
        {3, 0x80, 0, 3, "        ", "00000"},
        {0, 0x80, 100, 0, "        ", "02000"},
        {-1, 0x10, 100, 0, "        ", "02000"},
        {-1, 0x80, 0, 0, "        ", "00000"},
        {2, 0x4 | 0x2 | 0x40, 0, 2, "W W WW  ", "01003"},   // the first state stays
        {1, 0x2, 0, 1, "W   W   ", "01501"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.rowcount) + " " + std::to_string(c.status));
        ZRSQLCA area = fresh_area();
        ZRsqInit(&area);
        end_with(c.rowcount, c.status);
        EXPECT_EQ(area.sqlcode, c.sqlcode);
        EXPECT_EQ(area.sqlerrd[2], c.sqlerrd2);
        EXPECT_EQ(warnings(area), c.flags);
        EXPECT_EQ(sqlstate(), c.state);
    }
}

TEST_F(Sqlca, AnErrorKeepsItsCodeAndStateWhenNoRowCame)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // ZRsqSaveErr writes the area but no SQLSTATE, so the state is set separately. Without the
    // error, the count of 0 below would give 100 and 02000.
    ZRLQdaSIsetItem(1, "42500");
    ZRsqSaveErr(1, 31000, 2753, "no table");
    end_with(0, 0x80);
    EXPECT_EQ(area.sqlcode, -31000);
    EXPECT_EQ(sqlstate(), "42500");
}

TEST_F(Sqlca, ARefusedStatementInALoopKeepsTheLoopsCount)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // Outside a loop the table above gives 100 for a count of 0 and for the status 0x10; the loop
    // state holds both back.
    session_->lq_loop_state = 1;
    end_with(0, 0x10);
    EXPECT_EQ(area.sqlcode, 0);
    EXPECT_EQ(sqlstate(), "00000");
}

TEST_F(Sqlca, TheTransactionFlagStaysOnlyWhenAnErrorEndedTheTransaction)
{
    const struct {
        int32_t status;
        bool error;
        char flag;
        char any;
    } cases[] = {
        {0x80, true, 'W', 'W'},
        {0x80, false, ' ', ' '},
        {0, true, ' ', ' '},
    };
    for (const auto &c : cases) {
        ZRSQLCA area = fresh_area();
        // The flag must be set before ZRsqInit, which is where the T is written.
        session_->lq_flags = ZR_SF_TRANSACTION;
        ZRsqInit(&area);
        ASSERT_EQ(area.sqlwarn.sqlwarn6, 'T');
        if (c.error)
            ZRsqSaveErr(1, 40100, 1, nullptr);
        // A count of -1 keeps the no-row code out, so only the status and the error decide. With
        // an error, 0x80 turns the T into W and sets sqlwarn0; if either is missing, the T is
        // blanked.
        end_with(-1, c.status);
        EXPECT_EQ(area.sqlwarn.sqlwarn6, c.flag);
        EXPECT_EQ(area.sqlwarn.sqlwarn0, c.any);
    }
    // This reads the last case, where an error was saved: saving it changed the area and not the
    // state.
    EXPECT_EQ(sqlstate(), "00000");
    session_->lq_flags = 0;
}

TEST_F(Sqlca, WithoutAnAreaInSqlModeOnlyTheSqlstateIsWritten)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // The area is still registered, so the mode alone keeps ZRsqEnd from writing to it. The state
    // 02000 comes from the count of 0.
    session_->lq_dml = ZR_DML_DRAL;
    end_with(0, 0x4);
    EXPECT_EQ(area.sqlcode, 0);
    EXPECT_EQ(area.sqlerrd[2], 0);
    EXPECT_EQ(warnings(area), std::string(8, ' '));
    EXPECT_EQ(sqlstate(), "02000");
}

TEST_F(Sqlca, QueuedEventsGiveTheEventCodeAfterASuccessfulStatement)
{
    ZR_EVENT second{};
    ZR_EVENT first{};
    // The taken mark covers only the first event. One taken event gives no code, but a second one
    // behind it is new and gives 710. A code that is not 0, such as 100, is never replaced, even
    // with two new events.
    const struct {
        bool two;
        int32_t taken;
        int32_t code_before;
        int32_t code_after;
    } cases[] = {
        {false, 0, 0, 710},
        {false, ZR_EV_TAKEN, 0, 0},
        {true, ZR_EV_TAKEN, 0, 710},
        {true, 0, 100, 100},
    };
    for (const auto &c : cases) {
        ZRSQLCA area = fresh_area();
        ZRsqInit(&area);
        first.ev_next = c.two ? &second : nullptr;
        session_->lq_events = &first;
        session_->lq_event_flags = c.taken;
        ZRsqSetSqlCode(c.code_before);
        ZRsqEvSetCode();
        EXPECT_EQ(area.sqlcode, c.code_after);
    }
    session_->lq_events = nullptr;
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    ZRsqEvSetCode();
    EXPECT_EQ(area.sqlcode, 0);
}

TEST_F(Sqlca, TheFirstFailureStateOfAStatementStaysUntilSuccessIsSet)
{
    // A null state is ignored and leaves no trace in the flags.
    ZRLQdaSIsetItem(1, nullptr);
    EXPECT_EQ(ZRglbcb->lg_sqlstate_flags, 0);
    ZRLQdaSIsetItem(1, "42500");
    ZRLQdaSIsetItem(1, "22003");
    EXPECT_EQ(sqlstate(), "42500");
    // Bit 1 says that a state was set and bit 2 that it is a failure. While bit 2 is on, further
    // failures such as 22003 are dropped; setting 00000 takes it off and brings the flags from 3
    // to 1, so the next failure is accepted.
    EXPECT_EQ(ZRglbcb->lg_sqlstate_flags, 3);
    ZRLQdaSIsetItem(1, "00000");
    EXPECT_EQ(ZRglbcb->lg_sqlstate_flags, 1);
    ZRLQdaSIsetItem(1, "22003");
    EXPECT_EQ(sqlstate(), "22003");

    // A new SQL statement starts from success, so an old state never
    // stands for it.
    ZRsqInit(nullptr);
    EXPECT_EQ(sqlstate(), "00000");
    ZRLQdaSIsetItem(1, "08001");
    EXPECT_EQ(sqlstate(), "08001");
}

TEST_F(Sqlca, AnUnknownDiagnosticsItemIsReported)
{
    ZRseterr(ZRno_err);
    ZRLQdaSIsetItem(0x1f, "42500");
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ0045_UNKNOWN_ITEM, ZR_GE_STATE));
    EXPECT_NE(saved_text().find("0x1F"), std::string::npos) << saved_text();
    // The refused call reports an error, and that error sets a state too, so the failure bit is on
    // although 42500 was not stored.
    EXPECT_EQ(ZRglbcb->lg_sqlstate_flags & 2, 2);   // its own state, not the value given
    EXPECT_NE(sqlstate(), "42500");
}

TEST_F(Sqlca, TheProgramsSqlstateVariableFollowsTheKeptState)
{
    char variable[6] = "xxxxx";
    EXPECT_EQ(ZRsqGdInit(32, variable), 0);
    // Registering the variable already writes the success state into it, before any statement
    // runs.
    EXPECT_STREQ(variable, "00000");
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    ZRsqWarn(1);
    EXPECT_STREQ(variable, "01004");
    // Registering again starts from success; otherwise the 01004 of the warning, being the first
    // state, would keep 02000 out.
    ZRsqGdInit(32, variable);
    end_with(0, 0x80);
    EXPECT_STREQ(variable, "02000");

    // A variable without an address is none.
    ZRsqGdInit(32, nullptr);
    EXPECT_EQ(ZRglbcb->lg_sqlstate_type, 0);
}

TEST_F(Sqlca, AVariableTheStateCannotGoIntoIsReportedOnce)
{
    ZRseterr(ZRno_err);
    int32_t variable = 0;
    ZRsqGdInit(99, &variable);   // no such host type
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00A4_HOST_CONVERSION, ZR_GE_CONVERSION));
    // The report has a state of its own, which the run time keeps although the variable cannot
    // take it; the program's storage stays untouched.
    EXPECT_EQ(sqlstate(), "22005");
    EXPECT_EQ(variable, 0);
}

}  // namespace
