// Switching the terminal's display attributes: only changes are sent; video
// combinations end with ea before the next; the line-drawing set goes on
// and off with ls and le, or is selected per character (xd); colours,
// ended with the attributes on xc terminals; TDclrattr ends everything.
#include <gtest/gtest.h>

#include <string>

#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::TerminalTest;

class DisplayAttributes : public TerminalTest {
protected:
    // What TDdaout sends from the state in force.
    std::string switched(int32_t font, int32_t video, int32_t colour)
    {
        pending();
        TDdaout(font, video, colour);
        return pending();
    }
};

struct Switch {
    int32_t font, video, colour;
    std::string bytes;
};

TEST_F(DisplayAttributes, SendsOnlyWhatChanges)
{
    ASSERT_TRUE(set_up("zr-xterm", false));
    const std::string off = esc("[0m");
    const Switch steps[] = {
        {0, TD_ATTR_REVERSE, 0, esc("[7m")},
        {0, TD_ATTR_REVERSE, 0, ""},
        {0, TD_ATTR_BOLD, 0, off + esc("[1m")},
        {0, TD_ATTR_BOLD | TD_ATTR_UNDERLINE, 0, off + esc("[1;4m")},
        {TD_ATTR_LINE_DRAWING, TD_ATTR_BOLD | TD_ATTR_UNDERLINE, 0, "\x0e"},
        {TD_ATTR_LINE_DRAWING, 0, 0, off},
        {0, 0, 0x20, "\x0f"},   // no ya: no colours
        {0, TD_ATTR_VIDEO, 0, esc("[1;4;5;7m")},
        {0, 0, 0, off},
    };
    for (const Switch &s : steps)
        EXPECT_EQ(switched(s.font, s.video, s.colour), s.bytes)
            << s.font << " " << s.video << " " << s.colour;
}

TEST_F(DisplayAttributes, PerCharacterLineDrawingAndColoursThatEndWithTheAttributes)
{
    ASSERT_TRUE(set_up("zr-colours"));
    const Switch steps[] = {
        {TD_ATTR_LINE_DRAWING, 0, 0, esc("(0")},
        {TD_ATTR_LINE_DRAWING, 0, 0, esc("(0")},   // each character selects it again
        {0, 0, 0, ""},                             // and nothing ends it
        {0, 0, 0x10, esc("[31m")},
        {0, TD_ATTR_REVERSE, 0x10, esc("[7m")},
        {0, TD_ATTR_BOLD, 0x10, esc("[0m") + esc("[39m") + esc("[1m") + esc("[31m")},
        {0, TD_ATTR_BOLD, 0x20, esc("[32m")},
    };
    for (const Switch &s : steps)
        EXPECT_EQ(switched(s.font, s.video, s.colour), s.bytes)
            << s.font << " " << s.video << " " << s.colour;
}

TEST_F(DisplayAttributes, VideoCombinationsAndColoursHaveAStringEach)
{
    ASSERT_TRUE(set_up("zr-xterm", false));
    const char *combinations[] = {"",        "[1m",     "[4m",     "[1;4m",   "[5m",   "[1;5m",
                                  "[4;5m",   "[1;4;5m", "[7m",     "[1;7m",   "[4;7m", "[1;4;7m",
                                  "[5;7m",   "[1;5;7m", "[4;5;7m", "[1;4;5;7m"};
    for (int32_t video = 0; video < 16; ++video) {
        pending();
        TDdaput(video);
        EXPECT_EQ(pending(), video == 0 ? "" : esc(combinations[video])) << video;
    }
    TDdaput(16);
    EXPECT_EQ(pending(), "");
    TDendwin();

    ASSERT_TRUE(set_up("zr-colours"));
    const struct {
        int32_t colour;
        std::string bytes;
    } colours[] = {{0x10, esc("[31m")}, {0x20, esc("[32m")}, {0x30, ""}, {0, esc("[39m")}, {0x15, esc("[39m")}};
    for (const auto &c : colours) {
        pending();
        TDputcolor(c.colour);
        EXPECT_EQ(pending(), c.bytes) << c.colour;
    }
}

TEST_F(DisplayAttributes, ClearingEndsEverythingAtOnce)
{
    ASSERT_TRUE(set_up("zr-colours"));
    ZRpda = TD_ATTR_REVERSE;
    ZRpfonts = TD_ATTR_LINE_DRAWING;
    ZRpcolor = 0x10;
    const std::size_t mark = sent().size();
    TDclrattr();
    EXPECT_EQ(sent_since(mark), esc("[0m") + esc("(B") + esc("[39m"));
    EXPECT_EQ(ZRpda, 0);
    EXPECT_EQ(ZRpfonts, 0);
    EXPECT_EQ(ZRpcolor, 0);
}

}  // namespace
