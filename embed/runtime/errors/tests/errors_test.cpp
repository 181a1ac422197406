// The error road: which number an error record shows first by statement
// language and dbmserror, the text and SQLSTATE of a local error, the
// status text after it, who prints an error and who stops it, server errors
// after a failed statement, data warnings and laid-out texts, the message
// display, and the texts of the run time's messages in each language.
#include <algorithm>
#include <string>
#include <vector>


#include "tests/captured_stdout.h"
#include "tests/error_fixture.h"
#include "tests/message_texts.h"

namespace {

constexpr int32_t kNullAddress = 0x970010;      // E_LQ0010, reported with 31000
constexpr int32_t kNoSession = 0x97002E;        // E_LQ002E, reported with 37000
constexpr int32_t kInLoop = 0x97002B;           // E_LQ002B, with 31000

TEST_F(ErrorRoad, TheErrorNumberIsTheGenericOneOnlyInSqlWithoutDbmserror)
{
    // Each row gives SQL mode, dbmserror, the two numbers of the record, then sqlcode and
    // sqlerrd[0]. In SQL without dbmserror 31000 comes first, sqlcode is -31000 and 0x970010 goes
    // to sqlerrd[0]; dbmserror swaps the two. Outside SQL the area stays at 0.
    constexpr NumberCase cases[] = {
        {true, false, 31000, kNullAddress, -31000, kNullAddress},
        {true, true, kNullAddress, 31000, -kNullAddress, 31000},
        {false, false, kNullAddress, 31000, 0, 0},
        {false, true, kNullAddress, 31000, 0, 0},
    };
    ZRseterr(ZRno_err);   // keeps the DRAL cases quiet
    expect_numbers(
        cases, [] { ZRlocerr(-31000, kNullAddress, 0, 0); },   // a negative generic counts as positive
        [this] { session_->lq_dml = ZR_DML_DRAL; });
}

TEST_F(ErrorRoad, AHostValueWithANullAddressIsReportedByTheSameRule)
{
    constexpr NumberCase cases[] = {
        {true, false, 31000, kNullAddress, -31000, kNullAddress},
        {true, true, kNullAddress, 31000, -kNullAddress, 31000},
        {false, false, kNullAddress, 31000, 0, 0},
    };
    ZRseterr(ZRno_err);
    expect_numbers(
        cases, [] { ZRputdomio(nullptr, 1, 30, 4, nullptr); },
        [this] {
            // The refused value must leave the query marked as failed. The flag is read before
            // ZRqry_end, which ends the query it belongs to.
            EXPECT_NE(session_->lq_qflags & ZR_QF_FAILED, 0);
            ZRqry_end();
        });
}

TEST_F(ErrorRoad, AMessageNumberOfZeroStandsForTheGenericOne)
{
    ZRseterr(ZRno_err);
    // Outside SQL the local number would come first; as it is 0, 33000 fills both places.
    ZRlocerr(33000, 0, 0, 0);
    EXPECT_EQ(error_numbers(), std::make_pair(33000, 33000));
}

TEST_F(ErrorRoad, ALocalErrorSavesItsLaidOutTextAndItsSqlstate)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    char statement[] = "insert into t values (1)";
    // The 2 is the severity and the 1 counts the arguments that follow, here the statement text.
    ZRlocerr(37000, kNoSession, 2, 1, statement);
    EXPECT_EQ(sqlstate(), "08003");
    EXPECT_EQ(session_->lq_error.err_severity, 2);
    // The generic number is saved without a sign. ZRsqStop and ZRsqAbort compare it with the
    // negated sqlcode before they show the text, so -37000 in the area matches 37000 here.
    EXPECT_EQ(session_->lq_error.err_saved, 37000);
    const std::string text = saved_text();
    EXPECT_EQ(text.rfind("E_LQ002E", 0), 0u) << text;
    EXPECT_NE(text.find("insert into t values (1)"), std::string::npos) << text;
    // The area holds the same text as the record, cut to 70 characters and with newlines turned
    // into blanks, so the expected value is built from the saved text in that way.
    std::string shown = text.substr(0, 70);
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(sqlerrmc(area), shown);
}

