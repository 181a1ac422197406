// The terminal driver's output state: the output buffer (a buffer of its
// own until a batch of output points it at the batch's), the line speed
// that padding is counted in, where the terminal's cursor is and is to go,
// the budget of local motion being costed, the window a refresh is sending
// and the display attributes now in force on the terminal.
#include "fe_terminal.h"

namespace {

char idle_buffer[TD_OUTPUT_SIZE];

}  // namespace

extern "C" {

char *TDoutbuf = idle_buffer;
char *TDobptr = idle_buffer;
int32_t TDoutcount = TD_OUTPUT_SIZE;

int32_t ZRospeed = -1;

int32_t outline = 0;
int32_t outcol = 0;
int32_t destline = 0;
int32_t destcol = 0;
int32_t plodflg = 0;
int32_t plodcnt = 0;
int32_t ZRTDgotolen = 0;

TDWINDOW *ZR_win = nullptr;
TDWINDOW *ZR_pwin = nullptr;

int32_t ZRpda = 0;
int32_t ZRpfonts = 0;
int32_t ZRpcolor = 0;
unsigned char *ZRTDptr_prev = nullptr;

}
