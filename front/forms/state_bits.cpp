// The state of each field and table cell, held in three bits of its flag
// word (the header's fldflags for a simple field, the cell's own word for a
// cell): changed by the user, display text waiting for conversion, and
// validated. Also the switch between scrolling and plain display of
// scrollable fields, and the display attributes of single cells.
#include <initializer_list>

#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

// Which bit the set and clear callbacks work on: 0 the changed bit, 1 the
// waiting bit.
int32_t change_bit_switch = 0;

// Applies a callback to every field and cell of a frame (updatable fields
// first, table fields over all display rows) with the frame as traversal
// frame; returns the previous traversal frame.
FRAME *over_every_field(FRAME *frame, FD_FIELD_CALLBACK callback)
{
    fd::TraversalFrame scope(frame, 1);
    for (int32_t mode : {1, 0}) {
        FDFTsmode(mode);
        const int32_t count = frame == nullptr ? 0 : mode == 1 ? frame->frfldno : frame->frnsno;
        for (int32_t i = 0; i < count; ++i)
            FDfldtrv(i, callback, FD_ROWS_ALL);
    }
    return scope.previous();
}

// The flag word of a named cell; null for an unknown column or a row
// outside the table.
int32_t *named_cell_flags(TABLEFLD *table, int32_t row, const char *column)
{
    const TFCOLUMN *found = FDfndcol(table, column);
    return found == nullptr ? nullptr : fd::cell_flags(table, row, found->flhdr.flseq);
}

// A scrollable field or column is switched when it has the `from` bit.
void switch_scrolling(FLDHEAD *header, int32_t from, int32_t to)
{
    if ((header->fld2flags & from) != 0)
        header->fld2flags = (header->fld2flags & ~from) | to;
}

}  // namespace

