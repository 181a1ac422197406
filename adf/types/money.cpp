// Money.
//
// A money value is an IEEE double (8 bytes, at any address) counting whole
// cents; valid values lie within plus or minus 99,999,999,999,999 cents. It
// is shown in units with the session's currency sign, placed before or after
// the number, and the session's precision. Arithmetic is in doubles; a
// product, quotient or converted number is rounded to whole cents, half a
// cent away from zero, and range-checked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adf_routines.h"
#include "services/dispatch.h"
#include "types/families.h"
#include "types/strings/string_helpers.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>
#include <portlayer/ex.h>

namespace {

constexpr double kMaxMoney = 99999999999999.0;
constexpr int32_t kMaxSign = 4;   // characters of a currency sign

}  // namespace

namespace adf {

DB_STATUS check_money_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    if (dv.db_length < static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    const double value = load<double>(dv.db_data);
    return value >= -kMaxMoney && value <= kMaxMoney ? E_DB_OK
                                                     : adu_error(cb, E_AD1014_BAD_VALUE, 0);
}

DB_STATUS show_money(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                     int32_t *out_length)
{
    if (dv.db_length != static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    const std::string_view sign(cb->adf_mfmt_sign, strnlen(cb->adf_mfmt_sign, kMaxSign));
    const auto sign_length = static_cast<int32_t>(sign.size());
    char number_text[kMoneyWidth + 1];
    int16_t length = 0;
    if (CVfa(load<double>(dv.db_data) / 100.0, kMoneyWidth - sign_length, cb->adf_mfmt_prec, 'f',
             decimal_char(*cb), number_text, &length) != 0)
        return internal_error(cb);
    std::string_view number(number_text, static_cast<std::size_t>(length));
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));

    char text[kMoneyWidth + kMaxSign];
    std::size_t n = 0;
    const bool leading = cb->adf_mfmt_locat == 0;
    const bool with_sign = number.size() + sign.size() <= static_cast<std::size_t>(kMoneyWidth);
    if (leading && with_sign) {
        std::memcpy(text, sign.data(), sign.size());
        n = sign.size();
    }
    std::memcpy(text + n, number.data(), number.size());
    n += number.size();
    if (!leading && with_sign) {
        std::memcpy(text + n, sign.data(), sign.size());
        n += sign.size();
    }
    return right_justified(cb, result, {text, n}, kMoneyWidth, out_length);
}

// ---- Reading numbers and rounding ------------------------------------------

DB_STATUS adu_mny_numval(ADF_CB *cb, const DB_DATA_VALUE *dv, double *value)
{
    switch (dv->db_datatype) {
    case DB_FLT_TYPE:
        if (dv->db_length == 4)
            *value = load<float>(dv->db_data);
        else if (dv->db_length == 8)
            *value = load<double>(dv->db_data);
        else
            return bad_length(cb);
        return E_DB_OK;
    case DB_DEC_TYPE: {
        const int32_t precision = DB_PREC_TO_PREC(dv->db_prec);
        if (dv->db_length < std::max(precision, 0) / 2 + 1)
            return bad_length(cb);
        return CVpkf(dv->db_data, precision, DB_PREC_TO_SCALE(dv->db_prec), value) == OK
                   ? E_DB_OK
                   : internal_error(cb);
    }
    case DB_INT_TYPE: {
        int32_t v = 0;
        if (!read_int(dv->db_data, dv->db_length, &v))
            return bad_length(cb);
        *value = v;
        return E_DB_OK;
    }
    default:
        return internal_error(cb);
    }
}

}  // namespace adf

