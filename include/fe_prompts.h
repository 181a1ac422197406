/* The small questions the front-end tools ask the user (libformsrt). */
#ifndef FE_PROMPTS_H
#define FE_PROMPTS_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Asks a yes/no question: `text` formatted with its `count` arguments
 * (pointers, as messages take them). Not 0 for yes, 0 for no. */
int32_t ZRUFver(const char *text, int32_t count, ...);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
