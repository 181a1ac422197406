// The pieces of the catalog frames that need no catalog: the tool's items
// in the shared item table and on a form's menu and keys, the check of a
// typed object name, and the long-remark frame over an object in memory
// (its form from the root's form file) on the fake terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "forms_codes.h"
#include "key_fixture.h"
#include "fe_catalog_frames.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"
#include "tools/catalog/frame_services.h"

namespace {

using runtime_test::FormsRunning;

int32_t first_item(int32_t, void *, int32_t *) { return 1; }
int32_t second_item(int32_t, void *, int32_t *) { return 2; }
int32_t left_over(int32_t, void *, int32_t *) { return 99; }

TEST(CatalogMenuItems, TheToolsItemsFillTheTableAndTheRestAreEmptiedKeepingTheirProcedures)
{
    OO_MENUITEM table[OO_MENU_ITEMS];
    for (OO_MENUITEM &entry : table)
        entry = {"old", 0, left_over};
    const OO_MENUITEM tool[] = {{"One", 0, first_item}, {"Two", 2, second_item}, {"Three", 0, nullptr}, {nullptr, 0, nullptr}};
    zrooMenuItem(tool, table);
    EXPECT_STREQ(table[0].text, "One");
    EXPECT_EQ(table[1].procedure, second_item);
    EXPECT_STREQ(table[2].text, "Three");
    EXPECT_EQ(table[2].procedure, nullptr);
    for (int32_t i = 3; i < OO_MENU_ITEMS; ++i) {
        EXPECT_STREQ(table[i].text, "") << i;
        EXPECT_EQ(table[i].procedure, left_over) << i;
    }

    // A longer list gives its first ten; no list empties every text.
    std::vector<OO_MENUITEM> many(12, OO_MENUITEM{"Item", 0, first_item});
    many.push_back({nullptr, 0, nullptr});
    zrooMenuItem(many.data(), table);
    for (const OO_MENUITEM &entry : table)
        EXPECT_STREQ(entry.text, "Item");
    zrooMenuItem(nullptr, table);
    for (const OO_MENUITEM &entry : table)
        EXPECT_STREQ(entry.text, "");
}

class CatalogFrameMenus : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        ASSERT_EQ(ZRaddform(two_and_one("f", 8, 40)), 1);
        ASSERT_EQ(ZRdispfrm("f", "update"), 1);
    }
};

TEST_F(CatalogFrameMenus, OnlyTheToolsItemsAreDeclaredAndTheirKeysGiveTheirItemsCodes)
{
    const OO_MENUITEM tool[] = {{"One", 0, first_item}, {"Two", 3, second_item}, {"Three", 5, nullptr},
                                {nullptr, 7, nullptr}};
    zrooMenuItem(tool, lmenup);
    ASSERT_EQ(ZRinitmu(), 1);
    fe::catalog_frames::declare_tool_items(4, 0, 0);
    ASSERT_EQ(ZRendmu(), 1);
    EXPECT_EQ(ZRstkfrm->rf_menu_items, 3);

    // Base 3: the keys of the second and third items give codes 5 and 6;
    // the key after the list's end is not declared.
    zrooMenuFrsKey(tool, 3);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[2].fk_code, 5);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[4].fk_code, 6);
    EXPECT_EQ(ZRstkfrm->rf_frskeys[6].fk_code, -1);
    EXPECT_EQ(fe::catalog_frames::run_tool_item(1, 7, nullptr, nullptr), 2);
    EXPECT_EQ(fe::catalog_frames::run_tool_item(2, 7, nullptr, nullptr), 0);
}

