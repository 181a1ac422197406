// Menus of the display blocks: the menu line declared item by item after
// a display, the menu of a menu-only display (a submenu shown without a
// new form), nested menus that replace a displayed form's menu and
// activations until they end, the choice of an item on the menu line, and
// the menu object's rename and active attributes.
#include <cstring>
#include <string>

#include "fe_forms.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "portlayer/er.h"
#include "portlayer/me.h"
#include "runtime/runtime_state.h"

namespace frs {
void release_menu_only_keys();
}

namespace {

// The attribute codes that ZRRTsetmu accepts; ZRRTinqmu answers only the active one.
constexpr int32_t kRename = 87;
constexpr int32_t kActive = 88;
// Longer item texts are cut to this many characters before trailing blanks are removed.
constexpr size_t kLongestItem = 200;

// Kept for later displays once made, so its slots can still hold the items of the previous one
// when new items are declared.
MENUHDR *menu_only_menu = nullptr;   // made by the first menu-only display
// While this is not 0, ZRrunmu does not clear the screen or change ZRprev on finding a different
// frame.
int32_t help_display = 0;
// Stays on until ZRFRrmReformatMenu is called with 0, so that ZRendnest can still apply it to a
// menu that was covered at the time.
int32_t reformat_request = 0;

// A menu whose items have all been hidden has mu_active 0 and counts as no menu, although
// rf_menu_items is still above 0.
bool has_menu(const RUNFRM *form) { return form->rf_menu_items > 0 && form->rf_menu->mu_active != 0; }

// The menu a declaration adds to: the menu-only one during a menu-only
// display, else the top form's; null when there is none.
MENUHDR *declared_menu(RUNFRM **form)
{
    *form = nullptr;
    // form_mu is 0 from ZRmuonly on. ZRnestmu sets it to 1, and the items declared next go to the
    // nested menu, because that is then the top form's rf_menu.
    if (form_mu == 0)
        return menu_only_menu;
    *form = frs::top_form();
    return *form != nullptr ? (*form)->rf_menu : nullptr;
}

// Gives null when there is no memory. The block belongs to the tag and is released with it, so
// callers do not free it singly.
void *zeroed(FE_TAG tag, size_t size)
{
    int32_t status = 0;
    return FEreqmem(tag, static_cast<uint32_t>(size), 1, &status);
}

// Every field and column header of the frame, with the table field's
// record for a table.
template <typename Visit> void each_header(FRAME *frame, Visit visit)
{
    // A table field contributes the headers of its columns and not its own, because activations
    // belong to the columns.
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        if (entry->fltag == FD_TABLE) {
            TABLEFLD *table = entry->fld_var.fltblfld;
            for (int32_t column = 0; column < table->tfcols; ++column)
                visit(&table->tfflds[column]->flhdr);
        } else {
            visit(&entry->fld_var.flregfld->flhdr);
        }
    }
}

// The declared item of the form's menu with exactly this text; null after
// the message when there is none.
MENUITEM *named_item(RUNFRM *form, const char *item)
{
    // The count is set by ZRendmu, so items that are still being declared cannot be found here.
    if (form->rf_menu_items == 0) {
        frs::report(E_FR_NO_MENU_ITEMS, form->rf_name);
        return nullptr;
    }
    for (int32_t index = 0; index < form->rf_menu_items; ++index) {
        MENUITEM &entry = form->rf_menu->mu_items[index];
        // The match is exact, in case and blanks. Hidden items are matched too, which is what lets
        // ZRRTsetmu show one again.
        if (entry.mu_text != nullptr && item != nullptr && std::strcmp(entry.mu_text, item) == 0)
            return &entry;
    }
    frs::report(E_FR_NO_MENU_ITEM, item != nullptr ? item : "", form->rf_name);
    return nullptr;
}

