/* Rows and keys kept as fixed-width byte records, described attribute by
 * attribute, and their comparison: row against row, key against key or
 * row, rows by sort keys, and what changed between two versions of a row.
 * The descriptors are laid out by their owner; these routines read only the
 * named fields. */
#ifndef ADF_ROWS_H
#define ADF_ROWS_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* An attribute of a row (92 bytes). */
typedef struct ADT_ATTRIBUTE {
    char     att_owner1[32];    /* the owner's, not read here */
    int16_t  att_offset;        /* offset of the attribute in a row */
    DB_DT_ID att_type;          /* negative: the nullable form */
    int16_t  att_length;        /* the null byte included */
    int16_t  att_prec;          /* decimal: precision * 256 + scale */
    int16_t  att_key_seq;       /* nonzero: the attribute belongs to the key */
    char     att_owner2[2];
    int16_t  att_key_offset;    /* offset of the attribute in a key */
    char     att_owner3[34];
    int32_t  att_skip;          /* nonzero: the change computation passes it over */
    char     att_owner4[8];
} ADT_ATTRIBUTE;

/* A sort key (12 bytes). */
typedef struct ADT_SORT_KEY {
    int16_t  key_offset;        /* offset in the row */
    DB_DT_ID key_type;
    int16_t  key_length;
    int16_t  key_prec;
    int16_t  key_direction;     /* 0 ascending, else descending */
    char     key_owner[2];
} ADT_SORT_KEY;

/* Each compares attribute by attribute, the first that differs deciding;
 * a NULL sorts after every value. *result gets -1, 0 or 1 and the status is
 * 0, or that of a failed general comparison (*result then unwritten).
 * attributes[0] is not read: rows hold attributes 1 to count. Key lists are
 * arrays of `count` pointers in key order. */
DB_STATUS adt_tupcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE *attributes, void *row1,
                     void *row2, int32_t *result);
DB_STATUS adt_ktktcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE **keys, void *row1, void *row2,
                      int32_t *result);
DB_STATUS adt_kkcmp(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE **keys, void *key1, void *key2,
                    int32_t *result);
DB_STATUS adt_keytupcmp(ADF_CB *cb, int32_t count, void *key, ADT_ATTRIBUTE **keys, void *row,
                        int32_t *result);

/* 0 when the rows are equal by the sort keys, else +k or -k for the first
 * differing key k (from 1): positive when row 1 sorts after row 2 in that
 * key's direction. A differing key of datatype 2 gives `different`; a
 * failed general comparison its status. */
int32_t adt_sortcmp(ADF_CB *cb, ADT_SORT_KEY *keys, int32_t count, void *row1, void *row2,
                    int32_t different);

/* Which of attributes 1 to count changed from row 1 to row 2: the bit of
 * each attribute whose bytes differ (bit i % 32 of word i / 32) in
 * bytes_changed and, when its value differs, in values_changed; the change
 * code of the attribute's kind (key_change for key attributes, else
 * other_change) gets 1 for a change of representation only and 2 for a
 * change of value (3: both kinds). Only sets bits: the caller clears them
 * first. Returns 0, or the status of a failed general comparison. */
DB_STATUS adt_compute_change(ADF_CB *cb, int32_t count, ADT_ATTRIBUTE *attributes, void *row1,
                             void *row2, uint32_t *bytes_changed, uint32_t *values_changed,
                             int32_t *key_change, int32_t *other_change);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
