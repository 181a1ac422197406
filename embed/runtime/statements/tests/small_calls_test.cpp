// The small calls of generated code: the host language, the constant cells,
// the pending session id and connection name, and the forms record.
#include <set>
#include <string>

#include "tests/session_fixture.h"

namespace {

TEST_F(Sessions, HostLanguageChangesOnlyWithinItsRange)
{
    ZRlbqcb->lq_host_lang = 2;
    const struct {
        // Each row starts from the language the row before left, so their order matters. The call
        // returns the old value: 3 returns 2 and stores 3, while 7 and -1 are out of range and
        // change nothing.
        int32_t given;
        int32_t returned;
        int32_t after;
    } steps[] = {
        {7, 2, 2}, {3, 2, 3}, {-1, 3, 3}, {0, 3, 0}, {6, 0, 6}, {6, 6, 6},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(ZRlang(s.given), s.returned) << s.given;
        EXPECT_EQ(ZRlbqcb->lq_host_lang, s.after) << s.given;
    }
}

TEST(ConstantCells, ResultsOfOneCallKeepTheirValues)
{
    int32_t *first = ZRLQint(1);
    int32_t *second = ZRLQint(2);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(*second, 2);
    double *x = ZRLQdbl(0.5);
    double *y = ZRLQdbl(-2.25);
    EXPECT_EQ(*x, 0.5);
    EXPECT_EQ(*y, -2.25);
    EXPECT_EQ(*first, 1);   // the two rings are separate
}

TEST(ConstantCells, SixteenCellsAreUsedInTurn)
{
    std::set<int32_t *> cells;
    // The ring may stand at any cell when the test starts, so the first address is remembered and
    // the rest are counted from there.
    int32_t *start = ZRLQint(0);
    cells.insert(start);
    for (int32_t i = 1; i < ZR_CONSTANT_CELLS; ++i)
        cells.insert(ZRLQint(i));
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(ZR_CONSTANT_CELLS));
    EXPECT_EQ(*start, 0);
    EXPECT_EQ(ZRLQint(99), start);   // the seventeenth reuses the first
    EXPECT_EQ(*start, 99);

    std::set<double *> doubles;
    for (int32_t i = 0; i < ZR_CONSTANT_CELLS; ++i)
        doubles.insert(ZRLQdbl(i));
    EXPECT_EQ(doubles.size(), static_cast<std::size_t>(ZR_CONSTANT_CELLS));
}

TEST_F(Sessions, PendingIdAndConnectionName)
{
    ZRLQsidSessID(5);
    EXPECT_EQ(ZRglbcb->lg_pending_sid, 5);
    EXPECT_EQ(ZRglbcb->lg_pending_flags & ZR_PF_ZERO_ID, 0);
    // A pending id of 0 is marked by its own flag, which any other id, ZR_SID_ALL included, takes
    // away again.
    ZRLQsidSessID(0);
    EXPECT_EQ(ZRglbcb->lg_pending_sid, 0);
    EXPECT_NE(ZRglbcb->lg_pending_flags & ZR_PF_ZERO_ID, 0);
    ZRLQsidSessID(ZR_SID_ALL);
    EXPECT_EQ(ZRglbcb->lg_pending_flags & ZR_PF_ZERO_ID, 0);

    ZRLQcnConName("conn1");
    EXPECT_STREQ(ZRglbcb->lg_pending_name, "conn1");
    EXPECT_NE(ZRglbcb->lg_pending_flags & ZR_PF_NAME, 0);
    // Forty characters too many: only the first ZR_CON_NAME_MAX are kept.
    const std::string long_name(ZR_CON_NAME_MAX + 40, 'n');
    ZRLQcnConName(long_name.c_str());
    EXPECT_EQ(std::string(ZRglbcb->lg_pending_name), long_name.substr(0, ZR_CON_NAME_MAX));
    // Null withdraws the name: the text becomes empty and the flag goes.
    ZRLQcnConName(nullptr);
    EXPECT_STREQ(ZRglbcb->lg_pending_name, "");
    EXPECT_EQ(ZRglbcb->lg_pending_flags & ZR_PF_NAME, 0);
}

TEST(FormsRecord, IsTheSharedStaticRecord)
{
    // Addresses are compared, not contents: the call and the pointer must both lead to the one
    // static record.
    EXPECT_EQ(ZRLQgdata(), &sZRLIBQgdata);
    EXPECT_EQ(ZRLQgdata(), ZRLIBQgdata);
}

}  // namespace
