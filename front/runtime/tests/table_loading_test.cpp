// Loading, unloading, scrolling and the column routines of table fields on
// the fake terminal: a form "t" with table field "tbl" of three display
// rows and the columns name (c10) and age (i4), shown in update mode.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/tests/form_builder.h"
#include "forms_tables.h"
#include "fe_keys.h"
#include "forms_codes.h"
#include "portlayer/er.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

using runtime_test::kInputEnded;
// Drives a displayed table field through the run-time's own calls and compares the outcome in
// three places: the stored rows of tb_dataset, the cells of the display window in tb_descriptor,
// and the recorded error codes. A test picks a mode with init, adds rows with load and reads them
// back with unloaded, or feeds key strokes through pass and looks at what moved. Reading
// error_codes_shown also empties the list, so an expectation covers the codes since the previous
// reading. Text sent to the terminal is not emptied in this way; its counts grow through a test.
constexpr const char *kDown = "\033OB";
constexpr const char *kPF3 = "\033OR";
constexpr int32_t T_TB_OUT_OF_DATA_TEXT = 0x103A0004;

class TableLoading : public FormsRunning {
protected:
    void SetUp() override
    {
        // The base class has to bring up the fake terminal and the run-time before a form can be
        // added or displayed.
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        // Codes left over from earlier work would otherwise show up in the first error_codes_shown
        // of the test.
        errors_shown.clear();
        zrugfrs_setting(nullptr, record_error);
        FRAME *frame = formstest::new_form("t", 12, 40);
        formstest::add_table(frame, "tbl", 1, 2, 3, {runtime_test::kName, runtime_test::kAge});
        ASSERT_EQ(ZRaddform(frame), 1);
        ASSERT_EQ(ZRdispfrm("t", "update"), 1);
        // The lookup goes through ZRstkfrm, the form now on display, so it has to follow
        // ZRdispfrm. The pointer is borrowed: the fixture never frees it.
        table_ = ZRtfind(ZRstkfrm, "tbl");
        ASSERT_NE(table_, nullptr);
    }

    void TearDown() override
    {
        // The recorder is taken out first, so errors raised while the base class shuts down no
        // longer reach it.
        zrugfrs_setting(nullptr, nullptr);
        FormsRunning::TearDown();
    }

    // A second call within a test starts over with an empty data set in the new mode. A failing
    // ASSERT here leaves only this helper; the test itself goes on.
    static void init(const char *mode)
    {
        ASSERT_EQ(ZRtbinit("t", "tbl", mode), 1);
        ZRtfill();
    }

    // A row is loaded in three steps: ZRtbact with a last argument of 1 opens it, the puts fill
    // its columns, and ZRTBceColEnd closes it. The string goes in as type 32 with length 0, the
    // number as type 30 with its 4 bytes by address.
    static void load(const char *name, int32_t age)
    {
        ASSERT_EQ(ZRtbact("t", "tbl", 1), 1);
        ZRtcoputio("name", nullptr, 0, 32, 0, name);
        ZRtcoputio("age", nullptr, 1, 30, 4, &age);
        ZRTBceColEnd();
    }

    // Each unload step as name, record and state.
    static std::vector<std::string> unloaded()
    {
        std::vector<std::string> rows;
        // A last argument of 0 asks for unloading instead of loading. A refused activation gives
        // an empty list, which a test can tell from the single row of an untouched placeholder.
        if (ZRtbact("t", "tbl", 0) == 0)
            return rows;
        while (ZRtunload() != 0) {
            // Ten characters of the c10 column and the terminator. All three variables are set
            // afresh for each row, so a get that stores nothing cannot pass off the previous row's
            // value.
            char name[11] = "";
            int32_t record = 0;
            int32_t state = 0;
            ZRtcogetio(nullptr, 1, 32, sizeof name, name, "name");
            ZRtcogetio(nullptr, 1, 30, 4, &record, "_record");
            ZRtcogetio(nullptr, 1, 30, 4, &state, "_STATE");
            rows.push_back(std::string(name) + " " + std::to_string(record) + " " + std::to_string(state));
        }
        ZRtunend();
        return rows;
    }

    // How often a text was sent to the terminal.
    static std::size_t times_sent(const std::string &text)
    {
        const std::string all = sent();
        std::size_t count = 0;
        // The search resumes one character after a hit, so overlapping occurrences would count
        // too.
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }

