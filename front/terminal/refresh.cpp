// The refresh (TDrefresh): one window brought to the terminal through the
// screen image. A refresh resolves the window's pending box marks, opens
// the output batch (unless a refresh around it has one), shifts the view
// when the window's cursor is off the screen, clears the terminal when the
// window or the screen image asks for it, sends each changed row that lies
// on the screen (row_update.cpp), puts the terminal's cursor on the
// window's cursor, and at the end writes the output once, tells the
// emulator of a WS terminal the new view and hands the screen image to the
// platform.
//
// The view: the screen image's begin row and column, zero or negative. A
// short shift forward scrolls the terminal one line at a time and sends
// only the rows that come into view (with a scrolling region cs the message
// line stays in place; without one it is kept and put back); a short shift
// back does the same with sr inside the region; longer shifts, and shifts
// sideways, clear the terminal and repaint. A window with TD_WIN_REPAINT is
// repainted in place instead of scrolled. During a view-scroll request
// (TD_WIN_VIEW_SCROLL) a whole screen counts as short and the cursor comes
// to rest nearer the edge.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <portlayer/te.h>

#include "terminal/cells.h"
#include "terminal/driver.h"
#include "terminal/refresh.h"

namespace td {

void go(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column)
{
    to_row = std::clamp(to_row, 0, std::max(ZRLINES - 1, 0));
    to_column = std::clamp(to_column, 0, std::max(ZRCOLS - 1, 0));
    TDsmvcur(from_row, from_column, to_row, to_column);
    ZRly = to_row;
    ZRlx = to_column;
}

void attributes_off()
{
    if (ZRpda != 0) {
        td::send(ZREA);
        ZRpda = 0;
    }
    if (ZRpcolor != 0) {
        td::send(ZRYA);
        ZRpcolor = 0;
    }
}

int32_t rows_in_table() { return std::clamp(ZRLINES, 0, TD_MOST_LINES); }

void mark_table(int32_t column) { std::fill_n(ZRcurscr_firstch, rows_in_table(), column); }

TDWINDOW *top_level(TDWINDOW *window)
{
    while ((window->flags & TD_WIN_SUBWINDOW) != 0 && window->parent != nullptr)
        window = window->parent;
    return window;
}

SendingScreenImage::SendingScreenImage() : win_(ZR_win), pwin_(ZR_pwin), curwin_(ZR_curwin)
{
    ZR_win = ZR_pwin = ZRcurscr;
    ZR_curwin = 1;
}

SendingScreenImage::~SendingScreenImage()
{
    ZR_win = win_;
    ZR_pwin = pwin_;
    ZR_curwin = curwin_;
}

}  // namespace td

namespace {

// The view offsets the emulator of a WS terminal was last told.
int32_t told_column = 0;
int32_t told_row = 0;

// Above 0 while a view shift refreshes the window it shifted for: that
// refresh shows what the shift decided and does not shift again.
int32_t shifting = 0;

class Shifting {
public:
    Shifting() { ++shifting; }
    ~Shifting() { --shifting; }
    Shifting(const Shifting &) = delete;
    Shifting &operator=(const Shifting &) = delete;
};

void mark_row(TDWINDOW *window, int32_t row)
{
    window->first_changed[row] = 0;
    window->last_changed[row] = window->columns - 1;
}

void unmark_row(TDWINDOW *window, int32_t row) { window->first_changed[row] = -1; }

// The cursor-addressing expansion of a capability, copied out of the
// expansion's one buffer.
std::string expanded(const char *capability, int32_t column, int32_t row)
{
    const char *text = TDtgoto(capability, column, row);
    return ZRTDgotolen != 0 ? std::string(text, static_cast<std::size_t>(ZRTDgotolen)) : std::string(text);
}

void send_text(const std::string &text) { td::send_counted(text.data(), text.size(), 0, _TDputchar); }

int32_t half(int32_t value) { return value / 2; }

// A position worked out in 64 bits, brought back into a range where sums
// of a few of them cannot overflow.
int32_t narrow(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN / 4, INT32_MAX / 4));
}

