// Services of the front-end tools that are not built yet. Each notes its
// call in the forms system's placeholder log: no help is shown.
#include "eqdefc.h"
#include "fe_tools.h"
#include "forms_control.h"
#include "forms/placeholder_log.h"

extern "C" {

// Until help statements and help frames.
void FEhelp(const char *helpfile, const char *subject) { note_placeholder_call("FEhelp", helpfile, subject); }

// Until help statements: no help is shown.
int ZRhelpfile(const char *subject, const char *file)
{
    note_placeholder_call("ZRhelpfile", subject, file);
    return 0;
}

int ZRfrshelp(int, const char *subject, const char *file)
{
    note_placeholder_call("ZRfrshelp", subject, file);
    return 0;
}

// Until the field-value help: no help is given.
int32_t FEhvals(const char *form, const char *field, const char *column)
{
    note_placeholder_call("FEhvals", form, field, column);
    return 0;
}

// Until help statements and help frames: nothing is shown.
int32_t ZRRTdohelp(const char *file, const char *subject, MENUHDR *, int32_t, int32_t,
                   void (*)(const char *, const char *, const char *))
{
    note_placeholder_call("ZRRTdohelp", file, subject);
    return 0;
}

}  // extern "C"
