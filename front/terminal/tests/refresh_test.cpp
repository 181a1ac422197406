// The refresh as a terminal sees it: after every refresh an independent
// emulator fed the bytes sent shows the screen image with the cursor where
// the driver believes it is. Only differences go out, a second refresh
// sends nothing; trailing blanks go out as ce when that is shorter; the
// view scrolls the terminal line by line over a tall form for short shifts
// (with or without a scrolling region) and clears and repaints for long
// ones, or repaints in place; sideways shifts leave the cursor half a
// screen (a quarter during view-scroll requests) from the edge; the
// message line stays put; nested refreshes write once, and a refresh whose
// scroll is refused still writes and keeps the view; the screen image's
// clear sends the clear alone; the column modes switch; windows anywhere
// write only what lies on the screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

using screen_test::count_of;
using screen_test::ScreenTest;
using terminal_test::esc;

class Refresh : public ScreenTest {};

// The start of a tall form's row `row`.
std::string label(int32_t row)
{
    char text[16];
    std::snprintf(text, sizeof text, "row %02d", row);
    return text;
}

TEST_F(Refresh, OnlyDifferencesGoOutAndASecondRefreshSendsNothing)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *box = window(6, 30, 3, 10);
    ASSERT_NE(box, nullptr);
    TDmvstrwadd(box, 1, 2, const_cast<char *>("name"));
    TDmvstrwadd(box, 2, 2, const_cast<char *>("total"));
    TDhilite(box, 4, 8, TD_ATTR_REVERSE);   // row 0's cells 4 .. 8
    TDtouchwin(box);
    TDmove(box, 1, 7);
    EXPECT_EQ(refresh(box), 0);
    EXPECT_EQ(oracle().row(4).substr(10, 10), "  name    ");

    fresh();
    const int32_t sends = flushes();
    EXPECT_EQ(refresh(box), 0);
    EXPECT_EQ(fresh(), "");
    EXPECT_EQ(flushes(), sends);   // neither written nor flushed

    // One changed character is one character, the cursor already beside it.
    TDmvstrwadd(box, 1, 7, const_cast<char *>("x"));
    EXPECT_EQ(refresh(box), 0);
    EXPECT_EQ(fresh(), "x");
    EXPECT_EQ(flushes(), sends + 1);
}

TEST_F(Refresh, TrailingBlanksLongerThanTheClearGoOutAsTheClear)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *line = window(1, 80, 5, 0);
    ASSERT_NE(line, nullptr);
    struct Case {
        const char *before;
        const char *after;
        std::string bytes;   // the cursor standing on the first change
    };
    const Case cases[] = {
        {"abcdefghij", "ab", esc("[K")},   // eight blanks: the clear
        {"abcd", "ab", "  "},              // two: blanks are cheaper
        {"abcdefgh", "abXY", "XY" + esc("[K")},
    };
    for (const Case &c : cases) {
        TDerase(line);
        TDmvstrwadd(line, 0, 0, const_cast<char *>(c.before));
        TDmove(line, 0, 2);
        refresh(line);
        TDerase(line);
        TDmvstrwadd(line, 0, 0, const_cast<char *>(c.after));
        TDmove(line, 0, 2);
        fresh();
        refresh(line);
        const std::string bytes = fresh();
        EXPECT_EQ(bytes.substr(0, c.bytes.size()), c.bytes) << c.before << " to " << c.after;
        EXPECT_EQ(count_of(bytes, esc("[K")), c.bytes.find(esc("[K")) != std::string::npos ? 1u : 0u)
            << c.before;
    }
}