// A form the menu handlers may address: 0 after the message otherwise.
bool handler_form(RUNFRM *form)
{
    if (form == nullptr) {
        frs::report(E_FR_NO_FORM_SHOWN);
        return false;
    }
    if (ZRFRrarunfrmactive(form) == 0) {
        frs::report(E_FR_MENU_NOT_SHOWN, form->rf_name);
        return false;
    }
    return true;
}

// The end of a menu-only display.
int finish_menu_only()
{
    // Once the forms system is on, ZRrunmu leaves through here on each path. The function key
    // setting goes back to the frame's own interrupt code, or to 0 without a form.
    ZRexted_submu = 1;
    RUNFRM *form = frs::top_form();
    frs::global_options()->function_key_0 = form != nullptr ? form->rf_frame->frintrp : 0;
    return 1;
}

}  // namespace

extern "C" {

// Starts a declaration. ZRnmuact then appends at ZRmenuptr and ZRendmu closes the menu with the
// count reached, so the three must run in that order.
int ZRinitmu(void)
{
    ZRmenuptr = 0;
    ZRresult = 0;
    return 1;
}

// Adds one item in the slot at ZRmenuptr. A null or blank text is skipped and returns 1; a missing
// or full menu returns 0. validate and activate are 1 for yes, 0 for no, and other values leave
// the choice to the activation options.
int ZRnmuact(const char *text, const char *explanation, int validate, int activate, int code)
{
    if (text == nullptr)
        return 1;
    std::string item(text, strnlen(text, kLongestItem));
    while (!item.empty() && item.back() == ' ')
        item.pop_back();
    if (item.empty())
        return 1;
    RUNFRM *form = nullptr;
    MENUHDR *menu = declared_menu(&form);
    if (menu == nullptr)
        return 0;
    // Items fill slots 0 to FT_MENU_MAX_ITEMS - 1; the slot after the last item is left for the
    // terminator that ZRendmu writes.
    if (ZRmenuptr >= FT_MENU_MAX_ITEMS) {
        int32_t limit = FT_MENU_MAX_ITEMS;
        ZRFDerror(E_FR_MENU_FULL, 2, &limit, form != nullptr ? form->rf_name : ERget(T_WP_SUBMENU));
        return 0;
    }
    bool replaced = false;
    // A control character would disturb the menu line, so each becomes a blank: a tab between two
    // words turns into a space. One message is given however many were replaced.
    for (char &c : item)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
            replaced = true;
        }
    if (replaced)
        frs::report(E_FR_MENU_CONTROL);

    const FE_TAG tag = frs::nested_tag(form);
    MENUITEM &entry = menu->mu_items[ZRmenuptr];
    // The slot still holds an item of an earlier declaration. Its flags must be cleared because
    // new ones are added with |= below; its text is copied afresh only if it differs.
    if (entry.mu_text != nullptr) {
        entry.mu_flags = 0;
        if (item != entry.mu_text) {
            frs::release_text(entry.mu_text);
            entry.mu_text = frs::copy_text(tag, item.c_str());
        }
    } else {
        entry.mu_text = frs::copy_text(tag, item.c_str());
    }
    frs::release_text(entry.mu_explanation);
    entry.mu_explanation = frs::copy_text(tag, explanation);
    entry.mu_proc = nullptr;
    // The code is what the program gets back when the item is chosen; with no procedure set,
    // ZRmumatch just passes it on.
    entry.mu_value = code;
    // ZRmumatch turns these flags back into 1, 0 or 2, so both places must change together.
    entry.mu_flags |= validate == 1 ? FT_MUITEM_VALIDATE : validate == 0 ? FT_MUITEM_NO_VALIDATE : FT_MUITEM_AV_VALIDATE;
    entry.mu_flags |= activate == 1 ? FT_MUITEM_ACTIVATE : activate == 0 ? FT_MUITEM_NO_ACTIVATE : FT_MUITEM_AV_ACTIVATE;
    // Counted only after the slot is complete, so an item refused above takes up no slot.
    ++ZRmenuptr;
    return 1;
}

