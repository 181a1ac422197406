// Clearing windows: blanking the rest of a row in either direction, the
// rest of a window, and a whole window with or without its attributes, and
// marking a window changed for the next refresh.
#include <cstdint>
#include <cstring>

#include <portlayer/st.h>

#include "terminal/cells.h"

namespace {

// Blanks columns from .. to of a row with flag 0, widening the change range
// over the cells that were not blank.
void blank_cells(TDWINDOW *window, int32_t row, int32_t from, int32_t to)
{
    char *text = window->text[row];
    unsigned char *flags = window->cell_flags[row];
    for (int32_t column = from; column <= to; ++column) {
        if (text[column] != ' ') {
            text[column] = ' ';
            td::mark_changed(window, row, column);
        }
        flags[column] = 0;
    }
}

// Blanks every row, zeroing the attributes unless `keep_attributes`. Rows
// of 30 or more columns are blanked from their first non-blank cell and
// keep their flags; narrower rows are blanked whole with flag 0.
int32_t erase(TDWINDOW *window, bool keep_attributes)
{
    if (window == nullptr)
        return 1;
    const auto width = static_cast<std::size_t>(window->columns);
    for (int32_t row = 0; row < window->lines; ++row) {
        char *text = window->text[row];
        if (window->columns >= 30) {
            if (char *first = ZRSTskipblank(text, width); first != nullptr)
                std::memset(first, ' ', width - static_cast<std::size_t>(first - text));
        } else {
            std::memset(text, ' ', width);
            std::memset(window->cell_flags[row], 0, width);
        }
        if (!keep_attributes)
            std::memset(window->attributes[row], 0, width);
        window->first_changed[row] = 0;
        window->last_changed[row] = window->columns - 1;
    }
    window->cursor_row = 0;
    window->cursor_column = 0;
    return 0;
}

}  // namespace

extern "C" {

int32_t TDclreol(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    blank_cells(window, window->cursor_row, window->cursor_column, window->columns - 1);
    return 0;
}

int32_t TDrclreol(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    blank_cells(window, window->cursor_row, 0, window->cursor_column);
    return 0;
}

int32_t TDclrbot(TDWINDOW *window, int32_t right_to_left)
{
    if (!td::cursor_inside(window))
        return 1;
    if (right_to_left != 0)
        TDrclreol(window);
    else
        TDclreol(window);
    for (int32_t row = window->cursor_row + 1; row < window->lines; ++row)
        blank_cells(window, row, 0, window->columns - 1);
    window->cursor_row = 0;
    window->cursor_column = right_to_left != 0 ? window->columns - 1 : 0;
    return 0;
}

int32_t TDerase(TDWINDOW *window) { return erase(window, false); }

int32_t TDerschars(TDWINDOW *window) { return erase(window, true); }

int32_t TDersda(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    for (int32_t row = 0; row < window->lines; ++row)
        std::memset(window->attributes[row], 0, static_cast<std::size_t>(window->columns));
    return 0;
}

int32_t TDtouchwin(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    for (int32_t row = 0; row < window->lines; ++row) {
        window->first_changed[row] = 0;
        window->last_changed[row] = window->columns - 1;
    }
    return 0;
}

}
