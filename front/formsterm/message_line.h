// The message line saved and put back around what the forms show on it.
// Private to libformsrt.
#ifndef FRONT_FORMSTERM_MESSAGE_LINE_H
#define FRONT_FORMSTERM_MESSAGE_LINE_H

#include <cstdint>

#include "fe_screen.h"

namespace formsterm {

// The message line as the screen shows it: its text and the attribute of
// its first cell.
struct SavedMessageLine {
    char text[TD_SAVE_ROW_SIZE] = "";
    int32_t attribute = 0;
};
SavedMessageLine save_message_line();

// Puts a saved line back on the message line, its text and its attribute
// over the whole line, and shows it.
void restore_message_line(const SavedMessageLine &saved);

}  // namespace formsterm

#endif
