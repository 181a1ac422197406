// The field state shared by the display loops, on forms built in code:
// display texts rebuilt from windows, the check on leaving a field, text
// put in front of a value, bracket mirroring, and the query-range storage
// of forms and table fields.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_fieldedit.h"
#include "field_oracle.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::doubles;
using formstest::FieldSpec;
using formstest::show;

// A function's static, so the message hook, a plain function, can reach it. It lives as long as
// the process, which is why SetUp empties it.
std::vector<std::string> &messages()
{
    static std::vector<std::string> shown;
    return shown;
}

// Stands in for the message function. It keeps the format string and drops the arguments, so a
// test can find only what is in the format itself.
int32_t note_message(const char *format, int32_t, int32_t, ...)
{
    messages().emplace_back(format);
    return 0;
}

// One form serves four steps run by a single test. Changes made by a step, such as the message
// hook or the table's query flag, are still there for the next one.
class FieldState : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        // Marks where the oracle starts, so it must be taken before start() sends anything.
        const std::size_t before = sent().size();
        ASSERT_TRUE(start());
        oracle_ = std::make_unique<FieldOracle>(before);
        form_ = formstest::new_form("state", 16, 60);
        // The datatype holds five characters but the window is ten wide, so the window can hold
        // more text than the value may take.
        short_ = add_field(form_, {"short", DB_CHA_TYPE, 5, "c10", 10}, 0, 2);
        wide_ = add_field(form_, {"wide", DB_CHA_TYPE, 10, "c10.5", 10}, 2, 2);
        // Ten characters laid out as two lines of five, which gives a two-byte character a line
        // end to fall on.
        wide_->fld_var.flregfld->fltype.fldataln = 5;
        wide_->fld_var.flregfld->flhdr.flmaxy = 2;
        secret_ = add_field(form_, {"secret", DB_CHA_TYPE, 8, "c8", 8}, 5, 2);
        secret_->fld_var.flregfld->flhdr.fldflags |= FD_FLD_NO_ECHO;
        mirror_ = add_field(form_, {"mirror", DB_CHA_TYPE, 10, "c10", 10}, 6, 2);
        mirror_->fld_var.flregfld->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
        // The fifth field added, hence number 4 in the calls below.
        table_ = add_table(form_, "lines", 8, 2, 5, {{"qty", DB_CHA_TYPE, 4, "c4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}},
                           FD_TBL_NO_ROW_LINES);
        ASSERT_TRUE(formstest::complete(form_));
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
        messages().clear();
        doubles().calls.clear();
    }

    void TearDown() override
    {
        // The hook is global, so it goes back even when a step stopped early.
        ZRugmfa_msg_function = saved_hook_;
        ZRFTrfuoResetFldUpdOpt(ZRFTrfuoResetFldUpdOpt(nullptr));
        // The last step ends the ranges itself; this covers a run in which a failed ASSERT left
        // that step before it got there.
        if (form_ != nullptr && form_->frranges != nullptr)
            FTrngend(form_);
        rgfptr = nullptr;
        FormsShown::TearDown();
    }

    // A field's window, as the field editor finds it.
    TDWINDOW *window_of(FIELD *entry)
    {
        // The lookup gets the address of a local copy, so the field's own number cannot be changed
        // by it.
        int32_t fieldno = FTgethdr(entry)->flseq;
        return FTgetwin(form_, &fieldno);
    }

    // Reads the stored text by its two-byte count and does not rebuild it from the window, so it
    // shows what the call under test left there.
    static std::string text_of(FIELD *entry)
    {
        const FLDVALUE *value = FTgetval(entry);
        uint16_t count = 0;
        std::memcpy(&count, value->fldisp->db_data, sizeof count);
        return std::string(value->flbufr, count);
    }

    void rebuild_display_texts();
    void validate_on_leaving();
    void insert_at_the_start();
    void keep_range_storage();

    FRAME *form_ = nullptr;
    FIELD *short_ = nullptr;
    FIELD *wide_ = nullptr;
    FIELD *secret_ = nullptr;
    FIELD *mirror_ = nullptr;
    FIELD *table_ = nullptr;
    // Initialised when the fixture is built, before a step can replace the hook.
    UG_MSG_FUNCTION saved_hook_ = ZRugmfa_msg_function;
    std::unique_ptr<FieldOracle> oracle_;
};

