// Menus of the display blocks on the fake terminal: declarations and
// their limits, hidden items and the choice by position, menu-only
// displays, nested menus and the menu object's handlers.
#include <cstring>

#include "fe_keys.h"
#include "forms_codes.h"
#include "portlayer/me.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

// Runs menus through the calls of a display block and compares the code of the chosen item.
// ZRinitmu opens a declaration, ZRnmuact adds one item with its code, and ZRendmu builds the menu
// of the current form, ZRstkfrm. ZRrunform or ZRrunmu then reads the typed keys and leaves the
// code of the activation in ZRresult. Menu-only displays and nested menus put other activations in
// front of those of the form, so these tests also check that the form's own come back.
constexpr const char *kPF3 = "\033OR";
constexpr const char *kMenuKey = "\033OP";
// Differs from every code the tests declare and from 0, so it cannot be mistaken for a choice.
constexpr int32_t kInputEnded = -9999;
constexpr int32_t kRename = 87;
constexpr int32_t kActive = 88;

// Every test starts with forms a and b added but none displayed, and with function key 3 mapped to
// FRS key 3. A menu belongs to the form on display, so ZRdispfrm has to come before declare().
class Menus : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        errors_shown.clear();
        zrugfrs_setting(nullptr, record_error);
        for (const char *name : {"a", "b"})
            ASSERT_EQ(ZRaddform(two_and_one(name, 6, 30)), 1);
        // Without this mapping the bytes of kPF3 would not reach an activation declared for FRS
        // key 3.
        FTsetmap(FK_CODE_FRSKEY(3), FRS_KEY_PF_BASE + 3);
    }

    void TearDown() override
    {
        // A global that outlives the test, so it is put back whatever kind of display the test
        // ended in.
        form_mu = 1;
        FormsRunning::TearDown();
    }

    // Declares a menu of these items, codes 1, 2, ... in order.
    static void declare(const std::vector<const char *> &items)
    {
        ZRinitmu();
        int code = 0;
        for (const char *item : items)
            ASSERT_EQ(ZRnmuact(item, nullptr, 2, 2, ++code), 1) << item;
        ASSERT_EQ(ZRendmu(), 1);
    }

    // Runs `body` over the keys typed: the code it left in ZRresult, or
    // kInputEnded when the keys ran out first.
    template <typename Body> static int32_t over(const std::string &keys, Body body)
    {
        if (!keys.empty())
            type(keys);
        // When the keys run out, the body is left before ZRresult is copied, so this first value
        // remains and tells the caller.
        int32_t code = kInputEnded;
        key_test::ends_input([&] {
            body();
            code = ZRresult;
        });
        return code;
    }
    static int32_t pass(const std::string &keys) { return over(keys, [] { ZRrunform(); }); }

    // Chooses by position, counted from 0 among the items that are shown, and gives the item's
    // code, or -1 if the position is refused.
    static int32_t choose(MENUHDR *menu, int32_t position)
    {
        FRS_EVCB event{};
        event.item = position;
        int32_t code = -1;
        return ZRmumatch(menu, &event, &code) == 0 ? code : -1;
    }
};

