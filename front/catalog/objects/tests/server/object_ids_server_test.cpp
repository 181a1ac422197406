// Permanent ids from zr_id against the stand-in server, each run in a
// child process of its own (the block of ids is the process's): blocks of
// the size set, a new size from the next reservation on, and the end of
// the process when zr_id cannot give a block.
#include <cstdio>
#include <string>

#include "base/tests/child_process.h"
#include "catalog/objects/tests/server/object_server_fixture.h"

namespace {

// Opens the session in the child, with the reports on standard output.
bool open_in_child()
{
    zrugfrs_setting(nullptr, nullptr);
    if (FEtamris("db", "-ufred", nullptr) != 0)
        return false;
    ZROOinit(nullptr);
    std::fflush(stdout);
    return true;
}

std::size_t count_holding(const Sent &sent, const std::string &text)
{
    std::size_t count = 0;
    for (const std::string &statement : sent)
        count += statement.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(ObjectServer, IdsComeInBlocksOfTheSizeSetFromTheNextReservationOn)
{
    ASSERT_TRUE(seed("update zr_id set object_id = 100"));
    const std::size_t before = sent().size();
    const ChildOutcome outcome = run_in_child([] {
        if (!open_in_child())
            std::_Exit(3);
        std::printf("%d", static_cast<int>(ZROOsetidDelta(10)));
        for (int i = 0; i < 10; ++i)
            std::printf(" %d", static_cast<int>(ZROOnewId()));
        std::printf("\n%d", static_cast<int>(ZROOsetidDelta(3)));
        for (int i = 0; i < 4; ++i)
            std::printf(" %d", static_cast<int>(ZROOnewId()));
        std::printf("\n");
        FEtmz_exit();
    });
    EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "1 101 102 103 104 105 106 107 108 109 110\n10 111 112 113 114\n");
    EXPECT_EQ(count_holding(sent_since(before), "update zr_id set object_id=object_id +"), 3u);
    EXPECT_EQ(column("db", "select object_id from zr_id"), (std::vector<std::string>{"116"}));
}

TEST_F(ObjectServer, WithoutZrIdTheProcessEndsAfterFiveAttempts)
{
    ASSERT_TRUE(seed("drop table zr_id"));
    const std::size_t before = sent().size();
    const ChildOutcome outcome = run_in_child([] {
        if (!open_in_child())
            std::_Exit(3);
        std::printf("returned %d\n", static_cast<int>(ZROOnewId()));
    });
    EXPECT_EQ(outcome.exit_status, 255) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out.find("returned"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("E_OO0055"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("object ids cannot be reserved in zr_id"), std::string::npos) << outcome.out;
    EXPECT_EQ(count_holding(sent_since(before), "update zr_id set object_id=object_id +"), 5u);
}

}  // namespace
