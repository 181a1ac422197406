// Added forms: a compiled form, a form from the catalogs or one from the
// form image file, each loaded into a frame and given its run-time record
// (RUNFRM) on the added-form list, newest first. Also the lookups every
// statement uses and the forms error number.
#include <cctype>
#include <cstring>

#include "base/run_time_calls.h"
#include "fe_errors.h"
#include "fe_images.h"
#include "runtime/runtime_state.h"

namespace {

// ZRaddform and ZRforminit differ only in how they get a frame; both hand a loader to add_loaded,
// which opens a memory tag, loads the frame, has ZRaddrun build and link the RUNFRM, and then
// attaches the FRRES2 record. The run-time records are allocated under the frame's tag, so
// ZRdelfrm can unlink a form and free it by tag instead of piece by piece. ZRrootfrm heads the
// list of added forms and ZRstkfrm the stack of displayed ones; a form on the stack cannot be
// deleted.
constexpr int32_t kFsinfoWords = 14;
// ZRfrsvars resets this many leading words of the record; the other seven keep their values.
constexpr int32_t kFsinfoCleared = 7;

// Zeroed memory under `tag`; running out is fatal, naming the routine.
void *allocate(FE_TAG tag, size_t size, const char *routine)
{
    // ZRaddrun relies on the zeroing: rf_tables, for one, starts out null, which ends the chain of
    // tables.
    int32_t status = 0;
    void *block = FEreqmem(tag, static_cast<uint32_t>(size), 1, &status);
    if (block == nullptr || status != 0)
        ZRUGbmaBadMemoryAllocation(routine);
    return block;
}

FE_TAG tag_of(const FRAME *frame) { return static_cast<FE_TAG>(frame->frtag & 0xFFFF); }

// Completes a frame loaded by `load` under a tag of its own (unless tags
// are locked) and adds it under `name` (null: the frame's own name).
template <typename Load>
int32_t add_loaded(const char *name, Load load)
{
    // While tags are locked no tag is begun here, and the frame keeps the frtag its loader gave
    // it.
    const bool own_tag = FEtaglocked() == 0;
    const FE_TAG tag = own_tag ? FEbegintag() : 0;
    FRAME *frame = nullptr;
    {
        // The inner block ends the language switch right after loading, before the form is added.
        frs::LanguageZero language;
        frame = load();
    }
    // A failed load must still end the tag, or the begin and end calls would no longer pair up.
    if (frame == nullptr) {
        if (own_tag)
            FEendtag();
        return 0;
    }
    char lower[FRS_NAME_SIZE + 1];
    if (name == nullptr) {
        // The length is bounded because frname may fill its space without a terminator.
        size_t length = strnlen(frame->frname, FRS_NAME_SIZE);
        for (size_t at = 0; at < length; ++at)
            lower[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(frame->frname[at])));
        lower[length] = '\0';
        name = lower;
    }
    // This must come before ZRaddrun, which takes the tag for its allocations from the frame.
    if (own_tag)
        frame->frtag = tag;
    const int32_t added = ZRaddrun(frame, name);
    if (added != 0)
        ZRFRaffAddFrmFrres2(frame);
    if (own_tag)
        FEendtag();
    return added;
}

}  // namespace

namespace frs {

bool form_name(const char *name, char *out)
{
    if (name == nullptr)
        return false;
    // Trailing blanks go before the length is checked, so a name of full length padded with blanks
    // still fits; "Emp  " becomes "emp". The caller's buffer needs FRS_NAME_SIZE + 1 bytes and is
    // untouched on failure.
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        --length;
    if (length > FRS_NAME_SIZE)
        return false;
    for (size_t at = 0; at < length; ++at)
        out[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[at])));
    out[length] = '\0';
    return true;
}

// ZRlang returns the language it replaces, which the destructor puts back; without the run time
// there is nothing to switch.
LanguageZero::LanguageZero() : saved_(fe::run_time_loaded() ? ZRlang(0) : 0) {}

LanguageZero::~LanguageZero()
{
    if (fe::run_time_loaded())
        ZRlang(saved_);
}

