// The screen oracle on libvterm (see screen_oracle.h). libvterm shows the
// DEC line-drawing set as Unicode box-drawing characters; they are mapped
// back to the letters that select them.
#include "screen_oracle.h"

#include <vterm.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

// The DEC special graphics letters and the characters they show.
constexpr std::array<std::pair<char, uint32_t>, 22> kLineDrawing = {{
    {'`', 0x25C6}, {'a', 0x2592}, {'f', 0x00B0}, {'g', 0x00B1}, {'j', 0x2518}, {'k', 0x2510},
    {'l', 0x250C}, {'m', 0x2514}, {'n', 0x253C}, {'o', 0x23BA}, {'p', 0x23BB}, {'q', 0x2500},
    {'r', 0x23BC}, {'s', 0x23BD}, {'t', 0x251C}, {'u', 0x2524}, {'v', 0x2534}, {'w', 0x252C},
    {'x', 0x2502}, {'y', 0x2264}, {'z', 0x2265}, {'~', 0x00B7},
}};

}  // namespace

// The order of these calls matters: the callbacks, the damage mode and the alternate screen are
// set before the reset, which puts the screen into its first usable state. `this` is handed to
// libvterm as the callbacks' context, which is why the class cannot be copied.
ScreenOracle::ScreenOracle(int lines, int columns)
    : lines_(lines), columns_(columns), terminal_(vterm_new(lines, columns))
{
    vterm_set_utf8(terminal_, 0);
    screen_ = vterm_obtain_screen(terminal_);
    // libvterm keeps the pointer to this set and does not copy it, so the set must outlive the
    // constructor. The lambdas adapt libvterm's types to the plain int and void pointer
    // signatures, which let the header do without vterm.h.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks set{};
        set.settermprop = [](VTermProp property, VTermValue *value, void *oracle) {
            return ScreenOracle::set_property(property, value, oracle);
        };
        set.damage = [](VTermRect rect, void *oracle) {
            return ScreenOracle::damaged(rect.start_row, rect.end_row, rect.start_col, rect.end_col, oracle);
        };
        return set;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Damage cell by cell: a character written damages its cell alone,
    // a clear or a scroll a larger rectangle.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

// Frees the screen and the state along with the terminal, so screen_ needs no release of its own.
ScreenOracle::~ScreenOracle() { vterm_free(terminal_); }

int ScreenOracle::set_property(int property, void *value, void *oracle)
{
    if (property == VTERM_PROP_ALTSCREEN)
        static_cast<ScreenOracle *>(oracle)->alternate_ = static_cast<VTermValue *>(value)->boolean != 0;
    return 1;
}

// End row and column are exclusive: a character at row 3, column 5 arrives as rows 3 to 4, columns
// 5 to 6. Only a rectangle of exactly the watched cell counts; the initial watch of -1, -1 matches
// none.
int ScreenOracle::damaged(int start_row, int end_row, int start_column, int end_column, void *oracle)
{
    auto *self = static_cast<ScreenOracle *>(oracle);
    if (start_row == self->watched_.row && end_row == start_row + 1 &&
        start_column == self->watched_.column && end_column == start_column + 1)
        ++self->written_;
    return 1;
}

void ScreenOracle::watch(int row, int column)
{
    watched_ = {row, column};
    written_ = 0;
}

void ScreenOracle::feed(std::string_view bytes)
{
    if (!bytes.empty())
        vterm_input_write(terminal_, bytes.data(), bytes.size());
}

ScreenOracle::Cell ScreenOracle::cell(int row, int column) const
{
    Cell shown;
    VTermScreenCell cell{};
    if (row < 0 || row >= lines_ || column < 0 || column >= columns_ ||
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell) == 0)
        return shown;
    // Only the cell's first code point is looked at. Zero means nothing was written there, and the
    // default blank stays.
    const uint32_t character = cell.chars[0];
    if (character >= 0x20 && character < 0x7F) {
        shown.character = static_cast<char>(character);
    } else if (character != 0) {
        shown.character = '?';
        // U+2500 gives 'q' with line_drawing set, while a plain letter q gives 'q' without it; the
        // flag alone tells them apart.
        for (const auto &[letter, drawn] : kLineDrawing)
            if (drawn == character) {
                shown.character = letter;
                shown.line_drawing = true;
            }
    }
    shown.bold = cell.attrs.bold != 0;
    shown.underline = cell.attrs.underline != 0;
    shown.blink = cell.attrs.blink != 0;
    shown.reverse = cell.attrs.reverse != 0;
    return shown;
}

std::string ScreenOracle::row(int row) const
{
    std::string text;
    for (int column = 0; column < columns_; ++column)
        text += cell(row, column).character;
    return text;
}

std::string ScreenOracle::screen() const
{
    std::string text;
    for (int line = 0; line < lines_; ++line) {
        std::string shown = row(line);
        // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row
        // is erased and only its newline remains.
        shown.erase(shown.find_last_not_of(' ') + 1);
        text += shown + '\n';
    }
    return text;
}

ScreenOracle::Position ScreenOracle::cursor() const
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return {position.row, position.col};
}
