// The run-time form builder: a frame opened by name collects text and box
// trim, character and integer fields, table fields with their columns, and
// items made elsewhere, and grows to cover them; closing it turns what was
// collected into the frame's arrays, in the order of addition.
//
// The build state lives in the open frame itself: frfld and frtrim hold the
// heads of lists of {next, item} nodes (newest first) allocated under a
// build tag kept in frnsno, each new table field's tfflds the head of its
// column list (its kind word is 2 while it collects columns), frtag the
// form's own tag, and frmaxx and frmaxy the largest column and line used.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fe_built_forms.h"
#include "fe_formsterm.h"
#include "fe_forms.h"
#include "forms/built/built_forms.h"

namespace {

constexpr int32_t kCollectingColumns = 2;   // kind word of a table field still open
constexpr int32_t kCharType = 21;
constexpr int32_t kIntType = 30;
constexpr int32_t kIntLength = 4;
constexpr int32_t kCountBytes = 2;
constexpr int32_t kTableFlags = 0x40000001;

struct Node {
    Node *next;
    void *item;
};

FE_TAG build_tag(const FRAME *frame) { return static_cast<FE_TAG>(frame->frnsno); }

// Puts `item` at the head of the list whose head is stored in *head (one of
// the frame's array members, used as a list while the frame is open).
template <class T>
bool push(FRAME *frame, T **&head, void *item)
{
    int32_t status = 0;
    auto *node = static_cast<Node *>(FEreqmem(build_tag(frame), sizeof(Node), 0, &status));
    if (node == nullptr || status != 0)
        return false;
    node->next = reinterpret_cast<Node *>(head);
    node->item = item;
    head = reinterpret_cast<T **>(node);
    return true;
}

// Fills `array` (count entries) from the list at `head`, last element
// first, so that the array follows the order of addition.
template <class T>
void fill_from_list(T **array, int32_t count, const void *head)
{
    const auto *node = static_cast<const Node *>(head);
    for (int32_t i = count - 1; i >= 0 && node != nullptr; --i, node = node->next)
        array[i] = static_cast<T *>(node->item);
}

int32_t text_length(const char *text) { return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text)); }

bool has_title_row(const TABLEFLD *table) { return (table->tfhdr.fldflags & FD_TBL_NO_TITLES) == 0; }
bool has_separators(const TABLEFLD *table) { return (table->tfhdr.fldflags & FD_TBL_NO_ROW_LINES) == 0; }

// The height of a table field of `rows` rows of `lines` lines: the rows,
// the lines between them, the title row with its rule, and the borders.
int32_t table_height(int32_t rows, int32_t lines, bool title_row, bool separators)
{
    return rows * lines + (separators ? rows - 1 : 0) + (title_row ? 2 : 0) + 2;
}

// A column needing `lines` lines makes every row of its table that high.
void fit_rows_to(TABLEFLD *table, int32_t lines)
{
    if (lines <= table->tfrowlines)
        return;
    table->tfrowlines = lines;
    table->tfhdr.flmaxy = table_height(table->tfrows, lines, has_title_row(table), has_separators(table));
}

// The type part and second flags of a character (datatype 21) or integer
// field or column shown in data_width columns over `lines` lines. False
// when the format cannot be copied.
bool describe_type(FLDHEAD *header, FLDTYPEINFO *type, int32_t datatype, int32_t data_width,
                   int32_t lines, int32_t length)
{
    lines = std::max(lines, 1);
    type->fldefault = zrUGempty;
    type->flvalstr = zrUGempty;
    type->flvalmsg = zrUGempty;
    type->fldatatype = datatype;
    type->flwidth = data_width;
    type->fldataln = (data_width + lines - 1) / lines;
    char format[64];
    if (datatype == kCharType) {
        type->fllength = length + kCountBytes;
        if (lines == 1) {
            std::snprintf(format, sizeof format, "c%d", data_width);
            if (data_width < length)
                header->fld2flags |= FD_FLD2_SCROLLING;
        } else {
            std::snprintf(format, sizeof format, "c%d.%d", length, data_width);
        }
    } else {
        type->fllength = length;
        std::snprintf(format, sizeof format, "i%d", data_width);
    }
    type->flfmtstr = FEsalloc(format);
    return type->flfmtstr != nullptr;
}

