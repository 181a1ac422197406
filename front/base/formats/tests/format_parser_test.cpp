// The display-format parser: kinds, widths, precisions, signs and templates
// as the grammar reads them, every grammar error by number with the place
// it reports, the area size fmt_areasize gives, and formats written back by
// fmt_fmtstr that parse into the same FMT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/datatype_values.h"
#include "fe_formats.h"
#include "parsed_format.h"

namespace {

// No place in a format is negative, so this value cannot be taken for a reported one.
constexpr int32_t kUnchanged = -7;   // *consumed not written
constexpr int32_t kAny = -100;       // not looked at

// The cases are filled by position, so an error case that checks the place must give kAny for the
// five fields before it.
struct ParseCase {
    std::string format;
    int32_t error;   // 0: parses
    int32_t kind = kAny;
    int32_t width = kAny;
    int32_t prec = kAny;
    // Its meaning depends on the kind: a numeric template keeps the digit places before the point
    // * 256 + those after it, and a string template the number of its classes.
    int32_t aux = kAny;
    // 0 without a sign, 1 for +, 2 for - and 3 for *.
    int32_t sign = kAny;
    // On success the number of characters read, as 3 for "c10abc"; on an error the offset where
    // the parser stopped.
    int32_t consumed = kAny;
};

class FormatParser : public FrontEndSession {
protected:
    void check(const std::vector<ParseCase> &cases)
    {
        for (const ParseCase &c : cases) {
            SCOPED_TRACE(c.format);
            const ParsedFormat parsed = parse_format(cb, c.format);
            EXPECT_EQ(parsed.error, c.error);
            // The status and the error number must agree, so a failure without a number, or a
            // number beside success, is caught as well.
            EXPECT_EQ(parsed.status != E_DB_OK, c.error != 0);
            if (c.consumed != kAny) {
                EXPECT_EQ(parsed.consumed, c.consumed);
            }
            // After an error there is no parsed format to compare, so the fields are looked at
            // only beyond this point.
            if (c.error != 0)
                continue;
            const FMT &f = *parsed.fmt;
            // Naming std::pair once gives the list its element type; the bare braces alone would
            // not compile.
            for (const auto &[expected, actual] :
                 {std::pair{c.kind, f.fmt_type}, {c.width, f.fmt_width}, {c.prec, f.fmt_prec},
                  {c.aux, f.fmt_aux}, {c.sign, f.fmt_sign}})
                if (expected != kAny) {
                    EXPECT_EQ(actual, expected);
                }
        }
    }
};

TEST_F(FormatParser, KindsWidthsPrecisionsAndSigns)
{
    // Without a point f gives the integer kind, with one it gives FMT_F even when no digits
    // follow. Precision needs room beside it in the width: "f2." parses and "f1." does not. For c
    // a precision above the width is refused, but width 0 sets no such limit. Leading blanks and
    // those after a sign are counted as read, trailing ones are not. In "cfer12" the r stands
    // where the number must begin.
    check({
        {"f10", 0, FMT_I, 10, 0, 0, 0, 3},
        {"f10.2", 0, FMT_F, 10, 2, 1},
        {"e10.2", 0, FMT_E, 10, 2, 0},
        {"f10.", 0, FMT_F, 10, 0, 1},
        {"f2.", 0, FMT_F, 2, 0, 1},
        {"f1.", E_FM2012_PRECISION_TOO_BIG},
        {"f0.0", E_FM2012_PRECISION_TOO_BIG},
        {"g12.4", 0, FMT_G, 12, 4, 0},
        {"n10.3", 0, FMT_N, 10, 3, 0},
        {"f10.9", E_FM2012_PRECISION_TOO_BIG, kAny, kAny, kAny, kAny, kAny, 5},
        {"i5.2", E_FM2011_PRECISION_ON_I, kAny, kAny, kAny, kAny, kAny, 2},
        {"c", E_FM2001_NUMBER_MISSING, kAny, kAny, kAny, kAny, kAny, 1},
        {"c0", 0, FMT_C, 0, 0},
        {"c20.10", 0, FMT_C, 20, 10},
        {"c0.30", 0, FMT_C, 0, 30},
        {"c10.20", E_FM2012_PRECISION_TOO_BIG, kAny, kAny, kAny, kAny, kAny, kUnchanged},
        {"+-c10", E_FM2014_TWO_SIGNS, kAny, kAny, kAny, kAny, kAny, 1},
        {" - c10", 0, FMT_C, 10, 0, 0, 2, 6},
        {"*c10", 0, FMT_C, 10, 0, 0, 3},
        {"+c10", 0, FMT_C, 10, 0, 0, 1},
        {"q0", 0, FMT_Q, 0},
        {"q", E_FM2018_Q_NOT_0},
        {"q5", E_FM2018_Q_NOT_0},
        {"+q0", E_FM2017_SIGN_BEFORE_Q, kAny, kAny, kAny, kAny, kAny, 1},
        {"c10abc", 0, FMT_C, 10, 0, 0, 0, 3},
        {"crf12", 0, FMT_CF, 12},
        {"cfe12", 0, FMT_CFE, 12},
        {"cur8", 0, FMT_CU, 8},
        {"cfer12", E_FM2001_NUMBER_MISSING, kAny, kAny, kAny, kAny, kAny, 3},
        {"cj10", 0, FMT_CJ, 10},
        {"cje10", 0, FMT_CJE, 10},
        {"t20", 0, FMT_T, 20},
        {"b", 0, FMT_B, 0},
        {"b7", 0, FMT_B, 7},
        {"x10", E_FM2007_BAD_KIND, kAny, kAny, kAny, kAny, kAny, 0},
        {"c10  \t", 0, FMT_C, 10, 0, 0, 0, 3},
        {"", E_FM2007_BAD_KIND},
    });
}

TEST_F(FormatParser, KindLettersAndTheReversedFlag)
{
    // The same field serves two purposes: number kinds keep their letter in the case it was
    // written, and character kinds keep 1 when reversed. The r may stand before or after the f, j
    // or u.
    const std::vector<std::pair<std::string, intptr_t>> cases = {
        {"F10.2", 'F'}, {"f10", 'f'}, {"E9.1", 'E'}, {"c10", 0}, {"cr10", 1}, {"crf12", 1},
        {"cur8", 1},    {"cfr5", 1},  {"cjr5", 1},   {"crj5", 1}, {"t10", 0},
    };
    for (const auto &[format, value] : cases) {
        const ParsedFormat parsed = parse_format(cb, format);
        ASSERT_EQ(parsed.status, E_DB_OK) << format;
        EXPECT_EQ(parsed.fmt->fmt_var.fmt_value, value) << format;
    }
}

TEST_F(FormatParser, WidthsThatNoDisplayCanTakeAreRefused)
{
    // Numbers may be 255 columns wide and character kinds 32767. An excessive precision on f is
    // reported as a precision error, not as a width error.
    check({
        {"c99999999999", E_FM200A_TOO_WIDE, kAny, kAny, kAny, kAny, kAny, 1},
        {"f300.2", E_FM200A_TOO_WIDE},
        {"b40000", E_FM200A_TOO_WIDE},
        {"c10.99999", E_FM200A_TOO_WIDE},
        {"f255.2", 0, FMT_F, 255, 2},
        {"c32767", 0, FMT_C, 32767},
        {"f10.99999999999", E_FM2012_PRECISION_TOO_BIG},
    });
    char digits[] = "99999999999";
    int32_t n = 0;
    // Digits beyond the int32 range are still read to the end, and the result stays at the largest
    // int32 instead of overflowing.
    EXPECT_EQ(f_gnum(digits, &n), digits + 11);
    EXPECT_EQ(n, 2147483647);
    // Where no digit stands, the pointer does not move and the number is -1, which tells a missing
    // number from a written 0.
    EXPECT_EQ(f_gnum(digits + 11, &n), digits + 11);
    EXPECT_EQ(n, -1);
}

TEST_F(FormatParser, NumericTemplates)
{
    // In the first case four $ and one n are five digit places before the point and two follow it,
    // so aux is 5 * 256 + 2; the comma counts only in the width. The 11 characters read are the
    // nine of the template and both quotes.
    check({
        {"\"$$,$$n.nn\"", 0, FMT_NUMERIC_TEMPLATE, 9, 2, 5 * 256 + 2, 0, 11},
        {"-'zzz,zzn.nn cr'", 0, FMT_NUMERIC_TEMPLATE, 13, 2, 6 * 256 + 2, 2},
        {"\"nn.nn\"", 0, FMT_NUMERIC_TEMPLATE, 5, 2, 2 * 256 + 2},
        {"\"-nnn\"", 0, FMT_NUMERIC_TEMPLATE, 4, 0, 3 * 256},
        {"\"nncx\"", E_FM2009_BAD_PAIR, kAny, kAny, kAny, kAny, kAny, 4},
        {"\"nnq\"", E_FM2006_BAD_TEMPLATE_CHAR, kAny, kAny, kAny, kAny, kAny, 3},
        {"\"nn'", E_FM2016_BAD_QUOTE, kAny, kAny, kAny, kAny, kAny, kUnchanged},
        {"\"nn", E_FM2016_BAD_QUOTE},
        {"\"\"", E_FM2016_BAD_QUOTE},
        {"\"nn\\", E_FM2008_ESCAPE_AT_END},
        {"\"n\\\x01\"", E_FM2006_BAD_TEMPLATE_CHAR, kAny, kAny, kAny, kAny, kAny, 3},
    });
    const ParsedFormat escaped = parse_format(cb, "\"nn\\-nn\"");
    ASSERT_EQ(escaped.status, E_DB_OK);
    // The backslash is stored as the byte 1 in front of the literal character. It takes no column,
    // so six stored bytes give a width of five.
    EXPECT_EQ(escaped.stored_template(), "nn\x01-nn");
    EXPECT_EQ(escaped.fmt->fmt_width, 5);
    const ParsedFormat upper = parse_format(cb, "\"NZn\"");
    ASSERT_EQ(upper.status, E_DB_OK);
    // The letters are stored in lower case, so both spellings make the same template.
    EXPECT_EQ(upper.stored_template(), "nzn");
}

TEST_F(FormatParser, DateTemplates)
{
    const std::string long_word(150, 'x');
    // Elements are recognised by their values in the reference date, Sunday 3 February 1901,
    // 16:05:06, so "monday" and "3 mar" are refused. A width allows for the longest value: in
    // "february 3" the month takes nine columns, as many as september. The day 3 takes two columns
    // beside a month but six alone, and a word that is no element is kept as literal text.
    check({
        {"d\"3/2/1\"", 0, FMT_DATE_TEMPLATE, 8},
        {"d\"16:5\"", 0, FMT_DATE_TEMPLATE, 5},
        {"d\"16 pm\"", E_FM2010_AMPM_WITH_24},
        {"d\"4 pm\"", 0, FMT_DATE_TEMPLATE, 5},
        {"d\"1/1901\"", E_FM200B_ELEMENT_TWICE},
        {"di\"1901\"", E_FM200C_NOT_INTERVAL},
        {"d\"/\"", E_FM2015_NO_ELEMENT, kAny, kAny, kAny, kAny, kAny, kUnchanged},
        {"d\"3\"", 0, FMT_DATE_TEMPLATE, 6},
        {"d\"1 3\"", 0, FMT_DATE_TEMPLATE, 6},
        {"d\"03/02/1901\"", 0, FMT_DATE_TEMPLATE, 10},
        {"d\"" + long_word + " 3\"", 0, FMT_DATE_TEMPLATE, 150 + 1 + 6},
        {"d'03/02/1901\"'", E_FM2016_BAD_QUOTE},
        {"d 3", E_FM2000_EXPECTED_CHAR, kAny, kAny, kAny, kAny, kAny, 2},
        {"d\"7\"", E_FM2006_BAD_TEMPLATE_CHAR},
        {"d\"monday 3\"", E_FM200D_NOT_REFERENCE},
        {"d\"sunday sun\"", E_FM200B_ELEMENT_TWICE},
        {"d\"3 mar\"", E_FM200D_NOT_REFERENCE},
        {"d\"3rd feb\"", 0, FMT_DATE_TEMPLATE, 8},
        {"d\"3st\"", E_FM200E_WRONG_ORDINAL},
        {"d\"th 3\"", E_FM200F_ORDINAL_ALONE},
        {"d\"3 am\"", E_FM200D_NOT_REFERENCE},
        {"di\"sunday\"", E_FM200C_NOT_INTERVAL},
        {"di\"2 months\"", 0, FMT_DATE_TEMPLATE, 4 + 1 + 6},
        {"d\"february 3\"", 0, FMT_DATE_TEMPLATE, 8 + 1 + 1 + 2},
        {"d\"3\\", E_FM2008_ESCAPE_AT_END},
    });
    const ParsedFormat interval = parse_format(cb, "di\"1 years\"");
    ASSERT_EQ(interval.status, E_DB_OK);
    // For a date template fmt_prec is a set of bits, one for each element present, with a separate
    // bit marking an interval.
    EXPECT_EQ(interval.fmt->fmt_prec, (1 << FMT_DATE_INTERVAL) | (1 << FMT_DATE_YEAR));
    const ParsedFormat absolute = parse_format(cb, "d\"03/02/1901 16:05:06\"");
    ASSERT_EQ(absolute.status, E_DB_OK);
    EXPECT_EQ(absolute.fmt->fmt_prec, 0x7F);
}

// The codes and attributes of a positional date template.
TEST_F(FormatParser, PositionalDateTemplatesCarryCodesAndAttributes)
{
    struct Case {
        std::string format;
        std::vector<int> codes, attrs;
    };
    // Where the attribute is 2 the code is the literal character itself. That holds for the M of
    // PM too, since only the letter before it changes with the time.
    const std::vector<Case> cases = {
        {"d\"03/02/1901\"", {17, 2, '/', 15, 2, '/', 16, 2, 2, 2}, {0, 0, 2, 0, 0, 2, 0, 0, 0, 0}},
        {"d\" 3 Feb  4 PM\"", {20, 2, ' ', 13, 14, 14, ' ', 19, 2, ' ', 11, 'M'},
         {0, 0, 2, 1, 1, 1, 2, 0, 0, 2, 1, 2}},
    };
    for (const Case &c : cases) {
        const ParsedFormat parsed = parse_format(cb, c.format);
        ASSERT_EQ(parsed.status, E_DB_OK) << c.format;
        const FMT &f = *parsed.fmt;
        ASSERT_NE(f.fmt_codes, nullptr) << c.format;
        ASSERT_EQ(f.fmt_width, static_cast<int32_t>(c.codes.size())) << c.format;
        for (int32_t i = 0; i < f.fmt_width; ++i) {
            // Each position has two code bytes and one attribute, hence the 2 * i; only the first
            // code byte is compared.
            EXPECT_EQ(f.fmt_codes[2 * i], c.codes[static_cast<std::size_t>(i)]) << c.format << i;
            EXPECT_EQ(f.fmt_attrs[i], c.attrs[static_cast<std::size_t>(i)]) << c.format << i;
        }
    }
    int32_t positions = 0;
    char blank_padded[] = " 3/ 2 Feb  4 pm\"";
    // The text begins after the opening quote and ends with the closing one. The month stands in
    // it twice and it is still accepted, so f_dtcheck judges the layout alone and leaves repeated
    // elements to others.
    EXPECT_EQ(f_dtcheck(blank_padded, &positions), 1);
    EXPECT_EQ(positions, 15);
    // Each of these breaks the fixed layout in some way, for instance with numbers not padded to
    // two places, three digits for a day, or an ordinal ending.
    for (const char *refused : {"3/2/1\"", "003\"", "03|\"", "03rd\"", " 3 february\""}) {
        char text[32];
        // f_dtcheck takes a pointer to non-const text, so the literal is copied; a longer case
        // would need a larger buffer.
        std::strcpy(text, refused);
        EXPECT_EQ(f_dtcheck(text, &positions), 0) << refused;
    }
}

TEST_F(FormatParser, StringTemplates)
{
    const ParsedFormat phone = parse_format(cb, "s\"\\(NNN\\) NNN\\-NNNN\"");
    ASSERT_EQ(phone.status, E_DB_OK);
    const FMT &f = *phone.fmt;
    EXPECT_EQ(f.fmt_type, FMT_STRING_TEMPLATE);
    EXPECT_EQ(f.fmt_width, 14);
    int32_t mandatory_digits = 0;
    // Literals have positions of their own, so ten of the 14 positions must be mandatory digits
    // and the other four are the parentheses, the blank and the hyphen.
    for (int32_t i = 0; i < f.fmt_width; ++i)
        mandatory_digits += f.fmt_attrs[i] == FMT_ST_MANDATORY && f.fmt_codes[2 * i] == 2;
    EXPECT_EQ(mandatory_digits, 10);

    const ParsedFormat hex = parse_format(cb, "s\"[I=0-9A-F/U]iiii\"");
    ASSERT_EQ(hex.status, E_DB_OK);
    // The bracketed definition is itself one position and the four i refer back to its class,
    // which makes five. The definition is mandatory, the lower-case references are optional.
    EXPECT_EQ(hex.fmt->fmt_width, 5);
    EXPECT_EQ(hex.fmt->fmt_aux, 1);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(hex.fmt->fmt_codes[2 * i], FMT_ST_FIRST_CLASS);
        EXPECT_EQ(hex.fmt->fmt_attrs[i], i == 0 ? FMT_ST_MANDATORY : 0);
    }
    // The class table points into the stored template just behind the =, so the string runs past
    // the closing bracket to the template's end. Code that reads a class must stop at the bracket.
    EXPECT_STREQ(hex.fmt->fmt_classes[0], "0-9A-F/U]iiii");

