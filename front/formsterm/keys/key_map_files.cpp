// Reading key-map files. At start-up the installation's "frs.map", the
// terminal's "mf" file and the user's TAMRIS_KEYS file are read over the
// defaults, each at its level, their errors into one error file that is
// announced after the user's file; an application may read its own file
// later, its errors into "app_tmzkey.err". A statement binds a command,
// frs key or menu item to a key, with an optional label, or switches a key
// off; a line starting with "#" holds a function key's macro.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <portlayer/cm.h>
#include <portlayer/er.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_terminal.h"
#include "fe_workstation.h"
#include "formsterm/keys/key_map.h"

namespace {

constexpr char kInstallationMap[] = "frs.map";
constexpr char kApplicationErrors[] = "app_tmzkey.err";
constexpr int32_t kMapNameSize = 200;

// The file at `location` opened for reading, or null.
FILE *open_for_reading(const LOCATION &location)
{
    FILE *file = nullptr;
    return SIopen(&location, "r", &file) == 0 ? file : nullptr;
}

FILE *open_path(const char *path)
{
    LOCATION location;
    if (LOfroms(LO_PATH_FILE, path, &location) != 0)
        return nullptr;
    return open_for_reading(location);
}

FILE *open_in_files(const char *name)
{
    LOCATION location;
    if (NMloc(LO_FILES, LO_PATH_FILE, name, &location) != 0)
        return nullptr;
    return open_for_reading(location);
}

// Reads `file` at `level` and closes it.
void read_and_close(FILE *file, int32_t level)
{
    FK40parse(file, level);
    SIclose(file);
}

// The error file closed after a file was read, and reading over.
void end_of_reading()
{
    if (erfile != nullptr) {
        if (no_errfile == 0)
            SIclose(erfile);
        erfile = nullptr;
    }
    parsing = 0;
}

// Puts back the key map the program had before its first start. Every
// start reads its files over the built-in map, not over what an earlier
// start of the forms made of it: else a second start would refuse the
// files' statements as below the levels the first one left, and take the
// menu command off PF1, the only key still holding it once ESC gave it up.
void start_from_built_in_map()
{
    static const std::vector<KEYMAPENT> built_in(std::begin(keymap), std::end(keymap));
    for (int32_t entry = 0; entry < FK_KEYMAP_SIZE; ++entry) {
        FKunmap(entry);
        ft::set_label(entry, nullptr, false);
        const KEYMAPENT &original = built_in[static_cast<std::size_t>(entry)];
        keymap[entry].code = original.code;
        keymap[entry].mode = original.mode;
        keymap[entry].level = original.level;
    }
}

// The terminal's key-map file, at level 3: its name in the files
// directory, else as it stands.
void read_terminal_map()
{
    if (ZRMF == nullptr || ZRMF[0] == '\0')
        return;
    FILE *file = nullptr;
    if (std::strlen(ZRMF) < kMapNameSize) {
        char name[kMapNameSize];
        std::strcpy(name, ZRMF);
        ZRQWkfnKeyFileName(name);
        file = open_in_files(name);
        if (file == nullptr) {
            std::strcpy(name, ZRMF);
            ZRQWkfnKeyFileName(name);
            file = open_path(name);
        }
    }
    if (file == nullptr) {
        FKputerrmsg(E_FT001E_NO_TERMINAL_MAP);
        return;
    }
    read_and_close(file, FK_LEVEL_TERMINAL);
}

// The user's key-map file, at level 4; errors of the start-up files are
// announced after it.
void FK30init_keys()
{
    char *path = nullptr;
    NMgtAt("TAMRIS_KEYS", &path);
    if (path == nullptr || path[0] == '\0')
        return;
    FILE *file = open_path(path);
    if (file == nullptr)
        return;
    parsing = 1;
    FK40parse(file, FK_LEVEL_USER);
    parsing = 0;
    if (keyerrcnt != 0) {
        char shown[FK_MESSAGE_SIZE * 2];
        ZRUGber(shown, sizeof shown, E_FT001F_MAP_ERRORS, UG_ERR_ERROR, 2, FKerfnm,
                ERget(UG_RETURN_PROMPT));
        FTmessage("%s", 1, 1, shown);
    }
    SIclose(file);
}

// What a statement's left or right side names.
struct Side {
    int32_t type = FK_WORD_UNKNOWN;
    int32_t command = 0;
    int32_t number = 0;
};

// The number written behind "frskey", "menuitem" or "pf": false after the
// message when there is none or it is out of its range.
bool numbered(const char **cursor, Side &side, const std::string &word, bool right)
{
    // A key on the right must be one the terminal has.
    if (right && ZRKY == 0) {
        ft::report_on_line(ft::message_text(E_FT0037_NO_PF_KEYS));
        return false;
    }
    if ((CM_AttrTab[static_cast<unsigned char>(**cursor)] & CM_A_DIGIT) == 0) {
        ft::report_on_line(right ? ft::message_text(E_FT0027_NO_PF_NUMBER)
                                 : ft::message_text(E_FT0023_NO_NUMBER, word));
        return false;
    }
    if (FKgetnum(cursor, &side.number) != 0)
        return false;   // reported
    if (side.number < 1) {
        ft::report_on_line(ft::message_text(E_FT0034_NUMBER_BELOW_1, word));
        return false;
    }
    if (side.type == FK_WORD_PF && ZRKY == 0) {
        ft::report_on_line(ft::message_text(E_FT0037_NO_PF_KEYS));
        return false;
    }
    if (right) {
        if (side.number > FKEYS) {
            ft::report_on_line(ft::message_text(E_FT0028_NO_SUCH_PF, side.number, FKEYS));
            return false;
        }
        return true;
    }
    if (side.type == FK_WORD_MENUITEM && side.number > FK_MENU_ITEMS) {
        ft::report_on_line(ft::message_text(E_FT0035_MENU_ITEM_LIMIT, FK_MENU_ITEMS));
        return false;
    }
    const int32_t limit = side.type == FK_WORD_FRSKEY ? FK_FRSKEYS : TD_KEY_COUNT_PF;
    if (side.type != FK_WORD_MENUITEM && side.number > limit) {
        ft::report_on_line(ft::message_text(E_FT0024_NUMBER_TOO_LARGE, word, limit));
        return false;
    }
    return true;
}

// The statement's left side: false after the message.
bool left_side(const char **cursor, Side &side)
{
    std::string word;
    if (FKgetword(cursor, word) != 0) {
        ft::report_on_line(ft::message_text(E_FT0022_NO_LEFT_WORD));
        return false;
    }
    side.type = FKcmdtype(word.c_str(), &side.command, &side.number, *cursor);
    switch (side.type) {
    case FK_WORD_COMMAND:
    case FK_WORD_ARROW:
    case FK_WORD_CONTROL:
        return true;
    case FK_WORD_FRSKEY:
    case FK_WORD_MENUITEM:
    case FK_WORD_PF:
        return numbered(cursor, side, word, false);
    default:
        ft::report_on_line(ft::message_text(E_FT0025_UNKNOWN_WORD, word));
        return false;
    }
}

// The right side, after the "=": a key or "off"; false after the message.
bool right_side(const char **cursor, Side &side)
{
    std::string word;
    if (FKgetword(cursor, word) != 0) {
        ft::report_on_line(ft::message_text(E_FT002D_NO_RIGHT_WORD));
        return false;
    }
    side.type = FKcmdtype(word.c_str(), &side.command, &side.number, *cursor);
    if (side.type == FK_WORD_PF)
        return numbered(cursor, side, word, true);
    return true;
}

bool is_key(int32_t type)
{
    return type == FK_WORD_CONTROL || type == FK_WORD_PF || type == FK_WORD_ARROW;
}

bool allowed_pair(const Side &left, const Side &right)
{
    const bool binds = left.type == FK_WORD_COMMAND || left.type == FK_WORD_FRSKEY ||
                       left.type == FK_WORD_MENUITEM;
    if (binds)
        return is_key(right.type);
    if (is_key(left.type) && right.type == FK_WORD_OFF)
        return true;
    // refused when applied, with its own message
    return left.type == FK_WORD_ARROW &&
           (right.type == FK_WORD_CONTROL || right.type == FK_WORD_PF);
}

// A label with its control characters in printable form.
std::string printable(const std::string &label)
{
    std::string shown;
    for (const char c : label) {
        if ((CM_AttrTab[static_cast<unsigned char>(c)] & CM_A_CONTROL) != 0)
            shown += CMunctrl(static_cast<unsigned char>(c));
        else
            shown += c;
    }
    return shown;
}

// One statement line at `level`.
void statement(const char *line, int32_t level)
{
    const char *cursor = line;
    if (FKfindbeg(&cursor) == 2)
        return;
    Side left;
    Side right;
    if (!left_side(&cursor, left))
        return;
    if (FKgetequal(&cursor) != 0) {
        ft::report_on_line(ft::message_text(E_FT0026_NO_EQUALS));
        return;
    }
    if (!right_side(&cursor, right))
        return;
    if (!allowed_pair(left, right)) {
        ft::report_on_line(ft::message_text(E_FT0029_BAD_PAIR));
        return;
    }
    std::string label;
    bool labelled = false;
    if (right.type == FK_WORD_OFF) {
        if (FKgetany(&cursor) != 0) {
            ft::report_on_line(ft::message_text(E_FT002A_AFTER_OFF));
            return;
        }
    } else {
        const int32_t found = FKgetlabel(&cursor, label);
        if (found == 9) {
            ft::report_on_line(ft::message_text(E_FT002B_BAD_LABEL));
            return;
        }
        labelled = found == 7;
        if (labelled && FKgetany(&cursor) != 0)
            ft::report_on_line(ft::message_text(E_FT002C_AFTER_LABEL));
        label = printable(label);
    }
    char message[FK_MESSAGE_SIZE];
    if (FKdomap(left.type, left.command, left.number, right.type, right.command, right.number,
                labelled ? label.c_str() : nullptr, level, message) != 0)
        ft::report_on_line(message);
    if (FKdebug != 0) {
        std::printf("lcmdgrp = %d, lcmdtype = %d, lkey_num = %d\r\n", static_cast<int>(left.type),
                    static_cast<int>(left.command), static_cast<int>(left.number));
        std::printf("rcmdgrp = %d, rcmdtype = %d, rkey_num = %d\r\n", static_cast<int>(right.type),
                    static_cast<int>(right.command), static_cast<int>(right.number));
        if (labelled)
            std::printf("Label = %s\r\n", label.c_str());
        else
            std::printf("No label\r\n");
        std::fflush(stdout);
    }
}

}  // namespace

