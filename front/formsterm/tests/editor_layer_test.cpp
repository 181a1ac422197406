// The forms editor's screen layer over a form's windows: trim written into
// a new form window, texts across and down, blanks, the undo images, the
// preview of a bordered form and the layout registered for the display
// rebuild; the cursor loop's ending keys and its print of the edit area.
#include <gtest/gtest.h>

#include <string>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "forms_fixture.h"

namespace {

using formstest::add_trim;

// A row of a window as text.
std::string row_text(TDWINDOW *window, int32_t row, int32_t from = 0, int32_t count = -1)
{
    // A negative count stands for the rest of the row, so from 2 in a 30-column window it becomes
    // 28.
    if (count < 0)
        count = window->columns - from;
    // The row is copied by length and not up to a terminator, so blanks stay in the result; from
    // plus count must not pass the window's columns.
    return std::string(window->text[row] + from, static_cast<std::size_t>(count));
}

// Each test gets a form of 10 rows and 30 columns with two trims, which must be added before
// VTnewfrm because that call writes them into the new window. The window belongs to the form;
// screen_ only borrows it.
class EditorLayer : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        form_ = formstest::new_form("edited", 10, 30);
        add_trim(form_, "Title", 0, 2);
        add_trim(form_, "Name:", 3, 1);
        ASSERT_EQ(VTnewfrm(form_), 1);
        // This pointer goes stale if a call gives the form another window, so a test that resizes
        // the form reads frscr again.
        screen_ = static_cast<TDWINDOW *>(form_->frscr);
    }

    void TearDown() override
    {
        FRAME *frame = form_;
        // The call clears the pointer it is handed, here a local copy, so form_ itself must not be
        // used after this.
        ZRVTdfDelFrame(&frame);
        EXPECT_EQ(frame, nullptr);
        // The undo images are globals that outlive the form; they are deleted and set to null so
        // that the next test does not start with windows of this one.
        for (TDWINDOW **window : {&unLast, &unImage}) {
            TDdelwin(*window);
            *window = nullptr;
        }
        FormsShown::TearDown();
    }

    FRAME *form_ = nullptr;
    TDWINDOW *screen_ = nullptr;
};

TEST_F(EditorLayer, ANewFormWindowHoldsEveryTrimText)
{
    EXPECT_EQ(screen_->lines, 10);
    EXPECT_EQ(screen_->columns, 30);
    EXPECT_EQ(screen_->origin_row, ZRTDflu_firstlineused);
    EXPECT_EQ(row_text(screen_, 0, 2, 5), "Title");
    EXPECT_EQ(row_text(screen_, 3, 1, 5), "Name:");
    EXPECT_EQ(static_cast<TDWINDOW *>(form_->untwo)->leave, 1);
}

TEST_F(EditorLayer, TextsGoAcrossAndDownAndBlanksTakeThemAway)
{
    // One character goes into each row from row 4 down, so 'a' lands in row 4 and 'd' in row 7,
    // all in column 7.
    VTputvstr(form_, 4, 7, "abcd", 0);
    for (int32_t row = 4; row < 8; ++row)
        EXPECT_EQ(screen_->text[row][7], "abcd"[row - 4]);
    // Three cells from row 5 down are blanked, rows 5 to 7, which leaves only the 'a' in row 4.
    VTdelvstr(form_, 5, 7, 3);
    EXPECT_EQ(screen_->text[4][7], 'a');
    for (int32_t row = 5; row < 8; ++row)
        EXPECT_EQ(screen_->text[row][7], ' ');

    // With ZRLD null and the last argument 1, the first and last characters come out as '$':
    // "ABCD" turns into "$BC$" and a single "Q" into one "$". The global is put back at once
    // because later drawing reads it too.
    char *const line_drawing = ZRLD;
    ZRLD = nullptr;
    VTputstring(form_, 8, 1, "ABCD", 0, 1);
    VTputstring(form_, 9, 1, "Q", 0, 1);
    ZRLD = line_drawing;
    EXPECT_EQ(row_text(screen_, 8, 1, 4), "$BC$");
    EXPECT_EQ(row_text(screen_, 9, 1, 1), "$");
    VTputstring(form_, 8, 10, "rev", TD_DISP_REVERSE, 0);
    EXPECT_EQ(row_text(screen_, 8, 10, 3), "rev");
    EXPECT_NE(screen_->attributes[8][10] & TD_ATTR_REVERSE, 0);
    VTdelstring(form_, 8, 10, 3);
    EXPECT_EQ(row_text(screen_, 8, 10, 3), "   ");
    // Deleting has to clear the attributes along with the text, or a reversed blank would stay on
    // the screen.
    EXPECT_EQ(screen_->attributes[8][10], 0);
    // The answer differs from the mode passed in, so the marked text stands out from its present
    // display: reverse gives blink, and plain gives both.
    EXPECT_EQ(VTdistinguish(TD_DISP_REVERSE), TD_DISP_BLINK);
    EXPECT_EQ(VTdistinguish(0), TD_DISP_REVERSE | TD_DISP_BLINK);
}

