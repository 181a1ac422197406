// A display pass of the forms on a workstation: the field editor makes
// the field current there and sends its loop, takes the text the user
// typed there with the key that came with it, and marks the row changed;
// the browse loop of a read-only form says so in its loop.
#include <cstring>
#include <string>
#include <vector>

#include "fe_workstation.h"
#include "forms_fixture.h"
#include "workstation_peer.h"

namespace {

const std::vector<formstest::FieldSpec> kColumns{{"item", DB_CHA_TYPE, 6, "c6", 6},
                                                 {"qty", DB_CHA_TYPE, 4, "c4", 4}};

constexpr int32_t kMenuKey = 261;   // PF1, bound to the menu key

class WorkstationPass : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        use("zr-keys-qw");
        peer.attach();
        ASSERT_TRUE(start());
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

TEST_F(WorkstationPass, ACellTypedOnTheWorkstationComesWithItsKey)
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

TEST_F(WorkstationPass, AReadOnlyFormIsBrowsedThere)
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

}  // namespace
