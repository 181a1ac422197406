// The terminal driver's window globals: the screen image, the message line,
// the scratch window of inserts and the forms layer's screen window, the pad
// character, the attributes added at the cursor and the newline and plain
// box switches, read and written by the window routines of libformsrt.
#include "fe_window.h"

extern "C" {

TDWINDOW *ZRcurscr = nullptr;
TDWINDOW *ZRstdmsg = nullptr;
TDWINDOW *ZRtempwin = nullptr;
TDWINDOW *ZRstdscr = nullptr;
char ZRPSP = '-';
unsigned char dispattr = 0;
unsigned char colorattr = 0;
int32_t ZRNONL = 0;
int32_t tdprform = 0;

}
