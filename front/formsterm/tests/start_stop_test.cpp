// Stopping the forms terminal layer: the last message left on the message
// line as the terminal closes, and the panic stop that ends the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "key_fixture.h"
#include "screen_oracle.h"

namespace {

using key_test::KeyTest;

TEST_F(KeyTest, FTcloseLeavesItsMessageOnTheMessageLine)
{
    open("zr-keys");
    FTclose("the forms are done");
    EXPECT_EQ(TDisopen, 0);
    ScreenOracle oracle(24, 80);
    oracle.feed(sent());
    EXPECT_EQ(oracle.row(23).substr(0, 18), "the forms are done");

    open("zr-keys");
    const std::size_t mark = sent().size();
    FTclose(nullptr);
    EXPECT_EQ(TDisopen, 0);
    EXPECT_EQ(sent_since(mark).find("done"), std::string::npos);
}

TEST_F(KeyTest, FTpanicClosesTheTerminalAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    open("zr-keys");
    char path[] = "/tmp/zrpanic.XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    EXPECT_EXIT(
        {
            if (std::freopen(path, "w", stdout) != nullptr)
                FTpanic("something is badly wrong");
        },
        testing::ExitedWithCode(255), "");
    std::ifstream file(path);
    std::stringstream written;
    written << file.rdbuf();
    unlink(path);
    EXPECT_EQ(written.str(), "something is badly wrong\n");
}

}  // namespace
