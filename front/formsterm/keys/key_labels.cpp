// Keys, labels and commands at run time: which key a command is on, the
// names and labels keys show, a command moved to another key, a label
// changed, and the keypad's mode. Commands are named by their external
// numbers, menu items and frs keys by their codes.
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/er.h>
#include <portlayer/st.h>

#include "fe_errors.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "forms_codes.h"
#include "formsterm/keys/key_map.h"

namespace {

// Answers questions about the key map and changes it at run time. A lookup turns the caller's
// number into a code with code_of, finds the entry holding it with FTmptrget, and copies the
// entry's label or key name into the caller's buffer. FTsetmap and FTsetlabel take the same path,
// then keep the entry, its owned label and the label shown for a menu item in step. FTsetmap
// empties the command's old entry before filling the new one, because lookups expect one entry per
// code.
constexpr int32_t kFirstCommand = FRS_KEY_NEXTFIELD;
constexpr int32_t kLastCommand = 2999;

// A command, menu item or frs key number as the code the key map holds.
struct Code {
    int32_t code = -1;
    int32_t mode = 0;
    bool known = false;
    bool moves_emulator_keys = false;   // one of the emulator's seven commands
};

// External commands are translated by FKxtcmd, where a code of -1 means unknown; menu items and
// frs keys are already codes and pass through unchanged. Callers must test `known` before using
// `code`.
Code code_of(int32_t command)
{
    Code c;
    if (command >= kFirstCommand && command <= kLastCommand) {
        FKxtcmd(command, &c.code, &c.mode);
        c.known = c.code != -1;
        for (const int32_t moving : {-40, -30, -29, -5, -4, -3, -2})
            c.moves_emulator_keys = c.moves_emulator_keys || c.code == moving;
        return c;
    }
    const bool menu_item = ft::menu_item_of(command) >= 0;
    const bool frskey = command >= FK_CODE_FRSKEY(1) && command <= FK_CODE_FRSKEY(FK_FRSKEYS);
    if (menu_item || frskey) {
        c.code = command;
        c.mode = FK_MODE_BOTH;
        c.known = true;
    }
    return c;
}

char *copied(char *buffer, const char *text)
{
    // The buffer must hold FT_LABEL_SIZE bytes; a longer text is cut to fit and a null one becomes
    // empty.
    std::snprintf(buffer, FT_LABEL_SIZE, "%s", text != nullptr ? text : "");
    return buffer;
}

// The entry `key` names for FTsetmap, or -1 after any message.
int32_t entry_of_key(int32_t key)
{
    if (key < FRS_KEY_PF_BASE + 1) {
        if (key == FRS_KEY_CONTROL_ESC && ft::esc_taken()) {
            ZRUGerr(E_FT0036_NO_ESC, UG_ERR_ERROR, 0);
            return -1;
        }
        const int32_t entry = key - FRS_KEY_CONTROL_BASE;
        return entry >= 0 && entry <= FK_ENTRY_DEL ? entry : -1;
    }
    if (key >= FRS_KEY_UPARROW && key <= FRS_KEY_LEFTARROW)
        return FK_ENTRY_UP + key - FRS_KEY_UPARROW;
    if (ZRKY == 0) {
        ZRUGerr(E_FT0037_NO_PF_KEYS, UG_ERR_ERROR, 0);
        return -1;
    }
    // PF keys count from 1 and entries from 0, so FRS_KEY_PF_BASE + 3 gives FK_ENTRY_PF1 + 2,
    // which FTnlabel names PF3.
    const int32_t entry = FK_ENTRY_PF1 + key - (FRS_KEY_PF_BASE + 1);
    return entry < FK_KEYMAP_SIZE ? entry : -1;
}

}  // namespace

