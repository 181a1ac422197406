// The field editor's commands that leave the current field or cell: next
// field (with clear rest, new row, next item and a locator pick), previous
// field, up and down line, the scroll keys of a table field and the
// workstation's skip. Each puts the field's text in order, validates it
// as the activation options say (a refusal keeps the cursor in the field),
// reports the field's activation code when it is to be delivered, and
// otherwise moves on through traversal.
#include <algorithm>
#include <cstdlib>

#include "fe_screen.h"
#include "fe_workstation.h"
#include "formsterm/fields/field_editor.h"
#include "formsterm/loop/field_loop.h"

namespace ftloop {

namespace {

constexpr int32_t kUpLine = -4;
constexpr int32_t kDownLine = -5;
constexpr int32_t kPreviousField = -30;
constexpr int32_t kScrollUp = -32;
constexpr int32_t kSkipField = -46;
constexpr int32_t kLocatorPick = -53;
constexpr int32_t kLastRowLeftUp = -56;

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

// Where the cursor is: the field and, in a table field, the cell.
struct Place {
    int32_t field;
    int32_t row;
    int32_t column;
    bool operator==(const Place &) const = default;
};

Place place_of(const Loop &loop)
{
    const TABLEFLD *table = table_of(loop);
    return {FTfldno, table != nullptr ? table->tfcurrow : 0, table != nullptr ? table->tfcurcol : 0};
}

// A locator pick of the place the cursor is on.
bool picks_here(const Loop &loop)
{
    const FRS_EVCB *event = loop.event;
    if (event->field != FTfldno)
        return false;
    const TABLEFLD *table = table_of(loop);
    return table == nullptr || (event->row == table->tfcurrow && event->column == table->tfcurcol);
}

// The table field's aggregates invalidated as a whole when the column
// feeds them.
void invalidate_all_aggregates(Loop &loop)
{
    TABLEFLD *table = table_of(loop);
    if (table != nullptr && loop.edit.attributes.aggregates != 0 && ZRFTiaaInvalidAllAggs != nullptr)
        ZRFTiaaInvalidAllAggs(loop.form, table);
}

// A mandatory field cleared from its start whose check failed: its old
// text shown again with the cursor where it was.
void restore_mandatory(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    TDWINDOW *window = edit.window;
    const int32_t row = window->cursor_row;
    const int32_t column = window->cursor_column;
    ZRFTrfsRestoreFldStr(attributes.value);
    TABLEFLD *table = table_of(loop);
    if (table != nullptr)
        FTtblhdr(&table->tfhdr);
    FIELD *entry = loop.form->frfld[FTfldno];
    FTstr_fld(attributes.header, FTgettype(entry), attributes.value, loop.form);
    if (table != nullptr)
        FTtblhdr(nullptr);
    TDmove(window, row, column);
    TDtouchwin(window);
    TDrefresh(window);
    *attributes.flags |= FD_VALID;
}

}  // namespace

Step move_on(Loop &loop, int32_t command, int32_t n)
{
    FT_FIELD_EDIT &edit = loop.edit;
    const Place before = place_of(loop);
    TDWINDOW *window = edit.window;
    const int32_t code = FTmove(command, loop.form, &FTfldno, &window, n, loop.event);
    if (code != 0)
        return report(code);
    if (place_of(loop) == before && window == edit.window) {
        // Still in the same field or cell: its attributes again, the
        // aggregates already invalidated kept in mind.
        const int32_t done = edit.attributes.aggregates_done;
        FTfldattr(loop.form, FTfldno, window, &edit.attributes);
        edit.attributes.aggregates_done = done;
        return stay();
    }
    FTeditfield(&edit, loop.form, window, loop.event);
    edit.remask = 1;
    return stay();
}

Step leave_field(Loop &loop, int32_t command, bool mandatory)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    FRAME *form = loop.form;
    if (command == kLocatorPick) {
        if (picks_here(loop))
            return stay();
        if (ZRFTgtcGoToChk != nullptr && ZRFTgtcGoToChk(form, loop.event) == 0) {
            FTbell();
            return stay();
        }
    }
    invalidate_all_aggregates(loop);
    edit.filled = 0;
    if (attributes.no_echo != 0)
        FTtxtmv(edit.private_text, attributes.value);
    bool redraw_window = false;
    if (has(*attributes.flags, FD_WAITING)) {
        if (mandatory) {
            // The check sees the field empty; its old text stays at hand.
            ZRFTefsEmptyFldStr(attributes.value);
            form->frmflags |= FD_FRM_MANDATORY_CHECK;
        } else {
            FTfld_str(attributes.header, attributes.value, edit.window);
            redraw_window = true;
        }
    }
    const bool was_valid = has(*attributes.flags, FD_VALID);
    if (switch_on(loop, FRS_AV_VALIDATE_NEXT)) {
        if (!check(loop)) {
            if (mandatory)
                restore_mandatory(loop);
            form->frmflags &= ~FD_FRM_MANDATORY_CHECK;
            return stay();
        }
        form->frmflags &= ~FD_FRM_MANDATORY_CHECK;
        if (!was_valid && has(*attributes.flags, FD_VALID))
            redraw_window = true;
    } else {
        FTfldchng(form, &edit.changed);
    }
    if (rewind(loop))
        redraw_window = true;
    if (redraw_window)
        redraw(loop);
    if (switch_on(loop, FRS_AV_ACTIVATE_NEXT) && attributes.header->flintrp != 0)
        return activate(loop, command, attributes.header->flintrp);
    return move_on(loop, command, 1);
}

