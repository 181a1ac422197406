// What the display loop calls besides the form and terminal layers: error
// windows and the cleared screen (on standard output while the forms
// system is off), the frs-key bindings of the top form, the time-out
// activation, and the run-time records of table fields.
#include <cctype>
#include <cstring>

#include "fe_errors.h"
#include "fe_formsterm.h"
#include "portlayer/si.h"
#include "runtime/runtime_state.h"

extern "C" {

void ZRerrdisp(char *text)
{
    if (frs::forms_on()) {
        // The holder passes the current event record to the window.
        FT_EVENT_HOLDER holder{0, frs::event()};
        FTboxerr(nullptr, text, &holder);
    } else {
        // The text is printed through "%s", so percent signs in it are not taken as formats.
        SIprintf("%s", text != nullptr ? text : "");
    }
}

int32_t ZRboxerr(const char *title, const char *text)
{
    FT_EVENT_HOLDER holder{0, frs::event()};
    return FTboxerr(title, text, &holder);
}

int ZRclrscr(void)
{
    if (frs::forms_on()) {
        FTclear();
    } else {
        for (int line = 0; line < 24; ++line)
            SIprintf("\n");
    }
    // The mark is set whether or not the forms system is on, but only on a real form, since a
    // placeholder has no frame to mark.
    if (frs::is_real(ZRstkfrm))
        ZRstkfrm->rf_frame->frmflags |= FD_FRM_ATTRS_CHANGED;
    return 1;
}

void ZRresfrsk(void)
{
    // Clearing comes first, so a top form without bindings of its own does not inherit those of
    // the form before it.
    FTclrfrsk();
    if (!frs::is_real(ZRstkfrm) || ZRstkfrm->rf_frskeys == nullptr)
        return;
    for (int32_t key = 0; key < FRS_FRSKEY_COUNT; ++key) {
        FRSKEY_ACT &slot = ZRstkfrm->rf_frskeys[key];
        // Slots count from 0 and keys from 1, so slot 0 binds key 1. A slot whose code is not
        // positive stays unbound.
        if (slot.fk_code > 0)
            FTaddfrs(key + 1, slot.fk_code, slot.fk_explanation, slot.fk_validate, slot.fk_activate);
    }
}

// While form_mu is 0 the global value answers; otherwise the top form's own code does, or 0
// without a real form.
int32_t ZRFRgtoGetTOact(void)
{
    if (form_mu == 0)
        return ZRFRtovTmOutVal;
    return frs::is_real(ZRstkfrm) ? ZRstkfrm->rf_timeout_code : 0;
}

int ZRFRitIsTimeout(void)
{
    return frs::forms_on() && frs::event() != nullptr && frs::event()->event == FRS_EV_TIMEOUT ? 1 : 0;
}

// Builds the record in memory tagged with the frame's tag. It is returned without being linked
// into a form's rf_tables, where ZRtfind looks.
TBSTRUCT *ZRtget(FRAME *frame, FIELD *field)
{
    const FE_TAG tag = static_cast<FE_TAG>(frame->frtag & 0xFFFF);
    int32_t status = 0;
    auto *table = static_cast<TBSTRUCT *>(FEreqmem(tag, sizeof(TBSTRUCT), 1, &status));
    TABLEFLD *descriptor = field->fld_var.fltblfld;
    const size_t length = strnlen(descriptor->tfhdr.fldname, FD_NAME_SIZE);
    char *name = table != nullptr ? static_cast<char *>(FEreqmem(tag, static_cast<uint32_t>(length + 1), 1, &status)) : nullptr;
    if (table == nullptr || name == nullptr)
        ZRUGbmaBadMemoryAllocation("ZRtget");
    // Stored in lower case because ZRtfind compares exactly and form_name lower-cases the names
    // statements give.
    for (size_t at = 0; at < length; ++at)
        name[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(descriptor->tfhdr.fldname[at])));
    table->tb_name = name;
    table->tb_descriptor = descriptor;
    table->tb_window = descriptor->tfrows;
    table->tb_mode = TB_MODE_UPDATE;
    table->tb_state = TB_STATE_NEW;
    FDFTsetiofrm(frame);
    FDtblput(descriptor, TB_MODE_UPDATE, -32, -33, 0, 0);
    return table;
}

// The name must already be trimmed and lower-cased, as ZRrescol does with form_name.
TBSTRUCT *ZRtfind(RUNFRM *form, const char *name)
{
    if (form == nullptr || name == nullptr)
        return nullptr;
    for (TBSTRUCT *table = form->rf_tables; table != nullptr; table = table->tb_next)
        if (std::strcmp(table->tb_name, name) == 0)
            return table;
    return nullptr;
}

}  // extern "C"
