// Integers and floats.
//
// An integer is a signed two's-complement number of 1, 2 or 4 bytes in the
// machine's (little-endian) order; a float is an IEEE single (4 bytes) or
// double (8 bytes). Values may sit at any address, so every read goes
// through memcpy. Two integers or two floats of different lengths compare
// by value; a float compare drops to single precision when either side is
// single. The coercions into floats and integers read any number or number
// text; a value out of the result's range is an arithmetic exception, which
// the handler in force turns into nothing, a warning or an error.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/cv.h>
#include <portlayer/ex.h>
#include <portlayer/mh.h>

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

// A stretch of floating-point work, closed on every way out.
struct MathStretch {
    MathStretch() { EXmath(1); }
    ~MathStretch() { EXmath(0); }
    MathStretch(const MathStretch &) = delete;
    MathStretch &operator=(const MathStretch &) = delete;
};

constexpr double kInt32Low = -2147483648.0;
constexpr double kInt32High = 2147483647.0;

// A double truncated toward zero into v; false (v = 0) outside the 32-bit
// range or for NaN, tested before any conversion.
bool truncate_to_int32(double value, int32_t *v)
{
    const double whole = std::trunc(value);
    if (!(whole >= kInt32Low && whole <= kInt32High)) {
        *v = 0;
        return false;
    }
    *v = static_cast<int32_t>(whole);
    return true;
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

bool is_number_text(DB_DT_ID type)
{
    return type == DB_CHA_TYPE || type == DB_CHR_TYPE || type == DB_VCH_TYPE ||
           type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}

DB_STATUS number_text(ADF_CB *cb, DB_DATA_VALUE *dv, NumberText &text)
{
    if (!is_number_text(dv->db_datatype))
        return internal_error(cb);
    int32_t count = 0;
    char *address = nullptr;
    if (const DB_STATUS status = adu_lenaddr(cb, dv, &count, &address); status != E_DB_OK)
        return status;
    if (count > kMaxNumberText)
        return adu_error(cb, E_AD5004_TEXT_TOO_LONG, 0);
    std::memcpy(text.data(), address, static_cast<std::size_t>(count));
    text[static_cast<std::size_t>(count)] = '\0';
    return E_DB_OK;
}

}  // namespace adf

// Into a float of 4 or 8 bytes. Text that is not a number is 0x25003; a
// value beyond a 4-byte float signals float overflow and, when the handler
// lets it go on, stores an infinity of its sign.
extern "C" DB_STATUS adu_1flt_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double value = 0;
    if (adf::is_number_text(dv->db_datatype)) {
        adf::NumberText text;
        if (const DB_STATUS status = adf::number_text(cb, dv, text); status != E_DB_OK)
            return status;
        if (CVaf(text.data(), adf::decimal_char(*cb), &value) != OK)
            return adu_error(cb, E_AD5003_BAD_NUMBER_TEXT, 0);
    } else if (const DB_STATUS status = adf::adu_mny_numval(cb, dv, &value); status != E_DB_OK) {
        return status;
    }
    if (!float_length(result->db_length))
        return adf::bad_length(cb);
    MathStretch stretch;
    if (result->db_length == 4) {
        float single;
        if (std::fabs(value) > FLT_MAX) {
            EXsignal(EXFLTOVF, 0);
            single = std::copysign(HUGE_VALF, static_cast<float>(value));
        } else {
            single = static_cast<float>(value);
        }
        adf::store(result->db_data, single);
    } else {
        adf::store(result->db_data, value);
    }
    return E_DB_OK;
}

// Into an integer of 1, 2 or 4 bytes, truncating toward zero. A value out
// of the result's range signals integer overflow and, when the handler lets
// it go on, stores the low bytes of the 32-bit value (0 when even that was
// out of range).
extern "C" DB_STATUS adu_1int_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t v = 0;
    bool overflow = false;
    switch (dv->db_datatype) {
    case DB_MNY_TYPE:
        if (dv->db_length != static_cast<int32_t>(sizeof(double)))
            return adf::bad_length(cb);
        overflow = !truncate_to_int32(adf::load<double>(dv->db_data) / 100.0, &v);
        break;
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(dv->db_prec);
        if (dv->db_length < std::max(precision, 0) / 2 + 1)
            return adf::bad_length(cb);
        const int32_t status = CVpkl(dv->db_data, precision, DB_PREC_TO_SCALE(dv->db_prec), &v);
        if (status == CV_SYNTAX)
            return adf::internal_error(cb);
        overflow = status == CV_OVERFLOW;
        break;
    }
    case DB_INT_TYPE:
        if (!adf::read_int(dv->db_data, dv->db_length, &v))
            return adf::bad_length(cb);
        break;
    case DB_FLT_TYPE:
        if (!float_length(dv->db_length))
            return adf::bad_length(cb);
        overflow = !truncate_to_int32(read_double(*dv), &v);
        break;
    default: {
        adf::NumberText text;
        if (const DB_STATUS status = adf::number_text(cb, dv, text); status != E_DB_OK)
            return status;
        if (CVal(text.data(), &v) != OK) {
            double value = 0;
            if (CVaf(text.data(), adf::decimal_char(*cb), &value) != OK)
                return adu_error(cb, E_AD5003_BAD_NUMBER_TEXT, 0);
            overflow = !truncate_to_int32(value, &v);
        }
        break;
    }
    }
    switch (result->db_length) {
    case 1:
        overflow = overflow || v < INT8_MIN || v > INT8_MAX;
        break;
    case 2:
        overflow = overflow || v < INT16_MIN || v > INT16_MAX;
        break;
    case 4:
        break;
    default:
        return adf::bad_length(cb);
    }
    if (overflow)
        EXsignal(EXINTOVF, 0);
    // The low bytes of v, in the machine's little-endian order.
    std::memcpy(result->db_data, &v, static_cast<std::size_t>(result->db_length));
    return E_DB_OK;
}

// float ** integer: the exponent as a 4-byte integer and the base as a
// float8 by the coercions above, the power, and the power into the result.
extern "C" DB_STATUS adu_2int_pow(ADF_CB *cb, DB_DATA_VALUE *base, DB_DATA_VALUE *exponent,
                                  DB_DATA_VALUE *result)
{
    MathStretch stretch;
    int32_t n = 0;
    double x = 0;
    DB_DATA_VALUE n_value{&n, sizeof n, DB_INT_TYPE, 0};
    DB_DATA_VALUE x_value{&x, sizeof x, DB_FLT_TYPE, 0};
    if (const DB_STATUS status = adu_1int_coerce(cb, exponent, &n_value); status != E_DB_OK)
        return status;
    if (const DB_STATUS status = adu_1flt_coerce(cb, base, &x_value); status != E_DB_OK)
        return status;
    double power = MHipow(x, n);
    DB_DATA_VALUE power_value{&power, sizeof power, DB_FLT_TYPE, 0};
    return adu_1flt_coerce(cb, &power_value, result);
}
