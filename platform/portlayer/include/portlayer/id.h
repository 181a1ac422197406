/* Identity: the login name of the user the process runs as. */
#ifndef PORTLAYER_ID_H
#define PORTLAYER_ID_H

#include <stddef.h>

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for a login name and its NUL. */
#define ID_NAME_SIZE 64

/* Writes the login name of the process's effective user into `name`
 * (`room` bytes, cut to fit): the user's entry in the password database,
 * else the user id in decimal. Nothing for a null name or no room. */
void IDname(char *name, size_t room);

#ifdef __cplusplus
}
#endif

#endif
