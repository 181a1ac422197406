// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include "fe_formsterm.h"
#include "forms/placeholder_log.h"
#include "formsterm/keys/key_map.h"

extern "C" {

// Until the system editor: the field's text stays as it is.
void FTvi(FRAME *form, int32_t fieldno, TDWINDOW *)
{
    note_placeholder_call("FTvi", form, fieldno);
}

}  // extern "C"
