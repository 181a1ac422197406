// The form layer's side of a table field's rows: resetting the table,
// moving the cursor between rows and columns with the validation each move
// implies, the scroll state through which a move asks the forms statements
// to scroll the data set, shifting display rows when they do, and clearing
// a row or a cell. The form layer sees only the display rows.
#include <algorithm>
#include <cstring>

#include "fe_forms.h"
#include "forms/field_parts.h"
#include "forms/validation/validation_shared.h"

namespace {

// The next FDclrrow also clears derived columns.
int32_t no_derive_clear = 0;
// FDclrrow keeps the text of columns with an edit mask.
int32_t clear_row_option = 0;

// What stays with a display row when rows shift.
constexpr int32_t kStaysWithRow = FD_CELL_HIGHLIGHT | FD_CELL_SET2;

// The choice depends on the table field's own mode at the moment of the call, so the moves below
// ask for it afresh and hand the result to their row, column and table walks.
FD_FIELD_CALLBACK validator_of(const TABLEFLD *table)
{
    return fdv::in_query_mode(table) ? FDqrydata : FDgetdata;
}

// The down or up code with its scroll state, or the cursor parked on
// `row` when the table field has no such code.
int32_t ask_to_scroll(TABLEFLD *table, int32_t code, int32_t state, int32_t row)
{
    // Code 0 stands for no statement to run. The state is then left alone, so a later FDfixstate
    // finds no scroll to finish.
    if (code != 0) {
        table->tfstate = state;
        return code;
    }
    table->tfcurrow = row;
    return 0;
}

// Ends a pending scroll or fill. The 0 is what FDfixstate hands on, telling its caller that no
// further code is due.
int32_t settle(FRAME *frame, int32_t index, TABLEFLD *table)
{
    FTmarkfield(frame, index, 1, 1, -1, -1);
    table->tfstate = FD_TBL_IDLE;
    return 0;
}

// Shifts display rows: each row from `from` towards `to` takes the next
// one's values, text and attributes of set 1.
void shift(TABLEFLD *table, int32_t from, int32_t to, int32_t step)
{
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    const bool query = fdv::in_query_mode(table);
    if (query)
        FDqrytest(0);
    // The walk runs towards the source, so a row is read before it is overwritten. From 0 to 3
    // with step 1, rows 0, 1 and 2 take the contents of 1, 2 and 3, and row 3 keeps its own.
    for (int32_t c = 0; c < table->tfcols; ++c)
        for (int32_t r = from; step > 0 ? r < to : r > to; r += step) {
            FLDVALUE *target = fd::cell_value(table, r, c);
            const FLDVALUE *source = fd::cell_value(table, r + step, c);
            int32_t *flags = fd::cell_flags(table, r, c);
            // The break leaves only this column's walk. The next column is still shifted and the
            // closing FDqrytest(1) is still reached.
            if (target == nullptr || source == nullptr)
                break;
            const int32_t old_flags = *flags;
            // The masks split the word: highlight and set 2 come from the target's old flags, and
            // the rest, validity bits included, comes from the source, since it describes the
            // value being copied.
            const int32_t new_flags = (*fd::cell_flags(table, r + step, c) & ~kStaysWithRow) |
                                      (old_flags & kStaysWithRow);
            *flags = new_flags;
            // The exclusive or leaves a set 1 bit on only where old and new differ, so FTsetda is
            // called only for a real change in that set.
            if (((old_flags ^ new_flags) & FD_CELL_SET1) != 0)
                FTsetda(frame, index, 1, 1, c, r, 0);
            // The shorter of the two lengths bounds the copy, so neither buffer is overrun. A cell
            // without data on either side is passed over.
            if (target->fldata != nullptr && source->fldata != nullptr)
                std::memcpy(target->fldata->db_data, source->fldata->db_data,
                            static_cast<std::size_t>(std::min(source->fldata->db_length, target->fldata->db_length)));
            if (target->fldisp != nullptr && source->fldisp != nullptr)
                std::memcpy(target->fldisp->db_data, source->fldisp->db_data,
                            static_cast<std::size_t>(std::min(source->fldisp->db_length, target->fldisp->db_length)));
            FTfldupd(frame, index, 1, 1, c, r);
        }
    if (query)
        FDqrytest(1);
}

// Re-derives what depends on a column's cell, the form layer's messages
// hidden.
void rederive(FRAME *frame, int32_t index, int32_t colno)
{
    fd::HiddenErrors hidden;
    ZRFDsdvSetDeriveVal(frame, FDfldofmd(frame, index, 1), colno);
}

}  // namespace

