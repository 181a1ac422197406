// Boxes and lines: the junction table a terminal's line-drawing characters
// fill, the byte base of the marks, marks merging where lines cross, boxes
// drawn with cut taking away the arms of lines beneath them, line ends,
// junctions and table-field separators, blank corners at the bottom line,
// and plain characters for printing or on terminals without line drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "terminal/tests/window_fixture.h"

namespace {

using window_test::ranges_of;
using window_test::Rows;
using window_test::text_of;
using window_test::WindowTest;

// Fixture for the box tests: the draw_lines calls set ZRLD and the ZRQ pointers and then rebuild
// the junction table, and mask_at and masks_of_row read back the marks that drawing leaves before
// TDboxfix turns them into characters.
class Boxes : public WindowTest {
protected:
    void TearDown() override
    {
        // TDboxsetup fills the table from the ZR globals as they stand when it is called, so the
        // rebuild has to be the last step.
        WindowTest::TearDown();
        TDboxsetup();   // back to the plain table for the next test
    }

    // The line-drawing characters of an xterm: qa=j qb=k ... qk=x.
    void draw_lines()
    {
        ZRLD = line_drawing_on_;
        // The order here must match letters_, since the two are paired by index: ZRQA gets j, ZRQE
        // gets n and ZRQK gets x.
        char **const junctions[] = {&ZRQA, &ZRQB, &ZRQC, &ZRQD, &ZRQE, &ZRQF,
                                    &ZRQG, &ZRQH, &ZRQI, &ZRQJ, &ZRQK};
        for (int i = 0; i < 11; ++i)
            *junctions[i] = letters_[i];
        TDboxsetup();
    }

    // The drawing as the terminal has it: with its line-drawing characters,
    // or without ld.
    void draw_lines(bool line_drawing)
    {
        if (line_drawing) {
            draw_lines();
            return;
        }
        // In tests that loop over true and false the junction pointers of the first pass are still
        // set here, so ZRLD alone makes the difference.
        ZRLD = no_line_drawing_;
        TDboxsetup();
    }

    // The mask held by a cell as a mark over the base, or -1.
    static int mask_at(const TDWINDOW *window, int32_t row, int32_t column, int base = 0)
    {
        // The attribute marks the cell, not its byte. It stays on after TDboxfix, when the byte is
        // a character, so a mask read here has meaning only before that call.
        if ((window->attributes[row][column] & TD_ATTR_LINE_DRAWING) == 0)
            return -1;
        // A mark is stored as base plus mask: with base 15, a byte of 25 gives mask 10, left and
        // right. The cast keeps bytes above 127 from turning negative.
        return static_cast<unsigned char>(window->text[row][column]) - base;
    }

    // One hex digit per cell, a dot where there is no mark. The arms add up as 1 up, 2 right, 4
    // down and 8 left, so 6 is a top left corner and f a cross.
    static std::string masks_of_row(const TDWINDOW *window, int32_t row, int base = 0)
    {
        std::string masks;
        for (int32_t column = 0; column < window->columns; ++column) {
            const int mask = mask_at(window, row, column, base);
            // Masking with 0xF keeps the index inside the sixteen digits whatever byte the cell
            // holds.
            masks += mask < 0 ? '.' : "0123456789abcdef"[mask & 0xF];
        }
        return masks;
    }

