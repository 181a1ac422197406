// Word motion inside a field: the cursor moves cell by cell over blanks
// and over a word's characters; a scrolling field moves through its scroll
// buffer, and in query ranges a move that reaches the window's edge goes
// on into the head or tail.
#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "formsterm/range_buffers.h"

namespace {

// TDmvcrsr's direction for a move forward or back in reading order.
int32_t motion(int32_t direction, int32_t right_to_left)
{
    const bool forward = direction == 1;
    return forward == (right_to_left == 0) ? 4 : 3;
}

bool on_blank(const TDWINDOW *window)
{
    return ftrange::blank(window->text[window->cursor_row][window->cursor_column]);
}

}  // namespace

extern "C" {

int32_t FTwskip(TDWINDOW *window, int32_t direction, int32_t blanks, int32_t right_to_left)
{
    for (;;) {
        if (TDmvcrsr(motion(direction, right_to_left), window, 1, right_to_left) != 0)
            return 1;
        if (on_blank(window) != (blanks == 1))
            return 0;
    }
}

int32_t FTword(FRAME *form, int32_t fieldno, TDWINDOW *window, int32_t direction)
{
    int32_t right_to_left = 0;
    SCROLLFLD *scroll = nullptr;
    if (form->frfldno > 0 && fieldno >= 0 && fieldno < form->frfldno) {
        FIELD *entry = form->frfld[fieldno];
        const FLDHEAD *header = FTgethdr(entry);
        if (header != nullptr) {
            right_to_left = (header->fldflags & FD_FLD_RIGHT_TO_LEFT) != 0 ? 1 : 0;
            if ((header->fld2flags & FD_FLD2_SCROLLING) != 0)
                scroll = ZRFTgssGetScrollStruct(entry);
        }
    }
    if (scroll != nullptr)
        return direction > 0 ? ZRFTnwsNextWordScroll(window, scroll, right_to_left)
                             : ZRFTpwsPrevWordScroll(window, scroll, right_to_left);
    int32_t noted = 0;   // the edge was reached inside a word (back) or among blanks (forward)
    if (direction < 0) {
        if (FTwskip(window, -1, 1, right_to_left) == 0) {
            if (FTwskip(window, -1, 0, right_to_left) == 0) {
                TDmvcrsr(motion(1, right_to_left), window, 1, right_to_left);
                return 1;
            }
            noted = 1;
        }
    } else if (on_blank(window) || FTwskip(window, 1, 0, right_to_left) == 0) {
        if (FTwskip(window, 1, 1, right_to_left) == 0)
            return 0;
        noted = 1;
    }
    if ((form->frmflags & FD_FRM_RANGES) != 0)
        return FTrgskip(form, fieldno, window, direction, noted, right_to_left);
    return 1;
}

}  // extern "C"
