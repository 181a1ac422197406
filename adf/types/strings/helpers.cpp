// Character and byte strings: their checks and listing, the five helpers
// through which every string routine reads and writes them, and the string
// functions of the instance table.
//
// char and c values are their characters padded with blanks to their length
// (1 to the session's largest string, adf_maxstring); byte values are padded
// with 0x00. varchar, text, byte varying and longtext values start with an
// unsigned 2-byte count of the bytes that follow; their capacity is their
// length less 2. long varchar and long byte values are a 32-byte coupon whose
// word at offset 8 gives the length. Values are read at any address. A count
// above the session's largest string is refused (0x21014); a count that the
// buffer cannot hold is read as the buffer. Storing text applies the target's
// rule: c blanks what it cannot store (counting once per move), text blanks
// NULs, fixed targets are padded, and in truncation mode 3 a move that would
// lose more than trailing filler fails (0x21082) before any byte is written.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "types/strings/string_helpers.h"
#include "adf_routines.h"
#include <portlayer/cm.h>

namespace {

using adf::bytes_of;
using adf::load;
using adf::store;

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
    if (dv.db_datatype == DB_TXT_TYPE &&
        std::memchr(d + kCountBytes, 0, static_cast<std::size_t>(count)) != nullptr)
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

// ---- The helpers ----------------------------------------------------------

namespace {

constexpr int32_t kLongLengthAt = 8;   // the length word of a long value's coupon
constexpr int32_t kTruncationMode = ADF_STRTRUNC_FAIL;

bool is_byte_type(DB_DT_ID type) { return type == DB_BYTE_TYPE || type == DB_VBYTE_TYPE; }

// The count of a counted value, cut to its capacity; 0 when it has no count.
int32_t stored_count(const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kCountBytes)
        return 0;
    return std::min<int32_t>(load<uint16_t>(dv.db_data), dv.db_length - kCountBytes);
}

int32_t long_length(const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kLongLengthAt + 4)
        return 0;
    return static_cast<int32_t>(
        std::min<uint32_t>(load<uint32_t>(bytes_of(dv) + kLongLengthAt), INT32_MAX));
}

// Whether a c target keeps the byte as it is.
bool storable_in_c(unsigned char byte)
{
    return (CM_AttrTab[byte] & CM_A_STORABLE) != 0 || byte == ' ' || byte == 0xFF ||
           (byte >= 0x01 && byte <= 0x04);
}

// Copies n bytes into a target of the type by its storing rule; true when a
// byte was replaced.
bool store_bytes(DB_DT_ID type, const unsigned char *from, int32_t n, unsigned char *to)
{
    bool replaced = false;
    if (type == DB_CHR_TYPE) {
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char byte = from[i];
            replaced |= !storable_in_c(byte);
            to[i] = storable_in_c(byte) ? byte : ' ';
        }
    } else if (type == DB_TXT_TYPE) {
        for (int32_t i = 0; i < n; ++i) {
            replaced |= from[i] == 0;
            to[i] = from[i] == 0 ? ' ' : from[i];
        }
    } else if (n > 0) {
        std::memmove(to, from, static_cast<std::size_t>(n));
    }
    return replaced;
}

}  // namespace

namespace adf::strings {

Layout layout_of(DB_DT_ID type)
{
    switch (type) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
    case DB_BYTE_TYPE:
        return Layout::Fixed;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_VBYTE_TYPE:
    case DB_LTXT_TYPE:
        return Layout::Counted;
    case DB_LVCH_TYPE:
    case DB_LBYTE_TYPE:
        return Layout::Long;
    default:
        return Layout::Other;
    }
}

DB_STATUS not_a_string(ADF_CB *cb) { return adu_error(cb, E_AD5001_BAD_STRING_TYPE, 0); }

int32_t room_of(const DB_DATA_VALUE &dv)
{
    const int32_t length = std::max(dv.db_length, 0);
    return layout_of(dv.db_datatype) == Layout::Counted ? std::max(length - kCountBytes, 0)
                                                        : length;
}

unsigned char filler_of(DB_DT_ID type) { return is_byte_type(type) ? 0x00 : ' '; }

void finish(const DB_DATA_VALUE &result, int32_t stored, unsigned char filler)
{
    unsigned char *data = bytes_of(result);
    if (layout_of(result.db_datatype) == Layout::Counted) {
        store(data, static_cast<uint16_t>(stored));
    } else if (result.db_datatype != DB_DEC_TYPE && result.db_length > stored) {
        std::memset(data + stored, filler, static_cast<std::size_t>(result.db_length - stored));
    }
}

DB_STATUS result_area(ADF_CB *cb, const DB_DATA_VALUE &result, unsigned char **data,
                      int32_t *room)
{
    const Layout layout = layout_of(result.db_datatype);
    if (layout != Layout::Fixed && layout != Layout::Counted)
        return not_a_string(cb);
    *data = bytes_of(result) + (layout == Layout::Counted ? kCountBytes : 0);
    *room = room_of(result);
    return E_DB_OK;
}

DB_STATUS counted_text(ADF_CB *cb, DB_DATA_VALUE *dv, Text *text)
{
    char *address = nullptr;
    const DB_STATUS status = adu_lenaddr(cb, dv, &text->count, &address);
    text->data = reinterpret_cast<const unsigned char *>(address);
    return status;
}

