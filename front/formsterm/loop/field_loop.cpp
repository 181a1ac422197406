// The field editor's key loop: the display loop of an editable field. It
// takes up the form's current field, then reads key strokes, maps each
// to a command, offers it to the application's keystroke intercept and
// hands it to the editing commands, to the commands that leave the field,
// or back to the caller as a report (the menu key, a function key, an
// activation character). The loop returns only with a code to report.
#include <memory>

#include <portlayer/cm.h>

#include "fe_screen.h"
#include "fe_workstation.h"
#include "formsterm/fields/field_editor.h"
#include "formsterm/loop/display_loop.h"
#include "formsterm/loop/display_mode.h"
#include "formsterm/loop/field_loop.h"

namespace ftloop {

namespace {

constexpr int32_t kMenuKey = FRS_EV_MENU_KEY;
constexpr int32_t kFunctionKey = FRS_EV_FRS_KEY;
constexpr int32_t kMenuShiftLeft = -43;
constexpr int32_t kMenuShiftRight = -44;

bool has(int32_t flags, int32_t bits) { return (flags & bits) != 0; }

// The menu key, a function key or an activation character: the field's
// text put in order, its check on the menu key, then the code returned.
Step report_key(Loop &loop, int32_t command, const KEYSTROKE *key)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FRS_EVCB *event = loop.event;
    const int32_t mapped = event->event;
    if (command != kMenuKey) {
        if (FTdmpmsg != nullptr)
            FTdmpmsg("ACTIVATING ON CHARACTER %s\n", CMunctrl(key->character));
    } else if (mapped == kMenuShiftLeft || mapped == kMenuShiftRight) {
        event->event = kMenuKey;
    } else if (FTdmpmsg != nullptr) {
        FTdmpmsg("MENU KEY selected\n");
    }
    settle(loop);
    FTvisclumu();
    if (event->event == kMenuKey) {
        if (switch_on(loop, FRS_AV_VALIDATE_MENU) && !check(loop))
            return stay();
        const int32_t code = edit.attributes.header->flintrp;
        if (!loop.ranges && switch_on(loop, FRS_AV_ACTIVATE_MENU) && code != 0)
            return report(code);
    }
    if (event->event != kFunctionKey)
        FTfldchng(loop.form, &edit.changed);
    if (mapped == kMenuShiftLeft || mapped == kMenuShiftRight)
        ZRFTsmShiftMenu(mapped);
    return report(command);
}

// An editing command, and what its answer asks of the loop.
Step edit_command(Loop &loop, int32_t command, KEYSTROKE *key)
{
    FT_EDIT_ANSWER answer{};
    FTeditcmd(&loop.edit, command, key, &answer);
    switch (answer.action) {
    case FT_EDIT_LEAVE:
        loop.event->event = answer.event_code;
        return leave_field(loop, answer.command, answer.mandatory != 0);
    case FT_EDIT_MOVE:
        loop.event->event = answer.event_code;
        return move_on(loop, answer.command, 1);
    case FT_EDIT_REPORT:
        return report(answer.code);
    default:
        return stay();
    }
}

// One command of the dispatch table. A command that ends with the cursor
// in the field arms the field-full bell again; the editing commands see
// to it themselves.
Step dispatch(Loop &loop, int32_t command, KEYSTROKE *key)
{
    Step step = stay();
    switch (command) {
    case -1: case -2: case -3: case -8: case -9: case -24: case -25: case -28: case -31:
    case -35: case -36: case -37: case -38: case -43: case -44: case -45: case -50:
        return edit_command(loop, command, key);
    case -4:
    case -5:
        step = up_down(loop, command);
        break;
    case -29:
    case -41:
    case -51:
    case -53:
        step = leave_field(loop, command, false);
        break;
    case -30:
        step = previous_field(loop);
        break;
    case -32:
    case -33:
        step = scroll(loop, command);
        break;
    case -46:
        step = skip_field(loop);
        break;
    case -54:
    case -55:
        break;
    default:
        return report_key(loop, command, key);
    }
    loop.edit.bell_armed = 1;
    return step;
}

// Reports 1 from the workstation end the loop.
bool workstation_ends(int32_t result) { return result == 1; }

int32_t run(Loop &loop, FRS_GLCB *global)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FRS_EVCB *event = loop.event;
    const bool workstation = ZRQWiqIsQws() != 0;
    const FRS_KEYSTROKE_INTERCEPT intercept = intercept_of(global);
    for (;;) {
        if (workstation && edit.local != 0 &&
            (workstation_ends(ZRQWscfSetCurFld(loop.form, FTfldno)) ||
             workstation_ends(ZRQWscmSetCurMode(loop.mode, QW_LOOP_FIELDS, intercept != nullptr ? 1 : 0, 0, 0))))
            return 0;
        if (edit.remask != 0) {
            if (edit.attributes.masked != 0) {
                ftedit::to_first_enterable(edit);
                TDrefresh(edit.window);
            }
            edit.remask = 0;
            edit.filled = 0;
        }
        ZRFTsciSetCursorInfo(event);
        KEYSTROKE *key = FTfieldkey(&edit);
        if (workstation) {
            if (key == nullptr)
                return 0;
            FT_FLDATTR &attributes = edit.attributes;
            ZRQWfcFldChanged(attributes.flags);
            if (has(*attributes.flags, FD_WAITING)) {
                if (attributes.row_flags != nullptr)
                    *attributes.row_flags |= FD_CELL_ROW_CHANGED;
                invalidate_aggregates(loop);
            }
        }
        if (ZRFTtoTimeOut(event) != 0) {
            settle(loop);
            return FRS_EV_TIMEOUT;
        }
        if (key == nullptr)
            continue;
        event->event = 0;
        int32_t command = -1;
        int32_t key_mode = 0;
        int32_t validate = 0;
        const bool unmapped = FKmapkey(key, ZRFTfldFrmLocDecode, &command, &key_mode, &validate, nullptr, event) != 0;
        if (intercept != nullptr) {
            const int32_t answer = offer_key(intercept, key, command, event, 0);
            if (answer == FRS_KS_DROP) {
                if (workstation_ends_loop(1))
                    return 0;
                continue;
            }
            if (answer == FRS_KS_FUNCTION_KEY_0) {
                const int32_t code = report_function_key_0(event, global);
                settle(loop);
                return code;
            }
        }
        if (unmapped) {
            FTbell();
            continue;
        }
        // The workstation may take the key on itself: then nothing is
        // applied here.
        if (workstation_ends_loop(0, &edit.local))
            return 0;
        if (edit.local == 0)
            continue;
        if (!has(key_mode, FK_MODE_EDITOR))
            command = -1;
        const Step step = dispatch(loop, command, key);
        if (!step.stay)
            return step.code;
    }
}

}  // namespace

