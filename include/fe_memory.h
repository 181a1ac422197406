/* The front end's tagged memory (libformsrt): requests carved from larger
 * blocks held under a 16-bit memory tag and freed a whole tag at a time, a
 * stack of current tags, string copies into tagged memory, and pools of
 * fixed-size blocks taken and returned one by one. The globals are those of
 * libformsrtdata. Every result is aligned for any object type. */
#ifndef FE_MEMORY_H
#define FE_MEMORY_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* A memory tag id; 0 in a request means the current tag. */
typedef uint16_t FE_TAG;

/* The tag no tag id is left for (facility 0x89, severity 0, no argument). */
#define E_UG002F_NO_TAG 0x89002F

/* Globals of libformsrtdata. */
extern FE_TAG zrUGcurTag;      /* the current tag; 0 until first use */
extern FE_TAG zrUGfirstTag;    /* the first tag the process obtained */
extern uint32_t FE_allocsize;  /* bytes of the blocks requests are carved from; 0 until set */
extern char zrUGempty[1];      /* the shared empty string */

/* A new tag id, or 0 after reporting E_UG002F when none is left. */
FE_TAG FEgettag(void);

/* `size` bytes under `tag` (0: the current tag, obtaining the process's
 * first tag when there is none yet), zeroed when `clear` is nonzero. The
 * status (when `status` is not null) is 0, or 1 with a null result. */
void *FEreqmem(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status);

/* FEreqmem that never obtains the first tag: before any tag exists, tag 0
 * fails with status 1. */
void *FEreqlng(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status);

/* The allocator behind both, for a tag already resolved: tag 0 or size 0
 * fail with status 1, as does a size that cannot be rounded up within 32
 * bits. */
void *zrugReqMem(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status);

/* A copy of `text` under `tag` (through FEreqlng): null for a null text or a
 * failed allocation; zrUGempty for an empty text. */
char *FEtsalloc(FE_TAG tag, const char *text);

/* A copy of `text` under the current tag (through FEreqmem): zrUGempty for
 * an empty text, a fresh empty string for a null text; null when the
 * allocation fails. */
char *FEsalloc(const char *text);

/* Frees all memory of `tag` and keeps the tag id for reuse: 0, 1 for tag 0,
 * or the portability layer's status. */
int32_t FEfree(FE_TAG tag);

/* FEfree, then, when that gave 0, gives the id back; returns the status. */
int32_t ZRUGtagFree(FE_TAG tag);

/* Pushes the current tag (obtaining the first tag when there is none) and
 * makes a new tag current; returns it, 0 only when no id is left. */
FE_TAG FEbegintag(void);

/* Returns the tag that was current and makes the tag on top of the stack
 * current again; on an empty stack the current tag stays. */
FE_TAG FEendtag(void);

/* The tag-lock setting: while it is nonzero, a form is loaded under the
 * current tag instead of a fresh one. FElocktag stores and returns it. */
intptr_t FElocktag(intptr_t value);
intptr_t FEtaglocked(void);

/* A pool of fixed-size blocks, under its own tag. A free block holds the
 * address of the next free block in its first word. */
#define FE_LPOOL_VALID 666

typedef struct FE_LPOOL {
    void    *lp_free;    /* the first free block, null when none */
    uint32_t lp_size;    /* bytes of a block */
    FE_TAG   lp_tag;     /* the pool's own tag */
    uint16_t lp_state;   /* FE_LPOOL_VALID while the pool lives, 0 after */
} FE_LPOOL;

/* A pool of blocks of at least `size` bytes; null for a size not above 0,
 * when no tag is left or when memory runs out. */
FE_LPOOL *FElpcreate(int16_t size);

/* A zeroed block of the pool, growing it when none is free; null for a pool
 * that does not live or when memory runs out. */
void *FElpget(FE_LPOOL *pool);

/* Puts a block back on the pool's free list: 0, or 1 for a pool that does
 * not live or a null block. */
int32_t FElpret(FE_LPOOL *pool, void *block);

/* Frees the pool with all its blocks and its tag: 0, or 1 for a pool that
 * does not live. */
int32_t FElpdestroy(FE_LPOOL *pool);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