TEST_F(ErrorRoad, TheProtocolStatusTextFollowsTheErrorInItsSavedText)
{
    session_->lq_error.err_status_text = ZRSTalloc("E_GC0001 nothing listens at the address");
    ZRseterr(ZRno_err);
    ZRlocerr(38100, 0x970001, 0, 0);
    const std::string text = saved_text();
    const std::size_t error = text.find("E_LQ0001");
    const std::size_t status = text.find("E_GC0001");
    // Both texts must be found before their places are compared: a missing status text would give
    // npos, the largest value, and pass the order check.
    ASSERT_NE(error, std::string::npos) << text;
    ASSERT_NE(status, std::string::npos) << text;
    EXPECT_LT(error, status);
}

TEST_F(ErrorRoad, WhoPrintsAnErrorAndWhoStopsIt)
{
    int32_t seen_number = 0;
    // The error function is a plain function pointer, so its lambda cannot capture and reaches the
    // test's local through this static. It is set again on each run, as the local it points to
    // lasts only for one.
    static int32_t *seen;
    seen = &seen_number;
    static int after_errors;
    after_errors = 0;
    ZRLIBQgdata->gd_after_error = [] { ++after_errors; };

    // Without an SQLCA the default error function lets the error be printed.
    {
        CapturedStdout out;
        ZRlocerr(31000, kNullAddress, 0, 0);
        EXPECT_NE(out.text().find("E_LQ0010"), std::string::npos) << out.text();
    }
    // ZRseterr returns the function that was in place, so this call both reads the default and
    // asks for it again.
    EXPECT_EQ(ZRseterr(nullptr), ZRret_err);   // installed by the first error
    EXPECT_EQ(after_errors, 1);

    // ZRno_err stops it: recorded, not printed, the forms are not told.
    ZRseterr(ZRno_err);
    {
        CapturedStdout out;
        ZRlocerr(31000, kInLoop, 0, 0);
        EXPECT_EQ(out.text(), "");
    }
    EXPECT_EQ(session_->lq_error.err_number, kInLoop);
    EXPECT_EQ(after_errors, 1);

    // A function of the program gets the number and runs marked as running.
    ZRseterr([](int32_t *number) -> int32_t {
        *seen = *number;
        // Returning 1 lets the error be printed and 0 stops it, so the printed text below also
        // proves that the flag was set during the call.
        return (ZRlbqcb->lq_error.err_mode & ZR_EM_USER_FUNCTION) != 0 ? 1 : 0;
    });
    {
        CapturedStdout out;
        ZRlocerr(31000, kInLoop, 0, 0);
        EXPECT_NE(out.text().find("E_LQ002B"), std::string::npos) << out.text();
    }
    EXPECT_EQ(seen_number, kInLoop);
    // The mark lasts only for the call; left on, it would claim that the program's function is
    // still running.
    EXPECT_EQ(session_->lq_error.err_mode & ZR_EM_USER_FUNCTION, 0);
    EXPECT_EQ(after_errors, 2);

    // In SQL mode the SQLCA takes it: nothing printed, unless sqlprint.
    seen_number = 0;
    ZRSQLCA area = fresh_area();
    for (const bool sqlprint : {false, true}) {
        ZRsqInit(&area);
        session_->lq_error.err_mode = sqlprint ? ZR_EM_SQLPRINT : 0;
        CapturedStdout out;
        ZRlocerr(31000, kNullAddress, 0, 0);
        EXPECT_EQ(out.text().find("E_LQ0010") != std::string::npos, sqlprint) << out.text();
        EXPECT_EQ(area.sqlcode, -31000);
    }
    EXPECT_EQ(seen_number, 0);   // the function is not asked in SQL mode
    // Both passes count, from 2 to 4, although the first printed nothing: in SQL mode the hook is
    // told either way.
    EXPECT_EQ(after_errors, 4);
}

TEST_F(ErrorRoad, TheSqlcaKeepsTheFirstErrorOfAStatementOutsideLoops)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    ZRlocerr(31000, kNullAddress, 0, 0);
    // No ZRsqInit comes between the two errors, so they belong to one statement and the second may
    // not replace the first.
    ZRlocerr(31000, kInLoop, 0, 0);
    EXPECT_EQ(area.sqlerrd[0], kNullAddress);
    EXPECT_EQ(session_->lq_error.err_saved, 31000);
    EXPECT_EQ(saved_text().find("E_LQ002B"), std::string::npos);   // nothing else is saved
    EXPECT_EQ(sqlstate(), "07000");                                  // the first state stays

    // Only the loop flag changes here, still without a new ZRsqInit, so the flag alone is what
    // lets the next error into the area.
    session_->lq_flags |= ZR_SF_LOOP;
    ZRlocerr(31000, kInLoop, 0, 0);
    EXPECT_EQ(area.sqlerrd[0], kInLoop);
    EXPECT_NE(saved_text().find("E_LQ002B"), std::string::npos);
}

