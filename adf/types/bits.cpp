// Bit strings.
//
// A bit value is its bits packed eight a byte, the high bit of each byte
// first; the descriptor's length counts bytes and its precision the bits
// used in the last byte (8, or 0 for a full last byte). A bit varying value
// starts with a 4-byte count of bits, then the bits. A bit value holds up to
// 16,064 bits, a bit varying value 16,032, in at most 2,008 bytes. A prefix
// orders before the longer string.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/cm.h>

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t kMaxBits = 16064;
constexpr int32_t kMaxVaryingBits = 16032;
constexpr int32_t kMaxBitBytes = 2008;
constexpr int32_t kBitCount = 4;   // bytes of a bit varying value's count
constexpr int32_t kTextCount = 2;  // bytes of a varying text's count

bool bit_type(const DB_DATA_VALUE &dv)
{
    return dv.db_datatype == DB_BIT_TYPE || dv.db_datatype == DB_VBIT_TYPE;
}

// The characters of a text value: all of a char or c value, the counted
// ones (within the buffer) of a varchar, text or longtext value. False for
// any other type.
struct Characters {
    unsigned char *data;
    int32_t room;       // characters the value can hold
    int32_t count;      // characters it holds
    bool counted;
};

bool characters_of(const DB_DATA_VALUE &dv, Characters *c)
{
    switch (dv.db_datatype) {
    case DB_CHA_TYPE:
    case DB_CHR_TYPE: {
        const int32_t length = std::max(dv.db_length, 0);
        *c = {bytes_of(dv), length, length, false};
        return true;
    }
    case DB_VCH_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE: {
        if (dv.db_length < kTextCount)
            return false;
        const int32_t room = dv.db_length - kTextCount;
        *c = {bytes_of(dv) + kTextCount, room, std::min<int32_t>(load<uint16_t>(dv.db_data), room),
              true};
        return true;
    }
    default:
        return false;
    }
}

bool bit_set(const unsigned char *data, int64_t i) { return (data[i / 8] >> (7 - i % 8) & 1) != 0; }

// The bits of a bit or bit varying value: how many, and where they start.
// A count that the buffer cannot hold is cut to what it holds.
struct Bits {
    int64_t count;
    const unsigned char *data;
};

Bits bits_of(const DB_DATA_VALUE &dv)
{
    const int64_t length = std::max(dv.db_length, 0);
    if (dv.db_datatype == DB_VBIT_TYPE) {
        if (length < kBitCount)
            return {0, bytes_of(dv)};
        const int64_t stored = load<int32_t>(dv.db_data);
        return {std::clamp<int64_t>(stored, 0, (length - kBitCount) * 8),
                bytes_of(dv) + kBitCount};
    }
    const int64_t count = dv.db_prec != 0 ? length * 8 + dv.db_prec - 8 : length * 8;
    return {std::clamp<int64_t>(count, 0, length * 8), bytes_of(dv)};
}

}  // namespace

// Bit strings, high bit of each byte first; a prefix orders first.
extern "C" DB_STATUS adc_bit_compare(ADF_CB *, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                     int32_t *result)
{
    const Bits x = bits_of(*a);
    const Bits y = bits_of(*b);
    const int64_t n = std::min(x.count, y.count);
    const auto whole = static_cast<std::size_t>(n / 8);
    for (std::size_t i = 0; i < whole; ++i) {
        if (x.data[i] != y.data[i]) {
            *result = x.data[i] - y.data[i];
            return E_DB_OK;
        }
    }
    if (const int64_t rest = n % 8; rest != 0) {
        const auto mask = static_cast<unsigned char>(~(0xFFu >> rest));
        const int32_t difference = (x.data[whole] & mask) - (y.data[whole] & mask);
        if (difference != 0) {
            *result = difference;
            return E_DB_OK;
        }
    }
    *result = static_cast<int32_t>(std::clamp<int64_t>(x.count - y.count, INT32_MIN, INT32_MAX));
    return E_DB_OK;
}

namespace adf {

// User lengths in bits, internal lengths in bytes with the bits of the last
// byte as the precision (8 for a full byte).
LengthCheck check_bit_length(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv, bool varying)
{
    const int32_t length = dv.db_length;
    const int32_t count_bytes = varying ? kBitCount : 0;
    if (user) {
        if (length == 0)
            return refuse_length(cb, E_AD2008_LENGTH_REQUIRED);
        if (length < 1 || length > (varying ? kMaxVaryingBits : kMaxBits))
            return refuse_length(cb, E_AD2005_BAD_LENGTH);
        const auto precision = static_cast<int16_t>(length % 8 == 0 ? 8 : length % 8);
        return give_length((length + 7) / 8 + count_bytes, precision);
    }
    if (length < 0 || length > kMaxBitBytes)
        return refuse_length(cb, E_AD2005_BAD_LENGTH);
    int32_t bits = (length - count_bytes) * 8;
    if (dv.db_prec != 0)
        bits += dv.db_prec - 8;
    return give_length(bits, dv.db_prec);
}

// A bit varying value's count must lie within its buffer.
DB_STATUS check_bit_varying_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < kBitCount)
        return bad_length(cb);
    const int32_t bits = load<int32_t>(dv.db_data);
    return bits >= 0 && int64_t{bits} <= int64_t{dv.db_length} * 8 - kBitCount * 8
               ? E_DB_OK
               : adu_error(cb, E_AD1014_BAD_VALUE, 0);
}

