// Table fields with data sets on the fake terminal: inittable, rows taken,
// deleted, freed and purged with their states, display rows written back
// into their rows, and the row statements (getrow, putrow, insertrow,
// deleterow, scroll, validrow, "_state") as generated code calls them.
#include <algorithm>
#include <cstring>
#include <string>

#include "embed_host_values.h"
#include "fe_forms.h"
#include "forms_tables.h"
#include "qualification_builder.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// Runs table field statements in the order generated code would and then looks at three places:
// the rows of the data set, the cells of the display, and the recorded errors. A test displays
// form "f", gives the table field "lines" its data set with ZRtbinit, and selects a row with
// ZRtbsetio before the calls that work on it. The display has three rows while the data set may
// hold more, so a display row number and a record number can differ. Some tests set row states or
// cell bytes directly to reach a case.
const formstest::FieldSpec kItem{"item", DB_CHA_TYPE, 10, "c10", 10};
const formstest::FieldSpec kQty{"qty", DB_INT_TYPE, 4, "i4", 4};
const formstest::FieldSpec kCode{"code", DB_CHR_TYPE, 6, "c6", 6};

// These index the column descriptors, the table field's columns and the display cells alike, so
// they must follow the order of the list given to add_table.
constexpr int kItemColumn = 0;
constexpr int kQtyColumn = 1;
constexpr int kCodeColumn = 2;

// The first argument of ZRtbsetio picks the statement: in these tests 1 is scroll, 2 getrow, 3
// putrow, 4 deleterow, 5 insertrow, 6 the clears, 7 validrow and 8 the purge. Rows are counted
// from 1 there, but from 0 in tfcurrow and in formstest::cell.
class TableFields : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        FRAME *frame = formstest::new_form("f", 12, 40);
        formstest::add_field(frame, runtime_test::kName, 1, 2, "Name");
        entry_ = formstest::add_table(frame, "lines", 3, 2, 3, {kItem, kQty, kCode});
        // The check on qty: 500 fails it, while 5 and 50 pass.
        entry_->fld_var.fltblfld->tfflds[kQtyColumn]->fltype.flvalstr = FEsalloc("lines.qty < 100");
        ASSERT_EQ(ZRaddform(frame), 1);
        errors_shown.clear();
    }

    // Displays the form and drops whatever errors that recorded, so a test compares the codes of
    // its own statements.
    void show(const char *mode)
    {
        ASSERT_EQ(ZRdispfrm("f", mode), 1);
        ASSERT_EQ(ZRfsetio("f"), 1);
        error_codes_shown();
    }

    static TBSTRUCT *table() { return ZRtfind(added("f"), "lines"); }
    // Null until a ZRtbinit has succeeded, so states() and free_rows() may be called only after
    // one.
    static TBDATASET *dataset() { return table()->tb_dataset; }

    // insertrow after display row `after` with the values given.
    static void insert(int after, const char *item, int32_t qty)
    {
        // With after 0 the new row goes in front of the first. The row ends in state 2, unchanged,
        // as a loaded row does, and not as a new one. The code column gets no value.
        ASSERT_EQ(ZRtbsetio(5, "f", "lines", after), 1);
        ASSERT_EQ(ZRtinsert(), 1);
        ASSERT_EQ(ZRtcoputio("item", nullptr, 0, ZR_HT_CSTRING, 0, item), 1);
        ASSERT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
        ZRTBceColEnd();
    }

    // loadtable with the values given.
    static void load(const char *item, int32_t qty)
    {
        // The last argument 1 opens a loadtable; the unload test passes 0 instead.
        ASSERT_EQ(ZRtbact("f", "lines", 1), 1);
        ASSERT_EQ(ZRtcoputio("item", nullptr, 0, ZR_HT_CSTRING, 0, item), 1);
        ASSERT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
        ZRTBceColEnd();
    }

    // The states of the rows from the first, then of the deleted ones.
    static std::string states()
    {
        // For example, "2 | 4" is one unchanged row still in the table and one deleted row kept
        // for the unload. A placeholder row shows as -1, a new one as 1 and a changed one as 3.
        std::string out;
        for (const TBROW *row = dataset()->ds_first; row != nullptr; row = row->rw_next)
            out += std::to_string(row->rw_state) + " ";
        out += "|";
        for (const TBROW *row = dataset()->ds_deleted; row != nullptr; row = row->rw_next)
            out += " " + std::to_string(row->rw_state);
        return out;
    }

    // Counts the rows waiting for reuse in the pool, and checks on the way that each was set back
    // to the undefined state.
    static int free_rows()
    {
        int count = 0;
        for (const TBROW *row = dataset()->ds_pool->tp_free; row != nullptr; row = row->rw_next, ++count)
            EXPECT_EQ(row->rw_state, TB_ROW_UNDEFINED);
        return count;
    }

    // The value of a display cell, as if typed there.
    void type_into(int row, int column, const void *bytes, std::size_t length)
    {
        // The bytes go to the display cell alone; the data set's row learns of them when ZRretrow
        // writes the display row back. Nothing checks the length, so the caller gives the column's
        // full width, text padded with blanks.
        FLDVALUE *value = formstest::cell(entry_, row, column);
        std::memcpy(value->fldata->db_data, bytes, length);
    }

    static int32_t get_state()
    {
        // -9 is no row state, so a get that stores nothing cannot pass for one.
        int32_t state = -9;
        EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &state, "_STATE"), 1);
        return state;
    }

    // Hands back the status of the put, because the tests also check the refusals.
    static int put_state(int32_t state) { return ZRtcoputio("_state", nullptr, 1, ZR_HT_INTEGER, 4, &state); }

    FIELD *entry_ = nullptr;
};

