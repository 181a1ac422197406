// The call-backs through which the form layer's derivation and aggregate
// code reaches the rows of a table field's data set: the row a derivation
// works on (a display row, or -1 for a data-set row not shown), the flag
// word and value of a cell of that row, the walk of an aggregate over every
// row of the data set (stored values below and above the window, cell
// values inside it), and the data-set row under the cursor.
#include "forms/field_parts.h"
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

// The walk of the aggregate being computed.
struct AggregateWalk {
    TBSTRUCT *table = nullptr;
    int32_t column = 0;
    DB_DATA_VALUE value{};
    int32_t value_offset = 0;
    int32_t flags_offset = 0;
    TBROW *next = nullptr;    // null: nothing (more) to walk
    int32_t window = -1;      // the display row reached, -1 outside the window
};
AggregateWalk walk;

// The run-time record of a table field of an added form, found through
// the frame's name and the descriptor's name.
TBSTRUCT *table_of(const FRAME *frame, const FIELD *entry)
{
    if (frame == nullptr || entry == nullptr || entry->fltag != FD_TABLE)
        return nullptr;
    char form[FRS_NAME_SIZE + 1];
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(frame->frname, form) || !frs::form_name(entry->fld_var.fltblfld->tfhdr.fldname, name))
        return nullptr;
    return ZRtfind(RTfindfrm(form), name);
}

// The derivation data-set row's column, or null.
const TBCOLDESC *derivation_column(FRAME *frame, FIELD *entry, int32_t column, TBROW **row)
{
    const TBSTRUCT *table = table_of(frame, entry);
    const FRRES2 *extension = frs::tb::extension(frame);
    if (table == nullptr || table->tb_dataset == nullptr || extension == nullptr || extension->derive_dsrow == nullptr)
        return nullptr;
    const TBROWDESC *layout = table->tb_dataset->ds_rowdesc;
    if (column < 0 || column >= layout->rd_columns)
        return nullptr;
    *row = extension->derive_dsrow;
    return &layout->rd_columndesc[column];
}

}  // namespace

extern "C" {

TBROW *ZRTBgdcGetDsCur(void)
{
    if (!frs::is_real(ZRstkfrm))
        return nullptr;
    FRAME *frame = ZRstkfrm->rf_frame;
    if (frame->frcurfld < 0 || frame->frcurfld >= frame->frfldno)
        return nullptr;
    const TBSTRUCT *table = table_of(frame, frame->frfld[frame->frcurfld]);
    const FRRES2 *extension = frs::tb::extension(frame);
    if (table == nullptr || table->tb_dataset == nullptr || extension == nullptr)
        return nullptr;
    TBROW *row = table->tb_dataset->ds_top;
    for (int32_t moved = 0; row != nullptr && row->rw_next != nullptr && moved < extension->entry_row; ++moved)
        row = row->rw_next;
    return row;
}

int32_t ZRTBeaEntAct(void)
{
    const TBROW *under_cursor = ZRTBgdcGetDsCur();
    const FRRES2 *extension = frs::is_real(ZRstkfrm) ? frs::tb::extension(ZRstkfrm->rf_frame) : nullptr;
    return under_cursor != nullptr && extension != nullptr && under_cursor != extension->entry_dsrow ? 1 : 0;
}

int32_t ZRTBgrGetRow(FRAME *frame)
{
    const FRRES2 *extension = frs::tb::extension(frame);
    return extension != nullptr ? extension->derive_row : 0;
}

int32_t *ZRTBgfGetFlags(FRAME *frame, FIELD *entry, int32_t column)
{
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return nullptr;
    const int32_t row = ZRTBgrGetRow(frame);
    if (row >= 0)
        return fd::cell_flags(entry->fld_var.fltblfld, row, column);
    TBROW *stored = nullptr;
    const TBCOLDESC *described = derivation_column(frame, entry, column, &stored);
    // The flag word is padded to a 4-byte offset of a row's data, which
    // starts aligned: the form layer reads it in place.
    return described != nullptr ? reinterpret_cast<int32_t *>(stored->rw_data + described->cd_flags) : nullptr;
}

DB_DATA_VALUE *ZRTBgidGetIDBV(FRAME *frame, FIELD *entry, int32_t column)
{
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return nullptr;
    const int32_t row = ZRTBgrGetRow(frame);
    if (row >= 0) {
        FLDVALUE *cell = fd::cell_value(entry->fld_var.fltblfld, row, column);
        return cell != nullptr ? cell->fldata : nullptr;
    }
    TBROW *stored = nullptr;
    auto *described = const_cast<TBCOLDESC *>(derivation_column(frame, entry, column, &stored));
    if (described == nullptr)
        return nullptr;
    described->cd_dbv.db_data = stored->rw_data + described->cd_value;
    return &described->cd_dbv;
}

int32_t ZRTBasAggSetup(FRAME *frame, FIELD *entry, int32_t column)
{
    walk = AggregateWalk{};
    TBSTRUCT *table = table_of(frame, entry);
    if (table == nullptr || table->tb_dataset == nullptr || table->tb_rows_shown == 0 ||
        table->tb_mode == TB_MODE_QUERY)
        return 0;
    const TBROWDESC *layout = table->tb_dataset->ds_rowdesc;
    if (column < 0 || column >= layout->rd_columns)
        return 0;
    const TBCOLDESC &described = layout->rd_columndesc[column];
    walk.table = table;
    walk.column = column;
    walk.value = described.cd_dbv;
    walk.value_offset = described.cd_value;
    walk.flags_offset = described.cd_flags;
    walk.next = table->tb_dataset->ds_first;
    FRRES2 *extension = frs::tb::extension(frame);
    if (extension == nullptr)
        return 0;
    const int32_t saved_row = extension->derive_row;
    ZRFDdsgDoSpecialGDV(1);
    for (int32_t row = 0; row <= table->tb_descriptor->tflastrow; ++row) {
        extension->derive_row = row;
        ZRFDgdvGetDeriveVal(frame, entry, column);
    }
    ZRFDdsgDoSpecialGDV(0);
    extension->derive_row = saved_row;
    return 0;
}

void ZRTBanvAggNxVal(DB_DATA_VALUE **slot)
{
    *slot = nullptr;
    while (walk.next != nullptr) {
        TBROW *row = walk.next;
        const TBDATASET *set = walk.table->tb_dataset;
        walk.next = row->rw_next;
        if (row == set->ds_top)
            walk.window = 0;
        if (walk.window < 0) {
            if ((frs::tb::word(row, walk.flags_offset) & FD_VALID) != 0) {
                walk.value.db_data = row->rw_data + walk.value_offset;
                *slot = &walk.value;
                return;
            }
            continue;
        }
        const int32_t at = walk.window;
        walk.window = row == set->ds_bottom ? -1 : at + 1;
        const TABLEFLD *descriptor = walk.table->tb_descriptor;
        const int32_t *flags = fd::cell_flags(descriptor, at, walk.column);
        if (flags != nullptr && (*flags & FD_VALID) != 0) {
            *slot = fd::cell_value(descriptor, at, walk.column)->fldata;
            return;
        }
    }
}

}  // extern "C"
