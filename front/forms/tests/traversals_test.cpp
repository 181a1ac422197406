// Walking fields, rows and cells: which rows each row kind visits, where a
// failing walk leaves the cursor, what a complete walk puts back, and the
// fatal end of a walk over a table field that no frame holds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "forms_fixture.h"

namespace {

using namespace forms_test;

// Each visit of the field-level callback: frame, index, mode, table flag,
// column, row; the callback refuses the cell named by `refuse_*`.
struct Visit {
    FRAME *frame;
    int32_t index, mode, table, column, row;
    bool operator==(const Visit &) const = default;
};
// The call-backs take no context argument, so what they see and refuse is kept in globals that
// SetUp resets.
std::vector<Visit> visits;
int32_t refuse_column = -1, refuse_row = -1;

int32_t note_visit(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                   int32_t row)
{
    // Noted before the refusal is decided, so a refused cell is the last entry in visits.
    visits.push_back({frame, index, mode, table, column, row});
    // Column and row must both match; setting either one to -1 turns refusal off.
    return column == refuse_column && row == refuse_row ? 0 : 1;
}

std::vector<int32_t> rows_visited()
{
    std::vector<int32_t> rows;
    // Counting column 0 alone lists each visited row once, and keeps the order of the walk.
    for (const Visit &visit : visits)
        if (visit.column == 0)
            rows.push_back(visit.row);
    return rows;
}

// The cells a structure-level walk visits, as (column name, value part).
std::vector<std::pair<std::string, FLDVALUE *>> parts_seen;

int32_t note_parts(FLDHEAD *header, FLDTYPEINFO *, FLDVALUE *value)
{
    parts_seen.emplace_back(header->fldname, value);
    // Accepts the first two parts and refuses the third, so a walk of three or more cells fails on
    // its third.
    return parts_seen.size() < 3 ? 1 : 0;
}

// Each test gets a form with a simple field as entry 0 and, as entry 1, a grid of five rows and
// four integer columns named a to d.
class Traversals : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        visits.clear();
        parts_seen.clear();
        refuse_column = refuse_row = -1;
        std::vector<FieldSpec> columns;
        for (const char *name : {"a", "b", "c", "d"})
            columns.push_back({name, DB_INT_TYPE, 4, "i4", 4});
        grid_ = table_field("grid", 1, 5, columns);
        note_ = simple_field({"note", DB_CHA_TYPE, 10, "c10", 10}, 0);
        frame_ = frame_of("walks", {note_, grid_});
        ASSERT_EQ(FDcrfrm(&frame_), 1);
        frcurfrm = frame_;
        // tflastrow is an index, so 4 means that the five display rows are in use.
        table(grid_)->tflastrow = 4;
    }

    FRAME *frame_ = nullptr;
    FIELD *note_ = nullptr, *grid_ = nullptr;
};

TEST_F(Traversals, AFailingTableWalkLeavesTheCursorOnTheFailingCell)
{
    TABLEFLD *tf = table(grid_);
    tf->tfcurrow = 1;
    tf->tfcurcol = 0;
    refuse_column = 2;
    refuse_row = 3;
    EXPECT_EQ(FDtbltrv(tf, note_visit, FD_ROWS_USED), 0);
    EXPECT_EQ(tf->tfcurrow, 3);
    EXPECT_EQ(tf->tfcurcol, 2);
    // Rows 0 to 2 give four visits each and row 3 gives columns 0, 1 and 2: 15 in total, the
    // refused cell included.
    EXPECT_EQ(visits.size(), 3u * 4u + 3u);
    // The callback is told the frame and the table's index 1 although the walk was given only the
    // table field.
    EXPECT_EQ(visits.back(), (Visit{frame_, 1, 1, 1, 2, 3}));

    // A complete walk puts the current row and column back.
    visits.clear();
    // No row has number -1, so nothing is refused and the walk covers 5 times 4 cells.
    refuse_row = -1;
    tf->tfcurrow = 1;
    tf->tfcurcol = 3;
    EXPECT_EQ(FDtbltrv(tf, note_visit, FD_ROWS_USED), 1);
    EXPECT_EQ(tf->tfcurrow, 1);
    EXPECT_EQ(tf->tfcurcol, 3);
    EXPECT_EQ(visits.size(), 5u * 4u);
}

