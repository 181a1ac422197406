// Key builders of the datatypes whose keys are single values: integers,
// floats, money and decimals from any number (or text read as money),
// dates, logical keys, bit strings and security labels. Each is the keybld
// slot of its datatypes and is reached from adc_keybld with base views. A
// value the key cannot hold is no error: it becomes an empty range (key type
// 1) or no key at all (7), whichever keeps every row the comparison holds
// for. Nothing is allocated; work values live on the stack.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "services/dispatch.h"
#include "adf_routines.h"
#include <portlayer/cv.h>

namespace {

using adf::bytes_of;
using adf::load;
using adf::store;

enum class Fit : uint8_t { Inside, TooBig, TooSmall };

constexpr double kMoneyBound = 99999999999999.0;      // cents
constexpr double kMoneyOverflow = 100000000000000.0;  // stands for a money value too big
constexpr double kFloat4Bound = 3.4028234663852886e38;
constexpr double kFloat8Bound = 1.7976931348623157e308;
constexpr int32_t kMoneyLength = 8;

bool has_data(const DB_DATA_VALUE &dv) { return dv.db_data != nullptr; }

// The key an operator bounds, and its key type when the value fits.
struct Rule {
    int32_t key_type;
    bool high;   // the high key is written, else the low one
};

bool operator_rule(int32_t op, Rule *rule)
{
    switch (op) {
    case ADI_EQ_OP: *rule = {ADC_KEXACTKEY, false}; return true;
    case ADI_NE_OP: *rule = {ADC_KNOTEQUAL, false}; return true;
    case ADI_LT_OP: case ADI_LE_OP: *rule = {ADC_KHIGHKEY, true}; return true;
    case ADI_GT_OP: case ADI_GE_OP: *rule = {ADC_KLOWKEY, false}; return true;
    default: return false;
    }
}

DB_STATUS bad_operator(ADF_CB *cb) { return adu_error(cb, E_AD3002_BAD_KEYOP, 0); }

DB_DATA_VALUE &chosen_key(ADC_KEY_BLOCK &b, const Rule &rule)
{
    return rule.high ? b.adc_hikey : b.adc_lokey;
}

// The key type of a numeric comparison by how its value fits the key: a
// value beyond the key's range matches nothing or everything.
int32_t numeric_key_type(int32_t op, const Rule &rule, Fit fit, bool exact)
{
    switch (op) {
    case ADI_EQ_OP: return fit == Fit::Inside && exact ? rule.key_type : ADC_KNOMATCH;
    // No row equals a value the column cannot hold: every row differs.
    case ADI_NE_OP: return fit == Fit::Inside && exact ? rule.key_type : ADC_KALLMATCH;
    case ADI_LT_OP: case ADI_LE_OP:
        return fit == Fit::TooBig ? ADC_KALLMATCH : fit == Fit::TooSmall ? ADC_KNOMATCH : rule.key_type;
    default:
        return fit == Fit::TooBig ? ADC_KNOMATCH : fit == Fit::TooSmall ? ADC_KALLMATCH : rule.key_type;
    }
}

bool text_type(int32_t type)
{
    return type == DB_CHR_TYPE || type == DB_CHA_TYPE || type == DB_VCH_TYPE || type == DB_TXT_TYPE ||
           type == DB_LTXT_TYPE;
}

bool number_source(int32_t type)
{
    return type == DB_DEC_TYPE || type == DB_MNY_TYPE || type == DB_INT_TYPE ||
           type == DB_FLT_TYPE || text_type(type);
}

bool negative_decimal(const DB_DATA_VALUE &dv)
{
    const unsigned char sign = bytes_of(dv)[dv.db_length - 1] & 0x0F;
    return sign == 0x0B || sign == 0x0D;
}

DB_STATUS decimal_length(ADF_CB *cb, const DB_DATA_VALUE &dv)
{
    const int32_t p = DB_PREC_TO_PREC(dv.db_prec);
    return p >= 1 && p <= DB_MAX_DECPREC && dv.db_length >= p / 2 + 1 ? E_DB_OK
                                                                       : adf::bad_length(cb);
}

// Text as money, through the coercion. The outcome: the cents, or that
// nothing can match (any failure but the ones the caller maps).
DB_STATUS text_as_money(ADF_CB *cb, DB_DATA_VALUE &value, double *cents)
{
    unsigned char money[kMoneyLength];
    DB_DATA_VALUE into{money, kMoneyLength, DB_MNY_TYPE, 0};
    const DB_STATUS status = adc_cvinto(cb, &value, &into);
    if (status == E_DB_OK)
        *cents = load<double>(money);
    return status;
}

// A number value (not text) as a double in its own units: money in whole
// units, not cents.
DB_STATUS number_of(ADF_CB *cb, const DB_DATA_VALUE &value, double *v)
{
    switch (value.db_datatype) {
    case DB_DEC_TYPE:
        if (const DB_STATUS status = decimal_length(cb, value); status != E_DB_OK)
            return status;
        if (CVpkf(value.db_data, DB_PREC_TO_PREC(value.db_prec), DB_PREC_TO_SCALE(value.db_prec), v) != 0)
            return adu_error(cb, E_AD1014_BAD_VALUE, 0);
        return E_DB_OK;
    case DB_MNY_TYPE:
        if (value.db_length != kMoneyLength)
            return adf::bad_length(cb);
        *v = load<double>(value.db_data) / 100.0;
        return E_DB_OK;
    case DB_FLT_TYPE:
        if (value.db_length == 4)
            *v = load<float>(value.db_data);
        else if (value.db_length == 8)
            *v = load<double>(value.db_data);
        else
            return adf::bad_length(cb);
        return E_DB_OK;
    default: {
        int32_t i = 0;
        if (!adf::read_int(value.db_data, value.db_length, &i))
            return adf::bad_length(cb);
        *v = i;
        return E_DB_OK;
    }
    }
}

// Any number or text value in whole units (text read as money); that
// nothing can match when text is no money or a float is not a number.
DB_STATUS units_of(ADF_CB *cb, DB_DATA_VALUE &value, double *v, bool *no_match)
{
    if (text_type(value.db_datatype)) {
        if (text_as_money(cb, value, v) != E_DB_OK) {
            *no_match = true;
            return E_DB_OK;
        }
        *v /= 100.0;
        return E_DB_OK;
    }
    const DB_STATUS status = number_of(cb, value, v);
    if (status == E_DB_OK && std::isnan(*v))
        *no_match = true;
    return status;
}

// What every builder does first: the operator, and a value without data,
// which asks for the key type alone. True when the builder goes on.
bool prelude(ADF_CB *cb, ADC_KEY_BLOCK &b, Rule *rule, DB_STATUS *status)
{
    *status = E_DB_OK;
    if (!operator_rule(b.adc_opkey, rule)) {
        *status = bad_operator(cb);
        return false;
    }
    if (!has_data(b.adc_kdv)) {
        b.adc_tykey = rule->key_type;
        return false;
    }
    return true;
}

// The numeric builders also give no key for a value that is no number and
// no text.
bool numeric_prelude(ADF_CB *cb, ADC_KEY_BLOCK &b, Rule *rule, DB_STATUS *status)
{
    if (!prelude(cb, b, rule, status))
        return false;
    if (!number_source(b.adc_kdv.db_datatype)) {
        b.adc_tykey = ADC_KALLMATCH;
        return false;
    }
    return true;
}

// A conversion into the key's type that failed: no coercion at all is an
// internal error, any other failure matches nothing.
DB_STATUS conversion_failed(ADF_CB *cb, ADC_KEY_BLOCK &b)
{
    if (cb->adf_errcb.ad_errcode == E_AD2009_NOT_COERCIBLE)
        return adf::internal_error(cb);
    b.adc_tykey = ADC_KNOMATCH;
    return E_DB_OK;
}

// Writes an integer of a width into a key that has data.
void put_integer(const DB_DATA_VALUE &key, int32_t width, int64_t v)
{
    if (!has_data(key))
        return;
    switch (width) {
    case 1: store<int8_t>(key.db_data, static_cast<int8_t>(v)); break;
    case 2: store<int16_t>(key.db_data, static_cast<int16_t>(v)); break;
    default: store<int32_t>(key.db_data, static_cast<int32_t>(v)); break;
    }
}

// Whether every fraction digit of a decimal is 0.
bool whole_decimal(const DB_DATA_VALUE &dv)
{
    const int32_t p = DB_PREC_TO_PREC(dv.db_prec);
    const int32_t s = DB_PREC_TO_SCALE(dv.db_prec);
    const int32_t offset = p % 2 == 0 ? 1 : 0;
    for (int32_t i = p - s; i < p; ++i) {
        const int32_t at = i + offset;
        const unsigned char byte = bytes_of(dv)[at / 2];
        if ((at % 2 == 0 ? byte >> 4 : byte & 0x0F) != 0)
            return false;
    }
    return true;
}

// A comparison value as a whole part (toward zero), whether it is whole and
// its sign; or that it lies beyond 32 bits.
struct WholePart {
    double whole;
    bool exact;
    bool negative;
    Fit beyond;   // Inside unless it is beyond 32 bits
};

DB_STATUS whole_part(ADF_CB *cb, DB_DATA_VALUE &value, WholePart *w, bool *no_match)
{
    *w = {0, true, false, Fit::Inside};
    if (value.db_datatype == DB_DEC_TYPE) {
        if (const DB_STATUS status = decimal_length(cb, value); status != E_DB_OK)
            return status;
        int32_t t = 0;
        const int32_t converted = CVpkl(value.db_data, DB_PREC_TO_PREC(value.db_prec),
                                        DB_PREC_TO_SCALE(value.db_prec), &t);
        w->negative = negative_decimal(value);
        if (converted == CV_OVERFLOW)
            w->beyond = w->negative ? Fit::TooSmall : Fit::TooBig;
        else if (converted != 0)
            return adu_error(cb, E_AD1014_BAD_VALUE, 0);
        w->whole = t;
        w->exact = whole_decimal(value);
        return E_DB_OK;
    }
    double v = 0;
    if (const DB_STATUS status = units_of(cb, value, &v, no_match); status != E_DB_OK || *no_match)
        return status;
    w->whole = std::trunc(v);
    w->exact = w->whole == v;
    w->negative = v < 0;
    return E_DB_OK;
}

}  // namespace

