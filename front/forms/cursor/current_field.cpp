// The current field of a form (frcurfld) and, in a table field, its
// current row and column: the first field the cursor can enter when a
// display starts, going to a named field or column, moving as a command
// would, and whether a picked position may take the cursor. A command
// that leaves a table field's rows returns the code the forms statements
// scroll the data set by.
#include <algorithm>
#include <array>
#include <cstring>

#include "fe_fieldedit.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "forms/field_parts.h"
#include "forms/validation/validation_shared.h"
#include "forms_control.h"

namespace {

// Keeps frcurfld and a table field's tfcurrow and tfcurcol in step while the cursor moves.
// FDgotonext turns an event into a command, lets FDmove carry it out and then stores the new
// field. FDtfsgfix tidies the table field being left and finds it through frcurfld, so it has to
// run before frcurfld changes; FDgotofld and FDgotocol keep the same order. A scroll code from
// FDmove waits in pending_scroll, set by FDsetscroll, until FDchkscroll takes it.
constexpr int32_t kNextItem = -51;
constexpr int32_t kNewRow = -41;
constexpr int32_t kRightColumn = -37;
constexpr int32_t kNextField = FRS_EV_NEXT_FIELD;
constexpr int32_t kPreviousField = FRS_EV_PREV_FIELD;
constexpr int32_t kScrollDown = -33;
constexpr int32_t kUpLine = -4;
constexpr int32_t kScrollUp = -32;
constexpr int32_t kDownLine = -5;
constexpr int32_t kBackTab = -38;
// Either flag alone keeps the cursor out of the whole table field.
constexpr int32_t kTableUnentered = FD_TBL_INVISIBLE | FD_TBL_NO_VISIBLE_COLUMN;

// Holds one code for the whole process, not one per frame: a second FDsetscroll before the code is
// taken replaces the first.
int32_t pending_scroll = 0;

TABLEFLD *table_of(FIELD *entry)
{
    return entry != nullptr && entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
}

bool column_enterable(const TABLEFLD *table, int32_t c)
{
    const TFCOLUMN *column = fd::column_at(table, c);
    return column != nullptr && fdv::column_enterable(table, column);
}

bool simple_enterable(const FLDHEAD &header)
{
    if ((header.fldflags & FD_FLD_INVISIBLE) != 0 || (header.fld2flags & FD_FLD2_DISPLAY_ONLY) != 0)
        return false;
    // A query-only field takes the cursor only while FTcurdisp gives 2 or 3.
    const int32_t kind = FTcurdisp();
    return (header.fldflags & FD_FLD_QUERY_ONLY) == 0 || kind == 2 || kind == 3;
}

bool enterable(FIELD *entry)
{
    if (entry == nullptr)
        return false;
    // Only the table field's own flags count here, not its columns, so a table field whose visible
    // columns all refuse the cursor can still be entered. FDstart and ZRFDgcGotoChk then fall back
    // on its first visible column.
    if (TABLEFLD *table = table_of(entry))
        return (table->tfhdr.fldflags & kTableUnentered) == 0;
    return simple_enterable(entry->fld_var.flregfld->flhdr);
}

// The first column that is not invisible, or -1.
int32_t first_visible(const TABLEFLD *table)
{
    for (int32_t c = 0; c < table->tfcols; ++c)
        if ((fd::column_at(table, c)->flhdr.fldflags & FD_FLD_INVISIBLE) == 0)
            return c;
    return -1;
}

bool enterable_after(const TABLEFLD *table, int32_t c)
{
    for (int32_t next = c + 1; next < table->tfcols; ++next)
        if (column_enterable(table, next))
            return true;
    return false;
}

// The next enterable field from `field` on by `step`, cyclically; the
// field itself when the search comes back to it.
int32_t next_enterable(FRAME *frame, int32_t field, int32_t step)
{
    const int32_t count = frame->frfldno;
    if (count <= 0)
        return field;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder: with 5 fields, -1 becomes 4.
    const auto wrap = [count](int32_t at) { return ((at % count) + count) % count; };
    const int32_t start = wrap(field + step);
    int32_t at = start;
    while (!enterable(FDfldofmd(frame, at, 1))) {
        // The full step is taken once, to reach start; from there the search goes on one field at
        // a time in the same direction.
        at = wrap(at + (step < 0 ? -1 : 1));
        // Being back at start ends the search, which would otherwise never stop in a form without
        // an enterable field.
        if (at == start)
            break;
    }
    return at;
}

// Moves over `count` enterable columns of the current row in the
// direction of `step`; false when the row has no more.
bool move_in_row(TABLEFLD *table, int32_t count, int32_t step)
{
    int32_t passed = 0;
    // Columns that cannot be entered are passed over without being counted. From column 0 with
    // count 2, step 1 and column 1 closed, columns 2 and 3 count as first and second, so the
    // cursor lands on 3. When the row runs out, tfcurcol is left as it was.
    for (int32_t c = table->tfcurcol + step; c >= 0 && c < table->tfcols; c += step)
        if (column_enterable(table, c) && ++passed == count) {
            table->tfcurcol = c;
            return true;
        }
    return false;
}

}  // namespace