void FieldState::rebuild_display_texts()
{
    // A no-echo field's text stands whatever its window shows.
    show(FTgetval(secret_), "hidden");
    TDWINDOW *window = window_of(secret_);
    // Five characters are put in the window against six in the value, so the length of 6 expected
    // next tells which of the two was used.
    TDmvstrwadd(window, 0, 0, const_cast<char *>("shown"));
    EXPECT_EQ(FTfld_str(FTgethdr(secret_), FTgetval(secret_), window), 6);
    EXPECT_EQ(text_of(secret_), "hidden");

    // A two-byte character that did not fit the first line leaves a pad
    // cell there, which is not part of the text.
    window = window_of(wide_);
    ASSERT_EQ(window->lines, 2);
    TDmvstrwadd(window, 0, 0, const_cast<char *>("abcd"));
    char wide_character[3] = {'\xa4', '\xa2', '\0'};
    // Goes on from column 4, the last of the line. The character needs two cells, so it moves to
    // the second line and column 4 becomes the pad.
    TDaddchar(window, wide_character, 0);
    ASSERT_EQ(window->cell_flags[0][4], TD_CELL_PAD);
    // Four letters and two bytes; counting the pad cell would give 7.
    EXPECT_EQ(FTfld_str(FTgethdr(wide_), FTgetval(wide_), window), 6);
    EXPECT_EQ(text_of(wide_), "abcd\xa4\xa2");

    // A text longer than the datatype allows is cut after the message.
    ZRugmfa_msg_function = note_message;
    window = window_of(short_);
    TDmvstrwadd(window, 0, 0, const_cast<char *>("abcdefgh"));
    EXPECT_EQ(FTfld_str(FTgethdr(short_), FTgetval(short_), window), 5);
    EXPECT_EQ(text_of(short_), "abcde");
    ASSERT_EQ(messages().size(), 1U);
    // Since the hook keeps only the format, the field's name must already be written into it.
    EXPECT_NE(messages()[0].find("short"), std::string::npos) << messages()[0];
}

void FieldState::validate_on_leaving()
{
    int32_t changed = 0;
    TDWINDOW *window = window_of(short_);
    FLDHEAD *header = FTgethdr(short_);
    ASSERT_NE(window, nullptr);
    FTfldno = 0;
    // With 3 as the display mode a simple field passes without the validation being called; with
    // 1, below, it is called once and the field is marked valid.
    EXPECT_EQ(FTvalidate(form_, 0, nullptr, nullptr, 3, window, &changed, &header->fldflags), 1);
    EXPECT_TRUE(doubles().calls.empty());
    EXPECT_EQ(FTvalidate(form_, 0, nullptr, nullptr, 1, window, &changed, &header->fldflags), 1);
    EXPECT_EQ(doubles().calls, std::vector<std::string>{"validate 0 0 0 0"});
    EXPECT_NE(header->fldflags & FD_VALID, 0);

    TABLEFLD *table = table_->fld_var.fltblfld;
    FTfldno = 4;
    table->tfcurrow = 2;
    table->tfcurcol = 1;
    doubles().calls.clear();
    // The cell flags run row by row: row 2, column 1 of a two-column table is 2 * 2 + 1 = 5.
    // Unlike the simple field, the cell is validated in mode 3.
    EXPECT_EQ(FTvalidate(form_, 4, nullptr, table, 3, window, &changed, &table->tfflags[5]), 1);
    EXPECT_EQ(doubles().calls, std::vector<std::string>{"validate 4 1 1 2"});
    // Once the table has the query flag, leaving the cell in mode 1 passes with no validation
    // call.
    table->tfhdr.fldflags |= FD_TBL_QUERY;
    doubles().calls.clear();
    EXPECT_EQ(FTvalidate(form_, 4, nullptr, table, 1, window, &changed, &table->tfflags[5]), 1);
    EXPECT_TRUE(doubles().calls.empty());

    // A failed check shows the field from its start.
    doubles().valid = 0;
    // Moved off the start so that column 0 afterwards is the work of the failed check.
    TDmove(window, 0, 4);
    FTfldno = 0;
    EXPECT_EQ(FTvalidate(form_, 0, nullptr, nullptr, 1, window, &changed, &header->fldflags), 0);
    EXPECT_EQ(window->cursor_column, 0);
    // The terminal must show the move too, not just the window's own cursor.
    oracle_->check(sent(), window);
    // Put back because the doubles are shared with the steps that follow.
    doubles().valid = 1;
}

