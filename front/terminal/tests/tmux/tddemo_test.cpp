// Windows refreshed onto a real terminal, as a new user sees them: tmux's
// own terminal type and the installation's termcap file. tddemo shows a
// bold title, a table field's box whose lines meet in tees and crosses,
// reverse column titles and a message on the bottom line (never its last
// column); keys move the cursor down the 60-row window until the view
// scrolls, and the screen then holds the window's rows from the new view;
// "q" gives the shell's screen and the terminal's settings back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell_around.h"
#include "tmux_session.h"

namespace {

// A row of the table field's box: `left`, the line `fill` to each column
// separator, `middle` at them, `right` at the end, from column 2.
std::string grid_row(char left, char fill, char middle, char right)
{
    return "  " + std::string(1, left) + std::string(19, fill) + middle + std::string(19, fill) + middle +
           std::string(18, fill) + right;
}

const char kMessage[] = "Any key moves the cursor down five rows; q ends.";

TEST(TddemoUnderTmux, ShowsTheFormScrollsTheViewAndGivesTheScreenBack)
{
    const ShellAround shell(TDDEMO_PROGRAM);
    TmuxSession session(shell.command(), {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(kMessage));
    const std::vector<std::string> shown = lines_of(session.screen());
    ASSERT_EQ(shown.size(), 24u) << session.screen();
    EXPECT_EQ(shown[0], "  Orders of the week");
    EXPECT_EQ(shown[1], grid_row('l', 'q', 'w', 'k'));
    EXPECT_EQ(shown[2].substr(0, 13), "  x Customer ");
    EXPECT_EQ(shown[3], grid_row('t', 'q', 'n', 'u'));
    EXPECT_EQ(shown[4].substr(0, 9), "  x Adams");
    for (int row = 5; row <= 9; ++row)
        EXPECT_EQ(shown[static_cast<std::size_t>(row)].substr(22, 1), "x") << row;
    EXPECT_EQ(shown[10], grid_row('m', 'q', 'v', 'j'));
    EXPECT_EQ(shown[12], "  row 12 of the window");
    EXPECT_EQ(shown[23], kMessage);   // from column 0, nothing in the last column

    const std::vector<std::string> attributed = lines_of(session.screenWithAttributes());
    ASSERT_GE(attributed.size(), 3u);
    const auto before = [](const std::string &line, const std::string &sgr, const std::string &text) {
        const std::size_t at = line.find(text);
        return at != std::string::npos && line.rfind(sgr, at) != std::string::npos;
    };
    EXPECT_TRUE(before(attributed[0], "\x1b[1m", "Orders")) << attributed[0];
    EXPECT_TRUE(before(attributed[2], "\x1b[7m", "Customer")) << attributed[2];

    // Five rows a key: the fifth puts the cursor on row 25, two rows past the
    // first row hidden, and the view scrolls by those and half a screen more.
    for (int key = 0; key < 5; ++key)
        session.keys({"x"});
    ASSERT_TRUE(session.waitFor("row 37 of the window"));
    const std::vector<std::string> scrolled = lines_of(session.screen());
    ASSERT_EQ(scrolled.size(), 24u);
    for (int row = 0; row < 23; ++row) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "  row %02d of the window", row + 15);
        EXPECT_EQ(scrolled[static_cast<std::size_t>(row)], expected) << row;
    }
    EXPECT_EQ(scrolled[23], kMessage);
    EXPECT_EQ(session.tmux({"display-message", "-p", "-t", "zr", "#{cursor_y},#{cursor_x}"}), "10,0\n");

    session.keys({"q"});
    shell.expect_back(session);
}

}  // namespace
