// Placing pop-up forms: a pop-up must fit the lines below the reserved top
// lines and above the message line; a given position is clamped to the
// screen, and a free one is found next to the field the cursor was last
// put on in the form below. Positions here are 1-based, with 0 for free,
// until they are stored 0-based.
#include <algorithm>
#include <cstring>

#include <portlayer/nm.h>

#include "display_list.h"
#include "fe_terminal.h"

namespace {

// Both orders try the same places and differ in which comes first. Each ends in above_or_last(),
// so a place is found even when nothing fits.
enum class Placement { below_first, beside_first };

// The placement read once from ZR_FLOAT_OPT: "A..." below the field first
// (the default), "B..." beside it first.
Placement placement()
{
    // Worked out on the first call and kept, so a later change of the variable has no effect. Just
    // a capital B chooses beside_first; an unset variable or any other text means below_first.
    static const Placement chosen = [] {
        char *value = nullptr;
        NMgtAt("ZR_FLOAT_OPT", &value);
        return value != nullptr && value[0] == 'B' ? Placement::beside_first : Placement::below_first;
    }();
    return chosen;
}

struct Size {
    int32_t width;
    int32_t height;
};

Size size_of(const FRAME *form)
{
    // The stored extents leave the border out, so a bordered form of 30 by 5 takes 32 by 7 on the
    // screen.
    const int32_t border = (form->frmflags & FD_FRM_BORDER) != 0 ? 2 : 0;
    return {form->frmaxx + border, form->frmaxy + border};
}

// The field of the form below, on the screen.
struct Item {
    int32_t row;
    int32_t column;
    int32_t height;
    int32_t width;
};

class Placer {
public:
    Placer(FRAME *form, const DISPLIST *below) : form_(form), size_(size_of(form))
    {
        // Without a form below, item_ stays all zero; ZRFTsfpSetFloatPos checks for that before it
        // asks for a place by the field.
        if (below != nullptr)
            item_ = {below->row_offset + below->item_row, below->column_offset + below->item_column,
                     below->item_height, below->item_width};
    }

    // The line that centres the pop-up on the field's line, on the screen.
    int32_t centred() const
    {
        const int32_t h = size_.height;
        int32_t line = item_.height > h ? item_.row + (item_.height - h) / 2 + 1
                                        : item_.row - ((h - item_.height) / 2 + 1);
        if (line <= ZRTDflu_firstlineused)
            line = ZRTDflu_firstlineused + 1;
        else if (line + h > ZRLINES)
            line = ZRLINES - h;
        return line;
    }
    // The pop-up's last column is then the screen's last: width 30 on 80 columns starts at 51.
    int32_t right_aligned() const { return ZRCOLS - size_.width + 1; }
    int32_t item_column() const { return std::max(item_.column, 1); }
    bool fits(int32_t line, int32_t column) const
    {
        return ZRFTcfCheckFit(column, line, size_.width, size_.height) != 0;
    }
    // The pop-up ends on line + height - 1, so this keeps the last line, the message line, free.
    bool fits_lines(int32_t line) const { return line + size_.height <= ZRLINES; }
    // One column stricter than fits(): a pop-up beside the field leaves the screen's last column
    // free.
    bool fits_columns(int32_t column) const { return column + size_.width <= ZRCOLS; }

    void store(int32_t line, int32_t column) const
    {
        // The single step from 1-based to 0-based for a place worked out here.
        form_->frposy = line - 1;
        form_->frposx = column - 1;
    }

    void below() const
    {
        // The line just under the field. The field's own column is tried first, then the right
        // edge on the same line, then the right side of the field, and last above it.
        const int32_t line = std::max(item_.row + item_.height, 1);
        if (fits(line, item_column()))
            store(line, item_column());
        else if (fits_lines(line))
            store(line, right_aligned());
        else if (const int32_t column = item_.column + item_.width; fits_columns(column))
            store(centred(), column);
        else
            above_or_last();
    }

