// Value comparison: adc_compare orders two values of one datatype, a null
// after every value, and hands non-null values to the datatype's compare
// routine; the routines of the numeric, bit and byte classes live here.
// Row and key comparison, the executor, default checks and the front end
// order values through it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dispatch.h"
#include "adf_routines.h"
#include <portlayer/mh.h>

namespace {

using adf::bytes_of;
using adf::load;

constexpr int32_t sign_of(int64_t difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

constexpr int32_t clamp32(int64_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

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
        if (length < 4)
            return {0, bytes_of(dv)};
        const int64_t stored = load<int32_t>(dv.db_data);
        return {std::clamp<int64_t>(stored, 0, (length - 4) * 8), bytes_of(dv) + 4};
    }
    const int64_t count = dv.db_prec != 0 ? length * 8 + dv.db_prec - 8 : length * 8;
    return {std::clamp<int64_t>(count, 0, length * 8), bytes_of(dv)};
}

// The bytes of a byte or byte varying value; a count beyond the buffer is
// cut to it.
struct Bytes {
    int32_t count;
    const unsigned char *data;
};

Bytes bytes_in(const DB_DATA_VALUE &dv)
{
    if (dv.db_datatype == DB_VBYTE_TYPE) {
        if (dv.db_length < 2)
            return {0, bytes_of(dv)};
        const int32_t stored = load<uint16_t>(dv.db_data);
        return {std::min(stored, dv.db_length - 2), bytes_of(dv) + 2};
    }
    return {dv.db_length < 0 ? 0 : dv.db_length & 0xFFFF, bytes_of(dv)};
}

bool float_length(int32_t length) { return length == 4 || length == 8; }

double read_double(const DB_DATA_VALUE &dv)
{
    return dv.db_length == 4 ? load<float>(dv.db_data) : load<double>(dv.db_data);
}

}  // namespace

extern "C" DB_STATUS adc_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    if (a->db_datatype != b->db_datatype)
        return adu_error(cb, E_AD3001_DTS_NOT_SAME, 0);
    decltype(ADI_ROUTINE::compare) routine = nullptr;
    DB_STATUS status = adf::find_routine(cb, *a, &ADI_ROUTINE::compare, ADI_SLOT_COMPARE,
                                         "adc_compare", &routine);
    if (status != E_DB_OK)
        return status;

    int32_t order = 0;
    if (a->db_datatype > 0) {
        status = routine(cb, a, b, &order);
    } else {
        const bool a_null = adf::is_null(*a);
        const bool b_null = adf::is_null(*b);
        if (a_null || b_null) {
            *result = a_null == b_null ? 0 : a_null ? 1 : -1;
            return E_DB_OK;
        }
        DB_DATA_VALUE a_base = adf::base_view(*a);
        DB_DATA_VALUE b_base = adf::base_view(*b);
        status = routine(cb, &a_base, &b_base, &order);
    }
    if (!DB_FAILURE_MACRO(status))
        *result = order;
    return status;
}

// Integers of 1, 2 or 4 bytes, the two lengths possibly different.
extern "C" DB_STATUS adc_int_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                     int32_t *result)
{
    int32_t x, y;
    if (!adf::read_int(a->db_data, a->db_length, &x) ||
        !adf::read_int(b->db_data, b->db_length, &y))
        return adf::bad_length(cb);
    *result = sign_of(int64_t{x} - y);
    return E_DB_OK;
}

// Floats of 4 or 8 bytes: compared as 4-byte floats when either is one.
// Unordered values (a NaN) compare equal.
extern "C" DB_STATUS adc_float_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                       int32_t *result)
{
    if (!float_length(a->db_length) || !float_length(b->db_length))
        return adf::bad_length(cb);
    double x = read_double(*a);
    double y = read_double(*b);
    if (a->db_length == 4 || b->db_length == 4) {
        x = static_cast<float>(x);
        y = static_cast<float>(y);
    }
    *result = x == y || std::isunordered(x, y) ? 0 : y < x ? 1 : -1;
    return E_DB_OK;
}

// Packed decimals, each with its own precision and scale.
extern "C" DB_STATUS adc_dec_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                     int32_t *result)
{
    const int32_t pa = DB_PREC_TO_PREC(a->db_prec), sa = DB_PREC_TO_SCALE(a->db_prec);
    const int32_t pb = DB_PREC_TO_PREC(b->db_prec), sb = DB_PREC_TO_SCALE(b->db_prec);
    if (a->db_length < std::max(pa, 0) / 2 + 1 || b->db_length < std::max(pb, 0) / 2 + 1)
        return adf::bad_length(cb);
    *result = MHpkcmp(a->db_data, pa, sa, b->db_data, pb, sb);
    return E_DB_OK;
}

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
    *result = clamp32(x.count - y.count);
    return E_DB_OK;
}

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
