// Inserting and deleting the selected row of a table field: the data-set
// row linked in or taken out, the window of shown rows kept in step with
// the data set, and the display rows shifted to match.
#include "runtime/table_fields/table_fields.h"

namespace {

// Takes a still fake row out of the list and frees it.
void drop_fake(TBDATASET *dataset, TBROW *row)
{
    // A neighbour takes over the row's link where there is one, otherwise ds_first or ds_last
    // does; taking out a sole row leaves both null.
    if (row->rw_prev != nullptr)
        row->rw_prev->rw_next = row->rw_next;
    else
        dataset->ds_first = row->rw_next;
    if (row->rw_next != nullptr)
        row->rw_next->rw_prev = row->rw_prev;
    else
        dataset->ds_last = row->rw_prev;
    // The window shrinks away from the row: ds_top takes the row below, ds_bottom the row above.
    // Both end up null if it was the sole row, which link_inserted relies on to see an empty data
    // set.
    if (dataset->ds_top == row)
        dataset->ds_top = row->rw_next;
    if (dataset->ds_bottom == row)
        dataset->ds_bottom = row->rw_prev;
    if (dataset->ds_current == row)
        dataset->ds_current = nullptr;
    // Freed only now, because the steps above still read the row's own links.
    ZRt_rfree(dataset, row);
    --dataset->ds_count;
}

// In fill mode an untouched placeholder row gives its place to the row
// inserted; returns the selected row afterwards.
int32_t drop_placeholder(TBSTRUCT *table, int32_t selected)
{
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr || table->tb_mode != TB_MODE_FILL || table->tb_rows_shown == 0)
        return selected;
    // With a single row shown, a selection of 0 or 1 concerns the same placeholder. The result is
    // 0, as no shown row is left to insert behind.
    if ((selected == 0 || selected == 1) && table->tb_rows_shown == 1) {
        TBROW *row = dataset->ds_top;
        // ZRretrow runs before the state is looked at, so a row that it moves out of TB_ROW_FAKE
        // is kept.
        ZRretrow(table, 0, row);
        if (row->rw_state == TB_ROW_FAKE) {
            drop_fake(dataset, row);
            --table->tb_rows_shown;
            return 0;
        }
    } else if (selected == table->tb_rows_shown && dataset->ds_bottom == dataset->ds_last) {
        // Here the placeholder ends both the window and the data set. With 3 rows shown and 3
        // selected, dropping it leaves 2 shown and returns 2, so link_inserted still appends
        // behind the bottom.
        TBROW *row = dataset->ds_bottom;
        ZRretrow(table, selected - 1, row);
        if (row->rw_state == TB_ROW_FAKE) {
            drop_fake(dataset, row);
            --table->tb_rows_shown;
            return selected - 1;
        }
    }
    return selected;
}

// Opens the display row of the inserted row below the selected one (from
// 1, 0 in front of the first); returns the new row's display row from 1.
int32_t make_room(TBSTRUCT *table, int32_t selected, bool grew)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    int32_t row = 0;
    // Below a full window there is no row to open, so the display moves up one and the last row is
    // used: with a window of 5 and 5 selected, row is 4 and the result 5.
    if (selected == table->tb_window) {
        FDcopytab(descriptor, FD_ROW_FIRST, FD_ROW_LAST);
        row = table->tb_window - 1;
    } else {
        // The selection counts from 1 and display rows from 0, so the selected number is already
        // the index of the row below it.
        row = selected;
        // The count already includes a row gained by this insert. With 4 rows now shown and 2
        // selected, rows 2 to 3 shift down, row 2 is cleared and 3 is returned.
        const int32_t last = table->tb_rows_shown > 0 ? table->tb_rows_shown - 1 : 0;
        if (last > row)
            FDcopytab(descriptor, last, row);
    }
    FDclrrow(descriptor, row);
    // Attributes set on this display row belonged to the row shown here before, so the new one
    // must not inherit them.
    frs::tb::clear_attributes(table, frs::tb::frame_of(table), row);
    descriptor->tfcurrow = row;
    descriptor->tfcurcol = 0;
    if (grew && descriptor->tflastrow < table->tb_rows_shown - 1)
        descriptor->tflastrow = table->tb_rows_shown - 1;
    return row + 1;
}