void FieldState::insert_at_the_start()
{
    FTsetiofrm(form_);
    TDWINDOW *window = window_of(short_);
    // An earlier step left eight letters in this window; what is written next would cover only
    // three of them.
    TDerschars(window);
    TDmvstrwadd(window, 0, 0, const_cast<char *>("abc"));
    show(FTgetval(short_), "abc");
    FTinsrtstr(form_, 0, 1, 0, 0, 0, "<=");
    // Two characters and three make five, exactly what the datatype holds, so nothing is cut.
    EXPECT_EQ(text_of(short_), "<=abc");
    // Looked up again after the insert instead of relying on the earlier pointer.
    TDWINDOW *shown = window_of(short_);
    ASSERT_NE(shown, nullptr);
    // The sixth cell is included to show that nothing follows the text.
    EXPECT_EQ(std::string(shown->text[0], 6), "<=abc ");
    TDrefresh(shown);
    oracle_->check(sent(), shown);

    show(FTgetval(mirror_), "       cba");
    // In a right-to-left field the logical start is the right edge. "<=" is laid down backwards
    // with its bracket mirrored, giving "=>" after "cba", and two of the seven leading blanks make
    // room.
    FTinsrtstr(form_, 3, 1, 0, 0, 0, "<=");
    EXPECT_EQ(text_of(mirror_), "     cba=>");

    // An array, not a pointer to a literal, because the brackets are swapped in place. Letters and
    // order stay as they are.
    char text[] = "x(y)<z>";
    FTswapparens(text);
    EXPECT_STREQ(text, "x)y(>z<");
}

void FieldState::keep_range_storage()
{
    // No field is added to this form: the call returns 1, yet the ranges flag is set.
    FRAME *bare = formstest::new_form("bare", 4, 20);
    EXPECT_EQ(FTrnginit(bare), 1);
    EXPECT_NE(bare->frmflags & FD_FRM_RANGES, 0);

    ASSERT_EQ(FTrnginit(form_), 0);
    RNGTBL *rows = FTgettg(form_, 4);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->capacity, 10);
    EXPECT_EQ(rows->columns, 2);

    TABLEFLD *table = table_->fld_var.fltblfld;
    // Slot = top slot + current row = 10 + 3 = 13, past the ten slots there are, so fetching the
    // record has to enlarge the table to 15.
    rows->top_slot = 10;
    table->tfcurrow = 3;
    table->tfcurcol = 1;
    RNGFLD *record = FTgetrg(form_, 4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(rows->capacity, 15);
    EXPECT_EQ(rows->highest_slot, 13);
    ASSERT_NE(rows->rows[13], nullptr);
    EXPECT_EQ(record, &rows->rows[13][1]);
    // Both columns of the row get their buffers, though only column 1 was asked for.
    for (int32_t column = 0; column < 2; ++column)
        EXPECT_NE(rows->rows[13][column].head_start, nullptr) << column;
    // Rows are made on demand: growing past slot 12 leaves it empty.
    EXPECT_EQ(rows->rows[12], nullptr);
    // Setting up the whole row must not leave the current column moved.
    EXPECT_EQ(table->tfcurcol, 1);

    // A simple field's record gets its buffers on first use; emptying the
    // ranges keeps them.
    RNGFLD *simple = FTgetrg(form_, 0);
    ASSERT_NE(simple, nullptr);
    // Gives the record some text, so that emptying it has something to clear.
    FThdadd(simple, 'x');
    FTrngxinit(form_);
    EXPECT_EQ(simple->head_cursor, nullptr);
    // The cursor is cleared but the buffer stays for the next use.
    EXPECT_NE(simple->head_start, nullptr);
    EXPECT_EQ(rows->top_slot, 0);
    // `rows`, `record` and `simple` point into this storage and are not used after it ends.
    FTrngend(form_);
    EXPECT_EQ(form_->frmflags & FD_FRM_RANGES, 0);
    EXPECT_EQ(form_->frranges, nullptr);
}

// One form on the screen for all of them, in this order.
TEST_F(FieldState, DisplayTextsChecksInsertsAndRangeStorage)
{
    {
        // A failed ASSERT leaves only its own step and the next still runs; the trace names the
        // step in the failure message.
        SCOPED_TRACE("display texts rebuilt from their windows");
        rebuild_display_texts();
    }
    {
        SCOPED_TRACE("the check on leaving by display mode and table mode");
        validate_on_leaving();
    }
    {
        SCOPED_TRACE("inserted text at the logical start");
        insert_at_the_start();
    }
    {
        SCOPED_TRACE("range storage of forms and table fields");
        keep_range_storage();
    }
}

}  // namespace
