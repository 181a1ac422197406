// The program runner and the command runner: a program of the installation's
// bin directory gets each template item as one argument however its value
// reads, names and templates that could reach another file or directive are
// refused without running anything, and the outcomes of a run that could
// not start, failed and succeeded; the command runner goes through the
// shell and gives its exit; the print runner splits the user's command at
// blanks, hands the file over as one argument and removes it when asked;
// the editor runner splits the user's editor setting into words and runs
// it on the file without a shell.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/pc.h>
#include <portlayer/utexe.h>
#include <portlayer/utprint.h>

namespace {

class ProgramRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/program_runner_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(::mkdir((root_ + "/bin").c_str(), 0700), 0);
        const char *old = std::getenv("ZR_INSTALLATION");
        saved_root_ = old != nullptr ? old : "";
        ::setenv("ZR_INSTALLATION", root_.c_str(), 1);
        ::setenv("RUNNER_RECORD", record_file().c_str(), 1);
        // Writes its arguments one a line; exits with the status in
        // RUNNER_EXIT.
        program("record", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RUNNER_RECORD\"\n"
                          "exit ${RUNNER_EXIT:-0}\n");
    }

    void TearDown() override
    {
        ::setenv("ZR_INSTALLATION", saved_root_.c_str(), 1);
        ::unsetenv("RUNNER_RECORD");
        ::unsetenv("RUNNER_EXIT");
        std::system(("rm -rf " + root_).c_str());
    }

    void program(const std::string &name, const std::string &text, mode_t mode = 0700)
    {
        const std::string path = root_ + "/bin/" + name;
        std::ofstream(path) << text;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    std::string record_file() const { return root_ + "/record"; }

    std::string recorded() const
    {
        std::ifstream in(record_file());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool ran() const { return ::access(record_file().c_str(), F_OK) == 0; }

    std::string root_;
    std::string saved_root_;
};

TEST_F(ProgramRunner, EachItemIsOneArgumentWhateverItsValueHolds)
{
    CL_ERR_DESC error{};
    ASSERT_EQ(UTexe(UT_WAIT, nullptr, "record", &error, "database=%S,edral=%S,flags=%N,empty=%S", 4,
                    "db", "x; touch pwned $(id) 'q'", "-x y", nullptr),
              UT_RAN)
        << error.moreinfo;
    EXPECT_EQ(recorded(), "database=db\nedral=x; touch pwned $(id) 'q'\nflags=-x y\nempty=\n");
    EXPECT_NE(::access((root_ + "/pwned").c_str(), F_OK), 0);

    std::remove(record_file().c_str());
    EXPECT_EQ(UTexe(UT_WAIT, nullptr, "record", &error, "", 0), UT_RAN);
    EXPECT_EQ(recorded(), "");
}

TEST_F(ProgramRunner, TheSecondModeRunsAndWaitsAndBlanksAroundAnItemAreSkipped)
{
    const struct {
        int32_t mode;
        const char *arguments;
    } cases[] = {
        {UT_RUN_AND_WAIT, "a = %S , b = %N"},
        {UT_WAIT, "\ta=%S,   b =\t%N  "},
        {UT_RUN_AND_WAIT, "a=%S,b=%N"},
    };
    for (const auto &c : cases) {
        std::remove(record_file().c_str());
        CL_ERR_DESC error{};
        EXPECT_EQ(UTexe(c.mode, nullptr, "record", &error, c.arguments, 2, "v", "w"), UT_RAN)
            << c.arguments << ": " << error.moreinfo;
        EXPECT_EQ(recorded(), "a=v\nb=w\n") << c.arguments;
    }
    // The program has ended when the runner returns: its record is whole.
    ::setenv("RUNNER_EXIT", "3", 1);
    EXPECT_EQ(UTexe(UT_RUN_AND_WAIT, nullptr, "record", nullptr, "a = %S", 1, "v"), UT_FAILED);
}

TEST_F(ProgramRunner, NamesAndTemplatesThatCouldMisleadAreRefusedBeforeRunning)
{
    program("notrun", "#!/bin/sh\nexit 0\n", 0600);
    const std::string long_name(UT_NAME_MAX + 1, 'r');
    const struct {
        int32_t mode;
        const char *program;
        const char *arguments;
        int32_t count;
    } cases[] = {
        {UT_WAIT, "../bin/record", "a=%S", 1},
        {UT_WAIT, "/bin/sh", "a=%S", 1},
        {UT_WAIT, "rec ord", "a=%S", 1},
        {UT_WAIT, "", "a=%S", 1},
        {UT_WAIT, nullptr, "a=%S", 1},
        {UT_WAIT, long_name.c_str(), "a=%S", 1},
        {UT_WAIT, "missing", "a=%S", 1},
        {UT_WAIT, "notrun", "a=%S", 1},   // not executable
        {UT_WAIT, "record", "a=%S", 2},   // more values than items
        {UT_WAIT, "record", "a=%S,b=%S", 1},
        {UT_WAIT, "record", "a=%d", 1},
        {UT_WAIT, "record", "a%S=%S", 1},
        {UT_WAIT, "record", "=%S", 1},
        {UT_WAIT, "record", "a=%S,", 1},
        {UT_WAIT, "record", "a", 1},
        {UT_WAIT, "record", "a b = %S", 1},
        {UT_WAIT, "record", " = %S", 1},
        {UT_WAIT, "record", "a = % S", 1},
        {UT_WAIT, "record", "a = %S, ", 1},
        {0, "record", "a=%S", 1},
        {3, "record", "a=%S", 1},
    };
    for (const auto &c : cases) {
        CL_ERR_DESC error{};
        EXPECT_EQ(UTexe(c.mode, nullptr, c.program, &error, c.arguments, c.count, "v", "w"),
                  UT_NOT_STARTED)
            << (c.program != nullptr ? c.program : "(null)") << " " << c.arguments;
        EXPECT_EQ(error.intern, UT_NOT_STARTED);
        EXPECT_NE(error.moreinfo[0], '\0');
        EXPECT_FALSE(ran()) << c.program << " " << c.arguments;
    }
}

TEST_F(ProgramRunner, AFailingProgramIsToldApartFromOneThatCouldNotStart)
{
    ::setenv("RUNNER_EXIT", "3", 1);
    CL_ERR_DESC error{};
    EXPECT_EQ(UTexe(UT_WAIT, nullptr, "record", &error, "a=%S", 1, "v"), UT_FAILED);
    EXPECT_EQ(error.intern, UT_FAILED);
    EXPECT_STREQ(error.moreinfo, "record: exited with status 3");
    EXPECT_EQ(recorded(), "a=v\n");

    program("killed", "#!/bin/sh\nkill -9 $$\n");
    EXPECT_EQ(UTexe(UT_WAIT, nullptr, "killed", &error, "", 0), UT_FAILED);
    EXPECT_EQ(error.intern, UT_SIGNALLED);
    EXPECT_EQ(error.errnum, SIGKILL);
    EXPECT_STREQ(error.moreinfo, "killed: was ended by signal 9 (Killed)");

    program("broken", "not a program\n");   // no interpreter line
    EXPECT_EQ(UTexe(UT_WAIT, nullptr, "broken", &error, "", 0), UT_NOT_STARTED);
    EXPECT_EQ(std::string(error.moreinfo).rfind("broken: could not be started", 0), 0u)
        << error.moreinfo;
}

TEST_F(ProgramRunner, APrintCommandIsSplitAtBlanksAndTheFileIsItsLastArgument)
{
    const std::string file = root_ + "/screen; rm -rf x.lis";
    const std::string record = root_ + "/bin/record";
    LOCATION location;
    ASSERT_EQ(LOfroms(LO_PATH_FILE, file.c_str(), &location), 0);
    const auto write_file = [&] { std::ofstream(file) << "picture\n"; };
    const struct {
        std::string command;
        int32_t exit_status;
        int32_t outcome;
        std::string recorded;
    } cases[] = {
        {record + "  a;b\t$HOME", 0, 0, "a;b\n$HOME\n-T\nprinter\n" + file + "\n"},
        {"", 0, 0, "-T\nprinter\n" + file + "\n"},   // lpr, found first on PATH
        {record, 1, UT_FAILED, "-T\nprinter\n" + file + "\n"},
        {root_ + "/bin/missing -P", 0, UT_NOT_STARTED, ""},
    };
    program("lpr", "#!/bin/sh\nexec " + record + " \"$@\"\n");
    const char *path = std::getenv("PATH");
    const std::string kept = path != nullptr ? path : "";
    ::setenv("PATH", (root_ + "/bin:" + kept).c_str(), 1);
    for (const auto &c : cases) {
        write_file();
        ::unlink(record_file().c_str());
        ::setenv("RUNNER_EXIT", std::to_string(c.exit_status).c_str(), 1);
        CL_ERR_DESC error{};
        EXPECT_EQ(UTprint(c.command.c_str(), &location, 1, 1, "printer", nullptr, &error), c.outcome) << c.command;
        EXPECT_EQ(recorded(), c.recorded) << c.command;
        EXPECT_NE(::access(file.c_str(), F_OK), 0) << c.command;   // removed on every path
        if (c.outcome == UT_FAILED) {
            EXPECT_STREQ(error.moreinfo, (record + " printing printer exited with status 1").c_str());
        }
    }
    ::setenv("PATH", kept.c_str(), 1);
    // Kept without the flag; no copy at all is refused.
    write_file();
    ::setenv("RUNNER_EXIT", "0", 1);
    EXPECT_EQ(UTprint(record.c_str(), &location, 0, 2, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(::access(file.c_str(), F_OK), 0);
    EXPECT_EQ(UTprint(record.c_str(), &location, 0, 0, nullptr, nullptr, nullptr), UT_NOT_STARTED);
    // The printer, the copies and the title are options of their own; a
    // printer's name holding shell words is one argument and runs nothing.
    ::unlink(record_file().c_str());
    EXPECT_EQ(UTprint((record + " -x").c_str(), &location, 0, 2, "out.txt", "lp; rm -rf x", nullptr), 0);
    EXPECT_EQ(recorded(), "-x\n-P\nlp; rm -rf x\n-#\n2\n-T\nout.txt\n" + file + "\n");
}

TEST(CommandRunner, TheShellRunsTheLineAndItsExitIsTheOutcome)
{
    char pattern[] = "/tmp/command_runner_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/out";
    CL_ERR_DESC error{};
    EXPECT_EQ(PCcmdline(("echo one two > " + file + " && exit 0").c_str(), &error), OK);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "one two");
    EXPECT_EQ(PCcmdline("exit 3", &error), PC_CMD_FAILED);
    EXPECT_EQ(error.intern, PC_CMD_FAILED);
    EXPECT_STREQ(error.moreinfo, "command line exited with status 3");
    EXPECT_EQ(PCcmdline("kill -9 $$", &error), PC_CMD_FAILED);
    EXPECT_STREQ(error.moreinfo, "command line was ended by signal 9 (Killed)");
    EXPECT_EQ(PCcmdline("", &error), OK);
    std::system((std::string("rm -rf ") + pattern).c_str());
}

// Without a command the user's shell runs on its own, from $SHELL, with
// the default handling of interrupts while the caller ignores them.
TEST(CommandRunner, NoCommandRunsTheUsersShell)
{
    char pattern[] = "/tmp/command_runner_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string shell = std::string(pattern) + "/myshell";
    const std::string file = std::string(pattern) + "/out";
    {
        std::ofstream out(shell);
        out << "#!/bin/sh\ntrap > " << file << "\necho \"$#\" >> " << file << "\n";
    }
    chmod(shell.c_str(), 0700);
    const char *saved = std::getenv("SHELL");
    const std::string kept = saved != nullptr ? saved : "";
    setenv("SHELL", shell.c_str(), 1);
    CL_ERR_DESC error{};
    EXPECT_EQ(PCcmdline(nullptr, &error), OK);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "0");   // no interrupt trap inherited, no arguments
    setenv("SHELL", (std::string(pattern) + "/missing").c_str(), 1);
    EXPECT_EQ(PCcmdline(nullptr, &error), PC_CMD_NOT_STARTED);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN);   // the caller's handling is back
    if (saved != nullptr)
        setenv("SHELL", kept.c_str(), 1);
    else
        unsetenv("SHELL");
    std::system((std::string("rm -rf ") + pattern).c_str());
}

