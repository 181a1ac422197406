// Table-field data sets: the start every table-field statement shares,
// the inittable statement, the row descriptor, and the taking, emptying,
// freeing, deleting and purging of rows. Rows are fixed-size blocks under
// the pool's own memory tag, reused through the free list and freed all at
// once when the data set is emptied.
#include <cstring>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "runtime/table_fields/table_fields.h"

namespace {

// Memory under `tag` (0: the process's current tag), zero-filled; the
// process ends when there is none.
void *allocate(FE_TAG tag, std::size_t size, const char *routine)
{
    int32_t status = 0;
    void *block = FEreqmem(tag, static_cast<uint32_t>(size), 1, &status);
    if (block == nullptr || status != 0)
        ZRUGbmaBadMemoryAllocation(routine);
    return block;
}

// The mode bits of a mode word's first letter, 0 for another.
int32_t mode_of(char letter)
{
    switch (letter) {
    case 'f':
        return TB_MODE_FILL;
    case 'q':
        return TB_MODE_QUERY;
    case 'r':
        return TB_MODE_READ;
    case 'u':
        return TB_MODE_UPDATE;
    default:
        return 0;
    }
}

// Sets only what is displayed and leaves tb_mode alone, so the displayed mode may differ from the
// table's own, as ZRtbinit relies on for update tables.
void clear_display(TBSTRUCT *table, int32_t mode)
{
    FDtblput(table->tb_descriptor, mode, -32, -33, 0, 0);
}

// A derived column whose formula reads only constants gets its value in
// every new row; 1 when the column is such a one and was evaluated.
bool derive_constant(FRAME *frame, TBSTRUCT *table, TFCOLUMN *column)
{
    FLDHEAD &header = column->flhdr;
    // All three conditions must hold: derived, constant formula, and a table not in query mode.
    // Otherwise the caller stores the plain empty value.
    if ((header.fld2flags & FD_FLD2_DERIVED) == 0 || header.fldrv == nullptr ||
        (header.fldrv->drvflags & DRV_CONSTANT) == 0 || frs::tb::query_mode(table))
        return false;
    FIELD *entry = frs::tb::entry_of(frame, table->tb_descriptor);
    if (entry == nullptr)
        return false;
    const int32_t number = header.flseq;
    // ZRTBgidGetIDBV picks the target from the frame's derive_row and derive_dsrow. With
    // derive_row at -1, as ZRdsinsert sets it, the result points straight into the new row's data,
    // so the evaluation writes there without a separate store.
    DB_DATA_VALUE *target = ZRTBgidGetIDBV(frame, entry, number);
    if (ZRFVedEvalDerive(frame, &header, &column->fltype, target) == 1)
        ZRFDidfInvalidDeriveFld(frame, entry, number);
    else
        ZRFDudfUpdateDeriveFld(frame, entry, number);
    // True even when the evaluation returned 1 and the field was marked invalid, so ZRdsempt does
    // not put an empty value over the outcome.
    return true;
}

}  // namespace

namespace frs::tb {

// A working copy of one column's value, held outside the row; changes reach the row only through
// store(). The buffer has at least one byte, even for a column of length 0.
ColumnValue::ColumnValue(const TBCOLDESC &column, TBROW *row, bool load)
    : column_(column), row_(row), bytes_(static_cast<std::size_t>(column.cd_dbv.db_length > 0 ? column.cd_dbv.db_length : 1))
{
    value_ = column.cd_dbv;
    // Must follow the structure copy, which also brings over the descriptor's db_data.
    // ZRTBgidGetIDBV leaves that pointer aimed at some row's data, and writing through it would
    // change that row.
    value_.db_data = bytes_.data();
    if (load && column.cd_dbv.db_length > 0)
        std::memcpy(bytes_.data(), row->rw_data + column.cd_value, static_cast<std::size_t>(column.cd_dbv.db_length));
}

void ColumnValue::store()
{
    // A negative length cast to size_t would become a huge copy, hence the test before the cast.
    if (column_.cd_dbv.db_length > 0)
        std::memcpy(row_->rw_data + column_.cd_value, bytes_.data(), static_cast<std::size_t>(column_.cd_dbv.db_length));
}

FIELD *entry_of(FRAME *frame, const TABLEFLD *descriptor)
{
    if (frame == nullptr)
        return nullptr;
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        // The tag is tested first because fltblfld is meaningful only for a table entry. The match
        // is by descriptor address, not by name.
        if (entry->fltag == FD_TABLE && entry->fld_var.fltblfld == descriptor)
            return entry;
    }
    return nullptr;
}

