// Logical keys.
//
// An object_key is 16 bytes (four unsigned 32-bit words: low id, high id,
// table id, database id) and a table_key 8 (low id, high id), made by the
// server. The client treats both as opaque bytes at any address: keys order
// byte by byte over the whole key, and their text form is the key's bytes
// themselves. A front end receives a key as char of the key's length. In a
// listing each byte is a backslash and three octal digits.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"

namespace {

using adf::bytes_of;

bool same_length(const DB_DATA_VALUE &a, const DB_DATA_VALUE &b)
{
    return a.db_length == b.db_length && a.db_length >= 0;
}

}  // namespace

// Keys of one length, byte by byte: -1, 0 or 1; keys of different lengths
// fail with 0x29999.
extern "C" DB_STATUS adu_1logkey_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                     int32_t *result)
{
    if (!same_length(*a, *b))
        return adf::internal_error(cb);
    const int difference =
        std::memcmp(a->db_data, b->db_data, static_cast<std::size_t>(a->db_length));
    *result = difference < 0 ? -1 : difference > 0 ? 1 : 0;
    return E_DB_OK;
}

extern "C" DB_STATUS adu_2logkeytologkey(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (!same_length(*dv, *result))
        return adf::internal_error(cb);
    std::memmove(result->db_data, dv->db_data, static_cast<std::size_t>(dv->db_length));
    return E_DB_OK;
}

// The key's bytes as far as the result holds them: a char or c result is
// blank-padded, a varchar, text or longtext result counted; any other result
// fails with 0x25001.
extern "C" DB_STATUS adu_3logkeytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const int32_t key = std::max(dv->db_length, 0);
    unsigned char *out = bytes_of(*result);
    int32_t room = std::max(result->db_length, 0);
    switch (result->db_datatype) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        if (room < 2)
            return adf::bad_length(cb);
        room -= 2;
        adf::store(out, static_cast<uint16_t>(std::min(key, room)));
        out += 2;
        break;
    default:
        return adu_error(cb, E_AD5001_BAD_STRING_TYPE, 0);
    }
    const int32_t n = std::min(key, room);
    std::memcpy(out, dv->db_data, static_cast<std::size_t>(n));
    if (result->db_datatype == DB_CHA_TYPE || result->db_datatype == DB_CHR_TYPE)
        std::memset(out + n, ' ', static_cast<std::size_t>(room - n));
    return E_DB_OK;
}

// The first key-length bytes of the text; a shorter text fails with 0x25080
// naming the key length and the text's length.
extern "C" DB_STATUS adu_4strtologkey(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t count = 0;
    char *text = nullptr;
    if (const DB_STATUS status = adu_lenaddr(cb, dv, &count, &text); status != E_DB_OK)
        return status;
    int32_t key = std::max(result->db_length, 0);
    if (count < key)
        return adu_error(cb, E_AD5080_KEY_TEXT_SHORT, 4, static_cast<int>(sizeof key), &key,
                         static_cast<int>(sizeof count), &count);
    std::memcpy(result->db_data, text, static_cast<std::size_t>(key));
    return E_DB_OK;
}

// A front end receives a key as char of the key's length.
extern "C" DB_STATUS adu_5logkey_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const int32_t type = adf_base_id(dv->db_datatype);
    if (type != DB_LOGKEY_TYPE && type != DB_TABKEY_TYPE)
        return adf::internal_error(cb);
    result->db_datatype = DB_CHA_TYPE;
    result->db_length = dv->db_length;
    result->db_prec = 0;
    return E_DB_OK;
}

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
