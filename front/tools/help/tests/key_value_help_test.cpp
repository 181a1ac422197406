// The key listing and the field-value help on the fake terminal: a key
// bound like a menu item listed once, the command rows of a situation,
// the editor row's note, value lists that page and wrap, a value chosen
// into a field and marked changed, cancel, descriptions, and the
// compiled forms that cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <portlayer/lo.h>

#include "browser_fixture.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_tools.h"
#include "form_definitions.h"
#include "form_image_writer.h"
#include "forms_codes.h"
#include "forms_control.h"

namespace {

const std::string kMenu = "\033OP";
const std::string kUp = "\033OA";
const std::string kDown = "\033OB";
const std::string kEnd = kMenu + "End\r";


std::size_t occurrences(const std::string &text, const std::string &part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

void bind(int32_t object, const char *key, const char *label)
{
    ASSERT_NE(ZRiqset(FRS_OBJ_FRS, 0, nullptr, nullptr, nullptr), 0);
    ZRstfsio(FRS_ATTR_MAP, nullptr, object, nullptr, 1, ZR_HT_CSTRING, 0, key);
    ZRstfsio(FRS_ATTR_LABEL, nullptr, object, nullptr, 1, ZR_HT_CSTRING, 0, label);
}

std::vector<std::string> reported;
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

// In a child process of a death test: no form file is found from now on,
// and errors are recorded instead of shown.
void without_form_file()
{
    setenv("ZR_FORMFILE", "/nonexistent/forms.fnx", 1);
    ZRUFlfiLocateFormInit = 0;
    ZRugefa_err_function = record_error;
}

class KeyListing : public browser_test::Browsing {};

TEST_F(KeyListing, AKeyBoundLikeAMenuItemIsListedOnceWithTheItem)
{
    char save[] = "Save;Keep the row";
    char keep[] = "Keep the row";
    char quit[] = "Quit";
    MENUITEM items[] = {{save, nullptr, 1, 0, -1, -1, keep}, {quit, nullptr, 2, 0, -1, -1, nullptr}, {}};
    MENUHDR menu{};
    menu.mu_items = items;
    char save_key[] = "Save key";
    char *labels[] = {save_key, nullptr};
    char look[] = "Look around";
    char *explanations[FRS_KEY_FRSKEY_MAX] = {};
    explanations[0] = keep;
    explanations[1] = look;
    bind(FRS_KEY_FRSKEY_BASE + 1, "PF5", "Save key");
    bind(FRS_KEY_FRSKEY_BASE + 2, "PF6", "Look key");
    type(kEnd);
    FEhkeys("Keys of orders", &menu, labels, explanations, 2);
    const std::string screen = text();
    EXPECT_NE(screen.find("Keys of orders"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Save"), std::string::npos);
    EXPECT_EQ(screen.find("Save;"), std::string::npos);
    EXPECT_EQ(occurrences(screen, "xSave key"), 1u) << screen;   // in the table
    EXPECT_NE(screen.find("Look key"), std::string::npos);
    EXPECT_NE(screen.find("Look around"), std::string::npos);
}

TEST_F(KeyListing, TheSituationChoosesTheCommandRows)
{
    // The output browser's rows.
    type(kEnd);
    FEhkeys("Browsing", nullptr, nullptr, nullptr, 2);
    std::string screen = text();
    for (const char *shown : {"Menu", "ScrollUp", "ScrollDown", "ScrollLeft", "ScrollRight", "LeftChar", "RightChar",
                              "DownLine", "UpLine", "Redraw", "PrintScreen", "NextItem", "Shell"})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    for (const char *left_out : {"NextField", "Editor", "DeleteChar", "Top "})
        EXPECT_EQ(screen.find(left_out), std::string::npos) << left_out << "\n" << screen;

    // The forms' rows: the editor's is the eighteenth, with its note when
    // the editor is not allowed.
    int32_t &options = ZRfrscb->global_options->options;
    const int32_t saved = options;
    options &= ~FRS_GL_EDITOR;
    type(kMenu + "NextPage\r" + kEnd);
    FEhkeys("Forms", nullptr, nullptr, nullptr, 6);
    options = saved;
    screen = text();
    EXPECT_NE(screen.find("Edit the value in an editor (not allowed)"), std::string::npos) << screen;
    type(kMenu + "NextPage\r" + kEnd);
    FEhkeys("Forms", nullptr, nullptr, nullptr, 6);
    screen = text();
    EXPECT_NE(screen.find("Edit the value in an editor"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("an editor (not allowed)"), std::string::npos) << screen;
}

TEST_F(KeyListing, AKeyFormThatCannotBeLoadedIsReportedAndNothingIsShown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            without_form_file();
            FEhkeys("Keys", nullptr, nullptr, nullptr, 0);
            const bool once = !reported.empty() && reported.back().find("'keysform'") != std::string::npos;
            std::_Exit(once && text().find("Keys") == std::string::npos ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The application's form for value help: checked against lists, or not.
class ValueHelp : public browser_test::Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        std::string shades;   // "v1" to "v20", quoted within the quoted check
        for (int n = 1; n <= 20; ++n)
            shades += (n > 1 ? ", \\\"v" : "\\\"v") + std::to_string(n) + "\\\"";
        const std::string definition =
            "form colours\n"
            "size 60 14\n"
            // The table comes first: its current row is the one a column's value goes into.
            "table rows at 5 0 rows 3\n"
            "column tint type c8 check \"rows.tint in [\\\"pale\\\", \\\"deep\\\"]\"\n"
            "field color title \"Colour:\" at 0 0 type c10 check \"color in [\\\"red\\\", \\\"green\\\", \\\"blue\\\"]\"\n"
            "field plain title \"Plain:\" at 1 0 type c10 null\n"
            "field pattern title \"Pattern:\" at 2 0 type c10 check \"pattern in [\\\"r*\\\", \\\"g?\\\"]\"\n"
            "field shade title \"Shade:\" at 3 0 type c4 check \"shade in [" + shades + "]\"\n"
            // Its values are wider than a list row's text.
            "field remark title \"Remark:\" at 4 0 data 5 0 type c90 check \"remark in [\\\"fine\\\", \\\"poor\\\"]\"\n"
            // Its list is replaced by one read from an empty table.
            "field stock title \"Stock:\" at 6 0 type c10 check \"stock in [\\\"none\\\"]\"\n";
        FEbegintag();
        std::string error;
        FRAME *frame = form_definitions::build_form("colours.frm", definition, error);
        FEendtag();
        ASSERT_NE(frame, nullptr) << error;
        const std::string file = (scratch_.path() / "colours.fnx").string();
        ASSERT_TRUE(form_images::write_file(file, form_images::Version::v6_1,
                                            {{"colours", form_images::frame_image(frame)}}));
        LOCATION location{};
        ASSERT_EQ(LOfroms(LO_PATH_FILE, file.c_str(), &location), OK);
        ASSERT_EQ(ZRUFgtfGetForm(&location, "colours"), 0);
        ASSERT_NE(ZRdispfrm("colours", "f"), 0);
        ZRtbinit("colours", "rows", "f");
        ZRtfill();
        ZRtbact("colours", "rows", 1);
        ZRtcoputio("tint", nullptr, 1, ZR_HT_CSTRING, 0, "");
        ZRTBceColEnd();
    }

    static std::string field(const char *name)
    {
        char value[32] = "";
        ZRfsetio("colours");
        short indicator = 0;
        ZRgetfldio(&indicator, 1, ZR_HT_CSTRING, sizeof value - 1, value, name);
        return value;
    }

    static int32_t changed(int32_t object, const char *parent, const char *table, const char *name)
    {
        int32_t value = -1;
        if (ZRiqset(object, 0, parent, table, nullptr) != 0)
            ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof value, &value, FRS_ATTR_CHANGE, name, 0);
        return value;
    }
};

TEST_F(ValueHelp, AChosenValueGoesIntoTheFieldAndMarksFieldAndFormChanged)
{
    type(kDown + "\r");
    EXPECT_EQ(FEhvals("colours", "color", ""), 2);
    const std::string screen = text();
    // Three rows as wide as the field, in a box.
    for (const char *row : {"xred       x", "xgreen     x", "xblue      x"})
        EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
    EXPECT_EQ(screen.find("NextPage"), std::string::npos) << screen;
    EXPECT_EQ(field("color"), "green");
    EXPECT_EQ(changed(FRS_OBJ_FIELD, "colours", nullptr, "color"), 1);
    EXPECT_EQ(changed(FRS_OBJ_FORM, nullptr, nullptr, "colours"), 1);
}

TEST_F(ValueHelp, TheListWrapsAtBothEndsAndCancelLeavesTheField)
{
    // Down from the last value comes back to the first.
    type(kDown + kDown + kDown + "\r");
    EXPECT_EQ(FEhvals("colours", "color", nullptr), 1);
    EXPECT_EQ(field("color"), "red");
    // Up from the first goes to the last.
    type(kUp + "\r");
    EXPECT_EQ(FEhvals("colours", "color", ""), 3);
    EXPECT_EQ(field("color"), "blue");
    type(kDown + kMenu + "Cancel\r");
    EXPECT_EQ(FEhvals("colours", "color", ""), 0);
    EXPECT_EQ(field("color"), "blue");
}

TEST_F(ValueHelp, TwentyValuesShowEightRowsWithPaging)
{
    // A wider list first: the next one is sized afresh.
    type(kMenu + "Cancel\r" + kUp + "\r");
    EXPECT_EQ(FEhvals("colours", "color", ""), 0);
    EXPECT_EQ(FEhvals("colours", "shade", ""), 20);
    const std::string screen = text();
    EXPECT_NE(screen.find("NextPage"), std::string::npos) << screen;
    // Up from the first value: the last eight are shown.
    EXPECT_NE(screen.find("xv13 x"), std::string::npos) << screen;
    EXPECT_NE(screen.find("xv20 x"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("v12"), std::string::npos) << screen;
    EXPECT_EQ(field("shade"), "v20");
    // Down past the last row shown brings the next value in.
    type(kDown + kDown + kDown + kDown + kDown + kDown + kDown + kDown + "\r");
    EXPECT_EQ(FEhvals("colours", "shade", ""), 9);
    EXPECT_EQ(field("shade"), "v9");
}

TEST_F(ValueHelp, AValueChosenForAColumnGoesIntoTheCurrentRow)
{
    type(kDown + "\r");
    EXPECT_EQ(FEhvals("colours", "rows", "tint"), 2);
    char cell[16] = "";
    ASSERT_NE(ZRtbsetio(2, "colours", "rows", -2), 0);
    ZRtcogetio(nullptr, 1, ZR_HT_CSTRING, sizeof cell - 1, cell, "tint");
    ZRTBceColEnd();
    EXPECT_STREQ(cell, "deep");
    EXPECT_EQ(changed(FRS_OBJ_ROW, "colours", "rows", "tint"), 1);
    EXPECT_EQ(changed(FRS_OBJ_FORM, nullptr, nullptr, "colours"), 1);
}

TEST_F(ValueHelp, HelpOnTheListComesBackToTheList)
{
    const std::size_t before = sent().size();
    type(kMenu + "Help\r" + kEnd + kMenu + "Select\r");
    EXPECT_EQ(FEhvals("colours", "color", ""), 1);
    EXPECT_NE(sent().substr(before).find("The list shows the values this field accepts."), std::string::npos);
    EXPECT_EQ(field("color"), "red");
}

TEST_F(ValueHelp, FieldsWithoutAListAreDescribed)
{
    // "stock" is checked against the column of a table without rows: the
    // list the forms read from it is empty.
    FRAME *frame = ZRfindfrm("colours");
    ASSERT_NE(frame, nullptr);
    int32_t nonsequenced = 0;
    FIELD *stock = FDfndfld(frame, "stock", &nonsequenced);
    ASSERT_NE(stock, nullptr);
    FLDTYPEINFO &stock_type = stock->fld_var.flregfld->fltype;
    auto *root = static_cast<VL_NODE *>(stock_type.flvalchk);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->vl_kind, VL_INLIST);
    static VL_LIST no_rows{nullptr, 0, VL_LIST_FROM_DATABASE};
    root->vl_right.list = &no_rows;
    static char stock_check[] = "stock in parts.name";
    stock_type.flvalstr = stock_check;

    // The pop-up message is gone once a key closed it: what was written
    // for it tells what it said.
    struct Case {
        const char *field;
        std::vector<std::string> said;
    } cases[] = {
        {"plain", {"'plain'", "c10", "may be left null", "what this field holds"}},
        {"pattern", {"'pattern'", "may not be left null", "pass the check"}},
        // Its values do not fit the 80 characters of a row's text in the
        // field's own format.
        {"remark", {"'remark'", "c90", "pass the check remark in"}},
        {"stock", {"'stock'", "pass the check stock in parts.name"}},
    };
    for (const Case &c : cases) {
        const std::size_t before = sent().size();
        type("\r");
        EXPECT_EQ(FEhvals("colours", c.field, ""), 0);
        const std::string written = sent().substr(before);
        for (const std::string &part : c.said)
            EXPECT_NE(written.find(part), std::string::npos) << c.field << ": " << part << "\n" << written;
        // No list was offered.
        EXPECT_EQ(written.find("Cancel"), std::string::npos) << c.field << "\n" << written;
    }
}

TEST_F(ValueHelp, AValueListFormThatCannotBeLoadedEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            without_form_file();
            FEhvals("colours", "color", "");
        },
        testing::ExitedWithCode(255), "");
}

}  // namespace