    std::string twelve = "s\"", thirteen;
    for (int i = 0; i < 12; ++i)
        twelve += "[#]";
    thirteen = twelve + "[#]\"";
    twelve += "\"";
    // The limits are tested on both sides: 12 classes parse and 13 do not, 100 positions parse and
    // 101 do not. An escaped quote, even inside a class, does not end the template, and one made
    // only of literals is refused.
    check({
        {"s\"(NNN)\"", E_FM300F_BAD_ST_CHAR},
        {"s\"a/U\"", E_FM300F_BAD_ST_CHAR},
        {"s\"[@/U]\"", 0, FMT_STRING_TEMPLATE, 1},
        {twelve, 0, FMT_STRING_TEMPLATE, 12, 0, 12},
        {thirteen, E_FM300D_TOO_MANY_CLASSES},
        {"s\"\\-\\- \"", E_FM3010_ONLY_LITERALS},
        {"s\"" + std::string(100, 'a') + "\"", 0, FMT_STRING_TEMPLATE, 100},
        {"s\"" + std::string(101, 'a') + "\"", E_FM3000_TOO_MANY_POSITIONS},
        {"s 'xx'", 0, FMT_STRING_TEMPLATE, 2},
        {"s\"\\\"NN[\\\"x]\"", 0, FMT_STRING_TEMPLATE, 4},
        {"s x", E_FM2000_EXPECTED_CHAR},
        {"s\"aa'", E_FM2016_BAD_QUOTE},
    });
}

