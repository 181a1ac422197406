// The program's handlers and what goes around them: the error handler runs
// with the session pushed, once (not again for errors met inside it), and a
// handler that switches sessions is reported; server messages are kept,
// entered in the SQLCA, offered to the message handler and shown when
// nobody takes them; the forms system's errors pass the error function;
// and an error can be raised as if a statement had met it.
#include <string>
#include <vector>

#include "tests/captured_stdout.h"
#include "embed_statements.h"
#include "tests/error_fixture.h"

namespace {

constexpr int32_t kNullAddress = 0x970010;   // E_LQ0010, reported with 31000
constexpr int32_t kInLoop = 0x97002B;        // E_LQ002B, with 31000

// What a handler saw while it ran.
struct Seen {
    int calls = 0;
    int32_t handler_bits = 0;
    int32_t stacked = 0;          // the session id on the stack
    int32_t error_number = 0;
};
Seen seen;

int32_t watching_handler()
{
    ++seen.calls;
    seen.handler_bits = ZRglbcb->lg_handler_bits;
    seen.stacked = ZRglbcb->lg_stack.st_sid;
    seen.error_number = ZRlbqcb->lq_error.err_number;
    return 0;
}

class Handlers : public ErrorRoad {
protected:
    void SetUp() override
    {
        ErrorRoad::SetUp();
        seen = Seen{};
    }

    static bool stack_empty()
    {
        return ZRglbcb->lg_stack.st_sid == 0 && ZRglbcb->lg_stack.st_next == nullptr;
    }
};

TEST_F(Handlers, TheErrorHandlerTakesAnErrorWithTheSessionPushed)
{
    static int function_calls;
    function_calls = 0;
    ZRseterr([](int32_t *) -> int32_t { return ++function_calls; });
    ZRglbcb->lg_error_handler = watching_handler;
    {
        CapturedStdout out;
        ZRlocerr(31000, kNullAddress, 0, 0);
        EXPECT_EQ(out.text(), "");   // the handler took it: nothing printed
    }
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.handler_bits, ZR_HR_ERROR);
    EXPECT_EQ(seen.stacked, 1);
    EXPECT_EQ(seen.error_number, kNullAddress);   // recorded before it runs
    EXPECT_EQ(function_calls, 0);                  // nor is the error function asked
    EXPECT_EQ(ZRglbcb->lg_handler_bits, 0);
    EXPECT_TRUE(stack_empty());

    // With sqlprint the error is printed as well.
    session_->lq_error.err_mode |= ZR_EM_SQLPRINT;
    CapturedStdout out;
    ZRlocerr(31000, kInLoop, 0, 0);
    EXPECT_NE(out.text().find("E_LQ002B"), std::string::npos) << out.text();
    EXPECT_EQ(seen.calls, 2);
}

TEST_F(Handlers, AnErrorInsideTheErrorHandlerDoesNotEnterItAgain)
{
    ZRglbcb->lg_error_handler = []() -> int32_t {
        ++seen.calls;
        ZRlocerr(31000, kInLoop, 0, 0);
        return 0;
    };
    ZRlocerr(31000, kNullAddress, 0, 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(error_numbers(), std::make_pair(kInLoop, 31000));
    EXPECT_TRUE(stack_empty());
}

TEST_F(Handlers, AnErrorHandlerThatSwitchesSessionsIsReported)
{
    static ZR_LBQ_SESSION *other;
    other = make(2, "other");
    use(session_);
    ZRglbcb->lg_error_handler = []() -> int32_t {
        ++seen.calls;
        ZRLQssSwitchSession(other);
        return 0;
    };
    ZRSQLCA area = fresh_area();
    other->lq_sqlca = &area;
    other->lq_dml = ZR_DML_SQL;
    ZRlocerr(31000, kNullAddress, 0, 0);
    // The report of the switch reaches the session left current, and not
    // the handler again.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(ZRlbqcb, other);
    EXPECT_EQ(area.sqlcode, -33000);
    EXPECT_EQ(area.sqlerrd[0], 0x9700C2);
    const std::string text = std::string(area.sqlerrmc, static_cast<std::size_t>(area.sqlerrml));
    EXPECT_NE(text.find("E_LQ00C2"), std::string::npos) << text;
    EXPECT_TRUE(stack_empty());
    EXPECT_EQ(ZRglbcb->lg_handler_bits, 0);
}

TEST_F(Handlers, AnErrorHandlerThatEndsTheSessionLeavesTheDefaultBlockReporting)
{
    ZRglbcb->lg_error_handler = []() -> int32_t {
        ++seen.calls;
        ZRexit();
        return 0;
    };
    session_->lq_error.err_mode |= ZR_EM_SQLPRINT;
    ZRlocerr(31000, kNullAddress, 0, 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    // The session the error began in is gone: the switch is reported.
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00C2_SESSION_SWITCHED, ZR_GE_STATE));
    EXPECT_TRUE(stack_empty());
}

