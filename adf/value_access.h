// Small helpers every facility routine shares: the datatype-id-to-index
// rule, reads of integer values at their own length and the bytes of a
// value. The null test is adf_is_null of "adf.h".
#ifndef ADF_VALUE_ACCESS_H
#define ADF_VALUE_ACCESS_H

#include <cstdint>
#include <cstring>

#include "adf.h"

namespace adf {

// The index of a datatype id into the server block's id-to-entry array:
// built-in ids 1..127 give 1..127, the first user band 8192..8319 gives
// 128..255, the second 16384..16511 gives 256..383. The sign (nullable form)
// does not count. Any other id gives 0, which is never a valid index.
constexpr int dt_index(DB_DT_ID id)
{
    const int a = id < 0 ? -static_cast<int>(id) : id;
    if (a >= ADI_BUILTIN_FIRST && a <= ADI_BUILTIN_LAST)
        return a;
    if (a >= ADI_BAND1_FIRST && a <= ADI_BAND1_LAST)
        return a - ADI_BAND1_FIRST + ADI_BUILTIN_LAST + 1;
    if (a >= ADI_BAND2_FIRST && a <= ADI_BAND2_LAST)
        return a - ADI_BAND2_FIRST + ADI_BAND1_LAST - ADI_BAND1_FIRST + ADI_BUILTIN_LAST + 2;
    return 0;
}

// Reads a signed integer of 1, 2 or 4 bytes (possibly unaligned). Returns
// false for any other length.
inline bool read_int(const void *data, int32_t length, int32_t *value)
{
    switch (length) {
    case 1: {
        int8_t v;
        std::memcpy(&v, data, 1);
        *value = v;
        return true;
    }
    case 2: {
        int16_t v;
        std::memcpy(&v, data, 2);
        *value = v;
        return true;
    }
    case 4: {
        int32_t v;
        std::memcpy(&v, data, 4);
        *value = v;
        return true;
    }
    default:
        return false;
    }
}

// Little-endian counts and numbers read from and written to value bytes.
template <class T>
inline T load(const void *bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
inline void store(void *bytes, T value)
{
    std::memcpy(bytes, &value, sizeof value);
}

inline unsigned char *bytes_of(const DB_DATA_VALUE &dv)
{
    return static_cast<unsigned char *>(dv.db_data);
}

// Whether trace flag n of the current server block is set: its bit is set and
// n lies below the flags that take values.
inline bool trace_flag(int n)
{
    const ADF_GLOBS *globs = Adf_globs;
    if (globs == nullptr || n < 0)
        return false;
    const ADF_TRACE_AREA &trace = globs->adf_trace;
    if (n >= trace.adf_nflags - trace.adf_nvflags || trace.adf_flagvec == nullptr)
        return false;
    return (trace.adf_flagvec[n / 32] >> (n % 32) & 1u) != 0;
}

}  // namespace adf

#endif
