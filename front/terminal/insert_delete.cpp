// Inserting and deleting one character at a window's cursor, as the field
// editors do, with the rest of the window flowing across row ends.
//
// Left to right, the cells after the cursor are read back as characters in
// row order and laid down again one character further on (insert) or one
// cell back (delete). Reading drops pad cells; laying down keeps a two-byte
// character whole by padding the last cell of a row it would not fit. The
// flow stops when a character would land where it already is, since every
// cell after it is then in place (a dropped pad cell absorbed the shift); an
// insert also stops at the window's end, losing what is pushed out, and a
// delete fills the window's end with blanks. Inserts read the rows they
// overwrite from copies saved in the scratch window ZRtempwin. Only text and
// cell flags move; attributes stay with their cells. Right to left, only
// characters shift, one cell per row.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "terminal/cells.h"

namespace {

struct Cell {
    int32_t row;
    int32_t column;
    bool operator==(const Cell &) const = default;
};

struct CellContent {
    char character;
    unsigned char flag;
};

Cell after(const TDWINDOW *window, Cell cell, int32_t cells)
{
    cell.column += cells;
    if (cell.column >= window->columns) {
        ++cell.row;
        cell.column -= window->columns;
    }
    return cell;
}

// Where the cells of a flow are read: the window itself, or for an insert
// the copies of the rows saved in ZRtempwin before they were first
// overwritten.
class FlowSource {
public:
    FlowSource(TDWINDOW *window, TDWINDOW *copies) : window_(window), copies_(copies) {}

    CellContent at(Cell cell) const
    {
        const TDWINDOW *rows = saved(cell.row) ? copies_ : window_;
        return {rows->text[cell.row][cell.column], rows->cell_flags[cell.row][cell.column]};
    }

    // Called before a row is written to.
    void before_writing(int32_t row)
    {
        if (copies_ == nullptr || saved(row))
            return;
        if (first_ < 0) {
            first_ = row;
            last_ = row - 1;
        }
        // Writing moves forward, so the saved rows stay one run.
        for (; last_ < row; ++last_)
            TDtwincpy(window_, copies_, last_ + 1, 1);
    }

private:
    bool saved(int32_t row) const { return copies_ != nullptr && first_ >= 0 && row >= first_ && row <= last_; }

    TDWINDOW *window_;
    TDWINDOW *copies_;
    int32_t first_ = -1;   // saved rows: first_ .. last_
    int32_t last_ = -1;
};

void put(TDWINDOW *window, FlowSource &source, Cell cell, CellContent content)
{
    source.before_writing(cell.row);
    window->text[cell.row][cell.column] = content.character;
    window->cell_flags[cell.row][cell.column] = content.flag;
    td::mark_changed(window, cell.row, cell.column);
}

// Lays the characters read from `read` onwards down from `write` onwards.
void flow(TDWINDOW *window, FlowSource &source, Cell write, Cell read, bool blanks_at_end)
{
    const int32_t last = window->columns - 1;
    while (write.row < window->lines) {
        if (write == read)
            return;   // the rest of the window is in place
        if (read.row >= window->lines) {
            if (!blanks_at_end)
                return;
            put(window, source, write, {' ', 0});
            write = after(window, write, 1);
            continue;
        }
        const CellContent first = source.at(read);
        if ((first.flag & TD_CELL_PAD) != 0) {
            read = Cell{read.row + 1, 0};
            continue;
        }
        CellContent second{' ', 0};
        int32_t width = 1;
        if (read.column < last && (first.flag & TD_CELL_SECOND_BYTE) == 0) {
            second = source.at({read.row, read.column + 1});
            if ((second.flag & TD_CELL_SECOND_BYTE) != 0)
                width = 2;
        }
        if (width == 2 && write.column == last) {
            put(window, source, write, {ZRPSP, TD_CELL_PAD});
            write = Cell{write.row + 1, 0};
            continue;
        }
        put(window, source, write, first);
        if (width == 2)
            put(window, source, {write.row, write.column + 1}, second);
        write = after(window, write, width);
        read = after(window, read, width);
    }
}

// Inserts `count` blanks one by one.
int32_t insert_blanks(TDWINDOW *window, int32_t count, int32_t (*insert)(TDWINDOW *, char *))
{
    char blank[] = " ";
    for (int32_t i = 0; i < count; ++i)
        if (insert(window, blank) != 0)
            return 1;
    return 0;
}

bool usable_copies(const TDWINDOW *window, const TDWINDOW *copies)
{
    return copies != nullptr && copies != window && copies->lines >= window->lines &&
           copies->columns >= window->columns;
}

// The cursor after an insert or delete: off a pad cell onto the next row.
void settle_cursor(TDWINDOW *window, Cell cell)
{
    if (td::is_pad(window, cell.row, cell.column) && cell.row + 1 < window->lines)
        cell = Cell{cell.row + 1, 0};
    TDmove(window, cell.row, cell.column);
}

}  // namespace

