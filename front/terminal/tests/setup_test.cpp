// Terminal set-up and close: the type from TERM_TAMRIS or TERM, the errors
// of no type, an unknown or over-long type and a terminal too small; the
// capabilities and keys filled in; the column modes of two-width terminals;
// a cm that cannot be expanded; standout as underline; the start and end
// strings as an independent emulator shows them; suspend and resume; the
// escape-command mode of WS terminals; the size from the entry alone.
#include <gtest/gtest.h>

#include <portlayer/me.h>

#include <cstdio>
#include <string>

#include "fresh_process.h"
#include "screen_oracle.h"
#include "terminal_fixture.h"

namespace {

using terminal_test::esc;
using terminal_test::ScopedVariable;
using terminal_test::TerminalTest;

// reported() searches everything collected in errors_shown, so a test that runs several cases
// clears the list before each one; otherwise a message from an earlier case would satisfy a later
// check.
class Setup : public TerminalTest {
protected:
    // True when a report of message `code` ("E_TD001C") was shown.
    static bool reported(const std::string &code)
    {
        for (const std::string &text : errors_shown)
            if (text.find(code) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(Setup, TheTypeComesFromTamrisTermElseTerm)
{
    // TERM stays set for the whole test. With an empty project value the type falls back to it,
    // and afterwards a non-empty project value wins over it.
    const ScopedVariable term("TERM", "zr-vt100");
    use_project("");
    ASSERT_EQ(TDinitscr(), 0);
    EXPECT_STREQ(ZRttytype, "zr-vt100");
    TDendwin();
    use_project("zr-xterm");
    ASSERT_EQ(TDinitscr(), 0);
    EXPECT_STREQ(ZRttytype, "zr-xterm");
    EXPECT_TRUE(errors_shown.empty());
}

TEST_F(Setup, WithoutATypeNothingOpens)
{
    // The cast gives both list elements the type const char *; a bare nullptr beside "" would
    // leave the loop's list without a common type. Unset and empty must behave alike.
    for (const char *value : {static_cast<const char *>(nullptr), ""}) {
        const ScopedVariable term("TERM", value);
        use_project(value);
        errors_shown.clear();
        EXPECT_EQ(TDinitscr(), 1);
        EXPECT_TRUE(reported("E_TD001C"));
        EXPECT_EQ(TDisopen, 0);
    }
}

TEST_F(Setup, AnUnknownOrOverlongTypeIsReported)
{
    // The lengths 16, 80, 500 and 88 label the failures. The last is a known name with 80 blanks
    // after it (8 + 80), which must be refused and not trimmed to a match.
    for (const std::string &type : {std::string("no-such-terminal"), std::string(80, 'x'),
                                    std::string(500, 'v'), "zr-xterm" + std::string(80, ' ')}) {
        use_project(type.c_str());
        errors_shown.clear();
        EXPECT_EQ(TDinitscr(), 1) << type.size();
        EXPECT_TRUE(reported("E_TD001D")) << type.size();
        EXPECT_EQ(TDisopen, 0);
    }
}

TEST_F(Setup, ATerminalTooSmallIsClosedAgain)
{
    use("zr-nolines");
    EXPECT_EQ(TDinitscr(), 1);
    // The failed set-up leaves -1 behind in ZRLINES. The second half of the test shows that this
    // value does not carry over: the next terminal gets 24 lines.
    EXPECT_EQ(ZRLINES, -1);
    EXPECT_TRUE(reported("E_TD0022"));
    EXPECT_EQ(TDisopen, 0);
    EXPECT_EQ(TEclose(), TE_NOT_OPEN);   // closed already
    // The next set-up takes its size from its own entry.
    use_project("zr-vt100");
    EXPECT_EQ(TDinitscr(), 0);
    EXPECT_EQ(ZRLINES, 24);
}

TEST_F(Setup, WithoutMemoryForTheScreenTheTerminalIsClosedAgain)
{
    bool screen = false;
    bool message_line = false;
    // Each round makes a different memory request fail, the first, then the second and so on,
    // until both messages have been seen. Twelve rounds bound the search, so the test does not
    // depend on which request belongs to which buffer.
    for (int32_t failing = 1; failing <= 12 && !(screen && message_line); ++failing) {
        use_project("zr-xterm");
        errors_shown.clear();
        MEfailRequestForTest(failing);
        const int32_t result = TDinitscr();
        // Disarmed before anything else runs, so that a failure still pending cannot hit the
        // TDendwin below or the next round.
        MEfailRequestForTest(0);
        // The set-up can succeed although a failure was armed. It is then open and must be closed,
        // or the next round would not start from a closed terminal.
        if (result == 0) {
            TDendwin();
            continue;
        }
        EXPECT_EQ(TDisopen, 0) << failing;
        screen = screen || reported("E_TD001F");
        message_line = message_line || reported("E_TD0020");
    }
    EXPECT_TRUE(screen);
    EXPECT_TRUE(message_line);
}

TEST_F(Setup, FillsTheCapabilitiesAndKeys)
{
    ASSERT_TRUE(set_up("zr-xterm", false));
    EXPECT_EQ(ZRAM, 1);
    EXPECT_EQ(ZRTDWX, 1);
    EXPECT_EQ(ZRPF, 0);
    EXPECT_EQ(std::string(ZRCM), esc("[%i%d;%dH"));
    EXPECT_EQ(ZRCA, 1);
    EXPECT_EQ(std::string(ZRQK), "x");
    EXPECT_EQ(ZRBC, nullptr);
    EXPECT_EQ(std::string(KEYSEQ[0]), esc("OA"));
    EXPECT_EQ(std::string(KEYSEQ[4]), esc("OP"));
    EXPECT_EQ(std::string(KEYSEQ[15]), esc("[24~"));
    // Entries 0 to 3 come before the function keys, and the twelve function keys take 4 to 15, so
    // 16 is the first unused entry. MAXFKEYS counts both: 12 + 4 = 16 here, and 0 + 4 = 4 for the
    // terminal without function keys below.
    EXPECT_EQ(KEYSEQ[16], KEYNULLDEF);
    // The entry just past the TD_STRING_COUNT strings is the first key's, so strings and keys
    // share one table and its order matters.
    EXPECT_EQ(*sstrs[TD_STRING_COUNT], ZRKU);
    EXPECT_EQ(in_func, FKgetinput);
    EXPECT_EQ(MENUCHAR, 261);
    EXPECT_EQ(FKEYS, 12);
    EXPECT_EQ(MAXFKEYS, 16);
    EXPECT_EQ(ZRospeed, 0);
    EXPECT_EQ(TDisopen, 1);
    EXPECT_EQ(ZR_pfast, 1);
    EXPECT_EQ(ZRNONL, 1);
    EXPECT_EQ(ZRTDAllocSize, 80);
    ASSERT_NE(ZRcurscr, nullptr);
    EXPECT_EQ(ZRcurscr->columns, 80);
    EXPECT_EQ(ZRcurscr->lines, 24);
    ASSERT_NE(ZRstdmsg, nullptr);
    // Rows count from 0, so 23 is the last of 24 lines. The message line is one column narrower
    // than the screen, 79 of 80.
    EXPECT_EQ(ZRstdmsg->begin_row, 23);
    EXPECT_EQ(ZRstdmsg->columns, 79);
    EXPECT_EQ(ZRstdmsg->viewport_relative, 0);

    int32_t lines = 0;
    int32_t columns = 0;
    const char *strings[TE_ATTRIBUTE_STRINGS + TE_COLOUR_STRINGS];
    ASSERT_EQ(TEtermcapForTest(&lines, &columns, strings), 1);
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(std::string(strings[0]), esc("[0m"));
    EXPECT_EQ(std::string(strings[8]), esc("[7m"));
    // The index works as a set of attribute bits: 8 alone is reverse video, and 15 = 8 + 4 + 2 + 1
    // joins all four attributes in one sequence.
    EXPECT_EQ(std::string(strings[15]), esc("[1;4;5;7m"));
    EXPECT_EQ(std::string(strings[16]), "");

    // A terminal without function keys has none.
    TDendwin();
    ASSERT_TRUE(set_up("zr-nocm"));
    EXPECT_EQ(KEYSEQ[0], KEYNULLDEF);
    EXPECT_EQ(ZRKU, nullptr);
    EXPECT_EQ(FKEYS, 0);
    EXPECT_EQ(MAXFKEYS, 4);
}

TEST_F(Setup, InputStartsWithoutFunctionKeys)
{
    // Set-up replaces both values (the test above finds FKgetinput and 261), so the starting ones
    // can be seen only in a process where no set-up has run.
    IN_FRESH_PROCESS([] {
        EXPECT_EQ(in_func, FKgetc);
        EXPECT_EQ(MENUCHAR, 27);
    });
}

TEST_F(Setup, TwoWidthTerminalsAllocateTheWiderAndGoBackToTheirWidth)
{
    ASSERT_TRUE(set_up("zr-wide"));
    EXPECT_EQ(ZRTDccsCanChgSize, 1);
    // The allocation is for the wider mode, 132, although the terminal opens at 80, so there is
    // room for a later switch.
    EXPECT_EQ(ZRTDAllocSize, 132);
    EXPECT_EQ(ZRTDiswide, 0);
    EXPECT_EQ(ZRTDcur_size, 80);
    EXPECT_EQ(ZRCOLS, 80);
    EXPECT_EQ(ZRcurscr->columns, 80);
    EXPECT_EQ(ZRstdmsg->columns, 79);
    // As if the terminal had been switched to its wide mode since.
    ZRTDcur_size = 132;
    const std::size_t mark = sent().size();
    TDendwin();
    EXPECT_NE(sent_since(mark).find(esc("[?3l")), std::string::npos);

    // Taking a width of the system that is neither, it cannot switch.
    TEfakeForTest(24, 100, 0);
    ZRLINES = ZRCOLS = 0;
    ASSERT_TRUE(set_up("zr-wide-wx"));
    // 100 is neither 80 nor 132, so switching is turned off and the allocation follows the width
    // in use, not the wider mode.
    EXPECT_EQ(ZRCOLS, 100);
    EXPECT_EQ(ZRTDccsCanChgSize, 0);
    EXPECT_EQ(ZRTDAllocSize, 100);
}

TEST_F(Setup, ACursorAddressingThatCannotBeExpandedIsDropped)
{
    ASSERT_TRUE(set_up("zr-badcm"));
    EXPECT_EQ(ZRCA, 0);
    EXPECT_EQ(ZRCM, nullptr);
}

TEST_F(Setup, WithoutStandoutUnderlineStandsOut)
{
    ASSERT_TRUE(set_up("zr-noso"));
    // This compares pointers, not text: standout takes over the underline string itself.
    EXPECT_EQ(ZRSO, ZRUS);
    EXPECT_EQ(std::string(ZRSO), esc("[4m"));
    EXPECT_EQ(std::string(ZRSE), esc("[24m"));
}

TEST_F(Setup, TheEmulatorShowsABlankAlternateScreenUntilTheEnd)
{
    ScreenOracle oracle(24, 80);
    oracle.feed("$ tdopen");
    ASSERT_TRUE(set_up("zr-xterm", false));
    const std::string start = sent();
    oracle.feed(start);
    // Twenty-four newlines are 24 empty rows: the shell's line fed before the start must be
    // hidden, and it must be back in row 0 after the end.
    EXPECT_EQ(oracle.screen(), std::string(24, '\n'));
    EXPECT_EQ(oracle.cursor(), (ScreenOracle::Position{0, 0}));
    EXPECT_TRUE(oracle.alternate_screen());
    EXPECT_EQ(start, esc("[?1049h") + esc("[H") + esc("[2J") + esc(")0") + esc("[?1h") + esc("="));

    TDendwin();
    const std::string end = sent_since(start.size());
    EXPECT_EQ(end, esc("[?1049l") + esc("[0m") + "\x0f" + esc("[?1l") + esc(">"));
    oracle.feed(end);
    EXPECT_FALSE(oracle.alternate_screen());
    EXPECT_EQ(oracle.row(0).substr(0, 8), "$ tdopen");
    EXPECT_EQ(ZR_endwin, 1);
    TDendwin();   // closed: nothing more
    EXPECT_EQ(sent().size(), start.size() + end.size());
}

TEST_F(Setup, Vt100MovesToTheLastLineBeforeClearing)
{
    ASSERT_TRUE(set_up("VT100", false));
    EXPECT_EQ(ZRvt100, 1);
    EXPECT_EQ(sent(), esc("[24;1H") + "\n" + esc("[H") + esc("[J") + esc(")0") + esc("[?1h") + esc("="));
}

TEST_F(Setup, SuspendAndResumeSendTheirStrings)
{
    ASSERT_TRUE(set_up("zr-xterm", false));
    std::size_t mark = sent().size();
    // Suspending sends the same strings as the end does, but without the one that leaves the
    // alternate screen.
    TDrestore(1, 0);
    EXPECT_EQ(sent_since(mark), esc("[0m") + "\x0f" + esc("[?1l") + esc(">"));
    mark = sent().size();
    TDrestore(2, 0);
    EXPECT_EQ(sent_since(mark), esc("[0m") + "\x0f" + esc("[?1h") + esc("="));
    mark = sent().size();
    TDfkmode(1);
    EXPECT_EQ(sent_since(mark), esc("[?1l") + esc(">"));
    TDendwin();

    // A two-width terminal resumes in the width in force, or with is.
    ASSERT_TRUE(set_up("zr-wide"));
    ZRTDcur_size = 132;
    mark = sent().size();
    // With a second argument of 0 the current width, 132, chooses the wide-mode string; with 1 the
    // entry's initialisation string is sent in its place.
    TDrestore(2, 0);
    EXPECT_EQ(sent_since(mark), esc("[0m") + esc("[?3h"));
    mark = sent().size();
    TDrestore(2, 1);
    EXPECT_EQ(sent_since(mark), esc("[0m") + esc("[!p"));
}

TEST_F(Setup, EscapeCommandModeGoesWithTheVisualStrings)
{
    ASSERT_TRUE(set_up("zr-emulator"));
    EXPECT_EQ(fenex_flag, 1);
    // The literal is split after \x1b because A is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(std::string(ZRVS), esc("[?25h") + esc("\x1b" "A(64)") + esc(""));
    EXPECT_EQ(std::string(ZRVE), esc("[?25l") + esc("\x1b" "Z") + esc(""));

    char *vs = ZRVS;
    char *ve = ZRVE;
    // Whichever of the two requests fails, both pointers must stay as they were and the flag must
    // be 0: one replaced string without the other would leave the mode half set.
    for (int32_t failing : {1, 2}) {
        MEfailRequestForTest(failing);
        ZRTDfixvsve(&vs, &ve);
        MEfailRequestForTest(0);
        EXPECT_EQ(vs, ZRVS) << failing;
        EXPECT_EQ(ve, ZRVE) << failing;
        EXPECT_EQ(fenex_flag, 0) << failing;
    }
    char *none = nullptr;
    char *empty = nullptr;
    // Null strings are accepted, and the results then hold the commands alone. They are newly
    // allocated, and the caller frees them with MEfree.
    ZRTDfixvsve(&none, &empty);
    EXPECT_EQ(std::string(none), esc("\x1b" "A(64)") + esc(""));
    EXPECT_EQ(std::string(empty), esc("\x1b" "Z") + esc(""));
    EXPECT_EQ(fenex_flag, 1);
    MEfree(none);
    MEfree(empty);

    TDendwin();
    ASSERT_TRUE(set_up("zr-xterm", false));
    EXPECT_EQ(fenex_flag, 0);
}

TEST_F(Setup, TheSizeAloneComesFromTheEntry)
{
    static char area[TD_ENTRY_SIZE + 1];
    int32_t columns = 0;
    int32_t lines = 0;
    char *init = nullptr;
    use("zr-wide");
    EXPECT_EQ(TDtermsize(&columns, &lines, &init, area), 0);
    EXPECT_EQ(columns, 80);
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(std::string(init), esc("[!p"));
    use("zr-nolines");
    EXPECT_EQ(TDtermsize(&columns, &lines, &init, area), 0);
    // The same entry that leaves ZRLINES at -1 in a full set-up gives 24 lines here. init must
    // also be reset to null, not left at the string found for the terminal before.
    EXPECT_EQ(lines, 24);
    EXPECT_EQ(init, nullptr);
    use("no-such-terminal");
    EXPECT_EQ(TDtermsize(&columns, &lines, &init, area), 1);
}

}  // namespace
