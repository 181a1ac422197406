/* Names: settings from the environment. */
#ifndef PORTLAYER_NM_H
#define PORTLAYER_NM_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sets *value to the setting's text, or to null when it is not set. */
void NMgtAt(const char *name, char **value);

#ifdef __cplusplus
}
#endif

#endif
