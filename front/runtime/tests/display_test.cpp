// The display statement and the end of a display on the fake terminal:
// modes, the failures that leave a placeholder on the stack, the options
// of a WITH clause, and the form-data loop.
#include <cstring>

#include "forms_codes.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::error_number;
using runtime_test::FormsRunning;

// Each test starts from a running forms system with three idle forms, a, b and c, and then
// displays and ends them while watching the shared state. ZRdispfrm pushes a record that ZRstkfrm
// points to, whether or not the display succeeds, and ZRendfrm pops it again. WITH options are set
// between an open and a close call before the display they shape. Failures are checked through the
// return value, the last error number and the recorded codes.
class Display : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        // The forms system has to be on first, because ZRaddform refuses while it is off.
        ASSERT_EQ(ZRforms(3), 1);
        // Errors are recorded instead of shown in boxes that wait for a key.
        zrugfrs_setting(nullptr, record_error);
        for (const char *name : {"a", "b", "c"})
            ASSERT_EQ(ZRaddform(two_and_one(name, 6, 30)), 1);
    }

    static std::string mode_of_top()
    {
        // The longest word the tests expect, FORMDATA, takes nine bytes with its null.
        char buffer[16];
        RTgetmode(ZRstkfrm, buffer);
        return buffer;
    }

    // One integer WITH option, as the translator writes it.
    static void with(int32_t option, int32_t value)
    {
        // The value travels in the pointer argument itself, not behind it. Going through intptr_t
        // widens it with its sign, so a start row of -3 stays -3.
        ZRFRgpsetio(option, nullptr, 0, DB_INT_TYPE, 4, reinterpret_cast<const void *>(static_cast<intptr_t>(value)));
    }
};

TEST_F(Display, ModeWordsChooseTheModeByTheirFirstLetter)
{
    // Case and the rest of the word do not matter: "f" and "Fill" both give FILL, and "names"
    // gives FORMDATA through its n.
    const struct {
        const char *word;
        const char *mode;
    } cases[] = {{"Fill", "FILL"}, {"f", "FILL"}, {"Update", "UPDATE"}, {"names", "FORMDATA"},
                 {"Query", "QUERY"}, {"read", "READ"}};
    for (const auto &c : cases) {
        ASSERT_EQ(ZRdispfrm("a", c.word), 1) << c.word;
        EXPECT_EQ(mode_of_top(), c.mode) << c.word;
        // The form must be ended before the next case, since displaying a form that is already
        // shown fails.
        EXPECT_EQ(ZRendfrm(), 1);
    }
    // A mode number outside the known ones reads as NONE. The record is a local one, so the stack
    // is not involved.
    RUNFRM beyond{};
    beyond.rf_mode = 7;
    char buffer[16];
    RTgetmode(&beyond, buffer);
    EXPECT_STREQ(buffer, "NONE");
}

TEST_F(Display, AFailedDisplayLeavesWhatTheNextEndPops)
{
    // This display stays at the bottom, so that each failed one above it has a form to return to.
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    RUNFRM *a = ZRstkfrm;

    // No mode starts with i, so the display fails, yet the record of b is on the stack and needs
    // its own end.
    EXPECT_EQ(ZRdispfrm("b", "insert"), 0);
    EXPECT_EQ(ZRFRerr(), error_number(E_FR_BAD_MODE));
    EXPECT_EQ(ZRstkfrm, added("b"));
    EXPECT_EQ(ZRendfrm(), 1);
    EXPECT_EQ(ZRstkfrm, a);

    // An unknown form and one already shown both leave a top record that is not a's.
    for (const char *name : {"nosuch", "a"}) {
        EXPECT_EQ(ZRdispfrm(name, "fill"), 0);
        EXPECT_EQ(ZRFRerr(), error_number(std::strcmp(name, "a") == 0 ? E_FR_FORM_SHOWN : E_FR_NO_SUCH_FORM));
        EXPECT_NE(ZRstkfrm, a);
        EXPECT_EQ(ZRrunform(), 0);   // the placeholder is no form
        EXPECT_EQ(ZRendfrm(), 1);
        EXPECT_EQ(ZRstkfrm, a) << name;
    }
    // In order: the bad mode, then for "nosuch" the missing form and the refused pass, then for
    // "a" the form already shown and the refused pass.
    const std::vector<std::string> codes = error_codes_shown();
    EXPECT_EQ(codes, (std::vector<std::string>{"E_FD1FA8", "E_FD1FA7", "E_FD1FA6", "E_FD1FB2", "E_FD1FA6"}));
}