    // The ZR globals point straight into these arrays, so they are writable members that live as
    // long as the test object.
    char line_drawing_on_[4] = "\033(0";
    char no_line_drawing_[1] = "";
    char letters_[11][2] = {"j", "k", "l", "m", "n", "q", "t", "u", "v", "w", "x"};
};
INSTANTIATE_ROW_LAYOUTS(Boxes);

TEST_P(Boxes, EachMaskResolvesToItsJunctionCharacter)
{
    for (const bool line_drawing : {true, false}) {
        SCOPED_TRACE(line_drawing);
        draw_lines(line_drawing);
        TDWINDOW *window = make(1, 15);
        ASSERT_NE(window, nullptr);
        // Mask m goes to column m - 1, so the expected text reads in mask order: mask 3, up and
        // right, is the m in column 2, and mask 12, down and left, is the k in column 11.
        for (int32_t mask = 1; mask <= 15; ++mask)
            TDboxput(&window->text[0][mask - 1], &window->attributes[0][mask - 1], 1, mask, 0, TD_ATTR_BOLD);
        // TDboxput is given only the cell's text and attribute, not the window, so the flag that
        // marks are waiting is raised by hand; TDboxfix takes it down again.
        window->flags |= TD_WIN_BOX_MARKS;
        ASSERT_EQ(TDboxfix(window), 0);
        EXPECT_EQ(text_of(window)[0], line_drawing ? "xqmxxltqjqvkuwn" : "|-+||++-+-+++++");
        EXPECT_EQ(window->attributes[0][4], TD_ATTR_BOLD | TD_ATTR_LINE_DRAWING);
        EXPECT_EQ(window->flags & TD_WIN_BOX_MARKS, 0u);
    }
}

TEST_P(Boxes, ALineThroughABoxEdgeMakesACross)
{
    draw_lines();
    TDWINDOW *window = make(8, 12);
    ASSERT_NE(window, nullptr);
    // The numbers are first row, row count, first column and column count: rows 2 to 5, columns 2
    // to 9.
    ASSERT_EQ(TDsbox(window, 2, 4, 2, 8, '|', '-', '+', 0, 0, 0), 0);
    ASSERT_EQ(TDvline(window, 0, 5, 8, 0, 0), 0);
    EXPECT_NE(window->flags & TD_WIN_BOX_MARKS, 0u);
    EXPECT_EQ(masks_of_row(window, 0), ".....4......");
    // Where the line crosses the edge the arms are combined: a (left and right) with 5 (up and
    // down) gives f in column 5.
    EXPECT_EQ(masks_of_row(window, 2), "..6aafaaac..");
    EXPECT_EQ(masks_of_row(window, 3), "..5..5...5..");
    EXPECT_EQ(masks_of_row(window, 5), "..3aafaaa9..");
    EXPECT_EQ(masks_of_row(window, 7), ".....1......");
    ASSERT_EQ(TDboxfix(window), 0);
    EXPECT_EQ(text_of(window)[2], "  lqqnqqqk  ");
    EXPECT_EQ(text_of(window)[5], "  mqqnqqqj  ");
    // The top end has only a down arm, mask 4, yet it resolves to the full vertical character, as
    // there is none for half a line.
    EXPECT_EQ(text_of(window)[0], "     x      ");

    // A resolved character is no mark: a line drawn over it starts afresh.
    ASSERT_EQ(TDhline(window, 0, 4, 3, 0, 0), 0);
    // Had the old x still counted as a mark, column 5 would hold e, the new a joined with the down
    // arm 4.
    EXPECT_EQ(masks_of_row(window, 0), "....2a8.....");
}

TEST_P(Boxes, ABoxWithCutHidesTheLinesBeneathIt)
{
    draw_lines();
    TDWINDOW *window = make(8, 12);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(TDsbox(window, 2, 4, 2, 8, '|', '-', '+', 0, 0, 0), 0);
    ASSERT_EQ(TDvline(window, 0, 5, 8, 0, 0), 0);
    // The last argument is cut. This box covers rows 2 to 4 and columns 3 to 8, so the vertical
    // line in column 5 runs beneath it.
    ASSERT_EQ(TDsbox(window, 2, 3, 3, 6, '|', '-', '+', 0, 0, 1), 0);
    // This cell was a full cross, f; cut removes the down arm, which points into the new box, and
    // leaves b.
    EXPECT_EQ(mask_at(window, 2, 5), TD_LINE_LEFT | TD_LINE_RIGHT | TD_LINE_UP);     // the line goes on above
    // The line held 5 here; its up arm leads into the box and goes, its down arm stays and joins
    // the edge's a to make e.
    EXPECT_EQ(mask_at(window, 4, 5), TD_LINE_LEFT | TD_LINE_RIGHT | TD_LINE_DOWN);   // and below it
    // The first box's edge already had left and right here, and both lie outside or along the new
    // box, so its corner only adds down.
    EXPECT_EQ(mask_at(window, 2, 3), TD_LINE_LEFT | TD_LINE_RIGHT | TD_LINE_DOWN);   // a corner on an edge
    ASSERT_EQ(TDboxfix(window), 0);
    EXPECT_EQ(text_of(window)[2], "  lwqvqqwk  ");
    EXPECT_EQ(text_of(window)[4], "  xmqwqqjx  ");
}

TEST_P(Boxes, OneRowOrOneColumnIsALineWithEnds)
{
    draw_lines();
    TDWINDOW *window = make(5, 8);
    ASSERT_NE(window, nullptr);
    // The first attribute is for the edges and the second for the corners; in a single row the two
    // end cells count as corners.
    ASSERT_EQ(TDsbox(window, 1, 1, 2, 5, '|', '-', '+', TD_ATTR_UNDERLINE, TD_ATTR_BOLD, 0), 0);
    EXPECT_EQ(masks_of_row(window, 1), "..2aaa8.");
    EXPECT_EQ(window->attributes[1][2], TD_ATTR_BOLD | TD_ATTR_LINE_DRAWING);
    EXPECT_EQ(window->attributes[1][3], TD_ATTR_UNDERLINE | TD_ATTR_LINE_DRAWING);
    EXPECT_EQ(window->attributes[1][6], TD_ATTR_BOLD | TD_ATTR_LINE_DRAWING);
    EXPECT_EQ(ranges_of(window)[1], "2-6");

    // Rows 1 to 4 reach exactly the last of the five rows, which is still accepted.
    ASSERT_EQ(TDsbox(window, 1, 4, 7, 1, '|', '-', '+', 0, 0, 0), 0);
    std::string column;
    for (int32_t row = 0; row < 5; ++row)
        column += static_cast<char>(mask_at(window, row, 7) < 0 ? '.' : "0123456789abcdef"[mask_at(window, row, 7)]);
    EXPECT_EQ(column, ".4551");

    ASSERT_EQ(TDhline(window, 3, 0, 1, 0, 0), 0);   // a line of one cell has both ends
    EXPECT_EQ(mask_at(window, 3, 0), TD_LINE_LEFT | TD_LINE_RIGHT);

    EXPECT_EQ(TDsbox(window, 4, 2, 0, 2, '|', '-', '+', 0, 0, 0), 1);   // past the bottom
    EXPECT_EQ(TDsbox(window, 0, 1, 7, 2, '|', '-', '+', 0, 0, 0), 1);   // past the right edge
    // Column 6 plus length 3 makes 9, more than the 8 columns; in the next call row 3 plus length
    // 3 makes 6, more than the 5 rows.
    EXPECT_EQ(TDhline(window, 0, 6, 3, 0, 0), 1);
    EXPECT_EQ(TDvline(window, 3, 0, 3, 0, 0), 1);
    EXPECT_EQ(TDhv(window, 2, 1, 0, 3, '|', '-', 0, 0), 1);
    EXPECT_EQ(TDhv(window, 0, 1, 2, 2, '|', '-', 0, 0), 1);
}

TEST_P(Boxes, ABoxAtTheBottomLineThatDoesNotScrollHasBlankCorners)
{
    for (const bool line_drawing : {true, false}) {
        SCOPED_TRACE(line_drawing);
        draw_lines(line_drawing);
        // Zero columns gives the full width, here 80. The four rows start at 20, and the flag
        // checked below confirms that the window reaches the bottom line.
        TDWINDOW *window = make(4, 0, 20, 0);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->flags & TD_WIN_BOTTOM_LINE, 0u);
        ASSERT_EQ(TDbox(window, '|', '-', '+'), 0);
        TDboxfix(window);
        // A blank, 78 edge characters and a blank fill the 80 columns. The top corners are blank
        // too, not only those on the bottom line.
        const std::string edge = " " + std::string(78, line_drawing ? 'q' : '-') + " ";
        EXPECT_EQ(text_of(window)[0], edge);
        EXPECT_EQ(text_of(window)[3], edge);
        EXPECT_EQ(text_of(window)[1][0], line_drawing ? 'x' : '|');
        EXPECT_EQ(ranges_of(window), (Rows(4, "0-79")));

        // Once the window may scroll, the same call draws real corners over the blanks.
        window->scroll = 1;
        ASSERT_EQ(TDbox(window, '|', '-', '+'), 0);
        TDboxfix(window);
        EXPECT_EQ(text_of(window)[0].front(), line_drawing ? 'l' : '+');
        EXPECT_EQ(text_of(window)[3].back(), line_drawing ? 'j' : '+');
    }
}