FRAME *frame_of(TBSTRUCT *table)
{
    // The frame of the current statement is tried first; FDftbl is asked only when that frame does
    // not hold this table.
    FRAME *frame = io_frame();
    if (entry_of(frame, table->tb_descriptor) != nullptr)
        return frame;
    int32_t index = 0;
    FDftbl(table->tb_descriptor, &frame, &index);
    return frame;
}

// Gives null when the chain ends before the steps are used up, and the row itself for zero or
// negative steps. In a chain A, B, C, two steps from A give C and three give null.
TBROW *row_after(TBROW *row, int32_t steps)
{
    for (; row != nullptr && steps > 0; --steps)
        row = row->rw_next;
    return row;
}

void forget_entry(FRAME *frame, const TBSTRUCT *table)
{
    // Resets the remembered field only if it is this table, so a record of another field stays as
    // it is.
    if (FRRES2 *frres2 = extension(frame); frres2 != nullptr && frres2->last_field == table->tb_descriptor->tfhdr.flseq)
        frres2->last_field = -1;
}

void clear_attributes(TBSTRUCT *table, FRAME *frame, int32_t row)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    for (int32_t column = 0; column < descriptor->tfcols; ++column) {
        // Flags are stored row by row: with 4 columns, row 2, column 1 is element 2 * 4 + 1 = 9.
        // The row is not range-checked here, so the caller must pass an existing display row.
        int32_t &flags = descriptor->tfflags[row * descriptor->tfcols + column];
        if ((flags & FD_CELL_SET1) == 0)
            continue;
        flags &= ~FD_CELL_SET1;
        FTsetda(frame, descriptor->tfhdr.flseq, 1, 1, column, row, 0);
    }
}

void report_table(int32_t msgid, const TBSTRUCT *table) { report(msgid, table->tb_name); }

void report_table(int32_t msgid, const TBSTRUCT *table, const char *second) { report(msgid, table->tb_name, second); }

bool column_name(const TBSTRUCT *table, const char *name, char *out)
{
    // A name that converts to an empty string is refused like a missing one; `out` is usable only
    // after a true result.
    if (name != nullptr && form_name(name, out) && out[0] != '\0')
        return true;
    report_table(E_TB_NO_COLUMN_NAME, table);
    return false;
}

}  // namespace frs::tb

extern "C" {

TBSTRUCT *ZRtstart(const char *table, const char *form)
{
    // Must come before anything that reads ZRfrmio. Callers rely on the same order: ZRtbinit takes
    // its frame from ZRfrmio only once this function has returned a table.
    if (ZRfsetio(form) == 0)
        return nullptr;
    if (!frs::is_real(ZRfrmio)) {
        frs::report(E_FR_NO_FORM_SHOWN);
        return nullptr;
    }
    if (table == nullptr) {
        frs::report(E_TB_NO_TABLE_NAME);
        return nullptr;
    }
    char name[FRS_NAME_SIZE + 1];
    TBSTRUCT *found = frs::form_name(table, name) ? ZRtfind(ZRfrmio, name) : nullptr;
    // The message shows the converted name, or the caller's own text when it could not be
    // converted.
    if (found == nullptr)
        frs::report(E_FR_NO_TABLE, frs::form_name(table, name) ? name : table, ZRfrmio->rf_name);
    return found;
}

// Looks through the displayed columns first, then the hidden ones, so a displayed column wins if
// both carry the name. The comparison is exact; names must arrive already converted.
TBCOLDESC *ZRcdget(TBSTRUCT *table, const char *name)
{
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr || dataset->ds_rowdesc == nullptr || name == nullptr)
        return nullptr;
    TBROWDESC *rowdesc = dataset->ds_rowdesc;
    for (int32_t number = 0; number < rowdesc->rd_columns; ++number)
        if (std::strcmp(rowdesc->rd_columndesc[number].cd_name, name) == 0)
            return &rowdesc->rd_columndesc[number];
    for (TBCOLDESC *hidden = rowdesc->rd_hidden; hidden != nullptr; hidden = hidden->cd_next)
        if (std::strcmp(hidden->cd_name, name) == 0)
            return hidden;
    return nullptr;
}

