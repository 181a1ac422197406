// The key input of a terminal with function keys: the arrows' and function
// keys' sequences matched in order, a lone ESC dropped, the bytes of a
// sequence cut short delivered as keys, arrows as their last byte with xf,
// a terminal byte 0xFF as a character; macros expanded into the push-back
// buffer, with references to other keys, the menu key, their limits and
// messages; the input function of a terminal without function keys and of
// a file; the push-back buffer's limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fe_screen.h"
#include "key_fixture.h"
#include "screen_oracle.h"

namespace {

using key_test::KeyTest;
using key_test::named;

// The key-map file's form of a reference to PFn's macro.
std::string refers(int n) { return std::string(1, TD_BYTE_MACRO_KEY) + static_cast<char>(n); }

class KeyInput : public KeyTest {
protected:
    // The bottom line of the screen as the terminal shows it, after every
    // byte it was sent.
    std::string bottom_line()
    {
        ScreenOracle oracle(24, 80);
        oracle.feed(sent());
        return oracle.row(23);
    }

    // True when the terminal was shown message `code` at some point.
    static bool shown(const std::string &code) { return sent().find(code) != std::string::npos; }
};

TEST_F(KeyInput, SequencesBecomeKeysFirstMatchFirst)
{
    struct Case {
        const char *terminal;
        std::string typed;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"zr-keys", "\x1bOP", named({"PF1", "end"})},
        {"zr-keys", "\x1bOA\x1bOB\x1bOC\x1bOD", named({"up", "down", "right", "left", "end"})},
        {"zr-keys", "\x1b[15~\x1b[17~", named({"PF5", "PF6", "end"})},
        {"zr-keys", "a\x1bOQb", named({"'a'", "PF2", "'b'", "end"})},
        // A lone ESC is no key; what followed it comes as keys.
        {"zr-keys", "\x1bz", named({"'z'", "end"})},
        {"zr-keys", "\x1b\x1bOP", named({"PF1", "end"})},
        {"zr-keys", "\x1b[1x", named({"'['", "'1'", "'x'", "end"})},
        {"zr-keys", "\x1bO\x01", named({"'O'", "0x01", "end"})},
        // Control bytes that start no sequence, DEL and 0xFF are characters.
        {"zr-keys", std::string("\t\r\x7f\xff\0", 5), named({"0x09", "0x0d", "0x7f", "0xff", "0x00", "end"})},
        {"zr-keys-xf", "\x1bOA\x1bOD\x1bOP", named({"'A'", "'D'", "PF1", "end"})},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        type(c.typed);
        EXPECT_EQ(driver_keys(), c.keys) << c.terminal << " " << c.typed.substr(1);
        TDendwin();
    }
}

TEST_F(KeyInput, AMismatchPushesBackTheBytesReadAfterTheFirst)
{
    open("zr-keys");
    type("\x1bOP");
    // ESC is read; the up arrow's sequence reads O and P and gives them back;
    // the next sequences read them again from the push-back buffer.
    FKnxtch();
    EXPECT_EQ(FKmapfkeys(0x1b), TD_KEY_PF1);
    EXPECT_EQ(kbufp, 0);
    type("\x1bOZ");
    FKnxtch();
    EXPECT_EQ(FKmapfkeys(0x1b), FK_NO_KEY);
    ASSERT_EQ(kbufp, 3);
    EXPECT_EQ(std::string(INBUF, 3), "ZO\x1b");
    EXPECT_EQ(FKmapfkeys('q'), FK_NO_KEY);
    EXPECT_EQ(kbufp, 4);
    EXPECT_EQ(keys(FKnxtch), named({"'q'", "0x1b", "'O'", "'Z'", "end"}));
}

TEST_F(KeyInput, MacrosExpandIntoTheKeysTheyHold)
{
    struct Case {
        std::string pf5;
        std::string pf6;
        std::vector<std::string> keys;
        const char *message;   // shown on the way, or null
    };
    const Case cases[] = {
        {"ab" + refers(6), "cd", named({"'a'", "'b'", "'c'", "'d'", "'z'", "end"}), nullptr},
        {refers(6) + "x" + refers(6), "y", named({"'y'", "'x'", "'y'", "'z'", "end"}), nullptr},
        // PF1 inserts the menu key, which reads back as PF1; a byte 0xFF of
        // the text is a character.
        {"a" + refers(1) + "\xff", "", named({"'a'", "PF1", "0xff", "'z'", "end"}), nullptr},
        {"\x1bOA", "", named({"0x1b", "'O'", "'A'", "'z'", "end"}), nullptr},
        // Failures give the key itself.
        {refers(6), refers(5), named({"PF5", "'z'", "end"}), "E_TD0002"},
        {refers(41), "", named({"PF5", "'z'", "end"}), "E_TD0017"},
        {refers(7), "", named({"PF5", "'z'", "end"}), "E_TD0019"},
        {std::string(256, 'm'), "", named({"PF5", "'z'", "end"}), "E_TD0018"},
        {"ab" + refers(6), std::string(254, 'm'), named({"PF5", "'z'", "end"}), "E_TD0018"},
        {"a" + std::string(1, TD_BYTE_MACRO_KEY), "", named({"PF5", "'z'", "end"}), "E_TD0017"},
    };
    for (const Case &c : cases) {
        open("zr-keys");
        macro(5, c.pf5);
        macro(6, c.pf6);
        const std::size_t mark = sent().size();
        type("\x1b[15~z");
        EXPECT_EQ(driver_keys(), c.keys) << c.pf5.substr(0, 20) << " / " << c.pf6.substr(0, 20);
        const std::string shown_now = sent_since(mark);
        if (c.message != nullptr)
            EXPECT_NE(shown_now.find(c.message), std::string::npos) << c.message;
        else
            EXPECT_EQ(shown_now.find("E_TD"), std::string::npos) << shown_now;
        for (const unsigned char use : KEYUSE)
            EXPECT_EQ(use, 0);
        TDendwin();
    }
}

