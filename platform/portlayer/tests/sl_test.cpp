// The security-label model: validity, the collation order, dominance, the
// least upper bound and the external text in both directions.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include <portlayer/sl.h>

namespace {

using LabelBytes = std::array<unsigned char, SL_LABEL_SIZE>;

// A label of `level` with the given compartments (bit n of the 128-bit
// big-endian set in bytes 1 to 16).
LabelBytes label(int level, std::initializer_list<int> compartments = {})
{
    LabelBytes bytes{};
    bytes[0] = static_cast<unsigned char>(level);
    // Compartment 0 is the lowest bit of byte 16 and 127 the highest of byte 1. For 100, 100 / 8
    // is 12 and 100 % 8 is 4, so bit 4 of byte 4 is set. Neither the level nor the compartments
    // are checked, which lets tests build invalid labels.
    for (int c : compartments)
        bytes[16 - c / 8] |= static_cast<unsigned char>(1u << (c % 8));
    return bytes;
}

// Writes the label as text into an area of `room` bytes and returns as much as SLexternal reports
// in sl_length; the call's own result goes to *status.
std::string external(const LabelBytes &bytes, int32_t room, int32_t *status)
{
    std::string area(static_cast<size_t>(room) + 1, '#');
    // The length starts at -1, so a call that refuses the label without setting it reads back as
    // an empty string.
    SL_TEXT text{room, -1, area.data()};
    *status = SLexternal(bytes.data(), &text, nullptr);
    return area.substr(0, static_cast<size_t>(text.sl_length < 0 ? 0 : text.sl_length));
}

// Parses text given by length, from a writable copy because SL_TEXT holds a non-const pointer. The
// caller fills *out beforehand when it wants to see whether a refusal leaves it alone.
int32_t internal(const std::string &text, LabelBytes *out)
{
    std::string copy = text;
    SL_TEXT area{static_cast<int32_t>(copy.size()), static_cast<int32_t>(copy.size()), copy.data()};
    return SLinternal(&area, out->data(), nullptr);
}

TEST(SecurityLabels, EmptyLabelIsTheBottomAndLabelsAreInForce)
{
    EXPECT_EQ(SLhaslabels(), 0);
    // Two bytes more than a label, filled with ones: the label must become all zeros and the byte
    // after it must stay 0xFF.
    unsigned char bytes[SL_LABEL_SIZE + 2];
    std::memset(bytes, 0xFF, sizeof bytes);
    EXPECT_EQ(SLempty(bytes), 0);
    for (int i = 0; i < SL_LABEL_SIZE; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[SL_LABEL_SIZE], 0xFF);

    // The switch is shared by the whole process, so it is set back to 0 before the test ends.
    SLsetHasLabelsForTest(1);
    EXPECT_EQ(SLhaslabels(), 1);
    SLsetHasLabelsForTest(0);
    EXPECT_EQ(SLhaslabels(), 0);
}

TEST(SecurityLabels, ValidityOfBytes)
{
    LabelBytes tail = label(3, {1});
    // Byte 20 lies beyond the level and the 16 compartment bytes; a label with anything set there
    // is refused.
    tail[20] = 1;
    LabelBytes top;
    top.fill(0xFF);
    // Levels 1 to 254 are valid, 0 and 255 are not. Level 1 without compartments gets an answer of
    // its own, SL_LOWEST, so a caller testing only for 0 would take it for a failure; level 1 with
    // compartment 0 is an ordinary label.
    const struct {
        LabelBytes bytes;
        int32_t status;
    } cases[] = {
        {label(3, {1, 5}), 0},
        {label(254, {0, 127}), 0},
        {label(1, {0}), 0},
        {label(1), SL_LOWEST},
        {label(0), SL_BAD_LABEL},  // the bottom label
        {top, SL_BAD_LABEL},
        {label(255, {}), SL_BAD_LABEL},
        {tail, SL_BAD_LABEL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SLisvalid(c.bytes.data()), c.status) << int(c.bytes[0]);
    EXPECT_EQ(SLisvalid(nullptr), SL_BAD_LABEL);
}

TEST(SecurityLabels, CollationAndDominance)
{
    // Collation is a total order: the level first, then the compartments as one 128-bit number, so
    // {100} comes after {1,2,3} because 2^100 exceeds 14. Dominance needs a level at least as high
    // and all of the other's compartments; when neither label has both, they are disjoint, though
    // they still collate one way.
    const struct {
        LabelBytes first, second;
        int32_t collate, compare;
    } cases[] = {
        {label(3, {1, 5}), label(3, {1, 5}), SL_EQUAL, SL_EQUAL},
        {label(3, {1, 5}), label(2, {1}), SL_AFTER, SL_DOMINATES},
        {label(2, {1}), label(3, {1, 5}), SL_BEFORE, SL_DOMINATED},
        {label(3, {1}), label(2, {2}), SL_AFTER, SL_DISJOINT},       // level decides the order
        {label(2, {2}), label(2, {1}), SL_AFTER, SL_DISJOINT},       // then the set as a number
        {label(2, {100}), label(2, {1, 2, 3}), SL_AFTER, SL_DISJOINT},  // the high half counts first
        {label(2, {1}), label(5), SL_BEFORE, SL_DISJOINT},           // higher level, fewer compartments
        {label(4, {1}), label(4), SL_AFTER, SL_DOMINATES},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SLcollate(c.first.data(), c.second.data()), c.collate);
        EXPECT_EQ(SLcompare(c.first.data(), c.second.data()), c.compare);
    }
    // Level 0 makes a label invalid whatever compartments it has. A bad label in either position
    // gives SL_BAD_LABEL in place of an order, so callers have to check for it before using the
    // result.
    const LabelBytes bad = label(0, {1});
    EXPECT_EQ(SLcollate(bad.data(), label(1).data()), SL_BAD_LABEL);
    EXPECT_EQ(SLcompare(label(1).data(), bad.data()), SL_BAD_LABEL);
    EXPECT_EQ(SLcompare(label(1).data(), nullptr), SL_BAD_LABEL);
}

TEST(SecurityLabels, LeastUpperBoundIsTheHigherLevelAndTheUnion)
{
    LabelBytes result{};
    ASSERT_EQ(SLlub(label(3, {1, 5}).data(), label(2, {2, 127}).data(), result.data()), 0);
    EXPECT_EQ(result, label(3, {1, 2, 5, 127}));
    // The result may be the first operand's own memory.
    LabelBytes in_place = label(2, {2});
    ASSERT_EQ(SLlub(in_place.data(), label(6).data(), in_place.data()), 0);
    EXPECT_EQ(in_place, label(6, {2}));
    // The sevens show that a refused operand leaves the result unwritten.
    result.fill(7);
    EXPECT_EQ(SLlub(label(0).data(), label(2).data(), result.data()), SL_BAD_LABEL);
    EXPECT_EQ(result[0], 7);
}

TEST(SecurityLabels, ExternalTextAndItsLength)
{
    // Compartments come out in ascending order, since a label keeps only bits and not the order
    // they were given in. Without compartments the colon is left out too.
    const struct {
        LabelBytes bytes;
        const char *text;
    } cases[] = {
        {label(3, {1, 5}), "L3:1,5"},
        {label(1), "L1"},
        {label(254, {127, 0, 64, 63}), "L254:0,63,64,127"},
    };
    for (const auto &c : cases) {
        int32_t status = -1;
        EXPECT_EQ(external(c.bytes, 70, &status), c.text);
        EXPECT_EQ(status, 0);
        int32_t length = -1;
        EXPECT_EQ(SLextlen(c.bytes.data(), &length), 0);
        // The length excludes a terminator, and SLextlen has to agree with what SLexternal writes.
        EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.text)));
    }

    int32_t status = 0;
    // "L3:1,5" needs 6 bytes. Room for 4 gives the part that fits along with SL_TRUNCATED; room
    // for exactly 6 is enough, with no byte needed for a NUL.
    EXPECT_EQ(external(label(3, {1, 5}), 4, &status), "L3:1");
    EXPECT_EQ(status, SL_TRUNCATED);
    EXPECT_EQ(external(label(3, {1, 5}), 6, &status), "L3:1,5");
    EXPECT_EQ(status, 0);

    int32_t length = -1;
    EXPECT_EQ(SLextlen(label(0).data(), &length), SL_BAD_LABEL);
    // A refused label leaves the caller's length as it was.
    EXPECT_EQ(length, -1);
    external(label(0), 70, &status);
    EXPECT_EQ(status, SL_BAD_LABEL);

    // The highest level with all 128 compartments gives the longest text: 5 for "L254:", 274
    // digits and 127 commas, 406 in all. Room of just the length SLextlen reports must then do.
    LabelBytes all{};
    all[0] = 254;
    for (int i = 1; i <= 16; ++i)
        all[i] = 0xFF;
    ASSERT_EQ(SLextlen(all.data(), &length), 0);
    EXPECT_EQ(external(all, length, &status).size(), static_cast<size_t>(length));
    EXPECT_EQ(status, 0);
}

