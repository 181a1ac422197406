// Decimal text to packed decimal: digits placed by the point and the
// exponent, rounding past the scale, the sign nibble, padding of even
// precisions, and the refusals of bad text, impossible sizes and values
// whose integer part does not fit. Each result is read back through CVpka.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include <portlayer/cv.h>

namespace {

struct Case {
    const char *text;
    int32_t precision;
    int32_t scale;
    int32_t status;
    const char *value;   // read back with the scale's fraction digits
};

std::string read_back(const unsigned char *packed, int32_t precision, int32_t scale)
{
    char text[64];
    int32_t length = 0;
    EXPECT_EQ(CVpka(packed, precision, scale, '.', 40, scale, 1, text, &length), OK);
    return text;
}

TEST(TextToPacked, PlacesRoundsAndRefuses)
{
    const Case cases[] = {
        {"1.5", 2, 1, OK, "1.5"},
        {"  -12.25  ", 5, 2, OK, "-12.25"},
        {"+7", 1, 0, OK, "7"},
        {"2147483648", 10, 0, OK, "2147483648"},
        {"1234567890123456789012345678901", 31, 0, OK, "1234567890123456789012345678901"},
        {".5", 1, 1, OK, "0.5"},
        {"1.", 1, 0, OK, "1"},
        {"0.125", 3, 2, OK, "0.13"},
        {"-0.125", 3, 2, OK, "-0.13"},
        {"9.995", 4, 2, OK, "10.00"},
        {"1.5e2", 3, 0, OK, "150"},
        {"15E-1", 2, 1, OK, "1.5"},
        {"-0.001", 3, 2, OK, "0.00"},
        {"000123", 3, 0, OK, "123"},
        {"1234", 3, 0, CV_OVERFLOW, nullptr},
        {"99.5", 2, 0, CV_OVERFLOW, nullptr},
        {"1e40", 31, 0, CV_OVERFLOW, nullptr},
        {"", 5, 0, CV_SYNTAX, nullptr},
        {"-", 5, 0, CV_SYNTAX, nullptr},
        {"1.2.3", 5, 2, CV_SYNTAX, nullptr},
        {"12a", 5, 0, CV_SYNTAX, nullptr},
        {"1e", 5, 0, CV_SYNTAX, nullptr},
        {"1", 0, 0, CV_SYNTAX, nullptr},
        {"1", 32, 0, CV_SYNTAX, nullptr},
        {"1", 3, 4, CV_SYNTAX, nullptr},
    };
    for (const Case &c : cases) {
        std::array<unsigned char, 16> packed{};
        ASSERT_EQ(CVapk(c.text, '.', c.precision, c.scale, packed.data()), c.status) << c.text;
        if (c.value != nullptr) {
            EXPECT_EQ(read_back(packed.data(), c.precision, c.scale), c.value) << c.text;
        }
    }
}

TEST(TextToPacked, WritesTheNibblesWithTheSignLast)
{
    std::array<unsigned char, 16> packed{};
    ASSERT_EQ(CVapk("-123", '.', 3, 0, packed.data()), OK);
    EXPECT_EQ(packed[0], 0x12);
    EXPECT_EQ(packed[1], 0x3D);
    ASSERT_EQ(CVapk("12", '.', 2, 0, packed.data()), OK);   // an even precision pads the front
    EXPECT_EQ(packed[0], 0x01);
    EXPECT_EQ(packed[1], 0x2C);
    ASSERT_EQ(CVapk("3,5", ',', 2, 1, packed.data()), OK);   // another decimal character
    EXPECT_EQ(packed[0], 0x03);
    EXPECT_EQ(packed[1], 0x5C);
}

}  // namespace