extern "C" {

// Starts the table field afresh with the codes the moves will return, where 0 means no such code.
// The result is 1 in every case.
int32_t FDtblput(TABLEFLD *table, int32_t modes, int32_t down, int32_t up, int32_t third, int32_t fill)
{
    FDtbltrv(table, FDclr, FD_ROWS_ALL);
    FDstbltrv(table, FDdat, FD_ROWS_ALL);
    FDtbltrv(table, ZRFDccb, FD_ROWS_ALL);
    // Both sides are masked, so the old mode bits go, the other header flags survive, and stray
    // bits in `modes` cannot reach them.
    table->tfhdr.fldflags = (table->tfhdr.fldflags & ~FD_TBL_MODES) | (modes & FD_TBL_MODES);
    table->tfdowncode = down;
    table->tfupcode = up;
    table->tfthirdcode = third;
    table->tffillcode = fill;
    // The first FDfixstate after this either starts the fill or settles the table field, depending
    // on whether a fill code was given.
    table->tfstate = FD_TBL_JUST_RESET;
    table->tflastcmd = 0;
    table->tflastrow = 0;
    table->tfcurcol = 0;
    table->tfcurrow = 0;
    return 1;
}

// Called again after each code has been acted on, it returns the next code due, or 0 once the
// table field is idle. How far tfcurrow lies outside the rows serves as the count of scrolls still
// owed.
int32_t FDfixstate(FRAME *frame, int32_t index)
{
    FIELD *entry = FDfldofmd(frame, index, 1);
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return 0;
    TABLEFLD *table = entry->fld_var.fltblfld;
    switch (table->tfstate) {
    case FD_TBL_DOWN_PENDING:
        // With tflastrow 4 and a move to row 7, FDdownrow returned the first code. Two calls here
        // return it again at 6 and 5, and the third reaches 4 and settles: three scrolls for three
        // rows.
        if (--table->tfcurrow > table->tflastrow)
            return table->tfdowncode;
        // The last used row may have changed between calls, so a cursor that has dropped below it
        // is put back on it.
        if (table->tfcurrow < table->tflastrow)
            table->tfcurrow = table->tflastrow;
        return settle(frame, index, table);
    case FD_TBL_UP_PENDING:
        // The mirror of the case above: a move to row -2 gives one code from FDuprow, one here at
        // -1, and settles at 0.
        if (++table->tfcurrow < 0)
            return table->tfupcode;
        if (table->tfcurrow > 0)
            table->tfcurrow = 0;
        return settle(frame, index, table);
    case FD_TBL_FILLING:
        // The code for row 0 was returned when the fill began, so this case covers rows 1 to
        // tfrows - 1.
        if (++table->tfcurrow < table->tfrows)
            return table->tffillcode;
        table->tfcurrow = 0;
        return settle(frame, index, table);
    case FD_TBL_JUST_RESET:
        if (table->tffillcode != 0) {
            table->tfstate = FD_TBL_FILLING;
            table->tfcurrow = 0;
            return table->tffillcode;
        }
        return settle(frame, index, table);
    default:
        return 0;
    }
}

// Returns the scroll code, or 0 both when validation refuses the move and when the target row is
// already on display. Callers cannot tell these apart from the result.
int32_t FDdownrow(TABLEFLD *table, int32_t count)
{
    const FD_FIELD_CALLBACK validate = validator_of(table);
    // The row being left is checked before the cursor changes, so a refusal here adds nothing to
    // tfcurrow.
    if (FDrowtrv(table, table->tfcurrow, validate) == 0)
        return 0;
    table->tfcurrow += count;
    if (table->tfcurrow <= table->tflastrow)
        return 0;
    // Scrolling concerns the whole display, so every used row has to pass, not just the one being
    // left.
    if (FDtbltrv(table, validate, FD_ROWS_USED) == 0)
        return 0;
    return ask_to_scroll(table, table->tfdowncode, FD_TBL_DOWN_PENDING, table->tfrows - 1);
}

int32_t FDuprow(TABLEFLD *table, int32_t count)
{
    const FD_FIELD_CALLBACK validate = validator_of(table);
    if (FDrowtrv(table, table->tfcurrow, validate) == 0)
        return 0;
    table->tfcurrow -= count;
    // Row 0 is the top display row. A negative row is kept on purpose, because FDfixstate counts
    // it back up to 0.
    if (table->tfcurrow >= 0)
        return 0;
    if (FDtbltrv(table, validate, FD_ROWS_USED) == 0)
        return 0;
    return ask_to_scroll(table, table->tfupcode, FD_TBL_UP_PENDING, 0);
}

int32_t FDrightcol(TABLEFLD *table, int32_t count)
{
    const FD_FIELD_CALLBACK validate = validator_of(table);
    // A nonzero FDvalvzk skips this check and also the scroll request further down. Only the cell
    // being left is validated, not its row.
    if (FDvalvzk == 0 && FDcoltrv(table, table->tfcurrow, fd::column_at(table, table->tfcurcol), validate) == 0)
        return 0;
    // With a single column, moving right means moving down, and this is the only branch that uses
    // `count`.
    if (table->tfcols == 1) {
        table->tfcurrow += count;
    } else {
        const int32_t start = table->tfcurcol;
        int32_t c = start;
        const auto enterable = [table](int32_t at) {
            const TFCOLUMN *column = fd::column_at(table, at);
            return column != nullptr && fdv::column_enterable(table, column);
        };
        // Passing the last column wraps to column 0 of the next row. The walk also stops on coming
        // back to `start`, so it ends even when no column can be entered.
        do {
            if (++c >= table->tfcols) {
                c = 0;
                ++table->tfcurrow;
            }
        } while (c != start && !enterable(c));
        // Back at `start`, that column is kept if it can be entered, which puts the cursor on the
        // same column one row down. Otherwise column 0 is taken.
        table->tfcurcol = c == start && !enterable(c) ? 0 : c;
    }
    if (FDvalvzk != 0 || table->tfcurrow <= table->tflastrow)
        return 0;
    if (FDtbltrv(table, validate, FD_ROWS_USED) == 0)
        return 0;
    return ask_to_scroll(table, table->tfdowncode, FD_TBL_DOWN_PENDING, table->tfrows - 1);
}

// Gives up the last used row and pulls the cursor back if it stood there. Row 0 is the lowest
// value, and the result is 1 even when nothing changed.
int32_t FDlastrow(TABLEFLD *table)
{
    if (table->tflastrow > 0) {
        --table->tflastrow;
        if (table->tfcurrow > table->tflastrow)
            table->tfcurrow = table->tflastrow;
    }
    return 1;
}

int32_t FDcopytab(TABLEFLD *table, int32_t from, int32_t to)
{
    // Special row numbers are resolved first, so the range check below sees plain display rows.
    from = FDchgtbrow(table, from);
    to = FDchgtbrow(table, to);
    if (from < 0 || to < 0 || from >= table->tfrows || to >= table->tfrows)
        return 0;
    FDcopyup(table, from, to);
    return 1;
}

// The direction follows the arguments, and equal rows shift nothing.
void FDcopyup(TABLEFLD *table, int32_t from, int32_t to) { shift(table, from, to, to >= from ? 1 : -1); }

// Shifts only when `from` is greater than `to`: from 3 to 0, rows 3, 2 and 1 take rows 2, 1 and 0.
void FDcopydown(TABLEFLD *table, int32_t from, int32_t to) { shift(table, from, to, -1); }

void FDtblget(TABLEFLD *) {}

void FDcopyrow(TABLEFLD *) {}

int32_t FDclrrow(TABLEFLD *table, int32_t row)
{
    // Read and reset before the first return, so a call refused for its row number uses up the
    // request too.
    const bool also_derived = no_derive_clear != 0;
    no_derive_clear = 0;
    if (FDtblOK(table, &row) == 0)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    ZRFDiaaInvalidAllAggs(frame, table);
    fdv::set_derivation_row(frame, row);
    for (int32_t c = 0; c < table->tfcols; ++c) {
        TFCOLUMN *column = fd::column_at(table, c);
        if ((column->flhdr.fld2flags & FD_FLD2_DERIVED) != 0 && !also_derived)
            continue;
        // Only the text is kept; FDdat and ZRFDccb below still run for the cell.
        const bool keep_text = clear_row_option != 0 && (column->flhdr.fld2flags & FD_FLD2_EDIT_MASK) != 0;
        // The steps run in this order and stop at the first failure, leaving earlier columns
        // already cleared.
        if ((!keep_text && FDclr(frame, index, 1, 1, c, row) == 0) ||
            FDdat(&column->flhdr, &column->fltype, fd::cell_value(table, row, c)) == 0 ||
            ZRFDccb(frame, index, 1, 1, c, row) == 0)
            return 0;
    }
    // A second pass, so that formulas using several columns see all of them cleared. It is skipped
    // when derived columns were cleared as well, since deriving would fill them again.
    if (!also_derived)
        for (int32_t c = 0; c < table->tfcols; ++c) {
            const FLDHEAD &header = fd::column_at(table, c)->flhdr;
            if ((header.fld2flags & FD_FLD2_DERIVED) == 0 && header.fldrv != nullptr)
                rederive(frame, index, c);
        }
    return 1;
}

int32_t FDclrcol(TABLEFLD *table, int32_t row, const char *column)
{
    if (FDtblOK(table, &row) == 0)
        return 0;
    TFCOLUMN *col = fdv::column_named(table, column);
    if (col == nullptr)
        return 0;
    FRAME *frame = nullptr;
    int32_t index = 0;
    fd::frame_of_table(table, &frame, &index);
    // Reports the error yet returns 1, with the cell untouched. A return of 0 is kept for an
    // unknown row or column.
    if ((col->flhdr.fld2flags & FD_FLD2_DERIVED) != 0) {
        ZRFDerror(E_FD2267_DERIVED, 1, col->flhdr.fldname);
        return 1;
    }
    FDcoltrv(table, row, col, FDclr);
    FDscoltrv(table, row, col, FDdat);
    FDcoltrv(table, row, col, ZRFDccb);
    // Without derivation data nothing is computed from this column, so clearing the cell was the
    // whole job.
    if (col->flhdr.fldrv == nullptr)
        return 1;
    if ((table->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE) != 0) {
        // Mode 1 also clears the current bit of aggregates over columns computed from this one.
        ZRFViaInvalidateAgg(&col->flhdr, 1);
        frame->frmflags |= FD_FRM_AGGREGATES;
    }
    fdv::set_derivation_row(frame, row);
    rederive(frame, index, col->flhdr.flseq);
    return 1;
}

// Holds for one FDclrrow only, so each such clear needs its own call before it.
void ZRFDndcNoDeriveClr(void) { no_derive_clear = 1; }

// Unlike the request above, this stays in force until set again. It returns the new value, not the
// previous one.
int32_t ZRFDscoSetCROpt(int32_t value)
{
    clear_row_option = value;
    return value;
}

// While nonzero, FDrightcol neither validates nor asks to scroll.
int32_t FDvzkval(int32_t value)
{
    FDvalvzk = value;
    return value;
}

}  // extern "C"
