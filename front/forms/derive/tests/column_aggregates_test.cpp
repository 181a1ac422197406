// Column aggregates over the fake data set: every kind of a column in one
// walk, by the aggregate calls and by the compiled expressions alike;
// cells that are not valid left out; the cache kept until invalidated, and
// invalidation following the column derivations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"
#include "support/fake_rows.h"

namespace {

using namespace forms_test;

class ColumnAggregates : public LanguageTest {
protected:
    // Simple fields of every kind over items.a, and column b = a * 2 with
    // its own sum.
    FRAME *form()
    {
        const char *kinds[] = {"count", "max", "min", "avg", "sum"};
        std::vector<FIELD *> fields;
        for (int32_t k = 0; k < 5; ++k) {
            FIELD *f = simple_field({kinds[k], -DB_FLT_TYPE, 9, "-f12.4", 12}, k);
            formula(f, (std::string(kinds[k]) + "(items[*].a)").c_str());
            fields.push_back(f);
        }
        sum_b_ = simple_field({"sumb", -DB_FLT_TYPE, 9, "-f12.4", 12}, 5);
        formula(sum_b_, "sum(items[*].b)");
        fields.push_back(sum_b_);
        items_ = table_field("items", 6, 2, {{"a", DB_INT_TYPE, 4, "i6", 6}, {"b", DB_INT_TYPE, 4, "i6", 6}});
        formula(column(items_, 1), "items.a * 2");
        fields.push_back(items_);
        fields_ = fields;
        FRAME *frame = frame_of("aggregates", fields);
        EXPECT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        set_.table = items_;
        set_.shown_from = 100;
        events_.deriving(true);
        return frame;
    }

    AGGINFO *info(int32_t c) { return column(items_, c)->flhdr.fldrv->agginfo; }
    DRVNODE *root(int32_t k) { return const_cast<DRVNODE *>(root_of(fields_[static_cast<std::size_t>(k)])); }

    // The one-value-at-a-time pass for field k, under SQL as the
    // evaluation of derived fields runs it.
    int32_t walk(FRAME *frame, int32_t k)
    {
        const int32_t language = ZRAFdsDmlSet(DB_SQL);
        const int32_t failed = ZRFVcaCalcAgg(frame, root(k), &simple(fields_[static_cast<std::size_t>(k)])->flhdr, info(0));
        ZRAFdsDmlSet(language);
        return failed;
    }

    // The results of the five kinds over a, in the kinds' order.
    std::vector<std::string> results()
    {
        AGGINFO *a = info(0);
        return {value_text(a->cntagg->result), value_text(a->maxagg->result), value_text(a->minagg->result),
                value_text(a->avgagg->result), value_text(a->sumagg->result)};
    }

    std::vector<FIELD *> fields_;
    FIELD *items_ = nullptr, *sum_b_ = nullptr;
    fake_rows::DataSet set_;
    EventRecord events_;
};

TEST_F(ColumnAggregates, BothMethodsComputeEveryKindInOneWalkLeavingOutInvalidCells)
{
    for (bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "compiled" : "walked");
        FRAME *frame = form();
        for (const char *a : {"1", "2", "4", "100"})
            fake_rows::add_row(set_, {a});
        set_.rows[3].flags[0] = 0;   // not validated
        fake_rows::install(set_);
        const int32_t failed = compiled ? ZRFVeaEvalAgg(frame, root(4)) : walk(frame, 4);
        ASSERT_EQ(failed, 0) << testing::PrintToString(codes_shown());
        EXPECT_EQ(results(), (std::vector<std::string>{"3", "4", "1", "f8:2.3333333333333335", "7"}));
        EXPECT_EQ(fake_rows::calls(), (std::vector<std::string>{"aggsetup(items, 0)"}));
        if (compiled) {
            EXPECT_NE(info(0)->aggflags & AGG_CURRENT, 0u);
            EXPECT_EQ(value_text(*root(4)->result), "7");
            // Current results are taken without another walk.
            EXPECT_EQ(ZRFVeaEvalAgg(frame, root(3)), 0);
            EXPECT_EQ(value_text(*root(3)->result), "f8:2.3333333333333335");
            EXPECT_EQ(fake_rows::calls(), std::vector<std::string>{});
        }
        fake_rows::remove();
        set_.rows.clear();
    }
}

TEST_F(ColumnAggregates, AnEmptyDataSetBeginsAndEndsEveryKindWithNoValue)
{
    for (bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "compiled" : "walked");
        FRAME *frame = form();
        fake_rows::install(set_);
        const int32_t failed = compiled ? ZRFVeaEvalAgg(frame, root(0)) : walk(frame, 0);
        ASSERT_EQ(failed, 0);
        EXPECT_EQ(results(), (std::vector<std::string>{"0", "null", "null", "null", "null"}));
        fake_rows::remove();
    }
}

TEST_F(ColumnAggregates, InvalidationFollowsTheColumnDerivations)
{
    form();
    struct Case {
        int32_t column;
        int32_t mode;
        bool a_current;
        bool b_current;
    } cases[] = {
        {0, 1, false, false},   // a's dependents: b
        {1, 2, false, false},   // b's sources: a
        {0, 3, false, true},    // a alone
        {1, 3, true, false},
        {0, 9, true, true},     // no such mode
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " mode " + std::to_string(c.mode));
        info(0)->aggflags = info(1)->aggflags = AGG_CURRENT;
        for (int twice = 0; twice < 2; ++twice) {
            ZRFViaInvalidateAgg(&column(items_, c.column)->flhdr, c.mode);
            EXPECT_EQ((info(0)->aggflags & AGG_CURRENT) != 0, c.a_current);
            EXPECT_EQ((info(1)->aggflags & AGG_CURRENT) != 0, c.b_current);
            EXPECT_EQ(column(items_, 0)->flhdr.fld2flags & FD_FLD2_GUARD, 0);
            EXPECT_EQ(column(items_, 1)->flhdr.fld2flags & FD_FLD2_GUARD, 0);
        }
    }
}

TEST_F(ColumnAggregates, NothingIsComputedWhileTheDisplayForbidsAggregatesOrTheWalkIsRefused)
{
    FRAME *frame = form();
    events_.deriving(false);
    EXPECT_EQ(ZRFVeaEvalAgg(frame, root(4)), 1);
    events_.deriving(true);
    // No forms statements: no walk.
    EXPECT_EQ(ZRFVeaEvalAgg(frame, root(4)), 1);
    EXPECT_EQ(ZRFVcaCalcAgg(frame, root(4), &simple(fields_[4])->flhdr, info(0)), 1);
    EXPECT_EQ(info(0)->aggflags & AGG_CURRENT, 0u);
}

}  // namespace