void report(int32_t msgid) { ZRFDerror(msgid, 0); }
void report(int32_t msgid, const char *argument) { ZRFDerror(msgid, 1, argument); }
void report(int32_t msgid, const char *first, const char *second) { ZRFDerror(msgid, 2, first, second); }

// The time-out and the pending mark of the current event survive the restore, so changes made to
// them since the save are not undone.
void restore_event(const FRS_EVCB &saved)
{
    FRS_EVCB *current = event();
    const int32_t timeout = current->timeout;
    const char pending = current->pending;
    *current = saved;
    current->timeout = timeout;
    current->pending = pending;
}

}  // namespace frs

extern "C" {

int ZRaddform(void *address)
{
    if (address == nullptr)
        return 0;
    // The old error number is cleared first, so ZRFRerr afterwards does not show a failure from
    // before this call.
    ZRsetferr(0);
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    // FDcrfrm gets the address of the pointer, so the frame used afterwards is whatever it leaves
    // there.
    return add_loaded(nullptr, [address]() -> FRAME * {
        auto *frame = static_cast<FRAME *>(address);
        return FDcrfrm(&frame) != 0 ? frame : nullptr;
    });
}

int ZRforminit(const char *form)
{
    if (form == nullptr)
        return 0;
    ZRsetferr(0);
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(form, name))
        return 0;
    // Capturing the buffer by reference works because add_loaded runs the loader before this
    // function returns.
    return add_loaded(name, [&name] { return FDfrcreate(name); });
}

int32_t ZRaddrun(FRAME *frame, const char *name)
{
    const FE_TAG tag = tag_of(frame);
    auto *form = static_cast<RUNFRM *>(allocate(tag, sizeof(RUNFRM), "ZRaddrun"));
    form->rf_name = static_cast<char *>(allocate(tag, std::strlen(name) + 1, "ZRaddrun"));
    std::strcpy(form->rf_name, name);
    form->rf_frame = frame;
    form->rf_commands = static_cast<FRS_COMMAND_ACT *>(
        allocate(tag, sizeof(FRS_COMMAND_ACT) * FRS_COMMAND_COUNT, "ZRaddrun"));
    form->rf_menu = static_cast<MENUHDR *>(allocate(tag, sizeof(MENUHDR), "ZRaddrun"));
    form->rf_menu->mu_items = static_cast<MENUITEM *>(allocate(tag, sizeof(MENUITEM) * FRS_MENU_SLOTS, "ZRaddrun"));
    form->rf_menu->mu_flags = 1;
    form->rf_menu->mu_colon = -1;
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        if (entry->fltag != FD_TABLE)
            continue;
        TBSTRUCT *table = ZRtget(frame, entry);
        if (table == nullptr)
            return 0;
        // Each table goes in at the head, so tables met in the order A, B are chained as B, A.
        table->tb_next = form->rf_tables;
        form->rf_tables = table;
        ZRFDdvcDetermineVisCols(entry->fld_var.fltblfld);
    }
    form->rf_fsinfo = ZRfsinit(tag);
    if (form->rf_fsinfo == nullptr)
        return 0;
    form->rf_frskeys = static_cast<FRSKEY_ACT *>(allocate(tag, sizeof(FRSKEY_ACT) * FRS_FRSKEY_COUNT, "ZRaddrun"));
    form->rf_event = static_cast<FRS_EVCB *>(allocate(tag, sizeof(FRS_EVCB), "ZRaddrun"));
    // A new form starts with the time-out now in force; the rest of its event record stays zero.
    if (FRS_EVCB *current = frs::event(); current != nullptr)
        form->rf_event->timeout = current->timeout;
    // Linking comes last, so the earlier returns of 0 leave no half-built form on the list.
    form->rf_next = ZRrootfrm;
    ZRrootfrm = form;
    ZRfrmio = form;
    return 1;
}

void ZRFRaffAddFrmFrres2(FRAME *frame)
{
    auto *extension = static_cast<FRRES2 *>(allocate(tag_of(frame), sizeof(FRRES2), "ZRFRaffAddFrmFrres2"));
    extension->last_field = -1;
    extension->keep_entry = 0;
    extension->height = frame->frmaxy;
    frame->frres2 = extension;
}

