// The stack of session ids: a loop or handler that left another session
// current is reported with both ids, a nested push and pop on another
// session leaves the outer entry on top, and a push without memory fails
// the statement.
#include "tests/session_fixture.h"

namespace {

TEST_F(Sessions, SwitchedAwaySessionIsReportedWithBothIds)
{
    ZR_LBQ_SESSION *one = make(1);
    ZR_LBQ_SESSION *two = make(2);
    use(one);
    ZRLQsepSessionPush();                 // a retrieve loop on session 1 starts
    EXPECT_EQ(ZRLQscSessionCompare(), 1);
    use(two);                             // its body switches to session 2
    EXPECT_EQ(ZRLQscSessionCompare(), 0);
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00C2_SESSION_SWITCHED, ZR_GE_STATE));
    EXPECT_EQ(ZRlbqcb, two);              // the report is made in the current block
    ZRLQspSessionPop();
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
}

TEST_F(Sessions, NestedPushAndPopOnAnotherSessionAndBack)
{
    ZR_LBQ_SESSION *one = make(1);
    ZR_LBQ_SESSION *two = make(2);
    use(one);
    ZRLQsepSessionPush();
    use(two);                             // the body switches to session 2
    ZRLQsepSessionPush();                 // and runs a whole loop there
    EXPECT_EQ(ZRLQscSessionCompare(), 1);
    ZRLQspSessionPop();
    use(one);                             // and switches back
    EXPECT_EQ(ZRLQscSessionCompare(), 1);
    EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    ZRLQspSessionPop();
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    EXPECT_EQ(ZRglbcb->lg_stack.st_next, nullptr);
}

TEST_F(Sessions, DeepStackPopsInOrder)
{
    ZR_LBQ_SESSION *blocks[] = {make(1), make(2), make(3)};
    for (ZR_LBQ_SESSION *block : blocks) {
        use(block);
        ZRLQsepSessionPush();
    }
    for (int i = 2; i >= 0; --i) {
        use(blocks[i]);
        EXPECT_EQ(ZRLQscSessionCompare(), 1) << i;
        ZRLQspSessionPop();
    }
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
    ZRLQspSessionPop();                   // popping an empty stack keeps it empty
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);
}

TEST_F(Sessions, PushWithoutMemoryFailsTheStatement)
{
    ZR_LBQ_SESSION *one = make(1);
    use(one);
    ZRLQsepSessionPush();                 // the first entry needs no memory
    one->lq_qflags = ZR_QF_OPEN;
    one->lq_rowcount = 5;
    MEfailRequestForTest(1);
    ZRLQsepSessionPush();
    EXPECT_EQ(error_numbers(), std::make_pair(E_LQ00C1_NO_STACK_MEMORY, ZR_GE_NO_MEMORY));
    EXPECT_EQ(one->lq_qflags, 0);         // the statement was ended
    EXPECT_EQ(one->lq_rowcount, -1);      // as a failed one
    EXPECT_EQ(one->lq_rstatus, 1);
    EXPECT_EQ(ZRglbcb->lg_stack.st_next, nullptr);
}

}  // namespace
