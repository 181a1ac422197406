// Strings and memory moves: the two orderings, padding moves (negative
// lengths, overlap), bounded copies, trimming, searching and skipping blanks,
// and lines split into words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/st.h>

namespace {

// Reduces a comparison result to -1, 0 or 1, because the tests rely only on its sign and not on
// its size.
int sign(int32_t v) { return (v > 0) - (v < 0); }

struct BlankCompareCase {
    std::string_view a;
    std::string_view b;
    int expected;
};

TEST(BlankBlindCompare, BlanksAndNulsAreNotSignificant)
{
    using namespace std::string_view_literals;
    // The cases with a NUL inside need the sv suffix; a plain literal would become a view that
    // ends at the first NUL. The byte 0xE9 sorts after "z" only when read as 233, since as a
    // signed char it would be negative. The tab is compared like any other byte and, being 9,
    // sorts before "b".
    const BlankCompareCase cases[] = {
        {"a b", "ab", 0},
        {" a  b ", "ab", 0},
        {"ab  ", "ab", 0},
        {"  ", "", 0},
        {"ab", "ac", -1},
        {"abc", "ab", 1},
        {"a", "A", 1},                 // case counts
        {"\xE9", "z", 1},              // bytes are unsigned
        {"a\0b"sv, "ab", 0},           // a NUL is passed over like a blank
        {"ab\0zz"sv, "ab", 1},         // and does not end the text
        {"ab\0\0"sv, "a b", 0},
        {"a\tb", "ab", -1},            // only blanks and NULs are skipped
    };
    for (const BlankCompareCase &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" against \"" << c.b << '"');
        EXPECT_EQ(sign(ZRSTscompare(c.a.data(), c.a.size(), c.b.data(), c.b.size())), c.expected);
        // Swapping the operands must flip the sign, so each case also checks the opposite
        // direction.
        EXPECT_EQ(sign(ZRSTscompare(c.b.data(), c.b.size(), c.a.data(), c.a.size())), -c.expected);
    }
}

struct ByteCompareCase {
    const char *a;
    int32_t a_length;
    const char *b;
    int32_t b_length;
    int32_t nocase;
    int expected;
};

TEST(ByteCompare, OrdersBytesWithOptionalCaseBlindness)
{
    // A length of 0 means up to the NUL, and a NUL ends the text even inside a given length, as in
    // "ab\0c" with 4. Case blindness folds to lower case: "_" is 0x5F, which sorts before "a" at
    // 0x61 but would sort after "A" at 0x41.
    const ByteCompareCase cases[] = {
        {"ABC", 0, "abc", 0, 1, 0},
        {"ABC", 0, "abc", 0, 0, -1},
        {"$Tamris", 0, "$TAMRIS", 0, 1, 0},
        {"abc", 2, "abd", 2, 0, 0},
        {"ab", 0, "abc", 0, 0, -1},
        {"abc", 0, "ab", 0, 1, 1},
        {"trace", 5, "TRACE   ", 5, 1, 0},
        {"trace", 0, "TRACE   ", 8, 1, -1},  // trailing blanks count
        {"a\xE9", 0, "az", 0, 0, 1},
        {"_", 0, "a", 0, 1, -1},            // '_' is not folded
        {"ab\0c", 4, "ab", 0, 0, 0},
    };
    for (const ByteCompareCase &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" against \"" << c.b << "\" nocase "
                                        << c.nocase);
        EXPECT_EQ(sign(ZRSTbcompare(c.a, c.a_length, c.b, c.b_length, c.nocase)), c.expected);
        EXPECT_EQ(sign(ZRSTbcompare(c.b, c.b_length, c.a, c.a_length, c.nocase)), -c.expected);
    }
}

// A target with guard bytes on both sides.
struct Target {
    char bytes[12];
    Target() { std::memset(bytes, '#', sizeof bytes); }
    char *area() { return bytes + 2; }   // 8 bytes of room
    // Built with an explicit length so that NULs inside the area are part of the comparison.
    std::string all() const { return std::string(bytes, sizeof bytes); }
};

struct MoveCase {
    int32_t source_length;
    int32_t target_length;
    const char *expected;
};

TEST(MemoryMove, CutsPadsAndTreatsNegativeLengthsAsZero)
{
    // The expected texts show all 12 bytes: two guards, the 8 of the area, two guards. With 3 into
    // 6, three bytes are copied and three padded; a source of -5 counts as empty, so the target is
    // all padding; a target of -1 writes nothing.
    const MoveCase cases[] = {
        {3, 6, "##abc...####"},
        {8, 6, "##abcdef####"},
        {-5, 4, "##....######"},
        {4, -1, "############"},
        {0, 0, "############"},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source_length << " into " << c.target_length);
        Target target;
        ZRMEmove(c.source_length, "abcdefgh", '.', c.target_length, target.area());
        EXPECT_EQ(target.all(), c.expected);
    }
}

TEST(MemoryMove, OverlappingAreas)
{
    char forward[] = "abcdef";
    // The target starts inside the source. Copying byte by byte from the front would read bytes
    // already overwritten and give "ababab".
    ZRMEmove(4, forward, ' ', 4, forward + 2);
    EXPECT_STREQ(forward, "ababcd");
    char backward[] = "abcdef";
    // The fifth target byte gets the pad, but it is also where the source's "e" lies, so padding
    // has to come after the copy. The last "f" is outside the target and stays.
    ZRMEmove(4, backward + 2, '-', 5, backward);
    EXPECT_STREQ(backward, "cdef-f");
}

