// Decimals.
//
// A decimal of precision p and scale s is packed in p / 2 + 1 bytes: p
// digits of 0 to 9, two a byte, high half first, ending in a sign of 10 to
// 15 in the low half of the last byte (12 in the zero made here); for an
// even p the unused high half of the first byte is 0. The descriptor's
// precision word holds p * 256 + s, p from 1 to DB_MAX_DECPREC and s from 0
// to p. Arithmetic on packed digits is the portability layer's (MHpk...,
// CVpka).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dispatch.h"
#include "families.h"
#include "adf_routines.h"
#include <portlayer/cv.h>
#include <portlayer/mh.h>

namespace {

constexpr int32_t kMaxDecimalLength = DB_MAX_DECPREC / 2 + 1;
constexpr unsigned char kPositiveSign = 0x0C;

bool valid_digits(const unsigned char *d, int32_t precision)
{
    if (precision % 2 == 0 && (d[0] >> 4) != 0)
        return false;
    const unsigned char *byte = d;
    for (int32_t c = precision; c > 0; --c) {
        int digit;
        if (c % 2 != 0) {
            digit = *byte >> 4;
        } else {
            digit = *byte & 0x0F;
            ++byte;
        }
        if (digit > 9)
            return false;
    }
    return (*byte & 0x0F) >= 10;
}

}  // namespace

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

namespace adf {

// The length must be 1 to 16 and match the precision word: length p / 2 + 1.
LengthCheck check_decimal_length(ADF_CB *cb, bool user, const DB_DATA_VALUE &dv)
{
    const int32_t length = dv.db_length;
    LengthCheck refused{};
    if (user) {
        if (!user_length_ok(cb, length, 1, kMaxDecimalLength, refused))
            return refused;
    } else if (length < 1 || length > kMaxDecimalLength) {
        return refuse_length(cb, E_AD2005_BAD_LENGTH);
    }
    const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
    const int32_t scale = DB_PREC_TO_SCALE(dv.db_prec);
    if (precision < 1 || precision > DB_MAX_DECPREC || length != precision / 2 + 1)
        return refuse_length(cb, E_AD200B_BAD_DEC_PRECISION);
    if (scale < 0 || scale > precision)
        return refuse_length(cb, E_AD200C_BAD_DEC_SCALE);
    return give_length(length, dv.db_prec);
}

DB_STATUS check_decimal_value(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
    if (dv.db_length < std::max(precision, 0) / 2 + 1)
        return bad_length(cb);
    return valid_digits(bytes_of(dv), precision) ? E_DB_OK
                                                 : adu_error(cb, E_AD1014_BAD_VALUE, 0);
}

// Digits, a sign, a decimal point when there is a scale, and a leading zero
// when every digit is a fraction digit.
int32_t decimal_width(int16_t precision_word)
{
    const int32_t p = DB_PREC_TO_PREC(precision_word);
    const int32_t s = DB_PREC_TO_SCALE(precision_word);
    return p + 1 + (s > 0 ? 1 : 0) + (s == p ? 1 : 0);
}

DB_STATUS show_decimal(ADF_CB *cb, const DB_DATA_VALUE &dv, const DB_DATA_VALUE &result,
                       int32_t *out_length)
{
    const int32_t precision = DB_PREC_TO_PREC(dv.db_prec);
    const int32_t scale = DB_PREC_TO_SCALE(dv.db_prec);
    if (precision < 1 || precision > DB_MAX_DECPREC || scale < 0 || scale > precision)
        return internal_error(cb);
    if (dv.db_length < precision / 2 + 1)
        return bad_length(cb);
    const int32_t width = decimal_width(dv.db_prec);
    char text[DB_MAX_DECPREC + 4];
    int32_t length = 0;
    if (CVpka(dv.db_data, precision, scale, decimal_char(*cb), width, scale, 0, text, &length) != 0)
        return internal_error(cb);
    return right_justified(cb, result, {text, static_cast<std::size_t>(length)}, width, out_length);
}

// Zero with a positive sign, over the low 16 bits of the length.
DB_STATUS empty_decimal(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    const int32_t all = dv.db_length & 0xFFFF;
    if (all < 1)
        return bad_length(cb);
    std::memset(dv.db_data, 0, static_cast<std::size_t>(all));
    bytes_of(dv)[all - 1] = kPositiveSign;
    return E_DB_OK;
}

}  // namespace adf
