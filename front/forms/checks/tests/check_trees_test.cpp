// Check trees: what is refused when a check is loaded, the coercions set
// up then, and the three-valued evaluation of a check against the
// current values of the form's fields and cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Builds a small form whose field x carries one check text, loads it and looks at the result. A
// test calls form, then complete, which has to succeed before there is a tree to evaluate, and
// only then stores values and calls truth or vl_evalfld. truth gives the three-valued result,
// while vl_evalfld gives the decision to accept or reject and reports the message. The tests of
// loading store no values and compare the tree's text, the field's flags or the errors instead.
class CheckTrees : public LanguageTest {
protected:
    // Nullable integers x, a, b and qty, and a table field tbl of one
    // integer column col; x carries the check.
    FRAME *form(const char *text, const char *message = nullptr)
    {
        const auto integer = [](const char *name, int32_t sequence) {
            // The negated type makes the field nullable, and its length of 5 is one more than the
            // 4 of the plain integer column in tbl.
            return simple_field({name, -DB_INT_TYPE, 5, "-i6", 6}, sequence);
        };
        x_ = integer("x", 0);
        a_ = integer("a", 1);
        b_ = integer("b", 2);
        qty_ = integer("qty", 3);
        y_ = integer("y", 4);
        // Two rows let a test give col a different value in row 0 and in row 1.
        tbl_ = table_field("tbl", 5, 2, {{"col", DB_INT_TYPE, 4, "i6", 6}});
        check(x_, text);
        if (message != nullptr)
            simple(x_)->fltype.flvalmsg = FEsalloc(message);
        return frame_of("trees", {x_, a_, b_, qty_, y_, tbl_});
    }

    // The truth value of x's check.
    int32_t truth()
    {
        int32_t value = -1;
        // The returned 1 says that the evaluation itself worked; the truth value comes back
        // separately through the pointer, so a false check still returns 1 here.
        EXPECT_EQ(vl_evtree(&value, static_cast<VL_NODE *>(simple(x_)->fltype.flvalchk)), 1);
        return value;
    }

    // Each call of form points these at new fields, so in a loop they belong to the form built
    // last.
    FIELD *x_ = nullptr, *a_ = nullptr, *b_ = nullptr, *qty_ = nullptr, *y_ = nullptr, *tbl_ = nullptr;
};

struct Values {
    const char *field;
    const char *value;   // null: the null value
};

struct EvaluationCase {
    const char *check;
    std::vector<Values> values;
    int32_t truth;
};

// Unknown combines as in SQL. With a null and b = 3, "a = 1 and b = 2" is unknown and false, which
// is false; with b = 2 it stays unknown. For "or" a true side decides instead: a null with b = 2
// gives true.
TEST_F(CheckTrees, ANullOperandMakesAComparisonUnknownAndOnlyFalseRejects)
{
    const EvaluationCase cases[] = {
        {"qty > 0", {{"qty", nullptr}}, VL_UNKNOWN},
        {"qty > 0", {{"qty", "5"}}, VL_TRUE},
        {"qty > 0", {{"qty", "0"}}, VL_FALSE},
        {"a = 1 and b = 2", {{"a", nullptr}, {"b", "3"}}, VL_FALSE},
        {"a = 1 and b = 2", {{"a", nullptr}, {"b", "2"}}, VL_UNKNOWN},
        {"a = 1 and b = 2", {{"a", "1"}, {"b", "2"}}, VL_TRUE},
        {"a = 1 or b = 2", {{"a", nullptr}, {"b", "2"}}, VL_TRUE},
        {"a = 1 or b = 2", {{"a", nullptr}, {"b", "3"}}, VL_UNKNOWN},
        {"a = 1 or b = 2", {{"a", "4"}, {"b", "3"}}, VL_FALSE},
        {"not (a = 1)", {{"a", nullptr}}, VL_UNKNOWN},
        {"not (a = 1)", {{"a", "2"}}, VL_TRUE},
        {"a is null", {{"a", nullptr}}, VL_TRUE},
        {"a is null", {{"a", "0"}}, VL_FALSE},
        {"a is not null", {{"a", nullptr}}, VL_FALSE},
        {"x in [1, 2.5]", {{"x", "1"}}, VL_TRUE},
        {"x in [1, 2.5]", {{"x", "2"}}, VL_FALSE},
        {"x in [1, 2.5]", {{"x", nullptr}}, VL_UNKNOWN},
        {"x > y", {{"x", "3"}, {"y", "2"}}, VL_TRUE},
        {"x > y", {{"x", "3"}, {"y", nullptr}}, VL_UNKNOWN},
    };
    for (const EvaluationCase &c : cases) {
        SCOPED_TRACE(c.check);
        FRAME *frame = form(c.check);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        for (const Values &v : c.values) {
            int32_t display_only = 0;
            // The value is looked up by name after loading, so a case can set whichever fields its
            // check reads.
            DB_DATA_VALUE *value = data(FDfndfld(frame, v.field, &display_only));
            if (v.value == nullptr)
                put_null(value);
            else
                put_value(value, v.value);
        }
        EXPECT_EQ(truth(), c.truth);
        // Unknown counts as accepted: qty null makes "qty > 0" unknown, yet vl_evalfld is expected
        // to return 1, and just the false cases return 0.
        EXPECT_EQ(vl_evalfld(&simple(x_)->fltype), c.truth == VL_FALSE ? 0 : 1);
    }
}

