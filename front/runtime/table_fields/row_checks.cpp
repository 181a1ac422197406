// What the row statements do straight on a display row: clearing and
// validating the selected row or one of its cells, the query
// qualification of a column, putting the cursor on a row; and the clear
// of a whole table field with its data set.
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "runtime/table_fields/table_fields.h"

namespace {

// The selected display row (from 0) of the current table, for statements
// that need the field I/O form; null table after E_FD1FA6.
TBSTRUCT *selected_table()
{
    if (frs::tb::io_frame() == nullptr) {
        frs::report(E_FR_NO_FORM_SHOWN);
        return nullptr;
    }
    // This can be null too, without a message; callers treat both cases alike.
    return ZRcurtbl;
}

// Visitor for FDtbltrv in ZRTBtclr. The result of FDclr is dropped, and only that of ZRFDccb goes
// back to the traversal.
int32_t clear_cell(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column, int32_t row)
{
    FDclr(frame, index, mode, table, column, row);
    return ZRFDccb(frame, index, mode, table, column, row);
}

// The scratch memory of the query texts read for a qualification.
FE_TAG scratch_tag = 0;

}  // namespace

extern "C" {

int ZRtclrrow(void)
{
    TBSTRUCT *table = selected_table();
    if (table == nullptr)
        return 0;
    // Kept in a variable because ZRUGerr takes the address of its argument.
    int32_t row = table->tb_current - 1;
    if (FDclrrow(table->tb_descriptor, row) == 0) {
        ZRUGerr(E_TB_CLEAR_ROW, UG_ERR_ERROR, 1, &row);
        return 0;
    }
    return 1;
}

int ZRtclrcol(const char *column)
{
    TBSTRUCT *table = selected_table();
    char name[FRS_NAME_SIZE + 1];
    // The name buffer is used further down only once column_name has succeeded.
    if (table == nullptr || !frs::tb::column_name(table, column, name))
        return 0;
    if (FDclrcol(table->tb_descriptor, table->tb_current - 1, name) == 0) {
        ZRUGerr(E_TB_CLEAR_CELL, UG_ERR_ERROR, 1, name);
        return 0;
    }
    return 1;
}

int ZRtvalrow(void)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr)
        return 0;
    if (FDckrow(table->tb_descriptor, table->tb_current - 1) == 0) {
        // Lowering the flag makes later ZRtcolval calls return 0 without checking their cell; this
        // function itself does not test it.
        frs::tb::validation_flag() = 0;
        return 0;
    }
    return 1;
}

int ZRtcolval(const char *column)
{
    TBSTRUCT *table = ZRcurtbl;
    // After a failed check the flag stays 0 and each further column is refused here, until
    // something else raises it again.
    if (table == nullptr || frs::tb::validation_flag() == 0)
        return 0;
    char name[FRS_NAME_SIZE + 1];
    if (!frs::tb::column_name(table, column, name))
        return 0;
    if (FDckcol(table->tb_descriptor, table->tb_current - 1, name) == 0) {
        frs::tb::validation_flag() = 0;
        return 0;
    }
    return 1;
}

