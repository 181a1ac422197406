// Small services of the front-end tools on the forms of the moment:
// value help on whatever field the cursor is in, writing a chosen value
// into a field or cell, and the number of rows a table field shows, with
// its form's height made to match.
#include <algorithm>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_forms.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "forms_tables.h"
#include "tools/prompts/field_target.h"

namespace {

// Longest name taken, in characters; the buffers add one for the terminator.
constexpr int32_t kName = 32;

// Leaves value as an empty string when the inquiry stores nothing, so callers test its first
// character instead of a status.
void inquire_name(int32_t attribute, const char *name, char (&value)[kName + 1])
{
    value[0] = '\0';
    ZRiqfsio(nullptr, 1, ZR_HT_CSTRING, kName, value, attribute, name, 0);
    // A name that fills all 32 characters still ends inside the buffer.
    value[kName] = '\0';
}

// The object is selected first, by its parents, and name then picks the item in it: a column for a
// row, a field for a form, or the form itself when there are no parents.
void set_changed(int32_t object, const char *parent, const char *table, const char *name)
{
    const int32_t one = 1;
    if (ZRiqset(object, 0, parent, table, nullptr) != 0)
        ZRstfsio(FRS_ATTR_CHANGE, name, 0, nullptr, 1, ZR_HT_INTEGER, sizeof one, &one);
}

}  // namespace

void prompts::put_into_target(const UF_TYPE_TARGET &target, int32_t host_type, int32_t length, const void *value)
{
    if (target.form == nullptr || target.field == nullptr)
        return;
    if (target.column != nullptr && target.column[0] != '\0') {
        if (ZRtbsetio(FRS_TBROW_PUT, target.form, target.field, FRS_ROW_CURRENT) != 0) {
            ZRtcoputio(target.column, nullptr, 1, host_type, length, value);
            ZRTBceColEnd();
        }
        set_changed(FRS_OBJ_ROW, target.form, target.field, target.column);
    } else {
        if (ZRfsetio(target.form) != 0)
            ZRputfldio(target.field, nullptr, 1, host_type, length, value);
        set_changed(FRS_OBJ_FIELD, target.form, nullptr, target.field);
    }
    // Reached from both branches; ZRUFcheckEnd reads the form's change mark to decide whether to
    // ask before leaving.
    set_changed(FRS_OBJ_FORM, nullptr, nullptr, target.form);
}

extern "C" {

int32_t ZRUFfieldHelp(void)
{
    char form[kName + 1];
    char field[kName + 1];
    // Stays empty for a simple field, which is how FEhvals gets a field without a column.
    char column[kName + 1] = "";
    if (ZRisfrm() == 0 || ZRiqset(FRS_OBJ_FORM, 0, nullptr, nullptr, nullptr) == 0)
        return 0;
    inquire_name(FRS_ATTR_NAME, "", form);
    if (form[0] == '\0')
        return 0;
    inquire_name(FRS_ATTR_FIELD, "", field);
    if (field[0] == '\0')
        return 0;
    // Remains 0 if the inquiry cannot be made, so the field is then handled as a simple one.
    int32_t is_table = 0;
    if (ZRiqset(FRS_OBJ_FIELD, 0, form, nullptr, nullptr) != 0)
        ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof is_table, &is_table, FRS_ATTR_TABLE, field, 0);
    if (is_table == 1 && ZRiqset(FRS_OBJ_TABLE, 0, form, field, nullptr) != 0)
        inquire_name(FRS_ATTR_COLUMN, field, column);
    return FEhvals(form, field, column);
}

// Returns 0 when the form or table field is not found, otherwise the rows shown or the result of
// ZRTBatsAdjustTfSize.
int32_t ZRUFatsAdjustTfSize(const char *form, const char *table, int32_t rows, int32_t limit)
{
    FRAME *frame = ZRfindfrm(form);
    if (frame == nullptr || table == nullptr)
        return 0;
    int32_t nonsequenced = 0;
    FIELD *entry = FDfndfld(frame, table, &nonsequenced);
    // The tag is checked before fltblfld is read, since other kinds of field have no table
    // descriptor there.
    if (entry == nullptr || entry->fltag != FD_TABLE)
        return 0;
    TABLEFLD *descriptor = entry->fld_var.fltblfld;
    const int32_t shown = std::min(rows, limit);
    // The form ends where the table field does: at position 3, with 15 rows and a limit of 10,
    // shown is 10, flmaxy 12 and frmaxy 15.
    frame->frmaxy = descriptor->tfhdr.flposy + shown + 2;
    descriptor->tfhdr.flmaxy = shown + 2;
    descriptor->tfrows = shown;
    TBSTRUCT *initialised = ZRtfind(RTfindfrm(frame->frname), descriptor->tfhdr.fldname);
    if (initialised == nullptr) {
        // Not initialised yet: the descriptor alone says what it shows.
        descriptor->tflastrow = shown - 1;
        return shown;
    }
    // The descriptor and form already hold the new size when the initialised table is adjusted.
    return ZRTBatsAdjustTfSize(frame, initialised, descriptor, shown);
}

}  // extern "C"
