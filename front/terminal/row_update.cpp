// One row of a window sent to the terminal (TDmakech): the changed columns
// of the row that lie on the screen are compared, cell by cell, character
// and attribute, with the screen image; runs of equal cells are skipped,
// the cursor goes to each differing run by the cheapest motion, the
// attributes are switched as each cell needs, and the screen image takes
// what was sent. A trailing run of blanks goes out as ce when that is
// shorter. The screen image itself (while it is refreshed) is compared
// with a blank cell, so that every cell that is not a plain blank goes
// out. On terminals that keep attributes per cell (xs), an attribute
// written into a cell runs on to the cells after it: where the attributes
// on the terminal would be wrong, the rest of the line is cleared first,
// and what a clear wiped right of a narrow window is put back after the
// refresh from a copy of the screen image.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "terminal/cells.h"
#include "terminal/driver.h"
#include "terminal/refresh.h"

namespace td {

bool forcing_cells = false;
bool xs_line_cleared = false;
TDWINDOW *xs_save_window = nullptr;

}  // namespace td

namespace {

int32_t video(unsigned char attribute) { return attribute & TD_ATTR_VIDEO; }
int32_t font(unsigned char attribute) { return attribute & TD_ATTR_LINE_DRAWING; }
int32_t colour(unsigned char attribute) { return attribute & TD_ATTR_COLOR; }

// A control byte in a cell would act on the terminal; it goes out as this.
constexpr char kShownForControl = '?';

char shown(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return byte < 0x20 || byte == 0x7F ? kShownForControl : character;
}

bool attributes_differ(unsigned char attribute)
{
    return video(attribute) != ZRpda || font(attribute) != ZRpfonts || colour(attribute) != ZRpcolor;
}

// The terminal's attribute state as a screen cell of an xs terminal gives
// it to the cells after it.
void take_state_from(unsigned char attribute)
{
    ZRpda = video(attribute);
    ZRpfonts = font(attribute);
    ZRpcolor = colour(attribute);
}

// The copy of the screen image kept before the first xs line clear of a
// refresh, its rows unchanged; made once (again when the screen's size
// changed). Null when memory runs out.
TDWINDOW *loaded_save_window()
{
    TDWINDOW *&save = td::xs_save_window;
    if (save != nullptr && (save->lines != ZRLINES || save->columns != ZRCOLS)) {
        TDdelwin(save);
        save = nullptr;
    }
    if (save == nullptr) {
        save = TDnewwin(ZRLINES, ZRCOLS, 0, 0);
        if (save == nullptr)
            return nullptr;
        // It stands still on the terminal and keeps the cursor where its
        // output ends.
        save->viewport_relative = 0;
        save->leave = 1;
    }
    if (!td::xs_line_cleared) {
        TDoverwrite(ZRcurscr, save);
        for (int32_t row = 0; row < save->lines; ++row) {
            save->first_changed[row] = -1;
            save->last_changed[row] = ZRcurscr->columns;
        }
        save->clear = 0;
    }
    return save;
}

class RowUpdate {
public:
    RowUpdate(TDWINDOW *window, int32_t row) : window_(window), screen_(ZRcurscr), row_(row) {}

    int32_t run();

private:
    bool place();
    bool same(int32_t x) const;
    char &screen_text(int32_t x) { return self_ ? fixed_text_ : screen_->text[terminal_row_][x + offset_]; }
    unsigned char &screen_attribute(int32_t x)
    {
        return self_ ? fixed_attribute_ : screen_->attributes[terminal_row_][x + offset_];
    }
    bool clear_to_end(int32_t x);
    void xs_before_cell(int32_t x);
    void at_right_margin();
    void xs_after_run(int32_t next_column);

