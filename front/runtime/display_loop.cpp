// One pass of the display loop: the screen brought in line with the
// display stack, the form's event record restored, the menu line shown,
// input taken through the form layer until an event ends it, and the
// event mapped to the activation code the program's block acts on.
#include <cstring>

#include "fe_formsterm.h"
#include "runtime/runtime_state.h"

namespace {

// The menu flag set while its choice is read on the menu line.
constexpr int32_t kMenuBeingRead = 0x100;

// The count is tested first, so rf_menu is not followed after ZRdispfrm has set the count to 0.
bool has_menu(const RUNFRM *form) { return form->rf_menu_items > 0 && form->rf_menu->mu_active != 0; }

// Only a positive code counts as an activation.
bool has_frskeys(const RUNFRM *form)
{
    for (int32_t key = 0; key < FRS_FRSKEY_COUNT; ++key)
        if (form->rf_frskeys[key].fk_code > 0)
            return true;
    return false;
}

// A database event waiting while the pass delivers its own code: the
// event's activation goes first and the pass's result waits for the next
// pass.
void check_database_event(RUNFRM *form, int32_t deferred_result)
{
    // ZRresult must already hold the pass's own code, because it is saved from there before being
    // replaced. The RT_DEFERRED flag makes the next pass return the saved code before it takes any
    // input.
    if (form->rf_dbevent_code != 0 && ZRFDaeAlerterEvent() != 0) {
        form->rf_flags |= RT_DEFERRED;
        form->rf_deferred_code = ZRresult;
        form->rf_deferred_result = deferred_result;
        ZRresult = form->rf_dbevent_code;
    }
}

// Each return from the input loop goes through here, so the form's own copy of the event record is
// current when the next pass restores it. last_event is set before the copy so that it is saved
// too.
int finish(RUNFRM *form, int result)
{
    FRS_EVCB *event = frs::event();
    event->last_event = event->event;
    event->deriving = 0;
    *form->rf_event = *event;
    return result;
}

// The activation check of a menu item, frs key or the menu key: 1 when the
// pass ends with ZRresult set, 0 when the field's value was refused and
// input goes on.
bool activation_check(RUNFRM *form, int32_t code)
{
    // ZRavchk gives a negative value for a refused field, 0 when the field has no activation to
    // run, and otherwise the code of that activation.
    FRS_EVCB *event = frs::event();
    const int32_t check = ZRavchk(form);
    event->delivered = 1;
    if (check < 0)
        return false;
    if (check == 0) {
        ZRresult = code;
    } else {
        // The field's activation goes first. The key's or menu item's own code stays in
        // event->activation, which is where ZRrunform looks for it when it finds the event
        // pending.
        event->delivered = 0;
        event->activation = code;
        ZRresult = check;
    }
    return true;
}

}  // namespace