TEST(SecurityLabels, InternalTextParses)
{
    // Order and repeats do not matter, as each number only sets its bit. Numbers may have leading
    // zeros up to three digits, so L007 passes and L0003 does not. The whole text must match: a
    // small l, a trailing comma or a trailing blank refuses it, and so does compartment 128, one
    // past the last.
    const struct {
        const char *text;
        bool valid;
        LabelBytes bytes;
    } cases[] = {
        {"L3:1,5", true, label(3, {1, 5})},
        {"L3:5,1,5", true, label(3, {1, 5})},
        {"L254:0,127", true, label(254, {0, 127})},
        {"L1", true, label(1)},
        {"L007:2", true, label(7, {2})},
        {"", false, {}},
        {"L", false, {}},
        {"l3", false, {}},
        {"L0", false, {}},
        {"L255", false, {}},
        {"L3:", false, {}},
        {"L3:1,", false, {}},
        {"L3:128", false, {}},
        {"L3:1 ", false, {}},
        {"L3;1", false, {}},
        {"L3:1,,2", false, {}},
        {"L0003", false, {}},
    };
    for (const auto &c : cases) {
        LabelBytes out;
        // No expected label has level 9, so a 9 still in place shows that a refused text wrote
        // nothing to the first byte.
        out.fill(9);
        const int32_t status = internal(c.text, &out);
        if (c.valid) {
            EXPECT_EQ(status, 0) << c.text;
            EXPECT_EQ(out, c.bytes) << c.text;
        } else {
            EXPECT_EQ(status, SL_BAD_LABEL) << c.text;
            EXPECT_EQ(out[0], 9) << c.text;
        }
    }
    LabelBytes out{};
    EXPECT_EQ(SLinternal(nullptr, out.data(), nullptr), SL_BAD_LABEL);
    // A negative length is refused; the text pointer is null here.
    SL_TEXT negative{0, -1, nullptr};
    EXPECT_EQ(SLinternal(&negative, out.data(), nullptr), SL_BAD_LABEL);
}

