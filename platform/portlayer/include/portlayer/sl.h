/* Security labels: 24 opaque bytes whose external form is text. */
#ifndef PORTLAYER_SL_H
#define PORTLAYER_SL_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SL_LABEL_SIZE 24
#define SL_TRUNCATED  0x129C9   /* the external text was cut to the room */

/* A text area: room in bytes, the length produced, the buffer. */
typedef struct SL_TEXT {
    int32_t sl_room;
    int32_t sl_length;
    char   *sl_text;
} SL_TEXT;

/* 0: labels are in force; nonzero: they are not. */
int32_t SLhaslabels(void);

/* Fills the empty label; 0 on success. */
int32_t SLempty(void *label);

/* Writes the label's external text, its 24 bytes as 48 upper-case hex
 * digits (no NUL), into the area; 0, or SL_TRUNCATED when it was cut to the
 * room. `work` is not used and may be null. */
int32_t SLexternal(const void *label, SL_TEXT *text, void *work);

#ifdef __cplusplus
}
#endif

#endif
