// Security labels: 24 opaque bytes. Labels are in force; the empty label is
// all zeros and a label's external text is its bytes as 48 hexadecimal
// digits. The datatype facility stores, prints and converts labels through it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <portlayer/sl.h>

extern "C" {

int32_t SLhaslabels(void) { return 0; }

int32_t SLempty(void *label)
{
    if (label != nullptr)
        std::memset(label, 0, SL_LABEL_SIZE);
    return 0;
}

int32_t SLexternal(const void *label, SL_TEXT *text, void * /*work*/)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    constexpr int32_t kTextSize = 2 * SL_LABEL_SIZE;
    if (text == nullptr)
        return SL_TRUNCATED;
    const int32_t room = text->sl_text != nullptr ? std::max(text->sl_room, 0) : 0;
    const int32_t written = std::min(room, kTextSize);
    unsigned char bytes[SL_LABEL_SIZE] = {};
    if (label != nullptr)
        std::memcpy(bytes, label, SL_LABEL_SIZE);
    for (int32_t i = 0; i < written; ++i) {
        const unsigned char byte = bytes[i / 2];
        text->sl_text[i] = kHex[i % 2 == 0 ? byte >> 4 : byte & 0x0F];
    }
    text->sl_length = written;
    return written < kTextSize ? SL_TRUNCATED : 0;
}

}
