// The state of the terminal between set-up and close: the widths of the
// column modes, whether the terminal is open and in which modes, its type,
// whether cm is usable, the pad and line-feed characters; and the globals
// kept for other programs, which nothing in the system reads or writes.
#include "fe_terminal.h"

namespace {

char no_capability[1] = "";
char unknown_type[] = "unknown";

}  // namespace

extern "C" {

int32_t ZRTDAllocSize = 0;
int32_t ZRTDccsCanChgSize = 0;
int32_t ZRTDcur_size = 0;
int32_t ZRTDiswide = 0;
int32_t TDisopen = 0;
int32_t ZR_rawmode = 0;
int32_t ZR_pfast = 0;
int32_t ZR_echoit = 1;
int32_t ZRGT = 0;
int32_t ZR_endwin = 0;
char ZRttytype[80] = "";
int32_t ZRvt100 = 0;
int32_t ZRTDlsLocSupport = 0;
int32_t ZRCA = 0;
char ZRPC = 0;
char ZRXL = 0;

char *ZRAL = no_capability;
char *ZRCD = no_capability;
char *ZRDC = no_capability;
char *ZRDL = no_capability;
char *ZRDM = no_capability;
char *ZRDO = no_capability;
char *ZRED = no_capability;
char *ZREI = no_capability;
char *ZRIC = no_capability;
char *ZRIM = no_capability;
char *ZRIP = no_capability;
char *ZRMA = no_capability;
char *ZRSF = no_capability;
char *ZRVB = no_capability;
int32_t ZRDA = 0;
int32_t ZREO = 0;
int32_t ZRIN = 0;
int32_t ZRTDMI = 0;
int32_t ZROS = 0;
int32_t ZRUL = 0;
char *ZRKH = nullptr;
char *ZRDef_term = unknown_type;
int32_t ZRMy_term = 0;
int32_t ZRnormtty = 0;
int32_t ZRoutf = 0;
TDWINDOW *ZRlastlnwin = nullptr;
unsigned char fontattr = 0;
char ZRLSP = '+';
char ZRRSP = '=';
char OVERLAYSP = ' ';

}
