// What the units of the field editor's commands share: the module state
// that lives across fields, the kinds of field in the order the commands
// test them, and the steps every command family takes (marking a field
// changed, the bell, showing a field from its start). Private to
// libformsrt.
#ifndef FRONT_FORMSTERM_FIELD_EDITOR_H
#define FRONT_FORMSTERM_FIELD_EDITOR_H

#include <string>

#include "fe_fieldedit.h"
#include "fe_formats.h"
#include "fe_formsterm.h"
#include "fe_screen.h"

namespace ftedit {

// The insert-mode switch: false overstrikes (the initial mode).
extern bool insert_mode;

// The kinds of field, tested in this order.
enum class Kind { ranges, scrolling, masked, no_echo, plain };
Kind kind_of(const FT_FIELD_EDIT &state);

inline bool numeric_template(const FT_FIELD_EDIT &state)
{
    return state.attributes.masked != 0 && state.attributes.format_kind == FMT_NUMERIC_TEMPLATE;
}
inline int32_t rtl(const FT_FIELD_EDIT &state) { return state.attributes.right_to_left; }
inline int32_t last_column(const FT_FIELD_EDIT &state) { return state.window->columns - 1; }
inline bool nullable(const FT_FIELD_EDIT &state)
{
    const FLDVALUE *value = state.attributes.value;
    return value != nullptr && value->fldata != nullptr && value->fldata->db_datatype < 0;
}

// The window's text without its trailing blanks (pad cells left out),
// NUL-terminated within a string of the window's cells and a NUL; room for a template's modified text.
std::string window_text(const FT_FIELD_EDIT &state);
std::string template_room(const FT_FIELD_EDIT &state);

// A numeric template's cursor: the position the template routines take
// (one past the last column while it stands past the end), and the cursor
// put on the position they returned.
int32_t template_position(const FT_FIELD_EDIT &state);
void place_in_template(FT_FIELD_EDIT &state, int32_t position);

// A masked field's first enterable position (a numeric template's may lie
// past its last column); `work` and `output` have room for the window's
// cells and a NUL.
int32_t first_enterable(FIELD *entry, TDWINDOW *window, FMT *format, int32_t kind, char *work, char *output);

// The form's frchange, the state bits of the field's (and row's) flags
// word, and the column's aggregates invalidated once.
void mark_changed(FT_FIELD_EDIT &state, bool aggregates = true);

// The field's cursor back to its logical start (a scrolling field's
// buffer too).
void show_from_start(FT_FIELD_EDIT &state);

// A no-echo field's display text taken as its private text, the
// insertion point at its end; nothing for other fields.
void take_private_text(FT_FIELD_EDIT &state);

// A masked field's cursor on its first enterable position.
void to_first_enterable(FT_FIELD_EDIT &state);

// The decimal point of the datatype control block, read once.
char decimal_point();

// The answers of a command: stay, having completed (the field-full bell is
// armed again) or not.
struct Outcome {
    bool completed = true;
};

// The command families.
Outcome type_character(FT_FIELD_EDIT &state, KEYSTROKE *key, FT_EDIT_ANSWER &answer);
Outcome move_character(FT_FIELD_EDIT &state, int32_t command);
Outcome move_word(FT_FIELD_EDIT &state, int32_t command);
Outcome delete_character(FT_FIELD_EDIT &state);
Outcome rub_out(FT_FIELD_EDIT &state);
Outcome clear_field(FT_FIELD_EDIT &state);
Outcome clear_rest(FT_FIELD_EDIT &state, FT_EDIT_ANSWER &answer);
Outcome duplicate(FT_FIELD_EDIT &state, FT_EDIT_ANSWER &answer);

}  // namespace ftedit

#endif
