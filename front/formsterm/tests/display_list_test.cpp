// The display list and the placement of pop-up forms: pop-ups moved to fit
// or shown full screen, placed next to the current field of the form
// below, taken off one at a time with the screen rebuilt from the forms
// left, and the layout drawn under them; and the locator map that turns a
// click into a field, a cell or nothing.
#include <gtest/gtest.h>

#include <set>

#include "fe_datatypes.h"
#include "forms_fixture.h"
#include "fresh_process.h"
#include "formsterm/display_list.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::add_trim;
using formstest::FieldSpec;
using terminal_test::ScopedVariable;

// Shows small forms on the fixture's terminal and checks their placement, the windows and the
// screen text. A test calls start(), builds a form and passes it to FTsyncdisp with 1, which makes
// it FTfrm and sets FTwin; with 0, FTsyncdisp returns to a form already shown and takes off those
// above it. Its result is 0 for a form placed as asked, 1 for one moved to fit and 2 for a pop-up
// turned into a full-screen form. ZRFTrRedisp then composes the screen that text() reads. A test
// that needs another terminal type calls use() before start().
const FieldSpec kField{"name", DB_CHA_TYPE, 20, "c20", 20};

class DisplayList : public formstest::FormsShown {
protected:
    // A full-screen form with a heading and a field at line 5, column 10.
    FRAME *base()
    {
        FRAME *form = formstest::new_form("base", 20, 78);
        add_trim(form, "Base form", 0, 0);
        add_field(form, kField, 5, 10);
        EXPECT_TRUE(formstest::complete(form));
        EXPECT_EQ(FTsyncdisp(form, 1), 0);
        return form;
    }

    // The form's only trim is its own name, so a test can search the screen text for it. A given
    // line and column count from 1, and 0 leaves the position free, to be chosen when the form is
    // shown. The size excludes the border, which adds two lines and two columns.
    static FRAME *popup(const char *name, int32_t lines, int32_t columns, int32_t line, int32_t column,
                        int32_t flags = 0)
    {
        FRAME *form = formstest::new_form(name, lines, columns);
        add_trim(form, name, 0, 0);
        form->frmflags |= FD_FRM_POPUP | flags;
        form->frposy = line;
        form->frposx = column;
        return form;
    }
};

// From column 30, 60 columns would end at 89. The last column that fits on an 80-column screen is
// 80 - 60 + 1 = 21, which is column 20 in the window's 0-based origin.
TEST_F(DisplayList, APopupTooWideForItsColumnMovesLeft)
{
    ASSERT_TRUE(start());
    base();
    FRAME *form = popup("wide", 3, 60, 5, 30);
    EXPECT_EQ(FTsyncdisp(form, 1), 1);
    EXPECT_EQ(form->frposx, 21);
    EXPECT_EQ(FTwin->origin_column, 20);
    EXPECT_EQ(FTwin->origin_row, 4);
    EXPECT_EQ(FTfrm, form);
}

TEST_F(DisplayList, ABorderedPopupTallerThanTheFormLinesIsShownFullScreen)
{
    ASSERT_TRUE(start());
    base();
    // With its border the form needs 22 + 2 = 24 lines, one more than the 23 above the message
    // line.
    FRAME *form = popup("tall", 22, 20, 1, 1, FD_FRM_BORDER);
    EXPECT_EQ(FTsyncdisp(form, 1), 2);
    EXPECT_EQ(form->frmflags & FD_FRM_POPUP, 0);
    EXPECT_EQ(FTwin, FTfullwin);
}

