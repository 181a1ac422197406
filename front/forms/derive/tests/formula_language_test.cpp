// The derivation formula language: its tokens as the scanner reads them,
// the grouping of its operators, and what the scanner and the parser
// refuse.
#include <gtest/gtest.h>

#include <portlayer/ex.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Builds a small form around one formula and checks how that formula is read at three depths.
// tokens() runs the scanner alone on field d and turns each token into text, while the other tests
// pass the form to complete(), then look either at the tree kept for d or at the codes and
// messages reported. The scanner hands over its values through the global ZRFVdlval, and d_ links
// the form just built to the checks that follow, so form() has to come first. The tests are mostly
// tables of cases, each case with a form of its own.
class FormulaLanguage : public LanguageTest {
protected:
    // A nullable float field d carrying the formula, integers a and b, and a table
    // field items of an integer column amount.
    FRAME *form(const std::string &text)
    {
        d_ = simple_field({"d", -DB_FLT_TYPE, 9, "-f12.4", 12}, 0);
        FIELD *a = simple_field({"a", DB_INT_TYPE, 4, "i6", 6}, 1);
        FIELD *b = simple_field({"b", DB_INT_TYPE, 4, "i6", 6}, 2);
        FIELD *items = table_field("items", 3, 2, {{"amount", DB_INT_TYPE, 4, "i6", 6}});
        formula(d_, text.c_str());
        return frame_of("formulas", {d_, a, b, items});
    }

    // The tokens of a text as the scanner reads them for field d: a name,
    // the value of a number or string, or the token's name.
    std::vector<std::string> tokens(const std::string &text)
    {
        // The form is not completed here, so the scanner is started by hand on d and the parser
        // has no say in which tokens follow each other.
        FRAME *frame = form(text);
        std::vector<std::string> found;
        EXguard(vl_except, [&] {
            ZRFVdinit(frame, d_, &simple(d_)->flhdr, &simple(d_)->fltype);
            // Token 0 ends the text. Each token is described before the next call because
            // ZRFVdlval holds the value of the latest one only.
            for (int32_t token; (token = ZRFVdlex()) != 0;)
                found.push_back(describe(token));
        });
        return found;
    }

    // Set anew by each form() call, so it refers to the field of the latest form.
    FIELD *d_ = nullptr;

private:
    static std::string describe(int32_t token)
    {
        // Indexed by token - 256: 257 gives "(", 265 gives "**" and 272 gives "]". The empty
        // entries keep the later names in position.
        static const char *const kNames[] = {"", "(", ")", ".", "sum", "max", "min", "avg", "count",
                                             "**", "+", "-", "*", "/", "", "[", "]"};
        switch (token) {
        case 273: return std::string("name:") + ZRFVdlval.name;
        // A string value starts with a two-byte count and its characters follow, so 'it''s'
        // arrives as count 4 and then it's.
        case 274: {
            uint16_t count = 0;
            std::memcpy(&count, ZRFVdlval.string, 2);
            return "string:" + std::to_string(count) + ":" +
                   std::string(reinterpret_cast<const char *>(ZRFVdlval.string) + 2, count);
        }
        case 275: return "i4:" + std::to_string(ZRFVdlval.i4);
        case 276: {
            char text[40];
            std::snprintf(text, sizeof text, "f8:%g", ZRFVdlval.f8);
            return text;
        }
        case 277: return value_text(*ZRFVdlval.decimal);
        default: return token >= 257 && token <= 272 ? kNames[token - 256] : "?";
        }
    }
};

struct TokenCase {
    const char *text;
    std::vector<std::string> tokens;
};

TEST_F(FormulaLanguage, TheScannerReadsNumbersNamesStringsAndOperators)
{
    // The form of a number picks its type: 12 is an i4, 12. a decimal and 1e3 a float. 2147483647
    // is the largest i4, so one more becomes a float, as does a decimal of 33 digits.
    const TokenCase cases[] = {
        {"SUM(items[*].amount)", {"sum", "(", "name:items", "[", "*", "]", ".", "name:amount", ")"}},
        {"Max min AVG count", {"max", "min", "avg", "count"}},
        {"a**b", {"name:a", "**", "name:b"}},
        {"a* *b", {"name:a", "*", "*", "name:b"}},
        {".5 12. 12", {"dec(1,1):0.5", "dec(2,0):12", "i4:12"}},
        {"2147483647 2147483648", {"i4:2147483647", "f8:2.14748e+09"}},
        {"1e3 1.5E-2 2e+1", {"f8:1000", "f8:0.015", "f8:20"}},
        {"12345678901234567890123456789012.5", {"f8:1.23457e+31"}},
        {"-5", {"-", "i4:5"}},
        {"'it''s' ''", {"string:4:it's", "string:0:"}},
        {"a+b-c/d", {"name:a", "+", "name:b", "-", "name:c", "/", "name:d"}},
        {"average", {"name:average"}},
        {"items.amount", {"name:items", ".", "name:amount"}},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokens(c.text), c.tokens);
        // Right tokens are not enough: a case that also reports an error fails.
        EXPECT_EQ(codes_shown(), Codes{});
    }
}

