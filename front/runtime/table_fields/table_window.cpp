// The window of a table field over its data set: showing a data-set row in
// a display row, moving the window one row at a time, appending the
// placeholder row of a fill or query table when input runs past the end,
// scrolling the display rows of a table field without a data set, and
// scrolling to a record.
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

// The fake marks of a display row's first cell.
constexpr int32_t kFakeMarks = FD_CELL_FAKE_ROW | FD_CELL_ROW_CHANGED;

// Rows count from 0 here. Null for a row outside the table or a table without flags, which lets
// callers skip the marking.
int32_t *first_cell_flags(TABLEFLD *descriptor, int32_t row)
{
    if (descriptor->tfflags == nullptr || row < 0 || row >= descriptor->tfrows || descriptor->tfcols <= 0)
        return nullptr;
    return &descriptor->tfflags[row * descriptor->tfcols];
}

// Marks the display row as showing a fake row.
void mark_fake(TABLEFLD *descriptor, int32_t row)
{
    if (int32_t *flags = first_cell_flags(descriptor, row))
        *flags = (*flags & ~FD_CELL_ROW_CHANGED) | FD_CELL_FAKE_ROW;
}

// Counts from 0, so it is -1 when no rows are shown.
int32_t last_display_row(const TBSTRUCT *table) { return table->tb_rows_shown - 1; }

}  // namespace

namespace frs::tb {

// Turns the frame's current field into its run-time record by comparing descriptor addresses. The
// list searched belongs to ZRstkfrm, so `frame` should be that form's frame, and it must not be
// null.
TBSTRUCT *current_field_table(FRAME *frame)
{
    if (!is_real(ZRstkfrm) || frame->frcurfld < 0 || frame->frcurfld >= frame->frfldno)
        return nullptr;
    const FIELD *entry = frame->frfld[frame->frcurfld];
    if (entry->fltag != FD_TABLE)
        return nullptr;
    for (TBSTRUCT *table = ZRstkfrm->rf_tables; table != nullptr; table = table->tb_next)
        if (table->tb_descriptor == entry->fld_var.fltblfld)
            return table;
    return nullptr;
}

// `at` counts from 0; null without a data set or past the rows shown.
TBROW *shown_row(const TBSTRUCT *table, int32_t at)
{
    if (table->tb_dataset == nullptr || at < 0 || at >= table->tb_rows_shown)
        return nullptr;
    return frs::tb::row_after(table->tb_dataset->ds_top, at);
}

}  // namespace frs::tb

extern "C" {

// Copies a data-set row's values, query operators and cell flags into a display row. The table
// must have a data set and `row` must not be null. The return is 1 even after the error for a
// missing frame, so it tells a caller nothing.
int32_t ZRdisprow(TBSTRUCT *table, int32_t display_row, TBROW *row)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    FRAME *frame = frs::tb::frame_of(table);
    if (frame == nullptr) {
        frs::report(E_TB_NOT_IN_FRAME, table->tb_name);
        return 1;
    }
    const TBROWDESC *layout = table->tb_dataset->ds_rowdesc;
    const int32_t at = FDchgtbrow(descriptor, display_row);
    for (int32_t number = 0; number < layout->rd_columns; ++number) {
        const TBCOLDESC &column = layout->rd_columndesc[number];
        // A copy of the column's descriptor is pointed at this row's bytes, so the shared row
        // layout stays unchanged.
        DB_DATA_VALUE value = column.cd_dbv;
        value.db_data = row->rw_data + column.cd_value;
        FDputcol(descriptor, at, column.cd_name, &value);
        if (table->tb_mode == TB_MODE_QUERY)
            FDinsqcol(descriptor, at, column.cd_name, frs::tb::word(row, column.cd_oper), 1, number);
        int32_t *cell = descriptor->tfflags != nullptr && at >= 0 && at < descriptor->tfrows
                            ? &descriptor->tfflags[at * descriptor->tfcols + number]
                            : nullptr;
        if (cell == nullptr)
            continue;
        const int32_t stored = frs::tb::word(row, column.cd_flags);
        // Noted before the flags are overwritten: the attributes must be sent to the screen also
        // when the old row had some and the new one has none.
        const bool had_attributes = (*cell & FD_CELL_SET1) != 0;
        *cell = (*cell & ~FD_STATE_BITS) | (stored & FD_STATE_BITS);
        *cell = (*cell & ~FD_CELL_SET1) | (stored & FD_CELL_SET1);
        if ((stored & TB_CELL_EMPTY) != 0)
            *cell |= FD_CELL_QUERY_EMPTY;
        else
            *cell &= ~FD_CELL_QUERY_EMPTY;
        if (had_attributes || (*cell & FD_CELL_SET1) != 0)
            FTsetda(frame, descriptor->tfhdr.flseq, 1, 1, number, at, 0);
    }
    // This follows the loop because the loop rewrites the first cell's flags too.
    if (int32_t *flags = first_cell_flags(descriptor, at)) {
        *flags &= ~kFakeMarks;
        if (row->rw_state == TB_ROW_FAKE)
            *flags |= FD_CELL_FAKE_ROW;
    }
    return 1;
}

