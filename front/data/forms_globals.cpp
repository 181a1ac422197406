// The form layer's exported data: the frame on the screen, which the
// display entry sets and the error reporter redisplays; the switch that
// makes the parse of checks and derivations syntax-only; and what
// validation keeps: the title and name of the field being validated, for
// its messages, the conversion buffer, made on first use, the global
// options of the forms statements, whose check bits say what is being
// checked, and the switch that lets the cursor move right in a table field
// without validating; and the form-print setting last handed to the
// terminal layer.
#include "fe_forms.h"
#include "forms_control.h"

extern "C" {

FRAME *frcurfrm = nullptr;
int32_t vl_syntax = 0;
int32_t fdprform = 0;

char ZRFDftFldTitle[FD_TITLE_SIZE] = "";
char ZRFDfinFldInternalName[FD_NAME_SIZE] = "";
char *ZRFDcdCvtData = nullptr;
FRS_GLCB *ZRFDglcb = nullptr;
int32_t FDvalvzk = 0;

}
