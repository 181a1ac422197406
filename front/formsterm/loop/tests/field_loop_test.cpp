// The field editor's key loop on the fake terminal, driven by typed keys:
// for each sequence, the code it returns (or that it went on reading keys
// until the input ended), the event record, the field the cursor is in,
// the text of the field it started in, the validations made and the lines
// the dump file received; the keystroke intercept; and a mandatory field
// whose check fails keeping its old text on the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fe_formsterm.h"
#include "forms_fixture.h"

#include <portlayer/te.h>

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::cell_flags;
using formstest::doubles;
using formstest::FieldSpec;

// Field numbers of the test form.
enum Field { name, code, required, lines, city, secret, notes };

constexpr int32_t kCodeActivation = 7;
constexpr int32_t kItemActivation = 9;
constexpr int32_t kEntryActivation = 5;   // of the required field
constexpr int32_t kFrsKeyValue = 12;
constexpr int32_t kBottomCode = 301;   // the table field's codes past its last used row and row 0
constexpr int32_t kTopCode = 302;
constexpr int32_t kEnded = 1000;   // the loop was still reading keys when the input ended

// Keys of the default key map.
#define TAB "\t"
#define RETURN "\r"
#define LEFT "\x08"
#define UP "\x0b"
#define DOWN "\x0a"
#define PREVIOUS "\x10"
#define SCROLL_UP "\x06"
#define MENU "\x1bOP"
#define PF2 "\x1bOQ"

// Switches of the activation options a case turns on or off.
constexpr uint32_t bit(int32_t index) { return 1u << index; }

struct Case {
    const char *what;
    int32_t field;        // where the cursor starts (a table field: row 1 of `column`)
    int32_t column;
    const char *keys;
    uint32_t on;          // activation switches turned on, then off
    uint32_t off;
    int32_t refused;      // the field whose validation fails, or -1
    bool fake_last_row;   // row 1 is an untouched row without a record, the data set's last
    // What the loop did.
    int32_t result;
    int32_t event;        // event word 0
    int32_t current;      // frcurfld
    const char *cell;     // a table field's current row and column
    const char *text;     // the display text of the starting field (cell)
    const char *validated;
    const char *dumped;   // the dump lines after "INSERT loop:", each ending in '|'
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.what; }

