// Suspend and resume on a real terminal: a program set up on the project's
// xterm entry, run on a pseudo-terminal, gets the terminal's modes of
// before back when it suspends (with the attributes, the line-drawing set
// and the keypad switched off) and the forms modes when it resumes (the
// keypad on again); its end leaves the modes as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include <portlayer/te.h>

#include "fe_terminal.h"
#include "pseudo_terminal.h"
#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::ScopedVariable;

void say(const char *text)
{
    TEwrite(text, static_cast<int32_t>(std::string(text).size()));
    TEflush();
}

// What the terminal showed between two marks the child wrote.
std::string between(const std::string &shown, const std::string &from, const std::string &to)
{
    const std::size_t start = shown.find(from);
    const std::size_t end = shown.find(to);
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "(marks missing)";
    return shown.substr(start + from.size(), end - start - from.size());
}

TEST(Restore, SuspendGivesBackTheModesOfBeforeAndResumeTheFormsModes)
{
    const ScopedVariable type("TERM_TAMRIS", "zr-xterm");
    const ScopedVariable file("ZR_TERMCAP_FILE", nullptr);
    PseudoTerminal child([] {
        char key = 0;
        say("<before>");
        if (read(STDIN_FILENO, &key, 1) != 1 || TDinitscr() != 0)
            return;
        say("<open>");
        TEget(10);
        TDrestore(1, 0);
        say("<suspended>");
        TEget(10);
        TDrestore(2, 0);
        say("<resumed>");
        // The rest of the line typed while suspended comes first.
        for (int32_t key = 0; key != 'q' && key != TE_END_OF_INPUT && key != TE_TIMEOUT;)
            key = TEget(10);
        TDendwin();
        say("<closed>");
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("<before>"));
    const termios before = child.modes();
    child.type("\n");
    ASSERT_TRUE(child.waitFor("<open>"));
    const termios forms = child.modes();
    EXPECT_FALSE(sameModes(forms, before));
    child.type("k");
    ASSERT_TRUE(child.waitFor("<suspended>"));
    EXPECT_TRUE(sameModes(child.modes(), before));
    EXPECT_EQ(between(child.shown(), "<open>", "<suspended>"), esc("[0m") + "\x0f" + esc("[?1l") + esc(">"));
    child.type("z\n");   // a line, as the terminal is back in line mode
    ASSERT_TRUE(child.waitFor("<resumed>"));
    EXPECT_TRUE(sameModes(child.modes(), forms));
    EXPECT_TRUE(between(child.shown(), "<suspended>", "<resumed>")
                    .ends_with(esc("[0m") + "\x0f" + esc("[?1h") + esc("=")));
    child.type("q");
    ASSERT_TRUE(child.waitFor("<closed>"));
    EXPECT_TRUE(sameModes(child.modes(), before));
    EXPECT_TRUE(child.wait().exited);
}

}  // namespace