namespace {

using adf::bad_length;
using adf::load;
using adf::store;

constexpr double kHalfAboveMax = 99999999999999.5;
// money(number) refuses a number of units at or beyond this.
constexpr double kNumberLimit = 1000000000000.49;
// The least fraction whose eight-digit rounding is .50000000 or more: the
// double just above 0.499999995.
constexpr double kRoundsUp = 0x1.ffffffaa19c48p-2;

DB_STATUS overflow(ADF_CB *cb) { return adu_error(cb, E_AD5031_MONEY_OVERFLOW, 0); }
DB_STATUS underflow(ADF_CB *cb) { return adu_error(cb, E_AD5032_MONEY_UNDERFLOW, 0); }

bool is_money(const DB_DATA_VALUE &dv)
{
    return dv.db_datatype == DB_MNY_TYPE;
}

// A money operand's cents; 0x22005 when it is not 8 bytes.
DB_STATUS cents_of(ADF_CB *cb, const DB_DATA_VALUE &dv, double *cents)
{
    if (dv.db_length != static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    *cents = load<double>(dv.db_data);
    return E_DB_OK;
}

DB_STATUS both_cents(ADF_CB *cb, const DB_DATA_VALUE &a, const DB_DATA_VALUE &b, double *x, double *y)
{
    const DB_STATUS status = cents_of(cb, a, x);
    return status != E_DB_OK ? status : cents_of(cb, b, y);
}

DB_STATUS store_money(ADF_CB *cb, const DB_DATA_VALUE &result, double cents)
{
    if (result.db_length != static_cast<int32_t>(sizeof(double)))
        return bad_length(cb);
    store(result.db_data, cents);
    return E_DB_OK;
}

// A sum or difference: written, then tested against the range.
DB_STATUS store_then_check(ADF_CB *cb, const DB_DATA_VALUE &result, double cents)
{
    if (const DB_STATUS status = store_money(cb, result, cents); status != E_DB_OK)
        return status;
    if (cents > kMaxMoney)
        return overflow(cb);
    if (cents < -kMaxMoney)
        return underflow(cb);
    return E_DB_OK;
}

// Rounds, then stores.
DB_STATUS round_into(ADF_CB *cb, const DB_DATA_VALUE &result, double cents)
{
    if (const DB_STATUS status = adu_11mny_round(cb, &cents); status != E_DB_OK)
        return status;
    return store_money(cb, result, cents);
}

// The signed whole number of cents of a money value for printing; 0x21014
// for a value outside the money range.
DB_STATUS whole_cents(ADF_CB *cb, const DB_DATA_VALUE &dv, int64_t *cents)
{
    double value = 0;
    if (const DB_STATUS status = cents_of(cb, dv, &value); status != E_DB_OK)
        return status;
    if (!(std::fabs(value) <= kMaxMoney))
        return adu_error(cb, E_AD1014_BAD_VALUE, 0);
    *cents = std::llround(value);
    return E_DB_OK;
}

// Writes v's decimal digits ending just before `end`; returns the first.
char *put_digits(uint64_t v, char *end)
{
    do {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return end;
}

// Money as units in a field of kMoneyWidth characters, right-justified, with
// `digits` (0, 1 or 2) after the decimal character: the whole cents rounded
// half away from zero to what is shown, with no sign on a zero shown.
void format_units(int64_t cents, int32_t digits, char decimal, char (&field)[adf::kMoneyWidth])
{
    const uint64_t step = digits == 2 ? 1 : digits == 1 ? 10 : 100;   // cents a last digit counts
    const uint64_t magnitude = static_cast<uint64_t>(cents < 0 ? -cents : cents);
    const uint64_t shown = (magnitude + step / 2) / step;
    char *start = field + adf::kMoneyWidth;
    uint64_t whole = shown;
    if (digits > 0) {
        const uint64_t unit = digits == 2 ? 100 : 10;
        uint64_t fraction = shown % unit;
        for (int32_t i = 0; i < digits; ++i, fraction /= 10)
            *--start = static_cast<char>('0' + fraction % 10);
        *--start = decimal;
        whole = shown / unit;
    }
    start = put_digits(whole, start);
    if (cents < 0 && shown != 0)
        *--start = '-';
    std::memset(field, ' ', static_cast<std::size_t>(start - field));
}

bool counted_type(DB_DT_ID type)
{
    return type == DB_VCH_TYPE || type == DB_TXT_TYPE || type == DB_LTXT_TYPE;
}

}  // namespace

extern "C" {

DB_STATUS adu_11mny_round(ADF_CB *cb, double *cents)
{
    const double v = *cents;
    if (std::isnan(v) || v >= kHalfAboveMax)
        return overflow(cb);
    if (v <= -kHalfAboveMax)
        return underflow(cb);
    const double magnitude = std::fabs(v);
    if (magnitude < 0.5) {
        *cents = 0.0;
        return E_DB_OK;
    }
    // The whole cents, and one more when the fraction printed to eight
    // digits starts with a digit above 4; a fraction that prints as
    // .99999999 or more carries into the whole part instead, which comes to
    // the same.
    const double whole = std::trunc(magnitude);
    const double rounded = whole + (magnitude - whole >= kRoundsUp ? 1.0 : 0.0);
    *cents = v < 0 ? -rounded : rounded;
    return E_DB_OK;
}

DB_STATUS adu_6mny_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result)
{
    double x = 0, y = 0;
    if (const DB_STATUS status = both_cents(cb, *a, *b, &x, &y); status != E_DB_OK)
        return status;
    *result = x > y ? 1 : x < y ? -1 : 0;
    return E_DB_OK;
}

// The sum is written before its range test.
DB_STATUS adu_4mny_addu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    double x = 0, y = 0;
    const DB_STATUS status = both_cents(cb, *a, *b, &x, &y);
    return status != E_DB_OK ? status : store_then_check(cb, *result, x + y);
}

DB_STATUS adu_12mny_subu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    double x = 0, y = 0;
    const DB_STATUS status = both_cents(cb, *a, *b, &x, &y);
    return status != E_DB_OK ? status : store_then_check(cb, *result, x - y);
}