const Case kCases[] = {
    {"next field validates and goes on in the next field", name, 0, "abc" TAB, 0, 0, -1, false, kEnded, -29,
     code, "", "abc", "name", "CHANGED FIELD Name|"},
    {"Return in the middle clears to the end and moves on", name, 0, "abcdef" LEFT LEFT LEFT RETURN, 0, 0, -1,
     false, kEnded, -37, code, "", "abc", "name", "CHANGED FIELD Name|"},
    {"an invalid field keeps the cursor, at its start", name, 0, "abc" TAB "x", 0, 0, name, false, kEnded, 0,
     name, "", "xbc", "name", "CHANGED FIELD Name|"},
    {"next field with switch 0 off does not validate", name, 0, "abc" TAB, 0, bit(FRS_AV_VALIDATE_NEXT), name,
     false, kEnded, -29, code, "", "abc", "", "CHANGED FIELD Name|"},
    {"an exit activation on next field", code, 0, "12" TAB, 0, 0, -1, false, kCodeActivation, -29, code, "",
     "12", "code", "CHANGED FIELD Code|"},
    {"no exit activation with switch 5 off: the next field's entry activation", code, 0, "12" TAB, 0,
     bit(FRS_AV_ACTIVATE_NEXT), -1, false, kEntryActivation, -29, required, "", "12", "code",
     "CHANGED FIELD Code|"},
    {"previous field with switch 1 off does not validate", code, 0, "12" PREVIOUS, 0, 0, code, false, kEnded, -30,
     name, "", "12", "", "CHANGED FIELD Code|"},
    {"previous field with switch 1 on validates", code, 0, "12" PREVIOUS, bit(FRS_AV_VALIDATE_PREVIOUS), 0, code,
     false, kEnded, -30, code, "", "12", "code", "CHANGED FIELD Code|"},
    {"previous field reports the activation with switch 6", code, 0, "12" PREVIOUS,
     bit(FRS_AV_ACTIVATE_PREVIOUS), 0, -1, false, kCodeActivation, -30, code, "", "12", "",
     "CHANGED FIELD Code|"},
    {"up out of a cell reports the column's activation with switch 5 off", lines, 1, "ab" UP, 0,
     bit(FRS_AV_ACTIVATE_NEXT), -1, false, kItemActivation, -4, lines, "1.1", "ab", "item 1.1",
     "CHANGED FIELD item|"},
    {"down out of a cell reports it too", lines, 1, DOWN, 0, 0, -1, false, kItemActivation, -5, lines, "1.1", "",
     "item 1.1", ""},
    {"previous field out of a cell reports it only with switch 6", lines, 1, PREVIOUS, 0, 0, -1, false, kEnded,
     -30, lines, "1.0", "", "", ""},
    {"previous field out of a cell with switch 6", lines, 1, PREVIOUS, bit(FRS_AV_ACTIVATE_PREVIOUS), 0, -1,
     false, kItemActivation, -30, lines, "1.1", "", "", ""},
    {"up from an untouched last row without a record", lines, 0, UP, 0, 0, -1, true, -56, -4, lines, "1.0", "",
     "", ""},
    {"up from a changed last row without a record moves up", lines, 0, "7" UP, 0, 0, -1, true, kEnded, -4, lines,
     "0.0", "7", "qty 0.1 qty 0.1 item 1.1 note 2.1", "CHANGED FIELD qty|"},
    {"down past the last used row gives the bottom code", lines, 0, DOWN, 0, 0, -1, false, kBottomCode, -5, lines, "2.0",
     "", "qty 0.1 qty 0.1 item 1.1 note 2.1 qty 0.0 item 1.0 note 2.0 qty 0.1 item 1.1 note 2.1", ""},
    {"scrolling always reports the column's activation", lines, 1, SCROLL_UP, 0, 0, -1, false, kItemActivation,
     -32, lines, "1.1", "", "item 1.1", ""},
    {"scrolling up moves down a page", lines, 0, SCROLL_UP, 0, 0, -1, false, kBottomCode, -32, lines, "3.0", "",
     "qty 0.1 qty 0.1 item 1.1 note 2.1 qty 0.0 item 1.0 note 2.0 qty 0.1 item 1.1 note 2.1", ""},
    {"the menu key writes the change line", name, 0, "ab" MENU, 0, 0, -1, false, -40, -40, name, "", "ab", "",
     "MENU KEY selected|CHANGED FIELD Name|"},
    {"the menu key validates with switch 2", name, 0, "ab" MENU "c", bit(FRS_AV_VALIDATE_MENU), 0, name, false,
     kEnded, 0, name, "", "cb", "name", "MENU KEY selected|CHANGED FIELD Name|"},
    {"a function key writes no change line", name, 0, "ab" PF2, 0, 0, -1, false, kFrsKeyValue, -48, name, "",
     "ab", "", "A FRS KEY WAS PRESSED WITH VALUE 12|ACTIVATING ON CHARACTER ^@|"},
    {"an activation character", name, 0, "ab#", 0, 0, -1, false, 55, 0, name, "", "ab", "",
     "ACTIVATING ON CHARACTER #|CHANGED FIELD Name|"},
    {"skip field outside the workstation does nothing", name, 0, "ab~c", 0, 0, -1, false, kEnded, 0, name, "",
     "abc", "", ""},
};

