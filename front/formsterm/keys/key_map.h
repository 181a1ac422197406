// What the key-map units share: a key's name, the labels given at run
// time (owned here and freed when replaced), the line scanners of the
// statement reader, the message texts of the key maps, and the menu
// line's and messages' routines the mapping calls. Private to libformsrt.
#ifndef FRONT_FORMSTERM_KEY_MAP_H
#define FRONT_FORMSTERM_KEY_MAP_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "fe_keys.h"

namespace ft {

// True for an entry index of the key map.
inline bool is_entry(int32_t entry) { return entry >= 0 && entry < FK_KEYMAP_SIZE; }

// The menu item (0 .. 24) a code names, or -1.
inline int32_t menu_item_of(int32_t code)
{
    const int32_t item = code - FK_CODE_MENU_ITEM(1);
    return item >= 0 && item < FK_MENU_ITEMS ? item : -1;
}

// Gives entry `entry` the label `label`: a label given at run time that
// the entry held is freed (and taken off the menu items), and `owned`
// says whether the new one is such a label (made with ZRSTalloc).
void set_label(int32_t entry, char *label, bool owned);

// True on a terminal where ESC cannot carry a command: it has function
// keys or its input prefix begins with ESC.
bool esc_taken();

// The text of message `msgid` with up to two arguments (texts or
// numbers), as the message files give it.
std::string message_text(int32_t msgid);
std::string message_text(int32_t msgid, const std::string &argument);
std::string message_text(int32_t msgid, int32_t argument);
std::string message_text(int32_t msgid, const std::string &first, int32_t second);
std::string message_text(int32_t msgid, int32_t first, int32_t second);

// The two lines FKprserr puts after a message: where the line is and,
// when it is not empty, the line itself.
void position_lines(int32_t number, const char *line);

// The line being read by FK40parse, for messages about its words.
struct CurrentLine {
    int32_t number = 0;
    const char *text = nullptr;
};
extern CurrentLine current_line;

// Reports message `text` about the line being read (FKprserr).
void report_on_line(const std::string &text);

}  // namespace ft

// The line scanners of the statement reader, over a cursor into the line.
// FKgetline reads the next record of at most size - 1 bytes without its
// newline; null at the end of the file.
char *FKgetline(char *buffer, int32_t size, FILE *file);
// Skips blanks and comments: 2 when nothing is left, else 0.
int32_t FKfindbeg(const char **cursor);
// A run of letters into `word`: 0, or 1 when there is none.
int32_t FKgetword(const char **cursor, std::string &word);
// A run of digits directly at the cursor: 0 with *number, or 1 when there
// is none or it does not convert (E_FT0020 reported).
int32_t FKgetnum(const char **cursor, int32_t *number);
// 0 when an "=" was consumed, 1 when it is not there.
int32_t FKgetequal(const char **cursor);
// A label in parentheses into `label`: 7 read, 8 the end of the line, 9
// malformed.
int32_t FKgetlabel(const char **cursor, std::string &label);
// 1 when another token follows, the cursor unchanged; else 0.
int32_t FKgetany(const char **cursor);

// The menu line's and the messages' routines the key maps call.
extern "C" {
// 1 while a menu is shown; the current menu's first shown item.
int32_t FTvismenu(void);
int32_t ZRFTmiMenuInx(void);
// Records the menu line in the keystroke file; puts its cursor back.
void FTdmpmu(void);
void FTvisclumu(void);
// Shows a printf format on the message line, with the bell and waiting
// for Return when asked.
void FTmessage(const char *format, int32_t bell, int32_t wait, ...);
}

#endif
