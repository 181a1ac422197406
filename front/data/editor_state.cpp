// The state of the forms editor's screen layer: its cursor, the screen
// image's view when the cursor loop last ended, and the two undo windows.
#include "fe_terminal.h"

extern "C" {

int32_t VTgloby = 0;
int32_t VTglobx = 0;
int32_t ZRVTcbegy = 0;
int32_t ZRVTcbegx = 0;
TDWINDOW *unLast = nullptr;
TDWINDOW *unImage = nullptr;

}  // extern "C"
