// fieldedit in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it and the installation's termcap file. What is typed into the
// plain field shows; the 10-column scrolling field shows the end of a
// longer text and Left moves back through it; the no-echo field shows
// nothing of what is typed; digits typed into the numeric template land
// on its positions. The screen after all of it is the golden capture.
// The editor key hands the field's text to the user's editor and shows
// what it wrote, with the whole screen drawn again and nothing left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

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

// Control-V on the plain field runs $EDITOR (a script that adds a word to
// the line it finds) on a private temporary file: the field shows the
// edited line, the rest of the screen is as before, the temporary
// directory is empty and the terminal's settings (stty -g) are those of
// before.
TEST(Fieldedit, TheEditorKeyShowsWhatTheEditorWrote)
{
    char pattern[] = "/tmp/zrfieldedit.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path directory = pattern;
    const std::filesystem::path temporary = directory / "tmp";
    std::filesystem::create_directory(temporary);
    const std::string editor = (directory / "edit").string();
    std::ofstream(editor) << "#!/bin/sh\nfor f; do :; done\nprintf '%s edited\\n' \"$(cat \"$f\")\" > \"$f\"\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    const std::string settings = (directory / "stty").string();
    const char measured[] = "stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; exit $status";
    {
        TmuxSession session({"/bin/sh", "-c", measured, "measured", settings, FIELDEDIT_PROGRAM},
                            {"ZR_INSTALLATION=" ZR_BUILD_ROOT, "EDITOR=" + editor, "TMPDIR=" + temporary.string()});
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.waitFor("Tab next field, control-D quit"));
        session.text("hello");
        ASSERT_TRUE(session.waitFor("hello"));
        std::string expected = session.screen();
        const std::size_t at = expected.find("hello");
        expected.replace(at, 5, "hello edited");

        session.keys({"C-v"});
        ASSERT_TRUE(session.waitFor("hello edited"));
        EXPECT_EQ(line_of(session.screen(), "Plain:"), "  Plain:      hello edited");
        EXPECT_EQ(session.screen(), expected);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));

        session.hex("04");
        const auto end = session.waitForEnd();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->status, 0);
    }
    expect_terminal_restored(settings);
    std::filesystem::remove_all(directory);
}

}  // namespace
