// Services of the front-end tools that are not built yet. Each notes its
// call in the forms system's placeholder log: no help is shown.
#include "eqdefc.h"
#include "fe_tools.h"
#include "forms_control.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the field-value help: no help is given.
int32_t FEhvals(const char *form, const char *field, const char *column)
{
    note_placeholder_call("FEhvals", form, field, column);
    return 0;
}

}  // extern "C"
