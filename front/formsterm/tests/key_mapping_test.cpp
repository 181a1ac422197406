// Key mapping: key strokes of every kind turned into commands and events,
// frs keys and character operations bound by the application, commands
// moved to other keys at run time with their labels, the labels and key
// names asked for, and the emulator's command keys.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "forms_codes.h"
#include "forms_control.h"
#include "key_map_fixture.h"

namespace {

using key_map_test::Entry;
using key_map_test::entry;
using key_map_test::KeyMapTest;

// Feeds hand-made key strokes to FKmapkey and compares the result, command, mode and event with
// the expected ones. The helper map() makes the call and leaves the event in a file-wide variable,
// so that a test can look at its other fields afterwards. The fixture points the forms system's
// global control block at options of its own and gathers the dump hook's lines in a string. Tests
// change the map by reading key-map text, by FTsetmap, FTaddfrs or FTaddcomm, then map strokes
// again or read entries to see the effect.
constexpr int32_t kControlI = 8;
// Entries count from 0 at Control-A, so Control-I, the ninth letter, is entry 8. PF1 has the first
// of the PF entries, which puts PF3 two after it.
constexpr int32_t kPF3 = FK_ENTRY_PF1 + 2;

// What one call of FKmapkey gives. A result of 0 means the key was accepted and 1 that it gives no
// command; a code of -1 with result 0 is plain data.
struct Mapped {
    int32_t result;
    int32_t code;
    int32_t mode;
    int32_t event;
};

bool operator==(const Mapped &a, const Mapped &b)
{
    return a.result == b.result && a.code == b.code && a.mode == b.mode && a.event == b.event;
}

// Lets a failed comparison show the four numbers in the order in which the expected values are
// written.
std::ostream &operator<<(std::ostream &out, const Mapped &m)
{
    return out << "{" << m.result << ", " << m.code << ", " << m.mode << ", " << m.event << "}";
}

// The code stays 0, which marks the stroke as a character and not a function key or a report.
KEYSTROKE character(unsigned char c)
{
    KEYSTROKE key{};
    key.character = c;
    return key;
}

// The three words matter for reports only: a field pick carries its field, row and column in them,
// a trim pick its number in the first.
KEYSTROKE coded(int32_t code, int32_t first = 0, int32_t second = 0, int32_t third = 0)
{
    KEYSTROKE key{};
    key.code = code;
    key.first_word = first;
    key.second_word = second;
    key.third_word = third;
    return key;
}

// Shared by the tests and overwritten by each map() call, so its fields must be checked before the
// next one.
FRS_EVCB event;

Mapped map(KEYSTROKE key, FK_LOCATOR_DECODER decoder = nullptr)
{
    event = FRS_EVCB{};
    // 99 is a mark put in beforehand: an event still 99 after the call was never touched, while 0
    // was stored on purpose. Control-C gives 99, a locator without a decoder gives 0.
    event.event = 99;
    int32_t code = 0;
    int32_t mode = 0;
    int32_t validate = 0;
    const int32_t result = FKmapkey(&key, decoder, &code, &mode, &validate, nullptr, &event);
    return {result, code, mode, event.event};
}

// The dump hook's lines.
std::string dumped;
// Adds to what is there already, so a second unexpected message would show up in the comparison. A
// message of more than 255 characters is cut by vsnprintf.
void dump(const char *format, ...)
{
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    dumped += line;
}

// Three decoders standing in for the one that finds what lies under a locator report. Each ignores
// the position and just states the event: a menu item, a field, or 0 for nothing.
void menu_click(KEYSTROKE *, FRS_EVCB *e) { e->event = FRS_EV_MENU_ITEM; }
void field_click(KEYSTROKE *, FRS_EVCB *e) { e->event = FRS_EV_FIELD_PICK; }
void nothing_there(KEYSTROKE *, FRS_EVCB *e) { e->event = 0; }

class KeyMapping : public KeyMapTest {
protected:
    // The base goes first, since it puts the built-in tables back. The options start zeroed for
    // each test, so neither the shell nor the editor is allowed until a test says so.
    void SetUp() override
    {
        KeyMapTest::SetUp();
        ZRFTglcb = &options_;
        FTdmpmsg = dump;
        dumped.clear();
    }

