// Block pools: block sizes, the first batch and the growth batches as the
// portability layer sees them, zeroed blocks, the free list, and a
// destroyed pool's handle.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include <portlayer/me.h>

#include "fe_memory.h"
#include "base/tests/fresh_process.h"

namespace {

// Exercises block pools through the requests they cause: block_count and blocks_of read how many
// blocks a pool's tag holds and how large they are, and takes_before_growth takes blocks until
// that count changes. The expected numbers follow from the block size, which the process settles
// once, so tests with fixed sizes skip when it is not 496 and the one with another size runs in a
// process of its own. Later tests check what calls return once a handle or memory is gone.
int32_t block_count(FE_TAG tag) { return MErequestSizesForTest(tag, nullptr, 0); }

std::vector<uint32_t> blocks_of(FE_TAG tag)
{
    std::vector<uint32_t> sizes(static_cast<std::size_t>(block_count(tag)));
    MErequestSizesForTest(tag, sizes.data(), static_cast<int32_t>(sizes.size()));
    return sizes;
}

// Takes blocks until the pool grows; returns how many came before.
int takes_before_growth(FE_LPOOL *pool)
{
    // The take that causes the growth is not counted, yet it uses the new batch's first block, so
    // after a growth by 100 the next call gives 99.
    const int32_t blocks = block_count(pool->lp_tag);
    for (int taken = 0;; ++taken) {
        EXPECT_NE(FElpget(pool), nullptr);
        if (block_count(pool->lp_tag) != blocks)
            return taken;
        if (taken > 100000)
            return -1;
    }
}

bool default_block_size()
{
    // FE_allocsize gets its final value only inside block_size, which this request calls; read
    // earlier, it could still hold an unusable value.
    FEreqmem(0, 1, 0, nullptr);   // settles the block size
    return FE_allocsize == 496;
}

TEST(BlockPools, SmallBlocksAreSixteenBytesAndGrowByAHundred)
{
    if (!default_block_size())
        GTEST_SKIP() << "FEALLSIZE is set";
    for (const int16_t size : {int16_t{10}, int16_t{4}, int16_t{16}}) {
        SCOPED_TRACE(size);
        FE_LPOOL *pool = FElpcreate(size);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->lp_size, 16u);
        EXPECT_EQ(blocks_of(pool->lp_tag), std::vector<uint32_t>{496});

        auto *first = static_cast<unsigned char *>(FElpget(pool));
        EXPECT_EQ(static_cast<unsigned char *>(FElpget(pool)), first + 16);   // address order
        for (int i = 2; i < 28; ++i)
            ASSERT_NE(FElpget(pool), nullptr);
        EXPECT_EQ(block_count(pool->lp_tag), 1);   // 28 in the first batch
        // A block of 496 has 464 bytes after its 32-byte header; 16 more leave 448, or 28 blocks
        // of 16. This 29th take asks for 100 * 16 = 1600 bytes, more than 464, so zrugReqMem adds
        // a block of 1600 + 32.
        ASSERT_NE(FElpget(pool), nullptr);
        EXPECT_EQ(blocks_of(pool->lp_tag), (std::vector<uint32_t>{496, 1600 + 32}));
        EXPECT_EQ(takes_before_growth(pool), 99);
        EXPECT_EQ(FElpdestroy(pool), 0);
    }
}

TEST(BlockPools, LargeBlocksStartWithOne)
{
    if (!default_block_size())
        GTEST_SKIP() << "FEALLSIZE is set";
    FE_LPOOL *pool = FElpcreate(400);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->lp_size, 400u);
    ASSERT_NE(FElpget(pool), nullptr);
    EXPECT_EQ(block_count(pool->lp_tag), 1);
    ASSERT_NE(FElpget(pool), nullptr);
    EXPECT_EQ(blocks_of(pool->lp_tag), (std::vector<uint32_t>{496, 40000 + 32}));
    EXPECT_EQ(FElpdestroy(pool), 0);

    FE_LPOOL *huge = FElpcreate(1000);   // not even one fits beside the header
    ASSERT_NE(huge, nullptr);
    ASSERT_NE(FElpget(huge), nullptr);
    EXPECT_EQ(huge->lp_size, 1008u);
    EXPECT_EQ(blocks_of(huge->lp_tag), (std::vector<uint32_t>{496, 100800 + 32}));
    EXPECT_EQ(FElpdestroy(huge), 0);
}