// Lays out a row's data as value, operator word and flag word for each column, each padded for its
// type. With 4-byte integer alignment, a first value of 5 bytes takes offsets 0 to 4, cd_oper
// lands at 8, cd_flags at 12, and the next column starts from 16.
TBROWDESC *ZRrdget(TBSTRUCT *table)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    const int32_t columns = descriptor->tfcols;
    auto *rowdesc = static_cast<TBROWDESC *>(allocate(0, sizeof(TBROWDESC), "ZRrdget"));
    auto *entries = static_cast<TBCOLDESC *>(
        allocate(0, sizeof(TBCOLDESC) * static_cast<std::size_t>(columns > 0 ? columns : 1), "ZRrdget"));
    ADF_CB *cb = FEadfcb();
    int32_t offset = 0;
    // Pads the running offset for a value of `datatype`; false when the
    // datatype facility cannot say.
    auto pad_for = [&](DB_DT_ID datatype) {
        int32_t pad = 0;
        if (afe_pad(cb, offset, datatype, &pad) != E_DB_OK)
            return false;
        offset += pad;
        return true;
    };
    for (int32_t number = 0; number < columns; ++number) {
        const TFCOLUMN *column = descriptor->tfflds[number];
        TBCOLDESC &entry = entries[number];
        // The field name may fill its array without a terminator, so the length is bounded. The
        // extra byte allocated below is already zero and ends the copy.
        const std::size_t length = strnlen(column->flhdr.fldname, FD_NAME_SIZE);
        entry.cd_name = static_cast<char *>(allocate(0, length + 1, "ZRrdget"));
        std::memcpy(entry.cd_name, column->flhdr.fldname, length);
        entry.cd_kind = TB_COL_DISPLAYED;
        entry.cd_dbv.db_length = column->fltype.fllength;
        entry.cd_dbv.db_datatype = static_cast<DB_DT_ID>(column->fltype.fldatatype);
        entry.cd_dbv.db_prec = static_cast<int16_t>(column->fltype.flprec);
        if (!pad_for(entry.cd_dbv.db_datatype))
            return nullptr;
        entry.cd_value = offset;
        offset += entry.cd_dbv.db_length;
        if (!pad_for(DB_INT_TYPE))
            return nullptr;
        entry.cd_oper = offset;
        offset += 4;
        if (!pad_for(DB_INT_TYPE))
            return nullptr;
        entry.cd_flags = offset;
        offset += 4;
        // The array entries are also chained, so they can be walked by index or by cd_next; the
        // last one ends in null.
        entry.cd_next = number + 1 < columns ? &entries[number + 1] : nullptr;
    }
    // Remembers where the displayed part ends, so that ZRtbinit can set rd_size back to it when it
    // drops the hidden columns.
    rowdesc->rd_display_size = offset;
    rowdesc->rd_size = offset;
    rowdesc->rd_columns = columns;
    rowdesc->rd_columndesc = entries;
    return rowdesc;
}