// The cursor of a 60-row form g rows below its first hidden row (row 23):
// with a scrolling region the terminal scrolls g + 13 times (fewer where the
// form ends), each row coming into view sent once, and the message line
// stays; without one the message line is kept and put back.
TEST_F(Refresh, AShortShiftForwardScrollsTheTerminalLineByLine)
{
    struct Case {
        const char *type;
        bool fixture;
        int32_t lines;
        int32_t gap;
        int32_t scrolls;
    };
    const Case cases[] = {
        {"zr-xterm", false, 60, 0, 13}, {"zr-xterm", false, 60, 5, 18},
        {"zr-xterm", false, 60, 11, 24}, {"zr-xterm", false, 40, 5, 17},
        {"zr-vt100", false, 60, 3, 16}, {"zr-noregion", true, 60, 4, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " gap " + std::to_string(c.gap));
        ASSERT_TRUE(open(c.type, c.fixture));
        ZRTDssaSetStdmsgAttr(TD_ATTR_REVERSE);
        TDwinmsg("a message");
        ZRTDssaSetStdmsgAttr(0);
        TDWINDOW *form = tall_form(c.lines);
        ASSERT_NE(form, nullptr);
        refresh(form);
        fresh();
        TDmove(form, 23 + c.gap, 4);
        EXPECT_EQ(refresh(form), 0);
        const std::string bytes = fresh();
        EXPECT_EQ(ZRcurscr->begin_row, -c.scrolls);
        // Two newlines a scroll without a region: the whole screen moves.
        const bool region = ZRCAS != nullptr && ZRCAS[0] != '\0';
        EXPECT_EQ(count_of(bytes, "\n"), static_cast<std::size_t>(region ? c.scrolls : 2 * c.scrolls));
        for (int32_t row = 23; row < 23 + c.scrolls; ++row)
            EXPECT_EQ(count_of(bytes, label(row) + " "), 1u) << row;
        EXPECT_EQ(oracle().row(0).substr(0, 6), label(c.scrolls));
        EXPECT_EQ(oracle().row(23).substr(0, 10), "a message ");
        EXPECT_TRUE(oracle().cell(23, 0).reverse);
        EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{23 + c.gap - c.scrolls, 4}));
        TDendwin();
    }
}

TEST_F(Refresh, ALongShiftClearsAndRepaintsHalfAScreenPastTheCursor)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDwinmsg("kept");
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    refresh(form);
    fresh();
    TDmove(form, 23 + 17, 0);   // 17 rows below the first hidden row
    EXPECT_EQ(refresh(form), 0);
    const std::string bytes = fresh();
    EXPECT_EQ(ZRcurscr->begin_row, -(17 + 12));
    EXPECT_NE(bytes.find(esc("[H") + esc("[2J")), std::string::npos);
    EXPECT_EQ(bytes.find(esc("[1;23r")), std::string::npos);
    EXPECT_EQ(oracle().row(0).substr(0, 6), label(29));
    EXPECT_EQ(oracle().row(23).substr(0, 5), "kept ");

    // Never past the form's last row.
    TDmove(form, 59, 0);
    refresh(form);
    EXPECT_EQ(ZRcurscr->begin_row, 24 - 60 - 1);
    EXPECT_EQ(oracle().row(22).substr(0, 6), label(59));

    // Back up: a short shift scrolls back inside the region, a long one
    // repaints.
    TDmove(form, 37 - 3, 0);
    fresh();
    refresh(form);
    EXPECT_EQ(count_of(fresh(), esc("M")), 3u + 12u);
    EXPECT_EQ(ZRcurscr->begin_row, -37 + 15);
    TDmove(form, 1, 0);
    refresh(form);
    EXPECT_EQ(ZRcurscr->begin_row, 0);
    EXPECT_EQ(oracle().row(0).substr(0, 6), label(0));
}

TEST_F(Refresh, AWindowThatAsksToBeRepaintedIsNotScrolled)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    form->flags |= TD_WIN_REPAINT;
    refresh(form);
    fresh();
    TDmove(form, 23 + 3, 0);
    EXPECT_EQ(refresh(form), 0);
    const std::string bytes = fresh();
    EXPECT_EQ(ZRcurscr->begin_row, -16);
    EXPECT_EQ(count_of(bytes, "\n"), 0u);
    EXPECT_EQ(bytes.find(esc("[1;23r")), std::string::npos);   // no scrolling region
    EXPECT_EQ(bytes.find(esc("[2J")), std::string::npos);
    EXPECT_EQ(oracle().row(0).substr(0, 6), label(16));
}

