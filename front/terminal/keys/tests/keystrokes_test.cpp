// Key strokes of the terminal driver: the record set from a value, the
// macro switches, the writes to the recovery file only while recording is
// on, and the report byte that is an ordinary key on a terminal that is no
// escape-command emulator; raw input with the input prefix, the push-back
// stack and its limit, the time-out and the end of input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "forms_control.h"
#include "key_fixture.h"

namespace {

using key_test::KeyTest;
using key_test::named;

TEST(KeyStroke, IsSetFromAValueByMode)
{
    struct Case {
        int32_t value;
        int32_t mode;
        int32_t code;
        unsigned char character;
    };
    // The limit lies between 256 and 257. 256 still counts as a character, and its cast to
    // unsigned char leaves 0, while 257 is stored as a code. Mode 0 clears both fields whatever
    // the value. Modes 2 and -1 return before anything is touched, so the 9 and 'z' set beforehand
    // survive.
    const Case cases[] = {
        {65, 1, 0, 'A'},    {256, 1, 0, 0},  {300, 1, 300, 0}, {257, 1, 257, 0},
        {65, 0, 0, 0},      {65, 2, 9, 'z'}, {65, -1, 9, 'z'},
    };
    for (const Case &c : cases) {
        KEYSTROKE record{};
        // Non-zero starting values let a cleared field be told from one left alone.
        record.code = 9;
        record.character = 'z';
        record.second_byte = 7;
        record.first_word = 4;
        EXPECT_EQ(TDsetKS(&record, c.value, c.mode), &record);
        EXPECT_EQ(record.code, c.code) << c.value << " mode " << c.mode;
        EXPECT_EQ(record.character, c.character) << c.value << " mode " << c.mode;
        EXPECT_EQ(record.first_word, 4);
    }
    EXPECT_EQ(sizeof(KEYSTROKE), 20u);
    // TDgetKS hands out the same record each time and clears only code and character. The word
    // fields keep what an earlier report left there, so they mean something only together with the
    // code.
    KEYSTROKE *shared = TDgetKS();
    shared->first_word = 3;
    shared->code = 5;
    EXPECT_EQ(TDgetKS(), shared);
    EXPECT_EQ(shared->code, 0);
    EXPECT_EQ(shared->first_word, 3);
}

TEST(KeyStroke, MacroSwitchesOutsideTheKeysChangeNothing)
{
    int32_t before[TD_KEY_COUNT_PF];
    std::memcpy(before, macexp, sizeof before);
    // The switches are indexed from 0, so 39 is the last one and 40 is already outside.
    TDnomacro(40);
    TDnomacro(-1);
    TDonmacro(40);
    EXPECT_EQ(std::memcmp(before, macexp, sizeof before), 0);
    TDnomacro(39);
    EXPECT_EQ(macexp[39], 0);
    TDonmacro(39);
    EXPECT_EQ(macexp[39], 1);
}

TEST(KeyStroke, RecordingWritesOnlyWhileOnAndNotSuspended)
{
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    fdrcvfile = file;
    struct Case {
        int32_t on;
        int32_t suspended;
        bool written;
    };
    std::string expected;
    // All cases share one file and the only one that writes comes last, so a byte let through by
    // an earlier case would show up in front of the expected text.
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{0, 1, false}, Case{1, 0, true}}) {
        fdrecover = c.on;
        Rcv_disabled = c.suspended;
        TDrcvwrite('a');
        // A zero byte is recorded too, since TDrcvwrite passes a count of 1 and does not look for
        // a terminator.
        TDrcvwrite(0);
        TDrcvstr("bc");
        if (c.written)
            expected += std::string("a\0bc", 4);
    }
    // The globals are reset before the file is closed, so that no later key stroke is recorded to
    // a closed stream.
    fdrecover = 0;
    Rcv_disabled = 0;
    fdrcvfile = nullptr;
    std::rewind(file);
    char read[16] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, file), expected.size());
    EXPECT_EQ(std::string(read, expected.size()), expected);
    std::fclose(file);
}

TEST_F(KeyTest, TheReportByteIsAnOrdinaryKeyWithoutTheEmulator)
{
    open("zr-keys");
    // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
    // escape.
    type("\x1d" "a");
    EXPECT_EQ(driver_keys(), named({"0x1d", "'a'", "end"}));
}

