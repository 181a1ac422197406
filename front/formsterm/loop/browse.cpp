// The browse loop: the display loop of a read-only form and of a field
// that may not be edited. The cursor travels between fields, rows and
// columns, the screen scrolls, and the menu and function keys work, but
// no text changes; typing shows an error once per run of characters. On
// an editable form the loop ends when the cursor reaches another field
// or column, so that the dispatcher can start the field editor there.
// With key find on, a character typed on a character column of a table
// field is handed back to the caller to search the table field.
#include <cstdlib>
#include <cstring>

#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/er.h>
#include <portlayer/st.h>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "formsterm/loop/display_loop.h"
#include "formsterm/loop/display_mode.h"
#include "formsterm/traversal.h"

namespace {

// The scroll record of the current field while it is a scrolling field
// (never in workstation mode).
SCROLLFLD *browse_scroll = nullptr;

constexpr int32_t kCharacterClass = 1;   // ZRAFddcDetermineDatatypeClass's class of text types
constexpr int32_t kAnswerSize = 260;     // FTprmthdlr's answer

using formsterm::entry_of;
using formsterm::table_of;

bool workstation() { return ZRQWiqIsQws() != 0; }

// One browse of one form. run() reads and maps a key, dispatch() carries the command out, and the
// Step it returns says whether the loop ends and with which code. Every cursor move to another
// field or row goes through traverse(), which calls gather() again whenever the loop goes on, so
// the cached window, table and direction match FTfldno.
class Browser {
public:
    // Needs a control block with an event; FTbrowse checks both. The global options may be null,
    // and key find is then off. global_ is declared before key_find_, so it is set by the time
    // key_find_ reads it.
    Browser(FRAME *form, int32_t mode, FRS_CB *control)
        : form_(form), mode_(mode), event_(control->event), global_(control->global_options),
          intercept_(ftloop::intercept_of(control->global_options)),
          key_find_(global_ != nullptr && (global_->options & FRS_GL_KEY_FIND) != 0)
    {
    }

    int32_t run();

private:
    // What a command asks of the loop.
    struct Step {
        // A default Step keeps the loop running and arms the error again, which is why handlers
        // that did their work, or gave up quietly, just return {}.
        bool ends = false;   // return `code`
        int32_t code = 0;
        bool completed = true;   // the read-only error is armed again
    };
    static Step end(int32_t code) { return {true, code, true}; }

    // Describes the field FTfldno now names, the shared browse_scroll included. Has to follow a
    // move, since the table and scroll record belong to one field.
    void gather()
    {
        FTbrwfldinfo(form_, &right_to_left_, &table_, &character_column_);
        checked_field_ = FTfldno;
    }
    // Resets a scrolled field's view. Called before FTmove and before a command is reported, while
    // window_ and browse_scroll still belong to the same field.
    void show_from_start()
    {
        if (browse_scroll != nullptr && window_ != nullptr)
            ZRFTsfrScrollFldReset(window_, browse_scroll, right_to_left_);
    }
    // The line is passed as an argument, not as the format, so a percent sign in it is harmless.
    void dump(const char *line)
    {
        if (FTdmpmsg != nullptr)
            FTdmpmsg("%s", line);
    }
    Step dispatch(int32_t command, const KEYSTROKE *key);
    Step read_only_error();
    Step locator_pick();
    Step scroll_rows(int32_t command);
    Step skip_fields();
    // `every_code`: the move's -39 is reported too (row moves and skips).
    Step traverse(int32_t command, int32_t count = 1, bool every_code = false);
    Step function_key_0_at_cursor();
    Step report(int32_t command, const KEYSTROKE *key);
    void whole_screen_command(int32_t command);

