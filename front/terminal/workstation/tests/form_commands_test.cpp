// Forms on the workstation: a form sent whole (boxes before the other
// trim, a table field's empty cells as one group), runs of cleared cells
// sent as one group when the next command comes, the current field, texts
// read back with the cache of a sweep and from a scrolled table, a move
// the user made there applied here, and the alias record of a form that
// was never sent.
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fe_fieldedit.h"
#include "fe_memory.h"
#include "formstest.h"
#include "workstation_fixture.h"

namespace {

using formstest::FieldSpec;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
// The order fixes the column numbers in the messages, which count from 1: "qty" is column 1 on the
// line and "item" column 2, while the code here counts them 0 and 1.
const std::vector<FieldSpec> kColumns{{"qty", DB_CHA_TYPE, 4, "c4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}};

// The expected messages rely on each test starting afresh: the form is sent as form 1, its fields
// as 1001 and 1002 and its trim as 3001 to 3005, numbered in the order form() adds them and not in
// the order they are sent.
class WorkstationForms : public WorkstationTest {
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        tag_ = FEbegintag();
        formstest::initfd();
        start();
    }

    void TearDown() override
    {
        // The steps of SetUp are undone in reverse: the tag is closed before its memory is freed,
        // and both happen before the base class takes down its own part.
        FEendtag();
        ZRUGtagFree(tag_);
        WorkstationTest::TearDown();
    }

    // A form of a 4-row, 2-column table field (field 0) and a simple
    // field (field 1), with five trim items.
    FRAME *form()
    {
        FRAME *made = formstest::new_form("order", 20, 60);
        // The boxes are added first and third among the five trim items, so a form sent in plain
        // order of adding would fail the test of boxes first.
        formstest::add_trim(made, "2:8", 0, 30, FD_TRIM_BOX);
        formstest::add_trim(made, "Orders", 0, 2);
        formstest::add_trim(made, "3:10", 1, 40, FD_TRIM_BOX);
        formstest::add_trim(made, "Lines", 4, 2);
        formstest::add_trim(made, "end", 18, 2);
        // The table field is added before the simple field, which makes it field 0 with alias
        // 1001; swapping these two lines would change the expected messages throughout.
        table_ = formstest::add_table(made, "lines", 5, 2, 4, kColumns);
        name_ = formstest::add_field(made, kName, 1, 2, "Name");
        EXPECT_TRUE(formstest::complete(made));
        return made;
    }

    std::vector<std::string> sent_ids() const
    {
        std::vector<std::string> ids;
        for (const std::string &message : peer.messages())
            ids.push_back(message.substr(0, 4));
        return ids;
    }

    // ZRQWpcPutCmd sends whatever waits in the batch before its own message, so after this the
    // peer has seen everything queued so far. The X035 itself is then the last of the peer's
    // messages and is part of the expected counts.
    void flush() { ZRQWpcPutCmd("X035", nullptr); }

    FIELD *table_ = nullptr;
    FIELD *name_ = nullptr;
    FE_TAG tag_ = 0;
};

TEST_F(WorkstationForms, AFormGoesWithBoxesFirstAndItsEmptyCellsAsOneGroup)
{
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    flush();
    const std::vector<std::string> &got = peer.messages();
    // The thirteen are the form, five trim items, the table field, its two columns, one group of
    // cells, the simple field, X103 and the X035 of flush().
    ASSERT_EQ(got.size(), 13u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0].substr(0, 6), "X1011;");
    const std::vector<std::string> trim = {got[1].substr(0, 11), got[2].substr(0, 11), got[3].substr(0, 11),
                                           got[4].substr(0, 11), got[5].substr(0, 11)};
    EXPECT_EQ(trim, (std::vector<std::string>{"X1181,3001;", "X1181,3003;", "X1181,3002;", "X1181,3004;",
                                              "X1181,3005;"}));
    // Positions go out as column, then row: the box added at row 0, column 30 is sent as "30,0".
    EXPECT_EQ(got[1], "X1181,3001;30,0;1;0,0;2:8");
    EXPECT_EQ(got[6].substr(0, 11), "X1161,1001;");
    EXPECT_EQ(got[7].substr(0, 13), "X1171,1001,1;");
    EXPECT_EQ(got[8].substr(0, 13), "X1171,1001,2;");
    // Cell positions count from 1, again column first. The group runs from column 1, row 1 to
    // column 2, row 4, which takes in all eight cells of the table.
    EXPECT_EQ(got[9], "X1281,1001;1,1;2,4;0");
    EXPECT_EQ(got[10].substr(0, 11), "X1111,1002;");
    EXPECT_EQ(got[11], "X1031");
    EXPECT_TRUE(peer.faults().empty());
}

// A group is a run of cells in reading order, not a rectangle. With text in the second column of
// the second row, "1,1;1,2" covers three cells, the text cell goes by itself as "2,2", and
// "1,3;2,4" covers the last four, so the eight cells are all accounted for.
TEST_F(WorkstationForms, CellsWithTextGoAloneAndSplitTheGroups)
{
    FRAME *order = form();
    formstest::show(formstest::cell(table_, 1, 1), "nails");
    formstest::show(&name_->fld_var.flregfld->flval, "Smith");
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    flush();
    const std::vector<std::string> &got = peer.messages();
    EXPECT_EQ(std::vector<std::string>(got.begin() + 9, got.begin() + 12),
              (std::vector<std::string>{"X1281,1001;1,1;1,2;0", "X1191,1001;2,2;0;nails", "X1281,1001;1,3;2,4;0"}));
    // The simple field carries its title and its text in its own message, here the last eleven
    // characters of it.
    EXPECT_EQ(got[12].substr(got[12].size() - 11), ";Name;Smith");
}

TEST_F(WorkstationForms, ClearedCellsTravelAsOneGroupWhenTheCurrentFieldIsSet)
{
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    flush();
    peer.clear();
    // The pairs are column, row, and follow reading order, so the three cells can be joined into
    // the run from "1,1" to "1,2".
    for (const auto &[column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}})
        ASSERT_EQ(ZRQWufUpdFld(order, 0, 1, column, row), 0);
    flush();
    // Emptying the batch does not end the run: the cleared cells are held apart from it until
    // another forms command comes.
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X035"}));
    peer.clear();
    // Setting the current field ends the run, and the clearing has to arrive first: X129 comes
    // before X127.
    ASSERT_EQ(ZRQWscfSetCurFld(order, 0), 0);
    flush();
    ASSERT_EQ(peer.messages().size(), 3u);
    EXPECT_EQ(peer.messages()[0], "X1291,1001;1,1;1,2");
    EXPECT_EQ(peer.messages()[1].substr(0, 19), "X1271,1001;1,1;1;0;");
    peer.clear();
    formstest::show(formstest::cell(table_, 2, 0), "4");
    // A run of one cell still goes as a group, with the same cell as its start and end: "2,2;2,2".
    ZRQWufUpdFld(order, 0, 1, 1, 1);
    ZRQWufUpdFld(order, 0, 1, 0, 2);   // text: the group first
    // The simple field has no cell, so column and row are passed as -1; being empty, it is sent
    // with no text after its alias.
    ZRQWufUpdFld(order, 1, 1, -1, -1);
    flush();
    EXPECT_EQ(peer.messages(),
              (std::vector<std::string>{"X1291,1001;2,2;2,2", "X1251,1001;1,3;4", "X1211,1002;", "X035"}));
}

