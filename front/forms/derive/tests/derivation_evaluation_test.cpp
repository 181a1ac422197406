// Evaluating derived fields: values computed from their sources by the
// compiled form or by the tree walk, the same either way; conversion into
// the field; arithmetic exceptions and refused values reported even while
// the program hides its errors; aggregates only while they may be
// computed; constants computed once; columns read from the current row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "embed_statements.h"
#include "support/fake_rows.h"
#include "fresh_process.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

class DerivationEvaluation : public LanguageTest {
protected:
    // Integers x, y, z and k, floats a, b and r (nullable), money m and a
    // table field items of price (float), qty (integer) and total (float).
    FRAME *form()
    {
        x_ = simple_field({"x", DB_INT_TYPE, 4, "i10", 10}, 0);
        y_ = simple_field({"y", DB_INT_TYPE, 4, "i10", 10}, 1);
        z_ = simple_field({"z", DB_INT_TYPE, 4, "i10", 10}, 2);
        k_ = simple_field({"k", DB_INT_TYPE, 4, "i10", 10}, 3);
        a_ = simple_field({"a", DB_FLT_TYPE, 8, "f10.2", 10}, 4);
        b_ = simple_field({"b", DB_FLT_TYPE, 8, "f10.2", 10}, 5);
        r_ = simple_field({"r", -DB_FLT_TYPE, 9, "-f12.4", 12}, 6);
        m_ = simple_field({"m", DB_MNY_TYPE, 8, "-f12.2", 12}, 7);
        items_ = table_field("items", 8, 2,
                             {{"price", DB_FLT_TYPE, 8, "f8.2", 8},
                              {"qty", DB_INT_TYPE, 4, "i4", 4},
                              {"total", DB_FLT_TYPE, 8, "f10.2", 10}});
        return frame_of("evaluation", {x_, y_, z_, k_, a_, b_, r_, m_, items_});
    }

    static int32_t derive(FRAME *frame, FIELD *entry)
    {
        return ZRFVedEvalDerive(frame, &simple(entry)->flhdr, &simple(entry)->fltype, data(entry));
    }

    FIELD *x_ = nullptr, *y_ = nullptr, *z_ = nullptr, *k_ = nullptr, *a_ = nullptr,
          *b_ = nullptr, *r_ = nullptr, *m_ = nullptr, *items_ = nullptr;
};

// An error function that keeps every error off the screen.
int32_t hide_everything(int32_t *) { return 0; }

TEST_F(DerivationEvaluation, DerivedFieldsComputeFromTheirSources)
{
    FRAME *frame = form();
    formula(x_, "y * 2");
    formula(z_, "x + 1");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    put_value(data(y_), "5");
    EXPECT_EQ(derive(frame, x_), 0);
    EXPECT_EQ(derive(frame, z_), 0);
    EXPECT_EQ(value_text(*data(x_)), "10");
    EXPECT_EQ(value_text(*data(z_)), "11");
    put_value(data(y_), "-4");
    EXPECT_EQ(derive(frame, x_), 0);
    EXPECT_EQ(derive(frame, z_), 0);
    EXPECT_EQ(value_text(*data(z_)), "-7");
    // Without a target the value is computed only.
    put_value(data(y_), "100");
    EXPECT_EQ(ZRFVedEvalDerive(frame, &simple(x_)->flhdr, &simple(x_)->fltype, nullptr), 0);
    EXPECT_EQ(value_text(*data(x_)), "-8");
    EXPECT_EQ(value_text(*root_of(x_)->result), "200");
}

