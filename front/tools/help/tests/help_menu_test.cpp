// The help menu of the help-menu statement on the fake terminal: the
// field-value item only for a field that takes input, help on help for
// either case, end at once or after help on help, and what the display
// flags do around a help frame (graphics, clearing, the quiet redraw under
// a submenu).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "browser_fixture.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "fe_formsterm.h"
#include "fe_keys.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "recorded_errors.h"

namespace {

const std::string kMenu = "\033OP";
// Sent by PF2 and PF3, which SetUp below maps to frs keys 1 and 3.
const std::string kHelpKey = "\033OQ";   // frs key 1
const std::string kEndKey = "\033OR";    // frs key 3

// The names the field-value item was given.
std::vector<std::string> values_asked;
// Passed to ZRRTfrshelp as the field-value routine. It joins the names with slashes, so a simple
// field leaves the last part empty, as in "a/name/". The pointers must not be null.
void note_values(const char *form, const char *field, const char *column)
{
    values_asked.push_back(std::string(form) + "/" + field + "/" + column);
}

std::vector<std::pair<int32_t, int32_t>> graphics_calls;
// Put in place of zrgtctlfunc to keep the argument pairs in the order of the calls.
int32_t note_graphics(int32_t a, int32_t b)
{
    graphics_calls.emplace_back(a, b);
    return 0;
}

class HelpMenu : public browser_test::Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        FTsetmap(FK_CODE_FRSKEY(1), FRS_KEY_PF_BASE + 2);
        FTsetmap(FK_CODE_FRSKEY(3), FRS_KEY_PF_BASE + 3);
        std::ofstream("hhfld.hlp") << "help on help with a field\n";
        std::ofstream("hhnofld.hlp") << "help on help without a field\n";
        std::ofstream("text.hlp") << "the help text\n";
        // Form "a" has simple fields and form "t" a table field with one column, so that the cases
        // can place the cursor in either kind.
        ASSERT_EQ(ZRaddform(two_and_one("a", 6, 30)), 1);
        FRAME *table = formstest::new_form("t", 8, 40);
        formstest::add_table(table, "tbl", 1, 2, 3, {runtime_test::kAge});
        ASSERT_EQ(ZRaddform(table), 1);
        // The list is global and would otherwise carry names over from an earlier test.
        values_asked.clear();
    }

    // Shows form `form` in `mode` and draws it.
    static void shown(const char *form, const char *mode)
    {
        ASSERT_EQ(ZRdispfrm(form, mode), 1);
        // The table field of "t" has to be initialised in the same mode as the form once it is
        // displayed.
        if (std::string(form) == "t") {
            ZRtbinit(form, "tbl", mode);
            ZRtfill();
        }
        pass("");
    }

    static void set_mode(int object, const char *form, const char *table, const char *name, const char *mode)
    {
        // The mode is set only when the object was found; otherwise the form stays as it was
        // without a report.
        if (ZRiqset(object, 0, form, table, nullptr) != 0)
            ZRstfsio(FRS_ATTR_MODE, name, 0, nullptr, 1, 32, 0, mode);
    }

    // Initialised when the fixture is constructed, before SetUp runs, with the directory that is
    // current then; SetUp writes the help files by relative names.
    terminal_test::ScopedVariable helpdir_{"ZR_HELPDIR", std::filesystem::current_path().c_str()};
};

TEST_F(HelpMenu, TheFieldValueItemIsOfferedOnlyForAFieldThatTakesInput)
{
    struct Case {
        const char *what;
        const char *form;   // null: no form shown
        const char *mode;
        std::function<void()> change;
        const char *values;   // the names handed on, null when not offered
    } cases[] = {
        {"no form", nullptr, nullptr, [] {}, nullptr},
        {"a field", "a", "update", [] {}, "a/name/"},
        {"a form in read mode", "a", "read", [] {}, nullptr},
        {"a column", "t", "update", [] {}, "t/tbl/age"},
        {"a table field in read mode", "t", "read", [] {}, nullptr},
        {"a column in read mode", "t", "update", [] { set_mode(FRS_OBJ_COLUMN, "t", "tbl", "age", "read"); },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.form != nullptr)
            shown(c.form, c.mode);
        // Runs after the form is displayed, since a column's mode is changed on the form being
        // shown.
        c.change();
        // Help on help first, then the values when they are offered, else
        // the end.
        const std::size_t mark = sent().size();
        // The help menu takes an item's name directly, while the help frame needs the menu key
        // first. So PF2 opens help on help, the menu key and End close it, and the last name
        // answers the help menu again.
        type(kHelpKey + kMenu + "End\r" + (c.values != nullptr ? "FieldValues\r" : "End\r"));
        EXPECT_EQ(ZRRTfrshelp("text.hlp", "Text", 0, note_values), 0);
        const std::string screens = sent_since(mark);
        EXPECT_EQ(screens.find("FieldValues") != std::string::npos, c.values != nullptr);
        // Neither text contains the other, so finding one proves which of the two files was shown.
        EXPECT_NE(screens.find(c.values != nullptr ? "help on help with a field" : "help on help without a field"),
                  std::string::npos);
        EXPECT_EQ(values_asked, c.values != nullptr ? std::vector<std::string>{c.values} : std::vector<std::string>{});
        values_asked.clear();
        // Ends whatever forms the case left, so that the next one, and its null form in
        // particular, starts from a known state. The loop also stops when ZRendfrm fails.
        while (ZRstkfrm != nullptr && ZRendfrm() != 0) {
        }
    }
}

