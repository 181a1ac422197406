// The session data slot: one owner at a time, the run time frees what it
// holds when the owner replaces it and when the session goes, and nothing
// is stored while no session is current.
#include "tests/session_fixture.h"

namespace {

void *record() { return ZRMEreqmem(0, 64, 1, nullptr); }

TEST_F(Sessions, OwnerReplacesItsOwnDataAndNoOtherOwnerCan)
{
    use(make(1));
    void *first = record();
    void *second = record();
    EXPECT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, first), 0);
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), first);
    EXPECT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, second), 0);
    EXPECT_EQ(MEfree(first), ME_NOT_ALLOCATED);   // freed by the run time
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), second);

    void *foreign = record();
    EXPECT_EQ(ZRLQpsdPutSessionData(35, foreign), 1);
    EXPECT_EQ(ZRLQgsdGetSessionData(35), nullptr);
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), second);
    EXPECT_EQ(MEfree(foreign), OK);               // the refused caller kept it
}

TEST_F(Sessions, StoringTheSamePointerAgainKeepsIt)
{
    use(make(1));
    void *data = record();
    EXPECT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, data), 0);
    EXPECT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, data), 0);
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), data);
    static_cast<char *>(data)[0] = 'x';           // still the caller's live memory
}

TEST_F(Sessions, DroppingTheSessionFreesItsData)
{
    use(make(1));
    void *data = record();
    ASSERT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, data), 0);
    ZRLQsdSessionDrop(1);
    EXPECT_EQ(MEfree(data), ME_NOT_ALLOCATED);
}

TEST_F(Sessions, NothingIsStoredWithoutACurrentSession)
{
    make(1);   // exists, but is not current
    void *data = record();
    EXPECT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, data), 1);
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), nullptr);
    EXPECT_EQ(ZRsvlbqcb->lq_data, nullptr);
    EXPECT_EQ(MEfree(data), OK);

    // Each session has its own slot.
    ZR_LBQ_SESSION *two = make(2);
    use(ZRLQfsSessionHandle(1));
    void *mine = record();
    ASSERT_EQ(ZRLQpsdPutSessionData(ZR_DATA_OWNER_FRONT_END, mine), 0);
    use(two);
    EXPECT_EQ(ZRLQgsdGetSessionData(ZR_DATA_OWNER_FRONT_END), nullptr);
}

}  // namespace
