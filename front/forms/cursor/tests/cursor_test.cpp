// The cursor in a form: row moves in a table field with the validation
// they imply and the codes that ask for scrolling, moves across columns,
// row shifts with their attribute rules, row and cell clearing, and the
// current field chosen at the start, by name and by command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_control.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;
using Codes = std::vector<std::string>;

// Tests of the table field calls share one frame builder and helpers that put text and flags
// straight into cells.
class Cursor : public LanguageTest {
protected:
    // A table field of 5 rows: a (integer), b (integer, display-only) and
    // c (integer), reset as the forms statements reset it.
    FRAME *form(int32_t b_flags = FD_COL_DISPLAY_ONLY)
    {
        items_ = table_field("items", 0, 5,
                             {{"a", DB_INT_TYPE, 4, "-i4", 4}, {"b", DB_INT_TYPE, 4, "-i4", 4},
                              {"c", DB_INT_TYPE, 4, "-i4", 4}});
        // By default b refuses the cursor, which gives the column moves something to step over.
        column(items_, 1)->flhdr.fldflags |= b_flags;
        FRAME *frame = frame_of("cursor", {items_});
        EXPECT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
        frcurfrm = frame;
        tf_ = table(items_);
        // Down is -32 and up is -33, with no third or fill code. The table field is left in the
        // just reset state.
        EXPECT_EQ(FDtblput(tf_, FD_TBL_UPDATE, -32, -33, 0, 0), 1);
        return frame;
    }

    // Imitates user input: the cell is waiting and not valid, so a validator has to look at the
    // text again.
    void type(int32_t row, int32_t c, const std::string &text)
    {
        show(cell(items_, row, c), text);
        cell_flags(items_, row, c) = (cell_flags(items_, row, c) | FD_WAITING) & ~FD_VALID;
    }

    // Puts the row number in all three columns of rows 0 to `last` and makes these the used rows.
    void fill_rows(int32_t last)
    {
        for (int32_t r = 0; r <= last; ++r)
            for (int32_t c = 0; c < 3; ++c)
                type(r, c, std::to_string(r));
        tf_->tflastrow = last;
    }

    FIELD *items_ = nullptr;
    TABLEFLD *tf_ = nullptr;
};

TEST_F(Cursor, RowNumbersAndTheResetState)
{
    FRAME *frame = form();
    EXPECT_EQ(FDchgtbrow(tf_, FD_ROW_LAST), 4);
    // Five rows are numbered 0 to 4, so 5 is the first number out of range.
    int32_t row = 5;
    EXPECT_EQ(FDtblOK(tf_, &row), 0);
    EXPECT_EQ(tf_->tfstate, FD_TBL_JUST_RESET);
    EXPECT_EQ(tf_->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_UPDATE);
    // With no fill code, a single call settles the table field.
    EXPECT_EQ(FDfixstate(frame, 0), 0);
    EXPECT_EQ(tf_->tfstate, FD_TBL_IDLE);
}

TEST_F(Cursor, MovingDownPastTheUsedRowsValidatesThemAndAsksToScroll)
{
    form();
    fill_rows(2);
    tf_->tfcurrow = 2;
    // Row 2 plus 1 is 3, past tflastrow, so all used rows are validated before the code comes
    // back.
    EXPECT_EQ(FDdownrow(tf_, 1), -32);
    EXPECT_EQ(tf_->tfstate, FD_TBL_DOWN_PENDING);
    // Rows 0 and 1 were never under the cursor, so their valid bits prove that the whole table was
    // walked.
    for (int32_t r = 0; r <= 2; ++r)
        EXPECT_NE(cell_flags(items_, r, 0) & FD_VALID, 0) << r;
    // A refused cell in row 1 keeps the cursor there.
    tf_->tfstate = FD_TBL_IDLE;
    // Row 2 itself passes, and the refusal comes from the walk over the used rows, which meets the
    // text that is no integer in row 1.
    tf_->tfcurrow = 2;
    type(1, 2, "x");
    EXPECT_EQ(FDdownrow(tf_, 1), 0);
    EXPECT_EQ(tf_->tfcurrow, 1);
    EXPECT_EQ(tf_->tfcurcol, 2);
    // One message, although two walks ran.
    EXPECT_EQ(codes_shown(), Codes{"E_FD21CB"});
}

