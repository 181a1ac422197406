// Field windows over longer texts, as the terminal shows them: scrolling
// fields over their scroll buffers, query-range fields over their head and
// tail buffers, and word motion through both. Every refresh is checked
// against the screen oracle.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fe_fieldedit.h"
#include "fe_memory.h"
#include "screen_fixture.h"

namespace {

using screen_test::count_of;
using screen_test::rows_of;

// Range buffers are allocated under a tag of the test's own, so one FEfree in TearDown releases
// them all. The records themselves live in the fixture.
class FieldBuffers : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(open("zr-xterm"));
        tag_ = FEgettag();
        FTrgtag(tag_);
    }

    void TearDown() override
    {
        FEfree(tag_);
        FTrgtag(0);
        // The global may still point at a record in records_, which is destroyed with the fixture.
        rgfptr = nullptr;
        ScreenTest::TearDown();
    }

    // A field window of one line at line 3, column 5, with room for inserts.
    TDWINDOW *field(int32_t columns, int32_t lines = 1)
    {
        TDWINDOW *made = window(lines, columns, 3, 5);
        ZRtempwin = TDtmpwin(ZRtempwin, lines, columns);
        return made;
    }

    std::string shown(TDWINDOW *field_window)
    {
        // The refresh comes first so that the terminal's picture is checked each time a test looks
        // at the text.
        refresh(field_window);
        return rows_of(field_window)[0];
    }

    // A range record of `window_size` bytes under the test's tag.
    RNGFLD *range(int32_t window_size)
    {
        // A deque keeps its elements in place when it grows at the end, so pointers handed out
        // earlier stay valid; a vector could move them. The new record starts zeroed.
        records_.emplace_back();
        EXPECT_EQ(FTargrfld(&records_.back(), tag_, window_size), 0);
        return &records_.back();
    }

    // The whole query text, after the window's text is copied.
    static std::string query(RNGFLD *record, TDWINDOW *field_window)
    {
        // Typing changes the window and not the record's copy of it, so the copy is renewed before
        // the length and the text are taken from the record.
        TDwin_str(field_window, record->window_text, 0);
        std::string text(static_cast<std::size_t>(FTrnglen(record)), '\0');
        FTrngcat(record, text.data());
        // Going through c_str cuts the result at the first null byte, so unused room at the end
        // does not count in comparisons.
        return text.c_str();
    }

    int32_t bells() { return static_cast<int32_t>(count_of(fresh(), "\a")); }

    FE_TAG tag_ = 0;
    std::deque<RNGFLD> records_;
};

// Types `text` into a range window, one FTraddchar per character.
void type_into(TDWINDOW *window, RNGFLD *record, const std::string &text)
{
    for (char character : text) {
        char typed[2] = {character, '\0'};
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(FTraddchar(window, record, typed, 0), 0);
    }
}

// A scroll record over `buffer`.
SCROLLFLD scroll_over(std::string &buffer)
{
    // The record points into the caller's string, which must be non-empty, outlive the record and
    // never be reallocated. The right end is the last byte itself, not one past it.
    SCROLLFLD scroll{};
    scroll.left = buffer.data();
    scroll.right = buffer.data() + buffer.size() - 1;
    scroll.scr_start = scroll.cur_pos = scroll.left;
    return scroll;
}

