// What the tests under tmux share: a file's text, a screen compared with
// its golden capture, which is written from the screen first when
// ZR_UPDATE_GOLDEN is set, and the check that a program left the terminal
// as it found it.
#ifndef FRONT_FORMSTERM_TESTS_TMUX_SCREEN_FILES_H
#define FRONT_FORMSTERM_TESTS_TMUX_SCREEN_FILES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string contents(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void expect_golden(const std::string &screen, const std::string &golden)
{
    if (std::getenv("ZR_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden) << screen;
    EXPECT_EQ(screen, contents(golden)) << golden;
}

// The two `stty -g` lines a run measured under a shell wrote into
// `settings`, before and after the program: both there and the same.
inline void expect_terminal_restored(const std::string &settings)
{
    std::istringstream lines(contents(settings));
    std::string before, after;
    std::getline(lines, before);
    std::getline(lines, after);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, after);
}

#endif