class Refresh {
public:
    explicit Refresh(TDWINDOW *window);
    ~Refresh();
    Refresh(const Refresh &) = delete;
    Refresh &operator=(const Refresh &) = delete;

    int32_t run();

private:
    bool check_view();
    bool shift_forward(int64_t cy);
    bool shift_back(int64_t cy);
    void shift_aside(int64_t cx, int64_t cy);
    bool scroll_forward(int64_t first, int64_t through);
    bool scroll_back(int64_t first, int64_t through);
    bool send_scrolled_row(int32_t row);
    void follow_view();
    void repaint_in_place();
    void repaint_shifted();
    void clear_if_asked();
    bool send_rows();
    void repair_xs();
    void place_cursor();
    void finish();

    TDWINDOW *const window_;
    TDWINDOW *const screen_;
    TDWINDOW *top_;
    int32_t vertical_step_;
    int32_t horizontal_step_;
    int32_t extra_rows_;   // rows brought into view beyond the cursor's
    std::optional<td::OutputBatch> batch_;
    bool view_suspended_ = false;
    int32_t view_row_ = 0;
    int32_t view_column_ = 0;
    bool fixed_ = false;
    int32_t begin_row_ = 0;
    int32_t begin_column_ = 0;
    TDWINDOW *outer_win_;
    TDWINDOW *outer_pwin_;
    int32_t outer_curwin_;
    int32_t screen_cursor_row_ = 0;
    int32_t screen_cursor_column_ = 0;
    bool sent_row_ = false;
};

Refresh::Refresh(TDWINDOW *window)
    : window_(window), screen_(ZRcurscr), top_(td::top_level(window)), outer_win_(ZR_win),
      outer_pwin_(ZR_pwin), outer_curwin_(ZR_curwin)
{
    td::mark_table(ZRTDfcFromClear != 0 ? 0 : TD_ROW_UNCHANGED);
    TEbrefresh();
    if (XS != 0) {
        td::xs_line_cleared = false;
        ZRTDcda_prev = 0;
        ZRTDptr_prev = nullptr;
        ZRpda = ZRpfonts = ZRpcolor = 0;
    }
    const bool request = (window_->flags & TD_WIN_VIEW_SCROLL) != 0;
    vertical_step_ = request ? ZRLINES : half(ZRLINES);
    horizontal_step_ = request ? ZRCOLS / 4 : half(ZRCOLS);
    extra_rows_ = request ? 0 : half(ZRLINES);
    // Marks pending in the window, or in the window whose cells it shares,
    // become line-drawing characters.
    TDboxfix(window_);
    if (top_ != window_)
        TDboxfix(top_);
    if (ZRdepth == 0)
        batch_.emplace();
    ++ZRdepth;
}

Refresh::~Refresh() { finish(); }

// The end of every refresh, also one that failed: the output written at
// the outermost one, what was changed for the refresh put back, the
// emulator and the platform told.
void Refresh::finish()
{
    --ZRdepth;
    batch_.reset();
    if (fixed_) {
        window_->begin_row = begin_row_;
        window_->begin_column = begin_column_;
    }
    if (view_suspended_) {
        screen_->begin_row = view_row_;
        screen_->begin_column = view_column_;
        screen_->cursor_row -= view_row_;
        screen_->cursor_column -= view_column_;
    }
    ZR_win = outer_win_;
    ZR_pwin = outer_pwin_;
    ZR_curwin = outer_curwin_;
    if (ZRdepth == 0) {
        if (screen_->begin_column != told_column) {
            told_column = screen_->begin_column;
            ZRTDxoff(-told_column);
        }
        if (screen_->begin_row != told_row) {
            told_row = screen_->begin_row;
            ZRTDyoff(-told_row);
        }
    }
    TEerefresh(screen_->begin_row + screen_->cursor_row, screen_->begin_column + screen_->cursor_column,
               screen_->text, screen_->attributes, ZRcurscr_firstch);
}

