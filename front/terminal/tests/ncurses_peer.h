// ncurses as the peer the termcap tests compare with: a terminal's
// description loaded from the system's terminfo database and read through
// ncurses' termcap calls, one description at a time.
#ifndef FRONT_TERMINAL_TESTS_NCURSES_PEER_H
#define FRONT_TERMINAL_TESTS_NCURSES_PEER_H

namespace ncurses_peer {

// True when ncurses loaded the terminal's description.
bool load(const char *terminal);

// tgetnum, tgetflag and tgetstr of the description loaded; the string is
// null when absent.
int number(const char *name);
bool flag(const char *name);
const char *string(const char *name);

// tgoto of a cursor string, as the description gives it, for a column and
// a row.
const char *cursor_to(const char *cm, int column, int row);

}  // namespace ncurses_peer

#endif
