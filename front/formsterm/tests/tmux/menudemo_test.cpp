// menudemo in a real terminal (tmux), tried as a new user would: the menu
// under the form as its golden capture; "sa" chooses Save, "s" is
// ambiguous; ">" shifts a menu too long for the line; the ring style shows
// the current item's explanation and Right moves along it; the
// print-screen key writes the screen as shown into the file named at its
// prompt; the shell key at the menu's prompt runs the user's shell and the
// screen comes back as it was; and after End the terminal's settings
// (stty -g) are those of before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

const char kMeasured[] = "stty -g > \"$1\"; shift; \"$@\"; status=$?; stty -g >> \"$0\"; exit $status";

class Menudemo : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zrmenudemo.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        settings_ = directory_ + "/stty";
    }
    void TearDown() override
    {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    void run(const std::string &argument, const std::string &style = "",
             const std::vector<std::string> &more = {})
    {
        std::vector<std::string> environment{"ZR_INSTALLATION=" ZR_BUILD_ROOT};
        if (!style.empty())
            environment.push_back("ZR_MENU=" + style);
        // More settings reach the program through env, past what tmux sets
        // in a pane (SHELL among them).
        std::vector<std::string> command{"/usr/bin/env"};
        command.insert(command.end(), more.begin(), more.end());
        command.insert(command.end(), {"/bin/sh", "-c", kMeasured, settings_, settings_, MENUDEMO_PROGRAM});
        if (!argument.empty())
            command.push_back(argument);
        session_ = std::make_unique<TmuxSession>(command, environment);
        ASSERT_TRUE(session_->started());
    }
    // Ends menudemo with End and compares the terminal settings.
    void end()
    {
        session_->text("end");
        session_->keys({"Enter"});
        const std::optional<TmuxSession::End> ended = session_->waitForEnd();
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->status, 0);
        expect_terminal_restored(settings_);
    }
    std::string directory_;
    std::string settings_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Menudemo, TheMenuLineChoosesByPrefix)
{
    run("");
    ASSERT_TRUE(session_->waitFor("  Save  Send  End  Help"));
    const std::string shown = session_->screen();
    expect_golden(shown, MENUDEMO_GOLDEN);
    session_->text("sa");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You chose Save (value 1)"));
    session_->keys({"Enter"});
    session_->text("s");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("begins more than one menu item"));
    session_->keys({"Enter"});
    end();
}

TEST_F(Menudemo, ThePrintScreenKeyWritesTheScreenAsShownIntoTheFileNamedAtItsPrompt)
{
    const std::string keys = directory_ + "/keys.map";
    std::ofstream(keys) << "printscreen = controlt\n";
    run("", "", {"TAMRIS_KEYS=" + keys});
    ASSERT_TRUE(session_->waitFor("  Save  Send  End  Help"));
    const std::string shown = session_->screen();
    session_->keys({"C-t"});
    ASSERT_TRUE(session_->waitFor("File for the picture of the screen:"));
    const std::string file = directory_ + "/shot.txt";
    session_->text(file);
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("The screen is written to the new file"));
    ASSERT_TRUE(session_->waitFor("  Save  Send  End  Help"));   // the menu line back

    // The header with the time, the form's 23 lines as shown, a rule.
    std::istringstream picture(contents(file));
    std::istringstream screen(shown);
    std::string header;
    std::getline(picture, header);
    EXPECT_EQ(header.rfind("___ ", 0), 0u) << header;
    EXPECT_EQ(header.size(), 80u);
    for (int row = 0; row < 23; ++row) {
        std::string printed, seen;
        std::getline(picture, printed);
        std::getline(screen, seen);
        printed.erase(printed.find_last_not_of(' ') + 1);
        EXPECT_EQ(printed, seen) << "line " << row;
    }
    std::string rule;
    std::getline(picture, rule);
    EXPECT_EQ(rule, std::string(80, '_'));
    end();
}

TEST_F(Menudemo, ALongMenuShiftsWithTheMark)
{
    run("long");
    ASSERT_TRUE(session_->waitFor(">"));
    session_->text(">");
    ASSERT_TRUE(session_->waitFor("<  "));
    session_->text("option11");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You chose Option11 (value 12)"));
    session_->keys({"Enter"});
    end();
}

TEST_F(Menudemo, TheRingShowsTheExplanationAndMovesRight)
{
    run("", "ring,nofunc");
    ASSERT_TRUE(session_->waitFor("Keeps the entry"));
    session_->keys({"Right"});
    ASSERT_TRUE(session_->waitFor("Sends the entry on"));
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You chose Send (value 2)"));
    session_->keys({"Enter"});
    session_->text("e");
    const std::optional<TmuxSession::End> ended = session_->waitForEnd();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, 0);
}

// With the shell allowed and bound to control-Y in the user's key-map
// file, the key at the menu's prompt gives a shell prompt; after a
// command and "exit" the whole screen is drawn again as it was.
TEST_F(Menudemo, TheShellKeyRunsTheShellAndTheScreenComesBack)
{
    const std::string keys = directory_ + "/keys.map";
    std::ofstream(keys) << "shell = controly\n";
    run("shell", "", {"TAMRIS_KEYS=" + keys, "SHELL=/bin/sh", "PS1=shell> "});
    ASSERT_TRUE(session_->waitFor("  Save  Send  End  Help"));
    const std::string before = session_->screen();
    session_->keys({"C-y"});
    ASSERT_TRUE(session_->waitFor("shell>"));
    session_->text("echo hi; exit");
    session_->keys({"Enter"});
    // The menu reads on once the screen is drawn again: a choice shows its
    // message and every other line is as before the shell.
    session_->text("sa");
    session_->keys({"Enter"});
    ASSERT_TRUE(session_->waitFor("You chose Save (value 1)"));
    std::istringstream was(before);
    std::istringstream now(session_->screen());
    int row = 0;
    for (std::string old_line, new_line; std::getline(was, old_line) && std::getline(now, new_line); ++row)
        if (new_line.find("You chose") == std::string::npos) {
            EXPECT_EQ(new_line, old_line) << "line " << row;
        }
    EXPECT_EQ(row, 24);
    session_->keys({"Enter"});
    end();
}

}  // namespace
