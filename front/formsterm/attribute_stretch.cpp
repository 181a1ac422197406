// Widening a form for terminals whose display attributes take a screen
// column: every field, title and text trim that carries attributes gets a
// free column before and after it, while box edges and table-field column
// separators stay aligned from top to bottom.
//
// A grid of cells lies over the form, column by column, with a border
// column left of form column 0 and one column standing for the column
// right of the form. Each cell has flag bits (the high byte describes the
// left side of a feature, the low byte its right side, so swapping the
// bytes mirrors the grid), a position (how far the cell must move) and a
// line position (how far a vertical line through it must move). A pass
// from left to right finds the least shifts; the grid is then mirrored and
// the same pass from right to left gives the shifts applied.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_memory.h"

namespace {

constexpr uint16_t kFree = 0x1010;
constexpr uint16_t kLeftEdge = 0x200;
constexpr uint16_t kRightEdge = 0x2;
constexpr uint16_t kAttributes = 0x101;
constexpr uint16_t kLeftAttr = 0x400;
constexpr uint16_t kRightAttr = 0x4;
constexpr uint16_t kAttrTop = 0x800;      // on the left column; the right column's top holds the low byte
constexpr uint16_t kAttrBottom = 0x8;
constexpr uint16_t kLine = 0x2020;
constexpr uint16_t kLineAbove = 0x4000;
constexpr uint16_t kLineBelow = 0x40;
constexpr int16_t kUnset = -32767;
constexpr int32_t kScrollingDataWidth = 8;   // the attribute width of a scrolling field's data

struct Cell {
    uint16_t flags;
    int16_t position;
    int16_t line_position;
};

bool has(const Cell &cell, uint16_t bits) { return (cell.flags & bits) != 0; }
bool is_free(const Cell &cell) { return (cell.flags & kFree) == kFree; }

}  // namespace

// The grid over a form: column 0 is the border column, column c + 1 form
// column c, the last column the one right of the form.
struct STRETCH_GRID {
    int32_t columns = 0;
    int32_t lines = 0;
    std::vector<Cell> cells;

    Cell &at(int32_t column, int32_t line) { return cells[line + column * lines]; }

    bool inside(int32_t line, int32_t column, int32_t height, int32_t width) const
    {
        return line >= 0 && column >= 0 && height >= 1 && width >= 1 && line + height <= lines &&
               column + 1 + width <= columns;
    }

    // An area of the form's features: free cells taken, its edges marked.
    void area(int32_t line, int32_t column, int32_t height, int32_t width)
    {
        if (!inside(line, column, height, width))
            FTpanic("FTstrtch: overlapping features");
        for (int32_t c = column + 1; c <= column + width; ++c)
            for (int32_t l = line; l < line + height; ++l) {
                Cell &cell = at(c, l);
                if (!is_free(cell))
                    FTpanic("FTstrtch: overlapping features");
                cell.flags &= static_cast<uint16_t>(~kFree);
                if (c == column + 1)
                    cell.flags |= kLeftEdge;
                if (c == column + width)
                    cell.flags |= kRightEdge;
            }
    }

    // An attribute-carrying feature over cells already in an area.
    void attributes(int32_t line, int32_t column, int32_t height, int32_t width)
    {
        if (!inside(line, column, height, width))
            FTpanic("FTstrtch: misplaced feature");
        const int32_t left = column + 1;
        const int32_t right = column + width;
        const int32_t bottom = line + height - 1;
        for (int32_t c = left; c <= right; ++c)
            for (int32_t l = line; l <= bottom; ++l) {
                Cell &cell = at(c, l);
                if (has(cell, kFree))
                    FTpanic("FTstrtch: misplaced feature");
                cell.flags |= kAttributes;
                if (c == left) {
                    cell.flags |= kLeftAttr;
                    if (l == line)
                        cell.flags |= kAttrTop;
                    if (l == bottom)
                        cell.flags |= kAttrBottom;
                }
                if (c == right) {
                    cell.flags |= kRightAttr;
                    if (l == line)
                        cell.flags |= kAttrBottom;   // mirrored: the top of a left column
                    if (l == bottom)
                        cell.flags |= kAttrTop;
                }
            }
    }

