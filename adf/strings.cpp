// Character strings.
//
// char and c values are their characters padded with blanks to their length
// (1 to the session's largest string, adf_maxstring); a c value holds only
// storable characters. varchar and text values start with a 2-byte count of
// the characters that follow (text holds no NUL); longtext is counted the
// same way without a largest length. Values are read at any address. A
// count that the buffer cannot hold is read as what the buffer holds.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "dispatch.h"
#include "families.h"
#include <portlayer/cm.h>

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t kCountBytes = 2;   // the count of a varying value

DB_STATUS invalid(ADF_CB *cb) { return adu_error(cb, E_AD1014_BAD_VALUE, 0); }

// The letter of a control character shown as a backslash and a letter, or
// 0 for one shown in octal.
char escape_letter(unsigned char byte)
{
    switch (byte) {
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

int32_t shown_size(unsigned char byte)
{
    if (CM_AttrTab[byte] & CM_A_CONTROL)
        return escape_letter(byte) != 0 ? 2 : 4;
    return byte == '\\' ? 2 : 1;
}

unsigned char *show_byte(unsigned char byte, unsigned char *out)
{
    if (CM_AttrTab[byte] & CM_A_CONTROL) {
        *out++ = '\\';
        if (const char letter = escape_letter(byte); letter != 0) {
            *out++ = static_cast<unsigned char>(letter);
        } else {
            *out++ = static_cast<unsigned char>('0' + (byte >> 6));
            *out++ = static_cast<unsigned char>('0' + ((byte >> 3) & 7));
            *out++ = static_cast<unsigned char>('0' + (byte & 7));
        }
        return out;
    }
    if (byte == '\\')
        *out++ = '\\';
    *out++ = byte;
    return out;
}

// Strings: control characters as escapes, a backslash doubled, then blanks
// up to `pad_to`.
DB_STATUS show_string(ADF_CB *cb, const unsigned char *in, int32_t count, int32_t pad_to,
                      const DB_DATA_VALUE &result, int32_t *out_length)
{
    int64_t size = 0;
    for (int32_t i = 0; i < count; ++i)
        size += shown_size(in[i]);
    const int64_t written = std::max<int64_t>(size, pad_to);
    if (written > adf::capacity(result))
        return adf::result_too_short(cb);
    unsigned char *out = bytes_of(result);
    for (int32_t i = 0; i < count; ++i)
        out = show_byte(in[i], out);
    std::memset(out, ' ', static_cast<std::size_t>(written - size));
    *out_length = static_cast<int32_t>(written);
    return E_DB_OK;
}

}  // namespace

namespace adf {

LengthCheck check_string_length(ADF_CB *cb, bool user, bool counted, int32_t length)
{
    const int32_t max = cb->adf_maxstring;
    const int32_t count = counted ? kCountBytes : 0;
    LengthCheck refused{};
    if (user)
        return user_length_ok(cb, length, 1, max, refused) ? give_length(length + count) : refused;
    if (length < (counted ? kCountBytes : 1) || length > max + count)
        return refuse_length(cb, E_AD2005_BAD_LENGTH);
    return give_length(length - count);
}

LengthCheck check_longtext_length(ADF_CB *cb, bool user, int32_t length)
{
    LengthCheck refused{};
    if (user)
        return user_length_ok(cb, length, 1, INT32_MAX - kCountBytes, refused)
                   ? give_length(length + kCountBytes)
                   : refused;
    return length < kCountBytes ? refuse_length(cb, E_AD2005_BAD_LENGTH)
                                : give_length(length - kCountBytes);
}

DB_STATUS check_counted_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kCountBytes)
        return bad_length(cb);
    const unsigned char *d = bytes_of(dv);
    const int32_t count = load<uint16_t>(d);
    if (count > dv.db_length - kCountBytes)
        return invalid(cb);
    if (dv.db_datatype == DB_TXT_TYPE && std::memchr(d + kCountBytes, 0, static_cast<std::size_t>(count)) != nullptr)
        return invalid(cb);
    return E_DB_OK;
}

DB_STATUS check_c_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < 0)
        return invalid(cb);
    const unsigned char *d = bytes_of(dv);
    for (int32_t i = 0; i < dv.db_length; ++i)
        if ((CM_AttrTab[d[i]] & CM_A_STORABLE) == 0)
            return invalid(cb);
    return E_DB_OK;
}

// A c value: its bytes up to a zero byte, blanks for the rest of its length
// and then up to the minimum width.
DB_STATUS show_c(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                 int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    const int32_t written = std::max(length, cb->adf_c_width);
    if (written > capacity(result))
        return result_too_short(cb);
    const unsigned char *in = bytes_of(dv);
    const void *zero = std::memchr(in, 0, static_cast<std::size_t>(length));
    const std::size_t copied = zero != nullptr ? static_cast<const unsigned char *>(zero) - in
                                               : static_cast<std::size_t>(length);
    std::memcpy(result.db_data, in, copied);
    std::memset(bytes_of(result) + copied, ' ', static_cast<std::size_t>(written) - copied);
    *out_length = written;
    return E_DB_OK;
}

DB_STATUS show_fixed_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                            int32_t *out_length)
{
    const int32_t length = std::max(dv.db_length, 0);
    return show_string(cb, bytes_of(dv), length, std::max(cb->adf_c_width, length), result,
                       out_length);
}

// Varying strings: the signed count, cut to what the buffer holds.
DB_STATUS show_varying_string(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                              int32_t *out_length)
{
    if (dv.db_length < kCountBytes)
        return bad_length(cb);
    const int32_t count =
        std::clamp<int32_t>(load<int16_t>(dv.db_data), 0, dv.db_length - kCountBytes);
    return show_string(cb, bytes_of(dv) + kCountBytes, count,
                       std::max(cb->adf_t_width, dv.db_length - kCountBytes), result, out_length);
}

}  // namespace adf
