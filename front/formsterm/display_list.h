// What print screen and pop-up placement need of the display list: its top
// node, the composite window and the lowest screen lines the pop-ups
// reached. Private to libformsrt.
#ifndef FRONT_FORMSTERM_DISPLAY_LIST_H
#define FRONT_FORMSTERM_DISPLAY_LIST_H

#include <cstdint>

#include "fe_formsterm.h"

namespace formsterm {

// The lowest screen line (exclusive) reached by the pop-ups composed in
// the last rebuild, and by those the last FTsyncdisp took off the list.
int32_t composed_popup_bottom();
int32_t removed_popup_bottom();

// The form in control, or null when none is shown.
DISPLIST *top_node();
// The window the forms are composed into when the display is rebuilt
// (null before the first rebuild).
TDWINDOW *composite_window();

// The node under the top one (the form underneath a new pop-up), or null.
DISPLIST *node_below_top();

}  // namespace formsterm

#endif