TEST_F(TableFields, InittableEmptiesTheDataSetAndDropsHiddenColumnsButKeepsTheRecords)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "LINES", "read"), 1);
    // The addresses are kept to show that a second inittable reuses the same records instead of
    // making new ones.
    TBDATASET *first = dataset();
    ASSERT_NE(first, nullptr);
    const TBROWDESC *rowdesc = first->ds_rowdesc;
    const TBPOOL *pool = first->ds_pool;
    EXPECT_EQ(rowdesc->rd_columns, 3);
    // item (10 bytes), its operator and flag words; qty at the next 4-byte
    // step; code after qty's words.
    EXPECT_EQ(rowdesc->rd_columndesc[kItemColumn].cd_value, 0);
    EXPECT_EQ(rowdesc->rd_columndesc[kItemColumn].cd_oper, 12);
    EXPECT_EQ(rowdesc->rd_columndesc[kQtyColumn].cd_value, 20);
    // The item's words stand at 12 and 16, and qty at 20 with its words at 24 and 28. The code
    // column takes 32 to 37, its words begin at the next 4-byte step, 40 and 44, and the row ends
    // at 48.
    EXPECT_EQ(rowdesc->rd_display_size, 48);
    EXPECT_EQ(table()->tb_state, TB_STATE_INIT);
    EXPECT_EQ(ZRcurtbl, table());

    // A hidden column declared after the first inittable, and a row.
    TBROWDESC *layout = first->ds_rowdesc;
    // The hidden column gets a memory tag of its own, apart from the displayed columns, which must
    // outlive it.
    layout->rd_hidden_tag = FEgettag();
    auto *hidden = static_cast<TBCOLDESC *>(FEreqmem(layout->rd_hidden_tag, sizeof(TBCOLDESC), 1, nullptr));
    hidden->cd_name = FEtsalloc(layout->rd_hidden_tag, "id");
    hidden->cd_kind = TB_COL_HIDDEN;
    // The value goes at the present end of the row, so the offset must be taken before rd_size
    // grows by its 4 bytes.
    hidden->cd_value = layout->rd_size;
    hidden->cd_dbv = {nullptr, 4, DB_INT_TYPE, 0};
    layout->rd_hidden = hidden;
    layout->rd_size += 4;
    insert(0, "bolt", 4);
    // Found now, so that the null after the second inittable shows that the column was dropped.
    EXPECT_NE(ZRcdget(table(), "id"), nullptr);

    // One letter is enough for the mode, in either case.
    ASSERT_EQ(ZRtbinit("f", "lines", "R"), 1);
    EXPECT_EQ(dataset(), first);
    EXPECT_EQ(dataset()->ds_rowdesc, rowdesc);
    EXPECT_EQ(dataset()->ds_pool, pool);
    EXPECT_EQ(dataset()->ds_first, nullptr);
    EXPECT_EQ(dataset()->ds_count, 0);
    EXPECT_EQ(ZRcdget(table(), "id"), nullptr);
    EXPECT_EQ(layout->rd_hidden_tag, 0);
    EXPECT_EQ(layout->rd_size, layout->rd_display_size);
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(TableFields, ABadModeWordLeavesAnEmptyUpdateTableOrNoDataSet)
{
    show("update");
    EXPECT_EQ(ZRtbinit("f", "lines", "x"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD204B"});
    // The first inittable failed on its mode word, so there is no data set for the call below to
    // put a placeholder in.
    EXPECT_EQ(dataset(), nullptr);
    EXPECT_EQ(ZRFT_fake("lines"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD203A"});

    ASSERT_EQ(ZRtbinit("f", "lines", "fill"), 1);
    insert(0, "bolt", 4);
    // With a data set already there, the bad word still empties it and turns the fill table into
    // an update table.
    EXPECT_EQ(ZRtbinit("f", "lines", "zap"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD204B"});
    ASSERT_NE(dataset(), nullptr);
    EXPECT_EQ(dataset()->ds_first, nullptr);
    EXPECT_EQ(table()->tb_mode, TB_MODE_UPDATE);
    EXPECT_EQ(table()->tb_state, TB_STATE_NEW);
    // The data set still takes rows, as an update table's.
    insert(0, "nut", 2);
    EXPECT_EQ(states(), "2 |");
    EXPECT_EQ(entry_->fld_var.fltblfld->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_UPDATE);

    // A null name and an unknown one are told apart by their codes, E_FD203C and E_FD203B.
    EXPECT_EQ(ZRtbinit("f", nullptr, "fill"), 0);
    EXPECT_EQ(ZRtbinit("f", "nosuch", "fill"), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD203C", "E_FD203B"}));
}

TEST_F(TableFields, DeletedRowsWaitForTheUnloadUntilAPurge)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    // An update table without rows is shown as a read table; its first row turns the display to
    // update.
    EXPECT_EQ(entry_->fld_var.fltblfld->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_READ);
    insert(0, "bolt", 4);
    EXPECT_EQ(entry_->fld_var.fltblfld->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_UPDATE);
    insert(1, "nut", 2);
    insert(2, "gear", 1);
    EXPECT_EQ(states(), "2 2 2 |");
    // Inserted rows count as loaded, so the second is marked new by hand to take the other path
    // when it is deleted.
    dataset()->ds_first->rw_next->rw_state = TB_ROW_NEW;

    // A loaded row is kept, a new one freed.
    ASSERT_EQ(ZRtbsetio(4, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtdelrow(0), 1);
    // Row 1 again: with "bolt" gone, "nut" has moved up into its place.
    ASSERT_EQ(ZRtbsetio(4, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtdelrow(0), 1);
    EXPECT_EQ(states(), "2 | 4");
    EXPECT_EQ(free_rows(), 1);
    EXPECT_EQ(dataset()->ds_count, 1);
    EXPECT_EQ(table()->tb_rows_shown, 1);

    // The last row gone, an update table shows as read again.
    ASSERT_EQ(ZRtbsetio(4, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtdelrow(0), 1);
    EXPECT_EQ(states(), "| 4 4");
    EXPECT_EQ(entry_->fld_var.fltblfld->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_READ);

    // Selecting statement 8 does the whole purge, with no second call. The two deleted rows join
    // the one freed earlier, which makes 3 free rows.
    EXPECT_EQ(ZRtbsetio(8, "f", "lines", 0), 1);
    EXPECT_EQ(states(), "|");
    EXPECT_EQ(free_rows(), 3);
    // Freed rows are taken again before new memory.
    insert(0, "cog", 9);
    EXPECT_EQ(free_rows(), 2);
    EXPECT_EQ(ZRtdelrow(1), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2049"});
}

TEST_F(TableFields, WritingADisplayRowBackChangesItsStateOnlyForARealChange)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    TBROW *row = dataset()->ds_first;
    int32_t qty = 4;
    // The same 4 that the row already holds, so writing it back must leave the state alone.
    type_into(0, kQtyColumn, &qty, sizeof qty);
    ZRretrow(table(), 0, row);
    EXPECT_EQ(row->rw_state, TB_ROW_UNCHANGED);
    qty = 5;
    type_into(0, kQtyColumn, &qty, sizeof qty);
    ZRretrow(table(), 0, row);
    EXPECT_EQ(row->rw_state, TB_ROW_CHANGED);
    // Reads the row's own bytes, to show that the new value reached the data set and not just the
    // display.
    int32_t stored = 0;
    std::memcpy(&stored, row->rw_data + dataset()->ds_rowdesc->rd_columndesc[kQtyColumn].cd_value, sizeof stored);
    EXPECT_EQ(stored, 5);

    // A c column compares as char: blanks inside count.
    row->rw_state = TB_ROW_UNCHANGED;
    // This first write stores the text and may mark the row changed, so the state is set back
    // before the same text is written again.
    type_into(0, kCodeColumn, "ab    ", 6);
    ZRretrow(table(), 0, row);
    row->rw_state = TB_ROW_UNCHANGED;
    type_into(0, kCodeColumn, "ab    ", 6);
    ZRretrow(table(), 0, row);
    EXPECT_EQ(row->rw_state, TB_ROW_UNCHANGED);
    // The letters are the same and one blank has moved between them, which is enough for a change.
    type_into(0, kCodeColumn, "a b   ", 6);
    ZRretrow(table(), 0, row);
    EXPECT_EQ(row->rw_state, TB_ROW_CHANGED);

    // A fake row typed into becomes new.
    row->rw_state = TB_ROW_FAKE;
    type_into(0, kItemColumn, "washer    ", 10);
    ZRretrow(table(), FD_ROW_FIRST, row);
    EXPECT_EQ(row->rw_state, TB_ROW_NEW);
}

TEST_F(TableFields, InQueryModeAChangedOperatorAloneIsAChange)
{
    show("query");
    ASSERT_EQ(ZRtbinit("f", "lines", "query"), 1);
    insert(0, "", 30);
    TBROW *row = dataset()->ds_first;
    EXPECT_EQ(row->rw_state, TB_ROW_UNCHANGED);
    const TBCOLDESC &qty = dataset()->ds_rowdesc->rd_columndesc[kQtyColumn];
    // Starts at 0 so that the operator read below must come from the row, where a plain insert has
    // stored "equals".
    int32_t oper = 0;
    std::memcpy(&oper, row->rw_data + qty.cd_oper, sizeof oper);
    EXPECT_EQ(oper, FD_OP_EQ);

    // The qualification of the cell: its operator goes in front of it.
    oper = FD_OP_GT;
    // Set in the row's data and not on the display, so the ">" in the text built below comes from
    // the data set.
    std::memcpy(row->rw_data + qty.cd_oper, &oper, sizeof oper);
    char built[QUALIFICATION_SIZE] = "";
    EXPECT_EQ(ZRgetquery("f", "lines", "qty", "c", "qty", 0, 2, nullptr, qualification_piece, built), 0);
    EXPECT_STREQ(built, "c.qty > <30>");

    // The display says ">30" while the row is put back to "= 30". The value is 30 on both sides,
    // so the operator alone can make the difference.
    formstest::show(formstest::cell(entry_, 0, kQtyColumn), ">30");
    oper = FD_OP_EQ;
    std::memcpy(row->rw_data + qty.cd_oper, &oper, sizeof oper);
    ZRretrow(table(), 0, row);
    EXPECT_EQ(row->rw_state, TB_ROW_CHANGED);
    std::memcpy(&oper, row->rw_data + qty.cd_oper, sizeof oper);
    EXPECT_EQ(oper, FD_OP_GT);
}

TEST_F(TableFields, TheHooksAnswerForTheRowUnderTheCursor)
{
    show("update");
    TABLEFLD *descriptor = entry_->fld_var.fltblfld;
    int32_t count = -1, position = -1;
    // Without a data set the hook must still answer, with a count of 0.
    ZRTBdsrDSRecords(descriptor, &count, &position);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    ZRTBdsrDSRecords(descriptor, &count, &position);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(position, 0);
    descriptor->tfcurrow = 0;
    EXPECT_EQ(ZRTBldrLastDsRow(descriptor), 1);
    // The display has three rows, so the row to insert after stops at 3: the calls use 1, 2, 3 and
    // 3, and the last two scroll the window.
    for (int after = 1; after <= 4; ++after)
        insert(std::min(after, 3), "nut", after);
    // Five rows, the window on the last three, the cursor on its second.
    EXPECT_EQ(dataset()->ds_count, 5);
    descriptor->tfcurrow = 1;
    ZRTBdsrDSRecords(descriptor, &count, &position);
    EXPECT_EQ(count, 5);
    // Two rows lie above the window and the cursor is on display row 1, so the position is 2 + 1 =
    // 3, counted from 0.
    EXPECT_EQ(position, 3);
    EXPECT_EQ(ZRTBldrLastDsRow(descriptor), 0);
    descriptor->tfcurrow = 2;
    EXPECT_EQ(ZRTBldrLastDsRow(descriptor), 1);
}

TEST_F(TableFields, RowNumbersOutsideTheShownRowsAreRefused)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    // With no rows shown at all the refusal has its own code, not the one for a number outside the
    // rows.
    EXPECT_EQ(ZRtbsetio(2, "f", "lines", 1), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2045"});
    for (int after = 0; after < 3; ++after)
        insert(after, "bolt", after);
    // Row 0 is refused for a getrow, though an insertrow takes it.
    EXPECT_EQ(ZRtbsetio(2, "f", "lines", 0), 0);
    EXPECT_EQ(ZRtbsetio(2, "f", "lines", 4), 0);
    // Field 0 is the name field, so the cursor is not in the table and "the row under the cursor"
    // has no meaning yet.
    added("f")->rf_frame->frcurfld = 0;
    EXPECT_EQ(ZRtbsetio(2, "f", "lines", -2), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD203E", "E_FD203E", "E_FD203D"}));

    // Row -2 is the row the cursor is on, once the table field is current.
    added("f")->rf_frame->frcurfld = 1;
    // Display row 1, counted from 0, is the second row: its qty is 1 from the loop above, and its
    // record number is 2.
    entry_->fld_var.fltblfld->tfcurrow = 1;
    ASSERT_EQ(ZRtbsetio(2, "f", "lines", -2), 1);
    int32_t qty = 0;
    char item[11] = "";
    EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &qty, "qty"), 1);
    EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof item, item, "item"), 1);
    EXPECT_EQ(qty, 1);
    EXPECT_STREQ(item, "bolt");
    int32_t record = 0;
    EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &record, "_record"), 1);
    EXPECT_EQ(record, 2);
    // The unknown column gives E_FD2041 and the null name E_FD203F.
    EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &qty, "nosuch"), 0);
    EXPECT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &qty, nullptr), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD2041", "E_FD203F"}));
}

TEST_F(TableFields, InsertingIntoAnEmptyFillTableReplacesItsPlaceholder)
{
    show("fill");
    ASSERT_EQ(ZRtbinit("f", "lines", "fill"), 1);
    ASSERT_EQ(ZRFT_fake("lines"), 1);
    // The one row is the placeholder, in state -1; inserting "after row 0" takes its place, so the
    // count stays 1.
    EXPECT_EQ(states(), "-1 |");
    insert(0, "bolt", 4);
    EXPECT_EQ(states(), "2 |");
    EXPECT_EQ(dataset()->ds_count, 1);
    EXPECT_EQ(table()->tb_rows_shown, 1);
    EXPECT_EQ(table()->tb_state, TB_STATE_INSERT);
    // Inserting in front of the first row, and inside a full window.
    insert(0, "nut", 2);
    insert(1, "gear", 3);
    insert(1, "cog", 5);
    EXPECT_EQ(dataset()->ds_count, 4);
    EXPECT_EQ(table()->tb_rows_shown, 3);
    std::string order;
    for (const TBROW *row = dataset()->ds_first; row != nullptr; row = row->rw_next)
        order += std::string(row->rw_data, 4) + " ";
    // Four bytes are taken from each blank-padded item, so the three-letter names are followed by
    // two blanks.
    EXPECT_EQ(order, "nut  cog  gear bolt ");
    EXPECT_EQ(std::string(dataset()->ds_bottom->rw_data, 4), "gear");
    // What the display shows is the window.
    EXPECT_EQ(std::string(static_cast<const char *>(formstest::cell(entry_, 1, kItemColumn)->fldata->db_data), 4),
              "cog ");
}

TEST_F(TableFields, StateIsPutOnlyWhereARowMayTakeIt)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    // No row has been selected since the inittable, so the put has nowhere to go.
    EXPECT_EQ(put_state(2), 0);
    ASSERT_EQ(ZRtbsetio(5, "f", "lines", 0), 1);
    ASSERT_EQ(ZRtinsert(), 1);
    // An insertrow refuses the deleted state, 4, but takes 1 for a new row.
    EXPECT_EQ(put_state(4), 0);
    EXPECT_EQ(put_state(1), 1);
    EXPECT_EQ(states(), "1 |");
    // Made a loaded row by hand, because a putrow must not turn a loaded row into a new one, while
    // it may mark it changed.
    dataset()->ds_first->rw_state = TB_ROW_UNCHANGED;
    ASSERT_EQ(ZRtbsetio(3, "f", "lines", 1), 1);
    EXPECT_EQ(put_state(1), 0);
    EXPECT_EQ(put_state(3), 1);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD2264", "E_FD2265", "E_FD226F"}));
    EXPECT_EQ(states(), "3 |");

    // "_state" read on a row that does not validate is 0.
    int32_t qty = 500;
    // The put accepts 500 although the check on qty wants less than 100; the failure shows when
    // the state is read.
    ASSERT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
    ASSERT_EQ(ZRtbsetio(2, "f", "lines", 1), 1);
    EXPECT_EQ(get_state(), 0);
    qty = 50;
    ASSERT_EQ(ZRtbsetio(3, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
    ASSERT_EQ(ZRtbsetio(2, "f", "lines", 1), 1);
    EXPECT_EQ(get_state(), TB_ROW_CHANGED);
    errors_shown.clear();
}

TEST_F(TableFields, ValidrowStopsAtTheFirstFailedCheck)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 500);
    ASSERT_EQ(ZRtbsetio(7, "f", "lines", 1), 1);
    EXPECT_EQ(ZRtvalval(0), 1);
    EXPECT_EQ(ZRtcolval("qty"), 0);
    // After the first failure further checks in the same statement give 0 without running, so the
    // number of errors must not grow.
    const std::size_t failures = errors_shown.size();
    EXPECT_EQ(ZRtcolval("qty"), 0);
    EXPECT_EQ(errors_shown.size(), failures);
    EXPECT_EQ(ZRtvalval(0), 0);
    errors_shown.clear();
    int32_t qty = 5;
    ASSERT_EQ(ZRtbsetio(3, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
    // Selecting the row again starts a new validrow and forgets the failure of the last one.
    ASSERT_EQ(ZRtbsetio(7, "f", "lines", 1), 1);
    EXPECT_EQ(ZRtcolval("qty"), 1);
    EXPECT_EQ(ZRtvalrow(), 1);
    EXPECT_EQ(ZRtvalval(0), 1);
}

TEST_F(TableFields, ScrollingPastTheLastRowInAStatementLeavesFormsError8259)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    ASSERT_EQ(ZRtbsetio(1, "f", "lines", -3), 1);
    ASSERT_EQ(ZRtbsmode("up"), 1);
    EXPECT_EQ(ZRtscroll(0, -3), 0);
    // 8259 is hexadecimal 2043, the low 16 bits of a message number. Running out of rows is told
    // this way and on the message line, and no such code is among those recorded below.
    EXPECT_EQ(ZRFRerr(), 8259);
    EXPECT_NE(sent().find("There are no more rows below."), std::string::npos);
    EXPECT_EQ(ZRtscroll(1, -3), 0);
    EXPECT_EQ(ZRtbsmode("sideways"), 0);
    // After the refused mode word a scroll fails as well, so the earlier "up" no longer holds.
    EXPECT_EQ(ZRtscroll(0, -3), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD204A", "E_FD2042"}));
}

TEST_F(TableFields, ClearingTheFormEmptiesTheTableFieldAndItsDataSet)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    insert(1, "nut", 2);
    ASSERT_EQ(ZRclrflds(), 1);
    EXPECT_EQ(dataset()->ds_first, nullptr);
    EXPECT_EQ(dataset()->ds_count, 0);
    EXPECT_EQ(table()->tb_rows_shown, 0);
    // The display's own row count must go to 0 together with the data set's.
    EXPECT_EQ(entry_->fld_var.fltblfld->tflastrow, 0);
    EXPECT_EQ(entry_->fld_var.fltblfld->tfhdr.fldflags & FD_TBL_MODES, FD_TBL_READ);
    EXPECT_EQ(std::string(static_cast<const char *>(formstest::cell(entry_, 0, kItemColumn)->fldata->db_data), 4),
              "    ");
    insert(0, "gear", 3);
    // Clearing the table field by name empties the data set just as clearing the whole form does.
    ASSERT_EQ(ZRfldclear("lines"), 1);
    EXPECT_EQ(dataset()->ds_first, nullptr);
    // The cleared rows are not kept for reuse, unlike the rows of a purge.
    EXPECT_EQ(free_rows(), 0);
}

TEST_F(TableFields, ParameterListsClearsAndTheCursorGoToTheSelectedRow)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    insert(1, "nut", 2);
    int32_t qty = 7;
    char item[11] = "gear";
    void *put[] = {item, &qty};
    ASSERT_EQ(ZRtbsetio(3, "f", "lines", 2), 1);
    EXPECT_EQ(ZRtsc_param("item = %c, qty = %i4", put), 1);
    int32_t got_qty = 0;
    char got_item[11] = "";
    void *get[] = {&got_qty, got_item};
    // The values are read back through a statement of their own, with the pointers in the order of
    // the get format.
    ASSERT_EQ(ZRtbsetio(2, "f", "lines", 2), 1);
    EXPECT_EQ(ZRtrc_param("%i4 = qty, %c11 = item", get), 1);
    EXPECT_EQ(got_qty, 7);
    EXPECT_STREQ(got_item, "gear");

    ASSERT_EQ(ZRtbsetio(6, "f", "lines", 2), 1);
    EXPECT_EQ(ZRtclrcol("item"), 1);
    EXPECT_EQ(std::string(static_cast<const char *>(formstest::cell(entry_, 1, kItemColumn)->fldata->db_data), 4),
              "    ");
    EXPECT_EQ(ZRtclrrow(), 1);
    // A cleared integer column reads as 0, not as the 7 put there before.
    EXPECT_EQ(ZRtcolret(1, ZR_HT_INTEGER, 4, &got_qty, "qty"), 1);
    EXPECT_EQ(got_qty, 0);

    // Here 0 means success. Row 2 becomes 1 in tfcurrow, the column is found in any case, and the
    // form's current field moves to the table.
    EXPECT_EQ(ZRrowset("f", "lines", 2, "QTY"), 0);
    EXPECT_EQ(entry_->fld_var.fltblfld->tfcurrow, 1);
    EXPECT_EQ(entry_->fld_var.fltblfld->tfcurcol, kQtyColumn);
    EXPECT_EQ(added("f")->rf_frame->frcurfld, 1);
    // Each refusal changes one argument: a row beyond those shown, an unknown column, an unknown
    // form.
    EXPECT_EQ(ZRrowset("f", "lines", 4, "qty"), 1);
    EXPECT_EQ(ZRrowset("f", "lines", 1, "nosuch"), 1);
    EXPECT_EQ(ZRrowset("nowhere", "lines", 1, "qty"), 1);
}

