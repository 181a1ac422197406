// Conversions: integers and floats read from text, floats written in every
// style within every small width, and packed decimals as text and floats.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <portlayer/cv.h>

namespace {

using Converter = int32_t (*)(const char *, int32_t *);

// The value counts only in rows whose status is OK; the 0 in a failing row is a filler that is not
// compared.
struct IntegerCase {
    const char *text;
    int32_t status;
    int32_t value;
};

TEST(TextToInteger, ReadsDecimalTextAndRejectsTheRest)
{
    // The limits are tried from both sides: 2147483647 and -2147483648 convert, while one step
    // further either way gives CV_OVERFLOW. Blanks and tabs may surround the number, but not split
    // it or part it from its sign, so "- 1" and "1 2" are syntax errors.
    const IntegerCase cases[] = {
        {"42", OK, 42},
        {"  -17  ", OK, -17},
        {"+5", OK, 5},
        {"\t0007\t", OK, 7},
        {"2147483647", OK, INT32_MAX},
        {"-2147483648", OK, INT32_MIN},
        {"2147483648", CV_OVERFLOW, 0},
        {"-2147483649", CV_OVERFLOW, 0},
        {"99999999999999999999999", CV_OVERFLOW, 0},
        {"", CV_SYNTAX, 0},
        {"   ", CV_SYNTAX, 0},
        {"-", CV_SYNTAX, 0},
        {"+-1", CV_SYNTAX, 0},
        {"12a", CV_SYNTAX, 0},
        {"1 2", CV_SYNTAX, 0},
        {"0x10", CV_SYNTAX, 0},
        {"1.0", CV_SYNTAX, 0},
        {"- 1", CV_SYNTAX, 0},
    };
    // Both converters share one signature, so a single table holds them to the same statuses and
    // values.
    for (const Converter convert : {CVal, CVan}) {
        for (const IntegerCase &c : cases) {
            SCOPED_TRACE(std::string("text \"") + c.text + "\"");
            // No row expects -99, so finding it afterwards proves that the converter did not write
            // its output.
            int32_t value = -99;
            EXPECT_EQ(convert(c.text, &value), c.status);
            // A failed conversion must leave the caller's variable as it was, not set it to zero.
            EXPECT_EQ(value, c.status == OK ? c.value : -99);
        }
    }
}

TEST(OctalTextToInteger, ReadsOctalDigitsWithTheStatusesOfDecimalText)
{
    // " -17 " is -(1 * 8 + 7) = -15. In octal 20000000000 is 2 * 8^10 = 2^31, one more than
    // INT32_MAX, so it fits only with a minus sign; without one it overflows. The digits 8 and 9
    // are syntax errors, even after a valid digit as in "19".
    const IntegerCase cases[] = {
        {"001", OK, 1},
        {"377", OK, 255},
        {" -17 ", OK, -15},
        {"17777777777", OK, INT32_MAX},
        {"-20000000000", OK, INT32_MIN},
        {"20000000000", CV_OVERFLOW, 0},
        {"8", CV_SYNTAX, 0},
        {"19", CV_SYNTAX, 0},
        {"", CV_SYNTAX, 0},
    };
    for (const IntegerCase &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        int32_t value = -99;
        EXPECT_EQ(CVol(c.text, &value), c.status);
        EXPECT_EQ(value, c.status == OK ? c.value : -99);
    }
}

TEST(IntegerToText, WritesEveryValueSoThatItReadsBack)
{
    for (const int32_t value : {0, 1, -1, 42, -1000000, INT32_MAX, INT32_MIN}) {
        char la[16], na[16];
        // Filled with 'x' so that a missing terminator shows up as extra characters in the
        // comparison below. The longest text, "-2147483648", needs 12 of the 16 bytes with its
        // terminator.
        std::memset(la, 'x', sizeof la);
        CVla(value, la);
        CVna(value, na);
        EXPECT_STREQ(la, std::to_string(value).c_str());
        EXPECT_STREQ(na, la);
        // Reading the text back with CVal ties the two directions together, INT32_MIN included,
        // whose magnitude does not fit in an int32_t.
        int32_t back = 0;
        EXPECT_EQ(CVal(la, &back), OK);
        EXPECT_EQ(back, value);
    }
}

struct FloatTextCase {
    const char *text;
    char decimal;
    int32_t status;
    double value;
};

TEST(TextToFloat, ReadsNumbersWithTheGivenDecimalCharacter)
{
    // Only the given decimal character is accepted, so "1.5" fails when it is a comma. Digits may
    // be absent on one side of it, but not on both. The range is treated unevenly: "1e-400" is too
    // small for a double and reads as 0 with OK, while "1e400" is CV_OVERFLOW.
    const FloatTextCase cases[] = {
        {"1.5", '.', OK, 1.5},
        {"1,5", ',', OK, 1.5},
        {" -2.5e3 ", '.', OK, -2500},
        {"+.5", '.', OK, 0.5},
        {"5.", '.', OK, 5},
        {"7E-2", '.', OK, 0.07},
        {"0.00001", '.', OK, 0.00001},
        {"1e-400", '.', OK, 0},
        {"1.5", ',', CV_SYNTAX, 0},
        {"1,5", '.', CV_SYNTAX, 0},
        {"", '.', CV_SYNTAX, 0},
        {".", '.', CV_SYNTAX, 0},
        {"1e", '.', CV_SYNTAX, 0},
        {"e5", '.', CV_SYNTAX, 0},
        {"1e+", '.', CV_SYNTAX, 0},
        {"inf", '.', CV_SYNTAX, 0},
        {"nan", '.', CV_SYNTAX, 0},
        {"0x1p3", '.', CV_SYNTAX, 0},
        {"1 2", '.', CV_SYNTAX, 0},
        {"1e400", '.', CV_OVERFLOW, 0},
        {"-1e400", '.', CV_OVERFLOW, 0},
    };
    for (const FloatTextCase &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" decimal " + c.decimal);
        double value = -99;
        EXPECT_EQ(CVaf(c.text, c.decimal, &value), c.status);
        // The comparison is exact: "7E-2" must give the very double that the literal 0.07 stands
        // for. After a failure the -99 must still be there.
        EXPECT_EQ(value, c.status == OK ? c.value : -99);
    }
}

