// Activations and the resume statements on the fake terminal: frs keys,
// field entry and exit, scroll, command and time-out activations
// delivered by passes of the display loop driven with scripted keys.
#include <cstring>

#include "fe_keys.h"
#include "forms_codes.h"
#include "portlayer/te.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// What a VT100-style terminal sends for PF3; SetUp maps frs key 3 to it.
constexpr const char *kPF3 = "\033OR";
using runtime_test::kInputEnded;

class Activations : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        // Drops what the start of the forms system may have reported, so a test sees the messages
        // of its own statements.
        errors_shown.clear();
        zrugfrs_setting(nullptr, record_error);
        for (const char *name : {"a", "b"})
            ASSERT_EQ(ZRaddform(two_and_one(name, 6, 30)), 1);
        // Form t has the regular field at index 0 and the table field at index 1; the tests below
        // rely on these indexes.
        FRAME *table = formstest::new_form("t", 10, 40);
        formstest::add_field(table, runtime_test::kName, 1, 2, "Name");
        formstest::add_table(table, "tbl", 3, 2, 2, {runtime_test::kAge});
        ASSERT_EQ(ZRaddform(table), 1);
        FTsetmap(FK_CODE_FRSKEY(3), FRS_KEY_PF_BASE + 3);
    }

    // Reads the regular-field member of the field's variant, so `index` must not name a table
    // field, and the form must have been added.
    static FLDHEAD &header(const char *form, int32_t index)
    {
        return added(form)->rf_frame->frfld[index]->fld_var.flregfld->flhdr;
    }
};

// The second declaration returns 1 but is reported, and the key still delivers 11. Showing form b
// and coming back registers the keys of form a again, and then the same key delivers 12.
TEST_F(Activations, AnFrsKeyKeepsItsFirstBindingUntilTheKeysAreRegisteredAgain)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(ZRnfrskact(3, "first", 0, 0, 11), 1);
    EXPECT_EQ(ZRnfrskact(3, "second", 0, 0, 12), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2019"});
    EXPECT_EQ(pass(kPF3), 11);

    ASSERT_EQ(ZRdispfrm("b", "update"), 1);
    ASSERT_EQ(ZRendfrm(), 1);
    EXPECT_EQ(pass(kPF3), 12);

    EXPECT_EQ(ZRnfrskact(3, nullptr, 0, 0, 0), 1);   // code 0 removes the binding
    EXPECT_EQ(ZRstkfrm->rf_frskeys[2].fk_code, -1);
    EXPECT_EQ(pass(kPF3), kInputEnded);
    // Empty though E_FD2019 was shown earlier: `error_codes_shown` clears the list it reads, so a
    // check covers what was shown since the one before.
    EXPECT_TRUE(error_codes_shown().empty());
}

