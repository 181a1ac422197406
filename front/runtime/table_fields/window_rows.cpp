// The window of a data set: display rows written back into their data-set
// rows (with the row's state following what the user changed), and what
// the forms terminal layer and the qualification code ask of the rows
// behind a table field through its hooks.
#include <cstdlib>

#include "fe_session.h"
#include "runtime/table_fields/table_fields.h"

namespace {

// A value of datatype c compares as char, so that trailing blanks do not
// count; the datatype is put back when the comparison is done.
class CharCompare {
public:
    explicit CharCompare(DB_DATA_VALUE &value) : value_(value), saved_(value.db_datatype)
    {
        // The sign carries over: -DB_CHR_TYPE becomes -DB_CHA_TYPE, and a value of another
        // datatype is left as it is.
        if (std::abs(saved_) == DB_CHR_TYPE)
            value_.db_datatype = static_cast<DB_DT_ID>(saved_ < 0 ? -DB_CHA_TYPE : DB_CHA_TYPE);
    }
    ~CharCompare() { value_.db_datatype = saved_; }
    CharCompare(const CharCompare &) = delete;
    CharCompare &operator=(const CharCompare &) = delete;

private:
    DB_DATA_VALUE &value_;
    DB_DT_ID saved_;
};

// The table-field record whose descriptor is `descriptor` in a form.
TBSTRUCT *table_of(RUNFRM *form, const TABLEFLD *descriptor)
{
    if (!frs::is_real(form))
        return nullptr;
    for (TBSTRUCT *table = form->rf_tables; table != nullptr; table = table->tb_next)
        if (table->tb_descriptor == descriptor)
            return table;
    return nullptr;
}

}  // namespace

extern "C" {

// Takes the cells of one display row back into `row`, column by column, then moves the row's state
// if something counted as a change. `table` must not be null; without a data set or a row nothing
// happens.
void ZRretrow(TBSTRUCT *table, int32_t display_row, TBROW *row)
{
    TBDATASET *dataset = table->tb_dataset;
    TABLEFLD *descriptor = table->tb_descriptor;
    if (dataset == nullptr || row == nullptr)
        return;
    const int32_t mapped = FDchgtbrow(descriptor, display_row);
    // `mapped` indexes `tfflags` below, so it must lie from 0 to tfrows - 1.
    if (mapped < 0 || mapped >= descriptor->tfrows)
        return;
    ADF_CB *cb = FEadfcb();
    int32_t changes = 0;
    // The same number picks the data-set column and the descriptor's `tfflds` and `tfflags`
    // entries, so both must list their columns in one order.
    for (int32_t number = 0; number < dataset->ds_rowdesc->rd_columns; ++number) {
        const TBCOLDESC &column = *frs::tb::column_at(dataset, number);
        DB_DATA_VALUE *cell = nullptr;
        int32_t bits = 0;
        if (FDgetcol(0, descriptor, mapped, column.cd_name, &cell) == 0 || cell == nullptr)
            continue;
        ZRFDgccb(descriptor, mapped, column.cd_name, &bits);
        frs::tb::ColumnValue stored(column, row);
        int32_t result = 0;
        {
            // The inner block ends both conversions before the copy below; the early return
            // restores the datatypes as well.
            CharCompare cell_as_char(*cell);
            CharCompare stored_as_char(*stored.value());
            if (adc_compare(cb, cell, stored.value(), &result) != E_DB_OK)
                return;
        }
        if (result != 0) {
            std::memcpy(row->rw_data + column.cd_value, cell->db_data, static_cast<std::size_t>(column.cd_dbv.db_length));
            // A derived column's new value is stored, but it does not make the row count as
            // changed.
            if ((descriptor->tfflds[number]->flhdr.fld2flags & FD_FLD2_DERIVED) == 0)
                ++changes;
        }
        // Cells lie row after row: with 4 columns, row 2 and column 1 give entry 2 * 4 + 1 = 9.
        const int32_t window_flags = descriptor->tfflags[mapped * descriptor->tfcols + number];
        int32_t flags = frs::tb::word(row, column.cd_flags) & ~FD_STATE_BITS;
        flags |= bits & FD_STATE_BITS;
        if ((window_flags & FD_CELL_QUERY_EMPTY) != 0)
            flags |= TB_CELL_EMPTY;
        else
            flags &= ~TB_CELL_EMPTY;
        frs::tb::set_word(row, column.cd_flags, flags);
        if (frs::tb::query_mode(table)) {
            int32_t oper = 0;
            FDcolop(descriptor, mapped, column.cd_name, &oper);
            // In query mode a new operator counts as a change even where the value stayed the
            // same.
            if (oper != frs::tb::word(row, column.cd_oper)) {
                frs::tb::set_word(row, column.cd_oper, oper);
                ++changes;
            }
        }
    }
    if (changes == 0)
        return;
    // A row that was new before stays new when edited again; a row in a state not listed here
    // becomes changed.
    if (row->rw_state == TB_ROW_FAKE || row->rw_state == TB_ROW_UNDEFINED || row->rw_state == TB_ROW_NEW)
        row->rw_state = TB_ROW_NEW;
    else
        row->rw_state = TB_ROW_CHANGED;
}

int32_t ZRTBldrLastDsRow(TABLEFLD *descriptor)
{
    TBSTRUCT *table = frs::is_real(ZRstkfrm) ? ZRtfind(ZRstkfrm, descriptor->tfhdr.fldname) : nullptr;
    if (table == nullptr || table->tb_dataset == nullptr)
        return 0;
    const TBDATASET *dataset = table->tb_dataset;
    const TBROW *shown = frs::tb::row_after(dataset->ds_top, descriptor->tfcurrow);
    // The null test keeps an empty data set, where both pointers could be null, from answering 1.
    return shown != nullptr && shown == dataset->ds_last ? 1 : 0;
}

void ZRTBdsrDSRecords(TABLEFLD *descriptor, int32_t *count, int32_t *position)
{
    *count = 0;
    *position = 0;
    const TBSTRUCT *table = table_of(ZRfrmio, descriptor);
    if (table == nullptr || table->tb_dataset == nullptr)
        return;
    const TBDATASET *dataset = table->tb_dataset;
    *count = dataset->ds_count;
    if (*count < 2)
        return;
    int32_t above = 0;
    // Counts the rows above the window: with three of them and the cursor on display row 1 the
    // position is 4, counted from 0.
    for (const TBROW *row = dataset->ds_first; row != nullptr && row != dataset->ds_top; row = row->rw_next)
        ++above;
    *position = above + descriptor->tfcurrow;
}

int32_t ZRTBcieColIsEmpty(const char *column)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr || table->tb_dataset == nullptr || column == nullptr)
        return 0;
    const TBCOLDESC *found = ZRcdget(table, column);
    if (found == nullptr) {
        frs::tb::report_table(E_TB_NO_COLUMN, table, column);
        return 0;
    }
    const TBROW *row = table->tb_dataset->ds_current;
    // A column that is not displayed or a missing current row answers 0, the same as a filled
    // cell.
    if (row == nullptr || found->cd_kind != TB_COL_DISPLAYED)
        return 0;
    return (frs::tb::word(row, found->cd_flags) & TB_CELL_EMPTY) != 0 ? 1 : 0;
}

}  // extern "C"