// CVfa into a buffer with guard bytes after the width's room.
std::string float_to_text(double value, int32_t width, int32_t precision, char style,
                          char decimal = '.', int16_t *length_out = nullptr)
{
    // Room for the width, one terminator and eight guard bytes; with width 6 the terminator
    // belongs at index 6 and the guards at 7 to 14.
    std::vector<char> buffer(static_cast<size_t>(width) + 1 + 8, '#');
    int16_t length = -1;
    // OK is expected even when the number does not fit, since the field is then filled with
    // asterisks. These checks are EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(CVfa(value, width, precision, style, decimal, buffer.data(), &length), OK);
    EXPECT_EQ(length, width);
    EXPECT_EQ(buffer[width], '\0');
    EXPECT_EQ(std::string(buffer.begin() + width + 1, buffer.end()), "########");
    if (length_out != nullptr)
        *length_out = length;
    // Built from an explicit length, so a stray null inside the field stays in the string, where
    // the sweep below can find it.
    return std::string(buffer.data(), static_cast<size_t>(width));
}

// Runs each combination of 8 styles, 22 values, 5 precisions and 20 widths, checking properties of
// the text rather than exact wording; the buffer checks are made inside float_to_text.
TEST(FloatToText, KeepsWithinEveryWidthForEveryValueAndStyle)
{
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 123.456, -98765.4321, 1e15, -1e15,
                             1e300, -1e300, 1e-300, -1e-300, 5e-324, DBL_MAX, -DBL_MAX,
                             9.999999999, -0.000999, 1e100,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const char style : {'e', 'f', 'g', 'n', 'E', 'F', 'G', 'N'})
        for (const double value : values)
            for (const int32_t precision : {0, 2, 5, 15, 40})
                for (int32_t width = 1; width <= 20; ++width) {
                    SCOPED_TRACE(testing::Message() << "style " << style << " value " << value
                                                    << " precision " << precision << " width "
                                                    << width);
                    const std::string text = float_to_text(value, width, precision, style);
                    ASSERT_EQ(text.find('\0'), std::string::npos);
                    // Numbers are right-justified, so the text proper starts after the leading
                    // blanks. A field of blanks alone would hide the value and ends the test.
                    const size_t start = text.find_first_not_of(' ');
                    ASSERT_NE(start, std::string::npos) << "all blank";
                    const std::string number = text.substr(start);
                    // A field of asterisks alone means that no form fitted, and NaN or an infinity
                    // has no distance to measure. Asterisks mixed with digits are not skipped and
                    // fail the full parse below.
                    if (number.find_first_not_of('*') == std::string::npos || !std::isfinite(value))
                        continue;
                    // What is written reads back near the value (in long double,
                    // where DBL_MAX rounded up still has room).
                    char *end = nullptr;
                    const long double back = std::strtold(number.c_str(), &end);
                    ASSERT_EQ(*end, '\0') << "text \"" << text << "\"";
                    // Half the value's size allows for rounding to one digit, yet refuses a
                    // nonzero value written as zero: for 1e-300 the error would be the whole
                    // 1e-300. The 'f' styles get at least 1.0, because fixed form may properly
                    // show 1e-300 as 0.
                    const long double tolerance =
                        std::max(std::fabs(static_cast<long double>(value)) / 2,
                                 style == 'f' || style == 'F' ? 1.0L : 0.0L);
                    EXPECT_LE(std::fabs(back - value), tolerance) << "text \"" << text << "\"";
                }
}

