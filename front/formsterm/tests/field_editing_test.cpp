// The field editor's commands inside a field, as a person typing sees
// them: for each kind of field, keys and commands with the window shown,
// the display text, the state bits, the cursor, the bells the terminal was
// sent, the filled counter and what the command asks of the key loop.
// Every command's refresh is checked against the screen oracle.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fe_datatypes.h"
#include "fe_fieldedit.h"
#include "field_oracle.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::cell;
using formstest::cell_flags;
using formstest::doubles;
using formstest::FieldSpec;
using formstest::show;

// Field numbers of the test form.
enum Field { plain, tab, lower, scrolling, number, phone, secret, mirror, required, table, field_count };

// The spec goes to add_field; the two flag words are then ORed into the header that add_field
// made, so they add to what it set there.
struct Layout {
    FieldSpec spec;
    int32_t flags;
    int32_t flags2;
};

// A row's position is its field number: SetUp adds the rows in order, so they must stand in the
// order of enum Field. The table field is added after them and takes the next number, `table`. A
// new kind of field needs its row and its enumerator at the same place, before `table`.
const Layout kLayouts[] = {
    {{"plain", DB_CHA_TYPE, 10, "c10", 10}, FD_FLD_NO_AUTOTAB, 0},
    {{"tab", DB_CHA_TYPE, 3, "c3", 3}, 0, 0},
    {{"lower", DB_CHA_TYPE, 10, "c10", 10}, FD_FLD_LOWER_CASE | FD_FLD_NO_AUTOTAB, 0},
    {{"scrolling", DB_CHA_TYPE, 15, "c10", 10}, FD_FLD_NO_AUTOTAB, FD_FLD2_SCROLLING},
    {{"number", DB_INT_TYPE, 4, "\"zzz,zzn\"", 7}, FD_FLD_NO_AUTOTAB, FD_FLD2_EDIT_MASK},
    {{"phone", DB_CHA_TYPE, 5, "s\"\\(NNN\\)\"", 5}, FD_FLD_NO_AUTOTAB, FD_FLD2_EDIT_MASK},
    {{"secret", DB_CHA_TYPE, 8, "c8", 8}, FD_FLD_NO_ECHO | FD_FLD_NO_AUTOTAB, 0},
    {{"mirror", DB_CHA_TYPE, 10, "c10", 10}, FD_FLD_RIGHT_TO_LEFT | FD_FLD_NO_AUTOTAB, 0},
    {{"required", DB_CHA_TYPE, 10, "c10", 10}, FD_FLD_MANDATORY, 0},
};