int32_t ZRds_init(TBDATASET *dataset)
{
    TBPOOL *pool = dataset->ds_pool;
    const int32_t size = dataset->ds_rowdesc->rd_size;
    // The buffer is replaced only when a row no longer fits. It is allocated under tag 0 rather
    // than the pool's tag, so it survives ZRfree_ds.
    if (pool->tp_buffer == nullptr || pool->tp_size < size) {
        pool->tp_buffer = static_cast<char *>(allocate(0, static_cast<std::size_t>(size > 0 ? size : 1), "ZRds_init"));
        pool->tp_size = size;
    }
    return 1;
}

DB_STATUS ZRdsempt(FRAME *frame, TBSTRUCT *table, TBROWDESC *rowdesc, char *data)
{
    ADF_CB *cb = FEadfcb();
    // A stand-alone row header around the bare data, because ColumnValue and set_word take a row;
    // it is never linked into a list.
    TBROW holder{nullptr, nullptr, 0, data};
    // The empty value of a column into the row.
    auto empty_into = [&](const TBCOLDESC &column) {
        frs::tb::ColumnValue value(column, &holder, false);
        const DB_STATUS status = adc_getempty(cb, value.value());
        if (status == E_DB_OK)
            value.store();
        return status;
    };
    for (int32_t number = 0; number < rowdesc->rd_columns; ++number) {
        const TBCOLDESC &column = rowdesc->rd_columndesc[number];
        // Cleared before the derivation, whose calls can reach this same word through
        // ZRTBgfGetFlags; clearing it afterwards would wipe whatever they set.
        frs::tb::set_word(&holder, column.cd_flags, 0);
        if (derive_constant(frame, table, table->tb_descriptor->tfflds[number]))
            continue;
        if (const DB_STATUS status = empty_into(column); status != E_DB_OK)
            return status;
        frs::tb::set_word(&holder, column.cd_oper, 0);
    }
    // Hidden columns get only an empty value here; no operator or flag word is written for them.
    for (const TBCOLDESC *hidden = rowdesc->rd_hidden; hidden != nullptr; hidden = hidden->cd_next)
        if (const DB_STATUS status = empty_into(*hidden); status != E_DB_OK)
            return status;
    return E_DB_OK;
}

// `after` and `before` must be adjacent rows, or null at an end of the list; both null means the
// list is empty. Only the list ends are maintained here: ds_count, ds_top and ds_bottom are left
// to the caller, as ZRFT_fake shows.
int32_t ZRdsinsert(TBSTRUCT *table, TBDATASET *dataset, TBROW *after, TBROW *before, int32_t state)
{
    TBPOOL *pool = dataset->ds_pool;
    TBROW *row = pool->tp_free;
    if (row != nullptr) {
        pool->tp_free = row->rw_next;
    } else {
        // Header and data share one block, sized by the current rd_size. A reused row keeps its
        // old block, so the row size must not grow while rows of the pool exist.
        const std::size_t size = sizeof(TBROW) + static_cast<std::size_t>(dataset->ds_rowdesc->rd_size);
        row = static_cast<TBROW *>(allocate(pool->tp_tag, size, "ZRdsinsert"));
        row->rw_data = reinterpret_cast<char *>(row + 1);
    }
    row->rw_prev = row->rw_next = nullptr;
    row->rw_state = static_cast<int16_t>(state);

    FRAME *frame = frs::tb::io_frame();
    // Has to precede ZRdsempt: constant derivations find the row to write through these two
    // fields, and -1 selects the data-set row instead of a display row.
    if (FRRES2 *frres2 = frs::tb::extension(frame)) {
        frres2->derive_row = -1;
        frres2->derive_dsrow = row;
    }
    ZRdsempt(frame, table, dataset->ds_rowdesc, row->rw_data);

    if (after == nullptr && before == nullptr) {
        dataset->ds_first = dataset->ds_last = row;
    } else if (after == nullptr) {
        row->rw_next = before;
        before->rw_prev = row;
        dataset->ds_first = row;
    } else if (before == nullptr) {
        row->rw_prev = after;
        after->rw_next = row;
        dataset->ds_last = row;
    } else {
        row->rw_prev = after;
        row->rw_next = before;
        after->rw_next = row;
        before->rw_prev = row;
    }
    return 1;
}