TEST_F(KeyTest, ThePrefixGivesCharactersShifted)
{
    struct Case {
        const char *terminal;
        std::string typed;
        std::vector<std::string> keys;
    };
    // The shift shows in the results: 'A' is 0x41 and comes back as 0xc1, 0x1b as 0x9b. In the
    // second case the second ESC is the character being shifted, not the start of another prefix.
    // In the last case the second 0x01 fails to match 0x02, so both are pushed back. The first is
    // delivered, and the next ITin starts at the second and finds a whole prefix.
    const Case cases[] = {
        {"zr-prefix", "\x1b" "A", named({"0xc1", "end"})},
        {"zr-prefix", "\x1b\x1b", named({"0x9b", "end"})},
        {"zr-prefix", "ab", named({"'a'", "'b'", "end"})},
        {"zr-prefix2", "\x01\x02" "A", named({"0xc1", "end"})},
        // A prefix cut short comes as it was typed, its first character at once.
        {"zr-prefix2", "\x01x", named({"0x01", "'x'", "end"})},
        {"zr-prefix2", "\x01\x01\x02" "A", named({"0x01", "0xc1", "end"})},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        type(c.typed);
        EXPECT_EQ(keys(ITin), c.keys) << c.terminal << " " << c.typed;
        TDendwin();
    }
}

TEST_F(KeyTest, APrefixCutShortByATimeOutIsDeliveredAsTyped)
{
    open("zr-prefix");
    type("\x1b");
    type_event(TE_TIMEOUT);
    type("b");
    // The time-out's blank does not appear: ITin pushes back only the ESC and reads it again,
    // which also clears ZRFTtmout.
    EXPECT_EQ(keys(ITin), named({"0x1b", "'b'", "end"}));
}

TEST_F(KeyTest, ThePushBackStackHoldsTwoHundredFiftySixCharacters)
{
    open("zr-keys");
    // One short of the limit, so that "q" fills the stack exactly.
    const std::string most(IT_PUSHBACK_SIZE - 1, 'p');
    ITpushback(most.c_str());
    ITpushback("q");
    EXPECT_TRUE(errors_shown.empty());
    ITpushback("r");   // the 257th
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_TD0001"), std::string::npos) << errors_shown[0];
    // One read more than the stack holds goes on to the terminal, where nothing was typed, and so
    // gives "end".
    const std::vector<std::string> read = keys(ITnxtch, IT_PUSHBACK_SIZE + 1);
    ASSERT_EQ(read.size(), IT_PUSHBACK_SIZE + 1u);
    EXPECT_EQ(read.front(), "'q'");
    EXPECT_EQ(read[1], "'p'");
    EXPECT_EQ(read[IT_PUSHBACK_SIZE - 1], "'p'");
    EXPECT_EQ(read.back(), "end");
}

TEST_F(KeyTest, ATimeOutIsABlankAndThenTheTimeOutEventOnce)
{
    open("zr-keys");
    ZRFTntsNumTmoutSecs = 3;
    type_event(TE_TIMEOUT);
    KEYSTROKE *key = ITnxtch();
    EXPECT_EQ(key->character, ' ');
    EXPECT_EQ(ZRFTtmout, 1);
    FRS_EVCB event{};
    EXPECT_EQ(ZRFTtoTimeOut(&event), 1);
    EXPECT_EQ(event.event, FRS_EV_TIMEOUT);
    // Cleared by hand, so that the next check shows the second call leaves the event alone.
    event.event = 0;
    EXPECT_EQ(ZRFTtoTimeOut(&event), 0);
    EXPECT_EQ(event.event, 0);
    // Control-D is a byte like any other, never a time-out or an end.
    type("\x04");
    key = ITnxtch();
    EXPECT_EQ(key->character, 0x04);
    EXPECT_EQ(ZRFTtmout, 0);
    event.timeout = 7;
    ZRFTstsSetTmoutSecs(&event);
    EXPECT_EQ(ZRFTntsNumTmoutSecs, 7);
}

TEST_F(KeyTest, TheEndOfInputRaisesItsException)
{
    open("zr-keys");
    type("z");
    EXPECT_EQ(keys(ITnxtch), named({"'z'", "end"}));
    // A terminal byte 0xFF is a character.
    type("\xff");
    // The byte is widened as unsigned, so it arrives as 255 and not as -1.
    EXPECT_EQ(keys(ITin), named({"0xff", "end"}));
}

TEST_F(KeyTest, WithItsDebugSwitchITinPrintsEachResult)
{
    open("zr-keys");
    type("A");
    ITdebug = 1;
    testing::internal::CaptureStdout();
    ITin();
    // The output has to be flushed before the capture ends, or buffered text could be missed.
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    ITdebug = 0;
    EXPECT_EQ(printed, "ITin returns 41\n");
}

}  // namespace