TEST_F(FieldBuffers, TypingPastAScrollingWindowScrollsItUntilTheBufferIsFull)
{
    TDWINDOW *window = field(10);
    // With 15 bytes behind 10 columns, at most 5 characters are hidden at a time.
    std::string buffer(15, ' ');
    SCROLLFLD scroll = scroll_over(buffer);
    ZRFTsfrScrollFldReset(window, &scroll, 0);
    int32_t full = 0;
    const std::string typed = "abcdefghijklmn";
    for (char character : typed)
        EXPECT_EQ(ZRFTsacScrollAddChar(window, &scroll, 0, character, &full), 0);
    // After 14 characters the window starts at byte 5, and the cursor waits in the last column on
    // the blank byte 14.
    EXPECT_EQ(shown(window), "fghijklmn ");
    EXPECT_EQ(window->cursor_column, 9);
    // The buffer's last byte: the add reports the field full, and the next
    // character overwrites it.
    EXPECT_EQ(ZRFTsacScrollAddChar(window, &scroll, 0, 'o', &full), 1);
    EXPECT_EQ(shown(window), "fghijklmno");
    EXPECT_EQ(ZRFTsacScrollAddChar(window, &scroll, 0, 'p', &full), 1);
    EXPECT_EQ(buffer, "abcdefghijklmnp");
    // The full field is reported by the return value; this variable is still 0 after both adds.
    EXPECT_EQ(full, 0);
    EXPECT_EQ(window->cursor_column, 9);

    // Left moves back through the window, then scrolls it.
    for (int32_t step = 0; step < 10; ++step)
        ZRFTmlsMvLeftScroll(window, &scroll, 0);
    // Nine of the ten steps take the cursor from column 9 to 0, and the tenth moves the window's
    // start from byte 5 to byte 4.
    EXPECT_EQ(shown(window), "efghijklmn");
    EXPECT_EQ(window->cursor_column, 0);

    ZRFTsfrScrollFldReset(window, &scroll, 0);
    EXPECT_EQ(shown(window), "abcdefghij");
    EXPECT_EQ(window->cursor_column, 0);
    ZRFTsfeScrollFldEnd(window, &scroll, 0);
    EXPECT_EQ(shown(window), "fghijklmnp");
    EXPECT_EQ(scroll.cur_pos, scroll.right);
    EXPECT_EQ(window->cursor_column, 9);
}

TEST_F(FieldBuffers, InsertingIntoAFullScrollBufferDropsItsLastCharacter)
{
    TDWINDOW *window = field(10);
    std::string buffer = "abcdefghijklmno";
    SCROLLFLD scroll = scroll_over(buffer);
    ZRFTsfrScrollFldReset(window, &scroll, 0);
    int32_t full = 0;
    // All characters move up by one and the 'o' falls off the end, yet the insert still returns 0.
    EXPECT_EQ(ZRFTsicScrollInsertChar(window, &scroll, 0, 'X', &full), 0);
    EXPECT_EQ(buffer, "Xabcdefghijklmn");
    EXPECT_EQ(shown(window), "Xabcdefghi");
    EXPECT_EQ(window->cursor_column, 1);
    // The cursor stands on the 'a' after the inserted 'X'. Deleting closes the gap and blanks the
    // last byte; the dropped 'o' does not return.
    ZRFTdcsDelCharScroll(window, &scroll, 0);
    EXPECT_EQ(buffer, "Xbcdefghijklmn ");
    EXPECT_EQ(shown(window), "Xbcdefghij");
}

TEST_F(FieldBuffers, RuboutInTheFirstCellDeletesTheHiddenCharacterOrRingsAtTheStart)
{
    TDWINDOW *window = field(10);
    std::string buffer = "abcdefghijklmno";
    SCROLLFLD scroll = scroll_over(buffer);
    ZRFTsfeScrollFldEnd(window, &scroll, 0);
    // From the end the window shows bytes 5 to 14, so nine steps reach its first cell, the 'f',
    // without scrolling.
    for (int32_t step = 0; step < 9; ++step)
        ZRFTmlsMvLeftScroll(window, &scroll, 0);
    ASSERT_EQ(window->cursor_column, 0);
    ASSERT_EQ(shown(window), "fghijklmno");
    // The result is thrown away; the call uses up earlier output so that the next count covers the
    // rubout alone.
    bells();
    // The hidden 'e' before the window goes and the rest closes up, so the window's start moves
    // back one byte and still shows 'f'.
    EXPECT_EQ(ZRFTrbsRuboutScroll(&scroll, 0), 0);
    EXPECT_EQ(buffer, "abcdfghijklmno ");
    EXPECT_EQ(*scroll.scr_start, 'f');
    EXPECT_EQ(*scroll.cur_pos, 'f');
    EXPECT_EQ(bells(), 0);

    ZRFTsfrScrollFldReset(window, &scroll, 0);
    // At the first byte nothing lies before the cursor: the call returns 1, rings once and leaves
    // the buffer alone.
    EXPECT_EQ(ZRFTrbsRuboutScroll(&scroll, 0), 1);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(buffer, "abcdfghijklmno ");
}