extern "C" {

int32_t FDstart(FRAME *frame, int32_t *index)
{
    const int32_t count = frame->frfldno;
    // An index outside the form starts the search at field 0.
    const int32_t start = *index >= 0 && *index < count ? *index : 0;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t at = (start + step) % count;
        FIELD *entry = FDfldofmd(frame, at, 1);
        if (!enterable(entry))
            continue;
        if (TABLEFLD *table = table_of(entry)) {
            int32_t chosen = -1;
            for (int32_t k = 0; k < table->tfcols && chosen < 0; ++k) {
                // The search begins at the column already current and wraps round: with 4 columns
                // and tfcurcol 2 it tries 2, 3, 0 and 1.
                const int32_t c = (table->tfcurcol + k) % table->tfcols;
                if (column_enterable(table, c))
                    chosen = c;
            }
            // Without an enterable column the cursor rests on the first visible one; the max turns
            // the -1 for no visible column into 0.
            table->tfcurcol = chosen >= 0 ? chosen : std::max(first_visible(table), 0);
        }
        *index = at;
        // On success only *index is written and frcurfld is left to the caller; the failing path
        // below resets both to 0.
        return at;
    }
    *index = 0;
    frame->frcurfld = 0;
    return -1;
}

// index is the field being gone to, while the table field tidied is the current one. Leaving it
// puts its row and column back to 0; staying in it corrects only a row outside the displayed rows
// and keeps the column.
void FDtfsgfix(FRAME *frame, int32_t index)
{
    TABLEFLD *table = table_of(FDfldofmd(frame, frame->frcurfld, 1));
    if (table == nullptr)
        return;
    if (index != frame->frcurfld) {
        table->tfcurrow = 0;
        table->tfcurcol = 0;
    } else if (table->tfcurrow < 0 || table->tfcurrow >= table->tfrows) {
        table->tfcurrow = 0;
    }
}

int32_t FDgotofld(FRAME *frame, const char *name)
{
    if (frame == nullptr || name == nullptr)
        return 0;
    for (int32_t i = 0; i < frame->frfldno; ++i) {
        FIELD *entry = FDfldofmd(frame, i, 1);
        if (entry == nullptr || std::strcmp(FDGFName(entry), name) != 0)
            continue;
        // Looked up before frcurfld changes, because the highlight to be redrawn belongs to the
        // field being left.
        const TABLEFLD *current = table_of(FDfldofmd(frame, frame->frcurfld, 1));
        if (current != nullptr && (current->tfhdr.fldflags & FD_TBL_HIGHLIGHT) != 0)
            frame->frmflags |= FD_FRM_REBUILD;
        FDtfsgfix(frame, i);
        frame->frcurfld = i;
        frame->frcurnm = FDGFName(entry);
        return 1;
    }
    return 0;
}

int32_t FDgotocol(FRAME *frame, TABLEFLD *table, const char *column)
{
    TFCOLUMN *col = FDfndcol(table, column);
    if (col == nullptr)
        return 0;
    const int32_t index = FDcmptbl(frame, table);
    // The row and column of the table field being left are reset only on a real change of field;
    // within the same table field the current row stays.
    if (index != frame->frcurfld) {
        FDtfsgfix(frame, index);
        frame->frcurfld = index;
    }
    table->tfcurcol = col->flhdr.flseq;
    return 1;
}

int32_t FDgotonext(FRAME *frame, FRS_EVCB *event)
{
    int32_t command = event->event;
    // An event without a movement of its own still moves the cursor: no event or a menu key counts
    // as next field, while the end of the display or a back tab counts as right column.
    if (command == 0 || command == FRS_EV_MENU_KEY)
        command = kNextField;
    else if (command == FRS_EV_END_DISPLAY || command == kBackTab)
        command = kRightColumn;
    const int32_t left = frame->frcurfld;
    int32_t field = left;
    const int32_t deriving = event->deriving;
    // Set only for the duration of the move; the caller's value is put back right after it.
    event->deriving = 1;
    const int32_t code = FDmove(command, frame, &field, 1);
    event->deriving = deriving;
    if (code == kScrollUp || code == kScrollDown) {
        FDsetscroll(code);
        frame->frmflags |= FD_FRM_SCROLL_PENDING;
    }
    // FDmove may already have stored the new field. Going back to the old one lets FDtfsgfix find
    // the table field that was left; without this it would see no change of field.
    frame->frcurfld = left;
    if (field != left) {
        const TABLEFLD *table = table_of(FDfldofmd(frame, left, 1));
        if (table != nullptr && (table->tfhdr.fldflags & FD_TBL_HIGHLIGHT) != 0)
            frame->frmflags |= FD_FRM_REBUILD;
    }
    FDtfsgfix(frame, field);
    frame->frcurfld = field;
    return field;
}