// Links the new row into the data set after the selected display row and
// moves the window over it; whether the window grew.
bool link_inserted(TBSTRUCT *table, int32_t selected)
{
    TBDATASET *dataset = table->tb_dataset;
    // Taken before any count changes, since the branches below and the result depend on the state
    // before the insert.
    const bool room = table->tb_rows_shown < table->tb_window;
    if (selected == 0 && dataset->ds_first == nullptr) {
        ZRdsinsert(table, dataset, nullptr, nullptr, TB_ROW_UNCHANGED);
        dataset->ds_top = dataset->ds_bottom = dataset->ds_current = dataset->ds_first;
        // The counterpart of the swap ZRtdelrow makes when an update table loses its last row.
        if (table->tb_mode == TB_MODE_UPDATE)
            frs::tb::replace_mode_bit(table, TB_MODE_READ, TB_MODE_UPDATE);
    } else if (selected == table->tb_rows_shown) {
        // Behind the window bottom: the window moves down one when full.
        TBROW *bottom = dataset->ds_bottom;
        ZRdsinsert(table, dataset, bottom, bottom->rw_next, TB_ROW_UNCHANGED);
        dataset->ds_bottom = bottom->rw_next;
        if (!room) {
            // The top row is handed to ZRretrow while it still stands on display row 0; make_room
            // shifts the display only later.
            ZRretrow(table, 0, dataset->ds_top);
            dataset->ds_top = dataset->ds_top->rw_next;
        }
        dataset->ds_current = dataset->ds_bottom;
        if (room)
            ++table->tb_rows_shown;
        // Returns here because this branch has already settled the window; the code at the end
        // would count the row twice or drop the new bottom.
        return room;
    } else if (selected == 0) {
        TBROW *top = dataset->ds_top;
        ZRdsinsert(table, dataset, top->rw_prev, top, TB_ROW_UNCHANGED);
        dataset->ds_top = dataset->ds_current = top->rw_prev;
    } else {
        // Selected 1 means zero steps from ds_top, the top row itself; selected 3 means two steps.
        TBROW *after = frs::tb::row_after(dataset->ds_top, selected - 1);
        ZRdsinsert(table, dataset, after, after->rw_next, TB_ROW_UNCHANGED);
        dataset->ds_current = after->rw_next;
    }
    // In the window: the last shown row gives way when the window is full.
    if (room) {
        ++table->tb_rows_shown;
    } else {
        // The bottom row leaves the window but stays in the data set. ZRretrow must get it before
        // ds_bottom moves up and make_room overwrites its display row.
        ZRretrow(table, table->tb_window - 1, dataset->ds_bottom);
        dataset->ds_bottom = dataset->ds_bottom->rw_prev;
    }
    return room;
}

}  // namespace

extern "C" {

int ZRtinsert(void)
{
    ZRTBccvChgdColVals = 0;
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr)
        return 0;
    // Done first, since dropping the placeholder can lower both the selection and the shown count
    // that the later steps use.
    int32_t selected = drop_placeholder(table, table->tb_current);
    TBDATASET *dataset = table->tb_dataset;
    bool grew = false;
    if (dataset == nullptr) {
        if (table->tb_rows_shown < table->tb_window) {
            ++table->tb_rows_shown;
            grew = true;
        }
    } else {
        grew = link_inserted(table, selected);
        // drop_fake has already taken off a dropped placeholder, so replacing one leaves the count
        // as it was.
        ++dataset->ds_count;
        table->tb_state = TB_STATE_INSERT;
    }
    // The display follows the data set: make_room needs the new shown count, and its result
    // selects the inserted row.
    table->tb_current = make_room(table, selected, grew);
    return 1;
}