// The text is the whole field, leading blanks included, so its length equals the width.
struct FloatCase {
    double value;
    int32_t width;
    int32_t precision;
    char style;
    char decimal;
    const char *text;
};

TEST(FloatToText, WritesEachStyle)
{
    // Fraction digits give way first: 1234.57 needs 7 places, so width 6 gets 1234.6 and width 4
    // gets 1235, but width 3 cannot hold the integer part and gets asterisks. Style 'g' uses fixed
    // form unless it is too wide or shows no digit, as 0.00001234 would at precision 3 (0.000).
    // Style 'n' also drops trailing zeros, so 1.00e+15 becomes 1e+15.
    const FloatCase cases[] = {
        {1234.5678, 10, 2, 'f', '.', "   1234.57"},
        {1234.5678, 6, 2, 'f', '.', "1234.6"},     // fewer digits to fit
        {1234.5678, 4, 2, 'f', '.', "1235"},
        {1234.5678, 3, 2, 'f', '.', "***"},
        {-0.001, 6, 2, 'f', '.', "  0.00"},        // no sign on a zero text
        {1234.5, 10, 2, 'f', ',', "   1234,50"},
        {1234.5678, 12, 3, 'e', '.', "   1.235e+03"},
        {1234.5678, 10, 3, 'E', '.', " 1.235E+03"},
        {1234.5678, 7, 3, 'e', '.', "1.2e+03"},
        {0.0, 3, 5, 'e', '.', "***"},
        {1234.5678, 10, 2, 'g', '.', "   1234.57"},
        {1e15, 10, 2, 'g', '.', "  1.00e+15"},     // fixed form too wide
        {1e15, 10, 2, 'G', '.', "  1.00E+15"},
        {0.00001234, 10, 3, 'g', '.', " 1.234e-05"},  // fixed form shows no digit
        {0.00001234, 10, 3, 'g', ',', " 1,234e-05"},
        {0.0, 6, 2, 'g', '.', "  0.00"},
        {1234.5678, 3, 2, 'g', '.', "***"},
        {1.5, 10, 5, 'n', '.', "       1.5"},
        {2.0, 6, 3, 'n', '.', "     2"},
        {1e15, 10, 2, 'n', '.', "     1e+15"},
        {-2.25, 20, 5, 'n', '.', "               -2.25"},
        {std::numeric_limits<double>::quiet_NaN(), 5, 2, 'f', '.', "  NaN"},
        {-std::numeric_limits<double>::infinity(), 4, 2, 'g', '.', "-Inf"},
        {std::numeric_limits<double>::infinity(), 2, 2, 'e', '.', "**"},
        {-1.0, 1, 0, 'f', '.', "*"},
        {7.0, 1, 3, 'f', '.', "7"},
    };
    for (const FloatCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width << " precision "
                                        << c.precision << " style " << c.style);
        EXPECT_EQ(float_to_text(c.value, c.width, c.precision, c.style, c.decimal), c.text);
    }
}

