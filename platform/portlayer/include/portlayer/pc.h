/* Process control: the end of the process. */
#ifndef PORTLAYER_PC_H
#define PORTLAYER_PC_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Flushes every stream and ends the process with `status` (as the system
 * sees it: -1 is exit status 255). */
void PCexit(int32_t status) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif

#endif