TEST_F(Refresh, ACursorPastTheRightEdgeLandsHalfAScreenFromIt)
{
    struct Case {
        uint32_t flags;
        int32_t column;
        int32_t shown_at;
    };
    const Case cases[] = {{0, 85, 40}, {TD_WIN_VIEW_SCROLL, 85, 60}, {0, 150, 40}, {0, 195, 75}};
    ASSERT_TRUE(open("zr-xterm"));
    for (const Case &c : cases) {
        TDWINDOW *wide = window(20, 200, 0, 0);
        ASSERT_NE(wide, nullptr);
        for (int32_t column = 0; column < 200; column += 10)
            TDmvwprintw(wide, 3, column, "%d", column);
        wide->flags |= c.flags;
        TDmove(wide, 3, c.column);
        EXPECT_EQ(refresh(wide), 0) << c.column;
        EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{3, c.shown_at})) << c.column;
        EXPECT_EQ(ZRcurscr->begin_column, c.shown_at - c.column) << c.column;
        // Back to the left edge.
        TDmove(wide, 3, 0);
        refresh(wide);
        EXPECT_EQ(ZRcurscr->begin_column, 0) << c.column;
        EXPECT_EQ(oracle().row(3).substr(0, 6), "0     ");
    }
}

TEST_F(Refresh, TheMessageLineNeverMovesTheView)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    TDmove(form, 40, 0);
    refresh(form);
    const int32_t view = ZRcurscr->begin_row;
    ASSERT_LT(view, 0);
    for (const char *text : {"first", "a second, longer message", ""}) {
        fresh();
        EXPECT_EQ(TDwinmsg(text), 0);
        EXPECT_EQ(differences(), "");
        EXPECT_EQ(ZRcurscr->begin_row, view) << text;
        EXPECT_EQ(oracle().row(23).substr(0, std::strlen(text) + 1), std::string(text) + " ") << text;
        EXPECT_EQ(count_of(fresh(), "\n"), 0u) << text;
    }
    // The form's cursor is where it was left on the terminal.
    refresh(form);
    EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{40 + view, 0}));
}

TEST_F(Refresh, TheScreenImagesClearSendsTheClearAlone)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *box = window(5, 20, 2, 2);
    ASSERT_NE(box, nullptr);
    TDbox(box, '|', '-', '+');
    refresh(box);
    fresh();
    const int32_t sends = flushes();
    EXPECT_EQ(TDclear(ZRcurscr), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(fresh(), esc("[H") + esc("[2J"));
    EXPECT_EQ(flushes(), sends + 1);
    EXPECT_EQ(oracle().screen(), std::string(24, '\n'));
    int32_t images = 0;
    TE_IMAGE_FOR_TEST image{};
    while (TEimageForTest(images, &image) != 0)
        ++images;
    ASSERT_EQ(TEimageForTest(images - 1, &image), 1);
    for (int32_t row = 0; row < image.lines; ++row)
        EXPECT_EQ(image.changes[row], 0) << row;

    // A refresh of the screen image itself sets the modes again and
    // repaints it whole.
    TDmvstrwadd(box, 1, 1, const_cast<char *>("again"));
    refresh(box);
    fresh();
    refresh(ZRcurscr);
    const std::string repaint = fresh();
    EXPECT_EQ(repaint.substr(0, 4 + 1), esc("[0m") + "\x0f");   // ea, le, ...
    EXPECT_NE(repaint.find("again"), std::string::npos);
}

