// Changing the key map's entries: one statement of a key-map file applied
// at its level under the precedence rules, a command taken off the key
// that had it, the labels of menu items kept in step with their keys, the
// dump of the table, and the emulator told which keys carry its seven
// commands. File labels live under the label tag; labels given at run
// time (ZRSTalloc) are owned here, one per entry, and freed when replaced.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/er.h>
#include <portlayer/me.h>

#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_screen.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "forms_codes.h"
#include "formsterm/keys/key_map.h"

namespace {

// The labels given at run time, by entry.
std::array<char *, FK_KEYMAP_SIZE> owned_labels{};

// Null until FTfkdfile sets it; FTdmpcfk writes nothing while it is null.
FILE *dump_stream = nullptr;

// Always returns 1, so a caller can report and fail in one statement. `message` may be null;
// otherwise it must hold FK_MESSAGE_SIZE bytes.
int32_t refuse(char *message, const std::string &text)
{
    if (message != nullptr) {
        std::strncpy(message, text.c_str(), FK_MESSAGE_SIZE - 1);
        // strncpy leaves no terminator when the text fills the space, so it is set here.
        message[FK_MESSAGE_SIZE - 1] = '\0';
    }
    return 1;
}

bool is_key(int32_t type)
{
    return type == FK_WORD_CONTROL || type == FK_WORD_PF || type == FK_WORD_ARROW;
}

// The entry and the name of a key named in a statement; false when its
// number is not one of a key.
bool key_of(int32_t type, int32_t command, int32_t number, int32_t &entry, std::string &name)
{
    char text[FK_KEY_NAME_SIZE];
    switch (type) {
    case FK_WORD_CONTROL:
        // Control keys are numbered from 0, the same as their entries: 0 is Control-A and 2 is
        // Control-C. PF keys below are numbered from 1.
        if (number < 0 || number > FK_ENTRY_DEL)
            return false;
        entry = number;
        if (number == FK_ENTRY_ESC)
            name = "Control-ESC";
        else if (number == FK_ENTRY_DEL)
            name = "Control-DEL";
        else
            name = std::string("Control-") + static_cast<char>('A' + number);
        return true;
    case FK_WORD_PF:
        if (number < 1 || number > TD_KEY_COUNT_PF)
            return false;
        entry = FK_ENTRY_PF1 + number - 1;
        std::snprintf(text, sizeof text, "PF%d", static_cast<int>(number));
        name = text;
        return true;
    case FK_WORD_ARROW: {
        // An arrow is told by its command number, not by `number`, which this case ignores.
        const int32_t arrow = command - FRS_KEY_UPARROW;
        if (arrow < 0 || arrow > 3)
            return false;
        entry = FK_ENTRY_UP + arrow;
        name = ERget(FK_TEXT_UP_ARROW + arrow);
        return true;
    }
    default:
        return false;
    }
}

// The byte sequence that invokes entry `entry`'s key, for the emulator.
std::string sequence_of(int32_t entry)
{
    // Control characters are one above their entries: entry 0, Control-A, sends byte 1, and entry
    // 25, Control-Z, sends byte 26.
    if (entry < FK_ENTRY_ESC)
        return std::string(1, static_cast<char>(entry + 1));
    if (entry == FK_ENTRY_ESC)
        return "\x1b";
    if (entry == FK_ENTRY_DEL)
        return "\x7f";
    if (ZRKY == 0)
        return "";
    char *sequence = nullptr;
    // The arrow entries and the PF entries after them run in the same order as KEYSEQ, so the
    // distance from FK_ENTRY_UP is the index there.
    ZRTDmfkMapFuncKeys(entry - FK_ENTRY_UP, &sequence);
    return sequence != nullptr ? sequence : "";
}

}  // namespace

// Only a label recorded as owned is freed; a file's label is merely replaced. The new label must
// not be the owned one the entry already holds, since that is freed before the new pointer is
// stored.
void ft::set_label(int32_t entry, char *label, bool owned)
{
    if (!is_entry(entry))
        return;
    char *&held = owned_labels[static_cast<std::size_t>(entry)];
    if (held != nullptr) {
        // Menu items share the label's pointer, so those pointing at it are cleared before the
        // memory goes.
        for (char *&item_label : menumap)
            if (item_label == held)
                item_label = nullptr;
        MEfree(held);
        held = nullptr;
    }
    keymap[entry].label = label;
    if (owned)
        held = label;
}

