// The row statements' selection of a table field and row (scroll, getrow,
// putrow, deleterow, insertrow, clearrow, validrow, purgetable), the scroll
// mode and the scroll statement. The column items and the action that
// follow address the table selected last (ZRcurtbl).
#include "forms_codes.h"
#include "portlayer/er.h"
#include "runtime/table_fields/table_fields.h"

namespace {

// The scroll mode set by ZRtbsmode (and by the display loop).
int32_t scroll_mode_word = TB_SCROLL_NONE;

// The validation flag of a validrow statement.
int32_t validation_word = 1;


void report_row(TBSTRUCT *table, int32_t row) { ZRFDerror(E_TB_BAD_ROW, 2, &row, table->tb_name); }

// Row -2 as the display row the cursor is on (from 1); false after
// E_FD203D when the table field is not the current field.
bool current_row(TBSTRUCT *table, int32_t &row)
{
    // Any other row number passes through untouched, even an impossible one, so callers follow
    // this with in_range.
    if (row != FRS_ROW_CURRENT)
        return true;
    TABLEFLD *descriptor = table->tb_descriptor;
    if (FDactive(ZRfrmio->rf_frame, descriptor) == 0) {
        frs::tb::report_table(E_TB_NOT_CURRENT, table);
        return false;
    }
    // tfcurrow counts from 0 and is held to the rows in use: a cursor at 5 with tflastrow 3 gives
    // row 4. A negative tflastrow ends as row 1, which the caller's range check may still refuse.
    int32_t at = descriptor->tfcurrow;
    if (at > descriptor->tflastrow)
        at = descriptor->tflastrow;
    if (at < 0)
        at = 0;
    row = at + 1;
    return true;
}

// A row between `low` and `high`, else E_FD203E.
bool in_range(TBSTRUCT *table, int32_t row, int32_t low, int32_t high)
{
    if (row >= low && row <= high)
        return true;
    report_row(table, row);
    return false;
}

// The data set's current row becomes the one shown in display row `row`.
void select_dataset_row(TBSTRUCT *table, int32_t row)
{
    TBDATASET *dataset = table->tb_dataset;
    // Row 1 is ds_top itself, so row 3 lies two steps after it. A row outside those shown leaves
    // ds_current where it was.
    if (dataset != nullptr && row >= 1 && row <= table->tb_rows_shown)
        dataset->ds_current = frs::tb::row_after(dataset->ds_top, row - 1);
}

void clear_fake_marks(TBSTRUCT *table, int32_t row)
{
    TABLEFLD *descriptor = table->tb_descriptor;
    // tfflags holds tfcols entries per display row, one row after another; with 4 columns, row 3
    // begins at entry 8. The marks sit on the first cell only.
    descriptor->tfflags[(row - 1) * descriptor->tfcols] &= ~TB_FAKE_MARKS;
}

// A putrow on the row of the unload loop running on this table: 1 when the
// column items are to run.
bool putrow_in_unload(TBSTRUCT *table)
{
    if (ZRrec_num() == -3)
        return false;
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr || table->tb_rows_shown == 0)
        return false;
    table->tb_state = TB_STATE_PUTROW;
    // This value stays when the loop's row is not among the displayed ones; the result is still
    // true, because the row exists in the data set even when it is not on screen.
    table->tb_current = -3;
    int32_t place = 1;
    for (TBROW *row = dataset->ds_top; row != nullptr && place <= table->tb_rows_shown; row = row->rw_next, ++place) {
        if (row == dataset->ds_current) {
            table->tb_current = place;
            clear_fake_marks(table, place);
            break;
        }
    }
    return true;
}

// Whether the table field's values hold (read mode needs no check);
// forms error number 1 when not.
bool field_validates(TBSTRUCT *table)
{
    if (frs::tb::read_mode(table) || FDckffld(ZRfrmio->rf_frame, table->tb_name) != 0)
        return true;
    ZRsetferr(1);
    return false;
}

