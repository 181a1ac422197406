// The display entry of the forms statements: a form's fields are prepared
// for a display (current values, defaults, or cleared for a query) and the
// form is handed to the terminal layer for one pass of input at a time,
// with the field entry activations the statements asked for and the
// redraw that scroll commands leave pending.
#include <algorithm>
#include <cstring>
#include <string>

#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "forms/derive/derivation_shared.h"
#include "forms/field_parts.h"

namespace {

// The kind of the display prepared last: 1 update, 2 fill, 3 query.
int32_t display_kind = 0;

// The field a scroll command left to be refreshed by the next pass, or -1.
int32_t pending_field = -1;

constexpr int32_t kNoField = -1;
constexpr int32_t kNoWindow = FRS_EV_MENU_KEY;   // nothing to enter: the menu key

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

// A cell of a column with no derivation link, or a valid one, is shown.
int32_t show_cell(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    if (parts.header == nullptr)
        return 0;
    if (parts.header->fldrv != nullptr && (parts.flags == nullptr || !has(*parts.flags, FD_VALID)))
        return 1;
    return FDputdata(frame, index, mode, table, column, row);
}

// Kind 1: every field shows its current value.
void show_current_values(FRAME *frame)
{
    {
        fd::TraversalFrame io(frame, 1);
        for (int32_t index = 0; index < frame->frfldno; ++index) {
            FIELD *entry = frame->frfld[index];
            if (entry->fltag == FD_TABLE) {
                FDfldtrv(index, show_cell, FD_ROWS_USED);
                continue;
            }
            const FLDHEAD *header = &entry->fld_var.flregfld->flhdr;
            if (fv::constant_derivation(header)) {
                fv::derive_constant(frame, entry);
                continue;
            }
            const bool shown = (header->fldrv == nullptr || has(header->fldflags, FD_VALID)) &&
                               FDputdata(frame, index, 1, 0, 0, 0) != 0;
            if (!shown)
                FDersfld(frame, index, 1, 0, 0, 0);
        }
    }
    fd::TraversalFrame io(frame, 0);
    for (int32_t index = 0; index < frame->frnsno; ++index) {
        FDfldtrv(index, FDersfld, FD_ROWS_ALL);
        FDfldtrv(index, FDputdata, FD_ROWS_USED);
    }
}

// Kind 2: simple fields get their defaults; table fields are left alone.
void fill_defaults(FRAME *frame)
{
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        if (entry->fltag == FD_TABLE)
            continue;
        if (fv::constant_derivation(&entry->fld_var.flregfld->flhdr))
            fv::derive_constant(frame, entry);
        else
            FDaddinit(frame, index, 1, 0, 0, 0);
    }
    for (int32_t index = 0; index < frame->frnsno; ++index)
        if (frame->frnsfld[index]->fltag != FD_TABLE)
            FDaddns(frame, index, 0, 0, 0, 0);
}

// Kind 3: simple and display-only fields start empty.
void clear_for_query(FRAME *frame)
{
    for (int32_t index = 0; index < frame->frfldno; ++index)
        if (frame->frfld[index]->fltag != FD_TABLE)
            FDersfld(frame, index, 1, 0, 0, 0);
    for (int32_t index = 0; index < frame->frnsno; ++index)
        if (frame->frnsfld[index]->fltag != FD_TABLE)
            FDersfld(frame, index, 0, 0, 0, 0);
}

// The empty display of an edit-masked field: its empty value formatted;
// without a mask, or when formatting fails, no text at all.
void show_empty(const fd::Parts &parts)
{
    FLDVALUE *value = parts.value;
    FMT *format = parts.type->flfmt;
    fd::set_display_count(value, 0);
    if (!has(parts.header->fld2flags, FD_FLD2_EDIT_MASK) || format == nullptr || value->fldata == nullptr ||
        value->fldisp == nullptr)
        return;
    ADF_CB *cb = fd::session();
    if (adc_getempty(cb, value->fldata) != E_DB_OK || fmt_format(cb, format, value->fldata, value->fldisp, 1) != E_DB_OK) {
        fd::set_display_count(value, 0);
        return;
    }
    fd::set_display_count(value, std::min(fd::display_count(value), fd::display_capacity(value)));
    if (format->fmt_type == FMT_STRING_TEMPLATE || format->fmt_type == FMT_DATE_TEMPLATE) {
        int32_t changed = 0;
        fmt_stvalid(format, value->flbufr, fd::display_count(value), 0, &changed);
    }
}