struct TreeCase {
    const char *text;
    const char *tree;
};

TEST_F(FormulaLanguage, OperatorsGroupFromTheLeftUnaryMinusTightest)
{
    // Grouping changes results: 2 ** 3 ** 2 is (2 ** 3) ** 2 = 64, not 512, and -a ** 2 squares
    // -a, so a = 3 gives 9, not -9.
    const TreeCase cases[] = {
        // Constants take the field's datatype, here float.
        {"a + b * 2", "(+ a->31 (* b f8:2))"},
        {"(a + b) * 2", "(* (+ a b) f8:2)"},
        {"a - b - 1", "(- (- a b)->31 f8:1)"},
        {"a / b / 2", "(/ (/ a b) f8:2)"},
        {"2 ** 3 ** 2", "(** (** f8:2 f8:3) f8:2)"},
        {"-a ** 2", "(** (- a)->31 f8:2)"},
        {"- -a", "(- (- a))"},
        {"sum(items[*].amount)", "(sum items.amount)"},
        {"SUM( items [ * ] . amount ) + 1", "(+ (sum items.amount)->-31 f8:1)"},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form(c.text);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        EXPECT_EQ(tree_text(root_of(d_)), c.tree);
    }
}

struct ErrorCase {
    const char *text;
    Codes codes;
};

TEST_F(FormulaLanguage, WhatTheScannerAndParserRefuse)
{
    // These four are too long or too deeply nested to be accepted. They are named variables
    // because the cases keep only pointers into them.
    const std::string name33(33, 'n');
    const std::string long_string = "'" + std::string(256, 's') + "'";
    const std::string long_number = std::string(240, '1') + ".5";
    const std::string deep = std::string(200, '(') + "a" + std::string(200, ')');
    // Codes are compared in order: the specific error first, then E_FD1F4A, which ends every case.
    const ErrorCase cases[] = {
        {"average(items[*].amount)", {"E_FD20D2", "E_FD1F4A"}},
        {"a* *b", {"E_FD20D2", "E_FD1F4A"}},
        {"items[*].amount", {"E_FD20D2", "E_FD1F4A"}},
        {"sum(amount)", {"E_FD20D2", "E_FD1F4A"}},
        {"a +", {"E_FD20D2", "E_FD1F4A"}},
        {"a\t+ b", {"E_FD209E", "E_FD1F4A"}},
        {"a # b", {"E_FD209E", "E_FD1F4A"}},
        {"'a\tb'", {"E_FD209E", "E_FD1F4A"}},
        {"'open", {"E_FD2083", "E_FD1F4A"}},
        {long_string.c_str(), {"E_FD2083", "E_FD1F4A"}},
        {long_number.c_str(), {"E_FD2081", "E_FD1F4A"}},
        {"1e", {"E_FD2081", "E_FD1F4A"}},
        {name33.c_str(), {"E_FD2080", "E_FD1F4A"}},
        {deep.c_str(), {"E_FD20D2", "E_FD1F4A"}},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form(c.text);
        EXPECT_EQ(complete(frame), 0);
        EXPECT_EQ(codes_shown(), c.codes);
        // A refused formula must leave flvalchk null on the field's type.
        EXPECT_EQ(simple(d_)->fltype.flvalchk, nullptr);
    }
}

TEST_F(FormulaLanguage, AReportNamesTheFormTheFieldAndWhatItQuotes)
{
    FRAME *frame = form("a\t+ b");
    EXPECT_EQ(complete(frame), 0);
    const std::vector<std::string> texts = texts_shown();
    // Checked with ASSERT because texts[0] is read next.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Form `formulas', field 'd': the character '^I'"), std::string::npos)
        << texts[0];
    EXPECT_EQ(ZRFVdeflag, 1);
    // In a syntax-only parse the form is named as being checked.
    FDsetparse(1);
    frame = form("a #");
    EXPECT_EQ(complete(frame), 0);
    const std::vector<std::string> syntax = texts_shown();
    ASSERT_FALSE(syntax.empty());
    EXPECT_NE(syntax[0].find("Form `(syntax check)', field 'd'"), std::string::npos) << syntax[0];
}

}  // namespace
