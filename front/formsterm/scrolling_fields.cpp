// Scroll buffers of scrolling fields: a field whose text is longer than
// its window keeps it in a scroll buffer, read from the first byte, or for
// a right-to-left field from the last byte, its logical start. The window
// of b cells shows the b bytes from scr_start (right to left: the b bytes
// ending at scr_start, written left to right); the field editor and the
// browse loop call these routines in place of the window's own.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <portlayer/cm.h>

#include "fe_fieldedit.h"
#include "fe_forms.h"
#include "fe_formsterm.h"

namespace {

// The b of the comment above; positions run through the window's lines one after another as a
// single stretch of bytes.
int32_t cells_of(const TDWINDOW *window) { return window->lines * window->columns; }

// The cast keeps bytes above 127 from becoming negative table indexes.
bool blank(char character) { return (CM_AttrTab[static_cast<unsigned char>(character)] & CM_A_SPACE) != 0; }

// The first byte the window shows.
char *shown_from(const TDWINDOW *window, const SCROLLFLD *scroll, int32_t right_to_left)
{
    if (right_to_left == 0)
        return scroll->scr_start;
    // Right to left, scr_start is the last byte shown. With 10 cells and scr_start at offset 29
    // the window shows 20 to 29; at offset 5 the start would fall before the buffer and is held at
    // left.
    char *from = scroll->scr_start - cells_of(window) + 1;
    return from < scroll->left ? scroll->left : from;
}

// Redraws the window from the bytes shown and puts its cursor on cur_pos.
void redraw(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    // Needs cur_pos to lie among the bytes shown, so callers settle scr_start first. An offset of
    // 13 in a window 10 columns wide puts the cursor on row 1, column 3.
    char *from = shown_from(window, scroll, right_to_left);
    const int32_t count = static_cast<int32_t>(
        std::min<std::ptrdiff_t>(cells_of(window), scroll->right - from + 1));
    ZRFTsfaScrollFldAddstr(window, count, from);
    const int32_t offset = static_cast<int32_t>(scroll->cur_pos - from);
    TDmove(window, offset / window->columns, offset % window->columns);
}

// Called on entry, before anything moves, so the printout shows the state a routine started from.
void debug(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    if (ZRFTdsi != 0)
        ZRFTsdbScrollDebug(window, scroll, right_to_left);
}

bool on_last_line(const TDWINDOW *window) { return window->cursor_row == window->lines - 1; }

}  // namespace

extern "C" {

// Gives null when no FTgetval routine is set or the field has no value, so callers must test the
// result.
SCROLLFLD *ZRFTgssGetScrollStruct(FIELD *entry)
{
    const FLDVALUE *value = FTgetval != nullptr ? FTgetval(entry) : nullptr;
    return value != nullptr ? value->flscroll : nullptr;
}

int32_t ZRFTsfsScrollFldStart(SCROLLFLD *scroll, int32_t right_to_left)
{
    return scroll->cur_pos == (right_to_left != 0 ? scroll->right : scroll->left) ? 1 : 0;
}

// Goes back to the logical start, the last byte for a right-to-left field, and leaves the text
// alone.
void ZRFTsfrScrollFldReset(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    scroll->scr_start = right_to_left != 0 ? scroll->right : scroll->left;
    scroll->cur_pos = scroll->scr_start;
    redraw(window, scroll, right_to_left);
}

void ZRFTsfeScrollFldEnd(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    if (right_to_left != 0) {
        scroll->cur_pos = scroll->left;
        // Shows the b bytes from left on, or up to right when the buffer is shorter than the
        // window.
        scroll->scr_start = std::min(scroll->left + cells_of(window) - 1, scroll->right);
    } else {
        scroll->cur_pos = scroll->right;
        int32_t row = 0;
        int32_t column = 0;
        // Moves scr_start just far enough to show the last byte: with 30 bytes and 10 cells it
        // ends at offset 20. The row and column are not needed, since redraw sets the cursor
        // itself.
        ZRFTfssFixScr_start(window, scroll, &row, &column);
    }
    redraw(window, scroll, right_to_left);
}

// For left-to-right fields: restores the rule that cur_pos lies within the b bytes from scr_start,
// scrolling no further than needed, and gives the matching cursor cell. With 10 cells, scr_start 0
// and cur_pos 12, scr_start becomes 3 and the offset 9.
void ZRFTfssFixScr_start(TDWINDOW *window, SCROLLFLD *scroll, int32_t *row, int32_t *column)
{
    const int32_t cells = cells_of(window);
    while (scroll->cur_pos - scroll->scr_start >= cells)
        ++scroll->scr_start;
    if (scroll->cur_pos < scroll->scr_start)
        scroll->scr_start = scroll->cur_pos;
    const int32_t offset = static_cast<int32_t>(scroll->cur_pos - scroll->scr_start);
    *row = offset / window->columns;
    *column = offset % window->columns;
}

// Returns 1 on the window's last cell. The cell before it counts too when the cursor is on the
// buffer's last byte or the final cell is only padding, as then there is no further character
// position in the window.
int32_t ZRFTlswLastInScrollWin(TDWINDOW *window, int32_t, SCROLLFLD *scroll)
{
    if (!on_last_line(window))
        return 0;
    const int32_t last = window->columns - 1;
    if (window->cursor_column == last)
        return 1;
    const bool pad_at_end = (window->cell_flags[window->cursor_row][last] & TD_CELL_PAD) != 0;
    return window->cursor_column == last - 1 && (scroll->cur_pos == scroll->right || pad_at_end) ? 1 : 0;
}

// Moves one byte towards the logical end, which is towards left for a right-to-left field. Returns
// 1 and changes nothing when already there, 0 after a move.
int32_t ZRFTmfsMvForwardScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    if (right_to_left != 0) {
        if (scroll->cur_pos == scroll->left)
            return 1;
        // Has to be read before the move, while the window cursor still matches cur_pos. In a
        // one-line window of 10 cells showing 20 to 29 with the cursor on 20, the step goes to 19
        // and the window to 19 to 28.
        const bool at_end = on_last_line(window) && window->cursor_column == 0;
        --scroll->cur_pos;
        if (at_end)
            --scroll->scr_start;
    } else {
        if (scroll->cur_pos == scroll->right)
            return 1;
        ++scroll->cur_pos;
        int32_t row = 0;
        int32_t column = 0;
        ZRFTfssFixScr_start(window, scroll, &row, &column);
    }
    redraw(window, scroll, right_to_left);
    return 0;
}

