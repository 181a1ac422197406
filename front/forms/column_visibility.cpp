// The layout of a table field's visible columns: when columns become
// invisible or visible again, the visible ones are placed side by side
// from position 1, each after its separator, and the table field takes
// their width; a table field without a visible column is marked so, and
// is then skipped, not drawn and takes no activation.
#include "fe_forms.h"
#include "forms/field_parts.h"

namespace {

bool invisible(const FLDHEAD &header) { return (header.fldflags & FD_FLD_INVISIBLE) != 0; }

}  // namespace

extern "C" {

TABLEFLD *ZRFDtvcTblVisibilityChg(TABLEFLD *table)
{
    if (table == nullptr || invisible(table->tfhdr))
        return table;
    const int32_t separator = (table->tfhdr.fldflags & FD_TBL_NO_SEPARATORS) == 0 ? 1 : 0;
    int32_t position = 1;
    bool any_visible = false;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        TFCOLUMN *column = fd::column_at(table, c);
        if (column == nullptr || invisible(column->flhdr))
            continue;
        any_visible = true;
        column->fltype.fldatax = position;
        column->flhdr.fltitx = position;
        column->flhdr.flposx = position;
        position += separator + column->flhdr.flmaxx;
    }
    if (any_visible) {
        table->tfhdr.flmaxx = position + (separator == 0 ? 1 : 0);
        table->tfhdr.fldflags &= ~FD_TBL_NO_VISIBLE_COLUMN;
    } else {
        table->tfhdr.fldflags |= FD_TBL_NO_VISIBLE_COLUMN;
    }
    return table;
}

void ZRFDmcvMakeColsVisible(FRAME *frame)
{
    for (int32_t i = 0; frame != nullptr && i < frame->frfldno; ++i) {
        FIELD *entry = FDfldofmd(frame, i, 1);
        if (entry == nullptr || entry->fltag != FD_TABLE || entry->fld_var.fltblfld == nullptr)
            continue;
        TABLEFLD *table = entry->fld_var.fltblfld;
        bool changed = false;
        for (int32_t c = 0; c < table->tfcols; ++c) {
            TFCOLUMN *column = fd::column_at(table, c);
            if (column != nullptr && invisible(column->flhdr)) {
                column->flhdr.fldflags &= ~FD_FLD_INVISIBLE;
                changed = true;
            }
        }
        if (changed)
            ZRFDtvcTblVisibilityChg(table);
    }
}

void ZRFDdvcDetermineVisCols(TABLEFLD *table)
{
    if (table == nullptr || invisible(table->tfhdr))
        return;
    for (int32_t c = 0; c < table->tfcols; ++c) {
        const TFCOLUMN *column = fd::column_at(table, c);
        if (column != nullptr && invisible(column->flhdr)) {
            ZRFDtvcTblVisibilityChg(table);
            return;
        }
    }
}

}  // extern "C"
