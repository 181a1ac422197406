// What the forms show and ask outside the forms goes to the workstation:
// messages (flashed, or shown to be answered), forms errors with and
// without their long text, a message box, and prompts on the message line
// or in a box, answered there; an answer that does not fit is refused.
#include <cstring>
#include <string>
#include <vector>

#include "fe_formsterm.h"
#include "fe_terminal.h"
#include "workstation_fixture.h"

namespace {

class WorkstationDialogue : public WorkstationTest {
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        start();
    }
};

TEST_F(WorkstationDialogue, MessagesAndErrorsAreShownThere)
{
    const struct {
        void (*show)();
        std::vector<std::string> sent;
    } cases[] = {
        {[] { FTmessage("Saved %d rows", 0, 0, 3); }, {"X0300,0;Saved 3 rows"}},
        // One to be answered: what was typed before it does not count.
        {[] { FTmessage("Press Return", 0, 1); }, {"X025", "X0310;Press Return"}},
        {[] { FTboxerr("Bad date", nullptr, nullptr); }, {"X025", "X0311;Bad date"}},
        {[] { FTboxerr("Bad date", "Dates are written as dd-mm-yyyy.", nullptr); },
         {"X025", "X0321;Bad date;Dates are written as dd-mm-yyyy."}},
        {[] { FTboxerr(nullptr, "Only the long text.", nullptr); }, {"X025", "X0310;Only the long text."}},
        {[] { ZRFTpumPopUpMessage("In a box", 0, 0, 0, 0, 0, nullptr, 0); }, {"X0310;In a box"}},
    };
    for (const auto &c : cases) {
        peer.clear();
        c.show();
        EXPECT_EQ(peer.messages(), c.sent) << (c.sent.empty() ? "" : c.sent.back());
    }
}

TEST_F(WorkstationDialogue, PromptsAreAnsweredThere)
{
    char text[32] = {};
    FT_COUNTED shown{text, sizeof text};
    peer.reply("X033", "X333Blue");
    EXPECT_EQ(FTprompt("Colour?", &shown, nullptr), 1);
    uint16_t count = 0;
    std::memcpy(&count, text, sizeof count);
    EXPECT_EQ(std::string(text + 2, count), "Blue");

    char hidden[32] = {};
    FT_COUNTED secret{hidden, sizeof hidden};
    peer.reply("X034", "X334open sesame");
    EXPECT_EQ(FTneprompt("Password?", &secret, nullptr), 1);
    std::memcpy(&count, hidden, sizeof count);
    EXPECT_EQ(std::string(hidden + 2, count), "open sesame");
    EXPECT_EQ(peer.with("X033"), (std::vector<std::string>{"X0330;Colour?"}));
    EXPECT_EQ(peer.with("X034"), (std::vector<std::string>{"X0340;Password?"}));

    // The box's answer holds a screen line: a longer one is refused.
    const int32_t columns = ZRCOLS;
    ZRCOLS = 8;
    char answer[8];
    peer.reply("X033", "X333Leeds");
    EXPECT_EQ(ZRFTpupPopUpPrompt("Town?", 0, 0, 0, 0, 1, nullptr, answer), 0);
    EXPECT_STREQ(answer, "Leeds");
    peer.reply("X033", "X333Middlesbrough");
    EXPECT_EQ(ZRFTpupPopUpPrompt("Town?", 0, 0, 0, 0, 1, nullptr, answer), 1);
    EXPECT_STREQ(answer, "");
    ZRCOLS = columns;
}

}  // namespace