TEST_P(Boxes, PrintingDrawsPlainCharactersAndLeavesNoMarks)
{
    draw_lines();
    // Line drawing is set up as well, so the plain output below shows that printing overrides it.
    tdprform = 1;
    TDWINDOW *window = make(4, 6);
    TDWINDOW *inner = make(5, 9);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(TDbox(window, '|', '-', '+'), 0);
    EXPECT_EQ(text_of(window), (Rows{"+----+", "|    |", "|    |", "+----+"}));
    ASSERT_EQ(TDsbox(inner, 0, 3, 0, 4, '|', '-', '+', 0, 0, 1), 0);
    ASSERT_EQ(TDhline(inner, 4, 0, 4, 0, 0), 0);
    ASSERT_EQ(TDvline(inner, 0, 8, 5, 0, 0), 0);
    ASSERT_EQ(TDtfdraw(inner, 1, 5, '='), 0);
    ASSERT_EQ(TDtfdraw(inner, 2, 5, '|'), 0);
    for (int32_t kind = 0; kind < 5; ++kind)
        ASSERT_EQ(TDboxhdlr(inner, 3, 1 + kind, kind), 0);
    // Junction kinds 0 to 4 stand in columns 1 to 5 of row 3. Kinds 2 and 3, the side junctions,
    // print as a bar here, while the plain table resolves their masks 7 and d to a plus. The '='
    // separator also stays as given.
    EXPECT_EQ(text_of(inner), (Rows{"+--+    |", "|  | =  |", "+--+ |  |", " ++||+  |", "----    |"}));
    for (TDWINDOW *w : {window, inner})
        EXPECT_EQ(w->flags & TD_WIN_BOX_MARKS, 0u);
    ASSERT_EQ(TDcorners(window, TD_ATTR_BOLD), 0);
    EXPECT_EQ(window->attributes[3][5], TD_ATTR_BOLD);
    EXPECT_EQ(window->flags & TD_WIN_BOX_MARKS, 0u);
}

