// Editing a query-range field beyond its window: typing, inserting,
// deleting and moving in a field whose query text is longer than its
// window. Characters move between the window and the range record's head
// (before the window) and tail (after it), so that the window scrolls over
// the whole text. Cells are counted in reading order; pad cells, where a
// two-byte character did not fit a line, are skipped.
#include <algorithm>
#include <string>
#include <string_view>

#include "fe_fieldedit.h"
#include "formsterm/range_buffers.h"

namespace {

using ftrange::blank;
using ftrange::take_from_head;
using ftrange::take_from_tail;

// Carries out keystrokes on a range field so that its window slides over longer text. FTraddchar,
// FTrinschar, FTrdelchar, FTrmvleft and FTrmvright look at the cursor's place and trade characters
// with the head or tail where the window alone can't hold the change. Left to right, going past
// the end takes one path: text goes onto the tail's front, ZRFTslShiftLeft moves the first cells
// to the head, and FTgetfromtl refills from the cursor on. FTrgskip moves by words instead, on the
// record in rgfptr, which must be set beforehand.
struct Cell {
    int32_t row;
    int32_t column;
};

int32_t cells_of(const TDWINDOW *window) { return window->lines * window->columns; }

// The cell of reading position `index`.
Cell cell_at(const TDWINDOW *window, int32_t index, int32_t right_to_left)
{
    // Only the column is mirrored: with 10 columns, position 12 is row 1, column 2, or column 7
    // right to left.
    const int32_t column = index % window->columns;
    return {index / window->columns, right_to_left != 0 ? window->columns - 1 - column : column};
}

// Counts columns from the left, so it is a reading position only for left-to-right fields.
int32_t cursor_index(const TDWINDOW *window)
{
    return window->cursor_row * window->columns + window->cursor_column;
}

// A pad holds no character of the query; code that moves text must skip it, or filler would enter
// the head or tail.
bool is_pad(const TDWINDOW *window, Cell cell)
{
    return (window->cell_flags[cell.row][cell.column] & TD_CELL_PAD) != 0;
}

char text_at(const TDWINDOW *window, Cell cell) { return window->text[cell.row][cell.column]; }

// Writes one character into a cell, the cursor staying where it was.
void put(TDWINDOW *window, Cell cell, char character)
{
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    TDmove(window, cell.row, cell.column);
    TDadch(window, character);
    TDmove(window, row, column);
}

// Fills the cells from reading position `from` to the window's end from
// the tail's front, while it lasts.
void fill_from_tail(TDWINDOW *window, RNGFLD *record, int32_t from)
{
    // Testing the tail before each take matters: take_from_tail gives a blank on an empty tail,
    // which would wipe the cells left over.
    for (int32_t index = from; index < cells_of(window) && record->tail_cursor != nullptr; ++index)
        put(window, cell_at(window, index, 0), take_from_tail(record));
}

// FTlastpos judges the column alone, so the row is tested here.
bool at_window_end(const TDWINDOW *window, int32_t command, int32_t insert)
{
    return window->cursor_row == window->lines - 1 && FTlastpos(const_cast<TDWINDOW *>(window), command, insert, nullptr) != 0;
}

// The cursor one column on, unless it is in the last column.
void advance(TDWINDOW *window)
{
    if (window->cursor_column < window->columns - 1)
        TDmove(window, window->cursor_row, window->cursor_column + 1);
}

// At the last usable position of the window: what was put at the tail's
// front comes into the window as the window shifts left into the head.
void scroll_on(TDWINDOW *window, RNGFLD *record)
{
    // The shift steps the cursor back with the text, so the refill starts right behind the kept
    // characters. Typing X over e in "abcde" with tail "fg" gives head "a", window "bcdXf" and
    // tail "g", the cursor on f.
    ZRFTslShiftLeft(window, record, 0);
    FTgetfromtl(window, record, 0);
    advance(window);
}

// These two corners hold for right-to-left fields only: reading starts at the top right and ends
// at the bottom left.
Cell logical_end(const TDWINDOW *window) { return {window->lines - 1, 0}; }
Cell logical_start(const TDWINDOW *window) { return {0, window->columns - 1}; }

bool at(const TDWINDOW *window, Cell cell)
{
    return window->cursor_row == cell.row && window->cursor_column == cell.column;
}

// Right to left: the window's logical first character goes to the head and
// the rest moves one place toward the start.
void shift_rtl_into_head(TDWINDOW *window, RNGFLD *record)
{
    const Cell start = logical_start(window);
    FThdadd(record, text_at(window, start));
    // TDrdelch deletes at the cursor, which is left at the start; both callers then put it back at
    // the end.
    TDmove(window, start.row, start.column);
    TDrdelch(window);
}

}  // namespace

