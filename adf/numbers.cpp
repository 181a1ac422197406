// Integers and floats.
//
// An integer is a signed two's-complement number of 1, 2 or 4 bytes in the
// machine's (little-endian) order; a float is an IEEE single (4 bytes) or
// double (8 bytes). Values may sit at any address, so every read goes
// through memcpy. Two integers or two floats of different lengths compare
// by value; a float compare drops to single precision when either side is
// single.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dispatch.h"
#include "families.h"
#include "adf_routines.h"
#include <portlayer/cv.h>

namespace {

using adf::load;

constexpr int32_t kMaxSinglePrecision = 7;
constexpr int32_t kMaxDoublePrecision = 53;
constexpr int32_t kMaxSettingWidth = 255;   // the widest width a session may set

bool float_length(int32_t length) { return length == 4 || length == 8; }

double read_double(const DB_DATA_VALUE &dv)
{
    return dv.db_length == 4 ? load<float>(dv.db_data) : load<double>(dv.db_data);
}

// The session's width, precision and style for floats of a length.
struct FloatFormat {
    int32_t width;
    int32_t precision;
    char style;
};

FloatFormat float_format(const ADF_CB &cb, int32_t length)
{
    return length == 4 ? FloatFormat{cb.adf_f4_width, cb.adf_f4_prec, cb.adf_f4_style}
                       : FloatFormat{cb.adf_f8_width, cb.adf_f8_prec, cb.adf_f8_style};
}

}  // namespace

// Integers of 1, 2 or 4 bytes, the two lengths possibly different.
extern "C" DB_STATUS adc_int_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                                     int32_t *result)
{
    int32_t x, y;
    if (!adf::read_int(a->db_data, a->db_length, &x) ||
        !adf::read_int(b->db_data, b->db_length, &y))
        return adf::bad_length(cb);
    const int64_t difference = int64_t{x} - y;
    *result = difference < 0 ? -1 : difference > 0 ? 1 : 0;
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

namespace adf {

LengthCheck check_integer_length(ADF_CB *cb, bool user, int32_t length)
{
    if (user && length == 0)
        return refuse_length(cb, E_AD2008_LENGTH_REQUIRED);
    if (length == 1 || length == 2 || length == 4)
        return give_length(length);
    return refuse_length(cb, user ? E_AD2006_BAD_USER_LENGTH : E_AD2005_BAD_LENGTH);
}

// Float: 4 or 8 bytes. A user length given with a result descriptor may also
// be a precision in bits: 1 to 7 gives 4 bytes, 8 to 53 gives 8.
LengthCheck check_float_length(ADF_CB *cb, bool user, bool has_result, int32_t length)
{
    if (float_length(length))
        return give_length(length);
    if (!user || !has_result)
        return refuse_length(cb, E_AD2005_BAD_LENGTH);
    if (length < 1 || length > kMaxDoublePrecision)
        return refuse_length(cb, E_AD2006_BAD_USER_LENGTH);
    return give_length(length <= kMaxSinglePrecision ? 4 : 8);
}

bool integer_width(const ADF_CB &cb, int32_t length, int32_t *width, int32_t *worst)
{
    switch (length) {
    case 1:
        *width = cb.adf_i1_width;
        *worst = 4;
        return true;
    case 2:
        *width = cb.adf_i2_width;
        *worst = 6;
        return true;
    case 4:
        *width = cb.adf_i4_width;
        *worst = 11;
        return true;
    default:
        return false;
    }
}

int32_t float_width(const ADF_CB &cb, int32_t length) { return float_format(cb, length).width; }

DB_STATUS show_integer(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length)
{
    int32_t value, width, worst;
    if (!read_int(dv.db_data, dv.db_length, &value) ||
        !integer_width(*cb, dv.db_length, &width, &worst))
        return bad_length(cb);
    char text[16];
    CVla(value, text);
    return right_justified(cb, result, text, width, out_length);
}

DB_STATUS show_float(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length)
{
    if (!float_length(dv.db_length))
        return bad_length(cb);
    const FloatFormat f = float_format(*cb, dv.db_length);
    if (f.width < 1 || f.width > kMaxSettingWidth)
        return adu_error(cb, E_AD1006_BAD_OUTPUT_ARG, 0);
    std::array<char, kMaxSettingWidth + 1> text{};
    int16_t length = 0;
    if (CVfa(read_double(dv), f.width, f.precision, f.style, decimal_char(*cb), text.data(),
             &length) != 0)
        return internal_error(cb);
    return right_justified(cb, result, {text.data(), static_cast<std::size_t>(length)}, f.width,
                           out_length);
}

}  // namespace adf
