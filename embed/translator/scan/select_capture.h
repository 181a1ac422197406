/* The SELECT text capture: the code generated for a SELECT is held back
 * until the grammar knows whether the SELECT is a singleton, which needs
 * ZRsqMods(1) in front of it, or a loop, which does not. */
#ifndef EMBED_TRANSLATOR_SELECT_CAPTURE_H
#define EMBED_TRANSLATOR_SELECT_CAPTURE_H

#include <cstdint>

#include "pools.h"

/* The captured characters; null until the first capture. */
extern STR_TABLE *esl_strtable;

/* The operations of esl_select. */
constexpr int32_t ESL_START = 1;       /* start capturing the generated code */
constexpr int32_t ESL_SINGLETON = 2;   /* end: ZRsqMods(1), then the captured code */
constexpr int32_t ESL_LOOP = 3;        /* end: the captured code alone */

/* Starts or ends a capture; ending one that never started writes nothing.
 * Returns 1. */
int32_t esl_select(int32_t op);

/* Error recovery: ends a capture, writing what was captured. */
void esl_abandon();

#endif
