// The forms terminal layer started on a terminal with qw: the hand-shake
// and the key maps reach the workstation, keys moved at run time follow,
// and the end of the layer ends the connection; a refused hand-shake fails
// the start.
#include <string>
#include <vector>

#include "fe_workstation.h"
#include "forms_codes.h"
#include "forms_fixture.h"
#include "workstation_peer.h"

namespace {

class WorkstationStart : public formstest::FormsShown {
protected:
    void SetUp() override
    {
        FormsShown::SetUp();
        use("zr-keys-qw");
        peer.attach();
    }

    void TearDown() override
    {
        peer.detach();
        FormsShown::TearDown();
    }

    WorkstationPeer peer;
};

TEST_F(WorkstationStart, TheStartRunsTheHandShakeAndSendsTheKeyMaps)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(ZRQWiqIsQws(), 1);
    ZRQWsbSoundBell();   // the batch out
    const std::vector<std::string> &got = peer.messages();
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 5),
              (std::vector<std::string>{"X010", "P0051", "X0161;6.3/03", "P006", "P007"}));
    EXPECT_EQ(got[5].substr(0, 6), "X027k,") << ::testing::PrintToString(got);
    EXPECT_FALSE(peer.with("X027s,").empty() && peer.with("X027o,").empty());
    EXPECT_TRUE(peer.faults().empty());
    peer.clear();
    ASSERT_EQ(FTsetmap(FRS_KEY_NEXTFIELD, FRS_KEY_PF_BASE + 3), 1);
    ZRQWsbSoundBell();
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X027k,8;1001,0", "X027k,34;-29,6", "X035"}));
    peer.clear();
    FTclose("Goodbye");
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X0300,0;Goodbye", "X011"}));
    EXPECT_EQ(ZRQWiqIsQws(), 0);
}

TEST_F(WorkstationStart, ARefusedHandShakeFailsTheStart)
{
    peer.settings().accept = 0;
    EXPECT_FALSE(start());
    EXPECT_EQ(ZRQWiqIsQws(), 0);
    EXPECT_EQ(peer.messages().back(), "X011");
}

TEST_F(WorkstationStart, WithoutQwTheWorkstationReceivesNothing)
{
    use("zr-keys");
    ASSERT_TRUE(start());
    EXPECT_EQ(ZRQWiqIsQws(), 0);
    FTclose("Goodbye");
    EXPECT_TRUE(peer.frames().empty());
}

}  // namespace
