// A terminal opened by the forms system, seen in a real terminal as a new
// user sees it: tmux's own terminal type and the installation's termcap
// file. tdopen shows "hello" at row 5, column 10 of a blank screen; after a
// key the shell's screen is back, with the terminal's modes as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_around.h"
#include "tmux_session.h"

namespace {

TEST(TdopenUnderTmux, ShowsHelloAtRowFiveColumnTenThenGivesTheScreenBack)
{
    const ShellAround shell(TDOPEN_PROGRAM);
    TmuxSession session(shell.command(), {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("hello"));
    const std::vector<std::string> shown = lines_of(session.screen());
    ASSERT_GT(shown.size(), 5u);
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_EQ(shown[row], row == 5 ? std::string(10, ' ') + "hello" : "") << "row " << row;

    session.keys({"x"});
    shell.expect_back(session);
}

}  // namespace