// Puts the row at the head of the free list without releasing memory. Its former neighbours are
// not touched, so the caller must have unlinked it already.
void ZRt_rfree(TBDATASET *dataset, TBROW *row)
{
    if (row == nullptr)
        return;
    row->rw_prev = nullptr;
    row->rw_state = TB_ROW_UNDEFINED;
    row->rw_next = dataset->ds_pool->tp_free;
    dataset->ds_pool->tp_free = row;
}

int32_t ZRt_rdel(TBDATASET *dataset, TBROW *row)
{
    // The range test depends on the numeric order of the TB_ROW_ constants. Rows inside it are
    // kept with their data on the deleted list until a purge; rows in other states can be reused
    // at once.
    if (row->rw_state >= TB_ROW_UNCHANGED && row->rw_state <= TB_ROW_DELETED) {
        row->rw_state = TB_ROW_DELETED;
        row->rw_prev = nullptr;
        row->rw_next = dataset->ds_deleted;
        dataset->ds_deleted = row;
    } else {
        ZRt_rfree(dataset, row);
    }
    return 1;
}

int32_t ZRfree_ds(TBDATASET *dataset)
{
    TBPOOL *pool = dataset->ds_pool;
    // With all three lists empty there is no row under the pool's tag to free.
    if (dataset->ds_first == nullptr && dataset->ds_deleted == nullptr && pool->tp_free == nullptr)
        return 1;
    // Releases the listed, deleted and free rows together, so every pointer to a row must be
    // cleared below. The pool, its tag and the row descriptor remain for the next use.
    FEfree(pool->tp_tag);
    pool->tp_free = nullptr;
    dataset->ds_first = dataset->ds_last = dataset->ds_top = dataset->ds_bottom = nullptr;
    dataset->ds_current = dataset->ds_deleted = nullptr;
    dataset->ds_count = 0;
    // A derivation left aimed at a row of this data set would read freed memory.
    if (FRRES2 *frres2 = frs::tb::extension(frs::tb::io_frame()))
        frres2->derive_dsrow = frres2->entry_dsrow = nullptr;
    return 1;
}

int32_t ZRTBptPurgeTable(TBSTRUCT *table)
{
    if (ZRunldstate() == table) {
        frs::tb::report_table(E_TB_PURGE_UNLOADING, table);
        return 0;
    }
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr) {
        frs::tb::report_table(E_TB_PURGE_NO_DATA, table);
        return 0;
    }
    TBROW *deleted = dataset->ds_deleted;
    if (deleted == nullptr)
        return 1;
    TBROW *tail = deleted;
    // Marks each row reusable and finds the end of the chain, so the whole list can be spliced in
    // one step: deleted D1, D2 and free F1 become the free list D1, D2, F1.
    for (TBROW *row = deleted; row != nullptr; row = row->rw_next) {
        row->rw_state = TB_ROW_UNDEFINED;
        tail = row;
    }
    tail->rw_next = dataset->ds_pool->tp_free;
    dataset->ds_pool->tp_free = deleted;
    dataset->ds_deleted = nullptr;
    return 1;
}

