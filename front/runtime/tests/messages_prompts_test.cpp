// Messages and prompts: standard output while the forms system is off,
// the message line and pop-up boxes while it runs, replies stored through
// host values (nulls through the installation's null string) and for a
// server's prompt, the pop-up geometry check, and the event that closed a
// box.
#include <cstdio>
#include <string>


#include "embed_host_values.h"
#include "forms_codes.h"
#include "catalog/tests/support/session_for_test.h"
#include "recorded_errors.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

using runtime_test::FormsRunning;

const char kMenuKey[] = "\x1bOP";   // PF1

class MessagesPrompts : public FormsRunning {
protected:
    // A statement that reads keys; it reading past the keys typed fails the test.
    template <typename Body> void typed(const std::string &keys, Body body)
    {
        type(keys);
        EXPECT_FALSE(key_test::ends_input(body)) << "the statement wanted more keys\n" << text();
    }

    static void popup(int32_t rows, int32_t columns, int32_t start_row = 0)
    {
        ZRFRgpcontrol(FRS_WITH_OPEN, 0);
        const int32_t values[][2] = {{FRS_WITH_STYLE, FRS_STYLE_POPUP}, {FRS_WITH_ROWS, rows},
                                     {FRS_WITH_COLUMNS, columns}, {FRS_WITH_STARTROW, start_row}};
        for (const auto &v : values)
            ZRFRgpsetio(v[0], nullptr, 0, DB_INT_TYPE, 4, reinterpret_cast<const void *>(static_cast<intptr_t>(v[1])));
        ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    }
};

TEST_F(MessagesPrompts, WithFormsOffMessagesGoToStandardOutput)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRmessage("saved"), 1);
    ZRSmessage("%d and %d", 2, 3);
    EXPECT_EQ(ZRmessage(nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "saved\n2 and 3\n");

    const RecordedErrors recorded;
    int32_t value = 0;
    EXPECT_EQ(ZRprmptio(0, "Age?", nullptr, 1, ZR_HT_INTEGER, 4, &value), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FA5"});
}

TEST_F(MessagesPrompts, RepliesAreStoredThroughHostValues)
{
    ASSERT_EQ(ZRforms(3), 1);
    const RecordedErrors recorded;
    int32_t value = 0;
    typed("12\r", [&] { EXPECT_EQ(ZRprmptio(0, "Age?", nullptr, 1, ZR_HT_INTEGER, 4, &value), 0); });
    EXPECT_EQ(value, 12);
    short indicator = 0;
    char city[20] = "x";
    typed("\r", [&] { EXPECT_EQ(ZRprmptio(0, "City?", &indicator, 1, ZR_HT_CSTRING, sizeof city, city), 0); });
    EXPECT_EQ(indicator, -1);
    typed("Oslo\r", [&] { EXPECT_NE(ZRprmptio(0, "Age?", nullptr, 1, ZR_HT_INTEGER, 4, &value), 0); });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD1FC5"});
    EXPECT_EQ(ZRprmptio(0, nullptr, nullptr, 1, ZR_HT_CSTRING, 0, city), 1);
    typed("Oslo\r", [&] { EXPECT_EQ(ZRdoprompt("City?", city), 0); });
    EXPECT_STREQ(city, "Oslo");
    // A server's prompt: the run time sends the reply up to its NUL, which
    // comes where the typed text ends.
    char reply[21] = "xxxxxxxxxxxxxxxxxxxx";
    char question[] = "Password:";
    typed("pw\r", [&] { EXPECT_EQ(ZRFRlphLibqPromptHandler(question, 1, reply, 20), 0); });
    EXPECT_STREQ(reply, "pw");
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
}

TEST_F(MessagesPrompts, PopupsCheckTheirGeometry)
{
    ASSERT_EQ(ZRforms(3), 1);
    const RecordedErrors recorded;
    popup(3, 0);
    EXPECT_EQ(ZRmessage("saved"), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2260"});
    EXPECT_EQ(text().find("saved"), std::string::npos);
    popup(0, 0, -1);
    EXPECT_EQ(ZRmessage("saved"), 1);
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{"E_FD2261"});
    // The parameters are reset after each statement: this one goes to
    // the message line.
    EXPECT_EQ(ZRmessage("plain"), 1);
    EXPECT_NE(text().find("plain"), std::string::npos);
    // Rows and columns 0: the terminal layer sizes the box. (Test mode
    // keeps the keys typed ahead.)
    ZRUIsetTestModeForTest(1);
    popup(0, 0);
    typed("\r", [&] { EXPECT_EQ(ZRmessage("boxed"), 1); });
    EXPECT_EQ(error_codes_shown(), std::vector<std::string>{});
    ZRUIsetTestModeForTest(0);
}

TEST_F(MessagesPrompts, APopupPromptKeepsTheEventThatClosedIt)
{
    ASSERT_EQ(ZRforms(3), 1);
    FRS_EVCB *event = ZRfrscb->event;
    event->event = 7;
    popup(0, 0);
    char reply[20] = "";
    typed(kMenuKey, [&] { ZRneprompt("Secret?", reply); });
    EXPECT_EQ(event->event, 7);
    EXPECT_NE(event->last_event, 0);
}

TEST_F(MessagesPrompts, PrintScreenWritesTheScreenIntoTheNamedFile)
{
    ASSERT_EQ(ZRforms(3), 1);
    ASSERT_EQ(ZRaddform(two_and_one("a")), 1);
    ASSERT_EQ(ZRdispfrm("a", "update"), 1);
    ASSERT_EQ(ZRfsetio("a"), 1);
    ASSERT_EQ(ZRputfldio("name", nullptr, 0, ZR_HT_CSTRING, 0, "Ann"), 1);
    // A folder of its own: other runs on the machine print too.
    key_test::ScratchDirectory scratch;
    const std::string path = (scratch.path() / "printed_screen").string();
    EXPECT_EQ(ZRprnscr(path.c_str()), 1);
    FILE *file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string printed;
    for (int c; (c = std::fgetc(file)) != EOF;)
        printed += static_cast<char>(c);
    std::fclose(file);
    EXPECT_NE(printed.find("Name Ann"), std::string::npos) << printed;
}

}  // namespace
