// Activations: what a display block declares, once per display, to end a
// pass with a code of its own: frs keys, the entry and exit of fields, the
// scrolling of a table field, the command positions, a time-out and a
// database event. Codes live in the top form's RUNFRM, in its fields'
// headers and TBSTRUCT records; frs keys and commands are also registered
// with the terminal layer.
#include <array>
#include <cstring>
#include <unordered_set>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "portlayer/me.h"
#include "runtime/runtime_state.h"

namespace {

// Activation calls find the top form, pick the slot that belongs to their argument and store the
// caller's code there. When form_mu is 0 no form takes part, so key explanations and the time-out
// code go to process-wide variables instead. Repeats differ: a second code for a frs key is
// reported but replaces the first, a second time-out code is reported and dropped, and field,
// scroll, command and event slots are simply overwritten. ZRFRInternal must run directly before
// ZRnfrskact for key 0 to be accepted.
constexpr int32_t kLongestTimeout = 32767;

// Copies made in memory of their own, which release_text may free.
std::unordered_set<char *> &own_copies()
{
    static std::unordered_set<char *> copies;
    return copies;
}

// The explanations registered for frs keys during a menu-only display,
// which have no slot of a form to live in.
std::array<char *, FRS_FRSKEY_COUNT> menu_only_explanations{};

// Anything but 0 and 1 becomes 2, so -1 or 7 ends up as the same 2 that ZRfrskact passes and a
// cleared slot holds.
int32_t validate_or_activate(int value) { return value == 0 || value == 1 ? value : 2; }

// frres2 must already hold the record that ZRFRaffAddFrmFrres2 attaches when a form is added.
FRRES2 *extension(FRAME *frame) { return static_cast<FRRES2 *>(frame->frres2); }

}  // namespace

namespace frs {

void report_number(int32_t msgid, int32_t number) { ZRFDerror(msgid, 1, &number); }

// A gap anywhere in the chain of menus yields 0, which copy_text takes as a request for memory of
// its own.
FE_TAG nested_tag(const RUNFRM *form)
{
    if (form == nullptr || form->rf_menu == nullptr)
        return 0;
    const MENUHDR *outer = form->rf_menu->mu_outer;
    return outer != nullptr && outer->mu_nested != nullptr ? outer->mu_nested->nm_tag : 0;
}

char *copy_text(FE_TAG tag, const char *text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    int32_t status = 0;
    // A tagged copy lasts until its tag is freed. A copy for tag 0 has no such owner, so it is
    // recorded below for release_text to find.
    auto *copy = static_cast<char *>(tag != 0 ? FEreqmem(tag, static_cast<uint32_t>(size), 0, &status)
                                              : ZRMEreqmem(0, static_cast<uint32_t>(size), 0, &status));
    if (copy == nullptr)
        ZRUGbmaBadMemoryAllocation("copy_text");
    std::memcpy(copy, text, size);
    if (tag == 0)
        own_copies().insert(copy);
    return copy;
}

void release_text(char *text)
{
    // Erasing both tests and forgets the pointer: a tagged copy is not in the set, so it is left
    // to its tag.
    if (text != nullptr && own_copies().erase(text) != 0)
        MEfree(text);
}

// Drops the explanations of the frs keys of a menu-only display.
void release_menu_only_keys()
{
    for (char *&text : menu_only_explanations) {
        release_text(text);
        text = nullptr;
    }
}

}  // namespace frs