TEST_F(DisplayList, EndingTheTopPopupRepaintsTheFormsBelow)
{
    ASSERT_TRUE(start());
    FRAME *bottom = base();
    FRAME *first = popup("first", 3, 20, 10, 5, FD_FRM_BORDER);
    FRAME *second = popup("second", 3, 20, 12, 30, FD_FRM_BORDER);
    ASSERT_EQ(FTsyncdisp(first, 1), 0);
    ASSERT_EQ(FTsyncdisp(second, 1), 0);
    ZRFTrRedisp();
    const std::string both = text();
    EXPECT_NE(both.find("second"), std::string::npos);
    EXPECT_NE(both.find("first"), std::string::npos);

    // Naming the first pop-up with 0 ends the second one, which lay above it; the first and the
    // base form keep their windows.
    ASSERT_EQ(FTsyncdisp(first, 0), 0);
    // The second reached line 16 (its border from line 11), for print screen.
    EXPECT_EQ(formsterm::removed_popup_bottom(), 16);
    EXPECT_EQ(FTfrm, first);
    EXPECT_EQ(ZRFTwffWindowForForm(second, 1), nullptr);
    EXPECT_NE(ZRFTwffWindowForForm(first, 1), nullptr);
    EXPECT_NE(ZRFTwffWindowForForm(bottom, 0), nullptr);
    ZRFTrRedisp();
    const std::string left = text();
    EXPECT_EQ(left, formstest::golden("first_popup_over_base.txt", left));
    EXPECT_EQ(formsterm::composed_popup_bottom(), 14);
    EXPECT_EQ(left.find("second"), std::string::npos);
}

TEST_F(DisplayList, AFloatingPopupGoesBelowTheFieldByDefault)
{
    ScopedVariable option("ZR_FLOAT_OPT", nullptr);
    ASSERT_TRUE(start());
    FRAME *below = base();
    ZRFTsiiSetItemInfo(10, 5, 20, 1);
    FRAME *form = popup("float", 10, 30, 0, 0);
    EXPECT_EQ(FTsyncdisp(form, 1), 0);
    EXPECT_EQ(form->frposy, 5);   // line 6, 1-based
    EXPECT_EQ(form->frposx, 9);   // column 10
    // Read once: a change later has no effect.
    ScopedVariable later("ZR_FLOAT_OPT", "B");
    // Takes the first pop-up off, so that the next one is placed against the same form and item.
    ASSERT_EQ(FTsyncdisp(below, 0), 0);
    FRAME *again = popup("again", 10, 30, 0, 0);
    EXPECT_EQ(FTsyncdisp(again, 1), 0);
    EXPECT_EQ(again->frposy, 5);
}

TEST_F(DisplayList, PlacementBPutsThePopupBesideTheField)
{
    // The option is read once per process: another test may have read it.
    ScopedVariable option("ZR_FLOAT_OPT", "B");
    IN_FRESH_PROCESS([this] {
        ASSERT_TRUE(start());
        base();
        ZRFTsiiSetItemInfo(10, 5, 20, 1);
        // The item covers columns 10 to 29, so column 30 is the first one free beside it.
        FRAME *form = popup("float", 10, 30, 0, 0);
        EXPECT_EQ(FTsyncdisp(form, 1), 0);
        EXPECT_EQ(form->frposy, 0);    // line 1, 1-based
        EXPECT_EQ(form->frposx, 29);   // column 30
    });
}

TEST_F(DisplayList, WithNoFormBelowAFloatingPopupGoesToTheFirstFormLine)
{
    ASSERT_TRUE(start());
    FRAME *form = popup("alone", 5, 30, 0, 0);
    EXPECT_EQ(FTsyncdisp(form, 1), 0);
    // Compared with the variable and not a number, since the first line open to forms is a setting
    // of the terminal layer.
    EXPECT_EQ(form->frposy, ZRTDflu_firstlineused);
    EXPECT_EQ(form->frposx, 0);
}