TEST_F(FieldBuffers, ARightToLeftScrollingFieldStartsAtItsLastByteAndLastColumn)
{
    TDWINDOW *window = field(10);
    std::string buffer(15, 'x');
    SCROLLFLD scroll = scroll_over(buffer);
    // The buffer is filled with 'x' beforehand, so a clear that missed bytes would show in the
    // window.
    ZRFTcsfClrScrollFld(&scroll, 1);
    ZRFTsfrScrollFldReset(window, &scroll, 1);
    EXPECT_EQ(scroll.scr_start, scroll.right);
    EXPECT_EQ(scroll.cur_pos, scroll.right);
    EXPECT_EQ(window->cursor_column, 9);
    int32_t full = 0;
    for (char character : std::string("abc"))
        ZRFTsacScrollAddChar(window, &scroll, 1, character, &full);
    // The characters fill columns 9, 8 and 7 in the order typed, so they read "cba", and the
    // cursor waits in column 6.
    EXPECT_EQ(shown(window), "       cba");
    EXPECT_EQ(window->cursor_column, 6);
    EXPECT_EQ(ZRFTsfsScrollFldStart(&scroll, 1), 0);
    // Right leads back towards the start of a right-to-left field, here from column 6 to 7.
    ZRFTmrsMvRightScroll(window, &scroll, 1);
    EXPECT_EQ(window->cursor_column, 7);
}

TEST_F(FieldBuffers, ScrollBufferWordsMoveTheWindow)
{
    TDWINDOW *window = field(10);
    std::string buffer = "one two three four  ";
    SCROLLFLD scroll = scroll_over(buffer);
    ZRFTsfrScrollFldReset(window, &scroll, 0);
    EXPECT_EQ(ZRFTnwsNextWordScroll(window, &scroll, 0), 0);
    EXPECT_EQ(scroll.cur_pos - scroll.left, 4);
    EXPECT_EQ(window->cursor_column, 4);
    // The words begin at bytes 0, 4, 8 and 14. Byte 14 lies outside the first ten, so the window
    // scrolls just far enough, to bytes 5 to 14, with the cursor in the last column.
    ZRFTnwsNextWordScroll(window, &scroll, 0);
    ZRFTnwsNextWordScroll(window, &scroll, 0);
    EXPECT_EQ(scroll.cur_pos - scroll.left, 14);
    EXPECT_EQ(shown(window), "wo three f");
    EXPECT_EQ(window->cursor_column, 9);
    // Byte 8 is still in the window, but byte 4 is left of its start at 5, so the second step
    // scrolls and puts the cursor in column 0.
    ZRFTpwsPrevWordScroll(window, &scroll, 0);
    ZRFTpwsPrevWordScroll(window, &scroll, 0);
    EXPECT_EQ(scroll.cur_pos - scroll.left, 4);
    EXPECT_EQ(shown(window), "two three ");
    EXPECT_EQ(window->cursor_column, 0);
}

