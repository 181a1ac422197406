// Passes of the display loop on the fake terminal: how the menu key, a
// time-out and the final check end them, and what the end of a display
// gives back to the form below.
#include "forms_codes.h"
#include "portlayer/te.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

const char kMenuKey[] = "\x1bOP";   // PF1

class DisplayLoop : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
    }

    // One pass; the pass reading past the keys typed fails the test.
    int pass(const std::string &keys = "")
    {
        type(keys);
        int result = -1;
        EXPECT_FALSE(key_test::ends_input([&] { result = ZRrunform(); })) << "the pass wanted more keys\n"
                                                                            << text() << testing::PrintToString(errors_shown);
        return result;
    }
};

TEST_F(DisplayLoop, TheMenuKeyEndsADisplayWithoutMenuOrKeys)
{
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ASSERT_EQ(ZRaddform(two_and_one("b", 5, 20)), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(pass(kMenuKey), 0);
    EXPECT_EQ(ZRretval(), 0);
}

TEST_F(DisplayLoop, ATimeOutWithoutItsActivationDeliversNothing)
{
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ZRfrscb->event->timeout = 5;
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    type_event(TE_TIMEOUT);
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(ZRretval(), 0);
    EXPECT_EQ(ZRFRitIsTimeout(), 1);
}

TEST_F(DisplayLoop, TheFinalCheckMakesTheInvalidFieldCurrent)
{
    FRAME *frame = two_and_one("a");
    frame->frfld[1]->fld_var.flregfld->fltype.flvalstr = FEsalloc("age > 0");
    ASSERT_EQ(ZRaddform(frame), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(ZRchkfrm(), 0);
    EXPECT_EQ(frame->frcurfld, 1);
}

TEST_F(DisplayLoop, EndingADisplayGivesTheFormBelowItsEventRecord)
{
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ASSERT_EQ(ZRaddform(two_and_one("b", 5, 20)), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(pass(kMenuKey), 0);
    FRS_EVCB *event = ZRfrscb->event;
    event->last_event = 41;
    event->column = 3;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 0, DB_INT_TYPE, 4, reinterpret_cast<const void *>(FRS_STYLE_POPUP));
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    ASSERT_EQ(ZRdispfrm("b", "update"), 1);
    *event = FRS_EVCB{};
    event->timeout = 9;
    event->pending = 1;
    ASSERT_EQ(ZRendfrm(), 1);
    EXPECT_EQ(event->last_event, 41);
    EXPECT_EQ(event->column, 3);
    EXPECT_EQ(event->timeout, 9);
    EXPECT_EQ(event->pending, 1);

    // The pop-up's end marks the full-screen form for repaint; its next
    // pass repaints it without clearing the screen.
    FRAME *a = added("a")->rf_frame;
    EXPECT_NE(a->frmflags & FD_FRM_REDISPLAY, 0);
    event->pending = 0;
    event->timeout = 0;
    a->frmflags &= ~FD_FRM_ATTRS_CHANGED;
    EXPECT_EQ(pass(kMenuKey), 0);
    EXPECT_EQ(a->frmflags & (FD_FRM_REDISPLAY | FD_FRM_ATTRS_CHANGED), 0);
}

}  // namespace
