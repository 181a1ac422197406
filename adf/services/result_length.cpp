// Result lengths: the length and precision of an instance's result from its
// length rule and the descriptors of its (at most two) arguments
// (adi_0calclen), and the older length-only form of the same rules
// (adi_calclen). The expression compiler and executor, the single-function
// and aggregate calls and the front end's datatype layer size results here.
#include <algorithm>
#include <array>
#include <cstdint>

#include "services/dispatch.h"
#include "lookup/instance_lookup.h"

namespace {

// The two forms differ in what counts as an absent argument, in the rules
// they know and in what decides the result's null byte.
enum class Form : uint8_t { Full, LengthOnly };

constexpr int32_t kMaxFixedString = 2000;
constexpr int32_t kDecimalDivideLength = 16;
constexpr int32_t kVaryingCount = 2;
constexpr int32_t kBitCount = 4;
constexpr int32_t kLastLengthOnlyRule = 25;
constexpr int32_t kLastRule = 39;

// One argument as the rules see it: its base type, its length without the
// null byte and its precision word. The length is wide so that no rule's
// sum of lengths can overflow.
struct Argument {
    const DB_DATA_VALUE *dv = nullptr;
    bool present = false;
    bool nullable = false;
    DB_DT_ID type = DB_NODT;
    int64_t length = -1;
    int16_t prec = 0;