int ZRtdelrow(int in)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr)
        return 0;
    TABLEFLD *descriptor = table->tb_descriptor;
    const int32_t selected = table->tb_current - 1;
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr) {
        if (table->tb_rows_shown == 0)
            return 0;
        const int32_t last = table->tb_rows_shown - 1;
        if (last > selected)
            FDcopytab(descriptor, selected, last);
        FDclrrow(descriptor, last);
        // With in set, the emptied last row stays shown and becomes the selected one; otherwise
        // the table field gets one row shorter.
        if (in != 0) {
            table->tb_current = table->tb_rows_shown;
        } else {
            FDlastrow(descriptor);
            --table->tb_rows_shown;
        }
        return 1;
    }
    if (in != 0) {
        frs::tb::report_table(E_TB_DELETE_IN, table);
        return 0;
    }
    TBROW *row = dataset->ds_current;
    // Nothing to delete counts as success, so a second delete without a new selection returns 1.
    if (row == nullptr || row->rw_state == TB_ROW_DELETED)
        return 1;

    const int32_t last = table->tb_rows_shown - 1;
    // Rows remain below the window, so it stays full: with 5 shown and display row 1 deleted, rows
    // 2 to 4 move up and the next data-set row fills row 4.
    if (dataset->ds_bottom != dataset->ds_last) {
        if (last > selected)
            FDcopytab(descriptor, selected, last);
        TBROW *next = dataset->ds_bottom->rw_next;
        ZRdisprow(table, last, next);
        dataset->ds_bottom = next;
    } else if (dataset->ds_top == dataset->ds_first) {
        if (last > selected)
            FDcopytab(descriptor, selected, last);
        ZRFDndcNoDeriveClr();
        FDclrrow(descriptor, last);
        FDlastrow(descriptor);
        --table->tb_rows_shown;
    } else {
        // The window ends at the last data-set row but has rows above it, so the rows in front of
        // the deleted one move down and the previous row appears on display row 0.
        if (selected > 0)
            FDcopytab(descriptor, selected, 0);
        TBROW *previous = dataset->ds_top->rw_prev;
        ZRdisprow(table, 0, previous);
        dataset->ds_top = previous;
    }

    // The window may still start or end at the row, for instance when the whole data set was
    // shown; it must let go before the row is given up.
    if (dataset->ds_top == row)
        dataset->ds_top = row->rw_next;
    if (dataset->ds_bottom == row)
        dataset->ds_bottom = row->rw_prev;
    if (row->rw_prev != nullptr)
        row->rw_prev->rw_next = row->rw_next;
    else
        dataset->ds_first = row->rw_next;
    if (row->rw_next != nullptr)
        row->rw_next->rw_prev = row->rw_prev;
    else
        dataset->ds_last = row->rw_prev;
    dataset->ds_current = nullptr;
    ZRt_rdel(dataset, row);
    --dataset->ds_count;

    FRAME *frame = frs::tb::frame_of(table);
    // The remembered entry was in the deleted display row, which may now show another row, so it
    // is forgotten.
    if (FRRES2 *frres2 = frs::tb::extension(frame);
        frres2 != nullptr && frres2->last_field == descriptor->tfhdr.flseq && frres2->entry_row == selected)
        frres2->last_field = -1;
    // An emptied fill or query table gets a new fake row to type into; an update table has its
    // mode bit swapped until ZRtinsert adds a row.
    if (dataset->ds_first == nullptr) {
        dataset->ds_top = dataset->ds_bottom = nullptr;
        if (frs::tb::fill_or_query(table))
            ZRscr_fake(table, dataset);
        else if (table->tb_mode == TB_MODE_UPDATE)
            frs::tb::replace_mode_bit(table, TB_MODE_UPDATE, TB_MODE_READ);
    }
    ZRFDiaaInvalidAllAggs(frame, descriptor);
    return 1;
}

}  // extern "C"
