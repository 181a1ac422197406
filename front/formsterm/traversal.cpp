// Traversal between fields: every cursor command that may take the cursor
// out of the current field or cell. The next field follows the form's
// field order with wrap-around, skipping what may not be entered; a table
// field is crossed column by column and row by row; the arrow keys may go
// to the nearest field above or below. The checks here also decide
// whether a field may be entered by a goto and whether it must be browsed.
#include <cstdlib>

#include "fe_screen.h"
#include "fe_workstation.h"
#include "traversal.h"

namespace {

// The traversal commands.
constexpr int32_t kLeft = -2;
constexpr int32_t kRight = -3;
constexpr int32_t kUpLine = -4;
constexpr int32_t kDownLine = -5;
constexpr int32_t kNextField = -29;
constexpr int32_t kPreviousField = -30;
constexpr int32_t kClearRest = -37;
constexpr int32_t kNewRow = -41;
constexpr int32_t kSkipField = -46;
constexpr int32_t kNextItem = -51;
constexpr int32_t kLocatorPick = -53;

// What FTmove answers besides codes.
constexpr int32_t kMustBrowse = -39;
// FTmove also answers this when there is no form or the form has no fields.
constexpr int32_t kNoWindow = -40;

// TDmvcrsr's directions.
constexpr int32_t kCursorUp = 1;
constexpr int32_t kCursorDown = 2;
constexpr int32_t kCursorLeft = 3;
constexpr int32_t kCursorRight = 4;

// True when at least one of the bits is set, not only when they all are, so callers can pass a
// union of flags that each rule a field out.
bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

using formsterm::entry_of;
using formsterm::table_of;

// Display modes 2 and 3 open query-only simple fields to the cursor. Columns of a table field go
// by the table's own flags instead, see enterable_column.
bool query_allowed(int32_t mode) { return mode == 2 || mode == 3; }

// A table field that may take the cursor at all.
bool candidate_table(const TABLEFLD *table)
{
    return table->tfcols > 0 && table->tfrows > 0 && !has(table->tfhdr.fldflags, FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN);
}

// A field the next- and previous-field search may land on; a table field
// found gets its first enterable column.
bool candidate(FRAME *form, int32_t fieldno, int32_t mode)
{
    // Has a side effect: a table field that qualifies has its current column moved here. Since
    // search stops at the first candidate, only the table it lands on is changed; a rejected one
    // keeps its column.
    FIELD *entry = entry_of(form, fieldno);
    if (entry == nullptr)
        return false;
    if (entry->fltag == FD_TABLE) {
        TABLEFLD *table = entry->fld_var.fltblfld;
        if (!candidate_table(table))
            return false;
        table->tfcurcol = formsterm::first_enterable_column(table);
        return true;
    }
    return formsterm::enterable_field(FTgethdr(entry), mode);
}

// The next field from `start` in `direction` (+1 or -1) that is a
// candidate, wrapping; the starting field itself when none is.
int32_t search(FRAME *form, int32_t start, int32_t direction, int32_t mode)
{
    const int32_t count = form->frfldno;
    for (int32_t step = 0; step < count; ++step) {
        // The second remainder is needed because % keeps the sign of a negative number. With 3
        // fields, start 0 and direction -1, step 1 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the
        // last field.
        const int32_t at = ((start + direction * step) % count + count) % count;
        if (candidate(form, at, mode))
            return at;
    }
    // Callers pass a start already one step or more past the field being left, so with nothing
    // enterable the cursor still moves on and FTmove has the new field browsed.
    return start;
}

// The enterable column after (direction +1) or before (-1) the current
// one, or -1.
int32_t next_column(const TABLEFLD *table, int32_t direction)
{
    // Searches the current row only and does not wrap; -1 tells the caller to leave the row or the
    // table.
    for (int32_t column = table->tfcurcol + direction; column >= 0 && column < table->tfcols; column += direction)
        if (formsterm::enterable_column(table, column))
            return column;
    return -1;
}

int32_t right_to_left(FIELD *entry)
{
    const FLDHEAD *header = FTgethdr(entry);
    return header != nullptr && has(header->fldflags, FD_FLD_RIGHT_TO_LEFT) ? 1 : 0;
}

// Where the cursor stands in a field: the data line of the field (for a
// table field its current cell's) and its column, in form coordinates.
struct FormPoint {
    int32_t line;
    int32_t column;
};

FormPoint data_origin(FIELD *entry)
{
    // FTgethdr gives a table field's current column, not the table, so the answer depends on
    // tfcurcol. If a part is missing the point stays at 0, 0.
    const FLDHEAD *header = FTgethdr(entry);
    const FLDTYPEINFO *type = FTgettype(entry);
    const FLDVALUE *value = FTgetval(entry);
    FormPoint point{0, 0};
    if (header == nullptr || type == nullptr || value == nullptr)
        return point;
    if (entry->fltag == FD_TABLE) {
        const FLDHEAD &table = entry->fld_var.fltblfld->tfhdr;
        point.line = table.flposy + value->fldatay;
        // A column's position counts from the table's left edge, so the table's own position is
        // added to reach form coordinates.
        point.column = table.flposx + header->flposx + type->fldatax;
    } else {
        point.line = header->flposy + value->fldatay;
        point.column = header->flposx + type->fldatax;
    }
    return point;
}

}  // namespace