TEST_F(FieldBuffers, ALongQueryScrollsThroughAOneLineWindowIntoAGrowingHead)
{
    TDWINDOW *window = field(20);
    RNGFLD *record = range(21);
    std::string typed;
    std::vector<std::ptrdiff_t> head_sizes;
    for (int32_t at = 0; at < 250; ++at) {
        const char character = static_cast<char>('a' + at % 26);
        typed += character;
        type_into(window, record, std::string(1, character));
        // The limit is the last byte of the head, so the size is one more than the difference.
        const std::ptrdiff_t size = record->head_limit - record->head_start + 1;
        if (head_sizes.empty() || head_sizes.back() != size)
            head_sizes.push_back(size);
        if (at % 50 == 0)
            refresh(window);
    }
    // The head ends up holding 231 characters, which takes two enlargements of 100 bytes.
    EXPECT_EQ(head_sizes, (std::vector<std::ptrdiff_t>{100, 200, 300}));
    EXPECT_EQ(window->cursor_column, 19);
    // The window keeps the last 19 of the 250 characters and a blank cell for the cursor, so it
    // begins at character 231.
    EXPECT_EQ(shown(window), typed.substr(231) + " ");
    EXPECT_EQ(query(record, window), typed);
}

TEST_F(FieldBuffers, MovingAndDeletingAtTheWindowsEdgesTradeWithHeadAndTail)
{
    TDWINDOW *window = field(20);
    RNGFLD *record = range(21);
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123";
    type_into(window, record, typed);
    FTrngfldres(record, window, 0);
    EXPECT_EQ(shown(window), "abcdefghijklmnopqrst");
    // The shift puts "abcde" into the head and leaves "z0123" in the tail; the 20 characters
    // between them are in the window.
    FTrngshft(record, 5, window, 0);
    EXPECT_EQ(shown(window), "fghijklmnopqrstuvwxy");
    EXPECT_EQ(window->cursor_column, 19);

    TDmove(window, 0, 0);
    // The 'e' comes back from the head at the left edge, which pushes the 'y' out on the right to
    // the front of the tail. The whole query stays the same.
    EXPECT_EQ(FTrmvleft(window, record, 0), 0);
    EXPECT_EQ(shown(window), "efghijklmnopqrstuvwx");
    EXPECT_EQ(window->cursor_column, 0);
    EXPECT_EQ(std::string(record->tail_cursor, record->tail_end + 1), "yz0123");
    EXPECT_EQ(query(record, window), typed);

    // Deleting the 'e' leaves a free cell at the right, which is filled with the 'y' from the
    // tail.
    EXPECT_EQ(FTrdelchar(window, record, 0), 0);
    EXPECT_EQ(shown(window), "fghijklmnopqrstuvwxy");
    EXPECT_EQ(*record->tail_cursor, 'z');
    EXPECT_EQ(query(record, window), "abcdfghijklmnopqrstuvwxyz0123");

    // Right at the last cell scrolls the tail in; left in the first cell
    // with an empty head only moves.
    TDmove(window, 0, 19);
    // The 'z' enters from the tail and the 'f' leaves into the head.
    EXPECT_EQ(FTrmvright(window, record, 0), 0);
    EXPECT_EQ(shown(window), "ghijklmnopqrstuvwxyz");
    EXPECT_EQ(window->cursor_column, 19);
    FTrngfldres(record, window, 0);
    EXPECT_EQ(shown(window), "abcdfghijklmnopqrstu");
    // With nothing in the head to bring in, the result is 1 instead of the 0 of a move that
    // scrolled.
    EXPECT_EQ(FTrmvleft(window, record, 0), 1);
}

TEST_F(FieldBuffers, BlanksTypedIntoAnEmptyTailAreNotStored)
{
    TDWINDOW *window = field(5);
    RNGFLD *record = range(6);
    // Fourteen characters go into five columns, but the blanks never allocate a tail, and the
    // query comes back as "ab".
    type_into(window, record, "ab" + std::string(12, ' '));
    EXPECT_EQ(record->tail_cursor, nullptr);
    EXPECT_EQ(query(record, window), "ab");
    refresh(window);

    RNGFLD *untouched = range(6);
    // A record nothing was typed into has no head yet; the reset must cope with that and show an
    // empty window, although the window served another record before.
    FTrngfldres(untouched, window, 0);
    EXPECT_EQ(untouched->head_cursor, nullptr);
    EXPECT_EQ(shown(window), "     ");
}

