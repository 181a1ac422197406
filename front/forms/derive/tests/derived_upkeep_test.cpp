// Keeping derived fields current: a validated source pushes its change
// through every dependent in order; an invalid source invalidates and
// clears them without evaluating their formulas; an aggregate user is
// re-derived after a change to a cell; an unchanged derived field is not
// computed again; a data-set row that is not displayed is validated
// through display row 0; query mode leaves the aggregate batch for later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_fixture.h"
#include "support/fake_rows.h"

namespace {

using namespace forms_test;

class DerivedUpkeep : public LanguageTest {
protected:
    // y, x = y * 2, z = x + 1, s = sum(items[*].amount) and items of
    // amount (integer).
    FRAME *form()
    {
        y_ = simple_field({"y", DB_INT_TYPE, 4, "i6", 6}, 0);
        x_ = simple_field({"x", DB_INT_TYPE, 4, "-i6", 6}, 1);
        z_ = simple_field({"z", DB_INT_TYPE, 4, "-i6", 6}, 2);
        s_ = simple_field({"s", -DB_INT_TYPE, 5, "-i6", 6}, 3);
        items_ = table_field("items", 4, 3, {{"amount", DB_INT_TYPE, 4, "i6", 6}});
        formula(x_, "y * 2");
        formula(z_, "x + 1");
        formula(s_, "sum(items[*].amount)");
        FRAME *frame = frame_of("upkeep", {y_, x_, z_, s_, items_});
        extension_ = {};
        frame->frres2 = &extension_;
        EXPECT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        return frame;
    }

    // Types `text` into y as the user would.
    void type_into_y(const char *text)
    {
        show(&simple(y_)->flval, text);
        simple(y_)->flhdr.fldflags = (simple(y_)->flhdr.fldflags | FD_WAITING) & ~FD_VALID;
    }

    static bool valid(FIELD *entry) { return (simple(entry)->flhdr.fldflags & FD_VALID) != 0; }