    void TearDown() override
    {
        // The control block is a member of this fixture, so the global pointer must be cleared
        // before the object goes away.
        ZRFTglcb = nullptr;
        FTdmpmsg = nullptr;
        // The application's frs key bindings are cleared here by their own call, so that a key
        // bound in one test is not still bound in the next.
        FTclrfrsk();
        KeyMapTest::TearDown();
    }

    FRS_GLCB options_{};
};

TEST_F(KeyMapping, KeyStrokesMapToTheirCommands)
{
    struct Case {
        const char *what;
        KEYSTROKE key;
        FK_LOCATOR_DECODER decoder;
        Mapped mapped;
    };
    // Expected values read result, code, mode, event. The event often repeats the command, as with
    // -29 for Control-I, but not for each key: a locator on a menu item gives command -40 with
    // event -47, and "j" gives command -5 with event 0.
    const Case cases[] = {
        {"a", character('a'), nullptr, {0, -1, 0, 0}},
        {"control-C", character(3), nullptr, {1, -1, 0, 99}},
        {"control-I", character(9), nullptr, {0, -29, 6, -29}},
        {"j", character('j'), nullptr, {0, -5, 4, 0}},
        {"space", character(' '), nullptr, {0, -49, 4, 0}},
        {"[", character('['), nullptr, {0, -6, 4, 0}},
        {"byte 255", character(255), nullptr, {0, -36, 0, 0}},
        {"DEL", character(127), nullptr, {0, -36, 2, -36}},
        {"up", coded(TD_KEY_UP), nullptr, {0, -4, 6, -4}},
        {"PF2", coded(TD_KEY_PF(2)), nullptr, {1, -1, 0, 99}},
        {"field pick", coded(TD_REPORT_FIELD, 3, 4, 5), nullptr, {0, -53, 6, -53}},
        {"trim pick", coded(TD_REPORT_TRIM, 7), nullptr, {0, -54, 6, -54}},
        {"menu pick, no menu", coded(TD_REPORT_MENU_ITEM, 2), nullptr, {1, -1, 0, 99}},
        {"version", coded(TD_REPORT_VERSION, 2), nullptr, {1, -1, 0, 99}},
        {"scroll up", coded(-6), nullptr, {0, -32, 6, -32}},
        {"next item", coded(-10), nullptr, {0, -51, 6, -51}},
        {"locator, no decoder", coded(TD_REPORT_LOCATOR, 1, 2), nullptr, {1, -1, 0, 0}},
        {"locator on a menu item", coded(TD_REPORT_LOCATOR, 1, 2), menu_click, {0, -40, 6, -47}},
        {"locator on a field", coded(TD_REPORT_LOCATOR, 1, 2), field_click, {0, -53, 6, -53}},
        {"locator on nothing", coded(TD_REPORT_LOCATOR, 1, 2), nothing_there, {1, -1, 0, 0}},
    };
    open("zr-keys");
    for (const Case &c : cases)
        EXPECT_EQ(map(c.key, c.decoder), c.mapped) << c.what;
    // The loop has overwritten the event many times, so the two reports are mapped again to see
    // that their words arrive in its fields.
    map(coded(TD_REPORT_FIELD, 3, 4, 5));
    EXPECT_EQ(event.field, 3);
    EXPECT_EQ(event.row, 4);
    EXPECT_EQ(event.column, 5);
    map(coded(TD_REPORT_TRIM, 7));
    EXPECT_EQ(event.item, 7);
}

TEST_F(KeyMapping, AFrsKeyMapsOnceTheApplicationBindsIt)
{
    open("zr-keys");
    // The file only ties PF2 to frs key 5. Until the application binds that key, PF2 still gives
    // no command and the event stays at 99.
    read("frskey5 = pf2\n", 2);
    EXPECT_EQ(map(coded(TD_KEY_PF(2))), (Mapped{1, -1, 0, 99}));
    char explanation[] = "Save";
    EXPECT_EQ(FTaddfrs(5, 12, explanation, 1, 0), 0);
    // A key already bound is refused, and so are key number 69 and the value 70000. The later
    // check that key 6 has no explanation shows that the refused call left nothing behind.
    EXPECT_EQ(FTaddfrs(5, 13, explanation, 1, 0), 1);
    EXPECT_EQ(FTaddfrs(69, 13, explanation, 1, 0), 1);
    EXPECT_EQ(FTaddfrs(6, 70000, explanation, 1, 0), 1);
    int32_t code = 0;
    int32_t mode = 0;
    int32_t validate = 0;
    KEYSTROKE pf2 = coded(TD_KEY_PF(2));
    event = FRS_EVCB{};
    // Called directly because map() drops the validate value, which is checked here.
    EXPECT_EQ(FKmapkey(&pf2, nullptr, &code, &mode, &validate, nullptr, &event), 0);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(validate, 1);
    EXPECT_EQ(event.event, FRS_EV_FRS_KEY);
    // The event counts frs keys from 0, so key 5 arrives as item 4, while the code and the
    // activation both carry the bound value 12.
    EXPECT_EQ(event.item, 4);
    EXPECT_EQ(event.activation, 12);
    EXPECT_EQ(event.validate, 1);
    EXPECT_EQ(event.activate, 0);
    EXPECT_EQ(dumped, "A FRS KEY WAS PRESSED WITH VALUE 12\n");
    char *text = nullptr;
    EXPECT_EQ(ZRFTgfeGetFrskeyExpl(5, &text), 0);
    EXPECT_STREQ(text, "Save");
    EXPECT_EQ(ZRFTgfeGetFrskeyExpl(6, &text), 1);
    FTclrfrsk();
    EXPECT_EQ(map(coded(TD_KEY_PF(2))), (Mapped{1, -1, 0, 99}));
}

TEST_F(KeyMapping, AMenuItemKeyMapsOnlyWhileAMenuIsShown)
{
    open("zr-keys");
    // Nothing here puts up a menu, so PF2 gives no command although the file ties it to menu item
    // 3.
    read("menuitem3 = pf2\n", 2);
    EXPECT_EQ(map(coded(TD_KEY_PF(2))), (Mapped{1, -1, 0, 99}));
}

TEST_F(KeyMapping, ShellAndEditorMapOnlyWhenAllowed)
{
    open("zr-keys");
    ASSERT_EQ(FTsetmap(FRS_KEY_SHELL, FRS_KEY_PF_BASE + 4), 1);
    // A refused command still leaves traces: the code is -1 and the result 1, but mode and event
    // are those of the command. Callers must therefore go by the result, not by the event.
    EXPECT_EQ(map(coded(TD_KEY_PF(4))), (Mapped{1, -1, 6, -50}));
    EXPECT_EQ(map(character(22)), (Mapped{1, -1, 2, -28}));
    // The option is assigned, not added, so each round allows one of the two commands and shows
    // that the other stays refused.
    options_.options = FRS_GL_SHELL;
    EXPECT_EQ(map(coded(TD_KEY_PF(4))), (Mapped{0, -50, 6, -50}));
    EXPECT_EQ(map(character(22)), (Mapped{1, -1, 2, -28}));
    options_.options = FRS_GL_EDITOR;
    EXPECT_EQ(map(coded(TD_KEY_PF(4))), (Mapped{1, -1, 6, -50}));
    EXPECT_EQ(map(character(22)), (Mapped{0, -28, 2, -28}));
}

TEST_F(KeyMapping, CharacterOperationsBindCharacters)
{
    open("zr-keys");
    FTaddcomm('x', -31);
    EXPECT_EQ(map(character('x')), (Mapped{0, -31, 7, 0}));
    FTaddcomm(300, -31);   // no such character: nothing changes
    EXPECT_EQ(map(character('y')), (Mapped{0, -1, 0, 0}));
}

TEST_F(KeyMapping, OnATerminalWithFunctionKeysPF1IsTheMenuKey)
{
    installation("! nothing\n");
    // FKinit_keys also loads the file this variable names, so it must be out of the way before the
    // first start.
    terminal_test::ScopedVariable no_user_file("TAMRIS_KEYS", nullptr);
    open("zr-keys");
    // A second start, as when a program ends the forms and starts them
    // again, begins from the built-in map too.
    for (const char *start : {"first", "second"}) {
        SCOPED_TRACE(start);
        FKinit_keys();
        EXPECT_EQ(map(character(0x1b)), (Mapped{1, -1, 0, 99}));
        EXPECT_EQ(map(coded(TD_KEY_PF1)), (Mapped{0, -40, 6, -40}));
    }
}

TEST_F(KeyMapping, ACommandMovesToAnotherKeyAtRunTime)
{
    open("zr-keys-ws");
    char name[FT_LABEL_SIZE];
    EXPECT_STREQ(FTinqmap(FRS_KEY_NEXTFIELD, name), "ControlI");
    EXPECT_STREQ(FTfindlabel(FRS_KEY_NEXTFIELD, name), "ControlI");
    // Remembers how much has been sent, so that the later search sees only what the move itself
    // sends to the terminal.
    const std::size_t mark = sent().size();
    ASSERT_EQ(FTsetmap(FRS_KEY_NEXTFIELD, FRS_KEY_PF_BASE + 3), 1);
    // The old key loses the command and the new one takes it, with its mode and the key's name as
    // label. Both entries now have level 6, where Control-I had level 1.
    EXPECT_EQ(entry(kControlI), (Entry{1001, 0, 6, "-"}));
    EXPECT_EQ(entry(kPF3), (Entry{-29, 6, 6, "PF3"}));
    // The emulator's keys again: menu PF1, the moves on control keys,
    // nextfield now on PF3.
    EXPECT_NE(sent_since(mark).find("a(`\x1bOP`,`\x0b`,`\n`,`\x0c`,`\x08`,`\x1bOR`,`\x10`)"),
              std::string::npos)
        << sent_since(mark);
    EXPECT_STREQ(FTinqmap(FRS_KEY_NEXTFIELD, name), "PF3");
    EXPECT_EQ(FTsetlabel(FRS_KEY_NEXTFIELD, "Next"), 1);
    EXPECT_STREQ(FTfindlabel(FRS_KEY_NEXTFIELD, name), "Next");
    EXPECT_EQ(FTsetlabel(FRS_KEY_NEXTFIELD, "Onward"), 1);
    EXPECT_STREQ(FTinqlabel(FRS_KEY_NEXTFIELD, name), "Onward");

    // A menu item keeps its label in step with its key.
    ASSERT_EQ(FTsetmap(FRS_KEY_MENU_BASE + 2, FRS_KEY_CONTROL_BASE + 1), 1);
    EXPECT_STREQ(FTinqlabel(FRS_KEY_MENU_BASE + 2, name), "Control-B");
    EXPECT_EQ(FTsetlabel(FRS_KEY_MENU_BASE + 2, "Second"), 1);
    EXPECT_STREQ(menumap[1], "Second");
    // Redraw takes Control-B away from the menu item, which must then lose its label too, or the
    // menu line would show a key that no longer works for it.
    ASSERT_EQ(FTsetmap(FRS_KEY_REDRAW, FRS_KEY_CONTROL_BASE + 1), 1);
    EXPECT_EQ(menumap[1], nullptr);
    EXPECT_STREQ(FTinqlabel(FRS_KEY_MENU_BASE + 2, name), "");
}

TEST_F(KeyMapping, RefusedMovesChangeNothing)
{
    struct Case {
        const char *terminal;
        int32_t command;
        int32_t key;
        const char *message;   // reported, or null
    };
    // The first three moves are refused with a message, the last four silently: two command
    // numbers, a key number, and PF41, one past the last PF key.
    const Case cases[] = {
        {"zr-keys", FRS_KEY_NEXTFIELD, FRS_KEY_CONTROL_ESC, "E_FT0036"},
        {"zr-prefix", FRS_KEY_NEXTFIELD, FRS_KEY_CONTROL_ESC, "E_FT0036"},
        {"zr-noso", FRS_KEY_NEXTFIELD, FRS_KEY_PF_BASE + 3, "E_FT0037"},
        {"zr-keys", 2024, FRS_KEY_PF_BASE + 3, nullptr},
        {"zr-keys", 1999, FRS_KEY_PF_BASE + 3, nullptr},
        {"zr-keys", FRS_KEY_NEXTFIELD, 4999, nullptr},
        {"zr-keys", FRS_KEY_NEXTFIELD, FRS_KEY_PF_BASE + 41, nullptr},
    };
    for (const Case &c : cases) {
        open(c.terminal);
        errors_shown.clear();
        EXPECT_EQ(FTsetmap(c.command, c.key), 0) << c.command << " " << c.key;
        // Control-I must still have nextfield at its built-in level 1, which shows that nothing
        // was moved before the refusal.
        EXPECT_EQ(entry(kControlI), (Entry{-29, 6, 1, "-"}));
        if (c.message != nullptr) {
            ASSERT_EQ(errors_shown.size(), 1u) << c.key;
            EXPECT_NE(errors_shown[0].find(c.message), std::string::npos) << errors_shown[0];
        } else {
            EXPECT_TRUE(errors_shown.empty());
        }
        TDendwin();
    }
    char name[FT_LABEL_SIZE];
    EXPECT_EQ(FTsetlabel(2024, "x"), 0);
    EXPECT_EQ(FTsetlabel(FRS_KEY_MENU_BASE + 9, "x"), 0);
    // One character too many: a label of FT_LABEL_SIZE characters leaves no room for the closing
    // null.
    EXPECT_EQ(FTsetlabel(FRS_KEY_NEXTFIELD, std::string(FT_LABEL_SIZE, 'x').c_str()), 0);
    // Questions without an answer give an empty string and not a null pointer.
    EXPECT_STREQ(FTinqmap(2024, name), "");
    EXPECT_STREQ(FTfindlabel(FRS_KEY_SHELL, name), "");
}

TEST_F(KeyMapping, KeysHaveTheirNames)
{
    struct Case {
        int32_t index;
        int32_t dash;
        const char *name;
    };
    // Entries 0 to 25 are the control letters, then come ESC, Delete and the four arrows, and PF1
    // to PF40 fill 32 to 71. Just outside, -1 and 72 have an empty name. A dash argument of 0
    // leaves out the hyphen, as in ControlZ.
    const Case cases[] = {
        {0, 1, "Control-A"}, {25, 0, "ControlZ"}, {26, 1, "ESC"}, {27, 1, "Delete"},
        {28, 1, "UpArrow"}, {31, 1, "LeftArrow"}, {32, 1, "PF1"}, {71, 1, "PF40"}, {72, 1, ""},
        {-1, 1, ""},
    };
    open("zr-keys");
    char name[FK_KEY_NAME_SIZE];
    for (const Case &c : cases)
        EXPECT_STREQ(FTnlabel(c.index, name, c.dash), c.name) << c.index;
    TDendwin();
    open("zr-noso");
    // The same entry is UpArrow on the other terminal, so names depend on the open terminal.
    EXPECT_STREQ(FTnlabel(28, name, 1), "");
}

}  // namespace