// Integer keys of 1, 2 or 4 bytes. A value that is not whole bounds by the
// whole number next to it inside the range (x > 1.5 is x >= 2, x < 1.5 is
// x <= 1), and the block's operator becomes the inclusive one.
extern "C" DB_STATUS adu_ibldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!numeric_prelude(cb, *b, &rule, &status))
        return status;
    const int32_t width = b->adc_lokey.db_length;
    if (width != 1 && width != 2 && width != 4)
        return adf::internal_error(cb);
    WholePart w{};
    bool no_match = false;
    if (const DB_STATUS read = whole_part(cb, b->adc_kdv, &w, &no_match); read != E_DB_OK)
        return read;
    if (no_match) {
        b->adc_tykey = ADC_KNOMATCH;
        return E_DB_OK;
    }
    const int32_t op = b->adc_opkey;
    double bound = w.whole;
    if (!w.exact && rule.high && w.negative)
        bound -= 1;   // the floor
    else if (!w.exact && !rule.high && op != ADI_EQ_OP && op != ADI_NE_OP && !w.negative)
        bound += 1;   // the ceiling
    const int32_t bits = width * 8 - 1;
    const double low = -std::ldexp(1.0, bits), high = std::ldexp(1.0, bits) - 1;
    Fit fit = w.beyond;
    if (fit == Fit::Inside)
        fit = bound > high ? Fit::TooBig : bound < low ? Fit::TooSmall : Fit::Inside;
    b->adc_tykey = numeric_key_type(op, rule, fit, w.exact);
    if (b->adc_tykey != rule.key_type)
        return E_DB_OK;
    put_integer(chosen_key(*b, rule), width, static_cast<int64_t>(bound));
    if (!w.exact)
        b->adc_opkey = static_cast<int16_t>(op == ADI_LT_OP ? ADI_LE_OP : op == ADI_GT_OP ? ADI_GE_OP : op);
    return E_DB_OK;
}

