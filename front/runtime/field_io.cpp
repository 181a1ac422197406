// Field input and output: the form the getform and putform blocks address
// (ZRfsetio), values moved between program variables and simple fields
// through the embedded run time's host-value conversions, in QUERY mode
// the query text or (after ZRgetoper or ZRputoper) the query operator,
// and the clear and validate statements on the top form.
#include <cstdint>
#include <cstring>

#include "fe_forms.h"
#include "forms_tables.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

// The error numbers (low 16 bits) that field input keeps quiet while the
// program has messages turned off.
constexpr int32_t kFilteredNumbers[] = {8130, 8276, 8600, 8601, 8650, 8651, 8652, 8653};

// The frame of a form that can take field input, or null.
FRAME *frame_of(const RUNFRM *form) { return frs::is_real(form) ? form->rf_frame : nullptr; }

// The form is dereferenced without a check, so callers must already know that it is not null, as
// the getform and putform calls do through RTchkfrs.
bool in_query_mode(const RUNFRM *form) { return form->rf_mode == RT_MODE_QUERY; }

// A field of the top form that a clear or validate addresses; null (after
// no report) when no form is displayed or the name does not convert.
FRAME *top_frame(const char *name, char *converted)
{
    // The caller supplies the buffer for the converted name and must give it FRS_NAME_SIZE + 1
    // bytes, as ZRfldclear and ZRvalfld do.
    if (name == nullptr || !frs::form_name(name, converted))
        return nullptr;
    return frame_of(ZRstkfrm);
}

}  // namespace


extern "C" {

// Used as an error function through ErrorFunctionScope. A listed number becomes 0 and any other
// comes back unchanged, so 8600 gives 0 and 8500 gives 8500.
int32_t ZRFRgmoGetmsgsOff(int32_t *number)
{
    for (const int32_t filtered : kFilteredNumbers)
        if (*number == filtered)
            return 0;
    return *number;
}

// Sets ZRfrmio, the form that later ZRgetfldio and ZRputfldio calls work on. A null name picks the
// top of the form stack. Each failure returns 0 before the assignment, so the form chosen earlier
// stays in force.
int ZRfsetio(const char *form)
{
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 0;
    }
    RUNFRM *chosen = nullptr;
    if (form == nullptr) {
        chosen = ZRstkfrm;
        if (chosen == nullptr) {
            frs::report(E_FR_NO_SUCH_FORM, "NULL");
            return 0;
        }
    } else {
        char name[FRS_NAME_SIZE + 1];
        // When the name is that of the form already addressed, it is kept and the search through
        // RTfindfrm is skipped. A name that does not convert fails here and again in the other
        // branch, where it ends as an unknown form.
        if (frs::form_name(form, name) && ZRfrmio != nullptr && ZRfrmio->rf_name != nullptr &&
            std::strcmp(ZRfrmio->rf_name, name) == 0) {
            chosen = ZRfrmio;
        } else {
            chosen = frs::form_name(form, name) ? RTfindfrm(name) : nullptr;
            if (chosen == nullptr) {
                frs::report(E_FR_NO_SUCH_FORM, form);
                return 0;
            }
        }
    }
    ZRfrmio = chosen;
    if (frs::is_real(chosen))
        FDFTsetiofrm(chosen->rf_frame);
    return 1;
}

