// adg_vlup_setnull: lets a nullable varying value travel as its count, its
// text and its null indicator only, by copying the indicator (the buffer's
// last byte) to the byte right after the text.
#include <cstdint>
#include <cstring>

#include "adf.h"

extern "C" void adg_vlup_setnull(DB_DATA_VALUE *dv)
{
    if (dv == nullptr || dv->db_data == nullptr)
        return;
    switch (dv->db_datatype) {
    case -DB_VCH_TYPE:
    case -DB_TXT_TYPE:
    case -DB_VBYTE_TYPE:
    case -DB_LTXT_TYPE:
        break;
    default:
        return;
    }
    // The count and the byte after the text must both lie before the indicator.
    if (dv->db_length < 3)
        return;
    auto *const bytes = static_cast<unsigned char *>(dv->db_data);
    uint16_t count;
    std::memcpy(&count, bytes, sizeof count);
    const int32_t after_text = 2 + static_cast<int32_t>(count);
    if (after_text > dv->db_length - 1)
        return;
    bytes[after_text] = bytes[dv->db_length - 1];
}
