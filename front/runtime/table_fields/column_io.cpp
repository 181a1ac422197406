// The column items of the row statements, loading and unloading: a value
// (or a query operator, or the hidden "_state") put into a column of the
// selected row, and a column (or its operator, "_state" or "_record") got
// into a program variable. Where the value goes or comes from follows the
// table's state word: the display row during a row statement, the data
// set's current row while loading, inserting or unloading, both when the
// row is shown.
#include <optional>

#include "portlayer/er.h"
#include "runtime/field_values.h"
#include "runtime/table_fields/table_fields.h"

namespace {

// State shared by one put: ZRtcoputio resets it on entry and fills it once the operator has been
// checked, store_in_row and put_display read it, and current_operator hands out a reference
// through which other code can change it.
int32_t operator_word = -2;

constexpr int32_t kNoOperator = -2;
// Upper bound of the range test in ZRtcoputio, which relies on the operator constants running
// upwards from FD_OP_NONE to FD_OP_GE.
constexpr int32_t kLastOperator = FD_OP_GE;

// What one put or get works on.
struct Item {
    TBSTRUCT *table;
    // May be null, so invalidate_aggregates tests it before touching the frame's flags.
    FRAME *frame;
    char name[FRS_NAME_SIZE + 1];
    ZR_HOST_VALUE host;
    // Not set by start_item; the put and get entry points fill it in afterwards from ZRputoper or
    // ZRgetoper.
    bool with_operator;

