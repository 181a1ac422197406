// The front end's in-place sort with a caller's comparison: an exchange
// sort of neighbours for fewer than 6 elements, else a quicksort that
// splits three ways around the middle element (below, equal, above) and
// recurses on the smaller outer part only, so equal or sorted input takes
// n log n compares and log n depth. The exchange area is kept between
// calls and grows with the largest element size; the sort is not
// re-entrant.
#include <cstring>

#include <portlayer/me.h>

#include "fe_errors.h"
#include "fe_utilities.h"

namespace {

constexpr int32_t kExchangeSortBelow = 6;

struct SortState {
    std::size_t size = 0;
    UG_COMPARE compare = nullptr;
    unsigned char *area = nullptr;    // the exchange area, then a copy of the pivot
    std::size_t area_size = 0;        // the element size the area was taken for
};

SortState state;

unsigned char *element(unsigned char *array, int32_t index)
{
    return array + static_cast<std::size_t>(index) * state.size;
}

void exchange(unsigned char *a, unsigned char *b)
{
    if (a == b)
        return;
    std::memcpy(state.area, a, state.size);
    std::memcpy(a, b, state.size);
    std::memcpy(b, state.area, state.size);
}

// Passes over neighbours, each one shorter, until one exchanges nothing.
void exchange_sort(unsigned char *array, int32_t count)
{
    for (int32_t end = count - 1; end > 0; --end) {
        bool exchanged = false;
        for (int32_t i = 0; i < end; ++i) {
            if (state.compare(element(array, i), element(array, i + 1)) > 0) {
                exchange(element(array, i), element(array, i + 1));
                exchanged = true;
            }
        }
        if (!exchanged)
            return;
    }
}

void quicksort(unsigned char *array, int32_t count)
{
    unsigned char *pivot = state.area + state.size;
    while (count >= kExchangeSortBelow) {
        std::memcpy(pivot, element(array, count / 2), state.size);
        // [0, below) below the pivot, [below, next) equal, (above, count) above.
        int32_t below = 0;
        int32_t next = 0;
        int32_t above = count - 1;
        while (next <= above) {
            const int32_t order = state.compare(element(array, next), pivot);
            if (order < 0)
                exchange(element(array, below++), element(array, next++));
            else if (order > 0)
                exchange(element(array, next), element(array, above--));
            else
                ++next;
        }
        const int32_t upper_start = above + 1;
        const int32_t upper_count = count - upper_start;
        if (below <= upper_count) {
            quicksort(array, below);
            array = element(array, upper_start);
            count = upper_count;
        } else {
            quicksort(element(array, upper_start), upper_count);
            count = below;
        }
    }
    exchange_sort(array, count);
}

}  // namespace

extern "C" void ZRUGqsort(void *array, int32_t count, int32_t size, UG_COMPARE compare)
{
    if (array == nullptr || compare == nullptr || count < 2 || size < 1)
        return;
    state.size = static_cast<std::size_t>(size);
    state.compare = compare;
    if (state.size > state.area_size) {
        if (state.area != nullptr)
            MEfree(state.area);
        state.area_size = 0;
        state.area = static_cast<unsigned char *>(
            ZRMEreqmem(0, static_cast<uint32_t>(2 * state.size), 0, nullptr));
        if (state.area == nullptr)
            ZRUGbmaBadMemoryAllocation("ZRUGqsort");
        state.area_size = state.size;
    }
    quicksort(static_cast<unsigned char *>(array), count);
}