TEST_F(EditorLayer, UndoImagesKeepAndExchangeTheScreenImage)
{
    // The images are taken before the text is written, so the swap brings back an empty row 5 and
    // leaves "changed" in unLast; VTundores then exchanges them again.
    VTundoalloc(form_);
    VTputstring(form_, 5, 0, "changed", 0, 0);
    VTswapimage(form_);   // the screen image and the last state exchanged
    EXPECT_EQ(row_text(screen_, 5, 0, 7), "       ");
    EXPECT_EQ(row_text(unLast, 5, 0, 7), "changed");
    VTundores(form_);
    EXPECT_EQ(row_text(screen_, 5, 0, 7), "changed");
    // Saving comes before the erase, so the restore finds "changed" in the saved image although
    // the window was emptied in between.
    VTsvimage(form_);
    VTerase(form_);
    EXPECT_EQ(row_text(screen_, 0, 2, 5), "     ");
    VTresimage(form_);
    EXPECT_EQ(row_text(screen_, 5, 0, 7), "changed");
    VTextend(form_, 2);
    VTwider(form_, 4);
    // The form has grown from 10 by 30 to 12 by 34, and its window is fetched again before it is
    // looked at. unLast must widen as well, or it could no longer be exchanged with the screen
    // cell for cell.
    screen_ = static_cast<TDWINDOW *>(form_->frscr);
    EXPECT_EQ(screen_->lines, 12);
    EXPECT_EQ(screen_->columns, 34);
    EXPECT_EQ(unLast->columns, 34);
    EXPECT_EQ(row_text(screen_, 5, 0, 7), "changed");
}

TEST_F(EditorLayer, APreviewOfABorderedFrameIsBoxedAndCopiedInside)
{
    // The preview gets no trims of its own; the texts expected below come from form_, the second
    // argument of VTFormPreview.
    FRAME *preview = formstest::new_form("preview", 10, 30);
    preview->frposy = 3;
    preview->frposx = 5;
    preview->frmflags |= FD_FRM_BORDER;
    ASSERT_EQ(VTFormPreview(preview, form_), 1);
    auto *window = static_cast<TDWINDOW *>(preview->frscr);
    EXPECT_EQ(window->lines, ZRLINES - 1);
    // The box around row 2, column 4; the form one row down, one column in.
    EXPECT_NE(window->attributes[2][4] & TD_ATTR_LINE_DRAWING, 0);
    // The position counts from 1 with the box outside it, so the trim at row 0, column 2 shows at
    // row 3, column 7, and the one at row 3, column 1 at row 6, column 6.
    EXPECT_EQ(row_text(window, 3, 5 + 2, 5), "Title");
    EXPECT_EQ(row_text(window, 6, 5 + 1, 5), "Name:");
    VTKillPreview(preview);
    EXPECT_EQ(preview->frscr, nullptr);
}

TEST_F(EditorLayer, TheLayoutIsRegisteredAndTheViewPutBack)
{
    ZRVTcbegy = -2;
    ZRVTcbegx = 0;
    ZRcurscr->cursor_row = 5;
    // Registering sets ZRFTdvl to ZRVTgl, which then answers with the form's own window, placed at
    // the view's offset of -2.
    ZRVTlf(form_, 1, 0);
    EXPECT_EQ(ZRFTdvl, &ZRVTgl);
    EXPECT_EQ(ZRVTgl(), screen_);
    EXPECT_EQ(screen_->origin_row, -2);
    // With the last argument 1 the layout is a separate window of ZRLINES - 1 lines and no longer
    // the form's own.
    ZRVTlf(form_, 1, 1);
    TDWINDOW *copy = ZRVTgl();
    EXPECT_NE(copy, screen_);
    EXPECT_EQ(copy->lines, ZRLINES - 1);
    ZRVTlf(form_, 0, 0);
    EXPECT_EQ(ZRFTdvl, nullptr);
    EXPECT_EQ(screen_->origin_row, 0);
    EXPECT_EQ(ZRcurscr->begin_row, -2);
    EXPECT_EQ(ZRcurscr->cursor_row, 2);
    // These globals are reset by hand because this fixture's TearDown does not touch them and a
    // later test would start with a shifted view.
    ZRcurscr->begin_row = 0;
    ZRVTcbegy = 0;
}

