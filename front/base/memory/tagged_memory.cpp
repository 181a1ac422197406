// Tagged memory of the front end: requests are carved first-fit from blocks
// that the portability layer holds under the request's tag, and a whole tag
// is freed in one call. Each tag that holds memory has a record in a
// 128-bucket table; records are cut 50 at a time from areas that live for
// the process. Requests are never freed one by one.
#include <array>
#include <cstring>
#include <new>

#include <portlayer/cv.h>
#include <portlayer/me.h>
#include <portlayer/nm.h>

#include "fe_errors.h"
#include "base/memory/tagged_memory.h"

namespace fe {
namespace {

// One tag that holds memory: its blocks in the order they were added, and a
// cursor at the first block that may still have room (every block before it
// has less than kAlign bytes left, so no request fits there).
struct TagRecord {
    TagRecord *next;       // the bucket's next record, or the next free record
    MemoryBlock *first;
    MemoryBlock *last;
    MemoryBlock *cursor;
    FE_TAG tag;
};

constexpr std::size_t kBuckets = 128;
constexpr std::size_t kRecordsPerArea = 50;

std::array<TagRecord *, kBuckets> buckets{};
TagRecord *free_records = nullptr;

TagRecord *&bucket_of(FE_TAG tag) { return buckets[tag & (kBuckets - 1)]; }

// Cuts a new area of records into the free list; false when no area can be
// had.
bool cut_records()
{
    auto *area = static_cast<unsigned char *>(
        ZRMEreqmem(0, static_cast<uint32_t>(kRecordsPerArea * sizeof(TagRecord)), 0, nullptr));
    if (area == nullptr)
        return false;
    for (std::size_t i = kRecordsPerArea; i-- > 0;)
        free_records = new (area + i * sizeof(TagRecord)) TagRecord{free_records, nullptr, nullptr,
                                                                    nullptr, 0};
    return true;
}

// The record of `tag`, made and linked at the end of its chain when the tag
// holds nothing yet; null when no record can be had.
TagRecord *record_of(FE_TAG tag)
{
    TagRecord **link = &bucket_of(tag);
    for (; *link != nullptr; link = &(*link)->next)
        if ((*link)->tag == tag)
            return *link;
    if (free_records == nullptr && !cut_records())
        return nullptr;
    TagRecord *record = free_records;
    free_records = record->next;
    *record = TagRecord{nullptr, nullptr, nullptr, nullptr, tag};
    *link = record;
    return record;
}

// Adds a block of `bytes` to the tag's record; null when the portability
// layer has no memory.
MemoryBlock *add_block(TagRecord &record, uint32_t bytes)
{
    auto *raw = static_cast<unsigned char *>(ZRMEreqlng(record.tag, bytes, 0, nullptr));
    if (raw == nullptr)
        return nullptr;
    auto *block = new (raw) MemoryBlock{bytes - kBlockHeaderRoom, raw + kBlockHeaderRoom, nullptr};
    (record.last != nullptr ? record.last->next : record.first) = block;
    record.last = block;
    if (record.cursor == nullptr)
        record.cursor = block;
    return block;
}

// The block size FEALLSIZE asks for, or the default.
uint32_t block_size_from_environment()
{
    char *value = nullptr;
    NMgtAt("FEALLSIZE", &value);
    int32_t size = 0;
    if (value == nullptr || *value == '\0' || CVal(value, &size) != OK || size <= 0 ||
        static_cast<uint32_t>(size) <= kBlockHeaderRoom)
        return kDefaultBlockSize;
    return static_cast<uint32_t>(size);
}

// A copy of a text in memory from `allocate`; the shared empty string for an
// empty text; null when the allocation fails.
template <class Allocate>
char *copy_text(const char *text, Allocate allocate)
{
    if (*text == '\0')
        return zrUGempty;
    const std::size_t bytes = std::strlen(text) + 1;
    if (bytes > UINT32_MAX)
        return nullptr;
    auto *copy = static_cast<char *>(allocate(static_cast<uint32_t>(bytes)));
    if (copy != nullptr)
        std::memcpy(copy, text, bytes);
    return copy;
}

void *failed(int32_t *status)
{
    if (status != nullptr)
        *status = 1;
    return nullptr;
}

}  // namespace

uint32_t block_size()
{
    static bool settled = false;
    if (!settled) {
        settled = true;
        if (FE_allocsize <= kBlockHeaderRoom)
            FE_allocsize = block_size_from_environment();
    }
    return FE_allocsize > kBlockHeaderRoom ? FE_allocsize : kDefaultBlockSize;
}

void ensure_first_tag()
{
    if (zrUGcurTag != 0 || zrUGfirstTag != 0)
        return;
    zrUGfirstTag = FEgettag();
    zrUGcurTag = zrUGfirstTag;
}

}  // namespace fe