TEST(StringMove, CutsOrPadsWithoutTerminating)
{
    Target padded;
    // The source length comes from its NUL, but no NUL is written to the target: the guard
    // character follows the moved bytes directly.
    ZRSTmove("abc", '.', 6, padded.area());
    EXPECT_EQ(padded.all(), "##abc...####");
    Target cut;
    ZRSTmove("abcdefghij", '.', 4, cut.area());
    EXPECT_EQ(cut.all(), "##abcd######");
}

TEST(Words, ALineSplitsAtWhiteSpaceIntoAtMostTheWordsAskedFor)
{
    const struct {
        const char *line;
        int32_t most;
        std::vector<std::string> words;
        std::string rest;   // what follows the NUL after the last word
    } cases[] = {
        {"CORE 1 core_v1\n", 3, {"CORE", "1", "core_v1"}, ""},
        {"  TAMRIS\t2  ", 2, {"TAMRIS", "2"}, " "},
        {"a b c d", 2, {"a", "b"}, "c d"},
        {"one", 3, {"one"}, ""},
        {" \t\r\n", 3, {}, ""},
        {"", 2, {}, ""},
        {"x y", 0, {}, ""},
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        // The split writes NULs into the line, so it works on a copy. The extra NUL keeps the
        // place after the last word inside the string even when that word ends the text.
        line.push_back('\0');
        char *words[4] = {};
        // The count goes in as the most words wanted and comes back as the number found.
        int32_t count = c.most;
        ZRSTgetwords(line.data(), &count, words);
        ASSERT_EQ(count, static_cast<int32_t>(c.words.size())) << c.line;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(words[i], c.words[static_cast<std::size_t>(i)]) << c.line;
        // Splitting stops after the last word asked for: in "a b c d" with 2, the blank after "b"
        // becomes a NUL and "c d" stays whole. Of the two blanks after "2" in the TAMRIS line, one
        // is replaced and one is left.
        if (count > 0 && !c.rest.empty()) {
            const char *last = words[count - 1];
            EXPECT_EQ(std::string(last + std::strlen(last) + 1), c.rest) << c.line;
        }
    }
    // A null line counts as no words, and the word array is then not needed.
    int32_t count = 2;
    ZRSTgetwords(nullptr, &count, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(BoundedCopy, CopiesAtMostNAndTerminates)
{
    Target target;
    // The limit leaves out the terminator: 3 characters take 4 bytes, so a target needs one byte
    // more than the limit. The result is the number of characters copied.
    EXPECT_EQ(STlcopy("abcdefgh", target.area(), 3), 3u);
    EXPECT_EQ(target.all(), std::string("##abc\0######", 12));
    EXPECT_EQ(STlcopy("ab", target.area(), 6), 2u);
    EXPECT_STREQ(target.area(), "ab");
}

TEST(StringBasics, FormatsAppendsTrimsAndFinds)
{
    char buffer[32];
    EXPECT_EQ(ZRSTprintf(buffer, "%s-%03d", "id", 7), buffer);
    EXPECT_STREQ(buffer, "id-007");
    EXPECT_STREQ(ZRSTcat(buffer, "+x"), "id-007+x");

    char trailing[] = "ab \t\n\r ";
    // Trims in place and returns the new length; a text of nothing but white space becomes empty.
    EXPECT_EQ(ZRSTtrmwhite(trailing), 2u);
    EXPECT_STREQ(trailing, "ab");
    char blank[] = "   ";
    EXPECT_EQ(ZRSTtrmwhite(blank), 0u);
    EXPECT_STREQ(blank, "");

    const char text[] = "he\0lo";
    const char *hello = "hello";
    // The last argument limits how many bytes are searched, with 0 meaning up to the NUL. The
    // first 3 bytes of "hello" are "hel", so the "o" at offset 4 is found with 5 but not with 3.
    EXPECT_EQ(ZRSTindex(hello, "l", 0), hello + 2);
    EXPECT_EQ(ZRSTindex(hello, "o", 3), nullptr);
    EXPECT_EQ(ZRSTindex(hello, "o", 5), hello + 4);
    EXPECT_EQ(ZRSTindex(text, "l", 5), nullptr);   // stops at the NUL
}

TEST(StringBasics, SkipBlankFindsTheFirstNonBlankWithinTheLength)
{
    const char *row = " \t  ab  ";
    // A tab counts as blank here, unlike in ZRSTscompare. The first other character is at offset
    // 4, so a length of 4 stops just short of it.
    EXPECT_EQ(ZRSTskipblank(row, 0), row + 4);
    EXPECT_EQ(ZRSTskipblank(row, 8), row + 4);
    EXPECT_EQ(ZRSTskipblank(row, 4), nullptr);   // only blanks within the length
    EXPECT_EQ(ZRSTskipblank("    ", 0), nullptr);
    EXPECT_EQ(ZRSTskipblank("", 0), nullptr);
    EXPECT_EQ(ZRSTskipblank(nullptr, 3), nullptr);
    const char unterminated[3] = {' ', ' ', 'x'};   // a window row has no NUL
    EXPECT_EQ(ZRSTskipblank(unterminated, 3), unterminated + 2);
    const char with_nul[] = "  \0x";
    EXPECT_EQ(ZRSTskipblank(with_nul, 4), with_nul + 2);   // a NUL is not blank
    EXPECT_EQ(ZRSTskipblank(with_nul, 0), nullptr);        // but ends a text without length
}

}  // namespace
