// Cursor motion as a terminal sees it: on the project's xterm and vt100
// entries every move of a table costs no more than the cm string for it
// and lands, in an independent emulator, where it was meant to; without
// cm the cursor goes home or back by backspaces; attributes that are not
// safe to move with are switched off first; during a refresh a move right
// re-sends the characters the terminal shows there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_oracle.h"
#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::TerminalTest;

class Motion : public TerminalTest {
protected:
    // The bytes of an immediate move.
    std::string move(int32_t from_row, int32_t from_column, int32_t to_row, int32_t to_column)
    {
        const std::size_t mark = sent().size();
        TDrstcur(from_row, from_column, to_row, to_column);
        return sent_since(mark);
    }
};

struct Move {
    int32_t from_row, from_column, to_row, to_column;
};

constexpr Move kMoves[] = {
    {0, 0, 23, 79},  {23, 79, 0, 0},   {10, 40, 10, 41}, {10, 40, 11, 40}, {10, 40, 9, 40},
    {10, 40, 10, 39}, {10, 5, 10, 0},  {3, 3, 0, 0},     {0, 70, 1, 0},    {20, 0, 23, 0},
    {5, 10, 5, 4},   {5, 10, 5, 7},    {12, 0, 12, 79},  {12, 79, 13, 0},  {0, 0, 0, 0},
    {7, 7, 9, 9},    {9, 9, 7, 7},     {23, 0, 0, 79},   {1, 1, 2, 2},     {15, 60, 15, 70},
};

TEST_F(Motion, NeverCostsMoreThanCursorAddressingAndLandsOnTheTarget)
{
    for (const char *type : {"zr-xterm", "zr-vt100"}) {
        ASSERT_TRUE(set_up(type, false)) << type;
        ASSERT_EQ(ZRCA, 1);
        for (const Move &m : kMoves) {
            const std::string where = std::string(type) + " from " + std::to_string(m.from_row) + "," +
                                      std::to_string(m.from_column) + " to " + std::to_string(m.to_row) +
                                      "," + std::to_string(m.to_column);
            ScreenOracle oracle(24, 80);
            oracle.feed(TDtgoto(ZRCM, m.from_column, m.from_row));
            ASSERT_EQ(oracle.cursor(), (ScreenOracle::Position{m.from_row, m.from_column})) << where;
            const std::string absolute = TDtgoto(ZRCM, m.to_column, m.to_row);
            const std::string bytes = move(m.from_row, m.from_column, m.to_row, m.to_column);
            EXPECT_LE(bytes.size(), absolute.size()) << where;
            oracle.feed(bytes);
            EXPECT_EQ(oracle.cursor(), (ScreenOracle::Position{m.to_row, m.to_column})) << where;
        }
        TDendwin();
    }
}

TEST_F(Motion, WithoutCursorAddressingGoesHomeOrBackspaces)
{
    ASSERT_TRUE(set_up("zr-nocm"));
    ASSERT_EQ(ZRCA, 0);
    const std::string home = esc("[H");
    const std::string right = esc("[C");
    // Six backspaces would pass the column: home and four moves right.
    EXPECT_EQ(move(0, 10, 0, 4), home + right + right + right + right);
    EXPECT_EQ(move(0, 10, 0, 7), "\b\b\b");
    EXPECT_EQ(move(5, 0, 2, 0), home + "\n\n");
    EXPECT_EQ(move(2, 0, 4, 3), "\n\n" + right + right + right);
}

TEST_F(Motion, AttributesNotSafeToMoveWithAreSwitchedOffFirst)
{
    ASSERT_TRUE(set_up("zr-xterm", false));
    const std::string to_5_10 = esc("[6;11H");
    ZRpda = TD_ATTR_REVERSE;
    EXPECT_EQ(move(0, 0, 5, 10), to_5_10);   // ms: moving in reverse is safe
    EXPECT_EQ(ZRpda, TD_ATTR_REVERSE);
    ZRMS = 0;
    EXPECT_EQ(move(0, 0, 5, 10), esc("[0m") + to_5_10);
    EXPECT_EQ(ZRpda, 0);
    ZRpfonts = TD_ATTR_LINE_DRAWING;
    EXPECT_EQ(move(0, 0, 5, 10), "\x0f" + to_5_10);
    EXPECT_EQ(ZRpfonts, 0);
}

TEST_F(Motion, OnTerminalsThatKeepAttributesTheNextCellDecides)
{
    ASSERT_TRUE(set_up("zr-emulator"));
    ASSERT_NE(ZRcurscr, nullptr);
    const std::string to_5_10 = esc("[6;11H");
    ZRcurscr->attributes[3][10] = TD_ATTR_REVERSE;
    ZRTDptr_prev = &ZRcurscr->attributes[3][9];
    ZRpda = TD_ATTR_REVERSE;
    EXPECT_EQ(move(0, 0, 5, 10), to_5_10);   // the reverse goes on by itself
    ZRcurscr->attributes[3][10] = TD_ATTR_BOLD;
    EXPECT_EQ(move(0, 0, 5, 10), esc("[0m") + to_5_10);
    ZRTDptr_prev = &ZRcurscr->attributes[3][79];   // the row's last cell: nothing after it
    ZRpda = TD_ATTR_REVERSE;
    EXPECT_EQ(move(0, 0, 5, 10), esc("[0m") + to_5_10);
    ZRTDptr_prev = nullptr;
}

TEST_F(Motion, DuringARefreshAMoveRightResendsTheCharactersTheTerminalShows)
{
    struct Terminal {
        const char *type;
        bool fixture;
    };
    for (const Terminal &terminal : {Terminal{"zr-xterm", false}, Terminal{"zr-emulator", true}}) {
        const char *type = terminal.type;
        ASSERT_TRUE(set_up(type, terminal.fixture)) << type;
        TDWINDOW *window = TDnewwin(5, 20, 2, 0);
        ASSERT_NE(window, nullptr);
        // The terminal shows what the screen image holds, here also where
        // the window being sent holds something else.
        TDmvstrwadd(window, 0, 0, const_cast<char *>("abcdefgh"));
        std::memcpy(ZRcurscr->text[2], "abcDEfgh", 8);
        ZR_win = ZR_pwin = window;
        const std::string bytes = move(2, 3, 2, 5);
        // A terminal that keeps attributes per cell is addressed instead.
        EXPECT_EQ(bytes, XS != 0 ? esc("[3;6H") : "DE") << type;
        ZR_win = ZR_pwin = nullptr;
        TDdelwin(window);
        TDendwin();
    }
}

}  // namespace