// The counterpart towards the logical start, with the same return values; the window scrolls by
// one byte when the cursor would leave it.
int32_t ZRFTmbsMvBackScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    if (right_to_left != 0) {
        if (scroll->cur_pos == scroll->right)
            return 1;
        // Right to left, the top right cell shows scr_start, so a step back from there must take
        // scr_start along.
        const bool at_start = window->cursor_row == 0 && window->cursor_column == window->columns - 1;
        ++scroll->cur_pos;
        if (at_start)
            ++scroll->scr_start;
    } else {
        if (scroll->cur_pos == scroll->left)
            return 1;
        --scroll->cur_pos;
        if (scroll->cur_pos < scroll->scr_start)
            scroll->scr_start = scroll->cur_pos;
    }
    redraw(window, scroll, right_to_left);
    return 0;
}

// Left and right are directions on the screen, forward and back are in reading order; for a
// right-to-left field left is therefore forward.
int32_t ZRFTmlsMvLeftScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    return right_to_left != 0 ? ZRFTmfsMvForwardScroll(window, scroll, right_to_left)
                              : ZRFTmbsMvBackScroll(window, scroll, right_to_left);
}

int32_t ZRFTmrsMvRightScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    return right_to_left != 0 ? ZRFTmbsMvBackScroll(window, scroll, right_to_left)
                              : ZRFTmfsMvForwardScroll(window, scroll, right_to_left);
}

// Shifts the bytes between bound and position, both included, by n. Direction 1 expects bound at
// the low end and moves them up, away from bound; otherwise bound is the high end and they move
// down, again away from it. The n bytes nearest position are lost and the gap opens at bound.
void ZRFTsbfShiftBuf(int32_t direction, char *bound, char *position, int32_t n, int32_t blank_out)
{
    if (n <= 0)
        return;
    if (direction == 1) {
        // On "abcde" with n of 1 and the whole text as range, the result is " abcd" when the gap
        // is blanked. If n covers the whole range nothing moves, and the blanking alone clears it.
        if (position - n >= bound)
            std::memmove(bound + n, bound, static_cast<std::size_t>(position - n - bound + 1));
        if (blank_out != 0)
            std::memset(bound, ' ', static_cast<std::size_t>(std::min<std::ptrdiff_t>(n, position - bound + 1)));
    } else {
        // With position on the b of "abcde", bound on the e and n of 1, the c, d and e move down
        // to give "acde" followed by a blank.
        if (position + n <= bound)
            std::memmove(position, position + n, static_cast<std::size_t>(bound - position - n + 1));
        if (blank_out != 0) {
            char *from = std::max(bound - n + 1, position);
            std::memset(from, ' ', static_cast<std::size_t>(bound - from + 1));
        }
    }
}

