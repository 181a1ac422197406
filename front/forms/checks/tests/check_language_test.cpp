// The validation-check language as a form's checks are parsed: keywords,
// operators and their grouping, names, numbers of every kind, strings,
// patterns and delimited names, and what the scanner and parser refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

class CheckLanguage : public LanguageTest {
protected:
    // A form of nullable integers a, b, c and x, a float f, a decimal d, a
    // char s and a table field tbl of one integer column col; x carries the
    // check.
    FRAME *form(const std::string &text)
    {
        // The negative type makes these nullable, and their length of 5 is one byte more than the
        // 4 of the plain integer column in tbl.
        const auto integer = [](const char *name, int32_t sequence) {
            return simple_field({name, -DB_INT_TYPE, 5, "-i6", 6}, sequence);
        };
        x_ = integer("x", 0);
        FIELD *a = integer("a", 1), *b = integer("b", 2), *c = integer("c", 3);
        FIELD *f = simple_field({"f", DB_FLT_TYPE, 8, "f10.2", 10}, 4);
        // The last number packs precision and scale as precision * 256 + scale, so this is a
        // decimal of five digits, two of them after the point.
        FIELD *d = simple_field({"d", DB_DEC_TYPE, 3, "f6.2", 6, 0, 5 * 256 + 2}, 5);
        FIELD *s = simple_field({"s", DB_CHA_TYPE, 10, "c10", 10}, 6);
        FIELD *tbl = table_field("tbl", 7, 2, {{"col", DB_INT_TYPE, 4, "i6", 6}});
        check(x_, text.c_str());
        // The order of the fields matches the sequence numbers given above, from x at 0 to tbl at
        // 7.
        return frame_of("checks", {x_, a, b, c, f, d, s, tbl});
    }

    // Replaced by each call of form, so it refers to the field of the latest form only.
    FIELD *x_ = nullptr;
};

// The expected tree is in the prefix notation of tree_text, with the operator first and then its
// operands.
struct TreeCase {
    const char *text;
    const char *tree;
};

TEST_F(CheckLanguage, TextsBecomeTheirTrees)
{
    // The or in "a = 1 or b = 2 and c = 3" groups first, and a not covers just the comparison
    // after it unless brackets widen it. The number 2147483647 is the largest 4-byte integer, so
    // one more becomes a float. A decimal takes its precision from its digits, 1.5 giving dec(2,1)
    // and .5 giving dec(1,1), while a number of 33 digits becomes a float.
    const TreeCase cases[] = {
        {"a = 1 AND b = 2", "(and (= a 1) (= b 2))"},
        {"a <> 1 or b != 2", "(or (!= a 1) (!= b 2))"},
        {"a = 1 or b = 2 and c = 3", "(and (or (= a 1) (= b 2)) (= c 3))"},
        {"not a = 1 and b = 2", "(and (not (= a 1)) (= b 2))"},
        {"NOT (a < 1 Or b >= 2)", "(not (or (< a 1) (>= b 2)))"},
        {"a <= 1 and b > 2", "(and (<= a 1) (> b 2))"},
        {"f = 2147483647", "(= f 2147483647)"},
        {"f = 2147483648", "(= f f8:2147483648)"},
        {"d = 1.5", "(= d dec(2,1):1.5)"},
        {"d = -1.5", "(= d dec(2,1):-1.5)"},
        {"d = 12.", "(= d dec(2,0):12)"},
        {"d = .5", "(= d dec(1,1):0.5)"},
        {"f = 1.5e3", "(= f f8:1500)"},
        {"f = 2E-1", "(= f f8:0.20000000000000001)"},
        {"f = 12345678901234567890123456789012.5", "(= f f8:1.2345678901234567e+31)"},
        {"f = -2.5e0", "(= f f8:-2.5)"},
        {"a = -7", "(= a -7)"},
        {"s = \"a\\\"b\"", "(= s \"a\"b\")"},
        {"s like 'it''s'", "(like s 'it's')"},
        {"a is null", "(is null a)"},
        {"a IS NOT NULL", "(is not null a)"},
        {"a\t=\n1\r", "(= a 1)"},
        {"a = tbl.col", "(= a tbl.col)"},
        {"a in [1, 2, 3]", "(in a [1, 2, 3])"},
        {"s in [\"p\", \"q\"]", "(in s [\"p\", \"q\"])"},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form(c.text);
        // An assertion, because tree_text needs a finished tree; a failure ends the whole test,
        // and the trace names the text that caused it.
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        EXPECT_EQ(tree_text(x_), c.tree);
        EXPECT_EQ(codes_shown(), Codes{});
    }
}

