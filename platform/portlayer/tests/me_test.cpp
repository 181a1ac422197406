// Memory by tag: alignment, clearing, freeing a tag at a time and one block
// at a time, tag ids, and the test controls the front end's tests rely on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <portlayer/me.h>

namespace {

// A tag id for one test, given back at the end.
struct OwnTag {
    // An id of 0 means that none could be given, so tests may check it before use.
    uint16_t tag = ZRMEgettag();
    ~OwnTag()
    {
        // Blocks are released before the id, because a freed id is handed out again and its next
        // holder would find them under its tag. The status is ignored: a test may have left
        // nothing to free.
        ZRMEtfree(tag);
        ZRMEfreetag(tag);
    }
};

std::vector<uint32_t> sizes_of(uint16_t tag)
{
    // The first call passes no buffer and only returns the count. The second fills a vector of
    // exactly that size, so no request may come between them.
    std::vector<uint32_t> sizes(static_cast<std::size_t>(MErequestSizesForTest(tag, nullptr, 0)));
    MErequestSizesForTest(tag, sizes.data(), static_cast<int32_t>(sizes.size()));
    return sizes;
}

TEST(TaggedMemory, BlocksAreAlignedForAnyTypeAndClearedWhenAsked)
{
    OwnTag own;
    ASSERT_NE(own.tag, 0);
    for (const uint32_t size : {1u, 7u, 16u, 33u, 1000u}) {
        // Starting from -1 shows that success stores OK and does not merely leave the variable
        // alone.
        int32_t status = -1;
        auto *block = static_cast<unsigned char *>(ZRMEreqmem(own.tag, size, 1, &status));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(status, OK);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        for (uint32_t i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << size << " byte " << i;
        // The block is filled to its last byte and kept, so a later block overlapping it would
        // fail its own check for zeros.
        std::memset(block, 0xA5, size);
    }
    // The sizes come back as requested and in order of request, not rounded up for alignment.
    EXPECT_EQ(sizes_of(own.tag), (std::vector<uint32_t>{1, 7, 16, 33, 1000}));
}

TEST(TaggedMemory, FreeingATagReleasesAllItsBlocksAndOnlyThem)
{
    OwnTag first;
    OwnTag second;
    // A null status pointer is accepted by both request routines when the caller needs only the
    // block.
    ASSERT_NE(ZRMEreqlng(first.tag, 64, 0, nullptr), nullptr);
    ASSERT_NE(ZRMEreqlng(first.tag, 128, 0, nullptr), nullptr);
    void *kept = ZRMEreqmem(second.tag, 32, 0, nullptr);
    ASSERT_NE(kept, nullptr);

    EXPECT_EQ(ZRMEtfree(first.tag), OK);
    EXPECT_EQ(MErequestSizesForTest(first.tag, nullptr, 0), 0);
    EXPECT_EQ(ZRMEtfree(first.tag), ME_NO_TFREE);      // nothing held any more
    EXPECT_EQ(sizes_of(second.tag), (std::vector<uint32_t>{32}));
    EXPECT_EQ(ZRMEtfree(0), ME_BAD_TAG);
}

TEST(TaggedMemory, OneBlockIsReleasedAloneAndOnlyOnce)
{
    OwnTag own;
    void *a = ZRMEreqmem(own.tag, 10, 0, nullptr);
    void *b = ZRMEreqmem(own.tag, 20, 0, nullptr);
    void *c = ZRMEreqmem(own.tag, 30, 0, nullptr);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    EXPECT_EQ(MEfree(b), OK);
    // Taking out the middle block must leave its neighbours listed in their order.
    EXPECT_EQ(sizes_of(own.tag), (std::vector<uint32_t>{10, 30}));
    EXPECT_EQ(MEfree(b), ME_NOT_ALLOCATED);
    EXPECT_EQ(MEfree(nullptr), ME_BAD_PARAM);
    int local = 0;
    // An address that was never handed out is reported by status, just like a block already
    // released.
    EXPECT_EQ(MEfree(&local), ME_NOT_ALLOCATED);
    EXPECT_EQ(MEfree(a), OK);
    EXPECT_EQ(MEfree(c), OK);
    EXPECT_EQ(ZRMEtfree(own.tag), ME_NO_TFREE);

    // Tag 0 is good for requesting a block but not for freeing by tag, so such blocks have to be
    // released one by one.
    void *untagged = ZRMEreqmem(0, 8, 0, nullptr);
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(MEfree(untagged), OK);
}

TEST(TaggedMemory, ASizeOfZeroIsRefused)
{
    int32_t status = OK;
    EXPECT_EQ(ZRMEreqmem(0, 0, 0, &status), nullptr);
    EXPECT_EQ(status, ME_BAD_PARAM);
}

TEST(TagIds, IdsAreGivenOutOnceAndReused)
{
    // Counts are compared with this starting value, because other ids may already be live in the
    // process.
    const int32_t before = MEliveTagCountForTest();
    const uint16_t a = ZRMEgettag();
    const uint16_t b = ZRMEgettag();
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(MEliveTagCountForTest(), before + 2);
    EXPECT_EQ(ZRMEfreetag(a), OK);
    EXPECT_EQ(ZRMEfreetag(a), ME_BAD_TAG);
    EXPECT_EQ(ZRMEfreetag(0), ME_BAD_TAG);
    EXPECT_EQ(MEliveTagCountForTest(), before + 1);
    EXPECT_EQ(ZRMEgettag(), a);   // the lowest free id
    EXPECT_EQ(ZRMEfreetag(a), OK);
    EXPECT_EQ(ZRMEfreetag(b), OK);
    EXPECT_EQ(MEliveTagCountForTest(), before);
}

TEST(TestControls, ALimitOnLiveIdsMakesGettagGiveZero)
{
    const int32_t live = MEliveTagCountForTest();
    // The limit applies to all live ids, so one above the present count leaves room for exactly
    // one more. Freeing that one makes room again.
    MEtagLimitForTest(live + 1);
    const uint16_t last = ZRMEgettag();
    EXPECT_NE(last, 0);
    EXPECT_EQ(ZRMEgettag(), 0);
    ZRMEfreetag(last);
    EXPECT_EQ(ZRMEgettag(), last);
    // A negative limit lifts the restriction. It must be lifted before the test ends, as later
    // tests in the process need ids too.
    MEtagLimitForTest(-1);
    const uint16_t more = ZRMEgettag();
    EXPECT_NE(more, 0);
    ZRMEfreetag(more);
    ZRMEfreetag(last);
}

TEST(TestControls, ThePlannedRequestFailsAndOnlyIt)
{
    // Requests are counted from 1 after this call, and both request routines count: the second
    // one, through ZRMEreqlng, is refused. The plan is then used up, so the third succeeds.
    MEfailRequestForTest(2);
    int32_t status = -1;
    void *first = ZRMEreqmem(0, 8, 0, &status);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(ZRMEreqlng(0, 8, 0, &status), nullptr);
    EXPECT_EQ(status, ME_NO_ALLOC);
    void *third = ZRMEreqmem(0, 8, 0, &status);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(status, OK);
    MEfree(first);
    MEfree(third);

    MEfailRequestForTest(1);
    MEfailRequestForTest(0);   // cancelled
    void *kept = ZRMEreqmem(0, 8, 0, nullptr);
    EXPECT_NE(kept, nullptr);
    MEfree(kept);
}

TEST(TestControls, SeveralPlannedRequestsFail)
{
    // The positions need not be in order: 3 and 1 refuse the first and third of the four requests
    // below.
    const int32_t failing[] = {3, 1};
    MEfailRequestsForTest(failing, 2);
    std::vector<bool> given;
    std::vector<void *> blocks;
    for (int i = 0; i < 4; ++i) {
        void *block = ZRMEreqmem(0, 8, 0, nullptr);
        given.push_back(block != nullptr);
        if (block != nullptr)
            blocks.push_back(block);
    }
    EXPECT_EQ(given, (std::vector<bool>{false, true, false, true}));
    for (void *block : blocks)
        MEfree(block);

    // Without the cancelling call that follows, the next request would be number 1 and would fail.
    MEfailRequestsForTest(failing, 2);
    MEfailRequestsForTest(nullptr, 0);   // cancelled
    void *kept = ZRMEreqmem(0, 8, 0, nullptr);
    EXPECT_NE(kept, nullptr);
    MEfree(kept);
}

}  // namespace
