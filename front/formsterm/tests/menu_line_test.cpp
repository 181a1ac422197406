// The menu line as the user sees it: items laid out in overlapping groups
// with shift marks, a too-wide item cut and shown alone, shifting that
// wraps at both ends, hidden items, explanations cut off and key labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fe_keys.h"
#include "forms_fixture.h"

namespace {

// A menu built from item texts; a text starting with "!" is hidden.
class TestMenu {
public:
    // Builds the menu in two passes. The items point into the strings of texts_, so the strings
    // must all be in place before the first pointer is taken: a growing vector moves them. For the
    // same reason a TestMenu must not be copied.
    explicit TestMenu(const std::vector<std::string> &texts)
    {
        for (const std::string &text : texts) {
            const bool hide = !text.empty() && text[0] == '!';
            texts_.push_back(hide ? text.substr(1) : text);
            flags_.push_back(hide ? FT_MUITEM_HIDDEN : 0);
        }
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            MENUITEM item{};
            item.mu_text = texts_[i].data();
            item.mu_value = static_cast<int32_t>(i) + 1;
            item.mu_flags = flags_[i];
            items_.push_back(item);
        }
        // An empty item closes the list and is not in mu_count. It goes in before the header takes
        // the address of the items, since adding it may move them.
        items_.push_back(MENUITEM{});
        header_.mu_items = items_.data();
        header_.mu_count = static_cast<int32_t>(texts_.size());
        header_.mu_flags = FT_MENU_RELAYOUT;
    }
    MENUHDR *operator->() { return &header_; }
    MENUHDR *get() { return &header_; }
    MENUITEM &item(std::size_t i) { return items_[i]; }

private:
    // Owns the texts as writable characters, because showing the menu changes them: "Save;keeps
    // the row" is "Save" afterwards.
    std::vector<std::string> texts_;
    std::vector<int32_t> flags_;
    std::vector<MENUITEM> items_;
    MENUHDR header_{};
};

class MenuLine : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ASSERT_TRUE(start());
        // Key labels are off, so that the layout tests can count columns by the item texts alone;
        // the label test turns them on itself.
        FTsetmmap(0);
    }
    void TearDown() override
    {
        FTputmenu(nullptr);
        FTsetmmap(1);
        FormsShown::TearDown();
    }
    // The bottom line of the screen as sent, trailing blanks dropped.
    static std::string bottom()
    {
        // Takes the last of at most 24 lines, so a shorter text gives its own last line.
        std::istringstream in(text());
        std::string line, last;
        for (int n = 0; n < 24 && std::getline(in, line); ++n)
            last = line;
        return last;
    }
    // The menu window as TDdumpwin draws it, its one row between the bars.
    static std::string dumped(MENUHDR *menu)
    {
        // The buffer and its size may be used only after the stream is closed, and the memory is
        // then ours to free. Unlike bottom(), this keeps trailing blanks, so exact columns can be
        // checked.
        char *buffer = nullptr;
        std::size_t size = 0;
        FILE *stream = open_memstream(&buffer, &size);
        TDdumpwin(menu->mu_window, stream, 0);
        std::fclose(stream);
        std::string all(buffer, size);
        std::free(buffer);
        const std::size_t bar = all.find('|');
        return all.substr(bar + 1, all.find('|', bar + 1) - bar - 1);
    }
};

// Each name is a repeated letter with its index at the end, as in "aaaaaaaaa0" for length 10. The
// width holds for up to ten names, whose index is one digit.
std::vector<std::string> named(int count, std::size_t length)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(length - 1, static_cast<char>('a' + i)) + std::to_string(i));
    return names;
}

