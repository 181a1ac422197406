// Bit vectors: setting, testing and counting bits of a byte array, bit n
// being bit n % 8 of byte n / 8. The datatype facility keeps its coercion
// sets and template flags in such vectors.
#include <bit>
#include <cstdint>

#include <portlayer/bt.h>

extern "C" {

void zrBTset(int32_t bit, void *vector)
{
    if (bit < 0 || vector == nullptr)
        return;
    static_cast<unsigned char *>(vector)[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

int32_t zrBTtest(int32_t bit, const void *vector)
{
    if (bit < 0 || vector == nullptr)
        return 0;
    return (static_cast<const unsigned char *>(vector)[bit / 8] >> (bit % 8)) & 1;
}

int32_t zrBTcount(const void *vector, int32_t bits)
{
    if (bits <= 0 || vector == nullptr)
        return 0;
    const auto *bytes = static_cast<const unsigned char *>(vector);
    int32_t count = 0;
    for (int32_t i = 0; i < bits / 8; ++i)
        count += std::popcount(bytes[i]);
    if (bits % 8 != 0)
        count += std::popcount(static_cast<unsigned char>(bytes[bits / 8] & ((1u << (bits % 8)) - 1)));
    return count;
}

int32_t zrBThigh(const void *vector, int32_t bits)
{
    for (int32_t bit = bits - 1; bit >= 0; --bit)
        if (zrBTtest(bit, vector))
            return bit;
    return -1;
}

int32_t zrBTnext(int32_t bit, const void *vector, int32_t bits)
{
    for (int32_t next = bit < 0 ? 0 : bit + 1; next < bits; ++next)
        if (zrBTtest(next, vector))
            return next;
    return -1;
}

}