// True lets the statement go on. The row is a copy, so resolving -2 here does not reach the
// caller. tb_current may already have changed when false comes back, as in a delete or insert
// whose validation fails.
bool select(int32_t code, TBSTRUCT *table, int32_t row)
{
    const bool with_data = table->tb_dataset != nullptr;
    switch (code) {
    case FRS_TBROW_SCROLL:
        // The row is not looked at, so a caller may pass any number; the find command passes -3.
        return table->tb_rows_shown != 0 && field_validates(table);
    case FRS_TBROW_GET:
        if (table->tb_rows_shown == 0) {
            frs::tb::report_table(E_TB_GET_NO_ROW, table);
            return false;
        }
        if (!current_row(table, row) || !in_range(table, row, 1, table->tb_rows_shown))
            return false;
        table->tb_current = row;
        select_dataset_row(table, row);
        return true;
    case FRS_TBROW_PUT:
        // Must come before current_row: inside an unload loop on this table -2 means the row being
        // unloaded, while current_row would take the cursor's row or report that the field is not
        // current.
        if (row == FRS_ROW_CURRENT && ZRunldstate() == table)
            return putrow_in_unload(table);
        if (!current_row(table, row))
            return false;
        if (with_data) {
            if (!in_range(table, row, 1, table->tb_rows_shown))
                return false;
            table->tb_current = row;
            select_dataset_row(table, row);
            clear_fake_marks(table, row);
        } else {
            if (!in_range(table, row, 1, table->tb_window))
                return false;
            table->tb_current = row;
            // Without a data set a put may address a row further down the window, and the count
            // grows to reach it: with 2 rows shown and a window of 5, a put on row 4 makes it 4,
            // so row 3 counts as shown too.
            if (row > table->tb_rows_shown)
                table->tb_rows_shown = row;
        }
        return true;
    case FRS_TBROW_DELETE:
        if (table->tb_rows_shown == 0) {
            frs::tb::report_table(E_TB_DELETE_NO_ROW, table);
            return false;
        }
        if (!current_row(table, row) || !in_range(table, row, 1, table->tb_rows_shown))
            return false;
        table->tb_current = row;
        if (!frs::tb::read_mode(table)) {
            // The row to be deleted is exempt from the check, since its values are going away.
            // FDckrow takes rows from 0, hence the step down. The data set's current row moves
            // only once the others have passed.
            for (int32_t other = 1; other <= table->tb_rows_shown; ++other) {
                if (other != row && FDckrow(table->tb_descriptor, other - 1) == 0) {
                    ZRsetferr(1);
                    return false;
                }
            }
        }
        select_dataset_row(table, row);
        return true;
    case FRS_TBROW_INSERT:
        // Row 0 is accepted for an insert alone; the other statements that check a range start at
        // 1.
        if (!current_row(table, row) || !in_range(table, row, 0, with_data ? table->tb_rows_shown : table->tb_window))
            return false;
        table->tb_current = row;
        return table->tb_rows_shown == 0 || field_validates(table);
    case FRS_TBROW_CLEAR:
    case FRS_TBROW_VALID:
        if (table->tb_rows_shown == 0)
            return false;
        // The limit is the window, not the rows shown: with 3 rows shown in a window of 5, row 5
        // still passes.
        if (!current_row(table, row) || !in_range(table, row, 1, table->tb_window))
            return false;
        table->tb_current = row;
        // The flag starts again at 1, so that a failure left by an earlier statement does not
        // count against this row.
        if (code == FRS_TBROW_VALID)
            ZRtvalval(1);
        return true;
    case FRS_TBROW_PURGE:
        return ZRTBptPurgeTable(table) != 0;
    default:
        return false;
    }
}

// Scrolling past an end in a statement: the window text, then forms
// error 8259.
void past_the_end(int32_t text)
{
    winerr(ERget(text));
    ZRsetferr(TB_SCROLL_END_ERROR);
}

}  // namespace

namespace frs::tb {

int32_t &scroll_mode() { return scroll_mode_word; }

// Through this reference the flag can be set to 0, which ZRtvalval cannot do because it takes 0 as
// a question.
int32_t &validation_flag() { return validation_word; }

}  // namespace frs::tb

