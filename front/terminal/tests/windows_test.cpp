// Window records: creation and the flags the screen position gives,
// sub-windows over their parent's cells, deletion, row memory and its
// failures, growing windows, the scratch window, the form window set, the
// cursor moves, clearing, attributes and copying back out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terminal/tests/window_fixture.h"

namespace {

using window_test::flags_of;
using window_test::ranges_of;
using window_test::Rows;
using window_test::text_of;
using window_test::untagged_blocks;
using window_test::WindowTest;

// Calls the window functions on small windows and compares the fields, text, attributes, cell
// flags and change ranges they leave with worked-out values. Windows come from the fixture's make
// and holding, or from keep when a function under test returns the record; a test that deletes
// such a window itself takes it back with forget. Deletion runs from sub-windows to the window
// whose cells they point into. Tests of failure arm the allocator to refuse numbered requests,
// disarm it, and compare the count of untagged blocks with the one taken before the call.
class Windows : public WindowTest {};
INSTANTIATE_ROW_LAYOUTS(Windows);

// The size and place asked for, then the size, flags and clear field the made window must have. A
// zero size asks for what is left of the screen from the given place.
struct NewWindowCase {
    int32_t lines, columns, begin_row, begin_column;
    int32_t made_lines, made_columns;
    uint32_t flags;
    int32_t clear;
};

TEST_P(Windows, SizeAndFlagsComeFromThePlaceOnTheScreen)
{
    // The screen is 24 rows by 80 columns, so 0 by 0 at row 2, column 5 gives 24 - 2 = 22 lines
    // and 80 - 5 = 75 columns. The bottom-line flag needs the right edge as well: 5 by 10 at row
    // 19, column 3 reaches row 24 but ends at column 13, so it gets no flag. In these cases clear
    // is 1 just where the window is full screen.
    const NewWindowCase cases[] = {
        {0, 0, 2, 5, 22, 75, TD_WIN_RIGHT_EDGE | TD_WIN_BOTTOM_LINE, 0},
        {0, 0, 0, 0, 24, 80, TD_WIN_RIGHT_EDGE | TD_WIN_FULL_SCREEN | TD_WIN_BOTTOM_LINE, 1},
        {24, 80, 0, 0, 24, 80, TD_WIN_RIGHT_EDGE | TD_WIN_FULL_SCREEN | TD_WIN_BOTTOM_LINE, 1},
        {10, 0, 0, 0, 10, 80, TD_WIN_RIGHT_EDGE, 0},
        {4, 0, 20, 0, 4, 80, TD_WIN_RIGHT_EDGE | TD_WIN_BOTTOM_LINE, 0},
        {5, 10, 19, 3, 5, 10, 0, 0},   // at the bottom, but not at the right edge
        {1, 1, 30, 90, 1, 1, 0, 0},    // beyond the screen
    };
    for (const NewWindowCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.columns << " at " << c.begin_row << ","
                                        << c.begin_column);
        TDWINDOW *window = make(c.lines, c.columns, c.begin_row, c.begin_column);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->lines, c.made_lines);
        EXPECT_EQ(window->columns, c.made_columns);
        EXPECT_EQ(window->flags, c.flags);
        EXPECT_EQ(window->clear, c.clear);
        EXPECT_EQ(window->cursor_row, 0);
        EXPECT_EQ(window->cursor_column, 0);
        EXPECT_EQ(window->leave, 0);
        EXPECT_EQ(window->scroll, 0);
        EXPECT_EQ(window->viewport_relative, 1);
        EXPECT_EQ(window->parent, nullptr);
        // A new window is blank, has no cell flags and reports no changed row, which ranges_of
        // writes as "-".
        EXPECT_EQ(text_of(window), Rows(static_cast<std::size_t>(c.made_lines), std::string(static_cast<std::size_t>(c.made_columns), ' ')));
        EXPECT_EQ(flags_of(window), Rows(static_cast<std::size_t>(c.made_lines), std::string(static_cast<std::size_t>(c.made_columns), '0')));
        EXPECT_EQ(ranges_of(window), Rows(static_cast<std::size_t>(c.made_lines), "-"));
        EXPECT_EQ(ZRTDwin_attr(window), 0);
    }
}

TEST_P(Windows, ImpossibleSizesGiveNoWindow)
{
    // Counted before the refused calls, so that a record left behind by one of them shows as a
    // higher count at the end.
    const int32_t blocks = untagged_blocks();
    EXPECT_EQ(make(-1, 5), nullptr);
    EXPECT_EQ(make(3, -2), nullptr);
    EXPECT_EQ(make(0, 10, 24, 0), nullptr);   // no line left below row 24
    EXPECT_EQ(make(3, 0, 0, 80), nullptr);
    // TDmakenew does not read zero lines as the rest of the screen; it refuses them.
    EXPECT_EQ(TDmakenew(0, 4, 0, 0), nullptr);
    EXPECT_EQ(untagged_blocks(), blocks);
}