int32_t Refresh::run()
{
    // The bottom line: its windows stand on the terminal's last line
    // whatever the view.
    if (window_->begin_row == ZRLINES - 1 && top_->begin_row == ZRLINES - 1) {
        view_suspended_ = true;
        view_row_ = screen_->begin_row;
        view_column_ = screen_->begin_column;
        screen_->cursor_row += view_row_;
        screen_->cursor_column += view_column_;
        screen_->begin_row = screen_->begin_column = 0;
    }
    // A window fixed on the terminal is placed against the view.
    if (window_->viewport_relative == 0) {
        fixed_ = true;
        begin_row_ = window_->begin_row;
        begin_column_ = window_->begin_column;
        window_->begin_row = narrow(int64_t{window_->begin_row} - screen_->begin_row);
        window_->begin_column = narrow(int64_t{window_->begin_column} - screen_->begin_column);
    }
    if (screen_->begin_row + screen_->cursor_row >= 0)
        ZRly = screen_->begin_row + screen_->cursor_row;
    if (screen_->begin_column + screen_->cursor_column >= 0)
        ZRlx = screen_->begin_column + screen_->cursor_column;
    ZR_win = window_;
    ZR_pwin = top_;
    ZR_curwin = window_ == screen_ ? 1 : 0;
    screen_cursor_row_ = screen_->cursor_row;
    screen_cursor_column_ = screen_->cursor_column;

    // A window on the bottom line never moves the view.
    if (window_ != screen_ && window_->leave == 0 && shifting == 0 && !view_suspended_ && !check_view()) {
        follow_view();
        return 1;
    }
    clear_if_asked();
    if (!send_rows())
        return 1;
    repair_xs();
    place_cursor();
    return 0;
}

// Shifts the view when the window's cursor is off the screen; false when a
// scroll of the terminal failed.
bool Refresh::check_view()
{
    const int64_t cx = int64_t{screen_->begin_column} + window_->begin_column + window_->cursor_column;
    const int64_t cy = int64_t{screen_->begin_row} + window_->begin_row + window_->cursor_row;
    const bool moves = window_->viewport_relative != 0;
    bool done = true;
    if ((cx >= 0 && cx < ZRCOLS) || !moves) {
        // A window fixed on the terminal shows whatever the view.
        if (cy >= ZRLINES - top_->origin_row - 1 && moves)
            done = shift_forward(cy);
        else if (cy < 0 && moves)
            done = shift_back(cy);
    } else {
        shift_aside(cx, cy);
    }
    ZR_win = window_;
    return done;
}

// The cursor below the last row the window may use: the view moves
// forward, to bring the rows down to the cursor's and half a screen more
// into view.
bool Refresh::shift_forward(int64_t cy)
{
    ZR_win = top_;
    const int64_t top = int64_t{screen_->begin_row} + top_->begin_row;
    const int64_t first_hidden = std::max<int64_t>(0, ZRLINES - top_->origin_row - top - 1);
    const int64_t gap = cy - top - first_hidden;
    const int64_t through = cy + extra_rows_ - top;
    if (gap < vertical_step_ && (top_->flags & TD_WIN_REPAINT) != 0) {
        for (int64_t row = first_hidden; row <= through && row < top_->lines; ++row)
            --screen_->begin_row;
        repaint_in_place();
        return true;
    }
    if (gap < vertical_step_)
        return scroll_forward(first_hidden, through);
    const int64_t lowest = int64_t{ZRLINES} - top_->origin_row - top_->lines - 1;
    // The view never passes the window's last row, nor moves back.
    const int64_t view = std::max(screen_->begin_row - gap - half(ZRLINES), lowest);
    screen_->begin_row = narrow(std::min<int64_t>(view, screen_->begin_row));
    repaint_shifted();
    return true;
}