extern "C" {

void FK40parse(FILE *file, int32_t level)
{
    parsing = 1;
    char line[FK_LINE_SIZE];
    int32_t number = 0;
    while (FKgetline(line, FK_LINE_SIZE, file) != nullptr) {
        ++number;
        ft::current_line = {number, line};
        if (line[0] == '\0' || line[0] == '!')
            continue;
        if (line[0] == '#')
            FK30parse(line, number);
        else
            statement(line, level);
    }
    ft::current_line = {};
}

void FKinit_keys(void)
{
    start_from_built_in_map();
    if (ZRKY != 0)
        FKumapcmd(FK_CMD_MENU, FK_LEVEL_DEFAULT);
    for (int32_t i = 0; i < FKEYS && i < TD_KEY_COUNT_PF; ++i)
        KEYDEFS[i] = KEYNULLDEF;
    if (FILE *file = open_in_files(kInstallationMap))
        read_and_close(file, FK_LEVEL_INSTALLATION);
    else
        FKputerrmsg(E_FT002E_NO_FRS_MAP);
    read_terminal_map();
    FK30init_keys();
    end_of_reading();
    ZRFTgksGlimrKeystrokeSetup();
}

void FTmapfile(const char *name)
{
    FILE *file = name != nullptr ? open_path(name) : nullptr;
    if (file == nullptr) {
        ZRUGerr(E_FT002F_NO_MAP_FILE, UG_ERR_ERROR, 1, name != nullptr ? name : "");
    } else {
        char saved[FK_ERROR_FILE_SIZE];
        std::memcpy(saved, FKerfnm, sizeof saved);
        std::strcpy(FKerfnm, kApplicationErrors);
        keyerrcnt = 0;
        FK40parse(file, FK_LEVEL_APPLICATION);
        if (keyerrcnt != 0)
            ZRUGerr(E_FT001F_MAP_ERRORS, UG_ERR_ERROR, 2, FKerfnm, "");
        end_of_reading();
        std::memcpy(FKerfnm, saved, sizeof saved);
        SIclose(file);
    }
    ZRFTgksGlimrKeystrokeSetup();
}

}  // extern "C"
