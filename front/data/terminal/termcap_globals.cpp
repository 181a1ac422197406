// The termcap reader's globals: the entry the capability getters read (an
// empty text until a terminal's entry is loaded) and the count of tc=
// references the load under way has followed.
#include "fe_termcap.h"

namespace {

char no_entry[1] = "";

}  // namespace

extern "C" {

char *ZRtbuf = no_entry;
int32_t ZRhopcount = 0;

}