TEST(FloatToText, WidthsBeyondTwentyAndNone)
{
    // The number takes 17 characters (sign, 3, point, ten digits, four for the exponent), which
    // leaves 28 - 17 = 11 blanks.
    EXPECT_EQ(float_to_text(-1.0 / 3, 28, 10, 'e'), std::string(11, ' ') + "-3.3333333333e-01");
    EXPECT_EQ(float_to_text(1e300, 32, 2, 'f'), std::string(32, '*'));
    char text[4] = "abc";
    int16_t length = -1;
    // Called directly because float_to_text expects OK. Width 0 has no room even for an asterisk,
    // so it reports CV_OVERFLOW, and the "abc" must be replaced by an empty string.
    EXPECT_EQ(CVfa(1.0, 0, 2, 'f', '.', text, &length), CV_OVERFLOW);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(text, "");
}

// A packed decimal: the digits and the sign nibble as hex text, e.g. "12345C".
std::vector<unsigned char> packed(const std::string &nibbles)
{
    // Two nibbles make a byte, so a number of even precision needs a leading zero digit: precision
    // 4 is written "01234C".
    EXPECT_EQ(nibbles.size() % 2, 0u);
    std::vector<unsigned char> bytes;
    // "12345C" becomes the bytes 0x12, 0x34 and 0x5C.
    for (size_t i = 0; i < nibbles.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(nibbles.substr(i, 2), nullptr, 16)));
    return bytes;
}

// In these rows option 0 right-justifies within the width and option 1 left-justifies, so the
// length counts the leading blanks in the first case and only the number in the second: 8 against
// 6 for 123.45 in width 8.
struct PackedTextCase {
    const char *nibbles;
    int32_t precision, scale;
    char decimal;
    int32_t width, fraction, options;
    int32_t status;
    const char *text;
    int32_t length;
};