TEST_F(Handlers, AHandlerIsNotCalledWhenTheStackHasNoRoomForItsSession)
{
    ZRLQsepSessionPush();   // a loop's entry: the next push needs memory
    MEfailRequestForTest(1);
    EXPECT_FALSE(embed::run_user_handler(watching_handler, ZR_HR_ERROR));
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00C1_NO_STACK_MEMORY, ZR_GE_NO_MEMORY));
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 1);   // the loop's entry stays
    EXPECT_EQ(ZRglbcb->lg_stack.st_next, nullptr);
    EXPECT_EQ(ZRglbcb->lg_handler_bits, 0);
}

TEST_F(Handlers, AServerMessageIsKeptOfferedAndShownWhenNobodyTakesIt)
{
    const struct {
        const char *name;
        bool sql, handler, sqlprint, monitor;
        bool shown;
    } cases[] = {
        {"no area", false, false, false, false, true},
        {"area", true, false, false, false, false},
        {"area, monitor mode", true, false, false, true, true},
        {"area, sqlprint", true, false, true, false, true},
        {"handler", false, true, false, false, false},
        {"handler, sqlprint", false, true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        ZRSQLCA area = fresh_area();
        if (c.sql)
            ZRsqInit(&area);
        else
            session_->lq_dml = ZR_DML_DRAL;
        ZRglbcb->lg_message_handler = c.handler ? watching_handler : nullptr;
        session_->lq_error.err_mode = c.sqlprint ? ZR_EM_SQLPRINT : 0;
        ZRglbcb->lg_options = ZR_OPT_CURRENT | (c.monitor ? ZR_OPT_MONITOR : 0);
        const char text[] = "order shipped, and more";
        CapturedStdout out;
        ZRdbermsg(4711, 13, text);
        EXPECT_EQ(out.text(), c.shown ? "MESSAGE 4711: order shipped\n" : "");
        EXPECT_EQ(session_->lq_error.err_msg_number, 4711);
        EXPECT_STREQ(session_->lq_error.err_msg_text, "order shipped");
        EXPECT_EQ(seen.calls, c.handler ? 1 : 0);
        if (c.handler) {
            EXPECT_EQ(seen.handler_bits, ZR_HR_MESSAGE);
            EXPECT_EQ(seen.stacked, 1);
        }
        EXPECT_EQ(area.sqlcode, c.sql ? 700 : 0);
        EXPECT_EQ(area.sqlerrd[0], c.sql ? 4711 : 0);
        EXPECT_EQ(sqlerrmc(area), c.sql ? "order shipped" : "");
    }
}

TEST_F(Handlers, AMessageWithoutTextIsShownByItsNumberAlone)
{
    session_->lq_dml = ZR_DML_DRAL;
    ZRdbermsg(12, 5, "first");
    CapturedStdout out;
    ZRdbermsg(13, 0, nullptr);
    EXPECT_EQ(out.text(), "MESSAGE 13\n");
    EXPECT_STREQ(session_->lq_error.err_msg_text, "");

    // On the forms message line it goes without the newline.
    static std::string shown;
    shown.clear();
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_message = [](char *text) { shown = text; };
    ZRdbermsg(14, 3, "abc");
    EXPECT_EQ(shown, "MESSAGE 14: abc");
    EXPECT_EQ(out.text(), "MESSAGE 13\n");
}

TEST_F(Handlers, TheFormsSystemsErrorsPassTheErrorFunction)
{
    const struct {
        ZR_ERROR_FUNCTION function;
        int32_t result;
    } cases[] = {{nullptr, 8100}, {ZRret_err, 8100}, {ZRno_err, 0}};
    for (const auto &c : cases) {
        ZRseterr(c.function);
        EXPECT_EQ(ZRLQfrserror(8100), c.result);
    }
    // The function runs marked as running.
    ZRseterr([](int32_t *number) -> int32_t {
        return (ZRlbqcb->lq_error.err_mode & ZR_EM_USER_FUNCTION) != 0 ? *number : 0;
    });
    EXPECT_EQ(ZRLQfrserror(8101), 8101);
    EXPECT_EQ(session_->lq_error.err_mode & ZR_EM_USER_FUNCTION, 0);
}

TEST_F(Handlers, AFakedErrorEndsAStatementAsIfItHadMetIt)
{
    ZRseterr(ZRno_err);
    char statement[] = "select x";
    const struct {
        int mode;
        std::pair<int32_t, int32_t> numbers;
    } cases[] = {{2, {31000, kInLoop}}, {0, {kInLoop, 31000}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        session_->lq_qflags = ZR_QF_FAILED;
        EXPECT_EQ(ZRfakeerr(c.mode, 31000, kInLoop, 0, 1, statement, nullptr, nullptr, nullptr,
                            nullptr),
                  0);
        EXPECT_EQ(error_numbers(), c.numbers);
        EXPECT_NE(saved_text().find("select x"), std::string::npos) << saved_text();
        EXPECT_EQ(session_->lq_qflags, 0);
        EXPECT_EQ(session_->lq_dml, ZR_DML_DRAL);
        EXPECT_EQ(session_->lq_sqlca, nullptr);
    }
}

}  // namespace
