// The load statement and the loops over table fields: loadtable appends a
// row to the data set for the put items that follow; unloadtable hands out
// every row, live rows numbered from 1 in data-set order and then the
// deleted ones numbered -3; tabledata walks the columns of the table field
// the form-data loop stands on. Only one unload loop runs at a time.
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "portlayer/er.h"
#include "runtime/runtime_state.h"
#include "runtime/table_fields/table_window.h"

namespace {

constexpr int32_t kBugTextSize = 512;

// The unload loop.
struct Unload {
    // Null means that no unload loop runs; ZRtbact, ZRtunload and ZRunldstate all rely on this.
    TBSTRUCT *table = nullptr;
    TBROW *next = nullptr;
    int32_t record = 0;
    int16_t deleted_phase = 0;
    // Set when a nested unloadtable was refused; it makes the next ZRtunend leave the outer loop
    // alone.
    int16_t nested_error = 0;
};
Unload unload;

// The tabledata loop.
struct TableData {
    TBSTRUCT *table = nullptr;
    int16_t running = 0;
    // The cursor's column before the loop, which borrows tfcurcol as its counter and gives it back
    // in ZRtdatend.
    int32_t saved_column = 0;
};
TableData table_data;

// Reports an internal error with the text of message `text`.
int bug(int32_t text)
{
    ZRtbug(ERget(text));
    return 0;
}

int start_load(TBSTRUCT *table)
{
    TBDATASET *set = table->tb_dataset;
    ZRTBccvChgdColVals = 0;
    table->tb_state = TB_STATE_LOAD;
    // A fill or query table showing one row may hold just the placeholder. It is read back from
    // the screen before its state is tested, and freed only if still fake, so that loaded rows
    // don't follow an empty one.
    if (frs::tb::fill_or_query(table) && table->tb_rows_shown == 1) {
        TBROW *only = set->ds_top;
        ZRretrow(table, 0, only);
        if (only->rw_state == TB_ROW_FAKE) {
            table->tb_rows_shown = 0;
            set->ds_count = 0;
            ZRt_rfree(set, only);
            // The pointers must all be dropped with the freed row; the null ds_first also makes
            // the test below treat the set as empty.
            set->ds_first = set->ds_last = set->ds_top = set->ds_bottom = set->ds_current = nullptr;
        }
    }
    const bool empty = set->ds_first == nullptr;
    ZRdsinsert(table, set, set->ds_last, nullptr, TB_ROW_UNCHANGED);
    TBROW *row = set->ds_last;
    if (empty) {
        set->ds_top = set->ds_bottom = row;
        if (table->tb_mode == TB_MODE_UPDATE)
            frs::tb::replace_mode_bit(table, TB_MODE_READ, TB_MODE_UPDATE);
    }
    set->ds_current = row;
    ++set->ds_count;
    // Rows are shown only while the window has room. With a window of 3, loading 5 rows shows the
    // first 3; rows 4 and 5 exist in the data set only, reached through ds_current.
    if (table->tb_rows_shown < table->tb_window) {
        ++table->tb_rows_shown;
        table->tb_current = table->tb_rows_shown;
        set->ds_bottom = row;
    }
    ZRcurtbl = table;
    return 1;
}

// Prepares the loop but doesn't start it: ZRtunload picks up ZRcurtbl and its unload state on its
// first call. A set with neither live nor deleted rows gives 0 without a message.
int start_unload(TBSTRUCT *table)
{
    TBDATASET *set = table->tb_dataset;
    if (set->ds_first == nullptr && set->ds_deleted == nullptr)
        return 0;
    if (table->tb_mode != TB_MODE_READ && table->tb_rows_shown > 0) {
        FRAME *frame = frs::tb::frame_of(table);
        if (frame == nullptr || FDckffld(frame, table->tb_name) == 0) {
            ZRsetferr(1);
            return 0;
        }
    }
    table->tb_state = TB_STATE_UNLOAD;
    // Values typed on the screen go back to the data-set rows first, so the loop hands out what
    // the display shows.
    TBROW *row = set->ds_top;
    for (int32_t at = 0; at < table->tb_rows_shown && row != nullptr; ++at, row = row->rw_next)
        ZRretrow(table, at, row);
    ZRcurtbl = table;
    return 1;
}

}  // namespace

namespace frs::tb {

// The null test is needed because unload.table is null between loops and would equal a null
// argument.
bool unloading(const TBSTRUCT *table) { return table != nullptr && unload.table == table; }

}  // namespace frs::tb

