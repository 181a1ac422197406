// Plain messages: ZRUGmsg (positional) and FEmsg (printf-style) through the
// message hook, with every '%' of the text doubled, or on the standard
// streams; the Return prompt and its limits; the wait for the user; and the
// last message of FEexits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "base/tests/child_process.h"
#include "fe_errors.h"

namespace {

// One call of the message hook, with the format kept unexpanded so that doubled percents can be
// seen.
struct Shown {
    std::string text;
    int32_t kind;
    int32_t wait;
};

std::vector<Shown> shown;

int32_t message_hook(const char *format, int32_t kind, int32_t wait, ...)
{
    shown.push_back({format, kind, wait});
    return 0;
}

// The prompt comes from the message files, so the tests build their expectations from it and do
// not depend on its wording or length.
std::string prompt_text() { return ERget(UG_RETURN_PROMPT); }

class MessageHook : public testing::Test {
protected:
    // Fetched when the fixture is constructed, which is before SetUp installs the hook.
    const std::string prompt = prompt_text();

    void SetUp() override
    {
        shown.clear();
        zrugfrs_setting(message_hook, nullptr);
    }
    void TearDown() override { zrugfrs_setting(nullptr, nullptr); }

    // Checks that exactly one message arrived since the last call, then empties the list so that
    // one test can check several messages in turn. With none it returns an empty record, as back()
    // on an empty vector is undefined.
    static Shown only()
    {
        EXPECT_EQ(shown.size(), 1u);
        Shown last = shown.empty() ? Shown{} : shown.back();
        shown.clear();
        return last;
    }
};

TEST_F(MessageHook, ZRUGmsgHandsTheHookTheExpandedTextWithPercentsDoubled)
{
    ZRUGmsg("100%", 0, 0);
    Shown message = only();
    EXPECT_EQ(message.text, "100%%");
    EXPECT_EQ(message.kind, UG_KIND_MESSAGE);
    EXPECT_EQ(message.wait, 0);

    // The placeholders are numbered from 0. The '%' that comes in with an argument is doubled too,
    // so the doubling applies to the expanded text.
    ZRUGmsg("%0c rows of %1c", 0, 2, "3", "50%");
    EXPECT_EQ(only().text, "3 rows of 50%%");

    ZRUGmsg("Saved.", 1, 0);
    message = only();
    EXPECT_EQ(message.text, "Saved. " + prompt);
    EXPECT_EQ(message.wait, 1);

    // ZRUGmsg keeps 255 characters and a terminator, and drops the rest.
    ZRUGmsg(std::string(400, 'm').c_str(), 0, 0);
    EXPECT_EQ(only().text, std::string(255, 'm'));
}

TEST_F(MessageHook, ThePromptIsAddedOnlyWhileTheTextFits)
{
    // ZRUGmsg: the joined text and its terminator in at most 256 bytes.
    const std::size_t fits = 256 - 1 - 1 - prompt.size();
    // The two ones subtracted are the terminator and the space before the prompt. With a prompt of
    // 20 characters fits is 234, and 234 + 1 + 20 + 1 makes exactly 256.
    ZRUGmsg(std::string(fits, 'a').c_str(), 1, 0);
    EXPECT_EQ(only().text, std::string(fits, 'a') + " " + prompt);
    ZRUGmsg(std::string(fits + 1, 'a').c_str(), 1, 0);
    // One character more and the prompt is left out whole; neither it nor the text is cut.
    EXPECT_EQ(only().text, std::string(fits + 1, 'a'));

    // FEmsg: in fewer than 256 bytes.
    FEmsg("%s", 1, std::string(fits - 1, 'b').c_str());
    // FEmsg's limit is one byte lower, so the longest text that still gets the prompt is fits - 1
    // characters.
    EXPECT_EQ(only().text, std::string(fits - 1, 'b') + " " + prompt);
    FEmsg("%s", 1, std::string(fits, 'b').c_str());
    EXPECT_EQ(only().text, std::string(fits, 'b'));
}

TEST_F(MessageHook, FEmsgFormatsOnceAndHandsTheHookNoArguments)
{
    FEmsg("%d%% of %s", 0, 50, "rows");
    Shown message = only();
    EXPECT_EQ(message.text, "50%% of rows");
    EXPECT_EQ(message.kind, UG_KIND_MESSAGE);
    EXPECT_EQ(message.wait, 0);

    // The '%' arrives in an argument and must not be taken as a format again. It is doubled once,
    // for the hook.
    FEmsg("%s", 1, "Done at 100%");
    message = only();
    EXPECT_EQ(message.text, "Done at 100%% " + prompt);
    EXPECT_EQ(message.wait, 1);

    // FEmsg does not cut its text at 255 characters as ZRUGmsg does.
    const std::string long_text(5000, 'l');
    FEmsg("%s", 0, long_text.c_str());
    EXPECT_EQ(only().text, long_text);

    // The last message of FEexits takes the same path to the hook, with the same doubling.
    FEexits("50% done");
    EXPECT_EQ(only().text, "50%% done");
}

TEST(PlainMessages, WithoutAHookGoToTheStandardStreams)
{
    const ChildOutcome outcome = run_in_child([] {
        ZRUGmsg("%0c rows at 100%", 0, 1, "3");
        FEmsg("%d rows", 0, 3);
        FEexits("50% done");
        FEexits(nullptr);
    });
    EXPECT_EQ(outcome.exit_status, 0);
    // Without a hook ZRUGmsg writes to standard output, and FEmsg and the last message to standard
    // error. No '%' is doubled here, and a null last message prints nothing.
    EXPECT_EQ(outcome.out, "3 rows at 100%\n");
    EXPECT_EQ(outcome.err, "3 rows\n50% done\n");
}

// What is left of standard input, on standard error.
void echo_rest_of_input()
{
    std::string rest;
    // c is an int so that EOF stays distinct from every character value.
    for (int c; (c = std::getchar()) != EOF;)
        rest += static_cast<char>(c);
    std::fprintf(stderr, "[%s]", rest.c_str());
}

TEST(PlainMessages, WaitForTheUserAfterThePrompt)
{
    const std::string prompt = prompt_text();
    // The rows show where each wait stops reading. ZRUGmsg ends at a carriage return or a line
    // feed, whichever comes first; FEmsg reads past the carriage return in "a\rb\ncd" and ends at
    // the newline. Both also end when the input does, so neither hangs on a closed input.
    const struct {
        const char *what;
        void (*show)();
        const char *input;
        std::string out;
        std::string err;
    } cases[] = {
        {"ZRUGmsg up to Return", [] { ZRUGmsg("Saved.", 1, 0); }, "ab\rcd\n",
         "Saved. " + prompt, "[cd\n]"},
        {"ZRUGmsg up to a line feed", [] { ZRUGmsg("Saved.", 1, 0); }, "ab\ncd", "Saved. " + prompt,
         "[cd]"},
        {"ZRUGmsg to the end of input", [] { ZRUGmsg("Saved.", 1, 0); }, "ab", "Saved. " + prompt,
         "[]"},
        {"FEmsg up to a newline", [] { FEmsg("%s", 1, "Done."); }, "a\rb\ncd", "",
         "Done. " + prompt + "[cd]"},
        {"FEmsg to the end of input", [] { FEmsg("%s", 1, "Done."); }, "", "", "Done. " + prompt + "[]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = run_in_child(
            [&] {
                c.show();
                // Whatever the wait did not consume is printed in brackets, which marks the exact
                // place where it stopped.
                echo_rest_of_input();
            },
            c.input);
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

}  // namespace
