// Line prompts and yes/no answers: off a terminal (standard input a pipe)
// one line is an answer and an empty one ends the program unless a try is
// allowed; pre-filled answers; on a pseudo-terminal the prompt is shown and
// repeated, raw mode shows no typed character and gives the terminal back
// as it was. Yes and no words of the session language.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <portlayer/te.h>

#include "base/tests/child_process.h"
#include "pseudo_terminal.h"
#include "fe_errors.h"
#include "fe_utilities.h"
#include "base/tests/fresh_process.h"

namespace {

std::string prompted(const char *prompt, int32_t tries, int32_t size, int32_t *status)
{
    char buffer[64] = "junk";
    *status = ZRUGprompt(prompt, tries, 0, buffer, size, 0);
    return buffer;
}

TEST(Prompts, OffATerminalOneLineIsTheAnswer)
{
    const ChildOutcome answered = run_in_child(
        [] {
            char buffer[20];
            for (int32_t size : {20, 20, 5, 20}) {
                FEprompt("Name", 0, size, buffer);
                std::printf("[%s]", buffer);
            }
        },
        "  joe  \t\n\nabcdefgh\nnext\n");
    EXPECT_EQ(answered.exit_status, 0);
    EXPECT_EQ(answered.out, "[  joe][][abcd][next]");   // the rest of a long line is dropped
    EXPECT_EQ(answered.err, "");   // no prompt off a terminal

    const ChildOutcome empty = run_in_child(
        [] {
            char buffer[20];
            ZRUGprompt("Name", 0, 0, buffer, sizeof buffer, 0);
            std::printf("returned");
        },
        "\n");
    EXPECT_EQ(empty.exit_status, 255);
    EXPECT_NE(empty.out.find("E_UG0010"), std::string::npos) << empty.out;
    EXPECT_NE(empty.out.find("Name"), std::string::npos) << empty.out;
    EXPECT_EQ(empty.out.find("returned"), std::string::npos);
}

TEST(Prompts, PrefilledAnswersStayAtTheEndOfInput)
{
    const ChildOutcome outcome = run_in_child([] {
        int32_t status = 0;
        std::string database = prompted("Database", 1, 20, &status);
        std::printf("%s %d;", database.c_str(), status);
        std::string report = prompted("Report or Table", 1, 20, &status);
        std::printf("%s;", report.c_str());
        std::string small = prompted("Database?", 1, 4, &status);
        std::printf("[%s] %d;", small.c_str(), status);
        char expanded[40];
        status = ZRUGprompt("Table %0c", 1, 0, expanded, sizeof expanded, 1, "emp");
        std::printf("%d", status);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.out, "DBDLG 9900;REP_TABLE;[] 9900;9900");
}

// Runs body() with a pseudo-terminal as its standard streams, types
// `keys` once `wait_for` has been shown, and gives back everything shown
// and the child's exit status. With `hang_up` the terminal is closed right
// after the keys, which ends the child's input.
struct TerminalOutcome {
    std::string shown;
    int exit_status = -1;
};

template <class Body>
TerminalOutcome on_terminal(Body body, const std::string &wait_for, const std::string &keys,
                            bool hang_up = false)
{
    TerminalOutcome outcome;
    PseudoTerminal terminal([&] {
        signal(SIGHUP, SIG_IGN);
        body();
    });
    if (!terminal.started())
        return outcome;
    if (terminal.waitFor(wait_for)) {
        terminal.type(keys);
        if (hang_up)
            terminal.hangUp();
    }
    const PseudoTerminal::End end = terminal.wait();
    outcome.shown = terminal.shown();
    if (end.exited)
        outcome.exit_status = end.status;
    return outcome;
}

void no_handler() {}

// Eight handlers fit only when the prompt removed its own.
void fill_exit_table()
{
    for (int i = 0; i < 8; ++i)
        FEset_exit(no_handler);
    for (int i = 0; i < 8; ++i)
        FEclr_exit(no_handler);
}

TEST(Prompts, OnATerminalThePromptIsRepeatedUntilAnswered)
{
    const TerminalOutcome outcome = on_terminal(
        [] {
            char buffer[20];
            FEprompt("Name", 1, sizeof buffer, buffer);
            std::printf("<%s>\n", buffer);
        },
        "Name\t", "\njoe\n");
    EXPECT_EQ(outcome.exit_status, 0);
    const std::size_t first = outcome.shown.find("Name\t");
    ASSERT_NE(first, std::string::npos) << outcome.shown;
    EXPECT_NE(outcome.shown.find("Name\t", first + 1), std::string::npos) << outcome.shown;
    EXPECT_NE(outcome.shown.find("<joe>"), std::string::npos) << outcome.shown;
}

TEST(Prompts, RawModeShowsNoKeyAndRestoresTheTerminal)
{
    const TerminalOutcome outcome = on_terminal(
        [] {
            termios before{};
            tcgetattr(STDIN_FILENO, &before);
            char buffer[20];
            const int32_t status = ZRUGprompt("Secret", 1, 1, buffer, sizeof buffer, 0);
            termios after{};
            tcgetattr(STDIN_FILENO, &after);
            fill_exit_table();
            std::printf("|%d %s %s|", status, buffer,
                        sameModes(before, after) ? "same" : "changed");
        },
        "Secret\t", "pw9\r");
    EXPECT_EQ(outcome.exit_status, 0);
    const std::size_t prompt = outcome.shown.find("Secret\t");
    ASSERT_NE(prompt, std::string::npos) << outcome.shown;
    const std::size_t result = outcome.shown.find("|0 pw9 same|");
    ASSERT_NE(result, std::string::npos) << outcome.shown;
    const std::string between = outcome.shown.substr(prompt, result - prompt);
    EXPECT_EQ(between.find("pw9"), std::string::npos) << between;
    EXPECT_EQ(between, "Secret\t\r\n") << between;
}

TEST(Prompts, RawModeAtTheEndOfInputRestoresTheTerminal)
{
    // The terminal is closed once the prompt shows: the end of input. The
    // prompt closed the terminal again when TErestore finds it not open.
    const TerminalOutcome outcome = on_terminal(
        [] {
            char buffer[20];
            const int32_t status = ZRUGprompt("Secret", 1, 1, buffer, sizeof buffer, 0);
            fill_exit_table();
            _exit(status == UG_PROMPT_ENDED && TErestore(TE_NORMAL) == TE_NOT_OPEN ? 0 : 3);
        },
        "Secret\t", "", true);
    EXPECT_EQ(outcome.exit_status, 0) << outcome.shown;
}

TEST(YesNoAnswers, EnglishWords)
{
    struct Case {
        std::string text;
        int32_t yes;
        int32_t status;
    };
    const Case cases[] = {
        {"  YES  ", 1, E_UG0004_ANSWER_YES}, {"y", 1, E_UG0004_ANSWER_YES},
        {"On", 1, E_UG0004_ANSWER_YES},      {"no", 0, E_UG0005_ANSWER_NO},
        {"CANCEL\n", 0, E_UG0005_ANSWER_NO}, {"   ", 0, E_UG0006_ANSWER_EMPTY},
        {"", 0, E_UG0006_ANSWER_EMPTY},      {"maybe", 0, E_UG0007_ANSWER_NEITHER},
        {"yes" + std::string(297, ' '), 0, E_UG0007_ANSWER_NEITHER},
        {std::string(300, 'y'), 0, E_UG0007_ANSWER_NEITHER},
        {"oui", 0, E_UG0007_ANSWER_NEITHER},
    };
    for (const Case &c : cases) {
        int32_t status = 0;
        EXPECT_EQ(ZRUGyn(c.text.c_str(), &status), c.yes) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    int32_t status = 0;
    EXPECT_EQ(ZRUGyn(nullptr, &status), 0);
    EXPECT_EQ(status, E_UG0006_ANSWER_EMPTY);
}

TEST(YesNoAnswers, FrenchWords)
{
    IN_FRESH_PROCESS([] {
        setenv("ZR_LANGUAGE", "french", 1);
        int32_t status = 0;
        EXPECT_EQ(ZRUGyn("Oui", &status), 1);
        EXPECT_EQ(status, E_UG0004_ANSWER_YES);
        EXPECT_EQ(ZRUGyn("non", &status), 0);
        EXPECT_EQ(status, E_UG0005_ANSWER_NO);
        EXPECT_EQ(ZRUGyn("yes", &status), 0);
        EXPECT_EQ(status, E_UG0007_ANSWER_NEITHER);
    });
}

}  // namespace