int ZRtqrycol(const char *column, const char *prefix, const char *attribute, int32_t dialect,
              const char *first_piece, FD_QUALIFY_SINK builder, void *user_argument)
{
    TBSTRUCT *table = ZRcurtbl;
    char name[FRS_NAME_SIZE + 1];
    if (table == nullptr || !frs::tb::column_name(table, column, name))
        return 1;
    TABLEFLD *descriptor = table->tb_descriptor;
    // Both are required: the table's own query mode and the FD_TBL_QUERY flag on its field.
    if (!frs::tb::query_mode(table) || (descriptor->tfhdr.fldflags & FD_TBL_QUERY) == 0) {
        frs::tb::report_table(E_TB_NOT_QUERY, table);
        return 1;
    }
    const TFCOLUMN *found = FDfndcol(descriptor, name);
    if (found == nullptr) {
        frs::tb::report_table(E_TB_NO_COLUMN, table, name);
        return 1;
    }
    FRAME *frame = nullptr;
    int32_t index = 0;
    // Finds the form and field index that hold the descriptor, which FTgetdisp needs; a null frame
    // means the table is in no form.
    FDftbl(descriptor, &frame, &index);
    if (frame == nullptr) {
        frs::report(E_FD1FB8_TABLE_WITHOUT_FORM, table->tb_name);
        return 1;
    }
    // The tag is fetched once and reused by later calls; FEfree below releases the memory under
    // it, not the number.
    if (scratch_tag == 0)
        scratch_tag = FEgettag();
    DB_DATA_VALUE *text = nullptr;
    FTgetdisp(frame, index, found->flhdr.flseq, scratch_tag, 0, &text);
    const int32_t result = FDrngchk(frame, table->tb_name, name, text, 1, prefix, attribute, 1, dialect,
                                    first_piece, builder, user_argument);
    // Only after FDrngchk, which still reads the text held under this tag.
    FEfree(scratch_tag);
    return result;
}

// Returns 0 when the cursor was placed and 1 otherwise, the reverse of the clear and validate
// statements above.
int ZRrowset(const char *form, const char *table_name, int row, const char *column)
{
    char name[FRS_NAME_SIZE + 1];
    // The buffer serves twice: the form is looked up before the table name overwrites it.
    RUNFRM *added = form != nullptr && frs::form_name(form, name) ? RTfindfrm(name) : nullptr;
    if (!frs::is_real(added) || table_name == nullptr || !frs::form_name(table_name, name))
        return 1;
    TBSTRUCT *table = ZRtfind(added, name);
    // The limit is the number of display rows, not of rows shown, so with tfrows 5 a row of 5
    // passes even if only 2 are filled.
    if (table == nullptr || row < 1 || row > table->tb_descriptor->tfrows)
        return 1;
    char column_name[FRS_NAME_SIZE + 1];
    if (column == nullptr || !frs::form_name(column, column_name))
        return 1;
    // Set before FDgotocol, which is given only the column; the row stays changed even if that
    // call fails.
    table->tb_descriptor->tfcurrow = row - 1;
    return FDgotocol(added->rf_frame, table->tb_descriptor, column_name) != 0 ? 0 : 1;
}

int32_t ZRTBtclr(TBSTRUCT *table, FRAME *frame)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    descriptor->tflastrow = descriptor->tfcurrow = descriptor->tfcurcol = 0;
    // Covers all display rows, including those that show no data.
    for (int32_t row = 0; row < descriptor->tfrows; ++row)
        frs::tb::clear_attributes(table, frame, row);
    // The traversals run with this form as the I/O form; the former one is put back right after
    // them.
    FRAME *previous = FDFTsetiofrm(frame);
    FDtbltrv(descriptor, clear_cell, FD_ROWS_ALL);
    FDstbltrv(descriptor, FDdat, FD_ROWS_ALL);
    FDFTsetiofrm(previous);
    // Zeroed before ZRscr_fake runs, so that it starts from an empty window.
    table->tb_rows_shown = 0;
    table->tb_current = 0;
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr)
        return 1;
    frs::tb::forget_entry(frame, table);
    // The rows go but the TBDATASET itself stays in use, as ZRscr_fake is given it next.
    ZRfree_ds(dataset);
    if (frs::tb::fill_or_query(table)) {
        ZRscr_fake(table, dataset);
    } else if (table->tb_mode == TB_MODE_UPDATE) {
        // The same swap as in ZRtdelrow for an update table left without rows.
        frs::tb::replace_mode_bit(table, TB_MODE_UPDATE, TB_MODE_READ);
        ZRFDiaaInvalidAllAggs(frame, descriptor);
    }
    return 1;
}

}  // extern "C"
