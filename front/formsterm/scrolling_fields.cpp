// Scroll buffers of scrolling fields: a field whose text is longer than
// its window keeps it in a scroll buffer, read from the first byte, or for
// a right-to-left field from the last byte, its logical start.
#include <cstring>

#include "fe_forms.h"

extern "C" void ZRFTcsfClrScrollFld(SCROLLFLD *scroll, int32_t right_to_left)
{
    if (scroll->right >= scroll->left)
        std::memset(scroll->left, ' ', static_cast<std::size_t>(scroll->right - scroll->left + 1));
    scroll->scr_start = right_to_left != 0 ? scroll->right : scroll->left;
    scroll->cur_pos = scroll->scr_start;
}