// Key 0 takes effect after ZRFRInternal(0), whose permission lasts for one declaration. The
// ignored calls still return 1 and report nothing, so the test has to look at `frintrp` to tell
// them apart.
TEST_F(Activations, KeyZeroNeedsTheInternalCallAndOtherKeysOutsideTheRangeAreIgnored)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(ZRnfrskact(0, nullptr, 0, 0, 8), 1);
    EXPECT_EQ(ZRstkfrm->rf_frame->frintrp, 0);
    ZRFRInternal(0);
    EXPECT_EQ(ZRnfrskact(0, nullptr, 0, 0, 9), 1);
    EXPECT_EQ(ZRstkfrm->rf_frame->frintrp, 9);
    EXPECT_EQ(ZRfrscb->global_options->function_key_0, 9);
    EXPECT_EQ(ZRFRIOIntOpt, 0);
    ZRFRInternal(0);
    EXPECT_EQ(ZRnfrskact(69, nullptr, 0, 0, 10), 1);   // ignored, and the permission is spent
    EXPECT_EQ(ZRnfrskact(0, nullptr, 0, 0, 10), 1);
    EXPECT_EQ(ZRstkfrm->rf_frame->frintrp, 9);

    // The out-of-range 7 and -1 are both stored as 2; ZRfrskact, which has no activate argument,
    // stores 2 for it too.
    EXPECT_EQ(ZRnfrskact(5, nullptr, 7, -1, 13), 1);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[4].fk_validate, 2);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[4].fk_activate, 2);
    EXPECT_EQ(ZRfrskact(6, nullptr, 1, 14), 1);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[5].fk_validate, 1);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[5].fk_activate, 2);
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(Activations, DeclarationsWithoutADisplayedFormDoNothing)
{
    ASSERT_EQ(ZRdispfrm("nosuch", "update"), 0);   // leaves a placeholder
    // Clears what the failed display may have shown, so that the final check covers the
    // declarations alone.
    errors_shown.clear();
    EXPECT_EQ(ZRnfrskact(3, nullptr, 0, 0, 11), 0);
    EXPECT_EQ(ZRFRafActFld("name", 0, 3), 0);
    EXPECT_EQ(ZRactfld("name", 3), 0);
    EXPECT_EQ(ZRnmuact("Save", nullptr, 0, 0, 1), 0);
    EXPECT_EQ(ZRendmu(), 0);
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(Activations, FieldActivationsByNameAndForAllFields)
{
    ASSERT_EQ(ZRdispfrm("t", "update"), 1);
    RUNFRM *form = ZRstkfrm;
    FIELD *table = form->rf_frame->frfld[1];
    ASSERT_EQ(table->fltag, FD_TABLE);
    // The word matches in upper case and with a trailing blank. It binds the regular field; the
    // table field's column keeps 0.
    EXPECT_EQ(ZRFRafActFld("ALL ", 1, 4), 1);
    EXPECT_EQ(header("t", 0).flentact, 4);
    EXPECT_EQ(table->fld_var.fltblfld->tfflds[0]->flhdr.flentact, 0);
    EXPECT_EQ(ZRFRafActFld("tbl", 0, 5), 1);   // accepted, left alone
    EXPECT_EQ(table->fld_var.fltblfld->tfhdr.flintrp, 0);
    EXPECT_EQ(ZRFRafActFld("", 0, 5), 1);
    EXPECT_TRUE(error_codes_shown().empty());

    EXPECT_EQ(ZRFRafActFld("nosuch", 0, 6), 0);
    EXPECT_EQ(errors_shown.size(), 1U);
    EXPECT_NE(errors_shown[0].find("nosuch"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("'t'"), std::string::npos);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FA9"});

    header("t", 0).fld2flags |= FD_FLD2_DERIVED;
    // Naming a derived field is reported, yet 7 is stored; reaching it through "all" is silent.
    EXPECT_EQ(ZRactfld("Name", 7), 1);
    EXPECT_EQ(header("t", 0).flintrp, 7);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2269"});
    EXPECT_EQ(ZRFRafActFld("all", 0, 8), 1);
    EXPECT_TRUE(error_codes_shown().empty());
    header("t", 0).fld2flags &= ~FD_FLD2_DERIVED;
}

TEST_F(Activations, ScrollActivationsAnswerForInputPastTheEndsOfATableField)
{
    ASSERT_EQ(ZRdispfrm("t", "update"), 1);
    EXPECT_EQ(ZRactscrl("nosuch", 0, 5), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD203B"});
    // The second argument picks the direction: 0 fills `tb_scroll_up`, which answers going down
    // past the rows, and 1 fills `tb_scroll_down`.
    EXPECT_EQ(ZRactscrl("TBL", 0, 5), 1);
    EXPECT_EQ(ZRactscrl("tbl", 1, 6), 1);
    TBSTRUCT *table = ZRtfind(ZRstkfrm, "tbl");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tb_scroll_up, 5);
    EXPECT_EQ(table->tb_scroll_down, 6);

    // Into the table field, down past its rows, then up past its first.
    EXPECT_EQ(pass("\t\033OB"), 5);
    EXPECT_EQ(pass("\033OA\033OA"), 6);
}

TEST_F(Activations, CommandPositionsEndAPassAndComeBackWithTheirForm)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(ZRactcomm(0, 7), 1);
    EXPECT_EQ(ZRactcomm(11, 8), 0);
    EXPECT_EQ(ZRactcomm(-1, 8), 0);
    EXPECT_EQ(ZRstkfrm->rf_commands[0].ca_bound, 1);
    EXPECT_EQ(pass("\x19"), 7);

    ASSERT_EQ(ZRdispfrm("b", "update"), 1);
    // Form b has no command binding, so the key that gave 7 on form a lets the pass run to the end
    // of its input.
    EXPECT_EQ(pass("\x19"), kInputEnded);
    ASSERT_EQ(ZRendfrm(), 1);
    EXPECT_EQ(pass("\x19"), 7);
}

TEST_F(Activations, TheTimeOutActivationAndItsClampedValue)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    EXPECT_EQ(ZRFRtoact(0, 21), 1);
    EXPECT_EQ(ZRFRtoact(0, 22), 1);
    EXPECT_EQ(ZRstkfrm->rf_timeout_code, 21);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2022"});

    // Values are held to 0 through 32767: 40000 is stored as 32767 and -5 as 0, each with one
    // message, while 32767 itself passes silently.
    const struct {
        int32_t asked, stored;
        bool reported;
    } cases[] = {{40000, 32767, true}, {-5, 0, true}, {32767, 32767, false}, {2, 2, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZRFRstvSetTmoutVal(c.asked), c.stored);
        EXPECT_EQ(ZRfrscb->event->timeout, c.stored);
        EXPECT_EQ(error_codes_shown().size(), c.reported ? 1U : 0U) << c.asked;
    }
    type_event(TE_TIMEOUT);
    EXPECT_EQ(pass(""), 21);
    EXPECT_EQ(ZRFRitIsTimeout(), 1);
    EXPECT_EQ(ZRresnext(), 1);   // a time-out leaves the cursor where it is
    EXPECT_EQ(ZRstkfrm->rf_frame->frcurfld, 0);
    ZRendfrm();
    ZRendforms();
    EXPECT_EQ(ZRFRitIsTimeout(), 0);
}