TEST_P(Windows, AFailedRequestOfTheRecordOrItsArraysLeavesNothing)
{
    // Request 1 is the window's record and request 2 its arrays. When the second fails, the record
    // already obtained has to be given back.
    for (const int32_t failing : {1, 2}) {
        SCOPED_TRACE(failing);
        const int32_t blocks = untagged_blocks();
        MEfailRequestForTest(failing);
        EXPECT_EQ(TDnewwin(4, 10, 0, 0), nullptr);
        MEfailRequestForTest(0);
        EXPECT_EQ(untagged_blocks(), blocks);
    }
}

TEST_P(Windows, AFailedRowOfThePerRowFallbackReleasesTheRowsItGot)
{
    const int32_t blocks = untagged_blocks();
    // Requests 1 and 2 are the record and its arrays. Failing request 3 switches to one block per
    // row, so requests 4 and 5 get two rows and request 6, the third row, fails. Those two rows,
    // the arrays and the record must all go back.
    const int32_t failing[] = {3, 6};   // the row block, then the third row's block
    MEfailRequestsForTest(failing, 2);
    EXPECT_EQ(TDnewwin(4, 10, 0, 0), nullptr);
    MEfailRequestsForTest(nullptr, 0);
    EXPECT_EQ(untagged_blocks(), blocks);
}

TEST_P(Windows, DeletingAWindowReleasesEverythingItHeld)
{
    const int32_t blocks = untagged_blocks();
    TDWINDOW *window = make(6, 30);
    ASSERT_NE(window, nullptr);
    TDWINDOW *sub = TDsubwin(window, 2, 5, 1, 1, nullptr);
    ASSERT_NE(sub, nullptr);
    // The sub-window goes first, because its row pointers lead into the parent's cells.
    EXPECT_EQ(TDdelwin(sub), 0);
    forget(window);
    EXPECT_EQ(TDdelwin(window), 0);
    EXPECT_EQ(untagged_blocks(), blocks);
    EXPECT_EQ(TDdelwin(nullptr), 1);
}

TEST_P(Windows, ASubWindowSharesItsParentsCells)
{
    TDWINDOW *parent = make(10, 20, 3, 4);
    ASSERT_NE(parent, nullptr);
    // The place of a sub-window is given in screen coordinates, not relative to the parent. Row 5
    // and column 6 are the parent's own row 5 - 3 = 2 and column 6 - 4 = 2. Zero sizes run to the
    // parent's end: 3 + 10 - 5 = 8 lines and 4 + 20 - 6 = 18 columns.
    TDWINDOW *sub = keep(TDsubwin(parent, 0, 0, 5, 6, nullptr));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->lines, 8);     // to the parent's last row, 12
    EXPECT_EQ(sub->columns, 18);  // to the parent's last column, 23
    EXPECT_EQ(sub->parent, parent);
    EXPECT_NE(sub->flags & TD_WIN_SUBWINDOW, 0u);
    // A sub-window has no row storage of its own, so deleting it must leave the cells to the
    // parent.
    EXPECT_EQ(sub->storage[0], nullptr);

    char text[] = "shared";
    // Row 1, column 3 of the sub-window is row 1 + 2 = 3, column 3 + 2 = 5 of the parent.
    // TDaddhdlr marks changes just in the window it was given, so the six letters give the
    // sub-window the range 3-8 while the parent, whose cells did change, reports none.
    ASSERT_EQ(TDmvstrwadd(sub, 1, 3, text), 0);
    EXPECT_EQ(std::string(parent->text[3] + 5, 6), "shared");
    sub->attributes[1][3] = TD_ATTR_BOLD;
    EXPECT_EQ(parent->attributes[3][5], TD_ATTR_BOLD);
    EXPECT_EQ(ranges_of(parent)[3], "-");   // the change is the sub-window's
    EXPECT_EQ(ranges_of(sub)[1], "3-8");
}

struct RefusedSubWindow {
    const char *why;
    int32_t lines, columns, begin_row, begin_column;
};

TEST_P(Windows, ASubWindowThatWouldLeaveItsParentIsRefused)
{
    TDWINDOW *parent = make(10, 20, 3, 4);
    ASSERT_NE(parent, nullptr);
    // The parent covers screen rows 3 to 12 and columns 4 to 23. Nine lines from row 5 would end
    // at row 13, and 18 columns from column 7 at column 24, each one too far. A zero size starting
    // at row 13 or column 24 leaves nothing to take, so it is refused too.
    const RefusedSubWindow cases[] = {
        {"above", 2, 2, 2, 5},       {"left", 2, 2, 4, 3},        {"below", 9, 2, 5, 5},
        {"right", 2, 18, 5, 7},      {"negative lines", -1, 2, 5, 5}, {"negative columns", 2, -1, 5, 5},
        {"no row left", 0, 2, 13, 5}, {"no column left", 2, 0, 5, 24},
    };
    for (const RefusedSubWindow &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TDsubwin(parent, c.lines, c.columns, c.begin_row, c.begin_column, nullptr), nullptr);
    }
    EXPECT_EQ(TDsubwin(nullptr, 1, 1, 0, 0, nullptr), nullptr);
}

