// The datatype-index rule and the null test.
#include <gtest/gtest.h>

#include "value_access.h"

namespace {

TEST(DatatypeIndex, OnlyTheThreeBandsHaveAnIndex)
{
    // A negative id shares its positive twin's index. The upper bands follow on from the first:
    // 8319 gives 8319 - 8192 + 128 = 255; 0 means no index.
    const std::pair<int, int> cases[] = {
        {30, 30},   {-30, 30},    {1, 1},       {127, 127},  {8192, 128},  {-8192, 128},
        {8319, 255}, {16384, 256}, {16511, 383}, {0, 0},      {128, 0},     {8094, 0},
        {8191, 0},  {8320, 0},    {16200, 0},   {16383, 0},  {16512, 0},   {32767, 0},
        {-32768, 0},
    };
    for (const auto &[id, index] : cases)
        EXPECT_EQ(adf::dt_index(static_cast<DB_DT_ID>(id)), index) << "id " << id;
}

TEST(NullTest, OnlyBitOneOfTheLastByteOfANullableValueCounts)
{
    struct Case {
        DB_DT_ID type;
        unsigned char last;
        bool null;
    };
    // The last row sets the bit on a positive type, which is not nullable.
    const Case cases[] = {
        {-30, 0x01, true}, {-30, 0x03, true}, {-30, 0x02, false}, {-30, 0x00, false},
        {30, 0x01, false},
    };
    for (const Case &c : cases) {
        // Data bytes of all ones would expose a test that read the wrong byte.
        unsigned char bytes[5] = {0xFF, 0xFF, 0xFF, 0xFF, c.last};
        DB_DATA_VALUE dv{bytes, 5, c.type, 0};
        EXPECT_EQ(adf_is_null(&dv) != 0, c.null) << c.type << " " << int(c.last);
    }
}

TEST(ReadInt, ReadsSignedIntegersAtTheirLengthUnaligned)
{
    // From odd offset 1, low byte first, each length gives -2; without sign extension one byte
    // would give 254.
    unsigned char bytes[6] = {0, 0xFE, 0xFF, 0xFF, 0xFF, 0};
    int32_t v = 0;
    EXPECT_TRUE(adf::read_int(bytes + 1, 1, &v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(adf::read_int(bytes + 1, 2, &v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(adf::read_int(bytes + 1, 4, &v));
    EXPECT_EQ(v, -2);
    EXPECT_FALSE(adf::read_int(bytes + 1, 3, &v));
    // Precision sits in the high byte, scale in the low.
    EXPECT_EQ(DB_PREC_TO_PREC(0x0502), 5);
    EXPECT_EQ(DB_PREC_TO_SCALE(0x0502), 2);
}

}  // namespace