int64_t bit_count(const DB_DATA_VALUE &dv)
{
    int64_t bits = int64_t{dv.db_length} * 8;
    if (dv.db_datatype == DB_VBIT_TYPE)
        bits -= kBitCount * 8;
    if (dv.db_prec != 0)
        bits += dv.db_prec - 8;
    return std::max<int64_t>(bits, 0);
}

// A string of 0s and 1s, blank-padded to the c width.
DB_STATUS show_bits(ADF_CB *cb, DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                    int32_t *out_length)
{
    const int64_t written = std::max<int64_t>(cb->adf_c_width, bit_count(dv));
    if (written > capacity(result))
        return result_too_short(cb);
    return show_through(cb, dv, result, static_cast<int32_t>(written), adu_bit2str, out_length);
}

}  // namespace adf

// One "0" or "1" per bit, most significant first; a fixed result is padded
// with blanks. 0x21070 when the result cannot hold the digits.
extern "C" DB_STATUS adu_bit2str(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    Characters out{};
    if (!bit_type(*dv) || !characters_of(*result, &out))
        return adf::internal_error(cb);
    const Bits bits = bits_of(*dv);
    if (bits.count > out.room)
        return adu_error(cb, E_AD1070_BIT_RESULT_SHORT, 0);
    const auto n = static_cast<int32_t>(bits.count);
    for (int32_t i = 0; i < n; ++i)
        out.data[i] = bit_set(bits.data, i) ? '1' : '0';
    if (out.counted)
        adf::store<uint16_t>(result->db_data, static_cast<uint16_t>(n));
    else
        std::memset(out.data + n, ' ', static_cast<std::size_t>(out.room - n));
    return E_DB_OK;
}

// Digits into bits, white space skipped anywhere; a bit result is padded
// with zero bits, a bit varying result counts the digits. Other characters
// fail with 0x21071 (naming the text), more digits than the result holds
// with 0x21072; either leaves the result as it was.
extern "C" DB_STATUS adu_str2bit(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    Characters in{};
    if (!characters_of(*dv, &in) || !bit_type(*result))
        return adf::internal_error(cb);
    const bool varying = result->db_datatype == DB_VBIT_TYPE;
    if (varying && result->db_length < kBitCount)
        return adf::bad_length(cb);
    const int64_t capacity = adf::bit_count(*result);
    int64_t digits = 0;
    for (int32_t i = 0; i < in.count; ++i) {
        const unsigned char c = in.data[i];
        if (c == '0' || c == '1')
            ++digits;
        else if ((CM_AttrTab[c] & CM_A_SPACE) == 0)
            return adu_error(cb, E_AD1071_NOT_BIT_TEXT, 2, in.count, in.data);
    }
    if (digits > capacity)
        return adu_error(cb, E_AD1072_TOO_MANY_BITS, 0);

    unsigned char *out = bytes_of(*result) + (varying ? kBitCount : 0);
    const int32_t bytes = result->db_length - (varying ? kBitCount : 0);
    std::memset(out, 0, static_cast<std::size_t>(bytes));
    int64_t at = 0;
    for (int32_t i = 0; i < in.count; ++i) {
        const unsigned char c = in.data[i];
        if (c == '0' || c == '1') {
            if (c == '1')
                out[at / 8] |= static_cast<unsigned char>(0x80u >> (at % 8));
            ++at;
        }
    }
    if (varying)
        adf::store<int32_t>(result->db_data, static_cast<int32_t>(digits));
    return E_DB_OK;
}

namespace {

// A count of bits into an integer result of 2 or 4 bytes; 0x29999 for
// another result or a count the result cannot hold.
DB_STATUS bit_number(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int64_t number)
{
    if (!bit_type(dv) || result.db_datatype != DB_INT_TYPE)
        return adf::internal_error(cb);
    if (result.db_length == 2 && number <= INT16_MAX)
        adf::store<int16_t>(result.db_data, static_cast<int16_t>(number));
    else if (result.db_length == 4 && number <= INT32_MAX)
        adf::store<int32_t>(result.db_data, static_cast<int32_t>(number));
    else
        return adf::internal_error(cb);
    return E_DB_OK;
}

}  // namespace

// The bits a value holds: the declared number of a bit value, the count of
// a bit varying one.
extern "C" DB_STATUS adu_bitlength(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return bit_number(cb, *dv, *result, bit_type(*dv) ? bits_of(*dv).count : 0);
}

// The declared number of bits of either type.
extern "C" DB_STATUS adu_bitsize(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return bit_number(cb, *dv, *result, adf::bit_count(*dv));
}

// Copies as many leading bits as both hold; the bits of the result past
// them are 0, and a bit varying result counts the bits copied.
extern "C" DB_STATUS adu_mb_move_bits(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (!bit_type(*dv) || !bit_type(*result))
        return adf::internal_error(cb);
    const bool varying = result->db_datatype == DB_VBIT_TYPE;
    if (varying && result->db_length < kBitCount)
        return adf::bad_length(cb);
    const Bits from = bits_of(*dv);
    const int64_t k = std::min(from.count, adf::bit_count(*result));
    unsigned char *out = bytes_of(*result) + (varying ? kBitCount : 0);
    const auto whole = static_cast<std::size_t>(k / 8);
    std::memmove(out, from.data, whole);
    std::size_t used = whole;
    if (const int64_t rest = k % 8; rest != 0)
        out[used++] = static_cast<unsigned char>(from.data[whole] & ~(0xFFu >> rest));
    if (varying) {
        adf::store<int32_t>(result->db_data, static_cast<int32_t>(k));
    } else {
        const auto bytes = static_cast<std::size_t>(std::max(result->db_length, 0));
        std::memset(out + used, 0, bytes - used);
    }
    return E_DB_OK;
}