// Returns 0 after storing the resulting field in both *index and frcurfld. A nonzero code from a
// row or column move is returned with both untouched, so the caller still has the old field.
int32_t FDmove(int32_t command, FRAME *frame, int32_t *index, int32_t count)
{
    int32_t field = *index;
    TABLEFLD *table = table_of(FDfldofmd(frame, field, 1));
    int32_t code = 0;
    // Next item becomes right column once no enterable column follows in the row, so that
    // FDrightcol handles the end of the row instead of the cursor leaving the table field.
    if (command == kNextItem)
        command = table != nullptr && !enterable_after(table, table->tfcurcol) ? kRightColumn : kNextField;
    switch (command) {
    case FRS_EV_FIELD_PICK:
        // The position comes from the global event block, not from a parameter. A refused pick
        // only rings the bell, and the field stays the same.
        if (ZRFDevcb != nullptr && ZRFDgcGotoChk(frame, ZRFDevcb) != 0) {
            field = ZRFDevcb->field;
            if (TABLEFLD *picked = table_of(FDfldofmd(frame, field, 1))) {
                picked->tfcurcol = ZRFDevcb->column;
                picked->tfcurrow = ZRFDevcb->row;
            }
        } else {
            FTbell();
        }
        break;
    case kNewRow:
        if (table != nullptr && (table->tfhdr.fldflags & FD_TBL_READ) != 0) {
            table->tfcurcol = 0;
            code = FDdownrow(table, count);
            break;
        }
        // Outside read mode the cursor is put on the last column first, so that the right-column
        // move below starts from the end of the row. On a simple field the command falls through
        // further and acts as next field.
        if (table != nullptr)
            table->tfcurcol = table->tfcols - 1;
        [[fallthrough]];
    case kRightColumn:
        if (table != nullptr) {
            code = FDrightcol(table, count);
            break;
        }
        [[fallthrough]];
    case kNextField:
    case kPreviousField: {
        const int32_t step = command == kPreviousField ? -1 : 1;
        if (table != nullptr && move_in_row(table, count, step))
            break;
        // The row has too few enterable columns left, so the table field is left and its position
        // goes back to the first cell.
        if (table != nullptr)
            table->tfcurcol = table->tfcurrow = 0;
        field = next_enterable(frame, field, step * count);
        break;
    }
    // Scroll down shares its path with up line, and scroll up with down line. On a simple field
    // these commands do nothing and return 0.
    case kScrollDown:
    case kUpLine:
        if (table != nullptr)
            code = FDuprow(table, count);
        break;
    case kScrollUp:
    case kDownLine:
        if (table != nullptr)
            code = FDdownrow(table, count);
        break;
    default:
        break;
    }
    if (code != 0)
        return code;
    frame->frcurfld = field;
    *index = field;
    return 0;
}

int32_t ZRFDgcGotoChk(FRAME *frame, FRS_EVCB *event)
{
    FIELD *entry = FDfldofmd(frame, event->field, 1);
    if (entry == nullptr)
        return 0;
    TABLEFLD *table = table_of(entry);
    if (table == nullptr)
        return simple_enterable(entry->fld_var.flregfld->flhdr) ? 1 : 0;
    // tfrows is a count and tflastrow an index, hence >= for one and > for the other. The test
    // against tfrows applies only when the form has FD_FRM_RANGES.
    if (!enterable(entry) || ((frame->frmflags & FD_FRM_RANGES) != 0 && event->row >= table->tfrows) ||
        event->row > table->tflastrow)
        return 0;
    if (column_enterable(table, event->column))
        return 1;
    // A column that refuses the cursor is accepted only as the first visible one with no enterable
    // column after it. With three visible columns that all refuse, a pick of column 0 passes, and
    // picks of 1 and 2 do not.
    return event->column == first_visible(table) && !enterable_after(table, event->column) ? 1 : 0;
}

// Next field and back tab share number 4, so the number does not always identify the command. A
// null event or an unlisted command gives 0.
int32_t FDlastcmd(FRS_EVCB *event)
{
    struct Inquired {
        int32_t command;
        int32_t number;
    };
    static constexpr std::array<Inquired, 15> kCommands = {{{FRS_EV_MENU_KEY, 1},
                                                            {FRS_EV_FRS_KEY, 2},
                                                            {FRS_EV_MENU_ITEM, 3},
                                                            {kNextField, 4},
                                                            {kBackTab, 4},
                                                            {kPreviousField, 5},
                                                            {kDownLine, 6},
                                                            {kUpLine, 7},
                                                            {kNewRow, 8},
                                                            {kRightColumn, 9},
                                                            {kScrollUp, 10},
                                                            {kScrollDown, 11},
                                                            {kNextItem, 12},
                                                            {FRS_EV_TIMEOUT, 13},
                                                            {FRS_EV_FIELD_PICK, 14}}};
    for (const Inquired &inquired : kCommands)
        if (event != nullptr && inquired.command == event->event)
            return inquired.number;
    return 0;
}

int32_t FDsetscroll(int32_t code)
{
    pending_scroll = code;
    return code;
}

int32_t FDchkscroll(void)
{
    const int32_t code = pending_scroll;
    // Cleared on reading, so that one scroll is acted on once; a second call gives 0 until another
    // code is set.
    pending_scroll = 0;
    return code;
}

}  // extern "C"