TEST_F(DerivationEvaluation, TheCompiledFormAndTheTreeWalkGiveTheSameValues)
{
    struct Case {
        const char *text;
        const char *value;
    } cases[] = {
        {"a + b", "f8:4"},
        {"a - b * 2", "f8:1"},
        {"(a - b) * 2", "f8:4"},
        {"a / b", "f8:3"},
        {"-a ** 2", "f8:9"},
        {"2 ** 3 ** 2", "f8:64"},
        {"a ** y", "f8:9"},
        {"y * 1.5 + a", "f8:6"},
        {"-(a + y)", "f8:-5"},
        {"y / 2.5", "f8:0.80000000000000004"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FRAME *frame = form();
        formula(r_, c.text);
        ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        put_value(data(a_), "3");
        put_value(data(b_), "1");
        put_value(data(y_), "2");
        DRVNODE *root = const_cast<DRVNODE *>(root_of(r_));
        FLDHEAD *header = &simple(r_)->flhdr;
        DB_DATA_VALUE *walked = nullptr, *compiled = nullptr;
        ASSERT_EQ(ZRFVddeDoDeriveEval(frame, root, header, &walked), 0);
        const std::string walked_text = value_text(*walked);
        ASSERT_EQ(ZRFVfdeFastDrvEval(frame, root, header, &compiled), 0);
        EXPECT_EQ(value_text(*compiled), walked_text);
        EXPECT_EQ(walked_text, c.value);
        EXPECT_EQ(derive(frame, r_), 0);
        EXPECT_EQ(value_text(*data(r_)), c.value);
    }
}

TEST_F(DerivationEvaluation, AnArithmeticExceptionIsShownEvenWhileErrorsAreHidden)
{
    FRAME *frame = form();
    formula(r_, "a / b");
    formula(x_, "y / k");
    ASSERT_EQ(complete(frame), 1);
    put_value(data(a_), "1");
    put_value(data(b_), "0");
    ZRseterr(hide_everything);
    fake_embedrt::calls().clear();
    EXPECT_EQ(derive(frame, r_), 1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD20CB"});
    // The program's function is taken away for the report and put back.
    EXPECT_EQ(ZRseterr(nullptr), hide_everything);
    put_value(data(y_), "1");
    put_value(data(k_), "0");
    ZRseterr(hide_everything);
    EXPECT_EQ(derive(frame, x_), 1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD20CA"});
    ZRseterr(nullptr);
}

TEST_F(DerivationEvaluation, AValueTheFieldRefusesIsReported)
{
    FRAME *frame = form();
    formula(x_, "a * 2");
    ASSERT_EQ(complete(frame), 1);
    put_value(data(a_), "1e20");
    EXPECT_EQ(derive(frame, x_), 1);
    const std::vector<std::string> texts = texts_shown();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("E_FD20D3"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("'x'"), std::string::npos) << texts[0];
    put_value(data(a_), "2.5");
    EXPECT_EQ(derive(frame, x_), 0);
    EXPECT_EQ(value_text(*data(x_)), "5");
}

TEST_F(DerivationEvaluation, AggregatesAreComputedOnlyWhileTheDisplayAllowsThem)
{
    FRAME *frame = form();
    formula(r_, "sum(items[*].qty) * 2");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    // No display: no event record, no aggregate, no message.
    EXPECT_EQ(derive(frame, r_), 1);
    EventRecord events;
    events.deriving(false);
    EXPECT_EQ(derive(frame, r_), 1);
    EXPECT_EQ(codes_shown(), Codes{});
    // While they may be computed, the aggregate walks the data set.
    events.deriving(true);
    EXPECT_EQ(derive(frame, r_), 1);
    fake_rows::DataSet set;
    set.table = items_;
    set.shown_from = 100;
    for (const char *qty : {"1", "2", "4"})
        fake_rows::add_row(set, {"0", qty});
    fake_rows::install(set);
    EXPECT_EQ(derive(frame, r_), 0);
    EXPECT_EQ(value_text(*data(r_)), "f8:14");
    EXPECT_EQ(fake_rows::calls(), (std::vector<std::string>{"aggsetup(items, 1)"}));
}

TEST_F(DerivationEvaluation, AConstantDerivationIsEvaluatedAtMostOnce)
{
    FRAME *frame = form();
    formula(x_, "6 * 7");
    formula(z_, "x + 1");
    ASSERT_EQ(complete(frame), 1);
    EXPECT_EQ(derive(frame, z_), 0);
    EXPECT_EQ(value_text(*data(z_)), "43");
    // The value stands in the root: a changed root is converted, not
    // computed again.
    put_value(root_of(z_)->result, "1");
    EXPECT_EQ(derive(frame, z_), 0);
    EXPECT_EQ(value_text(*data(z_)), "1");
    EXPECT_EQ(derive(frame, x_), 0);
    EXPECT_EQ(value_text(*data(x_)), "42");
}

TEST_F(DerivationEvaluation, AColumnOperandReadsTheCurrentRowThroughTheCallBacks)
{
    FRAME *frame = form();
    TFCOLUMN *total = column(items_, 2);
    formula(total, "items.price * items.qty");
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    put_value(cell(items_, 0, 0)->fldata, "2.5");
    put_value(cell(items_, 0, 1)->fldata, "4");
    fake_rows::DataSet set;
    set.table = items_;
    fake_rows::add_row(set, {"2.5", "4"});
    fake_rows::add_row(set, {"1", "1"});
    fake_rows::add_row(set, {"3", "7"});
    fake_rows::install(set);
    DB_DATA_VALUE *cell_value = cell(items_, 0, 2)->fldata;
    EXPECT_EQ(ZRFVedEvalDerive(frame, &total->flhdr, &total->fltype, cell_value), 0);
    EXPECT_EQ(value_text(*cell_value), "f8:10");
    EXPECT_EQ(fake_rows::calls(), (std::vector<std::string>{"getdbv(items, 0)", "getdbv(items, 1)"}));
    // A row of the data set that is not displayed.
    fake_rows::set_derivation_row(-1, 2);
    DB_DATA_VALUE *row_value = &set.rows[2].values[2];
    EXPECT_EQ(ZRFVedEvalDerive(frame, &total->flhdr, &total->fltype, row_value), 0);
    EXPECT_EQ(value_text(*row_value), "f8:21");
    // The tree walk reads the same row.
    DB_DATA_VALUE *walked = nullptr;
    ASSERT_EQ(ZRFVddeDoDeriveEval(frame, const_cast<DRVNODE *>(root_of(&total->fltype)), &total->flhdr, &walked), 0);
    EXPECT_EQ(value_text(*walked), "f8:21");
    // Without the forms statements there is no row to read.
    fake_rows::remove();
    EXPECT_EQ(ZRFVedEvalDerive(frame, &total->flhdr, &total->fltype, cell_value), 1);
}

// ZR_SLOW_DRV is read at the first evaluation of the process: a formula
// with an aggregate shows which way it ran (the walk computes aggregates
// one value at a time, the compiled form through the aggregates' own
// compiled expressions, which are taken away here).
void evaluate_twice(const char *first, const char *then, int32_t expected)
{
    setenv("ZR_SLOW_DRV", first, 1);
    const FE_TAG tag = FEbegintag();
    FIELD *r = simple_field({"r", -DB_FLT_TYPE, 9, "-f12.4", 12}, 0);
    FIELD *items = table_field("items", 1, 2, {{"qty", DB_INT_TYPE, 4, "i4", 4}});
    formula(r, "sum(items[*].qty) * 2");
    FRAME *frame = frame_of("method", {r, items});
    ASSERT_EQ(FDcrfrm(&frame), 1);
    table(items)->tfflds[0]->flhdr.fldrv->agginfo->sumagg->excb = nullptr;
    fake_rows::DataSet set;
    set.table = items;
    set.shown_from = 100;
    fake_rows::add_row(set, {"3"});
    fake_rows::install(set);
    EventRecord events;
    events.deriving(true);
    EXPECT_EQ(ZRFVedEvalDerive(frame, &simple(r)->flhdr, &simple(r)->fltype, data(r)), expected);
    setenv("ZR_SLOW_DRV", then, 1);
    table(items)->tfflds[0]->flhdr.fldrv->agginfo->aggflags = 0;
    EXPECT_EQ(ZRFVedEvalDerive(frame, &simple(r)->flhdr, &simple(r)->fltype, data(r)), expected);
    fake_rows::remove();
    ZRFDevcb = nullptr;
    FEendtag();
    ZRUGtagFree(tag);
}

TEST(DerivationMethod, ASlowSettingAtTheFirstEvaluationWalksTreesForTheProcess)
{
    IN_FRESH_PROCESS([] { evaluate_twice("1", "", 0); });
}

TEST(DerivationMethod, AnEmptySettingAtTheFirstEvaluationRunsCompiledFormsForTheProcess)
{
    IN_FRESH_PROCESS([] { evaluate_twice("", "1", 1); });
}

}  // namespace
