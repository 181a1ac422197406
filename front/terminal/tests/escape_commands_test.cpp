// The escape commands to the emulator of a WS terminal: each command's
// bytes and whether it is flushed at once; nothing at all while the
// command mode is off; texts of any length go out whole; the report of a
// hot spot; and the view offsets told by a refresh that moves the view,
// and only then.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen_fixture.h"

namespace {

using screen_test::count_of;
using screen_test::ScreenTest;

// ESC ESC and a command.
std::string command(const std::string &rest) { return "\x1b\x1b" + rest; }
const std::string kEnd = "\x1b";

struct Command {
    const char *name;
    std::function<void()> send;
    std::string bytes;
    bool flushed;
};

const Command kCommands[] = {
    {"E", ZRTDenscrn, command("E") + kEnd, true},
    {"D", ZRTDdsscrn, command("D") + kEnd, true},
    {"Q", [] { ZRTDgvmode(3); }, command("Q3") + kEnd, true},
    {"X", [] { ZRTDxoff(40); }, command("X40") + kEnd, true},
    {"Y", [] { ZRTDyoff(-2); }, command("Y-2") + kEnd, true},
    {"S", [] { ZRTDnwscrn("orders", 1, 2, 3, 4, 5, 6); }, command("Sorders(1,2,3,4,5,6)") + kEnd, false},
    {"s", ZRTDedscrn, command("s") + kEnd, true},
    {"R", [] { ZRTDnwrsec(0x2F); }, command("R0x2f") + kEnd, false},
    {"r", ZRTDedrsec, command("r") + kEnd, true},
    {"T", [] { ZRTDnwtbl(5, 0x1A); }, command("T(5)0x1a") + kEnd, false},
    {"t", ZRTDedtbl, command("t") + kEnd, true},
    {"F", [] { ZRTDfield(1, 2, 3, 4, 5, 6, 7, 8); }, command("F(1,2,3,4,5,6,7,8)") + kEnd, false},
    {"B", [] { ZRTDfldtitle(3, 9, "Customer"); }, command("B(3,9,Customer)") + kEnd, false},
    {"P", ZRTDnwpdmenu, command("P"), false},
    {"item", [] { ZRTDpdmenuitem("quit", "leave"); }, "quit(leave) ", false},
    {"item alone", [] { ZRTDpdmenuitem("open", nullptr); }, "open() ", false},
    {"end of menu", ZRTDedpdmenu, kEnd, true},
    {"L", [] { ZRTDmnline(23, 0, "Save Quit"); }, command("L(23,0)Save Quit") + kEnd, true},
    {"M", ZRTDenmenus, command("M") + kEnd, true},
    {"m", ZRTDdsmenus, command("m") + kEnd, true},
    {"V", ZRTDentolmex, command("V") + kEnd, true},
    {"v", ZRTDdstolmex, command("v") + kEnd, true},
    {"f", ZRTDfalsestop, command("f") + kEnd, true},
    {"H", [] { ZRTDhotspot(1, 2, 3, 4, "OK", 7); }, command("H(1,2,3,4,OK,7)") + kEnd, true},
    {"K", ZRTDkillspots, command("K") + kEnd, true},
    {"a", [] { ZRTDgksGlimrKeySet("1", "2", "3", "4", "5", "6", "\x1bOP"); },
     command("a(`1`,`2`,`3`,`4`,`5`,`6`,`\x1bOP`)") + kEnd, true},
};

class EscapeCommands : public ScreenTest {
protected:
    // What `send` sent, and whether it flushed.
    std::pair<std::string, bool> sent_by(const std::function<void()> &send)
    {
        const int32_t before = flushes();
        const std::size_t mark = sent().size();
        send();
        const bool flushed = flushes() != before;
        TEflush();
        return {sent_since(mark), flushed};
    }
};

TEST_F(EscapeCommands, EachCommandHasItsBytesAndItsFlush)
{
    ASSERT_TRUE(open("zr-emulator", true));
    ASSERT_EQ(fenex_flag, 1);
    for (const Command &c : kCommands) {
        const auto [bytes, flushed] = sent_by(c.send);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(flushed, c.flushed) << c.name;
    }

    // A pull-down menu of two items.
    const auto [menu, flushed] = sent_by([] {
        ZRTDnwpdmenu();
        ZRTDpdmenuitem("open", "");
        ZRTDpdmenuitem("quit", "leave");
        ZRTDedpdmenu();
    });
    EXPECT_EQ(menu, command("P") + "open() quit(leave) " + kEnd);
    EXPECT_TRUE(flushed);

    // Texts of any length go out whole.
    const std::string text(300, 'i');
    EXPECT_EQ(sent_by([&] { ZRTDpdmenuitem(text.c_str(), text.c_str()); }).first, text + "(" + text + ") ");
    EXPECT_EQ(sent_by([&] { ZRTDnwscrn(text.c_str(), 0, 0, 0, 0, 0, 0); }).first,
              command("S" + text + "(0,0,0,0,0,0)") + kEnd);
}

TEST_F(EscapeCommands, NothingGoesOutWhileTheModeIsOff)
{
    ASSERT_TRUE(open("zr-xterm"));
    ASSERT_EQ(fenex_flag, 0);
    for (const Command &c : kCommands) {
        const auto [bytes, flushed] = sent_by(c.send);
        EXPECT_EQ(bytes, "") << c.name;
        EXPECT_FALSE(flushed) << c.name;
    }
}

TEST_F(EscapeCommands, AHotSpotsReport)
{
    struct Case {
        int32_t value;
        std::string report;
    };
    for (const Case &c : {Case{7, "\x1d\x1dH7\x1d"}, Case{-12, "\x1d\x1dH-12\x1d"},
                          Case{INT32_MIN, "\x1d\x1dH-2147483648\x1d"}}) {
        char buffer[TD_HOTSPOT_REPORT_SIZE];
        ZRTDhsHotspotString(c.value, buffer);
        EXPECT_EQ(std::string(buffer), c.report) << c.value;
    }
}

TEST_F(EscapeCommands, ARefreshThatMovesTheViewTellsTheEmulator)
{
    ASSERT_TRUE(open("zr-emulator", true));
    TDWINDOW *form = tall_form(60);
    ASSERT_NE(form, nullptr);
    TDrefresh(form);
    TEflush();
    fresh();
    TDmove(form, 45, 0);
    TDrefresh(form);
    std::string bytes = fresh();
    EXPECT_EQ(count_of(bytes, command("Y" + std::to_string(-ZRcurscr->begin_row)) + kEnd), 1u);
    EXPECT_EQ(count_of(bytes, command("X")), 0u);
    // Within the view: nothing to tell.
    TDmove(form, 45 - 5, 3);
    TDrefresh(form);
    EXPECT_EQ(count_of(fresh(), command("Y")), 0u);
    // A cursor beyond the right edge of a wide window moves the view sideways.
    TDWINDOW *wide = window(10, 160, 0, 0);
    ASSERT_NE(wide, nullptr);
    TDmove(wide, 2, 120);
    TDrefresh(wide);
    bytes = fresh();
    EXPECT_EQ(count_of(bytes, command("X" + std::to_string(-ZRcurscr->begin_column)) + kEnd), 1u);
    EXPECT_EQ(count_of(bytes, command("Y0") + kEnd), 1u);
}

}  // namespace
