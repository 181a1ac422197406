// Building a form into its window: what the form layer tells the terminal
// layer of a new frame. The build itself needs nothing from it.
#include "fe_forms.h"

extern "C" int32_t FTnewfrm(int32_t flag) { return flag == 0 ? 1 : 0; }