// Removes the byte at cur_pos by pulling in the rest from the logical end, where a blank appears.
void ZRFTdcsDelCharScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    if (right_to_left != 0)
        ZRFTsbfShiftBuf(1, scroll->left, scroll->cur_pos, 1, 1);
    else
        ZRFTsbfShiftBuf(0, scroll->right, scroll->cur_pos, 1, 1);
    redraw(window, scroll, right_to_left);
    // redraw puts the cursor on the cell of cur_pos; this puts it back on the cell it had on
    // entry.
    TDmove(window, row, column);
}

// Steps cur_pos back one byte, unless it is at the logical start, and deletes there. The window's
// cursor and scr_start do not follow the step.
void ZRFTmdsMvDelcharScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    if (right_to_left != 0) {
        if (scroll->cur_pos < scroll->right)
            ++scroll->cur_pos;
    } else if (scroll->cur_pos > scroll->left) {
        --scroll->cur_pos;
    }
    ZRFTdcsDelCharScroll(window, scroll, right_to_left);
}

// Removes the hidden byte just before the window. Taking scr_start and cur_pos along keeps the
// same bytes in view: with scr_start at 5, byte 4 goes, the old byte 5 moves to 4 and scr_start
// becomes 4. With nothing hidden it rings the bell and returns 1.
int32_t ZRFTrbsRuboutScroll(SCROLLFLD *scroll, int32_t right_to_left)
{
    if (scroll->scr_start == (right_to_left != 0 ? scroll->right : scroll->left)) {
        FTbell();
        return 1;
    }
    if (right_to_left != 0) {
        ZRFTsbfShiftBuf(1, scroll->left, scroll->scr_start + 1, 1, 1);
        ++scroll->scr_start;
        ++scroll->cur_pos;
    } else {
        ZRFTsbfShiftBuf(0, scroll->right, scroll->scr_start - 1, 1, 1);
        --scroll->scr_start;
        --scroll->cur_pos;
    }
    return 0;
}

// Blanks from cur_pos, included, to the logical end. Only the buffer changes, as no window is
// passed; redrawing is left to the caller.
void ZRFTcesClrEndScrollFld(SCROLLFLD *scroll, int32_t right_to_left)
{
    char *from = right_to_left != 0 ? scroll->left : scroll->cur_pos;
    char *to = right_to_left != 0 ? scroll->cur_pos : scroll->right;
    if (to >= from)
        std::memset(from, ' ', static_cast<std::size_t>(to - from + 1));
}

// Blanks the whole buffer and resets both positions to the logical start, again without drawing.
void ZRFTcsfClrScrollFld(SCROLLFLD *scroll, int32_t right_to_left)
{
    if (scroll->right >= scroll->left)
        std::memset(scroll->left, ' ', static_cast<std::size_t>(scroll->right - scroll->left + 1));
    scroll->scr_start = right_to_left != 0 ? scroll->right : scroll->left;
    scroll->cur_pos = scroll->scr_start;
}

// Overwrites the byte at cur_pos and steps forward, scrolling if needed. At the logical end the
// character is stored but the cursor cannot advance; that returns 1, and a further character would
// replace this one.
int32_t ZRFTsacScrollAddChar(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left, char character,
                             int32_t *full)
{
    debug(window, scroll, right_to_left);
    *full = 0;
    int32_t stayed = 0;
    if (right_to_left != 0) {
        *scroll->cur_pos = character;
        if (scroll->cur_pos > scroll->left) {
            const bool at_end = on_last_line(window) && window->cursor_column == 0;
            --scroll->cur_pos;
            if (at_end)
                --scroll->scr_start;
        } else {
            stayed = 1;
        }
        redraw(window, scroll, right_to_left);
        return stayed;
    }
    // A two-byte character pushed onto this line leaves no half behind.
    if (window->cursor_column == 0 && window->cursor_row > 0 &&
        (window->cell_flags[window->cursor_row - 1][window->columns - 1] & TD_CELL_PAD) != 0)
        ZRFTsbfShiftBuf(1, scroll->cur_pos, scroll->right, 1, 1);
    *scroll->cur_pos = character;
    if (scroll->cur_pos < scroll->right)
        ++scroll->cur_pos;
    else
        stayed = 1;
    int32_t row = 0;
    int32_t column = 0;
    ZRFTfssFixScr_start(window, scroll, &row, &column);
    redraw(window, scroll, right_to_left);
    return stayed;
}