    TDWINDOW *window_;
    TDWINDOW *screen_;
    int32_t row_;
    bool self_ = false;
    int32_t terminal_row_ = 0;
    int32_t offset_ = 0;         // screen column of the window's column 0
    int32_t first_ = 0;
    int32_t last_ = 0;
    int32_t trailing_blanks_ = 0;   // where the window row's trailing blanks start
    bool clear_allowed_ = false;
    char fixed_text_ = ' ';
    unsigned char fixed_attribute_ = 0;
};

// Where the row goes on the terminal and which of its columns lie on the
// screen; false when none does.
bool RowUpdate::place()
{
    self_ = window_ == screen_;
    int64_t terminal_row = row_;
    int64_t offset = 0;
    if (!self_) {
        const TDWINDOW *top = td::top_level(window_);
        offset = int64_t{top->origin_column} + window_->begin_column + screen_->begin_column;
        terminal_row = int64_t{top->origin_row} + screen_->begin_row + window_->begin_row + row_;
    }
    const int32_t lines = std::min(ZRLINES, screen_->lines);
    const int32_t columns = std::min(ZRCOLS, screen_->columns);
    if (terminal_row < 0 || terminal_row >= lines)
        return false;
    terminal_row_ = static_cast<int32_t>(terminal_row);
    int64_t first = std::max<int64_t>(window_->first_changed[row_], -offset);
    int64_t last = std::min<int64_t>(window_->last_changed[row_], window_->columns - 1);
    // The bottom-right cell is never written: a terminal may scroll when
    // it is.
    const int64_t last_screen_column = terminal_row_ == ZRLINES - 1 ? columns - 2 : columns - 1;
    last = std::min(last, last_screen_column - offset);
    first = std::max<int64_t>(first, 0);
    if (first > last)
        return false;
    offset_ = static_cast<int32_t>(offset);
    first_ = static_cast<int32_t>(first);
    last_ = static_cast<int32_t>(last);
    return true;
}

bool RowUpdate::same(int32_t x) const
{
    const char character = window_->text[row_][x];
    const unsigned char attribute = window_->attributes[row_][x];
    if (self_)
        return !td::forcing_cells && character == ' ' && attribute == 0;
    return character == screen_->text[terminal_row_][x + offset_] &&
           attribute == screen_->attributes[terminal_row_][x + offset_];
}

// With the window's cell at x a blank of attribute 0 in its trailing run:
// clears the rest of the terminal line with ce when the screen row holds
// nothing after the changed range and ce is no longer than the blanks it
// replaces. True when the row is done.
bool RowUpdate::clear_to_end(int32_t x)
{
    const int32_t from = x + offset_;
    int32_t end = std::min(ZRCOLS, screen_->columns) - 1;
    const char *const text = screen_->text[terminal_row_];
    const unsigned char *const attributes = screen_->attributes[terminal_row_];
    while (end >= from && text[end] == ' ' && attributes[end] == 0)
        --end;
    const int32_t content_end = end + 1 - offset_;   // as a column of the window
    const auto length = static_cast<int32_t>(std::strlen(ZRCE));
    if (content_end - x < length || content_end > last_ + 1)
        return false;
    td::attributes_off();
    td::send(ZRCE);
    ZRlx = from;
    const auto count = static_cast<std::size_t>(last_ - x + 1);
    std::memset(screen_->text[terminal_row_] + from, ' ', count);
    std::memset(screen_->attributes[terminal_row_] + from, 0, count);
    std::memset(screen_->cell_flags[terminal_row_] + from, 0, count);
    return true;
}

// On an xs terminal, before the window's cell at x is written over the
// screen cell: clears the rest of the line where the attribute the cell
// would take from its left neighbour is wrong, else notes which attribute
// the terminal will show there.
void RowUpdate::xs_before_cell(int32_t x)
{
    const int32_t column = x + offset_;
    const unsigned char before = ZRTDcda_prev;
    const unsigned char here = screen_->attributes[terminal_row_][column];
    const unsigned char wanted = window_->attributes[row_][x];
    const bool on = ZRpda != 0 || ZRpfonts != 0 || ZRpcolor != 0;
    const bool clear = td::has(ZRCE) &&
                       ((before == 0 && here != 0 && (on || wanted == 0)) ||
                        (before != 0 && on && here == 0 && wanted != 0) ||
                        (before != 0 && !on && here != 0 && wanted == 0) ||
                        (before != 0 && wanted != 0 && here != before && here != wanted));
    if (!clear) {
        if (column == 0 || here != before) {
            if (video(here) != video(wanted))
                ZRpda = video(here);
            if (font(here) != font(wanted))
                ZRpfonts = font(here);
        }
        return;
    }
    const bool narrow = (window_->flags & TD_WIN_SUBWINDOW) != 0 && offset_ + window_->columns < ZRCOLS;
    if (narrow) {
        if (TDWINDOW *save = loaded_save_window())
            save->first_changed[terminal_row_] = offset_ + window_->columns;
    }
    td::send(ZRCE);
    td::xs_line_cleared = true;
    const auto count = static_cast<std::size_t>(screen_->columns - column);
    std::memset(screen_->text[terminal_row_] + column, ' ', count);
    std::memset(screen_->attributes[terminal_row_] + column, 0, count);
    std::memset(screen_->cell_flags[terminal_row_] + column, 0, count);
    if (column > 0)
        take_state_from(screen_->attributes[terminal_row_][column - 1]);
}

// After the screen's last column was written: where the terminal's cursor
// now is. A newline-glitch terminal (xn) keeps it at the margin with the
// wrap pending, where terminals differ on what a move left does; a
// carriage return takes it to the line's start on every one. Otherwise
// automatic margins (am) took it to the next line's start, or it stayed.
void RowUpdate::at_right_margin()
{
    const int32_t last = ZRCOLS - 1;
    if (ZRXN != 0) {
        td::send("\r");
        ZRlx = 0;
    } else if (ZRAM != 0) {
        ZRly = std::min(ZRly + 1, ZRLINES - 1);
        ZRlx = 0;
    } else {
        ZRlx = last;
    }
}

// On an xs terminal, after a run of cells: the attributes in force end
// where the next screen cell does not carry them.
void RowUpdate::xs_after_run(int32_t next_column)
{
    if (XS == 0)
        return;
    if (next_column > std::min(ZRCOLS, screen_->columns) - 1) {
        ZRpda = 0;
        ZRpfonts = 0;
        return;
    }
    const unsigned char next = screen_->attributes[terminal_row_][next_column];
    if (ZRpda != 0 && video(next) != ZRpda) {
        td::send(ZREA);
        ZRpda = 0;
    }
    if (ZRpfonts != 0 && font(next) != ZRpfonts) {
        td::send(ZRLE);
        ZRpfonts = 0;
    }
}

int32_t RowUpdate::run()
{
    if (window_->first_changed[row_] < 0 || !place())
        return 0;
    if (td::forcing_cells)
        fixed_text_ = '+';
    if (!self_ && td::has(ZRCE)) {
        clear_allowed_ = true;
        int32_t column = window_->columns;
        while (column > 0 && window_->text[row_][column - 1] == ' ' &&
               window_->attributes[row_][column - 1] == 0)
            --column;
        trailing_blanks_ = column;
    }
    const int32_t first_column = first_ + offset_;
    if (terminal_row_ < TD_MOST_LINES)
        ZRcurscr_firstch[terminal_row_] = std::min(ZRcurscr_firstch[terminal_row_], first_column);
    ZRTDcda_prev = first_column == 0 ? 0 : screen_->attributes[terminal_row_][first_column - 1];
    ZRTDptr_prev = nullptr;

    const bool xs = XS != 0 && !self_;
    int32_t x = first_;
    int32_t written_to = -1;   // screen column after the last cell written
    while (x <= last_) {
        while (x <= last_ && same(x))
            ++x;
        if (x > last_)
            break;
        td::go(terminal_row_, x + offset_);
        if (xs && x + offset_ > 0) {
            const unsigned char left = screen_->attributes[terminal_row_][x + offset_ - 1];
            take_state_from(left);
            ZRTDcda_prev = left;
        }
        while (x <= last_ && !same(x)) {
            const char character = window_->text[row_][x];
            const unsigned char attribute = window_->attributes[row_][x];
            if (clear_allowed_ && x >= trailing_blanks_ && character == ' ' && attribute == 0) {
                if (clear_to_end(x))
                    return 0;
                clear_allowed_ = false;
            }
            if (xs)
                xs_before_cell(x);
            if (attributes_differ(attribute))
                TDdaout(font(attribute), video(attribute), colour(attribute));
            unsigned char &screen_attribute_cell = screen_attribute(x);
            ZRTDcda_prev = screen_attribute_cell;
            ZRTDptr_prev = &screen_attribute_cell;
            const char out = shown(character);
            td::put(out);
            if (!self_) {
                screen_text(x) = out;
                screen_attribute_cell = attribute;
            }
            ZRlx = x + offset_ + 1;
            written_to = ZRlx;
            ++x;
            if (ZRlx == ZRCOLS)
                at_right_margin();
        }
    }
    if (written_to >= 0)
        xs_after_run(written_to);
    return 0;
}

}  // namespace

extern "C" int32_t TDmakech(TDWINDOW *window, int32_t row)
{
    if (ZRcurscr == nullptr || !td::row_inside(window, row))
        return 1;
    return RowUpdate(window, row).run();
}
