// What the query-range units share about a range record's head and tail:
// their lengths and taking one byte off the head's end or the tail's front.
#ifndef FRONT_FORMSTERM_RANGE_BUFFERS_H
#define FRONT_FORMSTERM_RANGE_BUFFERS_H

#include <portlayer/cm.h>

#include "fe_fieldedit.h"

namespace ftrange {

inline bool blank(char character) { return (CM_AttrTab[static_cast<unsigned char>(character)] & CM_A_SPACE) != 0; }

inline int32_t head_length(const RNGFLD *record)
{
    return record->head_cursor == nullptr ? 0 : static_cast<int32_t>(record->head_cursor - record->head_start + 1);
}

inline int32_t tail_length(const RNGFLD *record)
{
    return record->tail_cursor == nullptr ? 0 : static_cast<int32_t>(record->tail_end - record->tail_cursor + 1);
}

// The head's last byte, taken off (a blank when the head is empty).
inline char take_from_head(RNGFLD *record)
{
    if (record->head_cursor == nullptr)
        return ' ';
    const char taken = *record->head_cursor;
    record->head_cursor = record->head_cursor == record->head_start ? nullptr : record->head_cursor - 1;
    return taken;
}

// The tail's first byte, taken off (a blank when the tail is empty).
inline char take_from_tail(RNGFLD *record)
{
    if (record->tail_cursor == nullptr)
        return ' ';
    const char taken = *record->tail_cursor;
    record->tail_cursor = record->tail_cursor == record->tail_end ? nullptr : record->tail_cursor + 1;
    return taken;
}

}  // namespace ftrange

#endif
