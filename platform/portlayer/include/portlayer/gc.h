/* The host name: the name of the machine the process runs on, as the
 * embedded run time's client identification and the object database's
 * login check report it. */
#ifndef PORTLAYER_GC_H
#define PORTLAYER_GC_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the host name into `name` (`size` bytes, cut to size - 1
 * characters and NUL-terminated); an empty text when the system gives
 * none. Nothing for a null name or a size below 1. */
void GChostname(char *name, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
