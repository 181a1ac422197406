// Adding text to windows at the cursor, left to right or right to left: one
// worker takes every byte, expands tabs, clears the rest of the row at a
// newline, moves to the next row at a row's end and keeps each row's change
// range; the entry points add strings, counted bytes, single characters,
// text after a move, formatted text, and characters of two bytes kept whole
// at row ends.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "terminal/cells.h"

namespace {

// The value callers use for a pad cell in added text.
constexpr char kPadByte = 2;

int32_t text_length(const char *text)
{
    const std::size_t length = std::strlen(text);
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

}  // namespace

extern "C" {

int32_t TDaddhdlr(TDWINDOW *window, int32_t from_string, int32_t count, char character, char *string,
                  int32_t right_to_left)
{
    if (!td::cursor_inside(window) || (from_string != 0 && string == nullptr))
        return 1;
    const bool backwards = right_to_left != 0;
    const int32_t step = backwards ? -1 : 1;
    const int32_t row_start = backwards ? window->columns - 1 : 0;
    char single = character;
    char *bytes = from_string != 0 ? string : &single;
    const int32_t length = from_string != 0 ? count : 1;

    int32_t row = window->cursor_row;
    int32_t column = window->cursor_column;
    auto store = [&] {
        window->cursor_row = row;
        window->cursor_column = column;
    };
    // To the next row; at the last row the cursor goes to the row's end on
    // the row where it was last stored, and the add fails.
    auto next_row = [&] {
        if (row + 1 >= window->lines) {
            window->cursor_column = backwards ? 0 : window->columns - 1;
            return false;
        }
        ++row;
        return true;
    };

    for (int32_t i = 0; i < length; ++i) {
        char &byte = bytes[i];
        if (byte == '\t') {
            store();
            if (backwards) {
                const int32_t stop = column - column % 8;
                while (window->cursor_column > stop)
                    if (TDradch(window, ' ') != 0)
                        return 1;
            } else {
                // Blanks to the next multiple of 8, or to the row's end.
                do {
                    if (TDadch(window, ' ') != 0)
                        return 1;
                } while (window->cursor_column % 8 != 0);
            }
            row = window->cursor_row;
            column = window->cursor_column;
            continue;
        }
        if (byte == '\n' || byte == '\r') {
            store();
            if (backwards)
                TDrclreol(window);
            else
                TDclreol(window);
            if (ZRNONL == 0)
                column = row_start;
            if (!next_row())
                return 1;
            continue;
        }

        const bool pad = byte == kPadByte;
        if (pad)
            byte = ZRPSP;
        char *cell = &window->text[row][column];
        if (*cell != byte)
            td::mark_changed(window, row, column);
        *cell = byte;
        const int32_t next = column + step;
        if (backwards)
            window->cell_flags[row][column] = pad && next >= 0 ? TD_CELL_PAD : 0;
        if (next >= 0 && next < window->columns) {
            column = next;
            continue;
        }
        column = row_start;
        if (!next_row())
            return 1;
    }
    store();
    return 0;
}

int32_t TDaddstr(TDWINDOW *window, char *string)
{
    return string != nullptr ? TDaddhdlr(window, 1, text_length(string), 0, string, 0) : 1;
}

int32_t TDraddstr(TDWINDOW *window, char *string)
{
    return string != nullptr ? TDaddhdlr(window, 1, text_length(string), 0, string, 1) : 1;
}

int32_t TDxaddstr(TDWINDOW *window, int32_t count, char *string)
{
    return TDaddhdlr(window, 1, count, 0, string, 0);
}

int32_t TDadch(TDWINDOW *window, char character) { return TDaddhdlr(window, 0, 1, character, nullptr, 0); }

int32_t TDradch(TDWINDOW *window, char character) { return TDaddhdlr(window, 0, 1, character, nullptr, 1); }

int32_t TDmvstrwadd(TDWINDOW *window, int32_t row, int32_t column, char *string)
{
    return TDmove(window, row, column) != 0 ? 1 : TDaddstr(window, string);
}

int32_t TDmvchwadd(TDWINDOW *window, int32_t row, int32_t column, char character)
{
    return TDmove(window, row, column) != 0 ? 1 : TDadch(window, character);
}

int32_t TDmvwprintw(TDWINDOW *window, int32_t row, int32_t column, const char *format, ...)
{
    if (format == nullptr || TDmove(window, row, column) != 0)
        return 1;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written < 0)
        return 1;
    return TDaddstr(window, text);
}

int32_t TDaddchar(TDWINDOW *window, char *character, int32_t right_to_left)
{
    if (right_to_left != 0)
        return TDraddstr(window, character);
    if (!td::cursor_inside(window) || character == nullptr)
        return 1;
    const int32_t width = character[0] == '\0' ? 0 : character[1] == '\0' ? 1 : 2;
    if (width == 0)
        return 0;
    if (width > window->columns)
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    const int32_t last = window->columns - 1;
    if (width > window->columns - column) {
        // A two-byte character at the last cell: pad it and start the next row.
        if (row + 1 >= window->lines)
            return 1;
        window->text[row][column] = ZRPSP;
        window->cell_flags[row][column] = TD_CELL_PAD;
        td::mark_changed(window, row, column);
        window->cursor_row = row + 1;
        window->cursor_column = 0;
    } else if (column == 0 && row > 0 && width == 1 && td::is_pad(window, row - 1, last)) {
        // A one-byte character fills the pad cell that ends the row above.
        window->cursor_row = row - 1;
        window->cursor_column = last;
        window->cell_flags[row - 1][last] = 0;
    }

    const int32_t at_row = window->cursor_row;
    const int32_t at_column = window->cursor_column;
    const int32_t added = TDaddhdlr(window, 1, width, 0, character, 0);
    window->cell_flags[at_row][at_column] = 0;
    if (width == 2)
        window->cell_flags[at_row][at_column + 1] = TD_CELL_SECOND_BYTE;
    if (added != 0)
        return 1;

    // The character may have covered the first byte of a wider one.
    const int32_t now_row = window->cursor_row;
    const int32_t now_column = window->cursor_column;
    if (td::is_second_byte(window, now_row, now_column)) {
        window->text[now_row][now_column] = ' ';
        window->cell_flags[now_row][now_column] = 0;
        td::mark_changed(window, now_row, now_column);
    } else if (td::is_pad(window, now_row, now_column)) {
        if (now_row + 1 >= window->lines)
            return 1;
        window->cursor_row = now_row + 1;
        window->cursor_column = 0;
    }
    return 0;
}

}
