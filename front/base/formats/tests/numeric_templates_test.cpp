// Numeric templates: numbers shown under templates, typed text read back,
// the cursor walk and typing of the field editor, and the template
// searches.
#include <gtest/gtest.h>

#include <portlayer/wayfarer.h>

#include <memory>
#include <string>
#include <vector>

#include "display_test.h"

namespace {

using NumericTemplates = DisplaySession;

TEST_F(NumericTemplates, NumbersUnderTemplates)
{
    // Each row holds a name, a value, a template and the text expected. An n shows a leading zero
    // where z shows a blank, and a comma in front of the first digit is blanked with z but kept
    // with n. A sign position left unused by a positive number stays blank, so the width never
    // changes. The -0.25 rounds to zero and loses its minus, and the money value counts cents:
    // -123456 is $1,234.56-.
    expect_shown({
        {"fraction, n fill", f8(0.5), "\"zzn.nn\"", "  0.50"},
        {"fraction, z fill", f8(0.5), "\"zzz.nn\"", "   .50"},
        {"zero fill", f8(12.3), "\"nnn.nn\"", "012.30"},
        {"blank fill blanks its separator", i4(12), "\"zzz,zzn\"", "     12"},
        {"separators in zero fill", i4(12), "\"nnn,nnn\"", "000,012"},
        {"grouping", i4(1234567), "\"n,nnn,nnn\"", "1,234,567"},
        {"star fill", i4(5), "\"***,**n\"", "******5"},
        {"floating currency", f8(1.5), "\"$$$$n.nn\"", "   $1.50"},
        {"trailing minus", i4(-12), "\"nnn-\"", "012-"},
        {"trailing minus, positive", i4(12), "\"nnn-\"", "012 "},
        {"trailing plus", i4(12), "\"nnn+\"", "012+"},
        {"floating minus", i4(-12), "\"---n\"", " -12"},
        {"floating plus", i4(12), "\"+++n\"", " +12"},
        {"parentheses", i4(-5), "\"(nnn)\"", "(005)"},
        {"parentheses, positive", i4(5), "\"(nnn)\"", " 005 "},
        {"credit", i4(-5), "\"nnnCR\"", "005CR"},
        {"credit, positive", i4(5), "\"nnnCR\"", "005  "},
        {"debit after point", f8(-5), "\"nn.nnDB\"", "05.00DB"},
        {"zero without n", i4(0), "\"zzz.zz\"", "      "},
        {"zero with n", i4(0), "\"zzn.nn\"", "  0.00"},
        {"no room", i4(1234), "\"nnn\"", "***"},
        {"negative without sign", i4(-12), "\"nnnn\"", "****"},
        {"negative without room", i4(-12), "\"nn\"", "**"},
        {"escaped literal", i4(7), "\"\\#nn\"", "#07"},
        {"justified right", f8(1.5), "+\"zzz.nn\"", "  1.50"},
        {"justified left", f8(1.5), "-\"zzz.nn\"", "1.50  "},
        {"decimal rounds half up", decimal("2.675", 4, 3), "\"n.nn\"", "2.68"},
        {"negative rounding to zero", f8(-0.25), "\"-zzzzn\"", "     0"},
        {"money", money(-123456), "\"$$,$$$.nn-\"", "$1,234.56-"},
    });
}

// The digits of -12 would fit, but the template has no place for the minus. The field is filled
// with stars and the call gives a warning, not an error.
TEST_F(NumericTemplates, NegativeWithoutSignPositionIsRefused)
{
    EXPECT_EQ(shown("\"nnnn\"", i4(-12)), "****");
    EXPECT_EQ(code(), W_FM1000_NO_ROOM);
    EXPECT_EQ(last_status, 4);
}

TEST_F(NumericTemplates, TrailingCurrencySymbol)
{
    // The 1 puts the symbol behind the number and 0 puts it in front. Either way its two letters
    // need two positions, so EU1.50 takes 6 and cannot fit the 5 columns of the last template.
    use_currency("EU", 1);
    EXPECT_EQ(shown("\"$$$$n.nn\"", f8(1.5)), "  1.50EU");
    use_currency("EU", 0);
    EXPECT_EQ(shown("\"$$$$n.nn\"", f8(1.5)), "  EU1.50");
    EXPECT_EQ(shown("\"$n.nn\"", f8(1.5)), "*****");
}

/* The typed text read back under the template. */
struct Readback {
    DB_STATUS status;
    double value;
};

Readback read_back(ADF_CB *cb, const std::string &format, const std::string &typed)
{
    ParsedFormat f = parse_format(cb, format);
    Value text = varying(DB_LTXT_TYPE, typed);
    // Starts at -99, which none of the typed texts stand for, so a result that was never stored
    // shows up.
    Value result = f8(-99);
    const DB_STATUS status = f_innt(cb, f.fmt, &text.dv, &result.dv);
    return {status, result.as<double>()};
}

TEST_F(NumericTemplates, TypedTextReadBack)
{
    // Parentheses, CR and a trailing minus each make the number negative, while separators and the
    // currency symbol are skipped. The text may be shorter than the template.
    Readback r = read_back(cb, "\"(n,nnn.nn)\"", "(1,234.50)");
    EXPECT_EQ(r.status, E_DB_OK);
    EXPECT_EQ(r.value, -1234.5);
    r = read_back(cb, "\"nnnCR\"", " 12CR");
    EXPECT_EQ(r.value, -12);
    r = read_back(cb, "\"$$$n\"", "$12");
    EXPECT_EQ(r.value, 12);
    r = read_back(cb, "\"nnn-\"", "12-");
    EXPECT_EQ(r.value, -12);

    // A character that has no place in the template, such as a blank between digits or a minus
    // without a sign position, is a bad character. A CR or currency symbol that is begun but not
    // finished gives the expected-character error instead.
    EXPECT_NE(read_back(cb, "\"nnn\"", "1 2").status, E_DB_OK);
    EXPECT_EQ(code(), E_FM2006_BAD_TEMPLATE_CHAR);
    EXPECT_NE(read_back(cb, "\"nnn\"", "-12").status, E_DB_OK);
    EXPECT_EQ(code(), E_FM2006_BAD_TEMPLATE_CHAR);
    EXPECT_NE(read_back(cb, "\"nnnCR\"", "12C").status, E_DB_OK);
    EXPECT_EQ(code(), E_FM2000_EXPECTED_CHAR);
    use_currency("EU", 0);
    EXPECT_NE(read_back(cb, "\"$$$n\"", "E12").status, E_DB_OK);
    EXPECT_EQ(code(), E_FM2000_EXPECTED_CHAR);

    // The text is far longer than its template. It may be refused, but if it is accepted no digits
    // may be lost.
    const std::string digits(150, '9');
    r = read_back(cb, "\"nnn\"", digits);
    if (r.status == E_DB_OK) {
        EXPECT_GT(r.value, 9e148);
    }

    ParsedFormat plain = parse_format(cb, "f10");
    Value text = varying(DB_LTXT_TYPE, "1");
    Value result = f8(0);
    EXPECT_NE(f_innt(cb, plain.fmt, &text.dv, &result.dv), E_DB_OK);
    EXPECT_EQ(code(), E_FM6001_NO_TEMPLATE);
}

TEST_F(NumericTemplates, TemplateSearches)
{
    // The byte \001 marks the character after it as escaped. f_escchrin finds only escaped
    // characters and f_substr only text that is not escaped, and both ignore case.
    char tmpl[] = "nn\001-\001Cr";
    char minus = '-', c = 'c', n = 'n';
    EXPECT_EQ(f_escchrin(tmpl, &minus), 1);
    EXPECT_EQ(f_escchrin(tmpl, &c), 1);
    EXPECT_EQ(f_escchrin(tmpl, &n), 0);
    char cr[] = "cr", nn[] = "NN", escaped_r[] = "-r";
    EXPECT_EQ(f_substr(tmpl, nn), 1);
    EXPECT_EQ(f_substr(tmpl, cr), 0);   // its 'C' is escaped
    EXPECT_EQ(f_substr(tmpl, escaped_r), 0);
}

TEST_F(NumericTemplates, CursorPositions)
{
    // From a leading blank the cursor moves on to the first character of the number, at 2. In a
    // blank field it stays where it is, and a position past the end is brought back to the width.
    char text[] = "  1.25";
    EXPECT_EQ(fmt_ntposition(text, 6, 0, 1), 2);
    EXPECT_EQ(fmt_ntposition(text, 6, 6, 1), 6);
    EXPECT_EQ(fmt_ntposition(text, 6, 4, -1), 4);
    char blank[] = "   ";
    EXPECT_EQ(fmt_ntposition(blank, 3, 2, 1), 2);
    EXPECT_EQ(fmt_ntposition(blank, 3, 9, -1), 3);
}

/* fmt_ntmodify into an exact heap buffer of fmt_width + 1 bytes. */
struct Typed {
    int32_t taken;
    std::string out;
    int32_t pos;
    int32_t invalid;
};

// Types one character at pos and returns what fmt_ntmodify made of the field. pos is a copy, so
// the moved cursor comes back in the result.
Typed type_into(ADF_CB *cb, const std::string &format, const std::string &field, int32_t pos, char ch,
                int32_t emptyok = 0)
{
    ParsedFormat f = parse_format(cb, format);
    std::vector<char> text(field.begin(), field.end());
    text.push_back('\0');
    auto out = std::make_unique<char[]>(static_cast<std::size_t>(f.fmt->fmt_width) + 1);
    // The fill shows whether the output was written at all: a refused character must leave every #
    // in place.
    std::memset(out.get(), '#', static_cast<std::size_t>(f.fmt->fmt_width));
    out[static_cast<std::size_t>(f.fmt->fmt_width)] = '\0';
    int32_t invalid = -1;
    const int32_t taken = fmt_ntmodify(f.fmt, emptyok, ch, text.data(), &pos, out.get(), &invalid);
    return {taken, out.get(), pos, invalid};
}

TEST_F(NumericTemplates, TypingIntoTheField)
{
    // The 5 ends up behind the 12, and a leading zero gives way so that the field keeps its four
    // columns.
    Typed t = type_into(cb, "\"nnnn\"", "0012", 1, '5');
    EXPECT_EQ(t.taken, 1);
    EXPECT_EQ(t.out, "0125");

    // With this style on, the 5 goes in at the cursor, in front of the 12. It is switched off
    // right after the call so that the later cases run without it.
    SetWayfarerStyleForTest(1);
    t = type_into(cb, "\"nnnn\"", "0012", 2, '5');
    SetWayfarerStyleForTest(0);
    EXPECT_EQ(t.out, "0512");

    // A point typed into an empty field brings up the zero value and puts the cursor behind the
    // point, at 4. With emptyok set the point is taken but the field stays empty.
    t = type_into(cb, "\"nnn.nn\"", "", 0, '.');
    EXPECT_EQ(t.out, "000.00");
    EXPECT_EQ(t.pos, 4);
    t = type_into(cb, "\"nnn.nn\"", "", 0, '.', 1);
    EXPECT_EQ(t.taken, 1);
    EXPECT_EQ(t.out, "");
    EXPECT_EQ(t.pos, 0);

    t = type_into(cb, "\"nnn.nn\"", "012.30", 2, 'x');
    EXPECT_EQ(t.taken, 0);
    EXPECT_EQ(t.out, "######");
    EXPECT_EQ(t.invalid, 0);

    // A zero character types nothing and only lays the field out again. The # is dropped and
    // reported through invalid, leaving 12.
    t = type_into(cb, "\"nnnn\"", "1#2", 3, '\0');
    EXPECT_EQ(t.taken, 1);
    EXPECT_EQ(t.invalid, 1);
    EXPECT_EQ(t.out, "0012");

    // The minus goes to its own position at the end wherever the cursor is, and the cursor does
    // not move.
    t = type_into(cb, "\"nnnn-\"", "0012 ", 0, '-');
    EXPECT_EQ(t.out, "0012-");
    EXPECT_EQ(t.pos, 0);

    t = type_into(cb, "\"\\x\\x.zz\"", "", 0, '.');
    EXPECT_EQ(t.taken, 1);
    EXPECT_EQ(t.out, "  .00");   // zero shows blank: the template has no 'n'
    EXPECT_EQ(t.pos, 3);

    // The blanks behind the point become zeros, and the cursor goes just past the point.
    t = type_into(cb, "\"zzz.zz\"", "   .  ", 0, '.');
    EXPECT_EQ(t.out, "   .00");
    EXPECT_EQ(t.pos, 4);
}

TEST_F(NumericTemplates, TypedDigitsMoveTheCursor)
{
    // At the right end each digit pushes the earlier ones to the left, so the cursor stays at 4.
    // In an empty field the first digit lands there too.
    Typed t = type_into(cb, "\"zzzn\"", "   1", 4, '2');
    EXPECT_EQ(t.out, "  12");
    EXPECT_EQ(t.pos, 4);
    t = type_into(cb, "\"zzzn\"", "", 0, '7');
    EXPECT_EQ(t.out, "   7");
    EXPECT_EQ(t.pos, 4);
}

}  // namespace
