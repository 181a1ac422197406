// What the catalog frames share on the screen: the names of their fields,
// the typed name checked, attribute reads and writes of the current form,
// the menu declarations of the tool's items, and the class name their
// messages show. Private to libformsrt.
#ifndef FRONT_TOOLS_CATALOG_FRAME_SERVICES_H
#define FRONT_TOOLS_CATALOG_FRAME_SERVICES_H

#include <cstdint>
#include <string>

#include "embed_host_values.h"
#include "fe_catalog_frames.h"

namespace fe::catalog_frames {

inline constexpr int32_t kSetting = 2;   // validate or activate as the forms system is set

inline constexpr const char *kTitle = "title";
inline constexpr const char *kName = "name";
inline constexpr const char *kOwner = "owner";
inline constexpr const char *kShortRemark = "short_remark";
inline constexpr const char *kLongRemark = "long_remark";
inline constexpr const char *kCreateDate = "create_date";
inline constexpr const char *kAlterDate = "alter_date";
inline constexpr const char *kExtraFields[] = {"xfield1", "xfield2", "xfield3", "xfield4"};

// The long remark of the form (OOget_long_remark), trailing white space
// cut.
std::string typed_long_remark(const char *form);

// The name typed into "name" of the form, checked (zrooCheckName) into
// `name` (OO_NAME_SIZE + 1 bytes), then confirmed by the object of `id`:
// the id to store under, or 0 with the cursor back on "name".
int32_t confirmed_name(const char *form, int32_t id, char *name);
// The typed name, checked into `name` the same way: false with the cursor
// back on "name".
bool checked_name(const char *form, char *name);

// The change flag of a field of the form, and of the form itself.
bool field_changed(const char *form, const char *field);
bool form_changed(const char *form);
// Sets the change flag of the form (empty: the current one).
void set_form_changed(const char *form, int32_t changed);
// Sets a field's display-only attribute, or its mode ("q").
void set_display_only(const char *form, const char *field, int32_t on);
void set_field_mode(const char *form, const char *field, const char *mode);

// One menu item from message texts (explanation 0: none) and, for a key
// above 0, its function key declared internal with the item's flags.
void declare_item(int32_t text, int32_t explanation, int32_t validate, int32_t activate, int32_t code,
                  int32_t key = 0);
// The ten entries of lmenup as menu items with codes first .. first + 9;
// the first with its own flags, the rest with validate and activate 2.
void declare_tool_items(int32_t first, int32_t first_validate, int32_t first_activate);
// Runs the procedure of lmenup entry `index`: its answer, 0 without one.
int32_t run_tool_item(int32_t index, int32_t id, void *data, int32_t *result);

// The name of the class for messages ("" when it has none).
const char *class_name(int32_t class_id);
// A copy of the text under the record's tag (null without memory).
char *record_text(OO_OBJECT *record, const std::string &text);

}  // namespace fe::catalog_frames

#endif