TEST_P(Windows, AReusedRecordTakesTheNewPlaceWithinItsRoom)
{
    TDWINDOW *form = nullptr;
    TDWINDOW *current = nullptr;
    TDWINDOW *utility = nullptr;
    // Must be set before TDonewin, since the form window takes its origin_row from it.
    ZRTDflu_firstlineused = 2;
    ASSERT_EQ(TDonewin(&form, &current, &utility, 6, 30), 0);
    EXPECT_EQ(form->leave, 1);
    EXPECT_EQ(form->clear, 0);
    EXPECT_EQ(form->origin_row, 2);
    for (TDWINDOW *part : {current, utility}) {
        EXPECT_EQ(part->parent, form);
        // The mask picks three flags, so the right-edge flag may have either value here.
        EXPECT_EQ(part->flags & (TD_WIN_SUBWINDOW | TD_WIN_FULL_SCREEN | TD_WIN_BOTTOM_LINE),
                  uint32_t{TD_WIN_SUBWINDOW});
        EXPECT_EQ(part->text[0], nullptr);   // no row memory of its own
    }

    // Leftovers from earlier use, so that the checks below show the cursor and change ranges being
    // reset when the record is reused.
    current->cursor_row = 1;
    current->first_changed[0] = 3;
    // With a record given, TDsubwin refills and returns it instead of making another. The form
    // window starts at row 0, so row 1 of the part is the form's row 3 + 1 = 4, starting at column
    // 5.
    ASSERT_EQ(TDsubwin(form, 2, 10, 3, 5, current), current);
    EXPECT_EQ(current->lines, 2);
    EXPECT_EQ(current->columns, 10);
    EXPECT_EQ(current->begin_row, 3);
    EXPECT_EQ(current->cursor_row, 0);
    EXPECT_EQ(current->first_changed[0], -1);
    EXPECT_EQ(current->text[1], form->text[4] + 5);

    // A record made for two rows has arrays for two rows, which limits what it can be reused for.
    TDWINDOW *small = keep(TDsubwin(form, 2, 2, 0, 0, nullptr));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(TDsubwin(form, 3, 2, 0, 0, small), nullptr);   // room for two rows only
    TDWINDOW *owner = make(2, 2);
    EXPECT_EQ(TDsubwin(form, 2, 2, 0, 0, owner), nullptr);  // it owns rows of its own

    // The parts are deleted before the form window, whose cells they share.
    TDdelwin(small);
    forget(small);
    TDdelwin(utility);
    TDdelwin(current);
    TDdelwin(form);
}

