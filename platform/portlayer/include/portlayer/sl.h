/* Security labels: a small mandatory-access label model. A label is 24 bytes:
 * a level byte (1 to 254), a 16-byte compartment set read as one 128-bit
 * big-endian number whose bit n is compartment n (0 to 127), and 7 zero bytes.
 * Its external text is "L<level>", then ":" and the compartment numbers in
 * ascending order, comma-separated ("L3:1,5"); a label with no compartments is
 * just "L<level>". The all-zero and all-0xFF values are the bottom and top
 * labels that callers handle themselves: to this layer they are no label. */
#ifndef PORTLAYER_SL_H
#define PORTLAYER_SL_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SL_LABEL_SIZE 24
#define SL_COMPARTMENTS 128         /* compartments 0 to 127 */

/* Statuses. */
#define SL_EQUAL      0x12901       /* the two labels are the same */
#define SL_DOMINATES  0x12902       /* the first dominates the second */
#define SL_DOMINATED  0x12903       /* the first is dominated by the second */
#define SL_DISJOINT   0x12904       /* neither dominates the other */
#define SL_AFTER      0x12905       /* the first sorts after the second */
#define SL_BEFORE     0x12906       /* the first sorts before the second */
#define SL_BAD_LABEL  0x12964       /* bytes or text that are no label, or a null argument */
#define SL_LOWEST     0x129C8       /* a valid label: the lowest one (level 1, no compartments) */
#define SL_TRUNCATED  0x129C9       /* the external text was cut to the room */

/* A text area: room in bytes, the length produced, the buffer. */
typedef struct SL_TEXT {
    int32_t sl_room;
    int32_t sl_length;
    char   *sl_text;
} SL_TEXT;

/* 0: labels are in force; nonzero: they are not. */
int32_t SLhaslabels(void);

/* Fills the empty label (24 zero bytes, the bottom label); 0 on success. */
int32_t SLempty(void *label);

/* 0 for a well-formed label, SL_LOWEST for the lowest one, SL_BAD_LABEL for
 * bytes that are no label. */
int32_t SLisvalid(const void *label);

/* A total order: level first, then the compartment set as a 128-bit number.
 * SL_EQUAL, SL_AFTER or SL_BEFORE; SL_BAD_LABEL when either is no label. */
int32_t SLcollate(const void *first, const void *second);

/* Dominance: a label dominates another when its level is not lower and its
 * compartments are a superset. SL_EQUAL, SL_DOMINATES, SL_DOMINATED or
 * SL_DISJOINT; SL_BAD_LABEL when either is no label. */
int32_t SLcompare(const void *first, const void *second);

/* Writes the label's external text (no NUL) into the area, setting the
 * produced length: 0, or SL_TRUNCATED when it was cut to the room;
 * SL_BAD_LABEL for no label or an unusable area. `work` is not used. */
int32_t SLexternal(const void *label, SL_TEXT *text, void *work);

/* Parses the external text of sl_length bytes at sl_text into a 24-byte label;
 * compartments may come in any order. 0, or SL_BAD_LABEL for text that is no
 * label (the label is then left as it was). `work` is not used. */
int32_t SLinternal(const SL_TEXT *text, void *label, void *work);

/* The length of the label's external text into *length; 0 or SL_BAD_LABEL. */
int32_t SLextlen(const void *label, int32_t *length);

/* The least upper bound (the higher level, the union of the compartments)
 * into a 24-byte result, which may be either input; 0 or SL_BAD_LABEL. */
int32_t SLlub(const void *first, const void *second, void *result);

/* Test controls, not for the system's own code. SLhaslabels answers `value`
 * from now on (0 restores labels in force). */
void SLsetHasLabelsForTest(int32_t value);

/* While `status` is nonzero, SLcompare and SLcollate answer it for every
 * pair of labels, so that a test can give statuses the model never gives. */
void SLforceCompareStatusForTest(int32_t status);

/* How many label operations (SLisvalid, SLcollate, SLcompare, SLexternal,
 * SLinternal, SLextlen, SLlub) have been called in this process. */
int32_t SLcallCountForTest(void);

#ifdef __cplusplus
}
#endif

#endif
