// The attribute byte of the terminal driver for a field's display flags:
// intensity, underline, blink and reverse as the driver's video bits, and
// the lowest colour bit as the colour number.
#include "fe_formsterm.h"
#include "fe_window.h"

extern "C" int32_t FTattrxlate(int32_t flags)
{
    struct Video {
        int32_t flag;
        int32_t attribute;
    };
    static constexpr Video kVideo[] = {
        {FD_FLD_INTENSITY, TD_ATTR_BOLD},
        {FD_FLD_UNDERLINE, TD_ATTR_UNDERLINE},
        {FD_FLD_BLINK, TD_ATTR_BLINK},
        {FD_FLD_REVERSE, TD_ATTR_REVERSE},
    };
    int32_t attribute = 0;
    for (const Video &video : kVideo)
        if ((flags & video.flag) != 0)
            attribute |= video.attribute;
    for (int32_t colour = 1; colour <= 7; ++colour)
        if ((flags & FD_FLD_COLOUR(colour)) != 0)
            return attribute | (colour << TD_ATTR_COLOR_SHIFT);
    return attribute;
}
