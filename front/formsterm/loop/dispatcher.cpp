// The display loop's dispatcher: one pass of a form's display loop runs
// the loop that suits the form and its current field (the field editor,
// the browse loop, or an outside graphics package's loop) until it has
// something to report. Also the loop of a menu without fields, and the
// small accessors of the pass's state that the forms statements inquire.
#include <portlayer/cm.h>

#include "fe_errors.h"
#include "fe_screen.h"
#include "formsterm/loop/display_loop.h"
#include "formsterm/loop/display_mode.h"

namespace {

// FTgtflg's bits.
constexpr int16_t kGraphicsDrawn = 0x1;
// Set, it sends each turn of run_loops to the graphics package's loop, and makes FTrun renew the
// screen limits after a pending draw.
constexpr int16_t kGraphicsEditing = 0x2;
constexpr int16_t kGraphicsPending = 0x4;

// The loops a pass may run.
constexpr int32_t kUpdateRunner = 1;
constexpr int32_t kEditRunner = 2;
constexpr int32_t kBrowseRunner = 4;
constexpr int32_t kGraphicsRunner = 8;

void graphics_screen_limits()
{
    if (zrgtsupdfunc != nullptr)
        zrgtsupdfunc(1);
    if (zrgtslimfunc != nullptr)
        zrgtslimfunc(-1);
}

// The whole screen again, the graphics cleared before and drawn after.
void redraw_with_graphics()
{
    if (zrgtclrfunc != nullptr)
        zrgtclrfunc();
    if (ZRcurscr != nullptr) {
        ZRcurscr->clear = 1;
        TDrefresh(ZRcurscr);
    }
    if (zrgtreffunc != nullptr)
        zrgtreffunc();
    graphics_screen_limits();
}

// The loop for the form's current field. The graphics package's loop
// runs only when it is there to run.
int32_t runner(FRAME *frame)
{
    // The bit alone is not enough: without the hook the form's own loops run instead, which is why
    // the kGraphicsRunner case can call zrgteditfunc untested.
    if ((FTgtflg & kGraphicsEditing) != 0 && zrgteditfunc != nullptr)
        return kGraphicsRunner;
    if (FTforcebrowse(frame, frame->frcurfld) != 0)
        return kBrowseRunner;
    // The form's mode serves as the loop number untranslated, so the constants above must match
    // frmode's values; a 3, for example, ends in the default case as an error.
    return frame->frmode;
}

// The loop is chosen afresh on each turn, since the one that just ran may have moved frcurfld or
// asked for another loop.
int32_t run_loops(FRAME *frame, FRS_CB *control)
{
    for (;;) {
        switch (runner(frame)) {
        case kUpdateRunner:
        case kEditRunner: {
            const int32_t code = FTinsert(frame, FTcurdisp(), control);
            if (code == FT_RUN_MUST_BROWSE)
                continue;
            // Kept so that the next FTrun can tell whether the current field has changed since
            // this pass.
            frame->frnumber = frame->frcurfld;
            return code == FT_RUN_NOTHING ? 0 : code;
        }
        case kBrowseRunner: {
            const int32_t code = FTbrowse(frame, FTcurdisp(), control);
            // A 0 from the browse loop means go round again, whereas a 0 from the field editor
            // goes back to the caller.
            if (code == 0 || code == FT_RUN_MUST_BROWSE)
                continue;
            frame->frnumber = frame->frcurfld;
            return code;
        }
        case kGraphicsRunner: {
            const int32_t code = zrgteditfunc(control);
            if (code != FT_RUN_REDRAW)
                return code;
            redraw_with_graphics();
            continue;
        }
        default:
            ZRUGerr(E_FT0013_BAD_LOOP_MODE, 0, 0);
            return FT_RUN_ERROR;
        }
    }
}

}  // namespace

