// Default forms: a list of named values shown without a designed form,
// either as a record form (one labelled field per value, the colons
// aligned, under a heading with a rule) or as a list form (one table field
// named like the form, a column per value, under a boxed heading), built
// with the run-time builder and the fitting routines. A form that fits on
// the terminal becomes a pop-up.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fe_built_forms.h"
#include "fe_formsterm.h"

namespace {

constexpr int32_t kWidestRecord = 10000;
constexpr int32_t kRecordFieldFlags = FD_FLD_UNDERLINE;
constexpr int32_t kRecordBorder = 2;
constexpr int32_t kRecordPopup = FD_FRM_POPUP | FD_FRM_BORDER;

int32_t text_length(const char *text) { return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text)); }

struct Heading {
    int32_t next_line = 0;   // the line after the heading
    int32_t longest = 0;     // its longest line
    bool shown = false;
};

// The heading's lines as text trim from `line` at `column`, cut from a copy
// under the form's tag. False when memory ran out.
bool add_heading(FRAME *frame, const char *text, int32_t line, int32_t column, Heading *heading)
{
    heading->next_line = line;
    if (text == nullptr || text[0] == '\0') {
        heading->next_line = 0;
        return true;
    }
    char *copy = FEtsalloc(static_cast<FE_TAG>(frame->frtag), text);
    if (copy == nullptr)
        return false;
    heading->shown = true;
    char *piece = copy;
    while (*piece != '\0') {
        char *end = std::strchr(piece, '\n');
        if (end != nullptr)
            *end = '\0';
        heading->longest = std::max(heading->longest, text_length(piece));
        if (ZRFDattAddTextTrim(frame, heading->next_line++, column, 0, piece) == nullptr)
            return false;
        if (end == nullptr)
            break;
        piece = end + 1;
    }
    // A heading ending in a newline leaves an empty line under it.
    if (copy[std::strlen(text) - 1] == '\0')
        ++heading->next_line;
    return true;
}

int32_t record_fields(FRAME *frame, int32_t count, FR_ATTR_DESC *attributes, int32_t line)
{
    int32_t label = 0;
    for (int32_t i = 0; i < count; ++i)
        label = std::max(label, text_length(attributes[i].title));
    for (int32_t i = 0; i < count; ++i) {
        const FR_ATTR_DESC &attribute = attributes[i];
        const std::string title = std::string(attribute.title != nullptr ? attribute.title : "") + ":";
        FIELD *entry = nullptr;
        const int32_t made = ZRFDffFormatField(attribute.name, i, line, label + 2,
                                               label - text_length(attribute.title), title.c_str(),
                                               kWidestRecord, kRecordFieldFlags, attribute.value, 0,
                                               attribute.scroll_limit, &entry);
        if (made != 0)
            return made;
        if (ZRFDaefAddExistFld(frame, entry, 0, 0) != 0)
            return 1;
        const FLDHEAD *header = &entry->fld_var.flregfld->flhdr;
        line = header->flposy + header->flmaxy;
    }
    return 0;
}

TABLEFLD *list_table(FRAME *frame, const char *name, int32_t with_titles, int32_t count,
                     FR_ATTR_DESC *attributes, int32_t rows, int32_t line)
{
    TABLEFLD *table = ZRFDatfAddTblFld(frame, name, line, 0, rows, with_titles, 0);
    if (table == nullptr)
        return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const FR_ATTR_DESC &attribute = attributes[i];
        TFCOLUMN *column = nullptr;
        if (ZRFDfcFormatColumn(attribute.name, 0, with_titles != 0 ? attribute.title : "",
                               attribute.value, attribute.scroll_limit, &column)
                != 0
            || ZRFDaecAddExistCol(frame, table, column) != 0)
            return nullptr;
    }
    return table;
}

// Spreads the columns the frame has beyond its table field over the
// columns, the first ones taking the remainder.
void widen_columns(FRAME *frame, TABLEFLD *table)
{
    const int32_t extra = frame->frmaxx - table->tfhdr.flmaxx;
    if (extra <= 0 || table->tfcols <= 0)
        return;
    int32_t shift = 0;
    for (int32_t i = 0; i < table->tfcols; ++i) {
        TFCOLUMN *column = table->tfflds[i];
        const int32_t share = extra / table->tfcols + (i < extra % table->tfcols ? 1 : 0);
        column->flhdr.flposx += shift;
        column->flhdr.fltitx += shift;
        column->fltype.fldatax += shift;
        column->flhdr.flmaxx += share;
        column->fltype.flwidth += share;
        column->fltype.fldataln += share;
        shift += share;
    }
    table->tfhdr.flmaxx += extra;
}

}  // namespace

extern "C" {

int32_t ZRFRmdfMakeDefaultForm(const char *heading_text, const char *name, int32_t with_titles,
                               int32_t count, FR_ATTR_DESC *attributes, int32_t rows, FRAME **frame_out)
{
    const bool list = rows > 0;
    FRAME *frame = ZRFDofOpenFrame(name);
    if (frame == nullptr)
        return 1;
    // A failed form is closed and handed back all the same: its tag is the
    // caller's to free.
    *frame_out = frame;
    auto fail = [frame]() {
        ZRFDcfCloseFrame(frame);
        return 1;
    };
    Heading heading;
    if (!add_heading(frame, heading_text, list ? 1 : 0, list ? 1 : 0, &heading))
        return fail();
    int32_t line = heading.next_line;
    TRIM *box = nullptr;
    TABLEFLD *table = nullptr;
    if (!list) {
        if (heading.shown) {
            box = ZRFDabtAddBoxTrim(frame, line, 0, line, 1, 0);
            if (box == nullptr)
                return fail();
            ++line;
        }
        const int32_t made = record_fields(frame, count, attributes, line);
        if (made != 0) {
            ZRFDcfCloseFrame(frame);
            return made;
        }
    } else {
        if (heading.shown && (box = ZRFDabtAddBoxTrim(frame, 0, 0, 1, 1, 0)) == nullptr)
            return fail();
        table = list_table(frame, name, with_titles, count, attributes, rows, line);
        if (table == nullptr)
            return fail();
    }
    if (ZRFDcfCloseFrame(frame) == 0)
        return 1;
    if (list) {
        frame->frmaxx = std::max(frame->frmaxx, heading.longest + 2);
        widen_columns(frame, table);
    }
    if (box != nullptr) {
        char size[48];
        if (list)
            std::snprintf(size, sizeof size, "%d:%d:-1", heading.next_line + 1, frame->frmaxx);
        else
            std::snprintf(size, sizeof size, "1:%d:-1", frame->frmaxx);
        box->trmstr = FEtsalloc(static_cast<FE_TAG>(frame->frtag2), size);
        if (box->trmstr == nullptr)
            return 1;
    }
    FT_TERMINFO terminal{};
    FTterminfo(&terminal);
    const int32_t border = list ? 0 : kRecordBorder;
    if (frame->frmaxy + border <= terminal.lines && frame->frmaxx + border <= terminal.columns)
        frame->frmflags |= list ? FD_FRM_POPUP : kRecordPopup;
    return 0;
}

}  // extern "C"