// Either operand money or a number; a number counts as that many units.
DB_STATUS adu_10mny_multu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    double factors[2] = {};
    DB_DATA_VALUE *operands[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const DB_DATA_VALUE &operand = *operands[i];
        const DB_STATUS status = is_money(operand) ? cents_of(cb, operand, &factors[i])
                                                   : adf::adu_mny_numval(cb, &operand, &factors[i]);
        if (status != E_DB_OK)
            return status;
        if (!is_money(operand))
            factors[i] *= 100.0;
    }
    return round_into(cb, *result, factors[0] * factors[1] / 100.0);
}

// Money by a number, or by money's units. A zero divisor signals the money
// divide-by-zero exception and, when the handler lets it go on, gives 0.
DB_STATUS adu_8mny_divu(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    double dividend = 0, divisor = 0;
    if (const DB_STATUS status = cents_of(cb, *a, &dividend); status != E_DB_OK)
        return status;
    const DB_STATUS status = is_money(*b) ? cents_of(cb, *b, &divisor)
                                          : adf::adu_mny_numval(cb, b, &divisor);
    if (status != E_DB_OK)
        return status;
    if (is_money(*b))
        divisor /= 100.0;
    if (divisor == 0.0) {
        EXsignal(EXMNYDIV, 0);
        return store_money(cb, *result, 0.0);
    }
    return round_into(cb, *result, dividend / divisor);
}

// A number by money's units, as a float.
DB_STATUS adu_7mny_divf(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result)
{
    double dividend = 0, cents = 0;
    if (const DB_STATUS status = adf::adu_mny_numval(cb, a, &dividend); status != E_DB_OK)
        return status;
    if (const DB_STATUS status = cents_of(cb, *b, &cents); status != E_DB_OK)
        return status;
    if (result->db_length != 4 && result->db_length != 8)
        return bad_length(cb);
    double quotient = 0.0;
    if (cents == 0.0)
        EXsignal(EXMNYDIV, 0);
    else
        quotient = dividend / (cents / 100.0);
    if (result->db_length == 4)
        store(result->db_data, static_cast<float>(quotient));
    else
        store(result->db_data, quotient);
    return E_DB_OK;
}

DB_STATUS adu_posmny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double cents = 0;
    if (const DB_STATUS status = cents_of(cb, *dv, &cents); status != E_DB_OK)
        return status;
    return store_money(cb, *result, cents);
}

DB_STATUS adu_negmny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double cents = 0;
    if (const DB_STATUS status = cents_of(cb, *dv, &cents); status != E_DB_OK)
        return status;
    return store_money(cb, *result, -cents);
}

DB_STATUS adu_3mny_absu(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double cents = 0;
    if (const DB_STATUS status = cents_of(cb, *dv, &cents); status != E_DB_OK)
        return status;
    return store_money(cb, *result, cents < 0 ? -cents : cents);
}

