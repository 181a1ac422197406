// Scrolling the view on request. The forms layer asks to show the rows
// above or below the screen, or the columns left or right of it, of its
// form window around the current window: up and down move the form
// window's cursor to the row to bring into view and let the refresh scroll
// the terminal; left and right set the view and repaint (TDutil). The
// forms editor does the same over its single window. While a request runs
// its windows carry TD_WIN_VIEW_SCROLL, under which the refresh scrolls up
// to a whole screen line by line.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "terminal/cells.h"
#include "terminal/refresh.h"

namespace {

// Marks the windows of a request for as long as it runs.
class Request {
public:
    Request(TDWINDOW *first, TDWINDOW *second) : first_(first), second_(second)
    {
        for (TDWINDOW *window : {first_, second_})
            if (window != nullptr)
                window->flags |= TD_WIN_VIEW_SCROLL;
    }
    ~Request()
    {
        for (TDWINDOW *window : {first_, second_})
            if (window != nullptr)
                window->flags &= ~static_cast<uint32_t>(TD_WIN_VIEW_SCROLL);
    }
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

private:
    TDWINDOW *first_;
    TDWINDOW *second_;
};

// The form window refreshed with its cursor placed for the shift (its
// leave flag off meanwhile), then the current window.
int32_t refresh_both(TDWINDOW *form, TDWINDOW *current)
{
    const int32_t leave = form->leave;
    form->leave = 0;
    TDrefresh(form);
    form->leave = leave;
    return TDrefresh(current);
}

bool usable(const TDWINDOW *form, const TDWINDOW *current)
{
    return form != nullptr && current != nullptr && ZRcurscr != nullptr;
}

}  // namespace

extern "C" {

int32_t TDscrlup(TDWINDOW *form, TDWINDOW *current)
{
    if (!usable(form, current))
        return 0;
    const Request request(form, current);
    int32_t below = current->begin_row;
    const int32_t view = ZRcurscr->begin_row;
    if (-view >= below)
        return 0;
    const int32_t usable_rows = ZRLINES - form->origin_row - 2;
    if (form->lines - 1 < usable_rows + below)
        below = form->lines - usable_rows - 1;
    if (-below >= view)
        return 0;
    form->cursor_row = ZRLINES + below - form->origin_row - 2;
    form->cursor_column = form->origin_column + current->begin_column + current->cursor_column;
    return refresh_both(form, current);
}

int32_t TDscrldn(TDWINDOW *form, TDWINDOW *current)
{
    if (!usable(form, current) || ZRcurscr->begin_row >= 0)
        return 0;
    const Request request(form, current);
    const int32_t view = std::min(
        0, ZRLINES - current->cursor_row - current->begin_row - form->origin_row - 2);
    if (view == ZRcurscr->begin_row)
        return 0;
    form->cursor_row = -view;
    form->cursor_column = current->begin_column + current->cursor_column + form->origin_column;
    return refresh_both(form, current);
}

int32_t TDscrllt(TDWINDOW *form, TDWINDOW *current)
{
    if (!usable(form, current))
        return 0;
    const Request request(form, current);
    int32_t column = current->begin_column + current->cursor_column;
    if (column == 0)
        return 0;
    if (ZRCOLS + column - 1 >= form->columns - 1)
        column = form->columns - ZRCOLS;
    if (-column >= ZRcurscr->begin_column)
        return 0;
    return TDutil(form, current, ZRcurscr->begin_row, -column);
}

int32_t TDscrlrt(TDWINDOW *form, TDWINDOW *current)
{
    if (!usable(form, current) || ZRcurscr->begin_column >= 0)
        return 0;
    const Request request(form, current);
    const int32_t view = std::min(0, ZRCOLS - current->begin_column - current->cursor_column - 1);
    if (view == ZRcurscr->begin_column)
        return 0;
    return TDutil(form, current, ZRcurscr->begin_row, view);
}

int32_t TDutil(TDWINDOW *form, TDWINDOW *current, int32_t begin_row, int32_t begin_column)
{
    TDWINDOW *screen = ZRcurscr;
    if (form == nullptr || screen == nullptr || screen->lines < 1)
        return 1;
    char bottom[TD_SAVE_ROW_SIZE];
    TDsaveLast(bottom);
    TDclear(screen);
    // The message line again, all but the bottom-right cell.
    const int32_t row = screen->lines - 1;
    const std::size_t width = std::strlen(bottom);
    std::memcpy(screen->text[row], bottom, std::min<std::size_t>(width, std::max(ZRCOLS - 1, 0)));
    TDrefresh(screen);
    TDtouchwin(form);
    screen->begin_row = begin_row;
    screen->begin_column = begin_column;
    screen->cursor_row = -begin_row;
    screen->cursor_column = -begin_column;
    int32_t result = TDrefresh(form);
    if (current != nullptr)
        result = TDrefresh(current);
    return result;
}

int32_t TDupvfsl(TDWINDOW *window, int32_t row)
{
    if (window == nullptr || ZRcurscr == nullptr)
        return 0;
    const int32_t limit = 2 * ZRLINES - 2 * ZRTDflu_firstlineused - ZRcurscr->begin_row - 4;
    row = std::min(row, limit);
    if (row == window->cursor_row)
        return 0;
    window->cursor_row = row;
    const Request request(window, nullptr);
    return TDrefresh(window);
}

int32_t TDdnvfsl(TDWINDOW *window)
{
    if (window == nullptr || ZRcurscr == nullptr || ZRcurscr->begin_row >= 0)
        return 0;
    window->cursor_row = std::max(0, ZRTDflu_firstlineused - ZRcurscr->begin_row - ZRLINES + 2);
    const Request request(window, nullptr);
    return TDrefresh(window);
}

int32_t TDltvfsl(TDWINDOW *window, int32_t limit, int32_t stop)
{
    if (window == nullptr || ZRcurscr == nullptr)
        return 0;
    int32_t step = 2 * ZRCOLS - ZRcurscr->begin_column - window->cursor_column - 2;
    if (window->cursor_column + step >= limit) {
        if (stop != 0) {
            window->cursor_column = limit + 1;
            return 0;
        }
        step = limit - window->cursor_column;
    }
    if (step == 0)
        return 1;
    const int32_t old_column = window->cursor_column;
    window->cursor_column += step;
    const int32_t left = ZRCOLS - step - old_column;
    if (left != ZRcurscr->begin_column + 1)
        TDutil(window, nullptr, ZRcurscr->begin_row, left - 1);
    return 1;
}

int32_t TDrtvfsl(TDWINDOW *window)
{
    if (window == nullptr || ZRcurscr == nullptr || ZRcurscr->begin_column >= 0)
        return 0;
    int32_t view = ZRcurscr->begin_column + ZRCOLS - 1;
    if (view > 0) {
        window->cursor_column = 0;
        view = 0;
    } else {
        window->cursor_column = -view;
    }
    if (view == ZRcurscr->begin_column)
        return 0;
    return TDutil(window, nullptr, ZRcurscr->begin_row, view);
}

}  // extern "C"
