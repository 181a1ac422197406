// Comparison of packed decimals by value across precisions, scales and every
// sign nibble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <portlayer/mh.h>

namespace {

// A packed decimal from its nibbles as hex text, e.g. "150C".
std::vector<unsigned char> packed(const std::string &nibbles)
{
    EXPECT_EQ(nibbles.size() % 2, 0u) << nibbles;
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < nibbles.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(nibbles.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct Operand {
    const char *nibbles;
    int32_t precision, scale;
};

struct CompareCase {
    Operand a, b;
    int expected;   // the sign of the result
};

int sign(int32_t v) { return (v > 0) - (v < 0); }

TEST(PackedCompare, ComparesByValue)
{
    const CompareCase cases[] = {
        {{"150C", 3, 2}, {"015C", 2, 1}, 0},         // 1.50 and 1.5
        {{"000D", 3, 0}, {"000C", 3, 0}, 0},         // -0 and +0
        {{"000D", 3, 2}, {"0C", 1, 0}, 0},
        {{"150C", 3, 2}, {"149C", 3, 2}, 1},
        {{"015D", 2, 1}, {"015C", 2, 1}, -1},        // -1.5 and 1.5
        {{"002D", 3, 0}, {"001D", 3, 0}, -1},        // -2 and -1
        {{"100C", 3, 0}, {"09999C", 4, 2}, 1},       // 100 and 99.99
        {{"001C", 3, 3}, {"000C", 3, 0}, 1},         // 0.001 and 0
        {{"001D", 3, 3}, {"000C", 3, 0}, -1},
        {{"12345C", 5, 5}, {"1C", 1, 0}, -1},        // 0.12345 and 1
        {{"9999999999999999999999999999999C", 31, 0}, {"01000C", 4, 3}, 1},
        {{"00001C", 5, 0}, {"1C", 1, 0}, 0},         // leading zeros
        // Scales 31 apart: the scale-0 side passes 10^38 when brought to
        // scale 31, or stays below it.
        {{"9999999999999999999999999999999C", 31, 0}, {"9999999999999999999999999999999C", 31, 31}, 1},
        {{"9999999999999999999999999999999D", 31, 0}, {"9999999999999999999999999999999D", 31, 31}, -1},
        {{"1C", 1, 0}, {"9999999999999999999999999999999C", 31, 31}, 1},
        {{"1D", 1, 0}, {"9999999999999999999999999999999D", 31, 31}, -1},
        {{"0000000000000000000000000000001C", 31, 0}, {"1000000000000000000000000000000C", 31, 30}, 0},
        {{"0A0C", 3, 0}, {"099C", 3, 0}, 1},          // a nibble above 9 compares as its value
        // An even precision's padding nibble is not a digit, in one 8-byte
        // and one 16-byte read.
        {{"F00000000000001C", 14, 0}, {"1C", 1, 0}, 0},
        {{"F000000000000000000000000000001C", 30, 0}, {"1C", 1, 0}, 0},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.nibbles << " (" << c.a.precision << "," << c.a.scale
                                        << ") against " << c.b.nibbles << " (" << c.b.precision
                                        << "," << c.b.scale << ")");
        const auto a = packed(c.a.nibbles);
        const auto b = packed(c.b.nibbles);
        EXPECT_EQ(sign(MHpkcmp(a.data(), c.a.precision, c.a.scale, b.data(), c.b.precision, c.b.scale)),
                  c.expected);
        EXPECT_EQ(sign(MHpkcmp(b.data(), c.b.precision, c.b.scale, a.data(), c.a.precision, c.a.scale)),
                  -c.expected);
    }
}

TEST(PackedCompare, EverySignNibble)
{
    const auto plus = packed("005C");
    const auto minus = packed("005D");
    for (const char nibble : std::string("ABCDEF")) {
        const bool negative = nibble == 'B' || nibble == 'D';
        const auto value = packed(std::string("005") + nibble);
        SCOPED_TRACE(std::string("sign nibble ") + nibble);
        EXPECT_EQ(MHpkcmp(value.data(), 2, 0, (negative ? minus : plus).data(), 2, 0), 0);
        EXPECT_EQ(sign(MHpkcmp(value.data(), 2, 0, (negative ? plus : minus).data(), 2, 0)),
                  negative ? -1 : 1);
    }
}

}  // namespace
