// The connection: the hand-shake and its version check, its failures, the
// end and suspension; key-map file names; the key maps sent and kept in
// step; the menu line; messages, prompts and questions; the event loop.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fe_prompts.h"
#include "forms_control.h"
#include "workstation_fixture.h"

namespace {

using WorkstationConnection = WorkstationTest;

// The version numbers given to the peer, and the check message the hand-shake must then send.
struct Version {
    int version[4];
    const char *check;
};

// Both versions lead to the same "6.3/03"; only the digit after X016 differs, 3 for 6,3,2,2 and 1
// for 6,3,3,1.
TEST_F(WorkstationConnection, TheHandShakeSendsItsMessagesInOrderWithTheLevelOfTheVersion)
{
    const Version versions[] = {{{6, 3, 2, 2}, "X0163;6.3/03"}, {{6, 3, 3, 1}, "X0161;6.3/03"}};
    for (const Version &version : versions) {
        SCOPED_TRACE(version.check);
        std::copy(std::begin(version.version), std::end(version.version), peer.settings().version);
        ASSERT_EQ(ZRQWiInit(1), 0) << ::testing::PrintToString(peer.messages()) << read(error_path()) << read(log_path());
        EXPECT_EQ(ZRQWiqIsQws(), 1);
        const std::vector<std::string> expected = {"X010", "P0051", version.check, "P006", "P007"};
        EXPECT_EQ(peer.messages(), expected);
        // As many frames as messages: each step of the hand-shake travels alone, not batched with
        // the next.
        EXPECT_EQ(peer.frames().size(), 5u);
        EXPECT_TRUE(peer.faults().empty());
        EXPECT_EQ(ZRQWcClose("Bye"), 0);
        EXPECT_EQ(ZRQWiqIsQws(), 0);
        EXPECT_EQ(peer.messages().back(), "X011");
        // The closing text goes out ahead of X011, so it is the last message but one.
        EXPECT_EQ(peer.messages()[peer.messages().size() - 2], "X0300,0;Bye");
        peer.clear();
    }
}

TEST_F(WorkstationConnection, AHandShakeRefusedEndsTheConnectionAndClosesTheLogs)
{
    // The outcome must be the same whether or not the peer answers the begin: failure, mode off,
    // X011 sent and both log streams closed.
    for (const bool answer_begin : {true, false}) {
        peer.settings().accept = 0;
        peer.settings().answer_begin = answer_begin;
        EXPECT_EQ(ZRQWiInit(1), 1);
        EXPECT_EQ(ZRQWqws, 0);
        EXPECT_EQ(peer.messages().back(), "X011");
        EXPECT_EQ(qw::logs().errors, nullptr);
        EXPECT_EQ(qw::logs().messages, nullptr);
        peer.clear();
    }
    EXPECT_EQ(ZRQWiInit(0), 0);   // a terminal without qw
    EXPECT_TRUE(peer.messages().empty());
}

// Forbidden is for the rest of the process: the test has one of its own.
TEST_F(WorkstationConnection, WorkstationModeForbiddenBeforeTheStartStaysOff)
{
    // In this style googletest runs the binary again for the child, so the mode is forbidden there
    // and the process of the other tests is left alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expectations of the parent cannot see into the child, so the result travels as its exit
    // code. _Exit leaves without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            const bool off = ZRQWoqwOverrideQW() == 0 && ZRQWiInit(1) == 0 && ZRQWqws == 0 &&
                             peer.messages().empty();
            std::_Exit(off ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(WorkstationConnection, SuspendAndResumeTellTheWorkstationAndSwitchTheMode)
{
    start();
    EXPECT_EQ(ZRQWsqwSuspendQW(), 0);
    EXPECT_EQ(ZRQWqws, 0);
    ZRQWeqEnableQws(1);   // not while suspended
    EXPECT_EQ(ZRQWqws, 0);
    EXPECT_EQ(ZRQWrqwResumeQW(), 0);
    EXPECT_EQ(ZRQWqws, 1);
    // Nothing is suspended any more, so a second resume fails; the list below shows that it sends
    // no second X013 either.
    EXPECT_EQ(ZRQWrqwResumeQW(), 1);
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X012", "X013"}));
    EXPECT_EQ(peer.frames().size(), 2u);
}

TEST_F(WorkstationConnection, KeyMapFileNamesGetTheWorkstationsTerminalNumber)
{
    start();
    // The 00 after qws, in either case, becomes the terminal number 07 and the rest of the name
    // stays. A name without that beginning is left as it is.
    const std::array<std::pair<const char *, const char *>, 3> names = {
        {{"qws00.map", "qws07.map"}, {"QWS00x", "QWS07x"}, {"keys.map", "keys.map"}}};
    for (const auto &[given, made] : names) {
        // The name is changed in place, so each literal is first copied into an array that may be
        // written.
        char name[32];
        std::strcpy(name, given);
        EXPECT_EQ(ZRQWkfnKeyFileName(name), 0);
        EXPECT_STREQ(name, made);
    }
}

// Covers three tables, marked k, s and o in the messages: keys, FRS keys and operations. Only
// entries in use are sent at the start, so 4 + 3 + 3 entries make just three X027 messages.
TEST_F(WorkstationConnection, KeyMapsGoOutWhole_ThenOnlyTheirChanges)
{
    start();
    std::array<KEYMAPENT, 4> keys{};
    for (KEYMAPENT &key : keys)
        key.code = FK_CODE_NONE;
    keys[1] = {nullptr, 2003, 2, 0};
    std::array<KEYMAPENT, 3> frs{};
    for (KEYMAPENT &key : frs)
        key.code = -1;
    frs[2].code = 12;
    std::array<int16_t, 3> operations = {FK_NO_OPERATION, 2001, FK_NO_OPERATION};
    std::array<unsigned char, 3> flags = {0, 6, 0};
    ASSERT_EQ(ZRQWkmiKeyMapInit(keys.data(), 4, frs.data(), 3, operations.data(), 3, flags.data()), 0);
    // ZRQWpcPutCmd() flushes the batch before its own message, so whatever still waits there
    // reaches the peer before the comparison. X035 then marks the end of the list.
    ZRQWpcPutCmd("X035", nullptr);
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X027k,1;2003,2", "X027s,2;12,-1", "X027o,1;2001,6", "X035"}));
    peer.clear();
    // A command moved from entry 1 to entry 3: the freed entry first.
    keys[1] = {nullptr, FK_CODE_NONE, 0, 6};
    keys[3] = {nullptr, 2003, 2, 6};
    // The freed entry is reported as 1001,0 and comes ahead of entry 3, so the command does not
    // sit on two keys in between.
    ZRQWrmeRstMapEntry(FK_TABLE_KEYS, 1);
    EXPECT_EQ(ZRQWsmeSetMapEntry(FK_TABLE_KEYS, 3), 0);
    EXPECT_EQ(ZRQWsmeSetMapEntry(FK_TABLE_KEYS, 3), 0);   // unchanged: nothing
    frs[0].code = 7;
    ZRQWsmeSetMapEntry(FK_TABLE_FRSKEYS, 0);
    // Clearing the key table sends nothing and returns 1; of the two clears only the one for FRS
    // keys shows up, as X026s.
    EXPECT_EQ(ZRQWcmtClearMapTbl(FK_TABLE_KEYS), 1);
    ZRQWcmtClearMapTbl(FK_TABLE_FRSKEYS);
    ZRQWpcPutCmd("X035", nullptr);
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X027k,1;1001,0", "X027k,3;2003,2", "X027s,0;7,6",
                                                          "X026s", "X035"}));
}