// Float keys of 4 or 8 bytes.
extern "C" DB_STATUS adu_fbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!numeric_prelude(cb, *b, &rule, &status))
        return status;
    const int32_t length = b->adc_lokey.db_length;
    if (length != 4 && length != 8)
        return adf::internal_error(cb);
    double v = 0;
    bool no_match = false;
    if (const DB_STATUS read = units_of(cb, b->adc_kdv, &v, &no_match); read != E_DB_OK)
        return read;
    if (no_match) {
        b->adc_tykey = ADC_KNOMATCH;
        return E_DB_OK;
    }
    const double limit = length == 4 ? kFloat4Bound : kFloat8Bound;
    const Fit fit = v > limit ? Fit::TooBig : v < -limit ? Fit::TooSmall : Fit::Inside;
    b->adc_tykey = numeric_key_type(b->adc_opkey, rule, fit, true);
    if (b->adc_tykey != rule.key_type)
        return E_DB_OK;
    if (const DB_DATA_VALUE &key = chosen_key(*b, rule); has_data(key)) {
        if (length == 4)
            store<float>(key.db_data, static_cast<float>(v));
        else
            store<double>(key.db_data, v);
    }
    return E_DB_OK;
}

namespace {

// A money conversion's failure: too big or too small stand for a value
// just beyond the range; no coercion is an internal error; any other
// failure matches nothing.
DB_STATUS money_failure(ADF_CB *cb, double *cents, bool *no_match)
{
    switch (cb->adf_errcb.ad_errcode) {
    case E_AD5031_MONEY_OVERFLOW: *cents = kMoneyOverflow; return E_DB_OK;
    case E_AD5032_MONEY_UNDERFLOW: *cents = -kMoneyOverflow; return E_DB_OK;
    case E_AD2009_NOT_COERCIBLE: return adf::internal_error(cb);
    default: *no_match = true; return E_DB_OK;
    }
}

}  // namespace