TEST_F(Traversals, RowKindsChooseTheRowsVisited)
{
    struct Case {
        int32_t kind;
        int32_t last_used;
        std::vector<int32_t> rows;
    };
    // A last used row of 9 is cut off at the table's end, giving rows 0 to 4, and the unknown kind
    // 7 behaves like FD_ROWS_FIRST.
    const Case cases[] = {
        {FD_ROWS_ALL, 1, {0, 1, 2, 3, 4}},
        {FD_ROWS_USED, 0, {0}},
        {FD_ROWS_USED, 2, {0, 1, 2}},
        {FD_ROWS_USED, 9, {0, 1, 2, 3, 4}},
        {FD_ROWS_FIRST, 3, {0}},
        {7, 3, {0}},
    };
    // FDfldtrv finds its entry through the traversal frame, so this has to be set before the loop.
    FDFTsetiofrm(frame_);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.last_used));
        table(grid_)->tflastrow = c.last_used;
        visits.clear();
        EXPECT_EQ(FDtbltrv(table(grid_), note_visit, c.kind), 1);
        EXPECT_EQ(rows_visited(), c.rows);
        visits.clear();
        // The same rows are expected when the table is reached by its entry number as when it is
        // walked directly.
        EXPECT_EQ(FDfldtrv(1, note_visit, c.kind), 1);
        EXPECT_EQ(rows_visited(), c.rows);
    }
}

TEST_F(Traversals, FieldWalksUseTheTraversalFrameAndListMode)
{
    FDFTsetiofrm(frame_);
    EXPECT_EQ(FDFTsmode(1), 1);
    EXPECT_EQ(FDfldtrv(0, note_visit, FD_ROWS_ALL), 1);
    // A simple field is visited once, with table flag, column and row all 0.
    EXPECT_EQ(visits, (std::vector<Visit>{{frame_, 0, 1, 0, 0, 0}}));
    // The table's cursor is not moved by the walk itself.
    TABLEFLD *tf = table(grid_);
    tf->tfcurrow = 2;
    tf->tfcurcol = 1;
    visits.clear();
    refuse_column = 3;
    refuse_row = 0;
    // The refusal at row 0, column 3 is passed on as 0, yet the cursor stays at row 2, column 1.
    // FDtbltrv would have left it on the failing cell.
    EXPECT_EQ(FDfldtrv(1, note_visit, FD_ROWS_ALL), 0);
    EXPECT_EQ(tf->tfcurrow, 2);
    EXPECT_EQ(tf->tfcurcol, 1);
    // No such field in the list of display-only fields.
    FDFTsmode(0);
    // frame_ was built without display-only fields, so entry 0 does not exist there. The walk
    // answers 0 and keeps the traversal frame.
    EXPECT_EQ(FDfldtrv(0, note_visit, FD_ROWS_ALL), 0);
    EXPECT_EQ(FDFTgetiofrm(), frame_);
}

TEST_F(Traversals, AnEmptyLastRowIsNotCheckedItsWaitingCellsAreEmptied)
{
    TABLEFLD *tf = table(grid_);
    // Makes row 2 the last used row, the one whose empty text gets special treatment.
    tf->tflastrow = 2;
    // Columns a and b both hold 7, but only a is marked waiting, so the two show what the walk
    // does with and without that bit.
    for (int32_t c = 0; c < 2; ++c)
        ASSERT_EQ(put(cell(grid_, 2, c)->fldata, "7"), 0);
    cell_flags(grid_, 2, 0) |= FD_WAITING;
    EXPECT_EQ(FDtbltrv(tf, FDnodata, FD_ROWS_USED), 1);
    EXPECT_EQ(cell_flags(grid_, 2, 0) & FD_VALID, 0);
    // The waiting cell is emptied to 0, while its neighbour, which was not waiting, keeps its 7.
    EXPECT_EQ(*static_cast<int32_t *>(cell(grid_, 2, 0)->fldata->db_data), 0);
    EXPECT_EQ(*static_cast<int32_t *>(cell(grid_, 2, 1)->fldata->db_data), 7);
    // A row with text is checked.
    show(cell(grid_, 2, 3), "1");
    EXPECT_EQ(FDtbltrv(tf, FDnodata, FD_ROWS_USED), 1);
    // Text in column d alone makes the row count as filled, so column a is now checked and becomes
    // valid.
    EXPECT_NE(cell_flags(grid_, 2, 0) & FD_VALID, 0);
}