// Class-text errors are recorded on the block the caller gives, not on
// the front end's own.
TEST_F(FormatParser, ClassTextErrorsGoToTheCallersBlock)
{
    // The copy would still point at the session's message buffer, so it is given one of its own.
    ADF_CB own = *cb;
    char buffer[200];
    own.adf_errcb.ad_errmsgp = buffer;
    own.adf_errcb.ad_ebuflen = sizeof buffer;
    std::string thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += "[#]";
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"[X=a]", E_FM3001_BAD_CLASS_NAME},     {"[abc", E_FM3002_NO_CLASS_END},
        {"[a/U/U]", E_FM3003_UPPER_TWICE},      {"[a/L/L]", E_FM3004_LOWER_TWICE},
        {"[a/U/L]", E_FM3005_UPPER_AND_LOWER},  {"[a//x//y]", E_FM3006_FILL_TWICE},
        {"[a//\x01]", E_FM3007_BAD_FILL},       {"[a/x]", E_FM3008_BAD_MODIFIER},
        {"[\\\x01]", E_FM3009_CONTROL_MEMBER},  {"[a!]", E_FM300A_BAD_CLASS_CHAR},
        {"[z-a]", E_FM300B_BAD_RANGE},          {"[/U]", E_FM300C_EMPTY_CLASS},
        {thirteen, E_FM300D_TOO_MANY_CLASSES},  {"ai", E_FM300E_CLASS_UNDEFINED},
    };
    for (const auto &[tmpl, error] : cases) {
        // Both codes are cleared for each case; otherwise a number left by the case before could
        // pass for this one's, or make the session's block look written.
        cb->adf_errcb.ad_errcode = 0;
        own.adf_errcb.ad_errcode = 0;
        const ParsedFormat parsed = parse_format(&own, "s\"" + tmpl + "\"");
        EXPECT_EQ(parsed.error, error) << tmpl;
        EXPECT_EQ(code(), 0) << tmpl;
        // The message too must have been written to the caller's block, not just the number.
        EXPECT_NE(own.adf_errcb.ad_emsglen, 0) << tmpl;
    }
}