TEST_F(DisplayList, GivenPositionsAreClampedAndChecked)
{
    ASSERT_TRUE(start());
    const struct {
        int32_t line, column, lines, columns, border;
        int32_t result, placed_line, placed_column;
    } cases[] = {
        {5, 30, 3, 60, 0, 1, 5, 21},    // moved left
        {22, 1, 5, 10, 0, 1, 19, 1},    // moved up above the message line
        {-3, -4, 5, 10, 0, 0, 0, 0},    // negative: free
        {1, 1, 21, 78, FD_FRM_BORDER, 0, 1, 1},   // 23 x 80 fits exactly
        {1, 1, 22, 10, FD_FRM_BORDER, 2, 1, 1},   // 24 lines do not
    };
    for (const auto &c : cases) {
        FRAME *form = popup("clamp", c.lines, c.columns, c.line, c.column, c.border);
        const int32_t result = ZRFTfpfFitPopupForm(form);
        EXPECT_EQ(result, c.result) << c.line << "," << c.column;
        if (result != 2) {
            EXPECT_EQ(form->frposy, c.placed_line);
            EXPECT_EQ(form->frposx, c.placed_column);
        }
    }
    // The arguments are column, line, columns and lines. 51 + 30 - 1 = 80 and 14 + 10 - 1 = 23
    // just fit; one more column or line does not.
    EXPECT_EQ(ZRFTcfCheckFit(51, 14, 30, 10), 1);
    EXPECT_EQ(ZRFTcfCheckFit(52, 14, 30, 10), 0);
    EXPECT_EQ(ZRFTcfCheckFit(51, 15, 30, 10), 0);
}

TEST_F(DisplayList, FTgetwinFindsTheFirstFieldThatTakesTheCursor)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("cursor", 10, 60);
    FIELD *hidden = add_field(form, kField, 1, 0);
    FIELD *query = add_field(form, kField, 2, 0);
    FIELD *plain = add_field(form, kField, 3, 30);
    ASSERT_TRUE(formstest::complete(form));
    hidden->fld_var.flregfld->flhdr.fldflags |= FD_FLD_INVISIBLE;
    query->fld_var.flregfld->flhdr.fldflags |= FD_FLD_QUERY_ONLY;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    int32_t fieldno = 0;
    TDWINDOW *window = FTgetwin(form, &fieldno);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fieldno, 2);
    EXPECT_EQ(window->begin_row, 3);
    EXPECT_EQ(window->begin_column, 30);

    plain->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DISPLAY_ONLY;
    // Both start at 1, so that the zeros checked below can only come from the call, which finds no
    // field to put the cursor on.
    form->frcurfld = 1;
    fieldno = 1;
    EXPECT_EQ(FTgetwin(form, &fieldno), nullptr);
    EXPECT_EQ(fieldno, 0);
    EXPECT_EQ(form->frcurfld, 0);
}

TEST_F(DisplayList, ATableFieldHiddenAndShownAgain)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("table", 12, 60);
    FIELD *table = add_table(form, "rows", 1, 2, 2, {{"a", DB_CHA_TYPE, 4, "c4", 4}});
    ASSERT_TRUE(formstest::complete(form));
    formstest::show(formstest::cell(table, 0, 0), "cell");
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    TDrefresh(FTwin);
    EXPECT_NE(text().find("cell"), std::string::npos);
    // No TDrefresh follows this call or FTtfvis, so the checks also show that both bring the
    // screen up to date themselves.
    FTtfinvis(form, 0, 1);
    EXPECT_EQ(text().find("cell"), std::string::npos);
    EXPECT_EQ(text().find("lqq"), std::string::npos);
    FTtfvis(form, 0, 1);
    EXPECT_NE(text().find("cell"), std::string::npos);
    // Line drawing shows as the letters of the terminal's graphics set: l and k are the upper
    // corners and q a horizontal stroke, here four of them for the column of width 4.
    EXPECT_NE(text().find("lqqqqk"), std::string::npos);
}