// The activate value 2 leaves activation to the forms system's own options.
int ZRactmenu(const char *text, const char *explanation, int validate, int code)
{
    return ZRnmuact(text, explanation, validate, 2, code);
}

int ZRactmu(const char *text, int code) { return ZRnmuact(text, nullptr, 2, 2, code); }

int ZRnactmenu(const char *text, const char *explanation, int validate, int activate, int code)
{
    return ZRnmuact(text, explanation, validate, activate, code);
}

// Closes a declaration, either of the top form's menu or of the menu-only one.
int ZRendmu(void)
{
    RUNFRM *form = nullptr;
    MENUHDR *menu = declared_menu(&form);
    if (menu == nullptr)
        return 0;
    // A menu-only display has no form to hold the count, so there it is kept in the menu itself.
    if (form != nullptr)
        form->rf_menu_items = ZRmenuptr;
    menu->mu_first = menu->mu_last = 0;
    // Both counts start equal. Hiding an item later lowers mu_active, while mu_count keeps the
    // declared number.
    menu->mu_count = menu->mu_active = ZRmenuptr;
    menu->mu_flags = form != nullptr ? FT_MENU_MADE : FT_MENU_MADE | FT_MENU_SUBMENU;
    // An empty item marks the end of the list. The slot may hold an item of a longer earlier
    // declaration, so its texts are released first.
    MENUITEM &terminator = menu->mu_items[ZRmenuptr];
    frs::release_text(terminator.mu_text);
    frs::release_text(terminator.mu_explanation);
    terminator.mu_text = terminator.mu_explanation = nullptr;
    terminator.mu_value = 0;
    menu->mu_flags |= FT_MENU_RELAYOUT;
    return 1;
}

