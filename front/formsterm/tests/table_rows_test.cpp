// Moving through a table field's rows on the fake terminal: which cells
// and rows are validated when the cursor leaves them, the scroll codes past
// the last used row and above row 0, and the highlighted current row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::doubles;
using formstest::FieldSpec;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
const std::vector<FieldSpec> kThree{{"qty", DB_CHA_TYPE, 4, "c4", 4},
                                    {"item", DB_CHA_TYPE, 6, "c6", 6},
                                    {"note", DB_CHA_TYPE, 5, "c5", 5}};

class TableRows : public formstest::FormsShown {
protected:
    // A form of a simple field and a table field of four display rows with
    // `used` used rows; the table field is the running field.
    TABLEFLD *table_form(const std::vector<FieldSpec> &columns, int32_t used, int32_t flags = 0)
    {
        EXPECT_TRUE(start());
        form_ = formstest::new_form("rows", 20, 60);
        add_field(form_, kName, 0, 2, "Name");
        FIELD *entry = add_table(form_, "lines", 2, 2, 4, columns, flags);
        EXPECT_TRUE(formstest::complete(form_));
        EXPECT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
        FTfrm = form_;
        FTfldno = 1;
        TABLEFLD *table = entry->fld_var.fltblfld;
        table->tflastrow = used - 1;
        table->tfdowncode = -32;
        table->tfupcode = -33;
        table->tfstate = FD_TBL_IDLE;
        doubles().calls.clear();
        return table;
    }

    // The validations since the last look, as "column.row" words.
    static std::string validated()
    {
        std::ostringstream out;
        for (const std::string &call : doubles().calls) {
            std::istringstream words(call);
            std::string verb;
            int32_t fieldno = 0, table = 0, column = 0, row = 0;
            words >> verb >> fieldno >> table >> column >> row;
            if (verb == "validate")
                out << (out.tellp() > 0 ? " " : "") << column << "." << row;
        }
        doubles().calls.clear();
        return out.str();
    }

    // The attribute letters of a table row's first cell on the screen.
    std::string row_attributes(int32_t row)
    {
        std::istringstream lines(attributes());
        std::string line;
        // The rows are two screen lines apart from the table's first data line.
        const int32_t wanted = 2 + 3 + row * 2;
        for (int32_t at = 0; at <= wanted; ++at)
            std::getline(lines, line);
        line.resize(80, '.');
        return line.substr(3, 4);
    }

    FRAME *form_ = nullptr;
};

