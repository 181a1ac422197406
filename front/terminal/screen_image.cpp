// The screen image's own operations: clearing it with the terminal,
// scrolling windows and, with the screen image, the terminal, and keeping
// the bottom (message) line while a view shift scrolls or clears the
// terminal: saved before, put back after, with the first line cleared
// again when lines at the top are left to others.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "terminal/cells.h"
#include "terminal/driver.h"
#include "terminal/refresh.h"

namespace {

void blank_row(TDWINDOW *window, int32_t row)
{
    const auto width = static_cast<std::size_t>(window->columns);
    std::memset(window->text[row], ' ', width);
    std::memset(window->attributes[row], 0, width);
    std::memset(window->cell_flags[row], 0, width);
}

// The rows a window scrolls: the screen image's from the first line the
// forms use down to its last, or the last but one inside a scrolling
// region; any other window's all.
void scrolled_rows(const TDWINDOW *window, int32_t *top, int32_t *bottom)
{
    *top = 0;
    *bottom = window->lines - 1;
    if (window == ZRcurscr) {
        *top = std::clamp(ZRTDflu_firstlineused, 0, window->lines - 1);
        if (td::has(ZRCAS))
            *bottom = window->lines - 2;
    }
}

// Moves rows top + 1 .. bottom up by one (`up`) or top .. bottom - 1 down,
// the row memory pushed out coming back blank at the other end. A window
// other than the screen image has every moved row changed.
void rotate(TDWINDOW *window, int32_t top, int32_t bottom, bool up)
{
    if (bottom <= top)
        return;
    const auto turn = [&](auto *rows) {
        if (up)
            std::rotate(rows + top, rows + top + 1, rows + bottom + 1);
        else
            std::rotate(rows + top, rows + bottom, rows + bottom + 1);
    };
    turn(window->text);
    turn(window->attributes);
    turn(window->cell_flags);
    blank_row(window, up ? bottom : top);
    if (window != ZRcurscr)
        for (int32_t row = top; row <= bottom; ++row) {
            window->first_changed[row] = 0;
            window->last_changed[row] = window->columns - 1;
        }
}

}  // namespace

extern "C" {

int32_t TDclear(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    if (window != ZRcurscr) {
        TDerase(window);
        const int32_t result = TDrefresh(window);
        window->clear = 1;
        return result;
    }
    // Over the allocation width, so that a change of column mode finds
    // the wider rows blank too.
    const auto width = static_cast<std::size_t>(std::max(ZRTDAllocSize, window->columns));
    for (int32_t row = 0; row < window->lines; ++row) {
        std::memset(window->text[row], ' ', width);
        std::memset(window->attributes[row], 0, width);
    }
    TDtouchwin(window);
    window->cursor_row = window->cursor_column = 0;
    window->begin_row = window->begin_column = 0;
    ZRTDfcFromClear = 1;
    const int32_t result = TDrefresh(window);
    ZRTDfcFromClear = 0;
    return result;
}

int32_t TDscroll(TDWINDOW *window)
{
    if (window == nullptr || window->scroll == 0)
        return 1;
    int32_t top;
    int32_t bottom;
    scrolled_rows(window, &top, &bottom);
    rotate(window, top, bottom, true);
    --window->cursor_row;
    if (window != ZRcurscr)
        return 0;
    td::mark_table(0);
    td::attributes_off();
    td::put('\n');
    if (!td::has(ZRCAS) && window->cursor_row <= ZRLINES - 2) {
        // Two newlines from the last row but one scroll the whole screen
        // once; the cursor goes back up to that row.
        td::put('\n');
        TDsmvcur(window->cursor_row + 2, window->cursor_column, window->cursor_row + 1,
                 window->cursor_column);
    }
    if (ZRNONL == 0)
        window->cursor_column = 0;
    return 0;
}

int32_t TDrscroll(TDWINDOW *window)
{
    if (window == nullptr || window->scroll == 0)
        return 1;
    // The screen image moves only with the terminal.
    if (window == ZRcurscr && !td::has(ZRSR))
        return 1;
    int32_t top;
    int32_t bottom;
    scrolled_rows(window, &top, &bottom);
    rotate(window, top, bottom, false);
    ++window->cursor_row;
    if (window != ZRcurscr)
        return 0;
    td::mark_table(0);
    td::attributes_off();
    td::send(ZRSR);
    if (ZRNONL == 0)
        window->cursor_column = 0;
    return 0;
}

int32_t TDsaveLast(char *buffer)
{
    const TDWINDOW *screen = ZRcurscr;
    if (screen == nullptr || buffer == nullptr || screen->lines < 1) {
        if (buffer != nullptr)
            buffer[0] = '\0';
        return 0;
    }
    const int32_t row = screen->lines - 1;
    const auto width = static_cast<std::size_t>(std::clamp(ZRCOLS, 0, TD_SAVE_ROW_SIZE - 1));
    std::memcpy(buffer, screen->text[row], width);
    buffer[width] = '\0';
    return screen->attributes[row][0];
}

void TDaddLast(const char *buffer, int32_t attribute)
{
    TDWINDOW *screen = ZRcurscr;
    if (screen == nullptr || buffer == nullptr || screen->lines < 1 || ZRCOLS < 2)
        return;
    const td::SendingScreenImage sending;
    td::go(0, ZRCOLS - 1, ZRLINES - 1, 0);
    const int32_t row = screen->lines - 1;
    const int32_t width = std::min(ZRCOLS, screen->columns) - 1;
    const std::size_t saved = std::strlen(buffer);
    for (int32_t column = 0; column < width; ++column)
        screen->text[row][column] = static_cast<std::size_t>(column) < saved ? buffer[column] : ' ';
    std::memset(screen->attributes[row], attribute, static_cast<std::size_t>(width));
    screen->first_changed[row] = 0;
    screen->last_changed[row] = width - 1;
    TDmakech(screen, row);
}

void TDclrTop(void)
{
    TDWINDOW *screen = ZRcurscr;
    if (ZRTDflu_firstlineused == 0 || screen == nullptr)
        return;
    const td::SendingScreenImage sending;
    td::go(ZRLINES - 1, ZRCOLS - 1, 0, 0);
    std::memset(screen->text[0], ' ', static_cast<std::size_t>(screen->columns));
    screen->first_changed[0] = 0;
    screen->last_changed[0] = screen->columns - 1;
    td::forcing_cells = true;
    TDmakech(screen, 0);
    td::forcing_cells = false;
}

int32_t ZRTDctsClearToScroll(TDWINDOW *window, char *buffer)
{
    if (window == nullptr || ZRcurscr == nullptr)
        return 1;
    char own[TD_SAVE_ROW_SIZE];
    if (buffer == nullptr)
        buffer = own;
    const bool in_place = (window->flags & TD_WIN_REPAINT) != 0;
    int32_t attribute = 0;
    if (!in_place) {
        attribute = TDsaveLast(buffer);
        TDerase(ZRcurscr);
        TDrefresh(ZRcurscr);
    }
    TDtouchwin(window);
    const int32_t result = TDrefresh(window);
    if (!in_place) {
        TDaddLast(buffer, attribute);
        TDclrTop();
    }
    return result;
}

}  // extern "C"