namespace formsterm {

FIELD *entry_of(FRAME *form, int32_t fieldno)
{
    // Takes unchecked numbers, such as a field number from an event: one out of range gives null
    // instead of a read past frfld.
    if (form == nullptr || fieldno < 0 || fieldno >= form->frfldno)
        return nullptr;
    return form->frfld[fieldno];
}

TABLEFLD *table_of(FRAME *form, int32_t fieldno)
{
    FIELD *entry = entry_of(form, fieldno);
    return entry != nullptr && entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
}

bool enterable_column(const TABLEFLD *table, int32_t column)
{
    if (column < 0 || column >= table->tfcols)
        return false;
    const FLDHEAD &own = table->tfflds[column]->flhdr;
    if (has(own.fldflags, FD_COL_DISPLAY_ONLY | FD_FLD_INVISIBLE) || has(own.fld2flags, FD_FLD2_DISPLAY_ONLY))
        return false;
    // A query-only column opens by the table's query or fill mode; the form's display mode plays
    // no part.
    return !has(own.fldflags, FD_FLD_QUERY_ONLY) || has(table->tfhdr.fldflags, FD_TBL_QUERY | FD_TBL_FILL);
}

bool enterable_field(const FLDHEAD *header, int32_t mode)
{
    if (header == nullptr || has(header->fldflags, FD_FLD_INVISIBLE) || has(header->fld2flags, FD_FLD2_DISPLAY_ONLY))
        return false;
    return !has(header->fldflags, FD_FLD_QUERY_ONLY) || query_allowed(mode);
}

int32_t first_enterable_column(const TABLEFLD *table)
{
    // Falls back in two stages so that a browsed table also has a column for the cursor: first an
    // enterable column, then one merely visible, then 0. With column 0 invisible and column 1
    // display-only the answer is 1.
    for (int32_t column = 0; column < table->tfcols; ++column)
        if (enterable_column(table, column))
            return column;
    for (int32_t column = 0; column < table->tfcols; ++column)
        if (!has(table->tfflds[column]->flhdr.fldflags, FD_FLD_INVISIBLE))
            return column;
    return 0;
}

}  // namespace formsterm

