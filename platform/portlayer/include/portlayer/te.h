/* The terminal: keys as the user types them (the stand-in reads them from
 * standard input) and the name of the terminal device. */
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

/* The terminal of the process, for the client identification of a
 * connect. Writes the device name of the terminal on standard input, else on
 * standard output, else on standard error, into `name` (`size` bytes, cut
 * to size - 1 characters and NUL-terminated); an empty text when none of
 * them is a terminal. Nothing for a null name or a size below 1. */
void TEname(char *name, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
