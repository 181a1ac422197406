// Forms key reading: the test harness's skipped stretches and its question
// 0x1C, answered with 0x1D on the test output, only in test mode; a file
// read as keys; the characters recorded on a terminal without function
// keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fe_screen.h"
#include "fe_workstation.h"
#include "key_fixture.h"
#include "catalog/tests/support/session_for_test.h"

namespace {

using key_test::KeyTest;
using key_test::named;

// Types bytes at a terminal and checks which keys the reading functions hand back, and which bytes
// they write elsewhere. The test mode, the test output and the recovery file are globals of the
// forms system, so each test sets them before it reads and they are reset afterwards, in the test
// or in TearDown.
class KeyReading : public KeyTest {
protected:
    void TearDown() override
    {
        ZRUIsetTestModeForTest(0);
        // Still open only when a failed assertion left a test early; the loop closes its own file
        // and clears the pointer.
        if (ZRFTcommfile != nullptr)
            std::fclose(ZRFTcommfile);
        ZRFTcommfile = nullptr;
        KeyTest::TearDown();
    }

    // What the test output holds.
    static std::string test_output()
    {
        // The same stream was just written to, and C requires a flush or a repositioning before it
        // may be read. At most 64 bytes are looked at.
        std::fflush(ZRFTcommfile);
        std::rewind(ZRFTcommfile);
        char read[64] = {};
        const std::size_t count = std::fread(read, 1, sizeof read, ZRFTcommfile);
        return std::string(read, count);
    }
};

TEST_F(KeyReading, TestModeSkipsStretchesAndAnswersTheHarness)
{
    struct Case {
        const char *terminal;
        bool test_mode;
        std::string typed;
        std::vector<std::string> keys;
        std::string answered;
    };
    // A stretch runs from 0x11 to 0x13. The literals are split because a hex escape takes every
    // hex digit after it: "\x11c" would be one character. Skipping covers function keys, so PF1
    // inside a stretch vanishes and PF2 after it is read. Outside test mode all these bytes arrive
    // as keys.
    const Case cases[] = {
        {"zr-keys", true, "\x11" "comment\x13" "x", named({"'x'", "end"}), ""},
        {"zr-nocm", true, "\x11" "comment\x13" "x", named({"'x'", "end"}), ""},
        {"zr-keys", true, "\x11" "one\x13\x11" "two\x13" "y", named({"'y'", "end"}), ""},
        {"zr-keys", true, "\x11\x1b" "OP\x13" "\x1bOQ", named({"PF2", "end"}), ""},
        {"zr-keys", true, "a\x1c" "b\x1c", named({"'a'", "'b'", "end"}), "\x1d\x1d"},
        {"zr-nocm", true, "a\x1c" "b\x1c", named({"'a'", "'b'", "end"}), "\x1d\x1d"},
        {"zr-keys", false, "\x11" "c\x13\x1c", named({"0x11", "'c'", "0x13", "0x1c", "end"}), ""},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        // A new file for each case, so that the answers of one case are not counted in the next.
        ZRFTcommfile = std::tmpfile();
        ASSERT_NE(ZRFTcommfile, nullptr);
        ZRUIsetTestModeForTest(c.test_mode ? 1 : 0);
        type(c.typed);
        EXPECT_EQ(keys(FTgetch), c.keys) << c.terminal << " " << c.typed;
        EXPECT_EQ(test_output(), c.answered) << c.terminal;
        std::fclose(ZRFTcommfile);
        ZRFTcommfile = nullptr;
        TDendwin();
    }
}

TEST_F(KeyReading, WithoutATestOutputTheQuestionIsAKey)
{
    open("zr-keys");
    // Test mode alone is not enough: ZRFTcommfile is null here, so there is nowhere to answer and
    // 0x1C is handed on.
    ZRUIsetTestModeForTest(1);
    type("\x1c");
    EXPECT_EQ(keys(FTgetch), named({"0x1c", "end"}));
}

TEST_F(KeyReading, TheStripsReadUpToControlS)
{
    open("zr-keys");
    // The first strip drops "skipped" with its 0x13 and returns "a". The second meets 0x13 at
    // once, and the stretch that follows directly is dropped as well, so it returns "b".
    type("skipped\x13" "a" "\x13\x11" "more\x13" "b");
    EXPECT_EQ(keys([] { return FTwstrip(ZRstdmsg); }, 1), named({"'a'"}));
    EXPECT_EQ(keys(FTfstrip, 1), named({"'b'"}));
    EXPECT_EQ(ZRQWiqIsQws(), 0);
    type("c");
    EXPECT_EQ(keys([] { return FTTDgetch(ZRstdmsg); }), named({"'c'", "end"}));
}

TEST_F(KeyReading, AFileIsReadAsKeysAndRecorded)
{
    open("zr-keys");
    FILE *recovery = std::tmpfile();
    FILE *keys_file = std::tmpfile();
    ASSERT_NE(recovery, nullptr);
    ASSERT_NE(keys_file, nullptr);
    std::fputs("ab\t", keys_file);
    // Writing left the position at the end; without this the first read would find no keys.
    std::rewind(keys_file);
    fdrcvfile = recovery;
    fdrecover = 1;
    EXPECT_EQ(keys([keys_file] { return FTgetc(keys_file); }), named({"'a'", "'b'", "0x09", "end"}));
    // The terminal through the input function: its bytes are recorded once.
    type("\x1bOPc");
    EXPECT_EQ(keys([] { return FTgetc(stdin); }), named({"PF1", "'c'", "end"}));
    // Recording stops before the file is read back and closed, so that no later key is written to
    // it.
    fdrecover = 0;
    fdrcvfile = nullptr;
    std::rewind(recovery);
    char read[32] = {};
    const std::size_t count = std::fread(read, 1, sizeof read, recovery);
    // PF1 is recorded as the three bytes the terminal sent, not as its key code, and the end of
    // the input leaves no byte.
    EXPECT_EQ(std::string(read, count), "ab\t\x1bOPc");
    std::fclose(recovery);
    std::fclose(keys_file);
}

}  // namespace
