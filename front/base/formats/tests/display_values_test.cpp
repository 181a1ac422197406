// One line of display text: numbers against texts computed outside the
// system (printf, Python's decimal), nulls, strings, reversal, the errors
// of fmt_format and the in-place justification routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_test.h"

namespace {

using FormatValues = DisplaySession;

TEST_F(FormatValues, NumbersMatchOutsideOracle)
{
    // The two 2.675 rows differ because the double nearest 2.675 lies just below it and rounds to
    // 2.67, while the packed decimal holds 2.675 exactly and rounds up to 2.68. The b4 row gives
    // four blanks whatever the value.
    expect_shown({
        {"printf %10.2f", f8(3.14159), "f10.2", "      3.14"},
        {"printf %8.3f", f8(-2.5), "f8.3", "  -2.500"},
        {"printf %12.4e", f8(1234.5), "e12.4", "  1.2345e+03"},
        {"i5", i4(42), "i5", "   42"},
        {"left", i4(42), "-i6", "42    "},
        {"centre", i4(42), "*i7", "  42   "},
        {"n drops zeros", f8(2.5), "n10.3", "       2.5"},
        {"float below 2.675", f8(2.675), "f6.2", "  2.67"},
        {"decimal half up", decimal("2.675", 4, 3), "f6.2", "  2.68"},
        {"money", money(123456), "\"$---------------.nn\"", "$           1234.56"},
        {"negative money", money(-123456), "\"$---------------.nn\"", "$          -1234.56"},
        {"b", f8(1), "b4", "    "},
        {"i2", i2(-7), "+i4", "  -7"},
    });
}

TEST_F(FormatValues, DecimalCharacterComma)
{
    use_decimal(',');
    // The session's decimal character swaps the roles of both marks in a template: the point is
    // shown as a comma and the thousands comma as a point. The template itself is still written
    // with a point.
    EXPECT_EQ(shown("\"nn,nnn.nn\"", f8(1234.5)), "01.234,50");
    EXPECT_EQ(shown("f7.2", f8(-1.25)), "  -1,25");
}

TEST_F(FormatValues, NullsPlacedBySignAndDatatype)
{
    // With no sign in the format, the null integer goes to the right and the null decimal to the
    // left; a leading - or * overrides that. In c2 the three characters of the null string do not
    // fit, so blanks are shown instead of a cut text.
    use_null_string("nul");
    EXPECT_EQ(shown("i6", i4(0).nullable(true)), "   nul");
    EXPECT_EQ(shown("f6.2", decimal("0", 5, 2).nullable(true)), "nul   ");
    EXPECT_EQ(shown("*f7.2", f8(0).nullable(true)), "  nul  ");
    EXPECT_EQ(shown("-i6", i4(0).nullable(true)), "nul   ");
    EXPECT_EQ(shown("c2", fixed(DB_CHA_TYPE, "ab").nullable(true)), "  ");
    EXPECT_EQ(shown("c5", fixed(DB_CHA_TYPE, "ab").nullable(true)), "nul  ");
}

TEST_F(FormatValues, KindGKeepsItsTrailingBlanks)
{
    char expected[16];
    int16_t length = 0;
    // The expected text comes from CVfa itself with the same width, precision and letter, so the
    // display must equal its result blank for blank.
    CVfa(2.5, 10, 3, 'g', '.', expected, &length);
    EXPECT_EQ(shown("g10.3", f8(2.5)), expected);
}

TEST_F(FormatValues, UnconvertibleNumberShowsStarsAndSucceeds)
{
    // The precision word is precision * 256 + scale, so 0x0502 is decimal(5,2), which takes 5 / 2
    // + 1 = 3 bytes; the value claims 5.
    Value bad(DB_DEC_TYPE, 5, 0, 0x0502);   // decimal(5,2) holds 3 bytes
    EXPECT_EQ(shown("f8.2", bad), "********");
    // The failed conversion is visible only as stars and in the recorded code, because the status
    // stays E_DB_OK.
    EXPECT_EQ(last_status, E_DB_OK);
    EXPECT_EQ(code(), 0x2200b);   // the length does not match the precision
    // 0x1f02 is precision 31 and scale 2, which takes 31 / 2 + 1 = 16 bytes. The length of 17 is
    // wrong here too, but another code is recorded.
    Value long_one(DB_DEC_TYPE, 17, 0, 0x1f02);
    EXPECT_EQ(shown("f8.2", long_one), "********");
    EXPECT_EQ(code(), 0x22005);
    Value text = fixed(DB_CHA_TYPE, "abc");
    ParsedFormat f = parse_format(cb, "f8.2");
    char number[300];
    int32_t z = 0, n = 0, fr = 0;
    // Called directly, f_cvta reports a datatype that is not a number by returning 1.
    EXPECT_EQ(f_cvta(cb, &text.dv, f.fmt, number, &z, &n, &fr), 1);
}

TEST_F(FormatValues, WideNumericFormatShowsStars)
{
    ParsedFormat f = parse_format(cb, "f10.2");
    // The width is set in the parsed area because the parser refuses number widths above 255.
    f.fmt->fmt_width = 300;
    Value v = f8(1);
    Value d = display_of(300);
    EXPECT_NE(fmt_format(cb, f.fmt, &v.dv, &d.dv, 1), E_DB_OK);
    EXPECT_EQ(code(), W_FM1000_NO_ROOM);
    EXPECT_EQ(d.counted_text(), std::string(300, '*'));
}

TEST_F(FormatValues, Strings)
{
    // Width 0 takes the width from the value, and the trailing blanks are not shown.
    EXPECT_EQ(shown("c0", fixed(DB_CHA_TYPE, "ab  ")), "ab");
    EXPECT_EQ(shown("c6", fixed(DB_CHA_TYPE, "ab")), "ab    ");
    EXPECT_EQ(shown("*c10", fixed(DB_CHA_TYPE, "abcd")), "   abcd   ");
    EXPECT_EQ(shown("+c6", varying(DB_VCH_TYPE, "ab")), "    ab");
    // The tab runs to the next multiple of eight: one letter, seven blanks and the b make nine
    // columns, and one blank fills the tenth.
    EXPECT_EQ(shown("c10", varying(DB_VCH_TYPE, "a\tb")), "a       b ");
    EXPECT_EQ(shown("c4", fixed(DB_CHA_TYPE, "a\001b")), "a.b ");
    // Ten columns could hold the h of the last word, but cf breaks between words and leaves the
    // whole word out.
    EXPECT_EQ(shown("cf10", fixed(DB_CHA_TYPE, "abc defg hi")), "abc defg  ");
    EXPECT_EQ(shown("t6", fixed(DB_CHA_TYPE, "a\tb")), "a\\tb  ");
    // The capacity is given explicitly, and the count in the display is 3, less than the 10 it
    // could hold.
    EXPECT_EQ(shown("q0", varying(DB_VCH_TYPE, "abc  "), 10), "abc");
}

TEST_F(FormatValues, ReversedTextIsMirrored)
{
    ParsedFormat f = parse_format(cb, "c10");
    f.fmt->fmt_var.fmt_value = 1;   // reversed
    Value v = fixed(DB_CHA_TYPE, "(a)[b]{c}<");
    Value d = display_of(10);
    // Besides the order of the characters, each bracket is exchanged for its partner, so the pairs
    // still enclose their letters after the reversal.
    ASSERT_EQ(fmt_format(cb, f.fmt, &v.dv, &d.dv, 1), E_DB_OK);
    EXPECT_EQ(d.counted_text(), ">{c}[b](a)");
}

TEST_F(FormatValues, StringTemplate)
{
    // Each N takes one character of the value; the escaped parentheses and the blank are put in
    // between without using any.
    EXPECT_EQ(shown("s\"\\(NNN\\) NNN\"", varying(DB_VCH_TYPE, "555123")), "(555) 123");
}

TEST_F(FormatValues, OtherDatatypesConvertToText)
{
    Value d = display_of(20);
    Value v = fixed(DB_CHA_TYPE, "01-jan-2026");
    Value date(DB_DTE_TYPE, 12);
    ASSERT_EQ(afe_cvinto(cb, &v.dv, &date.dv), E_DB_OK);
    const std::string text = shown("c20", date);
    EXPECT_EQ(text.size(), 20u);
    EXPECT_NE(text.find("2026"), std::string::npos) << text;
}

TEST_F(FormatValues, ErrorsWriteNothing)
{
    ParsedFormat f10 = parse_format(cb, "f10");
    ParsedFormat folded = parse_format(cb, "c20.10");
    Value v = f8(1);
    Value text = varying(DB_VCH_TYPE, "ab");
    Value d = display_of(10);
    // This copy is compared after all the failing calls, so a write by any of them into the shared
    // display shows up.
    const std::vector<unsigned char> before = d.bytes;

    EXPECT_EQ(fmt_format(cb, nullptr, &v.dv, &d.dv, 1), E_DB_ERROR);
    EXPECT_EQ(code(), E_FM6000_NULL_ARGUMENT);
    Value wrong(DB_VCH_TYPE, 12);
    fmt_format(cb, f10.fmt, &v.dv, &wrong.dv, 1);
    EXPECT_EQ(code(), E_FM6003_NOT_LONGTEXT);
    // One column short of the format's ten. Its 11 bytes are the two of the count and nine of
    // text, and all must keep the fill 0x7e.
    Value small = display_of(9);
    fmt_format(cb, f10.fmt, &v.dv, &small.dv, 1);
    EXPECT_EQ(code(), E_FM6004_DISPLAY_TOO_SMALL);
    fmt_format(cb, folded.fmt, &text.dv, &d.dv, 1);
    EXPECT_EQ(code(), E_FM6008_NOT_ONE_ROW);
    fmt_format(cb, f10.fmt, &text.dv, &d.dv, 1);
    EXPECT_EQ(code(), E_FM600B_CANNOT_SHOW);
    EXPECT_EQ(d.bytes, before);
    EXPECT_EQ(small.bytes, std::vector<unsigned char>(11, 0x7e));
}

TEST_F(FormatValues, JustificationInPlaceEqualsTwoAreas)
{
    using Justify = void (*)(char *, int32_t, char *, int32_t);
    const Justify routines[] = {f_strrgt, f_strlft, f_strctr};
    const std::vector<std::string> sources = {"ab  ", "  ab", " a b  ", "abcdefgh", "", "    "};
    for (Justify justify : routines)
        for (const auto &src : sources)
            for (int32_t dstlen : {1, 4, 8}) {
                // The eight extra characters give even the empty source room for the longest
                // target, so the call in place stays inside the string.
                std::string area = src + std::string(8, '#');
                std::string in_place = area;
                std::string apart(static_cast<std::size_t>(dstlen), '#');
                justify(area.data(), static_cast<int32_t>(src.size()), apart.data(), dstlen);
                justify(in_place.data(), static_cast<int32_t>(src.size()), in_place.data(), dstlen);
                // Only the first dstlen characters are compared, since what follows them in the
                // shared area is left over from the source.
                EXPECT_EQ(in_place.substr(0, static_cast<std::size_t>(dstlen)), apart)
                    << "'" << src << "' into " << dstlen;
            }
}

}  // namespace
