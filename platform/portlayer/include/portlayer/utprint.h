/* Utilities: printing a file with the user's print command. The command is
 * split into words at blanks and run directly, with the file as its last
 * argument; no shell sees the command or the file's name. */
#ifndef PORTLAYER_UTPRINT_H
#define PORTLAYER_UTPRINT_H

#include <portlayer/compat.h>
#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UT_PRINT_COMMAND "lpr"   /* the command of an empty or null print command */

/* Prints `copies` (at least 1) of `file` with `command`, run once and
 * waited for: its first word is the program, looked up on PATH; its other
 * words, "-P" and the printer (when given), "-#" and the copies (when more
 * than 1), "-T" and the title (when given) and the file's path are its
 * arguments. With `delete_after` the file is removed afterwards, whatever
 * the outcome. The title (null: the path) names the file in the error
 * text. Returns 0 when the run exited with status 0, UT_NOT_STARTED (utexe.h) when the
 * program could not be started or the arguments are unusable, UT_FAILED
 * when a run failed; for the last two `error` (when not null) gets the
 * outcome in intern, the errno and a text naming the program and what went
 * wrong. */
int32_t UTprint(const char *command, const LOCATION *file, int32_t delete_after, int32_t copies,
                const char *title, const char *printer, CL_ERR_DESC *error);

#ifdef __cplusplus
}
#endif

#endif