SIMPLEFLD *add_simple_field(FRAME *frame, const char *name, int32_t title_line, int32_t title_column,
                            const char *title, int32_t data_line, int32_t data_column,
                            int32_t data_width, int32_t lines, int32_t length, int32_t flags,
                            int32_t datatype)
{
    FIELD *entry = FDnewfld(name, frame->frfldno, FD_REGULAR);
    if (entry == nullptr || !push(frame, frame->frfld, entry))
        return nullptr;
    SIMPLEFLD *field = entry->fld_var.flregfld;
    FLDHEAD *header = &field->flhdr;
    header->fltitle = FEsalloc(title);
    if (header->fltitle == nullptr)
        return nullptr;
    const int32_t first_column = std::min(data_column, title_column);
    const int32_t first_line = std::min(data_line, title_line);
    header->flposx = first_column;
    header->flposy = first_line;
    header->fltitx = title_column - first_column;
    header->fltity = title_line - first_line;
    field->fltype.fldatax = data_column - first_column;
    field->flval.fldatay = data_line - first_line;
    const int32_t last_column = std::max(title_column + text_length(title) - 1, data_column + data_width - 1);
    const int32_t last_line = std::max(data_line + std::max(lines, 1) - 1, title_line);
    header->flmaxx = last_column - first_column + 1;
    header->flmaxy = last_line - first_line + 1;
    header->fldflags = fd::with_colour_default(flags);
    if (!describe_type(header, &field->fltype, datatype, data_width, lines, length))
        return nullptr;
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0)
        frame->frmflags |= FD_FRM_SCROLLING_ON;
    fd::grow_frame(frame, last_line, last_column);
    ++frame->frfldno;
    return field;
}

// Sets a column's title for its table: with a title row a copy of `title`
// at title line 1, else an empty title at line -1.
bool title_column(TABLEFLD *table, TFCOLUMN *column, const char *title)
{
    if (has_title_row(table)) {
        column->flhdr.fltitle = FEsalloc(title);
        column->flhdr.fltity = 1;
        return column->flhdr.fltitle != nullptr;
    }
    column->flhdr.fltitle = zrUGempty;
    column->flhdr.fltity = -1;
    return true;
}

// Places a column at the table's right edge, on the row's first line.
void place_column(TABLEFLD *table, TFCOLUMN *column)
{
    const int32_t at = table->tfhdr.flmaxx;
    column->fltype.fldatax = at;
    column->flhdr.fltitx = at;
    column->flhdr.flposx = at;
    column->flhdr.flposy = 0;
    column->flhdr.flmaxy = 1;
}

TFCOLUMN *add_column(FRAME *frame, TABLEFLD *table, const char *name, const char *title,
                     int32_t data_width, int32_t lines, int32_t length, int32_t flags,
                     int32_t datatype)
{
    TFCOLUMN *column = FDnewcol(name, table->tfcols);
    if (column == nullptr || !push(frame, table->tfflds, column) || !title_column(table, column, title))
        return nullptr;
    place_column(table, column);
    column->flhdr.flmaxx = std::max(2 * FTspace() + data_width, text_length(column->flhdr.fltitle));
    table->tfhdr.flmaxx += column->flhdr.flmaxx + 1;
    fit_rows_to(table, std::max(lines, 1));
    column->flhdr.fldflags = fd::with_colour_default(flags);
    if (!describe_type(&column->flhdr, &column->fltype, datatype, data_width, lines, length))
        return nullptr;
    if ((column->flhdr.fld2flags & FD_FLD2_SCROLLING) != 0)
        frame->frmflags |= FD_FRM_SCROLLING_ON;
    ++table->tfcols;
    return column;
}

// Adds an existing field's entry, shifted by the offsets.
int32_t add_existing(FRAME *frame, FIELD *entry, FLDHEAD *header, bool scrolls,
                     int32_t column_offset, int32_t line_offset)
{
    if (!push(frame, frame->frfld, entry))
        return 1;
    header->flposx += column_offset;
    header->flposy += line_offset;
    fd::grow_frame(frame, header->flposy + header->flmaxy - 1, header->flposx + header->flmaxx - 1);
    if (scrolls)
        frame->frmflags |= FD_FRM_SCROLLING_ON;
    header->flseq = frame->frfldno++;
    return 0;
}

}  // namespace

namespace fd {

int32_t with_colour_default(int32_t flags)
{
    return (flags & FD_FLD_COLOURS) == 0 ? flags | FD_FLD_COLOUR(1) : flags;
}

void grow_frame(FRAME *frame, int32_t line, int32_t column)
{
    frame->frmaxy = std::max(frame->frmaxy, line);
    frame->frmaxx = std::max(frame->frmaxx, column);
}

}  // namespace fd

