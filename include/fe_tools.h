/* The front-end tools' shared services (libformsrt): help for a tool's
 * screens, temporary names and files, and the routines on a table field's
 * rows. */
#ifndef FE_TOOLS_H
#define FE_TOOLS_H

#include <stdint.h>
#include <stdio.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;   /* <portlayer/lo.h> */

/* Shows the help file (a bare name, looked up in the help directory of
 * the session language) under the subject. */
void FEhelp(const char *helpfile, const char *subject);

/* The find command on a table field of a form: 0 when the cursor moved to
 * a matching row, 1 when nothing was found. */
int32_t FEtabfnd(const char *form, const char *table);

/* Creates a new file in the directory of temporary files, named from the
 * prefix, a random part and the suffix (none when null or empty): made
 * exclusively with mode 0600, never through a link, and not inherited by
 * programs the tool runs; then open with the fopen `mode` ("r", "w", "a",
 * with "+" or "b"). 0 with its location and stream, or the first failing
 * status (SI_CANT_OPEN_FILE, LO_TOO_LONG, ...) with a null stream. */
int32_t FEt_open_bin(const char *mode, const char *prefix, const char *suffix,
                     struct LOCATION *location, FILE **stream);

/* A temporary file name, "zr", a three-digit count of the calls (modulo
 * 1000), at most 8 characters of the process's unique text and at most 3
 * of the suffix, into `buffer` of FE_TEMPNAME_SIZE bytes; returns the
 * buffer. Nothing is created: a file of that name is the caller's to make
 * safely. */
#define FE_TEMPNAME_SIZE 17
char *FEtempname(char *buffer, const char *suffix);

/* The text cut to `length` characters (1 to FE_TRUNC_MAX; others are taken
 * as the nearer bound), its last one replaced by ">" when something was
 * cut; in a buffer the next call reuses. */
#define FE_TRUNC_MAX 99
char *FEtrunc(const char *text, int32_t length);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