extern "C" {

int32_t TDinsstr(TDWINDOW *window, char *character)
{
    if (!td::cursor_inside(window) || character == nullptr)
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    const int32_t last = window->columns - 1;
    if (character[0] == '\t')
        return insert_blanks(window, 8 - column % 8, TDinsstr);
    if (character[0] == '\n' || character[0] == '\r')
        return insert_blanks(window, window->columns - column, TDinsstr);
    if (character[0] == '\0')
        return 0;
    const int32_t width = character[1] == '\0' ? 1 : 2;
    if (width > window->columns || !usable_copies(window, ZRtempwin))
        return 1;

    FlowSource source(window, ZRtempwin);
    Cell at{row, column};
    if (width == 1 && column == 0 && row > 0 && td::is_pad(window, row - 1, last)) {
        at = Cell{row - 1, last};   // the character fills the pad cell above
    } else if (width == 2 && column == last) {
        if (row + 1 >= window->lines)
            return 1;
        put(window, source, at, {ZRPSP, TD_CELL_PAD});
        at = Cell{row + 1, 0};
    }
    put(window, source, at, {character[0], 0});
    if (width == 2)
        put(window, source, {at.row, at.column + 1}, {character[1], TD_CELL_SECOND_BYTE});

    const Cell next = after(window, at, width);
    flow(window, source, next, Cell{row, column}, false);
    if (next.row >= window->lines) {
        // The character took the window's last cell: as an add there, 1.
        window->cursor_row = at.row;
        window->cursor_column = last;
        return 1;
    }
    settle_cursor(window, next);
    return 0;
}

int32_t TDrinsstr(TDWINDOW *window, char *character)
{
    if (!td::cursor_inside(window) || character == nullptr)
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    if (character[0] == '\t')
        return insert_blanks(window, column % 8, TDrinsstr);
    if (character[0] == '\n' || character[0] == '\r')
        return insert_blanks(window, column + 1, TDrinsstr);
    if (character[0] == '\0')
        return 0;

    char *text = window->text[row];
    char pushed_out = text[0];
    std::memmove(text, text + 1, static_cast<std::size_t>(column));
    text[column] = character[0];
    td::mark_changed(window, row, 0, column);
    const int32_t last = window->columns - 1;
    for (int32_t below = row + 1; below < window->lines; ++below) {
        char *line = window->text[below];
        const char next_out = line[0];
        std::memmove(line, line + 1, static_cast<std::size_t>(last));
        line[last] = pushed_out;
        pushed_out = next_out;
        td::mark_changed(window, below, 0, last);
    }
    TDrmove(window, row, column - 1);
    return 0;
}

int32_t TDdelch(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    const int32_t last = window->columns - 1;
    Cell write{row, column};
    Cell read = after(window, write, 1);
    if (column == 0 && row > 0 && last > 0 && td::is_pad(window, row - 1, last)) {
        // The character at the cursor was moved down past a pad cell: what
        // follows it moves up into that cell.
        write = Cell{row - 1, last};
        read = Cell{row, 1};
    }
    FlowSource source(window, nullptr);
    flow(window, source, write, read, true);
    settle_cursor(window, write);
    return 0;
}

int32_t TDrdelch(TDWINDOW *window)
{
    if (!td::cursor_inside(window))
        return 1;
    const int32_t row = window->cursor_row;
    const int32_t last = window->columns - 1;
    for (int32_t at = row; at < window->lines; ++at) {
        const int32_t through = at == row ? window->cursor_column : last;
        char *text = window->text[at];
        unsigned char *flags = window->cell_flags[at];
        std::memmove(text + 1, text, static_cast<std::size_t>(through));
        std::memmove(flags + 1, flags, static_cast<std::size_t>(through));
        const bool below = at + 1 < window->lines;
        text[0] = below ? window->text[at + 1][last] : ' ';
        flags[0] = below ? window->cell_flags[at + 1][last] : 0;
        td::mark_changed(window, at, 0, through);
    }
    return 0;
}

int32_t TDfillch(TDWINDOW *window, int32_t row, int32_t column, int32_t offset)
{
    if (!td::row_inside(window, row) || !td::row_inside(window, row + 1) || column < 0 ||
        column >= window->columns || offset < 0 || offset >= window->columns)
        return 0;
    const int32_t count = window->columns - column;
    const auto bytes = static_cast<std::size_t>(std::min(count, window->columns - offset));
    std::memmove(window->text[row] + column, window->text[row + 1] + offset, bytes);
    std::memmove(window->cell_flags[row] + column, window->cell_flags[row + 1] + offset, bytes);
    return count;
}

}
