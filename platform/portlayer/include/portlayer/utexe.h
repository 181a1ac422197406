/* Utilities: running another program of the installation, and the user's
 * text editor on a file. An installation program is found by its plain
 * name in the installation root's bin directory and is given its arguments
 * as an argument vector filled from a template; no shell sees them. */
#ifndef PORTLAYER_UTEXE_H
#define PORTLAYER_UTEXE_H

#include <portlayer/compat.h>
#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Outcomes of UTexe. */
#define UT_RAN         0   /* the program ran and exited with status 0 */
#define UT_NOT_STARTED 1   /* the program could not be started */
#define UT_FAILED      2   /* the program ran and failed (another status, or a signal) */
#define UT_SIGNALLED   3   /* error->intern only: UT_FAILED because a signal ended it */

#define UT_WAIT 1           /* mode: run the program and wait for it to end */
#define UT_RUN_AND_WAIT 2   /* mode: the same, as the dictionary installer is run */
#define UT_NAME_MAX 64      /* the longest program name */
#define UT_ARGUMENTS_MAX 32 /* the most values a template may take */

/* Runs the program `program`, a name of letters, digits, '_' and '-', from
 * <root>/bin, where the root is the installation's (as NMloc finds it,
 * lo.h), and waits for it. `arguments` is the template:
 * items "name=%S" or "name=%N" separated by ",", one for each of the
 * `count` value texts that follow (a null value is empty); blanks around a
 * name, its "=" and its directive are skipped, and item i becomes the
 * program's argument "name=value i". Modes UT_WAIT and UT_RUN_AND_WAIT run
 * the program and wait for it; any other mode is refused. The error log is taken and not
 * used (the program writes to the caller's standard error). The child
 * inherits the caller's environment and open descriptors not marked
 * close-on-exec. Returns UT_RAN, UT_NOT_STARTED (bad mode, name or
 * template, a program not found, or a failed start) or UT_FAILED; for the
 * last two `error` (when not null) gets the outcome in intern, the errno
 * and a text naming the program and what went wrong. A program ended by a
 * signal is UT_FAILED with UT_SIGNALLED in intern, the signal's number in
 * errnum and its name in the text ("x: was ended by signal 9 (Killed)");
 * one that exited with another status has UT_FAILED there. */
int32_t UTexe(int32_t mode, const char *error_log, const char *program, CL_ERR_DESC *error,
              const char *arguments, int32_t count, ...);

/* Runs the user's text editor on `file` on the terminal and waits for it:
 * $VISUAL, else $EDITOR, else "vi" (a setting of blanks only counts as
 * unset), split into words at blanks and tabs, the first word looked up on
 * PATH and the file's path added as the last argument ("./" in front of a
 * relative one, so that it never reads as an option). No shell sees the
 * setting or the path. The caller ignores interrupt and quit while the
 * editor runs, which gets their default handling. UT_RAN, UT_NOT_STARTED
 * (the editor could not be started) or UT_FAILED (it exited with another
 * status or was ended by a signal). */
int32_t UTedit(const LOCATION *file);

#ifdef __cplusplus
}
#endif

#endif
