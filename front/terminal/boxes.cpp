// Boxes, lines, junctions and table-field separators in windows.
//
// On a terminal that draws lines (and unless a printable copy is being
// made, tdprform), a line is laid into its cells as junction marks: a
// 4-bit mask of the directions in which lines leave the cell, stored as the
// byte base + mask with the line-drawing bit in the cell's attribute. Marks
// merge by OR, so crossing lines become tees and crosses; a box drawn with
// `cut` first takes away the arms of lines underneath that point into it.
// TDboxfix then replaces each mark by the terminal's character for it, from
// the junction table that TDboxsetup fills. The base is chosen so that no
// junction character lies among the 16 mark bytes; a cell with the
// line-drawing bit and a byte outside them holds a character already
// resolved. Elsewhere lines are '-', '|' and '+'.
#include <array>
#include <cstdint>

#include "terminal/cells.h"

namespace {

// Each mask names the arms that leave a cell, so shapes combine by OR: kTopLeft (right, down) with
// kTopRight (left, down) gives left, right and down, which is kTeeDown.
constexpr int kHorizontal = TD_LINE_LEFT | TD_LINE_RIGHT;
constexpr int kVertical = TD_LINE_UP | TD_LINE_DOWN;
constexpr int kTopLeft = TD_LINE_RIGHT | TD_LINE_DOWN;
constexpr int kTopRight = TD_LINE_LEFT | TD_LINE_DOWN;
constexpr int kBottomLeft = TD_LINE_UP | TD_LINE_RIGHT;
constexpr int kBottomRight = TD_LINE_UP | TD_LINE_LEFT;
constexpr int kTeeDown = TD_LINE_LEFT | TD_LINE_RIGHT | TD_LINE_DOWN;
constexpr int kTeeUp = TD_LINE_LEFT | TD_LINE_RIGHT | TD_LINE_UP;
constexpr int kTeeRight = TD_LINE_UP | TD_LINE_DOWN | TD_LINE_RIGHT;
constexpr int kTeeLeft = TD_LINE_UP | TD_LINE_DOWN | TD_LINE_LEFT;
constexpr int kCross = 0xF;

// The characters of the 16 masks on a terminal without line drawing.
constexpr std::array<char, 16> kPlainJunctions = {' ', '|', '-', '+', '|', '|', '+', '+',
                                                  '-', '+', '-', '+', '+', '+', '+', '+'};

// Which capability gives the character of each mask.
struct JunctionCapability {
    int mask;
    char **capability;
};
// Mask 0 has no entry and so stays a blank. A cell with a single arm has no character of its own:
// left or right alone shares ZRQF with the full horizontal line, and up or down alone shares ZRQK
// with the vertical one.
const JunctionCapability kJunctionCapabilities[] = {
    {kBottomRight, &ZRQA}, {kTopRight, &ZRQB}, {kTopLeft, &ZRQC},    {kBottomLeft, &ZRQD},
    {kCross, &ZRQE},       {TD_LINE_RIGHT, &ZRQF}, {TD_LINE_LEFT, &ZRQF}, {kHorizontal, &ZRQF},
    {kTeeRight, &ZRQG},    {kTeeLeft, &ZRQH},   {kTeeUp, &ZRQI},      {kTeeDown, &ZRQJ},
    {TD_LINE_UP, &ZRQK},   {TD_LINE_DOWN, &ZRQK}, {kVertical, &ZRQK},
};

std::array<char, 16> junctions = kPlainJunctions;
// Marks can be read back just with the base they were written with, so marks still waiting in a
// window must go through TDboxfix before TDboxsetup picks another base. The initial 0 suits the
// plain table, whose smallest character is the blank, 32, well above bytes 0 to 15.
int32_t mark_base = 0;

bool line_drawing() { return td::has(ZRLD) && tdprform == 0; }

// The mask a cell holds as a mark (the base itself included), or -1.
int mark_of(char cell, unsigned char attribute)
{
    if ((attribute & TD_ATTR_LINE_DRAWING) == 0)
        return -1;
    // With base 0, a byte of 5 is mask 5, while 'q' (113) is out of range and gives -1, which
    // marks it as a character already resolved.
    const int mask = static_cast<unsigned char>(cell) - mark_base;
    return mask >= 0 && mask <= 0xF ? mask : -1;
}

// TDboxput sees bare cells and cannot record the change, so the range is widened here. The count
// must be at least 1, or the range would end before it starts.
void put_mark(TDWINDOW *window, int32_t row, int32_t column, int32_t count, int add, int remove,
              int32_t attribute)
{
    TDboxput(&window->text[row][column], &window->attributes[row][column], count, add, remove, attribute);
    td::mark_changed(window, row, column, column + count - 1);
}

void put_character(TDWINDOW *window, int32_t row, int32_t column, char character, int32_t attribute)
{
    window->text[row][column] = character;
    window->attributes[row][column] = static_cast<unsigned char>(attribute);
    td::mark_changed(window, row, column);
}

// A line of `length` cells from (row, column) going right or down: the
// first cell leaves in `out`, the last arrives from `in`, the cells between
// carry `through`; plain, every cell is `plain`.
int32_t draw_line(TDWINDOW *window, int32_t row, int32_t column, int32_t length, bool down,
                  int32_t line_attribute, int32_t end_attribute)
{
    // The whole line must fit, otherwise nothing is drawn. From column 75 in an 80-column window a
    // length of 5 is accepted and 6 is refused. The sums use 64 bits so that a huge length cannot
    // wrap round and pass the test.
    if (window == nullptr || length < 1 || !td::inside(window, row, column) ||
        (down ? int64_t{row} + length > window->lines : int64_t{column} + length > window->columns))
        return 1;
    const int out = down ? TD_LINE_DOWN : TD_LINE_RIGHT;
    const int in = down ? TD_LINE_UP : TD_LINE_LEFT;
    const int through = down ? kVertical : kHorizontal;
    const char plain = down ? '|' : '-';
    const bool marks = line_drawing();
    // TDboxfix returns at once for a window without this flag, so it has to be set whenever marks
    // are laid.
    if (marks)
        window->flags |= TD_WIN_BOX_MARKS;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t r = down ? row + i : row;
        const int32_t c = down ? column : column + i;
        const bool end = i == 0 || i == length - 1;
        const int32_t attribute = end ? end_attribute : line_attribute;
        if (!marks) {
            put_character(window, r, c, plain, attribute);
            continue;
        }
        // These two tests are separate on purpose of length 1, where both hold: the second mark
        // merges with the first, and the one cell becomes a full horizontal or vertical piece. An
        // end cell lying on another line merges too, so a line starting rightwards from a vertical
        // one makes kTeeRight.
        if (i == 0)
            put_mark(window, r, c, 1, out, 0, attribute);
        if (i == length - 1)
            put_mark(window, r, c, 1, in, 0, attribute);
        if (!end)
            put_mark(window, r, c, 1, through, 0, attribute);
    }
    return 0;
}