// Opens a menu-only display: the menu is allocated on first use and reused after that, while keys
// and time-out are cleared each time so that none carry over from an earlier display.
int ZRmuonly(void)
{
    if (menu_only_menu == nullptr) {
        int32_t status = 0;
        auto *menu = static_cast<MENUHDR *>(ZRMEreqmem(0, sizeof(MENUHDR), 1, &status));
        if (menu == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRmuonly-1");
        // FRS_MENU_SLOTS must be at least FT_MENU_MAX_ITEMS + 1, since a full menu still needs its
        // terminator.
        menu->mu_items = static_cast<MENUITEM *>(ZRMEreqmem(0, sizeof(MENUITEM) * FRS_MENU_SLOTS, 1, &status));
        if (menu->mu_items == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRmuonly-2");
        menu->mu_flags = FT_MENU_MADE;
        menu->mu_colon = -1;
        menu_only_menu = menu;
    }
    form_mu = 0;
    FTclrfrsk();
    frs::release_menu_only_keys();
    ZRFRtovTmOutVal = 0;
    return 1;
}

// Runs the menu-only display, with the form's fields in use when on_form is not 0. The return
// value is 1 on each path; what the user did is found in ZRresult.
int ZRrunmu(int on_form)
{
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        ZRresult = 0;
        return 1;
    }
    RUNFRM *form = frs::top_form();
    FRAME *frame = form != nullptr ? form->rf_frame : nullptr;
    // ZRprev is the last frame shown. The screen is cleared when another frame takes over, unless
    // the last one was a popup.
    if (help_display == 0 && frame != nullptr && ZRprev != frame) {
        if (ZRprev != nullptr && (ZRprev->frmflags & FD_FRM_POPUP) == 0)
            ZRclrscr();
        ZRprev = frame;
    }
    // The flag is dropped after the redisplay so that the frame is drawn again once and not on
    // each call.
    if (ZRFRpfwp != 0 && frame != nullptr && (frame->frmflags & FD_FRM_REDISPLAY) != 0) {
        ZRredisp();
        frame->frmflags &= ~FD_FRM_REDISPLAY;
    }
    if (ZRmenuptr == 0 || menu_only_menu == nullptr) {
        // Nothing to choose; the form's own keys still come back.
        ZRresult = 0;
        return finish_menu_only();
    }
    MENUHDR *menu = menu_only_menu;
    FRS_EVCB *event = frs::event();
    int32_t code = 0;

    if (on_form != 0 && frame != nullptr) {
        // The form has not had a pass yet, so its frame becomes the shown one here even if the
        // test above was skipped during help.
        if ((form->rf_flags & RT_NO_PASS_YET) != 0) {
            form->rf_flags &= ~RT_NO_PASS_YET;
            if (ZRprev == nullptr || (ZRprev->frmflags & FD_FRM_POPUP) == 0)
                ZRclrscr();
            ZRprev = frame;
        }
        FTputmenu(menu);
        for (;;) {
            ZRresult = ZRtputfrm(frame);
            if (ZRresult == -27 || ZRresult == FRS_EV_MENU_KEY) {
                // An item already picked inside the form is turned into its code at once.
                // Otherwise control drops to the menu line loop below, where the user makes the
                // choice.
                if (event->event != FRS_EV_MENU_KEY && ZRmumatch(menu, event, &code) == 0) {
                    ZRresult = event->activation;
                    return finish_menu_only();
                }
                break;
            }
            if (ZRresult == FRS_EV_TIMEOUT) {
                ZRresult = ZRFRgtoGetTOact();
                return finish_menu_only();
            }
            // The result of ZRtputfrm is kept as it is here, whereas the menu line loop below
            // takes the event's activation.
            if (event->event == FRS_EV_FRS_KEY)
                return finish_menu_only();
            // The event must be empty before the next pass, but the time-out belongs to the
            // display, so it is carried over the reset.
            const int32_t timeout = event->timeout;
            *event = FRS_EVCB{};
            event->timeout = timeout;
            ZRresnext();
        }
    }
    FTputmenu(menu);
    for (;;) {
        ZRresult = FTgetmenu(menu, event);
        if (ZRresult == FRS_EV_TIMEOUT) {
            ZRresult = ZRFRgtoGetTOact();
            break;
        }
        // Nothing was chosen. With a form in use the display ends with 0; without one the menu is
        // the only thing to answer, so it is asked again.
        if (ZRresult == 0) {
            if (on_form != 0)
                break;
            continue;
        }
        if (event->event == FRS_EV_FRS_KEY) {
            ZRresult = event->activation;
            break;
        }
        // When ZRmumatch finds no item it has already given its message, and the loop waits for
        // another choice.
        if (ZRmumatch(menu, event, &code) == 0) {
            ZRresult = code;
            break;
        }
    }
    return finish_menu_only();
}

int ZRissubmu(void) { return form_mu == 0 ? 1 : 0; }

MENUHDR *ZRgtcurmu(void)
{
    if (form_mu == 0)
        return menu_only_menu;
    // Null is also the answer for a form whose menu has no active item left.
    RUNFRM *form = frs::top_form();
    return form != nullptr && has_menu(form) ? form->rf_menu : nullptr;
}

// The old value is returned so that a caller can put it back afterwards.
int32_t ZRishelp(int32_t flag)
{
    const int32_t previous = help_display;
    help_display = flag;
    return previous;
}

int ZRresmu(void)
{
    if (form_mu == 0 || RTchkfrs(ZRstkfrm) == 0)
        return 0;
    // Only a menu with active items is marked as pending; the call returns 1 either way.
    if (has_menu(ZRstkfrm))
        ZRstkfrm->rf_flags |= RT_MENU_PENDING;
    return 1;
}

// Returns 0 when an item was found and 1 when not, the reverse of most calls here. code and the
// event's activation are written only on a match.
int32_t ZRmumatch(MENUHDR *menu, FRS_EVCB *event, int32_t *code)
{
    const int32_t position = event->item;
    MENUITEM *chosen = nullptr;
    if (menu != nullptr && position >= 0 && position < menu->mu_count) {
        // The position counts visible items only. With items A, B hidden and C, position 0 is A
        // and position 1 is C.
        int32_t rank = 0;
        for (int32_t index = 0; index < menu->mu_count && chosen == nullptr; ++index) {
            MENUITEM &item = menu->mu_items[index];
            if ((item.mu_flags & FT_MUITEM_HIDDEN) != 0)
                continue;
            if (rank++ == position)
                chosen = &item;
        }
    }
    if (chosen == nullptr) {
        // Positions count from 0 inside the event, and the message shows them from 1.
        frs::report_number(E_WP_NO_MENU_POSITION, position + 1);
        return 1;
    }
    *code = event->activation = chosen->mu_value;
    const int32_t flags = chosen->mu_flags;
    event->validate = (flags & FT_MUITEM_VALIDATE) != 0 ? 1 : (flags & FT_MUITEM_NO_VALIDATE) != 0 ? 0 : 2;
    event->activate = (flags & FT_MUITEM_ACTIVATE) != 0 ? 1 : (flags & FT_MUITEM_NO_ACTIVATE) != 0 ? 0 : 2;
    FDdmpmsg("MENU: %s", dmpbuf);
    FDdmpmsg("MENU AT POSITION `%d' SELECTED VIA A FUNCTION/PF KEY\n", static_cast<int>(position));
    FDdmpmsg("MENU AT POSITION `%d' is \"%s\"\n", static_cast<int>(position), chosen->mu_text);
    // Called last, so the procedure finds the event already filled in.
    if (chosen->mu_proc != nullptr)
        chosen->mu_proc();
    return 0;
}

void ZRFRrmReformatMenu(int32_t on)
{
    reformat_request = on;
    // The layout flag goes to the top form's current menu only; a menu covered by a nested one is
    // caught up in ZRendnest.
    if (on != 0)
        if (RUNFRM *form = frs::top_form(); form != nullptr && has_menu(form))
            form->rf_menu->mu_flags |= FT_MENU_RELAYOUT2;
}

int32_t ZRFRmrMenuReformat(void) { return reformat_request; }

// Puts the record at the front of the list. The resulting reverse order does no harm, as ZRnestmu
// makes one record for each header.
int32_t ZRaddact(FE_TAG tag, NESTMU_ACT **list, int32_t exit_code, int32_t entry_code, FLDHEAD *field)
{
    auto *saved = static_cast<NESTMU_ACT *>(zeroed(tag, sizeof(NESTMU_ACT)));
    if (saved == nullptr)
        return 0;
    *saved = NESTMU_ACT{*list, field, exit_code, entry_code};
    *list = saved;
    return 1;
}

// Sets the form's menu, activations, frs keys and event aside and gives it empty ones, so that a
// nested menu can declare its own. ZRendnest puts everything back.
int ZRnestmu(void)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr)
        return 0;
    // All memory of this level hangs on one new tag, which lets ZRendnest release it with a single
    // call.
    const FE_TAG tag = FEgettag();
    if (tag == 0)
        return 0;
    auto *nested = static_cast<MENUHDR *>(zeroed(tag, sizeof(MENUHDR)));
    auto *items = static_cast<MENUITEM *>(zeroed(tag, sizeof(MENUITEM) * FRS_MENU_SLOTS));
    auto *save = static_cast<NESTMU_SAVE *>(zeroed(tag, sizeof(NESTMU_SAVE)));
    if (nested == nullptr || items == nullptr || save == nullptr) {
        ZRUGtagFree(tag);
        return 0;
    }
    MENUHDR *current = form->rf_menu;
    nested->mu_items = items;
    nested->mu_flags = FT_MENU_MADE;
    nested->mu_colon = -1;
    // The nested menu points to the one it covers, and that one holds the saved state. This chain
    // is what allows nesting more than one level deep.
    nested->mu_outer = current;
    save->nm_tag = tag;
    save->nm_menu_items = form->rf_menu_items;
    current->mu_nested = save;

    FRAME *frame = form->rf_frame;
    bool saved = true;
    each_header(frame, [&](FLDHEAD *header) {
        // Headers without an activation are not recorded, because ZRendnest clears all headers
        // before it restores the recorded ones.
        if (saved && (header->flintrp > 0 || header->flentact > 0)) {
            saved = ZRaddact(tag, &save->nm_fields, header->flintrp, header->flentact, header) != 0;
            if (saved)
                header->flintrp = header->flentact = 0;
        }
    });
    for (TBSTRUCT *table = form->rf_tables; saved && table != nullptr; table = table->tb_next) {
        // Tables with no scroll activation need no record, for the same reason.
        if (table->tb_scroll_up <= 0 && table->tb_scroll_down <= 0)
            continue;
        auto *scroll = static_cast<NESTMU_SCROLL *>(zeroed(tag, sizeof(NESTMU_SCROLL)));
        if (scroll == nullptr) {
            saved = false;
            break;
        }
        *scroll = NESTMU_SCROLL{save->nm_scrolls, table, table->tb_scroll_up, table->tb_scroll_down};
        save->nm_scrolls = scroll;
        table->tb_scroll_up = table->tb_scroll_down = 0;
    }
    auto *keys = static_cast<FRSKEY_ACT *>(zeroed(tag, sizeof(FRSKEY_ACT) * FRS_FRSKEY_COUNT));
    if (!saved || keys == nullptr)
        return 0;

    form->rf_menu = nested;
    form->rf_menu_items = 0;
    save->nm_frskeys = form->rf_frskeys;
    for (int32_t key = 0; key < FRS_FRSKEY_COUNT; ++key)
        keys[key] = FRSKEY_ACT{nullptr, -1, 0, 0};
    form->rf_frskeys = keys;
    // Runs after rf_frskeys has been switched, here and again in ZRendnest, so that the keys in
    // force follow the new table.
    ZRresfrsk();

    // The whole event is copied by value before it is emptied, because rf_event keeps pointing to
    // the same block for the nested run.
    save->nm_event = *form->rf_event;
    *form->rf_event = FRS_EVCB{};
    save->nm_timeout_code = form->rf_timeout_code;
    save->nm_interrupt = frame->frintrp;
    save->nm_dbevent_code = form->rf_dbevent_code;
    save->nm_deferred_code = form->rf_deferred_code;
    save->nm_deferred_result = form->rf_deferred_result;
    // Only the deferred bit is saved; the other form flags carry on through the nested menu.
    save->nm_deferred = form->rf_flags & RT_DEFERRED;
    form->rf_timeout_code = form->rf_dbevent_code = 0;
    form->rf_deferred_code = form->rf_deferred_result = 0;
    form->rf_flags &= ~RT_DEFERRED;
    frame->frintrp = 0;
    frs::global_options()->function_key_0 = 0;
    form_mu = 1;
    return 1;
}

