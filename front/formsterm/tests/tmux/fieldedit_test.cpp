// fieldedit in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it and the installation's termcap file. What is typed into the
// plain field shows; the 10-column scrolling field shows the end of a
// longer text and Left moves back through it; the no-echo field shows
// nothing of what is typed; digits typed into the numeric template land
// on its positions. The screen after all of it is the golden capture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

// The screen line that starts with `title` after two blanks.
std::string line_of(const std::string &screen, const std::string &title)
{
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  " + title, 0) == 0)
            return line;
    return "";
}

TEST(Fieldedit, TypingIntoEachKindOfField)
{
    TmuxSession session({FIELDEDIT_PROGRAM}, {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Tab next field, control-D quit"));

    session.text("hello world");
    ASSERT_TRUE(session.waitFor("hello world"));
    EXPECT_EQ(line_of(session.screen(), "Plain:"), "  Plain:      hello world");

    session.keys({"Tab"});
    session.text("abcdefghijklmnopqrstuvwxyz");
    ASSERT_TRUE(session.waitFor("rstuvwxyz"));
    EXPECT_EQ(line_of(session.screen(), "Scrolling:"), "  Scrolling:  rstuvwxyz");
    for (int step = 0; step < 12; ++step)
        session.keys({"Left"});
    ASSERT_TRUE(session.waitFor("opqrstuvwx"));
    EXPECT_EQ(line_of(session.screen(), "Scrolling:"), "  Scrolling:  opqrstuvwx");

    session.keys({"Tab"});
    session.text("secret");
    session.keys({"Tab"});
    session.text("1234");
    ASSERT_TRUE(session.waitFor("1,234"));
    const std::string screen = session.screen();
    EXPECT_EQ(line_of(screen, "No echo:"), "  No echo:");
    EXPECT_EQ(line_of(screen, "Amount:"), "  Amount:       1,234");
    expect_golden(screen, FIELDEDIT_GOLDEN);

    session.hex("04");
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
}

}  // namespace
