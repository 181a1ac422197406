/* Random numbers: one process-wide generator of evenly spread values in
 * [0, 1), seeded by the caller (the protocol client seeds it from the clock
 * to choose where its hunt for a server starts). */
#ifndef PORTLAYER_MHRAND_H
#define PORTLAYER_MHRAND_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Seeds the generator; the same seed gives the same sequence. Before the
 * first call the generator runs as if seeded with 1. */
void MHsrand(uint32_t seed);

/* The next value, at least 0.0 and below 1.0. */
double MHrand(void);

#ifdef __cplusplus
}
#endif

#endif