int32_t ZRFT_fake(const char *name)
{
    char converted[FRS_NAME_SIZE + 1];
    // Looks in ZRstkfrm, not in the ZRfrmio that ZRtstart uses.
    TBSTRUCT *table = frs::form_name(name != nullptr ? name : "", converted) ? ZRtfind(ZRstkfrm, converted) : nullptr;
    if (table == nullptr)
        return 0;
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr) {
        frs::tb::report_table(E_TB_NO_DATA_SET, table);
        return 0;
    }
    // Appends at the end; in an empty data set ds_last is null too, which makes this the only row.
    ZRdsinsert(table, dataset, dataset->ds_last, nullptr, TB_ROW_FAKE);
    dataset->ds_bottom = dataset->ds_last;
    if (dataset->ds_top == nullptr)
        dataset->ds_top = dataset->ds_last;
    ++table->tb_rows_shown;
    // tflastrow counts from 0: the first row shown makes tb_rows_shown 1 and tflastrow 0.
    table->tb_descriptor->tflastrow = table->tb_rows_shown - 1;
    ++dataset->ds_count;
    return 1;
}

int ZRtbinit(const char *form, const char *table_name, const char *mode_word)
{
    TBSTRUCT *table = ZRtstart(table_name, form);
    if (table == nullptr)
        return 0;
    FRAME *frame = ZRfrmio->rf_frame;
    frs::tb::forget_entry(frame, table);
    ZRFDiaaInvalidAllAggs(frame, table->tb_descriptor);

    char word[FRS_NAME_SIZE + 1] = "";
    // Only the first letter of the converted word counts, so "query" is chosen by its q. A null,
    // unconvertible or empty word gives 0, the error case.
    const int32_t mode = mode_word != nullptr && frs::form_name(mode_word, word) ? mode_of(word[0]) : 0;
    if (mode == 0) {
        frs::tb::report_table(E_TB_BAD_MODE, table, mode_word != nullptr ? mode_word : "");
        // A bad mode still empties a table that was in use and returns it to the new state in
        // update mode; a table already new is left as it is.
        if (table->tb_state != TB_STATE_NEW) {
            if (table->tb_dataset != nullptr)
                ZRfree_ds(table->tb_dataset);
            table->tb_rows_shown = 0;
            table->tb_current = 0;
            table->tb_mode = TB_MODE_UPDATE;
            table->tb_state = TB_STATE_NEW;
            clear_display(table, TB_MODE_UPDATE);
        }
        return 0;
    }

    TBDATASET *dataset = table->tb_dataset;
    if (dataset != nullptr) {
        ZRfree_ds(dataset);
    } else {
        dataset = static_cast<TBDATASET *>(allocate(0, sizeof(TBDATASET), "ZRtbinit"));
        dataset->ds_rowdesc = ZRrdget(table);
        // tb_dataset is assigned only after this test, so a failed layout leaves the table without
        // a data set rather than with a partial one.
        if (dataset->ds_rowdesc == nullptr)
            return 0;
        table->tb_dataset = dataset;
        dataset->ds_pool = static_cast<TBPOOL *>(allocate(0, sizeof(TBPOOL), "ZRtbinit"));
        // Rows get a tag of their own, so ZRfree_ds can release them without touching the data
        // set, pool or descriptor.
        dataset->ds_pool->tp_tag = FEgettag();
        if (dataset->ds_pool->tp_tag == 0)
            ZRUGbmaBadMemoryAllocation("ZRtbinit");
    }
    TBROWDESC *rowdesc = dataset->ds_rowdesc;
    // Hidden columns last only until the next inittable. The rows were freed above, so none remain
    // in the old layout when rd_size shrinks; zeroing the tag afterwards keeps it from being freed
    // twice.
    if (rowdesc->rd_hidden_tag != 0)
        ZRUGtagFree(rowdesc->rd_hidden_tag);
    rowdesc->rd_hidden_tag = 0;
    rowdesc->rd_hidden = nullptr;
    rowdesc->rd_size = rowdesc->rd_display_size;

    table->tb_rows_shown = 0;
    table->tb_current = 0;
    table->tb_state = TB_STATE_INIT;
    table->tb_mode = mode;
    // An update table shows as read while it holds no row.
    clear_display(table, mode == TB_MODE_UPDATE ? TB_MODE_READ : mode);
    ZRcurtbl = table;
    return 1;
}

}  // extern "C"
