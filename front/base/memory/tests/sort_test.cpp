// The in-place sort: neighbours only below 6 elements, sorted results for
// element sizes 1, 8 and 100, and n log n compares on equal and sorted
// input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "fe_utilities.h"

namespace {

// Runs ZRUGqsort with two comparators, one for 32-bit integers that records how it is called and
// one that compares raw bytes of a size fixed at compile time. The integer comparator reports
// through the variables below, so a test sets the ones it needs before sorting and reads them
// afterwards.
int64_t compares = 0;
const int32_t *neighbour_base = nullptr;
bool only_neighbours = true;

int32_t compare_int(const void *a, const void *b)
{
    ++compares;
    const int32_t x = *static_cast<const int32_t *>(a);
    const int32_t y = *static_cast<const int32_t *>(b);
    // The base pointer serves only as a switch for this check. The distance must be exactly +1, so
    // swapped arguments or an element compared with itself also clear the flag.
    if (neighbour_base != nullptr &&
        static_cast<const int32_t *>(b) - static_cast<const int32_t *>(a) != 1)
        only_neighbours = false;
    return x < y ? -1 : x > y ? 1 : 0;
}

TEST(Sort, FewElementsAreExchangedAsNeighbours)
{
    std::vector<int32_t> values = {5, 3, 4, 1, 2};
    neighbour_base = values.data();
    only_neighbours = true;
    ZRUGqsort(values.data(), 5, sizeof(int32_t), compare_int);
    neighbour_base = nullptr;
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(only_neighbours);
}

// Elements of `size` bytes ordered by their first byte, then the rest.
template <std::size_t Size>
int32_t compare_bytes(const void *a, const void *b)
{
    return std::memcmp(a, b, Size);
}

template <std::size_t Size>
void sorts_random_elements(std::mt19937 &random)
{
    for (int32_t count : {0, 1, 2, 5, 6, 7, 50, 1000}) {
        std::vector<std::array<unsigned char, Size>> elements(static_cast<std::size_t>(count));
        // Seven byte values force many duplicates: 1000 one-byte elements hold at most seven
        // different ones.
        for (auto &element : elements)
            for (auto &byte : element)
                byte = static_cast<unsigned char>(random() % 7);
        auto expected = elements;
        // std::array compares its unsigned bytes in order, as memcmp does, so both sorts must
        // agree.
        std::sort(expected.begin(), expected.end());
        ZRUGqsort(elements.data(), count, Size, compare_bytes<Size>);
        EXPECT_EQ(elements, expected) << "size " << Size << ", count " << count;
    }
}

TEST(Sort, RandomElementsOfSeveralSizes)
{
    std::mt19937 random(43);
    sorts_random_elements<1>(random);
    sorts_random_elements<8>(random);
    sorts_random_elements<100>(random);
}

TEST(Sort, EqualAndSortedInputTakeFewCompares)
{
    constexpr int32_t count = 100000;
    // log2(100000) is about 16.6, so the limit is about 6.6 million compares; a quadratic sort
    // would need billions.
    const double limit = 4.0 * count * std::log2(count);
    std::vector<int32_t> equal(count, 7);
    compares = 0;
    ZRUGqsort(equal.data(), count, sizeof(int32_t), compare_int);
    EXPECT_LT(compares, limit);

    std::vector<int32_t> sorted(count);
    for (int32_t i = 0; i < count; ++i)
        sorted[static_cast<std::size_t>(i)] = i;
    compares = 0;
    ZRUGqsort(sorted.data(), count, sizeof(int32_t), compare_int);
    EXPECT_LT(compares, limit);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

}  // namespace
