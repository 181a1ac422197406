// The block-label manager as the grammar drives it: label numbers per
// kind, the numbers a nested block keeps, use marks, the exit search with
// the closing calls of the blocks it leaves, and the limits.
#include <string>

#include <gtest/gtest.h>

#include "codegen/labels.h"
#include "diagnostics.h"
#include "test_support.h"

namespace {

// Opens a block of `mode` with a new label of its kind.
int32_t open_block(int32_t mode, int32_t kind)
{
    // The number is taken before the level is entered, so the new level starts out with it as its
    // current label.
    const int32_t label = lbl_next(kind);
    lbl_enter_block();
    lbl_set_mode(mode);
    return label;
}

class Labels : public ::testing::Test {
protected:
    void SetUp() override { esqltest::reset_state(); }
};

TEST_F(Labels, SelectLoopsCountOnAndADisplayKeepsItsNumber)
{
    // Leaving a block doesn't give its number back: the next select loop gets 2, not 1 again.
    EXPECT_EQ(open_block(LBLmRETLOOP, LBL_RET), 1);
    lbl_exit_block();
    EXPECT_EQ(open_block(LBLmRETLOOP, LBL_RET), 2);
    lbl_exit_block();

    const int32_t display = open_block(LBLmDISPLAY, LBL_FORM);
    const int32_t select = open_block(LBLmRETLOOP, LBL_RET);
    EXPECT_EQ(select, 3);
    // The select inside takes a number of its own kind only, so the display's form label stays
    // current within it. The level argument counts from 0 at the outermost block, and -1 means the
    // innermost.
    EXPECT_EQ(lbl_current(LBL_FORM), display);
    EXPECT_EQ(lbl_value(LBLmDISPLAY, 0), display);
    EXPECT_EQ(lbl_value(LBLmRETLOOP, 1), select);
    EXPECT_EQ(lbl_mode(-1), LBLmRETLOOP);
    EXPECT_EQ(lbl_mode(0), LBLmDISPLAY);
    lbl_exit_block();
    lbl_exit_block();
    EXPECT_EQ(lbl_index, 0);
}

TEST_F(Labels, UseMarksReachTheLevelsSharingTheNumber)
{
    open_block(LBLmDISPLAY, LBL_FORM);
    // Entering without lbl_next is what makes this level share the display's form number. The mark
    // set here must therefore still be seen after the level is left.
    lbl_enter_block();   // an activation inside, same F number
    lbl_set_mode(LBLmACTIVATE);
    lbl_use(LBL_FORM);
    lbl_exit_block();
    EXPECT_EQ(lbl_is_used(LBL_FORM), 1);
    lbl_exit_block();
    EXPECT_EQ(lbl_is_used(LBL_FORM), 1);

    open_block(LBLmRETLOOP, LBL_RET);
    lbl_exit_block();
    EXPECT_EQ(lbl_is_used(LBL_RET), 0);
}

TEST_F(Labels, AnExitClosesTheBlocksItLeaves)
{
    open_block(LBLmDISPLAY, LBL_FORM);
    lbl_set_adj(-1, 1);
    open_block(LBLmTBUNLD, LBL_TBL);
    open_block(LBLmRETLOOP, LBL_RET);
    esqltest::CapturedCode code;
    // The result is the level of the display, 0. The blocks inside it are closed innermost first,
    // the select before the table; the display itself is the target and gets no closing call.
    EXPECT_EQ(lbl_find(LBLmDISPLAY, 1), 0);
    EXPECT_EQ(code.text(), "  ZRbreak();\n  ZRtunend();\n");

    code.clear();
    // With 0 as second argument the search writes no calls, and -1 says that no open block has the
    // mode.
    EXPECT_EQ(lbl_find(LBLmTBDATA, 0), -1);
    EXPECT_EQ(code.text(), "");

    // A nested menu closes with ZRendnest, a display with ZRendfrm.
    lbl_exit_block();
    // The search doesn't leave any block itself, so the select and the table block are left by
    // hand before the next nesting is built.
    lbl_exit_block();
    open_block(LBLmDISPLAY, LBL_FORM);
    lbl_set_adj(-1, 2);
    open_block(LBLmACTIVATE, LBL_FORM);
    open_block(LBLmTBDATA, LBL_TBL);
    code.clear();
    // No level has this mode, yet with 1 the closing calls of the blocks passed on the way out are
    // still written.
    EXPECT_EQ(lbl_find(LBLmFORM, 1), -1);
    EXPECT_EQ(code.text(), "  ZRtdatend();\n  ZRendfrm();\n  ZRendnest();\n  ZRendfrm();\n");
}

TEST_F(Labels, NineBlocksNestAndTheTenthIsFatal)
{
    esqltest::CapturedStdout out;
    for (int32_t i = 0; i < 9; ++i)
        lbl_enter_block();
    // lbl_index runs from 0 to 9, which is ten values. Nine blocks can thus be entered although
    // the message speaks of 10 levels.
    EXPECT_EQ(lbl_index, 9);
    EXPECT_EQ(esqltest::guarded([] { lbl_enter_block(); }), EQ_EX_FATAL);
    EXPECT_NE(out.text().find("E_EQ0326 Blocks are nested too deeply: the limit is 10 levels."),
              std::string::npos)
        << out.text();
}

TEST_F(Labels, LeavingOrMarkingWithoutABlockIsFatal)
{
    esqltest::CapturedStdout out;
    EXPECT_EQ(esqltest::guarded([] { lbl_exit_block(); }), EQ_EX_FATAL);
    EXPECT_EQ(esqltest::guarded([] { lbl_set_mode(LBLmRETLOOP); }), EQ_EX_FATAL);
    EXPECT_NE(out.text().find("E_EQ0327"), std::string::npos);
}

TEST_F(Labels, AnUnknownModeIsReportedAndCountsAsSelect)
{
    esqltest::CapturedStdout out;
    // Taking a select label first makes the fallback visible: the 1 returned below is that label.
    lbl_next(LBL_RET);
    EXPECT_EQ(lbl_value(64, -1), 1);
    EXPECT_NE(out.text().find("E_EQ0328 Internal error: unknown block mode 64; label kind 0 is used."),
              std::string::npos)
        << out.text();
}

TEST_F(Labels, CountersLiveForTheRunAndLevelsPerFile)
{
    open_block(LBLmRETLOOP, LBL_RET);
    lbl_exit_block();
    lbl_init();
    // lbl_init keeps the counters, so the select label goes on with 2. Only lbl_reset_i starts a
    // kind again, and for LBL_INTR alone.
    EXPECT_EQ(lbl_next(LBL_RET), 2);
    lbl_next(LBL_INTR);
    lbl_reset_i();
    EXPECT_EQ(lbl_next(LBL_INTR), 1);
}

TEST_F(Labels, TheDumpShowsCountersAndLevels)
{
    esqltest::CapturedStdout out;
    open_block(LBLmDISPLAY, LBL_FORM);
    lbl_dump();
    // One open display gives h=1, the highest form number handed out, and c=1, the current one.
    // The kinds not used stay at 0.
    EXPECT_EQ(out.text(), "\n*** Label Manager Dump ***\nHighwater:         R: (h=0, c=0)  "
                          "F: (h=1, c=1)  T: (h=0, c=0)  I: (h=0, c=0)  \n"
                          "0: mode/adj=01/00, R(u=0 c=0 f=0) F(u=0 c=1 f=0) T(u=0 c=0 f=0) "
                          "I(u=0 c=0 f=0) \n\n");
}

}  // namespace
