// Adding, inserting and deleting text in windows, in both writing
// directions: tabs, newlines, row ends, the last cell, change ranges,
// two-byte characters and pad cells, and formatted text.
#include <gtest/gtest.h>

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
using window_test::WindowTest;

using Operation = std::function<int32_t(TDWINDOW *)>;

// The text handed over in a writable array, as the routines may change it.
std::vector<char> writable(const std::string &text)
{
    // The range constructor copies the characters without a terminator, so the zero byte is added
    // by hand. The routines that get no length would otherwise read past the array.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

// The lambda keeps its own copy of the string and builds a fresh array on every call. That
// temporary array lives until the end of the full expression, so it outlasts the call, and
// whatever the routine changes in it is dropped afterwards.
Operation add(const std::string &text) { return [text](TDWINDOW *w) { return TDaddstr(w, writable(text).data()); }; }
Operation radd(const std::string &text) { return [text](TDWINDOW *w) { return TDraddstr(w, writable(text).data()); }; }
Operation insert(const std::string &c) { return [c](TDWINDOW *w) { return TDinsstr(w, writable(c).data()); }; }
Operation rinsert(const std::string &c) { return [c](TDWINDOW *w) { return TDrinsstr(w, writable(c).data()); }; }
Operation add_character(const std::string &c) { return [c](TDWINDOW *w) { return TDaddchar(w, writable(c).data(), 0); }; }
// The cases below use direction 1 for up, 2 for down, 3 for left and 4 for right, with n as the
// number of steps.
Operation move_cursor(int32_t direction, int32_t n) { return [=](TDWINDOW *w) { return TDmvcrsr(direction, w, n, 0); }; }
const Operation kDelete = TDdelch;
const Operation kDeleteBackwards = TDrdelch;

// One row of a table: the window before, the operation, and the window after. The fields are
// filled by position, so their order must match the initializers. The last three have defaults and
// can be left off, but a case that sets nonl must also give the two before it, if only as {}.
struct TextCase {
    const char *what;
    // The first row's length becomes the window's width and the number of rows its height. All
    // rows of a case must be equally long, because the fixture indexes each one up to that width.
    Rows rows;
    Rows flags;   // empty: all 0
    int32_t row, column;
    Operation operation;
    // What the operation must return: in these tables 0 when it succeeded and 1 when it could not
    // finish. A case with 1 still compares text, flags and cursor, so it also fixes what a failed
    // call leaves behind.
    int32_t result;
    Rows expected;
    int32_t cursor_row, cursor_column;
    Rows expected_flags = {};   // empty: all 0
    Rows ranges = {};           // empty: not checked
    int32_t nonl = 0;
};

// Performs one case on a window already filled and with its cursor placed. The checks are EXPECTs,
// so one mismatch does not hide the others of the same case.
void run(const TextCase &c, TDWINDOW *window)
{
    // All cases share the checks below, so a failure's line does not tell which case it was; the
    // trace adds its description.
    SCOPED_TRACE(c.what);
    // Set for every case, also to 0, so that a case with 1 does not carry over into the next.
    ZRNONL = c.nonl;
    EXPECT_EQ(c.operation(window), c.result);
    EXPECT_EQ(text_of(window), c.expected);
    // Stands in for an omitted expected_flags: one '0' per expected character, so a case that
    // names no flags still requires every cell's flag to be 0.
    Rows zero;
    for (const std::string &row : c.expected)
        zero.push_back(std::string(row.size(), '0'));
    EXPECT_EQ(flags_of(window), c.expected_flags.empty() ? zero : c.expected_flags);
    EXPECT_EQ(window->cursor_row, c.cursor_row);
    EXPECT_EQ(window->cursor_column, c.cursor_column);
    // The fixture marks all rows unchanged after filling them, so the ranges seen here come from
    // the operation alone. An unchanged row reads "-", which is different from leaving the whole
    // list empty.
    if (!c.ranges.empty()) {
        EXPECT_EQ(ranges_of(window), c.ranges);
    }
}

class Text : public WindowTest {
protected:
    // Each case on a window of its own.
    template <std::size_t N>
    void run_all(const TextCase (&cases)[N])
    {
        // The array's length is deduced, so a case added to a table runs without a count to
        // update.
        for (const TextCase &c : cases) {
            // The fixture owns the window and deletes it in TearDown, so all windows of a table
            // exist together until the test ends.
            TDWINDOW *window = holding(c.rows, c.flags, c.row, c.column);
            // A fatal failure returns from run_all only: the remaining cases are skipped, but the
            // calling test goes on after its call.
            ASSERT_NE(window, nullptr);
            run(c, window);
        }
    }
};
// Runs every test of the suite once per row layout, so the expected values must not depend on how
// the rows are allocated.
INSTANTIATE_ROW_LAYOUTS(Text);

TEST_P(Text, AddingLeftToRightAndRightToLeft)
{
    const std::string blank20(20, ' ');
    // Tabs stop at multiples of 8 in both directions. Left to right, "ab" ends at column 2, the
    // tab blanks columns 2 to 7, and c lands in 8. Right to left from column 10, the tab blanks 10
    // and 9, and x lands in 8. For the change ranges, "help" over "hello" differs in column 3
    // alone, hence "3-3".
    const TextCase cases[] = {
        {"a tab goes to the next multiple of 8", {blank20}, {}, 0, 0, add("ab\tc"), 0,
         {"ab      c           "}, 0, 9},
        {"a tab from a multiple of 8", {blank20}, {}, 0, 8, add("\tc"), 0, {std::string(16, ' ') + "c   "}, 0, 17},
        {"a tab at the row end goes to the next row", {"xxxxxx", "yyyyyy"}, {}, 0, 5, add("\tc"), 0,
         {"xxxxx ", "cyyyyy"}, 1, 1},
        {"with ZRNONL a newline keeps the column", {"      ", "      "}, {}, 0, 0, add("ab\ncd"), 0,
         {"ab    ", "  cd  "}, 1, 4, {}, {}, 1},
        {"a newline returns to the row start", {"      ", "      "}, {}, 0, 0, add("ab\ncd"), 0,
         {"ab    ", "cd    "}, 1, 2},
        {"a newline clears the rest of the row", {"xxxxxx", "yyyyyy"}, {}, 0, 2, add("ab\rcd"), 0,
         {"xxab  ", "cdyyyy"}, 1, 2, {}, {"2-5", "0-1"}},
        {"the last cell of the last row is written and fails", {"     ", "     "}, {}, 0, 3, add("xyzuvwq"), 1,
         {"   xy", "zuvwq"}, 0, 4},
        {"what does not fit is not written", {"     ", "     "}, {}, 1, 3, add("abcd"), 1, {"     ", "   ab"}, 1, 4},
        {"a newline on the last row fails", {"abc", "def"}, {}, 1, 1, add("\nx"), 1, {"abc", "d  "}, 1, 2},
        {"what the row shows already changes nothing", {"hello "}, {}, 0, 0, add("hello"), 0, {"hello "}, 0, 5,
         {}, {"-"}},
        {"only changed characters are marked", {"hello "}, {}, 0, 0, add("help"), 0, {"helpo "}, 0, 4, {}, {"3-3"}},
        {"right to left", {"     "}, {}, 0, 4, radd("abc"), 0, {"  cba"}, 0, 1, {}, {"2-4"}},
        {"right to left to the next row's end", {"   ", "   "}, {}, 0, 1, radd("abc"), 0, {"ba ", "  c"}, 1, 1},
        {"right to left past the last row", {"   "}, {}, 0, 1, radd("abc"), 1, {"ba "}, 0, 0},
        {"right to left a tab goes down to a multiple of 8", {"............"}, {}, 0, 10, radd("\tx"), 0,
         {"........x  ."}, 0, 7},
        {"right to left a newline clears back to the row start", {"abcdef", "ghijkl"}, {}, 0, 3, radd("\nz"), 0,
         {"    ef", "ghijkz"}, 1, 4},
        {"right to left a pad byte marks its cell", {"   "}, {}, 0, 2, radd("\x02z"), 0, {" z-"}, 0, 0, {"001"}},
        {"left to right a written cell keeps its flag", {"   "}, {"010"}, 0, 0, add("ab"), 0, {"ab "}, 0, 2, {"010"}},
    };
    run_all(cases);
}

TEST_P(Text, InsertingAndDeleting)
{
    // Text flows across row ends. Inserting x at column 3 of "abcde" pushes e to the start of the
    // next row, whose j drops out of the window. Right to left, a leaves row 0 at its start and
    // enters row 1 at its end. The backward delete carries flags along, so j's 1 arrives with it
    // at row 0, column 0, whereas the right-to-left insert leaves flags in place.
    const TextCase cases[] = {
        {"insert", {"abcde", "fghij"}, {}, 0, 3, insert("x"), 0, {"abcxd", "efghi"}, 0, 4, {}, {"3-4", "0-4"}},
        {"insert at a row end", {"abcde", "fghij"}, {}, 0, 4, insert("x"), 0, {"abcdx", "efghi"}, 1, 0},
        {"insert into the window's last cell", {"abcde", "fghij"}, {}, 1, 4, insert("x"), 1, {"abcde", "fghix"}, 1, 4},
        {"a tab inserts 8 blanks from a multiple of 8", {"abcdefghijklmnopqrst"}, {}, 0, 8, insert("\t"), 0,
         {"abcdefgh        ijkl"}, 0, 16},
        {"a tab inserts blanks to the next multiple of 8", {"abcdefghijklmnopqrst"}, {}, 0, 3, insert("\t"), 0,
         {"abc     defghijklmno"}, 0, 8},
        {"a newline inserts blanks to the row end", {"abcde", "fghij"}, {}, 0, 2, insert("\n"), 0, {"ab   ", "cdefg"},
         1, 0},
        {"right to left insert", {"abcde"}, {}, 0, 2, rinsert("x"), 0, {"bcxde"}, 0, 1, {}, {"0-2"}},
        {"right to left insert moves the rows below", {"abcde", "fghij"}, {}, 0, 2, rinsert("x"), 0,
         {"bcxde", "ghija"}, 0, 1, {}, {"0-2", "0-4"}},
        {"right to left insert moves characters only", {"abcde"}, {"10010"}, 0, 3, rinsert("x"), 0, {"bcdxe"}, 0, 2,
         {"10010"}},
        {"right to left a tab at a multiple of 8 inserts nothing", {"abcdefghijkl"}, {}, 0, 8, rinsert("\t"), 0,
         {"abcdefghijkl"}, 0, 8},
        {"right to left a tab inserts column mod 8 blanks", {"abcdefghijkl"}, {}, 0, 10, rinsert("\t"), 0,
         {"cdefghijk  l"}, 0, 8},
        {"right to left a newline inserts column + 1 blanks", {"abcde"}, {}, 0, 2, rinsert("\n"), 0, {"   de"}, 0, 0},
        {"right to left insert at the last row's start", {"abcde"}, {}, 0, 0, rinsert("x"), 0, {"xbcde"}, 0, 0},
        {"delete", {"abcde", "fghij"}, {}, 0, 1, kDelete, 0, {"acdef", "ghij "}, 0, 1, {}, {"1-4", "0-4"}},
        {"delete the window's last cell", {"abcde", "fghij"}, {}, 1, 4, kDelete, 0, {"abcde", "fghi "}, 1, 4},
        {"right to left delete", {"abcde", "fghij"}, {"00100", "00001"}, 0, 2, kDeleteBackwards, 0,
         {"jabde", " fghi"}, 0, 2, {"10000", "00000"}, {"0-2", "0-4"}},
    };
    run_all(cases);
}

TEST_P(Text, TwoByteCharactersStayWhole)
{
    // In the flag rows a 1 marks a pad cell, shown as '-', and a 2 the second byte of a character.
    // A pad cell fills the last column when a two-byte character would be split there: x inserted
    // before "abcXY" would leave X alone in column 4, so the row becomes "xabc-" and XY moves down
    // whole.
    const TextCase cases[] = {
        {"a two-byte character at the last cell pads it", {"abcd ", "     "}, {}, 0, 4, add_character("XY"), 0,
         {"abcd-", "XY   "}, 1, 2, {"00001", "02000"}},
        {"a two-byte character with no row to go to", {"abcd "}, {}, 0, 4, add_character("XY"), 1, {"abcd "}, 0, 4},
        {"a two-byte character where it fits", {"abcde"}, {}, 0, 1, add_character("XY"), 0, {"aXYde"}, 0, 3,
         {"00200"}},
        {"a one-byte character fills the pad cell above", {"abcd-", "     "}, {"00001", "00000"}, 1, 0,
         add_character("z"), 0, {"abcdz", "     "}, 1, 0},
        {"covering a first byte blanks the second", {"XYcde"}, {"02000"}, 0, 0, add_character("a"), 0, {"a cde"}, 0,
         1},
        {"left onto a second byte steps to the first", {"aXYb "}, {"00200"}, 0, 3, move_cursor(3, 1), 0, {"aXYb "},
         0, 1, {"00200"}},
        {"up onto a second byte steps to the first", {"aXYbc", "fghij"}, {"00200", "00000"}, 1, 2, move_cursor(1, 1),
         0, {"aXYbc", "fghij"}, 0, 1, {"00200", "00000"}},
        {"down onto a pad cell steps off it", {"abcde", "fghi-"}, {"00000", "00001"}, 0, 4, move_cursor(2, 1), 0,
         {"abcde", "fghi-"}, 1, 3, {"00000", "00001"}},
        {"right passes over a pad cell", {"abcd-", "XYfgh"}, {"00001", "02000"}, 0, 3, move_cursor(4, 1), 0,
         {"abcd-", "XYfgh"}, 1, 0, {"00001", "02000"}},
        {"left passes back over a pad cell", {"abcd-", "XYfgh"}, {"00001", "02000"}, 1, 0, move_cursor(3, 1), 0,
         {"abcd-", "XYfgh"}, 0, 3, {"00001", "02000"}},
        {"an insert pushing a two-byte character over the row end pads the row", {"abcXY", "fghij"},
         {"00002", "00000"}, 0, 0, insert("x"), 0, {"xabc-", "XYfgh"}, 0, 1, {"00001", "02000"}},
        {"an insert into a row ending in a pad cell stops there", {"abcd-", "XYfgh"}, {"00001", "02000"}, 0, 0,
         insert("x"), 0, {"xabcd", "XYfgh"}, 0, 1, {"00000", "02000"}, {"0-4", "-"}},
        {"an insert at column 0 below a pad cell fills it", {"abcd-", "XYfgh"}, {"00001", "02000"}, 1, 0, insert("z"),
         0, {"abcdz", "XYfgh"}, 1, 0, {"00000", "02000"}, {"4-4", "-"}},
        {"inserting a two-byte character", {"abcde", "fghij"}, {}, 0, 1, insert("XY"), 0, {"aXYbc", "defgh"}, 0, 3,
         {"00200", "00000"}},
        {"inserting a two-byte character at the row end", {"abcde", "fghij"}, {}, 0, 4, insert("XY"), 0,
         {"abcd-", "XYefg"}, 1, 2, {"00001", "02000"}},
        {"an insert before a pad cell ending the window keeps the character pushed into it", {"abcd-"}, {"00001"}, 0,
         3, insert("x"), 0, {"abcxd"}, 0, 4},
        {"a delete pulling up a two-byte character that does not fit", {"xabcd", "XYfgh"}, {"00000", "02000"}, 0, 0,
         kDelete, 0, {"abcd-", "XYfgh"}, 0, 0, {"00001", "02000"}, {"0-4", "-"}},
        {"a delete takes the place of a pad cell", {"abcd-", "efghi"}, {"00001", "00000"}, 0, 1, kDelete, 0,
         {"acdef", "ghi  "}, 0, 1},
        {"a delete at column 0 below a pad cell moves into it", {"abcd-", "efghi"}, {"00001", "00000"}, 1, 0, kDelete,
         0, {"abcdf", "ghi  "}, 0, 4, {}, {"4-4", "0-4"}},
    };
    run_all(cases);

    TDWINDOW *window = holding({"abcd-", "XYfgh"}, {"00001", "02000"});
    ASSERT_NE(window, nullptr);
    // Room for the 2 x 5 cells and the terminating zero; the pad cell is left out, so nine
    // characters come back.
    char buffer[11];
    TDwin_str(window, buffer, 0);
    EXPECT_STREQ(buffer, "abcdXYfgh");   // without the pad cell
}

TEST_P(Text, APadByteIsReplacedInTheCallersText)
{
    TDWINDOW *window = make(1, 6);
    ASSERT_NE(window, nullptr);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x02b"
    // would be one character, not the pad byte and a b.
    char text[] = "a\x02" "b";
    ASSERT_EQ(TDaddstr(window, text), 0);
    EXPECT_STREQ(text, "a-b");
    ASSERT_EQ(TDadch(window, '\x02'), 0);
    // With the length passed separately, the zero byte is written like any other character.
    // Columns 0 to 3 are taken, so c goes to 4, the zero to 5, and d finds no cell.
    char counted[] = {'c', '\0', 'd'};
    ASSERT_EQ(TDxaddstr(window, 3, counted), 1);   // into the last cell
    // The explicit length 6 keeps the zero byte in the expected string; without it the string
    // would end after c.
    EXPECT_EQ(text_of(window)[0], std::string("a-b-c\0", 6));
}

TEST_P(Text, MovingAndAdding)
{
    TDWINDOW *window = make(2, 8);
    ASSERT_NE(window, nullptr);
    char word[] = "word";
    EXPECT_EQ(TDmvstrwadd(window, 1, 2, word), 0);
    EXPECT_EQ(TDmvchwadd(window, 0, 7, '!'), 0);
    // Row 2 is just below the two-row window. The text compared further down shows that neither
    // this call nor the next, with its negative column, wrote anything.
    EXPECT_EQ(TDmvstrwadd(window, 2, 0, word), 1);
    EXPECT_EQ(TDmvchwadd(window, 0, -9, '?'), 1);
    EXPECT_EQ(TDmvwprintw(window, 0, 0, "%d-%s", 42, "x"), 0);
    EXPECT_EQ(text_of(window), (Rows{"42-x   !", "  word  "}));
    EXPECT_EQ(window->cursor_column, 4);
    EXPECT_EQ(TDmvwprintw(window, 5, 0, "%s", "no"), 1);
    // Set directly, past the two rows, since a refused move would not put the cursor there.
    window->cursor_row = 7;
    char again[] = "x";
    EXPECT_EQ(TDaddstr(window, again), 1);   // the cursor is outside
}

TEST_P(Text, FormattedTextIsCutAt511Characters)
{
    TDWINDOW *window = make(1, 600);
    ASSERT_NE(window, nullptr);
    std::string text;
    // The repeating alphabet makes a shifted or wrongly cut text visible: the last character kept,
    // at index 510, is 'a' + 510 % 26, a q.
    for (int i = 0; i < 600; ++i)
        text += static_cast<char>('a' + i % 26);
    // The cut is not reported: the call returns 0 although 89 of the 600 characters are missing.
    ASSERT_EQ(TDmvwprintw(window, 0, 0, "%s", text.c_str()), 0);
    EXPECT_EQ(text_of(window)[0], text.substr(0, 511) + std::string(89, ' '));
    EXPECT_EQ(window->cursor_column, 511);
}

TEST_P(Text, FillingARowFromTheNext)
{
    TDWINDOW *window = holding({"abcde", "fghij"}, {"00000", "01000"});
    ASSERT_NE(window, nullptr);
    // Copies into row 0 from column 3 what row 1 holds from column 1. Two cells are free, so g and
    // h move up and the result is 2; g's flag comes with it.
    EXPECT_EQ(TDfillch(window, 0, 3, 1), 2);
    EXPECT_EQ(text_of(window)[0], "abcgh");
    EXPECT_EQ(flags_of(window)[0], "00010");
    // The result counts the cells from column 1 to the row end, 4, not the characters found: i and
    // j fill columns 1 and 2, while g and h stay in 3 and 4.
    EXPECT_EQ(TDfillch(window, 0, 1, 3), 4);   // the rest of row 1 covers two of them
    EXPECT_EQ(text_of(window)[0], "aijgh");
    EXPECT_EQ(TDfillch(window, 1, 0, 0), 0);   // no row below
    // Column 5 is just past the row's end, so there are no cells to fill.
    EXPECT_EQ(TDfillch(window, 0, 5, 0), 0);
}

}  // namespace
