// What the field editor's key loop and its commands that leave a field
// share: the state of one call, the field's text put in order before the
// loop returns, the check of a field being left, and the move to another
// field or cell with the working state taken up there. Private to
// libformsrt.
#ifndef FRONT_FORMSTERM_LOOP_FIELD_LOOP_H
#define FRONT_FORMSTERM_LOOP_FIELD_LOOP_H

#include <cstdint>

#include "fe_fieldedit.h"
#include "fe_formsterm.h"

namespace ftloop {

// One call of the field editor.
struct Loop {
    FRAME *form;
    int32_t mode;             // the display mode
    FRS_EVCB *event;
    FRS_AVCB *switches;       // the activation options
    FT_FIELD_EDIT edit;       // the working state of the current field
    bool ranges;              // query ranges are on
};

// What a command answers the loop: read the next key, or return `code`.
struct Step {
    bool stay;
    int32_t code;
};
inline Step stay() { return {true, 0}; }
inline Step report(int32_t code) { return {false, code}; }

bool switch_on(const Loop &loop, int32_t index);
// The current field's table field, or null for a simple field.
TABLEFLD *table_of(const Loop &loop);

// Before a return that leaves the field: frcurfld, a no-echo field's text
// into its display text, the display text rebuilt from the window when it
// is newer than the value, a scrolling field shown from its start.
void settle(Loop &loop);

// A no-echo field's text into its display text; the display text rebuilt
// from the window when it is waiting for validation (true then: the window
// must be redrawn).
bool take_text(Loop &loop);

// The column's aggregates invalidated once.
void invalidate_aggregates(Loop &loop);

// The check of the field being left: true when it may be left. A refusal
// puts the no-echo insertion point back and forgets the aggregates done.
bool check(Loop &loop);

// The text shown from its start again (query ranges: the range text
// rebuilt, true: the window must be redrawn) and the cursor recorded.
bool rewind(Loop &loop);

// The window redrawn.
void redraw(Loop &loop);

// An activation code that leaves the field: frcurfld set and, for a table
// field, `command` kept as its last command.
Step activate(Loop &loop, int32_t command, int32_t code);

// Traversal by `command` n times; 0 goes on in the field or cell landed
// on, anything else is returned.
Step move_on(Loop &loop, int32_t command, int32_t n);

// The commands that leave the field.
Step leave_field(Loop &loop, int32_t command, bool mandatory);
Step previous_field(Loop &loop);
Step up_down(Loop &loop, int32_t command);
Step scroll(Loop &loop, int32_t command);
Step skip_field(Loop &loop);

}  // namespace ftloop

#endif