TEST_F(Traversals, StructureWalksGiveTheColumnsPartsOfEachCell)
{
    TABLEFLD *tf = table(grid_);
    tf->tfcurrow = 4;
    tf->tfcurcol = 2;
    // The walk stops at the third cell and leaves row 0 current.
    EXPECT_EQ(FDstbltrv(tf, note_parts, FD_ROWS_ALL), 0);
    ASSERT_EQ(parts_seen.size(), 3u);
    EXPECT_EQ(parts_seen[2], std::make_pair(std::string("c"), cell(grid_, 0, 2)));
    // The walk began with row 4 current. After a failure the row is not put back, as with
    // FDtbltrv.
    EXPECT_EQ(tf->tfcurrow, 0);
    EXPECT_EQ(tf->tfcurcol, 2);
    // One cell: the current column, or a column given.
    parts_seen.clear();
    tf->tfcurcol = 1;
    // A null column means the current one, here 1 and so "b"; the next call names column "d"
    // itself.
    EXPECT_EQ(FDscoltrv(tf, 3, nullptr, note_parts), 1);
    EXPECT_EQ(FDscoltrv(tf, 3, tf->tfflds[3], note_parts), 1);
    EXPECT_EQ(parts_seen[0], std::make_pair(std::string("b"), cell(grid_, 3, 1)));
    EXPECT_EQ(parts_seen[1], std::make_pair(std::string("d"), cell(grid_, 3, 3)));
    // The columns are 0 to 3, so 4 is one past the end. Both kinds of cell walk then return 0.
    tf->tfcurcol = 4;
    EXPECT_EQ(FDscoltrv(tf, 3, nullptr, note_parts), 0);
    EXPECT_EQ(FDcoltrv(tf, 3, nullptr, note_visit), 0);
    // Only the cells waiting for conversion of one row.
    parts_seen.clear();
    cell_flags(grid_, 1, 1) |= FD_WAITING;
    cell_flags(grid_, 1, 3) |= FD_WAITING;
    // Two waiting cells stay below the callback's limit of three, so the walk completes. Columns a
    // and c are skipped.
    EXPECT_EQ(ZRFDlrtLastRowTrv(tf, 1, note_parts), 1);
    ASSERT_EQ(parts_seen.size(), 2u);
    EXPECT_EQ(parts_seen[0].first, "b");
    EXPECT_EQ(parts_seen[1].first, "d");
    // The row walk leaves the current column as it found it, even this one outside the table.
    EXPECT_EQ(tf->tfcurcol, 4);
}

TEST_F(Traversals, ACellWalkGivesTheColumnNumberAndTheTablesIndex)
{
    TABLEFLD *tf = table(grid_);
    EXPECT_EQ(FDcoltrv(tf, 2, tf->tfflds[3], note_visit), 1);
    EXPECT_EQ(FDrowtrv(tf, 4, note_visit), 1);
    // One visit comes from the single cell and four from row 4, so visits[4] is that row's last
    // column.
    ASSERT_EQ(visits.size(), 5u);
    // The column was passed as a pointer, and the callback still gets its number, 3.
    EXPECT_EQ(visits[0], (Visit{frame_, 1, 1, 1, 3, 2}));
    EXPECT_EQ(visits[4], (Visit{frame_, 1, 1, 1, 3, 4}));
}

TEST_F(Traversals, ATableFieldInNoFrameEndsTheProcess)
{
    TABLEFLD *tf = table(grid_);
    // With no current frame the table field cannot be found in any form, which ends the process.
    // Each walk therefore runs in a child of its own.
    frcurfrm = nullptr;
    const ChildOutcome rows = run_in_child([tf] { FDtbltrv(tf, note_visit, FD_ROWS_ALL); });
    EXPECT_EQ(rows.exit_status, 255);
    EXPECT_NE(rows.out.find("SYSTEM ERROR: E_FQ0022"), std::string::npos) << rows.out;
    const ChildOutcome row = run_in_child([tf] { FDrowtrv(tf, 0, note_visit); });
    EXPECT_EQ(row.exit_status, 255);
    EXPECT_NE(row.out.find("SYSTEM ERROR: E_FQ0023"), std::string::npos) << row.out;
    const ChildOutcome one = run_in_child([tf] {
        FDcoltrv(tf, 0, nullptr, note_visit);
        // Printed only if the call comes back, so its absence from the output shows that the walk
        // did not return.
        std::printf("returned\n");
    });
    EXPECT_EQ(one.exit_status, 255);
    EXPECT_EQ(one.out.find("returned"), std::string::npos);
}

}  // namespace