TEST_F(HelpMenu, EndAtOnceLeavesTheFormAsItWasAndAfterHelpOnHelpTheFormIsRedrawn)
{
    shown("a", "update");
    auto form_lines = [] {
        std::string screen = text();
        // Drops the last line, where the menu stands and which may differ. The search starts
        // before the final newline: of "a\nb\nmenu\n" it keeps "a\nb".
        return screen.substr(0, screen.rfind('\n', screen.size() - 2));
    };
    const std::string before = form_lines();
    ASSERT_NE(before.find("Name"), std::string::npos) << before;
    type("End\r");
    // Leaving at once returns 1; the calls below, in which some help was shown first, return 0.
    EXPECT_EQ(ZRfrshelp(0, "Text", "text.hlp"), 1);
    EXPECT_EQ(form_lines(), before);

    type(kHelpKey + kMenu + "End\r" + kEndKey);
    EXPECT_EQ(ZRfrshelp(0, "Text", "text.hlp"), 0);
    EXPECT_EQ(text().find("help on help"), std::string::npos) << text();
    EXPECT_NE(text().find("Name"), std::string::npos);

    // The help text item shows the file.
    type("HelpText\r" + kMenu + "End\r");
    EXPECT_EQ(ZRfrshelp(0, "Text", "text.hlp"), 0);
    // Searches all that was sent and not the final screen, because the form is drawn over the help
    // text before the call returns.
    EXPECT_NE(sent().rfind("the help text"), std::string::npos);
}

TEST_F(HelpMenu, TheFlagsSwitchGraphicsAroundTheFrameAndClearTheScreen)
{
    const auto saved = zrgtctlfunc;
    zrgtctlfunc = note_graphics;
    // The odd flags expect a call with {0, 0} and a second one starting with 1, whose other number
    // is 1 for flags 3 and 0 for flags 5. The even flags expect no calls, and of these 2 and 4
    // leave a cleared screen while 6 does not.
    struct Case {
        int32_t flags;
        std::vector<std::pair<int32_t, int32_t>> graphics;
        bool cleared;
    } cases[] = {
        {3, {{0, 0}, {1, 1}}, false},
        {5, {{0, 0}, {1, 0}}, false},
        {6, {}, false},
        {2, {}, true},
        {4, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        graphics_calls.clear();
        // With these flags the help frame opens without the help menu, so no item has to be chosen
        // before End.
        type(kMenu + "End\r");
        EXPECT_EQ(ZRRTfrshelp("text.hlp", "Text", c.flags, nullptr), 0);
        EXPECT_EQ(graphics_calls, c.graphics);
        EXPECT_EQ(text().find("the help text") == std::string::npos, c.cleared) << text();
    }
    zrgtctlfunc = saved;
}

TEST_F(HelpMenu, UnderASubmenuTheRedrawKeepsNoFormShownQuiet)
{
    RecordedErrors errors;
    // Takes out the current handler and keeps it. With none installed, the last check can tell
    // that the call put back exactly what it found.
    const ZR_ERROR_FUNCTION outer = ZRseterr(nullptr);
    ZRmuonly();
    // Forgets the calls made so far, so that the search below sees those made during the help.
    fake_embedrt::calls().clear();
    type("HelpText\r" + kMenu + "End\r");
    EXPECT_EQ(ZRfrshelp(0, "Text", "text.hlp"), 0);
    EXPECT_TRUE(error_codes_shown().empty());
    const std::vector<std::string> &calls = fake_embedrt::calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ZRseterr(routine)"), calls.end());
    // The handler before it is back.
    EXPECT_EQ(ZRseterr(outer), nullptr);
}

}  // namespace

namespace {

TEST_F(HelpMenu, TheKeyListingShowsTheMenusKeysAndTheFrsKeysOnce)
{
    FTsetmap(FK_CODE_FRSKEY(4), FRS_KEY_PF_BASE + 4);
    FTsetmap(FK_CODE_FRSKEY(5), FRS_KEY_PF_BASE + 5);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ASSERT_NE(ZRinitmu(), 0);
    ZRnmuact("Save", "Save things", 2, 2, 1);
    // Gives the same code as the item Save, so PF4 becomes that item's key; frs key 5 below has a
    // code of its own and no item.
    ZRnfrskact(4, "Save things", 2, 2, 1);
    ZRnfrskact(5, "Five things", 2, 2, 5);
    ZRendmu();
    pass("");
    // The listing as it stands when the user stops typing.
    type(kMenu + "Keys\r");
    // The typed keys run out while the listing is on display, so text() gives the listing and not
    // a screen drawn after it closed.
    EXPECT_TRUE(key_test::ends_input([] { ZRhelpfile("Text", "text.hlp"); }));
    const std::string screen = text();
    auto count = [&](const std::string &what) {
        int found = 0;
        for (std::size_t at = screen.find(what); at != std::string::npos; at = screen.find(what, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Keys for Text"), 1) << screen;
    // Frs key 4 selects the item: listed once, with it.
    EXPECT_EQ(count("Save things"), 1);
    EXPECT_TRUE(std::regex_search(screen, std::regex("xSave +xPF4 +xSave things"))) << screen;
    // The command column must be empty: a frs key that belongs to no item is listed by its key and
    // explanation alone.
    EXPECT_TRUE(std::regex_search(screen, std::regex("\nx +xPF5 +xFive things")));
}

}  // namespace
