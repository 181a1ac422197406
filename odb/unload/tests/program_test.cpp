// The odbunload program run as a user runs it: a child process with the
// installation root of the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the built program with posix_spawn, waits for it, and checks its exit status, its
// captured output and the files it writes. Each test gets a temporary directory that serves as the
// working directory of the child and is removed afterwards. The environment of the test is passed
// on through this variable, apart from names that begin with ZR_.
extern char **environ;

namespace {

struct Outcome {
    // Stays -1 when the program could not be started or was ended by a signal, so it cannot be
    // mistaken for a real exit status, which is 0 to 255.
    int exit_status = -1;
    std::string out, err;
};

std::string contents(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/odbunload_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    /* Runs the program in the scratch directory. */
    Outcome run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ODBUNLOAD_PROGRAM);
        std::vector<char *> argv;
        // The pointers lead into the strings of the vector, which must not grow or change from
        // here until the spawn.
        for (std::string &argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string out = (scratch / "stdout").string(), err = (scratch / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Relative names such as "out.unl" then land in the scratch directory. The two capture
        // files have absolute paths and do not depend on it.
        posix_spawn_file_actions_addchdir_np(&actions, scratch.c_str());
        std::vector<std::string> variables{"ZR_INSTALLATION=" ZR_BUILD_ROOT_DIR};
        // Leaving out inherited ZR_ variables makes the build root the only ZR_INSTALLATION the
        // child sees, whatever the user has set.
        for (char **variable = environ; *variable != nullptr; ++variable)
            if (std::string(*variable).rfind("ZR_", 0) != 0) variables.push_back(*variable);
        std::vector<char *> envp;
        // A separate loop, because adding to the vector may move its strings and leave earlier
        // pointers dangling.
        for (std::string &variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        Outcome outcome;
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Read only after waitpid, when the child has finished writing.
        outcome.out = contents(out);
        outcome.err = contents(err);
        return outcome;
    }

    std::filesystem::path scratch;
};

TEST_F(Program, UnloadsTheDemoDatabaseAndRefusesToOverwriteItsFile)
{
    Outcome outcome = run({"-o", "out.unl", "demoCF"});
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "The unload completed successfully.\n");
    EXPECT_EQ(outcome.out, "");
    struct stat status;
    ASSERT_EQ(stat((scratch / "out.unl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const std::string first = contents(scratch / "out.unl");

    outcome = run({"-o", "out.unl", "demoCF"});
    // A parent sees just the low eight bits of an exit status, so -1 arrives as 255.
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_NE(outcome.err.find("The unload file 'out.unl' already exists."), std::string::npos) << outcome.err;
    EXPECT_EQ(contents(scratch / "out.unl"), first);
}

TEST_F(Program, UnloadsTheDemoDatabaseWithCommentsAsTheReadmeShows)
{
    const Outcome outcome = run({"-o", "demo.unl", "-c", "demoCF"});
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    // Compares the whole file, so a change to the format, the comments or the demo data needs a
    // new golden file.
    EXPECT_EQ(contents(scratch / "demo.unl"), contents(std::filesystem::path(GOLDEN_DIR) / "demo.unl"));
}

TEST_F(Program, WithoutArgumentsShowsTheUsage)
{
    const Outcome outcome = run({});
    EXPECT_EQ(outcome.exit_status, 255);
    // The usage text goes to standard output, whereas the messages of the runs above go to
    // standard error.
    EXPECT_EQ(outcome.out,
              "usage: odbunload -o file [-s] [-c] [-d class|instance|all] [-l file | -L file] [-m file -M family] "
              "family[::class] ...\n");
}

}  // namespace