extern "C" {

int32_t ZRavchk(RUNFRM *form)
{
    FRAME *frame = form->rf_frame;
    // Frame mode 4 is the one RTsetmode stores for read mode. There, and on a form without frfld
    // fields, no field needs checking before the cursor leaves it.
    if (frame->frmode == 4 || frame->frfldno == 0)
        return 0;
    return FDavchk(frame, ZRfrscb, form->rf_mode == RT_MODE_QUERY ? 1 : 0);
}

// Returns 1 when the program should act on the code in ZRresult, which it fetches with ZRretval,
// and 0 when there is nothing to run, as at the end of the display. A deferred pass returns the
// result saved with it.
int ZRrunform(void)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    RUNFRM *form = ZRstkfrm;
    FRAME *frame = form->rf_frame;
    ZRfrmio = form;
    // Both flags hold for one pass only, so they are read into locals and then cleared.
    const bool first_pass = (form->rf_flags & RT_NO_PASS_YET) != 0;
    form->rf_flags &= ~RT_NO_PASS_YET;
    const bool repaint = (frame->frmflags & FD_FRM_REDISPLAY) != 0;
    frame->frmflags &= ~FD_FRM_REDISPLAY;
    const bool popup = (frame->frmflags & FD_FRM_POPUP) != 0;

    // The screen last showed another form. On a first pass it is cleared unless this is a popup or
    // the same form displayed again; on a later pass, when a form above has ended, it is cleared
    // unless that form was a popup.
    if (ZRprev != frame) {
        if (first_pass) {
            const char *previous = ZRprev != nullptr ? ZRFRpfnPrevFormName : "";
            if (!popup && std::strcmp(form->rf_name, previous) != 0)
                ZRclrscr();
        } else {
            if (ZRFRpfwp == 0)
                ZRclrscr();
            if (has_menu(form) && ZRFRmrMenuReformat() != 0)
                form->rf_menu->mu_flags |= FT_MENU_RELAYOUT2;
        }
        ZRprev = frame;
        // A popup that comes back, or has a repaint due, is fully redrawn. Another returning form
        // only needs synchronising, and on a first pass ZRdispfrm has already done that.
        if (popup && (!first_pass || repaint))
            ZRredisp();
        else if (!first_pass)
            FTsyncdisp(frame, 0);
        if (frs::is_real(form->rf_below))
            form->rf_below->rf_frame->frmflags &= ~FD_FRM_REDISPLAY;
    }

    FRS_EVCB *event = frs::event();
    frs::restore_event(*form->rf_event);
    // The restored record may still hold the entry activation of an earlier pass.
    event->entry_activation = 0;
    // A query has no formulas to work out, so aggregates are processed only in the other modes.
    // The deriving mark set here is taken off again by finish.
    if (form->rf_mode != RT_MODE_QUERY) {
        event->deriving = 1;
        ZRFDpadProcessAggDeps(frame);
    }
    if (ZRexted_submu != 0) {
        ZRresfrsk();
        ZRexted_submu = 0;
    }

    // Goes round again only when nothing can be delivered: no menu choice was made, the choice
    // matched no item, or the field's value was refused.
    for (;;) {
        form_mu = 1;
        FTputmenu(has_menu(form) ? form->rf_menu : nullptr);
        // Tested before any input is read, so a result put off for a database event is delivered
        // first, and only once.
        if ((form->rf_flags & RT_DEFERRED) != 0) {
            form->rf_flags &= ~RT_DEFERRED;
            ZRresult = form->rf_deferred_code;
            return finish(form, form->rf_deferred_result);
        }
        // An event held over from before is finished first. An frs key or menu item returns its
        // stored code at once, while the menu key is turned into RT_MENU_PENDING and handled just
        // below.
        if (event->pending != 0) {
            int32_t code = 0;
            if (event->event == FRS_EV_FRS_KEY || event->event == FRS_EV_MENU_ITEM)
                code = event->activation;
            else if (event->event == FRS_EV_MENU_KEY)
                form->rf_flags |= RT_MENU_PENDING;
            event->pending = 0;
            event->delivered = 1;
            if (code != 0) {
                ZRresult = code;
                return finish(form, 1);
            }
        }
        bool take_input = true;
        if ((form->rf_flags & RT_MENU_PENDING) != 0) {
            form->rf_flags &= ~RT_MENU_PENDING;
            if (has_menu(form)) {
                ZRredisp();
                ZRresult = FRS_EV_MENU_KEY;
                // The record is blanked to look like a fresh menu key, but the timeout must
                // survive because the menu is read with this same record.
                const int32_t timeout = event->timeout;
                *event = FRS_EVCB{};
                event->timeout = timeout;
                event->event = FRS_EV_MENU_KEY;
                // Skips the form input, so the switch goes straight to the menu key case.
                take_input = false;
            } else {
                frs::report(E_FR_NO_MENU);
            }
        }
        if (take_input)
            ZRresult = ZRtputfrm(frame);
        ZRsetferr(0);

        switch (ZRresult) {
        case FRS_EV_DB_EVENT:
            ZRresult = form->rf_dbevent_code;
            event->delivered = 1;
            event->event = 0;
            return finish(form, 1);
        case FRS_EV_TIMEOUT:
            ZRresult = ZRFRgtoGetTOact();
            check_database_event(form, ZRresult != 0 || has_menu(form) ? 1 : 0);
            return finish(form, 1);
        case FRS_EV_MENU_KEY:
        case -27: {
            // With neither a menu nor an active frs key the program has nothing to run, so the
            // pass ends with 0.
            if (!has_menu(form) && !has_frskeys(form)) {
                ZRresult = 0;
                return finish(form, 0);
            }
            int32_t code = 0;
            if (event->event == FRS_EV_MENU_KEY) {
                if (has_menu(form))
                    form->rf_menu->mu_flags |= kMenuBeingRead;
                code = FTgetmenu(has_menu(form) ? form->rf_menu : nullptr, event);
                if (code == 0) {
                    frame->frmflags |= FD_FRM_NOTHING_CHOSEN;
                    continue;
                }
                // The timeout can also run out while the menu is being read; it is delivered like
                // one during form input.
                if (code == FRS_EV_TIMEOUT) {
                    ZRresult = ZRFRgtoGetTOact();
                    check_database_event(form, 1);
                    return finish(form, 1);
                }
            }
            // If the event is an frs key, the code is already its activation. Otherwise ZRmumatch
            // fills it in from the menu, and a nonzero result means no item matched and input goes
            // on.
            if (event->event != FRS_EV_FRS_KEY && ZRmumatch(form->rf_menu, event, &code) != 0)
                continue;
            if (!activation_check(form, code))
                continue;
            check_database_event(form, 1);
            return finish(form, 1);
        }
        case FRS_EV_END_DISPLAY:
            ZRresult = 0;
            return finish(form, 0);
        default:
            // Here ZRresult is itself the activation code. Only an frs key needs the field check
            // first; the other events are passed on as they are.
            if (event->event == FRS_EV_FRS_KEY && !activation_check(form, ZRresult))
                continue;
            // A scroll is returned ahead of the database event check, so it is not put off to a
            // later pass.
            if ((frame->frmflags & FD_FRM_SCROLL_PENDING) != 0) {
                frame->frmflags &= ~FD_FRM_SCROLL_PENDING;
                return finish(form, 1);
            }
            check_database_event(form, 1);
            return finish(form, 1);
        }
    }
}

int ZRretval(void) { return ZRresult; }

}  // extern "C"
