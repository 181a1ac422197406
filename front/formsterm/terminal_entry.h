// The termcap entry of the user's terminal, loaded by the layer's queries
// that run before (or without) the terminal being opened.
#ifndef FRONT_FORMSTERM_TERMINAL_ENTRY_H
#define FRONT_FORMSTERM_TERMINAL_ENTRY_H

namespace fe {

// Loads the entry of TERM_TAMRIS, else TERM (lower case, at most 99
// characters) from the termcap file: false when no type is set or it has
// no entry.
bool load_user_terminal_entry();

}  // namespace fe

#endif