TEST_F(Menus, AMenuHoldsTwentyFiveItemsAndTakesTheirTextsAsShown)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ZRinitmu();
    for (int item = 1; item <= 25; ++item)
        ASSERT_EQ(ZRnmuact(("Item" + std::to_string(item)).c_str(), nullptr, 2, 2, item), 1);
    // The refused item must leave the 25 before it in place, and the message has to name both the
    // limit and the form.
    EXPECT_EQ(ZRnmuact("Item26", nullptr, 2, 2, 26), 0);
    ASSERT_EQ(errors_shown.size(), 1U);
    EXPECT_NE(errors_shown[0].find("25"), std::string::npos);
    EXPECT_NE(errors_shown[0].find("'a'"), std::string::npos);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FB5"});
    ASSERT_EQ(ZRendmu(), 1);
    MENUHDR *menu = ZRstkfrm->rf_menu;
    EXPECT_EQ(menu->mu_count, 25);
    EXPECT_EQ(menu->mu_active, 25);
    // The entry after the last item has no text, even in a full menu.
    EXPECT_EQ(menu->mu_items[25].mu_text, nullptr);
    EXPECT_EQ(ZRgtcurmu(), menu);

    ZRinitmu();
    // An item without a visible text is accepted with 1 but takes no place, so the count is still
    // 0 below.
    EXPECT_EQ(ZRnmuact("   ", nullptr, 2, 2, 1), 1);
    EXPECT_EQ(ZRnmuact(nullptr, nullptr, 2, 2, 1), 1);
    EXPECT_EQ(ZRmenuptr, 0);
    // The tab becomes a blank and the trailing blanks go, giving "Sa ve". The numbers 1, 0 and 3
    // come back in the event as validate, activate and activation.
    EXPECT_EQ(ZRnmuact("Sa\tve  ", "Keeps it", 1, 0, 3), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD201B"});
    ASSERT_EQ(ZRendmu(), 1);
    EXPECT_STREQ(menu->mu_items[0].mu_text, "Sa ve");
    EXPECT_STREQ(menu->mu_items[0].mu_explanation, "Keeps it");
    EXPECT_EQ(menu->mu_flags, FT_MENU_MADE | FT_MENU_RELAYOUT);
    EXPECT_EQ(menu->mu_count, 1);

    FRS_EVCB event{};
    int32_t code = 0;
    EXPECT_EQ(ZRmumatch(menu, &event, &code), 0);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(event.activation, 3);
    EXPECT_EQ(event.validate, 1);
    EXPECT_EQ(event.activate, 0);
    // Positions count from 0 but the message counts from 1, so position 7 is reported as 8.
    event.item = 7;
    EXPECT_EQ(ZRmumatch(menu, &event, &code), 1);
    ASSERT_EQ(errors_shown.size(), 1U);
    EXPECT_NE(errors_shown[0].find('8'), std::string::npos);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_WP0158"});
}

TEST_F(Menus, HiddenItemsAreLeftOutOfTheLineAndOfThePositions)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    declare({"One", "Two", "Three", "Four"});
    const int32_t hide = 0;
    EXPECT_EQ(ZRRTsetmu(ZRstkfrm, "Two", kActive, &hide), 1);
    MENUHDR *menu = ZRstkfrm->rf_menu;
    EXPECT_EQ(menu->mu_active, 3);
    EXPECT_NE(menu->mu_flags & FT_MENU_RELAYOUT2, 0);
    // With Two hidden, the positions are One 0, Three 1 and Four 2, so position 1 gives code 3.
    // Codes stay with their items; only positions move up.
    EXPECT_EQ(choose(menu, 1), 3);
    EXPECT_EQ(choose(menu, 3), -1);   // within the items, beyond the shown ones
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_WP0158"});
    int32_t state = -1;
    EXPECT_EQ(ZRRTinqmu(ZRstkfrm, "Two", kActive, &state), 1);
    EXPECT_EQ(state, 0);

    // The typed letters are matched against the item names: "th" is enough to pick out Three.
    EXPECT_EQ(pass(std::string(kMenuKey) + "th\r"), 3);
    const std::string screen = text();
    EXPECT_NE(screen.find("One"), std::string::npos);
    EXPECT_EQ(screen.find("Two"), std::string::npos);
    EXPECT_NE(screen.find("Four"), std::string::npos);

    // A later display of the form declares the menu again: the hidden mark goes.
    ASSERT_EQ(ZRendfrm(), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    declare({"One", "Two", "Three", "Four"});
    EXPECT_EQ(ZRstkfrm->rf_menu->mu_active, 4);
    EXPECT_EQ(choose(ZRstkfrm->rf_menu, 1), 2);
}

