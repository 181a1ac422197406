// Memory by tag: the blocks the front end's tagged allocator and every other
// caller of ZRMEreqmem take from the C library. Each block carries a small
// header that links it into its tag's list, so that freeing a tag walks only
// that tag's blocks; a registry of the blocks given out lets MEfree refuse an
// address it never gave.
#include <bitset>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <portlayer/me.h>

namespace {

// The header in front of each block; its size keeps the block behind it
// aligned for any type.
struct alignas(std::max_align_t) Header {
    Header *prev;
    Header *next;
    uint32_t size;
    uint16_t tag;
};

struct TagBlocks {
    Header *first = nullptr;
    Header *last = nullptr;
};

struct Memory {
    std::mutex lock;
    std::unordered_map<uint16_t, TagBlocks> by_tag;
    std::unordered_set<const void *> given;   // the addresses handed out
    std::bitset<ME_MAX_TAG + 1> ids_in_use;
    int32_t ids_count = 0;
    int32_t id_limit = -1;                    // negative: none
    std::vector<int32_t> failing;             // requests from the plan's start that fail
    int32_t requests_since_plan = 0;
};

// True when the plan says the request now being made fails.
bool planned_failure(Memory &state)
{
    if (state.failing.empty())
        return false;
    ++state.requests_since_plan;
    for (auto at = state.failing.begin(); at != state.failing.end(); ++at)
        if (*at == state.requests_since_plan) {
            state.failing.erase(at);
            return true;
        }
    return false;
}

// Never destroyed: blocks may be requested and freed by other libraries'
// exit code, and the blocks held stay reachable for leak checkers.
Memory &memory()
{
    static Memory *const state = new Memory;
    return *state;
}

// Replaces the plan of failing requests.
void plan_failures(const int32_t *numbers, int32_t count)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    state.failing.clear();
    state.requests_since_plan = 0;
    for (int32_t i = 0; numbers != nullptr && i < count; ++i)
        if (numbers[i] > 0)
            state.failing.push_back(numbers[i]);
}

void *payload(Header *header) { return header + 1; }

Header *header_of(void *block) { return static_cast<Header *>(block) - 1; }

void unlink(TagBlocks &blocks, Header *header)
{
    (header->prev != nullptr ? header->prev->next : blocks.first) = header->next;
    (header->next != nullptr ? header->next->prev : blocks.last) = header->prev;
}

// Takes a block from the C library and files it under its tag; null when the
// library or the bookkeeping has no room, or a failure is planned.
void *request(uint16_t tag, uint32_t size, bool clear, int32_t *status)
{
    auto answer = [status](int32_t code, void *block) {
        if (status != nullptr)
            *status = code;
        return block;
    };
    if (size == 0)
        return answer(ME_BAD_PARAM, nullptr);

    Memory &state = memory();
    std::lock_guard guard(state.lock);
    if (planned_failure(state))
        return answer(ME_NO_ALLOC, nullptr);

    const std::size_t total = sizeof(Header) + std::size_t{size};
    void *raw = clear ? std::calloc(1, total) : std::malloc(total);
    if (raw == nullptr)
        return answer(ME_NO_ALLOC, nullptr);
    auto *header = static_cast<Header *>(raw);
    try {
        TagBlocks &blocks = state.by_tag[tag];
        state.given.insert(payload(header));
        *header = Header{blocks.last, nullptr, size, tag};
        (blocks.last != nullptr ? blocks.last->next : blocks.first) = header;
        blocks.last = header;
    } catch (const std::bad_alloc &) {
        state.given.erase(payload(header));
        std::free(raw);
        return answer(ME_NO_ALLOC, nullptr);
    }
    return answer(OK, payload(header));
}

}  // namespace

extern "C" {

uint16_t ZRMEgettag(void)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    if (state.id_limit >= 0 && state.ids_count >= state.id_limit)
        return 0;
    for (uint32_t tag = 1; tag <= ME_MAX_TAG; ++tag)
        if (!state.ids_in_use.test(tag)) {
            state.ids_in_use.set(tag);
            ++state.ids_count;
            return static_cast<uint16_t>(tag);
        }
    return 0;
}

int32_t ZRMEfreetag(uint16_t tag)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    if (tag == 0 || !state.ids_in_use.test(tag))
        return ME_BAD_TAG;
    state.ids_in_use.reset(tag);
    --state.ids_count;
    return OK;
}

int32_t ZRMEtfree(uint16_t tag)
{
    if (tag == 0)
        return ME_BAD_TAG;
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    const auto found = state.by_tag.find(tag);
    if (found == state.by_tag.end() || found->second.first == nullptr)
        return ME_NO_TFREE;
    for (Header *header = found->second.first; header != nullptr;) {
        Header *next = header->next;
        state.given.erase(payload(header));
        std::free(header);
        header = next;
    }
    state.by_tag.erase(found);
    return OK;
}

void *ZRMEreqmem(uint16_t tag, uint32_t size, int32_t clear, int32_t *status)
{
    return request(tag, size, clear != 0, status);
}

void *ZRMEreqlng(uint16_t tag, uint32_t size, int32_t clear, int32_t *status)
{
    return request(tag, size, clear != 0, status);
}

int32_t MEfree(void *block)
{
    if (block == nullptr)
        return ME_BAD_PARAM;
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    if (state.given.erase(block) == 0)
        return ME_NOT_ALLOCATED;
    Header *header = header_of(block);
    const auto found = state.by_tag.find(header->tag);
    if (found != state.by_tag.end()) {
        unlink(found->second, header);
        if (found->second.first == nullptr)
            state.by_tag.erase(found);
    }
    std::free(header);
    return OK;
}

void ZRMEadvise(int32_t) {}

void MEtagLimitForTest(int32_t limit)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    state.id_limit = limit;
}

void MEfailRequestForTest(int32_t n) { plan_failures(&n, n > 0 ? 1 : 0); }

void MEfailRequestsForTest(const int32_t *numbers, int32_t count) { plan_failures(numbers, count); }

int32_t MErequestSizesForTest(uint16_t tag, uint32_t *sizes, int32_t room)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    const auto found = state.by_tag.find(tag);
    if (found == state.by_tag.end())
        return 0;
    int32_t count = 0;
    for (const Header *header = found->second.first; header != nullptr; header = header->next) {
        if (sizes != nullptr && count < room)
            sizes[count] = header->size;
        ++count;
    }
    return count;
}

int32_t MEliveTagCountForTest(void)
{
    Memory &state = memory();
    std::lock_guard guard(state.lock);
    return state.ids_count;
}

}
