// Money: text read into cents with its refusals and rounding, cents printed
// by the session's precision, currency sign and decimal character (and the
// copy form), arithmetic with its range errors and divide-by-zero exception,
// rounding near halves, numbers in and out, the histogram element, and
// adc_cvinto through these routines. Rounding answers come from Python's
// decimal module (money_cases.inc).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>

#include "adf_routines.h"
#include "tests/signal_capture.h"
#include "tests/started_facility.h"
#include <portlayer/cv.h>

namespace {

struct TextCents {
    const char *text;
    double cents;
};

struct CentsRounded {
    double cents;
    double rounded;
};

#include "money_cases.inc"

// Result buffers start out filled with this byte, so a routine that refuses its input can be shown
// to have left them untouched: eight bytes of 0xEE after the call mean nothing was written.
constexpr unsigned char kStale = 0xEE;

// The argument counts cents, not whole units, so money(1234) is 12.34. Expected money results in
// the tests are cents too.
Value money(double cents) { return number(DB_MNY_TYPE, cents); }
Value float8(double v) { return number(DB_FLT_TYPE, v); }
Value money_result() { return Value(DB_MNY_TYPE, 8, kStale); }

std::string fixed_text(const Value &v) { return std::string(v.bytes.begin(), v.bytes.end()); }

// The first two bytes hold the text's length in the machine's own byte order. memcpy reads them
// without asking for alignment, and bytes after the counted text are left out, so stale fill there
// does not disturb a comparison.
std::string counted_text(const Value &v)
{
    uint16_t count = 0;
    std::memcpy(&count, v.bytes.data(), 2);
    return std::string(v.bytes.begin() + 2, v.bytes.begin() + 2 + count);
}

class Money : public StartedFacility {
protected:
    // The cents of a text, or the error code it fails with (the result untouched).
    void expect_text(const std::string &text, double cents, int32_t error = 0)
    {
        // Names the text in the failure message, since many calls share the checks below.
        SCOPED_TRACE("'" + text + "'");
        Value source = varying(DB_VCH_TYPE, text);
        Value result = money_result();
        const DB_STATUS status = adu_2strtomny(cb(), &source.dv, &result.dv);
        if (error != 0) {
            EXPECT_NE(status, E_DB_OK);
            EXPECT_EQ(code(), error);
            // A refused text must leave the result as it was, so a caller that ignores the status
            // cannot pick up a half-converted amount.
            EXPECT_EQ(result.bytes, std::vector<unsigned char>(8, kStale));
        } else {
            // ASSERT leaves this helper alone, not the calling test, so the texts after a failing
            // one are still tried.
            ASSERT_EQ(status, E_DB_OK);
            // Exact comparison is sound here: an amount is a whole number of cents, and the
            // largest, 99,999,999,999,999, is well below 2^53, up to which a double holds integers
            // exactly.
            EXPECT_EQ(result.as<double>(), cents);
        }
    }

