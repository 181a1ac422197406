// Where the user types while a pop-up's keystroke intercept runs: on the
// menu line, from the menu key until a carriage return ends what was typed
// there (one typed on an empty menu line goes back to the form), or in the
// form, where a carriage return is the pop-up's own answer.
#ifndef FORMS_BUILT_MENU_LINE_KEYS_H
#define FORMS_BUILT_MENU_LINE_KEYS_H

#include <cstdint>

namespace fd {

// What a keystroke intercept is handed.
constexpr int32_t kEventMenuKey = -40;   // the menu key was pressed
constexpr int32_t kKeyControl = 1;       // a control character
constexpr int32_t kKeyPlain = 2;         // a printable character
constexpr int32_t kEventLocatorOnRow = -57;   // the locator picked a row

struct MenuLineKeys {
    bool on_menu = false;   // the user is typing on the menu line
    int32_t typed = 0;      // characters typed there

    // Follows one keystroke; true for a carriage return typed in the form.
    bool return_in_form(int32_t event, int32_t key_type, char key)
    {
        if (event == kEventMenuKey) {
            on_menu = true;
            typed = 0;
        } else if (key_type == kKeyControl) {
            if (on_menu && (key == '\r' || key == '\n')) {
                if (typed == 0)
                    on_menu = false;
                typed = 0;
            } else {
                return key == '\r';
            }
        } else if (key_type == kKeyPlain && on_menu) {
            ++typed;
        }
        return false;
    }

    // Follows one keystroke; true when it chooses the row the cursor is
    // on: a carriage return typed in the form, or the locator on a row.
    bool chooses_row(int32_t event, int32_t key_type, char key)
    {
        return return_in_form(event, key_type, key) ||
               (event == kEventLocatorOnRow && key_type != kKeyControl && key_type != kKeyPlain);
    }
};

}  // namespace fd

#endif