// The forms layer's requests: up and down bring the current window's rows
// into view by scrolling, TDutil sets the view and repaints keeping the
// message line; the forms editor's requests over its one window.
TEST_F(Refresh, ViewScrollRequestsShowTheCurrentWindow)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDwinmsg("message");
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    form->leave = 1;
    refresh(form);
    TDWINDOW *current = keep(TDsubwin(form, 3, 20, 30, 10, nullptr));
    ASSERT_NE(current, nullptr);
    TDmove(current, 1, 4);
    EXPECT_EQ(TDscrlup(form, current), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_LT(ZRcurscr->begin_row, 0);
    EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{31 + ZRcurscr->begin_row, 14}));
    EXPECT_EQ(form->flags & TD_WIN_VIEW_SCROLL, 0u);
    EXPECT_EQ(TDscrlup(form, current), 0);   // in view already: nothing
    TDWINDOW *top = keep(TDsubwin(form, 3, 20, 0, 10, nullptr));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TDscrldn(form, top), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(ZRcurscr->begin_row, 0);
    EXPECT_EQ(oracle().row(0).substr(0, 6), label(0));

    EXPECT_EQ(TDutil(form, current, -20, 0), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(oracle().row(0).substr(0, 6), label(20));
    EXPECT_EQ(oracle().row(23).substr(0, 8), "message ");
    EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{11, 14}));

    // The forms editor: down to a row below the screen and back up.
    TDclear(ZRcurscr);
    form->leave = 0;
    TDmove(form, 0, 0);
    refresh(form);
    EXPECT_EQ(TDupvfsl(form, 40), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(form->cursor_row, 40);
    EXPECT_EQ(oracle().cursor().row, 40 + ZRcurscr->begin_row);
    EXPECT_EQ(TDupvfsl(form, 40), 0);   // unchanged: nothing
    EXPECT_EQ(TDdnvfsl(form), 0);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(ZRcurscr->begin_row, 0);
}

// The forms editor's sideways requests over a window wider than the screen:
// right a screen less two columns at a time, never past the limit (or
// stopping just past it), then back left to the start.
TEST_F(Refresh, SidewaysRequestsOfTheFormsEditorPageThroughAWideWindow)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDwinmsg("wide");
    TDWINDOW *wide = window(10, 200, 0, 0);
    ASSERT_NE(wide, nullptr);
    for (int32_t column = 0; column < 200; column += 10)
        TDmvwprintw(wide, 2, column, "%d", column);
    TDmove(wide, 2, 10);
    refresh(wide);
    struct Step {
        int32_t result, cursor_column, view_column;
    };
    // Each page puts the cursor on the screen's last column.
    for (const Step &step : {Step{1, 158, -79}, Step{1, 199, -120}, Step{1, 199, -120}}) {
        EXPECT_EQ(TDltvfsl(wide, 199, 0), step.result);
        EXPECT_EQ(differences(), "");
        EXPECT_EQ(wide->cursor_column, step.cursor_column);
        EXPECT_EQ(ZRcurscr->begin_column, step.view_column);
        EXPECT_EQ(oracle().cursor(), (ScreenOracle::Position{2, step.cursor_column + step.view_column}));
        EXPECT_EQ(oracle().row(23).substr(0, 5), "wide ");
    }
    EXPECT_EQ(oracle().row(2).substr(0, 3), "120");
    EXPECT_EQ(TDltvfsl(wide, 199, 1), 0);   // stops just past the limit
    EXPECT_EQ(wide->cursor_column, 200);
    EXPECT_EQ(ZRcurscr->begin_column, -120);

    // Back: the column left of the screen comes to its left edge, then the start.
    for (const Step &step : {Step{0, 41, -41}, Step{0, 0, 0}}) {
        EXPECT_EQ(TDrtvfsl(wide), step.result);
        EXPECT_EQ(differences(), "");
        EXPECT_EQ(wide->cursor_column, step.cursor_column);
        EXPECT_EQ(ZRcurscr->begin_column, step.view_column);
    }
    EXPECT_EQ(oracle().row(2).substr(0, 3), "0  ");
    EXPECT_EQ(oracle().row(23).substr(0, 5), "wide ");
    fresh();
    EXPECT_EQ(TDrtvfsl(wide), 0);   // at the start: nothing
    EXPECT_EQ(fresh(), "");
}

