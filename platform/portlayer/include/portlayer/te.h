/* Terminal input: keys as the user types them. The stand-in reads them from
 * standard input. */
#ifndef PORTLAYER_TE_H
#define PORTLAYER_TE_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_END_OF_INPUT (-1)

/* The next key (a byte, 0..255), or TE_END_OF_INPUT when input has ended.
 * A timeout of 0 waits for the key; the stand-in always waits. */
int32_t TEget(int32_t timeout);

#ifdef __cplusplus
}
#endif

#endif