// A nested menu runs as an ordinary form display, since ZRnestmu has already put its menu and keys
// in place on the form.
int ZRrunnest(void) { return ZRrunform(); }

// Undoes ZRnestmu for the innermost nested menu. Returns 0 when the top form's menu covers no
// other.
int ZRendnest(void)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr)
        return 0;
    MENUHDR *outer = form->rf_menu->mu_outer;
    if (outer == nullptr || outer->mu_nested == nullptr)
        return 0;
    NESTMU_SAVE *save = outer->mu_nested;
    FRAME *frame = form->rf_frame;
    // Activations the nested menu declared are wiped first. Without this, a field that had none
    // before, and so has no record, would keep the nested one.
    each_header(frame, [](FLDHEAD *header) { header->flintrp = header->flentact = 0; });
    for (TBSTRUCT *table = form->rf_tables; table != nullptr; table = table->tb_next)
        table->tb_scroll_up = table->tb_scroll_down = 0;
    for (NESTMU_ACT *act = save->nm_fields; act != nullptr; act = act->na_next) {
        act->na_field->flintrp = act->na_exit;
        act->na_field->flentact = act->na_entry;
    }
    for (NESTMU_SCROLL *scroll = save->nm_scrolls; scroll != nullptr; scroll = scroll->ns_next) {
        scroll->ns_table->tb_scroll_up = scroll->ns_up;
        scroll->ns_table->tb_scroll_down = scroll->ns_down;
    }
    form->rf_menu = outer;
    form->rf_menu_items = save->nm_menu_items;
    // A layout request made while this menu was covered went to the nested menu, so it is passed
    // on here.
    if (reformat_request != 0 && outer->mu_active != 0)
        outer->mu_flags |= FT_MENU_RELAYOUT2;
    if (save->nm_frskeys != nullptr) {
        form->rf_frskeys = save->nm_frskeys;
        ZRresfrsk();
        *form->rf_event = save->nm_event;
        form->rf_timeout_code = save->nm_timeout_code;
        frame->frintrp = save->nm_interrupt;
        frs::global_options()->function_key_0 = save->nm_interrupt;
        form->rf_dbevent_code = save->nm_dbevent_code;
        form->rf_deferred_code = save->nm_deferred_code;
        form->rf_deferred_result = save->nm_deferred_result;
        form->rf_flags |= save->nm_deferred;
    }
    outer->mu_nested = nullptr;
    // The saved state itself lives under this tag, as do the nested menu and its key table, so
    // this has to come after the last read of save.
    ZRUGtagFree(save->nm_tag);
    return FTputmenu(nullptr);
}