extern "C" {

int ZRtbsetio(int code, const char *form, const char *table_name, int row)
{
    TBSTRUCT *table = ZRtstart(table_name, form);
    if (table == nullptr)
        return 0;
    // Set before select, because a putrow in an unload loop replaces it with its own state.
    // ZRtscroll later tells a statement from the display loop by this word.
    table->tb_state = TB_STATE_STATEMENT;
    if (!select(code, table, row))
        return 0;
    // Changed only on success: after a refused selection the table chosen earlier stays the one
    // that ZRtbsmode and ZRtscroll work on.
    ZRcurtbl = table;
    return 1;
}

// Zero asks for the flag; any other value is stored and answered with 1.
int ZRtvalval(int flag)
{
    if (flag == 0)
        return validation_word;
    validation_word = flag;
    return 1;
}

int ZRtbsmode(const char *mode)
{
    TBSTRUCT *table = ZRcurtbl;
    char word[FRS_NAME_SIZE + 1] = "";
    // Only the first letter of the word decides. A null or unusable word gives '\0' and falls to
    // the default case.
    const char letter = mode != nullptr && frs::form_name(mode, word) ? word[0] : '\0';
    TBDATASET *dataset = table != nullptr ? table->tb_dataset : nullptr;
    switch (letter) {
    case 'd':
        scroll_mode_word = TB_SCROLL_DOWN;
        // Scrolling down brings in earlier rows at the top, so the current row is put at the
        // opposite edge, the bottom; "up" mirrors this with the first row.
        if (table != nullptr)
            table->tb_current = table->tb_rows_shown;
        if (dataset != nullptr)
            dataset->ds_current = dataset->ds_bottom;
        return 1;
    case 't':
        scroll_mode_word = TB_SCROLL_TO;
        return 1;
    case 'u':
        scroll_mode_word = TB_SCROLL_UP;
        if (table != nullptr)
            table->tb_current = 1;
        if (dataset != nullptr)
            dataset->ds_current = dataset->ds_top;
        return 1;
    default:
        // The old mode is dropped, so a ZRtscroll that follows on a table with a data set does
        // nothing instead of repeating the previous direction.
        scroll_mode_word = TB_SCROLL_NONE;
        frs::report(E_TB_BAD_SCROLL_MODE, mode != nullptr ? mode : "", table != nullptr ? table->tb_name : "");
        return 0;
    }
}

int ZRtscroll(int in, int record)
{
    TBSTRUCT *table = ZRcurtbl;
    if (table == nullptr)
        return 0;
    // Handled before the data set is looked at; the record number is used in this mode only.
    if (scroll_mode_word == TB_SCROLL_TO)
        return ZRscr_scan(table, record);
    TBDATASET *dataset = table->tb_dataset;
    if (dataset == nullptr)
        return ZRscr_tb(table, scroll_mode_word, in);
    // With a data set the incoming rows are its own, so values supplied by the statement are
    // refused; without one, `in` was handed to ZRscr_tb above.
    if (in != 0) {
        frs::tb::report_table(E_TB_SCROLL_IN, table);
        return 0;
    }
    const bool in_display_loop = table->tb_state == TB_STATE_DISPLAY;
    switch (scroll_mode_word) {
    case TB_SCROLL_UP: {
        // Rows remain below the window while its bottom is not the last row. In an empty data set
        // with both pointers null they compare equal, which counts as the end.
        if (dataset->ds_bottom != dataset->ds_last) {
            ZRscr_ds(table, TB_SCROLL_UP);
            return 1;
        }
        if (!in_display_loop) {
            past_the_end(T_TB_NO_MORE_BELOW);
            return 0;
        }
        FRAME *frame = frs::tb::frame_of(table);
        // Past the last row the display loop can open a new row, but only in fill or query mode;
        // otherwise the scroll ends without a message.
        if ((frame != nullptr && frame->frmode == 4) || !frs::tb::fill_or_query(table))
            return 0;
        ZRscr_fake(table, dataset);
        TABLEFLD *descriptor = table->tb_descriptor;
        if (descriptor->tfcurrow > descriptor->tflastrow)
            descriptor->tfcurrow = descriptor->tflastrow;
        descriptor->tfstate = FD_TBL_IDLE;
        return 1;
    }
    case TB_SCROLL_DOWN:
        if (dataset->ds_top != dataset->ds_first) {
            ZRscr_ds(table, TB_SCROLL_DOWN);
            return 1;
        }
        // No row is added above the first one, so the display loop just gets 0 here, while a
        // statement also gets the message and the error number.
        if (!in_display_loop)
            past_the_end(T_TB_NO_MORE_ABOVE);
        return 0;
    default:
        return 0;
    }
}

}  // extern "C"
