// The display entry on the fake terminal: a form prepared for update, fill
// or query, its defaults as the screen shows them, and input passes that
// deliver entry activations before the display loop runs.
#include <gtest/gtest.h>

#include <cstring>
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
const FieldSpec kCode{"code", DB_CHA_TYPE, 4, "c4", 4};
const FieldSpec kNote{"note", DB_CHA_TYPE, 6, "c6", 6};
const std::vector<FieldSpec> kColumns{{"item", DB_CHA_TYPE, 6, "c6", 6}, {"qty", DB_CHA_TYPE, 4, "c4", 4}};

const char kMenuKey[] = "\x1bOP";   // PF1
const char kDown[] = "\x0a";        // down a line in the default key map

class DisplayEntry : public formstest::FormsRunning {
protected:

    void show()
    {
        ASSERT_TRUE(formstest::complete(form_));
        form_->frmode = 2;
        ASSERT_EQ(FTsyncdisp(form_, 1), 0);
        TDrefresh(FTwin);
    }

    // One FDputfrm after `keys`; the loop reading past them fails the test.
    int32_t pass(const std::string &keys = "")
    {
        type(keys);
        int32_t code = 0;
        EXPECT_FALSE(ends_input([&] { code = FDputfrm(form_, control_); })) << "the pass wanted more keys";
        return code;
    }

    static std::string display(FLDVALUE *value)
    {
        uint16_t count = 0;
        std::memcpy(&count, value->fldisp->db_data, sizeof count);
        return std::string(value->flbufr, count);
    }

    FLDVALUE *value_of(FIELD *entry) { return &entry->fld_var.flregfld->flval; }

    // The passes of the field editor's loop, as the dump file tells them.
    int32_t loops_run() const
    {
        int32_t runs = 0;
        for (const std::string &line : dump_lines())
            runs += line == "INSERT loop:\n" ? 1 : 0;
        return runs;
    }

    FRAME *form_ = nullptr;
};

TEST_F(DisplayEntry, AFormWithoutUpdatableFieldsEndsAtOnceWithTheMenuKey)
{
    form_ = formstest::new_form("notice", 10, 40);
    add_field(form_, kName, 1, 2, "Name", false, true);
    show();
    ASSERT_EQ(FDinitsp(form_, 0, FD_DISPLAY_UPDATE), 1);
    EXPECT_EQ(frcurfrm, form_);
    EXPECT_EQ(FDcurdisp(), FD_DISPLAY_UPDATE);
    control_->event->event = 5;
    EXPECT_EQ(pass(), FRS_EV_MENU_KEY);
    EXPECT_EQ(control_->event->event, FRS_EV_MENU_KEY);
    EXPECT_EQ(loops_run(), 0);
}

TEST_F(DisplayEntry, AnEntryActivationComesBeforeTheLoopOncePerEntry)
{
    form_ = formstest::new_form("order", 16, 60);
    FIELD *lines = add_table(form_, "lines", 0, 2, 3, kColumns);
    FIELD *name = add_field(form_, kName, 10, 2, "Name");
    show();
    TABLEFLD *table = lines->fld_var.fltblfld;
    table->tfflds[0]->flhdr.flentact = 5;
    name->fld_var.flregfld->flhdr.flentact = 7;
    table->tflastrow = 1;
    ASSERT_EQ(FDinitsp(form_, 0, FD_DISPLAY_FILL), 1);

    control_->event->event = -29;
    control_->event->timeout = 30;
    control_->event->deriving = 1;
    control_->event->item = 4;
    EXPECT_EQ(pass(), 5);
    // The event record is cleared but for the command, the time-out and
    // the derivation switch.
    EXPECT_EQ(control_->event->entry_activation, 1);
    EXPECT_EQ(control_->event->event, -29);
    EXPECT_EQ(control_->event->timeout, 30);
    EXPECT_EQ(control_->event->deriving, 1);
    EXPECT_EQ(control_->event->item, 0);
    EXPECT_EQ(loops_run(), 0);

    // The same cell again: the display loop runs.
    EXPECT_EQ(pass(kMenuKey), FRS_EV_MENU_KEY);
    EXPECT_EQ(loops_run(), 1);
    EXPECT_EQ(control_->event->entry_activation, 0);
    // Another row of the table field is a new entry.
    table->tfcurrow = 1;
    EXPECT_EQ(pass(), 5);
    EXPECT_EQ(pass(kMenuKey), FRS_EV_MENU_KEY);
    // So is another field; the option off delivers none.
    form_->frcurfld = 1;
    EXPECT_EQ(pass(), 7);
    form_->frcurfld = 0;
    control_->activation_options->av_switch[FRS_AV_ACTIVATE_BEFORE] = 0;
    EXPECT_EQ(pass(kMenuKey), FRS_EV_MENU_KEY);
}

