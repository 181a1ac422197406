// The forms on a workstation: in a display pass the field editor makes
// the field current there and sends its loop, takes the text the user
// typed there with the key that came with it, and marks the row changed;
// the browse loop of a read-only form says so in its loop. Messages
// (flashed, or shown to be answered), forms errors with and without their
// long text, message boxes and the error box are shown there, and
// prompts on the message line or in a box answered there; an answer that
// does not fit is refused.
#include <cstring>
#include <string>
#include <vector>

#include "fe_formsterm.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "forms_fixture.h"
#include "workstation_peer.h"

namespace {

const std::vector<formstest::FieldSpec> kColumns{{"item", DB_CHA_TYPE, 6, "c6", 6},
                                                 {"qty", DB_CHA_TYPE, 4, "c4", 4}};

constexpr int32_t kMenuKey = 261;   // PF1, bound to the menu key

class WorkstationDisplay : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        use("zr-keys-qw");
        peer.attach();
        ASSERT_TRUE(start());
        ZRQWsbSoundBell();   // the key maps out of the batch
        peer.clear();
    }

    void TearDown() override
    {
        FTclose(nullptr);
        peer.detach();
        FormsShown::TearDown();
    }

    static std::string cell_text(const TABLEFLD *table, int32_t row, int32_t column)
    {
        const FLDVALUE &value = table->tfvalues[row * table->tfcols + column];
        uint16_t count = 0;
        std::memcpy(&count, value.fldisp->db_data, sizeof count);
        return std::string(value.flbufr, count);
    }

    WorkstationPeer peer;
};

TEST_F(WorkstationDisplay, ACellTypedOnTheWorkstationComesWithItsKey)
{
    FRAME *form = formstest::new_form("order", 12, 40);
    TABLEFLD *table = formstest::add_table(form, "lines", 1, 2, 3, kColumns)->fld_var.fltblfld;
    ASSERT_TRUE(formstest::complete(form));
    form->frmode = 2;
    table->tflastrow = 2;
    table->tfcurrow = 1;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    peer.clear();
    peer.event("X451" + std::to_string(kMenuKey) + ";0,0,0;1;Bolt");
    EXPECT_EQ(FTrun(form, 2, 0, formstest::control_block()), FRS_EV_MENU_KEY);
    EXPECT_EQ(cell_text(table, 1, 0), "Bolt");
    EXPECT_NE(table->tfflags[1 * table->tfcols] & FD_CELL_ROW_CHANGED, 0);
    EXPECT_EQ(cell_text(table, 0, 0), "");
    const std::vector<std::string> current = peer.with("X127");
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.front().substr(0, 16), "X1271,1001;1,2;3");
    EXPECT_EQ(peer.with("X021"), (std::vector<std::string>{"X0212,2;0"}));
    EXPECT_TRUE(peer.faults().empty());
}

TEST_F(WorkstationDisplay, AReadOnlyFormIsBrowsedThere)
{
    FRAME *form = formstest::new_form("people", 12, 40);
    formstest::add_field(form, {"name", DB_CHA_TYPE, 10, "c10", 10}, 1, 2, "Name");
    ASSERT_TRUE(formstest::complete(form));
    form->frmode = 4;
    ASSERT_EQ(FTsyncdisp(form, 1), 0);
    peer.clear();
    peer.event("X451" + std::to_string(kMenuKey) + ";0,0,0;0;");
    EXPECT_EQ(FTrun(form, 4, 0, formstest::control_block()), FRS_EV_MENU_KEY);
    EXPECT_EQ(peer.with("X123").size(), 1u);
    EXPECT_EQ(peer.with("X021"), (std::vector<std::string>{"X0211,4;0"}));
    EXPECT_TRUE(peer.faults().empty());
}

TEST_F(WorkstationDisplay, MessagesAndErrorsAreShownThere)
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
        {[] {
             const int32_t geometry[4] = {};
             ZRFTpmsg("In a box", geometry, nullptr);
         },
         {"X025", "X0310;In a box"}},
        {[] { FTerror("Disk\nfull"); }, {"X0310;Disk full"}},
    };
    for (const auto &c : cases) {
        peer.clear();
        c.show();
        EXPECT_EQ(peer.messages(), c.sent) << (c.sent.empty() ? "" : c.sent.back());
    }
}

TEST_F(WorkstationDisplay, PromptsAreAnsweredThere)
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
