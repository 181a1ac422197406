// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include "fe_formsterm.h"
#include "forms/placeholder_log.h"
#include "formsterm/key_map.h"

extern "C" {

// Until the field editing: a field's value is not drawn.
int32_t FTfldupd(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FTfldupd", frame, fieldno, list, table, column, row);
    return 0;
}

// Until the field editing: the fields keep their update options.
void ZRFTrfuoResetFldUpdOpt(FRAME *frame) { note_placeholder_call("ZRFTrfuoResetFldUpdOpt", frame); }

// Until the display loop: no display mode is in force.
int32_t FTcurdisp(void)
{
    note_placeholder_call("FTcurdisp");
    return 0;
}

// Until print screen: nothing is printed.

void FTprnscr(int32_t flag) { note_placeholder_call("FTprnscr", flag); }

}  // extern "C"
