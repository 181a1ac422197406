/* What the window routines of the terminal driver share: positions inside
 * a window, the cell flags of a cell, and the widening of a row's change
 * range. Private to libformsrt; callers use "fe_window.h" and "fe_terminal.h". */
#ifndef FRONT_TERMINAL_CELLS_H
#define FRONT_TERMINAL_CELLS_H

#include <cstdint>

#include "fe_terminal.h"

namespace td {

inline bool row_inside(const TDWINDOW *window, int32_t row)
{
    return window != nullptr && row >= 0 && row < window->lines;
}

inline bool inside(const TDWINDOW *window, int32_t row, int32_t column)
{
    return row_inside(window, row) && column >= 0 && column < window->columns;
}

/* True when the window's cursor lies inside it. */
inline bool cursor_inside(const TDWINDOW *window)
{
    return window != nullptr && inside(window, window->cursor_row, window->cursor_column);
}

inline bool is_pad(const TDWINDOW *window, int32_t row, int32_t column)
{
    return inside(window, row, column) && (window->cell_flags[row][column] & TD_CELL_PAD) != 0;
}

inline bool is_second_byte(const TDWINDOW *window, int32_t row, int32_t column)
{
    return inside(window, row, column) && (window->cell_flags[row][column] & TD_CELL_SECOND_BYTE) != 0;
}

/* Widens the row's change range to cover `from` .. `to`. */
inline void mark_changed(TDWINDOW *window, int32_t row, int32_t from, int32_t to)
{
    int32_t &first = window->first_changed[row];
    int32_t &last = window->last_changed[row];
    if (first == -1) {
        first = from;
        last = to;
        return;
    }
    if (from < first)
        first = from;
    if (to > last)
        last = to;
}

inline void mark_changed(TDWINDOW *window, int32_t row, int32_t column)
{
    mark_changed(window, row, column, column);
}

/* True for a capability string that is present. */
inline bool has(const char *capability) { return capability != nullptr && capability[0] != '\0'; }

}  // namespace td

#endif
