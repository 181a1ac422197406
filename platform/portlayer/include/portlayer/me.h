/* Memory: raw blocks requested under 16-bit memory tags. A tag id comes from
 * ZRMEgettag and goes back with ZRMEfreetag; everything requested under a
 * tag is released together by ZRMEtfree; a block of tag 0 (no tag) is
 * released alone with MEfree. Every block is aligned for any object type
 * (alignof(max_align_t)). */
#ifndef PORTLAYER_ME_H
#define PORTLAYER_ME_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ME_BAD_PARAM      0x11201   /* a size of 0, or a null block */
#define ME_NO_ALLOC       0x11203   /* no memory left */
#define ME_BAD_TAG        0x11205   /* not a tag id in use (or tag 0 where a tag is needed) */
#define ME_NOT_ALLOCATED  0x1120A   /* MEfree of a block the layer did not give */
#define ME_NO_TFREE       0x1120C   /* ZRMEtfree of a tag that holds nothing */

#define ME_MAX_TAG 0xFFFF           /* tag ids are 1 .. ME_MAX_TAG */

/* The lowest tag id not in use, or 0 when none is left. */
uint16_t ZRMEgettag(void);

/* Gives a tag id back for reuse: 0, or ME_BAD_TAG for an id not in use.
 * Memory still held under the tag stays until ZRMEtfree. */
int32_t ZRMEfreetag(uint16_t tag);

/* Releases every block held under `tag`: 0, ME_NO_TFREE when it holds none,
 * ME_BAD_TAG for tag 0. */
int32_t ZRMEtfree(uint16_t tag);

/* A block of `size` bytes under `tag` (0: no tag), zeroed when `clear` is
 * nonzero, or null. *status (when `status` is not null) is 0, ME_BAD_PARAM
 * for a size of 0, or ME_NO_ALLOC. */
void *ZRMEreqmem(uint16_t tag, uint32_t size, int32_t clear, int32_t *status);

/* The same; kept as the entry for long sizes. */
void *ZRMEreqlng(uint16_t tag, uint32_t size, int32_t clear, int32_t *status);

/* Releases one block: 0, ME_BAD_PARAM for null, ME_NOT_ALLOCATED for an
 * address the layer did not give (or gave and released already). */
int32_t MEfree(void *block);

/* Advice on how blocks are to be allocated; mode 0 is the default. Blocks
 * are always allocated the same way here, so it has no effect. */
void ZRMEadvise(int32_t mode);

/* Test controls, not for the system's own code. */

/* At most `limit` tag ids in use at once; a negative limit removes it. */
void MEtagLimitForTest(int32_t limit);

/* The n-th request (ZRMEreqmem or ZRMEreqlng) from now fails with
 * ME_NO_ALLOC; 0 cancels. */
void MEfailRequestForTest(int32_t n);

/* The same for several requests: each of the `count` numbers names a
 * request from now (1 the next one) that fails; a count of 0 cancels. A new
 * plan replaces the one before. */
void MEfailRequestsForTest(const int32_t *numbers, int32_t count);

/* The sizes of the blocks held under `tag`, in the order they were
 * requested, into sizes[0 .. room - 1]; returns their number. */
int32_t MErequestSizesForTest(uint16_t tag, uint32_t *sizes, int32_t room);

/* The number of tag ids in use. */
int32_t MEliveTagCountForTest(void);

#ifdef __cplusplus
}
#endif

#endif
