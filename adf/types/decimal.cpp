// Decimals.
//
// A decimal of precision p and scale s is packed in p / 2 + 1 bytes: p
// digits of 0 to 9, two a byte, high half first, ending in a sign of 10 to
// 15 in the low half of the last byte (12 in the zero made here); for an
// even p the unused high half of the first byte is 0. The descriptor's
// precision word holds p * 256 + s, p from 1 to DB_MAX_DECPREC and s from 0
// to p. Arithmetic on packed digits is the portability layer's (MHpk...,
// CVpka); a value that does not fit its result is the arithmetic exception
// of decimal overflow.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "types/families.h"
#include "adf_routines.h"
#include <portlayer/cv.h>
#include <portlayer/ex.h>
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

// Into a decimal of the result's precision and scale, rounding half away
// from zero past its scale. Text that is not a number is 0x25003; a value
// that does not fit signals decimal overflow and, when the handler lets it
// go on, leaves zero.
extern "C" DB_STATUS adu_1dec_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result)
{
    const int32_t precision = DB_PREC_TO_PREC(result->db_prec);
    const int32_t scale = DB_PREC_TO_SCALE(result->db_prec);
    if (precision < 1 || precision > DB_MAX_DECPREC || scale < 0 || scale > precision ||
        result->db_length < precision / 2 + 1)
        return adf::bad_length(cb);
    void *packed = result->db_data;
    int32_t status = OK;
    switch (dv->db_datatype) {
    case DB_MNY_TYPE:
        if (dv->db_length != static_cast<int32_t>(sizeof(double)))
            return adf::bad_length(cb);
        status = CVfpk(adf::load<double>(dv->db_data) / 100.0, precision, scale, packed);
        break;
    case DB_DEC_TYPE: {
        const int32_t from_precision = DB_PREC_TO_PREC(dv->db_prec);
        if (dv->db_length < std::max(from_precision, 0) / 2 + 1)
            return adf::bad_length(cb);
        status = CVpkpk(dv->db_data, from_precision, DB_PREC_TO_SCALE(dv->db_prec), precision, scale,
                        packed);
        break;
    }
    case DB_INT_TYPE: {
        int32_t v = 0;
        if (!adf::read_int(dv->db_data, dv->db_length, &v))
            return adf::bad_length(cb);
        status = CVlpk(v, precision, scale, packed);
        break;
    }
    case DB_FLT_TYPE: {
        double v = 0;
        if (const DB_STATUS read = adf::adu_mny_numval(cb, dv, &v); read != E_DB_OK)
            return read;
        status = CVfpk(v, precision, scale, packed);
        break;
    }
    default: {
        adf::NumberText text;
        if (const DB_STATUS read = adf::number_text(cb, dv, text); read != E_DB_OK)
            return read;
        status = CVapk(text.data(), adf::decimal_char(*cb), precision, scale, packed);
        if (status == CV_SYNTAX)
            return adu_error(cb, E_AD5003_BAD_NUMBER_TEXT, 0);
        break;
    }
    }
    if (status == CV_OVERFLOW)
        EXsignal(EXDECOVF, 0);
    else if (status != OK)
        return adf::internal_error(cb);
    return E_DB_OK;
}

// decimal(value, precision word): the word, an integer of 1, 2 or 4 bytes,
// must be the result's precision word (0x29999 otherwise, 0x22005 for
// another size of integer); then the coercion above.
extern "C" DB_STATUS adu_2dec_convert(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *pswd,
                                      DB_DATA_VALUE *result)
{
    if (pswd->db_datatype != DB_INT_TYPE)
        return adf::internal_error(cb);
    int32_t word = 0;
    if (!adf::read_int(pswd->db_data, pswd->db_length, &word))
        return adf::bad_length(cb);
    if (word != result->db_prec)
        return adf::internal_error(cb);
    return adu_1dec_coerce(cb, dv, result);
}

