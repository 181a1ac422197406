/* The recorder of the forms system's placeholder calls, for test programs:
 * linking this object library makes the placeholders of libformsrt note
 * each call here. */
#ifndef FRONT_FORMS_TESTS_PLACEHOLDER_LOG_H
#define FRONT_FORMS_TESTS_PLACEHOLDER_LOG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calls noted since the log was last emptied, one a line
 * ("FTfldupd(form, 0, 1, 0, 0, 0)\n"); with `empty` nonzero the log is
 * emptied after the text is taken. The text stays valid until the next
 * call. */
const char *ZRFDplaceholderCallsForTest(int32_t empty);

/* What the placeholders call to note one call. */
void ZRFDplaceholderCalledForTest(const char *call);

#ifdef __cplusplus
}
#endif

#endif