// Leaving the field for the menu fires its exit activation, 31, and the chosen item is kept as
// pending. ZRresnext lets it go on, so the next pass delivers 41 from no input.
TEST_F(Activations, AnExitActivationGoesFirstAndResumeNextDeliversTheItem)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ZRinitmu();
    ASSERT_EQ(ZRnmuact("Save", nullptr, 2, 1, 41), 1);
    ASSERT_EQ(ZRendmu(), 1);
    ASSERT_EQ(ZRactfld("name", 31), 1);
    EXPECT_EQ(pass("\033OPsa\r"), 31);   // the menu key, then the item
    EXPECT_EQ(ZRresnext(), 1);
    EXPECT_EQ(ZRfrscb->event->pending, 1);
    EXPECT_EQ(pass(""), 41);   // no key read
}

// The third argument 2 of ZRnmuact leaves the check to `av_switch`. With the switch at 1 the empty
// mandatory field fails and the item is not delivered; at 0 the same keys give 41 although the
// field is still mandatory.
TEST_F(Activations, AMenuItemOnAFieldThatFailsItsCheckTakesInputAgain)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ZRinitmu();
    ASSERT_EQ(ZRnmuact("Save", nullptr, 2, 2, 41), 1);
    ASSERT_EQ(ZRendmu(), 1);
    header("a", 0).fldflags |= FD_FLD_MANDATORY;
    ZRfrscb->activation_options->av_switch[FRS_AV_VALIDATE_MENUITEM] = 1;
    EXPECT_EQ(pass("\033OPsa\r"), kInputEnded);
    EXPECT_FALSE(errors_shown.empty());
    errors_shown.clear();
    ZRfrscb->activation_options->av_switch[FRS_AV_VALIDATE_MENUITEM] = 0;
    EXPECT_EQ(pass("\033OPsa\r"), 41);
    header("a", 0).fldflags &= ~FD_FLD_MANDATORY;
}

TEST_F(Activations, ResumeStatementsMoveTheCursor)
{
    ASSERT_EQ(ZRdispfrm("t", "update"), 1);
    FRAME *frame = ZRstkfrm->rf_frame;
    EXPECT_EQ(ZRresfld("nosuch"), 0);
    EXPECT_EQ(ZRrescol("tbl", "nosuch"), 0);
    EXPECT_EQ(ZRrescol("nosuch", "age"), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD2017", "E_FD2018", "E_FD203B"}));
    EXPECT_EQ(ZRresfld("TBL"), 1);
    EXPECT_EQ(frame->frcurfld, 1);
    // Form t has two fields, so from index 1 either argument value ends on index 0.
    EXPECT_EQ(ZRFRgotofld(1), 1);
    EXPECT_EQ(frame->frcurfld, 0);
    EXPECT_EQ(ZRrescol("tbl", "age"), 1);
    EXPECT_EQ(frame->frcurfld, 1);
    EXPECT_EQ(ZRFRgotofld(0), 1);
    EXPECT_EQ(frame->frcurfld, 0);

    // After a field-entry activation resume next changes nothing.
    ZRfrscb->event->event = FRS_EV_NEXT_FIELD;
    ZRfrscb->event->entry_activation = 1;
    EXPECT_EQ(ZRresnext(), 1);
    EXPECT_EQ(frame->frcurfld, 0);
    ZRfrscb->event->entry_activation = 0;

    // Sets a remembered field by hand, so that the reset to -1 shows.
    static_cast<FRRES2 *>(frame->frres2)->last_field = 0;
    EXPECT_EQ(ZRFRreResEntry(), 1);
    EXPECT_EQ(static_cast<FRRES2 *>(frame->frres2)->last_field, -1);
    EXPECT_TRUE(error_codes_shown().empty());
}

}  // namespace