    FIELD *y_ = nullptr, *x_ = nullptr, *z_ = nullptr, *s_ = nullptr, *items_ = nullptr;
    FRRES2 extension_{};
    EventRecord events_;
};

TEST_F(DerivedUpkeep, AValidatedSourcePushesItsChangeThroughEveryDependent)
{
    FRAME *frame = form();
    type_into_y("5");
    ASSERT_EQ(ZRFDvfValidateFld(frame, 0, 1, 0, -1, 0, 1), 1);
    EXPECT_EQ(ZRFDsdvSetDeriveVal(frame, y_, -1), 0);
    EXPECT_EQ(shown(&simple(x_)->flval), "10");
    EXPECT_EQ(shown(&simple(z_)->flval), "11");
    EXPECT_TRUE(valid(x_) && valid(z_));
    EXPECT_EQ(simple(y_)->flhdr.fld2flags & FD_FLD2_GUARD, 0);
    // Nothing changed since: pulling x answers unchanged.
    put_value(data(y_), "7");
    EXPECT_EQ(ZRFDgdvGetDeriveVal(frame, x_, -1), 2);
    EXPECT_EQ(value_text(*data(x_)), "10");
}

TEST_F(DerivedUpkeep, AnUnconvertibleSourceClearsItsDependentsWithoutEvaluatingThem)
{
    FRAME *frame = form();
    type_into_y("5");
    ASSERT_EQ(FDgetdata(frame, 0, 1, 0, 0, 0), 1);
    ASSERT_EQ(shown(&simple(z_)->flval), "11");
    type_into_y("abc");
    EXPECT_EQ(FDgetdata(frame, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD21CB"});
    EXPECT_EQ(value_text(*data(y_)), "5");
    for (FIELD *dependent : {x_, z_}) {
        EXPECT_EQ(shown(&simple(dependent)->flval), "");
        EXPECT_FALSE(valid(dependent));
        EXPECT_NE(simple(dependent)->flhdr.fldflags & FD_WAITING, 0);
    }
    // Their values were not computed again.
    EXPECT_EQ(value_text(*data(x_)), "10");
    EXPECT_EQ(value_text(*data(z_)), "11");
}

TEST_F(DerivedUpkeep, AnAggregateUserIsDerivedAgainAfterACellChangesEvenAnInvalidOne)
{
    FRAME *frame = form();
    fake_rows::DataSet set;
    set.table = items_;
    set.shown_from = 100;
    for (const char *amount : {"1", "2", "4"})
        fake_rows::add_row(set, {amount});
    fake_rows::install(set);
    events_.deriving(true);
    // The second row's cell becomes invalid; its column's caller
    // invalidates the aggregates first.
    set.rows[1].flags[0] = 0;
    fake_rows::set_derivation_row(-1, 1);
    ZRFViaInvalidateAgg(&column(items_, 0)->flhdr, 1);
    EXPECT_EQ(ZRFDsdvSetDeriveVal(frame, items_, 0), 0);
    EXPECT_EQ(value_text(*data(s_)), "5");
    EXPECT_EQ(shown(&simple(s_)->flval), "5");
    EXPECT_TRUE(valid(s_));
    fake_rows::remove();
}

TEST_F(DerivedUpkeep, ARowOfTheDataSetIsValidatedThroughDisplayRowZeroLeavingItAsShown)
{
    FRAME *frame = form();
    fake_rows::DataSet set;
    set.table = items_;
    set.shown_from = 100;
    fake_rows::add_row(set, {"9"});
    set.rows[0].flags[0] = 0;
    fake_rows::install(set);
    fake_rows::set_derivation_row(-1, 0);
    show(cell(items_, 0, 0), "3");
    cell_flags(items_, 0, 0) = FD_VALID | FD_CELL_SET2_REVERSE;
    DB_DATA_VALUE *row0 = cell(items_, 0, 0)->fldata;
    EXPECT_EQ(ZRFDvsfValidateSrcFld(frame, items_, 0), 1);
    EXPECT_EQ(set.rows[0].flags[0] & FD_STATE_BITS, FD_VALID);
    EXPECT_EQ(cell_flags(items_, 0, 0), FD_VALID | FD_CELL_SET2_REVERSE);
    EXPECT_EQ(cell(items_, 0, 0)->fldata, row0);
    EXPECT_EQ(shown(cell(items_, 0, 0)), "3");
    fake_rows::remove();
}

TEST_F(DerivedUpkeep, TheAggregateBatchWaitsWhileTheFormIsInQueryMode)
{
    FRAME *frame = form();
    TABLEFLD *tf = table(items_);
    ASSERT_NE(tf->tfhdr.fld2flags & FD_FLD2_FEEDS_AGGREGATE, 0);
    ZRFDiaaInvalidAllAggs(frame, tf);
    EXPECT_NE(frame->frmflags & FD_FRM_AGGREGATES, 0);
    extension_.mode = 5;
    ZRFDpadProcessAggDeps(frame);
    EXPECT_NE(frame->frmflags & FD_FRM_AGGREGATES, 0);
    EXPECT_EQ(shown(&simple(s_)->flval), "");
    // Out of query mode the batch derives s and clears the flag.
    extension_.mode = 0;
    fake_rows::DataSet set;
    set.table = items_;
    set.shown_from = 100;
    fake_rows::add_row(set, {"6"});
    fake_rows::install(set);
    events_.deriving(true);
    ZRFDpadProcessAggDeps(frame);
    EXPECT_EQ(frame->frmflags & FD_FRM_AGGREGATES, 0);
    EXPECT_EQ(shown(&simple(s_)->flval), "6");
    fake_rows::remove();
}

TEST_F(DerivedUpkeep, TheBatchHidesTheFormLayersMessagesButShowsTheFormulas)
{
    // t reads y, whose text is refused (a hidden message); w divides by a
    // count of no rows (the formula's own message, shown).
    y_ = simple_field({"y", DB_INT_TYPE, 4, "-i6", 6}, 0);
    FIELD *t = simple_field({"t", -DB_INT_TYPE, 5, "-i6", 6}, 1);
    FIELD *w = simple_field({"w", -DB_INT_TYPE, 5, "-i6", 6}, 2);
    items_ = table_field("items", 3, 2, {{"amount", DB_INT_TYPE, 4, "i6", 6}});
    formula(t, "sum(items[*].amount) + y");
    formula(w, "10 / count(items[*].amount)");
    FRAME *frame = frame_of("batch", {y_, t, w, items_});
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    fake_rows::DataSet set;
    set.table = items_;
    fake_rows::install(set);
    events_.deriving(true);
    type_into_y("abc");
    frame->frmflags |= FD_FRM_AGGREGATES;
    ZRFDpadProcessAggDeps(frame);
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD20CA"});
    EXPECT_FALSE(valid(t) || valid(w));
    EXPECT_EQ(frame->frmflags & FD_FRM_AGGREGATES, 0);
    // The program's own error function is back: messages show again.
    ZRFDerror(E_FD21CA_MANDATORY, 1, "y");
    EXPECT_EQ(codes_shown(), std::vector<std::string>{"E_FD21CA"});
    fake_rows::remove();
}

}  // namespace
