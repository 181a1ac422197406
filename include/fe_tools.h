/* The front-end tools' services that the forms system calls (libformsrt):
 * help for a tool's screens, the find command on a table field and the
 * test harness's files. */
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

/* The test run's files (libformsrtdata): copies of the names of the
 * keystroke input and the test output files while a test runs from an
 * input file (null otherwise), and 1 in a child tool that took its test
 * files from its parent, which then ignores the forms test flags. */
extern char *FEtstin;
extern char *FEtstout;
extern int32_t multp;

/* Starts a test from a specification "input[,output]" (a comma at the end
 * means no output): the terminal reads its keys from the input file and
 * copies what it is sent to the output file. On success the front end's
 * test-mode flag is set and FEtstin and FEtstout name the files. Returns
 * FTtest's result: 0, or 1 after its error. */
int32_t FEtest(const char *test);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