TEST_F(TableFields, AColumnOfTheSelectedRowQualifiesOnlyInQueryMode)
{
    show("query");
    // The form is in query mode but the table field is not, and the table field's own mode
    // decides.
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    insert(0, "bolt", 4);
    // All three calls share this buffer, so its being empty at the end shows that none of them
    // passed a piece on.
    char built[QUALIFICATION_SIZE] = "";
    EXPECT_EQ(ZRtqrycol("qty", "c", "qty", 2, nullptr, qualification_piece, built), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD204E"});

    ASSERT_EQ(ZRtbinit("f", "lines", "query"), 1);
    insert(0, "", 30);
    EXPECT_EQ(ZRtqrycol("nosuch", "c", "qty", 2, nullptr, qualification_piece, built), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2041"});
    // Without query ranges no text of the column is saved: nothing to build.
    EXPECT_NE(ZRtqrycol("qty", "c", "qty", 2, nullptr, qualification_piece, built), 0);
    EXPECT_STREQ(built, "");
}

TEST_F(TableFields, PutrowInAnUnloadChangesTheRowUnloadedShownOrNot)
{
    show("update");
    ASSERT_EQ(ZRtbinit("f", "lines", "update"), 1);
    for (const char *item : {"a", "b", "c", "d"})
        load(item, 1);
    // The window still shows "a", "b" and "c", so "e" goes in after "c" and in front of "d", and
    // the window moves down to "b", "c" and "e".
    insert(3, "e", 1);
    // Display row 1 is now "b". Deleting it leaves "a", "c", "e" and "d", with "a" above the
    // window.
    ASSERT_EQ(ZRtbsetio(4, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtdelrow(0), 1);
    EXPECT_EQ(states(), "2 2 2 2 | 4");

    // Every row gets qty 9 through a putrow, the first (above the window)
    // too; the deleted row (record -3) takes none.
    ASSERT_EQ(ZRtbact("f", "lines", 0), 1);
    std::string unloaded;
    while (ZRtunload() != 0) {
        int32_t record = 0, qty = 9;
        char item[11] = "";
        ASSERT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_INTEGER, 4, &record, "_record"), 1);
        ASSERT_EQ(ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof item, item, "item"), 1);
        // The state is read before the putrow, so the loaded rows still report 2; the deleted row
        // comes last, with state 4.
        unloaded += std::string(item) + std::to_string(record) + ":" + std::to_string(get_state()) + " ";
        // During an unload, row -2 is the row being unloaded, not the one the cursor is on.
        const int selected = ZRtbsetio(3, "f", "lines", -2);
        EXPECT_EQ(selected, record == -3 ? 0 : 1) << item;
        if (selected != 0) {
            EXPECT_EQ(ZRtcoputio("qty", nullptr, 1, ZR_HT_INTEGER, 4, &qty), 1);
        }
    }
    ZRtunend();
    EXPECT_EQ(unloaded, "a1:2 c2:2 e3:2 d4:2 b-3:4 ");
    EXPECT_EQ(states(), "3 3 3 3 | 4");
    const int32_t offset = dataset()->ds_rowdesc->rd_columndesc[kQtyColumn].cd_value;
    std::string quantities;
    // Walks the data set itself, because the display could show no more than three of the four
    // rows.
    for (const TBROW *row = dataset()->ds_first; row != nullptr; row = row->rw_next) {
        int32_t qty = 0;
        std::memcpy(&qty, row->rw_data + offset, sizeof qty);
        quantities += std::to_string(qty);
    }
    int32_t deleted = 0;
    std::memcpy(&deleted, dataset()->ds_deleted->rw_data + offset, sizeof deleted);
    // Four rows took the 9, and the deleted one keeps the 1 it was loaded with.
    EXPECT_EQ(quantities + "|" + std::to_string(deleted), "9999|1");
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(TableFields, DeletingTheOnlyRowOfAFillTableBringsBackItsPlaceholder)
{
    show("fill");
    ASSERT_EQ(ZRtbinit("f", "lines", "fill"), 1);
    ASSERT_EQ(ZRtfill(), 1);
    EXPECT_EQ(states(), "-1 |");
    // The first loaded row replaces the placeholder instead of following it.
    load("bolt", 4);
    EXPECT_EQ(states(), "2 |");
    ASSERT_EQ(ZRtbsetio(4, "f", "lines", 1), 1);
    ASSERT_EQ(ZRtdelrow(0), 1);
    EXPECT_EQ(states(), "-1 | 4");
    EXPECT_EQ(table()->tb_rows_shown, 1);
    // The placeholder counts as a row here, while the deleted one on its own list does not.
    EXPECT_EQ(dataset()->ds_count, 1);
}

}  // namespace