// Adds to TDsetcorners the change ranges, which need the window. It does not set TD_WIN_BOX_MARKS;
// its callers see to that.
void set_corners(TDWINDOW *window, int32_t top, int32_t bottom, int32_t left, int32_t right, char corner,
                 int32_t attribute)
{
    TDsetcorners(window->text[top], window->text[bottom], window->attributes[top],
                 window->attributes[bottom], left, right, corner, attribute);
    for (const int32_t row : {top, bottom}) {
        td::mark_changed(window, row, left);
        td::mark_changed(window, row, right);
    }
}

}  // namespace

extern "C" {

void TDboxsetup(void)
{
    // Starting again from the plain table keeps characters of a previously set up terminal from
    // surviving where the new one lacks the capability.
    junctions = kPlainJunctions;
    if (td::has(ZRLD))
        for (const JunctionCapability &entry : kJunctionCapabilities)
            if (td::has(*entry.capability))
                junctions[static_cast<std::size_t>(entry.mask)] = (*entry.capability)[0];
    // The smallest base whose 16 bytes hold no junction character (taken as
    // signed bytes).
    auto taken = [](int32_t base) {
        for (const char character : junctions) {
            // Read as signed, a character of 0x80 or above is negative and cannot fall in a range
            // that starts at 0 or higher.
            const int value = static_cast<signed char>(character);
            if (value >= base && value <= base + 0xF)
                return true;
        }
        return false;
    };
    // If 0x0E is the lone junction character below the blank, bases 0 to 14 are taken and 15 is
    // chosen, its bytes 15 to 30 ending short of 32. The search ends because the table holds just
    // 16 characters.
    mark_base = 0;
    while (taken(mark_base))
        ++mark_base;
}

// Merges arms into n adjacent cells given as bare text and attribute pointers. The caller vouches
// for the n cells, sets TD_WIN_BOX_MARKS and widens the change range. The attribute replaces the
// old one, but the line-drawing bit is forced on, without which mark_of would not recognise the
// mark later.
void TDboxput(char *cells, unsigned char *attribute_cells, int32_t n, int32_t add, int32_t remove,
              int32_t attribute)
{
    if (cells == nullptr || attribute_cells == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const int held = mark_of(cells[i], attribute_cells[i]);
        // Removal touches just the arms already held; added arms survive it. A cell holding
        // kVertical, given kHorizontal with TD_LINE_DOWN removed, keeps its up arm and becomes
        // kTeeUp. Ordinary text and resolved characters give -1 and are overwritten by the new
        // arms alone, so lines no longer merge with those TDboxfix has already converted.
        const int mask = held > 0 ? (add | (held & ~remove)) & 0xF : add & 0xF;
        cells[i] = static_cast<char>(mark_base + mask);
        attribute_cells[i] = static_cast<unsigned char>(attribute | TD_ATTR_LINE_DRAWING);
    }
}

int32_t TDboxfix(TDWINDOW *window)
{
    if (window == nullptr)
        return 1;
    if ((window->flags & TD_WIN_BOX_MARKS) == 0)
        return 0;
    for (int32_t row = 0; row < window->lines; ++row)
        for (int32_t column = 0; column < window->columns; ++column) {
            char &cell = window->text[row][column];
            // Characters resolved by an earlier pass lie outside the mark bytes and give -1, so
            // new lines can be drawn and fixed in a window that already shows finished ones.
            const int mask = mark_of(cell, window->attributes[row][column]);
            if (mask >= 0)
                cell = junctions[static_cast<std::size_t>(mask)];
        }
    window->flags &= ~uint32_t{TD_WIN_BOX_MARKS};
    return 0;
}

// Takes row pointers in place of a window, so the columns must be valid for those rows, and the
// caller has to set TD_WIN_BOX_MARKS and the change ranges.
void TDsetcorners(char *top_text, char *bottom_text, unsigned char *top_attributes,
                  unsigned char *bottom_attributes, int32_t left_column, int32_t right_column, char corner,
                  int32_t attribute)
{
    if (top_text == nullptr || bottom_text == nullptr || top_attributes == nullptr ||
        bottom_attributes == nullptr)
        return;
    struct Corner {
        char *text;
        unsigned char *attribute;
        int mask;
    };
    const Corner corners[] = {
        {&top_text[left_column], &top_attributes[left_column], kTopLeft},
        {&top_text[right_column], &top_attributes[right_column], kTopRight},
        {&bottom_text[left_column], &bottom_attributes[left_column], kBottomLeft},
        {&bottom_text[right_column], &bottom_attributes[right_column], kBottomRight},
    };
    const bool marks = line_drawing();
    for (const Corner &at : corners) {
        if (marks) {
            // Corners merge with nothing removed, even for a cut box: a top left corner laid on a
            // vertical line becomes kTeeRight. Without line drawing the corner character simply
            // replaces the cell.
            TDboxput(at.text, at.attribute, 1, at.mask, 0, attribute);
        } else {
            *at.text = corner;
            *at.attribute = static_cast<unsigned char>(attribute);
        }
    }
}

// Draws the four sides but not the corners, which callers add through set_corners. bottom_row is
// inclusive while right_end is one past the last column: left_column 2 and right_end 10 put the
// sides in columns 2 and 9 and leave 6 cells, 3 to 8, for each horizontal edge.
int32_t TDhv(TDWINDOW *window, int32_t top_row, int32_t bottom_row, int32_t left_column, int32_t right_end,
             char vertical, char horizontal, int32_t attribute, int32_t cut)
{
    if (window == nullptr || top_row < 0 || top_row > bottom_row || bottom_row >= window->lines ||
        left_column < 0 || left_column >= right_end || right_end > window->columns)
        return 1;
    const int32_t right = right_end - 1;
    const int32_t inner = right - left_column - 1;
    const bool marks = line_drawing();
    const bool cutting = cut != 0;
    if (marks)
        window->flags |= TD_WIN_BOX_MARKS;

    // The arm to remove is the one pointing into the box: down from the top edge, up from the
    // bottom one. The sides do the same with right and left.
    struct Edge {
        int32_t row;
        int remove;
    };
    for (const Edge edge : {Edge{top_row, TD_LINE_DOWN}, Edge{bottom_row, TD_LINE_UP}}) {
        // A box one or two columns wide has no cells between its corners, and put_mark must not be
        // given a count below 1.
        if (inner <= 0)
            break;
        if (marks) {
            put_mark(window, edge.row, left_column + 1, inner, kHorizontal, cutting ? edge.remove : 0, attribute);
            continue;
        }
        for (int32_t column = left_column + 1; column < right; ++column)
            put_character(window, edge.row, column, horizontal, attribute);
    }
    for (int32_t row = top_row + 1; row < bottom_row; ++row) {
        if (marks) {
            put_mark(window, row, left_column, 1, kVertical, cutting ? TD_LINE_RIGHT : 0, attribute);
            put_mark(window, row, right, 1, kVertical, cutting ? TD_LINE_LEFT : 0, attribute);
            continue;
        }
        put_character(window, row, left_column, vertical, attribute);
        put_character(window, row, right, vertical, attribute);
    }
    return 0;
}

int32_t TDbox(TDWINDOW *window, char vertical, char horizontal, char corner)
{
    if (window == nullptr)
        return 1;
    const int32_t bottom = window->lines - 1;
    const int32_t right = window->columns - 1;
    // Drawn with cut, so lines already marked in the window lose the arms that reach inwards from
    // the border.
    TDhv(window, 0, bottom, 0, window->columns, vertical, horizontal, 0, 1);
    // The blanked corners may keep the line-drawing bit, yet TDboxfix leaves them alone: the blank
    // stays in the junction table for mask 0, so the base is chosen to keep it out of the mark
    // bytes.
    if (window->scroll == 0 && (window->flags & TD_WIN_BOTTOM_LINE) != 0) {
        // Writing the screen's last cell would scroll the terminal.
        window->text[0][0] = window->text[0][right] = ' ';
        window->text[bottom][0] = window->text[bottom][right] = ' ';
    } else {
        set_corners(window, 0, bottom, 0, right, corner, 0);
    }
    // Covers the corner blanks written directly above, which do not widen any change range
    // themselves.
    TDtouchwin(window);
    return 0;
}

// Draws the full box first, then wipes row 0 and puts the two sides back at its ends. The direct
// writes to row 0 need no marking, because TDbox has already marked every row as changed.
int32_t TDboxtopless(TDWINDOW *window, char vertical, char horizontal, char corner)
{
    if (TDbox(window, vertical, horizontal, corner) != 0)
        return 1;
    const int32_t right = window->columns - 1;
    for (int32_t column = 0; column <= right; ++column) {
        window->text[0][column] = ' ';
        window->attributes[0][column] = 0;
        window->cell_flags[0][column] = 0;
    }
    if (line_drawing()) {
        // Stores the finished character and not a mark. Once TDboxsetup has run for this terminal,
        // either choice is in the junction table and so outside the mark bytes, and TDboxfix does
        // not convert it again.
        const char line = td::has(ZRQK) ? ZRQK[0] : '|';
        for (const int32_t column : {0, right}) {
            window->text[0][column] = line;
            window->attributes[0][column] = TD_ATTR_LINE_DRAWING;
        }
    } else {
        window->text[0][0] = window->text[0][right] = '|';
    }
    return 0;
}

int32_t TDsbox(TDWINDOW *window, int32_t row, int32_t rows, int32_t column, int32_t columns, char vertical,
               char horizontal, char corner, int32_t line_attribute, int32_t end_attribute, int32_t cut)
{
    if (window == nullptr || rows < 1 || columns < 1 || !td::inside(window, row, column) ||
        int64_t{row} + rows > window->lines || int64_t{column} + columns > window->columns)
        return 1;
    const int32_t bottom = row + rows - 1;
    const int32_t right = column + columns - 1;
    // A single row or column is drawn as a line, since corner marks there would leave arms
    // pointing out of the rectangle. The vertical, horizontal, corner and cut arguments play no
    // part in that case.
    if (rows == 1) {
        TDhline(window, row, column, columns, line_attribute, end_attribute);
    } else if (columns == 1) {
        TDvline(window, row, column, rows, line_attribute, end_attribute);
    } else {
        // TDhv wants the column after the last one: column 10 with 5 columns gives right 14 and
        // passes 15. The corners come afterwards and use end_attribute, where the sides use
        // line_attribute.
        TDhv(window, row, bottom, column, right + 1, vertical, horizontal, line_attribute, cut);
        set_corners(window, row, bottom, column, right, corner, end_attribute);
    }
    for (int32_t at = row; at <= bottom; ++at)
        td::mark_changed(window, at, column, right);
    return 0;
}

int32_t TDhline(TDWINDOW *window, int32_t row, int32_t column, int32_t length, int32_t line_attribute,
                int32_t end_attribute)
{
    return draw_line(window, row, column, length, false, line_attribute, end_attribute);
}

int32_t TDvline(TDWINDOW *window, int32_t row, int32_t column, int32_t length, int32_t line_attribute,
                int32_t end_attribute)
{
    return draw_line(window, row, column, length, true, line_attribute, end_attribute);
}

int32_t TDboxhdlr(TDWINDOW *window, int32_t row, int32_t column, int32_t kind)
{
    if (!td::inside(window, row, column))
        return 1;
    if (line_drawing()) {
        constexpr int kKinds[] = {kTeeDown, kTeeUp, kTeeRight, kTeeLeft};
        // Kinds 0 to 3 pick the tee by the direction of its stem: down, up, right, left. Any other
        // value gives a cross. The mark is merged, so arms already in the cell remain.
        const int mask = kind >= 0 && kind < 4 ? kKinds[kind] : kCross;
        put_mark(window, row, column, 1, mask, 0, 0);
        window->flags |= TD_WIN_BOX_MARKS;
        return 0;
    }
    // Without line drawing a junction on a horizontal line (0, 1) and the cross (4) show as '+',
    // while 2 and 3 show as '|'. The cell's attribute is left as it was.
    window->text[row][column] = kind == 0 || kind == 1 || kind == 4 ? '+' : '|';
    td::mark_changed(window, row, column);
    return 0;
}

int32_t TDtfdraw(TDWINDOW *window, int32_t row, int32_t column, char character)
{
    if (!td::inside(window, row, column))
        return 1;
    if (line_drawing()) {
        // '-' and '=' count as horizontal separators and any other character as a vertical one. On
        // a line-drawing terminal the character itself is not stored, so both horizontal kinds
        // look the same.
        const int mask = character == '-' || character == '=' ? kHorizontal : kVertical;
        put_mark(window, row, column, 1, mask, 0, 0);
        window->flags |= TD_WIN_BOX_MARKS;
    } else {
        put_character(window, row, column, character, 0);
    }
    // Once the separator is drawn, the result handed back is that of TDmove.
    return TDmove(window, row, column);
}

int32_t TDcorners(TDWINDOW *window, int32_t attribute)
{
    if (window == nullptr)
        return 1;
    set_corners(window, 0, window->lines - 1, 0, window->columns - 1, '+', attribute);
    // TDsetcorners cannot reach the window's flags, and no TDhv call comes before it here, so
    // without this the corner marks would stay unresolved.
    if (line_drawing())
        window->flags |= TD_WIN_BOX_MARKS;
    return 0;
}

}
