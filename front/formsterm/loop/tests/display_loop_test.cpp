// One pass of the display loop on the fake terminal, with scripted keys:
// which loop the dispatcher runs for the form and its field, what a pass
// returns, the browse loop's travel, its read-only error, key find and
// skip, the graphics package's loop and the loop of a menu without fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/recorded_errors.h"
#include "fe_formsterm.h"
#include "forms_fixture.h"

namespace {

using formstest::add_field;
using formstest::add_table;
using formstest::doubles;
using formstest::FieldSpec;
using key_test::ends_input;

const FieldSpec kName{"name", DB_CHA_TYPE, 10, "c10", 10};
const FieldSpec kCity{"city", DB_CHA_TYPE, 8, "c8", 8};
const std::vector<FieldSpec> kColumns{{"item", DB_CHA_TYPE, 6, "c6", 6}, {"qty", DB_INT_TYPE, 4, "i4", 6}};

const char kEscape[] = "\x1bOP";   // PF1, the menu key
const char kTab[] = "\t";        // next field

class DisplayLoop : public formstest::FormsRunning {
protected:

    // name (0), a table field of three rows (1) and city (2); read-only
    // with `read_only`.
    void order_form(bool read_only)
    {
        form_ = formstest::new_form("order", 16, 60);
        add_field(form_, kName, 0, 2, "Name");
        table_ = add_table(form_, "lines", 2, 2, 3, kColumns)->fld_var.fltblfld;
        add_field(form_, kCity, 10, 2, "City");
        show(read_only);
    }

    void show(bool read_only)
    {
        ASSERT_TRUE(formstest::complete(form_));
        form_->frmode = read_only ? 4 : 2;
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
    }

    FLDHEAD &header(int32_t fieldno) { return form_->frfld[fieldno]->fld_var.flregfld->flhdr; }

    // One pass after `keys`; the end of input fails the test.
    int32_t run(const std::string &keys, int32_t mode = 1)
    {
        type(keys);
        int32_t code = 0;
        EXPECT_FALSE(ends_input([&] { code = FTrun(form_, mode, 0, control_); })) << "the pass read every key";
        return code;
    }

    int32_t count_lines(const std::string &line) const
    {
        const std::vector<std::string> lines = dump_lines();
        return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
    }

    FRS_EVCB &event() { return *control_->event; }