// Money keys, in cents rounded as money rounds.
extern "C" DB_STATUS adu_mbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!numeric_prelude(cb, *b, &rule, &status))
        return status;
    DB_DATA_VALUE &value = b->adc_kdv;
    double cents = 0;
    bool no_match = false;
    DB_STATUS converted = E_DB_OK;
    if (text_type(value.db_datatype)) {
        converted = text_as_money(cb, value, &cents);
    } else if (value.db_datatype == DB_MNY_TYPE) {
        if (value.db_length != kMoneyLength)
            return adf::bad_length(cb);
        cents = load<double>(value.db_data);
    } else {
        double v = 0;
        if (const DB_STATUS read = number_of(cb, value, &v); read != E_DB_OK)
            return read;
        cents = v * 100.0;
        if (value.db_datatype != DB_INT_TYPE)
            converted = adu_11mny_round(cb, &cents);
    }
    if (converted != E_DB_OK)
        if (const DB_STATUS failed = money_failure(cb, &cents, &no_match); failed != E_DB_OK)
            return failed;
    if (no_match) {
        b->adc_tykey = ADC_KNOMATCH;
        return E_DB_OK;
    }
    const Fit fit = cents > kMoneyBound ? Fit::TooBig : cents < -kMoneyBound ? Fit::TooSmall : Fit::Inside;
    b->adc_tykey = numeric_key_type(b->adc_opkey, rule, fit, true);
    if (b->adc_tykey == rule.key_type)
        if (const DB_DATA_VALUE &key = chosen_key(*b, rule); has_data(key))
            store<double>(key.db_data, cents);
    return E_DB_OK;
}

// Decimal keys: the value converted into the key's precision and scale,
// rounded past its scale.
extern "C" DB_STATUS adu_decbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!numeric_prelude(cb, *b, &rule, &status))
        return status;
    DB_DATA_VALUE &value = b->adc_kdv;
    const DB_DATA_VALUE &key = chosen_key(*b, rule);
    const int32_t p = DB_PREC_TO_PREC(key.db_prec), s = DB_PREC_TO_SCALE(key.db_prec);
    if (p < 1 || p > DB_MAX_DECPREC || s < 0 || s > p || key.db_length != p / 2 + 1)
        return adf::bad_length(cb);
    unsigned char packed[DB_MAX_DECPREC / 2 + 1];
    int32_t converted = 0;
    bool negative = false;
    if (value.db_datatype == DB_DEC_TYPE) {
        if (const DB_STATUS read = decimal_length(cb, value); read != E_DB_OK)
            return read;
        negative = negative_decimal(value);
        converted = CVpkpk(value.db_data, DB_PREC_TO_PREC(value.db_prec),
                           DB_PREC_TO_SCALE(value.db_prec), p, s, packed);
    } else if (value.db_datatype == DB_INT_TYPE) {
        int32_t i = 0;
        if (!adf::read_int(value.db_data, value.db_length, &i))
            return adf::bad_length(cb);
        negative = i < 0;
        converted = CVlpk(i, p, s, packed);
    } else {
        double v = 0;
        bool no_match = false;
        if (const DB_STATUS read = units_of(cb, value, &v, &no_match); read != E_DB_OK)
            return read;
        if (no_match) {
            b->adc_tykey = ADC_KNOMATCH;
            return E_DB_OK;
        }
        negative = v < 0;
        converted = CVfpk(v, p, s, packed);
    }
    if (converted != 0 && converted != CV_OVERFLOW)
        return adf::internal_error(cb);
    const Fit fit = converted == 0 ? Fit::Inside : negative ? Fit::TooSmall : Fit::TooBig;
    b->adc_tykey = numeric_key_type(b->adc_opkey, rule, fit, true);
    if (b->adc_tykey == rule.key_type && has_data(key))
        std::memcpy(key.db_data, packed, static_cast<std::size_t>(key.db_length));
    return E_DB_OK;
}

