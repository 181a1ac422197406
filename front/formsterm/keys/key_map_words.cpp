// The words of key-map files: the forms commands by keyword with their
// external numbers (those of the files and of the run-time statements),
// internal codes and modes, and the classification of a statement's words
// into commands, frs keys, menu items, control keys, PF keys, arrows and
// "off".
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "fe_keys.h"
#include "formsterm/keys/key_map.h"
#include "forms_codes.h"

namespace {

// One forms command under both of its numbers: FKcmdtype goes from keyword to external number, and
// FKxtcmd from external number to internal code and mode.
struct Command {
    std::string_view keyword;
    int32_t external;
    int16_t code;
    int8_t mode;
};

constexpr int8_t kEditor = FK_MODE_EDITOR;
constexpr int8_t kBoth = FK_MODE_BOTH;

// Both searches stop at the first match, so keywords and external numbers must each be unique, and
// keywords lower case. The array size must equal the number of rows: a spare row would have an
// empty keyword, which an empty word would match. Codes stay below -1, since -1 is FKxtcmd's "not
// found" and FKmapkey passes on as commands only map codes below it.
constexpr std::array<Command, 26> kCommands = {{
    {"nextfield", FRS_KEY_NEXTFIELD, -29, kBoth},
    {"previousfield", FRS_KEY_PREVIOUSFIELD, -30, kBoth},
    {"nextword", FRS_KEY_NEXTWORD, -8, kBoth},
    {"previousword", FRS_KEY_PREVIOUSWORD, -9, kBoth},
    {"mode", FRS_KEY_MODE, -35, kEditor},
    {"redraw", FRS_KEY_REDRAW, -31, kBoth},
    {"deletechar", FRS_KEY_DELETECHAR, -25, kEditor},
    {"rubout", FRS_KEY_RUBOUT, -36, kEditor},
    {"editor", FRS_KEY_EDITOR, -28, kEditor},
    {"leftchar", FRS_KEY_LEFTCHAR, -2, kBoth},
    {"rightchar", FRS_KEY_RIGHTCHAR, -3, kBoth},
    {"downline", FRS_KEY_DOWNLINE, -5, kBoth},
    {"upline", FRS_KEY_UPLINE, -4, kBoth},
    {"newrow", FRS_KEY_NEWROW, -41, kBoth},
    {"clear", FRS_KEY_CLEAR, -24, kEditor},
    {"clearrest", FRS_KEY_CLEARREST, -37, kBoth},
    {"menu", FRS_KEY_MENU, -40, kBoth},
    {"scrollup", FRS_KEY_SCROLLUP, -32, kBoth},
    {"scrolldown", FRS_KEY_SCROLLDOWN, -33, kBoth},
    {"scrollleft", FRS_KEY_SCROLLLEFT, -43, kBoth},
    {"scrollright", FRS_KEY_SCROLLRIGHT, -44, kBoth},
    {"duplicate", FRS_KEY_DUPLICATE, -38, kEditor},
    {"printscreen", FRS_KEY_PRINTSCREEN, -45, kBoth},
    {"skipfield", FRS_KEY_SKIPFIELD, -46, kBoth},
    {"shell", FRS_KEY_SHELL, -50, kBoth},
    {"nextitem", FRS_KEY_NEXTITEM, -51, kBoth},
}};

struct Arrow {
    std::string_view word;
    int32_t external;
};

constexpr std::array<Arrow, 4> kArrows = {{
    {"uparrow", FRS_KEY_UPARROW},
    {"downarrow", FRS_KEY_DOWNARROW},
    {"rightarrow", FRS_KEY_RIGHTARROW},
    {"leftarrow", FRS_KEY_LEFTARROW},
}};

// The entry of a control key's name after "control" or "ctrl": a letter,
// "esc" or "del"; -1 for anything else.
int32_t control_entry(std::string_view rest)
{
    // Letters give 0 to 25, the entry FKmapkey finds for the control byte: "controlc" gives 2, and
    // control-C is byte 3, less 1.
    if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z')
        return rest[0] - 'a';
    if (rest == "esc")
        return FK_ENTRY_ESC;
    if (rest == "del")
        return FK_ENTRY_DEL;
    return -1;
}

}  // namespace

extern "C" {

int32_t FKxtcmd(int32_t command, int32_t *code, int32_t *mode)
{
    // An unknown number leaves code -1 and mode 0.
    int32_t found_code = -1;
    int32_t found_mode = 0;
    for (const Command &c : kCommands) {
        if (c.external == command) {
            found_code = c.code;
            found_mode = c.mode;
            break;
        }
    }
    if (code != nullptr)
        *code = found_code;
    if (mode != nullptr)
        *mode = found_mode;
    return found_mode;
}

// Classifies a word, ignoring case. `command` is set only for commands and arrows, `key` only for
// control keys; otherwise they keep the caller's values. `rest` is the text directly after the
// word.
int32_t FKcmdtype(const char *word, int32_t *command, int32_t *key, const char *rest)
{
    std::string lower = word != nullptr ? word : "";
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool digit_follows =
        rest != nullptr && std::isdigit(static_cast<unsigned char>(rest[0])) != 0;
    // Tested before the table, which also holds "menu": "menu5" is menu item 5, while "menu" or
    // "menu 5" is the menu command, as a blank is no digit.
    if (lower == "menu" && digit_follows)
        return FK_WORD_MENUITEM;
    for (const Command &c : kCommands) {
        if (c.keyword == lower) {
            if (command != nullptr)
                *command = c.external;
            return FK_WORD_COMMAND;
        }
    }
    if (lower == "frskey")
        return FK_WORD_FRSKEY;
    if (lower == "menuitem")
        return FK_WORD_MENUITEM;
    if (lower == "pf")
        return FK_WORD_PF;
    if (lower == "off")
        return FK_WORD_OFF;
    for (const Arrow &a : kArrows) {
        if (a.word == lower) {
            if (command != nullptr)
                *command = a.external;
            return FK_WORD_ARROW;
        }
    }
    const std::string_view text = lower;
    // The key's name is joined to the prefix, so "ctrlesc" leaves "esc". Neither prefix begins the
    // other, so their order doesn't matter, and a bad name after one ends the search.
    for (const std::string_view prefix : {std::string_view("control"), std::string_view("ctrl")}) {
        if (text.substr(0, prefix.size()) != prefix)
            continue;
        const int32_t entry = control_entry(text.substr(prefix.size()));
        if (entry < 0)
            return FK_WORD_UNKNOWN;
        // Reported here, because the caller gets the same result as for a misspelt word and can't
        // tell that ESC was refused.
        if (entry == FK_ENTRY_ESC && ft::esc_taken()) {
            ft::report_on_line(ft::message_text(E_FT0036_NO_ESC));
            return FK_WORD_UNKNOWN;
        }
        if (key != nullptr)
            *key = entry;
        return FK_WORD_CONTROL;
    }
    return FK_WORD_UNKNOWN;
}

}  // extern "C"
