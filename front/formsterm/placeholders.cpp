// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include "fe_formsterm.h"
#include "forms/placeholder_log.h"
#include "formsterm/key_map.h"

extern "C" {

// Until the display loop: no display mode is in force.
int32_t FTcurdisp(void)
{
    note_placeholder_call("FTcurdisp");
    return 0;
}

// Until the menus: a click on the menu line picks nothing, and the ring
// style has no windows.
void ZRFTmldMenuLocDecode(KEYSTROKE *, FRS_EVCB *event)
{
    note_placeholder_call("ZRFTmldMenuLocDecode");
    event->event = 0;
}

int32_t FTinring(void)
{
    note_placeholder_call("FTinring");
    return 1;
}

// Until the shell and print screen: nothing is run or printed.
void FTshell(void) { note_placeholder_call("FTshell"); }

void FTprnscr(int32_t flag) { note_placeholder_call("FTprnscr", flag); }

// Until the system editor: the field's text stays as it is.
void FTvi(FRAME *form, int32_t fieldno, TDWINDOW *)
{
    note_placeholder_call("FTvi", form, fieldno);
}

// Until range checks: every range text passes.
int32_t FTrngcval(FRAME *form, int32_t fieldno, TABLEFLD *, TDWINDOW *)
{
    note_placeholder_call("FTrngcval", form, fieldno);
    return 1;
}

}  // extern "C"