// Compares the printed tree, where a coercion shows up as a changed operand. In "x > y" both sides
// are nullable integers of the same type, so neither is coerced.
TEST_F(CheckTrees, ComparisonsAreTypedWhenTheCheckIsLoaded)
{
    struct Case {
        const char *check;
        const char *tree;
    } cases[] = {
        // "=" of an integer and a decimal takes two decimals: x is coerced
        // for the decimal element, which already has the type "=" takes.
        {"x in [1, 2.5]", "(in x [1, dec(2,1):2.5 (operand as -10)])"},
        {"x = 1.5", "(= x->-10 dec(2,1):1.5)"},
        {"x > y", "(> x y)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.check);
        FRAME *frame = form(c.check);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        EXPECT_EQ(tree_text(x_), c.tree);
    }
}

// The check sits on x but compares y with a column, and the same loaded tree is evaluated twice.
// With y at 8 and the cells at 7 and 8, moving tfcurrow from 0 to 1 turns 8 = 7 into 8 = 8, so the
// row must be looked up at each evaluation.
TEST_F(CheckTrees, AColumnOperandReadsTheCellOfTheCurrentRow)
{
    FRAME *frame = form("y = tbl.col");
    ASSERT_EQ(complete(frame), 1);
    put_value(cell(tbl_, 0, 0)->fldata, "7");
    put_value(cell(tbl_, 1, 0)->fldata, "8");
    put_value(data(y_), "8");
    table(tbl_)->tfcurrow = 0;
    EXPECT_EQ(truth(), VL_FALSE);
    table(tbl_)->tfcurrow = 1;
    EXPECT_EQ(truth(), VL_TRUE);
}

// A column compared with x is refused in either order, although "y = tbl.col" loads in other tests
// with a y of the same type, so the refusal depends on x being the field that carries the check.
TEST_F(CheckTrees, WhatIsRefusedWhenACheckIsLoaded)
{
    struct Case {
        const char *check;
        const char *message;   // the message in the parse error's text
    } cases[] = {
        {"5 = 6", "E_VL000F"},
        {"x = tbl.col", "E_VL001F"},
        {"tbl.col = x", "E_VL001F"},
        {"x like 'a%'", "E_VL000C"},
        {"x = \"text\"", "E_VL000C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.check);
        FRAME *frame = form(c.check);
        EXPECT_EQ(complete(frame), 0);
        const std::vector<std::string> texts = texts_shown();
        // An assertion and not an expectation, because the next lines index both texts.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find(c.message), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("E_FD1F49"), std::string::npos) << texts[1];
    }
    struct Named {
        const char *check;
        Codes codes;
    } named[] = {
        {"qty.col = 1", {"E_VL001A", "E_FD1F49"}},
        {"tbl.nosuch = 1", {"E_VL001B", "E_FD1F49"}},
    };
    // These cases compare the whole list of codes, so an additional error or a changed order fails
    // as well: the specific error comes first, then E_FD1F49.
    for (const Named &c : named) {
        SCOPED_TRACE(c.check);
        FRAME *frame = form(c.check);
        EXPECT_EQ(complete(frame), 0);
        EXPECT_EQ(codes_shown(), c.codes);
    }
}

// A check that reads only its own field leaves the flag off, as "x > 0" does. Once another field
// or a column takes part, x can become wrong without being edited itself, so the flag is set on x.
TEST_F(CheckTrees, ACheckNamingAnotherFieldOrColumnIsValidatedAlways)
{
    struct Case {
        const char *check;
        bool always;
    } cases[] = {
        {"x > 0", false}, {"x > y", true}, {"y = tbl.col", true}, {"x in [1, 2]", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.check);
        FRAME *frame = form(c.check);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        const bool always = (simple(x_)->flhdr.fldflags & FD_FLD_ALWAYS_VALIDATE) != 0;
        EXPECT_EQ(always, c.always);
    }
}

TEST_F(CheckTrees, ARejectedValueReportsTheFieldsOwnMessage)
{
    FRAME *frame = form("x > 0", "Give a positive number.");
    ASSERT_EQ(complete(frame), 1);
    put_value(data(x_), "0");
    EXPECT_EQ(vl_evalfld(&simple(x_)->fltype), 0);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("Give a positive number."), std::string::npos) << errors_shown[0];
    // Each expected list holds just the codes of the evaluation before it, so they are read after
    // every evaluation and not gathered at the end.
    EXPECT_EQ(codes_shown(), Codes{"E_FD2199"});
    simple(x_)->fltype.flvalmsg = FEsalloc("");
    EXPECT_EQ(vl_evalfld(&simple(x_)->fltype), 0);
    EXPECT_EQ(codes_shown(), Codes{"E_FD2198"});
    put_value(data(x_), "1");
    EXPECT_EQ(vl_evalfld(&simple(x_)->fltype), 1);
    EXPECT_EQ(codes_shown(), Codes{});
    // A field without a check passes.
    EXPECT_EQ(vl_evalfld(&simple(y_)->fltype), 1);
}

}  // namespace
