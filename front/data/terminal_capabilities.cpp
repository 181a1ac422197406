// The terminal's size and capabilities as terminal set-up fills them from
// the terminal description. Until then the size is 0 and every capability
// string is the empty string, which counts as absent.
#include "fe_window.h"

namespace {

char no_capability[1] = "";

}  // namespace

extern "C" {

int32_t ZRLINES = 0;
int32_t ZRCOLS = 0;
int32_t ZRTDflu_firstlineused = 0;

char *ZRRV = no_capability;
char *ZRBL = no_capability;
char *ZRUS = no_capability;
char *ZRBO = no_capability;
char *ZRYA = no_capability;
char *ZRLD = no_capability;
char *ZRQA = no_capability;
char *ZRQB = no_capability;
char *ZRQC = no_capability;
char *ZRQD = no_capability;
char *ZRQE = no_capability;
char *ZRQF = no_capability;
char *ZRQG = no_capability;
char *ZRQH = no_capability;
char *ZRQI = no_capability;
char *ZRQJ = no_capability;
char *ZRQK = no_capability;

}