// During a sweep the answer names the next cell that has text. Asked from the first row, the
// workstation answers "1,3", so rows 0 and 1 are known to be empty and row 2 yields "abc" without
// another question. Trailing blanks are taken off the text.
TEST_F(WorkstationForms, TextsReadBackUseTheAnswerForTheEmptyCellsBetween)
{
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    TABLEFLD *table = table_->fld_var.fltblfld;
    peer.reply("X124", "X4241,1001;1,3;abc   ");
    peer.reply("X120", "X4201,1002;Smith  ");
    char text[16];
    ASSERT_EQ(ZRQWbqtBegQueryTbl(), 0);
    ASSERT_EQ(ZRQWgrvGetRngVal(order, 0, table, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // The one question has been asked by now; clearing here lets the check below prove that the
    // next two rows come from the cache.
    peer.clear();
    table->tfcurrow = 1;
    ASSERT_EQ(ZRQWgrvGetRngVal(order, 0, table, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    table->tfcurrow = 2;
    ASSERT_EQ(ZRQWgrvGetRngVal(order, 0, table, text, sizeof text), 0);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(peer.messages().empty());
    EXPECT_EQ(ZRQWeqtEndQueryTbl(), 0);
    // The sweep is already over, so ending it a second time returns 1.
    EXPECT_EQ(ZRQWeqtEndQueryTbl(), 1);
    ASSERT_EQ(ZRQWgrvGetRngVal(order, 1, nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "Smith");
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X1201,1002"}));
}

TEST_F(WorkstationForms, ARangeTextOfAScrolledTableIsAskedForItsOwnRow)
{
    // Ten query rows have scrolled off the top: the second row shown is
    // range row 11, the workstation's row 12.
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    // The range table has to exist before FTgettg can hand it out for scrolling; FTrngend at the
    // end of the test pairs with this call.
    ASSERT_EQ(FTrnginit(order), 0);
    RNGTBL *ranges = FTgettg(order, 0);
    ASSERT_NE(ranges, nullptr);
    ranges->top_slot = 10;
    TABLEFLD *table = table_->fld_var.fltblfld;
    table->tfcurrow = 1;
    // The column is converted like the row: current column 1 is asked for as 2, giving "2,12" in
    // the question.
    table->tfcurcol = 1;
    flush();
    peer.clear();
    peer.reply("X124", "X4241,1001;2,12;Blue  ");
    char text[16];
    ASSERT_EQ(ZRQWgrvGetRngVal(order, 0, table, text, sizeof text), 0);
    EXPECT_STREQ(text, "Blue");
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X1241,1001;2,12;1"}));
    FTrngend(order);
}

// ZRQWgscGetSkipCnt asks where the user went and returns the distance, and ZRQWdsmDoSkipMove then
// carries out that move. The answer "2,3" becomes row 2, column 1 here, both counted from 0.
TEST_F(WorkstationForms, AMoveMadeOnTheWorkstationIsAppliedHere)
{
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    TABLEFLD *table = table_->fld_var.fltblfld;
    peer.reply("X122", "X4221,1001;2,3");
    int32_t count = 0;
    ASSERT_EQ(ZRQWgscGetSkipCnt(order, 0, &count), 0);
    EXPECT_EQ(count, 2);   // two rows down
    int32_t current = 0;
    ASSERT_EQ(ZRQWdsmDoSkipMove(order, &current, 2, nullptr, nullptr), 0);
    EXPECT_EQ(table->tfcurrow, 2);
    EXPECT_EQ(table->tfcurcol, 1);
    peer.reply("X122", "X4221,1002;0,0");
    ASSERT_EQ(ZRQWgscGetSkipCnt(order, 0, &count), 0);
    // Alias 1002 is field 1, one field on from the table, so between fields the count is in fields
    // and not in rows.
    EXPECT_EQ(count, 1);
    auto refuse = [](TABLEFLD *, int32_t, int32_t) { return 0; };
    // A callback that returns 0 stops the move and the call returns 1. The target is kept, since
    // the next call reaches it without asking the workstation again.
    EXPECT_EQ(ZRQWdsmDoSkipMove(order, &current, 2, refuse, nullptr), 1);
    ASSERT_EQ(ZRQWdsmDoSkipMove(order, &current, 2, nullptr, nullptr), 0);
    EXPECT_EQ(current, 1);
    // Leaving the table field put its current row back from 2 to 0.
    EXPECT_EQ(table->tfcurrow, 0);
}

TEST_F(WorkstationForms, AResetSendsNothingAndAFormNeverSentIsAnAliasError)
{
    FRAME *order = form();
    // Alias errors are not in the mask at the start, so without this line the log compared at the
    // end would lack its three records.
    qw::logs().error_mask |= QW_ERR_ALIAS;
    EXPECT_EQ(ZRQWufUpdFld(order, 1, 1, -1, -1), 1);
    EXPECT_EQ(ZRQWdfDelForm(order), 1);
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    flush();
    peer.clear();
    // Both resets succeed without a message, for the simple field and for the table field alike;
    // the list below has no trace of them.
    EXPECT_EQ(ZRQWrfRstFld(order, 1, nullptr), 0);
    EXPECT_EQ(ZRQWrfRstFld(order, 0, table_->fld_var.fltblfld), 0);
    // The failed call sends nothing, so the list below has a single X108, from the call that
    // follows the save.
    EXPECT_EQ(ZRQWfrvFreeRngVals(order), 1);   // nothing saved
    EXPECT_EQ(ZRQWsrvSaveRngVals(order), 0);
    EXPECT_EQ(ZRQWfrvFreeRngVals(order), 0);
    EXPECT_EQ(ZRQWdfDelForm(order), 0);
    flush();
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X1061", "X1081", "X1021", "X035"}));
    // The logs are closed before the file is read, so that the records are complete in it.
    qw::close_logs();
    EXPECT_EQ(read(error_path()), "AlEr: Alias error in UpdFld\nAlEr: Alias error in DelForm\n"
                                  "AlEr: Alias error in FreeRngVals\n");
}

TEST_F(WorkstationForms, UserInputChangesTheCurrentFieldsText)
{
    FRAME *order = form();
    ASSERT_EQ(ZRQWbfBldForm(order), 0);
    ASSERT_EQ(ZRQWscfSetCurFld(order, 1), 0);
    // The event names the field by its alias: 1002 is field 1, made current just above.
    peer.event("X451-1;1002,1,1;1;Jones");
    KEYSTROKE key{};
    ASSERT_EQ(ZRQWduiDoUsrInput(&key), 0);
    const FLDVALUE &value = name_->fld_var.flregfld->flval;
    // The comparison takes five bytes, the length of what was typed; whatever follows in the
    // ten-character field is not looked at.
    EXPECT_EQ(std::string(value.flbufr, 5), "Jones");
    EXPECT_EQ(order->frchange, 1);
    // The change takes the valid flag away as well as setting the two others, so the field has to
    // be checked again.
    int32_t flags = FD_VALID;
    ZRQWfcFldChanged(&flags);
    EXPECT_EQ(flags, FD_CHANGED | FD_WAITING);
}

}  // namespace
