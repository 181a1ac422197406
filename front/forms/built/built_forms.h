// What the builders of run-time forms share: the colour a field gets when
// its flags name none, and growing an open frame to cover an item.
// Private to libformsrt.
#ifndef FRONT_FORMS_BUILT_BUILT_FORMS_H
#define FRONT_FORMS_BUILT_BUILT_FORMS_H

#include <cstdint>

#include "fe_forms.h"

namespace fd {

// Field flags with colour 1 added when they name no colour.
int32_t with_colour_default(int32_t flags);

// Raises the open frame's last line and column to cover (line, column).
void grow_frame(FRAME *frame, int32_t line, int32_t column);

}  // namespace fd

#endif
