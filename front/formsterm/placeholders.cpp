// Routines of the forms terminal layer that are not built yet; each notes
// its call (see the form layer's placeholder log) and answers as for a form
// that is not on the screen.
#include "fe_forms.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the field editing: a field's value is not drawn.
int32_t FTfldupd(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FTfldupd", frame, fieldno, list, table, column, row);
    return 0;
}

// Until forms are shown: no attributes or changes reach a screen.
void FTsetda(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
             int32_t row, int32_t attributes)
{
    note_placeholder_call("FTsetda", frame, fieldno, list, table, column, row, attributes);
}

void FTmarkfield(FRAME *frame, int32_t fieldno, int32_t list, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FTmarkfield", frame, fieldno, list, table, column, row);
}

}  // extern "C"