class FieldLoop : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        form_ = formstest::new_form("entry", 20, 60);
        add_field(form_, {"name", DB_CHA_TYPE, 10, "c10", 10}, 0, 2, "Name");
        add_field(form_, {"code", DB_CHA_TYPE, 5, "c5", 5}, 1, 2, "Code");
        add_field(form_, {"required", DB_CHA_TYPE, 10, "c10", 10}, 2, 2, "Required");
        table_ = add_table(form_, "lines", 4, 2, 4,
                           {{"qty", DB_CHA_TYPE, 4, "c4", 4},
                            {"item", DB_CHA_TYPE, 6, "c6", 6},
                            {"note", DB_CHA_TYPE, 5, "c5", 5}})
                     ->fld_var.fltblfld;
        add_field(form_, {"city", DB_CHA_TYPE, 8, "c8", 8}, 16, 2, "City");
        add_field(form_, {"secret", DB_CHA_TYPE, 8, "c8", 8}, 17, 2, "Secret");
        add_field(form_, {"notes", DB_CHA_TYPE, 20, "c8", 8}, 18, 2, "Notes");
        for (int32_t field : {name, code, required, city, secret, notes})
            FTgethdr(form_->frfld[field])->fldflags |= FD_FLD_NO_AUTOTAB;
        FTgethdr(form_->frfld[code])->flintrp = kCodeActivation;
        FTgethdr(form_->frfld[required])->fldflags |= FD_FLD_MANDATORY;
        FTgethdr(form_->frfld[required])->flentact = kEntryActivation;
        FTgethdr(form_->frfld[secret])->fldflags |= FD_FLD_NO_ECHO;
        FTgethdr(form_->frfld[notes])->fld2flags |= FD_FLD2_SCROLLING;
        table_->tfflds[1]->flhdr.flintrp = kItemActivation;
        ASSERT_TRUE(formstest::complete(form_));
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
        FTfrm = form_;
        table_->tflastrow = 1;
        table_->tfdowncode = kBottomCode;
        table_->tfupcode = kTopCode;
        table_->tfstate = FD_TBL_IDLE;
        control_ = {ZRFTavcb, ZRFTevcb, ZRFTglcb};

        // PF2 is frs key 5; '#' an activation character, '~' the skip.
        saved_pf2_ = keymap[FK_ENTRY_PF1 + 1];
        keymap[FK_ENTRY_PF1 + 1].code = FK_CODE_FRSKEY(5);
        keymap[FK_ENTRY_PF1 + 1].mode = FK_MODE_BOTH;
        char explanation[] = "Save";
        ASSERT_EQ(FTaddfrs(5, kFrsKeyValue, explanation, 0, 0), 0);
        FTaddcomm('#', 55);
        FTaddcomm('~', -46);
        dump_.emplace();
        doubles().calls.clear();
    }

    void TearDown() override
    {
        keymap[FK_ENTRY_PF1 + 1] = saved_pf2_;
        FTclrfrsk();
        for (unsigned char c : {'#', '~'}) {
            froperation[c] = -1;
            fropflg[c] = 0;
        }
        ZRFTrfuoResetFldUpdOpt(ZRFTrfuoResetFldUpdOpt(nullptr));
        dump_.reset();
        FormsShown::TearDown();
    }

    // Puts the cursor in `field` (a table field: its cell of row 1 and
    // `column`).
    void start_in(int32_t field, int32_t column = 0)
    {
        form_->frcurfld = field;
        table_->tfcurrow = 1;
        table_->tfcurcol = column;
    }

    // Types `keys` and runs the loop: its result, or kEnded.
    int32_t run(const std::string &keys)
    {
        type(keys);
        int32_t result = kEnded;
        key_test::ends_input([&] { result = FTinsert(form_, 1, &control_); });
        return result;
    }

    // What the window of a simple field or of the cell of row 1 shows,
    // without trailing blanks.
    std::string shown(int32_t field, int32_t column)
    {
        const int32_t row = table_->tfcurrow;
        const int32_t current = table_->tfcurcol;
        table_->tfcurrow = 1;
        table_->tfcurcol = column;
        TDWINDOW *window = FTfindwin(form_->frfld[field], FTwin, FTutilwin);
        table_->tfcurrow = row;
        table_->tfcurcol = current;
        std::string text(static_cast<std::size_t>(window->lines * window->columns) + 1, '\0');
        TDwin_str(window, text.data(), 1);
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    // The validations made, as the field's name (a column's with its
    // column and row).
    static std::string validated()
    {
        static const char *const names[] = {"name", "code", "required", "lines", "city", "secret", "notes"};
        static const char *const columns[] = {"qty", "item", "note"};
        std::ostringstream out;
        for (const std::string &call : doubles().calls) {
            std::istringstream words(call);
            std::string verb;
            int32_t fieldno = 0, table = 0, column = 0, row = 0;
            words >> verb >> fieldno >> table >> column >> row;
            if (verb != "validate")
                continue;
            out << (out.tellp() > 0 ? " " : "");
            if (table != 0)
                out << columns[column] << " " << column << "." << row;
            else
                out << names[fieldno];
        }
        return out.str();
    }

    // The dump lines after the loop's first, each ending in '|'.
    // The messages written to the dump file so far, each its first line
    // without the screen dumped after it.
    std::vector<std::string> dump_lines() const
    {
        std::vector<std::string> lines = dump_->messages();
        for (std::string &line : lines)
            line = line.substr(0, line.find('\n') + 1);
        return lines;
    }

    std::string dumped() const
    {
        std::string lines;
        const std::vector<std::string> all = dump_lines();
        for (std::size_t at = 1; at < all.size(); ++at) {
            std::string line = all[at];
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines += line + "|";
        }
        return lines;
    }

    std::optional<formstest::DumpFile> dump_;
    FRAME *form_ = nullptr;
    TABLEFLD *table_ = nullptr;
    FRS_CB control_{};

private:
    KEYMAPENT saved_pf2_{};
};

class FieldLoopCase : public FieldLoop, public testing::WithParamInterface<Case> {};