// A window scrolls its own rows, a blank row coming in, its cursor
// following; one that may not scroll refuses.
TEST_F(Refresh, AWindowScrollsItsRowsUpAndDown)
{
    TDWINDOW *lines = keep(TDnewwin(3, 4, 0, 0));
    ASSERT_NE(lines, nullptr);
    lines->scroll = 1;
    TDmvstrwadd(lines, 0, 0, const_cast<char *>("aaaa"));
    TDmvstrwadd(lines, 1, 0, const_cast<char *>("bbbb"));
    TDmvstrwadd(lines, 2, 0, const_cast<char *>("cccc"));
    lines->attributes[2][1] = TD_ATTR_REVERSE;
    TDmove(lines, 1, 2);
    EXPECT_EQ(TDscroll(lines), 0);
    EXPECT_EQ(screen_test::rows_of(lines), (std::vector<std::string>{"bbbb", "cccc", "    "}));
    EXPECT_EQ(lines->attributes[1][1], TD_ATTR_REVERSE);
    EXPECT_EQ(lines->attributes[2][1], 0);
    EXPECT_EQ(lines->cursor_row, 0);
    EXPECT_EQ(TDrscroll(lines), 0);
    EXPECT_EQ(TDrscroll(lines), 0);
    EXPECT_EQ(screen_test::rows_of(lines), (std::vector<std::string>{"    ", "    ", "bbbb"}));
    EXPECT_EQ(lines->cursor_row, 2);
    lines->scroll = 0;
    EXPECT_EQ(TDscroll(lines), 1);
    EXPECT_EQ(TDrscroll(lines), 1);
    EXPECT_EQ(screen_test::rows_of(lines)[2], "bbbb");
}

// Refreshes inside a refresh (a view shift's repaint) add to its output,
// written at its end: before that the output goes out only when the buffer
// fills; a refresh whose scroll is refused (no sr) still writes what it had
// and leaves the view where it was.
TEST_F(Refresh, NestedRefreshesWriteOnceAndAFailedOneStillWrites)
{
    ASSERT_TRUE(open("zr-xterm"));
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    refresh(form);
    int32_t sends = flushes();
    const auto before = static_cast<int32_t>(sent().size());
    TDmove(form, 50, 0);
    EXPECT_EQ(refresh(form), 0);
    std::vector<int32_t> points(static_cast<std::size_t>(flushes()));
    TEflushPointsForTest(points.data(), flushes());
    ASSERT_GT(flushes(), sends);
    for (int32_t i = sends, from = before; i < flushes() - 1; from = points[static_cast<std::size_t>(i)], ++i)
        EXPECT_GE(points[static_cast<std::size_t>(i)] - from, TD_OUTPUT_SIZE - TD_OUTPUT_RESERVE) << i;
    EXPECT_EQ(points.back(), static_cast<int32_t>(sent().size()));
    TDendwin();

    ASSERT_TRUE(open("zr-nosr", true));
    form = tall_form(60);
    ASSERT_NE(form, nullptr);
    TDmove(form, 40, 0);
    refresh(form);
    const int32_t view = ZRcurscr->begin_row;
    ASSERT_EQ(view, -29);
    fresh();
    sends = flushes();
    TDmove(form, 27, 5);   // two rows above the screen
    EXPECT_EQ(refresh(form), 1);
    EXPECT_EQ(flushes(), sends + 1);
    const std::string bytes = fresh();
    // The region was set, and the whole screen scrolls again.
    ASSERT_NE(bytes.find(esc("[1;23r")), std::string::npos);
    EXPECT_GT(bytes.rfind(esc("[1;24r")), bytes.rfind(esc("[1;23r")));
    EXPECT_EQ(ZRcurscr->begin_row, view);
}

TEST_F(Refresh, TwoWidthTerminalsSwitchTheirColumnMode)
{
    ASSERT_TRUE(set_up("zr-wide"));
    EXPECT_EQ(ZRCOLS, 80);
    std::size_t mark = sent().size();
    EXPECT_EQ(ZRTDscSizeChg(1), 1);
    EXPECT_EQ(sent_since(mark), esc("[?3h") + esc("[H") + esc("[J"));
    EXPECT_EQ(ZRCOLS, 132);
    EXPECT_EQ(ZRcurscr->columns, 132);
    EXPECT_EQ(ZRstdmsg->columns, 131);
    EXPECT_EQ(ZRTDiswide, 1);
    mark = sent().size();
    EXPECT_EQ(ZRTDscSizeChg(1), 0);
    EXPECT_EQ(sent_since(mark), "");
    TDendwin();
    EXPECT_EQ(sent_since(mark).find(esc("[?3l")) != std::string::npos, true);

    ZRLINES = ZRCOLS = 0;
    ASSERT_TRUE(set_up("zr-xterm", false));
    EXPECT_EQ(ZRTDscSizeChg(1), 0);
    EXPECT_EQ(ZRCOLS, 80);
}

