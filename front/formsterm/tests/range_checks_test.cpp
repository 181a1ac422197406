// Query ranges of a form on the fake terminal: the texts typed into a
// simple field and a table field of three display rows are checked in
// order through the range-check hook, saved, handed out for a
// qualification, shown again as the last query, and scrolled through the
// display rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fe_fieldedit.h"
#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

using formstest::doubles;
using formstest::FieldSpec;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
const std::vector<FieldSpec> kColumns{{"qty", DB_CHA_TYPE, 4, "c4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}};

class RangeChecks : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        form_ = formstest::new_form("orders", 20, 60);
        name_ = formstest::add_field(form_, kName, 0, 2, "Name");
        FIELD *entry = formstest::add_table(form_, "lines", 2, 2, 3, kColumns);
        ASSERT_TRUE(formstest::complete(form_));
        table_ = entry->fld_var.fltblfld;
        // A column's data starts at its place in the table field.
        for (int32_t column = 0; column < table_->tfcols; ++column)
            table_->tfflds[column]->fltype.fldatax = table_->tfflds[column]->flhdr.flposx;
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        FTfrm = form_;
        ASSERT_EQ(FTrnginit(form_), 0);
        FTrgtag(form_->frtag2);
        rows_ = FTgettg(form_, 1);
    }

    void TearDown() override
    {
        FTrngend(form_);
        FTrgtag(0);
        FormsShown::TearDown();
    }

    TDWINDOW *field_window() { return FTfindwin(name_, FTwin, ZRFTdatwin); }

    TDWINDOW *cell_window(int32_t row, int32_t column)
    {
        return FTwmvtab(table_, column, &table_->tfvalues[row * table_->tfcols + column]);
    }

    static void write(TDWINDOW *window, const std::string &text)
    {
        TDerschars(window);
        std::string copy = text;
        TDaddstr(window, copy.data());
    }

    static std::string shown(TDWINDOW *window)
    {
        std::string text(static_cast<std::size_t>(window->lines * window->columns) + 1, '\0');
        TDwin_str(window, text.data(), 0);
        text.resize(std::strlen(text.c_str()));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    // Typed into the simple field, as the field editor leaves it: its
    // record in use and the text in its window.
    RNGFLD *type_name(const std::string &text)
    {
        RNGFLD *record = FTgetrg(form_, 0);
        write(field_window(), text);
        return record;
    }

    // Typed into display row `row` and column `column`.
    void type_cell(int32_t row, int32_t column, const std::string &text)
    {
        table_->tfcurrow = row;
        table_->tfcurcol = column;
        FTgetrg(form_, 1);
        write(cell_window(row, column), text);
    }

    // The record of row slot `slot`, column `column`, made when missing.
    RNGFLD *slot_record(int32_t slot, int32_t column)
    {
        const int32_t kept_top = rows_->top_slot;
        const int32_t kept_row = table_->tfcurrow;
        const int32_t kept_column = table_->tfcurcol;
        rows_->top_slot = slot;
        table_->tfcurrow = 0;
        table_->tfcurcol = column;
        RNGFLD *record = FTgetrg(form_, 1);
        rows_->top_slot = kept_top;
        table_->tfcurrow = kept_row;
        table_->tfcurcol = kept_column;
        return record;
    }

    // A text held off the display in row slot `slot`, as scrolling leaves
    // it: what fits the cell in the window text, the rest in the tail.
    void hold(int32_t slot, int32_t column, const std::string &text)
    {
        RNGFLD *record = slot_record(slot, column);
        const std::size_t fits = std::min(text.size(), static_cast<std::size_t>(kColumns[column].width));
        text.copy(record->window_text, fits);
        record->window_text[fits] = '\0';
        FTtlxadd(record, text.c_str() + fits);
    }

    static std::string saved(const RNGFLD *record)
    {
        return record == nullptr || record->saved_value == nullptr ? "-" : record->saved_value;
    }

    static std::string whole(RNGFLD *record)
    {
        std::string text(static_cast<std::size_t>(FTrnglen(record)), '\0');
        FTrngcat(record, text.data());
        return text.c_str();
    }

    FRAME *form_ = nullptr;
    FIELD *name_ = nullptr;
    TABLEFLD *table_ = nullptr;
    RNGTBL *rows_ = nullptr;
};

// The hook's calls since the last look.
std::vector<std::string> checked()
{
    std::vector<std::string> calls;
    calls.swap(doubles().range_calls);
    return calls;
}

std::vector<std::string> &passed_headers()
{
    static std::vector<std::string> names;
    return names;
}

void note_passed(FLDHEAD *header, void *) { passed_headers().emplace_back(header->fldname); }

TEST_F(RangeChecks, AnEmptyQueryFormPassesAndKeepsNoValue)
{
    type_name("");
    type_cell(0, 0, "");
    type_cell(2, 1, "   ");
    EXPECT_EQ(FTrvalid(form_, note_passed, nullptr, 0), 1);
    EXPECT_TRUE(checked().empty());
    EXPECT_EQ(saved(FTgetrg(form_, 0)), "-");
    for (int32_t slot = 0; slot < 3; ++slot)
        for (int32_t column = 0; column < 2; ++column)
            EXPECT_EQ(saved(slot_record(slot, column)), "-") << slot << "." << column;
}

TEST_F(RangeChecks, ATableFieldIsCheckedAboveItsDisplayThenOnItThenBelow)
{
    // Three display rows scrolled down by four slots, slots up to 8 used.
    type_name("abc");
    for (int32_t slot = 0; slot <= 8; ++slot)
        if (slot < 4 || slot > 6)
            hold(slot, 0, "s" + std::to_string(slot));
    rows_->top_slot = 4;
    for (int32_t row = 0; row < 3; ++row)
        type_cell(row, 1, "d" + std::to_string(row + 4));
    table_->tfcurrow = 1;
    table_->tfcurcol = 0;
    passed_headers().clear();
    EXPECT_EQ(FTrvalid(form_, note_passed, nullptr, 0), 1);
    const std::vector<std::string> order{"name abc",   "lines.qty s0",  "lines.qty s1",  "lines.qty s2",
                                         "lines.qty s3", "lines.item d4", "lines.item d5", "lines.item d6",
                                         "lines.qty s7", "lines.qty s8"};
    EXPECT_EQ(checked(), order);
    EXPECT_EQ(passed_headers(), (std::vector<std::string>{"name", "qty", "qty", "qty", "qty", "item", "item", "item",
                                                          "qty", "qty"}));
    EXPECT_EQ(saved(FTgetrg(form_, 0)), "abc");
    EXPECT_EQ(saved(slot_record(7, 0)), "s7");
    EXPECT_EQ(saved(slot_record(5, 1)), "d5");
    EXPECT_EQ(rows_->top_slot, 4);
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(table_->tfcurcol, 0);

    // "Nothing to qualify" passes; any other status fails where it is met,
    // the top slot left at the failing slot.
    doubles().range_rule = [](const std::string &text) {
        return text == "s1" ? 1 : text == "abc" ? FQ_NOTHING_TO_QUALIFY : 0;
    };
    form_->frcurfld = 0;
    EXPECT_EQ(FTrvalid(form_, nullptr, nullptr, 0), 0);
    EXPECT_EQ(form_->frcurfld, 1);
    EXPECT_EQ(rows_->top_slot, 1);
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(table_->tfcurcol, 0);
    EXPECT_EQ(saved(slot_record(1, 0)), "-");
    EXPECT_EQ(saved(slot_record(0, 0)), "s0");
}

TEST_F(RangeChecks, LongAndRightToLeftTextsAreCheckedWhole)
{
    RNGFLD *record = type_name("0123456789");
    const std::string rest(4990, 'x');
    FTtlxadd(record, rest.c_str());
    EXPECT_EQ(FTrvalid(form_, nullptr, nullptr, 0), 1);
    std::vector<std::string> calls = checked();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0] == "name 0123456789" + rest) << calls[0].size();
    EXPECT_EQ(std::strlen(record->saved_value), 5000u);

    // Past what a counted text holds: invalid, without a check.
    FTtlxadd(record, std::string(FT_RNG_TEXT_MAX, 'y').c_str());
    form_->frcurfld = 1;
    EXPECT_EQ(FTchkrng(form_, 0, 0, record, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(checked().empty());
    EXPECT_EQ(form_->frcurfld, 0);
    EXPECT_EQ(saved(record), "-");

    // A right-to-left field is checked and handed out mirrored, and saved
    // as the screen shows it.
    name_->fld_var.flregfld->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
    record = type_name("");
    record->window_text[0] = '\0';
    record->tail_cursor = nullptr;
    FTtlxadd(record, "(a<b");
    EXPECT_EQ(FTchkrng(form_, 0, 0, record, nullptr, nullptr, 0), 1);
    EXPECT_EQ(checked(), std::vector<std::string>{"name )a>b"});
    EXPECT_EQ(saved(record), "(a<b");
    DB_DATA_VALUE *value = nullptr;
    FTgetdisp(form_, 0, 0, form_->frtag2, 0, &value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->db_datatype, DB_LTXT_TYPE);
    EXPECT_EQ(value->db_length, 6);
    EXPECT_EQ(std::string(static_cast<char *>(value->db_data) + 2, 4), ")a>b");
}

TEST_F(RangeChecks, TheLastQueryShowsEverySavedTextAgain)
{
    RNGFLD *name = type_name("abcdefghij");
    FTtlxadd(name, "klmn");
    type_cell(0, 0, "5");
    hold(5, 1, "farther away");
    ASSERT_EQ(FTrvalid(form_, nullptr, nullptr, 0), 1);
    FTrgetinit(form_);

    // The next query display starts empty, then takes the last query.
    ASSERT_EQ(FTrnginit(form_), 0);
    TDerschars(field_window());
    TDerschars(cell_window(0, 0));
    EXPECT_EQ(FTrnglast(form_), 2);
    EXPECT_EQ(shown(field_window()), "abcdefghij");
    TDwin_str(field_window(), name->window_text, 0);
    EXPECT_EQ(whole(name), "abcdefghijklmn");
    EXPECT_EQ(shown(cell_window(0, 0)), "5");
    RNGFLD *far = slot_record(5, 1);
    EXPECT_STREQ(far->window_text, "farthe");
    EXPECT_EQ(whole(far), "farther away");
    EXPECT_EQ(rows_->highest_slot, 5);
    EXPECT_EQ(rows_->top_slot, 0);
    EXPECT_EQ(table_->tfcurrow, 0);
    EXPECT_EQ(table_->tfcurcol, 0);
    TDrefresh(FTwin);
    EXPECT_NE(text().find("Name abcdefghij"), std::string::npos);
}

TEST_F(RangeChecks, AReadOutHandsOutTheSavedValuesSlotBySlot)
{
    type_cell(0, 0, ">5");
    type_cell(2, 1, "bolt*");
    hold(4, 0, "7");
    ASSERT_EQ(FTrvalid(form_, nullptr, nullptr, 0), 1);
    FTrgetinit(form_);
    EXPECT_EQ(FTrnxtrow(form_, 0), 0);   // not a table field
    std::string seen;
    while (FTrnxtrow(form_, 1) == 1) {
        seen += std::to_string(rows_->traversal_slot) + ":";
        for (int32_t column = 0; column < 2; ++column) {
            DB_DATA_VALUE *value = nullptr;
            FTgetdisp(form_, 1, column, form_->frtag2, 0, &value);
            seen += value == nullptr ? "-" : std::string(static_cast<char *>(value->db_data) + 2,
                                                         static_cast<std::size_t>(value->db_length - 2));
            seen += column == 0 ? "," : " ";
        }
    }
    // Slot 3 was made when the slots below the display were checked.
    EXPECT_EQ(seen, "0:>5,- 2:-,bolt* 3:-,- 4:7,- ");
    DB_DATA_VALUE stale{};
    DB_DATA_VALUE *value = &stale;
    FTgetdisp(form_, 0, 0, form_->frtag2, 0, &value);
    EXPECT_EQ(value, nullptr);
}

TEST_F(RangeChecks, QueryRowsScrollThroughTheDisplayRows)
{
    for (int32_t row = 0; row < 3; ++row)
        type_cell(row, 0, "r" + std::to_string(row));
    hold(3, 0, "r3");
    hold(4, 0, "r4");
    auto display = [&] {
        std::string rows;
        for (int32_t row = 0; row < 3; ++row)
            rows += shown(cell_window(row, 0)) + "|";
        return rows;
    };

    // By 5 from the last display row with slots used up to 4: three rows
    // further, one past the highest slot used.
    table_->tfcurrow = 2;
    table_->tfcurcol = 1;
    FTrgscrup(form_, 1, table_, 5);
    EXPECT_EQ(rows_->top_slot, 3);
    EXPECT_EQ(table_->tfcurrow, 2);
    EXPECT_EQ(table_->tfcurcol, 1);
    EXPECT_EQ(rows_->highest_slot, 5);
    EXPECT_EQ(display(), "r3|r4||");
    EXPECT_EQ(whole(slot_record(1, 0)), "r1");
    // The screen shows it too.
    const std::string screen = text();
    EXPECT_NE(screen.find("xr3  x"), std::string::npos) << screen;

    FTrngdcp(form_, 1, table_, 2);
    EXPECT_EQ(rows_->top_slot, 1);
    EXPECT_EQ(display(), "r1|r2|r3|");
    FTrngdcp(form_, 1, table_, 5);   // cut to the top slot
    EXPECT_EQ(rows_->top_slot, 0);
    EXPECT_EQ(display(), "r0|r1|r2|");
    // At the first slot only the first row becomes current.
    FTrngdcp(form_, 1, table_, 1);
    EXPECT_EQ(table_->tfcurrow, 0);
    EXPECT_EQ(display(), "r0|r1|r2|");
}

TEST_F(RangeChecks, LeavingAFieldOrARowChecksWithoutSaving)
{
    doubles().range_rule = [](const std::string &text) { return text == "bad" ? 1 : 0; };
    FTgetrg(form_, 0);
    write(field_window(), "bad");
    form_->frcurfld = 1;
    EXPECT_EQ(FTrngcval(form_, 0, nullptr, field_window()), 0);
    EXPECT_EQ(form_->frcurfld, 0);
    write(field_window(), "good");
    EXPECT_EQ(FTrngcval(form_, 0, nullptr, field_window()), 1);
    EXPECT_EQ(saved(FTgetrg(form_, 0)), "-");

    type_cell(1, 0, "3");
    type_cell(1, 1, "bad");
    table_->tfcurrow = 1;
    table_->tfcurcol = 0;
    EXPECT_EQ(FTrngrval(form_, 1, table_, 1), 0);
    EXPECT_EQ(form_->frcurfld, 1);
    EXPECT_EQ(table_->tfcurcol, 1);
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(checked(), (std::vector<std::string>{"name bad", "name good", "lines.qty 3", "lines.item bad"}));
    type_cell(1, 1, "nut");
    table_->tfcurcol = 0;
    EXPECT_EQ(FTrngrval(form_, 1, table_, 1), 1);
    EXPECT_EQ(table_->tfcurcol, 0);
    EXPECT_EQ(saved(slot_record(1, 1)), "-");
}

}  // namespace