TEST(BlockPools, ALargerBlockSizeGrowsByWhatFillsABlock)
{
    IN_FRESH_PROCESS([] {
        // The variable must be set before the first request, because block_size reads it once and
        // ignores later changes.
        setenv("FEALLSIZE", "4096", 1);
        FE_LPOOL *pool = FElpcreate(16);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(takes_before_growth(pool), (4096 - 32 - 16) / 16);
        // A growth batch holds (4096 - 32) / 16 = 254 blocks, and the take that ended the previous
        // call used one. Its 4064 bytes exactly fill an ordinary block, so no larger one is made.
        EXPECT_EQ(takes_before_growth(pool), 254 - 1);
        EXPECT_EQ(blocks_of(pool->lp_tag), (std::vector<uint32_t>{4096, 4096, 4096}));
    });
}

TEST(BlockPools, TakenBlocksAreZeroedAndReturnedBlocksComeBackFirst)
{
    FE_LPOOL *pool = FElpcreate(24);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->lp_size, 32u);
    std::set<void *> taken;
    for (int i = 0; i < 300; ++i) {
        auto *block = static_cast<unsigned char *>(FElpget(pool));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(taken.insert(block).second) << "given twice";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // Gives the zero check below its meaning: the block that comes back held 0xEE in every
        // byte.
        std::memset(block, 0xEE, pool->lp_size);
    }
    void *back = *taken.begin();
    EXPECT_EQ(FElpret(pool, back), 0);
    auto *again = static_cast<unsigned char *>(FElpget(pool));
    EXPECT_EQ(again, back);
    for (uint32_t i = 0; i < pool->lp_size; ++i)
        ASSERT_EQ(again[i], 0) << i;
    EXPECT_EQ(FElpret(pool, nullptr), 1);
    EXPECT_EQ(FElpdestroy(pool), 0);
}

TEST(BlockPools, SizesNotAboveZeroGiveNoPool)
{
    EXPECT_EQ(FElpcreate(0), nullptr);
    EXPECT_EQ(FElpcreate(-8), nullptr);
}

TEST(BlockPools, ADestroyedPoolRefusesEverythingAndGivesItsTagBack)
{
    const int32_t live = MEliveTagCountForTest();
    FE_LPOOL *pool = FElpcreate(10);
    ASSERT_NE(pool, nullptr);
    void *block = FElpget(pool);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MEliveTagCountForTest(), live + 1);
    EXPECT_EQ(FElpdestroy(pool), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live);

    // The header went with the tag: none of these may read it.
    EXPECT_EQ(FElpget(pool), nullptr);
    EXPECT_EQ(FElpret(pool, block), 1);
    EXPECT_EQ(FElpdestroy(pool), 1);

    // A valid state mark is not enough, since a handle counts as live only when the registry holds
    // it.
    FE_LPOOL foreign{};
    foreign.lp_state = FE_LPOOL_VALID;
    EXPECT_EQ(FElpget(&foreign), nullptr);
    EXPECT_EQ(FElpget(nullptr), nullptr);
}

TEST(BlockPools, FreeingThePoolsTagDirectlyEndsThePoolToo)
{
    FE_LPOOL *pool = FElpcreate(10);
    ASSERT_NE(pool, nullptr);
    // Copied out first, because the header goes with the tag. ZRUGtagFree reaches
    // forget_live_of_tag through FEfree, which drops the pool from the registry.
    const FE_TAG tag = pool->lp_tag;
    EXPECT_EQ(ZRUGtagFree(tag), 0);
    EXPECT_EQ(FElpget(pool), nullptr);
    EXPECT_EQ(FElpdestroy(pool), 1);
}

TEST(BlockPools, FailuresGiveNullAndLeaveNoTagBehind)
{
    const int32_t live = MEliveTagCountForTest();
    MEfailRequestForTest(1);
    EXPECT_EQ(FElpcreate(10), nullptr);
    EXPECT_EQ(MEliveTagCountForTest(), live);

    FE_LPOOL *pool = FElpcreate(400);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(FElpget(pool), nullptr);
    MEfailRequestForTest(1);
    EXPECT_EQ(FElpget(pool), nullptr);   // the growth failed
    EXPECT_NE(FElpget(pool), nullptr);   // and is tried again
    EXPECT_EQ(FElpdestroy(pool), 0);

    // With the limit equal to the tags now live, the pool's own tag cannot be had.
    const uint16_t limit_from = static_cast<uint16_t>(MEliveTagCountForTest());
    MEtagLimitForTest(limit_from);
    EXPECT_EQ(FElpcreate(10), nullptr);   // no tag for the pool
    MEtagLimitForTest(-1);
}

}  // namespace
