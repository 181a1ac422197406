/* Process control: the end of the process and the routines run at it, and
 * command lines run through the shell. */
#ifndef PORTLAYER_PC_H
#define PORTLAYER_PC_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Flushes every stream and ends the process with `status` (as the system
 * sees it: -1 is exit status 255). */
void PCexit(int32_t status) __attribute__((noreturn));

/* Routines that run when the process ends through exit (PCexit, or the
 * return from main). */
#define PC_NO_ROOM 0x11401   /* no more routines can be registered */

/* Registers `routine` to run at the end of the process, before the
 * routines registered earlier: 0, or PC_NO_ROOM (also for a null routine,
 * which nothing could run). A routine registered twice runs twice. */
int32_t PCatexit(void (*routine)(void));

/* A text unique to the process among those running: its process id, in
 * decimal, into `buffer` of at least PC_UNIQUE_SIZE bytes. */
#define PC_UNIQUE_SIZE 24
void PCunique(char *buffer);

/* Command lines. */
#define PC_CMD_FAILED      0x11402   /* the command line ran and failed */
#define PC_CMD_NOT_STARTED 0x11403   /* the shell could not be started */

/* Runs `command` through "/bin/sh -c" and waits for it: 0 when it exited
 * with status 0, else PC_CMD_FAILED or PC_CMD_NOT_STARTED, with the status,
 * errno and a text of what happened in `error` (when not null). The caller
 * owns the command line: whatever it holds, the shell runs. A null command
 * runs $SHELL (else /bin/sh) interactively on the terminal, interrupt and
 * quit ignored by the caller until it ends. */
int32_t PCcmdline(const char *command, CL_ERR_DESC *error);

#ifdef __cplusplus
}
#endif

#endif