TEST_P(Windows, AFormWindowSetThatCannotBeMadeLeavesNothing)
{
    // Requests: the form window's record, arrays and row block (when that
    // fails, one block per row), then each record with its arrays.
    for (int32_t failing = 1; failing <= 8; ++failing) {
        SCOPED_TRACE(failing);
        const int32_t blocks = untagged_blocks();
        // A value that is neither null nor a real window, so the null checks after a failure prove
        // that TDonewin wrote to the three pointers.
        TDWINDOW *form = reinterpret_cast<TDWINDOW *>(1);
        TDWINDOW *current = form;
        TDWINDOW *utility = form;
        MEfailRequestForTest(failing);
        const int32_t result = TDonewin(&form, &current, &utility, 3, 8);
        MEfailRequestForTest(0);
        // Two of the eight rounds succeed. Failing request 3, the row block, is made good by one
        // block per row. Request 8 is not reached: three requests for the form window and two for
        // each of the two parts make seven.
        if (failing == 3 || failing == 8) {
            ASSERT_EQ(result, 0);
            TDdelwin(utility);
            TDdelwin(current);
            TDdelwin(form);
            EXPECT_EQ(untagged_blocks(), blocks);
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(current, nullptr);
        EXPECT_EQ(utility, nullptr);
        EXPECT_EQ(untagged_blocks(), blocks);
    }
}

TEST_P(Windows, ExtendingKeepsRowsAndChangeRanges)
{
    TDWINDOW *window = holding({"abcde", "fghij"});
    ASSERT_NE(window, nullptr);
    // A range set by hand on the second row, to show that extending carries existing ranges over
    // while the added rows start unchanged.
    window->first_changed[1] = 1;
    window->last_changed[1] = 3;
    // Asking for no more rows succeeds and returns the window as it is.
    EXPECT_EQ(TDextend(window, 0), window);
    EXPECT_EQ(window->lines, 2);
    ASSERT_EQ(TDextend(window, 2), window);
    EXPECT_EQ(window->lines, 4);
    EXPECT_EQ(text_of(window), (Rows{"abcde", "fghij", "     ", "     "}));
    EXPECT_EQ(ranges_of(window), (Rows{"-", "1-3", "-", "-"}));
    // Nine bytes from the start of row 2 fill it with "klmno" and leave "pqrs" in row 3, so both
    // added rows take text. The add succeeds because the cursor stops on the last cell; a tenth
    // byte would need a row below, and TDaddhdlr would return 1.
    char more[] = "klmnopqrs";
    window->cursor_row = 2;
    EXPECT_EQ(TDaddstr(window, more), 0);
    EXPECT_EQ(text_of(window)[3], "pqrs ");

    // Without memory for the new arrays, or for the new rows at all, the
    // window stays as it was.
    const int32_t blocks = untagged_blocks();
    // Failing request 1 refuses the new arrays. Failing 2 and 3 refuses the block for the new row
    // and then the single-row fallback. In both cases the old rows, their ranges and the line
    // count must survive, so nothing may be swapped in before the last request has succeeded.
    for (const std::vector<int32_t> &failing : {std::vector<int32_t>{1}, std::vector<int32_t>{2, 3}}) {
        MEfailRequestsForTest(failing.data(), static_cast<int32_t>(failing.size()));
        EXPECT_EQ(TDextend(window, 1), nullptr);
        MEfailRequestsForTest(nullptr, 0);
        EXPECT_EQ(window->lines, 4);
        EXPECT_EQ(text_of(window)[1], "fghij");
        EXPECT_EQ(ranges_of(window)[1], "1-3");
        EXPECT_EQ(untagged_blocks(), blocks);
    }

    // A sub-window cannot be extended, even by one row.
    TDWINDOW *sub = keep(TDsubwin(window, 1, 1, 0, 0, nullptr));
    EXPECT_EQ(TDextend(sub, 1), nullptr);
    EXPECT_EQ(TDextend(nullptr, 1), nullptr);
}

TEST_P(Windows, SextendGivesRowsForTheCallerToPoint)
{
    TDWINDOW *window = holding({"abc", "def"});
    ASSERT_NE(window, nullptr);
    window->first_changed[0] = 0;
    window->last_changed[0] = 2;
    // Unlike TDextend, this drops the change ranges of the existing rows and adds a row without
    // cells.
    ASSERT_EQ(TDsextend(window, 1), window);
    EXPECT_EQ(window->lines, 3);
    EXPECT_EQ(ranges_of(window), (Rows{"-", "-", "-"}));
    EXPECT_EQ(window->text[2], nullptr);
    // The caller has to point text, attributes and cell flags of the new row before it is used.
    // Here row 2 is made to share the cells of row 0, so it reads "abc" as well.
    window->text[2] = window->text[0];
    window->attributes[2] = window->attributes[0];
    window->cell_flags[2] = window->cell_flags[0];
    EXPECT_EQ(text_of(window), (Rows{"abc", "def", "abc"}));
    EXPECT_EQ(TDsextend(window, 0), window);
    EXPECT_EQ(TDsextend(nullptr, 2), nullptr);
}

TEST_P(Windows, TheScratchWindowOnlyGrows)
{
    TDWINDOW *scratch = TDtmpwin(nullptr, 12, 80);
    ASSERT_NE(scratch, nullptr);
    // A smaller request changes the lines and columns but keeps the room made for 12 by 80, so the
    // next call can go back to that size in the same record.
    EXPECT_EQ(TDtmpwin(scratch, 10, 40), scratch);
    EXPECT_EQ(scratch->lines, 10);
    EXPECT_EQ(scratch->columns, 40);
    EXPECT_EQ(TDtmpwin(scratch, 12, 80), scratch);   // still within what was made
    EXPECT_EQ(scratch->lines, 12);
    EXPECT_EQ(TDtmpwin(scratch, 0, 5), scratch);     // nothing asked

    TDWINDOW *other = make(20, 90);
    ASSERT_NE(other, nullptr);
    // Released from the fixture beforehand, because TDtmpwin disposes of a record that is not its
    // scratch window.
    forget(other);
    TDWINDOW *made = TDtmpwin(other, 5, 5);   // not the scratch window: replaced
    ASSERT_NE(made, nullptr);
    // The earlier scratch window is not deleted when another record is replaced, so the test still
    // has to do it.
    TDdelwin(scratch);

    // From here just the returned pointer is used, since growing may give a different record.
    TDWINDOW *bigger = TDtmpwin(made, 13, 80);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(bigger->lines, 13);
    EXPECT_EQ(TDtmpwin(bigger, 13, 80), bigger);
    TDdelwin(bigger);
}

struct MoveCase {
    const char *what;
    bool right_to_left;
    int32_t row, column;   // asked
    int32_t result;
    int32_t cursor_row, cursor_column;
};

TEST_P(Windows, MovesWrapAtRowEndsByTheWritingDirection)
{
    TDWINDOW *window = make(3, 5);
    ASSERT_NE(window, nullptr);
    // Left to right, column 5 of a five-column row means column 0 of the next row, and column -1
    // the last column of the row above. Right to left the rows go the other way: column 5 leads to
    // the row above and column -1 to the row below. A move that would leave the window returns 1.
    const MoveCase cases[] = {
        {"inside", false, 2, 4, 0, 2, 4},
        {"past the end", false, 1, 5, 0, 2, 0},
        {"before the start", false, 1, -1, 0, 0, 4},
        {"past the last row's end", false, 2, 5, 1, 1, 1},
        {"before the first row", false, 0, -1, 1, 1, 1},
        {"below", false, 3, 0, 1, 1, 1},
        {"right to left, past the end", true, 1, 5, 0, 0, 0},
        {"right to left, before the start", true, 1, -1, 0, 2, 4},
        {"right to left, past the first row's end", true, 0, 7, 1, 1, 1},
        {"right to left, before the last row's start", true, 2, -1, 1, 1, 1},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from 1,1, so a refused move can be recognised by the cursor still being
        // there.
        window->cursor_row = 1;
        window->cursor_column = 1;
        const int32_t result = c.right_to_left ? TDrmove(window, c.row, c.column) : TDmove(window, c.row, c.column);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(window->cursor_row, c.cursor_row);
        EXPECT_EQ(window->cursor_column, c.cursor_column);
    }
}

struct CursorCase {
    const char *what;
    // Direction 1 is up, 2 down, 3 left and 4 right; n is the number of rows or characters to
    // move.
    int32_t direction, n, right_to_left;
    int32_t row, column;   // from
    int32_t result;
    int32_t cursor_row, cursor_column;
};

TEST_P(Windows, CursorMovesByRowsAndCharacters)
{
    TDWINDOW *window = make(3, 6);
    ASSERT_NE(window, nullptr);
    // Moves by characters cross row ends: left from 1,0 lands on 0,5, or on 2,5 when writing right
    // to left, where the preceding row on screen is the later text. A move that does not fit is
    // refused whole: nine to the right from 2,4 leaves the cursor at 2,4 rather than at the last
    // cell.
    const CursorCase cases[] = {
        {"up from the first row", 1, 1, 0, 0, 2, 1, 0, 2},
        {"up", 1, 2, 0, 2, 3, 0, 0, 3},
        {"down past the last row", 2, 3, 0, 1, 0, 1, 1, 0},
        {"down", 2, 1, 0, 1, 5, 0, 2, 5},
        {"left", 3, 2, 0, 1, 4, 0, 1, 2},
        {"left over the row start", 3, 1, 0, 1, 0, 0, 0, 5},
        {"left over the start of the window", 3, 1, 0, 0, 0, 1, 0, 0},
        {"left, right to left, over the row start", 3, 1, 1, 1, 0, 0, 2, 5},
        {"right", 4, 2, 0, 0, 1, 0, 0, 3},
        {"right over the row end", 4, 1, 0, 0, 5, 0, 1, 0},
        {"right, right to left, over the row end", 4, 1, 1, 1, 5, 0, 0, 0},
        {"right beyond the window", 4, 9, 0, 2, 4, 1, 2, 4},
        {"no such direction", 5, 1, 0, 1, 1, 1, 1, 1},
    };
    for (const CursorCase &c : cases) {
        SCOPED_TRACE(c.what);
        window->cursor_row = c.row;
        window->cursor_column = c.column;
        EXPECT_EQ(TDmvcrsr(c.direction, window, c.n, c.right_to_left), c.result);
        EXPECT_EQ(window->cursor_row, c.cursor_row);
        EXPECT_EQ(window->cursor_column, c.cursor_column);
    }
}

struct EraseCase {
    int32_t columns;
    bool flags_kept;
};

TEST_P(Windows, ErasingWideRowsKeepsTheirCellFlags)
{
    // The same contents at two widths: at 40 columns TDerase leaves the cell flags as they were,
    // at 20 it clears them.
    for (const EraseCase c : {EraseCase{40, true}, EraseCase{20, false}}) {
        SCOPED_TRACE(c.columns);
        const std::string blank(static_cast<std::size_t>(c.columns), ' ');
        std::string pads(static_cast<std::size_t>(c.columns), '0');
        pads.back() = '1';
        std::string shown = blank;
        shown.replace(3, 4, "text");
        TDWINDOW *window = holding({blank, shown}, {pads, pads}, 1, 5);
        ASSERT_NE(window, nullptr);
        window->attributes[1][4] = TD_ATTR_REVERSE;

        ASSERT_EQ(TDerase(window), 0);
        EXPECT_EQ(text_of(window), (Rows{blank, blank}));
        const std::string cleared(static_cast<std::size_t>(c.columns), '0');
        EXPECT_EQ(flags_of(window), c.flags_kept ? (Rows{pads, pads}) : (Rows{cleared, cleared}));
        EXPECT_EQ(window->attributes[1][4], 0);
        // Both rows are marked from end to end, even the first, whose text was blank already.
        const std::string whole = "0-" + std::to_string(c.columns - 1);
        EXPECT_EQ(ranges_of(window), (Rows{whole, whole}));
        EXPECT_EQ(window->cursor_row, 0);
        EXPECT_EQ(window->cursor_column, 0);
    }
}

TEST_P(Windows, ErasingCharactersKeepsAttributesAndErasingAttributesMarksNothing)
{
    TDWINDOW *window = holding({"ab", "cd"}, {}, 1, 1);
    ASSERT_NE(window, nullptr);
    window->attributes[0][1] = TD_ATTR_BLINK;
    ASSERT_EQ(TDerschars(window), 0);
    EXPECT_EQ(text_of(window), (Rows{"  ", "  "}));
    EXPECT_EQ(window->attributes[0][1], TD_ATTR_BLINK);
    // Takes away the marks left so far, so the empty ranges after TDersda show that erasing
    // attributes adds none.
    window_test::unchange(window);
    ASSERT_EQ(TDersda(window), 0);
    EXPECT_EQ(window->attributes[0][1], 0);
    EXPECT_EQ(ranges_of(window), (Rows{"-", "-"}));
    ASSERT_EQ(TDtouchwin(window), 0);
    EXPECT_EQ(ranges_of(window), (Rows{"0-1", "0-1"}));
}

TEST_P(Windows, ClearingToTheRowEndMarksOnlyCellsThatShowedSomething)
{
    // Clearing from column 1 finds "b" there and "e" in column 4, so the range is 1-4. The blanks
    // between lie inside it although they do not change.
    TDWINDOW *window = holding({"ab  e", "fghij", "k l  "}, {"00001", "00000", "00000"}, 0, 1);
    ASSERT_NE(window, nullptr);
    window->attributes[0][1] = TD_ATTR_BOLD;
    ASSERT_EQ(TDclreol(window), 0);
    EXPECT_EQ(text_of(window)[0], "a    ");
    EXPECT_EQ(flags_of(window)[0], "00000");
    EXPECT_EQ(window->attributes[0][1], TD_ATTR_BOLD);   // attributes stay
    EXPECT_EQ(ranges_of(window)[0], "1-4");

    window->cursor_row = 1;
    window->cursor_column = 2;
    // The right-to-left form clears from the cursor back to column 0, so columns 0 to 2 go and
    // "ij" stays.
    ASSERT_EQ(TDrclreol(window), 0);
    EXPECT_EQ(text_of(window)[1], "   ij");
    EXPECT_EQ(ranges_of(window)[1], "0-2");

    window->cursor_row = 2;
    window->cursor_column = 3;
    ASSERT_EQ(TDclreol(window), 0);   // all blank already
    EXPECT_EQ(ranges_of(window)[2], "-");
}

TEST_P(Windows, ClearingToTheBottomEndsAtTheWindowsStart)
{
    for (const int32_t right_to_left : {0, 1}) {
        SCOPED_TRACE(right_to_left);
        // The cursor stands in the middle row at column 2. Left to right this clears columns 2 and
        // 3 of that row, right to left columns 2 down to 0, and either way the whole row below.
        TDWINDOW *window = holding({"abcd", "efgh", "ijkl"}, {}, 1, 2);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(TDclrbot(window, right_to_left), 0);
        EXPECT_EQ(text_of(window), right_to_left != 0 ? (Rows{"abcd", "   h", "    "}) : (Rows{"abcd", "ef  ", "    "}));
        // The cursor does not return to 1,2. It goes to the first cell of the writing direction,
        // which is column 0 or column 3 of the top row.
        EXPECT_EQ(window->cursor_row, 0);
        EXPECT_EQ(window->cursor_column, right_to_left != 0 ? 3 : 0);
    }
}

struct AttributeCase {
    const char *capabilities;   // letters of r(everse), b(link), u(nderline), o (bold), y (colour)
    int32_t flags;
    unsigned char attribute;
};

TEST_P(Windows, DisplayFlagsBecomeWhatTheTerminalCanShow)
{
    // A display flag whose capability is absent is dropped: with "o" alone, reverse and bold give
    // bold. Colour flags work the same way through "y": 0x40000 becomes attribute 0x30 with it and
    // 0 without it. With 0x20000 and 0x400000 together the lower one decides, giving 0x20 and not
    // 0x70.
    const AttributeCase cases[] = {
        {"ro", TD_DISP_REVERSE | TD_DISP_BOLD, TD_ATTR_REVERSE | TD_ATTR_BOLD},
        {"o", TD_DISP_REVERSE | TD_DISP_BOLD, TD_ATTR_BOLD},
        {"rbuo", TD_DISP_BLINK | TD_DISP_UNDERLINE, TD_ATTR_BLINK | TD_ATTR_UNDERLINE},
        {"", TD_DISP_REVERSE | TD_DISP_BLINK | TD_DISP_UNDERLINE | TD_DISP_BOLD, 0},
        {"y", 0x40000, 0x30},
        {"", 0x40000, 0},
        {"ry", 0x400000 | 0x20000 | TD_DISP_REVERSE, 0x20 | TD_ATTR_REVERSE},   // lowest colour bit wins
        {"y", 0x400000, 0x70},
    };
    struct Capability {
        char letter;
        char **global;
    };
    const Capability known[] = {{'r', &ZRRV}, {'b', &ZRBL}, {'u', &ZRUS}, {'o', &ZRBO}, {'y', &ZRYA}};
    TDWINDOW *window = make(2, 3);
    ASSERT_NE(window, nullptr);
    for (const AttributeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.capabilities << " " << std::hex << c.flags);
        char empty[] = "";
        for (const Capability &capability : known)
            *capability.global = std::string(c.capabilities).find(capability.letter) != std::string::npos ? present_ : empty;
        // TDsetattr only adds bits, so the attributes of the preceding case have to be stored over
        // with 0 first.
        ASSERT_EQ(TDputattr(window, 0), 0);
        // A bit set beforehand tells the two calls apart: TDsetattr keeps it, TDputattr replaces
        // it.
        window->attributes[1][2] = TD_ATTR_LINE_DRAWING;
        ASSERT_EQ(TDsetattr(window, c.flags), 0);
        EXPECT_EQ(window->attributes[0][0], c.attribute);
        EXPECT_EQ(window->attributes[1][2], c.attribute | TD_ATTR_LINE_DRAWING);   // ORed in
        ASSERT_EQ(TDputattr(window, c.flags), 0);
        EXPECT_EQ(window->attributes[1][2], c.attribute);                          // stored
        EXPECT_EQ(window_test::ranges_of(window), (Rows{"-", "-"}));

        // The same flags, kept for later adds instead of put in cells. The colour part goes to
        // colorattr and the rest to dispattr, and together they must equal what the window got.
        TDsetdispattr(c.flags);
        EXPECT_EQ(dispattr | colorattr, c.attribute);
        EXPECT_EQ(colorattr & ~TD_ATTR_COLOR, 0);
        for (const Capability &capability : known)
            *capability.global = empty;
    }
    // The flag stays in the result with its attribute bits ORed in: 0x40000 | 0x30. Without a
    // colour flag the result is 0.
    EXPECT_EQ(TDcolor(0x40000), 0x40030);
    EXPECT_EQ(TDcolor(TD_DISP_BOLD), 0);
}

