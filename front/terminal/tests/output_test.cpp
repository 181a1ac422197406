// The output buffer: capability strings with their padding in tenths of a
// millisecond or in pad characters, the buffer written out before a string
// that would not fit its reserve and when it fills, strings sent through
// another routine or only costed, and the output prefix on every write.
#include <gtest/gtest.h>

#include <string>

#include "terminal_fixture.h"

namespace {

using terminal_test::TerminalTest;

std::string through_output;
int collect(int character)
{
    through_output += static_cast<char>(character);
    return character;
}

class Output : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        pending();
        ZRLINES = 24;
        ZRCOLS = 80;
        ZRCA = 0;
        ZRPF = 0;
        ZRPC = '@';
        ZRospeed = 10;
        plodflg = 0;
    }
};

struct Padding {
    const char *capability;
    int32_t lines;
    int32_t speed;
    int32_t pad_characters;   // pf
    std::string bytes;
};

TEST_F(Output, PadsAtTheLineSpeed)
{
    const Padding cases[] = {
        {"20*X", 3, 10, 0, "X" + std::string(60, '@')},
        {"20X", 3, 10, 0, "X" + std::string(20, '@')},
        {"2.5X", 1, 10, 0, "X" + std::string(3, '@')},    // 25 tenths, rounded
        {"3.55X", 1, 10, 0, "X" + std::string(4, '@')},   // a second decimal is skipped
        {"20*X", 3, 0, 0, "X"},                           // no speed, no padding
        {"20*X", 3, -1, 0, "X"},
        {"20X", 3, 0, 1, "X" + std::string(20, '@')},     // pad characters counted
        {"2*X", 3, 0, 1, "X" + std::string(6, '@')},
        {"*X", 3, 10, 0, "*X"},                           // no number: nothing to multiply
        {".X", 1, 10, 0, ".X"},
        {"X20", 3, 10, 0, "X20"},                         // padding only leads
    };
    for (const Padding &c : cases) {
        ZRospeed = c.speed;
        ZRPF = c.pad_characters;
        TDtputs(c.capability, c.lines, _TDputchar);
        EXPECT_EQ(pending(), c.bytes) << c.capability << " at speed " << c.speed;
    }
    TDtputs(nullptr, 1, _TDputchar);
    EXPECT_EQ(pending(), "");
}

TEST_F(Output, AStringStartsWithItsReserveFree)
{
    const std::size_t before = sent().size();
    const std::string filler(TD_OUTPUT_SIZE - 99, 'f');
    TDtputs(filler.c_str(), 0, _TDputchar);
    ASSERT_EQ(TDoutcount, 99);
    TDtputs("ab", 0, _TDputchar);
    EXPECT_EQ(sent_since(before), filler);
    EXPECT_EQ(pending(), "ab");

    const std::string fits(TD_OUTPUT_SIZE - 100, 'g');
    TDtputs(fits.c_str(), 0, _TDputchar);
    TDtputs("cd", 0, _TDputchar);
    EXPECT_EQ(sent_since(before), filler);
    EXPECT_EQ(pending(), fits + "cd");
}

TEST_F(Output, AFullBufferIsWrittenWhenItsLastByteIsFilled)
{
    const std::size_t before = sent().size();
    for (int i = 0; i < TD_OUTPUT_SIZE - 1; ++i)
        TDplodput('a' + i % 26);
    TEflush();
    EXPECT_EQ(sent_since(before), "");
    TDplodput('!');
    TEflush();
    const std::string written = sent_since(before);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(TD_OUTPUT_SIZE));
    EXPECT_EQ(written.back(), '!');
    EXPECT_EQ(TDoutcount, TD_OUTPUT_SIZE);
    EXPECT_EQ(pending(), "");
}

TEST_F(Output, OtherRoutinesGetEachByteAndCountingOnlyCounts)
{
    ZRPF = 1;
    through_output.clear();
    TDtputs("2ab", 1, collect);
    EXPECT_EQ(through_output, "ab@@");
    EXPECT_EQ(pending(), "");

    plodflg = 1;
    plodcnt = 10;
    TDtputs("2ab", 1, TDplodput);
    TDplodput('c');
    EXPECT_EQ(plodcnt, 6);   // the padding number's byte counts too
    EXPECT_EQ(pending(), "");
    plodflg = 0;
}

TEST_F(Output, EveryWriteGoesThroughTheOutputPrefix)
{
    char prefix[] = "\x1b";
    ZZB = prefix;
    ZZC = 128;
    ZRpda = ZRpfonts = ZRpcolor = 0;
    const std::size_t before = sent().size();
    TDtputs("a\xc1", 0, _TDputchar);
    // A batch writes out what waited first; the move itself sends nothing.
    TDrstcur(0, 0, 0, 0);
    EXPECT_EQ(sent_since(before), "a\x1b" "A");
    ZZB = nullptr;
    ZZC = -1;
}

}  // namespace
