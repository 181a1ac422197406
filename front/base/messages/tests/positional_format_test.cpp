// Positional expansion with ZRUGfmt: each marker letter, markers beyond the
// argument count, null arguments, backslashes, '%' at the end of the text,
// the room a piece needs, and the caller's size.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fe_errors.h"

namespace {

// Runs ZRUGfmt over small texts and compares the result with fixed strings, using buffers
// prefilled with '#' so that a byte the call left alone can be told from one it wrote. The marker
// rows and the alignment test go through expand, which hands over three pointers whatever count it
// states. The size test calls the formatter directly, because it must look at the bytes behind the
// text, not just at the string.
struct FormatCase {
    const char *text;
    int32_t nargs;
    std::array<const void *, 3> arguments;
    const char *expected;
};

// The count in nargs is passed on as given, so a row can claim fewer arguments than the three
// pointers, more, or a negative number. The default size stays below the 128 bytes of the buffer.
std::string expand(const char *text, int32_t nargs, const std::array<const void *, 3> &a,
                   int32_t size = 100)
{
    std::array<char, 128> buffer;
    buffer.fill('#');
    ZRUGfmt(buffer.data(), size, text, nargs, a[0], a[1], a[2]);
    return std::string(buffer.data());
}

TEST(PositionalFormat, ExpandsMarkersOfTheGivenArguments)
{
    const int32_t forty_two = 42;
    const int32_t minus_seven = -7;
    const int32_t two_five_five = 255;
    const int32_t all_bits = -1;
    const double one_and_a_half = 1.5;
    const double third = 1.0 / 3.0;
    // A marker expands when its digit is below the count: "%1c" with one argument stays as text,
    // with two it becomes "b". The same holds for a cut marker: "ab%0" loses its tail with one
    // argument and keeps it with none.
    const FormatCase cases[] = {
        {"%1c", 1, {"a"}, "%1c"},
        {"%1c", 2, {"a", "b"}, "b"},
        {"%1c", 2, {"a", nullptr}, "<???}"},
        {"%0c and %1c", 2, {"one", "two"}, "one and two"},
        {"%0d", 1, {&forty_two}, "42"},
        {"%0d rows", 1, {&minus_seven}, "-7 rows"},
        {"%0x", 1, {&two_five_five}, "0x000000ff"},
        {"%0x", 1, {&all_bits}, "0xffffffff"},
        {"%0f", 1, {&one_and_a_half}, "1.5"},
        {"%0f", 1, {&third}, "0.33333"},
        {"%0q", 1, {"a"}, ""},
        {"\\%0c", 1, {"a"}, "%0c"},
        {"a\\\\b\\", 0, {}, "a\\b"},
        {"100%", 0, {}, "100%"},
        {"50%% done", 0, {}, "50%% done"},
        {"ab%0", 1, {"a"}, "ab"},
        {"ab%0", 0, {}, "ab%0"},
        {"%0c", -1, {"a"}, "%0c"},
        {"%0c", 11, {}, "<???}"},   // an impossible count reads no argument
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.text + std::string(" with ") + std::to_string(c.nargs));
        EXPECT_EQ(expand(c.text, c.nargs, c.arguments), c.expected);
    }
}

TEST(PositionalFormat, ReadsArgumentsAtAnyAlignment)
{
    // The base is aligned to 8, so offsets 1 and 9 are sure to be misaligned for both the integer
    // and the double. The integer fills bytes 1 to 4 and the double 9 to 16.
    alignas(8) unsigned char storage[24];
    const int32_t value = 1234;
    const double real = -2.25;
    std::memcpy(storage + 1, &value, sizeof value);
    std::memcpy(storage + 9, &real, sizeof real);
    EXPECT_EQ(expand("%0d %0x %1f", 2, {storage + 1, storage + 9}), "1234 0x000004d2 -2.25");
}

TEST(PositionalFormat, ClearsTheBufferAndKeepsWithinItsSize)
{
    std::array<char, 12> buffer;
    buffer.fill('#');
    ZRUGfmt(buffer.data(), 10, "ab", 0);
    EXPECT_EQ(std::string(buffer.data()), "ab");
    // The rest of the stated 10 bytes must be zero, and byte 10 must keep its '#'.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)], '\0') << i;
    EXPECT_EQ(buffer[10], '#');

    const struct {
        const char *text;
        int32_t nargs;
        const void *argument;
        int32_t size;
        const char *expected;
    } cases[] = {
        {"abcdef", 0, nullptr, 4, "abc"},
        {"%0c", 1, "abcdef", 4, "abc"},
        {"%0c", 1, nullptr, 6, "<???}"},   // more than 5 places left
        {"%0c", 1, nullptr, 5, ""},
        {"%q", 0, nullptr, 3, "%q"},       // an unknown pair needs 3 places
        {"%q", 0, nullptr, 2, ""},
        {"x", 0, nullptr, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size));
        buffer.fill('#');
        EXPECT_EQ(ZRUGfmt(buffer.data(), c.size, c.text, c.nargs, c.argument), buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.expected);
        for (std::size_t i = static_cast<std::size_t>(c.size); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '#') << "written past the size at " << i;
    }

    // With size 0 not even a terminator may be written.
    char untouched = '#';
    ZRUGfmt(&untouched, 0, "abc", 0);
    EXPECT_EQ(untouched, '#');
}

}  // namespace