TEST_F(CatalogFrameMenus, ATypedNameIsCutAndLowerCasedOrRefused)
{
    zrugfrs_setting(nullptr, record_error);
    struct Case {
        const char *typed;
        int32_t result;
        const char *name;
        std::vector<std::string> errors;
    } cases[] = {
        {"REP1  ", 0, "rep1", {}},
        {"My_Form", 0, "my_form", {}},
        {"   ", 1, "", {"E_OO002A"}},
        {"", 1, "", {"E_OO002A"}},
        {"1abc", 1, "1abc", {"E_OO002B"}},
        {"two words", 1, "two words", {"E_OO002B"}},
    };
    for (const Case &c : cases) {
        errors_shown.clear();
        char name[40];
        std::strcpy(name, c.typed);
        EXPECT_EQ(zrooCheckName(name), c.result) << c.typed;
        EXPECT_STREQ(name, c.name) << c.typed;
        EXPECT_EQ(error_codes_shown(), c.errors) << c.typed;
    }
}

// An object of the user's in memory, with a long remark, over a caller's
// form shown in update mode.
class LongRemarks : public FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        ASSERT_EQ(ZRforms(3), 1);
        ASSERT_EQ(ZRaddform(two_and_one("caller", 8, 40)), 1);
        ASSERT_EQ(ZRdispfrm("caller", "update"), 1);
        ZROOinit(nullptr);
        std::strcpy(ZRUIdbdata()->ui_user_folded, "me");
        record_ = zrooMemAlloc(&O1, 30001, 0, sizeof(OO_OBJECT));
        ASSERT_NE(record_, nullptr);
        record_->name = zrooStrAlloc(record_, "rep1");
        record_->owner = zrooStrAlloc(record_, "me");
        record_->long_remark = zrooStrAlloc(record_, "first text");
    }

    void TearDown() override
    {
        ZROOforget(record_);
        ZRUIdbdata()->ui_user_folded[0] = '\0';
        FormsRunning::TearDown();
    }

    // Runs the frame over the keys typed; false when the keys ran out first.
    bool edit(const std::string &keys)
    {
        type(keys);
        return !key_test::ends_input([&] { ZROOedLongRemark(record_, 1); });
    }

    static std::string remark_on_form()
    {
        char text[OO_LONG_REMARK_SIZE + 1];
        OOget_long_remark("zrlongremarks", text);
        std::string cut = text;
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        return cut;
    }

    static int32_t caller_changed()
    {
        return fe::catalog_frames::form_changed("caller") ? 1 : 0;
    }

    OO_OBJECT *record_ = nullptr;
};

constexpr const char *kMenuKey = "\033OP";

TEST_F(LongRemarks, DiscardingRestoresTheTextAndLeavesTheCallersFormUnchanged)
{
    ASSERT_TRUE(edit(std::string("zzz") + kMenuKey + "Cancel\r"));
    EXPECT_EQ(remark_on_form(), "first text");
    EXPECT_EQ(caller_changed(), 0);
    EXPECT_EQ(ZROOckLongRemark(record_), 0);
    EXPECT_STREQ(record_->long_remark, "first text");
}

TEST_F(LongRemarks, AKeptEditIsShownAgainWithoutReadingAndThenTakenIntoTheObject)
{
    ASSERT_TRUE(edit(std::string("zzz") + kMenuKey + "OK\r"));
    const std::string edited = remark_on_form();
    EXPECT_NE(edited, "first text");
    EXPECT_NE(edited.find("zzz"), std::string::npos);
    EXPECT_EQ(caller_changed(), 1);

    // The second time the form keeps the edited text; nothing is read.
    fake_embedrt::reset();
    ASSERT_TRUE(edit(std::string(kMenuKey) + "OK\r"));
    EXPECT_EQ(remark_on_form(), edited);
    for (const std::string &call : fake_embedrt::calls())
        EXPECT_EQ(call.find("zr_longremarks"), std::string::npos) << call;

    EXPECT_EQ(ZROOckLongRemark(record_), 1);
    EXPECT_EQ(std::string(record_->long_remark), edited);
    EXPECT_NE(record_->flags & 0x8000u, 0u);
    EXPECT_EQ(ZROOckLongRemark(record_), 0);
}

}  // namespace
