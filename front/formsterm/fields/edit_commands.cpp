// The field editor's commands inside a field: starting on a field, the
// dispatch of a command to its family, the key read for the field, and
// the commands that work on the whole field or screen: duplicate the
// previous value, the system editor, the insert mode, redraw, the view
// scrolled sideways, print screen and the shell.
#include <algorithm>
#include <cstring>

#include "adf.h"
#include "fe_screen.h"
#include "fe_session.h"
#include "fe_workstation.h"
#include "formsterm/fields/field_editor.h"
#include "formsterm/keys/recording.h"

namespace ftedit {

bool insert_mode = false;

// The first match wins, so a field with several attributes gets the earliest kind: a no-echo field
// that also scrolls counts as scrolling. A form in query ranges yields the ranges kind only while
// rgfptr is set; otherwise the field's own attributes decide.
Kind kind_of(const FT_FIELD_EDIT &state)
{
    if (state.form != nullptr && (state.form->frmflags & FD_FRM_RANGES) != 0 && rgfptr != nullptr)
        return Kind::ranges;
    if (state.attributes.scroll != nullptr)
        return Kind::scrolling;
    if (state.attributes.masked != 0)
        return Kind::masked;
    if (state.attributes.no_echo != 0)
        return Kind::no_echo;
    return Kind::plain;
}

std::string window_text(const FT_FIELD_EDIT &state)
{
    // A window of 2 lines by 40 columns gives an 81-byte string. Its size() stays 81 however short
    // the text is, so read it as a C string through data().
    std::string text(static_cast<std::size_t>(state.window->lines * state.window->columns) + 1, '\0');
    TDwin_str(state.window, text.data(), 1);
    return text;
}

std::string template_room(const FT_FIELD_EDIT &state)
{
    // The wider of format and window decides, as a template may be wider than what is shown:
    // fmt_width 12 in a 10-column window gives 13 bytes.
    const int32_t width = state.attributes.format != nullptr ? state.attributes.format->fmt_width : 0;
    return std::string(static_cast<std::size_t>(std::max(width, state.window->columns)) + 1, '\0');
}

// The window cursor cannot stand past the last column, so template_end records that state. In a
// 10-column window, cursor column 9 with the flag set means position 10; on any other column the
// flag is ignored.
int32_t template_position(const FT_FIELD_EDIT &state)
{
    const int32_t column = state.window->cursor_column;
    return state.template_end != 0 && column == last_column(state) ? column + 1 : column;
}

void place_in_template(FT_FIELD_EDIT &state, int32_t position)
{
    // The reverse of template_position: position 10 in a 10-column window sets the flag and leaves
    // the cursor on column 9. A negative position lands on column 0.
    state.template_end = position > last_column(state) ? 1 : 0;
    TDmove(state.window, 0, std::clamp(position, 0, last_column(state)));
}

void mark_changed(FT_FIELD_EDIT &state, bool aggregates)
{
    FT_FLDATTR &attributes = state.attributes;
    state.form->frchange = 1;
    *attributes.flags = (*attributes.flags | FD_CHANGED | FD_WAITING) & ~FD_VALID;
    if (attributes.row_flags != nullptr)
        *attributes.row_flags |= FD_CELL_ROW_CHANGED;
    // aggregates_done keeps the column's aggregates from being invalidated again at each further
    // change.
    if (aggregates && attributes.aggregates != 0 && attributes.aggregates_done == 0) {
        if (ZRFTiaInvalidateAgg != nullptr)
            ZRFTiaInvalidateAgg(attributes.header, 1);
        attributes.aggregates_done = 1;
    }
}

void show_from_start(FT_FIELD_EDIT &state)
{
    if (state.attributes.scroll != nullptr)
        ZRFTsfrScrollFldReset(state.window, state.attributes.scroll, rtl(state));
    else
        TDmove(state.window, 0, rtl(state) != 0 ? last_column(state) : 0);
}

void take_private_text(FT_FIELD_EDIT &state)
{
    const FT_FLDATTR &attributes = state.attributes;
    if (attributes.no_echo == 0 || attributes.value == nullptr)
        return;
    uint16_t count = 0;
    std::memcpy(&count, attributes.value->fldisp->db_data, sizeof count);
    // The text is cut to the window's cells and to private_text less one byte, which leaves room
    // for the NUL.
    const int32_t room = std::min(state.window->lines * state.window->columns, FT_NOECHO_SIZE - 1);
    const int32_t length = std::min<int32_t>(count, room);
    std::memcpy(state.private_text, attributes.value->flbufr, static_cast<std::size_t>(length));
    state.private_text[length] = '\0';
    state.private_at = length;
    state.private_line = length == 0 ? 0 : (length - 1) / state.window->columns;
    state.private_count = length - state.private_line * state.window->columns;
}

void to_first_enterable(FT_FIELD_EDIT &state)
{
    std::string work = window_text(state);
    std::string output = template_room(state);
    place_in_template(state, first_enterable(state.form->frfld[FTfldno], state.window, state.attributes.format,
                                             state.attributes.format_kind, work.data(), output.data()));
}

char decimal_point()
{
    // The static is set on the first call, so a decimal character that changes in the control
    // block afterwards is not seen here.
    static const char point = [] {
        const ADF_CB *block = FEadfcb();
        return block != nullptr && block->adf_decimal_given != 0 ? static_cast<char>(block->adf_decimal_char) : '.';
    }();
    return point;
}

// Fetches the previous value through the FTfieldval hook, shows it, validates it if asked, then
// either stays at the field's end or leaves the field. The answer is written only on the leaving
// paths; the others keep the FT_EDIT_STAY that FTeditcmd put there.
Outcome duplicate(FT_FIELD_EDIT &state, FT_EDIT_ANSWER &answer)
{
    FRAME *form = state.form;
    FIELD *entry = form->frfld[FTfldno];
    if ((form->frmflags & FD_FRM_RANGES) != 0 || entry->fltag == FD_TABLE || FTcurdisp() == 3) {
        FTbell();
        return {false};
    }
    FT_FLDATTR &attributes = state.attributes;
    *attributes.flags = (*attributes.flags | FD_CHANGED | FD_WAITING) & ~FD_VALID;
    if (attributes.no_echo != 0)
        return {};
    TDWINDOW *window = state.window;
    state.filled = 0;
    const char *title = attributes.header->fltitle != nullptr ? attributes.header->fltitle : "";
    if (FTdmpmsg != nullptr)
        FTdmpmsg("CHANGED FIELD %s (autodup)\n", title);
    if (FTdmpcur != nullptr)
        FTdmpcur();
    // With no hook, or no value from it, the field keeps its text and only the cursor goes back to
    // the start.
    if (FTfieldval == nullptr || FTfieldval(form, FTfldno, 1, 0, 0, 0) == 0) {
        show_from_start(state);
        TDrefresh(window);
        return {};
    }
    FTfld_str(attributes.header, attributes.value, window);
    FTbotsav();
    if (ZRFTavcb != nullptr && ZRFTavcb->av_switch[FRS_AV_VALIDATE_NEXT] != 0) {
        int32_t dependents = 0;
        // Without a validation hook the value counts as valid. A result of 0 keeps the user in the
        // field, with the cursor at its start.
        const int32_t valid = FTvalfld != nullptr ? FTvalfld(form, FTfldno, 0, 0, 0, &dependents) : 1;
        if (attributes.header->fldrv != nullptr && attributes.header->fldrv->deplist != nullptr && FTwin != nullptr)
            TDrefresh(FTwin);
        if (valid == 0) {
            FTbotrst();
            show_from_start(state);
            TDrefresh(window);
            return {};
        }
    }
    TDtouchwin(window);
    // Without auto-tab the cursor rests at the logical end, which is column 0 of the last line in
    // a right-to-left field, and filled is set again after being cleared above.
    if (attributes.auto_tab == 0) {
        if (attributes.scroll != nullptr)
            ZRFTsfeScrollFldEnd(window, attributes.scroll, rtl(state));
        else
            TDmove(window, window->lines - 1, rtl(state) != 0 ? 0 : last_column(state));
        state.filled = 1;
        TDrefresh(window);
        return {};
    }
    if (state.event != nullptr) {
        state.event->cursor_row = window->cursor_row;
        state.event->cursor_column = window->cursor_column;
    }
    // Activation on next takes precedence over the move: the field's own flintrp code is reported,
    // and frcurfld is set first so that the form names this field as current.
    if (ZRFTavcb != nullptr && ZRFTavcb->av_switch[FRS_AV_ACTIVATE_NEXT] != 0 && attributes.header->flintrp != 0) {
        form->frcurfld = FTfldno;
        answer.action = FT_EDIT_REPORT;
        answer.code = attributes.header->flintrp;
        return {};
    }
    answer.action = FT_EDIT_MOVE;
    // The same number that FTeditcmd dispatches to clear_rest, here handed back as the move to
    // make.
    answer.command = -37;
    answer.event_code = -37;
    state.remask = 1;
    return {};
}

namespace {

constexpr int16_t graphics_on_screen = 0x1;   // FTgtflg: graphics are drawn on the screen

Outcome system_editor(FT_FIELD_EDIT &state)
{
    // Because kind_of tests ranges and scrolling first, a masked field that scrolls or belongs to
    // a form in query ranges still reaches the editor. A plain no-echo field returns quietly,
    // without the bell.
    const Kind kind = kind_of(state);
    if (kind == Kind::masked) {
        FTbell();
        return {false};
    }
    if (kind == Kind::no_echo)
        return {};
    FT_FLDATTR &attributes = state.attributes;
    if (attributes.aggregates != 0 && attributes.aggregates_done == 0) {
        if (ZRFTiaInvalidateAgg != nullptr)
            ZRFTiaInvalidateAgg(attributes.header, 1);
        attributes.aggregates_done = 1;
    }
    state.filled = 0;
    FTvi(state.form, FTfldno, state.window);
    TDrefresh(state.window);
    // The aggregates were dealt with before the editor ran, so mark_changed is told to leave them
    // alone.
    mark_changed(state, false);
    state.changed = 1;
    return {};
}

Outcome redraw()
{
    if ((FTgtflg & graphics_on_screen) != 0 && zrgtclrfunc != nullptr)
        zrgtclrfunc();
    if (ZRcurscr != nullptr) {
        // Setting clear makes the next refresh repaint the whole screen instead of just the
        // differences. The graphics hooks run on either side of it, so the graphics are redrawn
        // over the fresh text.
        ZRcurscr->clear = 1;
        TDrefresh(ZRcurscr);
    }
    if ((FTgtflg & graphics_on_screen) != 0 && zrgtreffunc != nullptr)
        zrgtreffunc();
    if (ZRQWiqIsQws() != 0)
        ZRQWrRefresh();
    return {};
}

Outcome print_screen(FT_FIELD_EDIT &state)
{
    char bottom[TD_SAVE_ROW_SIZE] = {};
    // The bottom row is kept before printing and written back after it, so nothing FTprnscr puts
    // there stays on the screen.
    TDsaveLast(bottom);
    FTprnscr(nullptr);
    TDwinmsg(bottom);
    TDrefresh(state.window);
    return {};
}

}  // namespace

}  // namespace ftedit