    FRAME *form_;
    int32_t mode_;
    FRS_EVCB *event_;
    FRS_GLCB *global_;
    FRS_KEYSTROKE_INTERCEPT intercept_;
    bool key_find_;
    TDWINDOW *window_ = nullptr;
    // The field gather() last described; a different FTfldno after a move means that the cursor
    // changed fields.
    int32_t checked_field_ = 0;
    // The table column the cursor was in when the loop began, or -1 outside a table field. It is
    // set once in run(), so column changes are measured against the start of the browse, not
    // against the previous key.
    int32_t entry_column_ = -1;
    int32_t right_to_left_ = 0;
    TABLEFLD *table_ = nullptr;
    int32_t character_column_ = 0;
    bool error_armed_ = true;
    // Zero while keys are not to be applied here; workstation_ends_loop may change it through its
    // address. It starts at 1 so that the first pass tells the workstation the field and mode.
    int32_t local_ = 1;
};

// Returns the command or event code for the caller, or 0 when the loop ends without one: no key,
// the workstation ending it, or the cursor at another field or column.
int32_t Browser::run()
{
    if (entry_of(form_, form_->frcurfld) == nullptr)
        form_->frcurfld = 0;
    FTfldno = form_->frcurfld;
    checked_field_ = FTfldno;
    entry_column_ = FTbrwcurcol(form_, FTfldno);
    // The field being browsed keeps the cursor: FTgetwin would pass over
    // a field that may not be entered.
    FIELD *entry = entry_of(form_, FTfldno);
    window_ = entry != nullptr && FTwin != nullptr ? FTfindwin(entry, FTwin, ZRFTdatwin) : nullptr;
    // Also catches a form on which even field 0 does not exist. Everything below uses window_
    // unchecked.
    if (window_ == nullptr)
        return FRS_EV_MENU_KEY;
    ZRFTsiiSetItemInfo(window_->begin_column, window_->begin_row, window_->columns, window_->lines);
    gather();
    // Puts the cursor where reading starts: in a right-to-left window of 20 columns that is column
    // 19, otherwise 0. The direction comes from gather(), so this cannot move above it.
    TDmove(window_, 0, right_to_left_ != 0 ? window_->columns - 1 : 0);
    TDrefresh(window_);
    dump("BROWSE loop:\n");
    if (FTdmpcur != nullptr)
        FTdmpcur();

    for (;;) {
        ZRFTsciSetCursorInfo(event_);
        if (workstation() && local_ != 0) {
            const int32_t character_column = table_ != nullptr && character_column_ != 0 ? 1 : 0;
            if (ZRQWscfSetCurFld(form_, FTfldno) == 1 ||
                ZRQWscmSetCurMode(mode_, QW_LOOP_READONLY, intercept_ != nullptr ? 1 : 0, key_find_ ? 1 : 0,
                                  character_column) == 1)
                return 0;
        }
        KEYSTROKE *key = FTTDgetch(window_);
        if (key == nullptr)
            return 0;
        if (ZRFTtoTimeOut(event_) != 0)
            return FRS_EV_TIMEOUT;
        // Cleared before mapping, because the locator decoder passed to FKmapkey writes its result
        // into the same event.
        event_->event = 0;
        int32_t command = -1;
        int32_t mode = 0;
        int32_t validate = 0;
        bool unmapped = FKmapkey(key, ZRFTfldFrmLocDecode, &command, &mode, &validate, nullptr, event_) != 0;
        // The intercept sees the key before key find and before the bell for unmapped keys, so it
        // can drop or replace a key that has no mapping.
        if (intercept_ != nullptr) {
            const int32_t answer = ftloop::offer_key(intercept_, key, command, event_, 0);
            if (answer == FRS_KS_DROP) {
                if (ftloop::workstation_ends_loop(1))
                    return 0;
                continue;
            }
            if (answer == FRS_KS_FUNCTION_KEY_0)
                return ftloop::report_function_key_0(event_, global_);
        }
        // Tested before the unmapped check, so an ordinary character does not ring the bell. On a
        // character column it is copied as one or two bytes and returned to the caller; anywhere
        // else it becomes command -1 and ends in the read-only error.
        if (key_find_ && ftloop::key_type(key, event_) == 2) {
            if (table_ != nullptr && character_column_ != 0) {
                const char typed[3] = {static_cast<char>(key->character), static_cast<char>(key->second_byte), 0};
                STlcopy(typed, event_->key_find, key->second_byte != 0 ? 2 : 1);
                return FT_RUN_KEY_FIND;
            }
            command = -1;
            mode = FK_MODE_BROWSE;
            unmapped = false;
        }
        if (unmapped) {
            FTbell();
            continue;
        }
        // The workstation may take the key on itself: then nothing is
        // applied here.
        if (ftloop::workstation_ends_loop(0, &local_))
            return 0;
        if (local_ == 0)
            continue;
        // A command that is not valid in browse mode is treated like typing and gets the read-only
        // error.
        if ((mode & FK_MODE_BROWSE) == 0)
            command = -1;
        const Step step = dispatch(command, key);
        if (step.ends)
            return step.code;
        // Typing "ab", a word move, then "c" shows the error for "a" and "c" only: "b" finds it
        // disarmed, and the word move completes and arms it again.
        if (step.completed)
            error_armed_ = true;
    }
}

Browser::Step Browser::dispatch(int32_t command, const KEYSTROKE *key)
{
    // -49 moves in the reading direction: left (-2) in a right-to-left field, right (-3)
    // otherwise.
    if (command == -49)
        command = right_to_left_ != 0 ? -2 : -3;
    switch (command) {
    case -54:
    case -55:
        return {};
    case -1:
    case -6:
    case -7:
        return read_only_error();
    case -2:
    case -3:
        // Left and right scroll inside a scrolling field and never leave it; in other fields they
        // are moves like any other.
        if (browse_scroll == nullptr)
            return traverse(command);
        command == -2 ? ZRFTmlsMvLeftScroll(window_, browse_scroll, right_to_left_)
                      : ZRFTmrsMvRightScroll(window_, browse_scroll, right_to_left_);
        TDrefresh(window_);
        checked_field_ = FTfldno;
        return {};
    case FRS_EV_FIELD_PICK:
        return locator_pick();
    case -29:
    case -30:
    case -37:
    case -41:
    case -51:
        return traverse(command);
    case -4:
    case -5:
        if (table_ != nullptr && browse_scroll != nullptr &&
            window_->cursor_row == (command == -4 ? 0 : window_->lines - 1)) {
            ZRFTsfrScrollFldReset(window_, browse_scroll, right_to_left_);
            if (workstation())
                TDmove(window_, command == -4 ? 0 : window_->lines - 1, window_->cursor_column);
        }
        // Row moves ask for every code, so FT_RUN_MUST_BROWSE ends the loop here, while the field
        // moves above carry on.
        return traverse(command, 1, true);
    case -32:
    case -33:
        return scroll_rows(command);
    case -46:
        return skip_fields();
    case -8:
    case -9:
        FTword(form_, FTfldno, window_, command == -8 ? 1 : -1);
        TDrefresh(window_);
        return {};
    case -31:
    case -43:
    case -44:
    case -45:
        whole_screen_command(command);
        return {};
    case -50:
        // The two hooks bracket the shell, and each runs only when it is installed and the flag
        // bit is set; the bit is tested again after the shell returns.
        if ((FTgtflg & 0x1) != 0 && zrgtclrfunc != nullptr)
            zrgtclrfunc();
        FTshell();
        if ((FTgtflg & 0x1) != 0 && zrgtreffunc != nullptr)
            zrgtreffunc();
        return {};
    case FRS_EV_MENU_KEY:
        // The event may carry a menu shift. It is done first and then overwritten, so the caller
        // sees a plain menu key.
        if (event_->event == -43 || event_->event == -44) {
            ZRFTsmShiftMenu(event_->event);
            event_->event = FRS_EV_MENU_KEY;
        }
        dump("MENU KEY selected\n");
        return report(command, key);
    // Commands with no case here are not errors: they end the loop and become its result.
    default:
        return report(command, key);
    }
}

Browser::Step Browser::read_only_error()
{
    // The bottom line is saved and restored around the message. The Step returned is not
    // completed, which keeps the error disarmed for the next typed character.
    if (error_armed_) {
        error_armed_ = false;
        FTbotsav();
        ZRUGerr(E_FT003B_READ_ONLY, 0, 0);
        FTbotrst();
        TDrefresh(window_);
    }
    return {false, 0, false};
}

// Redraw, the view scrolled sideways and print screen, as the field
// editor does them.
void Browser::whole_screen_command(int32_t command)
{
    // The zeroed state gets only the form, event and window, and the answer is not looked at, so
    // these commands never end the loop.
    FT_FIELD_EDIT state{};
    state.form = form_;
    state.event = event_;
    state.window = window_;
    FT_EDIT_ANSWER answer{};
    FTeditcmd(&state, command, nullptr, &answer);
}

// Lets the intercept turn a pick at the cursor into function key 0. Without locator support or an
// intercept the pick has no effect.
Browser::Step Browser::function_key_0_at_cursor()
{
    if (ZRTDlsLocSupport == 0 || intercept_ == nullptr)
        return {};
    if (intercept_(FT_RUN_LOCATOR_HERE, 0, const_cast<char *>(""), 0) != FRS_KS_FUNCTION_KEY_0)
        return {};
    FTvisclumu();
    return end(ftloop::report_function_key_0(event_, global_));
}

Browser::Step Browser::locator_pick()
{
    // For a table field the row and column must match too: with the cursor in row 2, a pick in row
    // 3 of the same column is a move.
    const bool here = event_->field == FTfldno &&
                      (table_ == nullptr || (event_->column == table_->tfcurcol && event_->row == table_->tfcurrow));
    if (here)
        return function_key_0_at_cursor();
    // The optional check can refuse the move by answering 0; the cursor then stays where it is.
    if (ZRFTgtcGoToChk != nullptr && ZRFTgtcGoToChk(form_, event_) == 0) {
        FTbell();
        return {};
    }
    return traverse(FRS_EV_FIELD_PICK);
}

Browser::Step Browser::scroll_rows(int32_t command)
{
    if (table_ == nullptr) {
        command == -32 ? TDscrlup(FTwin, window_) : TDscrldn(FTwin, window_);
        return {};
    }
    const int32_t rows = table_->tfrows;
    const int32_t row = table_->tfcurrow;
    int32_t count = 0;
    if (command == -32) {
        // Rows to the bottom row plus a further rows - 1. With 5 rows and the cursor in row 1 that
        // is 3 + 4 = 7; from the last row it is 4.
        count = row == rows - 1 ? rows - 1 : 2 * rows - 2 - row;
        TDmove(window_, window_->lines - 1, window_->cursor_column);
    } else {
        // The mirror image: the rows up to row 0 plus rows - 1, so 1 + 4 = 5 from row 1 of 5.
        count = rows - 1 + row;
        TDmove(window_, 0, window_->cursor_column);
    }
    // A table field of one row still moves by one.
    return traverse(command == -32 ? -5 : -4, count > 0 ? count : 1, true);
}

// Takes the count from a prompt, or from the workstation. A prompt not answered, a text that is no
// number and a count of 0 all leave the cursor in place.
Browser::Step Browser::skip_fields()
{
    int32_t count = 0;
    if (!workstation()) {
        char answer[kAnswerSize] = {};
        if (FTprmthdlr(ERget(E_FT0001_SKIP_PROMPT), answer, 1, event_) == 0)
            return {};
        if (CVan(answer, &count) != 0) {
            FTbotsav();
            ZRUGerr(E_FT0002_SKIP_NOT_NUMBER, 0, 1, answer);
            FTbotrst();
            return {};
        }
    } else if (ZRQWgscGetSkipCnt(form_, FTfldno, &count) != 0) {
        return {};
    }
    if (count == 0)
        return {};
    // On a terminal the sign picks the direction: 4 becomes -29 with count 4, -3 becomes -30 with
    // count 3.
    const int32_t command = workstation() ? -46 : count < 0 ? -30 : -29;
    // INT32_MIN has no positive counterpart in 32 bits, so it is clamped to INT32_MAX instead of
    // being negated.
    const int32_t magnitude = count < 0 ? (count == INT32_MIN ? INT32_MAX : -count) : count;
    return traverse(command, magnitude, true);
}

Browser::Step Browser::traverse(int32_t command, int32_t count, bool every_code)
{
    // Must come before FTmove, which may change both FTfldno and window_.
    show_from_start();
    ZRFTsciSetCursorInfo(event_);
    const int32_t code = FTmove(command, form_, &FTfldno, &window_, count, event_);
    if (code != 0 && (code != FT_RUN_MUST_BROWSE || every_code))
        return end(code);
    if (window_ == nullptr)
        return end(FRS_EV_MENU_KEY);
    if (command == FRS_EV_FIELD_PICK) {
        const Step step = function_key_0_at_cursor();
        if (step.ends)
            return step;
    }
    // In mode 4 the loop keeps going across fields; in other modes a new field or column returns 0
    // to the caller.
    if (form_->frmode != 4) {
        if (FTfldno != checked_field_)
            return end(0);
        // Only a table field has columns to change.
        if (command != -4 && command != -5 && table_ != nullptr && FTbrwcolchg(form_, entry_column_, FTfldno) != 0)
            return end(0);
    }
    gather();
    return {};
}

Browser::Step Browser::report(int32_t command, const KEYSTROKE *key)
{
    if (command != FRS_EV_MENU_KEY && FTdmpmsg != nullptr)
        FTdmpmsg("Activated control key %s\n", CMunctrl(key->character));
    show_from_start();
    FTvisclumu();
    return end(command);
}

}  // namespace