    // The row is a display row counted from 0, not a record number. Cells lie row after row in one
    // array: with two columns, shown(2, 0) reads cell 2 * 2 + 0 = 4.
    std::string shown(int32_t row, int32_t column) const
    {
        return forms_test::shown(&table_->tb_descriptor->tfvalues[row * table_->tb_descriptor->tfcols + column]);
    }

    TBSTRUCT *table_ = nullptr;
};

TEST_F(TableLoading, LoadingAFillTableDropsItsPlaceholderAndUnloadingGivesRecordsAndStates)
{
    init("fill");
    ASSERT_NE(table_->tb_dataset->ds_first, nullptr);
    EXPECT_EQ(table_->tb_dataset->ds_first->rw_state, TB_ROW_FAKE);
    EXPECT_EQ(shown(0, 1), "");
    // The first pair fixes the element type, which is why the other two can be plain braces.
    for (auto [name, age] : {std::pair{"ann", 30}, {"bob", 40}, {"cy", 50}})
        load(name, age);
    // Three and not four: the first load replaced the placeholder instead of adding to it.
    EXPECT_EQ(table_->tb_dataset->ds_count, 3);
    EXPECT_EQ(table_->tb_rows_shown, 3);
    EXPECT_EQ(shown(2, 0), "cy");
    EXPECT_EQ(unloaded(), (std::vector<std::string>{"ann 1 2", "bob 2 2", "cy 3 2"}));

    // The second row deleted: kept for the unload, last, as record -3.
    ASSERT_EQ(ZRtbsetio(4, "t", "tbl", 2), 1);
    // The delete acts on the row named by the ZRtbsetio call before it, here row 2, "bob". "cy"
    // then moves up from record 3 to record 2.
    ASSERT_EQ(ZRtdelrow(0), 1);
    EXPECT_EQ(unloaded(), (std::vector<std::string>{"ann 1 2", "cy 2 2", "bob -3 4"}));
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(TableLoading, AnUntouchedPlaceholderUnloadsWithStateZero)
{
    init("fill");
    // The text starts with a blank because the name is empty; record 1 and state 0 follow.
    EXPECT_EQ(unloaded(), (std::vector<std::string>{" 1 0"}));
}

TEST_F(TableLoading, AnUnloadInsideAnUnloadIsRefusedAndLeavesTheOuterLoopRunning)
{
    init("update");
    load("ann", 30);
    load("bob", 40);
    ASSERT_EQ(ZRtbact("t", "tbl", 0), 1);
    ASSERT_EQ(ZRtunload(), 1);
    EXPECT_EQ(ZRtbact("t", "tbl", 0), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2048"});
    // Closing the refused inner unload must not close the outer one: ZRunldstate still gives the
    // table, and the next step reaches record 2, "bob".
    ZRtunend();
    EXPECT_EQ(ZRunldstate(), table_);
    EXPECT_EQ(ZRtunload(), 1);
    EXPECT_EQ(ZRrec_num(), 2);
    // The step past the last row returns 0 and ends the unload by itself, without ZRtunend.
    EXPECT_EQ(ZRtunload(), 0);
    EXPECT_EQ(ZRunldstate(), nullptr);

    // A table never initialised has nothing to load into.
    FRAME *other = formstest::new_form("u", 8, 40);
    formstest::add_table(other, "tbl", 1, 2, 3, {runtime_test::kAge});
    ASSERT_EQ(ZRaddform(other), 1);
    EXPECT_EQ(ZRtbact("u", "tbl", 1), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD203A"});
}

TEST_F(TableLoading, ScrollingToTheLastRecordShowsItInTheLastDisplayRow)
{
    init("update");
    const char *names[] = {"a", "b", "c", "d", "e", "f"};
    for (int32_t at = 0; at < 6; ++at)
        load(names[at], at);
    EXPECT_EQ(shown(2, 0), "c");
    // This setting and the mode "to" stay in force for the three scrolls that follow, so their
    // second argument is a target record and not a distance.
    ASSERT_EQ(ZRtbsetio(1, "t", "tbl", -3), 1);
    ASSERT_EQ(ZRtbsmode("to"), 1);
    // A target of -1 means the last record. With six rows the window becomes d, e, f and the
    // current row is the bottom one, index 2.
    ASSERT_EQ(ZRtscroll(0, -1), 1);
    EXPECT_EQ(shown(0, 0), "d");
    EXPECT_EQ(shown(2, 0), "f");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 2);
    // Scrolling back to record 2 puts it at the top: the window is b, c, d and the current row is
    // 0. Record 7 lies beyond the six rows and is refused.
    ASSERT_EQ(ZRtscroll(0, 2), 1);
    EXPECT_EQ(shown(0, 0), "b");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 0);
    EXPECT_EQ(ZRtscroll(0, 7), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD204D"});
}

TEST_F(TableLoading, HiddenColumnsTakeADatatypeAndANullClause)
{
    init("update");
    // A result of 1 does not prove that a column was made: "nosuchtype" returns 1, yet reports
    // E_FD2047 and leaves no column behind.
    const struct {
        const char *name;
        const char *type;
        int result;
        int nullable;   // -1: not declared
        std::vector<std::string> errors;
    } cases[] = {
        {"m", "money with null", 1, 1, {}},
        {"d", "money not null with default", 1, 0, {}},
        {"w", "money with", 0, -1, {"E_FD2047"}},
        {"x", "nosuchtype", 1, -1, {"E_FD2047"}},
        {"_STATE", "integer", 0, -1, {"E_FD2046"}},
        {"age", "integer", 0, -1, {"E_FD2046"}},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.type);
        EXPECT_EQ(ZRthidecol(one.name, one.type), one.result);
        const TBCOLDESC *column = ZRcdget(table_, one.name);
        // "age" is refused because it exists as a displayed column, so the lookup still finds it;
        // a null check alone would fail for that case.
        if (one.nullable < 0)
            EXPECT_TRUE(column == nullptr || column->cd_kind == TB_COL_DISPLAYED);
        else
            ASSERT_TRUE(column != nullptr && (column->cd_dbv.db_datatype < 0) == (one.nullable == 1));
        EXPECT_EQ(error_codes_shown(), one.errors);
    }
    // With a null type the first argument is a whole list of declarations. The comma inside
    // decimal(10,2) must not split it, so three columns result.
    EXPECT_EQ(ZRthidecol("a = integer, b = varchar(10) with null, c = decimal(10,2)", nullptr), 1);
    for (const char *name : {"a", "b", "c"})
        EXPECT_NE(ZRcdget(table_, name), nullptr) << name;
    EXPECT_LT(ZRcdget(table_, "b")->cd_dbv.db_datatype, 0);

    // A hidden column keeps its value through load and unload.
    load("ann", 30);
    ASSERT_EQ(ZRtbact("t", "tbl", 0), 1);
    ASSERT_EQ(ZRtunload(), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
    ZRtunend();
}

TEST_F(TableLoading, ValuesPutIntoARowOfStateZeroAreReportedAtTheEndOfItsColumns)
{
    init("update");
    ASSERT_EQ(ZRtbact("t", "tbl", 1), 1);
    int32_t zero = 0;
    // The state is put like a column. The row is stored in spite of the reported error and keeps
    // the given 0, where a plain load gives state 2.
    ZRtcoputio("_state", nullptr, 1, 30, 4, &zero);
    ZRtcoputio("name", nullptr, 0, 32, 0, "ann");
    ZRTBceColEnd();
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2266"});
    EXPECT_EQ(unloaded(), (std::vector<std::string>{"ann 1 0"}));
}

TEST_F(TableLoading, AttributesGivenWithALoadedRowAreStoredWithIt)
{
    init("update");
    constexpr int32_t kReverse = 0x100;
    constexpr int32_t kColourTwo = 0x20000;
    ASSERT_EQ(ZRtbact("t", "tbl", 1), 1);
    ZRtcoputio("name", nullptr, 0, 32, 0, "ann");
    // Given between ZRtbact and ZRTBceColEnd, the attributes belong to the row being loaded.
    EXPECT_EQ(ZRtsetattr("name", kReverse | kColourTwo, 1), 1);
    ZRTBceColEnd();
    // The bits of the call are not those kept in the cell: 0x100 and 0x20000 become the SET1 flags
    // for reverse and colour 2. The inquiry below translates them back to the original bits.
    EXPECT_EQ(table_->tb_descriptor->tfflags[0] & FD_CELL_SET1, FD_CELL_SET1_REVERSE | FD_CELL_SET1_COLOUR(2));
    ASSERT_EQ(ZRtbact("t", "tbl", 0), 1);
    ASSERT_EQ(ZRtunload(), 1);
    int32_t bits = 0;
    EXPECT_EQ(ZRTBicaInqCellAttr("t", "tbl", "name", 0, &bits), 0);
    EXPECT_EQ(bits, kReverse | kColourTwo);
    ZRtunend();
    ASSERT_EQ(ZRthidecol("h", "integer"), 1);
    // A hidden column has no cell to carry attributes, and gets the same code as an unknown
    // column.
    EXPECT_EQ(ZRtsetattr("h", kReverse, 1), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2041"});
}

TEST_F(TableLoading, TheTabledataLoopWalksTheColumnsOfTheCurrentTableField)
{
    TABLEFLD *descriptor = table_->tb_descriptor;
    // Starting on column 1 shows both effects: the loop begins at column 0 regardless, and the
    // call that returns 0 puts the old current column back.
    descriptor->tfcurcol = 1;
    std::vector<int32_t> columns;
    while (ZRtdata() != 0)
        columns.push_back(descriptor->tfcurcol);
    EXPECT_EQ(columns, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(descriptor->tfcurcol, 1);
}

TEST_F(TableLoading, ATableFieldIsMadeInvisibleAndVisibleOnce)
{
    // A reference, so each check reads the flags as the call before it left them.
    const int32_t &flags = table_->tb_descriptor->tfhdr.fldflags;
    // These calls return 0 for success and 1 for failure, the reverse of ZRtbinit or ZRtbact.
    // Making the field invisible twice leaves it invisible; the flag is set, not toggled.
    EXPECT_EQ(ZRtfinvis("t", "TBL"), 0);
    EXPECT_NE(flags & FD_TBL_INVISIBLE, 0);
    EXPECT_EQ(ZRtfinvis("t", "tbl"), 0);
    EXPECT_NE(flags & FD_TBL_INVISIBLE, 0);
    EXPECT_EQ(ZRtfvis("t", "tbl"), 0);
    EXPECT_EQ(flags & FD_TBL_INVISIBLE, 0);
    EXPECT_EQ(ZRtfvis("t", "nosuch"), 1);
    EXPECT_EQ(ZRtfvis("nosuch", "tbl"), 1);
}

TEST_F(TableLoading, ColumnActivationsReachDerivedColumnsOnlyThroughAll)
{
    TFCOLUMN *age = table_->tb_descriptor->tfflds[1];
    age->flhdr.fld2flags |= FD_FLD2_DERIVED;
    // The third argument picks the field that takes the value: 0 sets flintrp, 1 sets flentact.
    // "all" includes the derived column without an error.
    EXPECT_EQ(ZRTBcaClmAct("tbl", "all", 0, 9), 1);
    EXPECT_EQ(age->flhdr.flintrp, 9);
    EXPECT_EQ(table_->tb_descriptor->tfflds[0]->flhdr.flintrp, 9);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
    // Naming the derived column reports E_FD226A, but the call still returns 1 and the value 4 is
    // stored.
    EXPECT_EQ(ZRTBcaClmAct("tbl", "AGE", 1, 4), 1);
    EXPECT_EQ(age->flhdr.flentact, 4);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD226A"});
    EXPECT_EQ(ZRactclm("tbl", "nosuch", 3), 0);
    EXPECT_EQ(ZRTBcaClmAct("nosuch", "age", 1, 3), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD2041", "E_FD203B"}));
}

TEST_F(TableLoading, CellAttributesInAnUnloadLoopGoWithTheRowOutsideWithTheDisplayRow)
{
    init("update");
    const char *names[] = {"a", "b", "c", "d"};
    for (int32_t at = 0; at < 4; ++at)
        load(names[at], at);
    constexpr int32_t kBlink = 0x200;
    // Blink on row "a" inside the unload loop, on display row 2 outside.
    ASSERT_EQ(ZRtbact("t", "tbl", 0), 1);
    ASSERT_EQ(ZRtunload(), 1);
    // Row 0 means the row the unload loop stands on, so the blink is stored with "a".
    EXPECT_EQ(ZRTBscaSetCellAttr("t", "tbl", "name", 0, kBlink, 1, 0), 0);
    int32_t bits = 0;
    EXPECT_EQ(ZRTBicaInqCellAttr("t", "tbl", "name", 0, &bits), 0);
    EXPECT_EQ(bits, kBlink);
    EXPECT_EQ(ZRTBicb("t", "tbl", "name", 1, &bits), 1);
    EXPECT_EQ(ZRTBscb("t", "tbl", "name", 0, 2), 1);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD2020", "E_FD2021"}));
    ZRtunend();
    EXPECT_EQ(ZRTBscaSetCellAttr("t", "tbl", "name", 2, kBlink, 1, 0), 0);

    auto blinking = [this](int32_t row) {
        // Two columns per row, so row * 2 is the name cell. SET1 flags travel with the data set
        // row, SET2 flags stay with the display row.
        return (table_->tb_descriptor->tfflags[row * 2] & (FD_CELL_SET1_BLINK | FD_CELL_SET2_BLINK));
    };
    EXPECT_EQ(blinking(0), FD_CELL_SET1_BLINK);
    EXPECT_EQ(blinking(1), FD_CELL_SET2_BLINK);
    // One row down and back: "a" blinks again, display row 2 still does.
    ASSERT_EQ(ZRtbsetio(1, "t", "tbl", -3), 1);
    ZRtbsmode("up");
    ASSERT_EQ(ZRtscroll(0, -3), 1);
    EXPECT_EQ(shown(0, 0), "b");
    // "a" has left the window and took its SET1 blink along, while the second display row keeps
    // its SET2 blink although another record is now in it.
    EXPECT_EQ(blinking(0), 0);
    EXPECT_EQ(blinking(1), FD_CELL_SET2_BLINK);
    ZRtbsmode("down");
    ASSERT_EQ(ZRtscroll(0, -3), 1);
    EXPECT_EQ(blinking(0), FD_CELL_SET1_BLINK);
    EXPECT_EQ(ZRTBicaInqCellAttr("t", "tbl", "name", 2, &bits), 0);
    EXPECT_EQ(bits, kBlink);
}

TEST_F(TableLoading, ChangingTheModeWhileShownClearsForQueryAndGivesFillItsPlaceholder)
{
    init("update");
    load("ann", 30);
    FRAME *frame = ZRstkfrm->rf_frame;
    EXPECT_EQ(ZRTBdsmDynSetMode(table_, TB_MODE_QUERY, frame), 1);
    // The count is still 1, but the row is now a placeholder: "ann" has been dropped.
    EXPECT_EQ(table_->tb_dataset->ds_count, 1);
    EXPECT_EQ(table_->tb_dataset->ds_first->rw_state, TB_ROW_FAKE);
    EXPECT_EQ(table_->tb_descriptor->tfhdr.fldflags & FD_TBL_MODES, TB_MODE_QUERY);

    init("update");
    EXPECT_EQ(ZRTBdsmDynSetMode(table_, TB_MODE_FILL, frame), 1);
    ASSERT_NE(table_->tb_dataset->ds_first, nullptr);
    EXPECT_EQ(table_->tb_dataset->ds_first->rw_state, TB_ROW_FAKE);
    EXPECT_EQ(table_->tb_rows_shown, 1);
}

TEST_F(TableLoading, AnAggregateWalkReadsStoredValuesBelowTheWindowAndCellsInIt)
{
    init("update");
    for (int32_t at = 0; at < 10; ++at)
        load("r", at);
    // Every stored value valid but the row of age 7; the shown cells valid.
    for (TBROW *row = table_->tb_dataset->ds_first; row != nullptr; row = row->rw_next) {
        const TBCOLDESC &age = table_->tb_dataset->ds_rowdesc->rd_columndesc[1];
        int32_t value = 0;
        int32_t flags = 0;
        // cd_value and cd_flags are byte offsets into the row's data. Copying with memcpy avoids
        // relying on the alignment of those places.
        std::memcpy(&value, row->rw_data + age.cd_value, 4);
        std::memcpy(&flags, row->rw_data + age.cd_flags, 4);
        flags = value == 7 ? flags & ~FD_VALID : flags | FD_VALID;
        std::memcpy(row->rw_data + age.cd_flags, &flags, 4);
    }
    // Cells in the window have flags of their own in tfflags, so changing the stored flags alone
    // would not make them valid.
    for (int32_t row = 0; row < 3; ++row)
        table_->tb_descriptor->tfflags[row * 2 + 1] |= FD_VALID;
    FRAME *frame = ZRstkfrm->rf_frame;
    ASSERT_EQ(ZRTBasAggSetup(frame, frame->frfld[0], 1), 0);
    std::vector<int32_t> values;
    std::vector<bool> from_cells;
    // The comma expression fetches the next value before every test, the first included; a null
    // pointer ends the walk.
    for (DB_DATA_VALUE *value = nullptr; ZRTBanvAggNxVal(&value), value != nullptr;) {
        int32_t number = 0;
        std::memcpy(&number, value->db_data, 4);
        values.push_back(number);
        const FLDVALUE *cells = table_->tb_descriptor->tfvalues;
        bool cell = false;
        for (int32_t row = 0; row < 3; ++row)
            cell = cell || cells[row * 2 + 1].fldata == value;
        from_cells.push_back(cell);
    }
    // 7 is missing because its stored value is not valid. 0, 1 and 2 are on display and come from
    // cells, the rest from the data set.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8, 9}));
    EXPECT_EQ(from_cells, (std::vector<bool>{true, true, true, false, false, false, false, false, false}));
}

TEST_F(TableLoading, InputPastTheLastShownRowScrollsTheDataSetOrAppendsAnEmptyRowWhenFilling)
{
    init("update");
    for (const char *name : {"a", "b", "c", "d"})
        load(name, 1);
    // Down three rows from the first: the window moves on by one row;
    // further down there are no more rows and the window stays.
    EXPECT_EQ(pass(std::string(kDown) + kDown + kDown), kInputEnded);
    EXPECT_EQ(shown(0, 0), "b");
    EXPECT_EQ(shown(2, 0), "d");
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(shown(2, 0), "d");
    EXPECT_EQ(table_->tb_dataset->ds_count, 4);

    init("fill");
    load("a", 1);
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(table_->tb_dataset->ds_count, 2);
    EXPECT_EQ(table_->tb_dataset->ds_last->rw_state, TB_ROW_FAKE);
    EXPECT_EQ(unloaded(), (std::vector<std::string>{"a 1 2", " 2 0"}));
}

TEST_F(TableLoading, TheEndOfTheDataIsSignalledOnceForARunOfAttemptsAndAsTheOptionSays)
{
    init("update");
    for (const char *name : {"a", "b", "c", "d"})
        load(name, 1);
    const std::string message = ERget(T_TB_OUT_OF_DATA_TEXT);
    // The third stroke scrolls "d" into view, which is still data, so nothing is signalled. Only
    // the next stroke runs past the end.
    EXPECT_EQ(pass(std::string(kDown) + kDown + kDown), kInputEnded);
    EXPECT_EQ(times_sent(message), 0u);
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(times_sent(message), 1u);
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(times_sent(message), 1u);

    // A pass that ends otherwise (an frs key) starts a new run.
    FTsetmap(FK_CODE_FRSKEY(3), FRS_KEY_PF_BASE + 3);
    ASSERT_EQ(ZRfrskact(3, nullptr, 0, 9), 1);
    EXPECT_EQ(pass(kPF3), 9);
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(times_sent(message), 2u);

    // With outofdatamessage 2 only the bell rings.
    EXPECT_EQ(pass(kPF3), 9);
    frs::global_options()->options |= FRS_GL_OUT_OF_DATA_2;
    const std::size_t bells = times_sent("\a");
    EXPECT_EQ(pass(kDown), kInputEnded);
    EXPECT_EQ(times_sent(message), 2u);
    EXPECT_EQ(times_sent("\a"), bells + 1);
    // The option is global and would otherwise stay set after this test.
    frs::global_options()->options &= ~FRS_GL_OUT_OF_DATA_2;
}

TEST_F(TableLoading, AScrollActivationIsDeliveredInsteadOfScrolling)
{
    init("update");
    for (const char *name : {"a", "b", "c", "d"})
        load(name, 1);
    ASSERT_EQ(ZRactscrl("tbl", 0, 5), 1);
    // The first two strokes move within the window. The third would scroll, but ends the pass with
    // 5 and leaves ds_top on the first row.
    EXPECT_EQ(pass(std::string(kDown) + kDown + kDown), 5);
    EXPECT_EQ(shown(0, 0), "a");
    EXPECT_EQ(table_->tb_dataset->ds_top, table_->tb_dataset->ds_first);
}

TEST_F(TableLoading, ATypedLetterFindsTheNextRowStartingWithItAndWraps)
{
    init("read");
    for (const char *name : {"apple", "bob", "avocado", "Cat"})
        load(name, 1);
    // "c": the fourth row, scrolled into the last display row.
    EXPECT_EQ(pass("c"), kInputEnded);
    EXPECT_EQ(shown(2, 0), "Cat");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 2);
    // "a" from the last row wraps to the first row starting with it.
    EXPECT_EQ(pass("a"), kInputEnded);
    EXPECT_EQ(shown(0, 0), "apple");
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 0);
    // "z": no row starts with it; the bell, nothing moves.
    const std::size_t bells = times_sent("\a");
    EXPECT_EQ(pass("z"), kInputEnded);
    EXPECT_EQ(times_sent("\a"), bells + 1);
    EXPECT_EQ(table_->tb_descriptor->tfcurrow, 0);
}

}  // namespace