extern "C" {

void FTeditfield(FT_FIELD_EDIT *state, FRAME *form, TDWINDOW *window, FRS_EVCB *event)
{
    // The order matters: the state is zeroed before anything is set, and FTfldno and the
    // attributes must be in place before the private text and the cursor, which are worked out
    // from them.
    std::memset(state, 0, sizeof *state);
    state->form = form;
    state->window = window;
    state->event = event;
    state->bell_armed = 1;
    state->local = 1;
    FTfldno = form->frcurfld;
    FTfldattr(form, FTfldno, window, &state->attributes);
    if ((form->frmflags & FD_FRM_RANGES) != 0)
        FTrgtag(form->frtag2);
    ftedit::take_private_text(*state);
    if (state->attributes.masked != 0)
        ftedit::to_first_enterable(*state);
    else
        ftedit::show_from_start(*state);
}

void FTeditcmd(FT_FIELD_EDIT *state, int32_t command, KEYSTROKE *key, FT_EDIT_ANSWER *answer)
{
    using namespace ftedit;
    *answer = {};
    // Staying is the default, so a command family writes the answer only when the field is to be
    // left or something reported.
    answer->action = FT_EDIT_STAY;
    Outcome outcome;
    switch (command) {
    case -1:
        outcome = type_character(*state, key, *answer);
        break;
    case -2:
    case -3:
        outcome = move_character(*state, command);
        break;
    case -8:
    case -9:
        outcome = move_word(*state, command);
        break;
    case -25:
        outcome = delete_character(*state);
        break;
    case -36:
        outcome = rub_out(*state);
        break;
    case -24:
        outcome = clear_field(*state);
        break;
    case -37:
        outcome = clear_rest(*state, *answer);
        break;
    case -38:
        outcome = duplicate(*state, *answer);
        break;
    case -28:
        outcome = system_editor(*state);
        break;
    case -35:
        // The switch is a module variable, so a change made in one field holds in the next. A
        // no-echo field leaves it as it was.
        if (state->attributes.no_echo == 0)
            insert_mode = !insert_mode;
        break;
    case -31:
        outcome = redraw();
        break;
    case -43:
    case -44:
        state->filled = 0;
        command == -43 ? TDscrllt(FTwin, state->window) : TDscrlrt(FTwin, state->window);
        break;
    case -45:
        outcome = print_screen(*state);
        break;
    case -50:
        FTshell();
        break;
    default:
        // An unknown command counts as not completed and leaves bell_armed alone. Cases that never
        // set an outcome, such as -35 or -50, count as completed and arm the bell again.
        outcome.completed = false;
        break;
    }
    if (outcome.completed)
        state->bell_armed = 1;
}

KEYSTROKE *FTfieldkey(FT_FIELD_EDIT *state)
{
    const bool guarded = state->attributes.no_echo != 0;
    // The hold covers this one read and is released straight after it, so keys read later for
    // other fields are not held.
    if (guarded)
        ft::hold_no_echo_keys(true);
    KEYSTROKE *key = FTTDgetch(state->window);
    if (guarded)
        ft::hold_no_echo_keys(false);
    return key;
}

int32_t FTinsmode(void) { return ftedit::insert_mode ? 1 : 0; }

}  // extern "C"