// On a terminal that keeps attributes per cell (xs), a plain character
// written where a reverse run begins would take the run's attribute: the
// rest of the line is cleared first, and what the clear wiped right of a
// narrow window goes out again from the copy of the screen kept before.
TEST_F(Refresh, OnAnAttributePerCellTerminalALineClearGoesFirstAndIsRepaired)
{
    ASSERT_TRUE(set_up("zr-xs"));
    TDWINDOW *form = keep(TDnewwin(24, 80, 0, 0));
    ASSERT_NE(form, nullptr);
    TDmvstrwadd(form, 5, 10, const_cast<char *>("BBBB"));
    TDmvstrwadd(form, 5, 20, const_cast<char *>("cccc"));
    for (int32_t column = 10; column < 14; ++column)
        form->attributes[5][column] = TD_ATTR_REVERSE;
    TDtouchwin(form);
    TDmove(form, 0, 0);
    ASSERT_EQ(TDrefresh(form), 0);
    TDWINDOW *narrow = keep(TDsubwin(form, 1, 8, 5, 8, nullptr));
    ASSERT_NE(narrow, nullptr);
    TDmvstrwadd(narrow, 0, 2, const_cast<char *>("x"));
    narrow->attributes[0][2] = 0;
    const std::size_t mark = sent().size();
    EXPECT_EQ(TDrefresh(narrow), 0);
    const std::string bytes = sent_since(mark);
    const std::size_t clear = bytes.find(esc("[K"));
    ASSERT_NE(clear, std::string::npos) << testing::PrintToString(bytes);
    EXPECT_EQ(bytes.find('x'), clear + 3);
    EXPECT_NE(bytes.find("cccc", clear), std::string::npos) << testing::PrintToString(bytes);
    EXPECT_EQ(std::string(ZRcurscr->text[5], 24), std::string(10, ' ') + "x" + std::string(9, ' ') + "cccc");
    EXPECT_EQ(ZRcurscr->attributes[5][10], 0);
}

// Windows whose position or cursor lie anywhere: the refresh writes what
// lies on the screen and nothing else.
TEST_F(Refresh, WindowsAnywhereWriteOnlyWhatLiesOnTheScreen)
{
    struct Case {
        int32_t begin_row, begin_column, cursor_row, cursor_column;
        bool moves;
    };
    const Case cases[] = {
        {-50, -50, 0, 0, true},        {1000, 1000, 2, 2, true},     {20, 70, 3, 3, true},
        {-3, 75, 1, 8, true},          {2, 2, -1000000, 1000000, true},
        {INT32_MAX / 2, INT32_MIN / 2, INT32_MAX, INT32_MIN, true},
        {-50, -50, 0, 0, false},       {22, 70, 1, 9, false},       {23, 0, 0, 0, false},
        {INT32_MIN / 2, INT32_MAX / 2, INT32_MIN, INT32_MAX, false},
    };
    for (const char *type : {"zr-xterm", "zr-vt100"}) {
        ASSERT_TRUE(open(type));
        for (const Case &c : cases) {
            TDWINDOW *odd = window(4, 10, 0, 0);
            ASSERT_NE(odd, nullptr);
            for (int32_t row = 0; row < 4; ++row)
                TDmvstrwadd(odd, row, 0, const_cast<char *>("0123456789"));
            TDsetattr(odd, TD_DISP_REVERSE);
            TDtouchwin(odd);
            odd->begin_row = c.begin_row;
            odd->begin_column = c.begin_column;
            odd->cursor_row = c.cursor_row;
            odd->cursor_column = c.cursor_column;
            odd->viewport_relative = c.moves ? 1 : 0;
            TDrefresh(odd);
            EXPECT_EQ(differences(), "") << type << " at " << c.begin_row << "," << c.begin_column;
            // The next case starts from a clear screen and no view.
            TDclear(ZRcurscr);
            EXPECT_EQ(differences(), "");
        }
        TDendwin();
    }
}

}  // namespace
