// A form's attributes: its name, mode, current field, change flag,
// position and size, and whether it exists.
#include <cstring>

#include "runtime/inquire_set/inquire_set.h"
#include "runtime/runtime_state.h"

using frs::inquire::put_text;

extern "C" {

// The code decides whether value is filled as an integer or as text, so the caller's buffer must
// match it; an unlisted code gives 0.
int32_t RTinqfrm(void *target, void *subtarget, int32_t code, void *value)
{
    auto *form = static_cast<RUNFRM *>(target);
    auto *frame = static_cast<FRAME *>(subtarget);
    auto *integer = static_cast<int32_t *>(value);
    // Existence is answered before the null test, since a missing form is a valid answer: value
    // gets 0 and the call returns 1.
    if (code == RT_H_EXISTS) {
        *integer = form != nullptr ? 1 : 0;
        return 1;
    }
    if (form == nullptr || frame == nullptr)
        return 0;
    switch (code) {
    case RT_H_NAME:
        put_text(value, form->rf_name);
        return 1;
    case RT_H_MODE:
        // RTgetmode writes the mode word into value itself, and its result becomes the handler's.
        return RTgetmode(form, static_cast<char *>(value));
    case RT_H_FIELD:
        put_text(value, FDfldnm(frame));
        return 1;
    case RT_H_CHANGE:
        *integer = frame->frchange;
        return 1;
    case RT_H_STARTROW:
        *integer = frame->frposy;
        return 1;
    case RT_H_STARTCOLUMN:
        *integer = frame->frposx;
        return 1;
    case RT_H_ROWS:
        *integer = frame->frmaxy;
        return 1;
    case RT_H_COLUMNS:
        *integer = frame->frmaxx;
        return 1;
    default:
        return 0;
    }
}

int32_t RTsetfrm(void *target, void *subtarget, int32_t code, void *value)
{
    auto *form = static_cast<RUNFRM *>(target);
    auto *frame = static_cast<FRAME *>(subtarget);
    if (form == nullptr || frame == nullptr)
        return 0;
    switch (code) {
    case RT_H_MODE:
        // The clearing comes before the mode change and is not taken back here if RTsetmode then
        // returns 0.
        ZRFDcvbClearValidBit(frame);
        return RTsetmode(0, form, static_cast<const char *>(value));
    case RT_H_CHANGE:
        frame->frchange = *static_cast<const int32_t *>(value);
        return 1;
    default:
        return 0;
    }
}

}  // extern "C"
