/* The front-end tools' services that the forms system calls (libformsrt):
 * help for a tool's screens and the find command on a table field. */
#ifndef FE_TOOLS_H
#define FE_TOOLS_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Shows the help file (a bare name, looked up in the help directory of
 * the session language) under the subject. */
void FEhelp(const char *helpfile, const char *subject);

/* The find command on a table field of a form: 0 when the cursor moved to
 * a matching row, 1 when nothing was found. */
int32_t FEtabfnd(const char *form, const char *table);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
