/* Bit vectors: bit n is bit n % 8 of byte n / 8, which is bit n of a
 * little-endian 32-bit word. */
#ifndef PORTLAYER_BT_H
#define PORTLAYER_BT_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

void zrBTset(int32_t bit, void *vector);
/* Nonzero when the bit is set. */
int32_t zrBTtest(int32_t bit, const void *vector);
/* Number of set bits among the first `bits` bits. */
int32_t zrBTcount(const void *vector, int32_t bits);
/* The highest set bit among the first `bits` bits; -1 when none is set. */
int32_t zrBThigh(const void *vector, int32_t bits);
/* The lowest set bit above `bit` among the first `bits` bits; -1 when none. */
int32_t zrBTnext(int32_t bit, const void *vector, int32_t bits);

#ifdef __cplusplus
}
#endif

#endif