TEST_P(Windows, TheCursorCellTakesTheAddedAttributes)
{
    ZRRV = present_;
    ZRYA = present_;
    TDWINDOW *window = make(1, 4);
    ASSERT_NE(window, nullptr);
    window->cursor_column = 2;
    TDsetdispattr(TD_DISP_REVERSE | 0x10000);
    EXPECT_EQ(dispattr, TD_ATTR_REVERSE);
    EXPECT_EQ(colorattr, 0x10);
    // Both stored parts, reverse and colour 0x10, go into the cell under the cursor, here column
    // 2.
    ASSERT_EQ(TDadddispattr(window), 0);
    EXPECT_EQ(window->attributes[0][2], TD_ATTR_REVERSE | 0x10);
    // Clears dispattr alone; the colour stays until TDsetdispattr is called with no colour flag.
    TDclrdispattr();
    EXPECT_EQ(dispattr, 0);
    EXPECT_EQ(colorattr, 0x10);
    window->cell_flags[0][2] = TD_CELL_PAD;
    // Erasing resets the cell flag along with the attributes, so the cell is no longer a pad.
    ASSERT_EQ(TDersdispattr(window), 0);
    EXPECT_EQ(window->attributes[0][2], 0);
    EXPECT_EQ(window->cell_flags[0][2], 0);
    TDsetdispattr(0);
    EXPECT_EQ(colorattr, 0);
}