// A test calls edit() to choose the field, then keys() or command() to drive the editor. Each
// command goes to the editor with the same state_ and is followed by an oracle check on window_,
// so edit() must come before the first key.
class FieldEditing : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        // Taken before start(), so that the oracle is fed everything start() sends and skips only
        // what came earlier.
        const std::size_t before = sent().size();
        ASSERT_TRUE(start());
        oracle_ = std::make_unique<FieldOracle>(before);
        form_ = formstest::new_form("edit", 16, 60);
        int32_t line = 0;
        for (const Layout &layout : kLayouts) {
            FIELD *entry = add_field(form_, layout.spec, line++, 2);
            entry->fld_var.flregfld->flhdr.fldflags |= layout.flags;
            entry->fld_var.flregfld->flhdr.fld2flags |= layout.flags2;
        }
        FIELD *lines = add_table(form_, "lines", 10, 2, 2,
                                 {{"qty", DB_CHA_TYPE, 4, "c4", 4}, {"item", DB_CHA_TYPE, 6, "c6", 6}});
        // Typing in the item column therefore has an aggregate to invalidate; the table test
        // counts those calls.
        lines->fld_var.fltblfld->tfflds[1]->flhdr.fld2flags |= FD_FLD2_FEEDS_AGGREGATE;
        ASSERT_TRUE(formstest::complete(form_));
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        // The refresh is the argument of check(), so it has run before the sent bytes are read.
        // With window_ still null the oracle is fed but compares nothing.
        check(TDrefresh(FTwin));
        // Called for its side effect: rings sent during start-up are not counted against a test.
        bells();
    }

    void TearDown() override
    {
        // Code -35 toggles insert mode, so it is sent only when the mode is on; sent blindly it
        // would turn the mode on for whatever runs next.
        if (FTinsmode() != 0)
            command(-35);
        // The form window goes with the test: the field update forgets it.
        ZRFTrfuoResetFldUpdOpt(ZRFTrfuoResetFldUpdOpt(nullptr));
        FormsShown::TearDown();
    }

    // The oracle against the field window after a refresh.
    void check(int32_t = 0) { oracle_->check(sent(), window_); }

    // Starts editing field `field` (a table field's cell of row, column).
    void edit(int32_t field, int32_t row = 0, int32_t column = 0)
    {
        // The current row and column are set before the window is looked up, because the lookup is
        // given only the field number. For other fields `row` and `column` are ignored.
        if (field == table) {
            TABLEFLD *cells = form_->frfld[table]->fld_var.fltblfld;
            cells->tfcurrow = row;
            cells->tfcurcol = column;
        }
        // FTgetwin receives the address of the number, so a copy is passed and then compared with
        // the field asked for. A failed ASSERT returns from edit() alone, and the calling test
        // goes on.
        int32_t fieldno = field;
        window_ = FTgetwin(form_, &fieldno);
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(fieldno, field);
        FTfldno = fieldno;
        form_->frcurfld = fieldno;
        FTeditfield(&state_, form_, window_, &event_);
    }

    // One command; the oracle checked after it.
    FT_EDIT_ANSWER command(int32_t code, char character = 0)
    {
        // Key and answer start at zero for each command, so nothing from an earlier command shows
        // in the answer returned.
        KEYSTROKE key{};
        key.character = static_cast<unsigned char>(character);
        FT_EDIT_ANSWER answer{};
        FTeditcmd(&state_, code, &key, &answer);
        check();
        return answer;
    }

    // Keys as typed: characters, and commands in braces: {L} left, {R}
    // right, {D} delete, {B} rubout, {C} clear, {E} clear rest (Return),
    // {W} next word, {w} previous word, {I} insert mode, {U} duplicate.
    // The last answer.
    FT_EDIT_ANSWER keys(const std::string &typed)
    {
        // Code -1, used below for plain characters, is the one that takes its character from the
        // keystroke; these commands are sent with character 0.
        static const std::pair<char, int32_t> kCommands[] = {{'L', -2}, {'R', -3}, {'D', -25}, {'B', -36},
                                                             {'C', -24}, {'E', -37}, {'W', -8},  {'w', -9},
                                                             {'I', -35}, {'U', -38}};
        FT_EDIT_ANSWER answer{};
        for (std::size_t at = 0; at < typed.size(); ++at) {
            // A brace opens a command only when the closing one stands two places on; otherwise it
            // is typed as text. So "ab{L}c" sends 'a', 'b', -2, 'c'. A letter not in the list
            // sends nothing and leaves the previous answer.
            if (typed[at] == '{' && at + 2 < typed.size() && typed[at + 2] == '}') {
                for (const auto &[letter, code] : kCommands)
                    if (letter == typed[at + 1])
                        answer = command(code);
                // Together with the loop's own step this passes the three characters of the group.
                at += 2;
            } else {
                answer = command(-1, typed[at]);
            }
        }
        // Answers of earlier keys are overwritten, so a test that needs one from the middle must
        // split its string. An empty string gives an all-zero answer.
        return answer;
    }

    // The rows of the window joined by '|', blanks kept, so a ten-column field holding "ab" reads
    // as "ab" and eight blanks.
    std::string picture() const
    {
        std::string rows;
        for (const std::string &row : screen_test::rows_of(window_))
            rows += (rows.empty() ? "" : "|") + row;
        return rows;
    }

    // Not a plain read: FTfld_str rebuilds the value's text from the window first and returns its
    // length. A test that wants the text as it stood must read the value itself.
    std::string display_text()
    {
        FLDVALUE *value = state_.attributes.value;
        const int32_t length = FTfld_str(state_.attributes.header, value, window_);
        return std::string(value->flbufr, static_cast<std::size_t>(length));
    }

    // Counts the rings sent since the previous call and moves the mark to the end, so a second
    // call in a row gives 0. Tests call it once without using the result to start a fresh count.
    int32_t bells()
    {
        const std::string all = sent();
        const std::size_t rung = screen_test::count_of(all.substr(rung_), "\a");
        rung_ = all.size();
        return static_cast<int32_t>(rung);
    }

    FRAME *form_ = nullptr;
    // Null until the first edit(); check() then feeds the oracle without comparing.
    TDWINDOW *window_ = nullptr;
    FT_FIELD_EDIT state_{};
    FRS_EVCB event_{};