TEST_F(Menus, HandlersRenameShowAndHideAndReportWhatTheyCannotFind)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    RUNFRM *form = ZRstkfrm;
    const int32_t show = 1, hide = 0, other = 5;
    int32_t state = -1;
    // No menu has been declared yet. Each of the three calls fails for its own reason: a form
    // without a menu, no form at all, and an inquiry on a form without a menu.
    EXPECT_EQ(ZRRTsetmu(form, "One", kActive, &show), 0);
    EXPECT_EQ(ZRRTsetmu(nullptr, "One", kActive, &show), 0);
    EXPECT_EQ(ZRRTinqmu(RTfindfrm("b"), "One", kActive, &state), 0);
    EXPECT_EQ(error_codes_shown(), (std::vector<std::string>{"E_FD1FF4", "E_FD1FA6", "E_FD1FF6"}));

    declare({"One", "Two"});
    MENUHDR *menu = form->rf_menu;
    // Cleared by hand, so that the rename below can be seen to set it again.
    menu->mu_flags &= ~FT_MENU_RELAYOUT2;
    EXPECT_EQ(ZRRTsetmu(form, "Three", kRename, "Drei"), 0);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FF5"});
    EXPECT_EQ(ZRRTsetmu(form, "One", kRename, "Uno"), 1);
    EXPECT_STREQ(menu->mu_items[0].mu_text, "Uno");
    EXPECT_NE(menu->mu_flags & FT_MENU_RELAYOUT2, 0);
    // A code that is neither rename nor active is refused without a message.
    EXPECT_EQ(ZRRTsetmu(form, "Uno", 12, "x"), 0);

    const struct {
        const int32_t *value;
        // The count of shown items must follow real changes only: hiding Two twice takes off one,
        // not two. The value 5 is neither show nor hide and leaves the item hidden.
        int32_t active, state;
    } steps[] = {{&hide, 1, 0}, {&hide, 1, 0}, {&other, 1, 0}, {&show, 2, 1}, {&show, 2, 1}};
    for (const auto &step : steps) {
        EXPECT_EQ(ZRRTsetmu(form, "Two", kActive, step.value), 1);
        EXPECT_EQ(menu->mu_active, step.active);
        EXPECT_EQ(ZRRTinqmu(form, "Two", kActive, &state), 1);
        EXPECT_EQ(state, step.state);
    }
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(Menus, AMenuOnlyDisplayReturnsItsChoiceOrAnFrsKey)
{
    FTsetmap(FK_CODE_FRSKEY(4), FRS_KEY_PF_BASE + 4);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ASSERT_EQ(ZRnfrskact(4, nullptr, 0, 0, 44), 1);
    ASSERT_EQ(ZRmuonly(), 1);
    EXPECT_EQ(ZRissubmu(), 1);
    ZRinitmu();
    ASSERT_EQ(ZRendmu(), 1);
    // Given a value beforehand, so the 0 found afterwards must come from the run of the empty
    // menu.
    ZRresult = 9;
    ZRexted_submu = 0;
    EXPECT_EQ(ZRrunmu(0), 1);
    EXPECT_EQ(ZRresult, 0);
    EXPECT_EQ(ZRexted_submu, 1);   // nothing chosen, and the form's keys still come back

    ASSERT_EQ(ZRmuonly(), 1);
    declare({"One", "Two"});
    // Declared inside the menu-only display, so this key belongs to it. The form's entry for key
    // 3, index 2, stays unused at -1.
    ASSERT_EQ(ZRnfrskact(3, nullptr, 0, 0, 15), 1);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[2].fk_code, -1);   // the form's own keys stay as they are
    EXPECT_EQ(over(kPF3, [] { ZRrunmu(0); }), 15);
    EXPECT_EQ(ZRexted_submu, 1);

    ASSERT_EQ(ZRmuonly(), 1);
    declare({"One", "Two"});
    // The menu line already has the keyboard, so no menu key comes first.
    EXPECT_EQ(over("tw\r", [] { ZRrunmu(0); }), 2);
    EXPECT_NE(text().find("One"), std::string::npos);
    EXPECT_EQ(over("", [] { ZRrunmu(0); }), kInputEnded);

    // The next pass of the form brings its own keys back.
    EXPECT_EQ(pass("\033OS"), 44);
    EXPECT_EQ(ZRissubmu(), 0);
    EXPECT_TRUE(error_codes_shown().empty());
}