TEST_P(Boxes, JunctionsSeparatorsAndCorners)
{
    draw_lines();
    TDWINDOW *window = make(3, 8);
    ASSERT_NE(window, nullptr);
    // Indexed by kind: e lacks the up arm, b the down arm, 7 the left and d the right; kinds 4 and
    // 5 are both full crosses.
    const int expected[] = {0xe, 0xb, 0x7, 0xd, 0xf, 0xf};
    for (int32_t kind = 0; kind < 6; ++kind) {
        ASSERT_EQ(TDboxhdlr(window, 0, kind, kind), 0);
        EXPECT_EQ(mask_at(window, 0, kind), expected[kind]) << "kind " << kind;
        EXPECT_EQ(window->attributes[0][kind], TD_ATTR_LINE_DRAWING);
    }
    EXPECT_EQ(TDboxhdlr(window, 3, 0, 0), 1);

    const char separators[] = {'-', '=', '|', '+'};
    // Both '-' and '=' become a horizontal mark, and both '|' and '+' a vertical one, so '+' does
    // not make a cross.
    const int masks[] = {0xa, 0xa, 0x5, 0x5};
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(TDtfdraw(window, 1, 2 + i, separators[i]), 0);
        EXPECT_EQ(mask_at(window, 1, 2 + i), masks[i]);
        EXPECT_EQ(window->cursor_row, 1);
        EXPECT_EQ(window->cursor_column, 2 + i);
    }
    ASSERT_EQ(TDboxhdlr(window, 1, 2, 4), 0);   // merges with the separator
    EXPECT_EQ(mask_at(window, 1, 2), 0xf);
    EXPECT_EQ(TDtfdraw(window, 1, 8, '-'), 1);

    // The calls above left the flag up; clearing it first shows that TDcorners raises it itself.
    window->flags &= ~uint32_t{TD_WIN_BOX_MARKS};
    ASSERT_EQ(TDcorners(window, TD_ATTR_REVERSE), 0);
    EXPECT_NE(window->flags & TD_WIN_BOX_MARKS, 0u);
    EXPECT_EQ(mask_at(window, 2, 0), TD_LINE_UP | TD_LINE_RIGHT);
    EXPECT_EQ(mask_at(window, 2, 7), TD_LINE_UP | TD_LINE_LEFT);
    EXPECT_EQ(window->attributes[2][7], TD_ATTR_REVERSE | TD_ATTR_LINE_DRAWING);
}

