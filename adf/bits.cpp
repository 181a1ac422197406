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

#include "dispatch.h"
#include "families.h"
#include "adf_routines.h"

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t kMaxBits = 16064;
constexpr int32_t kMaxVaryingBits = 16032;
constexpr int32_t kMaxBitBytes = 2008;
constexpr int32_t kBitCount = 4;   // bytes of a bit varying value's count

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