// Moves the window by one row, 0 towards the end and 1 towards the start. The caller must know
// that a row exists beyond that edge, as ZRtscroll checks; the links are followed without a null
// test.
int32_t ZRscr_ds(TBSTRUCT *table, int32_t direction)
{
    TBDATASET *set = table->tb_dataset;
    TABLEFLD *descriptor = table->tb_descriptor;
    if (direction == 0) {
        // The leaving row is saved before FDcopytab overwrites its place. With records 4 to 6
        // shown, the window then holds 5 to 7 and only record 7 needs to be drawn.
        ZRretrow(table, 0, set->ds_top);
        set->ds_top = set->ds_top->rw_next;
        set->ds_bottom = set->ds_bottom->rw_next;
        FDcopytab(descriptor, FD_ROW_FIRST, FD_ROW_LAST);
        ZRdisprow(table, last_display_row(table), set->ds_bottom);
        return 1;
    }
    if (direction != 1)
        return 0;
    TBROW *left = set->ds_bottom;
    ZRretrow(table, last_display_row(table), left);
    // Both window pointers move off the leaving row before it may be freed below, which matters
    // most when the window has one row.
    set->ds_top = set->ds_top->rw_prev;
    set->ds_bottom = left->rw_prev;
    bool reprocess = false;
    // A placeholder at the end that is still fake after being read back is discarded when it
    // scrolls out. A predecessor exists, because the window could move towards the start.
    // tb_rows_shown stays, since another row enters at the top.
    if (left == set->ds_last && left->rw_state == TB_ROW_FAKE) {
        set->ds_last = left->rw_prev;
        set->ds_last->rw_next = nullptr;
        --set->ds_count;
        ZRt_rfree(set, left);
        if ((descriptor->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0) {
            FRAME *frame = frs::tb::frame_of(table);
            ZRFDiaaInvalidAllAggs(frame, descriptor);
            reprocess = frs::event() != nullptr && frs::event()->deriving != 0;
        }
    }
    FDcopytab(descriptor, FD_ROW_LAST, FD_ROW_FIRST);
    ZRdisprow(table, 0, set->ds_top);
    // Dependent aggregates are worked out only now, when the display rows hold their new values.
    if (reprocess)
        ZRFDpadProcessAggDeps(frs::tb::frame_of(table));
    return 1;
}

// Appends a placeholder row and shows it as the last row. If the set has rows, ds_bottom must be
// its last one, since the new row is reached as ds_bottom's successor. The option set at the start
// is reset near the end, so an early return between them would leave it on.
int32_t ZRscr_fake(TBSTRUCT *table, TBDATASET *set)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    ZRFDscoSetCROpt(1);
    int32_t used = 0;
    if (set->ds_first == nullptr) {
        ZRdsinsert(table, set, nullptr, nullptr, TB_ROW_FAKE);
        set->ds_top = set->ds_bottom = set->ds_last;
        table->tb_rows_shown = 1;
        ZRdisprow(table, 0, set->ds_top);
    } else if (table->tb_rows_shown >= table->tb_window) {
        // The window is full, so the top row makes way: with a window of 4 the new row lands at
        // index 3. It is inserted before ds_bottom advances, which would otherwise become null.
        ZRdsinsert(table, set, set->ds_last, nullptr, TB_ROW_FAKE);
        ZRretrow(table, 0, set->ds_top);
        set->ds_top = set->ds_top->rw_next;
        set->ds_bottom = set->ds_bottom->rw_next;
        FDcopytab(descriptor, FD_ROW_FIRST, FD_ROW_LAST);
        used = last_display_row(table);
        ZRdisprow(table, used, set->ds_bottom);
    } else {
        // There is room, so nothing scrolls: with 2 of 4 rows shown the count becomes 3 and the
        // new row takes index 2.
        ZRdsinsert(table, set, set->ds_last, nullptr, TB_ROW_FAKE);
        set->ds_bottom = set->ds_bottom->rw_next;
        ++table->tb_rows_shown;
        used = last_display_row(table);
        ZRdisprow(table, used, set->ds_bottom);
    }
    FDclrrow(descriptor, used);
    ZRFDscoSetCROpt(0);
    // Marked last, after the drawing and clearing of the row, so that the mark describes its final
    // state.
    mark_fake(descriptor, used);
    ++set->ds_count;
    return 1;
}