DB_STATUS adu_2mnytomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    return adu_posmny(cb, dv, result);
}

// An integer, float or decimal number of units; NaN counts as above the
// range.
DB_STATUS adu_numtomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double units = 0;
    if (const DB_STATUS status = adf::adu_mny_numval(cb, dv, &units); status != E_DB_OK)
        return status;
    if (std::isnan(units) || units >= kNumberLimit)
        return overflow(cb);
    if (units <= -kNumberLimit)
        return underflow(cb);
    return round_into(cb, *result, units * 100.0);
}

// Into a decimal (decimal overflow is signalled) or a float of 4 or 8 bytes.
DB_STATUS adu_1mnytonum(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    if (result->db_datatype == DB_DEC_TYPE)
        return adu_1dec_coerce(cb, dv, result);
    double cents = 0;
    if (const DB_STATUS status = cents_of(cb, *dv, &cents); status != E_DB_OK)
        return status;
    const double units = cents / 100.0;
    if (result->db_datatype != DB_FLT_TYPE)
        return adf::internal_error(cb);
    if (result->db_length == 4)
        store(result->db_data, static_cast<float>(units));
    else if (result->db_length == 8)
        store(result->db_data, units);
    else
        return bad_length(cb);
    return E_DB_OK;
}

// Text to money by the states below; errors leave the result untouched.
DB_STATUS adu_2strtomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int32_t count = 0;
    char *address = nullptr;
    if (const DB_STATUS status = adu_lenaddr(cb, dv, &count, &address); status != E_DB_OK)
        return status;
    const std::string_view text(address, static_cast<std::size_t>(std::max(count, 0)));
    const std::string_view currency(cb->adf_mfmt_sign, strnlen(cb->adf_mfmt_sign, sizeof cb->adf_mfmt_sign));
    const char decimal = adf::decimal_char(*cb);
    constexpr int64_t kMaxCents = 99999999999999;

    int64_t value = 0;
    int32_t fraction_digits = 0;
    bool digit_read = false, in_fraction = false, negative = false, sign_read = false;
    bool currency_read = false, closed = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (closed)
                return adu_error(cb, E_AD5020_BAD_MONEY_TEXT, 0);
            digit_read = true;
            const int digit = c - '0';
            if (!in_fraction) {
                value = value * 10 + digit;
            } else if (++fraction_digits <= 2) {
                value = value * 10 + digit;
            } else if (fraction_digits == 3 && digit > 4) {
                ++value;
            }
            if (value > kMaxCents)
                return negative ? underflow(cb) : overflow(cb);
            ++i;
        } else if (c == ' ') {
            closed = closed || digit_read || in_fraction;
            ++i;
        } else if (c == '+' || c == '-') {
            if (sign_read || digit_read || in_fraction)
                return adu_error(cb, E_AD5021_BAD_MONEY_SIGN, 0);
            sign_read = true;
            negative = c == '-';
            ++i;
        } else if (c == decimal) {
            if (in_fraction)
                return adu_error(cb, E_AD5022_BAD_MONEY_DECIMAL, 0);
            in_fraction = true;
            ++i;
        } else {
            closed = closed || digit_read;
            if (currency_read)
                return adu_error(cb, E_AD5020_BAD_MONEY_TEXT, 0);
            // The currency sign, without case; its own blanks are not in the text.
            std::size_t at = i;
            for (const char s : currency) {
                if (s == ' ')
                    continue;
                const auto t = static_cast<unsigned char>(at < text.size() ? text[at] : '\0');
                const auto u = static_cast<unsigned char>(s);
                if (at >= text.size() || (t != u && CM_CaseTab[t] != u))
                    return adu_error(cb, E_AD5020_BAD_MONEY_TEXT, 0);
                ++at;
            }
            if (at == i)   // a sign of blanks only spells nothing
                return adu_error(cb, E_AD5020_BAD_MONEY_TEXT, 0);
            currency_read = true;
            i = at;
        }
    }
    for (; fraction_digits < 2; ++fraction_digits)
        value *= 10;
    if (value > kMaxCents)
        return negative ? underflow(cb) : overflow(cb);
    return store_money(cb, *result, static_cast<double>(negative ? -value : value));
}

