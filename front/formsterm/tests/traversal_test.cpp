// Traversal between fields on the fake terminal: the next and previous
// field in form order, across a table field's columns and rows, the arrow
// keys to the field above or below, entry activations, and the checks of
// a goto and of fields that are browsed.
#include <gtest/gtest.h>

#include <vector>

#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::FieldSpec;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
const FieldSpec kCity{"city", DB_CHA_TYPE, 8, "c8", 8};
const FieldSpec kZip{"zip", DB_CHA_TYPE, 5, "c5", 5};
const std::vector<FieldSpec> kThree{{"qty", DB_CHA_TYPE, 4, "c4", 4},
                                    {"item", DB_CHA_TYPE, 6, "c6", 6},
                                    {"note", DB_CHA_TYPE, 5, "c5", 5}};

class Traversal : public formstest::FormsShown {
protected:
    // name (0), a table field of four rows (1) and city (2) below it.
    void order_form(int32_t table_flags = 0)
    {
        ASSERT_TRUE(start());
        form_ = formstest::new_form("order", 20, 60);
        add_field(form_, kName, 0, 2, "Name");
        table_ = add_table(form_, "lines", 2, 2, 4, kThree, table_flags)->fld_var.fltblfld;
        add_field(form_, kCity, 14, 2, "City");
        show();
        table_->tflastrow = 3;
        table_->tfdowncode = -32;
    }

    void show()
    {
        ASSERT_TRUE(formstest::complete(form_));
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
        FTfrm = form_;
    }

    // Runs a command from field `from`, the cursor in its window.
    int32_t move(int32_t command, int32_t from, int32_t n = 1)
    {
        fieldno_ = from;
        window_ = FTfindwin(form_->frfld[from], FTwin, ZRFTdatwin);
        return FTmove(command, form_, &fieldno_, &window_, n, &event_);
    }

    FRAME *form_ = nullptr;
    TABLEFLD *table_ = nullptr;
    int32_t fieldno_ = 0;
    TDWINDOW *window_ = nullptr;
    FRS_EVCB event_{};
};

TEST_F(Traversal, NextFieldFromTheLastColumnLeavesTheTableAtItsFirstCell)
{
    order_form();
    table_->tfcurrow = 2;
    table_->tfcurcol = 2;
    EXPECT_EQ(move(-29, 1), 0);
    EXPECT_EQ(fieldno_, 2);
    EXPECT_EQ(form_->frcurfld, 2);
    EXPECT_EQ(table_->tfcurrow, 0);
    EXPECT_EQ(table_->tfcurcol, 0);
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(window_->begin_row, 14);

    // Inside the table field the cursor goes column by column; previous
    // field goes back to its first enterable column.
    table_->tfcurcol = 0;
    EXPECT_EQ(move(-29, 1), 0);
    EXPECT_EQ(table_->tfcurcol, 1);
    EXPECT_EQ(move(-30, 2), 0);
    EXPECT_EQ(fieldno_, 1);
    EXPECT_EQ(table_->tfcurcol, 0);
    // A count moves the start of the field search, wrapping.
    EXPECT_EQ(move(-29, 2, 2), 0);
    EXPECT_EQ(fieldno_, 1);
}

TEST_F(Traversal, NextItemInTheLastColumnGoesOnToTheNextRow)
{
    order_form();
    table_->tfcurrow = 0;
    table_->tfcurcol = 2;
    EXPECT_EQ(move(-51, 1), 0);
    EXPECT_EQ(fieldno_, 1);
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(table_->tfcurcol, 0);
}

TEST_F(Traversal, NewRowInAReadModeTableFieldGoesDownAtColumnZero)
{
    order_form(FD_TBL_READ);
    table_->tfcurrow = 0;
    table_->tfcurcol = 2;
    EXPECT_EQ(move(-41, 1), -39);   // a read-mode table field is browsed
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(table_->tfcurcol, 0);
}

TEST_F(Traversal, WhenNothingElseIsEnterableNextFieldLandsOnTheNextFieldAnyway)
{
    ASSERT_TRUE(start());
    form_ = formstest::new_form("shown", 10, 40);
    add_field(form_, kName, 0, 2, "Name");
    add_field(form_, kCity, 2, 2, "City");
    for (int32_t i = 0; i < 2; ++i)
        form_->frfld[i]->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DISPLAY_ONLY;
    show();
    EXPECT_EQ(move(-29, 0), -39);
    EXPECT_EQ(fieldno_, 1);
    EXPECT_EQ(form_->frcurfld, 1);
}

