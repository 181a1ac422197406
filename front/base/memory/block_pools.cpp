// Pools of fixed-size blocks for the front end's lists and hash tables: a
// pool lives under its own tag, takes its blocks in batches from tagged
// memory, and hands them out and takes them back one at a time through a
// free list threaded through the free blocks. A pool's header shares the
// first batch's request, so freeing the tag frees everything.
#include <algorithm>
#include <cstring>
#include <new>

#include "base/memory/tagged_memory.h"

namespace {

constexpr uint32_t kHeaderRoom = static_cast<uint32_t>(fe::round_to_align(sizeof(FE_LPOOL)));
constexpr uint64_t kGrowthCount = 100;

// Free blocks hold the next free block's address in their first bytes.
void *next_free(void *block)
{
    void *next = nullptr;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void set_next_free(void *block, void *next) { std::memcpy(block, &next, sizeof next); }

// Chains `count` blocks of an area, in address order, in front of the free
// list.
void chain(FE_LPOOL &pool, unsigned char *area, uint64_t count)
{
    for (uint64_t i = count; i-- > 0;) {
        unsigned char *block = area + i * pool.lp_size;
        set_next_free(block, pool.lp_free);
        pool.lp_free = block;
    }
}

// Adds a batch of blocks: 100, or as many as fill an empty block of tagged
// memory when more than 100 fit there.
bool grow(FE_LPOOL &pool)
{
    const uint64_t room = fe::block_size() - fe::kBlockHeaderRoom;
    const uint64_t count = pool.lp_size * kGrowthCount < room ? room / pool.lp_size : kGrowthCount;
    auto *area = static_cast<unsigned char *>(
        FEreqmem(pool.lp_tag, static_cast<uint32_t>(pool.lp_size * count), 0, nullptr));
    if (area == nullptr)
        return false;
    chain(pool, area, count);
    return true;
}

}  // namespace

extern "C" {

FE_LPOOL *FElpcreate(int16_t size)
{
    if (size <= 0)
        return nullptr;
    const auto block = static_cast<uint32_t>(
        fe::round_to_align(std::max<std::size_t>(static_cast<std::size_t>(size), sizeof(void *))));
    const FE_TAG tag = FEgettag();
    if (tag == 0)
        return nullptr;

    // The first batch fills what an empty block has left beside the header.
    const int64_t room = int64_t{fe::block_size()} - fe::kBlockHeaderRoom - kHeaderRoom;
    const uint64_t count = room >= block ? static_cast<uint64_t>(room) / block : 0;
    auto *area = static_cast<unsigned char *>(
        FEreqmem(tag, static_cast<uint32_t>(kHeaderRoom + count * block), 0, nullptr));
    if (area == nullptr || !fe::remember_live(area, fe::LiveKind::pool, tag)) {
        ZRUGtagFree(tag);
        return nullptr;
    }
    auto *pool = new (area) FE_LPOOL{nullptr, block, tag, FE_LPOOL_VALID};
    chain(*pool, area + kHeaderRoom, count);
    return pool;
}

void *FElpget(FE_LPOOL *pool)
{
    if (!fe::is_live(pool, fe::LiveKind::pool))
        return nullptr;
    if (pool->lp_free == nullptr && !grow(*pool))
        return nullptr;
    void *block = pool->lp_free;
    pool->lp_free = next_free(block);
    std::memset(block, 0, pool->lp_size);
    return block;
}

int32_t FElpret(FE_LPOOL *pool, void *block)
{
    if (!fe::is_live(pool, fe::LiveKind::pool) || block == nullptr)
        return 1;
    set_next_free(block, pool->lp_free);
    pool->lp_free = block;
    return 0;
}

int32_t FElpdestroy(FE_LPOOL *pool)
{
    if (!fe::is_live(pool, fe::LiveKind::pool))
        return 1;
    fe::forget_live(pool);
    const FE_TAG tag = pool->lp_tag;
    pool->lp_state = 0;
    pool->lp_tag = 0;
    ZRUGtagFree(tag);
    return 0;
}

}