extern "C" {

FRAME *ZRFDofOpenFrame(const char *name)
{
    const FE_TAG form_tag = FEbegintag();
    if (form_tag == 0)
        return nullptr;
    FRAME *frame = FDnewfrm(name);
    frame->frtag = form_tag;
    const FE_TAG list_tag = FEgettag();
    if (list_tag == 0) {
        FEendtag();
        ZRUGtagFree(form_tag);
        return nullptr;
    }
    frame->frnsno = list_tag;
    return frame;
}

int32_t ZRFDcfCloseFrame(FRAME *frame)
{
    const FE_TAG list_tag = build_tag(frame);
    frame->frnsno = 0;
    const void *fields = frame->frfld;
    const void *trim = frame->frtrim;
    frame->frfld = nullptr;
    frame->frtrim = nullptr;
    bool done = FDfralloc(frame) != 0;
    if (done) {
        fill_from_list(frame->frfld, frame->frfldno, fields);
        for (int32_t i = 0; i < frame->frfldno && done; ++i) {
            FIELD *entry = frame->frfld[i];
            if (entry->fltag != kCollectingColumns)
                continue;
            TABLEFLD *table = entry->fld_var.fltblfld;
            const void *columns = table->tfflds;
            table->tfflds = nullptr;
            if (table->tfcols > 0) {
                table->tfflds = static_cast<TFCOLUMN **>(
                    FEreqmem(0, static_cast<uint32_t>(table->tfcols * sizeof(TFCOLUMN *)), 1, nullptr));
                done = table->tfflds != nullptr;
                if (done)
                    fill_from_list(table->tfflds, table->tfcols, columns);
            }
            fd::grow_frame(frame, table->tfhdr.flposy + table->tfhdr.flmaxy - 1,
                           table->tfhdr.flposx + table->tfhdr.flmaxx - 1);
            entry->fltag = FD_TABLE;
        }
        fill_from_list(frame->frtrim, frame->frtrimno, trim);
    }
    if (done) {
        ++frame->frmaxx;
        ++frame->frmaxy;
    }
    // The lists go with the build tag; the form's tag leaves the stack and
    // stays with the frame, whether or not the arrays could be made.
    ZRUGtagFree(list_tag);
    FEendtag();
    frame->frmflags |= FD_FRM_BUILT;
    frame->frtag2 = frame->frtag;
    frame->frtag = 0;
    return done ? 1 : 0;
}

TRIM *ZRFDattAddTextTrim(FRAME *frame, int32_t line, int32_t column, int32_t flags, const char *text)
{
    if (text == nullptr || text[0] == '\0')
        text = " ";
    TRIM *trim = FDnewtrim(text, line, column);
    if (!push(frame, frame->frtrim, trim))
        return nullptr;
    fd::grow_frame(frame, line, column + text_length(text) - 1);
    trim->trmflags = flags;
    ++frame->frtrimno;
    return trim;
}

TRIM *ZRFDabtAddBoxTrim(FRAME *frame, int32_t top, int32_t left, int32_t bottom, int32_t right,
                        int32_t flags)
{
    char size[48];
    std::snprintf(size, sizeof size, "%d:%d:%d", bottom - top + 1, right - left + 1, frame->frtrimno);
    TRIM *trim = FDnewtrim(size, top, left);
    if (!push(frame, frame->frtrim, trim))
        return nullptr;
    fd::grow_frame(frame, bottom, right);
    trim->trmflags = flags | FD_TRIM_BOX;
    ++frame->frtrimno;
    return trim;
}

int32_t ZRFDaetAddExistTrim(FRAME *frame, TRIM *trim, int32_t column_offset, int32_t line_offset)
{
    int32_t lines = 1;
    int32_t columns = text_length(trim->trmstr);
    if ((trim->trmflags & FD_TRIM_BOX) != 0) {
        if (trim->trmstr == nullptr || std::sscanf(trim->trmstr, "%d:%d", &lines, &columns) != 2)
            return 1;
        char size[48];
        std::snprintf(size, sizeof size, "%d:%d:%d", lines, columns, frame->frtrimno);
        trim->trmstr = FEsalloc(size);
        if (trim->trmstr == nullptr)
            return 1;
    }
    if (!push(frame, frame->frtrim, trim))
        return 1;
    trim->trmx += column_offset;
    trim->trmy += line_offset;
    fd::grow_frame(frame, trim->trmy + lines - 1, trim->trmx + columns - 1);
    ++frame->frtrimno;
    return 0;
}

SIMPLEFLD *ZRFDacfAddCharFld(FRAME *frame, const char *name, int32_t title_line, int32_t title_column,
                             const char *title, int32_t data_line, int32_t data_column,
                             int32_t data_width, int32_t lines, int32_t length, int32_t flags)
{
    return add_simple_field(frame, name, title_line, title_column, title, data_line, data_column,
                            data_width, lines, length, flags, kCharType);
}

SIMPLEFLD *ZRFDaifAddIntFld(FRAME *frame, const char *name, int32_t title_line, int32_t title_column,
                            const char *title, int32_t data_line, int32_t data_column,
                            int32_t data_width, int32_t flags)
{
    return add_simple_field(frame, name, title_line, title_column, title, data_line, data_column,
                            data_width, 1, kIntLength, flags, kIntType);
}

TABLEFLD *ZRFDatfAddTblFld(FRAME *frame, const char *name, int32_t line, int32_t column, int32_t rows,
                           int32_t title_row, int32_t row_separators)
{
    FIELD *entry = FDnewfld(name, frame->frfldno, FD_TABLE);
    if (entry == nullptr)
        return nullptr;
    TABLEFLD *table = entry->fld_var.fltblfld;
    table->tfrows = rows;
    table->tfstart = title_row != 0 ? 3 : 1;
    table->tfrowlines = 1;
    FLDHEAD *header = &table->tfhdr;
    header->fltitle = zrUGempty;
    header->fltitx = 1;
    header->fltity = 1;
    header->flposx = column;
    header->flposy = line;
    header->flmaxx = FTspace() + 1;
    header->flmaxy = table_height(rows, 1, title_row != 0, row_separators != 0);
    if (!push(frame, frame->frfld, entry))
        return nullptr;
    header->fldflags = kTableFlags | (title_row != 0 ? 0 : FD_TBL_NO_TITLES)
                       | (row_separators != 0 ? 0 : FD_TBL_NO_ROW_LINES);
    ++frame->frfldno;
    entry->fltag = kCollectingColumns;
    return table;
}

TFCOLUMN *ZRFDaccAddCharCol(FRAME *frame, TABLEFLD *table, const char *name, const char *title,
                            int32_t data_width, int32_t lines, int32_t length, int32_t flags)
{
    return add_column(frame, table, name, title, data_width, lines, length, flags, kCharType);
}

TFCOLUMN *ZRFDaicAddIntCol(FRAME *frame, TABLEFLD *table, const char *name, const char *title,
                           int32_t data_width, int32_t flags)
{
    return add_column(frame, table, name, title, data_width, 1, kIntLength, flags, kIntType);
}

int32_t ZRFDaefAddExistFld(FRAME *frame, FIELD *entry, int32_t column_offset, int32_t line_offset)
{
    FLDHEAD *header = &entry->fld_var.flregfld->flhdr;
    return add_existing(frame, entry, header, (header->fld2flags & FD_FLD2_SCROLLING) != 0,
                        column_offset, line_offset);
}

int32_t ZRFDaexAddExistTf(FRAME *frame, FIELD *entry, int32_t column_offset, int32_t line_offset)
{
    TABLEFLD *table = entry->fld_var.fltblfld;
    bool scrolls = false;
    for (int32_t c = 0; c < table->tfcols && table->tfflds != nullptr; ++c)
        scrolls = scrolls || (table->tfflds[c]->flhdr.fld2flags & FD_FLD2_SCROLLING) != 0;
    return add_existing(frame, entry, &table->tfhdr, scrolls, column_offset, line_offset);
}

int32_t ZRFDaecAddExistCol(FRAME *frame, TABLEFLD *table, TFCOLUMN *column)
{
    if (!push(frame, table->tfflds, column))
        return 1;
    FLDHEAD *header = &column->flhdr;
    if (has_title_row(table)) {
        if (header->fltitle == nullptr)
            header->fltitle = zrUGempty;
        if (header->fltity < 0)
            header->fltity = 1;
    } else {
        header->fltitle = zrUGempty;
        header->fltity = -1;
    }
    place_column(table, column);
    const FLDTYPEINFO *type = &column->fltype;
    const int32_t per_line = std::max(type->fldataln, 1);
    fit_rows_to(table, std::max((type->flwidth + per_line - 1) / per_line, 1));
    table->tfhdr.flmaxx += 2 * FTspace() + header->flmaxx + 1;
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0)
        frame->frmflags |= FD_FRM_SCROLLING_ON;
    header->flseq = table->tfcols++;
    return 0;
}

}  // extern "C"
