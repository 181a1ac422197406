// The small conversions: numbers between integer and float types and
// lengths with their range checks (NaN and values that do not fit are
// refused with nothing written), host strings trimmed and lower-cased
// within their buffer, and the front-end entries kept with no effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "embed_statements.h"

namespace {

// A source number of a type and length, as bytes.
struct Source {
    // The number lies here in the machine's own byte order; bytes beyond its length stay zero.
    unsigned char bytes[8] = {};
    int type;
    int length;
};

// The length must be 1, 2 or 4, as any other falls through to the 4-byte copy. The table builds
// its row with the bad length 3 by hand for this reason.
Source integer(int64_t value, int length)
{
    Source s{{}, DB_INT_TYPE, length};
    const auto v1 = static_cast<int8_t>(value);
    const auto v2 = static_cast<int16_t>(value);
    const auto v4 = static_cast<int32_t>(value);
    std::memcpy(s.bytes, length == 1 ? static_cast<const void *>(&v1)
                         : length == 2 ? static_cast<const void *>(&v2)
                                       : static_cast<const void *>(&v4),
                static_cast<size_t>(length));
    return s;
}

// A length of 4 narrows the value to a float first; otherwise the double's own bytes are copied,
// so the length must be 4 or 8.
Source real(double value, int length)
{
    Source s{{}, DB_FLT_TYPE, length};
    const auto narrow = static_cast<float>(value);
    std::memcpy(s.bytes, length == 4 ? static_cast<const void *>(&narrow) : &value,
                static_cast<size_t>(length));
    return s;
}

// Everything is widened to double, which holds each 4-byte integer exactly, so one column of
// expected values serves all types.
double read_back(const unsigned char *bytes, int type, int length)
{
    if (type == DB_FLT_TYPE) {
        if (length == 4) {
            float v;
            std::memcpy(&v, bytes, 4);
            return v;
        }
        double v;
        std::memcpy(&v, bytes, 8);
        return v;
    }
    if (length == 1)
        return static_cast<int8_t>(bytes[0]);
    if (length == 2) {
        int16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

TEST(SmallConversions, NumbersMoveBetweenTypesWithinTheirRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Values are cut toward zero, 2.9 to 2 and -2.9 to -2, and the limits are exact: 2147483647
    // fits 4 bytes and 2147483648 does not. The last three rows are refused for their type or
    // length: an 8-byte integer target, type 20, and a 3-byte source. In refused rows the value 0
    // is only a filler.
    const struct {
        Source from;
        int to_type, to_length;
        int result;
        double value;
    } cases[] = {
        {integer(300, 4), DB_INT_TYPE, 1, -1, 0},
        {integer(127, 4), DB_INT_TYPE, 1, 0, 127},
        {integer(-128, 2), DB_INT_TYPE, 1, 0, -128},
        {integer(40000, 4), DB_INT_TYPE, 2, -1, 0},
        {integer(-32768, 4), DB_INT_TYPE, 2, 0, -32768},
        {integer(-3, 2), DB_INT_TYPE, 4, 0, -3},
        {integer(-7, 1), DB_FLT_TYPE, 8, 0, -7},
        {integer(70000, 4), DB_FLT_TYPE, 4, 0, 70000},
        {real(1e10, 8), DB_INT_TYPE, 4, -1, 0},
        {real(2.9, 8), DB_INT_TYPE, 4, 0, 2},
        {real(-2.9, 4), DB_INT_TYPE, 4, 0, -2},
        {real(2147483647.0, 8), DB_INT_TYPE, 4, 0, 2147483647.0},
        {real(-2147483648.0, 8), DB_INT_TYPE, 4, 0, -2147483648.0},
        {real(2147483648.0, 8), DB_INT_TYPE, 4, -1, 0},
        {real(200.5, 8), DB_INT_TYPE, 1, -1, 0},
        {real(nan, 8), DB_INT_TYPE, 4, -1, 0},
        {real(infinity, 8), DB_INT_TYPE, 4, -1, 0},
        {real(-infinity, 4), DB_INT_TYPE, 2, -1, 0},
        {real(1e300, 8), DB_FLT_TYPE, 4, -1, 0},
        {real(nan, 8), DB_FLT_TYPE, 4, -1, 0},
        {real(1.5, 8), DB_FLT_TYPE, 4, 0, 1.5},
        {real(1.5, 4), DB_FLT_TYPE, 8, 0, 1.5},
        {real(0.1, 8), DB_FLT_TYPE, 8, 0, 0.1},
        {integer(5, 4), DB_INT_TYPE, 8, -1, 0},
        {integer(5, 4), 20, 4, -1, 0},
        {Source{{}, DB_INT_TYPE, 3}, DB_INT_TYPE, 4, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from.type) + "/" + std::to_string(c.from.length) + " -> " +
                     std::to_string(c.to_type) + "/" + std::to_string(c.to_length) + " " +
                     std::to_string(c.value));
        unsigned char to[8];
        // The fill byte shows afterwards which bytes the conversion wrote.
        std::memset(to, 0x5a, sizeof to);
        Source from = c.from;
        EXPECT_EQ(ZRconvert(from.bytes, to, from.type, from.length, c.to_type, c.to_length),
                  c.result);
        if (c.result == 0) {
            EXPECT_EQ(read_back(to, c.to_type, c.to_length), c.value);
            for (int i = c.to_length; i < 8; ++i)
                EXPECT_EQ(to[i], 0x5a);   // only the target's length is written
        } else {
            for (unsigned char byte : to)
                EXPECT_EQ(byte, 0x5a);   // nothing written
        }
    }
}

TEST(SmallConversions, StringsAreTrimmedAndLowerCasedWithinTheirBuffer)
{
    char buffer[16];
    // The first argument is a pair of bits: 1 cuts trailing blanks, 2 lowers the case, 3 does both
    // and 0 only copies. Leading blanks stay in every case.
    EXPECT_EQ(ZRstrconv(3, "  AbC  ", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "  abc");
    EXPECT_STREQ(ZRstrconv(0, "  AbC  ", buffer, sizeof buffer), "  AbC  ");
    EXPECT_STREQ(ZRstrconv(1, "AbC  ", buffer, sizeof buffer), "AbC");
    EXPECT_STREQ(ZRstrconv(2, "AbC  ", buffer, sizeof buffer), "abc  ");
    // A null source or a negative size gives null back instead of the buffer.
    EXPECT_EQ(ZRstrconv(3, nullptr, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(ZRstrconv(3, "x", buffer, -1), nullptr);

    std::memset(buffer, '#', sizeof buffer);
    // The size counts the NUL, so 4 leaves room for "ABC" only.
    EXPECT_STREQ(ZRstrconv(0, "ABCDEFGH", buffer, 4), "ABC");
    EXPECT_EQ(buffer[4], '#');   // nothing past byte 3
    std::string big(5000, 'x');
    // One byte more than the default size of 4096, so that the last one can show a write past the
    // end: 4095 characters and the NUL fill the rest.
    std::vector<char> room(4097, '#');
    ZRstrconv(0, big.c_str(), room.data(), 0);   // 4096 bytes when 0
    EXPECT_EQ(std::strlen(room.data()), 4095u);
    EXPECT_EQ(room[4096], '#');
}

TEST(SmallConversions, FrontEndEntriesHaveNoEffect)
{
    EXPECT_EQ(ZRdml(), 0);
    EXPECT_EQ(ZRfeddb(), 0);
    // The first two entries answer 0, but prepare and describe answer -1, so a caller can tell
    // that they did nothing.
    EXPECT_EQ(ZRfePrepare(), -1);
    EXPECT_EQ(ZRfeDescribe(), -1);
}

}  // namespace