Step previous_field(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    edit.filled = 0;
    if (attributes.no_echo != 0)
        FTtxtmv(edit.private_text, attributes.value);
    FTfld_str(attributes.header, attributes.value, edit.window);
    invalidate_aggregates(loop);
    if (switch_on(loop, FRS_AV_VALIDATE_PREVIOUS)) {
        if (!check(loop))
            return stay();
    } else {
        FTfldchng(loop.form, &edit.changed);
    }
    if (rewind(loop))
        redraw(loop);
    if (switch_on(loop, FRS_AV_ACTIVATE_PREVIOUS) && attributes.header->flintrp != 0)
        return activate(loop, kPreviousField, attributes.header->flintrp);
    return up_down(loop, kPreviousField);
}

Step up_down(Loop &loop, int32_t command)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    TDWINDOW *window = edit.window;
    edit.filled = 0;
    invalidate_aggregates(loop);
    bool redraw_window = take_text(loop);
    if (TABLEFLD *table = table_of(loop)) {
        if (ZRQWiqIsQws() != 0 && command != kPreviousField)
            TDmove(window, command == kUpLine ? 0 : window->lines - 1, window->cursor_column);
        const bool leaves = command == kPreviousField || (command == kUpLine && window->cursor_row == 0) ||
                            (command == kDownLine && window->cursor_row == window->lines - 1);
        if (leaves) {
            const int32_t row_flags = attributes.row_flags != nullptr ? *attributes.row_flags : 0;
            if (command == kUpLine && !loop.ranges && ZRFTldrLastDsRow != nullptr && ZRFTldrLastDsRow(table) != 0 &&
                has(row_flags, FD_CELL_FAKE_ROW) && !has(row_flags, FD_CELL_ROW_CHANGED))
                return report(kLastRowLeftUp);
            if (command != kPreviousField) {
                if (switch_on(loop, FRS_AV_VALIDATE_NEXT)) {
                    if (!check(loop))
                        return stay();
                } else {
                    FTfldchng(loop.form, &edit.changed);
                }
            }
            if (rewind(loop))
                redraw_window = true;
            const int32_t code = attributes.header->flintrp;
            if (code != 0 && (command != kPreviousField || switch_on(loop, FRS_AV_ACTIVATE_PREVIOUS))) {
                if (redraw_window)
                    redraw(loop);
                return activate(loop, command, code);
            }
        }
    } else if (attributes.scroll != nullptr) {
        ZRFTsfrScrollFldReset(window, attributes.scroll, attributes.right_to_left);
    }
    ZRFTsciSetCursorInfo(loop.event);
    if (redraw_window)
        redraw(loop);
    return move_on(loop, command, 1);
}

Step scroll(Loop &loop, int32_t command)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    TDWINDOW *window = edit.window;
    TABLEFLD *table = table_of(loop);
    if (table == nullptr) {
        command == kScrollUp ? TDscrlup(FTwin, window) : TDscrldn(FTwin, window);
        return stay();
    }
    edit.filled = 0;
    invalidate_aggregates(loop);
    bool redraw_window = take_text(loop);
    if (switch_on(loop, FRS_AV_VALIDATE_NEXT)) {
        if (!check(loop))
            return stay();
    } else {
        FTfldchng(loop.form, &edit.changed);
    }
    // A page of rows: down to the row that shows at the bottom once the
    // rows below the display are brought up, or up likewise; a table
    // field of one row moves a row at a time.
    const int32_t rows = table->tfrows;
    const int32_t row = table->tfcurrow;
    int32_t n = 0;
    int32_t direction = 0;
    if (command == kScrollUp) {
        n = row == rows - 1 ? rows - 1 : 2 * rows - 2 - row;
        direction = kDownLine;
        TDmove(window, window->lines - 1, window->cursor_column);
    } else {
        n = row == 0 ? rows - 1 : rows - 1 + row;
        direction = kUpLine;
        TDmove(window, 0, window->cursor_column);
    }
    n = std::max(n, 1);
    if (rewind(loop))
        redraw_window = true;
    if (attributes.header->flintrp != 0) {
        if (redraw_window)
            redraw(loop);
        return activate(loop, command, attributes.header->flintrp);
    }
    if (!loop.ranges)
        return move_on(loop, direction, n);
    FTscrrng(loop.form, FTfldno, direction, n, table, &window);
    if (window == nullptr)
        return report(FRS_EV_MENU_KEY);
    FTeditfield(&edit, loop.form, window, loop.event);
    return stay();
}

Step skip_field(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    int32_t count = 0;
    if (ZRQWiqIsQws() == 0 || ZRQWgscGetSkipCnt(loop.form, FTfldno, &count) != 0 || count == 0)
        return stay();
    const bool back = count < 0;
    take_text(loop);
    if (switch_on(loop, back ? FRS_AV_VALIDATE_PREVIOUS : FRS_AV_VALIDATE_NEXT)) {
        if (!check(loop))
            return stay();
    } else {
        FTfldchng(loop.form, &edit.changed);
    }
    if (rewind(loop))
        redraw(loop);
    if (switch_on(loop, back ? FRS_AV_ACTIVATE_PREVIOUS : FRS_AV_ACTIVATE_NEXT) && attributes.header->flintrp != 0)
        return activate(loop, kSkipField, attributes.header->flintrp);
    return move_on(loop, kSkipField, std::abs(count));
}

}  // namespace ftloop
