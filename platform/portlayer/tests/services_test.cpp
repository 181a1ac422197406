// The small services: bit vectors, the clock and calendar, and settings from
// the environment.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <portlayer/bt.h>
#include <portlayer/compat.h>
#include <portlayer/nm.h>
#include <portlayer/tm.h>

namespace {

// Bit n lives in byte n / 8 at position n % 8, so bit 32 is the lowest bit of byte 4 and bit 63
// the highest of byte 7. Reading the first four bytes as one word gives the same numbering only on
// a little-endian machine.
TEST(BitVector, BitNIsBitNOfALittleEndianWord)
{
    unsigned char vector[8] = {};
    for (const int32_t bit : {0, 9, 31, 32, 63})
        zrBTset(bit, vector);
    uint32_t low = 0;
    std::memcpy(&low, vector, sizeof low);
    EXPECT_EQ(low, (1u << 0) | (1u << 9) | (1u << 31));
    EXPECT_EQ(vector[4], 0x01);
    EXPECT_EQ(vector[7], 0x80);
    for (int32_t bit = 0; bit < 64; ++bit)
        EXPECT_EQ(zrBTtest(bit, vector) != 0, bit == 0 || bit == 9 || bit == 31 || bit == 32 || bit == 63)
            << bit;
    // The second argument is a number of bits, not a last bit: 9 covers bits 0 to 8 and misses bit
    // 9, 10 takes it in. A negative number counts nothing.
    const std::pair<int32_t, int32_t> counts[] = {{0, 0}, {1, 1}, {9, 1}, {10, 2}, {32, 3}, {33, 4},
                                                  {63, 4}, {64, 5}, {-1, 0}};
    for (const auto &[bits, count] : counts)
        EXPECT_EQ(zrBTcount(vector, bits), count) << bits;
}

TEST(BitVector, HighestAndNextSetBitWithinTheFirstBits)
{
    uint32_t word = (1u << 1) | (1u << 3) | (1u << 6) | (1u << 9);
    // Bit 9 is set but lies outside the first 7 bits, so it must not be found; with 6 bits, bit 6
    // drops out too and 3 is the highest.
    EXPECT_EQ(zrBThigh(&word, 7), 6);
    EXPECT_EQ(zrBThigh(&word, 6), 3);
    // The search starts after the given bit, so a set bit never finds itself, and -1 is the start
    // that includes bit 0.
    EXPECT_EQ(zrBTnext(1, &word, 7), 3);
    EXPECT_EQ(zrBTnext(3, &word, 7), 6);
    EXPECT_EQ(zrBTnext(6, &word, 7), -1);
    EXPECT_EQ(zrBTnext(-1, &word, 7), 1);
    word = 0;
    EXPECT_EQ(zrBThigh(&word, 7), -1);
    EXPECT_EQ(zrBTnext(0, &word, 7), -1);
}

TEST(Calendar, GregorianYearLengths)
{
    // Century years are leap years only when divisible by 400. The rule also runs backwards
    // unchanged: 1582 keeps 365 days although the calendar reform dropped ten, and year 4 is a
    // leap year.
    const std::pair<int32_t, int32_t> years[] = {{1900, 365}, {2000, 366}, {2023, 365}, {2024, 366},
                                                 {2100, 365}, {1600, 366}, {1582, 365}, {4, 366}};
    for (const auto &[year, days] : years)
        EXPECT_EQ(TMyrsize(year), days) << year;
}

TEST(Clock, NowIsTheSystemTime)
{
    // time() may read a coarser clock than TMnow, so allow it a second behind.
    const std::time_t before = std::time(nullptr);
    SYSTIME now{};
    TMnow(&now);
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.TM_secs, before);
    EXPECT_LE(now.TM_secs, after + 1);
    // TM_msecs is the part of a second beyond TM_secs, never a total.
    EXPECT_GE(now.TM_msecs, 0);
    EXPECT_LT(now.TM_msecs, 1000);
}

TEST(Settings, ReadFromTheEnvironment)
{
    ASSERT_EQ(setenv("ZR_PORTLAYER_TEST_SETTING", "on", 1), 0);
    char *value = nullptr;
    NMgtAt("ZR_PORTLAYER_TEST_SETTING", &value);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "on");
    ASSERT_EQ(unsetenv("ZR_PORTLAYER_TEST_SETTING"), 0);
    // value still holds the pointer from the first call, so a null afterwards shows that NMgtAt
    // stores one for an unset name rather than leaving the variable alone.
    NMgtAt("ZR_PORTLAYER_TEST_SETTING", &value);
    EXPECT_EQ(value, nullptr);
}

TEST(Product, Name) { EXPECT_STREQ(SystemProductName, "TAMRIS"); }

}  // namespace