TEST_P(Boxes, ABoxOpenAtTheTop)
{
    for (const bool line_drawing : {true, false}) {
        SCOPED_TRACE(line_drawing);
        draw_lines(line_drawing);
        TDWINDOW *window = make(3, 5);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(TDboxtopless(window, '|', '-', '+'), 0);
        TDboxfix(window);
        // The first row has only the two sides, with no edge or corners, and the attribute checks
        // below show its middle left untouched.
        EXPECT_EQ(text_of(window), line_drawing ? (Rows{"x   x", "x   x", "mqqqj"}) : (Rows{"|   |", "|   |", "+---+"}));
        EXPECT_EQ(window->attributes[0][0], line_drawing ? TD_ATTR_LINE_DRAWING : 0);
        EXPECT_EQ(window->attributes[0][2], 0);
    }
}

// Three junction characters that replace the fixture's letters, and the base the marks are then
// expected to have.
struct BaseCase {
    const char *what;
    const char *cross;      // qe
    const char *vertical;   // qk
    const char *top_right;  // qb
    int base;
};

TEST_P(Boxes, TheMarkBaseAvoidsEveryJunctionCharacter)
{
    // The sixteen values from the base up must miss the junction characters and the blank. With
    // 0x0E taken, each base from 0 to 14 would include it, so 15 is the lowest. With 1, 16 and 32
    // taken, no run of sixteen fits until 33 to 48.
    const BaseCase cases[] = {
        {"letters only", "n", "x", "k", 0},
        {"0x0E is the only one below 16", "n", "\x0e", "k", 15},
        {"0x01 and 0x10: the blank at 32 also counts", "\x01", "\x10", "k", 33},
        {"bytes above 127 count as negative", "\xc5", "x", "k", 0},
    };
    for (const BaseCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts all eleven letters back first, so that no character of the previous case remains in
        // the table.
        draw_lines();
        char cross[2] = {c.cross[0], '\0'};
        char vertical[2] = {c.vertical[0], '\0'};
        char top_right[2] = {c.top_right[0], '\0'};
        ZRQE = cross;
        ZRQK = vertical;
        ZRQB = top_right;
        // The table draw_lines built still holds the letters, so it is built again after the three
        // replacements.
        TDboxsetup();
        TDWINDOW *window = make(3, 4);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(TDhline(window, 0, 0, 4, 0, 0), 0);
        ASSERT_EQ(TDvline(window, 0, 1, 3, 0, 0), 0);
        // The line's a and the top end's 4 join to e in column 1. With base 33 that cell holds the
        // byte 47.
        EXPECT_EQ(masks_of_row(window, 0, c.base), "2ea8");
        EXPECT_EQ(masks_of_row(window, 1, c.base), ".5..");
        ASSERT_EQ(TDboxfix(window), 0);
        // Mask 5 must come out as this case's own vertical character, even when that is a low byte
        // such as 0x0E that a mark over base 0 could also hold.
        EXPECT_EQ(text_of(window)[1], std::string(" ") + c.vertical[0] + "  ");
        EXPECT_EQ(text_of(window)[0][1], 'w');
    }
}

}  // namespace