TEST(SecurityLabels, AForcedStatusAnswersEveryCompareAndCollate)
{
    // The forced status replaces the real answer even for two valid labels, and it reaches both
    // functions.
    SLforceCompareStatusForTest(0x12999);
    EXPECT_EQ(SLcompare(label(2).data(), label(3).data()), 0x12999);
    EXPECT_EQ(SLcollate(label(2).data(), label(3).data()), 0x12999);
    // The forced status outlives the call, so without this reset later comparisons in the same
    // process would get it as well; 0 brings back real answers.
    SLforceCompareStatusForTest(0);
    EXPECT_EQ(SLcompare(label(2).data(), label(3).data()), SL_DOMINATED);
}

TEST(SecurityLabels, EveryLabelOperationIsCounted)
{
    // The counter runs on through the whole process, so only the difference is meaningful.
    const int32_t before = SLcallCountForTest();
    const LabelBytes a = label(2);
    int32_t length = 0;
    SLisvalid(a.data());
    SLcollate(a.data(), a.data());
    SLcompare(a.data(), a.data());
    SLextlen(a.data(), &length);
    SLhaslabels();
    // Five calls, four counted: SLhaslabels takes no label and does not add to the count.
    EXPECT_EQ(SLcallCountForTest() - before, 4);
}

}  // namespace
