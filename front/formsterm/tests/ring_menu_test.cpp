// The ring menu as the user sees it: the style chosen from the
// environment, items laid out from column 3 with "->" when more follow,
// first letters that walk through items or choose one, Tab wrapping from
// the last item, the window laid out afresh past its end, the line under
// it put back after a choice; the scroll keys shifting the window, the
// ring's attributes, the ring at the top of the screen; and the boxed
// submenu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fe_terminal.h"
#include "forms_fixture.h"

namespace {

class Items {
public:
    explicit Items(const std::vector<std::string> &names)
    {
        for (const std::string &name : names)
            texts_.push_back(name);
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            MENUITEM item{};
            item.mu_text = texts_[i].data();
            item.mu_value = 100 + static_cast<int32_t>(i);
            item.mu_explanation = texts_[i].data();
            items_.push_back(item);
        }
        items_.push_back(MENUITEM{});
        header_.mu_items = items_.data();
        header_.mu_count = static_cast<int32_t>(texts_.size());
        header_.mu_flags = FT_MENU_RELAYOUT;
    }
    MENUHDR *get() { return &header_; }

private:
    std::vector<std::string> texts_;
    std::vector<MENUITEM> items_;
    MENUHDR header_{};
};

std::vector<std::string> ten_letters(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(1, static_cast<char>('A' + i)) + std::string(9, 'x'));
    return names;
}

class RingMenu : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        setenv("ZR_MENU", "RING,NOFUNC", 1);
        FTmuset();
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        ZRFTcurmenu = nullptr;
        mutype = 0;
        FTsetmmap(1);
        unsetenv("ZR_MENU");
        FormsShown::TearDown();
    }
    static std::string line(int n)
    {
        std::istringstream in(text());
        std::string row;
        for (int i = 0; i <= n && std::getline(in, row); ++i) {
        }
        return row;
    }
};

TEST(MenuStyle, TheEnvironmentChoosesTheStyle)
{
    const struct {
        const char *value;
        int32_t style;
        int32_t labels;
        int32_t button;
    } cases[] = {
        {"RING,NOFUNC", 2, 0, 0}, {"ringx", 2, 1, 0}, {"Ring", 2, 1, 0}, {"gui", 3, 0, 0},
        {"BUTTON", 3, 0, 1},      {"classic", 0, 1, 0}, {"rin", 0, 1, 0},
    };
    for (const auto &c : cases) {
        FTsetmmap(1);
        setenv("ZR_MENU", c.value, 1);
        FTmuset();
        EXPECT_EQ(mutype, c.style) << c.value;
        EXPECT_EQ(FTinqmmap(), c.labels) << c.value;
        EXPECT_EQ(mubutton, c.button) << c.value;
    }
    unsetenv("ZR_MENU");
    FTmuset();
    FTsetmmap(1);
    EXPECT_EQ(mutype, 0);
}

TEST_F(RingMenu, ItemsStartEveryTwelveColumnsWithAMarkWhenMoreFollow)
{
    Items menu(ten_letters(12));
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    const std::vector<int32_t> starts = {3, 15, 27, 39, 51, 63};
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(menu.get()->mu_items[i].mu_start, starts[i]);
    EXPECT_EQ(menu.get()->mu_last, 6);
    const std::string bottom = line(23);
    EXPECT_EQ(bottom.substr(3, 10), "Axxxxxxxxx");
    EXPECT_EQ(std::string(menu.get()->mu_window->text[0] + 78, 2), "->");

    // Past the last shown item the window is laid out from the item that
    // was current, so the two windows share it.
    type("\t\t\t\t\t\t\r");
    FRS_EVCB event{};
    EXPECT_EQ(FTgetmenu(menu.get(), &event), 106);
    EXPECT_EQ(event.event, FRS_EV_MENU_ITEM);
    EXPECT_EQ(event.item, 6);
    EXPECT_EQ(menu.get()->mu_first, 5);
    EXPECT_EQ(line(23).substr(0, 2), "<-");
}

