/* The small questions the front-end tools ask the user (libformsrt). */
#ifndef FE_PROMPTS_H
#define FE_PROMPTS_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Asks a question (`text` formatted with its `count` arguments, at most
 * ten pointers): on the prompt line when it fits one line and is echoed,
 * else in a pop-up laid out from the text. An empty answer is asked again
 * (E_UG0008 shown) until `tries` counts down to 0 on it: 1 accepts one, 0
 * insists. At most `length` characters of the answer, trailing white
 * space cut, go into `answer` (length + 1 bytes), always terminated. */
void ZRUFprompt(const char *text, int32_t tries, int32_t noecho, char *answer, int32_t length, int32_t count, ...);

/* Asks a yes/no question (through the workstation when one is active): `text` formatted with its `count` arguments
 * (pointers, as messages take them). Not 0 for yes, 0 for no. */
int32_t ZRUFver(const char *text, int32_t count, ...);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