private:
    std::unique_ptr<FieldOracle> oracle_;
    // Length of the sent bytes already searched for bells.
    std::size_t rung_ = 0;
};

// One row is one run of keys on an emptied field. For "abcd{L}{L}{D}" the cursor goes from 4 back
// to 2, the delete takes the 'c', and the row expects "abd" with the cursor still at 2.
struct Case {
    const char *name;
    int32_t field;
    const char *typed;
    // Window cells including the blanks after the text, unlike `display`, which drops those but
    // keeps leading ones: right-to-left "abc" displays as seven blanks and "cba".
    const char *picture;
    const char *display;
    // A window column, not a place in the text. Twelve characters in the ten-column scrolling
    // field show from the fourth on, which puts the cursor at column 9.
    int32_t cursor;
    int32_t bells;
    // In these rows 1 goes with a field just filled and 2 with one typed past its end. Twelve
    // characters in ten cells expect 2 but a single bell: the eleventh rings, the twelfth only
    // replaces the last cell.
    int32_t filled;
    // With event_code, what the last key alone asked for.
    int32_t action;
    int32_t event_code;
};

// Per kind of field: what the keys leave.
const Case kCases[] = {
    {"typing", plain, "hello world", "hello word", "hello word", 9, 1, 2, FT_EDIT_STAY, 0},
    {"overstrike at the end", plain, "abcdefghijkl", "abcdefghil", "abcdefghil", 9, 1, 2, FT_EDIT_STAY, 0},
    {"the bell again after a move", plain, "abcdefghijk{L}xyz", "abcdefghxz", "abcdefghxz", 9, 2, 2,
     FT_EDIT_STAY, 0},
    {"left right delete", plain, "abcd{L}{L}{D}", "abd       ", "abd", 2, 0, 0, FT_EDIT_STAY, 0},
    {"rubout", plain, "abcd{B}{B}", "ab        ", "ab", 2, 0, 0, FT_EDIT_STAY, 0},
    {"rubout at the start", plain, "{B}", "          ", "", 0, 1, 0, FT_EDIT_STAY, 0},
    {"insert mode", plain, "ace{L}{L}{I}b{R}d", "abcde     ", "abcde", 4, 0, 0, FT_EDIT_STAY, 0},
    {"words", plain, "one two{w}{w}X{W}Y", "Xne Ywo   ", "Xne Ywo", 5, 0, 0, FT_EDIT_STAY, 0},
    {"clear", plain, "abc{C}", "          ", "", 0, 0, 0, FT_EDIT_STAY, 0},
    {"return in the middle", plain, "abcdef{L}{L}{L}{E}", "abc       ", "abc", 3, 0, 0, FT_EDIT_LEAVE, -37},
    {"auto-tab", tab, "abc", "abc", "abc", 2, 0, 1, FT_EDIT_LEAVE, FT_EVENT_AUTO_TAB},
    {"lower case and a control character", lower, "AbC\x01", "abc       ", "abc", 3, 1, 0, FT_EDIT_STAY, 0},
    {"scrolling", scrolling, "abcdefghijkl", "defghijkl ", "abcdefghijkl", 9, 0, 0, FT_EDIT_STAY, 0},
    {"scrolling back", scrolling, "abcdefghijkl{L}{L}{L}{L}{L}{L}{L}{L}{L}{L}{L}", "bcdefghijk",
     "abcdefghijkl", 0, 0, 0, FT_EDIT_STAY, 0},
    {"scrolling full", scrolling, "abcdefghijklmnopq", "fghijklmnq", "abcdefghijklmnq", 9, 1, 2, FT_EDIT_STAY,
     0},
    {"scrolling rubout", scrolling, "abcdefghijkl{L}{L}{L}{L}{L}{L}{L}{L}{L}{B}", "defghijkl ",
     "abdefghijkl", 0, 0, 0, FT_EDIT_STAY, 0},
    {"numeric digits", number, "1234", "  1,234", "  1,234", 6, 0, 0, FT_EDIT_STAY, 0},
    {"numeric delete on a separator", number, "1234{L}{L}{L}{L}{D}", "  1,234", "  1,234", 4, 0, 0,
     FT_EDIT_STAY, 0},
    {"string template", phone, "123", " 123 ", " 123", 3, 0, 0, FT_EDIT_STAY, 0},
    {"string template refuses a letter", phone, "1x", " 1   ", " 1", 2, 1, 0, FT_EDIT_STAY, 0},
    {"no echo", secret, "secret", "        ", "", 0, 0, 0, FT_EDIT_STAY, 0},
    {"right to left", mirror, "abc", "       cba", "       cba", 6, 0, 0, FT_EDIT_STAY, 0},
    {"right to left rubout", mirror, "abc{B}", "        ba", "        ba", 7, 0, 0, FT_EDIT_STAY, 0},
};

