// Ending things: the interrupt of a statement outside a loop, the end of
// the current session and what it leaves in the default block and the
// option word, the end of every session, the exit routine (once, and not
// again while it runs), and, in child processes, the exit routine at the
// process's end and programquit ending a program whose statement has no
// session.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <portlayer/pc.h>

#include "child_process.h"
#include "tests/error_fixture.h"

namespace {

class Ending : public ErrorRoad {};

TEST_F(Ending, TheInterruptOutsideALoopEndsTheStatement)
{
    ZRLQsepSessionPush();   // a procedure's rows were being read
    session_->lq_flags |= ZR_SF_PROCEDURE | ZR_SF_RETRY_REPEAT | ZR_SF_SINGLETON | ZR_SF_TRANSACTION;
    session_->lq_qflags = ZR_QF_OPEN | ZR_QF_FAILED;
    session_->lq_rowcount = 5;
    session_->lq_dml = ZR_DML_SQL;
    EXPECT_EQ(ZRbreak(), 0);
    EXPECT_EQ(session_->lq_qflags, 0);
    EXPECT_EQ(session_->lq_rowcount, -1);
    EXPECT_EQ(session_->lq_dml, ZR_DML_DRAL);
    EXPECT_EQ(session_->lq_flags, ZR_SF_TRANSACTION);
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);   // the procedure's push is popped
}

TEST_F(Ending, EndingTheLastSessionLeavesOnlySavepasswordAndNoError)
{
    ZRglbcb->lg_options |= ZR_OPT_PRINTQRY | ZR_OPT_PROGRAMQUIT | ZR_OPT_SAVEPASSWORD;
    ZRglbcb->lg_pending_sid = 7;
    session_->lq_error.err_number = 31000;
    session_->lq_error.err_other = 0x970010;
    session_->lq_error.err_text = ZRSTalloc("E_LQ0010 the last error");
    session_->lq_error.err_text_size = 24;
    ZRsvlbqcb->lq_error.err_number = 38100;
    EXPECT_EQ(ZRexit(), 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRglbcb->lg_session_count, 0);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRglbcb->lg_options, ZR_OPT_SAVEPASSWORD);
    EXPECT_EQ(ZRglbcb->lg_pending_sid, 0);
    EXPECT_EQ(error_numbers(), std::make_pair(0, 0));
    EXPECT_EQ(saved_text(), "");
    EXPECT_EQ(ZRlbqcb->lq_rowcount, -1);
    EXPECT_EQ(ZRlbqcb->lq_flags, ZR_SF_RESET);
    EXPECT_EQ(ZRlbqcb->lq_qflags, 0);
}

TEST_F(Ending, EndingOneOfTwoSessionsKeepsTheOptionsButNoCurrentSession)
{
    ZR_LBQ_SESSION *other = make(2, "other");
    use(session_);
    ZRglbcb->lg_options |= ZR_OPT_PRINTQRY;
    ZRexit();
    EXPECT_EQ(ZRglbcb->lg_sessions, other);
    EXPECT_EQ(other->lq_next, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRglbcb->lg_options, ZR_OPT_PRINTQRY);

    // With no session current the end drops nothing.
    ZRexit();
    EXPECT_EQ(ZRglbcb->lg_sessions, other);
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
}

TEST_F(Ending, ABlockLeftCurrentWithoutTheSessionBitKeepsItsSessionAndConnection)
{
    // As a connect that could not make its block leaves the old one.
    int stand_in = 0;   // never used as a connection
    auto *connection = reinterpret_cast<ZR_CGC_CONN *>(&stand_in);
    session_->lq_cgc = connection;
    ZRglbcb->lg_options &= ~ZR_OPT_CURRENT;
    ZRexit();
    EXPECT_EQ(ZRglbcb->lg_sessions, session_);
    EXPECT_EQ(session_->lq_cgc, connection);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    session_->lq_cgc = nullptr;
}

TEST_F(Ending, EndingEverySessionTakesTheFormsOffTheTerminalFirst)
{
    make(-2, "tool");
    make(3, "third");
    static int ends_seen;
    static int32_t sessions_at_end;
    ends_seen = 0;
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_forms_end = [](int32_t leaving) {
        ends_seen += leaving;
        sessions_at_end = ZRglbcb->lg_session_count;
    };
    ZRabort();
    EXPECT_EQ(ends_seen, 1);
    EXPECT_EQ(sessions_at_end, 3);
    EXPECT_EQ(ZRLIBQgdata->gd_forms_active, 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);

    ZRabort();   // nothing left to end
    EXPECT_EQ(ends_seen, 1);
}

TEST_F(Ending, TheExitRoutineEndsEverySessionOnceAndNotWhenReEntered)
{
    make(2, "second");
    static int inner_calls;
    static int32_t sessions_inside;
    inner_calls = 0;
    ZRLIBQgdata->gd_forms_active = 1;
    ZRLIBQgdata->gd_forms_end = [](int32_t) {
        // A fatal end reached from inside the exit routine comes back here.
        ++inner_calls;
        ZRlqExit();
        sessions_inside = ZRglbcb->lg_session_count;
    };
    ZRlqExit();
    EXPECT_EQ(inner_calls, 1);
    EXPECT_EQ(sessions_inside, 2);   // the inner call did nothing
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    EXPECT_EQ(ZRglbcb->lg_exit_bits & 1, 0);

    ZRglbcb->lg_exit_bits |= 1;   // while it runs, it does nothing
    make(4, "fourth");
    ZRlqExit();
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
}

// Registered before the exit routine, so it runs after it: shows how many
// sessions the exit routine left.
void show_sessions_left()
{
    std::printf("sessions left: %d\n", ZRglbcb->lg_session_count);
}

TEST_F(Ending, AtTheProcessEndTheExitRoutineEndsTheSessionsLeftOpen)
{
    const ChildOutcome child = run_in_child([] {
        PCatexit(show_sessions_left);
        PCatexit(ZRlqExit);
        std::printf("sessions open: %d\n", ZRglbcb->lg_session_count);
        std::exit(0);
    });
    EXPECT_EQ(child.out, "sessions open: 1\nsessions left: 0\n");
    EXPECT_EQ(child.exit_status, 0);
}

TEST_F(Ending, WithProgramquitAStatementWithoutASessionEndsTheProgram)
{
    make(2, "open");
    ZRLQncsNoCurSession();
    ZRglbcb->lg_options |= ZR_OPT_PROGRAMQUIT;
    const ChildOutcome child = run_in_child([] {
        PCatexit(show_sessions_left);
        ZRwritio(0, nullptr, 1, 32, 0, "select 1");
        std::printf("the statement came back\n");
    });
    EXPECT_EQ(child.exit_status, 255);
    EXPECT_NE(child.out.find("E_LQ002A"), std::string::npos) << child.out;
    EXPECT_NE(child.out.find("select 1"), std::string::npos) << child.out;
    EXPECT_NE(child.out.find("sessions left: 0"), std::string::npos) << child.out;
    EXPECT_EQ(child.out.find("came back"), std::string::npos) << child.out;
}

}  // namespace