    std::string printed(double cents, int32_t length = 20)
    {
        // Returns the whole buffer with its leading blanks, so the expected strings check the
        // right-justification as well as the digits. The length must be large enough for the text,
        // because a failing status is reported here as a test failure.
        Value source = money(cents);
        Value result(DB_CHA_TYPE, length, kStale);
        EXPECT_EQ(adu_9mnytostr(cb(), &source.dv, &result.dv), E_DB_OK);
        return fixed_text(result);
    }
};

TEST_F(Money, TextIntoCents)
{
    expect_text("$1,234.50", 0, E_AD5020_BAD_MONEY_TEXT);
    expect_text("$1234.50", 123450);
    expect_text(" 1234.50 $", 123450);
    // The minus may stand before or after the currency sign, but it has to come before the digits:
    // "12-" and a doubled minus are refused below.
    expect_text("-$12", -1200);
    expect_text("$-12", -1200);
    // A third decimal is rounded, not cut off: 12.345 is 1234.5 cents and becomes 1235, while
    // 12.344 is 1234.4 and becomes 1234.
    expect_text("12.345", 1235);
    expect_text("12.344", 1234);
    expect_text("12.3", 1230);
    // An empty text is no error; it is an amount of zero.
    expect_text("", 0);
    expect_text("12.3.4", 0, E_AD5022_BAD_MONEY_DECIMAL);
    expect_text("12-", 0, E_AD5021_BAD_MONEY_SIGN);
    expect_text("--12", 0, E_AD5021_BAD_MONEY_SIGN);
    // Blanks are accepted around the number and after the sign, but not between digits. A second
    // currency sign is refused with the same code.
    expect_text("12 34", 0, E_AD5020_BAD_MONEY_TEXT);
    expect_text("$12$", 0, E_AD5020_BAD_MONEY_TEXT);
    expect_text("$ 12", 1200);
    expect_text("12#", 0, E_AD5020_BAD_MONEY_TEXT);
    // The largest amount is 999,999,999,999.99. One cent more, 1e14 cents, is out of range, and
    // the code tells which end was passed: overflow above, underflow below.
    expect_text("999999999999.99", 99999999999999);
    expect_text("1000000000000", 0, E_AD5031_MONEY_OVERFLOW);
    expect_text("-1000000000000", 0, E_AD5032_MONEY_UNDERFLOW);
    expect_text(std::string(40, '9'), 0, E_AD5031_MONEY_OVERFLOW);
    for (const TextCents &c : kTextRounding)
        expect_text(c.text, c.cents);

    // A currency sign of letters, matched without case, its own blanks skipped.
    std::strcpy(s.cb.adf_mfmt_sign, " DM");
    // The comma is still an unknown character here, because the session has not yet been given a
    // decimal character.
    expect_text("12,50dm", 0, E_AD5020_BAD_MONEY_TEXT);
    s.cb.adf_decimal_given = 1;
    s.cb.adf_decimal_char = ',';
    expect_text("12,50dm", 1250);
    expect_text("Dm 12,50", 1250);
    // Part of the currency sign is not enough; "d" without its "m" counts as stray text.
    expect_text("12,50 d", 0, E_AD5020_BAD_MONEY_TEXT);
}

TEST_F(Money, CentsIntoText)
{
    // The result is 20 characters wide and the text takes 9, which leaves 11 blanks in front.
    EXPECT_EQ(printed(1234550), std::string(11, ' ') + "$12345.50");
    // The minus is printed between the currency sign and the digits, and takes one of the blanks.
    EXPECT_EQ(printed(-1234550), std::string(10, ' ') + "$-12345.50");
    EXPECT_EQ(printed(0), std::string(15, ' ') + "$0.00");
    // Negative zero must not show a minus, although its sign bit is set.
    EXPECT_EQ(printed(-0.0), std::string(15, ' ') + "$0.00");
    // A value of 1 moves the currency sign behind the digits; 0 puts it in front again.
    s.cb.adf_mfmt_locat = 1;
    EXPECT_EQ(printed(1234550), std::string(11, ' ') + "12345.50$");
    s.cb.adf_mfmt_locat = 0;
    s.cb.adf_decimal_given = 1;
    s.cb.adf_decimal_char = ',';
    EXPECT_EQ(printed(1234550), std::string(11, ' ') + "$12345,50");
    // Clearing the flag is enough to return to the point: the comma stays in adf_decimal_char, yet
    // the one-decimal cases below print "$1234.3".
    s.cb.adf_decimal_given = 0;
    s.cb.adf_mfmt_prec = 0;
    // With no decimals, halves go away from zero: 12344.50 prints as 12345 and -12344.50 as
    // -12345, while 12344.49 stays 12344.
    EXPECT_EQ(printed(1234450), std::string(14, ' ') + "$12345");
    EXPECT_EQ(printed(1234449), std::string(14, ' ') + "$12344");
    EXPECT_EQ(printed(-1234450), std::string(13, ' ') + "$-12345");
    // -0.40 rounds to zero, and the minus is dropped with it.
    EXPECT_EQ(printed(-40), std::string(18, ' ') + "$0");
    s.cb.adf_mfmt_prec = 1;
    EXPECT_EQ(printed(123425), std::string(13, ' ') + "$1234.3");
    EXPECT_EQ(printed(-123425), std::string(12, ' ') + "$-1234.3");
    s.cb.adf_mfmt_prec = 2;
    std::strcpy(s.cb.adf_mfmt_sign, "EUR");
    // The longest amount with a three-letter sign takes 19 characters (3 for the sign, 1 for the
    // minus, 15 for the number), so one blank is left of the 20.
    EXPECT_EQ(printed(-99999999999999), " EUR-999999999999.99");
    Value invalid = money(std::numeric_limits<double>::quiet_NaN());
    Value result(DB_CHA_TYPE, 20, kStale);
    EXPECT_NE(adu_9mnytostr(cb(), &invalid.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_AD1014_BAD_VALUE);

    std::strcpy(s.cb.adf_mfmt_sign, "$");
    // A shorter result loses leading blanks only; one too short for the
    // text fails as a number's text does, and is not written.
    EXPECT_EQ(printed(1234550, 12), "   $12345.50");
    EXPECT_EQ(printed(1234550, 9), "$12345.50");
    // "$12345.50" needs 9 characters. 8 is one too few, and 0 checks that a result without any
    // room is refused in the same way.
    for (const int32_t length : {8, 5, 0}) {
        Value amount = money(1234550);
        Value short_result(DB_CHA_TYPE, length, kStale);
        EXPECT_EQ(adu_9mnytostr(cb(), &amount.dv, &short_result.dv), E_DB_ERROR) << length;
        EXPECT_EQ(code(), E_AD1030_NUMBER_TOO_LONG);
        EXPECT_EQ(short_result.bytes, std::vector<unsigned char>(length, kStale));
    }

    // The copy form: right-justified in the room; a text longer than the
    // room fails.
    Value amount = money(123450);
    Value fixed(DB_CHA_TYPE, 8, kStale);
    ASSERT_EQ(adu_cpmnytostr(cb(), &amount.dv, &fixed.dv), E_DB_OK);
    // The text fills the 8 characters exactly, so there is no blank in front.
    EXPECT_EQ(fixed_text(fixed), "$1234.50");
    Value small = money(1250);
    // Two of the 10 bytes hold the count, leaving room for 8 characters: two blanks and the six of
    // "$12.50".
    Value counted(DB_VCH_TYPE, 10, kStale);
    ASSERT_EQ(adu_cpmnytostr(cb(), &small.dv, &counted.dv), E_DB_OK);
    EXPECT_EQ(counted_text(counted), "  $12.50");
    Value large = money(1234550);
    EXPECT_EQ(adu_cpmnytostr(cb(), &large.dv, &fixed.dv), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD1030_NUMBER_TOO_LONG);
    // The earlier text is still there, which shows that the failing call wrote nothing.
    EXPECT_EQ(fixed_text(fixed), "$1234.50");
}

TEST_F(Money, Arithmetic)
{
    // One row per call. The four routines share a signature, so a row can name its routine and one
    // loop can run them all. An error of 0 means the call must succeed.
    struct Case {
        const char *what;
        DB_STATUS (*routine)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);
        Value a, b;
        double cents;
        int32_t error;
    };
    // Operands and results are in cents, so money times money has to be scaled back: 1000 x 250 /
    // 100 = 2500. Products and quotients are rounded to whole cents: 1.5 x 33 = 49.5 gives 50,
    // 1000 / 3 gives 333, and -1000 / 6 = -166.67 gives -167.
    const Case cases[] = {
        {"999,999,999,999.99 + 0.01", adu_4mny_addu, money(99999999999999), money(1), 1e14,
         E_AD5031_MONEY_OVERFLOW},
        {"-999,999,999,999.99 - 0.01", adu_12mny_subu, money(-99999999999999), money(1), -1e14,
         E_AD5032_MONEY_UNDERFLOW},
        {"12.34 + 0.66", adu_4mny_addu, money(1234), money(66), 1300, 0},
        {"12.34 - 0.66", adu_12mny_subu, money(1234), money(66), 1168, 0},
        {"10.00 x 2.50", adu_10mny_multu, money(1000), money(250), 2500, 0},
        {"10.00 x 3", adu_10mny_multu, money(1000), integer(3), 3000, 0},
        {"1.5 x 0.33", adu_10mny_multu, float8(1.5), money(33), 50, 0},
        {"10.00 / 3", adu_8mny_divu, money(1000), integer(3), 333, 0},
        {"10.00 / 4", adu_8mny_divu, money(1000), integer(4, 1), 250, 0},
        {"10.00 / 4.00", adu_8mny_divu, money(1000), money(400), 250, 0},
        {"-10.00 / 6", adu_8mny_divu, money(-1000), float8(6), -167, 0},
        {"999,999,999,999.99 x 2", adu_10mny_multu, money(99999999999999), integer(2), 0,
         E_AD5031_MONEY_OVERFLOW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Value a(c.a), b(c.b);
        Value result = money_result();
        const DB_STATUS status = c.routine(cb(), &a.dv, &b.dv, &result.dv);
        if (c.error != 0) {
            EXPECT_NE(status, E_DB_OK);
            EXPECT_EQ(code(), c.error);
        } else {
            EXPECT_EQ(status, E_DB_OK);
        }
        // After a range error a sum or difference still holds the out-of-range value, 1e14 or
        // -1e14 cents, but a product leaves its result alone. Callers must therefore go by the
        // status and not by the result.
        if (c.error == 0 || c.routine == adu_4mny_addu || c.routine == adu_12mny_subu) {
            EXPECT_EQ(result.as<double>(), c.cents) << "sums are written before their test";
        } else {
            EXPECT_EQ(result.bytes, std::vector<unsigned char>(8, kStale));
        }
    }

    Value ten = money(1000), zero_money = money(0), zero = integer(0);
    Value result = money_result();
    // Dividing by zero is signalled as an exception and not returned as an error: once the signal
    // has been captured, the status is E_DB_OK and the result holds zero.
    Signalled outcome = capture_signal([&] { return adu_8mny_divu(cb(), &ten.dv, &zero.dv, &result.dv); });
    EXPECT_EQ(outcome.exception, EXMNYDIV);
    EXPECT_EQ(outcome.status, E_DB_OK);
    EXPECT_EQ(result.as<double>(), 0.0);
    Value quotient(DB_FLT_TYPE, 8, kStale);
    Value three = integer(3);
    outcome = capture_signal([&] { return adu_7mny_divf(cb(), &three.dv, &zero_money.dv, &quotient.dv); });
    EXPECT_EQ(outcome.exception, EXMNYDIV);
    EXPECT_EQ(quotient.as<double>(), 0.0);
    Value four = money(400);
    ASSERT_EQ(adu_7mny_divf(cb(), &three.dv, &four.dv, &quotient.dv), E_DB_OK);
    // The money divisor counts as 4.00 and not as 400 cents: 3 / 4 = 0.75.
    EXPECT_EQ(quotient.as<double>(), 0.75);

    Value minus = money(-1200);
    ASSERT_EQ(adu_3mny_absu(cb(), &minus.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(result.as<double>(), 1200);
    ASSERT_EQ(adu_negmny(cb(), &minus.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(result.as<double>(), 1200);
    ASSERT_EQ(adu_posmny(cb(), &minus.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(result.as<double>(), -1200);
    Value one = money(100), other_one = money(100);
    // Starts at a value that no comparison here expects, so an order left unwritten cannot pass
    // for "equal".
    int32_t order = 7;
    ASSERT_EQ(adu_6mny_cmp(cb(), &one.dv, &other_one.dv, &order), E_DB_OK);
    EXPECT_EQ(order, 0);
    ASSERT_EQ(adu_6mny_cmp(cb(), &minus.dv, &one.dv, &order), E_DB_OK);
    EXPECT_EQ(order, -1);
}

TEST_F(Money, RoundingAndNumbers)
{
    for (const CentsRounded &c : kCentsRounding) {
        // The routine rounds in place, so it gets a copy and the table's value stays available for
        // the message.
        double cents = c.cents;
        ASSERT_EQ(adu_11mny_round(cb(), &cents), E_DB_OK) << c.cents;
        // Seventeen digits are enough to tell any two doubles apart, which matters for inputs
        // close to a half.
        EXPECT_EQ(cents, c.rounded) << std::setprecision(17) << c.cents;
    }
    // Below the limit as given, but rounding takes it to 1e14 cents, so the range must be tested
    // on the rounded value.
    double edge = 99999999999999.5;
    EXPECT_NE(adu_11mny_round(cb(), &edge), E_DB_OK);
    EXPECT_EQ(code(), E_AD5031_MONEY_OVERFLOW);
    edge = -99999999999999.5;
    EXPECT_NE(adu_11mny_round(cb(), &edge), E_DB_OK);
    EXPECT_EQ(code(), E_AD5032_MONEY_UNDERFLOW);

    const double inf = std::numeric_limits<double>::infinity();
    // Numbers are whole units and are multiplied by 100: 1.0e12 becomes 1e14 cents, just out of
    // range. NaN has no side of its own and is reported as overflow. The packed bytes 01 23 4C
    // hold the digits 01234 and a plus sign, read with precision 4 and scale 2 as 12.34.
    const struct {
        const char *what;
        Value number;
        double cents;
        int32_t error;
    } numbers[] = {
        {"money(1.0e12)", float8(1.0e12), 0, E_AD5031_MONEY_OVERFLOW},
        {"money(-2.0e12)", float8(-2.0e12), 0, E_AD5032_MONEY_UNDERFLOW},
        {"money(NaN)", float8(std::numeric_limits<double>::quiet_NaN()), 0, E_AD5031_MONEY_OVERFLOW},
        {"money(+inf)", float8(inf), 0, E_AD5031_MONEY_OVERFLOW},
        {"money(-inf)", float8(-inf), 0, E_AD5032_MONEY_UNDERFLOW},
        {"money(12.345)", float8(12.345), 1235, 0},
        {"money(-7)", integer(-7, 2), -700, 0},
        {"money(decimal 12.34)", Value(DB_DEC_TYPE, {0x01, 0x23, 0x4C}, 4 * 256 + 2), 1234, 0},
    };
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.what);
        Value number(c.number);
        Value result = money_result();
        const DB_STATUS status = adu_numtomny(cb(), &number.dv, &result.dv);
        if (c.error != 0) {
            EXPECT_NE(status, E_DB_OK);
            EXPECT_EQ(code(), c.error);
            EXPECT_EQ(result.bytes, std::vector<unsigned char>(8, kStale));
        } else {
            ASSERT_EQ(status, E_DB_OK);
            EXPECT_EQ(result.as<double>(), c.cents);
        }
    }

    // The copy form: right-justified in the room; a text longer than the
    // room fails.
    Value amount = money(123450);
    Value f4(DB_FLT_TYPE, 4, kStale);
    ASSERT_EQ(adu_1mnytonum(cb(), &amount.dv, &f4.dv), E_DB_OK);
    EXPECT_EQ(f4.as<float>(), 1234.5f);
    // The precision word is precision times 256 plus scale. Precision 6 takes 4 bytes, and 1234.50
    // is stored as the digits 0123450 followed by the sign C.
    Value d62(DB_DEC_TYPE, 4, kStale, 6 * 256 + 2);
    ASSERT_EQ(adu_1mnytonum(cb(), &amount.dv, &d62.dv), E_DB_OK);
    EXPECT_EQ(d62.bytes, (std::vector<unsigned char>{0x01, 0x23, 0x45, 0x0C}));
    // Precision 3 with scale 1 leaves two digits before the point, too few for 1234.50, so
    // overflow is signalled.
    Value d31(DB_DEC_TYPE, 2, kStale, 3 * 256 + 1);
    const Signalled outcome = capture_signal([&] { return adu_1mnytonum(cb(), &amount.dv, &d31.dv); });
    EXPECT_EQ(outcome.exception, EXDECOVF);

    // The histogram element is the whole units, cut toward zero: 12.99 gives 12 and -12.99 gives
    // -12. Amounts beyond a 4-byte integer are held at its limits instead of wrapping.
    const struct {
        double cents;
        int32_t element;
    } elements[] = {{1299, 12}, {-1299, -12}, {1e13, INT32_MAX}, {-1e13, INT32_MIN}};
    for (const auto &e : elements) {
        Value m = money(e.cents);
        Value element(DB_INT_TYPE, 4, kStale);
        ASSERT_EQ(adu_5mnyhmap(cb(), &m.dv, &element.dv), E_DB_OK);
        EXPECT_EQ(element.as<int32_t>(), e.element) << e.cents;
    }
}

TEST_F(Money, ConversionsThroughCvinto)
{
    Value seven = integer(7);
    Value into_money = money_result();
    ASSERT_EQ(adc_cvinto(cb(), &seven.dv, &into_money.dv), E_DB_OK);
    // 7 means seven whole units, so 700 cents are stored.
    EXPECT_EQ(into_money.as<double>(), 700);

    Value amount = money(123456);
    Value d72(DB_DEC_TYPE, 4, kStale, 7 * 256 + 2);
    ASSERT_EQ(adc_cvinto(cb(), &amount.dv, &d72.dv), E_DB_OK);
    EXPECT_EQ(d72.bytes, (std::vector<unsigned char>{0x01, 0x23, 0x45, 0x6C}));

    // The trailing blanks of a fixed-length text must not count as part of the amount.
    Value text = text_value(DB_CHA_TYPE, "$12.50   ");
    ASSERT_EQ(adc_cvinto(cb(), &text.dv, &into_money.dv), E_DB_OK);
    EXPECT_EQ(into_money.as<double>(), 1250);

    // Of the 22 bytes, 2 are the count and 20 the text: 12 blanks and the 8 characters of
    // "$1234.56".
    Value counted(DB_VCH_TYPE, 22, kStale);
    ASSERT_EQ(adc_cvinto(cb(), &amount.dv, &counted.dv), E_DB_OK);
    EXPECT_EQ(counted_text(counted), std::string(12, ' ') + "$1234.56");
}

}  // namespace
