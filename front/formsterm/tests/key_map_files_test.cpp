// Key-map files: statements applied to the key map at their levels with
// the messages they give, macro lines, the translation of macro texts,
// the error files of start-up and of an application's file, and the dump
// of the key map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/tests/support/session_for_test.h"
#include "key_map_fixture.h"

namespace {

using key_map_test::Entry;
using key_map_test::entry;
using key_map_test::KeyMapTest;

constexpr int32_t kControlI = 8;
constexpr int32_t kControlX = 23;
constexpr int32_t kUp = FK_ENTRY_UP;
constexpr int32_t kPF2 = FK_ENTRY_PF1 + 1;
constexpr int32_t kPF3 = FK_ENTRY_PF1 + 2;

// The message codes in `lines`, in order.
std::vector<std::string> codes(const std::string &lines)
{
    std::vector<std::string> found;
    // A code is eight characters, such as E_FT0030. Searching on from at + 1 steps past the match
    // just found.
    for (std::size_t at = lines.find("E_"); at != std::string::npos; at = lines.find("E_", at + 1))
        found.push_back(lines.substr(at, 8));
    return found;
}

using Codes = std::vector<std::string>;

TEST_F(KeyMapTest, StatementsGiveTheirEntriesAndMessages)
{
    // An Entry holds operator, mode, level and label, in the order of the dump's columns, with "-"
    // for no label. `level` is the level at which the statements are read, and an entry that a
    // statement changes takes that level.
    struct Case {
        const char *terminal;
        int32_t level;
        std::string lines;
        Codes messages;
        int32_t index;   // the entry to look at
        Entry expected;
    };
    // A key switched off gets operator 1000, and one whose command moved to another key gets 1001:
    // "nextfield = pf3" at level 2 gives PF3 -29 and leaves Control-I with 1001, both at level 2.
    // Numbered commands count from a base, so menu3 is 3002 and frskey5 is 4004. Without a label
    // in the statement the key's own name is used. Rejected statements leave the entry as it was,
    // at level 1 if it is built in or 0 if it never had a command.
    const Case cases[] = {
        {"zr-keys", 2, "nextfield = pf3 (Next)\n", {}, kPF3, {-29, 6, 2, "Next"}},
        {"zr-keys", 2, "nextfield = pf3 (Next)\n", {}, kControlI, {1001, 0, 2, "-"}},
        {"zr-keys", 2, "nextfield = pf3 (Next)\nnextfield = pf3 (Next)\n", {"E_FT0030"}, kPF3,
         {-29, 6, 2, "Next"}},
        {"zr-keys", 5, "nextfield = pf3 (Next)\nnextfield = pf3 (Again)\n", {}, kPF3,
         {-29, 6, 5, "Again"}},
        {"zr-keys", 2, "control_x = off\ncont = off\n", {"E_FT0025", "E_FT0025"}, kControlX,
         {-24, 2, 1, "-"}},
        {"zr-keys", 2, "ctrlx = off\n", {}, kControlX, {1000, 0, 2, "-"}},
        {"zr-keys", 2, "menu3 = pf2\n", {}, kPF2, {3002, 6, 2, "PF2"}},
        {"zr-keys", 2, "menuitem3 = pf2\n", {}, kPF2, {3002, 6, 2, "PF2"}},
        {"zr-keys", 2, "menu = pf2\n", {}, kPF2, {-40, 6, 2, "PF2"}},
        {"zr-keys", 2, "frskey5 = pf2\n", {}, kPF2, {4004, 6, 2, "PF2"}},
        {"zr-keys", 2, "uparrow = pf1\n", {"E_FT0033"}, kUp, {-4, 6, 1, "-"}},
        {"zr-keys", 2, "uparrow = off\nuparrow = off\n", {}, kUp, {1000, 0, 2, "-"}},
        {"zr-keys", 2, "nextfield = pf3 (Next) more\n", {"E_FT002C"}, kPF3, {-29, 6, 2, "Next"}},
        {"zr-keys", 2, "nextfield = pf3 (Next\n", {"E_FT002B"}, kPF3, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "nextfield = pf3 Next\n", {"E_FT002B"}, kPF3, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "nextfield = pf3 (^A\x01)\n", {}, kPF3, {-29, 6, 2, "^A^A"}},
        {"zr-keys", 2, "  /* moved */ NextField/**/=\tPF3 (Next) /* trailing */\n", {}, kPF3,
         {-29, 6, 2, "Next"}},
        {"zr-keys", 2, "! a comment\n\n   /* only a comment */\n", {}, kPF3, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "controlesc = off\n", {"E_FT0036", "E_FT0025"}, FK_ENTRY_ESC,
         {-40, 6, 1, "-"}},
        {"zr-prefix", 2, "controlesc = off\n", {"E_FT0036", "E_FT0025"}, FK_ENTRY_ESC,
         {-40, 6, 1, "-"}},
        {"zr-noso", 2, "controlesc = off\n", {}, FK_ENTRY_ESC, {1000, 0, 2, "-"}},
        {"zr-keys", 2, "pf41 = off\nfrskey69 = pf2\nmenuitem26 = pf2\n",
         {"E_FT0024", "E_FT0024", "E_FT0035"}, kPF2, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "pf = off\npf0 = off\nfrskey99999999999 = pf2\n",
         {"E_FT0023", "E_FT0034", "E_FT0020"}, kPF2, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "= pf2\nnextfield pf2\nnextfield =\nnextfield = pf\nnextfield = pf7\n",
         {"E_FT0022", "E_FT0026", "E_FT002D", "E_FT0027", "E_FT0028"}, kPF2, {1001, 0, 0, "-"}},
        {"zr-keys", 2, "nextfield = off\ncontrolx = controly\nctrlx = off now\n",
         {"E_FT0029", "E_FT0029", "E_FT002A"}, kControlX, {-24, 2, 1, "-"}},
        {"zr-noso", 2, "nextfield = pf\npf2 = off\n", {"E_FT0037", "E_FT0037"}, kControlI,
         {-29, 6, 1, "-"}},
        // A file of a more important level holds against a later one below
        // the application's.
        {"zr-keys", 4, "ctrlx = off\n", {}, kControlX, {1000, 0, 4, "-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.terminal + std::string(": ") + c.lines);
        open(c.terminal);
        read(c.lines, c.level);
        EXPECT_EQ(codes(error_lines()), c.messages);
        EXPECT_EQ(entry(c.index), c.expected);
        // The framework runs SetUp and TearDown once per test, so each case does it by hand to
        // start from a fresh key map. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(KeyMapTest, AMoreImportantFileHoldsUntilTheApplicationsFile)
{
    open("zr-keys");
    read("ctrlx = off\n", 4);
    // Read later but at a lower level than the entry's 4, so it is refused with a message and the
    // key stays off.
    read("clear = controlx (Wipe)\n", 2);
    EXPECT_EQ(codes(error_lines()), Codes{"E_FT0032"});
    EXPECT_EQ(entry(kControlX), (Entry{1000, 0, 4, "-"}));
    // The same statement at level 5 replaces the level 4 entry without a message.
    read("clear = controlx (Wipe)\n", 5);
    EXPECT_EQ(error_lines(), "");
    EXPECT_EQ(entry(kControlX), (Entry{-24, 2, 5, "Wipe"}));
}

TEST_F(KeyMapTest, AStatementOnAFunctionKeySwitchesItsMacroOff)
{
    open("zr-keys");
    // PF3 has a macro when the second statement maps it, while PF5 has none; both end with
    // expansion off. The arrays count from zero, so PF3 is macexp[2] and PF5 macexp[4].
    read("#3=ab\nnextfield = pf3\npf5 = off\n", 2);
    EXPECT_EQ(error_lines(), "");
    EXPECT_EQ(macexp[2], 0);
    EXPECT_EQ(macexp[4], 0);
    EXPECT_EQ(entry(kPF3).label, "PF3");
}

TEST_F(KeyMapTest, MacroLinesSetAndDeleteMacros)
{
    struct Case {
        const char *terminal;
        std::string line;
        Codes messages;
        int32_t key;           // whose macro to look at
        std::string macro;     // as stored
    };
    // A reference to another key's macro is stored as two bytes, the marker and then the key's
    // number as a binary value.
    const std::string pf6 = std::string(1, TD_BYTE_MACRO_KEY) + "\x06";
    // A refused line leaves the macro empty, even when the fault comes late: "#5=abc#5" refers to
    // itself only after abc has been read, yet nothing of abc is stored.
    const Case cases[] = {
        {"zr-keys", "#5=ab^Ac", {}, 5, "ab\x01" "c"},
        {"zr-keys", "#5=x#6", {}, 5, "x" + pf6},
        {"zr-keys", "#5=abc#5", {"E_TD0010"}, 5, ""},
        {"zr-keys", "#1=ab", {"E_TD0015"}, 1, ""},
        {"zr-keys", "#7=ab", {"E_TD000E"}, 6, ""},
        {"zr-keys", "#=ab", {"E_TD0013"}, 5, ""},
        {"zr-keys", "#5ab", {"E_TD0014"}, 5, ""},
        {"zr-keys", "#123=ab", {"E_TD0014"}, 5, ""},
        {"zr-keys", "#5=#4", {"E_TD000F"}, 5, ""},
        {"zr-noso", "#5=ab", {"E_TD0011"}, 5, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        open(c.terminal);
        read(c.line + "\n", 2);
        const std::string lines = error_lines();
        EXPECT_EQ(codes(lines), c.messages);
        if (!c.messages.empty()) {
            // The message, where the line is, and the line.
            EXPECT_NE(lines.find("at line 1:"), std::string::npos) << lines;
            EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        }
        // Keys are numbered from 1 and KEYDEFS from 0.
        EXPECT_EQ(std::string(KEYDEFS[c.key - 1]), c.macro);
        TearDown();
        SetUp();
    }
    open("zr-keys");
    read("#5=ab\n", 2);
    EXPECT_EQ(std::string(KEYDEFS[4]), "ab");
    // Switched off by hand so that the check below shows that deleting a macro also sets the
    // switch back to 1.
    macexp[4] = 0;
    read("#5=\n", 2);
    // Compares pointers: a deleted macro must point at KEYNULLDEF itself, not just at some empty
    // text.
    EXPECT_EQ(KEYDEFS[4], KEYNULLDEF);
    EXPECT_EQ(macexp[4], 1);
}

TEST_F(KeyMapTest, MacroTextsTranslateIntoTheirBytes)
{
    struct Case {
        std::string text;
        std::string stored;    // when translated
        const char *message;   // else
    };
    const std::string key = std::string(1, TD_BYTE_MACRO_KEY);
    // A backslash before a letter with no meaning of its own gives the letter, so \q becomes q. A
    // key number ends at the first character that isn't a digit: "a#1b#6" refers to PF1, then
    // holds a b, then refers to PF6. The literal is split before that b because it is a hex digit
    // too.
    const Case cases[] = {
        {"^A^z", "\x01\x1a", nullptr},
        {"^[x^?y", "\x1bx\x7fy", nullptr},
        {"\\\\\\^\\r\\n\\t\\#\\e\\E\\q", "\\^\r\n\t#\x1b\x1bq", nullptr},
        {"a#1b#6", "a" + key + "\x01" "b" + key + "\x06", nullptr},
        {"#12", "", "E_TD000E"},
        {"^1", "", "E_TD0008"},
        {"ab^", "", "E_TD001B"},
        {"\\\x7f", "", "E_TD0009"},
        {"ab\\", "", "E_TD000A"},
        {"ab#", "", "E_TD000B"},
        {"#x", "", "E_TD000C"},
        {"#4", "", "E_TD000F"},
        {"#3", "", "E_TD0010"},
    };
    open("zr-keys");
    // The index of the key being defined, counted from zero. The last case, "#3", is refused as a
    // reference to itself only because of this value.
    beingdef = 2;   // PF3's
    for (const Case &c : cases) {
        char out[64] = {};
        int32_t done = 0;
        const std::string lines = errors_of([&] { done = FK2parse(c.text.c_str(), out); });
        if (c.message == nullptr) {
            EXPECT_EQ(done, 1) << c.text << " " << lines;
            EXPECT_EQ(std::string(out), c.stored) << c.text;
        } else {
            // Only the result and the message are checked after a failure; what `out` then holds
            // is left open.
            EXPECT_EQ(done, 0) << c.text;
            EXPECT_EQ(codes(lines), Codes{c.message}) << c.text;
        }
    }
}

TEST_F(KeyMapTest, StartUpErrorsLandInTheErrorFileUnshown)
{
    // The second statement repeats the first at the same level, which is the error this test looks
    // for.
    installation("nextfield = pf3 (Next)\nnextfield = pf3 (Next)\n");
    terminal_test::ScopedVariable no_user_file("TAMRIS_KEYS", nullptr);
    open("zr-keys");
    // Marks the output so far, so that the check below sees only what start-up sends.
    const std::size_t start = sent().size();
    FKinit_keys();
    EXPECT_EQ(entry(kPF3), (Entry{-29, 6, 2, "Next"}));
    // These two show that start-up is over and its error file closed, which is the state in which
    // later errors go to the screen.
    EXPECT_EQ(parsing, 0);
    EXPECT_EQ(erfile, nullptr);
    const std::string lines = key_test::contents(directory() / "tmzkey.err");
    EXPECT_EQ(codes(lines), Codes{"E_FT0030"});
    // An error is followed by the line number and then by the statement itself, indented by a tab.
    EXPECT_NE(lines.find("\nat line 2:\n\tnextfield = pf3 (Next)\n"), std::string::npos) << lines;
    // Errors of the installation's file alone are not announced.
    EXPECT_EQ(sent_since(start).find("E_FT001F"), std::string::npos);
    // The comparison is exact: the owner may read and write the file and nobody else has any
    // permission.
    EXPECT_EQ(std::filesystem::status(directory() / "tmzkey.err").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Errors after start-up show on the message line.
    const std::size_t mark = sent().size();
    FKerrmsg("a later error");
    EXPECT_NE(sent_since(mark).find("a later error"), std::string::npos);
}

TEST_F(KeyMapTest, TheUsersFileAnnouncesTheErrorsOfStartUp)
{
    // The only error is again in the installation's file. It is announced this time because a
    // user's file is read as well.
    installation("ctrlx = off\nnonsense = pf2\n");
    terminal_test::ScopedVariable user_file("TAMRIS_KEYS", write("mine.map", "ctrlx = off\n").c_str());
    open("zr-keys");
    const std::size_t mark = sent().size();
    // In test mode the Return typed ahead answers the wait.
    ZRUIsetTestModeForTest(1);
    type("\r");
    FKinit_keys();
    ZRUIsetTestModeForTest(0);
    // Both files switch Control-X off; the user's, read at level 4, takes the entry over from
    // level 2 without a message.
    EXPECT_EQ(entry(kControlX), (Entry{1000, 0, 4, "-"}));
    EXPECT_EQ(codes(key_test::contents(directory() / "tmzkey.err")), Codes{"E_FT0025"});
    // Shown on the message line and waited for: the Return
    // typed was read.
    const std::string shown = sent_since(mark);
    EXPECT_NE(shown.find("E_FT001F"), std::string::npos) << shown;
    EXPECT_NE(shown.find("tmzkey.err"), std::string::npos) << shown;
    // Running out of input at once shows that no typed key is left over.
    EXPECT_TRUE(key_test::ends_input([] { FTgetch(); }));
    EXPECT_EQ(parsing, 0);
}

TEST_F(KeyMapTest, AMissingFrsMapIsShownAndWaitedFor)
{
    // No map file is installed, so the key map keeps its built-in entries, which the checks below
    // find at level 1.
    installation(std::nullopt);
    terminal_test::ScopedVariable no_user_file("TAMRIS_KEYS", nullptr);
    open("zr-keys");
    const std::size_t mark = sent().size();
    // Both keys must be used up by the wait, since the check below finds no input left.
    type("x\r");
    FKinit_keys();
    EXPECT_NE(sent_since(mark).find("E_FT002E"), std::string::npos);
    // The key that ended the wait was read; nothing is left.
    EXPECT_TRUE(key_test::ends_input([] { FTgetch(); }));
    // On a terminal with function keys ESC lost the menu command to PF1.
    EXPECT_EQ(entry(FK_ENTRY_ESC), (Entry{1001, 0, 1, "-"}));
    EXPECT_EQ(entry(FK_ENTRY_PF1), (Entry{-40, 6, 1, "-"}));
}

TEST_F(KeyMapTest, TheTerminalsKeyMapFileComesBetweenTheInstallationsAndTheUsers)
{
    // The three files are read at levels 2, 3 and 4. Control-X is switched off at 2 and given
    // clear again at 3. The next-field command goes to PF3 at 3 and then to PF2 at 4, which leaves
    // PF3 with 1001 at level 4.
    installation("ctrlx = off\n");
    // The stream is a temporary that closes with this statement, so the file is complete before
    // FKinit_keys reads it.
    std::ofstream(directory() / "root" / "files" / "zr-keys.map")
        << "clear = controlx\nnextfield = pf3 (Next)\n";
    terminal_test::ScopedVariable user_file("TAMRIS_KEYS", write("mine.map", "nextfield = pf2\n").c_str());
    open("zr-keys-mf");
    FKinit_keys();
    EXPECT_EQ(entry(kPF3), (Entry{1001, 0, 4, "-"}));
    EXPECT_EQ(entry(kPF2), (Entry{-29, 6, 4, "PF2"}));
    EXPECT_EQ(entry(kControlX), (Entry{-24, 2, 3, "Control-X"}));
    // The second half needs a fresh key map and directory, as the first half has changed both.
    TearDown();
    SetUp();

    installation("! nothing\n");
    // Hides the value set by `user_file`, which is still in scope here.
    terminal_test::ScopedVariable no_user_file("TAMRIS_KEYS", nullptr);
    open("zr-keys-nomf");
    const std::size_t mark = sent().size();
    // The Return typed ahead answers the wait that follows the message; without it start-up would
    // run out of input.
    type("\n");
    FKinit_keys();
    EXPECT_NE(sent_since(mark).find("E_FT001E"), std::string::npos);
    // The installation's file holds only a comment and the terminal's file gave nothing, so the
    // built-in entry at level 1 remains.
    EXPECT_EQ(entry(kControlX), (Entry{-24, 2, 1, "-"}));
}

TEST_F(KeyMapTest, TheStatementTraceShowsBothSidesAndTheLabel)
{
    open("zr-keys");
    FKdebug = 1;
    testing::internal::CaptureStdout();
    read("nextfield = pf3 (Next)\nctrlx = off\n", 2);
    // Each statement gives three lines: its left side, its right side and its label. A function
    // key is shown by its number, 3 for pf3, but a control key by its index from zero, 23 for
    // ctrlx. The word off is a group of its own, 6.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "lcmdgrp = 1, lcmdtype = 2000, lkey_num = 0\r\n"
              "rcmdgrp = 5, rcmdtype = 0, rkey_num = 3\r\n"
              "Label = Next\r\n"
              "lcmdgrp = 4, lcmdtype = 0, lkey_num = 23\r\n"
              "rcmdgrp = 6, rcmdtype = 0, rkey_num = 0\r\n"
              "No label\r\n");
}

TEST_F(KeyMapTest, AnApplicationsFileHasAnErrorFileOfItsOwn)
{
    open("zr-keys");
    // The application's file is read at level 5, and its good statement takes effect although the
    // next one is in error.
    FTmapfile(write("app.map", "nextfield = pf3 (Next)\nbogus = pf2\n").c_str());
    EXPECT_EQ(entry(kPF3), (Entry{-29, 6, 5, "Next"}));
    EXPECT_EQ(codes(key_test::contents(directory() / "app_tmzkey.err")), Codes{"E_FT0025"});
    // Checked with ASSERT because the next lines index the vector. The one error in the file gives
    // one announcement, which names the error file.
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_FT001F"), std::string::npos) << errors_shown[0];
    EXPECT_NE(errors_shown[0].find("app_tmzkey.err"), std::string::npos) << errors_shown[0];
    // The name of the error file is changed only while the application's file is read; afterwards
    // it is the start-up name again.
    EXPECT_STREQ(FKerfnm, "tmzkey.err");
    EXPECT_EQ(parsing, 0);
    EXPECT_EQ(erfile, nullptr);

    // A file that doesn't exist gives its own message, added after the first one.
    FTmapfile((directory() / "none.map").c_str());
    ASSERT_EQ(errors_shown.size(), 2u);
    EXPECT_NE(errors_shown[1].find("E_FT002F"), std::string::npos) << errors_shown[1];
}

TEST_F(KeyMapTest, AnythingInTheErrorFilesPlaceIsLeftAlone)
{
    open("zr-keys");
    // The link's target doesn't exist, so if the error file were opened through the link, the
    // target would be created and the check below would find it.
    const std::filesystem::path target = directory() / "elsewhere";
    std::filesystem::create_symlink(target, directory() / "tmzkey.err");
    const std::size_t mark = sent().size();
    read("bogus = pf2\nmore = pf3\n", 2);
    const std::string shown = sent_since(mark);
    EXPECT_NE(shown.find("E_TD0007"), std::string::npos);
    // With no error file to write to, the statement's error appears on the screen instead.
    EXPECT_NE(shown.find("E_FT0025"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(directory() / "tmzkey.err"));
    // The failure is remembered in this flag.
    EXPECT_EQ(no_errfile, 1);
}

TEST_F(KeyMapTest, TheDumpHasAHeaderAndALinePerEntry)
{
    open("zr-keys");
    read("nextfield = pf3 (Next)\n", 2);
    const std::string path = (directory() / "dump").string();
    FILE *dump = std::fopen(path.c_str(), "w");
    ASSERT_NE(dump, nullptr);
    FTfkdfile(dump);
    FTdmpcfk();
    // Taken away before fclose, so that the dump code isn't left holding a closed file. The fclose
    // in turn writes out the buffered text before it is read back.
    FTfkdfile(nullptr);
    std::fclose(dump);
    const std::string text = key_test::contents(path);
    // Five headings padded to ten characters each and two newlines make 52.
    EXPECT_EQ(text.substr(0, 52), "Index     Operator  Mode      DefLevel  Label     \n\n");
    // The header accounts for two newlines and each entry of the key map for one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + FK_KEYMAP_SIZE);
    // Control-I lost its command to PF3 and has no label, so the dump prints a fixed text in place
    // of the null pointer.
    EXPECT_NE(text.find("\n8         1001      0         2         <NULL POINTER>\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n34        -29       6         2         Next\n"), std::string::npos);
}

}  // namespace