TEST_P(Windows, HighlightingRowsAndTheFlashingPlus)
{
    TDWINDOW *window = holding({"abcdef", "ghijkl"});
    ASSERT_NE(window, nullptr);
    // The stretch asked for runs past the six-column row and is cut off at column 5. The row is
    // not marked as changed, whereas TDrowhilite marks its row from end to end.
    ASSERT_EQ(TDhilite(window, 2, 9, TD_ATTR_UNDERLINE), 0);
    EXPECT_EQ(std::vector<int>(window->attributes[0], window->attributes[0] + 6), (std::vector<int>{0, 0, 2, 2, 2, 2}));
    EXPECT_EQ(ranges_of(window)[0], "-");
    ASSERT_EQ(TDrowhilite(window, 1, TD_ATTR_BLINK), 0);
    EXPECT_EQ(window->attributes[1][5], TD_ATTR_BLINK);
    EXPECT_EQ(ranges_of(window)[1], "0-5");
    EXPECT_EQ(TDrowhilite(window, 2, 1), 1);

    window->attributes[1][3] = TD_ATTR_BOLD;
    // The plus takes the cell over: bold is replaced by blink and reverse, not combined with them,
    // so the old character and attributes must be remembered for the way back.
    ASSERT_EQ(TDflashplus(window, 1, 3, 1), 0);
    EXPECT_EQ(window->text[1][3], '+');
    EXPECT_EQ(window->attributes[1][3], TD_ATTR_BLINK | TD_ATTR_REVERSE);
    // The last argument 0 takes the plus away. The place given is not used, since the cell
    // restored is 1,3 and not 0,0.
    ASSERT_EQ(TDflashplus(window, 0, 0, 0), 0);   // back where it was shown
    EXPECT_EQ(text_of(window)[1], "ghijkl");
    EXPECT_EQ(window->attributes[1][3], TD_ATTR_BOLD);
    EXPECT_EQ(TDflashplus(window, 0, 0, 0), 1);   // nothing shown
    EXPECT_EQ(TDflashplus(window, 2, 0, 1), 1);
}