TEST_F(FieldEditing, EachKindOfFieldTakesItsKeys)
{
    // The rows share one form and several use the same field, so each must begin by emptying what
    // the one before it left.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        FLDVALUE *value = FTgetval(form_->frfld[c.field]);
        show(value, "");
        FTfldupd(form_, c.field, 1, 0, 0, 0);
        // The first edit() only finds the window to erase; the second starts the editor afresh on
        // the blank cells.
        edit(c.field);
        TDerschars(window_);
        edit(c.field);
        // Drops rings from the preparation, so the count below belongs to the typed keys.
        bells();
        const FT_EDIT_ANSWER answer = keys(c.typed);
        EXPECT_EQ(picture(), std::string(c.picture).substr(0, static_cast<std::size_t>(window_->columns)));
        EXPECT_EQ(display_text(), c.display);
        EXPECT_EQ(window_->cursor_column, c.cursor);
        EXPECT_EQ(bells(), c.bells);
        EXPECT_EQ(state_.filled, c.filled);
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.event_code, c.event_code);
        // Whole state bits are compared, so an unexpected extra bit fails as well as a missing
        // one. The no-echo field is left out.
        if (c.field != secret) {
            EXPECT_EQ(*state_.attributes.flags & FD_STATE_BITS, FD_CHANGED | FD_WAITING);
        }
        // The mode outlasts the field. Left on, the "words" row would insert its X and give "Xone"
        // where it expects "Xne".
        if (FTinsmode() != 0)
            command(-35);
    }
}

TEST_F(FieldEditing, ANoEchoFieldKeepsItsTextPrivately)
{
    edit(secret);
    keys("secret");
    EXPECT_STREQ(state_.private_text, "secret");
    // Delete leaves the private text whole, while the rubout after it takes the last character.
    keys("{D}");
    EXPECT_STREQ(state_.private_text, "secret");
    keys("{B}");
    EXPECT_STREQ(state_.private_text, "secre");
    // Never past the window's cells.
    keys("abcdefgh");
    // Five characters were left and the window has eight cells, so 'a' to 'c' go in and 'd' to 'h'
    // are dropped.
    EXPECT_STREQ(state_.private_text, "secreabc");
    EXPECT_EQ(picture(), "        ");
}

TEST_F(FieldEditing, ReturnAtTheStartOfAMandatoryFieldKeepsItsOldText)
{
    show(FTgetval(form_->frfld[required]), "Smith");
    FTfldupd(form_, required, 1, 0, 0, 0);
    check(TDrefresh(FTwin));
    edit(required);
    // Proves the old text was in the window, so the blank picture afterwards is the work of
    // Return.
    ASSERT_EQ(picture(), "Smith     ");
    const FT_EDIT_ANSWER answer = keys("{E}");
    EXPECT_EQ(answer.action, FT_EDIT_LEAVE);
    EXPECT_EQ(answer.mandatory, 1);
    EXPECT_EQ(picture(), "          ");
    // Read directly, because display_text() would rebuild the value from the now blank window and
    // lose the old text this test looks for.
    const FLDVALUE *value = state_.attributes.value;
    uint16_t count = 0;
    // The text's length is a two-byte count at the front of the data; memcpy reads it without
    // assuming alignment.
    std::memcpy(&count, value->fldisp->db_data, sizeof count);
    EXPECT_EQ(std::string(value->flbufr, count), "Smith");
}