FRAME *ZRfindfrm(const char *form)
{
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(form, name))
        return nullptr;
    RUNFRM *found = RTfindfrm(name);
    return found != nullptr ? found->rf_frame : nullptr;
}

int ZRdelfrm(const char *form)
{
    if (form == nullptr || std::strlen(form) > FRS_NAME_SIZE)
        return 0;
    char name[FRS_NAME_SIZE + 1];
    // Trailing blanks are kept here, unlike in form_name, so they count towards the length and the
    // match.
    size_t length = std::strlen(form);
    for (size_t at = 0; at < length; ++at)
        name[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(form[at])));
    name[length] = '\0';
    RUNFRM *found = RTfindfrm(name);
    if (found == nullptr)
        return 0;
    for (RUNFRM *shown = ZRstkfrm; shown != nullptr; shown = shown->rf_below)
        if (frs::is_real(shown) && std::strcmp(shown->rf_name, name) == 0)
            return 0;
    // Walking the links rather than the forms lets the head of the list be removed in the same way
    // as a later entry.
    for (RUNFRM **link = &ZRrootfrm; *link != nullptr; link = &(*link)->rf_next)
        if (*link == found) {
            *link = found->rf_next;
            break;
        }
    // The form's memory is about to go, so ZRfrmio must not keep pointing at it.
    if (ZRfrmio == found)
        ZRfrmio = nullptr;
    // A built frame may live in its builder's memory: both tags are read
    // before either is freed.
    FRAME *frame = found->rf_frame;
    const FE_TAG own = tag_of(frame);
    if ((frame->frmflags & FD_FRM_BUILT) != 0)
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2 & 0xFFFF));
    // The RUNFRM lies under this tag as well, so neither it nor the frame may be used from here
    // on.
    ZRUGtagFree(own);
    return 1;
}

int32_t ZRisfrm(void) { return ZRstkfrm != nullptr ? 1 : 0; }

// Forms are compared by address, not by name.
int32_t ZRFRrarunfrmactive(RUNFRM *form)
{
    for (RUNFRM *shown = ZRstkfrm; shown != nullptr; shown = shown->rf_below)
        if (shown == form)
            return 1;
    return 0;
}

RUNFRM *RTfindfrm(const char *name)
{
    if (name == nullptr)
        return nullptr;
    // The comparison is exact, so callers pass lower-case names. With equal names the newest form
    // is found, as it stands first.
    for (RUNFRM *form = ZRrootfrm; form != nullptr; form = form->rf_next)
        if (form->rf_name[0] == name[0] && std::strcmp(form->rf_name, name) == 0)
            return form;
    return nullptr;
}

RUNFRM *RTgetfrm(const char *name)
{
    // A null or empty name means the form on top of the display stack; the result is null when
    // nothing is shown.
    if (name != nullptr && name[0] != '\0')
        return RTfindfrm(name);
    if (ZRstkfrm == nullptr)
        frs::report(E_FR_NO_FORM_SHOWN);
    return ZRstkfrm;
}

int32_t RTchkfrs(RUNFRM *form)
{
    // The forms system is checked first, so a program that has not started it gets that message
    // and not the one about a missing form.
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    if (!frs::is_real(form)) {
        frs::report(E_FR_NO_FORM_SHOWN);
        return 0;
    }
    return 1;
}

int32_t *ZRfsinit(FE_TAG tag)
{
    int32_t status = 0;
    auto *record = static_cast<int32_t *>(FEreqmem(tag, sizeof(int32_t) * kFsinfoWords, 1, &status));
    // Failure gives null instead of ending the program as allocate does, and ZRaddrun then returns
    // 0.
    return status == 0 ? record : nullptr;
}

void ZRfrsvars(int32_t *record)
{
    if (record != nullptr)
        std::memset(record, 0, sizeof(int32_t) * kFsinfoCleared);
}

void ZRsetferr(int32_t number) { ZRFDsterr(number); }

int32_t ZRFRerr(void) { return ZRFDgterr(); }

}  // extern "C"