// The editor setting is split at blanks and run directly: a ";" stays
// inside its word, VISUAL comes before EDITOR, a blank setting counts as
// unset, and the file is the last argument ("./" before a relative path).
TEST_F(ProgramRunner, TheEditorSettingIsSplitIntoWordsAndRunWithoutAShell)
{
    const std::string editor = root_ + "/bin/record";
    struct Case {
        std::string visual;   // empty: unset
        std::string editor;
        const char *file;
        int32_t outcome;
        std::string arguments;
    };
    const Case cases[] = {
        {"", editor + " a;b  -c", "/f.edt", UT_RAN, "a;b\n-c\n/f.edt\n"},
        {"   ", "\t" + editor + "\t", "f.edt", UT_RAN, "./f.edt\n"},
        {editor + " v", "/missing/editor", "/f.edt", UT_RAN, "v\n/f.edt\n"},
        {"", root_ + "/missing x", "/f.edt", UT_NOT_STARTED, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        std::remove(record_file().c_str());
        if (!c.visual.empty())
            ::setenv("VISUAL", c.visual.c_str(), 1);
        else
            ::unsetenv("VISUAL");
        ::setenv("EDITOR", c.editor.c_str(), 1);
        LOCATION file{};
        LOfroms(LO_PATH_FILE, c.file, &file);
        EXPECT_EQ(UTedit(&file), c.outcome);
        EXPECT_EQ(recorded(), c.arguments);
    }
    ::setenv("RUNNER_EXIT", "1", 1);
    ::setenv("EDITOR", editor.c_str(), 1);
    LOCATION file{};
    LOfroms(LO_PATH_FILE, "/f.edt", &file);
    EXPECT_EQ(UTedit(&file), UT_FAILED);
    ::unsetenv("VISUAL");
    ::unsetenv("EDITOR");
}

}  // namespace