// Scrolls the terminal forward one line at a time, each time sending the
// row of the top-level window that comes into view above the message line.
bool Refresh::scroll_forward(int64_t first, int64_t through)
{
    const bool region = td::has(ZRCAS);
    char bottom[TD_SAVE_ROW_SIZE];
    int32_t bottom_attribute = 0;
    if (!region)
        bottom_attribute = TDsaveLast(bottom);
    std::string full_screen;
    td::go(0, ZRCOLS - 1, ZRLINES - 2, ZRlx);
    screen_->cursor_row = ZRly;
    screen_->cursor_column = ZRlx;
    if (region) {
        // The expansion has one buffer: the region's string is copied out
        // before the full screen's is made.
        const std::string lines = expanded(ZRCAS, ZRLINES - 1, ZRTDflu_firstlineused + 1);
        full_screen = expanded(ZRCAS, ZRLINES, 1);
        // Setting the region homes the cursor.
        send_text(lines);
        td::go(0, ZRCOLS - 1, ZRLINES - 2, ZRlx);
    }
    bool done = true;
    for (int64_t row = first; row <= through && row < top_->lines; ++row) {
        if (TDscroll(screen_) != 0) {
            done = false;
            break;
        }
        if (td::has(xXL) || ZRNONL == 0)
            ZRlx = 0;
        const auto k = static_cast<int32_t>(row);
        mark_row(top_, k);
        --screen_->begin_row;
        screen_->cursor_row = ZRLINES - 2;
        if (!send_scrolled_row(k)) {
            done = false;
            break;
        }
        if (region && ZRlx > ZRCOLS - 1)
            td::go(0, ZRCOLS - 1, screen_->cursor_row, screen_->cursor_column);
        else
            td::go(screen_->cursor_row, screen_->cursor_column);
    }
    if (region) {
        send_text(full_screen);
        td::go(0, ZRCOLS - 1, screen_->cursor_row, screen_->cursor_column);
    } else {
        TDaddLast(bottom, bottom_attribute);
        TDclrTop();
    }
    return done;
}

// Sends a row of the top-level window that a scroll brought into view;
// one that is still off the rows the window may use (a window that begins
// below or above the screen) stays changed for later. False when it could
// not be sent.
bool Refresh::send_scrolled_row(int32_t row)
{
    const int64_t at = int64_t{top_->origin_row} + screen_->begin_row + top_->begin_row + row;
    if (at < 0 || at > ZRLINES - 2)
        return true;
    if (TDmakech(top_, row) != 0)
        return false;
    unmark_row(top_, row);
    return true;
}

// The cursor above the screen: the view moves back, by scrolling the
// terminal back inside its scrolling region when the shift is short.
bool Refresh::shift_back(int64_t cy)
{
    ZR_win = top_;
    const int64_t top = int64_t{screen_->begin_row} + top_->begin_row;
    const int64_t last_hidden = std::min<int64_t>(top_->lines - 1, -1 - top);
    const int64_t through = cy - top - extra_rows_;
    if (td::has(ZRCAS) && last_hidden + top - cy < vertical_step_) {
        if ((top_->flags & TD_WIN_REPAINT) != 0) {
            for (int64_t row = last_hidden; row >= through && row >= 0; --row)
                ++screen_->begin_row;
            repaint_in_place();
            return true;
        }
        return scroll_back(std::min<int64_t>(last_hidden, top_->lines - 1), through);
    }
    top_->cursor_row = narrow(int64_t{window_->begin_row} + window_->cursor_row - top_->begin_row);
    top_->cursor_column = narrow(int64_t{window_->begin_column} + window_->cursor_column - top_->begin_column);
    const int64_t cursor = int64_t{top_->begin_row} + top_->cursor_row;
    screen_->begin_row = cursor < half(ZRLINES) ? 0 : narrow(half(ZRLINES) - cursor);
    repaint_shifted();
    return true;
}

// Scrolls the terminal back one line at a time inside the scrolling
// region, each time sending the row of the top-level window that comes
// into view at its top.
bool Refresh::scroll_back(int64_t first, int64_t through)
{
    const std::string lines = expanded(ZRCAS, ZRLINES - 1, ZRTDflu_firstlineused + 1);
    const std::string full_screen = expanded(ZRCAS, ZRLINES, 1);
    ZRly = top_->origin_row;
    screen_->cursor_row = ZRly;
    screen_->cursor_column = ZRlx;
    send_text(lines);
    td::go(ZRLINES - 1, ZRCOLS, top_->origin_row, ZRlx);
    bool done = true;
    for (int64_t row = first; row >= through && row >= 0; --row) {
        if (TDrscroll(screen_) != 0) {
            done = false;
            break;
        }
        const auto i = static_cast<int32_t>(row);
        mark_row(top_, i);
        ++screen_->begin_row;
        screen_->cursor_row = top_->origin_row;
        if (!send_scrolled_row(i)) {
            done = false;
            break;
        }
        td::go(screen_->cursor_row, screen_->cursor_column);
    }
    send_text(full_screen);
    td::go(ZRLINES - 1, ZRCOLS, screen_->cursor_row, screen_->cursor_column);
    return done;
}