TEST_F(DisplayList, RedrawingAFieldBelowTheScreenScrollsTheViewToIt)
{
    ASSERT_TRUE(start());
    FRAME *form = formstest::new_form("long", 60, 70);
    add_field(form, kField, 2, 0);
    add_field(form, kField, 40, 0);
    ASSERT_TRUE(formstest::complete(form));
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    FTredraw(form, 0, 1, 0);
    // 23 form lines shown, half of them 11: line 40 comes to the middle.
    EXPECT_EQ(ZRcurscr->begin_row, -28);
    int32_t fullscreen = 0;
    int32_t row = 0;
    int32_t column = 0;
    ZRFTsccSetCurCoord();
    ZRFTgdiGetDispInfo(&fullscreen, &row, &column);
    EXPECT_EQ(fullscreen, 1);
    EXPECT_EQ(row, -28);
    // Back to the first field: the view returns to the top.
    FTredraw(form, 0, 0, 0);
    EXPECT_EQ(ZRcurscr->begin_row, 0);
}

TEST_F(DisplayList, AWideFormSwitchesTheTerminalToItsWideColumns)
{
    // Must come before start(), which loads the capabilities of the terminal type chosen.
    use("zr-wide");
    ASSERT_TRUE(start());
    ASSERT_EQ(ZRTDccsCanChgSize, 1);
    FRAME *form = formstest::new_form("wide", 10, 120);
    form->frmflags |= FD_FRM_WIDE;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    EXPECT_EQ(FTwin->columns, 132);
    // The window already has 132 columns at this point; ZRCOLS and the sequence sent for
    // 132-column mode are checked after this call.
    ZRFTcsChgSize();
    EXPECT_EQ(ZRCOLS, 132);
    EXPECT_NE(sent().find("\x1b[?3h"), std::string::npos);
    int32_t columns = 0;
    int32_t lines = 0;
    ZRFTgscGetScrSize(&columns, &lines);
    EXPECT_EQ(columns, 132);
    EXPECT_EQ(lines, 24);
}

TEST_F(DisplayList, AFormAskingForRedisplayIsRepainted)
{
    ASSERT_TRUE(start());
    FRAME *form = base();
    form->frmflags |= FD_FRM_REDISPLAY;
    ZRFTdcDispChk();
    // The flag is cleared by the repaint, so one request does not repaint the form on each later
    // check.
    EXPECT_EQ(form->frmflags & FD_FRM_REDISPLAY, 0);
    EXPECT_NE(text().find("Base form"), std::string::npos);
}

TEST_F(DisplayList, APopupMessageOverTheForm)
{
    ASSERT_TRUE(start());
    FRAME *form = base();
    (void)form;
    // Puts the form on the screen first, so that the golden files show the message lying over it.
    TDrefresh(FTwin);
    ASSERT_EQ(ZRFTpumPopUpMessage("The order is kept until the end of the day.", 1, 8, 10, 0, 40, nullptr, 0), 0);
    const std::string screen = text();
    EXPECT_EQ(screen, formstest::golden("popup_message.txt", screen));
    const std::string shown = attributes();
    EXPECT_EQ(shown, formstest::golden("popup_message.attributes", shown));
}

// Kept outside the test because ZRFTstlSetTolmexLayout takes a plain function, which cannot carry
// the window with it.
TDWINDOW *layout_window = nullptr;
TDWINDOW *layout() { return layout_window; }

TEST_F(DisplayList, TheLayoutIsDrawnUnderABottomPopup)
{
    ASSERT_TRUE(start());
    layout_window = TDnewwin(23, 80, 0, 0);
    TDmvstrwadd(layout_window, 20, 0, const_cast<char *>("layout line"));
    ZRFTstlSetTolmexLayout(layout);
    FRAME *form = popup("over", 3, 20, 3, 3);
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    ZRFTrRedisp();
    const std::string screen = text();
    EXPECT_NE(screen.find("layout line"), std::string::npos);
    EXPECT_NE(screen.find("over"), std::string::npos);

    // A hidden form is not drawn; the layout is, under it.
    FTfrminvis();
    // The text is changed while the form is hidden, so finding it on the screen proves that the
    // layout was drawn again and not left over from the earlier redisplay.
    TDmvstrwadd(layout_window, 21, 0, const_cast<char *>("layout again"));
    ZRFTrRedisp();
    const std::string hidden = text();
    EXPECT_NE(hidden.find("layout again"), std::string::npos);
    FTfrmvis();
    // The layout function is withdrawn before its window is deleted; otherwise a later redisplay
    // could draw from a freed window.
    ZRFTstlSetTolmexLayout(nullptr);
    TDdelwin(layout_window);
}

