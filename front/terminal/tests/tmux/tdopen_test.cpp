// A terminal opened by the forms system, seen in a real terminal as a new
// user sees it: tmux's own terminal type and the installation's termcap
// file. tdopen shows "hello" at row 5, column 10 of a blank screen; after a
// key the shell's screen is back, with the terminal's modes as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tmux_session.h"

namespace {

std::vector<std::string> lines_of(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string contents(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TdopenUnderTmux, ShowsHelloAtRowFiveColumnTenThenGivesTheScreenBack)
{
    char pattern[] = "/tmp/zrtdopen.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    const std::string script = "echo 'the shell was here'; stty -g > " + scratch + "/before; " TDOPEN_PROGRAM
                               "; echo $? > " + scratch + "/status; stty -g > " + scratch +
                               "/after; echo 'and is back'";
    TmuxSession session({"sh", "-c", script}, {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("hello"));
    const std::vector<std::string> shown = lines_of(session.screen());
    ASSERT_GT(shown.size(), 5u);
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_EQ(shown[row], row == 5 ? std::string(10, ' ') + "hello" : "") << "row " << row;

    session.keys({"x"});
    ASSERT_TRUE(session.waitFor("and is back"));
    // With its history: tmux may move the lines shown before the
    // alternate screen into it when the alternate screen ends.
    const std::vector<std::string> back = lines_of(session.tmux({"capture-pane", "-p", "-S", "-"}));
    ASSERT_GE(back.size(), 2u);
    EXPECT_EQ(back[0], "the shell was here");
    EXPECT_EQ(back[1], "and is back");
    EXPECT_EQ(contents(scratch + "/status"), "0\n");
    EXPECT_NE(contents(scratch + "/before"), "");
    EXPECT_EQ(contents(scratch + "/after"), contents(scratch + "/before"));
    std::filesystem::remove_all(scratch);
}

}  // namespace