// Gives a label to value 5 alone, so "Save" is sent with PF2 and "Quit", whose value is 6, gets
// none from here. The const_cast only fits the callback's type; the literal must not be written
// to.
char *label_of(int32_t value) { return value == 5 ? const_cast<char *>("PF2") : nullptr; }

TEST_F(WorkstationConnection, TheMenuLineGoesWithItsKeyLabelsAndOnlyTheItemsThatFit)
{
    start();
    std::array<char *, FK_MENU_ITEMS> defaults{};
    char blank[] = " ";
    // The default label at index 1, the place of "Quit", is blank, and the expected "Quit," shows
    // that a blank counts as no label.
    defaults[1] = blank;
    ZRQWmiMenuInit(label_of, defaults.data());
    // Only the part before the semicolon is the item's name; the message carries "Save" alone.
    char save[] = "Save;keeps the order";
    char quit[] = "Quit";
    // Two items are filled in and the third stays zero, which ends the menu; the count in X0202 is
    // therefore 2.
    MENUITEM items[3] = {};
    items[0].mu_text = save;
    items[0].mu_value = 5;
    items[1].mu_text = quit;
    items[1].mu_value = 6;
    MENUHDR menu{};
    menu.mu_items = items;
    EXPECT_EQ(ZRQWpmPutMenu(&menu), 1);
    ZRQWpmPutMenu(nullptr);
    std::vector<std::string> names(400, std::string(12, 'n'));
    // One element more than there are names, left zero to end the list. The items point into
    // `names`, which must stay unchanged while the menu is used.
    std::vector<MENUITEM> many(names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        many[i].mu_text = names[i].data();
    menu.mu_items = many.data();
    ZRQWpmPutMenu(&menu);
    ZRQWpcPutCmd("X035", nullptr);
    ASSERT_GE(peer.messages().size(), 4u);
    EXPECT_EQ(peer.messages()[0], "X0202;Save,PF2;Quit,;");
    EXPECT_EQ(peer.messages()[1], "X0200;");
    const std::string &long_menu = peer.messages()[2];
    EXPECT_LE(long_menu.size(), 4095u);
    EXPECT_EQ(long_menu.substr(0, 8), "X020291;");   // 14 bytes an item
    // Each item takes its 12 letters, a comma and a semicolon. With the 8 bytes in front, 291
    // items make 4082 bytes; one more would make 4096, over the 4095 allowed.
    EXPECT_EQ(long_menu.size(), 8 + 291 * 14u);
}

TEST_F(WorkstationConnection, MessagesPromptsAndQuestionsGetTheWorkstationsAnswers)
{
    start();
    peer.reply("X033", "X333Smith");
    peer.reply("X036", "X3360");
    ZRQWdmDisplayMsg("Saved", 0, nullptr);
    ZRQWdmDisplayMsg("   ", 0, nullptr);   // nothing to show
    ZRQWfmFlashMsg("Wait", 1);
    // The long text begins with the short one, so it is sent alone as X0311. In the next call the
    // two differ and both go, as X0321; without a short text the long one goes as a plain X0310.
    ZRQWmwhMsgWithHelp("Bad date", "Bad date: use dd-mmm-yyyy", nullptr);
    ZRQWmwhMsgWithHelp("Wrong", "Not a date", nullptr);
    ZRQWmwhMsgWithHelp(nullptr, "Long only", nullptr);
    char answer[16];
    // The second argument picks the message: 1 sends the prompt as X0330, 0 as X0340. Only X033
    // has a reply set up, so the password comes back empty, though still with result 0.
    EXPECT_EQ(ZRQWguiGetUsrInp("Name?", 1, nullptr, answer, sizeof answer), 0);
    EXPECT_STREQ(answer, "Smith");
    EXPECT_EQ(ZRQWguiGetUsrInp("Password?", 0, nullptr, answer, sizeof answer), 0);
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(ZRQWguvGetUsrVer("Quit?"), 0);
    EXPECT_EQ(ZRQWguvGetUsrVer("Really?"), 1);
    ZRQWsbSoundBell();
    ZRQWscmSetCurMode(2, QW_LOOP_FIELDS, 1, 0, 1);
    // The whole list is compared, which also proves that the blank message sent nothing.
    EXPECT_EQ(peer.messages(),
              (std::vector<std::string>{"X0310;Saved", "X0300,1;Wait", "X0311;Bad date: use dd-mmm-yyyy",
                                        "X0321;Wrong;Not a date", "X0310;Long only", "X0330;Name?",
                                        "X0340;Password?", "X0360;Quit?", "X0360;Really?", "X035", "X0212,2;5"}));
}

// The question reaches the workstation with its parameter already filled in, and the 1 in X3361
// comes back as the result.
TEST_F(WorkstationConnection, AToolsYesNoQuestionIsAskedByTheWorkstation)
{
    start();
    peer.reply("X036", "X3361");
    EXPECT_EQ(ZRUFver("Drop the table %0c?", 1, "orders"), 1);
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X0360;Drop the table orders?"}));
}

struct Input {
    const char *event;
    int32_t code;
    unsigned char character;
    int32_t words[3];
};

// Positions counted from one arrive as counted from zero: 1003,2,5 becomes 2,1,4, and the menu's 3
// becomes 2. Trim 3002 becomes 1. A negative code without special handling, -7, keeps its words.
// 65 fits a character and becomes 'A', 261 stays a code, and 3000 gives neither.
TEST_F(WorkstationConnection, UserInputBecomesAKeyStroke)
{
    start();
    const Input inputs[] = {
        {"X451-1;1003,2,5;0;", QW_PICK_FIELD, 0, {2, 1, 4}},
        {"X451-2;3,0,0;0;", QW_PICK_MENU, 0, {2, 0, 0}},
        {"X451-4;3002,0,0;0;", QW_PICK_TRIM, 0, {1, 0, 0}},
        {"X451-7;9,8,7;0;", -7, 0, {9, 8, 7}},
        {"X45165;0,0,0;0;", 0, 'A', {0, 0, 0}},
        {"X451261;0,0,0;0;", 261, 0, {0, 0, 0}},
        {"X4513000;0,0,0;0;", 0, 0, {0, 0, 0}},
    };
    // All events are queued before the first read, so the loop below also checks that each call
    // takes exactly one of them.
    for (const Input &input : inputs)
        peer.event(input.event);
    for (const Input &input : inputs) {
        SCOPED_TRACE(input.event);
        KEYSTROKE key{};
        ASSERT_EQ(ZRQWduiDoUsrInput(&key), 0);
        EXPECT_EQ(key.code, input.code);
        EXPECT_EQ(key.character, input.character);
        EXPECT_EQ(key.first_word, input.words[0]);
        EXPECT_EQ(key.second_word, input.words[1]);
        EXPECT_EQ(key.third_word, input.words[2]);
    }
    KEYSTROKE key{};
    EXPECT_EQ(ZRQWduiDoUsrInput(&key), 1);   // the line has ended
}

// One call works through six other messages before it returns with the input. X3412 brings a new
// hex value and is answered with it, and the X3402 that follows gets the same value back. A101 and
// X999 get no answer, only a record in the log.
TEST_F(WorkstationConnection, TheEventLoopAnswersQuestionsAboutTheLogsAndDropsTheUnexpected)
{
    start();
    peer.event("X3401");
    peer.event("X3407");
    peer.event("X3412;7fffff");
    peer.event("X3402");
    peer.event("A101");
    peer.event("X999");
    peer.event("X451-1;1001,1,1;2;");
    KEYSTROKE key{};
    ASSERT_EQ(ZRQWduiDoUsrInput(&key), 0);
    EXPECT_EQ(peer.messages(), (std::vector<std::string>{"X0401;7b", "X0407;0", "X0402;7fffff", "X0402;7fffff"}));
    int32_t done = 1;
    ZRQWdlkDoLastKey(0, &done);   // flag 2 asked for it
    EXPECT_EQ(done, 0);
    EXPECT_EQ(peer.messages().back(), "X0220");
    // Closes the log before the test reads it back.
    qw::close_logs();
    const std::string log = read(log_path());
    EXPECT_NE(log.find("DMsg: A101\n"), std::string::npos) << log;
    EXPECT_NE(log.find("EMsg: Unexpected message in DoExec\n"), std::string::npos) << log;
}

// The four events carry a wrong number, a value that is not hex, a field list cut short and a
// letter for the key code. Each must fail one call only, without swallowing the good input queued
// behind it.
TEST_F(WorkstationConnection, MalformedInputEndsTheLoopWithFailure)
{
    for (const char *event : {"X3413;1", "X3411;xyz", "X451-1;1001,1", "X451a;1,1,1;0;"}) {
        SCOPED_TRACE(event);
        // Every case gets a connection of its own, closed at the end of the round.
        start();
        peer.event(event);
        peer.event("X451-1;1001,1,1;0;");
        KEYSTROKE key{};
        EXPECT_EQ(ZRQWduiDoUsrInput(&key), 1);
        EXPECT_EQ(ZRQWduiDoUsrInput(&key), 0);   // the input after it is still there
        ZRQWcClose(nullptr);
    }
}

// start() is left out on purpose: the calls must do nothing, return 0 where a result is checked,
// and leave the key-map name as given.
TEST_F(WorkstationConnection, WithoutTheHandShakeNothingIsSent)
{
    char name[] = "qws00.map";
    KEYSTROKE key{};
    ZRQWfmFlashMsg("x", 0);
    ZRQWsbSoundBell();
    EXPECT_EQ(ZRQWduiDoUsrInput(&key), 0);
    EXPECT_EQ(ZRQWpmPutMenu(nullptr), 0);
    EXPECT_EQ(ZRQWguvGetUsrVer("Quit?"), 0);
    EXPECT_EQ(ZRQWsqwSuspendQW(), 0);
    EXPECT_EQ(ZRQWcClose("x"), 0);
    ZRQWkfnKeyFileName(name);
    EXPECT_STREQ(name, "qws00.map");
    EXPECT_TRUE(peer.messages().empty());
}

}  // namespace