// What value points to depends on the attribute: the new text for a rename, an int32_t for active.
int32_t ZRRTsetmu(RUNFRM *form, const char *item, int32_t attribute, const void *value)
{
    if (!handler_form(form))
        return 0;
    if (attribute != kRename && attribute != kActive)
        return 0;
    MENUITEM *entry = named_item(form, item);
    if (entry == nullptr)
        return 0;
    MENUHDR *menu = form->rf_menu;
    // Taken before any change, as it decides both whether the menu line is affected and whether
    // the active count has to move.
    const bool shown = (entry->mu_flags & FT_MUITEM_HIDDEN) == 0;
    if (attribute == kRename) {
        frs::release_text(entry->mu_text);
        entry->mu_text = frs::copy_text(frs::nested_tag(form), static_cast<const char *>(value));
        // A hidden item takes no room on the line, so renaming it needs no new layout.
        if (shown)
            menu->mu_flags |= FT_MENU_RELAYOUT2;
        return 1;
    }
    const int32_t state = *static_cast<const int32_t *>(value);
    // mu_active moves only on a real change: with 5 active items, hiding the same one twice leaves
    // 4. Other values of state are ignored and return 1.
    if (state == 0 && shown) {
        entry->mu_flags |= FT_MUITEM_HIDDEN;
        menu->mu_flags |= FT_MENU_RELAYOUT2;
        --menu->mu_active;
    } else if (state == 1 && !shown) {
        entry->mu_flags &= ~FT_MUITEM_HIDDEN;
        menu->mu_flags |= FT_MENU_RELAYOUT2;
        ++menu->mu_active;
    }
    return 1;
}

// Gives 1 for an item that is shown and 0 for a hidden one. result is left alone when the call
// returns 0.
int32_t ZRRTinqmu(RUNFRM *form, const char *item, int32_t attribute, int32_t *result)
{
    if (!handler_form(form))
        return 0;
    if (attribute != kActive)
        return 0;
    MENUITEM *entry = named_item(form, item);
    if (entry == nullptr)
        return 0;
    *result = (entry->mu_flags & FT_MUITEM_HIDDEN) != 0 ? 0 : 1;
    return 1;
}

}  // extern "C"
