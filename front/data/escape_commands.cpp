// The escape-command emulator's switch: on from terminal set-up of a
// terminal with WS until the next set-up.
#include "fe_terminal.h"

extern "C" {

int32_t fenex_flag = 0;

}
