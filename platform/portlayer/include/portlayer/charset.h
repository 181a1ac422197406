/* Character sets: a named description, read from the installation's files,
 * that is loaded over the character tables of <portlayer/cm.h> (attribute
 * bits and the other case of each byte). The front end loads the set its
 * environment names once, when its utilities start. */
#ifndef PORTLAYER_CHARSET_H
#define PORTLAYER_CHARSET_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CM_BAD_NAME    0x10301   /* not a character-set name (1-64 of A-Z a-z 0-9 _ -) */
#define CM_NO_CHARSET  0x10302   /* no readable description file of that name */
#define CM_BAD_FILE    0x10303   /* the description does not parse; nothing was loaded */

#define CM_CHARSET_DIRECTORY "files/charsets"   /* under the installation root */
#define CM_CHARSET_SUFFIX    ".chr"
#define CM_MAX_CHARSET_NAME  64
#define CM_MAX_CHARSET_FILE  65536              /* bytes a description may hold */

/* Loads the character set `name` from <root>/files/charsets/<name>.chr,
 * where the root is the installation's (as NMloc finds it, lo.h). The file
 * holds one line per byte to change: "byte attributes other-case", three
 * numbers in C syntax (0x.. or decimal: byte 0-255, attribute word 0-0xFFFF
 * of CM_A_ bits, other-case byte 0-255);
 * lines starting with '#' and blank lines are skipped, and each byte may be
 * listed once. Bytes not listed keep their entries. The whole file is read
 * before anything changes: on any failure the tables stay as they were.
 * Returns 0 or a CM_ status, describing the failure in `error` (when not
 * null): errno and the file for CM_NO_CHARSET, the fault, line and file for
 * CM_BAD_FILE, the name for CM_BAD_NAME. */
int32_t CMset_attr(const char *name, CL_ERR_DESC *error);

#ifdef __cplusplus
}
#endif

#endif
