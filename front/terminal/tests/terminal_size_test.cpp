// Asking the terminal for its size: the answer read against the entry's
// template sets the size; a terminal that does not answer, answers
// something else or gives a number of more than 11 digits leaves the size
// of the entry, and what else it sent is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::TerminalTest;

std::vector<int32_t> events(const std::string &bytes)
{
    std::vector<int32_t> all;
    for (unsigned char byte : bytes)
        all.push_back(byte);
    return all;
}

void answer(const std::vector<int32_t> &events) { TEanswerForTest(events.data(), static_cast<int32_t>(events.size())); }

class TerminalSize : public TerminalTest {};

TEST_F(TerminalSize, TheAnswerSetsTheSize)
{
    answer(events(esc("[8;30;100t")));
    ASSERT_TRUE(set_up("zr-asks"));
    EXPECT_EQ(sent().substr(0, 5), esc("[18t"));
    EXPECT_EQ(ZRLINES, 30);
    EXPECT_EQ(ZRCOLS, 100);
    EXPECT_EQ(ZRTDcur_size, 100);
    EXPECT_EQ(ZRcurscr->lines, 30);
    EXPECT_EQ(TEget(0), TE_END_OF_INPUT);   // the whole answer was taken
}

struct Unanswered {
    const char *what;
    std::vector<int32_t> answer;
    int32_t result;
};

TEST_F(TerminalSize, WithoutAFittingAnswerTheEntrysSizeStands)
{
    const std::string twelve_digits = esc("[8;123456789012;80t");
    const Unanswered cases[] = {
        {"no answer", {TE_TIMEOUT, 'x'}, TE_TIMEOUT},
        {"the end of input", {}, TE_END_OF_INPUT},
        {"cut short", {0x1B, '[', '8', TE_TIMEOUT, 'y'}, TE_TIMEOUT},
        {"another answer", events(esc("[9;30;100t")), '9'},
        {"twelve digits", events(twelve_digits), '2'},
    };
    ASSERT_TRUE(set_up("zr-asks"));
    for (const Unanswered &c : cases) {
        answer(c.answer);
        ZRLINES = 24;
        ZRCOLS = 80;
        EXPECT_EQ(ZRTDwinsize(), c.result) << c.what;
        EXPECT_EQ(ZRLINES, 24) << c.what;
        EXPECT_EQ(ZRCOLS, 80) << c.what;
        EXPECT_EQ(TEget(0), TE_END_OF_INPUT) << c.what << ": the rest was dropped";
    }
}

TEST_F(TerminalSize, OnlyATerminalThatCanBeAskedIsAsked)
{
    ASSERT_TRUE(set_up("zr-nocm"));
    const std::size_t mark = sent().size();
    EXPECT_NE(ZRTDwinsize(), 0);
    char empty[1] = "";
    char template_text[] = "\x1b[8;%d;%dt";
    ZRWG = empty;
    ZRWR = template_text;
    EXPECT_EQ(ZRTDwinsize(), 0);
    EXPECT_EQ(sent_since(mark), "");
}

}  // namespace
