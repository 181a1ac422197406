/* Utilities: where the definitions of the command-line utilities' arguments
 * are kept. */
#ifndef PORTLAYER_UT_H
#define PORTLAYER_UT_H

#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

#define UT_DEFINITION_FILE "utexe.def"

/* The location of the utility-definition file that holds `utility`'s
 * arguments: "utexe.def" in the installation's files directory, for every
 * utility. Its text also goes into `buffer` (LO_MAX_PATH bytes, or null).
 * 0, or LO_TOO_LONG with the status also in error->intern. */
int32_t UTdeffile(const char *utility, char *buffer, LOCATION *loc, CL_ERR_DESC *error);

#ifdef __cplusplus
}
#endif

#endif