extern "C" {

int ZRtbact(const char *form, const char *table, int load)
{
    TBSTRUCT *found = ZRtstart(table, form);
    if (found == nullptr)
        return 0;
    if (load == 0 && unload.table != nullptr) {
        frs::report(E_TB_NESTED_UNLOAD, found->tb_name);
        // Records the refusal, so that a ZRtunend call following it doesn't end the loop already
        // running.
        ZRnesterr();
        return 0;
    }
    if (found->tb_dataset == nullptr) {
        frs::report(E_TB_NO_DATA_SET, found->tb_name);
        return 0;
    }
    return load != 0 ? start_load(found) : start_unload(found);
}

// Called once for each pass: 1 means a row is ready in ds_current, 0 that the loop is over. Two
// live rows and one deleted give record numbers 1, 2 and -3, then 0.
int ZRtunload(void)
{
    ZRsetferr(0);
    if (unload.table == nullptr) {
        if (ZRcurtbl == nullptr)
            return bug(T_TB_NO_UNLOAD_TABLE);
        if (ZRcurtbl->tb_state != TB_STATE_UNLOAD)
            return bug(T_TB_NOT_UNLOADING);
        unload.table = ZRcurtbl;
        unload.next = ZRcurtbl->tb_dataset->ds_first;
        unload.record = 0;
    }
    TBSTRUCT *table = unload.table;
    TBDATASET *set = table->tb_dataset;
    set->ds_current = unload.next;
    // The end of the live list leads to the deleted list once; deleted_phase tells the second end
    // from the first. With no live rows the deleted ones come at once.
    if (set->ds_current == nullptr) {
        if (unload.deleted_phase != 0) {
            ZRtunend();
            return 0;
        }
        set->ds_current = set->ds_deleted;
        if (set->ds_current == nullptr) {
            ZRtunend();
            return 0;
        }
        unload.deleted_phase = 1;
        unload.record = -3;
    }
    // The successor is noted before the body runs, so the loop keeps its place if the body changes
    // ds_current.
    unload.next = set->ds_current->rw_next;
    if (unload.deleted_phase == 0)
        ++unload.record;
    // Set again for each row, because statements in the body may have selected another table or
    // changed the state.
    table->tb_state = TB_STATE_UNLOAD;
    ZRcurtbl = table;
    return 1;
}

int ZRtunend(void)
{
    if (unload.nested_error != 0) {
        unload.nested_error = 0;
        return 1;
    }
    unload = Unload{};
    return 1;
}

void ZRnesterr(void) { unload.nested_error = 1; }

TBSTRUCT *ZRunldstate(void) { return unload.table; }

int32_t ZRrec_num(void) { return unload.record; }

int ZRtfill(void)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr || table->tb_dataset == nullptr)
        return 0;
    ZRds_init(table->tb_dataset);
    // These two modes take input, so the table gets a placeholder row to type into.
    if (frs::tb::fill_or_query(table))
        ZRscr_fake(table, table->tb_dataset);
    return 1;
}

int ZRtdata(void)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    if (table_data.running == 0) {
        TBSTRUCT *table = frs::tb::current_field_table(ZRstkfrm->rf_frame);
        if (table == nullptr) {
            table_data.saved_column = 0;
            return 0;
        }
        table_data = TableData{table, 1, table->tb_descriptor->tfcurcol};
        table->tb_descriptor->tfcurcol = 0;
        return 1;
    }
    if (table_data.table == nullptr) {
        bug(T_TB_NO_TABLEDATA);
        ZRtdatend();
        return 0;
    }
    TABLEFLD *descriptor = table_data.table->tb_descriptor;
    // The first call gave column 0, so with 3 columns the calls return 1 for columns 0, 1 and 2;
    // the fourth restores the cursor's column and returns 0.
    if (++descriptor->tfcurcol < descriptor->tfcols)
        return 1;
    ZRtdatend();
    return 0;
}

int ZRtdatend(void)
{
    // May be called with no loop running: the null table skips the restore.
    if (table_data.table != nullptr)
        table_data.table->tb_descriptor->tfcurcol = table_data.saved_column;
    table_data = TableData{};
    return 1;
}

void ZRtbug(const char *text)
{
    char message[kBugTextSize];
    ZRUGfmt(message, sizeof message, ERget(E_TB_BUG_FRAME), 1, text != nullptr ? text : "");
    ZRerrdisp(message);
}

}  // extern "C"