TEST_F(Cursor, TheScrollStateIsSettledAfterMovingUpAndWhileFilling)
{
    FRAME *frame = form();
    fill_rows(1);
    tf_->tfcurrow = 0;
    // The cursor goes to -1, and the single FDfixstate below brings it to 0 and settles.
    EXPECT_EQ(FDuprow(tf_, 1), -33);
    EXPECT_EQ(tf_->tfstate, FD_TBL_UP_PENDING);
    EXPECT_EQ(FDfixstate(frame, 0), 0);
    EXPECT_EQ(tf_->tfcurrow, 0);
    EXPECT_EQ(tf_->tfstate, FD_TBL_IDLE);
    // A fill code is returned once per display row.
    FDtblput(tf_, FD_TBL_FILL, -32, -33, 0, -7);
    std::vector<int32_t> codes;
    // The reset state gives the code for row 0 and the filling state gives it for rows 1 to 4. The
    // sixth call reaches 5, settles and returns 0, which ends the loop.
    for (int32_t code = FDfixstate(frame, 0); code != 0; code = FDfixstate(frame, 0))
        codes.push_back(code);
    EXPECT_EQ(codes, std::vector<int32_t>(5, -7));
    EXPECT_EQ(tf_->tfcurrow, 0);
    EXPECT_EQ(tf_->tfstate, FD_TBL_IDLE);
    // The reset already set the last used row to 0, so there is nothing to drop, yet the result is
    // still 1.
    EXPECT_EQ(FDlastrow(tf_), 1);
    EXPECT_EQ(tf_->tflastrow, 0);
}

TEST_F(Cursor, MovingRightFromTheLastEnterableColumnGoesToTheNextRow)
{
    form();
    fill_rows(2);
    tf_->tfcurrow = 0;
    tf_->tfcurcol = 0;
    // Column 1 is refused and column 2 accepted, within the same row.
    EXPECT_EQ(FDrightcol(tf_, 1), 0);
    EXPECT_EQ(tf_->tfcurcol, 2);   // b cannot be entered
    // From column 2 the walk wraps to column 0 of row 1. That row is in use, so no scroll code is
    // returned.
    EXPECT_EQ(FDrightcol(tf_, 1), 0);
    EXPECT_EQ(tf_->tfcurrow, 1);
    EXPECT_EQ(tf_->tfcurcol, 0);
}

TEST_F(Cursor, ShiftedRowsTakeValuesAndSetOneWhileSetTwoStaysWithTheRow)
{
    form();
    // Each row gets its own text and colours, r + 1 in both sets, so every value seen later can be
    // traced to the row it came from.
    for (int32_t r = 0; r < 4; ++r) {
        type(r, 0, "r" + std::to_string(r));
        cell_flags(items_, r, 0) = FD_VALID | FD_CELL_SET1_COLOUR(r + 1) | FD_CELL_SET2_COLOUR(r + 1);
    }
    cell_flags(items_, 0, 0) |= FD_CELL_HIGHLIGHT;
    // Rows 0 to 2 are overwritten from rows 1 to 3, and row 3 is only read.
    FDcopyup(tf_, 0, 3);
    for (int32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(shown(cell(items_, r, 0)), "r" + std::to_string(r + 1));
        // The source row had colour r + 2 in set 1, while r + 1 in set 2 is the target's own.
        EXPECT_EQ(cell_flags(items_, r, 0) & FD_CELL_SET1, FD_CELL_SET1_COLOUR(r + 2));
        EXPECT_EQ(cell_flags(items_, r, 0) & FD_CELL_SET2, FD_CELL_SET2_COLOUR(r + 1));
        EXPECT_EQ(cell_flags(items_, r, 0) & FD_STATE_BITS, FD_VALID);
    }
    // Row 1 had no highlight, so finding it here shows that the bit was kept and not copied.
    EXPECT_NE(cell_flags(items_, 0, 0) & FD_CELL_HIGHLIGHT, 0);
    EXPECT_EQ(shown(cell(items_, 3, 0)), "r3");
}