TEST_F(Menus, ANestedMenuReplacesTheFormsActivationsUntilItEnds)
{
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    RUNFRM *form = ZRstkfrm;
    declare({"Save", "Detail"});
    ASSERT_EQ(ZRnfrskact(3, "outer", 0, 0, 11), 1);
    ASSERT_EQ(ZRactfld("name", 31), 1);
    ASSERT_EQ(ZRFRtoact(0, 21), 1);
    // The count of memory tags in use before the rounds; finding the same count after 100 rounds
    // shows that each nested menu gives its memory back.
    const int32_t tags = MEliveTagCountForTest();

    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(ZRnestmu(), 1);
        EXPECT_EQ(form->rf_menu_items, 0);
        EXPECT_EQ(form->rf_frame->frfld[0]->fld_var.flregfld->flhdr.flintrp, 0);
        EXPECT_EQ(form->rf_timeout_code, 0);
        EXPECT_EQ(ZRFRaeAlerterEvent(5), 1);
        declare({"Back"});
        ASSERT_EQ(ZRnfrskact(3, "inner", 0, 0, 51), 1);
        // The first declaration of a key wins: the pass below gets 51, not 52. The messages so far
        // are then dropped.
        ASSERT_EQ(ZRnfrskact(3, "again", 0, 0, 52), 1);   // the second declaration's copy goes with the tag
        error_codes_shown();
        if (round == 0) {
            EXPECT_EQ(pass(kPF3), 51);
            EXPECT_EQ(pass(std::string(kMenuKey) + "ba\r"), 1);
        }
        ASSERT_EQ(ZRendnest(), 1);
    }
    EXPECT_EQ(MEliveTagCountForTest(), tags);
    // No nested menu is left to end, so the call is refused. The checks after it show the form's
    // own items, field activation and time-out restored, and the nested event code gone.
    EXPECT_EQ(ZRendnest(), 0);
    EXPECT_EQ(form->rf_menu_items, 2);
    EXPECT_EQ(form->rf_frame->frfld[0]->fld_var.flregfld->flhdr.flintrp, 31);
    EXPECT_EQ(form->rf_timeout_code, 21);
    EXPECT_EQ(form->rf_dbevent_code, 0);
    EXPECT_EQ(pass(kPF3), 11);
    EXPECT_EQ(pass(std::string(kMenuKey) + "de\r"), 2);
}

TEST_F(Menus, ResumeMenuCallsUpTheMenuLineOnTheNextPass)
{
    // No form is on display yet, so there is no menu to resume; the message is dropped, as only
    // the result matters.
    EXPECT_EQ(ZRresmu(), 0);
    error_codes_shown();
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    declare({"One", "Two"});
    EXPECT_EQ(ZRresmu(), 1);
    // The letters go straight to the menu line, as ZRresmu has already called it up.
    EXPECT_EQ(pass("tw\r"), 2);   // no menu key typed
    ASSERT_EQ(ZRmuonly(), 1);
    EXPECT_EQ(ZRresmu(), 0);
    EXPECT_EQ(ZRishelp(1), 0);
    EXPECT_EQ(ZRishelp(0), 1);
    ZRFRrmReformatMenu(1);
    EXPECT_EQ(ZRFRmrMenuReformat(), 1);
    // The request is kept in the runtime and would still stand after this test, so it is taken
    // back.
    ZRFRrmReformatMenu(0);
}

}  // namespace