// Two blanks come before the first item and two after each, so ten-letter items start at columns
// 2, 14, 26, 38 and 50, and the input window follows at 2 + 5 * 12 = 62. With a sixth item that
// column holds the right shift mark instead.
TEST_F(MenuLine, FiveTenLetterItemsFitAndASixthOverlapsAtTheFifth)
{
    TestMenu five(named(5, 10));
    ASSERT_EQ(FTputmenu(five.get()), 1);
    EXPECT_EQ(five->mu_flags & FT_MENU_GROUPS, 0);
    EXPECT_EQ(bottom(), "  aaaaaaaaa0  bbbbbbbbb1  ccccccccc2  ddddddddd3  eeeeeeeee4");
    EXPECT_EQ(five->mu_inputwin->begin_column, 62);

    TestMenu six(named(6, 10));
    ASSERT_EQ(FTputmenu(six.get()), 1);
    EXPECT_NE(six->mu_flags & FT_MENU_GROUPS, 0);
    // Item 4 ends the first group and also begins the second, so the user sees it on both sides of
    // a shift.
    EXPECT_EQ(six.item(4).mu_flags & (FT_MUITEM_GROUP_END | FT_MUITEM_ALONE), FT_MUITEM_GROUP_END);
    EXPECT_EQ(six->mu_last, 4);
    EXPECT_EQ(bottom(), "  aaaaaaaaa0  bbbbbbbbb1  ccccccccc2  ddddddddd3  eeeeeeeee4  >");
    EXPECT_EQ(six->mu_right_mark, 62);
    EXPECT_EQ(dumped(six.get()).substr(0, 64), "  aaaaaaaaa0  bbbbbbbbb1  ccccccccc2  ddddddddd3  eeeeeeeee4  > ");

    // Right shows the overlapping group, right again wraps to the first;
    // left from the first group goes to the last.
    FTshiftmenu(six.get(), ">");
    EXPECT_EQ(bottom(), "<  eeeeeeeee4  fffffffff5");
    EXPECT_EQ(six->mu_left_mark, 0);
    FTshiftmenu(six.get(), ">");
    EXPECT_EQ(six->mu_first, 0);
    EXPECT_EQ(bottom().substr(0, 14), "  aaaaaaaaa0  ");
    FTshiftmenu(six.get(), "<");
    EXPECT_EQ(bottom(), "<  eeeeeeeee4  fffffffff5");
}

// The 70 letters are cut to 63, which with three columns for each shift mark and its blanks makes
// a line of 69. No other item fits beside it, so "Short" and "Next" are alone in their groups too,
// and three shifts to the right come back to the first.
TEST_F(MenuLine, AnItemWiderThanTheLineIsCutAndShownAlone)
{
    TestMenu menu({"Short", std::string(70, 'w'), "Next"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    EXPECT_EQ(menu.item(1).mu_flags & 0x111, 0x111);
    EXPECT_EQ(menu.item(0).mu_flags & 0x11, 0x11);
    EXPECT_EQ(bottom(), "  Short  >");
    FTshiftmenu(menu.get(), ">");
    EXPECT_EQ(bottom(), "<  " + std::string(63, 'w') + "  >");
    FTshiftmenu(menu.get(), ">");
    EXPECT_EQ(bottom(), "<  Next");
    FTshiftmenu(menu.get(), ">");
    EXPECT_EQ(bottom(), "  Short  >");
}

TEST_F(MenuLine, HiddenItemsExplanationsAndLabels)
{
    TestMenu hidden({"!Secret", "!Other"});
    ASSERT_EQ(FTputmenu(hidden.get()), 1);
    EXPECT_EQ(dumped(hidden.get()).substr(0, 3), "   ");
    // With nothing shown, the input window starts right after the two leading blanks, and a hidden
    // item has -1 as its start.
    EXPECT_EQ(hidden->mu_inputwin->begin_column, 2);
    EXPECT_EQ(hidden.item(0).mu_start, -1);

    char pf1[] = "PF1";
    char pf3[] = "PF3";
    // Labels go to the shown items in turn: "Gone" is hidden and uses none, so "End" gets the
    // second label, PF3.
    menumap[0] = pf1;
    menumap[1] = pf3;
    FTsetmmap(1);
    TestMenu menu({"Save;keeps the row", "!Gone", "End;leaves the form"});
    ASSERT_EQ(FTputmenu(menu.get()), 1);
    // The labels are arrays of this test, so the global table must let go of them; the line
    // already laid out keeps its text.
    menumap[0] = menumap[1] = nullptr;
    EXPECT_STREQ(menu.item(0).mu_text, "Save");
    EXPECT_EQ(bottom(), "  Save(PF1)  End(PF3)");
    // "Save(PF1)" takes columns 2 to 10 and two blanks follow, so "End(PF3)" starts at 13. Its
    // eight characters end at 20, which shows that mu_end is the last column of the item and not
    // the one after it.
    EXPECT_EQ(menu.item(2).mu_start, 13);
    EXPECT_EQ(menu.item(2).mu_end, 20);
}

}  // namespace
