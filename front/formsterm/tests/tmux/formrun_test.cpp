// formrun in a real terminal (tmux), tried as a new user would: TERM as
// tmux sets it and the installation's termcap file. On the order form,
// typing and Tab go from field to field into the table field, a quantity
// that is no integer is refused with its message and the total is derived
// from quantity and price; Down past
// its last row, F2, and leaving the remark show the codes the display
// loop returns; an empty name refuses Tab. The menu key opens the menu,
// whose Switch shows the read-only customers form, browsed with h, j, k
// and l, typing showing the read-only error once; with key find on, a
// letter in the customer column is handed back. Each step's screen is a
// golden capture. The shell key does nothing unless the shell is allowed;
// allowed, it runs the user's shell and the form comes back as it was,
// and the editor key shows in the field what the user's editor wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

// The screen against the golden capture `name`.
void expect_golden(TmuxSession &session, const std::string &name)
{
    ::expect_golden(session.screen(), std::string(FORMRUN_GOLDEN_DIR) + "/formrun_" + name + ".txt");
}

// The bottom line of the screen.
std::string message_line(TmuxSession &session)
{
    const std::string screen = session.screen();
    std::istringstream lines(screen);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        last = line;
    return last;
}

// Waits until the cursor stands at (column, line), looking every 20 ms
// for up to 10 s; fails the test with where it stands otherwise.
bool cursor_at(TmuxSession &session, int column, int line)
{
    const std::string wanted = std::to_string(column) + "," + std::to_string(line) + "\n";
    std::string at;
    for (int look = 0; look < 500; ++look) {
        at = session.tmux({"display-message", "-p", "-t", "zr", "#{cursor_x},#{cursor_y}"});
        if (at == wanted)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the cursor stands at " << at << " not at " << wanted;
    return false;
}

const std::vector<std::string> kEnvironment{"ZR_INSTALLATION=" ZR_BUILD_ROOT};

// From the order form through the menu's Switch to the customers form.
void switch_to_customers(TmuxSession &session)
{
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    session.keys({"F1"});
    ASSERT_TRUE(session.waitFor("Switch  Quit"));
    session.text("s");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Form customers"));
}

TEST(Formrun, TheOrderFormReportsEachPassOnTheMessageLine)
{
    TmuxSession session({FORMRUN_PROGRAM}, kEnvironment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));

    session.text("abc");
    session.keys({"Tab"});
    session.text("12");
    session.keys({"Tab"});
    session.text("2.5");
    session.keys({"Tab"});
    ASSERT_TRUE(cursor_at(session, 3, 9));   // the table field's first cell
    expect_golden(session, "in_table");

    // Down through the four rows and past the last: the bottom code.
    session.keys({"Down", "Down", "Down", "Down"});
    ASSERT_TRUE(session.waitFor("Code -32, event -5"));
    EXPECT_TRUE(cursor_at(session, 3, 15));
    expect_golden(session, "bottom_code");

    // F2 is bound to an frs key: its activation code, a function key's event.
    session.keys({"F2"});
    ASSERT_TRUE(session.waitFor("Code 20, event -48"));

    // Across the row's three cells to the remark, which reports 5 when left.
    session.keys({"Tab", "Tab", "Tab"});
    ASSERT_TRUE(cursor_at(session, 13, 18));
    session.text("urgent");
    session.keys({"Tab"});
    ASSERT_TRUE(session.waitFor("Code 5, event -29"));
    EXPECT_TRUE(cursor_at(session, 13, 18));   // the next pass starts the field again
    expect_golden(session, "activation");

    session.keys({"F1"});
    ASSERT_TRUE(session.waitFor("Switch  Quit"));
    expect_golden(session, "menu");
    session.text("q");
    session.keys({"Enter"});
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
}