    int32_t p() const { return prec / 256; }
    int32_t s() const { return prec % 256; }
};

Argument argument(const DB_DATA_VALUE *dv, Form form)
{
    Argument a;
    if (dv == nullptr || dv->db_datatype == DB_NODT ||
        (form == Form::Full && dv->db_length == -1))
        return a;
    a.dv = dv;
    a.present = true;
    a.nullable = dv->db_datatype < 0;
    a.type = adf_base_id(dv->db_datatype);
    a.length = dv->db_length - (a.nullable ? 1 : 0);
    a.prec = dv->db_prec;
    return a;
}

// What a rule gives: a failure code, or the length and precision; `keep`
// leaves the caller's length as it is, without a null byte.
struct Outcome {
    int32_t code = E_DB_OK;
    int32_t length = 0;
    int16_t prec = 0;
    bool keep = false;
};

constexpr Outcome failed(int32_t code)
{
    Outcome o;
    o.code = code;
    return o;
}
// A length that cannot be held together with a null byte is refused as
// no length at all, like a negative one.
constexpr Outcome sized(int64_t length, int32_t prec = 0)
{
    Outcome o;
    if (length < 0 || length >= INT32_MAX) {
        o.code = E_AD2022_UNKNOWN_LEN;
        return o;
    }
    o.length = static_cast<int32_t>(length);
    o.prec = static_cast<int16_t>(prec);
    return o;
}
constexpr Outcome kept()
{
    Outcome o;
    o.keep = true;
    return o;
}
constexpr Outcome kAbsent = failed(E_AD2022_UNKNOWN_LEN);

// A decimal of precision p and scale s: precision word and length.
Outcome decimal(int32_t p, int32_t s) { return sized(p / 2 + 1, p * 256 + s); }

struct Digits {
    int32_t p;
    int32_t s;
};

// The digits of an argument used as a decimal, or of an integer argument:
// 5 digits for 1 and 2 bytes, 11 for 4.
Digits digits(const Argument &a) { return {a.p(), a.s()}; }
bool integer_digits(const Argument &a, Digits *d)
{
    if (a.length == 1 || a.length == 2)
        *d = {5, 0};
    else if (a.length == 4)
        *d = {11, 0};
    else
        return false;
    return true;
}

struct Inputs {
    const ADF_CB &cb;
    Form form;
    Argument first;
    Argument second;
    DB_DT_ID result_type;        // the base type of the result
    int32_t caller_length;       // the result length the caller gave
    int32_t fixed_length;
    int32_t fixed_prec;
};

int64_t clamp_fixed(int64_t length) { return std::clamp<int64_t>(length, 1, kMaxFixedString); }

// The display width of a number (rules 8 and 15).
Outcome number_width(const Inputs &in)
{
    const Argument &a = in.first;
    if (!a.present)
        return kAbsent;
    switch (a.type) {
    case DB_FLT_TYPE:
        if (a.length == 4)
            return sized(in.cb.adf_f4_width);
        if (a.length == 8)
            return sized(in.cb.adf_f8_width);
        return failed(E_AD2005_BAD_LENGTH);
    case DB_INT_TYPE:
        if (a.length == 1)
            return sized(in.cb.adf_i1_width);
        if (a.length == 2)
            return sized(in.cb.adf_i2_width);
        if (a.length == 4)
            return sized(in.cb.adf_i4_width);
        return failed(E_AD2005_BAD_LENGTH);
    case DB_DEC_TYPE:
        if (in.form == Form::Full)
            return sized(a.p() + 1 + (a.s() > 0 ? 1 : 0) + (a.s() == a.p() ? 1 : 0));
        [[fallthrough]];
    default:
        return failed(E_AD2021_BAD_DT_FOR_PRINT);
    }
}

// The decimal rules that combine two arguments' digits.
Outcome decimal_sum(Digits a, Digits b, int32_t extra)
{
    const int32_t s = std::max(a.s, b.s);
    const int32_t p = std::min(DB_MAX_DECPREC, std::max(a.p - a.s, b.p - b.s) + s + extra);
    return decimal(p, s);
}
Outcome decimal_product(Digits a, Digits b)
{
    return decimal(std::min(DB_MAX_DECPREC, a.p + b.p),
                   std::min(DB_MAX_DECPREC, a.s + b.s));
}
Outcome decimal_quotient(Digits a, Digits b)
{
    const int32_t s = std::max(0, DB_MAX_DECPREC - a.p + a.s - b.s);
    return sized(kDecimalDivideLength, DB_MAX_DECPREC * 256 + s);
}

// The digits of both arguments, the one `integer` names (0 none, 1 the first,
// 2 the second) taken as an integer.
bool both_digits(const Inputs &in, int integer, Digits *a, Digits *b, Outcome *refused)
{
    if (!in.first.present || !in.second.present) {
        *refused = kAbsent;
        return false;
    }
    *a = digits(in.first);
    *b = digits(in.second);
    if ((integer == 1 && !integer_digits(in.first, a)) ||
        (integer == 2 && !integer_digits(in.second, b))) {
        *refused = failed(E_AD2005_BAD_LENGTH);
        return false;
    }
    return true;
}

// Rule 36: the second argument's value is the precision word.
Outcome decimal_from_value(const Inputs &in)
{
    const Argument &b = in.second;
    if (!b.present || b.dv->db_data == nullptr)
        return kAbsent;
    int32_t word = 0;
    if (!adf::read_int(b.dv->db_data, b.length, &word))
        return failed(E_AD2005_BAD_LENGTH);
    const int32_t p = word / 256;
    const int32_t s = word % 256;
    if (p < 1 || p > DB_MAX_DECPREC)
        return failed(E_AD200B_BAD_DEC_PRECISION);
    if (s < 0 || s > p)
        return failed(E_AD200C_BAD_DEC_SCALE);
    return decimal(p, s);
}

bool is_varying_text(DB_DT_ID type) { return type == DB_VCH_TYPE || type == DB_LTXT_TYPE; }

// The length and precision rule `rule` gives.
Outcome apply(int32_t rule, const Inputs &in)
{
    const Argument &a = in.first;
    const Argument &b = in.second;
    const int64_t max = in.cb.adf_maxstring;
    const bool both = a.present && b.present;
    const bool full = in.form == Form::Full;
    Digits da{}, db{};
    Outcome refused;
    switch (rule) {
    case 1:
        return a.present ? sized(a.length, full ? a.prec : 0) : kAbsent;
    case 2:
        return b.present ? sized(b.length, full ? b.prec : 0) : kAbsent;
    case 3:
    case 4: {
        if (!both)
            return kAbsent;
        const bool take_second = rule == 3 ? b.length >= a.length : b.length <= a.length;
        const Argument &taken = take_second ? b : a;
        return sized(taken.length, full ? taken.prec : 0);
    }
    case 5:
        return both ? sized(a.length - b.length) : kAbsent;
    case 6:
        return both ? sized(clamp_fixed(a.length + b.length)) : kAbsent;
    case 7:
        return sized(in.fixed_length, in.fixed_prec);
    case 8:
        return number_width(in);
    case 9:
        return a.present ? sized(a.length + kVaryingCount) : kAbsent;
    case 10:
        return a.present ? sized(clamp_fixed(a.length - kVaryingCount)) : kAbsent;
    case 12:
        return both ? sized(std::min(a.length + b.length - kVaryingCount, max + kVaryingCount))
                    : kAbsent;
    case 13:
        return a.present ? sized(a.length + 1) : kAbsent;
    case 14:
        return a.present ? sized(a.length - 1) : kAbsent;
    case 15: {
        Outcome o = number_width(in);
        if (o.code == E_DB_OK)
            o.length += kVaryingCount;
        return o;
    }
    case 18:
        return in.caller_length == -1 ? kAbsent : kept();
    case 19:
        return both ? sized(a.length + b.length + kVaryingCount) : kAbsent;
    case 20:
        return a.present ? sized((a.length + 2) / 2) : kAbsent;
    case 21:
        return a.present ? sized(std::min(max + kVaryingCount, 2 * a.length + 2)) : kAbsent;
    case 22:
        return a.present ? sized(std::min(max + kVaryingCount, 2 * a.length - 2)) : kAbsent;
    case 23:
        return both ? sized(clamp_fixed(a.length + b.length - kVaryingCount)) : kAbsent;
    case 24:
        return both ? sized(std::min(max + kVaryingCount, a.length + b.length)) : kAbsent;
    case 25:
        if (in.caller_length == -1)
            return kAbsent;
        if (in.caller_length >= 2 && in.caller_length <= max + kVaryingCount)
            return kept();
        return a.present ? sized(a.length + kVaryingCount) : kAbsent;
    case 26:
    case 37:
        if (!both_digits(in, 0, &da, &db, &refused))
            return refused;
        return decimal_sum(da, db, rule == 26 ? 1 : 0);
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32: {
        // 28 and 31: the second argument is an integer; 29 and 32: the first.
        const int integer = rule == 28 || rule == 31 ? 2 : rule == 29 || rule == 32 ? 1 : 0;
        if (!both_digits(in, integer, &da, &db, &refused))
            return refused;
        return rule <= 29 ? decimal_product(da, db) : decimal_quotient(da, db);
    }
    case 33:
        return a.present ? sized(kDecimalDivideLength,
                                 DB_MAX_DECPREC * 256 +
                                     std::min(DB_MAX_DECPREC, a.s() + 1))
                         : kAbsent;
    case 34:
        return a.present ? sized(kDecimalDivideLength, DB_MAX_DECPREC * 256 + a.s())
                         : kAbsent;
    case 35:
        if (!a.present)
            return kAbsent;
        if (!integer_digits(a, &da))
            return failed(E_AD2005_BAD_LENGTH);
        return decimal(da.p, 0);
    case 36:
        return decimal_from_value(in);
    case 38: {
        if (!a.present)
            return kAbsent;
        const int64_t bytes = a.length - (a.type == DB_VBIT_TYPE ? kBitCount : 0);
        const int64_t bits = a.prec != 0 ? 8 * bytes - 8 + a.prec : 8 * bytes;
        return sized(bits + (is_varying_text(in.result_type) ? kVaryingCount : 0));
    }
    case 39: {
        if (!a.present)
            return kAbsent;
        const int64_t chars = a.length - (is_varying_text(a.type) ? kVaryingCount : 0);
        return sized((chars + 7) / 8 + (in.result_type == DB_VBIT_TYPE ? kBitCount : 0),
                     chars % 8);
    }
    default:
        return failed(E_AD2020_BAD_LENSPEC);
    }
}

// Rule 998: the rule and length by the named instance's operator and the
// first argument's type, for conversions into the string types.
constexpr int16_t kFixedStringOps[] = {ADI_ASCII_OP, ADI_CHAR_OP, ADI_BYTE_OP};
constexpr int16_t kVaryingStringOps[] = {ADI_TEXT_OP, ADI_VARCHAR_OP, ADI_VARBYTE_OP};
constexpr int32_t kLabelLength = -1;   // 2002 with a second argument, else 130

struct Choice {
    int32_t rule;
    int32_t length;
};
struct ByFirstType {
    std::array<DB_DT_ID, 5> types;
    Choice into_fixed;
    Choice into_varying;
};
constexpr ByFirstType kByFirstType[] = {
    {{DB_DTE_TYPE}, {7, 25}, {7, 27}},
    {{DB_MNY_TYPE}, {7, 20}, {7, 22}},
    {{DB_DEC_TYPE, DB_INT_TYPE, DB_FLT_TYPE}, {8, 0}, {15, 0}},
    {{DB_LOGKEY_TYPE}, {7, 16}, {7, 18}},
    {{DB_TABKEY_TYPE}, {7, 8}, {7, 10}},
    {{DB_BIT_TYPE, DB_VBIT_TYPE}, {38, 0}, {38, 0}},
    {{DB_VCH_TYPE, DB_LVCH_TYPE, DB_VBYTE_TYPE, DB_TXT_TYPE, DB_LTXT_TYPE}, {10, 0}, {1, 0}},
    {{DB_SEC_TYPE, DB_SECID_TYPE}, {7, kLabelLength}, {7, kLabelLength}},
};
constexpr Choice kOtherIntoFixed{1, 0};
constexpr Choice kOtherIntoVarying{9, 0};

template <std::size_t N>
bool among(int16_t op, const int16_t (&ops)[N])
{
    return std::find(std::begin(ops), std::end(ops), op) != std::end(ops);
}

// The rule chosen for an operator, or false when rule 998 does not serve it.
bool choose(int16_t op, const Inputs &in, Choice *choice)
{
    const bool fixed = among(op, kFixedStringOps);
    if (!fixed && !among(op, kVaryingStringOps))
        return false;
    *choice = fixed ? kOtherIntoFixed : kOtherIntoVarying;
    const DB_DT_ID type = in.first.type;
    for (const ByFirstType &row : kByFirstType) {
        if (type != DB_NODT &&
            std::find(row.types.begin(), row.types.end(), type) != row.types.end()) {
            *choice = fixed ? row.into_fixed : row.into_varying;
            break;
        }
    }
    if (choice->length == kLabelLength)
        choice->length = in.second.present ? 2002 : 130;
    return true;
}

// Rule 998's last step: an integer second argument may shorten the result.
Outcome limit_by_value(int16_t op, const Inputs &in, Outcome o)
{
    const Argument &b = in.second;
    if (!b.present || b.type != DB_INT_TYPE || b.dv->db_data == nullptr)
        return o;
    int32_t limit = 0;
    if (!adf::read_int(b.dv->db_data, b.length, &limit))
        return failed(E_AD2005_BAD_LENGTH);
    const int64_t bound = int64_t{limit} + (among(op, kVaryingStringOps) ? kVaryingCount : 0);
    if (bound > 0 && bound < o.length)
        o.length = static_cast<int32_t>(bound);
    return o;
}

DB_STATUS refuse_rule(ADF_CB *cb, int32_t rule)
{
    int16_t reported = static_cast<int16_t>(rule);
    return adu_error(cb, E_AD2020_BAD_LENSPEC, 2, static_cast<int>(sizeof reported), &reported);
}

DB_STATUS refuse_instance(ADF_CB *cb, const ADI_LENSPEC &spec)
{
    int32_t reported = spec.adi_fixedsize;
    return adu_error(cb, E_AD2020_BAD_LENSPEC, 2, static_cast<int>(sizeof reported), &reported);
}

// A rule both forms refuse by its number.
bool unknown_rule(int32_t rule, Form form)
{
    const int32_t last = form == Form::Full ? kLastRule : kLastLengthOnlyRule;
    return rule < 1 || rule > last || rule == 11 || rule == 16 || rule == 17;
}

// Computes the outcome of a length specification; rules 998 and 999 only in
// the full form.
DB_STATUS compute(ADF_CB *cb, const ADI_LENSPEC &spec, Inputs &in, Outcome *outcome)
{
    int32_t rule = spec.adi_lncompute;
    int16_t by_operator = ADI_NOOP;
    if (in.form == Form::Full && rule == ADI_BY_OPERATOR) {
        const ADI_FI_LKUP_ENTRY *named =
            adf::lookup_entry(static_cast<int16_t>(spec.adi_fixedsize & 0xFFFF));
        Choice choice{};
        if (named == nullptr || !choose(named->adi_fi->adi_fiopid, in, &choice))
            return refuse_instance(cb, spec);
        by_operator = named->adi_fi->adi_fiopid;
        rule = choice.rule;
        in.fixed_length = choice.length;
        in.fixed_prec = 0;
    }
    if (unknown_rule(rule, in.form))
        return refuse_rule(cb, rule);

    Outcome o = apply(rule, in);
    if (o.code == E_DB_OK && by_operator != ADI_NOOP)
        o = limit_by_value(by_operator, in, o);
    if (o.code == E_DB_OK && !o.keep && o.length < 0)
        o.code = E_AD2022_UNKNOWN_LEN;
    if (o.code != E_DB_OK)
        return adu_error(cb, o.code, 0);
    *outcome = o;
    return E_DB_OK;
}

}  // namespace