// A right-to-left default: mirrored and written backwards from the last
// position the user sees; the positions before it blank.
void show_right_to_left(const fd::Parts &parts, const char *text)
{
    FLDVALUE *value = parts.value;
    const int32_t visible = std::min(parts.type->flwidth, fd::display_capacity(value));
    std::string mirrored(text);
    FTswapparens(mirrored.data());
    int32_t written = 0;
    for (char character : mirrored) {
        if (written >= visible) {
            ZRFDerror(E_FD21D0_DEFAULT_TOO_LONG, 1, parts.header->fldname);
            break;
        }
        value->flbufr[visible - 1 - written] = character;
        ++written;
    }
    if (written == 0) {
        fd::set_display_count(value, 0);
        return;
    }
    std::fill(value->flbufr, value->flbufr + (visible - written), ' ');
    fd::set_display_count(value, visible);
}

// Any other default, copied as far as the display text holds.
void show_text(const fd::Parts &parts, const char *text)
{
    FLDVALUE *value = parts.value;
    const int32_t capacity = fd::display_capacity(value);
    const auto length = static_cast<int32_t>(std::strlen(text));
    const int32_t kept = std::min(length, capacity);
    std::memcpy(value->flbufr, text, static_cast<std::size_t>(kept));
    fd::set_display_count(value, kept);
    if (length > capacity)
        ZRFDerror(E_FD21D0_DEFAULT_TOO_LONG, 1, parts.header->fldname);
}

// Redraws the form on `field` (kNoField: none).
void redraw(FRAME *frame, int32_t mode, int32_t field, int32_t whole) { FTredraw(frame, mode, field, whole); }

// The mode of the display loop: the display kind, 4 for a read-only form.
int32_t loop_mode(const FRAME *frame) { return frame->frmode == 4 ? 4 : display_kind; }

// The current row of a table field, kept within its used rows.
int32_t entry_row(const TABLEFLD *table) { return std::clamp(table->tfcurrow, 0, std::max(table->tflastrow, 0)); }

// Whether landing on `field` is a new entry for its entry activation; the
// entry is recorded.
bool new_entry(FRAME *frame, int32_t field)
{
    auto *extension = static_cast<FRRES2 *>(frame->frres2);
    if (extension == nullptr)
        return true;
    bool fresh = extension->last_field != field;
    extension->last_field = field;
    FIELD *entry = frame->frfld[field];
    if (entry->fltag != FD_TABLE)
        return fresh;
    const TABLEFLD *table = entry->fld_var.fltblfld;
    const int32_t row = entry_row(table);
    if (row != extension->entry_row || table->tfcurcol != extension->entry_column)
        fresh = true;
    if (ZRFDrfcb != nullptr && ZRFDrfcb->rf_entact != nullptr && ZRFDrfcb->rf_entact() != 0)
        fresh = true;
    if (fresh) {
        extension->entry_row = row;
        extension->entry_column = table->tfcurcol;
    }
    return fresh;
}

// After a pass: the field and, for a table field, the row and column it
// ended on.
void record_exit(FRAME *frame)
{
    auto *extension = static_cast<FRRES2 *>(frame->frres2);
    if (extension == nullptr)
        return;
    const int32_t field = frame->frcurfld;
    extension->last_field = field;
    if (field >= 0 && field < frame->frfldno && frame->frfld[field]->fltag == FD_TABLE && extension->keep_entry == 0) {
        const TABLEFLD *table = frame->frfld[field]->fld_var.fltblfld;
        extension->entry_row = entry_row(table);
        extension->entry_column = table->tfcurcol;
    }
    extension->keep_entry = 0;
}

}  // namespace