int ZRgetfldio(short *indicator, int, int host_type, int length, void *address, const char *field)
{
    // Asked before the form is checked, so the call takes place even when the statement then
    // returns early.
    const bool operator_wanted = ZRgetoper(0) != 0;
    if (RTchkfrs(ZRfrmio) == 0)
        return 0;
    FRAME *frame = ZRfrmio->rf_frame;
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(field, name)) {
        frs::report(E_FR_BAD_FIELD_NAME, ZRfrmio->rf_name);
        return 0;
    }
    ZR_HOST_VALUE host{};
    // Lives until the function returns, so it covers both the fetch and the conversion, and its
    // destructor puts the earlier error function back on every return path.
    const frs::ErrorFunctionScope quiet(ZRFRgmoGetmsgsOff, frs::messages_off());
    int32_t oper = 0;
    DB_DATA_VALUE oper_value{&oper, sizeof oper, DB_INT_TYPE, 0};
    // Starts at the local operator value. The query and plain fetches redirect it to the field's
    // value, so one conversion at the end serves all three cases.
    DB_DATA_VALUE *source = &oper_value;
    bool fetched = true;
    if (operator_wanted) {
        // Outside QUERY mode, or when FDqryop fails, the program still receives an operator,
        // namely 0, and the call goes on to succeed if that converts.
        if (in_query_mode(ZRfrmio) && FDqryop(frame, name, &oper) == 0)
            oper = 0;
    } else if (in_query_mode(ZRfrmio)) {
        fetched = FDqryfld(frame, name, &source) != 0;
    } else {
        // The flag is raised only around FDgetfld and lowered whether or not the fetch worked. The
        // event block may be absent, hence the two null tests.
        FRS_EVCB *event = frs::event();
        if (event != nullptr)
            event->deriving = 1;
        fetched = FDgetfld(frame, name, &source) != 0;
        if (event != nullptr)
            event->deriving = 0;
    }
    if (!fetched || source == nullptr)
        return 0;
    // The order matters: host_value fills the record that value_into_host then reads, and a length
    // outside the 16-bit range stops the call before any conversion.
    if (!frs::host_value(indicator, host_type, length, address, host) ||
        !frs::value_into_host(*source, host)) {
        frs::report(frs::null_refused() ? E_FR_GET_NULL : E_FR_GET_FAILED, ZRfrmio->rf_name, name);
        return 0;
    }
    return 1;
}

int ZRretfield(int by_address, int host_type, int length, void *address, const char *field)
{
    return ZRgetfldio(nullptr, by_address, host_type, length, address, field);
}

// Checks the field, converts the program's value into the field's storage (or into a local
// operator), then updates the display and dependent values. An operator goes through FDsetoper
// instead and leaves the field's value alone.
int ZRputfldio(const char *field, short *indicator, int by_address, int host_type, int length,
               const void *value)
{
    const bool operator_given = ZRputoper(0) != 0;
    if (RTchkfrs(ZRfrmio) == 0)
        return 0;
    FRAME *frame = ZRfrmio->rf_frame;
    char name[FRS_NAME_SIZE + 1];
    if (!frs::form_name(field, name)) {
        frs::report(E_FR_BAD_FIELD_NAME, ZRfrmio->rf_name);
        return 0;
    }
    int32_t display_only = 0;
    FIELD *entry = FDfndfld(frame, name, &display_only);
    // Table fields are refused here. This must precede the next step, because the flregfld member
    // of the union is only meaningful for a regular field.
    if (entry == nullptr || entry->fltag != FD_REGULAR) {
        frs::report(E_FR_NO_FIELD, name);
        return 0;
    }
    const FLDHEAD &header = entry->fld_var.flregfld->flhdr;
    if ((header.fld2flags & FD_FLD2_DERIVED) != 0) {
        frs::report(E_FR_PUT_DERIVED, name);
        return 0;
    }
    // A string, and any value given by address, arrives as its address;
    // otherwise the argument is the value itself.
    void *address = by_address != 0 || host_type == ZR_HT_CSTRING ? const_cast<void *>(value)
                                                                  : static_cast<void *>(&value);
    ZR_HOST_VALUE host{};
    const frs::ErrorFunctionScope quiet(ZRFRgmoGetmsgsOff, frs::messages_off());
    int32_t oper = 0;
    DB_DATA_VALUE oper_value{&oper, sizeof oper, DB_INT_TYPE, 0};
    DB_DATA_VALUE *target = &oper_value;
    if (operator_given) {
        // An operator has no place outside QUERY mode, so the call ends with 0 and no message.
        if (!in_query_mode(ZRfrmio))
            return 0;
    } else if (FDdbvget(frame, name, nullptr, 0, &target) != 0 || target == nullptr) {
        return 0;
    }
    // In the plain case the target is what FDdbvget supplied, and host_into_value writes to it
    // only after the whole conversion succeeded, so a bad value leaves the old one in place.
    if (!frs::host_value(indicator, host_type, length, address, host) ||
        !frs::host_into_value(host, *target)) {
        frs::report(frs::null_refused() ? E_FR_PUT_NULL : E_FR_PUT_FAILED, ZRfrmio->rf_name, name);
        return 0;
    }
    if (operator_given)
        return FDsetoper(frame, name, nullptr, 0, oper) == 0 ? 1 : 0;
    ZRFDfccb(frame, name);
    const int result = FDdispupd(frame, name, nullptr, 0);
    // Runs only for a field with derivation data, outside QUERY mode, and not for one that
    // FDfndfld marked display-only. The inner scope replaces the quiet function for this block
    // alone. The call still returns the result of the display update.
    if (header.fldrv != nullptr && !in_query_mode(ZRfrmio) && display_only == 0) {
        const frs::ErrorFunctionScope silent(ZRFDdecDerErrCatcher, true);
        int32_t changed = 0;
        FDvalidate(frame, header.flseq, 0, 0, 0, &changed);
    }
    return result;
}

