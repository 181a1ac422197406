// The line-drawing table and the prefix of 8-bit characters: codes turned
// into the terminal's line-drawing characters between ls and le, or into
// printable ones; the table filled from an entry or, when it lacks any of
// its strings, from the defaults; text with codes written into a window;
// output and input through the prefix, and control characters shown.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fe_termcap.h"
#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::TerminalTest;

std::string drawn(const std::string &text, int32_t length = 100)
{
    char out[512];
    const int32_t count = ITlndraw(text.c_str(), out, length);
    EXPECT_EQ(std::string(out).size(), static_cast<std::size_t>(count));
    return std::string(out, static_cast<std::size_t>(count));
}

std::string printed(const std::string &text, int32_t length = 100)
{
    char out[512];
    return std::string(out, static_cast<std::size_t>(ITlnprint(text.c_str(), out, length)));
}

// The codes of the entries qa .. qk.
const std::string kCodes = "\x0e\x0f\x10\x11\x12\x13\x14\x16\x17\x18\x19";

class LineDrawing : public TerminalTest {
protected:
    void TearDown() override
    {
        drawn("x");   // leaves the line-drawing set
        itprset();
        itlsetdef();
        TerminalTest::TearDown();
    }
};

TEST_F(LineDrawing, TerminalStringsComeFromTheEntryBetweenLsAndLe)
{
    use_project("zr-xterm");
    EXPECT_EQ(std::string(ITldopen()), esc(")0"));
    EXPECT_EQ(std::string(ITldclose()), "\x0f");
    EXPECT_EQ(drawn("a\x13\x13" "b"), "a\x0eqq\x0f" "b");
    EXPECT_EQ(drawn(kCodes), "\x0ejklmnqtuvwx");   // qa .. qk
    EXPECT_EQ(drawn("\x15"), "\x0f\x15");   // 21 is no line-drawing code
    // A drawing split between calls stays inside the set.
    EXPECT_EQ(drawn("\x13"), "\x0eq");
    EXPECT_EQ(drawn("\x18"), "w");
    EXPECT_EQ(drawn("c\x13", 1), "\x0f" "c");
}

TEST_F(LineDrawing, AnEntryLackingAStringGetsEveryDefault)
{
    use("zr-colours");   // has ld, le, ls and qa .. qj, but no qk
    EXPECT_EQ(std::string(ITldopen()), "");
    const std::array<const char *, IT_ENTRIES> defaults = {"", "", "", "+", "+", "+", "+",
                                                           "+", "-", "+", "+", "+", "+", "|"};
    for (std::size_t i = 0; i < IT_ENTRIES; ++i) {
        EXPECT_STREQ(drchtbl[i].terminal, defaults[i]) << i;
        EXPECT_EQ(drchtbl[i].terminal_length, static_cast<int32_t>(std::string(defaults[i]).size())) << i;
    }
    use("no-such-terminal");
    ITldopen();
    EXPECT_STREQ(drchtbl[IT_QK].terminal, "|");
}

TEST_F(LineDrawing, PrintedCodesArePlainCharacters)
{
    itprset();
    EXPECT_EQ(printed("\x19"), "|");
    EXPECT_EQ(printed("a" + kCodes + "\x15" "\x0c" "z"), "a+++++-++++|\x15\x0cz");
    EXPECT_EQ(printed("\x19\x19\x19", 2), "||");
    ITsetvl("!");
    EXPECT_EQ(printed("\x19\x13"), "!-");
}