// The cursor left or right of the screen: the view moves sideways (and up
// or down when the cursor is off the screen that way too) and the
// top-level window is repainted.
void Refresh::shift_aside(int64_t cx, int64_t cy)
{
    ZR_win = top_;
    const bool sub = (window_->flags & TD_WIN_SUBWINDOW) != 0;
    if (sub)
        top_->cursor_column = narrow(cx);
    if (cx < 0) {
        top_->cursor_column =
            narrow(int64_t{window_->begin_column} + window_->cursor_column - top_->begin_column);
        const int64_t at = int64_t{top_->begin_column} + top_->cursor_column;
        screen_->begin_column = at < horizontal_step_ ? 0 : narrow(horizontal_step_ - at);
    } else if (cx >= ZRCOLS) {
        const int64_t left = int64_t{screen_->begin_column} + top_->begin_column;
        const int64_t shown = std::max<int64_t>(0, ZRCOLS - left);
        const int64_t view = screen_->begin_column - horizontal_step_ - (cx - left - shown);
        screen_->begin_column = narrow(std::max<int64_t>(view, int64_t{ZRCOLS} - top_->columns));
    }
    if (cy >= ZRLINES - 1 - top_->origin_row) {
        if (sub)
            top_->cursor_row = narrow(cy);
        const int64_t top = int64_t{screen_->begin_row} + top_->begin_row;
        const int64_t first_hidden = std::max<int64_t>(0, ZRLINES - 1 - top);
        const int64_t view = screen_->begin_row - half(ZRLINES) - (cy - top - first_hidden);
        screen_->begin_row =
            narrow(std::max<int64_t>(view, int64_t{ZRLINES} - 1 - top_->origin_row - top_->lines));
    } else if (cy < 0) {
        if (sub)
            top_->cursor_row = narrow(cy);
        const int64_t cursor = int64_t{top_->begin_row} + top_->cursor_row;
        screen_->begin_row = cursor < half(ZRLINES) ? 0 : narrow(half(ZRLINES) - cursor);
    }
    repaint_shifted();
}

// The view has moved and the terminal has not: the screen image's cursor
// (the terminal's less the view) follows.
void Refresh::follow_view()
{
    screen_->cursor_row = ZRly - screen_->begin_row;
    screen_->cursor_column = ZRlx - screen_->begin_column;
}

void Refresh::repaint_in_place()
{
    follow_view();
    TDtouchwin(top_);
    const Shifting nested;
    TDrefresh(top_);
}

void Refresh::repaint_shifted()
{
    follow_view();
    char bottom[TD_SAVE_ROW_SIZE];
    const Shifting nested;
    ZRTDctsClearToScroll(top_, bottom);
}

// Clears the terminal when the window or the screen image asks for it; a
// refresh of the screen image first sets the terminal's modes again.
void Refresh::clear_if_asked()
{
    const bool self = window_ == screen_;
    if (window_->clear == 0 && screen_->clear == 0 && !self)
        return;
    if (self) {
        if (ZRTDfcFromClear != 0) {
            // A clear of the screen image sends the clear alone (and ends
            // the attributes a clear would paint with).
            td::attributes_off();
        } else {
            td::send(ZREA);
            td::send(ZRLE);
            td::send(ZRYA);
            ZRpda = ZRpfonts = ZRpcolor = 0;
            if (td::has(ZRLD) && ZRXD == 0)
                td::send(ZRLD);
            if (ZRKY != 0)
                td::send(ZRKS);
        }
        ZRTDcda_prev = 0;
        ZRTDptr_prev = nullptr;
        td::mark_table(0);
    }
    if ((window_->flags & TD_WIN_FULL_SCREEN) != 0 || screen_->clear != 0) {
        td::attributes_off();
        td::send(ZRCL, ZRLINES);
        // The clear leaves the cursor at the top left.
        ZRly = ZRlx = 0;
        screen_->cursor_row = -screen_->begin_row;
        screen_->cursor_column = -screen_->begin_column;
        screen_->clear = 0;
        if (!self)
            TDerase(screen_);
        TDtouchwin(window_);
        td::mark_table(0);
    }
    window_->clear = 0;
}

