// browsedemo in a real terminal (tmux), tried as a new user would: 10000
// lines shown under the title and status lines above a border of "=",
// with the menu of Print, Save, Help and End; Down and Up move and scroll;
// the bottom and top keys show the last and the first lines; Save writes
// all 10000 lines into the file named in its pop-up; Print with a printer
// and 2 copies hands the file to the print command; End ends the program.
// Help shows the browser's help file. A program killed while it browses
// leaves no spill file.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string contents(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Browsedemo : public ::testing::Test {
protected:
    Browsedemo()
    {
        char pattern[] = "/tmp/zrbrowsedemo.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            ADD_FAILURE() << "no scratch directory";
        directory_ = pattern;
        fs::create_directory(directory_ / "tmp");
        // The installation keeps the default keys; the user binds the
        // browser's frs keys to function keys.
        std::ofstream(directory_ / "keys.map")
            << "frskey1 = pf2\nfrskey3 = pf3\nfrskey4 = pf4\nfrskey5 = pf5\nfrskey6 = pf6\nfrskey9 = pf9\n";
    }
    ~Browsedemo() override
    {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    std::vector<std::string> environment() const
    {
        return {"ZR_INSTALLATION=" ZR_BUILD_ROOT, "TAMRIS_KEYS=" + (directory_ / "keys.map").string(),
                "TMPDIR=" + (directory_ / "tmp").string(), std::string("TMZ_PRINT=") + RECPRINT_PROGRAM + " -x",
                "RECPRINT_LOG=" + (directory_ / "printed").string()};
    }

    std::vector<std::string> command(const std::string &lines) const
    {
        return {"/bin/sh", "-c", "cd \"$1\" && exec \"$2\" \"$3\"", "browse", directory_.string(), BROWSEDEMO_PROGRAM,
                lines};
    }

    fs::path directory_;
};

TEST_F(Browsedemo, BrowsesSavesAndPrintsTenThousandLines)
{
    TmuxSession session(command("10000"), environment());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Line 9038 of 10000"));
    std::vector<std::string> screen = lines_of(session.screen());
    ASSERT_EQ(screen.size(), 24u);
    EXPECT_NE(screen[0].find("Browse demonstration"), std::string::npos);
    EXPECT_EQ(screen[1].rfind("Oldest output in memory", 0), 0u) << screen[1];
    EXPECT_EQ(screen[2].rfind("Line  9038: the quick brown fox", 0), 0u);
    EXPECT_EQ(screen[21].rfind("Line  9057:", 0), 0u);
    EXPECT_EQ(screen[22], std::string(80, '='));
    EXPECT_EQ(screen[23], "  Print  Save  Help(PF2)  End(PF3)");

    // Down to the window's last line, and once more: one line on.
    for (int i = 0; i < 20; ++i)
        session.keys({"Down"});
    ASSERT_TRUE(session.waitFor("Line 9039 of 10000"));
    EXPECT_EQ(lines_of(session.screen())[21].rfind("Line  9058:", 0), 0u);
    for (int i = 0; i < 20; ++i)
        session.keys({"Up"});
    ASSERT_TRUE(session.waitFor("Line 9038 of 10000"));

    session.keys({"F6"});
    ASSERT_TRUE(session.waitFor("End of output"));
    screen = lines_of(session.screen());
    EXPECT_NE(screen[1].find("Line 9982 of 10000"), std::string::npos) << screen[1];
    EXPECT_EQ(screen[20].rfind("Line 10000:", 0), 0u);
    session.keys({"F5"});
    ASSERT_TRUE(session.waitFor("Top of output"));
    EXPECT_EQ(lines_of(session.screen())[2].rfind("Line     1:", 0), 0u);

    // Save: the pop-up near the cursor, a file name and OK.
    session.keys({"Down", "Down", "Down", "F1"});
    session.text("Save");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("File name:"));
    screen = lines_of(session.screen());
    EXPECT_NE(screen[6].find("Save the demonstration output"), std::string::npos) << session.screen();
    EXPECT_EQ(screen[23], "  OK(PF4)  Cancel(PF9)  Partial  Help(PF2)");
    session.text("saved.txt");
    session.keys({"F4"});
    ASSERT_TRUE(session.waitFor("Print  Save"));
    const std::vector<std::string> saved = lines_of(contents(directory_ / "saved.txt"));
    ASSERT_EQ(saved.size(), 10000u);
    EXPECT_EQ(saved.front(), "Line     1: the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(saved.back(), "Line 10000: the quick brown fox jumps over the lazy dog");

    // Print: a printer, 2 copies and a file.
    session.keys({"F1"});
    session.text("Print");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Copies:"));
    session.keys({"C-x"});
    session.text("lp2");
    session.keys({"Tab", "C-x"});
    session.text("2");
    session.keys({"Tab"});
    session.text("out.txt");
    session.keys({"F4"});
    ASSERT_TRUE(session.waitFor("Print  Save"));
    for (int tries = 0; tries < 100 && !fs::exists(directory_ / "printed.file"); ++tries)
        usleep(20000);
    EXPECT_EQ(contents(directory_ / "printed"), "-x\n-P\nlp2\n-#\n2\n-T\nout.txt\nout.txt\n");
    EXPECT_EQ(lines_of(contents(directory_ / "printed.file")).size(), 10000u);

    session.keys({"F3"});
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_TRUE(fs::is_empty(directory_ / "tmp"));
}

TEST_F(Browsedemo, HelpShowsTheBrowsersHelpFileAndEndReturnsToTheOutput)
{
    std::ofstream(directory_ / "browsedemo.hlp") << "/# -- The demonstration's help.\n"
                                                    "The browse demonstration shows generated lines.\n"
                                                    "/#subtopic Saving uffile.hlp\n"
                                                    "Save writes them into a file.\n";
    TmuxSession session(command("50"), environment());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Line 1 of 50"));
    session.keys({"F2"});
    ASSERT_TRUE(session.waitFor("shows generated lines"));
    std::vector<std::string> screen = lines_of(session.screen());
    EXPECT_NE(screen[0].find("Browse demonstration"), std::string::npos) << session.screen();
    EXPECT_NE(screen[2].find("The browse demonstration shows generated lines."), std::string::npos);
    EXPECT_NE(screen[3].find("Save writes them into a file."), std::string::npos);
    EXPECT_EQ(session.screen().find("demonstration's help"), std::string::npos);
    EXPECT_EQ(screen[23].rfind("  Keys  Subtopics  Help(PF2)  End(PF3)", 0), 0u) << screen[23];

    session.keys({"F3"});
    ASSERT_TRUE(session.waitFor("Print  Save"));
    EXPECT_EQ(lines_of(session.screen())[2].rfind("Line     1: the quick brown fox", 0), 0u);
    session.keys({"F3"});
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
}

TEST_F(Browsedemo, AKilledBrowserLeavesNoSpillFile)
{
    TmuxSession session(command("20000"), environment());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("of 20000"));
    const pid_t browser = session.processNamed("browsedemo");
    ASSERT_GT(browser, 0);
    ASSERT_EQ(::kill(browser, SIGKILL), 0);
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signal, SIGKILL);
    EXPECT_TRUE(fs::is_empty(directory_ / "tmp"));
}

}  // namespace
