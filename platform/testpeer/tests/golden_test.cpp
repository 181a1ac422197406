// The golden-byte helpers of the test peer: the hex parser and printer and
// the little-endian builder, whose slips would otherwise pass silently into
// every expected byte string of the protocol tests.
#include <testpeer/peer.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::hex;
using testpeer::to_hex;

// Blanks may stand before, between and after bytes but not between the two digits of one, so "0 1"
// is refused while "01 02" is fine. Digits of either case are accepted.
TEST(TestPeerHex, ParsesPairsWithBlanksBetweenBytes)
{
    const struct {
        const char *text;
        std::optional<Bytes> expected;   // none: refused
    } cases[] = {
        {"", Bytes{}},
        {"00", Bytes{0x00}},
        {"0aFf", Bytes{0x0A, 0xFF}},
        {" 01 02\t03\n04\r\n", Bytes{1, 2, 3, 4}},
        {"eb ff 00 00", Bytes{0xEB, 0xFF, 0x00, 0x00}},
        {"1", std::nullopt},            // a lone digit
        {"012", std::nullopt},          // a lone digit at the end
        {"0 1", std::nullopt},          // a blank inside a byte
        {"0x01", std::nullopt},
        {"zz", std::nullopt},
        {"01,02", std::nullopt},
    };
    for (const auto &c : cases) {
        // Names the failing row by its text, since all rows share the same two assertions.
        SCOPED_TRACE(c.text);
        if (c.expected)
            EXPECT_EQ(hex(c.text), *c.expected);
        else
            EXPECT_THROW(hex(c.text), std::invalid_argument);
    }
}

// The values include both sides of the sign bit, 7f and 80, where a signed char would print
// wrongly. Parsing the printed text again must give back the same bytes.
TEST(TestPeerHex, PrintsWhatItParses)
{
    const Bytes bytes = {0x00, 0x7F, 0x80, 0xAB, 0xFF};
    EXPECT_EQ(to_hex(bytes), "00 7f 80 ab ff");
    EXPECT_EQ(hex(to_hex(bytes)), bytes);
    EXPECT_EQ(to_hex(Bytes{}), "");
}

// Both builders take a signed or an unsigned reading of a word: i2(-21) is 65536 - 21 = 65515, or
// 0xFFEB, written as eb ff. So 0x80000000 and its negative give the same four bytes.
TEST(TestPeerGolden, WritesLittleEndianWordsInOrder)
{
    const struct {
        Bytes built;
        const char *expected;
    } cases[] = {
        {Golden().i2(-21).bytes(), "eb ff"},
        {Golden().i2(0xFFFF).bytes(), "ff ff"},
        {Golden().i2(-32768).bytes(), "00 80"},
        {Golden().i4(3842).bytes(), "02 0f 00 00"},
        {Golden().i4(-1).bytes(), "ff ff ff ff"},
        {Golden().i4(0x7FFFFFFF).bytes(), "ff ff ff 7f"},
        {Golden().i4(0x80000000LL).bytes(), "00 00 00 80"},
        {Golden().i4(-0x80000000LL).bytes(), "00 00 00 80"},
        {Golden().i4(51).i4(0).i4(4).text("ab").hex("00 01").append(Bytes{9}).bytes(),
         "33 00 00 00 00 00 00 00 04 00 00 00 61 62 00 01 09"},
    };
    // The last row chains words, text, hex and raw bytes, which shows that each call appends after
    // the one before; text adds no count of its own.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(to_hex(c.built), c.expected);
    }
}

// Each value lies one past an edge. i2 accepts -32768 to 65535 and i4 accepts -2147483648 to
// 4294967295, while hex passes on the parser's own refusal.
TEST(TestPeerGolden, RefusesValuesOutsideTheWord)
{
    EXPECT_THROW(Golden().i2(0x10000), std::out_of_range);
    EXPECT_THROW(Golden().i2(-0x8001), std::out_of_range);
    EXPECT_THROW(Golden().i4(0x100000000LL), std::out_of_range);
    EXPECT_THROW(Golden().i4(-0x80000001LL), std::out_of_range);
    EXPECT_THROW(Golden().hex("0"), std::invalid_argument);
}

}  // namespace