// Money as units with the session's precision and decimal character in 20
// characters, the currency sign before the number or in the last places
// when it fits in the leading blanks. A result of less room takes the
// field without as many of its leading blanks; a money text longer than
// the room fails with 0x21030, as a number's text does, and the result is
// not written.
DB_STATUS adu_9mnytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    int64_t cents = 0;
    if (const DB_STATUS status = whole_cents(cb, *dv, &cents); status != E_DB_OK)
        return status;
    const int32_t digits = cb->adf_mfmt_prec == 2 || cb->adf_mfmt_prec == 1 ? cb->adf_mfmt_prec : 0;
    char field[adf::kMoneyWidth];
    format_units(cents, digits, adf::decimal_char(*cb), field);
    const std::string_view currency(cb->adf_mfmt_sign, strnlen(cb->adf_mfmt_sign, sizeof cb->adf_mfmt_sign));
    const auto sign_length = static_cast<int32_t>(currency.size());
    int32_t blanks = 0;
    while (blanks < adf::kMoneyWidth && field[blanks] == ' ')
        ++blanks;
    if (sign_length <= blanks) {
        if (cb->adf_mfmt_locat == 0) {
            std::memcpy(field + blanks - sign_length, currency.data(), currency.size());
        } else {
            std::memmove(field + blanks - sign_length, field + blanks,
                         static_cast<std::size_t>(adf::kMoneyWidth - blanks));
            std::memcpy(field + adf::kMoneyWidth - sign_length, currency.data(), currency.size());
        }
    }
    using adf::strings::Layout;
    const bool string_result = adf::strings::layout_of(result->db_datatype) != Layout::Other;
    const int32_t room = adf::strings::room_of(*result);
    const int32_t cut = string_result ? std::clamp(adf::kMoneyWidth - room, 0, adf::kMoneyWidth) : 0;
    const int32_t blanks_left = sign_length <= blanks ? blanks - sign_length : blanks;
    if (cut > blanks_left)
        return adu_error(cb, E_AD1030_NUMBER_TOO_LONG, 0);
    return adu_movestring(cb, field + cut, adf::kMoneyWidth - cut, result);
}

// The text of adu_9mnytostr without its leading blanks, right-justified in
// the result's room, blanks in front; a text longer than the room fails
// with 0x21030.
DB_STATUS adu_cpmnytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    char field[adf::kMoneyWidth];
    DB_DATA_VALUE formatted{field, adf::kMoneyWidth, DB_CHR_TYPE, 0};
    if (const DB_STATUS status = adu_9mnytostr(cb, dv, &formatted); status != E_DB_OK)
        return status;
    std::string_view text(field, sizeof field);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    const bool counted = counted_type(result->db_datatype);
    if (!counted && result->db_datatype != DB_CHA_TYPE && result->db_datatype != DB_CHR_TYPE)
        return adf::internal_error(cb);
    const int32_t room = result->db_length - (counted ? 2 : 0);
    if (room < 0)
        return bad_length(cb);
    const auto size = static_cast<int32_t>(text.size());
    if (size > room)
        return adu_error(cb, E_AD1030_NUMBER_TOO_LONG, 0);
    auto *data = adf::bytes_of(*result) + (counted ? 2 : 0);
    if (counted)
        store(result->db_data, static_cast<uint16_t>(room));
    std::memset(data, ' ', static_cast<std::size_t>(room - size));
    std::memcpy(data + (room - size), text.data(), text.size());
    return E_DB_OK;
}

// Whole units truncated toward zero, held within the 32-bit range.
DB_STATUS adu_5mnyhmap(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    double cents = 0;
    if (const DB_STATUS status = cents_of(cb, *dv, &cents); status != E_DB_OK)
        return status;
    if (result->db_length != static_cast<int32_t>(sizeof(int32_t)))
        return bad_length(cb);
    const double units = cents / 100.0;
    int32_t element = 0;
    if (units > 2147483647.0)
        element = INT32_MAX;
    else if (units < -2147483648.0)
        element = INT32_MIN;
    else if (!std::isnan(units))
        element = static_cast<int32_t>(units);
    store(result->db_data, element);
    return E_DB_OK;
}

}  // extern "C"