    void beside() const
    {
        // Beside the field needs no check of lines, because centred() already keeps the pop-up
        // within them.
        if (const int32_t column = item_.column + item_.width; fits_columns(column)) {
            store(centred(), column);
            return;
        }
        const int32_t line = item_.row + item_.height;
        if (fits(line, item_column()))
            store(line, item_column());
        else if (fits_lines(line))
            store(line, right_aligned());
        else
            above_or_last();
    }

    Size size() const { return size_; }
    const Item &item() const { return item_; }

private:
    void above_or_last() const
    {
        // The pop-up would end on the line just above the field. If that runs into the reserved
        // lines, the last resort is the right edge at the centred line, where it may cover the
        // field.
        const int32_t line = item_.row - size_.height;
        if (line > ZRTDflu_firstlineused)
            store(line, fits(line, item_column()) ? item_column() : right_aligned());
        else
            store(centred(), right_aligned());
    }

    FRAME *form_;
    Size size_;
    Item item_{};
};

}  // namespace

extern "C" {

int32_t ZRFTcfCheckFit(int32_t column, int32_t line, int32_t width, int32_t height)
{
    // Summed in 64 bits so that large positions cannot overflow. Column 51 with width 30 fits 80
    // columns exactly, as 81 <= 80 + 1.
    return int64_t{column} + width <= int64_t{ZRCOLS} + 1 && int64_t{line} + height <= ZRLINES ? 1 : 0;
}

// Clamps a given position, still 1-based. Returns 2 if the form is too big for the screen, with
// its position untouched, 1 if it was moved left or up, and 0 otherwise.
int32_t ZRFTfpfFitPopupForm(FRAME *form)
{
    const Size size = size_of(form);
    if (size.width > ZRCOLS || size.height > ZRLINES - 1 - ZRTDflu_firstlineused)
        return 2;
    form->frposy = std::max(form->frposy, 0);
    form->frposx = std::max(form->frposx, 0);
    // A line inside the reserved ones is moved below them without counting as a move in the
    // result.
    if (form->frposy > 0 && form->frposy <= ZRTDflu_firstlineused)
        form->frposy = ZRTDflu_firstlineused + 1;
    // With either coordinate free the other is not clamped here; ZRFTsfpSetFloatPos does that once
    // it has chosen the free one.
    if (form->frposy == 0 || form->frposx == 0)
        return 0;
    int32_t result = 0;
    if (form->frposx + size.width > ZRCOLS + 1) {
        form->frposx = ZRCOLS + 1 - size.width;
        result = 1;
    }
    // The size check above guarantees that the new line still lies below the reserved lines.
    if (form->frposy + size.height > ZRLINES) {
        form->frposy = ZRLINES - size.height;
        result = 1;
    }
    return result;
}

// Turns the form's 1-based position into the final 0-based one, in the same fields. It must run
// once per placing: a second run would take the stored values as 1-based and shift the form.
// Returns 1 if a given coordinate had to be moved; a coordinate chosen here does not count.
int32_t ZRFTsfpSetFloatPos(FRAME *form)
{
    const DISPLIST *below = formsterm::node_below_top();
    const Placer placer(form, below);
    int32_t line = form->frposy;
    int32_t column = form->frposx;
    if (line == 0 && column == 0) {
        if (below == nullptr || placer.item().height == 0) {
            // Already 0-based, so it bypasses store(): the first line under the reserved ones, at
            // the left edge.
            form->frposy = ZRTDflu_firstlineused;
            form->frposx = 0;
        } else if (placement() == Placement::below_first) {
            placer.below();
        } else {
            placer.beside();
        }
        return 0;
    }
    int32_t result = 0;
    if (column == 0) {
        column = below == nullptr ? 1 : placer.item_column();
        if (column + placer.size().width > ZRCOLS + 1)
            column = placer.right_aligned();
    } else if (column + placer.size().width > ZRCOLS + 1) {
        column = placer.right_aligned();
        result = 1;
    }
    if (line == 0) {
        line = below == nullptr ? ZRTDflu_firstlineused + 1 : placer.centred();
    } else if (line + placer.size().height > ZRLINES) {
        line = ZRLINES - placer.size().height;
        result = 1;
    }
    placer.store(line, column);
    return result;
}

}  // extern "C"