TEST_F(Cursor, ClearingRowsAndCellsOfDerivedColumns)
{
    items_ = table_field("items", 0, 3, {{"a", DB_INT_TYPE, 4, "-i4", 4}, {"d", DB_INT_TYPE, 4, "-i4", 4}});
    // Makes d a derived column that depends on a.
    formula(column(items_, 1), "items.a + 1");
    FRAME *frame = frame_of("clearing", {items_});
    ASSERT_EQ(complete(frame), 1) << testing::PrintToString(codes_shown());
    frcurfrm = frame;
    tf_ = table(items_);
    // A planted text, so that any clearing of the derived cell shows.
    show(cell(items_, 0, 1), "9");
    // The refusal is seen in the message and the unchanged text, since the call still returns 1.
    EXPECT_EQ(FDclrcol(tf_, 0, "d"), 1);
    EXPECT_EQ(codes_shown(), Codes{"E_FD2267"});
    EXPECT_EQ(shown(cell(items_, 0, 1)), "9");
    // Clears a but passes over d, and the derivation that follows leaves the planted text as it
    // was.
    EXPECT_EQ(FDclrrow(tf_, 0), 1);
    EXPECT_EQ(shown(cell(items_, 0, 1)), "9");
    ZRFDndcNoDeriveClr();
    EXPECT_EQ(FDclrrow(tf_, 0), 1);
    EXPECT_EQ(shown(cell(items_, 0, 1)), "");
    // The text is planted again to show that the request was used up by the clear before.
    show(cell(items_, 0, 1), "9");
    EXPECT_EQ(FDclrrow(tf_, 0), 1);
    EXPECT_EQ(shown(cell(items_, 0, 1)), "9");
}

