// Byte strings.
//
// A byte value is its bytes, any of 256 values, padded with 0x00 to its
// length (1 to the session's largest string). A byte varying value starts
// with a 2-byte count of the bytes that follow. Bytes compare as unsigned
// numbers and a prefix orders before the longer string. Their checks,
// listing and empty values are those of the strings of the same layout.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "adf_routines.h"

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t kCountBytes = 2;   // the count of a byte varying value

// The bytes of a byte or byte varying value; a count beyond the buffer is
// cut to it.
struct Bytes {
    int32_t count;
    const unsigned char *data;
};

Bytes bytes_in(const DB_DATA_VALUE &dv)
{
    if (dv.db_datatype == DB_VBYTE_TYPE) {
        if (dv.db_length < kCountBytes)
            return {0, bytes_of(dv)};
        const int32_t stored = load<uint16_t>(dv.db_data);
        return {std::min(stored, dv.db_length - kCountBytes), bytes_of(dv) + kCountBytes};
    }
    return {dv.db_length < 0 ? 0 : dv.db_length & 0xFFFF, bytes_of(dv)};
}

}  // namespace

// Byte strings as unsigned bytes; a prefix orders first.
extern "C" DB_STATUS adc_byte_compare(ADF_CB *, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                      int32_t *result)
{
    const Bytes x = bytes_in(*a);
    const Bytes y = bytes_in(*b);
    const int32_t n = std::min(x.count, y.count);
    const int difference = n > 0 ? std::memcmp(x.data, y.data, static_cast<std::size_t>(n)) : 0;
    *result = difference != 0 ? difference : x.count - y.count;
    return E_DB_OK;
}
