/* Process control: pausing the process and its process id. */
#ifndef PORTLAYER_PCPROC_H
#define PORTLAYER_PCPROC_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pauses the calling thread for `milliseconds` (0 returns at once); a
 * signal caught meanwhile does not shorten the pause. */
void PCsleep(uint32_t milliseconds);

/* The process id of the caller. */
int32_t PCpid(void);

#ifdef __cplusplus
}
#endif

#endif
