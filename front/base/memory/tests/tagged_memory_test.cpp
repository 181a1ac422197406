// Tagged memory: the first tag, block sizes and first fit as the portability
// layer sees them, alignment, size limits, string copies, freeing tags, the
// tag stack and running out of tag ids. Once-per-process behaviour runs in
// a fresh process.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/me.h>

#include "fe_errors.h"
#include "fe_memory.h"
#include "base/tests/fresh_process.h"

namespace {

// Checks the tagged allocator from both sides: the pointers and statuses it returns, and the block
// sizes it has requested from the portability layer for a tag. The helper here reads those sizes
// in two calls, first for the count and then for the values. The current tag, first tag, block
// size and tag limit are process-wide, so tests that depend on their initial state, or disturb
// them, run in a fresh process. The others take a tag of their own.
std::vector<uint32_t> blocks_of(FE_TAG tag)
{
    std::vector<uint32_t> sizes(static_cast<std::size_t>(MErequestSizesForTest(tag, nullptr, 0)));
    MErequestSizesForTest(tag, sizes.data(), static_cast<int32_t>(sizes.size()));
    return sizes;
}

// Null removes the variable. It has to run before the first request of a process, which is when
// the block size is settled.
void set_block_size_setting(const char *value)
{
    if (value != nullptr)
        setenv("FEALLSIZE", value, 1);
    else
        unsetenv("FEALLSIZE");
}

// The error texts a test hook receives.
std::vector<std::string> errors_shown;

// Answering zero keeps the reporting code from passing the same text on to the message hook.
int32_t record_error(const char *, const char *text)
{
    errors_shown.emplace_back(text);
    return 0;
}

// The hook path moves the message code behind the body in parentheses, so the search is for
// "(E_UG002F)" and not for the bare code.
bool reported(const char *code)
{
    for (const std::string &text : errors_shown)
        if (text.find(std::string("(") + code + ")") != std::string::npos)
            return true;
    return false;
}

TEST(FirstTag, TheFirstRequestObtainsTheFirstTag)
{
    IN_FRESH_PROCESS([] {
        EXPECT_EQ(zrUGfirstTag, 0);
        // Starting at -1 shows that success really writes 0 to the status.
        int32_t status = -1;
        auto *first = static_cast<unsigned char *>(FEreqmem(0, 10, 1, &status));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_NE(zrUGfirstTag, 0);
        EXPECT_EQ(zrUGcurTag, zrUGfirstTag);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(first[i], 0) << i;
        // Ten bytes took sixteen: the next request starts right behind them.
        EXPECT_EQ(static_cast<unsigned char *>(FEreqmem(0, 1, 0, nullptr)), first + 16);
    });
}

// Under tag 0, FEreqlng fails when there is no current tag yet, whereas FEreqmem would obtain the
// first one.
TEST(FirstTag, ALongRequestNeverObtainsIt)
{
    IN_FRESH_PROCESS([] {
        int32_t status = 0;
        EXPECT_EQ(FEreqlng(0, 10, 0, &status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(zrUGfirstTag, 0);
        EXPECT_EQ(zrUGcurTag, 0);
    });
}

// Each setting needs its own process because the block size is settled once, by the first request.
TEST(BlockSize, UnusableSettingsGiveTheDefault)
{
    for (const char *setting : {static_cast<const char *>(nullptr), "8", "32", "x", ""}) {
        SCOPED_TRACE(setting != nullptr ? setting : "(unset)");
        IN_FRESH_PROCESS([setting] {
            set_block_size_setting(setting);
            ASSERT_NE(FEreqmem(0, 16, 0, nullptr), nullptr);
            EXPECT_EQ(blocks_of(zrUGcurTag), std::vector<uint32_t>{496});
            EXPECT_EQ(FE_allocsize, 496u);
        });
    }
}

TEST(BlockSize, ASettingOf1024SharesUpTo992Bytes)
{
    IN_FRESH_PROCESS([] {
        set_block_size_setting("1024");
        // A block carries 32 bytes of overhead, so 992 + 32 fills 1024 exactly.
        ASSERT_NE(FEreqmem(0, 992, 0, nullptr), nullptr);
        EXPECT_EQ(blocks_of(zrUGcurTag), std::vector<uint32_t>{1024});
        ASSERT_NE(FEreqmem(0, 993, 0, nullptr), nullptr);   // rounded to 1008: a block of its own
        EXPECT_EQ(blocks_of(zrUGcurTag), (std::vector<uint32_t>{1024, 1040}));
    });
}

// A nonzero FE_allocsize present before the first request takes precedence over the environment,
// here 2048 over 4096.
TEST(BlockSize, AValueTheApplicationStoredStays)
{
    IN_FRESH_PROCESS([] {
        set_block_size_setting("4096");
        FE_allocsize = 2048;
        ASSERT_NE(FEreqmem(0, 16, 0, nullptr), nullptr);
        EXPECT_EQ(blocks_of(zrUGcurTag), std::vector<uint32_t>{2048});
    });
}

TEST(FirstFit, ALargeRequestGetsItsOwnBlockAndSmallOnesGoBackToTheFirst)
{
    IN_FRESH_PROCESS([] {
        unsetenv("FEALLSIZE");
        auto *small = static_cast<unsigned char *>(FEreqmem(0, 16, 0, nullptr));
        ASSERT_NE(small, nullptr);
        ASSERT_NE(FEreqmem(0, 500, 0, nullptr), nullptr);
        // 500 rounds up to 512, and with the 32 bytes of overhead that makes a block of 544.
        EXPECT_EQ(blocks_of(zrUGcurTag), (std::vector<uint32_t>{496, 544}));
        // The search starts again at the oldest block, so this request lands right behind the
        // first one although a newer block exists.
        EXPECT_EQ(static_cast<unsigned char *>(FEreqmem(0, 16, 0, nullptr)), small + 16);
        EXPECT_EQ(blocks_of(zrUGcurTag), (std::vector<uint32_t>{496, 544}));
    });
}

TEST(FirstFit, ARequestFillingABlockMovesOnToTheNext)
{
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    ASSERT_NE(FEreqmem(tag, 16, 0, nullptr), nullptr);
    // This test shares its process, so the environment may have set another block size. The
    // numbers below hold only for 496, which leaves 464 usable bytes.
    if (FE_allocsize != 496)
        GTEST_SKIP() << "FEALLSIZE is set";
    ASSERT_NE(FEreqmem(tag, 496 - 32 - 16, 0, nullptr), nullptr);   // the rest of the block
    EXPECT_EQ(blocks_of(tag).size(), 1u);
    ASSERT_NE(FEreqmem(tag, 16, 0, nullptr), nullptr);
    EXPECT_EQ(blocks_of(tag).size(), 2u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NE(FEreqmem(tag, 400, 0, nullptr), nullptr);
    // The second block has 448 bytes left, enough for one request of 400. A new block holds 464,
    // too few for two, so the other 999 requests take a block each.
    EXPECT_EQ(blocks_of(tag).size(), 2u + 999u);   // one 400 shares the second block
    EXPECT_EQ(ZRUGtagFree(tag), 0);
}

TEST(Requests, EveryResultIsAlignedForAnyType)
{
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    std::vector<void *> results;
    // The sizes run past the 464 bytes a default block can share, so both shared blocks and blocks
    // of their own are covered.
    for (uint32_t size = 1; size <= 600; size += 7)
        results.push_back(FEreqmem(tag, size, 0, nullptr));
    results.push_back(FEtsalloc(tag, "odd"));
    results.push_back(FEtsalloc(tag, "x"));
    for (std::size_t i = 0; i < results.size(); ++i) {
        void *result = results[i];
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(result) % alignof(std::max_align_t), 0u) << i;
    }
    // Even a request for 1 or 3 bytes can hold a double or a pointer here, because sizes are
    // rounded up to 16. Reading back through the link shows that the two results don't overlap.
    for (uint32_t size = 1; size <= 600; size += 7) {
        auto *values = static_cast<double *>(FEreqmem(tag, size, 1, nullptr));
        ASSERT_NE(values, nullptr);
        *values = 1.5 * size;
        auto *links = static_cast<void **>(FEreqmem(tag, 3, 0, nullptr));
        ASSERT_NE(links, nullptr);
        *links = values;
        EXPECT_EQ(*static_cast<double *>(*links), 1.5 * size);
    }
    EXPECT_EQ(ZRUGtagFree(tag), 0);
}

TEST(Requests, BadTagsAndSizesFailWithStatusOne)
{
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    // The large sizes sit at the edge of 32-bit arithmetic: rounding 0xFFFFFFF1 up to 16 would
    // wrap to 0, and 0xFFFFFFF0 is already rounded but would wrap to 16 once the 32 bytes of
    // overhead are added.
    const uint32_t cases[] = {0, 0xFFFFFFFFu, 0xFFFFFFF1u, 0xFFFFFFF0u};
    for (const uint32_t size : cases) {
        int32_t status = 0;
        EXPECT_EQ(FEreqmem(tag, size, 1, &status), nullptr) << size;
        EXPECT_EQ(status, 1) << size;
        status = 0;
        EXPECT_EQ(FEreqlng(tag, size, 0, &status), nullptr) << size;
        EXPECT_EQ(status, 1) << size;
    }
    int32_t status = 0;
    // Unlike FEreqmem, zrugReqMem doesn't replace tag 0 with the current tag.
    EXPECT_EQ(zrugReqMem(0, 16, 0, &status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_NE(FEreqmem(tag, 16, 0, nullptr), nullptr);   // no status wanted
    MEfailRequestForTest(1);
    // At the default block size 4000 bytes can't come from the block already held, so the request
    // must reach the portability layer, where the failure is armed.
    EXPECT_EQ(FEreqmem(tag, 4000, 0, &status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ZRUGtagFree(tag), 0);
}

TEST(StringCopies, NullEmptyAndRealTexts)
{
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    // The two copiers differ on null: FEtsalloc returns null, while FEsalloc returns a new empty
    // string distinct from the shared zrUGempty.
    EXPECT_EQ(FEtsalloc(tag, nullptr), nullptr);
    EXPECT_EQ(FEtsalloc(tag, ""), zrUGempty);
    EXPECT_EQ(FEsalloc(""), zrUGempty);
    char *fresh = FEsalloc(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, zrUGempty);
    EXPECT_STREQ(fresh, "");

    // 70000 characters exceed what a 16-bit length could count.
    const std::string long_text(70000, 'z');
    for (const std::string &text : {std::string("abc"), long_text}) {
        char *tagged = FEtsalloc(tag, text.c_str());
        ASSERT_NE(tagged, nullptr);
        EXPECT_EQ(tagged, text);
        char *current = FEsalloc(text.c_str());
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current, text);
    }
    // FEsalloc copies under the current tag, so its copies add nothing to the count for this tag.
    EXPECT_EQ(MErequestSizesForTest(tag, nullptr, 0), 2);   // "abc" and the long text
    MEfailRequestForTest(1);
    EXPECT_EQ(FEtsalloc(tag, long_text.c_str()), nullptr);
    EXPECT_EQ(ZRUGtagFree(tag), 0);
}

TEST(FreeingTags, FreeKeepsTheIdAndTagFreeGivesItBack)
{
    EXPECT_EQ(FEfree(0), 1);
    EXPECT_EQ(ZRUGtagFree(0), 1);
    const FE_TAG tag = FEgettag();
    ASSERT_NE(tag, 0);
    // Taken after FEgettag, so the count includes this tag and falls to live - 1 only when the id
    // is given back.
    const int32_t live = MEliveTagCountForTest();
    ASSERT_NE(FEreqmem(tag, 100, 0, nullptr), nullptr);
    EXPECT_EQ(FEfree(tag), 0);
    EXPECT_EQ(MErequestSizesForTest(tag, nullptr, 0), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live);
    EXPECT_EQ(FEfree(tag), 0);   // a tag holding nothing frees quietly

    ASSERT_NE(FEreqmem(tag, 100, 0, nullptr), nullptr);   // the id is still usable
    EXPECT_EQ(blocks_of(tag), std::vector<uint32_t>{FE_allocsize});
    EXPECT_EQ(ZRUGtagFree(tag), 0);
    EXPECT_EQ(MEliveTagCountForTest(), live - 1);
    EXPECT_NE(ZRUGtagFree(tag), 0);   // no longer an id in use
}

TEST(FreeingTags, ManyTagsShareTheBuckets)
{
    std::vector<FE_TAG> tags;
    for (int i = 0; i < 300; ++i) {
        const FE_TAG tag = FEgettag();
        ASSERT_NE(tag, 0);
        auto *mark = static_cast<int *>(FEreqmem(tag, sizeof(int), 0, nullptr));
        ASSERT_NE(mark, nullptr);
        *mark = i;
        tags.push_back(tag);
    }
    // Freeing every other tag first checks that removing an entry leaves the remaining ones
    // reachable, each still with its one block.
    for (std::size_t i = 0; i < tags.size(); i += 2)
        EXPECT_EQ(ZRUGtagFree(tags[i]), 0);
    for (std::size_t i = 1; i < tags.size(); i += 2) {
        EXPECT_EQ(blocks_of(tags[i]).size(), 1u);
        EXPECT_EQ(ZRUGtagFree(tags[i]), 0);
    }
}

TEST(TagStack, NestedTagsRestoreEachPreviousOne)
{
    const FE_TAG outer = FEbegintag();
    ASSERT_NE(outer, 0);
    std::vector<FE_TAG> opened{outer};
    for (int i = 0; i < 40; ++i) {
        const FE_TAG tag = FEbegintag();
        ASSERT_NE(tag, 0);
        EXPECT_EQ(zrUGcurTag, tag);
        opened.push_back(tag);
    }
    while (opened.size() > 1) {
        const FE_TAG top = opened.back();
        opened.pop_back();
        // FEendtag returns the tag it takes off and makes the previous one current, but frees no
        // memory. The tag is therefore freed separately, once it is no longer current.
        EXPECT_EQ(FEendtag(), top);
        EXPECT_EQ(zrUGcurTag, opened.back());
        ZRUGtagFree(top);
    }
    EXPECT_EQ(FEendtag(), outer);
    ZRUGtagFree(outer);
}

// With an empty stack FEendtag returns the current tag and changes nothing; before any request
// that tag is 0.
TEST(TagStack, EndingWithNothingPushedKeepsTheCurrentTag)
{
    IN_FRESH_PROCESS([] {
        EXPECT_EQ(FEendtag(), 0);
        ASSERT_NE(FEreqmem(0, 8, 0, nullptr), nullptr);
        const FE_TAG current = zrUGcurTag;
        EXPECT_EQ(FEendtag(), current);
        EXPECT_EQ(zrUGcurTag, current);
        // The first push obtains the first tag too.
        const FE_TAG pushed = FEbegintag();
        EXPECT_NE(pushed, current);
        EXPECT_EQ(FEendtag(), pushed);
        EXPECT_EQ(zrUGcurTag, current);
        EXPECT_EQ(FEendtag(), current);
    });
}

// The first push takes two ids, one for the base tag and one for the pushed tag, so that ending it
// has a tag to return to.
TEST(TagStack, BeginningFirstObtainsTheBaseTag)
{
    IN_FRESH_PROCESS([] {
        const FE_TAG pushed = FEbegintag();
        EXPECT_NE(zrUGfirstTag, 0);
        EXPECT_NE(pushed, zrUGfirstTag);
        EXPECT_EQ(FEendtag(), pushed);
        EXPECT_EQ(zrUGcurTag, zrUGfirstTag);
    });
}

TEST(TagLock, TheSettingIsStoredAndReturned)
{
    EXPECT_EQ(FElocktag(1), 1);
    EXPECT_EQ(FEtaglocked(), 1);
    // Also puts the setting back to 0 for later tests in this process.
    EXPECT_EQ(FElocktag(0), 0);
    EXPECT_EQ(FEtaglocked(), 0);
}

TEST(NoTagLeft, GettagReportsAndRequestsUnderTagZeroFail)
{
    IN_FRESH_PROCESS([] {
        zrugfrs_setting(nullptr, record_error);
        ASSERT_NE(FEreqmem(0, 8, 0, nullptr), nullptr);
        const FE_TAG first = zrUGcurTag;
        // With the limit at the number of live tags, existing tags go on working and the next new
        // id is refused.
        MEtagLimitForTest(MEliveTagCountForTest());

        EXPECT_EQ(FEgettag(), 0);
        EXPECT_TRUE(reported("E_UG002F"));
        // Cleared so that the next check can only be met by a report from FEbegintag.
        errors_shown.clear();
        EXPECT_EQ(FEbegintag(), 0);
        EXPECT_TRUE(reported("E_UG002F"));
        // A failed FEbegintag still pushes, leaving 0 as the current tag. Requests under tag 0
        // then fail instead of falling back to the base tag, and the push still needs its
        // FEendtag.
        EXPECT_EQ(zrUGcurTag, 0);
        int32_t status = 0;
        EXPECT_EQ(FEreqmem(0, 16, 0, &status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(FEreqlng(0, 16, 0, &status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(zrUGfirstTag, first);   // the base tag stays

        EXPECT_EQ(FEendtag(), 0);
        EXPECT_EQ(zrUGcurTag, first);
        // Works although the limit is still in force, since the base tag needs no new id.
        EXPECT_NE(FEreqmem(0, 16, 0, &status), nullptr);
    });
}

TEST(NoTagLeft, AFreshProcessWithoutIdsFailsItsFirstRequest)
{
    IN_FRESH_PROCESS([] {
        zrugfrs_setting(nullptr, record_error);
        MEtagLimitForTest(0);
        int32_t status = 0;
        EXPECT_EQ(FEreqmem(0, 10, 0, &status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(reported("E_UG002F"));
        // The failed attempt leaves no first tag behind, so a later request tries again once -1
        // lifts the limit.
        EXPECT_EQ(zrUGfirstTag, 0);
        MEtagLimitForTest(-1);
        EXPECT_NE(FEreqmem(0, 10, 0, &status), nullptr);   // ids again: the first tag comes
        EXPECT_NE(zrUGfirstTag, 0);
    });
}

// EXPECT_EXIT matches its pattern against the child's standard error, so the hook has to write the
// text there.
int32_t error_to_stderr(const char *, const char *text)
{
    std::fprintf(stderr, "%s\n", text);
    return 0;
}

TEST(TagStackDeathTest, NoMemoryForTheStackIsFatal)
{
    // The threadsafe style runs the test binary anew for the child, so this FEbegintag is the
    // first push there, whatever earlier tests have pushed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zrugfrs_setting(nullptr, error_to_stderr);
            MEfailRequestForTest(1);   // the first push cuts the first area of nodes
            FEbegintag();
        },
        testing::ExitedWithCode(255), "fetag:  tag stack.*E_UG0009");
}

}  // namespace