    FRAME *form_ = nullptr;
    TABLEFLD *table_ = nullptr;
};

TEST_F(DisplayLoop, AReadOnlyFormIsBrowsedAcrossFieldsWhateverTheModePassed)
{
    order_form(true);
    // Tab crosses both columns of the table field, on to city.
    EXPECT_EQ(run(std::string(kTab) + kTab + kTab + kEscape, 4), FRS_EV_MENU_KEY);
    EXPECT_EQ(FTcurdisp(), 1);
    EXPECT_EQ(form_->frcurfld, 2);
    EXPECT_EQ(form_->frnumber, 2);
    EXPECT_EQ(FTfldno, 2);
    EXPECT_EQ(count_lines("BROWSE loop:\n"), 1);
    EXPECT_EQ(count_lines("MENU KEY selected\n"), 1);
    EXPECT_EQ(count_lines("INSERT loop:\n"), 0);
}

TEST_F(DisplayLoop, BrowsingAnEditableFormHandsAnEditableFieldToTheFieldEditor)
{
    order_form(false);
    header(0).fld2flags |= FD_FLD2_DISPLAY_ONLY;
    form_->frcurfld = 0;
    EXPECT_EQ(run(std::string(kTab) + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(form_->frcurfld, 1);
    const std::vector<std::string> expected{"BROWSE loop:\n", "INSERT loop:\n", "MENU KEY selected\n"};
    std::vector<std::string> loops;
    for (const std::string &line : dump_lines())
        if (line.find("loop:") != std::string::npos || line.find("MENU") != std::string::npos)
            loops.push_back(line);
    EXPECT_EQ(loops, expected);
}

TEST_F(DisplayLoop, TheBrowseLoopOfAnEditableFormEndsAtAnotherFieldOrColumn)
{
    order_form(false);
    table_->tfhdr.fldflags |= FD_TBL_READ;
    form_->frcurfld = 1;
    table_->tfcurcol = 0;
    // Next field goes to the next column: 0 lets the dispatcher choose again.
    type(kTab);
    EXPECT_EQ(FTbrowse(form_, 1, control_), 0);
    EXPECT_EQ(table_->tfcurcol, 1);
    // Down a row stays in the column; the pass goes on browsing there.
    table_->tflastrow = 2;
    EXPECT_EQ(run(std::string("j") + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(table_->tfcurrow, 1);
    EXPECT_EQ(table_->tfcurcol, 1);
    // From the last column on to the city field.
    type(kTab);
    EXPECT_EQ(FTbrowse(form_, 1, control_), 0);
    EXPECT_EQ(form_->frcurfld, 2);
}

TEST_F(DisplayLoop, ABrowsedSimpleFieldKeepsItsCursorMoves)
{
    order_form(false);
    header(0).fld2flags |= FD_FLD2_DISPLAY_ONLY;
    form_->frcurfld = 0;
    type(std::string("ll") + kEscape);
    EXPECT_EQ(FTbrowse(form_, 1, control_), FRS_EV_MENU_KEY);
    EXPECT_EQ(count_lines("BROWSE loop:\n"), 1);
    EXPECT_EQ(event().cursor_column, 2 + 5 + 2);   // the data after "Name", two to the right
}

TEST_F(DisplayLoop, TypingShowsTheReadOnlyErrorOncePerRun)
{
    order_form(true);
    const RecordedErrors recorded;
    EXPECT_EQ(run(std::string("abc") + "l" + "de" + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FT003B", "E_FT003B"}));
}

TEST_F(DisplayLoop, TheSpaceBarMovesWithTheWritingDirection)
{
    order_form(true);
    EXPECT_EQ(run(std::string("  ") + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(event().cursor_column, 2 + 5 + 2);
    header(0).fldflags |= FD_FLD_RIGHT_TO_LEFT;
    EXPECT_EQ(run(std::string(" ") + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(event().cursor_column, 2 + 5 + 10 - 2);
}

TEST_F(DisplayLoop, KeyFindHandsBackALetterOnACharacterColumn)
{
    order_form(true);
    control_->global_options->options |= FRS_GL_KEY_FIND;
    form_->frcurfld = 1;
    table_->tfcurcol = 0;
    EXPECT_EQ(run("m"), FT_RUN_KEY_FIND);
    EXPECT_EQ(std::string(event().key_find, 2), std::string("m\0", 2));
    // On the numeric column the letter is typed data: the error, no find.
    table_->tfcurcol = 1;
    const RecordedErrors recorded;
    EXPECT_EQ(run(std::string("m") + kEscape), FRS_EV_MENU_KEY);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FT003B"});
}

TEST_F(DisplayLoop, SkipFieldAsksHowFarAndRefusesANonNumber)
{
    order_form(true);
    const int16_t kept_operation = froperation['s'];
    const unsigned char kept_flags = fropflg['s'];
    FTaddcomm('s', -46);
    const RecordedErrors recorded;
    EXPECT_EQ(run(std::string("s") + "x\r" + "s" + "2\r" + kEscape), FRS_EV_MENU_KEY);
    froperation['s'] = kept_operation;
    fropflg['s'] = kept_flags;
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FT0002"});
    EXPECT_NE(sent().find("How many fields do you want to skip?"), std::string::npos);
    EXPECT_EQ(form_->frcurfld, 2);   // two fields on from the name
}

int32_t graphics_passes = 0;
int32_t graphics_redraws = 0;
int32_t graphics_loop(void *) { return ++graphics_passes == 1 ? FT_RUN_REDRAW : 7; }
void graphics_drawn() { ++graphics_redraws; }

TEST_F(DisplayLoop, TheGraphicsLoopRunsThePassAndAsksForRedraws)
{
    order_form(false);
    graphics_passes = graphics_redraws = 0;
    FTgtflg = 0x2;
    zrgteditfunc = graphics_loop;
    zrgtreffunc = graphics_drawn;
    const int32_t code = FTrun(form_, 1, 0, control_);
    FTgtflg = 0;
    zrgteditfunc = nullptr;
    zrgtreffunc = nullptr;
    EXPECT_EQ(code, 7);
    EXPECT_EQ(graphics_passes, 2);
    EXPECT_EQ(graphics_redraws, 1);
}

TEST_F(DisplayLoop, AFormModeWithoutALoopIsAnError)
{
    order_form(false);
    for (const int32_t mode : {0, 3, 5, 6, 7, 9, -1}) {
        const RecordedErrors recorded;
        form_->frmode = mode;
        form_->frnumber = 0;
        EXPECT_EQ(FTrun(form_, 1, 0, control_), FT_RUN_ERROR) << mode;
        EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FT0013"}) << mode;
        EXPECT_EQ(form_->frnumber, 0) << mode;
    }
}

TEST_F(DisplayLoop, TheMenuOnlyLoopNeedsAnIntercept)
{
    MENUITEM items[] = {{const_cast<char *>("Save"), nullptr, 11, 0, -1, -1, nullptr},
                        {nullptr, nullptr, 0, 0, -1, -1, nullptr}};
    MENUHDR menu{};
    menu.mu_items = items;
    menu.mu_count = 1;
    ASSERT_EQ(FTmuinit(), 0);
    menu.mu_window = ZRstdmsg;
    EXPECT_EQ(FTrunNoFld(&menu, &event()), FRS_EV_MENU_KEY);
    EXPECT_EQ(event().event, FRS_EV_MENU_KEY);

    control_->global_options->intercept = formstest::recording_intercept;
    control_->global_options->function_key_0 = 99;
    const int32_t kept_style = mutype;
    mutype = 2;
    type(std::string("x") + kEscape);
    int32_t code = 0;
    EXPECT_FALSE(ends_input([&] { code = FTrunNoFld(&menu, &event()); }));
    EXPECT_EQ(code, FRS_EV_MENU_KEY);
    EXPECT_EQ(doubles().offered, (std::vector<std::string>{"0 2 'x' 1", "-40 0 '' 1"}));
    // An intercept that asks for function key 0 ends the loop with its code.
    doubles().intercept_answer = FRS_KS_FUNCTION_KEY_0;
    type("x");
    EXPECT_FALSE(ends_input([&] { code = FTrunNoFld(&menu, &event()); }));
    mutype = kept_style;
    EXPECT_EQ(code, 99);
    EXPECT_EQ(event().event, FRS_EV_FRS_KEY);
    EXPECT_EQ(event().activation, 99);
    ZRFTcurmenu = nullptr;
}

}  // namespace