// Date keys: a date as it is, any other value converted. An empty date
// sorts first, so x < the empty date keys on it exactly.
extern "C" DB_STATUS adu_dbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!prelude(cb, *b, &rule, &status))
        return status;
    unsigned char date[AD_DN_LENGTH];
    DB_DATA_VALUE as_date{date, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    if (b->adc_kdv.db_datatype == DB_DTE_TYPE) {
        if (b->adc_kdv.db_length != AD_DN_LENGTH)
            return adf::bad_length(cb);
        std::memcpy(date, b->adc_kdv.db_data, AD_DN_LENGTH);
    } else if (adc_cvinto(cb, &b->adc_kdv, &as_date) != E_DB_OK) {
        return conversion_failed(cb, *b);
    }
    if (rule.high && date[0] == 0)
        rule = {ADC_KEXACTKEY, false};
    b->adc_tykey = rule.key_type;
    if (const DB_DATA_VALUE &key = chosen_key(*b, rule); has_data(key)) {
        if (key.db_length != AD_DN_LENGTH)
            return adf::bad_length(cb);
        std::memcpy(key.db_data, date, AD_DN_LENGTH);
    }
    return E_DB_OK;
}

// object_key and table_key: a value of the key's own length (a key, char
// or c; the text behind the count of a varchar, text or longtext).
extern "C" DB_STATUS adu_bbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    DB_STATUS status = E_DB_OK;
    if (!prelude(cb, *b, &rule, &status))
        return status;
    const DB_DATA_VALUE &value = b->adc_kdv;
    const int32_t key_length = b->adc_lokey.db_datatype == DB_LOGKEY_TYPE ? 16 : 8;
    int32_t skip = 0;
    switch (value.db_datatype) {
    case DB_LOGKEY_TYPE: case DB_TABKEY_TYPE: case DB_CHA_TYPE: case DB_CHR_TYPE:
        break;
    case DB_VCH_TYPE: case DB_TXT_TYPE: case DB_LTXT_TYPE:
        skip = 2;
        break;
    default:
        b->adc_tykey = ADC_KALLMATCH;
        return E_DB_OK;
    }
    const DB_DATA_VALUE &key = chosen_key(*b, rule);
    if (value.db_length - skip != key_length || (has_data(key) && key.db_length != key_length)) {
        b->adc_tykey = ADC_KNOMATCH;
        return E_DB_OK;
    }
    b->adc_tykey = rule.key_type;
    if (has_data(key))
        std::memcpy(key.db_data, bytes_of(value) + skip, static_cast<std::size_t>(key_length));
    return E_DB_OK;
}

// Bit strings, byte strings and labels: a value of the key's own type,
// length and precision copied, any other converted into the key.
extern "C" DB_STATUS adu_bitbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b)
{
    Rule rule{};
    if (!operator_rule(b->adc_opkey, &rule))
        return bad_operator(cb);
    b->adc_tykey = rule.key_type;
    DB_DATA_VALUE &key = chosen_key(*b, rule);
    if (!has_data(b->adc_kdv) || !has_data(key))
        return E_DB_OK;
    DB_DATA_VALUE &value = b->adc_kdv;
    if (value.db_datatype == key.db_datatype && value.db_length == key.db_length &&
        value.db_prec == key.db_prec) {
        if (key.db_length > 0)
            std::memcpy(key.db_data, value.db_data, static_cast<std::size_t>(key.db_length));
        return E_DB_OK;
    }
    return adc_cvinto(cb, &value, &key) == E_DB_OK ? E_DB_OK : conversion_failed(cb, *b);
}

extern "C" DB_STATUS adu_secbldkey(ADF_CB *cb, ADC_KEY_BLOCK *b) { return adu_bitbldkey(cb, b); }
