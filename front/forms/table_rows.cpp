// The display rows of a table field: the special row numbers (the current
// row, the last display row, the first display row) and the test that a
// row is empty.
#include "fe_forms.h"
#include "forms/field_parts.h"

extern "C" {

int32_t FDchgtbrow(TABLEFLD *table, int32_t row)
{
    switch (row) {
    case FD_ROW_CURRENT:
        return table->tfcurrow;
    case FD_ROW_LAST:
        return table->tfrows - 1;
    case FD_ROW_FIRST:
        return 0;
    default:
        return row;
    }
}

int32_t FDtblOK(TABLEFLD *table, int32_t *row)
{
    if (table == nullptr)
        return 0;
    *row = FDchgtbrow(table, *row);
    return *row >= 0 && *row < table->tfrows ? 1 : 0;
}

int32_t FDemptyrow(TABLEFLD *table, int32_t row)
{
    for (int32_t c = 0; table != nullptr && c < table->tfcols; ++c) {
        const TFCOLUMN *column = fd::column_at(table, c);
        const FLDVALUE *cell = fd::cell_value(table, row, c);
        if (column == nullptr || cell == nullptr || (column->flhdr.fld2flags & FD_FLD2_DERIVED))
            continue;
        if (fd::display_count(cell) != 0)
            return 0;
    }
    return 1;
}

}  // extern "C"
