// Choosing from the menu line as the user types: unique prefixes, exact
// names, errors that ask again, an empty response, menu-item keys over
// hidden items, shifting, what the keystroke recovery file receives, and
// the comment line that only a test harness opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/recorded_errors.h"
#include "catalog/tests/support/session_for_test.h"
#include <unistd.h>
#include <stdlib.h>

#include "fe_keys.h"
#include "fe_terminal.h"
#include "forms_fixture.h"

namespace {

// Owns the texts, items and header that the forms code reads through raw pointers, so an instance
// has to outlive its use as a menu. A copy would have a header still pointing at the first
// object's items. A name that starts with "!" becomes a hidden item, without the mark.
class Menu {
public:
    explicit Menu(const std::vector<std::string> &names, int32_t flags = 0)
    {
        // All texts go in before any pointer to them is taken: a later push_back could move the
        // strings, and short strings keep their characters inside the object, so mu_text would
        // dangle.
        for (const std::string &name : names)
            texts_.push_back(name[0] == '!' ? name.substr(1) : name);
        for (std::size_t i = 0; i < names.size(); ++i) {
            MENUITEM item{};
            item.mu_text = texts_[i].data();
            // Hidden items use up a value too: for Quit, !Hidden, Edit the values are 100, 101 and
            // 102, although Edit is number 1 among the shown items.
            item.mu_value = 100 + static_cast<int32_t>(i);
            item.mu_flags = names[i][0] == '!' ? FT_MUITEM_HIDDEN : 0;
            items_.push_back(item);
        }
        // An empty item closes the array; mu_count leaves it out. It is added before data() is
        // taken, since growing the vector could move the items.
        items_.push_back(MENUITEM{});
        header_.mu_items = items_.data();
        header_.mu_count = static_cast<int32_t>(names.size());
        header_.mu_flags = FT_MENU_RELAYOUT | flags;
    }
    MENUHDR *get() { return &header_; }

private:
    std::vector<std::string> texts_;
    std::vector<MENUITEM> items_;
    MENUHDR header_{};
};

class MenuSelect : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        FTsetmmap(0);
    }
    // Runs even when an assertion ends the test early, so the hooks, the test mode and the current
    // menu, which are global, do not leak into the next test.
    void TearDown() override
    {
        FTputmenu(nullptr);
        FTsetmmap(1);
        FTdbginit(nullptr);
        FTsqlexec = nullptr;
        ZRUIsetTestModeForTest(0);
        FormsShown::TearDown();
    }
    // The codes of the errors shown, in order ("E_FT003F" ...).
    static std::vector<std::string> codes()
    {
        std::vector<std::string> found;
        for (const std::string &text : errors_shown) {
            const std::size_t at = text.find("E_FT");
            // The code is eight characters, "E_FT" and four more. A text without a code is kept
            // whole, so an unexpected error shows up in the comparison instead of vanishing.
            found.push_back(at == std::string::npos ? text : text.substr(at, 8));
        }
        return found;
    }
};

