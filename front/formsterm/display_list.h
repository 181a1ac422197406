// What print screen needs of the display list: the lowest screen lines the
// pop-ups reached. Private to libformsrt.
#ifndef FRONT_FORMSTERM_DISPLAY_LIST_H
#define FRONT_FORMSTERM_DISPLAY_LIST_H

#include <cstdint>

#include "fe_formsterm.h"

namespace formsterm {

// The lowest screen line (exclusive) reached by the pop-ups composed in
// the last rebuild, and by those the last FTsyncdisp took off the list.
int32_t composed_popup_bottom();
int32_t removed_popup_bottom();

// The node under the top one (the form underneath a new pop-up), or null.
DISPLIST *node_below_top();

}  // namespace formsterm

#endif
