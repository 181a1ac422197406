// Display attributes of window cells: the translation of a field's
// display-flag word into the attribute byte the terminal can show (each
// video bit only when the terminal has its capability, the colour only on a
// colour terminal), colouring whole windows, rows and the cursor cell, and
// the flashing '+' that marks a cell.
#include <cstdint>
#include <cstring>

#include "terminal/cells.h"

namespace {

// Holds the address of the capability global and not its string, so the table can be constant
// while each lookup reads the capability as it stands at the time of the call.
struct VideoBit {
    int32_t display_flag;
    unsigned char attribute;
    char *const *capability;
};

constexpr VideoBit kVideoBits[] = {
    {TD_DISP_REVERSE, TD_ATTR_REVERSE, &ZRRV},
    {TD_DISP_BLINK, TD_ATTR_BLINK, &ZRBL},
    {TD_DISP_UNDERLINE, TD_ATTR_UNDERLINE, &ZRUS},
    {TD_DISP_BOLD, TD_ATTR_BOLD, &ZRBO},
};

// Builds the byte by OR, so attributes combine, and a request the terminal cannot meet is dropped
// without an error. Reverse and bold flags on a terminal with ZRRV but no ZRBO give
// TD_ATTR_REVERSE alone.
unsigned char video_of(int32_t flags)
{
    unsigned char video = 0;
    for (const VideoBit &bit : kVideoBits)
        if ((flags & bit.display_flag) != 0 && td::has(*bit.capability))
            video |= bit.attribute;
    return video;
}

unsigned char color_of(int32_t flags)
{
    if (!td::has(ZRYA) || (flags & TD_DISP_COLOR) == 0)
        return 0;
    // TDcolor returns the colour's display-flag bits together with its number; the mask and the
    // cast keep just what belongs in the attribute byte.
    return static_cast<unsigned char>(TDcolor(flags) & TD_ATTR_COLOR);
}

unsigned char attribute_of(int32_t flags) { return video_of(flags) | color_of(flags); }

// The cell TDflashplus covers and what it held.
struct Flash {
    bool shown = false;
    int32_t row = 0;
    int32_t column = 0;
    char character = ' ';
    unsigned char attribute = 0;
};
// One saved cell serves all windows, and the window is not recorded, so the call that switches the
// '+' off must be given the window it was switched on in.
Flash flash;

constexpr unsigned char kFlashAttribute = TD_ATTR_BLINK | TD_ATTR_REVERSE;

}  // namespace

extern "C" {

// Returns the colour bits of the flags with the colour's number shifted into its attribute
// position, or 0 when no colour is asked for.
int32_t TDcolor(int32_t flags)
{
    const int32_t colors = flags & TD_DISP_COLOR;
    if (colors == 0)
        return 0;
    // Finds the lowest colour bit, numbering from 1 at 0x10000. For 0x20000 the first test fails
    // and the second matches, giving 2; with 0x40000 set as well the answer is still 2. The loop
    // has no bound of its own: it ends because colors is not zero, which requires TD_DISP_COLOR to
    // lie at bit 16 and above.
    int32_t number = 1;
    while ((colors & (0x10000 << (number - 1))) == 0)
        ++number;
    return colors | (number << TD_ATTR_COLOR_SHIFT);
}

// Adds to what the cells already show, so flags of 0 change nothing; TDputattr replaces the bytes
// instead, and there flags of 0 clear the window. Neither widens the rows' change ranges.
int32_t TDsetattr(TDWINDOW *window, int32_t flags)
{
    if (window == nullptr)
        return 1;
    const unsigned char attribute = attribute_of(flags);
    for (int32_t row = 0; row < window->lines; ++row)
        for (int32_t column = 0; column < window->columns; ++column)
            window->attributes[row][column] |= attribute;
    return 0;
}

int32_t TDputattr(TDWINDOW *window, int32_t flags)
{
    if (window == nullptr)
        return 1;
    const unsigned char attribute = attribute_of(flags);
    for (int32_t row = 0; row < window->lines; ++row)
        std::memset(window->attributes[row], attribute, static_cast<std::size_t>(window->columns));
    return 0;
}

// Video and colour are kept in separate globals, so TDclrdispattr can drop the video bits while
// TDadddispattr goes on adding the colour.
void TDsetdispattr(int32_t flags)
{
    dispattr = video_of(flags);
    colorattr = color_of(flags);
}

void TDclrdispattr(void) { dispattr = 0; }

int32_t TDadddispattr(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    window->attributes[window->cursor_row][window->cursor_column] |= colorattr | dispattr;
    return 0;
}

// Clears the cell's flags as well, among them the pad and second-byte marks that td::is_pad and
// td::is_second_byte test. The character stays.
int32_t TDersdispattr(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    window->attributes[window->cursor_row][window->cursor_column] = 0;
    window->cell_flags[window->cursor_row][window->cursor_column] = 0;
    return 0;
}

// Works on row 0, with to_column inclusive and cut off at the window's width: 5 to 100 in an
// 80-column window sets columns 5 to 79. The attribute is stored as a finished byte and is not
// translated from display flags.
int32_t TDhilite(TDWINDOW *window, int32_t from_column, int32_t to_column, int32_t attribute)
{
    if (window == nullptr || from_column < 0)
        return 1;
    for (int32_t column = from_column; column <= to_column && column < window->columns; ++column)
        window->attributes[0][column] = static_cast<unsigned char>(attribute);
    return 0;
}

int32_t TDrowhilite(TDWINDOW *window, int32_t row, int32_t attribute)
{
    if (!td::row_inside(window, row))
        return 1;
    std::memset(window->attributes[row], static_cast<unsigned char>(attribute),
                static_cast<std::size_t>(window->columns));
    td::mark_changed(window, row, 0, window->columns - 1);
    return 0;
}

// Takes the top left cell to speak for the whole window, which holds after TDputattr has given
// every cell the same byte.
int32_t ZRTDwin_attr(TDWINDOW *window)
{
    return window != nullptr ? window->attributes[0][0] : 0;
}

int32_t TDflashplus(TDWINDOW *window, int32_t row, int32_t column, int32_t on)
{
    if (on != 0) {
        if (!td::inside(window, row, column))
            return 1;
        // The cell must be saved before the '+' overwrites it, since this copy is all that the off
        // call restores from.
        flash = Flash{true, row, column, window->text[row][column], window->attributes[row][column]};
        window->text[row][column] = '+';
        window->attributes[row][column] = kFlashAttribute;
        td::mark_changed(window, row, column);
        return 0;
    }
    // The row and column arguments are ignored when switching off. The saved position is checked
    // against the window given before it is used as an index, and a second off call returns 1
    // because shown is already false.
    if (!flash.shown || !td::inside(window, flash.row, flash.column))
        return 1;
    window->text[flash.row][flash.column] = flash.character;
    window->attributes[flash.row][flash.column] = flash.attribute;
    td::mark_changed(window, flash.row, flash.column);
    flash.shown = false;
    return 0;
}

}
