/* The start of the front-end utilities (libformsrt): once per process, the
 * character set that the environment names is loaded over the portability
 * layer's character tables. The embedded run time's first connect, the
 * forms system and the translator call ZRUGinit before anything else. */
#ifndef FE_START_H
#define FE_START_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The character set cannot be loaded (facility 0x89, severity 0; argument:
 * the text of the system error). */
#define E_UG0024_BAD_CHARSET 0x890024

/* Starts the front-end utilities: ZRUGcmInit's status. */
int32_t ZRUGinit(void);

/* Only the first call of the process acts; later calls return 0. The
 * setting read is "ZR_CHARSET" followed by the value of ZR_INSTALLATION
 * when that is set and not empty, else ZR_CHARSET itself; unset or empty
 * loads nothing and gives 0. Otherwise the named character set is loaded
 * (CMset_attr); when that fails, E_UG0024 is reported with the text of the
 * system error and the portability layer's status is returned. */
int32_t ZRUGcmInit(void);

#ifdef __cplusplus
}
#endif

#endif