TEST_F(Traversal, ArrowDownFromALastLineGoesToTheNearestFieldBelowWithTheOption)
{
    ASSERT_TRUE(start());
    form_ = formstest::new_form("address", 10, 70);
    add_field(form_, kName, 1, 2, "Name");
    add_field(form_, kCity, 4, 40, "City");
    add_field(form_, kZip, 4, 20, "Zip");
    show();
    // Without the option the cursor stays in the field.
    EXPECT_EQ(move(-5, 0), 0);
    EXPECT_EQ(fieldno_, 0);
    ZRFTglcb->options |= FRS_GL_ARROWS_LEAVE;
    EXPECT_EQ(move(-5, 0), 0);
    EXPECT_EQ(fieldno_, 2);
    EXPECT_EQ(move(-4, 2), 0);
    EXPECT_EQ(fieldno_, 0);
    // Nothing below the last line: the cursor stays.
    EXPECT_EQ(move(-5, 1), 0);
    EXPECT_EQ(fieldno_, 1);
}

TEST_F(Traversal, EnteringAnotherCellReportsTheEntryActivation)
{
    order_form();
    table_->tfflds[1]->flhdr.flentact = 7;
    table_->tfcurrow = 0;
    table_->tfcurcol = 0;
    EXPECT_EQ(move(-29, 1), 7);
    EXPECT_EQ(event_.entry_activation, 1);
    EXPECT_EQ(table_->tfcurcol, 1);
    // A locator pick on the same cell enters nothing new.
    event_ = {};
    event_.field = 1;
    event_.column = 1;
    event_.row = 0;
    EXPECT_EQ(move(-53, 1), 0);
    EXPECT_EQ(event_.entry_activation, 0);
    ZRFTavcb->av_switch[FRS_AV_ACTIVATE_BEFORE] = 0;
    table_->tfcurcol = 0;
    EXPECT_EQ(move(-29, 1), 0);
}

TEST_F(Traversal, AScrollCodeRecordsThePositionLeft)
{
    order_form();
    table_->tflastrow = 1;
    table_->tfcurrow = 1;
    table_->tfcurcol = 1;
    EXPECT_EQ(move(-5, 1), -32);
    EXPECT_EQ(table_->tfcurrow, 2);
    const auto *extension = static_cast<FRRES2 *>(form_->frres2);
    EXPECT_EQ(extension->entry_row, 1);
    EXPECT_EQ(extension->entry_column, 1);
    EXPECT_EQ(extension->keep_entry, 1);
}

TEST_F(Traversal, GotoChecksAndBrowsedFields)
{
    order_form();
    table_->tflastrow = 1;
    table_->tfflds[2]->flhdr.fldflags |= FD_COL_DISPLAY_ONLY;
    struct Case {
        int32_t field, column, row, allowed;
    };
    const Case cases[] = {
        {0, 0, 0, 1},   // a simple field
        {1, 1, 1, 1},   // a used row, an enterable column
        {1, 1, 2, 0},   // past the last used row
        {1, 2, 0, 0},   // a display-only column
        {5, 0, 0, 0},   // no such field
    };
    for (const Case &c : cases) {
        FRS_EVCB event{};
        event.field = c.field;
        event.column = c.column;
        event.row = c.row;
        EXPECT_EQ(ZRFTxgcGotoChk(form_, &event), c.allowed) << c.field << " " << c.column << " " << c.row;
    }
    table_->tfcurcol = 2;
    EXPECT_EQ(FTforcebrowse(form_, 1), 1);
    table_->tfcurcol = 0;
    EXPECT_EQ(FTforcebrowse(form_, 1), 0);
    EXPECT_EQ(FTforcebrowse(form_, 0), 0);
    form_->frfld[0]->fld_var.flregfld->flhdr.fld2flags |= FD_FLD2_DISPLAY_ONLY;
    EXPECT_EQ(FTforcebrowse(form_, 0), 1);
}

}  // namespace