TEST_F(CheckLanguage, ANameOf32BytesIsANameAndOneOf33IsRefused)
{
    const std::string name32(32, 'n');
    FRAME *frame = form(name32 + " = 1");
    // The 32-byte name is read whole and then looked for among the fields.
    EXPECT_EQ(complete(frame), 0);
    EXPECT_EQ(codes_shown(), (Codes{"E_FD2077", "E_FD1F49"}));
    frame = form(name32 + "n = 1");
    EXPECT_EQ(complete(frame), 0);
    // One byte more changes the first code from an unknown field to a refused name, which shows
    // that the scanner stops it before any lookup.
    EXPECT_EQ(codes_shown(), (Codes{"E_FD2071", "E_FD1F49"}));
}

struct ErrorCase {
    const char *text;
    Codes codes;
    const char *shown;   // a piece of the first text shown, or null
};

TEST_F(CheckLanguage, WhatTheScannerAndParserRefuse)
{
    // The cases below keep only pointers into these three strings, so they must stay alive until
    // the loop ends.
    const std::string deep = std::string(200, '(') + "a = 1" + std::string(200, ')');
    const std::string long_string = "s = \"" + std::string(256, 'q') + "\"";
    const std::string long_number = "f = " + std::string(256, '1') + ".5";
    // A quoted 'a' is a pattern and is refused after "=". In "[1,2]" the comma directly after a
    // digit spoils the number, whereas "[1, 2, 3]" with spaces parses. The deep nesting reports
    // the syntax error code too, so only its text tells the overflow apart.
    const ErrorCase cases[] = {
        {"x = 'a'", {"E_FD206C", "E_FD1F49"}, "syntax error"},
        {"a = 1 and", {"E_FD206C", "E_FD1F49"}, "syntax error"},
        {"- a = 1", {"E_FD206C", "E_FD1F49"}, "syntax error"},
        {"a in [1, \"p\"]", {"E_FD206C", "E_FD1F49"}, "(at 'p')"},
        {"a = \x01", {"E_FD206D", "E_FD1F49"}, "^A"},
        {"a = 1 # 2", {"E_FD2075", "E_FD1F49"}, "'#'"},
        {"a ! 1", {"E_FD2072", "E_FD1F49"}, nullptr},
        {"s = \"open", {"E_FD2073", "E_FD1F49"}, nullptr},
        {"s = \"tab\\", {"E_FD2073", "E_FD1F49"}, nullptr},
        {"s like 'open", {"E_FD2073", "E_FD1F49"}, nullptr},
        {"s like 'a\tb'", {"E_FD206D", "E_FD1F49"}, "^I"},
        {"s = \"a\x02\"", {"E_FD206D", "E_FD1F49"}, "^B"},
        {long_string.c_str(), {"E_FD2073", "E_FD1F49"}, nullptr},
        {long_number.c_str(), {"E_FD2070", "E_FD1F49"}, nullptr},
        {"f = 1ex", {"E_FD2070", "E_FD1F49"}, nullptr},
        {"a in [1,2]", {"E_FD2070", "E_FD1F49"}, nullptr},
        {"nosuch = 1", {"E_FD2077", "E_FD1F49"}, "'nosuch'"},
        {deep.c_str(), {"E_FD206C", "E_FD1F49"}, "yacc stack overflow"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form(c.text);
        EXPECT_EQ(complete(frame), 0);
        // Copied before codes_shown is called, so the check of the text does not depend on what
        // that call leaves in errors_shown.
        const std::vector<std::string> texts = errors_shown;
        EXPECT_EQ(codes_shown(), c.codes);
        // The test for an empty list keeps texts[0] valid when nothing was reported; the
        // comparison of codes has already failed by then.
        if (c.shown != nullptr && !texts.empty()) {
            EXPECT_NE(texts[0].find(c.shown), std::string::npos) << texts[0];
        }
    }
}

TEST_F(CheckLanguage, TheReportOfASyntaxErrorNamesTheParserFormFieldAndLastToken)
{
    // The second "=" is the token the parser cannot accept, so it is the one the report must name.
    FRAME *frame = form("a = = 1");
    EXPECT_EQ(complete(frame), 0);
    const std::vector<std::string> texts = texts_shown();
    // An assertion, since the next check indexes the first text.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("PARSER: form 'checks', field 'x': syntax error (at '=')"), std::string::npos)
        << texts[0];
    // The parser's own message is kept bare, without the form, field and token that the report
    // adds.
    EXPECT_STREQ(FDpar_str(), "syntax error");
    EXPECT_EQ(ZRFVverrflag, 1);
}

TEST_F(CheckLanguage, AfterInADoubleQuoteOpensATableNameAndAfterInBracketAString)
{
    // Syntax-only parsing reads the table name without querying it.
    FDsetparse(1);
    FRAME *frame = form("s in \"Parts\".partno");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // In this mode vl_getlist checks the names and returns null, and vl_maketree accepts the
    // missing list.
    EXPECT_EQ(tree_text(x_), "(in s <no list>)");
    // One check holds both readings: a delimited table name after an owner, and the same quoted
    // text as a string element inside brackets.
    frame = form("s in owner.\"Parts\".partno or s in [\"Parts\"]");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    EXPECT_EQ(tree_text(x_), "(or (in s <no list>) (in s [\"Parts\"]))");
    // Outside a list a double-quoted string cannot stand for a table.
    frame = form("s in [\"Parts\".partno]");
    EXPECT_EQ(complete(frame), 0);
    EXPECT_EQ(codes_shown(), (Codes{"E_FD206C", "E_FD1F49"}));
}

// The decimal character is taken once per process: with "," a leading
// period is no number, and "1,2" is the decimal 1.2.
TEST(CheckLanguageDecimalComma, ALeadingPeriodIsAPeriodAndACommaAFraction)
{
    IN_FRESH_PROCESS([] {
        // This has to precede the first parse in the process, as a later change would not be
        // noticed.
        setenv("ZR_APP_DECIMAL", ",", 1);
        const FE_TAG tag = FEbegintag();
        FIELD *x = simple_field({"x", DB_DEC_TYPE, 3, "f6.2", 6, 0, 5 * 256 + 2}, 0);
        // The comma without a space belongs to the number and the one with a space separates
        // elements, so the list has two elements, not three.
        check(x, "x in [1,2, 3]");
        FRAME *frame = frame_of("comma", {x});
        EXPECT_EQ(FDcrfrm(&frame), 1);
        // The 3 was scanned as an integer and converted to a decimal to match x, hence its wider
        // precision, while 1,2 keeps the precision of its own digits.
        EXPECT_EQ(tree_text(x), "(in x [dec(2,1):1.2, dec(11,0):3])");
        // The same frame is parsed again with a new check on x, so each result below belongs to
        // the latest text.
        check(x, "x = .5");
        EXPECT_EQ(FDcrfrm(&frame), 0);
        check(x, "x = ,5");
        EXPECT_EQ(FDcrfrm(&frame), 1);
        EXPECT_EQ(tree_text(x), "(= x dec(1,1):0.5)");
        FEendtag();
        ZRUGtagFree(tag);
    });
}

}  // namespace
