// Services of the front-end tools that are not built yet. Each notes its
// call in the forms system's placeholder log: no help is shown.
#include "eqdefc.h"
#include "fe_tools.h"
#include "forms_control.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until the help menu: no help is shown.
int ZRfrshelp(int, const char *subject, const char *file)
{
    note_placeholder_call("ZRfrshelp", subject, file);
    return 0;
}

}  // extern "C"
