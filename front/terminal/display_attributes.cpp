// The terminal's display attributes: the line-drawing set, the video
// combinations of bold, underline, blink and reverse (one string each, ea
// to end them all) and the colours. ZRpda, ZRpfonts and ZRpcolor hold what
// is in force, so that only changes are sent.
#include "terminal/cells.h"
#include "terminal/driver.h"

namespace {

// The video bits from `video`, ending those in force first.
void switch_video(int32_t video, bool colour_ends_too)
{
    if (video == ZRpda)
        return;
    if (ZRpda != 0) {
        td::send(ZREA);
        if (colour_ends_too) {
            td::send(ZRYA);
            ZRpcolor = 0;
        }
    }
    TDdaput(video);
    ZRpda = video;
}

void switch_colour(int32_t colour)
{
    if (td::has(ZRYA) && colour != ZRpcolor) {
        TDputcolor(colour);
        ZRpcolor = colour;
    }
}

}  // namespace

extern "C" {

void TDdaout(int32_t font, int32_t video, int32_t colour)
{
    if (td::has(ZRLD)) {
        if (ZRXD != 0) {
            // Selected character by character; nothing ends it.
            if (font == TD_ATTR_LINE_DRAWING)
                td::send(ZRLS);
            ZRpfonts = font;
        } else if (font != ZRpfonts) {
            td::send(font == TD_ATTR_LINE_DRAWING ? ZRLS : ZRLE);
            ZRpfonts = font;
        }
    }
    if (ZRXC != 0) {
        switch_video(video, true);
        switch_colour(colour);
    } else {
        switch_colour(colour);
        switch_video(video, false);
    }
}

void TDdaput(int32_t video)
{
    if (video > 0 && video < static_cast<int32_t>(td::kVideoStrings.size()))
        td::send(*td::kVideoStrings[static_cast<std::size_t>(video)]);
}

void TDputcolor(int32_t colour)
{
    const int32_t number = colour >> TD_ATTR_COLOR_SHIFT;
    const bool one_of_seven = (colour & ~TD_ATTR_COLOR) == 0 && number >= 1;
    td::send(*td::kColourStrings[one_of_seven ? static_cast<std::size_t>(number) : 0]);
}

void TDclrattr(void)
{
    td::OutputBatch batch;
    td::send(ZREA);
    td::send(ZRLE);
    td::send(ZRYA);
    ZRpda = 0;
    ZRpfonts = 0;
    ZRpcolor = 0;
}

}  // extern "C"