TEST_F(Display, WithOptionsApplyToOneDisplayAndAreUndoneAtItsEnd)
{
    FRAME *frame = added("a")->rf_frame;
    frame->frmflags = FD_FRM_WIDE | FD_FRM_POPUP;
    frame->frposy = 4;
    // A style of 0 displays the form with its own flags and row. In the last case full screen and
    // narrow replace pop-up and wide, and the requested row of -3 ends as position 0.
    const struct {
        int32_t style, border, width, row;
        int32_t set, clear;
        int32_t posy;
    } cases[] = {
        {0, 0, 0, 0, FD_FRM_WIDE | FD_FRM_POPUP, 0, 4},
        {FRS_STYLE_POPUP, FRS_BORDER_UNSET, 0, 0, FD_FRM_POPUP | FD_FRM_BORDER, 0, 4},
        {FRS_STYLE_POPUP, FRS_BORDER_DEFAULT, 0, 0, FD_FRM_POPUP | FD_FRM_BORDER, 0, 4},
        {FRS_STYLE_FULLSCREEN, 0, FRS_SCREENWIDTH_NARROW, -3, FD_FRM_NARROW, FD_FRM_WIDE | FD_FRM_POPUP, 0},
    };
    for (const auto &c : cases) {
        if (c.style != 0) {
            ZRFRgpcontrol(FRS_WITH_OPEN, 0);
            with(FRS_WITH_STYLE, c.style);
            // Members that are 0 are left out of the clause, so those options keep their defaults.
            if (c.border != 0)
                with(FRS_WITH_BORDER, c.border);
            if (c.width != 0)
                with(FRS_WITH_SCREENWIDTH, c.width);
            if (c.row != 0)
                with(FRS_WITH_STARTROW, c.row);
            ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
        }
        ASSERT_EQ(ZRdispfrm("a", "names"), 1);
        EXPECT_EQ(frame->frmflags & c.set, c.set) << c.style;
        EXPECT_EQ(frame->frmflags & c.clear, 0) << c.style;
        EXPECT_EQ(frame->frposy, c.posy) << c.style;
        ASSERT_EQ(ZRendfrm(), 1);
        // The end puts back the form's own flags and row, which the next case relies on.
        EXPECT_EQ(frame->frmflags, FD_FRM_WIDE | FD_FRM_POPUP);
        EXPECT_EQ(frame->frposy, 4);
        // The options are back at their defaults too, so a clause cannot leak into a later
        // display.
        EXPECT_EQ(frs::with_integer(FRS_WITH_STYLE), FRS_STYLE_DEFAULT);
        EXPECT_EQ(frs::with_integer(FRS_WITH_BORDER), FRS_BORDER_UNSET);
        EXPECT_EQ(frs::with_integer(FRS_WITH_SCREENWIDTH), FRS_SCREENWIDTH_CURRENT);
        EXPECT_EQ(frs::with_integer(FRS_WITH_STARTROW), 0);
    }
}

TEST_F(Display, WithOptionMistakesAreReportedAndChangeNothing)
{
    errors_shown.clear();
    // Option numbers run from 1 to 7, so 0 and 8 are each refused. The second open is refused
    // because a clause is already open, the first close is accepted, and the second close finds
    // nothing to close.
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    with(0, 5);
    with(8, 5);
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_WP0053", "E_WP0053", "E_WP0056", "E_WP0058"}));
    for (int32_t id = 1; id < ZRFR_maxpid; ++id)
        EXPECT_EQ(ZRFR_gparm[id]->pv_value.pv_integer,
                  id == FRS_WITH_BORDER ? FRS_BORDER_UNSET : id == FRS_WITH_STYLE ? FRS_STYLE_DEFAULT
                                        : id == FRS_WITH_SCREENWIDTH ? FRS_SCREENWIDTH_CURRENT : 0)
            << id;
}

TEST_F(Display, TheFormDataLoopWalksUpdatableThenDisplayOnlyFields)
{
    ASSERT_EQ(ZRdispfrm("a", "names"), 1);
    FRAME *frame = ZRstkfrm->rf_frame;
    std::vector<int32_t> current;
    // Each call that returns 1 has moved frcurfld on: fields 0 and 1 first, then -1 for the
    // display-only field.
    while (ZRfnames() == 1)
        current.push_back(frame->frcurfld);
    EXPECT_EQ(current, (std::vector<int32_t>{0, 1, -1}));
    // A further call after the end still returns 0 and does not start the walk again.
    EXPECT_EQ(ZRfnames(), 0);
}

TEST_F(Display, PoppingEndsDisplaysDownToTheNamedForm)
{
    for (const char *name : {"a", "b", "c"})
        ASSERT_EQ(ZRdispfrm(name, "read"), 1);
    // Case and trailing blanks in the name are ignored. The displays of c and b end, and a itself
    // stays shown.
    EXPECT_EQ(ZRpopfrm("A  "), 1);
    EXPECT_EQ(ZRstkfrm, added("a"));
    ASSERT_EQ(ZRdispfrm("b", "read"), 1);
    // No display of c is on the stack, so every display is ended before the call returns 0.
    EXPECT_EQ(ZRpopfrm("c"), 0);
    EXPECT_EQ(ZRstkfrm, nullptr);
}

}  // namespace