TEST_F(FieldEditing, ATypedCellMarksItsRowAndInvalidatesItsAggregatesOnce)
{
    // Cleared so that the 1 expected below can only come from the typing.
    form_->frchange = 0;
    doubles().calls.clear();
    edit(table, 1, 1);
    keys("bolts");
    EXPECT_EQ(form_->frchange, 1);
    EXPECT_EQ(cell_flags(form_->frfld[table], 1, 1) & FD_STATE_BITS, FD_CHANGED | FD_WAITING);
    // The row's mark is looked for in column 0 although the typing was in column 1.
    EXPECT_NE(cell_flags(form_->frfld[table], 1, 0) & FD_CELL_ROW_CHANGED, 0);
    // Five characters were typed, yet a single call is expected.
    EXPECT_EQ(doubles().calls, std::vector<std::string>{"invalidate item 1"});
    EXPECT_EQ(picture(), "bolts ");

    // Duplicating is refused in a table field, and with query ranges on.
    bells();
    keys("{U}");
    EXPECT_EQ(bells(), 1);
    edit(plain);
    // The flag alone is set, without FTrnginit, and is taken off again before the result is
    // checked.
    form_->frmflags |= FD_FRM_RANGES;
    keys("{U}");
    form_->frmflags &= ~FD_FRM_RANGES;
    EXPECT_EQ(bells(), 1);
}

TEST_F(FieldEditing, QueryRangesScrollAFieldOverItsHeadAndTail)
{
    // Ranges must exist before edit(), which is then expected to leave rgfptr on the field's
    // record.
    ASSERT_EQ(FTrnginit(form_), 0);
    edit(plain);
    ASSERT_NE(rgfptr, nullptr);
    const std::string typed = "name = 'Smith' or name = 'Jones'";
    keys(typed);
    EXPECT_EQ(window_->cursor_column, 9);
    // Of the 32 characters typed, 23 have moved into the head and nine show, with the cursor on
    // the blank after them.
    EXPECT_EQ(picture(), "= 'Jones' ");
    keys("{w}{w}{w}");
    // Three words back the window starts at character 18: 18 in the head, ten showing and the last
    // four, "nes'", in the tail.
    EXPECT_EQ(picture(), "name = 'Jo");
    EXPECT_EQ(window_->cursor_column, 0);
    // The record's copy of the window part is brought up to date first, so that head, window and
    // tail join into the whole text.
    TDwin_str(window_, rgfptr->window_text, 0);
    std::string whole(static_cast<std::size_t>(FTrnglen(rgfptr)), '\0');
    EXPECT_EQ(std::string(FTrngcat(rgfptr, whole.data())), typed);
    FTrngend(form_);
    // The pointer led into the ranges just ended, so it is cleared before anything else can follow
    // it.
    rgfptr = nullptr;
}

// Recording with a no-echo field current: only the key that moves on.
TEST_F(FieldEditing, ANoEchoFieldsKeysStayOutOfTheRecoveryFile)
{
    key_test::ScratchDirectory scratch;
    edit(secret);
    FTsvinput("keys.rec");
    type("secret\t");
    // Seven reads: six letters, handed to the editor, and the tab, which is read but not handed
    // on.
    for (int32_t read = 0; read < 7; ++read) {
        KEYSTROKE *key = FTfieldkey(&state_);
        ASSERT_NE(key, nullptr);
        if (key->code == 0 && key->character != '\t')
            command(-1, static_cast<char>(key->character));
    }
    // Closed before the file is read back, so that the recording is complete.
    FTsvclose(0);
    std::ifstream in("keys.rec", std::ios::binary);
    std::stringstream recorded;
    recorded << in.rdbuf();
    // None of the six letters is there, though the next check shows that the editor received them.
    EXPECT_EQ(recorded.str(), "\t\n");
    EXPECT_STREQ(state_.private_text, "secret");
}

}  // namespace