int ZRsetfield(const char *field, int by_address, int host_type, int length, const void *value)
{
    return ZRputfldio(field, nullptr, by_address, host_type, length, value);
}

int ZRclrflds(void)
{
    FRAME *frame = frame_of(ZRstkfrm);
    if (frame == nullptr)
        return 0;
    // Table fields are cleared one by one from the form's table list, then FDclrflds handles the
    // frame itself.
    for (TBSTRUCT *table = ZRstkfrm->rf_tables; table != nullptr; table = table->tb_next)
        ZRTBtclr(table, frame);
    return FDclrflds(frame);
}

// Looks through the frame's two field arrays in turn and clears the first field whose name
// matches. The second argument of FDfldclr tells which array the index belongs to: 1 for frfld, 0
// for frnsfld. No match in either is reported.
int ZRfldclear(const char *field)
{
    char name[FRS_NAME_SIZE + 1];
    FRAME *frame = top_frame(field, name);
    if (frame == nullptr)
        return 0;
    for (int32_t index = 0; index < frame->frfldno; ++index) {
        FIELD *entry = frame->frfld[index];
        if (std::strcmp(ZRFDgfhGetFldHdr(entry)->fldname, name) != 0)
            continue;
        if (entry->fltag == FD_TABLE) {
            if (TBSTRUCT *table = ZRtfind(ZRstkfrm, name); table != nullptr)
                ZRTBtclr(table, frame);
        } else {
            FDfldclr(frame, 1, index);
        }
        return 1;
    }
    for (int32_t index = 0; index < frame->frnsno; ++index) {
        if (std::strcmp(ZRFDgfhGetFldHdr(frame->frnsfld[index])->fldname, name) == 0) {
            FDfldclr(frame, 0, index);
            return 1;
        }
    }
    frs::report(E_FR_NO_FIELD_TO_CLEAR, ZRstkfrm->rf_name, name);
    return 0;
}

int ZRvalfld(const char *field)
{
    char name[FRS_NAME_SIZE + 1];
    FRAME *frame = top_frame(field, name);
    if (frame == nullptr)
        return 0;
    // QUERY mode has its own check, since a field there holds query text rather than a plain
    // value.
    return in_query_mode(ZRstkfrm) ? FDckqfld(frame, name) : FDckffld(frame, name);
}

// Gives a field's data position and size. The line count is the total width divided by the line
// width, rounded up: width 50 on lines of 20 gives (50 + 19) / 20 = 3. A line width of 0 gives 0
// lines and avoids a division by zero.
void ZRFRfsz(FIELD *field, int32_t *row, int32_t *column, int32_t *lines, int32_t *width)
{
    const FLDHEAD *header = ZRFDgfhGetFldHdr(field);
    const FLDTYPEINFO *type = FDgettype(field);
    const int32_t data_row = field->fltag == FD_REGULAR ? field->fld_var.flregfld->flval.fldatay : 0;
    *row = header->flposy + data_row;
    *column = header->flposx + type->fldatax;
    *width = type->fldataln;
    *lines = type->fldataln == 0 ? 0 : (type->flwidth + type->fldataln - 1) / type->fldataln;
}

}  // extern "C"
