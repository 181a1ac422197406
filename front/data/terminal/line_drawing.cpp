// The line-drawing table and its defaults, which serve until a terminal's
// strings are loaded (ITldopen) and for printing; the input and output
// prefix of terminals that pass 8-bit characters through a prefix.
#include "fe_terminal.h"

namespace {

char none[1] = "";
char corner[] = "+";
char horizontal[] = "-";
char vertical[] = "|";

// An entry showing `text` (of `length` bytes) on the terminal and in print.
constexpr IT_DRCH plain(char *text, int32_t length) { return {text, length, text, length}; }

}  // namespace

extern "C" {

char *CHLD = none;
char *CHLE = none;
char *CHLS = none;
char *CHQA = corner;
char *CHQB = corner;
char *CHQC = corner;
char *CHQD = corner;
char *CHQE = corner;
char *CHQF = horizontal;
char *CHQG = corner;
char *CHQH = corner;
char *CHQI = corner;
char *CHQJ = corner;
char *CHQK = vertical;

constinit IT_DRCH drchtbl[IT_ENTRIES] = {
    plain(none, 0),      plain(none, 0),      plain(none, 0),        plain(corner, 1),
    plain(corner, 1),    plain(corner, 1),    plain(corner, 1),      plain(corner, 1),
    plain(horizontal, 1), plain(corner, 1),   plain(corner, 1),      plain(corner, 1),
    plain(corner, 1),    plain(vertical, 1),
};

int32_t dblflg = 0;
int32_t dbpflg = 0;

char *ZZA = nullptr;
char *ZZB = nullptr;
int32_t ZZC = -1;
int32_t ITdebug = 0;

}