    TABLEFLD *descriptor() const { return table->tb_descriptor; }
    // tb_current counts shown rows from 1 and the display calls count from 0, so tb_current 3
    // gives display row 2. Below 1 the result is negative and names no display row.
    int32_t display_row() const { return table->tb_current - 1; }
    void report(int32_t msgid) const { frs::tb::report_table(msgid, table, name); }
};

// The column of the table field's descriptor, by name.
TFCOLUMN *form_column(const Item &item) { return FDfndcol(item.descriptor(), item.name); }

bool is_derived(const TFCOLUMN *column) { return (column->flhdr.fld2flags & FD_FLD2_DERIVED) != 0; }

// A column other formulas read.
bool is_source(const TFCOLUMN *column) { return column->flhdr.fldrv != nullptr && !is_derived(column); }

// Lets invalidate_aggregates return early for a table field that feeds no aggregate.
bool has_aggregates(const TBSTRUCT *table)
{
    return (table->tb_descriptor->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0;
}

void invalidate_aggregates(Item &item, TFCOLUMN *column)
{
    if (!has_aggregates(item.table))
        return;
    ZRFViaInvalidateAgg(&column->flhdr, 1);
    if (item.frame != nullptr)
        item.frame->frmflags |= FD_FRM_AGGREGATES;
}

// A program value into a value: false after E_FD2058 or `failed`.
bool convert_in(const Item &item, DB_DATA_VALUE &target, int32_t failed)
{
    // A conversion that succeeds reports nothing; the reason for a failure is asked for
    // afterwards, because null_refused tells about the conversion just tried.
    if (frs::host_into_value(item.host, target))
        return true;
    item.report(frs::null_refused() ? E_TB_PUT_OVERFLOW : failed);
    return false;
}

// Wraps a local integer in a DB_DATA_VALUE so that a host variable of another type goes through
// the same conversion as a column value. The result is 0 on failure, which is also a legal value,
// so callers must test `ok` and not the number.
int32_t integer_in(const Item &item, int32_t failed, bool &ok)
{
    int32_t value = 0;
    DB_DATA_VALUE target{&value, sizeof value, DB_INT_TYPE, 0};
    ok = convert_in(item, target, failed);
    return value;
}

// "_state" put: the data set's current row takes the value when the
// table's state and the row's allow it.
int put_state(const Item &item)
{
    TBSTRUCT *table = item.table;
    TBDATASET *dataset = table->tb_dataset;
    const int32_t state = table->tb_state;
    const bool loading = state == TB_STATE_LOAD || state == TB_STATE_INSERT;
    const bool putting = state == TB_STATE_STATEMENT || state == TB_STATE_PUTROW;
    // Four table states allow the put, and they fall into two groups with different rules below:
    // loading and inserting accept a range of values, the other two accept only certain changes.
    if (dataset == nullptr || dataset->ds_current == nullptr || (!loading && !putting)) {
        frs::tb::report_table(E_TB_STATE_NOT_HERE, table);
        return 0;
    }
    bool ok = false;
    const int32_t value = integer_in(item, E_TB_BAD_STATE, ok);
    if (!ok)
        return 0;
    TBROW *row = dataset->ds_current;
    if (loading) {
        // A row being loaded or inserted may take any state from TB_ROW_UNDEFINED to
        // TB_ROW_CHANGED, whatever it had before. The test depends on the numeric order of those
        // constants.
        if (value < TB_ROW_UNDEFINED || value > TB_ROW_CHANGED) {
            frs::tb::report_table(E_TB_BAD_STATE, table);
            return 0;
        }
    } else {
        // A new row may stay new or become unchanged or changed; an unchanged or changed row may
        // move only between those two, so it never becomes new again. A row in any other state,
        // such as undefined, refuses every value.
        const bool allowed = (row->rw_state == TB_ROW_NEW && value >= TB_ROW_NEW && value <= TB_ROW_CHANGED) ||
                             ((row->rw_state == TB_ROW_UNCHANGED || row->rw_state == TB_ROW_CHANGED) &&
                              (value == TB_ROW_UNCHANGED || value == TB_ROW_CHANGED));
        if (!allowed) {
            frs::tb::report_table(E_TB_STATE_CHANGE, table);
            return 0;
        }
    }
    // Only the data set's row is altered; nothing is redrawn, since a row state has no display
    // cell.
    row->rw_state = static_cast<int16_t>(value);
    return 1;
}

// A value or operator into the data set's current row.
bool store_in_row(Item &item, TBCOLDESC &column, TFCOLUMN *form_col)
{
    TBSTRUCT *table = item.table;
    TBROW *row = table->tb_dataset->ds_current;
    // No report is made here; the caller turns the false into a 0 result.
    if (row == nullptr)
        return false;
    // An operator put ends inside this branch: the value, the derived columns and the default
    // operator further down are left alone.
    if (item.with_operator) {
        if (column.cd_kind == TB_COL_HIDDEN) {
            item.report(E_TB_HIDDEN_OPERATOR);
            return false;
        }
        frs::tb::set_word(row, column.cd_oper, operator_word);
        return true;
    }
    // The program value is converted into what ColumnValue supplies for this column and row, and
    // store() runs only after the conversion has succeeded.
    frs::tb::ColumnValue value(column, row);
    if (!convert_in(item, *value.value(), E_TB_PUT_FAILED))
        return false;
    value.store();
    // Only a put into an existing row derives at once. Loaded and inserted rows wait for
    // ZRTBceColEnd, after all their column items. Hidden columns come with a null form_col and so
    // never get here.
    if (table->tb_state == TB_STATE_PUTROW && form_col != nullptr && is_source(form_col)) {
        // The old state bits go before the source is validated again, because they described the
        // value that has just been replaced.
        frs::tb::set_word(row, column.cd_flags, frs::tb::word(row, column.cd_flags) & ~FD_STATE_BITS);
        if (FRRES2 *frres2 = frs::tb::extension(item.frame)) {
            // A derive_row of -1 together with derive_dsrow directs the derivation at the data
            // set's row instead of a display row; hidden_row_done sets up the same pair.
            frres2->derive_row = -1;
            frres2->derive_dsrow = row;
        }
        if (FIELD *entry = frs::tb::entry_of(item.frame, item.descriptor())) {
            // The scope object lives to the end of this block, so it spans both the validation of
            // the source and the derivation that follows it.
            const frs::ErrorFunctionScope catcher(ZRFDdecDerErrCatcher, true);
            ZRFDvsfValidateSrcFld(item.frame, entry, form_col->flhdr.flseq);
            ZRFDsdvSetDeriveVal(item.frame, entry, form_col->flhdr.flseq);
        }
    }
    // In query mode a value without an operator means equality. An operator word that is already
    // nonzero is kept, so putting an operator first and the value second does not lose the
    // operator.
    if (frs::tb::query_mode(table) && column.cd_kind == TB_COL_DISPLAYED && frs::tb::word(row, column.cd_oper) == 0)
        frs::tb::set_word(row, column.cd_oper, FD_OP_EQ);
    return true;
}

// A value or operator into the selected display row.
int put_display(Item &item, TFCOLUMN *column)
{
    TBSTRUCT *table = item.table;
    const int32_t row = item.display_row();
    // Tested before the operator branch, so a derived column refuses operators as well as values.
    if (is_derived(column)) {
        frs::report(E_FR_PUT_DERIVED, item.name);
        return 0;
    }
    if (item.with_operator) {
        if (FDsetoper(item.frame, table->tb_name, item.name, row, operator_word) != 0) {
            item.report(E_TB_BAD_OPERATOR);
            return 0;
        }
        return 1;
    }
    DB_DATA_VALUE *cell = nullptr;
    // Zero is success for FDdbvget, unlike FDgetcol in value_to_get, where zero is the failure.
    if (FDdbvget(item.frame, table->tb_name, item.name, row, &cell) != 0 || cell == nullptr)
        return 0;
    if (table->tb_dataset != nullptr)
        column->flhdr.fld2flags |= TB_FLD2_VALUE_SET;
    ZRFDtccb(item.descriptor(), row, item.name);
    if (!convert_in(item, *cell, E_TB_PUT_FAILED))
        return 0;
    // Derivation and aggregates are brought up to date here only when there is a data set and the
    // table is not in query mode, where cells hold search values instead of data.
    if (is_source(column) && table->tb_dataset != nullptr && !frs::tb::query_mode(table)) {
        invalidate_aggregates(item, column);
        const frs::ErrorFunctionScope catcher(ZRFDdecDerErrCatcher, true);
        int32_t changed = 0;
        // The value is already in the cell at this point, so a nonzero result still counts as a
        // put that was done; it only skips the redisplay below.
        if (FDvalidate(item.frame, item.descriptor()->tfhdr.flseq, 1, column->flhdr.flseq, row, &changed) != 0)
            return 1;
    }
    return FDdispupd(item.frame, table->tb_name, item.name, row);
}

// A loaded, inserted or unloaded row's value shown in its display row.
int show_in_display(Item &item, TBCOLDESC &column, TFCOLUMN *form_col)
{
    TBSTRUCT *table = item.table;
    TBROW *row = table->tb_dataset->ds_current;
    const int32_t display = item.display_row();
    if (item.with_operator) {
        // The operator is read back from the row, where store_in_row has just written it, so the
        // screen shows what the data set holds.
        if (FDsetoper(item.frame, table->tb_name, item.name, display, frs::tb::word(row, column.cd_oper)) != 0) {
            item.report(E_TB_BAD_OPERATOR);
            return 0;
        }
        return 1;
    }
    DB_DATA_VALUE *cell = nullptr;
    // Type and length must match exactly because the bytes are copied raw, with no conversion; a
    // mismatch gives 0 without a report.
    if (FDdbvget(item.frame, table->tb_name, item.name, display, &cell) != 0 || cell == nullptr ||
        cell->db_datatype != column.cd_dbv.db_datatype || cell->db_length != column.cd_dbv.db_length)
        return 0;
    std::memcpy(cell->db_data, row->rw_data + column.cd_value, static_cast<std::size_t>(column.cd_dbv.db_length));
    TABLEFLD *descriptor = item.descriptor();
    // Cell flags lie row after row, tfcols to a row: with 4 columns, display row 2 and column 1
    // give 2 * 4 + 1 = 9.
    int32_t &cell_flags = descriptor->tfflags[display * descriptor->tfcols + form_col->flhdr.flseq];
    // For a source column in a put row, store_in_row has validated the value and left the outcome
    // in the row's flag word, so the cell takes over those state bits while its other bits stay.
    if (table->tb_state == TB_STATE_PUTROW && is_source(form_col) && !frs::tb::query_mode(table))
        cell_flags = (cell_flags & ~FD_STATE_BITS) | (frs::tb::word(row, column.cd_flags) & FD_STATE_BITS);
    else
        ZRFDtccb(descriptor, display, item.name);
    // The fake-row marks sit in the flags of a row's first column. A row that has received a value
    // is no longer a placeholder, so they are cleared whichever column was put.
    descriptor->tfflags[display * descriptor->tfcols] &= ~TB_FAKE_MARKS;
    return FDdispupd(item.frame, table->tb_name, item.name, display);
}

// Chooses the target: without a data set only the display row exists; hidden columns go only to
// the data set's row; displayed columns go to the display during a row statement, and otherwise to
// the data set's row and then, if it is shown, to the display.
int put_column(Item &item)
{
    TBSTRUCT *table = item.table;
    TFCOLUMN *form_col = form_column(item);
    if (table->tb_dataset == nullptr) {
        if (form_col == nullptr) {
            item.report(E_TB_NO_COLUMN);
            return 0;
        }
        return put_display(item, form_col);
    }
    TBCOLDESC *column = ZRcdget(table, item.name);
    if (column == nullptr) {
        item.report(E_TB_NO_COLUMN);
        return 0;
    }
    // Must come before the uses of form_col below, since a hidden column need not exist in the
    // form's descriptor, where form_col was looked up.
    if (column->cd_kind == TB_COL_HIDDEN)
        return store_in_row(item, *column, nullptr) ? 1 : 0;
    // Tells ZRTBceColEnd that a displayed column was put; it tests this and resets it to 0 when
    // the row's column items end.
    ZRTBccvChgdColVals = 1;
    const int32_t state = table->tb_state;
    if (state == TB_STATE_STATEMENT)
        return put_display(item, form_col);
    if (state != TB_STATE_LOAD && state != TB_STATE_INSERT && state != TB_STATE_PUTROW) {
        ZRtbug(ERget(E_TB_UNEXPECTED_STATE));
        return 0;
    }
    if (is_derived(form_col)) {
        frs::report(E_FR_PUT_DERIVED, item.name);
        return 0;
    }
    // An operator put, or any put in query mode, leaves the aggregates valid because no data value
    // changes.
    if (is_source(form_col) && !item.with_operator && !frs::tb::query_mode(table))
        invalidate_aggregates(item, form_col);
    form_col->flhdr.fld2flags |= TB_FLD2_VALUE_SET;
    if (!store_in_row(item, *column, form_col))
        return 0;
    TBDATASET *dataset = table->tb_dataset;
    TBROW *row = dataset->ds_current;
    // While loading, the current row has a display row only if it is also ds_bottom; for a row
    // beyond the window the put is complete once the data set has it. ZRTBceColEnd splits loaded
    // rows by the same test.
    if (state == TB_STATE_LOAD && row != dataset->ds_bottom)
        return 1;
    // A put that changes data moves the row's state on: undefined becomes new and unchanged
    // becomes changed. New and changed rows keep their state, so a new row stays new however often
    // it is put.
    if (state == TB_STATE_PUTROW) {
        if (row->rw_state == TB_ROW_UNDEFINED)
            row->rw_state = TB_ROW_NEW;
        else if (row->rw_state == TB_ROW_UNCHANGED)
            row->rw_state = TB_ROW_CHANGED;
        if (table->tb_current == -3)
            return 1;
    }
    // Without a shown row display_row() would be negative and would index the cell flags out of
    // range, so the put ends with the data set alone.
    if (table->tb_current < 1)
        return 1;
    return show_in_display(item, *column, form_col);
}

// The value a get hands over, from the data set's current row or the
// display row; null after a report.
DB_DATA_VALUE *value_to_get(Item &item, std::optional<frs::tb::ColumnValue> &from_row, int32_t &oper,
                            DB_DATA_VALUE &oper_value)
{
    TBSTRUCT *table = item.table;
    TBCOLDESC *column = nullptr;
    // With a data set the name is looked up there, which also finds hidden columns; without one
    // only the form's own columns count.
    if (table->tb_dataset != nullptr) {
        column = ZRcdget(table, item.name);
        if (column == nullptr) {
            item.report(E_TB_NO_COLUMN);
            return nullptr;
        }
    } else if (form_column(item) == nullptr) {
        item.report(E_TB_NO_COLUMN);
        return nullptr;
    }
    // A hidden column has no display cell and always comes from the row. A displayed column comes
    // from the row too, except during a row statement, when the screen is read.
    const bool from_dataset =
        column != nullptr && (column->cd_kind == TB_COL_HIDDEN || table->tb_state != TB_STATE_STATEMENT);
    if (from_dataset) {
        TBROW *row = table->tb_dataset->ds_current;
        if (row == nullptr)
            return nullptr;
        if (item.with_operator) {
            if (!frs::tb::query_mode(table)) {
                frs::tb::report_table(E_TB_NOT_QUERY, table);
                return nullptr;
            }
            if (column->cd_kind == TB_COL_HIDDEN) {
                item.report(E_TB_HIDDEN_OPERATOR);
                return nullptr;
            }
            oper = frs::tb::word(row, column->cd_oper);
            // The caller has pointed oper_value at the same integer as `oper`, so setting `oper`
            // is enough to fill the value returned. The display branch below works the same way.
            return &oper_value;
        }
        // Built in the caller's optional, not in a local, so that the pointer returned stays valid
        // until the caller has copied the value out.
        from_row.emplace(*column, row);
        return from_row->value();
    }
    if (item.with_operator) {
        if (!frs::tb::query_mode(table)) {
            frs::tb::report_table(E_TB_NOT_QUERY, table);
            return nullptr;
        }
        FDcolop(item.descriptor(), item.display_row(), item.name, &oper);
        return &oper_value;
    }
    DB_DATA_VALUE *cell = nullptr;
    if (FDgetcol(1, item.descriptor(), item.display_row(), item.name, &cell) == 0)
        return nullptr;
    return cell;
}

// "_state" and "_record" of the current row.
int32_t hidden_number(const Item &item, bool state)
{
    TBSTRUCT *table = item.table;
    TBDATASET *dataset = table->tb_dataset;
    const bool unloading = ZRunldstate() == table;
    if (!state) {
        if (unloading)
            return ZRrec_num();
        // "_record" is found by walking the list from ds_first, counting from 1: if the third row
        // is current the answer is 3. It is 0 when the current row is not in the list, and the
        // cost grows with the number of rows.
        int32_t position = 1;
        for (const TBROW *row = dataset->ds_first; row != nullptr; row = row->rw_next, ++position)
            if (row == dataset->ds_current)
                return position;
        return 0;
    }
    TBROW *row = dataset->ds_current;
    if (row == nullptr)
        return 0;
    // For a shown row, FDckrow must pass and ZRretrow is called on the display row and the data
    // set's row before the state is read, so the answer is the state as it stands after that call.
    // An unload skips this.
    if (!unloading && table->tb_current >= 1) {
        if (FDckrow(item.descriptor(), item.display_row()) == 0)
            return 0;
        ZRretrow(table, item.display_row(), row);
    }
    // A fake row is a placeholder, so the program sees it as 0.
    return row->rw_state == TB_ROW_FAKE ? 0 : row->rw_state;
}

// Common start of put and get. The name is resolved before the host variable because the failure
// report for the latter uses item.name; a missing current table gives false with no report.
bool start_item(Item &item, const char *column, short *indicator, int host_type, int length, void *address)
{
    item.table = ZRcurtbl;
    if (item.table == nullptr)
        return false;
    item.frame = frs::tb::frame_of(item.table);
    if (!frs::tb::column_name(item.table, column, item.name))
        return false;
    item.host = {};
    if (!frs::host_value(indicator, host_type, length, address, item.host)) {
        item.report(E_TB_PUT_FAILED);
        return false;
    }
    return true;
}

}  // namespace

namespace frs::tb {

int32_t &current_operator() { return operator_word; }

}  // namespace frs::tb

extern "C" {

int ZRtcoputio(const char *column, short *indicator, int by_address, int host_type, int length, const void *value)
{
    const bool with_operator = ZRputoper(0) != 0;
    // A string, and any value given by address, arrives as its address;
    // otherwise the argument is the value itself.
    void *address = by_address != 0 || host_type == ZR_HT_CSTRING ? const_cast<void *>(value)
                                                                  : static_cast<void *>(&value);
    Item item{};
    if (!start_item(item, column, indicator, host_type, length, address))
        return 0;
    item.with_operator = with_operator;
    // Clears what an earlier put left behind, so every return below leaves either no operator or
    // one that passed the range test.
    operator_word = kNoOperator;
    if (with_operator) {
        if (!frs::tb::query_mode(item.table)) {
            frs::tb::report_table(E_TB_NOT_QUERY, item.table);
            return 0;
        }
        bool ok = false;
        // In an operator put the program's variable holds the operator number, not a column value,
        // so it is read as an integer whatever the column's type.
        const int32_t oper = integer_in(item, E_TB_BAD_OPERATOR, ok);
        if (!ok || oper < FD_OP_NONE || oper > kLastOperator)
            return 0;
        operator_word = oper;
    }
    // "_state" alone is special in a put; "_record" can only be read and is treated here like any
    // other name.
    if (std::strcmp(item.name, kStateColumn) == 0)
        return put_state(item);
    return put_column(item);
}

int ZRtcolset(const char *column, int by_address, int host_type, int length, const void *value)
{
    return ZRtcoputio(column, nullptr, by_address, host_type, length, value);
}

// The second argument is unused but must stay, because ZRtrc_param passes this function to
// ZRretparam as a callback.
int ZRtcogetio(short *indicator, int, int host_type, int length, void *address, const char *column)
{
    const bool with_operator = ZRgetoper(0) != 0;
    Item item{};
    if (!start_item(item, column, indicator, host_type, length, address))
        return 0;
    item.with_operator = with_operator;
    const frs::ErrorFunctionScope quiet(ZRFRgmoGetmsgsOff, frs::messages_off());
    int32_t number = 0;
    // A view of `number`, used for "_state" and "_record" and also handed to value_to_get for an
    // operator, so one conversion path serves all three.
    DB_DATA_VALUE number_value{&number, sizeof number, DB_INT_TYPE, 0};
    const bool state = std::strcmp(item.name, kStateColumn) == 0;
    if (state || std::strcmp(item.name, kRecordColumn) == 0) {
        // Both hidden names need a data set. Without one the call reports, leaves the program's
        // variable untouched and still returns 1.
        if (item.table->tb_dataset == nullptr) {
            frs::tb::report_table(E_TB_HIDDEN_NO_DATA, item.table);
            return 1;
        }
        number = hidden_number(item, state);
        if (!frs::value_into_host(number_value, item.host)) {
            item.report(frs::null_refused() ? E_TB_GET_OVERFLOW : E_TB_GET_FAILED);
            return 0;
        }
        return 1;
    }
    FRS_EVCB *event = frs::event();
    // Saved so that the flag can be raised just for the fetch and put back to its earlier value,
    // which may itself be nonzero when gets are nested.
    const int32_t deriving = event != nullptr ? event->deriving : 0;
    if (event != nullptr)
        event->deriving = 1;
    // Has to outlive the conversion below, since `source` may point into it.
    std::optional<frs::tb::ColumnValue> from_row;
    DB_DATA_VALUE *source = value_to_get(item, from_row, number, number_value);
    if (event != nullptr)
        event->deriving = deriving;
    const bool stored = source != nullptr && frs::value_into_host(*source, item.host);
    if (source != nullptr && !stored) {
        item.report(frs::null_refused() ? E_TB_GET_OVERFLOW : E_TB_GET_FAILED);
        return 0;
    }
    return stored ? 1 : 0;
}

int ZRtcolret(int by_address, int host_type, int length, void *address, const char *column)
{
    return ZRtcogetio(nullptr, by_address, host_type, length, address, column);
}

int ZRtrc_param(const char *format, void *variables)
{
    return ZRretparam(ZRtcogetio, format, variables, nullptr);
}

int ZRtsc_param(const char *format, void *variables)
{
    return ZRsetparam(ZRtcoputio, format, variables, nullptr);
}

}  // extern "C"