TEST_P(FieldLoopCase, KeysEndInTheirCode)
{
    const Case &c = GetParam();
    for (int32_t index = 0; index < FRS_AV_COUNT; ++index) {
        if ((c.on & bit(index)) != 0)
            ZRFTavcb->av_switch[index] = 1;
        if ((c.off & bit(index)) != 0)
            ZRFTavcb->av_switch[index] = 0;
    }
    doubles().rule = [&c](int32_t fieldno, int32_t, int32_t) { return fieldno == c.refused ? 0 : 1; };
    doubles().last_row = c.fake_last_row ? 1 : 0;
    if (c.fake_last_row)
        cell_flags(form_->frfld[lines], 1, 0) |= FD_CELL_FAKE_ROW;
    start_in(c.field, c.column);

    EXPECT_EQ(run(c.keys), c.result);
    EXPECT_EQ(ZRFTevcb->event, c.event);
    EXPECT_EQ(form_->frcurfld, c.current);
    EXPECT_EQ(FTfldno, c.current);
    if (c.field == lines) {
        EXPECT_EQ(std::to_string(table_->tfcurrow) + "." + std::to_string(table_->tfcurcol), c.cell);
    }
    EXPECT_EQ(shown(c.field, c.column), c.text);
    EXPECT_EQ(validated(), c.validated);
    ASSERT_FALSE(dump_lines().empty());
    EXPECT_EQ(dump_lines()[0], "INSERT loop:\n");
    EXPECT_EQ(dumped(), c.dumped);
    if (c.result == kItemActivation) {
        EXPECT_EQ(table_->tflastcmd, c.event);
    }
    EXPECT_EQ(ZRFTevcb->entry_activation, c.result == kEntryActivation ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FieldLoop, FieldLoopCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *at = info.param.what; *at != '\0'; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                     name += *at;
                             return name;
                         });

// The intercept sees each key as (code, type, characters); answering 2
// ends every pass with function key 0, answering 1 drops the key.
TEST_F(FieldLoop, TheInterceptDropsKeysOrEndsThePassWithFunctionKeyZero)
{
    ZRFTglcb->intercept = formstest::recording_intercept;
    ZRFTglcb->function_key_0 = 44;
    doubles().offered.clear();
    doubles().intercept_answer = FRS_KS_DROP;
    start_in(name);
    EXPECT_EQ(run("ab" TAB "\x01" MENU), kEnded);
    EXPECT_EQ(shown(name, 0), "");
    EXPECT_EQ(form_->frcurfld, name);
    EXPECT_EQ(doubles().offered, (std::vector<std::string>{"0 2 'a' 0", "0 2 'b' 0", "-29 1 '\t' 0", "-38 1 '\x01' 0",
                                                 "-40 0 '' 0"}));

    doubles().intercept_answer = FRS_KS_FUNCTION_KEY_0;
    for (const char *key : {"x", TAB, MENU}) {
        SCOPED_TRACE(key);
        ZRFTevcb->validate = ZRFTevcb->activate = 1;
        EXPECT_EQ(run(key), 44);
        EXPECT_EQ(ZRFTevcb->event, FRS_EV_FRS_KEY);
        EXPECT_EQ(ZRFTevcb->activation, 44);
        EXPECT_EQ(ZRFTevcb->validate, 0);
        EXPECT_EQ(ZRFTevcb->activate, 0);
        EXPECT_EQ(form_->frcurfld, name);
    }
    EXPECT_EQ(shown(name, 0), "");

    // Without function key 0 the intercept is not used.
    ZRFTglcb->function_key_0 = 0;
    doubles().offered.clear();
    EXPECT_EQ(run("q" TAB), kEnded);
    EXPECT_TRUE(doubles().offered.empty());
    EXPECT_EQ(form_->frcurfld, code);
}