TEST_F(DisplayEntry, DefaultsFillTheFieldsAndWhatDoesNotFitIsReported)
{
    form_ = formstest::new_form("defaults", 12, 60);
    FIELD *name = add_field(form_, kName, 0, 2, "Name");
    FIELD *code = add_field(form_, kCode, 1, 2, "Code");
    FIELD *mirrored = add_field(form_, kNote, 2, 2, "Note");
    FIELD *kept = add_field(form_, kNote, 3, 2, "Kept");
    FIELD *emptied = add_field(form_, kNote, 4, 2, "Gone");
    FIELD *shown = add_field(form_, kCode, 5, 2, "Info", false, true);
    show();
    name->fld_var.flregfld->fltype.fldefault = FEsalloc("Smith");
    code->fld_var.flregfld->fltype.fldefault = FEsalloc("ABCDEFG");
    mirrored->fld_var.flregfld->fltype.fldefault = FEsalloc("(ab");
    mirrored->fld_var.flregfld->flhdr.fldflags |= FD_FLD_RIGHT_TO_LEFT;
    kept->fld_var.flregfld->flhdr.fldflags |= FD_FLD_KEEP_WITHOUT_DEFAULT;
    shown->fld_var.flregfld->fltype.fldefault = FEsalloc("n/a");
    formstest::show(value_of(kept), "old");
    formstest::show(value_of(emptied), "old");

    const RecordedErrors recorded;
    ASSERT_EQ(FDinitsp(form_, 0, FD_DISPLAY_FILL), 1);
    EXPECT_EQ(display(value_of(name)), "Smith");
    EXPECT_EQ(display(value_of(code)), "ABCD");
    EXPECT_EQ(display(value_of(mirrored)), "   ba)");
    EXPECT_EQ(display(value_of(kept)), "old");
    EXPECT_EQ(display(value_of(emptied)), "");
    EXPECT_EQ(display(value_of(shown)), "n/a");
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD21D0"});
    // The values follow the defaults when the fields are next validated.
    EXPECT_NE(name->fld_var.flregfld->flhdr.fldflags & FD_WAITING, 0);
    EXPECT_EQ(kept->fld_var.flregfld->flhdr.fldflags & FD_WAITING, 0);
    TDrefresh(FTwin);
    const std::string screen = text();
    EXPECT_NE(screen.find("Name Smith"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Code ABCD"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Info n/a"), std::string::npos) << screen;

    // A query display starts every simple field empty.
    ASSERT_EQ(FDinitsp(form_, 0, FD_DISPLAY_QUERY), 1);
    EXPECT_EQ(display(value_of(name)), "");
    EXPECT_EQ(display(value_of(shown)), "");
    EXPECT_EQ(FDcurdisp(), FD_DISPLAY_QUERY);
}

TEST_F(DisplayEntry, AnUnknownKindOrAnotherFrameIsRefused)
{
    form_ = formstest::new_form("order", 10, 40);
    add_field(form_, kName, 1, 2, "Name");
    show();
    const RecordedErrors recorded;
    EXPECT_EQ(FDinitsp(form_, 0, 4), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FC1"});

    FRAME *other = formstest::new_form("other", 10, 40);
    FDrstfrm(other, FD_DISPLAY_UPDATE);
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(FDredisp(form_), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FC0", "E_FD1FC0"}));

    // A nested display is undone with what FDgetprev kept.
    FRAME *kept = nullptr;
    int32_t kind = 0;
    EXPECT_EQ(FDgetprev(&kept, &kind), FD_DISPLAY_UPDATE);
    EXPECT_EQ(kept, other);
    EXPECT_EQ(FDrstfrm(form_, 4), 4);
    EXPECT_EQ(frcurfrm, form_);
    EXPECT_EQ(FDcurdisp(), 4);
}

TEST_F(DisplayEntry, AfterAScrollCommandTheNextPassOnlyRefreshes)
{
    form_ = formstest::new_form("order", 16, 60);
    FIELD *lines = add_table(form_, "lines", 0, 2, 3, kColumns);
    show();
    TABLEFLD *table = lines->fld_var.fltblfld;
    table->tflastrow = 2;
    table->tfdowncode = -32;
    table->tfstate = FD_TBL_IDLE;
    ASSERT_EQ(FDinitsp(form_, 0, FD_DISPLAY_UPDATE), 1);
    table->tfcurrow = 2;
    // Down from the last used row hands the scroll back to the statements.
    EXPECT_EQ(pass(kDown), -32);

    // The statements change a cell's text behind the screen's back; the
    // next pass refreshes and does not rebuild the form...
    formstest::show(formstest::cell(lines, 0, 0), "NEW");
    form_->frmflags |= FD_FRM_REBUILD;
    table->tfcurrow = 0;
    EXPECT_EQ(pass(kMenuKey), FRS_EV_MENU_KEY);
    EXPECT_EQ(text().find("NEW"), std::string::npos);
    // ... the one after redraws it.
    EXPECT_EQ(pass(kMenuKey), FRS_EV_MENU_KEY);
    EXPECT_NE(text().find("NEW"), std::string::npos);
}

}  // namespace
