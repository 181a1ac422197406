// The ncurses peer: tgetent and the getters of <termcap.h>. tgetent keeps
// every description it has loaded, by design, and nothing releases them;
// the leak checker of the sanitizer build is told so, for ncurses alone.
#include "ncurses_peer.h"

#include <termcap.h>

namespace ncurses_peer {

bool load(const char *terminal)
{
    static char unused[4096];   // ncurses keeps the description itself
    return tgetent(unused, terminal) == 1;
}

int number(const char *name) { return tgetnum(name); }

bool flag(const char *name) { return tgetflag(name) != 0; }

const char *string(const char *name) { return tgetstr(name, nullptr); }

const char *cursor_to(const char *cm, int column, int row) { return tgoto(cm, column, row); }

}  // namespace ncurses_peer

// Read by the leak checker when the program starts.
extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libtinfo.so\n";
}