extern "C" {

int ZRnfrskact(int key, const char *explanation, int validate, int activate, int code)
{
    // The permission for key 0 lasts for one call: it is read here and cleared at once, even when
    // the call then stores nothing.
    const bool key_zero = key == 0 && ZRFRIOIntOpt != 0;
    ZRFRIOIntOpt = 0;
    if (!key_zero && (key < 1 || key > FRS_FRSKEY_COUNT))
        return 1;
    const bool menu_only = form_mu == 0;
    RUNFRM *form = frs::top_form();
    // A menu-only display can go on without a form, but not without the forms system.
    if ((form == nullptr && !menu_only) || !frs::forms_on())
        return 0;
    validate = validate_or_activate(validate);
    activate = validate_or_activate(activate);

    if (key_zero) {
        frs::global_options()->function_key_0 = code;
        if (!menu_only && form != nullptr)
            form->rf_frame->frintrp = code;
        return 1;
    }
    char *copy = frs::copy_text(menu_only ? 0 : frs::nested_tag(form), explanation);
    bool reported = false;
    if (menu_only) {
        frs::release_text(menu_only_explanations[key - 1]);
        menu_only_explanations[key - 1] = copy;
    } else {
        // Keys count from 1 and slots from 0, so key 3 uses slot 2.
        FRSKEY_ACT &slot = form->rf_frskeys[key - 1];
        frs::release_text(slot.fk_explanation);
        // Code 0 withdraws the key: the new copy is released, the slot gets code -1 so that a
        // later registration does not count as a repeat, and FTaddfrs is not called.
        if (code == 0) {
            frs::release_text(copy);
            slot = FRSKEY_ACT{nullptr, -1, 2, 2};
            ZRresfrsk();
            return 1;
        }
        // A positive code means the key was already taken. The new values still replace the old
        // ones, and the flag keeps a refusal by FTaddfrs from reporting the same key again.
        if (slot.fk_code > 0) {
            frs::report_number(E_FR_FRSKEY_TWICE, key);
            reported = true;
        }
        slot = FRSKEY_ACT{copy, static_cast<int16_t>(code), static_cast<char>(validate), static_cast<char>(activate)};
    }
    if (FTaddfrs(key, code, copy, validate, activate) != 0 && !reported)
        frs::report_number(E_FR_FRSKEY_TWICE, key);
    return 1;
}

int ZRfrskact(int key, const char *explanation, int validate, int code)
{
    return ZRnfrskact(key, explanation, validate, 2, code);
}

int ZRFRInternal(int)
{
    ZRFRIOIntOpt = 1;
    return 0;
}

int ZRFRafActFld(const char *field, int entry, int code)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr)
        return 0;
    if (field == nullptr)
        return 1;
    char name[FRS_NAME_SIZE + 1];
    // A failed conversion leaves the buffer unset, so the message shows the caller's own text.
    if (!frs::form_name(field, name)) {
        frs::report(E_FR_NO_FIELD_ACT, form->rf_name, field);
        return 0;
    }
    if (name[0] == '\0')
        return 1;
    // The name is already trimmed and in lower case, so "ALL " selects all fields too.
    const bool all = std::strcmp(name, "all") == 0;
    FRAME *frame = form->rf_frame;
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry_of = frame->frfld[index];
        const bool table = entry_of->fltag == FD_TABLE;
        FLDHEAD *header = table ? &entry_of->fld_var.fltblfld->tfhdr : &entry_of->fld_var.flregfld->flhdr;
        if (!all && strncmp(header->fldname, name, FD_NAME_SIZE) != 0)
            continue;
        // A table field satisfies the search but stores no code. For a simple field a nonzero
        // entry selects flentact, zero selects flintrp.
        if (!table) {
            (entry != 0 ? header->flentact : header->flintrp) = code;
            if (!all && (header->fld2flags & FD_FLD2_DERIVED) != 0)
                frs::report(E_FR_DERIVED_ACT, name);
        }
        if (!all)
            return 1;
    }
    if (all)
        return 1;
    frs::report(E_FR_NO_FIELD_ACT, form->rf_name, name);
    return 0;
}

int ZRactfld(const char *field, int code) { return ZRFRafActFld(field, 0, code); }

int ZRactscrl(const char *table, int direction, int code)
{
    // RTchkfrs reports the reason itself, so returning 0 is enough.
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    RUNFRM *form = ZRstkfrm;
    if (table == nullptr)
        return 1;
    char name[FRS_NAME_SIZE + 1];
    TBSTRUCT *found = nullptr;
    if (frs::form_name(table, name)) {
        if (name[0] == '\0')
            return 1;
        found = ZRtfind(form, name);
    }
    if (found == nullptr) {
        frs::report(E_FR_NO_TABLE, frs::form_name(table, name) ? name : table, form->rf_name);
        return 0;
    }
    // A direction other than 0 or 1 changes nothing and still returns 1.
    if (direction == 0)
        found->tb_scroll_up = code;
    else if (direction == 1)
        found->tb_scroll_down = code;
    return 1;
}

int ZRactcomm(int command, int code)
{
    if (RTchkfrs(ZRstkfrm) == 0)
        return 0;
    if (command < 0 || command >= FRS_COMMAND_COUNT)
        return 0;
    FTaddcomm(ZRvalcomms[command], code);
    ZRstkfrm->rf_commands[command] = FRS_COMMAND_ACT{1, static_cast<int16_t>(code)};
    return 1;
}

int ZRFRtoact(int, int code)
{
    int32_t *slot = nullptr;
    if (form_mu == 0)
        slot = &ZRFRtovTmOutVal;
    else if (RUNFRM *form = frs::top_form(); form != nullptr)
        slot = &form->rf_timeout_code;
    else
        return 0;
    // Zero marks an empty slot, so code 5 followed by code 9 leaves 5 in place and reports the
    // second.
    if (*slot == 0)
        *slot = code;
    else
        frs::report(E_FR_TIMEOUT_TWICE);
    return 1;
}

int ZRFRaeAlerterEvent(int code)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr)
        return 0;
    form->rf_dbevent_code = code;
    return 1;
}

int ZRFRreResEntry(void)
{
    RUNFRM *form = frs::top_form();
    if (form == nullptr || form_mu == 0)
        return 0;
    // This is the value a newly added form starts with.
    extension(form->rf_frame)->last_field = -1;
    return 1;
}

int32_t ZRFRstvSetTmoutVal(int32_t seconds)
{
    int32_t stored = seconds;
    if (seconds > kLongestTimeout)
        stored = kLongestTimeout;
    else if (seconds < 0)
        stored = 0;
    // 40000 is stored as 32767 and -5 as 0, each with a message; 300 is stored as it is, without
    // one.
    if (stored != seconds) {
        int32_t limit = kLongestTimeout;
        ZRFDerror(E_FR_TIMEOUT_RANGE, 2, &limit, &stored);
    }
    if (FRS_EVCB *event = frs::event(); event != nullptr)
        event->timeout = stored;
    return stored;
}

}  // extern "C"