extern "C" {

int32_t FDinitsp(FRAME *frame, int32_t clear, int32_t kind)
{
    frame->frcurfld = 0;
    frame->frchange = 0;
    frcurfrm = frame;
    display_kind = kind;
    pending_field = -1;
    if (clear != 0) {
        FTclear();
        frame->frcurfld = 0;
    }
    switch (kind) {
    case FD_DISPLAY_UPDATE:
        show_current_values(frame);
        return 1;
    case FD_DISPLAY_FILL:
        fill_defaults(frame);
        return 1;
    case FD_DISPLAY_QUERY:
        clear_for_query(frame);
        return 1;
    default:
        ZRFDerror(E_FD1FC1_BAD_DISPLAY_KIND, 1, frame->frname);
        return 0;
    }
}

int32_t FDaddinit(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    FDaddns(frame, index, mode, table, column, row);
    return 1;
}

void FDaddns(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    const fd::Parts parts = fd::parts_of(frame, index, mode, table, column, row);
    if (parts.header == nullptr || parts.value == nullptr || parts.value->fldisp == nullptr)
        return;
    const char *text = parts.type->fldefault;
    if (text == nullptr || text[0] == '\0') {
        if (has(parts.header->fldflags, FD_FLD_KEEP_WITHOUT_DEFAULT))
            return;
        text = "";
    }
    if (text[0] == '\0')
        show_empty(parts);
    else if (has(parts.header->fldflags, FD_FLD_RIGHT_TO_LEFT))
        show_right_to_left(parts, text);
    else
        show_text(parts, text);
    // The value follows the text at the next validation.
    if (parts.flags != nullptr)
        *parts.flags = (*parts.flags & ~FD_VALID) | FD_WAITING;
    FTfldupd(frame, index, mode, table, column, row);
}

int32_t FDcurdisp(void) { return display_kind; }

int32_t FDgetprev(FRAME **frame, int32_t *kind)
{
    *frame = frcurfrm;
    *kind = display_kind;
    return display_kind;
}

int32_t FDrstfrm(FRAME *frame, int32_t kind)
{
    frcurfrm = frame;
    display_kind = kind;
    return kind;
}

int32_t FDputfrm(FRAME *frame, FRS_CB *control)
{
    FRS_EVCB *event = control->event;
    const int32_t command = event->event;
    const int32_t timeout = event->timeout;
    const int32_t deriving = event->deriving;
    *event = FRS_EVCB{};
    event->timeout = timeout;
    event->deriving = deriving;
    if (frame != frcurfrm) {
        ZRFDerror(E_FD1FC0_NOT_CURRENT_FORM, 1, frame->frname);
        return -1;
    }
    ZRFTsnfSetNbrFields(frame->frfldno);
    const int32_t mode = loop_mode(frame);
    if (frame->frfldno <= 0) {
        redraw(frame, mode, kNoField, 0);
        FDdmpmsg("REDRAWING FRAME\n");
        FDdmpcur();
        event->event = kNoWindow;
        return kNoWindow;
    }
    int32_t start = frame->frcurfld;
    if (FDstart(frame, &start) < 0) {
        redraw(frame, mode, kNoField, 0);
        event->event = kNoWindow;
        if (auto *extension = static_cast<FRRES2 *>(frame->frres2))
            extension->keep_entry = 1;
        return kNoWindow;
    }
    frame->frcurfld = start;
    const FLDHEAD *header = FDgethdr(frame->frfld[start]);
    if (control->activation_options != nullptr &&
        control->activation_options->av_switch[FRS_AV_ACTIVATE_BEFORE] != 0 && header != nullptr &&
        header->flentact != 0 && new_entry(frame, start)) {
        event->entry_activation = 1;
        event->event = command;
        redraw(frame, mode, start, 0);
        return header->flentact;
    }
    if (pending_field >= 0) {
        FTmarkfield(frame, pending_field, 1, 0, -1, -1);
        FTrefresh();
        pending_field = -1;
    } else {
        redraw(frame, mode, start, 0);
    }
    const int32_t code = FTrun(frame, mode, frame->frcurfld, control);
    if (code == -32 || code == -33)
        pending_field = frame->frcurfld;
    record_exit(frame);
    return code;
}

int32_t FDredisp(FRAME *frame)
{
    if (frame != frcurfrm) {
        ZRFDerror(E_FD1FC0_NOT_CURRENT_FORM, 1, frame->frname);
        return 0;
    }
    int32_t field = frame->frcurfld;
    if (frame->frfldno > 0)
        FDstart(frame, &field);
    redraw(frame, loop_mode(frame), field, 1);
    FDdmpmsg("FORM REDISPLAYED\n");
    FDdmpcur();
    return 1;
}

}  // extern "C"
