// The state of the refresh: the first column changed in each terminal row,
// where the terminal's cursor is believed to be, the refreshes under way,
// the clear of the screen image, the attribute of the cell written last on
// terminals that keep attributes per cell, and the forms layer's test
// output that dumps go to.
#include "fe_screen.h"

extern "C" {

int32_t ZRcurscr_firstch[TD_MOST_LINES] = {};
int32_t ZRly = 0;
int32_t ZRlx = 0;
int32_t ZR_curwin = 0;
int16_t ZRdepth = 0;
int32_t ZRTDfcFromClear = 0;
unsigned char ZRTDcda_prev = 0;

FILE *ZRFTcommfile = nullptr;

}
