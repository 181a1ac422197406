// The menu items of the catalog frame that started last: each frame copies
// its tool's items here and takes an item's procedure from here when the
// user chooses it.
#include "fe_catalog_frames.h"

extern "C" {

OO_MENUITEM lmenup[OO_MENU_ITEMS] = {
    {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr},
    {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr}, {"", 0, nullptr},
};

}
