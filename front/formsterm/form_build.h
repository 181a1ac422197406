// What the build of a form shares with the build of its table fields: the
// state of the build under way, the drawing of a value into its data
// window and the report of a window that cannot be made. Private to
// libformsrt.
#ifndef FRONT_FORMSTERM_FORM_BUILD_H
#define FRONT_FORMSTERM_FORM_BUILD_H

#include <cstdint>

#include "fe_formsterm.h"

namespace formsterm {

// The display attributes of fields and trim: the video and colour bits.
constexpr int32_t kDisplayAttributes = 0x7F0F00;

// The build under way: a box trim was drawn in it (fields are then erased
// so that trim lines do not show through), the locator map takes its
// objects.
struct BuildState {
    bool box_drawn = false;
    bool map_active = false;
};
BuildState &build_state();

// Lines of a data area: the width over all lines in lines of fldataln.
int32_t data_lines(const FLDTYPEINFO *type);

// Writes a value's display text into its data window, blanking the window
// first when the text is shorter; a right-to-left scrolling value shows
// the end of its scroll buffer. The writer's result (1 on overflow).
int32_t draw_value(TDWINDOW *window, const FLDHEAD *header, FLDVALUE *value, int32_t lines,
                   int32_t columns);

// Marks in `window` the cells that changed in its sub-window `part`, so
// that a refresh of the window sends them.
void mark_in_window(const TDWINDOW *part, TDWINDOW *window);

// Field `fieldno` of the updatable fields (list 1) or the display-only
// ones (any other list), or null when there is none.
FIELD *field_of(FRAME *form, int32_t fieldno, int32_t list);

// The table field of `fieldno` of a list, or null when it is not one.
TABLEFLD *table_of(FRAME *form, int32_t fieldno, int32_t list);

// Tells standard error that a window of form `form` for `name` cannot be
// made.
void report_window(int32_t message, const FRAME *form, const char *name);

}  // namespace formsterm

#endif