TEST_F(FieldBuffers, AFullHeadOrTailGrowsByAHundredBytesAndKeepsItsText)
{
    RNGFLD *record = range(11);
    for (int32_t at = 0; at < 150; ++at) {
        ASSERT_EQ(FThdadd(record, static_cast<char>('0' + at % 10)), 0);
        ASSERT_EQ(FTtladd(record, static_cast<char>('a' + at % 26)), 0);
    }
    // The difference is the index of the last byte, so 199 means 200 bytes: 100 were too few for
    // 150 characters and one enlargement was enough.
    EXPECT_EQ(record->head_limit - record->head_start, 199);
    EXPECT_EQ(record->tail_end - record->tail_start, 199);
    std::string head(record->head_start, 150);
    std::string tail(record->tail_cursor, 150);
    for (int32_t at = 0; at < 150; ++at) {
        EXPECT_EQ(head[static_cast<std::size_t>(at)], '0' + at % 10);
        // The tail is filled from its end towards its front, so the character added last is read
        // first and the order is reversed.
        EXPECT_EQ(tail[static_cast<std::size_t>(149 - at)], 'a' + at % 26);
    }
    // The string goes in front of the tail in its own order, and its blanks are kept because the
    // tail already holds text.
    ZRFTtaTailAddstr(record, "xy  ");
    EXPECT_EQ(std::string(record->tail_cursor, 5), "xy  " + tail.substr(0, 1));
}

// Word motion in a plain window, and on into a query range's buffers.
TEST_F(FieldBuffers, WordsInAWindowAndBeyondItInQueryRanges)
{
    TDWINDOW *window = field(12);
    FRAME form{};
    TDmvstrwadd(window, 0, 0, const_cast<char *>("hello world"));
    struct Move {
        int32_t from;
        int32_t direction;
        int32_t to;
    };
    // Back from column 8 finds the start of "world" at 6. Forward from 7 finds no further word and
    // stops at 11, just past the text; back from 0 stays put.
    for (const Move &move : {Move{8, -1, 6}, Move{2, -1, 0}, Move{5, 1, 6}, Move{1, 1, 6}, Move{7, 1, 11},
                             Move{0, -1, 0}}) {
        TDmove(window, 0, move.from);
        FTword(&form, 0, window, move.direction);
        EXPECT_EQ(window->cursor_column, move.to) << move.from << " " << move.direction;
    }
    refresh(window);

    // The flag, together with rgfptr set below, lets word motion go past the window's edges into
    // the record's head and tail.
    form.frmflags = FD_FRM_RANGES;
    TDWINDOW *short_window = field(10);
    RNGFLD *record = range(11);
    rgfptr = record;
    type_into(short_window, record, "alpha beta gamma delta");
    FTrngfldres(record, short_window, 0);
    ASSERT_EQ(shown(short_window), "alpha beta");
    TDmove(short_window, 0, 6);
    // The next word, "gamma", begins at character 11, outside the ten shown, so the window scrolls
    // by two and the cursor lands on its 'g' in column 9.
    EXPECT_EQ(FTword(&form, 0, short_window, 1), 0);
    EXPECT_EQ(shown(short_window), "pha beta g");
    EXPECT_EQ(short_window->cursor_column, 9);
    TDmove(short_window, 0, 1);
    // The cursor is inside "alpha", whose first two characters are hidden in the head, so both are
    // brought back and the cursor goes to column 0.
    EXPECT_EQ(FTword(&form, 0, short_window, -1), 0);
    EXPECT_EQ(shown(short_window), "alpha beta");
    EXPECT_EQ(short_window->cursor_column, 0);
}

}  // namespace
