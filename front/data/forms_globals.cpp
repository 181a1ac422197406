// The form layer's exported data: the frame on the screen, which the
// display entry sets and the error reporter redisplays, and the switch that
// makes the parse of checks and derivations syntax-only, and the
// form-print setting last handed to the terminal layer.
#include "fe_forms.h"

extern "C" {

FRAME *frcurfrm = nullptr;
int32_t vl_syntax = 0;
int32_t fdprform = 0;

}