TEST_P(Windows, CopyingTakesTheCellsBothWindowsHave)
{
    TDWINDOW *source = holding({"abcd", "efgh", "ijkl"}, {"0010", "0000", "0001"});
    TDWINDOW *target = holding({"......", "......"});
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    source->attributes[0][1] = TD_ATTR_BOLD;

    // The source is 3 by 4 and the target 2 by 6, so two rows of four cells are copied. Text, cell
    // flags and attributes go along, but the target's rows are not marked as changed.
    ASSERT_EQ(TDoverwrite(source, target), 0);
    EXPECT_EQ(text_of(target), (Rows{"abcd..", "efgh.."}));
    EXPECT_EQ(flags_of(target), (Rows{"001000", "000000"}));
    EXPECT_EQ(target->attributes[0][1], TD_ATTR_BOLD);
    EXPECT_EQ(ranges_of(target), (Rows{"-", "-"}));

    // From 1,2 the source has two rows of two cells left, "gh" and "kl", which land at column 3 of
    // the target's rows 0 and 1. A start below the source's last row copies nothing and returns 0.
    EXPECT_EQ(TDoverlay(source, 1, 2, target, 0, 3), 2);
    EXPECT_EQ(text_of(target), (Rows{"abcgh.", "efgkl."}));
    EXPECT_EQ(TDoverlay(source, 3, 0, target, 0, 0), 0);

    fill(target, {"......", "......"});
    target->attributes[1][0] = TD_ATTR_BLINK;
    // Row 0 stays as it was. Row 1 gets four cells, the width of the source, and its last two keep
    // their dots.
    ASSERT_EQ(TDtwincpy(source, target, 1, 5), 0);
    EXPECT_EQ(text_of(target), (Rows{"......", "efgh.."}));
    EXPECT_EQ(target->attributes[1][0], TD_ATTR_BLINK);   // attributes are not copied
}