int32_t ZRscr_tb(TBSTRUCT *table, int32_t direction, int32_t in)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    // Without incoming values nothing moves, and this still counts as success.
    if (table->tb_rows_shown == 0 || in == 0)
        return 1;
    const int32_t last = last_display_row(table);
    if (direction == 1) {
        // The rows shift and the freed one is blanked. tb_current then names that blank row,
        // counted from 1, so that the items which follow fill it.
        FDcopytab(descriptor, last, FD_ROW_FIRST);
        FDclrrow(descriptor, 0);
        table->tb_current = 1;
        return 1;
    }
    if (direction == 0) {
        FDcopytab(descriptor, 0, last);
        FDclrrow(descriptor, last);
        table->tb_current = table->tb_rows_shown;
        return 1;
    }
    return 0;
}

// Scrolls to a record counted from 1, with -1 for the last, and puts the cursor on its first
// column. The window moves only when the record isn't already shown.
int32_t ZRscr_scan(TBSTRUCT *table, int32_t record)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    descriptor->tfstate = FD_TBL_IDLE;
    TBDATASET *set = table->tb_dataset;
    const int32_t rows = set == nullptr ? table->tb_rows_shown : set->ds_count;
    if (record != -1 && (record < 1 || record > rows)) {
        ZRFDerror(E_TB_BAD_RECORD, 2, &record, table->tb_name);
        return 0;
    }
    if (record == -1)
        record = rows;
    int32_t display_row = record;
    if (set != nullptr && set->ds_count > table->tb_window) {
        // Becomes the record number of ds_top, found by counting from the start of the list.
        int32_t top = 1;
        for (TBROW *row = set->ds_first; row != nullptr && row != set->ds_top; row = row->rw_next)
            ++top;
        const int32_t window = table->tb_window;
        if (record < top || record >= top + table->tb_rows_shown) {
            // Every shown row is saved before the redraw replaces it.
            for (int32_t at = 0; at < table->tb_rows_shown; ++at)
                ZRretrow(table, at, frs::tb::shown_row(table, at));
            // The window moves just far enough: a record above becomes the top row, one below the
            // bottom row. With a window of 5 at top 1, record 9 gives new_top 5, shows 5 to 9 and
            // lands in display row 5.
            const int32_t new_top = record < top ? record : record - window + 1;
            TBROW *row = frs::tb::row_after(set->ds_first, new_top - 1);
            set->ds_top = row;
            int32_t shown = 0;
            for (; row != nullptr && shown < window; row = row->rw_next, ++shown) {
                ZRdisprow(table, shown, row);
                // Updated for each row drawn, so ds_bottom is right even if the list ends before
                // the window is full.
                set->ds_bottom = row;
            }
            table->tb_rows_shown = shown;
            display_row = record < top ? 1 : window;
        } else {
            // With top 4, record 6 is already visible in display row 3, and only the cursor moves.
            display_row = record - top + 1;
        }
    }
    descriptor->tfcurrow = display_row - 1;
    descriptor->tfcurcol = 0;
    return 1;
}

}  // extern "C"