extern "C" {

// Scans from entry 0, so the lowest entry wins if several hold the code. When none does, *index is
// left untouched.
KEYMAPENT *FTmptrget(int32_t code, int32_t *index)
{
    for (int32_t i = 0; i < FK_KEYMAP_SIZE; ++i) {
        if (keymap[i].code == code) {
            if (index != nullptr)
                *index = i;
            return &keymap[i];
        }
    }
    return nullptr;
}

// Index 0 gives "Control-A" with `dash` set and "ControlA" without. An index outside the map, or
// an arrow on a terminal without function keys, gives an empty name.
char *FTnlabel(int32_t index, char *buffer, int32_t dash)
{
    std::string name;
    if (index >= 0 && index < FK_ENTRY_ESC)
        name = std::string(dash != 0 ? "Control-" : "Control") + static_cast<char>('A' + index);
    else if (index == FK_ENTRY_ESC)
        name = "ESC";
    else if (index == FK_ENTRY_DEL)
        name = "Delete";
    else if (index >= FK_ENTRY_UP && index < FK_ENTRY_PF1)
        name = ZRKY != 0 ? ERget(FK_TEXT_UP_ARROW + index - FK_ENTRY_UP) : "";
    else if (index >= FK_ENTRY_PF1 && index < FK_KEYMAP_SIZE)
        name = "PF" + std::to_string(index - FK_ENTRY_PF1 + 1);
    std::snprintf(buffer, FK_KEY_NAME_SIZE, "%s", name.c_str());
    return buffer;
}

char *FTinqmap(int32_t command, char *buffer)
{
    // Emptied first, so an unknown command or one on no key returns an empty string.
    buffer[0] = '\0';
    const Code c = code_of(command);
    int32_t entry = 0;
    if (c.known && FTmptrget(c.code, &entry) != nullptr)
        FTnlabel(entry, buffer, 0);
    return buffer;
}

char *FTfindlabel(int32_t command, char *buffer)
{
    buffer[0] = '\0';
    const Code c = code_of(command);
    const KEYMAPENT *entry = c.known ? FTmptrget(c.code, nullptr) : nullptr;
    if (entry == nullptr)
        return buffer;
    // An entry without a label shows its key's name instead, so the buffer must be large enough
    // for either.
    if (entry->label == nullptr)
        return FTinqmap(command, buffer);
    return copied(buffer, entry->label);
}

char *FTinqlabel(int32_t command, char *buffer)
{
    const int32_t item = ft::menu_item_of(command);
    if (item >= 0)
        return copied(buffer, menumap[item]);
    // Numbers past the last menu item but below the first frs key name nothing, so they get an
    // empty label without a search.
    if (command >= FK_CODE_MENU_ITEM(1) && command < FK_CODE_FRSKEY(1))
        return copied(buffer, "");
    return FTfindlabel(command, buffer);
}

int32_t FTsetmap(int32_t command, int32_t key)
{
    const Code c = code_of(command);
    if (!c.known)
        return 0;
    // The key is resolved before anything changes, so a refused key leaves the command where it
    // was.
    const int32_t entry = entry_of_key(key);
    if (entry < 0)
        return 0;
    int32_t old = 0;
    if (FTmptrget(c.code, &old) != nullptr) {
        // FKunmap reads the entry's code to find the menu item, so it must run before the code is
        // overwritten.
        FKunmap(old);
        ft::set_label(old, nullptr, false);
        keymap[old].code = FK_CODE_NONE;
        keymap[old].mode = 0;
        keymap[old].level = FK_LEVEL_RUN_TIME;
        ZRQWrmeRstMapEntry(FK_TABLE_KEYS, old);
    }
    FKunmap(entry);
    char name[FK_KEY_NAME_SIZE];
    char *label = ZRSTalloc(FTnlabel(entry, name, 1));
    if (label == nullptr)
        ZRUGbmaBadMemoryAllocation("FTsetmap");
    ft::set_label(entry, label, true);
    keymap[entry].code = static_cast<int16_t>(c.code);
    keymap[entry].mode = static_cast<int8_t>(c.mode);
    keymap[entry].level = FK_LEVEL_RUN_TIME;
    const int32_t item = ft::menu_item_of(c.code);
    if (item >= 0)
        menumap[item] = label;
    // The emulator's setup scans the key map, so it can run only once the new code is in its
    // entry.
    if (c.moves_emulator_keys)
        ZRFTgksGlimrKeystrokeSetup();
    return ZRQWsmeSetMapEntry(FK_TABLE_KEYS, entry) == 0 ? 1 : 0;
}

int32_t FTsetlabel(int32_t command, const char *text)
{
    int32_t code = command;
    if (command >= kFirstCommand && command <= kLastCommand)
        FKxtcmd(command, &code, nullptr);
    const char *shown = text != nullptr ? text : "";
    int32_t entry = 0;
    if (code == -1 || std::strlen(shown) >= FT_LABEL_SIZE || FTmptrget(code, &entry) == nullptr)
        return 0;
    // The copy is made before set_label frees the old label, so `text` may be the very label the
    // entry now shows.
    char *label = ZRSTalloc(shown);
    if (label == nullptr)
        ZRUGbmaBadMemoryAllocation("FTsetlabel");
    ft::set_label(entry, label, true);
    keymap[entry].level = FK_LEVEL_RUN_TIME;
    const int32_t item = ft::menu_item_of(code);
    if (item >= 0)
        menumap[item] = label;
    return 1;
}

void FTfkset(int32_t flag)
{
    ZRQWfkmFKMode(flag);
    TDfkmode(flag != 0 ? 1 : 0);
}

}  // extern "C"
