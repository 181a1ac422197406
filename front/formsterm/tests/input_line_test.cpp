// The input line as the user types: menu responses and their scroll marks,
// the menu key, rubout that never eats the prompt, the shell key, hidden
// answers, the length of prompt answers and what keystroke recovery keeps
// of a hidden one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms_fixture.h"

namespace {

constexpr const char *kMenuKey = "\x1bOP";   // PF1
constexpr const char *kRubout = "\x7f";

// Each test opens the screen with start() and types its keys ahead, since the calls under test
// read until an answer is complete or the input ends.
class InputLine : public formstest::FormsShown {
protected:
    // Returns the answer FTuserinp gives for `typed`. If the keys run out before the answer is
    // complete, ends_input gives true and the expectation fails. The answer then stays null and
    // comes back as "(none)", which can't be mistaken for an empty answer.
    std::string read(const std::string &typed, int32_t mode, int32_t echo = 1, const char *prompt = "Name: ")
    {
        type(typed);
        FRS_EVCB event{};
        const char *answer = nullptr;
        const bool ended = key_test::ends_input([&] { answer = FTuserinp(nullptr, prompt, mode, echo, &event); });
        EXPECT_FALSE(ended) << typed;
        return answer != nullptr ? answer : "(none)";
    }

    static std::string message_line()
    {
        std::istringstream in(formstest::screen_text(sent()));
        std::string line;
        // The 24th read leaves the bottom row of the 24-line screen in `line`.
        for (int i = 0; i < 24; ++i)
            std::getline(in, line);
        return line;
    }
};

TEST_F(InputLine, ResponsesAndAnswers)
{
    ASSERT_TRUE(start());
    // Mode 0 reads a menu response and mode 1 a prompt's answer. The literal with \x18 is split
    // because the d after it would otherwise be taken as another hex digit.
    const struct {
        const char *typed;
        int32_t mode;
        const char *answer;
    } cases[] = {
        {">", 0, ">"},                           // a scroll mark typed first is the answer at once
        {"a>b\r", 0, "a>b"},                     // later an ordinary character
        {"\x1bOP", 0, ">"},                      // the menu key on an empty menu response
        {"\x1bOP", 1, ""},                       // on an empty prompt
        {"ab\x1bOP", 1, "ab"},
        {"\x7f\x7fxy\x7fz\r", 1, "xz"},          // rubout on nothing does nothing
        {"abc\x18" "d\r", 1, "d"},               // clear
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.typed, c.mode), c.answer) << c.typed;
}

TEST_F(InputLine, RuboutNeverDeletesThePrompt)
{
    ASSERT_TRUE(start());
    // The first rubout deletes the a; the other two find the answer already empty and must stop
    // there.
    EXPECT_EQ(read("a\x7f\x7f\x7f\r", 1), "");
    EXPECT_EQ(message_line(), "Name:");
}

TEST_F(InputLine, WithoutEchoNothingShowsButTheCursorMoves)
{
    ASSERT_TRUE(start());
    type("secret");
    FRS_EVCB event{};
    // No Return was typed, so the call runs out of input in the middle of the answer, and the
    // screen stays as it was while typing.
    const bool ended = key_test::ends_input([&] { FTuserinp(nullptr, "Password: ", 1, 0, &event); });
    EXPECT_TRUE(ended);
    EXPECT_EQ(message_line(), "Password:");
    // The prompt takes 10 columns and the six hidden letters move the cursor on to 16.
    EXPECT_EQ(ZRstdmsg->cursor_column, 16);
    EXPECT_EQ(read("secret\x7f\r", 1, 0, "Password: "), "secre");
}

TEST_F(InputLine, AKeyBoundToTheShellRunsItOnce)
{
    ASSERT_TRUE(start());
    ZRFTglcb->options |= FRS_GL_SHELL;
    keymap[FK_ENTRY_PF1 + 2].code = FK_CMD_SHELL;   // PF3
    keymap[FK_ENTRY_PF1 + 2].mode = FK_MODE_BOTH;
    // The shell is a script that counts its runs; then one that is missing.
    char directory[] = "/tmp/input-shell-XXXXXX";
    // mkdtemp writes the name it made over the X's, so `directory` has to be a writable array.
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string shell = std::string(directory) + "/shell";
    const std::string runs = std::string(directory) + "/runs";
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(shell) << "#!/bin/sh\necho ran >> " << runs << "\n";
    std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
    const char *saved = std::getenv("SHELL");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string kept = saved != nullptr ? saved : "";
    setenv("SHELL", shell.c_str(), 1);
    EXPECT_EQ(read("a\x1bORb\r", 1), "ab");
    std::ifstream in(runs);
    std::stringstream text;
    text << in.rdbuf();
    // The script appends, so a second run would leave a second line here.
    EXPECT_EQ(text.str(), "ran\n");
    setenv("SHELL", (std::string(directory) + "/missing").c_str(), 1);
    // A shell that can't be started must not disturb the line: the c typed before the key is still
    // in the answer.
    EXPECT_EQ(read("c\x1bORd\r", 1), "cd");
    if (saved != nullptr)
        setenv("SHELL", kept.c_str(), 1);
    else
        unsetenv("SHELL");
    std::filesystem::remove_all(directory);
}

TEST_F(InputLine, PromptAnswersAreCutToTheirBuffers)
{
    ZRLINES = 24;
    ZRCOLS = 300;
    TEfakeForTest(24, 300, 0);
    ASSERT_TRUE(start());
    type(std::string(290, 'a') + "\r");
    char buffer[300] = {};
    FT_COUNTED result{buffer, sizeof buffer};
    EXPECT_EQ(FTprompt("", &result, nullptr), 1);
    uint16_t count = 0;
    std::memcpy(&count, buffer, sizeof count);
    // The 290 letters fit both the 300 columns and the 298 bytes after the count, so the cut to
    // 259 is a limit of the prompt and not of this buffer.
    EXPECT_EQ(count, 259);

    type("abcdefgh\r");
    // Six bytes hold the two-byte count and four letters, so "abcdefgh" is cut to "abcd".
    FT_COUNTED small{buffer, 6};
    EXPECT_EQ(FTprompt("", &small, nullptr), 1);
    std::memcpy(&count, buffer, sizeof count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer + 2, 4), "abcd");
}

TEST_F(InputLine, AHiddenAnswerIsNotInTheRecoveryFile)
{
    ASSERT_TRUE(start());
    key_test::ScratchDirectory scratch;
    const std::string path = (scratch.path() / "keys.rcv").string();
    FTsvinput(path.c_str());
    type("hidden\r");
    char buffer[64] = {};
    FT_COUNTED result{buffer, sizeof buffer};
    EXPECT_EQ(FTneprompt("Password: ", &result, nullptr), 1);
    EXPECT_EQ(std::string(buffer + 2, 6), "hidden");
    type("shown\r");
    EXPECT_EQ(FTprompt("Name: ", &result, nullptr), 1);
    FTsvclose(0);
    const std::string kept = key_test::contents(scratch.path() / "keys.rcv");
    EXPECT_EQ(kept.find("hidden"), std::string::npos) << kept;
    // Finding the echoed answer proves that keystrokes were being recorded; without it the check
    // for the hidden one would pass on an empty file.
    EXPECT_NE(kept.find("shown"), std::string::npos) << kept;
}

}  // namespace
