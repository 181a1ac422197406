// A program of the tests under tmux run by a shell that shows a line
// before it and one after, and notes in a scratch directory the terminal's
// settings (stty -g) before and after it and its exit status; and the check
// that the shell's screen and the settings are back once it ended.
#ifndef FRONT_TERMINAL_TESTS_TMUX_SHELL_AROUND_H
#define FRONT_TERMINAL_TESTS_TMUX_SHELL_AROUND_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tmux_session.h"

// A captured screen as its lines.
inline std::vector<std::string> lines_of(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ShellAround {
public:
    explicit ShellAround(const std::string &program)
    {
        char pattern[] = "/tmp/zrshell.XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            scratch_ = pattern;
        command_ = "echo 'the shell was here'; stty -g > " + scratch_ + "/before; " + program + "; echo $? > " +
                   scratch_ + "/status; stty -g > " + scratch_ + "/after; echo 'and is back'";
    }
    ~ShellAround()
    {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
    ShellAround(const ShellAround &) = delete;
    ShellAround &operator=(const ShellAround &) = delete;

    // The command for the pane's shell.
    std::vector<std::string> command() const { return {"sh", "-c", command_}; }

    // Once the program has ended: the shell's two lines on the screen (with
    // its history: tmux may move the lines shown before the alternate screen
    // into it when the alternate screen ends), status 0, the settings as
    // they were.
    void expect_back(TmuxSession &session) const
    {
        ASSERT_TRUE(session.waitFor("and is back"));
        const std::vector<std::string> back = lines_of(session.tmux({"capture-pane", "-p", "-S", "-"}));
        ASSERT_GE(back.size(), 2u);
        EXPECT_EQ(back[0], "the shell was here");
        EXPECT_EQ(back[1], "and is back");
        EXPECT_EQ(contents("status"), "0\n");
        EXPECT_NE(contents("before"), "");
        EXPECT_EQ(contents("after"), contents("before"));
    }

private:
    std::string contents(const std::string &name) const
    {
        std::ifstream in(scratch_ + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string scratch_;
    std::string command_;
};

#endif
