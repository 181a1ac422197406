// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include "fe_formsterm.h"
#include "forms/placeholder_log.h"
#include "formsterm/keys/key_map.h"

extern "C" {

// Until range checks: every range text passes.
int32_t FTrngcval(FRAME *form, int32_t fieldno, TABLEFLD *, TDWINDOW *)
{
    note_placeholder_call("FTrngcval", form, fieldno);
    return 1;
}

// Until range checks of table rows and the scrolling of query rows: every
// row passes and the rows stay where they are.
int32_t FTrngrval(FRAME *form, int32_t fieldno, TABLEFLD *, int32_t row)
{
    note_placeholder_call("FTrngrval", form, fieldno, row);
    return 1;
}

void FTrgscrup(FRAME *form, int32_t fieldno, TABLEFLD *, int32_t n)
{
    note_placeholder_call("FTrgscrup", form, fieldno, n);
}

void FTrngdcp(FRAME *form, int32_t fieldno, TABLEFLD *, int32_t n)
{
    note_placeholder_call("FTrngdcp", form, fieldno, n);
}

}  // extern "C"