extern "C" DB_STATUS adi_0calclen(ADF_CB *cb, const ADI_LENSPEC *spec, DB_DATA_VALUE *first,
                                  DB_DATA_VALUE *second, DB_DATA_VALUE *result)
{
    if (spec->adi_lncompute == ADI_BY_ROUTINE) {
        // The named instance's own length routine, in its lookup entry's
        // begin slot, decides.
        const ADI_FI_LKUP_ENTRY *named =
            adf::lookup_entry(static_cast<int16_t>(spec->adi_fixedsize & 0xFFFF));
        if (named == nullptr || named->adi_agbgn.lenspec == nullptr)
            return refuse_instance(cb, *spec);
        return named->adi_agbgn.lenspec(cb, named->adi_fi->adi_fiopid, first, second, result);
    }
    Inputs in{*cb,
              Form::Full,
              argument(first, Form::Full),
              argument(second, Form::Full),
              static_cast<DB_DT_ID>(adf_base_id(result->db_datatype)),
              result->db_length,
              spec->adi_fixedsize,
              spec->adi_psfixed};
    Outcome o;
    if (const DB_STATUS status = compute(cb, *spec, in, &o); status != E_DB_OK)
        return status;
    if (o.keep)
        return E_DB_OK;
    result->db_prec = o.prec;
    result->db_length = o.length + (result->db_datatype < 0 ? 1 : 0);
    return E_DB_OK;
}

extern "C" DB_STATUS adi_calclen(ADF_CB *cb, const ADI_LENSPEC *spec, DB_DATA_VALUE *first,
                                 DB_DATA_VALUE *second, int32_t *length)
{
    Inputs in{*cb,
              Form::LengthOnly,
              argument(first, Form::LengthOnly),
              argument(second, Form::LengthOnly),
              DB_NODT,
              *length,
              spec->adi_fixedsize,
              spec->adi_psfixed};
    Outcome o;
    if (const DB_STATUS status = compute(cb, *spec, in, &o); status != E_DB_OK)
        return status;
    if (o.keep)
        return E_DB_OK;
    const bool nullable = in.first.nullable || in.second.nullable;
    *length = o.length + (nullable ? 1 : 0);
    return E_DB_OK;
}