extern "C" {

// Pending graphics, the size check and the timeout are handled before the arguments are checked,
// so they happen even in a call that then fails. The third argument is ignored.
int32_t FTrun(FRAME *frame, int32_t mode, int32_t, FRS_CB *control)
{
    if ((FTgtflg & kGraphicsPending) != 0) {
        if (zrgtreffunc != nullptr)
            zrgtreffunc();
        if ((FTgtflg & kGraphicsEditing) != 0)
            graphics_screen_limits();
        FTgtflg = static_cast<int16_t>(FTgtflg & ~kGraphicsPending);
    }
    if (zrgtmreffunc != nullptr && zrgtmreffunc() != 0)
        FTgtrefmu();
    ZRFTcsChgSize();
    ZRFTdcDispChk();
    if (control != nullptr && control->event != nullptr)
        ZRFTstsSetTmoutSecs(control->event);

    if (frame == nullptr || control == nullptr || control->event == nullptr) {
        ZRUGerr(E_FT0013_BAD_LOOP_MODE, 0, 0);
        ZRFTsccSetCurCoord();
        return FT_RUN_ERROR;
    }
    // Mode 4 is recorded as 1, so FTcurdisp answers 1 to the loops. This must come before
    // ZRTDgvmode and run_loops, which both take the mode from there.
    formsterm::record_display_mode(mode == 4 ? 1 : mode);
    FTfrm = frame;
    FTfldno = frame->frcurfld;
    ZRTDgvmode(FTcurdisp());
    // With frnumber 2 and frcurfld 5, FTrcrtrk gets field 2 and then FTscrtrk gets 5; when the two
    // are equal only FTscrtrk is called.
    if (frame->frnumber != FTfldno)
        FTrcrtrk(frame, frame->frnumber);
    FTscrtrk(frame, FTfldno);

    const int32_t code = run_loops(frame, control);
    ZRFTsccSetCurCoord();
    return code;
}

// Keys are read here only when an intercept is in force, mutype is neither 0 nor 1 and the menu
// has a window; otherwise the menu key is reported at once. The event must not be null.
int32_t FTrunNoFld(MENUHDR *menu, FRS_EVCB *event)
{
    const FRS_KEYSTROKE_INTERCEPT intercept = ftloop::intercept_of(ZRFTglcb);
    if (intercept == nullptr || mutype == 0 || mutype == 1 || menu == nullptr || menu->mu_window == nullptr) {
        event->event = FRS_EV_MENU_KEY;
        return FRS_EV_MENU_KEY;
    }
    ZRFTcurmenu = menu;
    menu->mu_flags |= FT_MENU_ONLY;
    TDWINDOW *line = menu->mu_window;
    TDmove(line, line->lines - 1, line->columns - 1);
    TDrefresh(line);
    event->event = 0;
    ZRFTstsSetTmoutSecs(event);
    ZRFTsnfSetNbrFields(1);

    for (;;) {
        KEYSTROKE *key = FTTDgetch(line);
        int32_t command = -1;
        // A timeout skips the mapping but is still offered to the intercept, with command left at
        // -1; the field editor returns on a timeout before any offer.
        if (ZRFTtoTimeOut(event) == 0) {
            if (key == nullptr)
                return 0;
            int32_t mode = 0;
            int32_t validate = 0;
            FKmapkey(key, ZRFTmldMenuLocDecode, &command, &mode, &validate, nullptr, event);
        }
        const int32_t answer = ftloop::offer_key(intercept, key, command, event, 1);
        if (answer == FRS_KS_DROP) {
            if (ftloop::workstation_ends_loop(1))
                return 0;
            continue;
        }
        if (answer == FRS_KS_FUNCTION_KEY_0)
            return ftloop::report_function_key_0(event, ZRFTglcb);
        switch (event->event) {
        case FRS_EV_TIMEOUT:
            return FRS_EV_TIMEOUT;
        case FRS_EV_FRS_KEY:
            return event->activation;
        case FRS_EV_MENU_ITEM:
            // With a mu_count of 4, items 0 to 3 are accepted; any other number is passed over and
            // the next key is read.
            if (event->item >= 0 && event->item < menu->mu_count) {
                const MENUITEM &item = menu->mu_items[event->item];
                // Stored before the item's routine runs, so the activation is already in the event
                // during that call.
                event->activation = item.mu_value;
                if (item.mu_proc != nullptr)
                    item.mu_proc();
                return item.mu_value;
            }
            break;
        case -45:
            FTprnscr(0);
            break;
        case -43:
        case -44:
            // The shift needs the -43 or -44 still in the event, so it comes before the menu key's
            // code overwrites it.
            ZRFTsmShiftMenu(event->event);
            event->event = FRS_EV_MENU_KEY;
            return FRS_EV_MENU_KEY;
        case FRS_EV_MENU_KEY:
            return FRS_EV_MENU_KEY;
        default:
            break;
        }
    }
}

int32_t FTscrolled(void) { return ZRcurscr != nullptr && ZRcurscr->begin_row < 0 ? 1 : 0; }

void ZRFTsciSetCursorInfo(FRS_EVCB *event)
{
    // With either one missing the event keeps the position it had.
    if (event == nullptr || ZRcurscr == nullptr)
        return;
    event->view_column = ZRcurscr->begin_column;
    event->view_row = ZRcurscr->begin_row;
    event->cursor_column = ZRcurscr->cursor_column;
    event->cursor_row = ZRcurscr->cursor_row;
}

}  // extern "C"