TEST(Formrun, AnEmptyNameIsRefused)
{
    TmuxSession session({FORMRUN_PROGRAM}, kEnvironment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    session.keys({"Tab"});
    ASSERT_TRUE(session.waitFor("Field 'Name:' (name): a value must be given."));
    expect_golden(session, "refused");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    EXPECT_TRUE(cursor_at(session, 13, 2));
}

TEST(Formrun, ATextThatIsNoIntegerIsRefusedAndTheCursorStays)
{
    TmuxSession session({FORMRUN_PROGRAM}, kEnvironment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    session.text("abc");
    session.keys({"Tab"});
    session.text("abc");
    session.keys({"Tab"});
    ASSERT_TRUE(session.waitFor("the value is not an integer"));
    expect_golden(session, "not_integer");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    EXPECT_TRUE(cursor_at(session, 13, 4));
}

TEST(Formrun, TheTotalIsDerivedWhenThePriceIsLeft)
{
    TmuxSession session({FORMRUN_PROGRAM}, kEnvironment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    session.text("abc");
    session.keys({"Tab"});
    session.text("3");
    session.keys({"Tab"});
    session.text("2.5");
    session.keys({"Tab"});
    ASSERT_TRUE(session.waitFor("7.50"));
    ASSERT_TRUE(cursor_at(session, 3, 9));
    expect_golden(session, "total");
}

TEST(Formrun, TheReadOnlyFormIsBrowsed)
{
    std::vector<std::string> environment = kEnvironment;
    environment.push_back("ZR_FRS_KEYFIND=off");
    TmuxSession session({FORMRUN_PROGRAM}, environment);
    ASSERT_TRUE(session.started());
    switch_to_customers(session);
    ASSERT_TRUE(cursor_at(session, 13, 2));
    expect_golden(session, "customers");

    // l and h move along the region; Tab to the table, j and k down and up
    // its rows, l along a cell.
    const struct {
        const char *key;
        int column;
        int line;
    } moves[] = {{"l", 14, 2}, {"h", 13, 2}, {"Tab", 3, 7}, {"j", 3, 9},
                 {"j", 3, 11}, {"l", 4, 11}, {"k", 3, 9}};
    for (const auto &move : moves) {
        session.keys({move.key});
        EXPECT_TRUE(cursor_at(session, move.column, move.line)) << move.key;
    }

    // Typing shows the read-only error; the next character does not until
    // the cursor has moved.
    session.text("x");
    ASSERT_TRUE(session.waitFor("This field may not be changed."));
    expect_golden(session, "read_only");
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Form customers"));
    session.text("y");
    session.text("l");
    ASSERT_TRUE(cursor_at(session, 4, 9));
    EXPECT_EQ(message_line(session), "Form customers");
    session.text("z");
    ASSERT_TRUE(session.waitFor("This field may not be changed."));
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("Form customers"));
}

TEST(Formrun, KeyFindHandsBackALetter)
{
    TmuxSession session({FORMRUN_PROGRAM}, kEnvironment);
    ASSERT_TRUE(session.started());
    switch_to_customers(session);
    session.keys({"Tab"});
    ASSERT_TRUE(cursor_at(session, 3, 7));
    session.text("E");
    ASSERT_TRUE(session.waitFor("Code -12, event 0"));
}

// The screen with the first `old` replaced by `now`.
std::string replaced(std::string screen, const std::string &old, const std::string &now)
{
    const std::size_t at = screen.find(old);
    return at == std::string::npos ? screen : screen.replace(at, old.size(), now);
}

// The shell bound to control-Y in the user's key-map file and the editor a
// script that adds " edited" to the line it finds; SHELL, PS1, EDITOR and
// TMPDIR reach the program through env, past what tmux sets in a pane.
TEST(Formrun, TheShellAndEditorKeysStepAsideAndComeBack)
{
    char pattern[] = "/tmp/zrformrun.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path directory = pattern;
    const std::filesystem::path temporary = directory / "tmp";
    std::filesystem::create_directory(temporary);
    const std::string keys = (directory / "keys.map").string();
    std::ofstream(keys) << "shell = controly\n";
    const std::string editor = (directory / "edit").string();
    std::ofstream(editor) << "#!/bin/sh\nfor f; do :; done\nprintf '%s edited\\n' \"$(cat \"$f\")\" > \"$f\"\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    auto command = [&](const char *argument) {
        return std::vector<std::string>{"/usr/bin/env",        "SHELL=/bin/sh",   "PS1=shell> ",
                                        "TAMRIS_KEYS=" + keys, "EDITOR=" + editor, "TMPDIR=" + temporary.string(),
                                        FORMRUN_PROGRAM,       argument};
    };
    {
        // Not allowed: the key is refused and typing goes on in the field.
        TmuxSession session(command(""), kEnvironment);
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
        session.keys({"C-y"});
        session.text("abc");
        ASSERT_TRUE(session.waitFor("Name:      abc"));
        EXPECT_EQ(session.screen().find("shell>"), std::string::npos);
    }
    TmuxSession session(command("shell"), kEnvironment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("F1 menu: Switch, Quit"));
    session.text("abc");
    ASSERT_TRUE(session.waitFor("Name:      abc"));
    const std::string before = session.screen();

    session.keys({"C-y"});
    ASSERT_TRUE(session.waitFor("shell>"));
    session.text("echo hi; exit");
    session.keys({"Enter"});
    // The field editor reads on once the screen is drawn again.
    session.text("d");
    ASSERT_TRUE(session.waitFor("Name:      abcd"));
    EXPECT_EQ(session.screen(), replaced(before, "Name:      abc", "Name:      abcd"));

    session.keys({"C-v"});
    ASSERT_TRUE(session.waitFor("Name:      abcd edited"));
    EXPECT_EQ(session.screen(), replaced(before, "Name:      abc", "Name:      abcd edited"));
    EXPECT_TRUE(std::filesystem::is_empty(temporary));

    session.keys({"F1"});
    ASSERT_TRUE(session.waitFor("Switch  Quit"));
    session.text("q");
    session.keys({"Enter"});
    const auto end = session.waitForEnd();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    std::filesystem::remove_all(directory);
}

}  // namespace
