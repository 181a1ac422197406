// Name, attribute and menu services of the catalog frames.
#include "tools/catalog/frame_services.h"

#include <cstring>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "forms_codes.h"
#include "tools/field_text.h"
#include "tools/inquiry.h"

namespace fe::catalog_frames {

// These helpers sit between the frames and the forms system. The name checks build on each other:
// confirmed_name calls checked_name, which calls zrooCheckName, and a refusal puts the cursor back
// on the name field. The menu helpers read the shared lmenup, so zrooMenuItem must have filled it
// before they run.
std::string typed_long_remark(const char *form)
{
    char text[OO_LONG_REMARK_SIZE + 1];
    OOget_long_remark(form, text);
    return tools::without_trailing_white(text);
}

bool checked_name(const char *form, char *name)
{
    const std::string typed = tools::field_text(form, kName, OO_NAME_SIZE);
    // The copy with its terminator fits because the name is read with a limit of OO_NAME_SIZE and
    // the buffer holds one byte more.
    std::memcpy(name, typed.c_str(), typed.size() + 1);
    // zrooCheckName trims and lower-cases `name` in place and shows its own error message, so only
    // the cursor is left to handle here.
    if (zrooCheckName(name) == 0)
        return true;
    ZRresfld(kName);
    return false;
}

int32_t confirmed_name(const char *form, int32_t id, char *name)
{
    if (!checked_name(form, name))
        return 0;
    const auto confirmed = static_cast<int32_t>(objects::send(id, zrOOconfirmName, name, 0));
    // An id without a record counts as a refusal too, since the save-as frame uses the record of
    // the confirmed id without testing it.
    if (confirmed == 0 || OOp(confirmed) == nullptr) {
        ZRresfld(kName);
        return 0;
    }
    return confirmed;
}

namespace {

void set(int32_t object, const char *form, int32_t attribute, const char *name, int32_t value)
{
    // The value is sent only when ZRiqset accepts the object; otherwise the attribute quietly
    // stays as it was.
    if (ZRiqset(object, 0, form, nullptr, nullptr) != 0)
        ZRstfsio(attribute, name, 0, nullptr, 1, ZR_HT_INTEGER, sizeof value, &value);
}

}  // namespace

bool field_changed(const char *form, const char *field)
{
    return tools::inquired_number({tools::Object::field, form, "", 0, field}, FRS_ATTR_CHANGE) != 0;
}

bool form_changed(const char *form)
{
    return tools::inquired_number({tools::Object::form, "", "", 0, form}, FRS_ATTR_CHANGE) != 0;
}

void set_form_changed(const char *form, int32_t changed) { set(FRS_OBJ_FORM, "", FRS_ATTR_CHANGE, form, changed); }

void set_display_only(const char *form, const char *field, int32_t on)
{
    set(FRS_OBJ_FIELD, form, FRS_ATTR_DISPLAYONLY, field, on);
}

void set_field_mode(const char *form, const char *field, const char *mode)
{
    if (ZRiqset(FRS_OBJ_FIELD, 0, form, nullptr, nullptr) != 0)
        ZRstfsio(FRS_ATTR_MODE, field, 0, nullptr, 1, ZR_HT_CSTRING, 0, mode);
}

void declare_item(int32_t text, int32_t explanation, int32_t validate, int32_t activate, int32_t code, int32_t key)
{
    const char *explained = explanation != 0 ? ERget(explanation) : nullptr;
    ZRnmuact(ERget(text), explained, validate, activate, code);
    if (key > 0) {
        // Comes directly before the key's declaration, as in zrooMenuFrsKey, and is repeated for
        // each key.
        ZRFRInternal(1);
        ZRnfrskact(key, explained, validate, activate, code);
    }
}

// With `first` 4 and flags 0, 0, entry 0 gets code 4 and those flags, and entries 1 to 9 get codes
// 5 to 13 with kSetting. Entries without a text are declared too, so the codes stay in step with
// the indexes.
void declare_tool_items(int32_t first, int32_t first_validate, int32_t first_activate)
{
    for (int32_t i = 0; i < OO_MENU_ITEMS; ++i) {
        const int32_t validate = i == 0 ? first_validate : kSetting;
        const int32_t activate = i == 0 ? first_activate : kSetting;
        ZRnmuact(lmenup[i].text, nullptr, validate, activate, first + i);
    }
}

int32_t run_tool_item(int32_t index, int32_t id, void *data, int32_t *result)
{
    // The index is tested before lmenup is read. The 0 for an entry without a procedure lets the
    // calling frame carry on.
    if (index < 0 || index >= OO_MENU_ITEMS || lmenup[index].procedure == nullptr)
        return 0;
    // The save-as frame passes a null `result`, so a procedure used there has to allow for that.
    return lmenup[index].procedure(id, data, result);
}

const char *class_name(int32_t class_id)
{
    const auto *name = objects::pointer<const char>(objects::send(class_id, _name));
    return name != nullptr ? name : "";
}

char *record_text(OO_OBJECT *record, const std::string &text)
{
    return zrooStrAlloc(record, text.c_str());
}

}  // namespace fe::catalog_frames
