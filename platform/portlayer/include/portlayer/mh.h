/* Arithmetic with packed decimals. */
#ifndef PORTLAYER_MH_H
#define PORTLAYER_MH_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Compares two packed decimals of their own precision and scale by value:
 * negative, zero or positive. Negative zero equals positive zero. An operand
 * whose precision is not 1..31 or scale not 0..precision counts as zero. */
int32_t MHpkcmp(const void *a, int32_t a_precision, int32_t a_scale,
                const void *b, int32_t b_precision, int32_t b_scale);

#ifdef __cplusplus
}
#endif

#endif