// Tests of how a frame picks its current field, on simple fields and on a table field.
class CurrentField : public LanguageTest {
protected:
    // Three integer fields numbered 0 to 2. The extra flags go to the first one only, so a test
    // can take it out of the cursor's path.
    FRAME *three(int32_t a_flags)
    {
        a_ = simple_field({"a", DB_INT_TYPE, 4, "-i4", 4}, 0);
        b_ = simple_field({"b", DB_INT_TYPE, 4, "-i4", 4}, 1);
        c_ = simple_field({"c", DB_INT_TYPE, 4, "-i4", 4}, 2);
        simple(a_)->flhdr.fldflags |= a_flags;
        FRAME *frame = frame_of("current", {a_, b_, c_});
        EXPECT_EQ(complete(frame), 1);
        return frame;
    }
    FIELD *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(CurrentField, NextFieldFromTheLastWrapsToTheFirstEnterable)
{
    FRAME *frame = three(FD_FLD_INVISIBLE);
    int32_t field = 2;
    // From the last field the move wraps to 0, finds it invisible and goes on to 1.
    EXPECT_EQ(FDmove(FRS_EV_NEXT_FIELD, frame, &field, 1), 0);
    EXPECT_EQ(field, 1);
    EXPECT_EQ(frame->frcurfld, 1);
    // Backwards from 1 it skips field 0 again and wraps to 2.
    EXPECT_EQ(FDmove(FRS_EV_PREV_FIELD, frame, &field, 1), 0);
    EXPECT_EQ(field, 2);
}

TEST_F(CurrentField, StartFindsNoFieldWhenTheOnlyOneIsInvisible)
{
    a_ = simple_field({"a", DB_INT_TYPE, 4, "-i4", 4}, 0);
    simple(a_)->flhdr.fldflags |= FD_FLD_INVISIBLE;
    FRAME *frame = frame_of("start", {a_});
    ASSERT_EQ(complete(frame), 1);
    // A number that fits no field of this frame, so the 0 checked below must have been set by
    // FDstart.
    frame->frcurfld = 5;
    int32_t field = 0;
    EXPECT_EQ(FDstart(frame, &field), -1);
    EXPECT_EQ(field, 0);
    EXPECT_EQ(frame->frcurfld, 0);
}

TEST_F(CurrentField, ATableOfDisplayOnlyColumnsTakesTheCursorOnItsFirstVisibleColumn)
{
    FIELD *items = table_field("items", 0, 2, {{"a", DB_INT_TYPE, 4, "-i4", 4}, {"b", DB_INT_TYPE, 4, "-i4", 4}});
    // Both columns are display-only, but this one is invisible too, which leaves column 1 as the
    // first visible one.
    column(items, 0)->flhdr.fldflags |= FD_FLD_INVISIBLE | FD_COL_DISPLAY_ONLY;
    column(items, 1)->flhdr.fldflags |= FD_COL_DISPLAY_ONLY;
    FRAME *frame = frame_of("shown", {items});
    ASSERT_EQ(complete(frame), 1);
    int32_t field = 0;
    EXPECT_EQ(FDstart(frame, &field), 0);
    EXPECT_EQ(table(items)->tfcurcol, 1);
}

TEST_F(CurrentField, NamesAreFoundExactlyAndCommandsInquiredByNumber)
{
    FRAME *frame = three(0);
    // The case of the letter matters: the capital finds nothing.
    EXPECT_EQ(FDgotofld(frame, "C"), 0);
    EXPECT_EQ(FDgotofld(frame, "c"), 1);
    EXPECT_EQ(frame->frcurfld, 2);
    EXPECT_STREQ(frame->frcurnm, "c");
    // Pairs of an event code and the number expected for it. The last pair is a code without a
    // command, which gives 0.
    const std::pair<int32_t, int32_t> commands[] = {{-40, 1}, {-52, 13}, {-38, 4}, {-53, 14}, {-99, 0}};
    for (const auto &[command, number] : commands) {
        FRS_EVCB event{};
        event.event = command;
        EXPECT_EQ(FDlastcmd(&event), number) << command;
    }
    EXPECT_EQ(FDsetscroll(-32), -32);
    // Reading the scroll code also clears it, so the second read gives 0.
    EXPECT_EQ(FDchkscroll(), -32);
    EXPECT_EQ(FDchkscroll(), 0);
}

TEST_F(CurrentField, APickedPositionTheGotoCheckRefusesLeavesTheCursor)
{
    FRAME *frame = three(FD_FLD_INVISIBLE);
    FRS_EVCB event{};
    event.event = FRS_EV_FIELD_PICK;
    // FDmove takes no event argument, so the picked position reaches it through this global.
    ZRFDevcb = &event;
    frame->frcurfld = 2;
    int32_t field = 2;
    event.field = 0;   // invisible
    EXPECT_EQ(ZRFDgcGotoChk(frame, &event), 0);
    // The result is 0 for a refused pick and for an accepted one below, so only the current field
    // tells them apart.
    EXPECT_EQ(FDmove(FRS_EV_FIELD_PICK, frame, &field, 1), 0);
    EXPECT_EQ(frame->frcurfld, 2);
    // The same event with a visible field, which shows that the refusal came from the field
    // picked.
    event.field = 1;
    EXPECT_EQ(FDmove(FRS_EV_FIELD_PICK, frame, &field, 1), 0);
    EXPECT_EQ(frame->frcurfld, 1);
}

}  // namespace