bool switch_on(const Loop &loop, int32_t index)
{
    return loop.switches != nullptr && loop.switches->av_switch[index] != 0;
}

TABLEFLD *table_of(const Loop &loop)
{
    FIELD *entry = loop.form->frfld[FTfldno];
    return entry->fltag == FD_TABLE ? entry->fld_var.fltblfld : nullptr;
}

bool take_text(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    if (attributes.no_echo != 0)
        FTtxtmv(edit.private_text, attributes.value);
    if (!has(*attributes.flags, FD_WAITING))
        return false;
    FTfld_str(attributes.header, attributes.value, edit.window);
    return true;
}

void settle(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    loop.form->frcurfld = FTfldno;
    take_text(loop);
    if (edit.attributes.scroll != nullptr) {
        ZRFTsfrScrollFldReset(edit.window, edit.attributes.scroll, edit.attributes.right_to_left);
        TDrefresh(edit.window);
    }
}

void invalidate_aggregates(Loop &loop)
{
    FT_FLDATTR &attributes = loop.edit.attributes;
    if (attributes.aggregates == 0 || attributes.aggregates_done != 0)
        return;
    if (ZRFTiaInvalidateAgg != nullptr)
        ZRFTiaInvalidateAgg(attributes.header, 1);
    attributes.aggregates_done = 1;
}

bool check(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    FT_FLDATTR &attributes = edit.attributes;
    if (FTvalidate(loop.form, FTfldno, attributes.value->flbufr, table_of(loop), loop.mode, edit.window,
                   &edit.changed, attributes.flags) != 0)
        return true;
    ftedit::take_private_text(edit);
    attributes.aggregates_done = 0;
    return false;
}

bool rewind(Loop &loop)
{
    FT_FIELD_EDIT &edit = loop.edit;
    bool redraw_window = false;
    if (loop.ranges && rgfptr != nullptr) {
        FTrngfldres(rgfptr, edit.window, edit.attributes.right_to_left);
        redraw_window = true;
    } else if (edit.attributes.scroll != nullptr) {
        ZRFTsfrScrollFldReset(edit.window, edit.attributes.scroll, edit.attributes.right_to_left);
    }
    ZRFTsciSetCursorInfo(loop.event);
    return redraw_window;
}

void redraw(Loop &loop)
{
    TDtouchwin(loop.edit.window);
    TDrefresh(loop.edit.window);
}

Step activate(Loop &loop, int32_t command, int32_t code)
{
    loop.form->frcurfld = FTfldno;
    if (TABLEFLD *table = table_of(loop))
        table->tflastcmd = command;
    return report(code);
}

}  // namespace ftloop

extern "C" int32_t FTinsert(FRAME *form, int32_t mode, FRS_CB *control)
{
    // Without a control block of its own the loop uses the one the layer
    // started with.
    FRS_CB started{ZRFTavcb, ZRFTevcb, ZRFTglcb};
    if (control == nullptr || control->event == nullptr)
        control = &started;
    if (form == nullptr || control->event == nullptr)
        return FRS_EV_MENU_KEY;
    formsterm::record_display_mode(mode);
    FTfldno = form->frcurfld;
    TDWINDOW *window = FTgetwin(form, &FTfldno);
    if (window == nullptr)
        return FRS_EV_MENU_KEY;
    form->frcurfld = FTfldno;
    ZRFTsiiSetItemInfo(window->begin_column, window->begin_row, window->columns, window->lines);

    // The working state holds a no-echo field's text: one per call, off
    // the stack.
    auto loop = std::make_unique<ftloop::Loop>();
    loop->form = form;
    loop->mode = mode;
    loop->event = control->event;
    loop->switches = control->activation_options;
    loop->ranges = (form->frmflags & FD_FRM_RANGES) != 0;
    FTeditfield(&loop->edit, form, window, control->event);
    TDrefresh(window);
    if (FTdmpmsg != nullptr)
        FTdmpmsg("INSERT loop:\n");
    if (FTdmpcur != nullptr)
        FTdmpcur();
    return ftloop::run(*loop, control->global_options);
}
