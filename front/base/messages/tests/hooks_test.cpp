// The hook path of error reports: what the error hook receives (body, code
// and, with the flag, the context), the message hook as a second display,
// the streams the hooks apply to, and the GUI style that bypasses them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <portlayer/wayfarer.h>

#include "base/tests/child_process.h"
#include "fe_errors.h"

namespace {

// One call of either hook. error_hook fills both texts and sets kind and wait to -1, as it
// receives neither; message_hook puts its format in first and leaves second empty.
struct Shown {
    std::string first;
    std::string second;
    int32_t kind;
    int32_t wait;
};

// The hooks are plain functions without a context argument, so what they receive has to be kept in
// globals. SetUp empties them before each test of the fixture.
std::vector<Shown> errors_shown;
std::vector<Shown> messages_shown;
// What error_hook returns. A nonzero value asks for the text to be shown through the message hook
// as well.
int32_t error_hook_answer = 0;

int32_t error_hook(const char *title, const char *text)
{
    errors_shown.push_back({title, text, -1, -1});
    return error_hook_answer;
}

// Keeps the format as it arrives, without expanding it, so that a doubled '%' stays visible to the
// tests.
int32_t message_hook(const char *format, int32_t kind, int32_t wait, ...)
{
    messages_shown.push_back({format, "", kind, wait});
    return 0;
}

// Installs both hooks before each test and removes them afterwards. The hooks are global to the
// process, so one left in place would catch the reports of later tests.
class ErrorHooks : public testing::Test {
protected:
    void SetUp() override
    {
        errors_shown.clear();
        messages_shown.clear();
        error_hook_answer = 0;
        zrugfrs_setting(message_hook, error_hook);
    }
    void TearDown() override { zrugfrs_setting(nullptr, nullptr); }
};

TEST_F(ErrorHooks, SettingStoresAndClearsBothHooks)
{
    EXPECT_EQ(ZRugmfa_msg_function, &message_hook);
    EXPECT_EQ(ZRugefa_err_function, &error_hook);
    zrugfrs_setting(nullptr, nullptr);
    EXPECT_EQ(ZRugmfa_msg_function, nullptr);
    EXPECT_EQ(ZRugefa_err_function, nullptr);
}

TEST_F(ErrorHooks, TheErrorHookGetsTheBodyTheCodeAndTheContext)
{
    // 60 characters with a space after the first 30. The expected context is the first 50 of them,
    // so the cut does not fall back to a word's end.
    const std::string lead60 = std::string(30, 'c') + " " + std::string(29, 'c');
    const std::string long_body(2000, 'b');
    // The long bodies show a limit of 1066 characters for the whole text, with the body giving
    // way. The code part " (E_XX0001)" takes 11, leaving 1055 for the body; the context "\n(ctx:)"
    // takes 7 more, leaving 1048. A text without a code still gets the empty parentheses.
    const struct {
        const char *what;
        std::string text;
        int32_t flag;
        std::string expected;
    } cases[] = {
        {"code after context", "ctx: E_XX0001 body", 0, "body (E_XX0001)"},
        {"context with the flag", "ctx: E_XX0001 body", 1, "body (E_XX0001)\n(ctx:)"},
        {"no code", "plain words", 1, "plain words ()"},
        {"'_' inside a word", "Table my_tab not found", 0, "Table my_tab not found ()"},
        {"code alone", "E_XX0001", 0, " (E_XX0001)"},
        {"informational code", "I_AD0001 Ignored.", 0, "Ignored. (I_AD0001)"},
        {"code far into the text", lead60 + " E_XX0001 body", 1,
         "body (E_XX0001)\n(" + lead60.substr(0, 50) + ")"},
        {"long body", "E_XX0001 " + long_body, 0, long_body.substr(0, 1066 - 11) + " (E_XX0001)"},
        {"long body with context", "ctx: E_XX0001 " + long_body, 1,
         long_body.substr(0, 1066 - 11 - 7) + " (E_XX0001)\n(ctx:)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        errors_shown.clear();
        ZRUGeppErrorPrettyPrint(stdout, c.text.c_str(), c.flag);
        ASSERT_EQ(errors_shown.size(), 1u);
        // The hook receives the same text as its title and as its body.
        EXPECT_EQ(errors_shown[0].first, c.expected);
        EXPECT_EQ(errors_shown[0].second, c.expected);
    }
    // error_hook answered 0 throughout, so the message hook was never asked, although it was
    // installed.
    EXPECT_TRUE(messages_shown.empty());
}

TEST_F(ErrorHooks, AReportReachesTheErrorHookOnEitherStandardStream)
{
    // ZRUGerr takes no stream, while ZRUGfer is given standard error; both reports must end up in
    // the hook.
    ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "fetag");
    ZRUGfer(stderr, E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "other");
    ASSERT_EQ(errors_shown.size(), 2u);
    EXPECT_EQ(errors_shown[0].first, "Out of memory in routine 'fetag'. (E_UG0009)");
    EXPECT_EQ(errors_shown[1].first, "Out of memory in routine 'other'. (E_UG0009)");
}

TEST_F(ErrorHooks, ANonzeroAnswerShowsTheTextThroughTheMessageHookToo)
{
    error_hook_answer = 1;
    ZRUGeppErrorPrettyPrint(stdout, "E_XX0001 body", 0);
    ZRUGeppErrorPrettyPrint(stderr, "E_XX0001 50% done", 0);
    ASSERT_EQ(messages_shown.size(), 2u);
    EXPECT_EQ(messages_shown[0].first, "body (E_XX0001)");
    EXPECT_EQ(messages_shown[0].kind, UG_KIND_ERROR);
    EXPECT_EQ(messages_shown[0].wait, 0);
    // The error hook gets the text as it is, because it does not format it. Only the copy for the
    // message hook has its '%' doubled.
    EXPECT_EQ(errors_shown[1].first, "50% done (E_XX0001)");
    EXPECT_EQ(messages_shown[1].first, "50%% done (E_XX0001)");   // the message hook formats

    // error_hook still answers 1, but there is now no second display. The call must manage without
    // one and still reach the error hook, for the third time.
    zrugfrs_setting(nullptr, error_hook);
    ZRUGeppErrorPrettyPrint(stdout, "E_XX0001 body", 0);   // no message hook to ask
    EXPECT_EQ(errors_shown.size(), 3u);
}

TEST_F(ErrorHooks, OtherStreamsAndTheMessageHookAloneUseTheTerminalLayout)
{
    // The deleter closes the temporary file on every way out of the test, which also removes it.
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    // In the terminal layout the code stays in front of the body, and the context follows on an
    // indented line of its own.
    ZRUGeppErrorPrettyPrint(file.get(), "ctx: E_XX0001 body", 1);
    // With a null stream the text is dropped without being offered to the hook, as the empty
    // errors_shown below confirms.
    ZRUGeppErrorPrettyPrint(nullptr, "E_XX0001 discarded", 0);
    std::rewind(file.get());
    // The array is zeroed and the read stops one byte short of its size, so the content always
    // ends in a terminator.
    char shown[64] = {};
    std::fread(shown, 1, sizeof shown - 1, file.get());
    EXPECT_STREQ(shown, "E_XX0001 body\n    (ctx:)\n\n");
    EXPECT_TRUE(errors_shown.empty());

    // A child is used because the report goes to the real standard output. The count of hook calls
    // is kept in the child's memory, so the child has to write it out itself.
    const ChildOutcome outcome = run_in_child([] {
        zrugfrs_setting(message_hook, nullptr);
        ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "fetag");
        std::fprintf(stderr, "messages %zu", messages_shown.size());
    });
    EXPECT_EQ(outcome.out, "E_UG0009 Out of memory in routine 'fetag'.\n\n");
    EXPECT_EQ(outcome.err, "messages 0");
}

// Prints to standard output, so that a call made in the child would be seen in outcome.out.
int32_t loud_error_hook(const char *, const char *text)
{
    std::printf("hook: %s\n", text);
    return 1;
}

TEST(GuiStyle, AFatalReportGoesToTheNullStreamAndNotToTheHook)
{
    const ChildOutcome outcome = run_in_child([] {
        // Set inside the child, so the style does not carry over into other tests of this process.
        SetWayfarerStyleForTest(1);
        zrugfrs_setting(nullptr, loud_error_hook);
        ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_FATAL, 1, "x");
    });
    EXPECT_EQ(outcome.exit_status, 255);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "\n");   // the empty last message of the exit handlers
}

}  // namespace