TEST_P(Windows, ReadingBackInBothDirections)
{
    TDWINDOW *window = holding({"ab- ", "cd  "}, {"0010", "0000"});
    ASSERT_NE(window, nullptr);
    // Room for the eight cells of both rows and the closing null byte.
    char buffer[4 * 2 + 1];
    TDwin_str(window, buffer, 0);
    EXPECT_STREQ(buffer, "ab cd  ");   // the pad cell is skipped
    // With the last argument 1, blanks at the end of the result are cut off. The blank between
    // "ab" and "cd" stays, although it ends the first row.
    TDwin_str(window, buffer, 1);
    EXPECT_STREQ(buffer, "ab cd");
    // Rows are still read from top to bottom, each from its last column to its first, and the pad
    // cell is not skipped: "ab- " gives " -ba". Nothing blank stands at the end, so both forms
    // give the same eight characters.
    TDwin_rstr(window, buffer, 0);
    EXPECT_STREQ(buffer, " -ba  dc");
    TDwin_rstr(window, buffer, 1);
    EXPECT_STREQ(buffer, " -ba  dc");
    TDwin_str(nullptr, buffer, 0);
    EXPECT_STREQ(buffer, "");

    char fill_area[8];
    TDfill(7, 'z', fill_area);
    fill_area[7] = '\0';
    EXPECT_STREQ(fill_area, "zzzzzzz");
    // The later row comes first, so returning the first entry is not enough if row 0 lies lower in
    // memory.
    char *rows[] = {window->text[1], window->text[0]};
    // std::less orders pointers even when the rows are separate blocks, for which a plain < has no
    // specified result.
    EXPECT_EQ(ZRTDgbGetBegin(rows, 2), std::min(window->text[0], window->text[1], std::less<char *>()));
}

}  // namespace