// Opens a gap at cur_pos by pushing the rest towards the logical end, where the last byte is lost:
// X inserted at offset 1 of "abcd" gives "aXbc". The gap is not blanked because the character is
// written into it at once. Returns 0 even when the cursor could not advance.
int32_t ZRFTsicScrollInsertChar(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left, char character,
                                int32_t *full)
{
    if (right_to_left != 0)
        ZRFTsbfShiftBuf(0, scroll->cur_pos, scroll->left, 1, 0);
    else
        ZRFTsbfShiftBuf(1, scroll->cur_pos, scroll->right, 1, 0);
    ZRFTsacScrollAddChar(window, scroll, right_to_left, character, full);
    return 0;
}

// Skips the rest of the word and then the blanks after it: in "ab  cd" offset 0 leads to 4. With
// no further word it stops on the buffer's last byte in reading order, and it returns 1 when the
// cursor was there already.
int32_t ZRFTnwsNextWordScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    char *at = scroll->cur_pos;
    if (right_to_left != 0) {
        while (at > scroll->left && !blank(*at))
            --at;
        while (at > scroll->left && blank(*at))
            --at;
        if (at == scroll->cur_pos)
            return 1;
        scroll->cur_pos = at;
        if (at < scroll->scr_start - cells_of(window) + 1)
            scroll->scr_start = at + cells_of(window) - 1;
    } else {
        while (at < scroll->right && !blank(*at))
            ++at;
        while (at < scroll->right && blank(*at))
            ++at;
        if (at == scroll->cur_pos)
            return 1;
        scroll->cur_pos = at;
        int32_t row = 0;
        int32_t column = 0;
        ZRFTfssFixScr_start(window, scroll, &row, &column);
    }
    redraw(window, scroll, right_to_left);
    return 0;
}

// Goes to the start of this word, or of the word before when already on a start: in "ab  cd"
// offset 5 leads to 4 and offset 4 to 0. Returns 1 when there is nowhere to go.
int32_t ZRFTpwsPrevWordScroll(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    debug(window, scroll, right_to_left);
    char *at = scroll->cur_pos;
    if (right_to_left != 0) {
        if (at < scroll->right)
            ++at;
        while (at < scroll->right && blank(*at))
            ++at;
        while (at < scroll->right && !blank(*at))
            ++at;
        if (at != scroll->right || blank(*at))
            --at;
        if (at <= scroll->cur_pos)
            return 1;
        scroll->cur_pos = at;
        if (at > scroll->scr_start)
            scroll->scr_start = at;
    } else {
        // The first step leaves the current byte, so that a cursor on the start of a word does not
        // find the same word again.
        if (at > scroll->left)
            --at;
        while (at > scroll->left && blank(*at))
            --at;
        while (at > scroll->left && !blank(*at))
            --at;
        // The loop normally ends on the blank before the word, one byte too far. A non-blank byte
        // at the buffer's edge is itself the start of the word, so there is no step back.
        if (at != scroll->left || blank(*at))
            ++at;
        if (at >= scroll->cur_pos)
            return 1;
        scroll->cur_pos = at;
        if (at < scroll->scr_start)
            scroll->scr_start = at;
    }
    redraw(window, scroll, right_to_left);
    return 0;
}

void ZRFTsfaScrollFldAddstr(TDWINDOW *window, int32_t count, char *position)
{
    // Writes from the top left cell, and the count is capped so that the text cannot run past the
    // window.
    TDmove(window, 0, 0);
    TDxaddstr(window, std::min(count, cells_of(window)), position);
}

void ZRFTsdbScrollDebug(TDWINDOW *window, SCROLLFLD *scroll, int32_t right_to_left)
{
    std::printf("Scroll Window\n");
    for (int32_t row = 0; row < window->lines; ++row)
        std::printf("%.*s\n", static_cast<int>(window->columns), window->text[row]);
    std::printf("cury, curx = (%d, %d), maxy, maxx = (%d, %d)\n", window->cursor_row, window->cursor_column,
                window->lines, window->columns);
    const int32_t width = static_cast<int32_t>(scroll->right - scroll->left + 1);
    std::printf("Under_buf: width = %d\n", width);
    std::printf("%.*s\n", static_cast<int>(width), scroll->left);
    // Positions are printed as offsets from left, so they can be counted along the buffer line
    // above.
    std::printf("scr_start = %d, cur_pos = %d, reverse = %c\n", static_cast<int>(scroll->scr_start - scroll->left),
                static_cast<int>(scroll->cur_pos - scroll->left), right_to_left != 0 ? 'T' : 'F');
    std::fflush(stdout);
}

}  // extern "C"