extern "C" {

int32_t FTforcebrowse(FRAME *form, int32_t fieldno)
{
    FIELD *entry = entry_of(form, fieldno);
    if (entry == nullptr)
        return 0;
    // Answers for the field as it stands, and for a table field's current column, so tfcurrow and
    // tfcurcol must be set before the call. An unknown field gives 0.
    if (entry->fltag != FD_TABLE) {
        const FLDHEAD *header = FTgethdr(entry);
        if (header == nullptr)
            return 0;
        if (has(header->fld2flags, FD_FLD2_DISPLAY_ONLY))
            return 1;
        return has(header->fldflags, FD_FLD_QUERY_ONLY) && !query_allowed(FTcurdisp()) ? 1 : 0;
    }
    const TABLEFLD *table = entry->fld_var.fltblfld;
    if (has(table->tfhdr.fldflags, FD_TBL_READ))
        return 1;
    // Guards the index into tfflds below.
    if (table->tfcurcol < 0 || table->tfcurcol >= table->tfcols)
        return 0;
    const FLDHEAD &own = table->tfflds[table->tfcurcol]->flhdr;
    if (has(own.fld2flags, FD_FLD2_DISPLAY_ONLY) || has(own.fldflags, FD_COL_DISPLAY_ONLY))
        return 1;
    // Must come after the display-only checks: query and fill mode lift the query-only limit but
    // not display-only.
    if (has(table->tfhdr.fldflags, FD_TBL_QUERY | FD_TBL_FILL))
        return 0;
    return has(own.fldflags, FD_FLD_QUERY_ONLY) ? 1 : 0;
}

int32_t ZRFTxgcGotoChk(FRAME *form, FRS_EVCB *event)
{
    FIELD *entry = entry_of(form, event->field);
    if (entry == nullptr)
        return 0;
    if (entry->fltag != FD_TABLE)
        return formsterm::enterable_field(FTgethdr(entry), FTcurdisp()) ? 1 : 0;
    TABLEFLD *table = entry->fld_var.fltblfld;
    if (!candidate_table(table))
        return 0;
    const int32_t row = event->row;
    const int32_t column = event->column;
    if (has(form->frmflags, FD_FRM_RANGES) && row > table->tfrows)
        return 0;
    // Rows past the last used one are refused even if displayed: with tflastrow 1, row 2 of a
    // four-row table gives 0.
    if (row > table->tflastrow || row < 0 || row >= table->tfrows || column < 0 || column >= table->tfcols)
        return 0;
    // next_column searches from tfcurcol, so the target cell is made current for the check and the
    // old one put back. A return added in between would leave the table on the wrong cell.
    const int32_t kept_row = table->tfcurrow;
    const int32_t kept_column = table->tfcurcol;
    table->tfcurrow = row;
    table->tfcurcol = column;
    int32_t allowed = formsterm::enterable_column(table, column) ? 1 : 0;
    if (allowed == 0) {
        // A column that is not enterable is still allowed if it is the first without the
        // display-only flag and no enterable one follows. If column 0 is display-only and column
        // 1, the last, is query-only in a table outside query and fill mode, first is 1 and a goto
        // to column 1 passes.
        int32_t first = 0;
        while (first < table->tfcols && has(table->tfflds[first]->flhdr.fldflags, FD_COL_DISPLAY_ONLY))
            ++first;
        allowed = column == first && next_column(table, 1) < 0 ? 1 : 0;
    }
    table->tfcurrow = kept_row;
    table->tfcurcol = kept_column;
    return allowed;
}

int32_t ZRFTfabFldAboveBelow(FRAME *form, FIELD *entry, int32_t column, int32_t row, int32_t direction)
{
    // Besides rejecting bad input, this keeps the loop finite: with direction 0 the line would
    // never change.
    if (form == nullptr || entry == nullptr || (direction != 1 && direction != -1))
        return -1;
    const FormPoint origin = data_origin(entry);
    const int32_t cursor_column = origin.column + column;
    const int32_t mode = FTcurdisp();
    for (int32_t line = origin.line + row + direction; line > 0 && line < form->frmaxy; line += direction) {
        int32_t best = -1;
        int32_t best_distance = 0;
        for (int32_t at = 0; at < form->frfldno; ++at) {
            FIELD *other = form->frfld[at];
            if (other == nullptr)
                continue;
            // The table's own header is needed here, because a column's position counts from the
            // table and would not compare with form lines.
            const FLDHEAD *header = other->fltag == FD_TABLE ? &other->fld_var.fltblfld->tfhdr : FTgethdr(other);
            if (header == nullptr || header->flposy != line)
                continue;
            if (other->fltag == FD_TABLE) {
                if (has(header->fldflags, FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN))
                    continue;
            } else if (!formsterm::enterable_field(header, mode)) {
                continue;
            }
            const int32_t left = header->flposx;
            const int32_t right = header->flposx + header->flmaxx;
            // A field spanning the cursor's column, both ends included, ends the search of this
            // line at once.
            if (cursor_column >= left && cursor_column <= right) {
                best = at;
                break;
            }
            const int32_t distance = cursor_column < left ? left - cursor_column : cursor_column - right;
            // Strictly less, so on a tie the earlier field in form order stays. With the cursor at
            // column 10 and fields starting at 40 and 20, the distances are 30 and 10 and the
            // second wins.
            if (best < 0 || distance < best_distance) {
                best = at;
                best_distance = distance;
            }
        }
        if (best >= 0) {
            if (TABLEFLD *table = table_of(form, best))
                table->tfcurcol = formsterm::first_enterable_column(table);
            return best;
        }
    }
    return -1;
}

// Works in two stages: the switch picks the new field or cell, then the landing puts the cursor
// into its window. Cases that break go on to the landing; those that return leave window and
// frcurfld alone. The answer is 0, kMustBrowse, kNoWindow, a row routine's code or an entry
// activation.
int32_t FTmove(int32_t command, FRAME *form, int32_t *fieldno, TDWINDOW **window, int32_t n, FRS_EVCB *event)
{
    const int32_t count = form != nullptr ? form->frfldno : 0;
    if (count < 1)
        return kNoWindow;
    if (*fieldno < 0 || *fieldno >= count)
        *fieldno = 0;
    const int32_t mode = FTcurdisp();
    const int32_t old_field = *fieldno;
    FTfldno = old_field;
    TABLEFLD *table = table_of(form, old_field);
    // Kept before anything moves: the landing compares against this cell, and a scroll code
    // records it.
    const int32_t old_row = table != nullptr ? table->tfcurrow : 0;
    const int32_t old_column = table != nullptr ? table->tfcurcol : 0;
    FIELD *entry = form->frfld[old_field];

    // From a table's last enterable column this goes on to the next row, where next field would
    // leave the table. Elsewhere the two are the same.
    if (command == kNextItem)
        command = table != nullptr && next_column(table, 1) < 0 ? kClearRest : kNextField;

    int32_t code = 0;
    bool table_moved = false;   // a row routine ran; its code, if any, is returned
    switch (command) {
    case kLocatorPick: {
        const int32_t target = event->field;
        if (target < 0 || target >= count)
            break;
        // Leaving a table field for another field puts it back to its first cell, as next and
        // previous field do.
        if (table != nullptr && target != old_field)
            table->tfcurrow = table->tfcurcol = 0;
        *fieldno = target;
        if (TABLEFLD *picked = table_of(form, target)) {
            // Row and column are checked separately; one out of range leaves that part of the
            // position as it was.
            if (event->row >= 0 && event->row < picked->tfrows)
                picked->tfcurrow = event->row;
            if (event->column >= 0 && event->column < picked->tfcols)
                picked->tfcurcol = event->column;
        }
        break;
    }
    case kSkipField:
        ZRQWdsmDoSkipMove(form, fieldno, mode, FTrowtrv, FTvalfld);
        // The number is used as an index into frfld below, so one out of range falls back to the
        // field left.
        if (*fieldno < 0 || *fieldno >= count)
            *fieldno = old_field;
        break;
    case kNewRow:
        if (table != nullptr && has(table->tfhdr.fldflags, FD_TBL_READ)) {
            table->tfcurcol = 0;
            code = FTdownrow(table, n);
            table_moved = true;
            break;
        }
        // Put in the last column, FTrightcol goes on to a new row instead of another column. A
        // simple field falls through both cases and acts as next field.
        if (table != nullptr)
            table->tfcurcol = table->tfcols - 1;
        [[fallthrough]];
    case kClearRest:
        if (table != nullptr) {
            code = FTrightcol(table, n);
            table_moved = true;
            break;
        }
        [[fallthrough]];
    case kNextField: {
        if (table != nullptr) {
            const int32_t column = next_column(table, 1);
            if (column >= 0) {
                table->tfcurcol = column;
                break;
            }
            table->tfcurcol = table->tfcurrow = 0;
        }
        // The count moves only the start of the search and includes fields that cannot be entered.
        // From field 2 of 3 with n 2 the search starts at (2 + 2) % 3 = 1.
        const int32_t step = n > 0 ? n : 1;
        *fieldno = search(form, (old_field + step) % count, 1, mode);
        break;
    }
    case kPreviousField: {
        if (table != nullptr) {
            const int32_t column = next_column(table, -1);
            if (column >= 0) {
                table->tfcurcol = column;
                break;
            }
            table->tfcurcol = table->tfcurrow = 0;
        }
        // Reduced first so the difference cannot go below zero: from field 0 of 3 with n 5, step
        // is 2 and the search starts at (0 - 2 + 3) % 3 = 1.
        const int32_t step = (n > 0 ? n : 1) % count;
        *fieldno = search(form, (old_field - step + count) % count, -1, mode);
        break;
    }
    case kDownLine:
    case kUpLine: {
        const bool down = command == kDownLine;
        TDWINDOW *here = *window;
        if (here == nullptr)
            break;
        // Only at the window's edge may the arrow leave; a one-line field is at both edges at
        // once.
        const bool at_edge = down ? here->cursor_row >= here->lines - 1 : here->cursor_row <= 0;
        if (table != nullptr && at_edge) {
            code = down ? FTdownrow(table, n) : FTuprow(table, n);
            table_moved = true;
            break;
        }
        if (table == nullptr && at_edge && ZRFTglcb != nullptr && has(ZRFTglcb->options, FRS_GL_ARROWS_LEAVE)) {
            const int32_t found =
                ZRFTfabFldAboveBelow(form, entry, here->cursor_column, here->cursor_row, down ? 1 : -1);
            // Returns without landing, which would move the cursor to the start of the field.
            if (found < 0)
                return 0;
            *fieldno = found;
            break;
        }
        TDmvcrsr(down ? kCursorDown : kCursorUp, here, n, right_to_left(entry));
        TDrefresh(here);
        return 0;
    }
    case kRight:
    case kLeft:
        if (*window != nullptr) {
            TDmvcrsr(command == kRight ? kCursorRight : kCursorLeft, *window, n, right_to_left(entry));
            TDrefresh(*window);
        }
        return 0;
    default:
        break;
    }

    // A nonzero code goes straight to the caller with no landing. If the cell changed, the one
    // left is recorded: down from row 1 with tflastrow 1 returns -32 with entry_row 1 and tfcurrow
    // already 2.
    if (table_moved && code != 0) {
        if (table->tfcurrow != old_row || table->tfcurcol != old_column) {
            if (auto *extension = static_cast<FRRES2 *>(form->frres2)) {
                extension->entry_row = old_row;
                extension->entry_column = old_column;
                extension->keep_entry = 1;
            }
        }
        return code;
    }

    // Landing: the cursor into the new field's (or cell's) window.
    const bool field_changed = *fieldno != old_field;
    if (field_changed)
        FTrcrtrk(form, old_field);
    FTscrtrk(form, *fieldno);
    // The field chosen keeps the cursor even when it is only browsed.
    FIELD *now = form->frfld[*fieldno];
    TDWINDOW *landed = now != nullptr && FTwin != nullptr ? FTfindwin(now, FTwin, ZRFTdatwin) : nullptr;
    *window = landed;
    // On this return fieldno already names the new field and window is null, while FTfldno and
    // frcurfld still hold the old values.
    if (landed == nullptr)
        return kNoWindow;
    FTfldno = *fieldno;
    ZRFTsiiSetItemInfo(landed->begin_column, landed->begin_row, landed->columns, landed->lines);
    // A right-to-left field starts at its right end: column 9 in a window of 10.
    TDmove(landed, 0, right_to_left(now) != 0 ? landed->columns - 1 : 0);
    TDrefresh(landed);
    form->frcurfld = *fieldno;

    TABLEFLD *now_table = table_of(form, *fieldno);
    // Counts only moves inside one table; a move between fields is covered by field_changed. A
    // locator pick on the current cell sets neither, so it triggers no activation.
    const bool cell_changed = now_table != nullptr && now_table == table &&
                              (now_table->tfcurrow != old_row || now_table->tfcurcol != old_column);
    const FLDHEAD *header = FTgethdr(now);
    if (ZRFTavcb != nullptr && ZRFTavcb->av_switch[FRS_AV_ACTIVATE_BEFORE] != 0 && header != nullptr &&
        header->flentact != 0 && (field_changed || cell_changed)) {
        // The activation takes precedence over kMustBrowse, so a browsed field with one does not
        // report -39. The flag is only set here, never cleared.
        event->entry_activation = 1;
        return header->flentact;
    }
    return FTforcebrowse(form, *fieldno) != 0 ? kMustBrowse : 0;
}

}  // extern "C"
