// Writing what the user chose into the field or table-field cell a
// picker or a value list serves.
#ifndef FRONT_TOOLS_PROMPTS_FIELD_TARGET_H
#define FRONT_TOOLS_PROMPTS_FIELD_TARGET_H

#include <cstdint>

#include "fe_tools.h"

namespace prompts {

// Puts a host value into the target: into its column on the current row
// of its table field when the column is named, else into its field; the
// column or field and the form are then marked changed. Nothing happens
// without a form and a field name.
void put_into_target(const UF_TYPE_TARGET &target, int32_t host_type, int32_t length, const void *value);

}  // namespace prompts

#endif