DB_STATUS counted_texts(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, Text *x, Text *y)
{
    const DB_STATUS status = counted_text(cb, a, x);
    return status != E_DB_OK ? status : counted_text(cb, b, y);
}

DB_STATUS trimmed_text(ADF_CB *cb, DB_DATA_VALUE *dv, Text *text)
{
    char *address = nullptr;
    DB_STATUS status = adu_size(cb, dv, &text->count);
    if (status == E_DB_OK)
        status = adu_3straddr(cb, dv, &address);
    text->data = reinterpret_cast<const unsigned char *>(address);
    return status;
}

DB_STATUS integer_argument(ADF_CB *cb, const DB_DATA_VALUE &dv, int32_t *n)
{
    return adf::read_int(dv.db_data, dv.db_length, n) ? E_DB_OK : adf::internal_error(cb);
}

DB_STATUS integer_result(ADF_CB *cb, const DB_DATA_VALUE &result, int32_t n)
{
    switch (result.db_length) {
    case 1:
        store(result.db_data, static_cast<int8_t>(n));
        return E_DB_OK;
    case 2:
        store(result.db_data, static_cast<int16_t>(n));
        return E_DB_OK;
    case 4:
        store(result.db_data, n);
        return E_DB_OK;
    default:
        return adf::internal_error(cb);
    }
}

}  // namespace adf::strings

using namespace adf::strings;

extern "C" DB_STATUS adu_3straddr(ADF_CB *cb, DB_DATA_VALUE *dv, char **address)
{
    const Layout layout = layout_of(dv->db_datatype);
    if (layout == Layout::Fixed || dv->db_datatype == DB_DEC_TYPE) {
        *address = static_cast<char *>(dv->db_data);
        return E_DB_OK;
    }
    if (layout == Layout::Counted) {
        *address = static_cast<char *>(dv->db_data) + kCountBytes;
        return E_DB_OK;
    }
    return not_a_string(cb);
}

extern "C" DB_STATUS adu_5strcount(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *count)
{
    switch (layout_of(dv->db_datatype)) {
    case Layout::Fixed:
        *count = std::max(dv->db_length, 0);
        return E_DB_OK;
    case Layout::Counted:
        if (dv->db_length >= kCountBytes && load<uint16_t>(dv->db_data) > cb->adf_maxstring)
            return adu_error(cb, E_AD1014_BAD_VALUE, 0);
        *count = stored_count(*dv);
        return E_DB_OK;
    case Layout::Long:
        *count = long_length(*dv);
        return E_DB_OK;
    case Layout::Other:
        break;
    }
    return not_a_string(cb);
}

extern "C" DB_STATUS adu_size(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *size)
{
    switch (layout_of(dv->db_datatype)) {
    case Layout::Fixed: {
        const unsigned char filler = filler_of(dv->db_datatype);
        const unsigned char *data = bytes_of(*dv);
        int32_t n = std::max(dv->db_length, 0);
        while (n > 0 && data[n - 1] == filler)
            --n;
        *size = n;
        return E_DB_OK;
    }
    case Layout::Counted:
        *size = stored_count(*dv);
        return E_DB_OK;
    case Layout::Long:
        *size = long_length(*dv);
        return E_DB_OK;
    case Layout::Other:
        break;
    }
    return not_a_string(cb);
}

extern "C" DB_STATUS adu_lenaddr(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *count, char **address)
{
    const DB_STATUS status = adu_5strcount(cb, dv, count);
    if (status != E_DB_OK)
        return status;
    return adu_3straddr(cb, dv, address);
}

extern "C" DB_STATUS adu_movestring(ADF_CB *cb, const char *source, int32_t length,
                                    DB_DATA_VALUE *target)
{
    char *address = nullptr;
    if (const DB_STATUS status = adu_3straddr(cb, target, &address); status != E_DB_OK)
        return status;
    const DB_DT_ID type = target->db_datatype;
    const auto *from = reinterpret_cast<const unsigned char *>(source);
    const int32_t room = room_of(*target);
    int32_t n = std::max(length, 0);
    if (n > room && cb->adf_strtrunc_opt == kTruncationMode) {
        const unsigned char filler = filler_of(type);
        while (n > room && from[n - 1] == filler)
            --n;
        if (n > room)
            return adu_error(cb, E_AD1082_STRING_TRUNCATED, 2, n, const_cast<char *>(source));
    }
    n = std::min(n, room);
    const bool replaced = store_bytes(type, from, n, reinterpret_cast<unsigned char *>(address));
    finish(*target, n, filler_of(type));
    if (replaced) {
        if (type == DB_CHR_TYPE)
            ++cb->adf_warncb.ad_noprint_cnt;
        else
            ++cb->adf_warncb.ad_textnull_cnt;
    }
    return E_DB_OK;
}

extern "C" char *adu_13strtocstr(DB_DATA_VALUE *dv, char *buffer)
{
    int32_t n = 0;
    const char *from = static_cast<const char *>(dv->db_data);
    switch (dv->db_datatype) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
        n = std::max(dv->db_length, 0);
        break;
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE:
        n = stored_count(*dv);
        from += kCountBytes;
        break;
    default:
        break;
    }
    n = std::min(n, kMostText);
    if (n > 0)
        std::memcpy(buffer, from, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return buffer;
}
