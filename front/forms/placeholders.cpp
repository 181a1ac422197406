// Routines of the form layer that are not built yet; each notes its call
// (see placeholder_log.h) and answers as a form that is not on the screen,
// validates nothing and computes no aggregate would have it answered.
#include "fe_forms.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the display entry: nothing is on the screen to redraw.
int32_t FDredisp(FRAME *frame)
{
    note_placeholder_call("FDredisp", frame);
    return 1;
}

// Until validation: every value is accepted and nothing is re-derived; a
// field's error is reported without the description of the field.
int32_t FDgetdata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                  int32_t row)
{
    note_placeholder_call("FDgetdata", frame, index, mode, table, column, row);
    return 1;
}

int32_t FDnodata(FRAME *frame, int32_t index, int32_t mode, int32_t table, int32_t column,
                 int32_t row)
{
    note_placeholder_call("FDnodata", frame, index, mode, table, column, row);
    return 1;
}

int32_t ZRFDsdvSetDeriveVal(FRAME *frame, FIELD *entry, int32_t column)
{
    note_placeholder_call("ZRFDsdvSetDeriveVal", frame, FDGFName(entry), column);
    return 0;
}

void ZRFDfdeFldDataError(int32_t msgid, int32_t count, char *argument)
{
    note_placeholder_call("ZRFDfdeFldDataError", msgid, count, argument);
    ZRFDerror(msgid, count + 1, "", argument);
}

// Until column aggregates: an aggregate is never computed, so a formula
// using one fails.
int32_t ZRFVcaCalcAgg(FRAME *frame, DRVNODE *node, FLDHEAD *header, AGGINFO *)
{
    note_placeholder_call("ZRFVcaCalcAgg", frame, node->type, header != nullptr ? header->fldname : "");
    return 1;
}

int32_t ZRFVeaEvalAgg(FRAME *frame, DRVNODE *node)
{
    note_placeholder_call("ZRFVeaEvalAgg", frame, node != nullptr ? node->type : -1);
    return 1;
}

// Until the terminal layer prints forms: the setting is only noted.
void FDfrprint(int32_t on) { note_placeholder_call("FDfrprint", on); }

}  // extern "C"