TEST(PackedToText, WritesBothJustificationsRoundsAndReportsNoFit)
{
    // Sign nibbles C and F read as plus, D and B as minus, and a result of zero loses its minus.
    // Rounding may add an integer digit: 999.95 with one fraction digit becomes 1000.0. Unlike
    // CVfa, CVpka does not shorten the fraction or write asterisks when the width is short: 123.45
    // in width 5 is CV_OVERFLOW.
    const PackedTextCase cases[] = {
        {"12345C", 5, 2, '.', 8, 2, 0, OK, "  123.45", 8},
        {"12345C", 5, 2, '.', 8, 2, 1, OK, "123.45", 6},
        {"12345D", 5, 2, '.', 8, 2, 0, OK, " -123.45", 8},
        {"12345B", 5, 2, ',', 8, 2, 1, OK, "-123,45", 7},
        {"12345C", 5, 2, '.', 8, 1, 1, OK, "123.5", 5},      // rounded half up
        {"12345C", 5, 2, '.', 8, 0, 1, OK, "123", 3},
        {"12345C", 5, 2, '.', 10, 4, 1, OK, "123.4500", 8},  // padded
        {"99995C", 5, 2, '.', 8, 1, 1, OK, "1000.0", 6},     // carried
        {"99995D", 5, 2, '.', 8, 0, 1, OK, "-1000", 5},
        {"123C", 3, 3, '.', 6, 3, 0, OK, " 0.123", 6},       // width p + 3 when s = p
        {"00000D", 5, 2, '.', 8, 2, 1, OK, "0.00", 4},       // negative zero
        {"004D", 3, 3, '.', 6, 2, 1, OK, "0.00", 4},         // rounds to zero
        {"01234C", 4, 1, '.', 6, 1, 1, OK, "123.4", 5},      // even precision
        {"00120F", 5, 0, '.', 6, 0, 0, OK, "   120", 6},
        {"12345C", 5, 2, '.', 6, 2, 0, OK, "123.45", 6},
        {"12345C", 5, 2, '.', 5, 2, 0, CV_OVERFLOW, "", 0},
        {"12345D", 5, 2, '.', 6, 2, 1, CV_OVERFLOW, "", 0},
        {"12345C", 5, 2, '.', 0, 2, 1, CV_OVERFLOW, "", 0},
        {"12345C", 5, 6, '.', 8, 2, 1, CV_SYNTAX, "", 0},    // scale above precision
        {"12345C", 0, 0, '.', 8, 2, 1, CV_SYNTAX, "", 0},
        {"1A345C", 5, 2, '.', 8, 2, 1, CV_SYNTAX, "", 0},    // not a digit
    };
    for (const PackedTextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.nibbles << " p" << c.precision << " s" << c.scale
                                        << " width " << c.width << " fraction " << c.fraction
                                        << " option " << c.options);
        const std::vector<unsigned char> value = packed(c.nibbles);
        std::vector<char> text(static_cast<size_t>(c.width) + 1 + 8, '#');
        int32_t length = -1;
        EXPECT_EQ(CVpka(value.data(), c.precision, c.scale, c.decimal, c.width, c.fraction,
                        c.options, text.data(), &length),
                  c.status);
        // Holds for failing rows too: they must leave an empty string and a length of 0, not the
        // '#' filling.
        EXPECT_STREQ(text.data(), c.text);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::string(text.end() - 8, text.end()), "########");
    }
}

TEST(PackedToText, LargestPrecision)
{
    // 31 digits and the sign nibble fill 16 bytes. With scale 10 the text needs 1 + 21 + 1 + 10 =
    // 33 characters, so width 33 just fits and width 32 overflows.
    const std::vector<unsigned char> value = packed(std::string(31, '9') + "D");
    char text[40];
    int32_t length = 0;
    ASSERT_EQ(CVpka(value.data(), 31, 10, '.', 33, 10, 1, text, &length), OK);
    EXPECT_EQ(std::string(text), "-" + std::string(21, '9') + "." + std::string(10, '9'));
    EXPECT_EQ(CVpka(value.data(), 31, 10, '.', 32, 10, 1, text, &length), CV_OVERFLOW);
}

TEST(PackedToFloat, ConvertsToTheNearestDouble)
{
    double result = 0;
    // The temporary vector lives until the whole call expression ends, so the pointer from data()
    // stays valid during the conversion.
    ASSERT_EQ(CVpkf(packed("12345C").data(), 5, 2, &result), OK);
    EXPECT_EQ(result, 123.45);
    ASSERT_EQ(CVpkf(packed("12345D").data(), 5, 0, &result), OK);
    EXPECT_EQ(result, -12345.0);
    ASSERT_EQ(CVpkf(packed("001F").data(), 3, 3, &result), OK);
    EXPECT_EQ(result, 0.001);
    // A double cannot hold 31 nines exactly; the nearest one is the same double as 1e31.
    ASSERT_EQ(CVpkf(packed(std::string(31, '9') + "C").data(), 31, 0, &result), OK);
    EXPECT_EQ(result, 1e31);
    // A scale above the precision is refused as a syntax error, as it is in CVpka.
    EXPECT_EQ(CVpkf(packed("12345C").data(), 5, 7, &result), CV_SYNTAX);
}

}  // namespace
