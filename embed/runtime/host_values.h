// What the statement calls share with the host-value conversion: the null
// test of a database value and the 2-byte count of a varying value, read
// from bytes that may sit anywhere. Private to libembedrt.
#ifndef EMBED_RUNTIME_HOST_VALUES_H
#define EMBED_RUNTIME_HOST_VALUES_H

#include <cstdint>
#include <cstring>

#include "adf.h"

namespace embed {

constexpr int32_t kCountSize = 2;   // the count in front of a varying value

// Whether a value is NULL: nullable, with the null bit of its last byte set.
inline bool value_is_null(const DB_DATA_VALUE &value)
{
    return value.db_datatype < 0 && value.db_length > 0 && value.db_data != nullptr &&
           (static_cast<const unsigned char *>(value.db_data)[value.db_length - 1] &
            ADF_NVL_BIT) != 0;
}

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