TEST_F(EditorLayer, AStringIsTypedInPlaceAndTheCellsAfterItComeBack)
{
    VTputstring(form_, 6, 10, "..........................", 0, 0);   // columns 10 .. 29 and beyond
    char text[151] = {};
    // The keys are queued before the call, since VTgetstring reads until Return.
    type("X\r");
    VTgetstring(form_, 6, 10, 29, "abcdefghijklmnopqrst", text, 0, 0);
    EXPECT_STREQ(text, "X");
    EXPECT_EQ(row_text(screen_, 6, 10, 20), "X...................");
    const std::string screen = formstest::screen_text(sent());
    // Searching from the last but one character skips the closing newline, so the rest is the
    // bottom line alone.
    EXPECT_EQ(screen.substr(screen.rfind('\n', screen.size() - 2) + 1), std::string(65, ' ') + "[Overstrike]\n");

    // Overstrike past the last column grows the entry up to its 20 cells.
    type(std::string(25, 'y') + "\r");
    VTgetstring(form_, 6, 10, 29, "ab", text, 0, 0);
    // Of the 25 characters typed, 19 come back, one fewer than the 20 cells of columns 10 to 29.
    EXPECT_EQ(std::string(text), std::string(19, 'y'));
}

TEST_F(EditorLayer, TheCursorLoopEndsOnTabWithoutMoving)
{
    int32_t row = 2, column = 3;
    FRS_EVCB event{};
    type("\t");
    // The ending key is reported twice, as the return value and in the event; row and column are
    // passed by address, so a move would show in them.
    EXPECT_EQ(VTcursor(form_, &row, &column, 9, 29, 0, 0, &event, nullptr, 0, 0, 1, 0, 0), -29);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(event.event, -29);
}

TEST_F(EditorLayer, ThePrintScreenKeyPrintsTheEditAreaAndKeepsTheMessageLine)
{
    key_test::ScratchDirectory scratch;
    const terminal_test::ScopedVariable file("ZR_PRINTSCREEN_FILE", "area.txt");
    const KEYMAPENT kept = keymap[19];
    // Control-T is byte 0x14, which is 20, and the table counts from control-A at 0, hence entry
    // 19. The table is global, so the old entry is kept and put back.
    keymap[19] = {nullptr, -45, FK_MODE_BOTH, FK_LEVEL_DEFAULT};   // control-T: printscreen
    TDwinmsg("the line before");
    int32_t row = 1, column = 1;
    FRS_EVCB event{};
    // Control-T prints and leaves the loop running; the tab after it is what ends the call.
    type("\x14\t");
    EXPECT_EQ(VTcursor(form_, &row, &column, 3, 11, 0, 0, &event, nullptr, 0, 0, 1, 0, 0), -29);
    keymap[19] = kept;
    // The header, rows 0 .. 3 of columns 0 .. 11, the closing rule.
    const std::string picture = key_test::contents("area.txt");
    // Only the text after the first newline is compared, so the header's wording does not matter
    // here.
    const std::size_t header_end = picture.find('\n') + 1;
    EXPECT_EQ(picture.substr(header_end), "  Title     \n"
                                          "            \n"
                                          "            \n"
                                          " Name:      \n" +
                                              std::string(12, '_') + "\n");
    // The print covers just 4 rows of 12 columns, and the form's window must have its full size
    // again afterwards.
    EXPECT_EQ(screen_->lines, 10);
    EXPECT_EQ(screen_->columns, 30);
    const std::string screen = formstest::screen_text(sent());
    EXPECT_EQ(screen.substr(screen.rfind('\n', screen.size() - 2) + 1), "the line before\n");
}

}  // namespace