TEST_F(KeyInput, AMacroFillsTheBufferToTwoHundredFiftyFiveBytes)
{
    open("zr-keys");
    macro(5, std::string(255, 'm'));
    type("\x1b[15~");
    const std::vector<std::string> read = driver_keys(300);
    ASSERT_EQ(read.size(), 256u);
    EXPECT_EQ(read[254], "'m'");
    EXPECT_EQ(read.back(), "end");
}

TEST_F(KeyInput, AMacroMessageShowsOnTheBottomLineWhichComesBack)
{
    open("zr-keys");
    TDwinmsg("the message line");
    macro(5, refers(41));
    type("\x1b[15~");
    EXPECT_EQ(driver_keys(), named({"PF5", "end"}));
    EXPECT_TRUE(shown("E_TD0017"));
    EXPECT_NE(sent().find('\a'), std::string::npos);
    EXPECT_EQ(bottom_line().substr(0, 16), "the message line");
}

TEST_F(KeyInput, WithoutATerminalAMacroMessageGoesToStandardError)
{
    macro(5, refers(41));
    testing::internal::CaptureStderr();
    EXPECT_EQ(FKexpmac(TD_KEY_PF(5)), nullptr);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("E_TD0017"), std::string::npos) << written;
    EXPECT_NE(written.find("41"), std::string::npos) << written;
}

TEST_F(KeyInput, AMacroSwitchedOffGivesItsKey)
{
    open("zr-keys");
    macro(5, "ab");
    TDnomacro(4);
    type("\x1b[15~");
    EXPECT_EQ(driver_keys(), named({"PF5", "end"}));
    TDonmacro(4);
    type("\x1b[15~");
    EXPECT_EQ(driver_keys(), named({"'a'", "'b'", "end"}));
    EXPECT_EQ(FKexpmac(TD_KEY_PF(6)), nullptr);   // no macro
    EXPECT_EQ(FKexpmac(TD_KEY_UP), nullptr);
}

TEST_F(KeyInput, APushBackThatDoesNotFitIsDropped)
{
    open("zr-keys");
    const std::string most(FK_BUFFER_SIZE - 1, 'p');
    FKungetch(most.data(), static_cast<int32_t>(most.size()));
    FKungetch("ab", 2);
    EXPECT_EQ(kbufp, FK_BUFFER_SIZE - 1);
    EXPECT_TRUE(shown("E_TD0016"));
    FKungetch(std::string("\0", 1).data(), 1);   // a NUL byte fits
    EXPECT_EQ(kbufp, FK_BUFFER_SIZE);
    const std::vector<std::string> read = keys(FKnxtch, FK_BUFFER_SIZE + 1);
    EXPECT_EQ(read.front(), "0x00");
    EXPECT_EQ(read[1], "'p'");
    EXPECT_EQ(read.back(), "end");
}

TEST_F(KeyInput, TheSequenceOfAKey)
{
    open("zr-keys");
    char *sequence = nullptr;
    EXPECT_STREQ(ZRTDmfkMapFuncKeys(0, &sequence), "\x1bOA");
    EXPECT_STREQ(sequence, "\x1bOA");
    EXPECT_STREQ(ZRTDmfkMapFuncKeys(9, &sequence), "\x1b[17~");
    EXPECT_STREQ(ZRTDmfkMapFuncKeys(10, &sequence), "");
    EXPECT_STREQ(ZRTDmfkMapFuncKeys(44, &sequence), "");
    EXPECT_STREQ(sequence, "");
    EXPECT_STREQ(ZRTDmfkMapFuncKeys(-1, nullptr), "");
}

TEST_F(KeyInput, WithoutFunctionKeysTheTerminalIsReadAsItComes)
{
    open("zr-nocm");
    EXPECT_EQ(in_func, FKgetc);
    type("\x1bOP\xff");
    EXPECT_EQ(driver_keys(), named({"0x1b", "'O'", "'P'", "0xff", "end"}));
}

TEST_F(KeyInput, AFileGivesItsCharactersThenTheEnd)
{
    open("zr-keys");
    FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("\x1bOPa", file);
    std::rewind(file);
    EXPECT_EQ(keys([file] { return FKgetinput(file); }), named({"0x1b", "'O'", "'P'", "'a'", "end"}));
    std::rewind(file);
    FKungetch("q", 1);
    EXPECT_EQ(keys([file] { return FKgetc(file); }), named({"'q'", "0x1b", "'O'", "'P'", "'a'", "end"}));
    std::fclose(file);
}

}  // namespace