TEST_F(FormatParser, AreaSizes)
{
    const int32_t header = sizeof(FMT);
    // A template adds its length with both quotes, so "nn.nn" adds 7. Fixed positions add three
    // bytes each, two codes and one attribute; "3/2/1" has none and adds only its text. A string
    // template also adds one pointer more than it has classes, as three for two classes.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"c10", header},
        {"\"nn.nn\"", header + 7},
        {"d\"03/02/1901\"", header + 12 + 3 * 10},
        {"d\"3/2/1\"", header + 7},
        {"s\"\\(NNN\\) NNN\\-NNNN\"", header + 19 + 3 * 14 + static_cast<int32_t>(sizeof(char *))},
        {"s\"[#][@]\"", header + 8 + 3 * 2 + 3 * static_cast<int32_t>(sizeof(char *))},
        {"c10\"", header},
    };
    for (const auto &[format, size] : cases) {
        std::string text = format;
        int32_t found = 0;
        EXPECT_EQ(fmt_areasize(cb, text.data(), &found), E_DB_OK);
        EXPECT_EQ(found, size) << format;
    }
    EXPECT_NE(fmt_areasize(cb, nullptr, nullptr), E_DB_OK);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
}

// fmt_fmtstr writes a format back as text that parses into the same FMT.
TEST_F(FormatParser, FormatsWrittenBackParseTheSame)
{
    std::string twelve = "s\"";
    for (int i = 0; i < 12; ++i)
        twelve += "[#//" + std::string(1, static_cast<char>('a' + i)) + "]";
    twelve += "\"";
    const std::vector<std::string> formats = {
        "c10", "-cr10", "+cf20.5", "*cfe30", "cj10.5", "cjr12", "cje10", "cu8", "cur8",
        "t20.10", "t0", "b5", "q0", "f10.2", "F10.", "f10.0", "e10.0", "-g12.4", "n10.3", "i6",
        "I6", "f10", "*e12.3", "\"$$,$$n.nn\"", "-'nn\\-nn'", "\"zzz,zzn.nn cr\"", "+\"\\$nn db\"",
        "d\"03/02/1901\"", "-d'3/2/1'", "di\"1 years 2 months\"", "d\"sunday, february 3rd 1901\"",
        "d\"4:05 pm\"", "d\"16|:05\"", "d\"\\d 3\"", "s\"\\(NNN\\) NNN\\-NNNN\"",
        "*s'[I=0-9A-F/U]iiii'", twelve,
    };
    for (const std::string &format : formats) {
        SCOPED_TRACE(format);
        const ParsedFormat first = parse_format(cb, format);
        ASSERT_EQ(first.status, E_DB_OK);
        const auto written = std::make_unique<char[]>(FMT_FMTSTR_MAX);
        ASSERT_EQ(fmt_fmtstr(cb, first.fmt, written.get()), E_DB_OK);
        const ParsedFormat second = parse_format(cb, written.get());
        ASSERT_EQ(second.status, E_DB_OK) << written.get();
        // The two areas lie at different addresses, so the images compare offsets instead of
        // pointers. The text may differ from the one given, as long as it parses to the same
        // result.
        EXPECT_EQ(format_image(second.fmt), format_image(first.fmt)) << written.get();
    }
    // Here the written text itself is fixed: a precision of 0 is written for f and e but left out
    // for c, and templates come back in double quotes whichever were used.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"f10.", "f10.0"}, {"e10.0", "e10.0"}, {"f10", "f10"}, {"c20.0", "c20"},
        {"-'nn\\-nn'", "-\"nn\\-nn\""}, {"di'2 months'", "di\"2 months\""},
    };
    for (const auto &[format, text] : texts) {
        const ParsedFormat parsed = parse_format(cb, format);
        char buf[FMT_FMTSTR_MAX];
        ASSERT_EQ(fmt_fmtstr(cb, parsed.fmt, buf), E_DB_OK);
        EXPECT_EQ(std::string(buf), text) << format;
    }
    // The parser makes no reversed cfe; the writer still names one.
    FMT reversed_cfe{};
    // The struct is filled by hand, and the fields left at zero mean no sign and no precision, so
    // neither appears in the text.
    reversed_cfe.fmt_type = FMT_CFE;
    reversed_cfe.fmt_width = 12;
    reversed_cfe.fmt_var.fmt_value = 1;
    char buf[FMT_FMTSTR_MAX];
    ASSERT_EQ(fmt_fmtstr(cb, &reversed_cfe, buf), E_DB_OK);
    EXPECT_STREQ(buf, "cfer12");
}

}  // namespace
