// Numeric coercions: numbers, money and number text into integers, floats
// and decimals of each size, with range problems signalled as arithmetic
// exceptions (and what is stored when the handler lets them go on), errors
// for bad text, decimal(value, precision word) and float ** integer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "adf_routines.h"
#include "tests/signal_capture.h"
#include "tests/started_facility.h"
#include <portlayer/cv.h>

namespace {

// Fill byte for results, chosen so that a buffer the routine did not write can be recognised after
// an error.
constexpr unsigned char kStale = 0xEE;

Value money(double cents) { return number(DB_MNY_TYPE, cents); }
Value float8(double v) { return number(DB_FLT_TYPE, v); }

// Packs a text into a decimal of precision p and scale s. Two digits share a byte and the sign
// takes half of one, so p / 2 + 1 bytes are needed: 3 for precision 4. The precision word is p *
// 256 + s, for example 1026 for (4,2).
Value decimal(const char *text, int32_t p, int32_t s)
{
    Value v(DB_DEC_TYPE, p / 2 + 1, 0, static_cast<int16_t>(p * 256 + s));
    EXPECT_EQ(CVapk(text, '.', p, s, v.bytes.data()), OK) << text;
    return v;
}

Value decimal_result(int32_t p, int32_t s)
{
    return Value(DB_DEC_TYPE, p / 2 + 1, kStale, static_cast<int16_t>(p * 256 + s));
}

// Takes precision and scale from the value's own precision word, so a result is printed by the
// type it was declared with.
std::string decimal_text(const Value &v)
{
    const int32_t p = DB_PREC_TO_PREC(v.dv.db_prec), s = DB_PREC_TO_SCALE(v.dv.db_prec);
    char text[64];
    int32_t length = 0;
    EXPECT_EQ(CVpka(v.bytes.data(), p, s, '.', 40, s, 1, text, &length), OK);
    return text;
}

// Reads the integer by its stored size and widens it with its sign, so one expected column serves
// results of 1, 2 and 4 bytes.
int32_t stored_integer(const Value &v)
{
    switch (v.bytes.size()) {
    case 1:
        return v.as<int8_t>();
    case 2:
        return v.as<int16_t>();
    default:
        return v.as<int32_t>();
    }
}

using NumericCoercions = StartedFacility;

TEST_F(NumericCoercions, IntoIntegersTruncateAndSignalOverflow)
{
    struct Case {
        const char *what;
        Value source;
        int32_t length;
        int32_t status_code;   // 0, or the error reported (the result untouched)
        // The arithmetic exception expected, or 0 for none. A row with an exception still expects
        // an E_DB_OK status and gives in stored what is left in the result.
        int32_t exception;
        int32_t stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // What overflow leaves depends on the source. Integers keep their low bytes: 40000 in two
    // bytes is 40000 - 65536 = -25536, and -129 ends in the byte 0x7F, which is 127. Decimal 32768
    // also keeps its low 16 bits, INT16_MIN. Texts, floats, money and decimals too large for four
    // bytes leave zero. Fractions are cut toward zero, so -12.99 gives -12. A text may have up to
    // 2,008 bytes.
    const Case cases[] = {
        {"int2(40000)", integer(40000), 2, 0, EXINTOVF, static_cast<int16_t>(40000)},
        {"int1(-128)", integer(-128), 1, 0, 0, -128},
        {"int1(-129): low byte", integer(-129), 1, 0, EXINTOVF, 127},
        {"int1 of 2 bytes", integer(100, 2), 1, 0, 0, 100},
        {"int4('12.7')", varying(DB_VCH_TYPE, "12.7"), 4, 0, 0, 12},
        {"int4(' -42 ')", text_value(DB_CHA_TYPE, " -42 "), 4, 0, 0, -42},
        {"int4('3000000000')", text_value(DB_CHR_TYPE, "3000000000"), 4, 0, EXINTOVF, 0},
        {"int4('abc')", text_value(DB_CHR_TYPE, "abc"), 4, E_AD5003_BAD_NUMBER_TEXT, 0, 0},
        {"int4 of money 12.99", money(1299), 4, 0, 0, 12},
        {"int4 of money -12.99", money(-1299), 4, 0, 0, -12},
        {"int4 of money 30,000,000,000.00", money(3e12), 4, 0, EXINTOVF, 0},
        {"int4 of decimal 12.99", decimal("12.99", 4, 2), 4, 0, 0, 12},
        {"int2 of decimal 32768", decimal("32768", 5, 0), 2, 0, EXINTOVF, INT16_MIN},
        {"int4 of decimal 2147483648", decimal("2147483648", 10, 0), 4, 0, EXINTOVF, 0},
        {"int4 of float -7.9", float8(-7.9), 4, 0, 0, -7},
        {"int4 of NaN", float8(nan), 4, 0, EXINTOVF, 0},
        {"int4 of 1e300", float8(1e300), 4, 0, EXINTOVF, 0},
        {"int4 of float4 2147483648", number(DB_FLT_TYPE, 2147483648.0f), 4, 0, EXINTOVF, 0},
        {"int4 of a 2,009-byte text", varying(DB_TXT_TYPE, std::string(2009, '1')), 4,
         E_AD5004_TEXT_TOO_LONG, 0, 0},
        {"int4 of a 2,008-byte text", varying(DB_TXT_TYPE, std::string(2007, ' ') + "7"), 4, 0, 0, 7},
        {"into 8 bytes", integer(1), 8, E_AD2005_BAD_LENGTH, 0, 0},
        {"from a date", Value(DB_DTE_TYPE, 12), 4, E_AD9999_INTERNAL_ERROR, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Value source(c.source);
        Value result(DB_INT_TYPE, c.length, kStale);
        // Runs the call with signals captured, so an overflow comes back as data next to the
        // status instead of ending the test.
        const Signalled outcome = capture_signal([&] { return adu_1int_coerce(cb(), &source.dv, &result.dv); });
        // Checked for error rows too: a refused text, length or type must return its error without
        // signalling an exception.
        EXPECT_EQ(outcome.exception, c.exception);
        if (c.status_code != 0) {
            EXPECT_NE(outcome.status, E_DB_OK);
            EXPECT_EQ(code(), c.status_code);
            // An error leaves the result untouched, unlike an overflow, which does store
            // something.
            EXPECT_EQ(result.bytes, std::vector<unsigned char>(static_cast<std::size_t>(c.length), kStale));
            continue;
        }
        ASSERT_EQ(outcome.status, E_DB_OK);
        EXPECT_EQ(stored_integer(result), c.stored);
    }
}

TEST_F(NumericCoercions, IntoFloatsAndDecimals)
{
    // With the session's decimal character set to a comma, "3,5" must be read as 3.5 on the way to
    // a float and to a decimal alike.
    s.cb.adf_decimal_given = 1;
    s.cb.adf_decimal_char = ',';
    Value comma = text_value(DB_CHA_TYPE, "3,5");
    Value f8(DB_FLT_TYPE, 8, kStale);
    ASSERT_EQ(adu_1flt_coerce(cb(), &comma.dv, &f8.dv), E_DB_OK);
    EXPECT_EQ(f8.as<double>(), 3.5);
    Value d21 = decimal_result(2, 1);
    ASSERT_EQ(adu_1dec_coerce(cb(), &comma.dv, &d21.dv), E_DB_OK);
    EXPECT_EQ(decimal_text(d21), "3.5");
    s.cb.adf_decimal_given = 0;

    // 1e39 is a valid double but lies above the float4 maximum of about 3.4e38, so narrowing it
    // signals overflow and stores infinity.
    Value big = float8(1e39);
    Value f4(DB_FLT_TYPE, 4, kStale);
    Signalled outcome = capture_signal([&] { return adu_1flt_coerce(cb(), &big.dv, &f4.dv); });
    EXPECT_EQ(outcome.exception, EXFLTOVF);
    EXPECT_EQ(f4.as<float>(), HUGE_VALF);

    struct Case {
        const char *what;
        Value source;
        double value;
    };
    // Every value here has an exact double, so the results can be compared without a tolerance.
    // The text row also covers an exponent and blanks on both sides.
    const Case floats[] = {
        {"decimal -1.25", decimal("-1.25", 3, 2), -1.25},
        {"integer -7", integer(-7, 1), -7.0},
        {"float4 0.5", number(DB_FLT_TYPE, 0.5f), 0.5},
        {"text 1e3", varying(DB_TXT_TYPE, " 1e3 "), 1000.0},
    };
    for (const Case &c : floats) {
        Value source(c.source);
        Value result(DB_FLT_TYPE, 8, kStale);
        ASSERT_EQ(adu_1flt_coerce(cb(), &source.dv, &result.dv), E_DB_OK) << c.what;
        EXPECT_EQ(result.as<double>(), c.value) << c.what;
    }
    // Money is not a source this routine takes. It answers with the internal error code and not
    // with an arithmetic exception.
    Value cents = money(100);
    EXPECT_NE(adu_1flt_coerce(cb(), &cents.dv, &f8.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);

    struct DecimalCase {
        const char *what;
        Value source;
        int32_t p, s;
        const char *expected;   // nullptr: decimal overflow, zero stored
    };
    // Surplus decimals are rounded, halves away from zero: 12.345 gives 12.35 and -12.345 gives
    // -12.35. Too many digits before the point is overflow: (5,2) has room for three, and
    // 12345.678 needs five. The 31-digit text must come back digit for digit, which a conversion
    // by way of a double could not do.
    const DecimalCase decimals[] = {
        {"decimal(5,2) of 12345.678", float8(12345.678), 5, 2, nullptr},
        {"float 12.345 into (4,2)", float8(12.345), 4, 2, "12.35"},
        {"money 1234.56 into (6,2)", money(123456), 6, 2, "1234.56"},
        {"money 1234.56 into (5,1)", money(123456), 5, 1, "1234.6"},
        {"integer 42 into (5,1)", integer(42, 2), 5, 1, "42.0"},
        {"integer 100 into (2,0)", integer(100), 2, 0, nullptr},
        {"decimal 12.345 into (4,2)", decimal("12.345", 5, 3), 4, 2, "12.35"},
        {"decimal -12.345 into (4,2)", decimal("-12.345", 5, 3), 4, 2, "-12.35"},
        {"text into (31,0)", varying(DB_VCH_TYPE, "9999999999999999999999999999999"), 31, 0,
         "9999999999999999999999999999999"},
        {"text too large", text_value(DB_CHR_TYPE, "1000"), 3, 0, nullptr},
    };
    for (const DecimalCase &c : decimals) {
        SCOPED_TRACE(c.what);
        Value source(c.source);
        Value result = decimal_result(c.p, c.s);
        outcome = capture_signal([&] { return adu_1dec_coerce(cb(), &source.dv, &result.dv); });
        EXPECT_EQ(outcome.status, E_DB_OK);
        EXPECT_EQ(outcome.exception, c.expected != nullptr ? 0 : EXDECOVF);
        // Overflow leaves a valid zero with the result's own scale, "0.00" for (5,2) and plain "0"
        // for scale 0, and not the stale bytes, which are no proper decimal.
        EXPECT_EQ(decimal_text(result), c.expected != nullptr
                                            ? c.expected
                                            : (c.s > 0 ? "0." + std::string(static_cast<std::size_t>(c.s), '0') : "0"));
    }
    Value bad = text_value(DB_CHR_TYPE, "1.2.3");
    Value result = decimal_result(5, 2);
    EXPECT_NE(adu_1dec_coerce(cb(), &bad.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD5003_BAD_NUMBER_TEXT);
    // Precision 5 takes 5 / 2 + 1 = 3 bytes, and after a bad text all of them still hold the fill.
    EXPECT_EQ(result.bytes, std::vector<unsigned char>(3, kStale));
}

TEST_F(NumericCoercions, DecimalOfAPrecisionWordAndIntegerPowers)
{
    Value value = float8(1.5);
    // 5 * 256 + 1 = 1281, the same word that the result below carries.
    Value word = integer(1281, 2);   // precision 5, scale 1
    Value result = decimal_result(5, 1);
    ASSERT_EQ(adu_2dec_convert(cb(), &value.dv, &word.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(decimal_text(result), "1.5");

    // The value is the right one but the type is wrong: the precision word has to be an integer.
    Value float_word = float8(1281);
    EXPECT_NE(adu_2dec_convert(cb(), &value.dv, &float_word.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);
    // 1282 stands for precision 5 and scale 2, while the result is declared (5,1). The word must
    // agree with the result, so this is refused.
    Value other_word = integer(1282);
    EXPECT_NE(adu_2dec_convert(cb(), &value.dv, &other_word.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD9999_INTERNAL_ERROR);

    Value base = float8(2.0);
    Value exponent = integer(10, 2);
    Value power(DB_FLT_TYPE, 8, kStale);
    ASSERT_EQ(adu_2int_pow(cb(), &base.dv, &exponent.dv, &power.dv), E_DB_OK);
    // Powers of two are exact in a double, so equality is a fair test.
    EXPECT_EQ(power.as<double>(), 1024.0);

    // Zero to the power -1 is 1 / 0, which is signalled as a float division by zero while the
    // status stays E_DB_OK.
    Value zero = float8(0.0);
    Value minus_one = integer(-1);
    const Signalled outcome = capture_signal([&] { return adu_2int_pow(cb(), &zero.dv, &minus_one.dv, &power.dv); });
    EXPECT_EQ(outcome.exception, EXFLTDIV);
    EXPECT_EQ(outcome.status, E_DB_OK);

}

}  // namespace