extern "C" {

// Describes field FTfldno of the form. The outputs and browse_scroll are cleared first, so a
// missing field reads as left-to-right, no table and no scrolling. browse_scroll is shared by the
// whole file: each call replaces the record the loop works with.
void FTbrwfldinfo(FRAME *form, int32_t *right_to_left, TABLEFLD **table, int32_t *character_column)
{
    *right_to_left = 0;
    *table = nullptr;
    *character_column = 0;
    browse_scroll = nullptr;
    FIELD *entry = entry_of(form, FTfldno);
    const FLDHEAD *header = entry != nullptr ? FTgethdr(entry) : nullptr;
    if (header == nullptr)
        return;
    *right_to_left = (header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0 ? 1 : 0;
    if ((header->fld2flags & FD_FLD2_SCROLLING) != 0 && !workstation())
        browse_scroll = ZRFTgssGetScrollStruct(entry);
    if (entry->fltag != FD_TABLE)
        return;
    *table = entry->fld_var.fltblfld;
    // Only a table field gets this far, so character_column stays 0 for a simple text field.
    const FLDTYPEINFO *type = FTgettype(entry);
    int32_t datatype_class = 0;
    if (type != nullptr)
        ZRAFddcDetermineDatatypeClass(type->fldatatype, &datatype_class);
    *character_column = datatype_class == kCharacterClass ? 1 : 0;
}

int32_t FTbrwcurcol(FRAME *form, int32_t fieldno)
{
    const TABLEFLD *table = table_of(form, fieldno);
    return table != nullptr ? table->tfcurcol : -1;
}

// Returns 1 when the table column differs from the given one, and also when the field is no table
// field.
int32_t FTbrwcolchg(FRAME *form, int32_t column, int32_t fieldno)
{
    const TABLEFLD *table = table_of(form, fieldno);
    return table == nullptr || table->tfcurcol != column ? 1 : 0;
}

// A missing form, control block or event is answered with the menu key before the mode is
// recorded.
int32_t FTbrowse(FRAME *frame, int32_t mode, FRS_CB *control)
{
    if (frame == nullptr || control == nullptr || control->event == nullptr)
        return FRS_EV_MENU_KEY;
    formsterm::record_display_mode(mode);
    Browser browser(frame, mode, control);
    return browser.run();
}

}  // extern "C"