bool ft::esc_taken() { return ZRKY != 0 || (ZZA != nullptr && ZZA[0] == '\x1b'); }

extern "C" {

// Returns 0 when a statement at `level` may define the entry. Below the application level, an
// entry last set at a higher level is refused, even if it has since been emptied, because the
// first test does not look at its code. A second definition at the same level is refused too,
// unless the entry is empty. The application level may redefine its own entries.
int32_t FKlvlchk(int32_t entry, int32_t level, char *message, const char *key_name)
{
    const std::string name = key_name != nullptr ? key_name : "";
    if (!ft::is_entry(entry))
        return refuse(message, ft::message_text(E_FT0029_BAD_PAIR));
    const int32_t held = keymap[entry].level;
    if (held > level && level < FK_LEVEL_APPLICATION)
        return refuse(message, ft::message_text(E_FT0032_DEFINED_ABOVE, name));
    if (held == level && level != FK_LEVEL_APPLICATION && keymap[entry].code != FK_CODE_NONE)
        return refuse(message, ft::message_text(E_FT0030_DEFINED_TWICE, name));
    return 0;
}

// Accepts two forms: a command, menu item or frs key put on a key, and a key turned off. The
// checks come before the first change, so a refused statement returns 1 with the map as it was.
int32_t FKdomap(int32_t left_type, int32_t left_command, int32_t left_number,
                int32_t right_type, int32_t right_command, int32_t right_number,
                const char *label, int32_t level, char *message)
{
    int32_t entry = 0;
    std::string name;
    if (left_type == FK_WORD_COMMAND || left_type == FK_WORD_FRSKEY ||
        left_type == FK_WORD_MENUITEM) {
        if (!is_key(right_type) || !key_of(right_type, right_command, right_number, entry, name))
            return refuse(message, ft::message_text(E_FT0029_BAD_PAIR));
        int32_t code = 0;
        int32_t mode = FK_MODE_BOTH;
        if (left_type == FK_WORD_COMMAND) {
            FKxtcmd(left_command, &code, &mode);
            if (code == -1)
                return refuse(message, ft::message_text(E_FT0029_BAD_PAIR));
        } else if (left_type == FK_WORD_MENUITEM) {
            if (left_number < 1 || left_number > FK_MENU_ITEMS)
                return refuse(message, ft::message_text(E_FT0035_MENU_ITEM_LIMIT, FK_MENU_ITEMS));
            code = FK_CODE_MENU_ITEM(left_number);
        } else {
            if (left_number < 1 || left_number > FK_FRSKEYS)
                return refuse(message, ft::message_text(E_FT0024_NUMBER_TOO_LARGE,
                                                        std::string("frskey"), FK_FRSKEYS));
            code = FK_CODE_FRSKEY(left_number);
        }
        if (FKlvlchk(entry, level, message, name.c_str()) != 0)
            return 1;
        // TDnomacro counts PF keys from 0, so PF5 is passed as 4.
        if (right_type == FK_WORD_PF)
            TDnomacro(right_number - 1);
        FKunmap(entry);
        const char *text = label != nullptr ? label : name.c_str();
        char *copy = ZRFTltLabelTag != 0 ? FEtsalloc(static_cast<FE_TAG>(ZRFTltLabelTag), text)
                                         : FEsalloc(text);
        if (copy == nullptr)
            ZRUGbmaBadMemoryAllocation("FKdomap");
        // The command must leave its old key before this entry gets the code. Done later, the
        // search could find this entry and empty the new mapping.
        FKumapcmd(code, level);
        if (left_type == FK_WORD_MENUITEM)
            menumap[left_number - 1] = copy;
        ft::set_label(entry, copy, false);
        keymap[entry].code = static_cast<int16_t>(code);
        keymap[entry].mode = static_cast<int8_t>(mode);
        keymap[entry].level = static_cast<int8_t>(level);
    } else if (is_key(left_type)) {
        if (right_type != FK_WORD_OFF)
            return refuse(message, ft::message_text(E_FT0033_KEY_TAKES_OFF));
        if (!key_of(left_type, left_command, left_number, entry, name))
            return refuse(message, ft::message_text(E_FT0029_BAD_PAIR));
        // Arrow keys are turned off without the level check.
        if (left_type != FK_WORD_ARROW && FKlvlchk(entry, level, message, name.c_str()) != 0)
            return 1;
        FKunmap(entry);
        ft::set_label(entry, nullptr, false);
        // Turning a key off counts as a definition: with FK_CODE_OFF rather than FK_CODE_NONE,
        // FKlvlchk refuses another statement for a control or PF key at the same level.
        keymap[entry].code = FK_CODE_OFF;
        keymap[entry].mode = 0;
        keymap[entry].level = static_cast<int8_t>(level);
        if (left_type == FK_WORD_PF)
            TDnomacro(left_number - 1);
    } else {
        return refuse(message, ft::message_text(E_FT0031_BAD_LEFT));
    }
    if (ZRQWiqIsQws() != 0)
        return ZRQWsmeSetMapEntry(FK_TABLE_KEYS, entry);
    return 0;
}

// Empties the entry that holds the code, and does nothing when no entry does. The entry keeps
// `level`, so it can be defined again at that level while lower ones stay refused.
void FKumapcmd(int32_t code, int32_t level)
{
    int32_t entry = 0;
    if (FTmptrget(code, &entry) == nullptr)
        return;
    ft::set_label(entry, nullptr, false);
    keymap[entry].code = FK_CODE_NONE;
    keymap[entry].mode = 0;
    keymap[entry].level = static_cast<int8_t>(level);
    ZRQWrmeRstMapEntry(FK_TABLE_KEYS, entry);
}

// Clears only the menu item's label; the entry itself is unchanged. Call it while the entry still
// holds its old code, which tells it the menu item.
void FKunmap(int32_t entry)
{
    if (!ft::is_entry(entry))
        return;
    const int32_t item = ft::menu_item_of(keymap[entry].code);
    if (item >= 0)
        menumap[item] = nullptr;
}

// `n` counts from 0, so 0 is PF1. The key loses its label but keeps its code, mode and level, and
// so stays bound.
void FKclrlbl(int32_t n)
{
    if (n < 0 || n >= TD_KEY_COUNT_PF)
        return;
    const int32_t entry = FK_ENTRY_PF1 + n;
    ft::set_label(entry, nullptr, false);
    FKunmap(entry);
}

// The stream stays the caller's: it is not closed here, and it must remain open while dumps may be
// written. Null turns the dump off.
void FTfkdfile(FILE *file) { dump_stream = file; }

void FTdmpcfk(void)
{
    if (dump_stream == nullptr)
        return;
    std::fprintf(dump_stream, "%-10s%-10s%-10s%-10s%-10s\n\n", "Index", "Operator", "Mode",
                 "DefLevel", "Label");
    for (int32_t i = 0; i < FK_KEYMAP_SIZE; ++i) {
        const KEYMAPENT &e = keymap[i];
        std::fprintf(dump_stream, "%-10d%-10d%-10d%-10d%s\n", static_cast<int>(i),
                     static_cast<int>(e.code), static_cast<int>(e.mode), static_cast<int>(e.level),
                     e.label != nullptr ? e.label : "<NULL POINTER>");
    }
    std::fflush(dump_stream);
}

void ZRFTgksGlimrKeystrokeSetup(void)
{
    // menu, upline, downline, rightchar, leftchar, nextfield, previousfield
    constexpr std::array<int16_t, 7> kCommands = {-40, -4, -5, -3, -2, -29, -30};
    std::array<std::string, 7> sequences;
    // The order of kCommands is the order of the arguments below, and code_of in the label unit
    // tests for the same seven codes; change them together.
    for (std::size_t k = 0; k < kCommands.size(); ++k) {
        for (int32_t entry = 0; entry < FK_KEYMAP_SIZE; ++entry) {
            // With function keys in use ESC cannot carry a command, so an entry there is not
            // offered to the emulator.
            if (entry == FK_ENTRY_ESC && ZRKY != 0)
                continue;
            if (keymap[entry].code == kCommands[k]) {
                sequences[k] = sequence_of(entry);
                // The lowest entry wins, so a control key is preferred to an arrow or PF key. A
                // command found on no key keeps an empty sequence.
                break;
            }
        }
    }
    ZRTDgksGlimrKeySet(sequences[0].c_str(), sequences[1].c_str(), sequences[2].c_str(),
                       sequences[3].c_str(), sequences[4].c_str(), sequences[5].c_str(),
                       sequences[6].c_str());
}

}  // extern "C"