TEST_F(ErrorRoad, AServerErrorAfterTheStatementFailedChangesOnlyTheSqlstate)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // A query already marked as failed has had its error, so the server's one may refine the
    // SQLSTATE but not touch the numbers or the area.
    session_->lq_qflags |= ZR_QF_FAILED;
    const char text[] = "table t does not exist";
    ZRsdberr("42500", 31000, 2753, 0, sizeof text - 1, text, 1);
    EXPECT_EQ(sqlstate(), "42500");
    EXPECT_EQ(error_numbers(), std::make_pair(0, 0));
    EXPECT_EQ(area.sqlcode, 0);

    // The same call again with the mark cleared: now the record, sqlcode and the text are all
    // written.
    session_->lq_qflags = 0;
    ZRsdberr("42500", 31000, 2753, 0, sizeof text - 1, text, 1);
    EXPECT_EQ(error_numbers(), std::make_pair(31000, 2753));
    EXPECT_EQ(area.sqlcode, -31000);
    EXPECT_EQ(area.sqlerrd[0], 2753);
    EXPECT_NE(sqlerrmc(area).find("table t does not exist"), std::string::npos) << sqlerrmc(area);
}

TEST_F(ErrorRoad, ServerNumbersByCase)
{
    // A generic number of 50 or 0 beside a local one counts as a warning and sets ZR_QF_DATA_WARN;
    // a real error such as 40200 clears it. With both numbers 0 the flag and the second number
    // stay as they were.
    const struct {
        int32_t generic, local;
        bool monitor;
        int32_t number, other;   // DRAL: the local number first
        int32_t flags_before, flags_after;
    } cases[] = {
        {40200, 4500, false, 4500, 40200, ZR_QF_DATA_WARN, 0},
        {-40200, 0, false, 40200, 40200, 0, 0},     // the generic stands for the local
        {50, 1234, false, 1234, 50, 0, ZR_QF_DATA_WARN},   // a warning a loop survives
        {0, 1234, false, 1234, 0, 0, ZR_QF_DATA_WARN},
        {0, 0, false, 77, 78, ZR_QF_DATA_WARN, ZR_QF_DATA_WARN},   // no numbers: nothing
        {0, 0, true, 0, 78, 0, 0},                  //   but monitor mode clears the number
    };
    ZRseterr(ZRno_err);
    session_->lq_dml = ZR_DML_DRAL;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.generic) + " " + std::to_string(c.local));
        // No case passes 77 or 78, so finding them afterwards proves that the fields were not
        // written.
        session_->lq_error.err_number = 77;
        session_->lq_error.err_other = 78;
        session_->lq_qflags = c.flags_before;
        ZRglbcb->lg_options = c.monitor ? ZR_OPT_MONITOR : 0;
        ZRsdberr(nullptr, c.generic, c.local, 0, 0, nullptr, 0);
        EXPECT_EQ(error_numbers(), std::make_pair(c.number, c.other));
        EXPECT_EQ(session_->lq_qflags, c.flags_after);
    }
}

TEST_F(ErrorRoad, AServerTextLaidOutAlreadyIsShownAsItCame)
{
    session_->lq_dml = ZR_DML_DRAL;
    const char text[] = "E_US0845 Table 't' does not exist.\n    (Tue Jan  2 10:00:00)";
    CapturedStdout out;
    // The severity saved below is 2, so the 0x10 bit is kept out of it. The length leaves out the
    // NUL.
    ZRsdberr(nullptr, 31000, 2117, 0x10 | 2, sizeof text - 1, text, 1);
    // The inner newline and the indent survive, and one newline is added at the end, the same in
    // the output and in the saved text.
    EXPECT_EQ(out.text(), std::string(text) + "\n");
    EXPECT_EQ(saved_text(), std::string(text) + "\n");
    EXPECT_EQ(session_->lq_error.err_severity, 2);
}