TEST_F(RingMenu, FirstLettersWalkOrChooseAndTabWraps)
{
    Items menu({"Add;adds a row", "Append", "Browse", "Quit"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    const std::string above = line(22);
    const struct {
        const char *typed;
        int32_t value;
    } cases[] = {
        {"a\r", 101},        // the second item with that letter
        {"aa\r", 100},       // and on round to the first
        {"b", 102},          // the only one: chosen at once
        {"\t\t\t\t\r", 100}, // Tab from the last wraps to the first
        {"q", 103},
    };
    for (const auto &c : cases) {
        type(c.typed);
        EXPECT_EQ(FTgetmenu(menu.get(), nullptr), c.value) << c.typed;
        EXPECT_EQ(line(22), above) << c.typed;
        // Back to the first item for the next case.
        type("\t\t\t\t\r");
        FTgetmenu(menu.get(), nullptr);
        type("a");
    }
}

// A scroll key shifts the window from its last (or first) shown item, and
// the read that follows returns at once, leaving typed keys for the next.
TEST_F(RingMenu, ScrollKeysShiftTheWindowAndTheNextReadReturnsAtOnce)
{
    Items menu(ten_letters(12));
    MENUHDR *header = menu.get();
    ASSERT_EQ(FTputmenu(header), 1);
    ZRFTsmShiftMenu(-43);
    EXPECT_EQ(header->mu_first, 5);
    EXPECT_EQ(header->mu_last, 11);
    EXPECT_EQ(line(23).substr(0, 2), "<-");
    EXPECT_EQ(line(23).substr(3, 10), "Fxxxxxxxxx");
    type("\r");
    EXPECT_EQ(FTgetmenu(header, nullptr), 0);
    EXPECT_EQ(FTgetmenu(header, nullptr), 105);   // the Return typed before

    FTringShift(-44);
    EXPECT_EQ(header->mu_first, 0);
    EXPECT_EQ(header->mu_last, 6);
    EXPECT_EQ(line(23).substr(3, 10), "Axxxxxxxxx");
    EXPECT_EQ(std::string(header->mu_window->text[0] + 78, 2), "->");
    // At the first window backward changes nothing but the read still
    // returns at once.
    FTringShift(-44);
    EXPECT_EQ(header->mu_first, 0);
    type("\r");
    EXPECT_EQ(FTgetmenu(header, nullptr), 0);
    EXPECT_EQ(FTgetmenu(header, nullptr), 105);
}

TEST_F(RingMenu, TheRingTakesTheAttributesSetAndMinusOneKeepsOne)
{
    Items menu(ten_letters(3));
    MENUHDR *header = menu.get();
    ASSERT_EQ(FTputmenu(header), 1);
    EXPECT_EQ(header->mu_window->attributes[0][10], 9);   // after a choice
    FTsetring(-1, 1, -1, -1, -1, -1);
    header->mu_flags |= FT_MENU_RELAYOUT;
    ASSERT_EQ(FTputmenu(header), 1);
    EXPECT_EQ(header->mu_window->attributes[0][10], 1);
    FTsetring(-1, -1, -1, -1, -1, -1);
    header->mu_flags |= FT_MENU_RELAYOUT;
    ASSERT_EQ(FTputmenu(header), 1);
    EXPECT_EQ(header->mu_window->attributes[0][10], 1);
    FTsetring(0, 9, 64, 8, 1, 64);
}

// ZR_RING_WHERE=top: the ring on the first line, its explanation on the
// second, put back after the choice.
TEST_F(RingMenu, AtTheTopTheRingTakesTheFirstLine)
{
    setenv("ZR_RING_WHERE", "TOP", 1);
    FTmuset();
    unsetenv("ZR_RING_WHERE");
    EXPECT_EQ(mu_where, 1);
    EXPECT_EQ(ZRTDflu_firstlineused, 1);
    ASSERT_EQ(FTinring(), 0);
    Items menu({"Add;adds a row", "Browse"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    EXPECT_EQ(menu.get()->mu_window->begin_row, 0);
    EXPECT_EQ(line(0), "   Add  Browse");
    const std::string second = line(1);
    type("\t\r");
    FRS_EVCB event{};
    EXPECT_EQ(FTgetmenu(menu.get(), &event), 101);
    EXPECT_EQ(line(1), second);
    EXPECT_EQ(line(0), "   Add  Browse");
    // A click on the first line is a click on the menu.
    KEYSTROKE key{};
    key.code = TD_REPORT_LOCATOR;
    key.first_word = 0;
    key.second_word = menu.get()->mu_items[1].mu_start;
    ZRFTmldMenuLocDecode(&key, &event);
    EXPECT_EQ(event.event, FRS_EV_MENU_ITEM);
    EXPECT_EQ(event.item, 1);
    mu_where = 0;
    ZRTDflu_firstlineused = 0;
}

using Submenu = formstest::FormsShown;

TEST_F(Submenu, PicksOneLineInABoxAboveTheBottom)
{
    ASSERT_TRUE(start());
    Items menu({"first", "second", "third"});
    type("j\r");
    char *chosen = FTsubmenuinp(menu.get(), 10);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "second");
    EXPECT_EQ(MUswin->lines, 7);
    EXPECT_EQ(MUswin->columns, 14);
    EXPECT_EQ(MUswin->begin_row, 15);
    EXPECT_EQ(MUswin->begin_column, 32);
    ASSERT_EQ(MENUCHAR, 261);   // PF1 on this terminal
    type("\x1bOP");
    EXPECT_EQ(FTsubmenuinp(menu.get(), 10), nullptr);
}

}  // namespace