extern "C" {

int32_t ZRFDccb(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                int32_t row)
{
    if (int32_t *flags = fd::parts_of(frame, index, mode, table, column, row).flags)
        *flags &= change_bit_switch == 0 ? ~FD_CHANGED : ~FD_WAITING;
    return 1;
}

int32_t ZRFDscb(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                int32_t row)
{
    if (int32_t *flags = fd::parts_of(frame, index, mode, table, column, row).flags) {
        if (change_bit_switch == 0)
            *flags |= FD_CHANGED;
        else
            *flags = (*flags | FD_WAITING) & ~FD_VALID;
    }
    return 1;
}

int32_t ZRFDmiMarkInvalid(FRAME *frame, int32_t index, int32_t mode, int32_t table,
                          int32_t column, int32_t row)
{
    if (int32_t *flags = fd::parts_of(frame, index, mode, table, column, row).flags)
        *flags &= ~FD_VALID;
    return 1;
}

FRAME *FDschgbit(FRAME *frame, int32_t set, int32_t which)
{
    change_bit_switch = which;
    return over_every_field(frame, set != 0 ? ZRFDscb : ZRFDccb);
}

FRAME *ZRFDcvbClearValidBit(FRAME *frame) { return over_every_field(frame, ZRFDmiMarkInvalid); }

int32_t ZRFDgcb(FIELD *entry)
{
    const FLDHEAD *header = FDgethdr(entry);
    return header != nullptr && (header->fldflags & FD_CHANGED) != 0 ? 1 : 0;
}

FLDHEAD *ZRFDfscb(FIELD *entry, int32_t set)
{
    FLDHEAD *header = FDgethdr(entry);
    if (header != nullptr) {
        if (set != 0)
            header->fldflags |= FD_CHANGED;
        else
            header->fldflags &= ~FD_CHANGED;
    }
    return header;
}

FLDHEAD *ZRFDfccb(FRAME *frame, const char *name)
{
    int32_t nonseq = 0;
    FLDHEAD *header = FDgethdr(FDfndfld(frame, name, &nonseq));
    if (header != nullptr)
        header->fldflags &= ~FD_STATE_BITS;
    return header;
}

int32_t ZRFDgccb(TABLEFLD *table, int32_t row, const char *column, int32_t *bits)
{
    if (table == nullptr)
        return 0;
    const int32_t *flags = named_cell_flags(table, FDchgtbrow(table, row), column);
    if (flags == nullptr)
        return 0;
    *bits = *flags & FD_STATE_BITS;
    return 1;
}

void ZRFDtccb(TABLEFLD *table, int32_t row, const char *column)
{
    if (int32_t *flags = named_cell_flags(table, row, column))
        *flags &= ~FD_STATE_BITS;
}

int32_t ZRFDtscb(TABLEFLD *table, int32_t row, const char *column, int32_t bits, int32_t set)
{
    int32_t *flags = named_cell_flags(table, row, column);
    if (flags == nullptr)
        return 0;
    if (set != 0)
        *flags |= bits;
    else
        *flags &= ~bits;
    return 1;
}

FRAME *ZRFDsfsSetFieldScrolling(FRAME *frame, int32_t on)
{
    const int32_t from = on != 0 ? FD_FLD2_SCROLLABLE : FD_FLD2_SCROLLING;
    const int32_t to = on != 0 ? FD_FLD2_SCROLLING : FD_FLD2_SCROLLABLE;
    const int32_t frame_from = on != 0 ? FD_FRM_SCROLLING_OFF : FD_FRM_SCROLLING_ON;
    const int32_t frame_to = on != 0 ? FD_FRM_SCROLLING_ON : FD_FRM_SCROLLING_OFF;
    if (frame == nullptr || (frame->frmflags & frame_from) == 0)
        return frame;
    frame->frmflags = (frame->frmflags & ~frame_from) | frame_to;
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = FDfldofmd(frame, i, 1);
        if (entry == nullptr || entry->fld_var.flregfld == nullptr)
            continue;
        if (entry->fltag != FD_TABLE) {
            switch_scrolling(&entry->fld_var.flregfld->flhdr, from, to);
            continue;
        }
        const TABLEFLD *table = entry->fld_var.fltblfld;
        for (int32_t c = 0; c < table->tfcols; ++c) {
            TFCOLUMN *column = fd::column_at(table, c);
            if (column == nullptr || (column->flhdr.fldflags & FD_COL_DISPLAY_ONLY) != 0 ||
                (column->flhdr.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0)
                continue;
            switch_scrolling(&column->flhdr, from, to);
        }
    }
    return frame;
}

void ZRFDscaSetCellAttr(FRAME *frame, TABLEFLD *table, const char *column, int32_t row,
                        int32_t attributes, int32_t on, int32_t first_set, int32_t redisplay)
{
    const TFCOLUMN *found = FDfndcol(table, column);
    if (found == nullptr) {
        ZRFDerror(E_FD2041_NO_COLUMN, 2, table != nullptr ? table->tfhdr.fldname : "",
                  column != nullptr ? column : "");
        return;
    }
    const int32_t number = found->flhdr.flseq;
    int32_t *flags = fd::cell_flags(table, row, number);
    if (flags == nullptr)
        return;
    const int32_t video = attributes & FD_FLD_VIDEO;
    const int32_t colours = attributes & FD_FLD_COLOURS;
    const int32_t bits = first_set != 0 ? video | (colours >> 15) : (video << 11) | (colours >> 4);
    if (on == 0) {
        *flags &= ~bits;
    } else {
        if (colours != 0)
            *flags &= first_set != 0 ? ~FD_CELL_SET1_COLOURS : ~FD_CELL_SET2_COLOURS;
        *flags |= bits;
    }
    if (redisplay != 0)
        FTsetda(frame, table->tfhdr.flseq, 1, 1, number, row, 0);
    if (frame != nullptr)
        frame->frmflags |= FD_FRM_ATTRS_CHANGED;
}

}  // extern "C"