TEST_F(LineDrawing, TextWithCodesGoesIntoAWindowAtItsCursor)
{
    use_project("zr-xterm");
    ITldopen();
    ZRLINES = 24;
    ZRCOLS = 80;
    TDWINDOW *window = TDnewwin(3, 12, 0, 0);
    ASSERT_NE(window, nullptr);
    for (int32_t row = 0; row < window->lines; ++row)
        window->first_changed[row] = window->last_changed[row] = -1;
    TDmove(window, 1, 2);
    char text[] = "a\x10\x13\x0f";
    EXPECT_EQ(ITlinewindow(window, text), 0);
    EXPECT_EQ(std::string(text), "alqk");
    EXPECT_EQ(std::string(window->text[1], 12), "  alqk      ");
    const unsigned char attributes[] = {0, TD_ATTR_LINE_DRAWING, TD_ATTR_LINE_DRAWING, TD_ATTR_LINE_DRAWING};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(window->attributes[1][2 + i], attributes[i]) << i;
    EXPECT_EQ(window->first_changed[1], 2);
    EXPECT_EQ(window->last_changed[1], 5);
    EXPECT_EQ(window->cursor_column, 2);   // not moved

    // A tab adds blanks to the next multiple of 8 and moves the cursor;
    // a newline clears the rest of the row and goes back to its start; a
    // form feed is a blank; the row's end ends the writing.
    char more[] = "b\tc\nd\x0c" "efghijklmnop";
    EXPECT_EQ(ITlinewindow(window, more), 0);
    EXPECT_EQ(std::string(window->text[1], 12), "d efghijklmn");
    EXPECT_EQ(window->cursor_column, 8);
    for (int32_t column = 0; column < 12; ++column)
        EXPECT_EQ(window->attributes[1][column] & TD_ATTR_LINE_DRAWING, 0) << column;

    TDmove(window, 0, 0);
    window->cursor_column = 12;
    char outside[] = "x";
    EXPECT_EQ(ITlinewindow(window, outside), 1);
    TDdelwin(window);
}

TEST_F(LineDrawing, EightBitCharactersPassThroughThePrefix)
{
    use("zr-emulator");
    ASSERT_EQ(TDtgetent(nullptr, "zr-emulator", nullptr), 1);
    EXPECT_EQ(ITgetent(), 128);
    ASSERT_STREQ(ZZA, "\x1b");
    ASSERT_STREQ(ZZB, "\x1b");

    char out[64];
    EXPECT_EQ(ITxout("\xc1", out, 1), 2);
    EXPECT_EQ(std::string(out), "\x1b" "A");
    EXPECT_EQ(ITxout("a\xc1" "b\x80", out, 4), 6);
    EXPECT_EQ(std::string(out, 6), std::string("a\x1b" "Ab\x1b\0", 6));

    const struct {
        const char *input;
        std::string output;
    } inputs[] = {
        {"\x1b" "A", "\xc1"}, {"\x1b\x1b", "\x9b"}, {"x\x1b", "x\x1b"}, {"ab", "ab"},
    };
    for (const auto &c : inputs) {
        char *end = ITxin(c.input, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(end - out)), c.output) << c.input;
        EXPECT_EQ(*end, '\0');
    }
    char two[] = "\x1b[";
    ZZA = two;
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(ITxin("\x1b[A\x1bX", out) - out)), "\xc1\x1bX");

    const struct {
        int32_t character;
        std::string shown;
    } shown[] = {{0xC1, "\x1b" "A"}, {0x01, "^A"}, {0x7F, "^?"}, {'a', "a"}};
    for (const auto &c : shown)
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(ITout(c.character, out) - out)), c.shown);
    ZZB = nullptr;
    EXPECT_EQ(std::string(ITout(0xC1, out) - 1, 1), "\xc1");
    EXPECT_EQ(ITxout("\xc1", out, 1), 1);
    ZZA = nullptr;
    ZZC = -1;
}

TEST_F(LineDrawing, ThePrefixIsReadOncePerProcess)
{
    use("zr-emulator");
    EXPECT_EQ(ITinit(), 0);
    EXPECT_EQ(ZZC, 128);
    ZZC = -1;
    use_project("zr-xterm");
    EXPECT_EQ(ITinit(), 0);
    EXPECT_EQ(ZZC, -1);
    ZZA = ZZB = nullptr;
}

}  // namespace