TEST_F(MenuSelect, ResponsesChooseByUniquePrefix)
{
    struct Case {
        std::vector<std::string> items;
        int32_t flags;
        std::string typed;
        int32_t value;
        int32_t number;   // among the shown items
        std::vector<std::string> errors;
    };
    const std::vector<std::string> three{"Save", "Send", "End"};
    // "s" fits both Save and Send, so it is refused and "sa" then chooses Save. Case and leading
    // blanks do not matter. "go" chooses Go although Goto starts the same way, because an exact
    // name wins over a longer one. Each refused response adds one code, and the same FTgetmenu
    // call reads on.
    const Case cases[] = {
        {three, 0, "s\rsa\r", 100, 0, {"E_FT003F"}},
        {three, 0, "END\r", 102, 2, {}},
        {three, 0, "x\r  se\r", 101, 1, {"E_FT0040"}},
        {{"Go", "Goto"}, 0, "go\r", 100, 0, {}},
        {{"Go", "Goto"}, 0, "got\r", 101, 1, {}},
        {three, 0, "\rend\r", 102, 2, {"E_FT0009"}},
        {{"Quit", "!Hidden", "Edit"}, 0, "edit\r", 102, 1, {}},
        // Without a test harness a backslash is part of a name.
        {three, 0, "\\bravok\r\\x\rend\r", 102, 2, {"E_FT0040", "E_FT0040"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Menu menu(c.items, c.flags);
        ASSERT_EQ(FTputmenu(menu.get()), 1);
        const RecordedErrors recorded;
        type(c.typed);
        FRS_EVCB event{};
        EXPECT_EQ(FTgetmenu(menu.get(), &event), c.value);
        EXPECT_EQ(event.event, FRS_EV_MENU_ITEM);
        EXPECT_EQ(event.activation, c.value);
        EXPECT_EQ(event.item, c.number);
        EXPECT_EQ(codes(), c.errors);
    }
    // An empty response where the menu accepts one.
    Menu empty(three, FT_MENU_EMPTY_OK);
    ASSERT_EQ(FTputmenu(empty.get()), 1);
    type("\r");
    // Item values start at 100 here, so 0 can only mean that nothing was chosen.
    EXPECT_EQ(FTgetmenu(empty.get(), nullptr), 0);
}

TEST_F(MenuSelect, MenuItemKeysCountShownItemsOnly)
{
    Menu menu({"One", "!Two", "Three", "Four"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    FRS_EVCB event{};
    // The shown items are One 0, Three 1 and Four 2, so number 2 is Four, whose value is 103 from
    // its place in the whole array.
    event.item = 2;
    int32_t value = 0;
    EXPECT_EQ(FTmumap(menu.get(), &value, &event), 0);
    EXPECT_EQ(value, 103);
    const RecordedErrors recorded;
    // One past the last shown item, though the array itself has an entry at index 3.
    event.item = 3;
    EXPECT_EQ(FTmumap(menu.get(), &value, &event), 1);
    EXPECT_EQ(codes(), std::vector<std::string>{"E_FT0008"});
}

// A terminal that reports locator clicks, decimal form.
class MenuClicks : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        use("zr-keys-dt");
        ASSERT_TRUE(start());
        FTsetmmap(0);
    }
    void TearDown() override
    {
        FTputmenu(nullptr);
        FTsetmmap(1);
        mu_where = 0;
        FormsShown::TearDown();
    }
    // The report of a click on a screen cell.
    static std::string click(int32_t row, int32_t column)
    {
        // Cells count from 0 and the report from 1, row first: row 23, column 0 is sent as 24;1.
        return "\x1b[2;4;" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "&w";
    }
    static FRS_EVCB decoded(int32_t row, int32_t column)
    {
        KEYSTROKE key{};
        key.code = TD_REPORT_LOCATOR;
        key.first_word = row;
        key.second_word = column;
        FRS_EVCB event{};
        // A value that no case expects, so an expected 0 must have been written by the decoder.
        event.event = 99;
        ZRFTmldMenuLocDecode(&key, &event);
        return event;
    }
};

TEST_F(MenuClicks, AClickOnTheMenuLineChoosesAnItemOrShifts)
{
    // The seven shown names take 77 columns before any gaps, so an 80-column line cannot hold them
    // all and has to shift. The hidden entry keeps each later name's digit equal to its index.
    std::vector<std::string> names{"Itemnumber0", "!Hidden"};
    for (int i = 2; i < 8; ++i)
        names.push_back("Itemnumber" + std::to_string(i));
    Menu menu(names);
    MENUHDR *header = menu.get();
    ASSERT_EQ(FTputmenu(header), 1);
    header->mu_colon = -1;   // no response is being read
    const int32_t bottom = ZRLINES - 1;
    // The cases below click on this column; a negative one would mean that there is no mark to
    // hit.
    ASSERT_GE(header->mu_right_mark, 0);
    const MENUITEM &third = header->mu_items[2];
    // The columns come from the layout FTputmenu has just made, so the menu must be put up first.
    // The item's last column, mu_end, still belongs to it. The item number is compared only where
    // a menu item is expected.
    const struct {
        const char *name;
        int32_t row;
        int32_t column;
        int32_t event;
        int32_t item;
    } cases[] = {
        {"an item, counted among shown items", bottom, third.mu_end, FRS_EV_MENU_ITEM, 1},
        {"the right mark", bottom, header->mu_right_mark, -43, 0},
        {"a blank between items", bottom, third.mu_start - 1, 0, 0},
        {"no left mark on the first group", bottom, 0, 0, 0},
        {"off the menu line", 5, third.mu_start, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FRS_EVCB event = decoded(c.row, c.column);
        EXPECT_EQ(event.event, c.event);
        if (c.event == FRS_EV_MENU_ITEM) {
            EXPECT_EQ(event.item, c.item);
        }
    }
    // While a response is read, a click on the colon ends it.
    header->mu_colon = third.mu_start - 1;
    EXPECT_EQ(decoded(bottom, third.mu_start - 1).event, -37);
    header->mu_colon = -1;
    // With the menu at the top its line is the screen's first.
    mu_where = 1;
    EXPECT_EQ(decoded(0, third.mu_start).event, FRS_EV_MENU_ITEM);
    EXPECT_EQ(decoded(bottom, third.mu_start).event, 0);
    // The typed clicks below aim at the bottom line again.
    mu_where = 0;

    // Clicked as a person does: the item is chosen; ">" shifts the line.
    type(click(bottom, third.mu_start));
    FRS_EVCB event{};
    EXPECT_EQ(FTgetmenu(header, &event), 102);
    EXPECT_EQ(event.item, 1);
    // One FTgetmenu call handles both: the click shifts the line without ending the call, and the
    // name typed after it gives 107.
    type(click(bottom, header->mu_right_mark) + "Itemnumber7\r");
    EXPECT_EQ(FTgetmenu(header, nullptr), 107);
    EXPECT_GT(header->mu_first, 0);
    EXPECT_GE(header->mu_left_mark, 0);
    EXPECT_EQ(decoded(bottom, header->mu_left_mark).event, -44);
}

TEST_F(MenuSelect, ShiftMarksMoveTheLine)
{
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i)
        names.push_back("Itemnumber" + std::to_string(i));
    Menu menu(names);
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    // ">" needs no Return: it shifts at once, and the rest is read as the response.
    type(">Itemnumber6\r");
    EXPECT_EQ(FTgetmenu(menu.get(), nullptr), 106);
    EXPECT_GT(menu.get()->mu_first, 0);
}

}  // namespace

namespace {

// Binary mode keeps the control characters as written. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a menu choice leaves in the recovery file, with and without
// function keys.
TEST_F(MenuSelect, ChoicesAreRecordedForReplay)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char directory[] = "/tmp/menu-record-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string file = std::string(directory) + "/keys.rec";
    const int32_t function_keys = ZRKY;
    for (const int32_t keys : {1, 0}) {
        SCOPED_TRACE(keys);
        ZRKY = keys;
        Menu menu({"Save", "Send", "End"});
        ASSERT_EQ(FTputmenu(menu.get()), 1);
        FTsvinput(file.c_str());
        type("sa\r");
        EXPECT_EQ(FTgetmenu(menu.get(), nullptr), 100);
        // Closed before reading, so that the file is complete.
        FTsvclose(0);
        const std::string recorded = read_file(file);
        EXPECT_EQ(recorded.find("\x11\n  Save  Send  End\n\x13"), 0u) << recorded;
        // With function keys the choice is recorded as a notice; without them as the item's full
        // name and Return, in place of the "sa" typed. The search is case-sensitive, so "Save"
        // does not count as "sa".
        if (keys != 0) {
            EXPECT_NE(recorded.find("\x11\n\nMENU \"Save\" just selected \n\n\x13"), std::string::npos);
        } else {
            EXPECT_NE(recorded.find("\x13Save\r"), std::string::npos) << recorded;
            EXPECT_EQ(recorded.find("sa"), std::string::npos);
        }
        // The second pass starts without a file, and rmdir needs an empty directory.
        std::remove(file.c_str());
    }
    ZRKY = function_keys;
    rmdir(directory);
}

// The hooks are plain functions without a context argument, so what they record has to be global.
std::vector<std::string> statements_run;
int debug_calls = 0;
void run_statement(const char *statement) { statements_run.emplace_back(statement); }
void debug_routine() { ++debug_calls; }

// The comment line's commands: the statement command runs only while the
// test harness's flag is set; with recording alone it runs nothing.
TEST_F(MenuSelect, TheCommentLineRunsStatementsOnlyForTheTestHarness)
{
    FTsqlexec = run_statement;
    FTdbginit(debug_routine);
    ZRUIsetTestModeForTest(1);
    Menu menu({"Save", "End"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    const std::size_t mark = sent().size();
    // A backslash alone on the response opens the comment line, which takes one command; "select
    // 1" answers $_sql. After the last command "end" is an ordinary response and chooses End,
    // value 101.
    type("\\\r$_sql\rselect 1\r\\\r$_debug\r\\\r$_sleep\r1\rend\r");
    EXPECT_EQ(FTgetmenu(menu.get(), nullptr), 101);
    EXPECT_NE(sent_since(mark).find("comment:"), std::string::npos);
    EXPECT_EQ(statements_run, std::vector<std::string>{"select 1"});
    EXPECT_EQ(debug_calls, 1);

    // Recording only: the line opens, the statement is not run.
    ZRUIsetTestModeForTest(0);
    FTdbginit(nullptr);
    char directory[] = "/tmp/menu-comment-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string file = std::string(directory) + "/keys.rec";
    FTsvinput(file.c_str());
    type("\\\r$_sql\rdrop table t\rsave\r");
    EXPECT_EQ(FTgetmenu(menu.get(), nullptr), 100);
    FTsvclose(0);
    // The one entry is "select 1" from the first half.
    EXPECT_EQ(statements_run.size(), 1u);
    EXPECT_NE(read_file(file).find("$_sql"), std::string::npos);
    std::remove(file.c_str());
    rmdir(directory);
    // These globals outlive the test; a repeated run in the same process would otherwise start
    // with old entries.
    statements_run.clear();
    debug_calls = 0;
}

}  // namespace