TEST_F(TableRows, RightFromTheLastCellOfTheLastUsedRowValidatesAndReturnsTheBottomCode)
{
    TABLEFLD *table = table_form(kThree, 2);
    table->tfcurrow = 1;
    table->tfcurcol = 2;
    EXPECT_EQ(FTrightcol(table, 1), -32);
    EXPECT_EQ(table->tfstate, FD_TBL_DOWN_PENDING);
    // The cell, the row it leaves, then every used row.
    EXPECT_EQ(validated(), "2.1 0.1 1.1 2.1 0.0 1.0 2.0 0.1 1.1 2.1");
    EXPECT_EQ(table->tfcurcol, 0);

    // Without a bottom code the cursor goes to the last display row.
    table->tfdowncode = 0;
    table->tfstate = FD_TBL_IDLE;
    table->tfcurrow = 1;
    table->tfcurcol = 2;
    EXPECT_EQ(FTrightcol(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 3);
    EXPECT_EQ(table->tfstate, FD_TBL_IDLE);
}

TEST_F(TableRows, RightInsideARowStepsOverColumnsThatCannotBeEntered)
{
    TABLEFLD *table = table_form(kThree, 3);
    table->tfflds[1]->flhdr.fldflags |= FD_COL_DISPLAY_ONLY;
    table->tfcurrow = 0;
    table->tfcurcol = 0;
    EXPECT_EQ(FTrightcol(table, 1), 0);
    EXPECT_EQ(table->tfcurcol, 2);
    EXPECT_EQ(table->tfcurrow, 0);
    EXPECT_EQ(validated(), "0.0");
}

TEST_F(TableRows, ARefusedRowKeepsTheCursorInItOnTheRefusedCell)
{
    TABLEFLD *table = table_form(kThree, 3);
    table->tfcurrow = 0;
    table->tfcurcol = 2;
    doubles().rule = [](int32_t, int32_t column, int32_t row) { return column == 1 && row == 0 ? 0 : 1; };
    EXPECT_EQ(FTrightcol(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 0);
    EXPECT_EQ(table->tfcurcol, 1);
    EXPECT_EQ(validated(), "2.0 0.0 1.0");
    EXPECT_EQ(FTdownrow(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 0);
}

TEST_F(TableRows, WithOneColumnClearRestMovesDownARow)
{
    TABLEFLD *table = table_form({{"qty", DB_CHA_TYPE, 4, "c4", 4}}, 4);
    table->tfcurrow = 1;
    table->tfcurcol = 0;
    EXPECT_EQ(FTrightcol(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 2);
    EXPECT_EQ(table->tfcurcol, 0);
}

TEST_F(TableRows, QueryByFormsAndReadModeValidateNoRow)
{
    TABLEFLD *table = table_form(kThree, 2);
    EXPECT_EQ(FTvzkval(1), 1);
    table->tfcurrow = 1;
    table->tfcurcol = 2;
    EXPECT_EQ(FTrightcol(table, 1), -32);
    EXPECT_EQ(validated(), "");
    EXPECT_EQ(FTvzkval(0), 0);
    table->tfcurrow = 1;
    table->tfcurcol = 2;
    FTrightcol(table, 1);
    EXPECT_NE(validated(), "");
    doubles().calls.clear();
    table->tfhdr.fldflags |= FD_TBL_READ;
    table->tfcurrow = 1;
    table->tfcurcol = 2;
    EXPECT_EQ(FTrightcol(table, 1), -32);
    EXPECT_EQ(validated(), "");
}

TEST_F(TableRows, DownAndUpMoveRowsAndReturnTheCodesAtTheEnds)
{
    TABLEFLD *table = table_form(kThree, 3);
    table->tfcurrow = 0;
    EXPECT_EQ(FTdownrow(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 1);
    EXPECT_EQ(validated(), "0.0 1.0 2.0");
    EXPECT_EQ(FTuprow(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 0);
    validated();
    // Up from row 0: the row, then every used row, then the top code.
    EXPECT_EQ(FTuprow(table, 1), -33);
    EXPECT_EQ(table->tfstate, FD_TBL_UP_PENDING);
    EXPECT_EQ(table->tfcurrow, 0);
    EXPECT_EQ(validated(), "0.0 1.0 2.0 0.0 1.0 2.0 0.1 1.1 2.1 0.2 1.2 2.2");
    // Down from the last used row: the bottom code.
    table->tfcurrow = 2;
    EXPECT_EQ(FTdownrow(table, 1), -32);
    EXPECT_EQ(table->tfstate, FD_TBL_DOWN_PENDING);
}

TEST_F(TableRows, TraversalsStopOnTheFirstInvalidRow)
{
    TABLEFLD *table = table_form(kThree, 3);
    doubles().rule = [](int32_t, int32_t, int32_t row) { return row == 1 ? 0 : 1; };
    table->tfcurrow = 2;
    EXPECT_EQ(FTtbltrv(table, FD_ROWS_USED), 0);
    EXPECT_EQ(table->tfcurrow, 1);
    doubles().rule = nullptr;
    table->tfcurrow = 2;
    EXPECT_EQ(FTwtrv(table, FD_ROWS_ALL), 1);
    EXPECT_EQ(table->tfcurrow, 2);
    validated();
    EXPECT_EQ(FTwtrv(table, FD_ROWS_FIRST), 1);
    EXPECT_EQ(validated(), "0.0 1.0 2.0");
}

TEST_F(TableRows, TheHighlightFollowsTheCurrentRow)
{
    TABLEFLD *table = table_form(kThree, 4, FD_TBL_HIGHLIGHT);
    table->tfcurrow = 2;
    FTscrtrk(form_, 1);
    EXPECT_EQ(row_attributes(2), "rrrr");
    table->tfcurrow = 3;
    FTscrtrk(form_, 1);
    EXPECT_EQ(row_attributes(2), "....");
    EXPECT_EQ(row_attributes(3), "rrrr");
    EXPECT_NE(formstest::cell_flags(form_->frfld[1], 3, 1) & FD_CELL_HIGHLIGHT, 0);
    EXPECT_EQ(formstest::cell_flags(form_->frfld[1], 2, 1) & FD_CELL_HIGHLIGHT, 0);
    // Leaving the table field ends the highlight.
    FTrcrtrk(form_, 1);
    EXPECT_EQ(row_attributes(3), "....");
}

TEST_F(TableRows, DerivedChangesOfSeveralRowsReachTheScreenOnce)
{
    TABLEFLD *table = table_form(kThree, 3);
    // Each validation of the first column changes what a derived field
    // shows; the screen is looked at before each one.
    DRVREL link{form_->frfld[0], -1, nullptr};
    DERIVE derive{nullptr, &link, nullptr, 0};
    table->tfflds[0]->flhdr.fldrv = &derive;
    std::vector<std::string> seen;
    int32_t changes = 0;
    doubles().rule = [&](int32_t, int32_t column, int32_t) {
        if (column == 0) {
            seen.push_back(text().substr(0, 80));
            std::string count = std::to_string(++changes);
            TDmvstrwadd(FTwin, 0, 40, count.data());
        }
        return 1;
    };
    table->tfcurrow = 2;
    table->tfcurcol = 2;
    EXPECT_EQ(FTrightcol(table, 1), -32);
    // The row left is validated with refreshes at once, the used rows
    // with one refresh, after them, that the scroll code drops.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].substr(40, 1), "1");
    EXPECT_EQ(seen[2], seen[1]);
    EXPECT_EQ(seen[3], seen[1]);
    TDrefresh(FTwin);
    EXPECT_EQ(text().substr(40, 1), "4");

    // Without a scroll code the pending refresh is done.
    table->tfdowncode = 0;
    table->tfcurrow = 2;
    table->tfcurcol = 2;
    seen.clear();
    EXPECT_EQ(FTrightcol(table, 1), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], seen[1]);
    EXPECT_EQ(text().substr(40, 1), "8");
}

TEST_F(TableRows, InQueryRangesRowsScrollThroughTheRangeBuffersWithoutValidation)
{
    TABLEFLD *table = table_form(kThree, 1);
    ASSERT_EQ(FTrnginit(form_), 0);
    FTrgtag(form_->frtag2);
    const RNGTBL *rows = FTgettg(form_, 1);
    table->tfcurrow = 3;
    table->tfcurcol = 2;
    // Right from the last cell of the last display row: the cell's range
    // text is checked, the display rows converted and the rows scroll one
    // slot.
    EXPECT_EQ(FTrightcol(table, 1), 0);
    EXPECT_EQ(table->tfcurrow, 3);
    EXPECT_EQ(table->tfcurcol, 0);
    EXPECT_EQ(rows->top_slot, 1);
    // Moving down checks the row's range texts together and scrolls again.
    EXPECT_EQ(FTdownrow(table, 1), 0);
    EXPECT_EQ(rows->top_slot, 2);
    // Up past the first row scrolls back to the first slot.
    EXPECT_EQ(FTuprow(table, 4), 0);
    EXPECT_EQ(table->tfcurrow, 0);
    EXPECT_EQ(rows->top_slot, 0);
    // No cell was validated.
    EXPECT_EQ(validated(), "");
    FTrngend(form_);
}

}  // namespace
