// The cursor of a window: moves to a cell, with a column past either edge
// wrapping to the next or previous row as the writing direction has it, and
// moves by characters, where a two-byte character takes two cells and a pad
// cell at a row's end is passed over.
#include <algorithm>
#include <cstdint>

#include "terminal/cells.h"

namespace {

int32_t clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Sets the cursor after wrapping a column past the last one to the row
// `past_end` away and a negative column to the last column of the row
// `before_start` away.
int32_t move_to(TDWINDOW *window, int64_t row, int64_t column, int past_end, int before_start)
{
    if (window == nullptr)
        return 1;
    if (column >= window->columns) {
        column = 0;
        row += past_end;
    } else if (column < 0) {
        column = window->columns - 1;
        row += before_start;
    }
    if (!td::inside(window, clamp32(row), clamp32(column)) || row != clamp32(row))
        return 1;
    window->cursor_row = static_cast<int32_t>(row);
    window->cursor_column = static_cast<int32_t>(column);
    return 0;
}

}  // namespace

extern "C" {

int32_t TDmove(TDWINDOW *window, int32_t row, int32_t column) { return move_to(window, row, column, 1, -1); }

int32_t TDrmove(TDWINDOW *window, int32_t row, int32_t column) { return move_to(window, row, column, -1, 1); }

int32_t TDxinc(TDWINDOW *window, int32_t row, int32_t column, int32_t n)
{
    if (!td::row_inside(window, row))
        return 0;
    int32_t cells = 0;
    int64_t at = column;
    while (cells < n && at < window->columns) {
        ++at;
        ++cells;
    }
    if (at == window->columns - 1 && td::is_pad(window, row, static_cast<int32_t>(at)))
        ++cells;
    return cells;
}

int32_t TDxdec(TDWINDOW *window, int32_t row, int32_t column, int32_t n)
{
    if (!td::row_inside(window, row))
        return 0;
    int32_t cells = 0;
    int64_t at = column;
    for (int32_t step = 0; step < n && at >= 0; ++step) {
        const int width = at > 0 && td::is_second_byte(window, row, clamp32(at - 1)) ? 2 : 1;
        cells += width;
        at -= width;
    }
    if (at == window->columns - 1 && td::is_pad(window, row, static_cast<int32_t>(at)))
        --cells;
    return cells;
}

int32_t TDfixpos(TDWINDOW *window, int32_t row, int32_t column)
{
    if (!td::row_inside(window, row))
        return 0;
    int32_t cells = 0;
    if (td::is_pad(window, row, column)) {
        cells = 1;
        --column;
    }
    if (td::is_second_byte(window, row, column))
        ++cells;
    return cells;
}

int32_t TDmvcrsr(int32_t direction, TDWINDOW *window, int32_t n, int32_t right_to_left)
{
    if (!td::cursor_inside(window))
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    auto *const move = right_to_left != 0 ? TDrmove : TDmove;
    int32_t moved = 1;
    switch (direction) {
    case 1:
        moved = TDmove(window, clamp32(int64_t{row} - n), column);
        break;
    case 2:
        moved = TDmove(window, clamp32(int64_t{row} + n), column);
        break;
    case 3:
        moved = move(window, row, clamp32(int64_t{column} - TDxdec(window, row, column, n)));
        break;
    case 4:
        return move(window, row, clamp32(int64_t{column} + TDxinc(window, row, column, n)));
    default:
        return 1;
    }
    if (moved != 0)
        return 1;
    // Onto a pad cell or a character's second byte: back to its start.
    const int32_t back = TDfixpos(window, window->cursor_row, window->cursor_column);
    if (back > 0 && window->cursor_column - back >= 0)
        TDmove(window, window->cursor_row, window->cursor_column - back);
    return 0;
}

}