class Locator : public DisplayList {
protected:
    void SetUp() override
    {
        DisplayList::SetUp();
        use("zr-keys-xt");
    }

    // Decodes a click without going through the keyboard. The event is cleared first, so a field
    // or row left by an earlier click cannot pass for a new result; a return of 0 means the click
    // hit nothing.
    static int32_t click(int32_t line, int32_t column, FRS_EVCB *event)
    {
        KEYSTROKE key{};
        key.code = TD_REPORT_LOCATOR;
        key.first_word = line;
        key.second_word = column;
        *event = {};
        ZRFTfldFrmLocDecode(&key, event);
        return event->event;
    }

    // Every line entry and rectangle of a form's map.
    static std::set<const void *> map_records(FRAME *form)
    {
        // Collects addresses, not contents. Equal sets before and after a rebuild therefore mean
        // that the same records were used again, and a rectangle shared by several lines counts
        // once.
        auto *extension = static_cast<FRRES2 *>(form->frres2);
        std::set<const void *> records;
        for (int32_t line = 0; line < extension->height; ++line)
            for (auto *entry = static_cast<FT_LOC_LINE *>(extension->locator_map[line]); entry != nullptr;
                 entry = entry->next) {
                records.insert(entry);
                records.insert(entry->rectangle);
            }
        return records;
    }
};

TEST_F(Locator, ATallFieldIsFoundFromEachOfItsLinesAndRebuildsReuseTheMap)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(ZRTDlsLocSupport, 1);
    FRAME *form = formstest::new_form("picks", 20, 60);
    FIELD *tall = add_field(form, kField, 2, 4);
    add_table(form, "rows", 8, 4, 2, {{"a", DB_CHA_TYPE, 4, "c4", 4}});
    ASSERT_TRUE(formstest::complete(form));
    tall->fld_var.flregfld->flhdr.flmaxy = 3;
    form->frcurfld = 0;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    const std::set<const void *> first = map_records(form);
    FRS_EVCB event{};
    for (int32_t line = 2; line <= 4; ++line) {
        EXPECT_EQ(click(line, 5, &event), FRS_EV_FIELD_PICK) << line;
        EXPECT_EQ(event.field, 0);
    }
    EXPECT_EQ(click(5, 5, &event), 0);
    // One rectangle and three line entries for the field.
    auto *extension = static_cast<FRRES2 *>(form->frres2);
    const auto *entry = static_cast<FT_LOC_LINE *>(extension->locator_map[2]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(static_cast<FT_LOC_LINE *>(extension->locator_map[3])->rectangle, entry->rectangle);
    EXPECT_EQ(static_cast<FT_LOC_LINE *>(extension->locator_map[4])->rectangle, entry->rectangle);

    // A cell of the table field, and its scroll line while it is not current.
    EXPECT_EQ(click(8 + 3, 6, &event), FRS_EV_FIELD_PICK);
    EXPECT_EQ(event.field, 1);
    EXPECT_EQ(event.row, 0);
    EXPECT_EQ(click(8 + 2, 6, &event), 0);
    // The same line gave no event while field 0 was current. Once the table field is current, the
    // click returns its scroll command, -33.
    form->frcurfld = 1;
    EXPECT_EQ(click(8 + 2, 6, &event), -33);
    // Below the form.
    EXPECT_EQ(click(21, 5, &event), 0);

    // Asks for a full rebuild; the map must come out of it with the very records collected in the
    // first set.
    form->frmflags |= FD_FRM_REBUILD;
    ASSERT_EQ(FTbuild(form, 0, FTwin, 0), 0);
    EXPECT_EQ(map_records(form), first);
}

}  // namespace
