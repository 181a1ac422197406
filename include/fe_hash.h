/* The front end's chained hash tables (libformsrt): one family keyed by
 * strings (ZRUGh...), one keyed by 32-bit integers (ZRUGih...), with the
 * same header, life cycle and operations. A table owns its buckets and
 * entries, under tags of its own; keys and data stay the caller's. An
 * operation on a table that does not live raises the portability layer's
 * exception EXFEBUG with the routine's name as its argument. */
#ifndef FE_HASH_H
#define FE_HASH_H

#include <stdint.h>

#include "fe_memory.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Table states. */
#define UG_HTAB_BUILDING 1639
#define UG_HTAB_VALID    1638
#define UG_HTAB_RELEASED 1637

/* One entry of a chain. */
typedef struct UG_HENTRY {
    struct UG_HENTRY *he_next;
    union {
        const char *he_string;
        int32_t     he_integer;
    } he_key;
    union {
        void   *he_pointer;
        int32_t he_integer;
    } he_data;
} UG_HENTRY;

/* Called with the failing routine's name when memory runs out; the default
 * is ZRUGbmaBadMemoryAllocation, which ends the process. */
typedef void (*UG_HERR_FUNC)(const char *routine);

/* String keys: 0 when two keys are equal (default: byte-wise comparison, two
 * null keys equal); the bucket of a key among `size` (default: the key's
 * bytes as digits of base 128, modulo the size; a null key goes to 0). A
 * caller's hash result is taken modulo the size, as unsigned. */
typedef int32_t (*UG_HCMP_FUNC)(const char *a, const char *b);
typedef int32_t (*UG_HHASH_FUNC)(const char *key, int32_t size);

/* Integer keys: 0 when equal (default: -1 otherwise); the bucket (default:
 * the key modulo the size, unsigned). */
typedef int32_t (*UG_IHCMP_FUNC)(int32_t a, int32_t b);
typedef int32_t (*UG_IHHASH_FUNC)(int32_t key, int32_t size);

typedef struct UG_HTAB {
    UG_HENTRY   **ht_buckets;     /* ht_size chain heads */
    FE_LPOOL     *ht_pool;        /* the entries */
    UG_HERR_FUNC  ht_error;
    UG_HCMP_FUNC  ht_compare;
    UG_HHASH_FUNC ht_hash;
    UG_HENTRY    *ht_scan_entry;  /* the next entry of a running scan */
    int32_t       ht_scan_bucket; /* its bucket; ht_size when no scan runs */
    int32_t       ht_size;
    FE_TAG        ht_tag;         /* of the header and the buckets */
    int16_t       ht_state;       /* UG_HTAB_BUILDING, UG_HTAB_VALID, UG_HTAB_RELEASED */
} UG_HTAB;

typedef struct UG_INTHTAB {
    UG_HENTRY    **ht_buckets;
    FE_LPOOL      *ht_pool;
    UG_HERR_FUNC   ht_error;
    UG_IHCMP_FUNC  ht_compare;
    UG_IHHASH_FUNC ht_hash;
    UG_HENTRY     *ht_scan_entry;
    int32_t        ht_scan_bucket;
    int32_t        ht_size;
    FE_TAG         ht_tag;
    int16_t        ht_state;
} UG_INTHTAB;

/* Creates a table of `size` buckets, raised to the next prime when the
 * default hash is used (missing routines take their defaults): 0 and the
 * table in *table, or 1 after calling the error routine with the routine's
 * name (*table is then null). */
int32_t ZRUGhiHtabInit(int32_t size, UG_HERR_FUNC error, UG_HCMP_FUNC compare,
                       UG_HHASH_FUNC hash, UG_HTAB **table);

/* 0 and the data of the newest entry of the key, or 1 when there is none. */
int32_t ZRUGhfHtabFind(UG_HTAB *table, const char *key, void **data);

/* Adds an entry in front of any older one of the same key: 0, or 1 after
 * calling the error routine when no entry can be had. */
int32_t ZRUGheHtabEnter(UG_HTAB *table, const char *key, void *data);

/* Removes the newest entry of the key: 0, or 1 when there is none. */
int32_t ZRUGhdHtabDel(UG_HTAB *table, const char *key);

/* Frees the table and gives its tag id back; returns the status of that. */
int32_t ZRUGhrHtabRelease(UG_HTAB *table);

/* Flag 0 starts a scan, nonzero continues it: the next entry's key and data
 * and its bucket + 1, or 0 when every entry has been given. Deleting the
 * entry a scan gives next does not disturb the scan. */
int32_t ZRUGhsHtabScan(UG_HTAB *table, int32_t flag, const char **key, void **data);

/* The same for integer keys and data. */
int32_t ZRUGihiIntHtabInit(int32_t size, UG_HERR_FUNC error, UG_IHCMP_FUNC compare,
                           UG_IHHASH_FUNC hash, UG_INTHTAB **table);
int32_t ZRUGihfIntHtabFind(UG_INTHTAB *table, int32_t key, int32_t *data);
int32_t ZRUGiheIntHtabEnter(UG_INTHTAB *table, int32_t key, int32_t data);
int32_t ZRUGihdIntHtabDel(UG_INTHTAB *table, int32_t key);
int32_t ZRUGihrIntHtabRelease(UG_INTHTAB *table);
int32_t ZRUGihsIntHtabScan(UG_INTHTAB *table, int32_t flag, int32_t *key, int32_t *data);

/* The smallest prime not below n; 2 for n at most 2. */
int32_t ZRUGnpNextPrime(int32_t n);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
