// What the statement calls share with the host-value conversion: the 2-byte
// count of a varying value, read from bytes that may sit anywhere (the null
// test is adf_is_null of "adf.h"). Private to libembedrt.
#ifndef EMBED_RUNTIME_HOST_VALUES_H
#define EMBED_RUNTIME_HOST_VALUES_H

#include <cstdint>
#include <cstring>

#include "adf.h"

namespace embed {

constexpr int32_t kCountSize = 2;   // the count in front of a varying value

inline int16_t get_count(const void *data)
{
    int16_t count = 0;
    std::memcpy(&count, data, sizeof count);
    return count;
}

inline void put_count(void *data, int32_t count)
{
    const int16_t word = static_cast<int16_t>(count);
    std::memcpy(data, &word, sizeof word);
}

}  // namespace embed

#endif