TEST_F(FieldLoop, ReturnAtTheStartOfAMandatoryFieldChecksItEmptyAndKeepsItsTextWhenRefused)
{
    FLDVALUE *value = FTgetval(form_->frfld[required]);
    formstest::show(value, "Smith");
    FTfldupd(form_, required, 1, 0, 0, 0);
    TDrefresh(FTwin);
    std::vector<std::string> seen;
    doubles().rule = [&](int32_t fieldno, int32_t, int32_t) {
        uint16_t count = 0;
        std::memcpy(&count, value->fldisp->db_data, sizeof count);
        seen.push_back(std::to_string(fieldno) + " " + std::to_string(count) + " " +
                       ((form_->frmflags & FD_FRM_MANDATORY_CHECK) != 0 ? "checking" : "-"));
        return count == 0 ? 0 : 1;
    };
    start_in(required);
    EXPECT_EQ(run(RETURN), kEnded);
    EXPECT_EQ(seen, std::vector<std::string>{"2 0 checking"});
    EXPECT_EQ((form_->frmflags & FD_FRM_MANDATORY_CHECK), 0);
    EXPECT_EQ(form_->frcurfld, required);
    // On the screen the old text is back, the cursor at its start.
    std::istringstream screen(text());
    std::string line;
    for (int32_t row = 0; row <= 2; ++row)
        std::getline(screen, line);
    EXPECT_EQ(line, "  Required Smith");
    EXPECT_EQ(ZRly, 2);
    EXPECT_EQ(ZRlx, 11);
    EXPECT_EQ(shown(required, 0), "Smith");

    // Return after the first character clears the rest; the check sees
    // what is left and lets it go.
    seen.clear();
    EXPECT_EQ(run("\x0c" RETURN), kEnded);   // control-L: right
    EXPECT_EQ(seen, std::vector<std::string>{"2 1 -"});
    EXPECT_EQ(form_->frcurfld, lines);
    EXPECT_EQ(shown(required, 0), "S");
}

// The display text of a simple field.
std::string display_text(FIELD *entry)
{
    const FLDVALUE *value = FTgetval(entry);
    uint16_t count = 0;
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    return std::string(value->flbufr, count);
}

TEST_F(FieldLoop, NoEchoAndScrollingFieldsAreSettledBeforeTheyAreLeft)
{
    start_in(secret);
    EXPECT_EQ(run("pw" TAB), kEnded);
    EXPECT_EQ(form_->frcurfld, notes);
    EXPECT_EQ(display_text(form_->frfld[secret]), "pw");
    EXPECT_EQ(shown(secret, 0), "");
    EXPECT_EQ(validated(), "secret");

    EXPECT_EQ(run("abcdefghijkl" MENU), FRS_EV_MENU_KEY);
    EXPECT_EQ(display_text(form_->frfld[notes]), "abcdefghijkl");
    EXPECT_EQ(shown(notes, 0), "abcdefgh");
    const SCROLLFLD *scroll = FTgetval(form_->frfld[notes])->flscroll;
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->scr_start, scroll->left);
    EXPECT_EQ(scroll->cur_pos, scroll->left);
    EXPECT_EQ(ZRly, 23);   // the menu line's cursor
    EXPECT_EQ(ZRlx, 0);
}

TEST_F(FieldLoop, TheLoopStartsInTheCurrentFieldAndRecordsTheDisplayMode)
{
    // A time-out leaves the field's text in order.
    ZRFTntsNumTmoutSecs = 5;
    start_in(name);
    type("ab");
    type_event(TE_TIMEOUT);
    int32_t result = kEnded;
    key_test::ends_input([&] { result = FTinsert(form_, 2, &control_); });
    EXPECT_EQ(result, FRS_EV_TIMEOUT);
    EXPECT_EQ(FTcurdisp(), 2);
    EXPECT_EQ(display_text(form_->frfld[name]), "ab");
    EXPECT_EQ(dump_lines(), std::vector<std::string>{"INSERT loop:\n"});

    // A current field out of range starts at the first field.
    form_->frcurfld = 9;
    EXPECT_EQ(run(MENU), FRS_EV_MENU_KEY);
    EXPECT_EQ(form_->frcurfld, name);

    // A table field of one row scrolls by a row.
    FRAME *narrow = formstest::new_form("narrow", 6, 40);
    TABLEFLD *one = add_table(narrow, "one", 0, 2, 1, {{"qty", DB_CHA_TYPE, 4, "c4", 4}})->fld_var.fltblfld;
    ASSERT_TRUE(formstest::complete(narrow));
    ASSERT_EQ(FTsyncdisp(narrow, 1), 0);
    FTfrm = narrow;
    one->tflastrow = 0;
    one->tfdowncode = kBottomCode;
    one->tfupcode = kTopCode;
    one->tfstate = FD_TBL_IDLE;
    type(SCROLL_UP);
    result = kEnded;
    key_test::ends_input([&] { result = FTinsert(narrow, 1, &control_); });
    EXPECT_EQ(result, kBottomCode);

    // A form without fields has no window to edit in.
    FRAME *empty = formstest::new_form("empty", 5, 20);
    ASSERT_TRUE(formstest::complete(empty));
    EXPECT_EQ(FTinsert(empty, 1, &control_), FRS_EV_MENU_KEY);
}

}  // namespace
