/* Dynamic-library locations. */
#ifndef PORTLAYER_DL_H
#define PORTLAYER_DL_H

#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The location of the dynamic library `name` in `directory`:
 * "directory/name.so" (one "/" between them). 0, LO_BAD_TEXT for a null or
 * empty directory or name, or LO_TOO_LONG when the location would not fit
 * (nothing is written then). */
int32_t ZRDLconstructloc(const char *directory, const char *name, LOCATION *location);

#ifdef __cplusplus
}
#endif

#endif
