// The free-text prompt and the yes/no question on the fake terminal:
// empty answers asked again as the tries say, the answer cut to its
// length, and yes, no and neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_fixture.h"
#include "fe_prompts.h"

namespace {

using browser_test::Browsing;

// Shared at file level because record_error is handed over as a plain function and can't reach the
// fixture; cleared before each case, so the counts are per case.
std::vector<std::string> reported;
int32_t record_error(const char *, const char *text)
{
    reported.emplace_back(text);
    return 0;
}

class Prompting : public Browsing {
protected:
    void SetUp() override
    {
        Browsing::SetUp();
        reported.clear();
        zrugfrs_setting(ZRugmfa_msg_function, record_error);
    }
};

TEST_F(Prompting, EmptyAnswersAreAskedAgainAsTheTriesSay)
{
    // Only an empty answer that is asked again is reported: two tries with two empty answers give
    // one E_UG0008, the second being accepted as empty. With 0 tries the asking goes on until
    // "some  " arrives, which loses its trailing blanks.
    struct Case {
        int32_t tries;
        const char *typed;
        int32_t length;
        const char *answer;
        std::size_t repeats;   // E_UG0008 shown
    } cases[] = {
        {1, "\r", 20, "", 0},
        {2, "\r\r", 20, "", 1},
        {0, "\r\rsome  \r", 20, "some", 2},
        {1, "abcdef\r", 3, "abc", 0},
    };
    for (const Case &c : cases) {
        reported.clear();
        // Filled beforehand, so an empty result proves that the prompt wrote it; 21 bytes hold the
        // longest length, 20, and the terminator.
        char answer[21] = "unchanged";
        // The keys are queued first because the prompt reads them during the call.
        type(c.typed);
        ZRUFprompt("Name of the %0c:", c.tries, 0, answer, c.length, 1, "file");
        EXPECT_STREQ(answer, c.answer) << c.typed;
        ASSERT_EQ(reported.size(), c.repeats) << c.typed;
        for (const std::string &text : reported)
            EXPECT_NE(text.find("(E_UG0008)"), std::string::npos) << text;
    }
}

TEST_F(Prompting, AYesNoQuestionAsksAgainAfterNeither)
{
    struct Case {
        const char *typed;
        int32_t yes;
        // Replies that were neither yes nor no: "maybe" is reported once, then "y" alone counts as
        // yes.
        std::size_t neither;
    } cases[] = {{"yes\r", 1, 0}, {"no\r", 0, 0}, {"maybe\ry\r", 1, 1}};
    for (const Case &c : cases) {
        reported.clear();
        type(c.typed);
        EXPECT_EQ(ZRUFver("Replace the file '%0c'?", 1, "out.txt"), c.yes) << c.typed;
        ASSERT_EQ(reported.size(), c.neither) << c.typed;
        for (const std::string &text : reported)
            EXPECT_NE(text.find("(E_UG0007)"), std::string::npos) << text;
    }
}

}  // namespace
