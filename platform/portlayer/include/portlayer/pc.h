/* Process control: the end of the process and the routines run at it. */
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

#ifdef __cplusplus
}
#endif

#endif