    // A vertical line of `height` cells down from (line, column).
    void vertical(int32_t line, int32_t column, int32_t height)
    {
        if (!inside(line, column, height, 1))
            FTpanic("FTstrtch: misplaced feature");
        for (int32_t l = line; l < line + height; ++l) {
            uint16_t bits = kLine;
            if (l > line)
                bits |= kLineAbove;
            if (l < line + height - 1)
                bits |= kLineBelow;
            at(column + 1, l).flags |= bits;
        }
    }
};

namespace {

// A cell's value only grows: the first pass starts from the unset value,
// the second from the first pass's shifts, mirrored, so that a feature
// never moves further than both passes allow.
void raise(int16_t &value, int32_t candidate)
{
    if (candidate > value)
        value = static_cast<int16_t>(candidate);
}

// One pass over every column after the first, from `first` towards
// `last` in steps of `step`, each cell against its neighbour on the side
// the pass comes from.
void shift_pass(STRETCH_GRID &grid, int32_t first, int32_t last, int32_t step)
{
    for (int32_t c = first; c != last + step; c += step) {
        std::vector<int32_t> line_candidates(grid.lines, kUnset);
        std::vector<int32_t> attr_candidates(grid.lines, kUnset);
        for (int32_t l = 0; l < grid.lines; ++l) {
            const Cell &left = grid.at(c - step, l);
            Cell &cell = grid.at(c, l);
            int32_t d = left.position - 1;
            int32_t i = left.line_position;
            const bool left_line = has(left, kLine);
            if (left_line && is_free(left))
                d = i;
            if (!left_line)
                i -= 1;
            int32_t j = has(left, kAttributes) ? d + 1 : d;
            if (has(left, kRightEdge) && i < j)
                i = j;
            if (has(cell, kLeftEdge) && j < i)
                j = i;
            if (has(cell, kLeftAttr))
                attr_candidates[l] = j + 1;
            else
                raise(cell.position, j);
            if (has(cell, kLine))
                line_candidates[l] = i + (left_line ? 0 : 1);
            else
                raise(cell.line_position, i);
        }
        // Attribute columns: each run from its top to its bottom takes its
        // largest candidate.
        for (int32_t top = 0; top < grid.lines; ++top) {
            if (attr_candidates[top] == kUnset)
                continue;
            int32_t bottom = top;
            while (!has(grid.at(c, bottom), kAttrBottom) && bottom + 1 < grid.lines &&
                   attr_candidates[bottom + 1] != kUnset)
                ++bottom;
            int32_t best = kUnset;
            for (int32_t l = top; l <= bottom; ++l)
                best = std::max(best, attr_candidates[l]);
            for (int32_t l = top; l <= bottom; ++l)
                raise(grid.at(c, l).position, best);
            top = bottom;
        }
        // Vertical lines: each run takes its largest candidate as its line
        // position, and free cells of it as their position too.
        for (int32_t top = 0; top < grid.lines; ++top) {
            if (line_candidates[top] == kUnset)
                continue;
            int32_t bottom = top;
            while (has(grid.at(c, bottom), kLineBelow) && bottom + 1 < grid.lines)
                ++bottom;
            int32_t best = kUnset;
            for (int32_t l = top; l <= bottom; ++l)
                best = std::max(best, line_candidates[l]);
            for (int32_t l = top; l <= bottom; ++l) {
                Cell &cell = grid.at(c, l);
                raise(cell.line_position, best);
                if (is_free(cell))
                    raise(cell.position, cell.line_position);
            }
            top = bottom;
        }
    }
}

// The least extra width a form of `width` columns gets.
int32_t minimum_extra(const FRAME *form)
{
    const bool bordered = (form->frmflags & FD_FRM_BORDER) != 0;
    if (!bordered && form->frmaxx == 80)
        return 0;
    if (bordered && form->frmaxx >= 76 && form->frmaxx <= 78)
        return 76 - form->frmaxx;
    return 1;
}

// A format text "c<width>" under the form's memory tag.
char *column_format(FRAME *form, int32_t width)
{
    char text[16];
    std::snprintf(text, sizeof text, "c%d", static_cast<int>(width));
    auto *copy = static_cast<char *>(FEreqmem(static_cast<FE_TAG>(form->frtag), sizeof text, 0, nullptr));
    if (copy == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRFTsffa");
    std::memcpy(copy, text, sizeof text);
    return copy;
}

// The data lines of a field and the width that carries attributes.
int32_t data_lines(const FLDTYPEINFO &type)
{
    return type.fldataln > 0 ? (type.flwidth - 1) / type.fldataln + 1 : 1;
}

int32_t attribute_width(const FLDHEAD &header, const FLDTYPEINFO &type, int32_t lines)
{
    const bool scrolling = (header.fld2flags & (FD_FLD2_SCROLLING | FD_FLD2_SCROLLABLE)) != 0;
    if (scrolling && lines == 1)
        return std::min(type.fldataln, kScrollingDataWidth);
    return type.fldataln;
}

bool is_box(const TRIM *trim, int32_t *height, int32_t *width, int32_t *third)
{
    return (trim->trmflags & FD_TRIM_BOX) != 0 && trim->trmstr != nullptr &&
           std::sscanf(trim->trmstr, "%d:%d:%d", height, width, third) == 3;
}

void mark_table(STRETCH_GRID &grid, TABLEFLD *table)
{
    const FLDHEAD &header = table->tfhdr;
    const int32_t top = header.flposy;
    const int32_t left = header.flposx;
    const int32_t height = header.flmaxy;
    if (table->tfcols < 1)
        return;
    if (table->tfflds[0]->flhdr.flposx != 1)
        FTpanic("FTstrch: first col fhposx not 1\n");
    grid.vertical(top, left, height);
    for (int32_t c = 0; c < table->tfcols; ++c) {
        const FLDHEAD &column = table->tfflds[c]->flhdr;
        const FLDTYPEINFO &type = table->tfflds[c]->fltype;
        const int32_t separator = left + column.flposx - 1;
        const int32_t next = c + 1 < table->tfcols ? left + table->tfflds[c + 1]->flhdr.flposx - 1
                                                   : left + header.flmaxx - 1;
        if (c > 0)
            grid.vertical(top, separator, height);
        const int32_t inner = next - separator - 1;
        if (inner < 1)
            continue;
        grid.area(top + 1, separator + 1, height - 2, inner);
        int32_t start = left + type.fldatax;
        int32_t width = attribute_width(column, type, 1);
        if (column.fltitle != nullptr && column.fltitle[0] != '\0') {
            width = std::max<int32_t>(width, static_cast<int32_t>(std::strlen(column.fltitle)));
            start = std::min(start, left + column.fltitx);
        }
        if (start + width - 1 >= next)
            FTpanic("FTstrch: data overflows col\n");
        grid.attributes(top + 1, start, height - 2, width);
    }
    grid.vertical(top, left + header.flmaxx - 1, height);
}

void mark_field(STRETCH_GRID &grid, SIMPLEFLD *field)
{
    const FLDHEAD &header = field->flhdr;
    const FLDTYPEINFO &type = field->fltype;
    int32_t line = header.flposy;
    int32_t column = header.flposx;
    int32_t height = header.flmaxy;
    int32_t width = header.flmaxx;
    if ((header.fldflags & FD_FLD_BOXED) != 0) {
        grid.vertical(line, column, height);
        grid.vertical(line, column + width - 1, height);
        line += 1, column += 1, height -= 2, width -= 2;
    }
    grid.area(line, column, height, width);
    const int32_t lines = data_lines(type);
    const int32_t data_line = header.flposy + field->flval.fldatay;
    const int32_t data_column = header.flposx + type.fldatax;
    const int32_t data_width = attribute_width(header, type, lines);
    const bool titled = header.fltitle != nullptr && header.fltitle[0] != '\0';
    if (!titled) {
        grid.attributes(data_line, data_column, lines, data_width);
        return;
    }
    const int32_t title_line = header.flposy + header.fltity;
    const int32_t title_column = header.flposx + header.fltitx;
    const auto title_width = static_cast<int32_t>(std::strlen(header.fltitle));
    if (title_line < data_line || title_line >= data_line + lines) {
        const int32_t first = std::min(title_column, data_column);
        const int32_t last = std::max(title_column + title_width, data_column + data_width) - 1;
        grid.attributes(line, first, height, last - first + 1);
    } else {
        grid.attributes(data_line, data_column, lines, data_width);
        grid.attributes(title_line, title_column, 1, title_width);
    }
}

void mark(FRAME *form, STRETCH_GRID &grid)
{
    for (int32_t t = 0; t < form->frtrimno; ++t) {
        TRIM *trim = form->frtrim[t];
        int32_t height = 0, width = 0, third = 0;
        if (is_box(trim, &height, &width, &third)) {
            grid.vertical(trim->trmy, trim->trmx, height);
            grid.vertical(trim->trmy, trim->trmx + width - 1, height);
        } else if (trim->trmstr != nullptr && trim->trmstr[0] != '\0') {
            const auto length = static_cast<int32_t>(std::strlen(trim->trmstr));
            grid.area(trim->trmy, trim->trmx, 1, length);
            grid.attributes(trim->trmy, trim->trmx, 1, length);
        }
    }
    for (int32_t list = 0; list < 2; ++list) {
        FIELD **fields = list == 0 ? form->frnsfld : form->frfld;
        const int32_t count = list == 0 ? form->frnsno : form->frfldno;
        for (int32_t f = 0; f < count; ++f) {
            if (fields[f]->fltag == FD_TABLE)
                mark_table(grid, fields[f]->fld_var.fltblfld);
            else
                mark_field(grid, fields[f]->fld_var.flregfld);
        }
    }
    grid.area(0, grid.columns - 2, grid.lines, 1);
    grid.attributes(0, grid.columns - 2, grid.lines, 1);
}

// The new column of form column `column` on `line`, by the cell's
// position or, for a vertical line, its line position.
int32_t moved(STRETCH_GRID &grid, int32_t line, int32_t column, bool vertical)
{
    const Cell &cell = grid.at(column + 1, line);
    return column - (vertical ? cell.line_position : cell.position);
}

void apply_table(FRAME *form, STRETCH_GRID &grid, TABLEFLD *table)
{
    FLDHEAD &header = table->tfhdr;
    const int32_t top = header.flposy;
    const int32_t old_left = header.flposx;
    const int32_t new_left = moved(grid, top, old_left, true);
    std::vector<int32_t> separators;
    for (int32_t c = 0; c < table->tfcols; ++c)
        separators.push_back(moved(grid, top, old_left + table->tfflds[c]->flhdr.flposx - 1, true));
    separators.push_back(moved(grid, top, old_left + header.flmaxx - 1, true));
    for (int32_t c = 0; c < table->tfcols; ++c) {
        FLDHEAD &column = table->tfflds[c]->flhdr;
        FLDTYPEINFO &type = table->tfflds[c]->fltype;
        const int32_t new_start = separators[c] + 1;
        const int32_t old_title = old_left + column.fltitx;
        const int32_t old_data = old_left + type.fldatax;
        column.flposx = new_start - new_left;
        column.fltitx = moved(grid, top + 1, old_title, false) - new_left;
        type.fldatax = moved(grid, top + 1, old_data, false) - new_left;
        column.flmaxx = separators[c + 1] - new_start;
        if (column.flmaxx - 2 < type.fldataln)
            type.flfmtstr = column_format(form, column.flmaxx - 2);
    }
    header.flposx = new_left;
    header.flmaxx = separators.back() - new_left + 1;
}

void apply_field(FRAME *form, STRETCH_GRID &grid, SIMPLEFLD *field)
{
    FLDHEAD &header = field->flhdr;
    FLDTYPEINFO &type = field->fltype;
    const bool boxed = (header.fldflags & FD_FLD_BOXED) != 0;
    const int32_t line = header.flposy;
    const int32_t old_left = header.flposx;
    const int32_t old_right = old_left + header.flmaxx - 1;
    const int32_t new_left = moved(grid, line, old_left, boxed);
    const int32_t new_right = moved(grid, line, old_right, boxed);
    const int32_t data_line = line + field->flval.fldatay;
    const int32_t old_data = old_left + type.fldatax;
    const int32_t old_data_last = old_data + attribute_width(header, type, data_lines(type)) - 1;
    const int32_t new_data = moved(grid, data_line, old_data, false);
    if (header.fltitle != nullptr && header.fltitle[0] != '\0')
        header.fltitx = moved(grid, line + header.fltity, old_left + header.fltitx, false) - new_left;
    header.flposx = new_left;
    header.flmaxx = new_right - new_left + 1;
    type.fldatax = new_data - new_left;
    const int32_t new_data_last = moved(grid, data_line, old_data_last, false);
    const int32_t new_width = new_data_last - new_data + 1;
    if (new_width < type.fldataln && new_width >= 1)
        type.flfmtstr = column_format(form, new_width);
}

void apply(FRAME *form, STRETCH_GRID &grid)
{
    for (int32_t t = 0; t < form->frtrimno; ++t) {
        TRIM *trim = form->frtrim[t];
        int32_t height = 0, width = 0, third = 0;
        if (is_box(trim, &height, &width, &third)) {
            const int32_t left = moved(grid, trim->trmy, trim->trmx, true);
            const int32_t right = moved(grid, trim->trmy, trim->trmx + width - 1, true);
            char text[48];
            std::snprintf(text, sizeof text, "%d:%d:%d", static_cast<int>(height),
                          static_cast<int>(right - left + 1), static_cast<int>(third));
            if (std::strlen(text) > std::strlen(trim->trmstr)) {
                auto *copy = static_cast<char *>(
                    FEreqmem(static_cast<FE_TAG>(form->frtag), sizeof text, 0, nullptr));
                if (copy == nullptr)
                    ZRUGbmaBadMemoryAllocation("ZRFTsffa");
                trim->trmstr = copy;
            }
            std::strcpy(trim->trmstr, text);
            trim->trmx = left;
        } else if (trim->trmstr != nullptr && trim->trmstr[0] != '\0') {
            trim->trmx = moved(grid, trim->trmy, trim->trmx, false);
        }
    }
    for (int32_t list = 0; list < 2; ++list) {
        FIELD **fields = list == 0 ? form->frnsfld : form->frfld;
        const int32_t count = list == 0 ? form->frnsno : form->frfldno;
        for (int32_t f = 0; f < count; ++f) {
            if (fields[f]->fltag == FD_TABLE)
                apply_table(form, grid, fields[f]->fld_var.fltblfld);
            else
                apply_field(form, grid, fields[f]->fld_var.flregfld);
        }
    }
}

}  // namespace

extern "C" {

void FTstrch(FRAME *form, STRETCH_GRID *grid, int32_t marking)
{
    if (marking != 0)
        mark(form, *grid);
    else
        apply(form, *grid);
}

void ZRFTsffaStretchFormForAttrs(FRAME *form)
{
    if ((form->frmflags & FD_FRM_WIDENED) != 0)
        return;
    if (form->frfldno + form->frnsno + form->frtrimno == 0) {
        form->frmflags |= FD_FRM_WIDENED;
        return;
    }
    STRETCH_GRID grid;
    grid.columns = form->frmaxx + 2;
    grid.lines = form->frmaxy;
    try {
        grid.cells.assign(static_cast<std::size_t>(grid.columns) * grid.lines, Cell{kFree, kUnset, kUnset});
    } catch (const std::bad_alloc &) {
        ZRUGbmaBadMemoryAllocation("ZRFTsffa");
    }
    for (int32_t l = 0; l < grid.lines; ++l)
        grid.at(0, l) = Cell{kFree, 0, 0};
    FTstrch(form, &grid, 1);
    const int32_t last = grid.columns - 1;
    shift_pass(grid, 1, last, 1);

    int32_t extra = minimum_extra(form);
    for (int32_t l = 0; l < grid.lines; ++l)
        extra = std::max<int32_t>(extra, grid.at(last, l).position);
    for (Cell &cell : grid.cells) {
        cell.flags = static_cast<uint16_t>((cell.flags << 8) | (cell.flags >> 8));
        cell.position = static_cast<int16_t>(-std::max<int16_t>(cell.position, 0));
        cell.line_position = static_cast<int16_t>(-std::max<int16_t>(cell.line_position, 0));
    }
    for (int32_t l = 0; l < grid.lines; ++l)
        grid.at(last, l).position = grid.at(last, l).line_position = static_cast<int16_t>(-extra);
    shift_pass(grid, last - 1, 1, -1);
    FTstrch(form, &grid, 0);
    form->frmaxx += extra - 1;
    form->frmflags |= FD_FRM_WIDENED;
}

}  // extern "C"
