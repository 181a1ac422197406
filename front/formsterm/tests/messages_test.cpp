// Messages as the user sees them: the forms error on the message line with
// its hint, cut to the room before it; the pop-up message box, placed and
// sized, waiting for Return and putting the form back; the error box that
// takes a blank; the long text opened from the message line; and messages
// that wait for Return.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "catalog/tests/support/session_for_test.h"
#include "fe_datatypes.h"
#include "forms_fixture.h"

namespace {

using formstest::add_trim;

class Messages : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        ZRUIsetTestModeForTest(1);   // keys typed ahead are the user's answers
    }
    void TearDown() override
    {
        ZRUIsetTestModeForTest(0);
        FormsShown::TearDown();
    }

    // A full-screen form with a line of text on each of its lines.
    void show_form()
    {
        FRAME *form = formstest::new_form("under", 23, 80);
        for (int32_t line = 0; line < 23; ++line)
            add_trim(form, "form text under the boxes", line, 0);
        ASSERT_EQ(FTsyncdisp(form, 1), 0);
        TDrefresh(FTwin);
    }

    static std::string row(int line) { return rows()[static_cast<std::size_t>(line)]; }
    static std::vector<std::string> rows()
    {
        std::vector<std::string> lines;
        std::istringstream in(formstest::screen_text(sent()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        lines.resize(24);
        return lines;
    }
};

TEST_F(Messages, AShortErrorIsCutBeforeItsHint)
{
    ASSERT_TRUE(start());
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"The value you typed is far too long for the field that it was typed into by you today",
         "The value you typed is far too long for the field that it ... "},
        {"First line\nsecond line", "First line  ... "},
        {"Short and whole", "Short and whole"},
    };
    for (const auto &c : cases) {
        const formstest::DumpFile dump;
        const std::size_t mark = sent().size();
        type("\r");
        EXPECT_EQ(FTboxerr(c.text, nullptr, nullptr), 0);
        const std::vector<std::string> dumped = dump.messages();
        ASSERT_GE(dumped.size(), 4u);
        EXPECT_EQ(dumped[2], c.shown);
        // Shown in reverse with the hint; Return puts the line back.
        const std::string bytes = sent_since(mark);
        EXPECT_NE(bytes.find("\x1b[7m"), std::string::npos);
        EXPECT_NE(bytes.find("End(Return)"), std::string::npos);
        EXPECT_EQ(row(23), "");
    }
}

TEST_F(Messages, ThePopupMessageSitsAboveTheMessageLineAndPutsTheFormBack)
{
    ASSERT_TRUE(start());
    show_form();
    const std::vector<std::string> before = rows();
    // Waiting for Return, and the form back afterwards.
    type("\r");
    ASSERT_EQ(ZRFTpumPopUpMessage("a short message", 0, 0, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(rows(), before);

    // Three lines of at most 74 columns: the box is 6 lines tall, from
    // line 17 to its bottom border on line 22, just above the message line.
    std::string words;
    for (int i = 0; i < 36; ++i)
        words += "words ";
    ASSERT_EQ(ZRFTpumPopUpMessage(words.c_str(), 1, 0, 0, 0, 0, nullptr, 0), 0);
    const std::vector<std::string> shown = rows();
    EXPECT_EQ(shown[17].substr(1, 3), "lqq") << shown[17];
    EXPECT_EQ(shown[18].substr(1, 8), "x words ");
    EXPECT_EQ(shown[20].substr(1, 8), "x words ");
    EXPECT_EQ(shown[22].substr(1, 3), "mqq") << shown[22];
    EXPECT_EQ(shown[16], before[16]);
}

TEST_F(Messages, APopupPromptTakesItsAnswerInTheBox)
{
    ASSERT_TRUE(start());
    show_form();
    const std::vector<std::string> before = rows();
    type("abc\r");
    char answer[80] = {};
    const int32_t geometry[4] = {5, 10, 0, 30};
    ZRFTpprompt("Your name?", 1, geometry, nullptr, answer);
    EXPECT_STREQ(answer, "abc");
    std::vector<std::string> after = rows();
    EXPECT_EQ(after[23], "");
    after[23] = before[23];
    EXPECT_EQ(after, before);
}

TEST_F(Messages, APopupPastTheRightEdgeMovesLeft)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(ZRFTpumPopUpMessage("boxed", 1, 5, 71, 0, 20, nullptr, 0), 0);
    const std::string line = row(4);
    EXPECT_EQ(line.find('l'), 60u) << line;
    EXPECT_EQ(line.size(), 80u);
}

TEST_F(Messages, TheErrorBoxTakesABlankAndThePopupDoesNot)
{
    ASSERT_TRUE(start());
    type(" ");
    EXPECT_EQ(FTerror("An error from the error files"), 0);
    EXPECT_TRUE(key_test::ends_input([] { FTgetch(); }));

    // The pop-up rings the bell at the blank and ends at Return.
    type(" \r");
    EXPECT_EQ(ZRFTpumPopUpMessage("a message", 0, 0, 0, 0, 0, nullptr, 0), 0);
    EXPECT_TRUE(key_test::ends_input([] { FTgetch(); }));
}

TEST_F(Messages, TheHelpKeyOpensTheLongTextAndReturnPutsTheLineBack)
{
    ASSERT_TRUE(start());
    TDwinmsg("the line before");
    type("h\r");
    const std::size_t mark = sent().size();
    EXPECT_EQ(FTboxerr("A short text", "The long text of the error", nullptr), 0);
    EXPECT_NE(sent_since(mark).find("The long text of the error"), std::string::npos);
    EXPECT_EQ(row(23).substr(0, 15), "the line before");
}

TEST_F(Messages, WaitingForReturnDiscardsKeysTypedAheadOutsideTestMode)
{
    ASSERT_TRUE(start());
    type("\r");
    FTmessage("%s", 0, 1, "wait here");
    EXPECT_TRUE(key_test::ends_input([] { FTgetch(); }));

    ZRUIsetTestModeForTest(0);
    type("\r");
    EXPECT_TRUE(key_test::ends_input([] { FTmessage("%s", 0, 1, "wait here"); }));
}

TEST_F(Messages, AMessageTextIsShownAsItStands)
{
    ASSERT_TRUE(start());
    FTmessage("%s", 0, 0, "100%s%n done");
    EXPECT_EQ(row(23).substr(0, 11), "100%s%n don");
}

}  // namespace