TEST_F(ErrorRoad, AServerTextIsLaidOutFromItsFirstThousandCharacters)
{
    ZRseterr(ZRno_err);
    const std::string text(1500, 'x');
    ZRsdberr(nullptr, 31000, 2753, 0, static_cast<int32_t>(text.size()), text.data(), 0);
    const std::string saved = saved_text();
    // The characters are counted instead of searched for as one run, because folding puts line
    // breaks between them. Of 1500, the first 1000 remain.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 'x'), 1000);
    EXPECT_NE(saved.find('\n'), std::string::npos);   // folded for the terminal

    // A text shorter than its length argument ends at its NUL.
    const char short_text[] = "ab\0cd";
    // The length 5 covers a, b, the NUL, c and d, so only the stop at the NUL keeps "cd" out.
    ZRsdberr(nullptr, 31000, 2753, 0, 5, short_text, 0);
    EXPECT_EQ(saved_text().find("cd"), std::string::npos) << saved_text();
}

TEST_F(ErrorRoad, AServerErrorWithoutAnSqlcaIsPrintedThroughTheErrorPrinter)
{
    session_->lq_dml = ZR_DML_DRAL;
    const char text[] = "E_US0845 Table 't' does not exist.";
    CapturedStdout out;
    ZRdberr(31000, 2117, 0, sizeof text - 1, text, 0);
    EXPECT_NE(out.text().find("E_US0845"), std::string::npos) << out.text();
    EXPECT_EQ(sqlstate(), std::string(5, '\0'));   // DRAL sets no SQLSTATE
}

TEST_F(ErrorRoad, ZRdberrGivesTheGeneralServerSqlstateInSql)
{
    ZRSQLCA area = fresh_area();
    ZRsqInit(&area);
    // Unlike ZRsdberr, this call has no SQLSTATE argument, so the state below has to come from the
    // run time itself.
    ZRdberr(31000, 2117, 0, 0, nullptr, 0);
    EXPECT_EQ(sqlstate(), "5000K");
    EXPECT_EQ(area.sqlcode, -31000);
}

TEST_F(ErrorRoad, TheMessageDisplayUsesTheFormsLineOnlyWhileTheFormsRun)
{
    // Static, because the message hook is a plain function pointer and its lambda cannot capture.
    static std::string shown;
    shown.clear();
    const struct {
        int32_t active;
        bool hook;
        bool on_forms;
    } cases[] = {{1, true, true}, {1, false, false}, {0, true, false}};
    for (const auto &c : cases) {
        shown.clear();
        ZRLIBQgdata->gd_forms_active = c.active;
        // The plus sign turns the lambda into a function pointer; without it the conditional has
        // no common type for the lambda and nullptr.
        ZRLIBQgdata->gd_message = c.hook ? +[](char *text) { shown = text; } : nullptr;
        CapturedStdout out;
        ZRmsgutil("hello\n");
        // Both outputs are checked in each case, so a text that went to both places, or to
        // neither, fails too.
        EXPECT_EQ(shown, c.on_forms ? "hello\n" : "");
        EXPECT_EQ(out.text(), c.on_forms ? "" : "hello\n");
    }
}

// A plain TEST, as looking up texts needs no session.
TEST(RunTimeMessages, EveryNumberOfTheStatementRoadHasItsTextInEachLanguage)
{
    // The second value is the number of arguments the text shows: 0x97002E has 1, the statement
    // that is passed with it above.
    constexpr MessageText messages[] = {
        {0x970001, 0}, {0x970003, 0}, {0x970005, 1}, {0x970006, 1}, {0x970008, 0},
        {0x970009, 3}, {0x97000A, 1}, {0x970010, 0}, {0x970014, 0}, {0x970015, 0},
        {0x970016, 0}, {0x970017, 0}, {0x970018, 0}, {0x97002A, 1}, {0x97002B, 1},
        {0x97002C, 1}, {0x97002D, 0}, {0x97002E, 1}, {0x970041, 1}, {0x970045, 1},
        {0x97004B, 1}, {0x9700A4, 0}, {0x9700BF, 0}, {0x9700D3, 0}, {0x9700D5, 0},
        {0x9700E8, 1}, {0x9700EC, 0}, {0x970210, 0}, {0x970211, 1},
    };
    expect_message_texts(messages);
}

}  // namespace
