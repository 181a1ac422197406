/* What the units of the front end's memory share: the alignment every
 * request is rounded to, the block size of tagged allocations, the first
 * tag of the process, and the registry of live pools and hash tables by
 * which a handle is checked without reading memory its tag may have freed.
 * Private to libformsrt; callers use "fe_memory.h". */
#ifndef FRONT_BASE_TAGGED_MEMORY_H
#define FRONT_BASE_TAGGED_MEMORY_H

#include <cstddef>
#include <cstdint>

#include "fe_memory.h"

namespace fe {

/* Every size and every result is a multiple of this. */
constexpr uint32_t kAlign = alignof(std::max_align_t);

constexpr uint64_t round_to_align(uint64_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

/* The header at the start of every block that requests are carved from;
 * the usable area starts kBlockHeaderRoom bytes into the block. */
struct MemoryBlock {
    uint32_t left;          /* bytes still free */
    unsigned char *free;    /* the next free byte */
    MemoryBlock *next;      /* the tag's next block */
};
constexpr uint32_t kBlockHeaderRoom = static_cast<uint32_t>(round_to_align(sizeof(MemoryBlock)));

/* The block size when neither the application nor FEALLSIZE gives a usable
 * one. */
constexpr uint32_t kDefaultBlockSize = 496;

/* The block size of tagged allocations, settled on the first call: a value
 * the application stored in FE_allocsize above the header room stays;
 * otherwise FEALLSIZE when it is a number above the header room, else the
 * default. */
uint32_t block_size();

/* Obtains the process's first tag, which becomes current, when no tag has
 * been current yet. */
void ensure_first_tag();

/* The kinds of object the registry knows. */
enum class LiveKind { pool, string_table, integer_table };

/* Records a live object whose memory belongs to `tag`; false when memory
 * runs out. */
bool remember_live(const void *object, LiveKind kind, FE_TAG tag);

/* True when `object` is live and of `kind`. */
bool is_live(const void *object, LiveKind kind);

/* Drops one object, or every object of a tag whose memory is being freed. */
void forget_live(const void *object);
void forget_live_of_tag(FE_TAG tag);

}  // namespace fe

#endif