// Sends the changed rows of the window that lie on the screen: a window
// that moves with the view writes neither above the screen nor on its
// bottom line. False when a row could not be sent.
bool Refresh::send_rows()
{
    int64_t from = 0;
    int64_t to = window_->lines;
    if (window_ != screen_ && !fixed_) {
        const int64_t top = int64_t{screen_->begin_row} + window_->begin_row;
        from = std::max<int64_t>(0, -top);
        to = std::min<int64_t>(window_->lines, int64_t{ZRLINES} - (top_->origin_row + top + 1));
    }
    if (ZRTDfcFromClear != 0)
        return true;
    for (int64_t y = from; y < to; ++y) {
        const auto row = static_cast<int32_t>(y);
        if (window_->first_changed[row] == -1)
            continue;
        if (TDmakech(window_, row) != 0)
            return false;
        window_->first_changed[row] = -1;
        sent_row_ = true;
    }
    return true;
}

// On an xs terminal: what the line clears of this refresh wiped right of a
// narrow window goes out again from the copy kept before.
void Refresh::repair_xs()
{
    TDWINDOW *const save = td::xs_save_window;
    if (XS == 0 || !td::xs_line_cleared || save == nullptr || (window_->flags & TD_WIN_SUBWINDOW) == 0 ||
        int64_t{top_->origin_column} + window_->begin_column + window_->columns == ZRCOLS)
        return;
    td::xs_line_cleared = false;
    screen_->cursor_row = ZRly - screen_->begin_row;
    screen_->cursor_column = ZRlx - screen_->begin_column;
    TDrefresh(save);
    ZRly = screen_->begin_row + screen_->cursor_row;
    ZRlx = screen_->begin_column + screen_->cursor_column;
}

// Puts the terminal's cursor where the window wants it.
void Refresh::place_cursor()
{
    if (window_->leave != 0) {
        if (sent_row_ || ZRTDfcFromClear != 0) {
            screen_->cursor_row = ZRly - screen_->begin_row;
            screen_->cursor_column = ZRlx - screen_->begin_column;
        }
        const int64_t row = int64_t{ZRly} - screen_->begin_row - top_->origin_row - window_->begin_row;
        const int64_t column = int64_t{ZRlx} - screen_->begin_column - top_->origin_column - window_->begin_column;
        const bool inside = row >= 0 && row < window_->lines && column >= 0 && column < window_->columns;
        window_->cursor_row = inside ? static_cast<int32_t>(row) : 0;
        window_->cursor_column = inside ? static_cast<int32_t>(column) : 0;
        return;
    }
    if (window_ == screen_) {
        if (ZRdepth <= 1) {
            screen_->cursor_row = screen_cursor_row_;
            screen_->cursor_column = screen_cursor_column_;
        }
        td::go(screen_->begin_row + screen_->cursor_row, screen_->begin_column + screen_->cursor_column);
        screen_->cursor_row = ZRly - screen_->begin_row;
        screen_->cursor_column = ZRlx - screen_->begin_column;
        return;
    }
    const int64_t row = int64_t{top_->origin_row} + window_->begin_row + window_->cursor_row;
    const int64_t column = int64_t{top_->origin_column} + window_->begin_column + window_->cursor_column;
    td::go(narrow(screen_->begin_row + row), narrow(screen_->begin_column + column));
    screen_->cursor_row = ZRly - screen_->begin_row;
    screen_->cursor_column = ZRlx - screen_->begin_column;
}

}  // namespace

extern "C" int32_t TDrefresh(TDWINDOW *window)
{
    if (window == nullptr || ZRcurscr == nullptr)
        return 1;
    Refresh refresh(window);
    return refresh.run();
}
