// Server prompts asked on the terminal, in a child process on a
// pseudo-terminal (or with a pipe for standard input): the question on
// standard error, a line with echo, keys without echo, the terminal's
// settings the same afterwards, also when the program ends through the
// front end's exit path during the question.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "embed_connect.h"
#include "embed_statements.h"
#include "fe_errors.h"
#include "pseudo_terminal.h"
#include "server_program_fixture.h"

namespace {

// How the child's question ends: answered, or by a timer that ends it.
enum class Ending { normally, by_exit_path };

// The timer's end: the program ends through the front end's exit path.
void exit_now(int)
{
    FEexits(nullptr);
    _exit(3);
}

class PromptTerminal : public ServerProgram {
protected:
    // In the child: connects, runs the prompt hook and exits 0 when it
    // succeeded, 1 when it did not, 2 when the terminal's settings changed.
    [[noreturn]] void child(const char *hook, Ending ending)
    {
        termios before{}, after{};
        const bool terminal = tcgetattr(STDIN_FILENO, &before) == 0;
        ZRsqInit(&sqlca_);
        ZRsqConnect(0, "ttydb", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (ending == Ending::by_exit_path) {
            std::signal(SIGALRM, exit_now);
            alarm(1);
        }
        run_sql(sqlca_, hook);
        if (terminal && (tcgetattr(STDIN_FILENO, &after) != 0 ||
                         after.c_lflag != before.c_lflag || after.c_iflag != before.c_iflag ||
                         after.c_oflag != before.c_oflag))
            _exit(2);
        _exit(sqlca_.sqlcode == 0 ? 0 : 1);
    }

    // Reads what the child writes until `wanted` appears or 5 s pass.
    static bool read_until(int fd, std::string &seen, const std::string &wanted)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (seen.find(wanted) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    // Runs the hook in a child on a pseudo-terminal, typing `typed` once
    // `question` shows; the child's exit status and all it wrote.
    int on_terminal(const char *hook, const char *typed, std::string &seen,
                    Ending ending = Ending::normally, termios *left = nullptr,
                    const char *question = "Password: ")
    {
        PseudoTerminal terminal([&] { child(hook, ending); });
        EXPECT_TRUE(terminal.started());
        EXPECT_TRUE(terminal.waitFor(question, std::chrono::seconds(5))) << terminal.shown();
        if (typed != nullptr)
            terminal.type(typed);
        const PseudoTerminal::End end = terminal.wait(std::chrono::seconds(20));
        seen = terminal.shown();
        if (left != nullptr)
            *left = terminal.modes();
        return end.exited ? end.status : -1;
    }
};

TEST_F(PromptTerminal, AnEchoPromptReadsALineWithTrailingBlanksTrimmed)
{
    std::string seen;
    EXPECT_EQ(on_terminal("zr_test prompt 0 20 'Password:' expect 'open words'",
                          "open words   \n", seen),
              0)
        << seen;
}

TEST_F(PromptTerminal, ALongQuestionStartsTheAnswerOnANewLine)
{
    std::string seen;
    EXPECT_EQ(on_terminal("zr_test prompt 0 70 'Password:' expect 'long'", "long\n", seen,
                          Ending::normally, nullptr, "Password: \r\n"),
              0)
        << seen;
}

TEST_F(PromptTerminal, ANoEchoPromptHidesTheAnswerAndRestoresTheTerminal)
{
    std::string seen;
    EXPECT_EQ(on_terminal("zr_test prompt 1 20 'Password:' expect 'secret'", "secret\r", seen), 0)
        << seen;
    EXPECT_EQ(seen.find("secret"), std::string::npos) << seen;
    EXPECT_NE(seen.find('\r'), std::string::npos);
}

TEST_F(PromptTerminal, EndingDuringANoEchoQuestionLeavesTheTerminalRestored)
{
    std::string seen;
    termios left{};
    EXPECT_EQ(on_terminal("zr_test prompt 1 20 'Password:'", nullptr, seen, Ending::by_exit_path,
                          &left),
              3)
        << seen;
    EXPECT_NE(left.c_lflag & ECHO, 0u);
    EXPECT_NE(left.c_lflag & ICANON, 0u);
}

TEST_F(PromptTerminal, WithoutATerminalTheLineIsReadWithoutAQuestion)
{
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(input[1]);
        close(output[0]);
        child("zr_test prompt 1 20 'Password:' expect 'piped'", Ending::normally);
    }
    close(input[0]);
    close(output[1]);
    ASSERT_EQ(write(input[1], "piped\n", 6), 6);
    close(input[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string seen;
    read_until(output[0], seen, "\x01");
    close(output[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen.find("Password:"), std::string::npos) << seen;
}

}  // namespace
