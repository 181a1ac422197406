// vtdemo in a real terminal (tmux), tried as a new user would: the arrows
// move the editor's cursor over the form, Return opens the entry of a
// title at the cursor and the title typed shows there once Return ends
// it; Tab ends the program, which names the title and where it stands.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tmux_session.h"

namespace {

// The pane's cursor as "line,column".
std::string cursor(TmuxSession &session)
{
    std::string place = session.tmux({"display-message", "-p", "-t", "zr", "#{cursor_y},#{cursor_x}"});
    if (!place.empty() && place.back() == '\n')
        place.pop_back();
    return place;
}

// Waits up to 10 s for the cursor to stand at `place`.
bool cursor_at(TmuxSession &session, const std::string &place)
{
    for (int tries = 0; tries < 500; ++tries) {
        if (cursor(session) == place)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the cursor stands at " << cursor(session) << ", not " << place;
    return false;
}

// Line `number` of the screen.
std::string line(TmuxSession &session, int number)
{
    std::istringstream lines(session.screen());
    std::string text;
    for (int i = 0; i <= number && std::getline(lines, text); ++i) {
    }
    return text;
}

TEST(Vtdemo, TheArrowsMoveTheCursorAndATitleShowsWhereItWasTyped)
{
    TmuxSession session({VTDEMO_PROGRAM}, {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("A sketch of a form"));
    ASSERT_TRUE(cursor_at(session, "2,2"));
    session.keys({"Down", "Down", "Right", "Right", "Right", "Left"});
    ASSERT_TRUE(cursor_at(session, "4,4"));
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("[Overstrike]"));
    session.text("Order entry");
    session.keys({"Enter"});
    for (int tries = 0; tries < 500 && line(session, 4) != "    Order entry"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(line(session, 4), "    Order entry");
    EXPECT_EQ(line(session, 0), "  A sketch of a form");
    session.keys({"Up", "Tab"});
    const std::optional<TmuxSession::End> ended = session.waitForEnd();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, 0);
    // Printed on the terminal given back, scrolled up by the pane's end.
    const std::string printed = session.tmux({"capture-pane", "-p", "-S", "-24", "-t", "zr"});
    EXPECT_NE(printed.find("vtdemo: the title 'Order entry' stands at line 4, column 4"), std::string::npos)
        << printed;
}

}  // namespace