extern "C" {

FE_TAG FEgettag(void)
{
    const FE_TAG tag = ZRMEgettag();
    if (tag == 0)
        ZRUGerr(E_UG002F_NO_TAG, UG_ERR_ERROR, 0);
    return tag;
}

void *zrugReqMem(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status)
{
    using namespace fe;
    const uint32_t block_bytes = block_size();
    const uint64_t rounded = round_to_align(size);
    if (tag == 0 || size == 0 || rounded > UINT32_MAX)
        return failed(status);
    TagRecord *record = record_of(tag);
    if (record == nullptr)
        return failed(status);

    MemoryBlock *block = record->cursor;
    while (block != nullptr && block->left < rounded)
        block = block->next;
    if (block == nullptr) {
        // A request that does not fit an empty block gets a block of its own.
        const uint64_t bytes =
            rounded > block_bytes - kBlockHeaderRoom ? rounded + kBlockHeaderRoom : block_bytes;
        if (bytes > UINT32_MAX ||
            (block = add_block(*record, static_cast<uint32_t>(bytes))) == nullptr)
            return failed(status);
    }

    unsigned char *result = block->free;
    block->free += rounded;
    block->left -= static_cast<uint32_t>(rounded);
    while (record->cursor != nullptr && record->cursor->left < kAlign)
        record->cursor = record->cursor->next;
    if (clear != 0)
        std::memset(result, 0, static_cast<std::size_t>(rounded));
    if (status != nullptr)
        *status = 0;
    return result;
}

void *FEreqmem(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status)
{
    if (tag == 0) {
        fe::ensure_first_tag();
        tag = zrUGcurTag;
    }
    return zrugReqMem(tag, size, clear, status);
}

void *FEreqlng(FE_TAG tag, uint32_t size, int32_t clear, int32_t *status)
{
    return zrugReqMem(tag != 0 ? tag : zrUGcurTag, size, clear, status);
}

char *FEtsalloc(FE_TAG tag, const char *text)
{
    if (text == nullptr)
        return nullptr;
    return fe::copy_text(text, [tag](uint32_t bytes) { return FEreqlng(tag, bytes, 0, nullptr); });
}

char *FEsalloc(const char *text)
{
    if (text == nullptr)
        return static_cast<char *>(FEreqmem(0, 1, 1, nullptr));
    return fe::copy_text(text, [](uint32_t bytes) { return FEreqmem(0, bytes, 0, nullptr); });
}

int32_t FEfree(FE_TAG tag)
{
    using namespace fe;
    if (tag == 0)
        return 1;
    const int32_t status = ZRMEtfree(tag);
    if (status != OK && status != ME_NO_TFREE)
        return status;
    forget_live_of_tag(tag);
    for (TagRecord **link = &bucket_of(tag); *link != nullptr; link = &(*link)->next)
        if ((*link)->tag == tag) {
            TagRecord *record = *link;
            *link = record->next;
            record->next = free_records;
            free_records = record;
            break;
        }
    return 0;
}

int32_t ZRUGtagFree(FE_TAG tag)
{
    const int32_t status = FEfree(tag);
    return status != 0 ? status : ZRMEfreetag(tag);
}

}