extern "C" {

// For moving and overtyping, the column before a pad in the last column also counts as last; for
// inserting, only the last column does.
int32_t FTlastpos(TDWINDOW *window, int32_t command, int32_t insert, char *)
{
    const int32_t last = window->columns - 1;
    const int32_t column = window->cursor_column;
    if (command == -3 || (command == -1 && insert == 0))
        return column == last || (column == last - 1 && is_pad(window, {window->cursor_row, last})) ? 1 : 0;
    if (command == -1)
        return column == last ? 1 : 0;
    return 0;
}

// At the window's end the character goes through the tail. A return of 1 means the tail could not
// grow, and the window is unchanged.
int32_t FTraddchar(TDWINDOW *window, RNGFLD *record, char *character, int32_t right_to_left)
{
    if (right_to_left != 0 || !at_window_end(window, -1, 0)) {
        TDaddchar(window, character, right_to_left);
        return 0;
    }
    if (FTtladd(record, *character) != 0)
        return 1;
    scroll_on(window, record);
    return 0;
}

int32_t FTrinschar(TDWINDOW *window, RNGFLD *record, char *character, int32_t right_to_left)
{
    if (right_to_left != 0) {
        if (at(window, logical_end(window))) {
            shift_rtl_into_head(window, record);
            const Cell end = logical_end(window);
            TDmove(window, end.row, end.column);
        } else {
            const Cell end = logical_end(window);
            // The insertion pushes out the character at the logical end, so it is saved to the
            // tail first.
            if (!is_pad(window, end) && FTtladd(record, text_at(window, end)) != 0)
                return 1;
        }
        TDrinsstr(window, character);
        return 0;
    }
    if (at_window_end(window, -1, 1)) {
        // The cells from the cursor on go to the tail before the new character, which must stand
        // in front of them. Inserting X at e in "abcde" gives head "a" and window "bcdXe".
        ZRFTatAddToTail(window, record, cells_of(window) - cursor_index(window));
        if (FTtladd(record, *character) != 0)
            return 1;
        scroll_on(window, record);
        return 0;
    }
    const int32_t pushed = ZRFTdsrDmySftR(window, 1);
    if (pushed > 0)
        ZRFTatAddToTail(window, record, pushed);
    TDinsstr(window, character);
    return 0;
}

int32_t FTrdelchar(TDWINDOW *window, RNGFLD *record, int32_t right_to_left)
{
    if (right_to_left != 0) {
        TDrdelch(window);
        if (record->tail_cursor != nullptr)
            put(window, logical_end(window), take_from_tail(record));
        return 0;
    }
    int32_t row = 0;
    int32_t column = 0;
    // Asked before the deletion, while the cursor still tells which cell will fall free at the
    // end.
    const int32_t nothing = ZRFTdslDmySftL(window, 1, &row, &column);
    TDdelch(window);
    if (nothing == 0)
        fill_from_tail(window, record, row * window->columns + column);
    return 0;
}

// Right to left, this moves forward in the text, so at the logical end the window feeds the head
// and draws on the tail. Left to right, it draws on the head only from the first cell: head "ab"
// and window "cdefg" become "a" and "bcdef", with g on the tail.
int32_t FTrmvleft(TDWINDOW *window, RNGFLD *record, int32_t right_to_left)
{
    if (right_to_left != 0) {
        if (!at(window, logical_end(window)))
            return TDmvcrsr(3, window, 1, 1);
        shift_rtl_into_head(window, record);
        const Cell end = logical_end(window);
        TDmove(window, end.row, end.column);
        put(window, end, take_from_tail(record));
        return 0;
    }
    if (cursor_index(window) != 0 || record->head_cursor == nullptr)
        return TDmvcrsr(3, window, 1, 0);
    const int32_t pushed = ZRFTdsrDmySftR(window, 1);
    if (pushed > 0)
        ZRFTatAddToTail(window, record, pushed);
    char back[2] = {take_from_head(record), '\0'};
    TDinsstr(window, back);
    TDmove(window, 0, 0);
    return 0;
}

// The mirror of FTrmvleft: right to left, it goes back into the head. Left to right at the end,
// "abcde" with tail "fg" becomes head "a", window "bcdef" and tail "g".
int32_t FTrmvright(TDWINDOW *window, RNGFLD *record, int32_t right_to_left)
{
    if (right_to_left != 0) {
        if (!at(window, logical_start(window)) || record->head_cursor == nullptr)
            return TDmvcrsr(4, window, 1, 1);
        const Cell end = logical_end(window);
        if (!is_pad(window, end))
            FTtladd(record, text_at(window, end));
        char back[2] = {take_from_head(record), '\0'};
        TDrinsstr(window, back);
        const Cell start = logical_start(window);
        TDmove(window, start.row, start.column);
        return 0;
    }
    if (!at_window_end(window, -3, 0))
        return TDmvcrsr(4, window, 1, 0);
    ZRFTatAddToTail(window, record, cells_of(window) - cursor_index(window));
    scroll_on(window, record);
    return 0;
}

void ZRFTtaTailAddstr(RNGFLD *record, const char *text)
{
    std::string_view added(text);
    // Trailing blanks go only while nothing follows them: "ab  " is stored as "ab" on an empty
    // tail but whole before "x".
    if (record->tail_cursor == nullptr)
        while (!added.empty() && blank(added.back()))
            added.remove_suffix(1);
    FTtlxadd(record, std::string(added).c_str());
}

// Takes characters from the window's end backwards, so they keep their order on the tail, and
// blanks their cells. Blanks that FTtladd drops still count toward n. Returns 1 when nothing was
// moved.
int32_t ZRFTatAddToTail(TDWINDOW *window, RNGFLD *record, int32_t n)
{
    int32_t moved = 0;
    for (int32_t index = cells_of(window) - 1; index >= 0 && moved < n; --index) {
        const Cell cell = cell_at(window, index, 0);
        if (is_pad(window, cell))
            continue;
        FTtladd(record, text_at(window, cell));
        put(window, cell, ' ');
        ++moved;
    }
    return moved == 0 ? 1 : 0;
}

// Copies only; the cells keep their text until ZRFTslShiftLeft deletes them. Returns 1 when the
// window has fewer than n characters.
int32_t ZRFTahAddtoHead(TDWINDOW *window, RNGFLD *record, int32_t n, int32_t right_to_left)
{
    int32_t added = 0;
    for (int32_t index = 0; index < cells_of(window) && added < n; ++index) {
        const Cell cell = cell_at(window, index, right_to_left);
        if (is_pad(window, cell))
            continue;
        FThdadd(record, text_at(window, cell));
        ++added;
    }
    return added < n ? 1 : 0;
}

// Right to left fills just the cursor's cell, left to right every cell from the cursor on while
// the tail lasts.
void FTgetfromtl(TDWINDOW *window, RNGFLD *record, int32_t right_to_left)
{
    if (right_to_left != 0) {
        if (record->tail_cursor != nullptr)
            put(window, {window->cursor_row, window->cursor_column}, take_from_tail(record));
        return;
    }
    fill_from_tail(window, record, cursor_index(window));
}

int32_t FTchksftL(TDWINDOW *window, RNGFLD *record, int32_t n)
{
    // FTtladd drops a blank typed on an empty tail. This one stands in for it, so that the refill
    // overwrites the old character at the cursor.
    if (record->tail_cursor == nullptr)
        FTtlxadd(record, " ");
    // Cell n would become the window's first. If it is a second byte, the shift would split a
    // character, and 1 makes the caller try n + 1.
    if (n < cells_of(window)) {
        const Cell landing = cell_at(window, n, 0);
        if ((window->cell_flags[landing.row][landing.column] & TD_CELL_SECOND_BYTE) != 0)
            return 1;
    }
    const Cell cursor = cell_at(window, std::max(cursor_index(window) - n, 0), 0);
    TDmove(window, cursor.row, cursor.column);
    return 0;
}

void ZRFTslShiftLeft(TDWINDOW *window, RNGFLD *record, int32_t right_to_left)
{
    // A single cell has nothing to slide, so the tail's front goes straight to the head.
    if (cells_of(window) == 1) {
        FTtltohd(window, record);
        return;
    }
    int32_t n = 1;
    while (n < cells_of(window) && FTchksftL(window, record, n) != 0)
        ++n;
    // Read after FTchksftL has moved the cursor back by n, so that it is restored to the shifted
    // place, not the old one.
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    ZRFTahAddtoHead(window, record, n, right_to_left);
    const Cell start = cell_at(window, 0, right_to_left);
    TDmove(window, start.row, start.column);
    for (int32_t step = 0; step < n; ++step)
        right_to_left != 0 ? TDrdelch(window) : TDdelch(window);
    TDmove(window, row, column);
}

// Changes nothing; it counts the characters that a right shift by n at the cursor would push out.
// Pads don't count, so the result can be 0.
int32_t ZRFTdsrDmySftR(TDWINDOW *window, int32_t n)
{
    const int32_t pushed = std::min(n, cells_of(window) - cursor_index(window));
    int32_t characters = 0;
    for (int32_t index = cells_of(window) - pushed; index < cells_of(window); ++index)
        if (!is_pad(window, cell_at(window, index, 0)))
            ++characters;
    return characters;
}

int32_t ZRFTdslDmySftL(TDWINDOW *window, int32_t n, int32_t *row, int32_t *column)
{
    if (n <= 0)
        return 1;
    // The first cell left free after deleting n cells, never before the cursor: of 10 cells with n
    // = 2, cursor 4 gives 8 and cursor 9 gives 9.
    const int32_t refill = std::max(cells_of(window) - n, cursor_index(window));
    const Cell cell = cell_at(window, refill, 0);
    *row = cell.row;
    *column = cell.column;
    return 0;
}

void FTtltohd(TDWINDOW *, RNGFLD *record) { FThdadd(record, take_from_tail(record)); }

// Returns 1, with nothing shifted, when the head or tail holds no place to go to. A found of 0
// means the current word or gap must be passed first.
int32_t FTrgskip(FRAME *, int32_t, TDWINDOW *window, int32_t direction, int32_t found, int32_t right_to_left)
{
    RNGFLD *record = rgfptr;
    if (record == nullptr)
        return 1;
    int32_t count = 0;
    if (direction == -1) {
        if (record->head_cursor == nullptr)
            return 1;
        const char *at = record->head_cursor;
        // Skips the blanks, then the word before them: head "ab cd " counts 3, and the window then
        // starts at "cd".
        if (found == 0)
            for (; at >= record->head_start && blank(*at); --at)
                ++count;
        for (; at >= record->head_start && !blank(*at); --at)
            ++count;
        if (count == 0)
            return 1;
        FTrngshft(record, -count, window, right_to_left);
        return 0;
    }
    if (record->tail_cursor == nullptr)
        return 1;
    const char *at = record->tail_cursor;
    // Passes the rest of the word and the blanks after it: tail "ef gh" counts 3, and the shift by
    // 4 puts g under the cursor.
    if (found == 0)
        for (; at <= record->tail_end && !blank(*at); ++at)
            ++count;
    for (; at <= record->tail_end && blank(*at); ++at)
        ++count;
    if (at > record->tail_end)
        return 1;
    // The word's first character comes into the window's last cell.
    FTrngshft(record, count + 1, window, right_to_left);
    return 0;
}

}  // extern "C"
