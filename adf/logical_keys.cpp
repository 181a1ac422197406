// Logical keys.
//
// An object_key is 16 bytes and a table_key 8, opaque bytes the server
// assigns; they are read as bytes at any address. A key is listed as every
// byte written as a backslash and three octal digits.
#include <algorithm>
#include <cstdint>

#include "dispatch.h"
#include "families.h"

namespace adf {

DB_STATUS show_key(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                   int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    if (int64_t{length} * 4 > capacity(result))
        return result_too_short(cb);
    const unsigned char *in = bytes_of(dv);
    unsigned char *out = bytes_of(result);
    for (int32_t i = 0; i < length; ++i, out += 4) {
        out[0] = '\\';
        out[1] = static_cast<unsigned char>('0' + (in[i] >> 6));
        out[2] = static_cast<unsigned char>('0' + ((in[i] >> 3) & 7));
        out[3] = static_cast<unsigned char>('0' + (in[i] & 7));
    }
    *out_length = length * 4;
    return E_DB_OK;
}

}  // namespace adf
