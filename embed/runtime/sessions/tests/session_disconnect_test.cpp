// DISCONNECT over hand-made sessions: with no session, of an unknown name
// or id, of another session by name or id (the previous one is current
// again), of the current one, of every positive session, refused for id 0
// or by the session hook, after a lost link, and with the outcome written
// only into the DISCONNECT statement's own SQLCA.
#include <string>
#include <vector>

#include "tests/error_fixture.h"

namespace {

class Disconnect : public ErrorRoad {
protected:
    void SetUp() override
    {
        ErrorRoad::SetUp();
        ZRseterr(ZRno_err);
        area_ = fresh_area();
    }

    // DISCONNECT as generated code makes it, after the target calls.
    void disconnect()
    {
        ZRsqInit(&area_);
        ZRsqDisconnect();
    }

    static std::vector<int32_t> session_ids()
    {
        std::vector<int32_t> ids;
        for (const ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions; s != nullptr; s = s->lq_next)
            ids.push_back(s->lq_sid);
        return ids;
    }

    ZRSQLCA area_{};
};

TEST_F(Disconnect, WithNoSessionTheStateSaysSoAndTheCodeIsZero)
{
    ZRLQncsNoCurSession();
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(sqlstate(), "08003");
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});   // not current, so not ended

    ZRLQsdSessionDrop(1);
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(sqlstate(), "08003");
}

TEST_F(Disconnect, AnUnknownNameOrIdIsReportedAndChangesNothing)
{
    make(2, "two");
    use(session_);
    for (const bool by_name : {true, false}) {
        SCOPED_TRACE(by_name);
        if (by_name)
            ZRLQcnConName("nosuch");
        else
            ZRLQsidSessID(9);
        disconnect();
        EXPECT_EQ(area_.sqlcode, -33000);
        EXPECT_EQ(area_.sqlerrd[0], 9896127);
        EXPECT_EQ(ZRlbqcb, session_);
        EXPECT_EQ(session_ids(), (std::vector<int32_t>{2, 1}));
        EXPECT_EQ(ZRglbcb->lg_pending_flags, 0);
        EXPECT_EQ(ZRglbcb->lg_pending_sid, 0);
        EXPECT_EQ(session_->lq_dml, ZR_DML_DRAL);   // the statement has ended
    }
}

TEST_F(Disconnect, AnotherSessionEndsAndThePreviousOneIsCurrentAgain)
{
    make(2, "two");
    make(3, "three");
    use(session_);
    ZRLQcnConName("two");
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(session_ids(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(ZRlbqcb, session_);
    EXPECT_NE(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
    EXPECT_EQ(session_->lq_dml, ZR_DML_DRAL);

    ZRLQsidSessID(3);
    disconnect();
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});
    EXPECT_EQ(ZRlbqcb, session_);

    // Named while no session is current, the default block stays current.
    make(4, "four");
    ZRLQncsNoCurSession();
    ZRLQsidSessID(4);
    disconnect();
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    EXPECT_EQ(ZRglbcb->lg_options & ZR_OPT_CURRENT, 0);
}

TEST_F(Disconnect, TheCurrentSessionEndsByDefaultByNameAndById)
{
    for (const int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        ZR_LBQ_SESSION *block = make(5, "five");
        use(block);
        if (how == 1)
            ZRLQcnConName("five");
        else if (how == 2)
            ZRLQsidSessID(5);
        disconnect();
        EXPECT_EQ(area_.sqlcode, 0);
        EXPECT_EQ(session_ids(), std::vector<int32_t>{1});
        EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);
    }
}

TEST_F(Disconnect, AllEndsEveryPositiveSessionAndLeavesTheProgramsOwn)
{
    make(-2, "tool");
    make(2, "two");
    make(5, "five");
    use(session_);
    ZRLQsidSessID(ZR_SID_ALL);
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(session_ids(), std::vector<int32_t>{-2});
    EXPECT_EQ(ZRlbqcb, ZRsvlbqcb);

    // With no positive session left nothing ends, and the id is not kept
    // for a later statement.
    ZRLQsidSessID(ZR_SID_ALL);
    disconnect();
    EXPECT_EQ(session_ids(), std::vector<int32_t>{-2});
    EXPECT_EQ(ZRglbcb->lg_pending_sid, 0);
}

TEST_F(Disconnect, SessionIdZeroAndARefusingSessionHookAreReported)
{
    ZRLQsidSessID(0);
    disconnect();
    EXPECT_EQ(area_.sqlcode, -33000);
    EXPECT_EQ(area_.sqlerrd[0], 0x9700BC);
    EXPECT_EQ(ZRglbcb->lg_pending_flags, 0);
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});

    static std::vector<std::pair<int32_t, int32_t>> asked;
    asked.clear();
    ZRglbcb->lg_session_hook = [](int32_t operation, int32_t subcode, intptr_t, intptr_t, void *,
                                  intptr_t) -> int32_t {
        asked.emplace_back(operation, subcode);
        return operation == 1 && subcode == 2 ? 1 : 0;
    };
    area_ = fresh_area();
    disconnect();
    EXPECT_EQ(area_.sqlcode, -33000);
    EXPECT_EQ(area_.sqlerrd[0], 0x9700D5);
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});
    EXPECT_EQ(ZRlbqcb, session_);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {1, 2}}));
}

TEST_F(Disconnect, AfterALostLinkTheSessionIsDroppedWithItsState)
{
    session_->lq_flags |= ZR_SF_LINK_LOST | ZR_SF_TRANSACTION;
    disconnect();
    EXPECT_EQ(sqlstate(), "08006");
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_TRUE(session_ids().empty());
}

TEST_F(Disconnect, TheOutcomeGoesOnlyIntoTheDisconnectStatementsArea)
{
    // Session 2 last ran a statement with an area of its own, long gone:
    // its commit at DISCONNECT reports into the DISCONNECT's area.
    ZR_LBQ_SESSION *other = make(2, "two");
    ZRSQLCA stale = fresh_area();
    stale.sqlcode = 42;
    other->lq_sqlca = &stale;
    other->lq_flags |= ZR_SF_TRANSACTION;
    other->lq_rowcount = -1;
    use(session_);
    ZRLQcnConName("two");
    disconnect();
    EXPECT_EQ(stale.sqlcode, 42);
    EXPECT_EQ(std::string(&stale.sqlwarn.sqlwarn0, 8), std::string(8, '\0'));
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(session_ids(), std::vector<int32_t>{1});
}

TEST_F(Disconnect, EndingASessionShowsNoRowCountOfItsLastStatement)
{
    // An UPDATE of no rows came last; the end of the session is no such
    // statement.
    session_->lq_rowcount = 0;
    session_->lq_rstatus = 0x10;
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(sqlstate(), "00000");
}

}  // namespace
