// A scripted stand-in of the forms run-time statements, the inquiries and
// the tools' help and find that the list pick calls, for test programs
// linked with the shared libformsrt: its definitions take the place of the
// library's own. It records each call with its arguments and
// answers from a script: the display passes (an activation code, or a key
// given to the installed keystroke intercept first), the "_RECORD" of the
// current row and the inquired sizes. Removing an added form built at run
// time frees its tag, as the run time does.
#ifndef FRONT_FORMS_BUILT_TESTS_SUPPORT_SCRIPTED_STATEMENTS_H
#define FRONT_FORMS_BUILT_TESTS_SUPPORT_SCRIPTED_STATEMENTS_H

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "fe_forms.h"

namespace scripted {

// One display pass: the activation code ZRretval gives (0: the display
// ends), after a key given to the keystroke intercept when key_type is
// not negative (an answer of 2 makes the code that of function key 0:
// the code declared for it, 3 when none was).
struct Pass {
    int32_t code = 0;
    int32_t key_type = -1;   // 0 event, 1 control character, 2 other character
    char key = '\0';
    int32_t event = 0;
};

struct Script {
    std::deque<Pass> passes;        // none left: the display ends
    std::deque<int32_t> records;    // "_RECORD" of the current row; none left: 1
    int32_t data_rows = 0;
    int32_t screen_lines = 24, screen_columns = 80;
    int32_t form_lines = 0, form_columns = 0;
    int32_t form_changed = 0;       // the change attribute of a form
    // The cells a column get reads other than "_RECORD", taken in order:
    // a text, or "" for an empty (null) value; none left: empty.
    std::map<std::string, std::deque<std::string>> cells;
    std::deque<std::string> current_columns;   // of a table field, in order; none left: ""
    int32_t last_command = 0;       // the last command of the forms system
};

// Empties the record and puts a new script in place.
void start(const Script &script);

// The calls since the start, one a line ("ZRtbact(zrlp0, zrlp0, 1)").
std::vector<std::string> calls();

// The frame last added, or null.
FRAME *added_frame();

}  // namespace scripted

#endif
