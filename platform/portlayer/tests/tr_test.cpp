// Trace formatting: the printf directives against printf itself, each extra
// directive, and output cut to the buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <portlayer/tr.h>

namespace {

// TRformat into a buffer of 64 bytes; checks the returned length.
template <class... Args>
std::string format(const char *directives, Args... args)
{
    char buffer[64];
    // The filler leaves no stray zero byte, so the length check relies on the terminator TRformat
    // writes. The returned length does not count that terminator.
    std::memset(buffer, '#', sizeof buffer);
    const int32_t length = TRformat(buffer, sizeof buffer, directives, args...);
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(buffer))) << directives;
    return buffer;
}

// The reference text, cut to the same 64 bytes as in format().
template <class... Args>
std::string printf_text(const char *directives, Args... args)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, directives, args...);
    return buffer;
}

TEST(TraceFormat, PrintfDirectivesAsPrintf)
{
    const int value = -42;
    const char *text = "text";
    // The h directives get an int of 70000 and must narrow it themselves, to 4464, while printf is
    // given values already cast. A negative width from an argument, as in the last %*d, means
    // left-justified: -4 and 3 give "3   ".
    const std::pair<std::string, std::string> cases[] = {
        {format("%d|%5d|%-5d|%05d|%+d|% d", value, value, value, 42, 42, 42),
         printf_text("%d|%5d|%-5d|%05d|%+d|% d", value, value, value, 42, 42, 42)},
        {format("%i %u %x %X %o %#x", 7, 4000000000u, 255, 255, 8, 255),
         printf_text("%i %u %x %X %o %#x", 7, 4000000000u, 255, 255, 8, 255)},
        {format("%hd %hu %ld %lld %zu %llx", 70000, 70000, -5L, -6LL, size_t{9}, ~0ULL),
         printf_text("%hd %hu %ld %lld %zu %llx", static_cast<short>(70000),
                     static_cast<unsigned short>(70000), -5L, -6LL, size_t{9}, ~0ULL)},
        {format("%c%3c%-3c|", 'a', 'b', 'c'), "a  bc  |"},
        {format("%f %.2f %10.3e %g %E %G", 1.5, 2.345, 12345.678, 0.0001, 1e10, 1e-10),
         printf_text("%f %.2f %10.3e %g %E %G", 1.5, 2.345, 12345.678, 0.0001, 1e10, 1e-10)},
        {format("%*d|%-*d|%.*f|%*d", 5, 1, 4, 2, 2, 3.14159, -4, 3),
         printf_text("%*d|%-*d|%.*f|%*d", 5, 1, 4, 2, 2, 3.14159, -4, 3)},
        {format("%p", static_cast<const void *>(text)), printf_text("%p", static_cast<const void *>(text))},
        {format("100%% %s %.2s|%6.2s|", text, text, text), "100% text te|    te|"},
        {format("%q %"), "%q %"},   // not directives: written as they stand
    };
    for (const auto &[got, expected] : cases)
        EXPECT_EQ(got, expected);
}

TEST(TraceFormat, WidthWithoutPrecisionLimitsText)
{
    // Unlike in printf, a width alone also cuts text that is longer: %3s keeps three characters of
    // "abcdef". Shorter text is padded as usual, and a width taken from an argument cuts in the
    // same way.
    EXPECT_EQ(format("%3s|", "abcdef"), "abc|");
    EXPECT_EQ(format("%6s|", "ab"), "    ab|");
    EXPECT_EQ(format("%-4s|", "abcdef"), "abcd|");
    EXPECT_EQ(format("%-4s|", "ab"), "ab  |");
    EXPECT_EQ(format("%12s |", "greater than"), "greater than |");
    EXPECT_EQ(format("%*s|", 2, "abcdef"), "ab|");
    EXPECT_EQ(format("%s|", "no width"), "no width|");
}

TEST(TraceFormat, CountedBytes)
{
    const char bytes[] = {'a', 'b', 'c', 'd'};   // not terminated
    // %t takes two arguments, the count and then the address, and stops by the count because the
    // bytes have no terminator.
    EXPECT_EQ(format("[%t]", 3, bytes), "[abc]");
    EXPECT_EQ(format("[%t]", 4, bytes), "[abcd]");
    EXPECT_EQ(format("[%6t]", 2, bytes), "[    ab]");
    EXPECT_EQ(format("[%-6t]", 2, bytes), "[ab    ]");
    EXPECT_EQ(format("[%t]", 0, bytes), "[]");
    // A negative count is treated as 0.
    EXPECT_EQ(format("[%t]", -3, bytes), "[]");
    // The 5 reaches %d only if %t has used up both of its arguments.
    EXPECT_EQ(format("[%t]%d", 2, bytes, 5), "[ab]5");
}

TEST(TraceFormat, WordOfAList)
{
    // Words are counted from 0 and separated by commas. An index past the end or below 0 gives an
    // empty text.
    const char *kinds = "none,COMPARISON,OPERATOR,AGGREGATE,NORMAL,PREDICATE,COERCION,COPY-COERCION";
    const char *table = ",COMPARISON,OPERATOR,AGG_FUNC,NORM_FUNC,COERCION";
    const std::pair<int, const char *> cases[] = {
        {0, "none"}, {2, "OPERATOR"}, {6, "COERCION"}, {7, "COPY-COERCION"}, {8, ""}, {-1, ""},
    };
    for (const auto &[index, word] : cases)
        EXPECT_EQ(format("%w", kinds, index), word) << index;
    // The table starts with a comma, so its word 0 is empty and COMPARISON is word 1.
    EXPECT_EQ(format("[%w]", table, 0), "[]");
    EXPECT_EQ(format("%10w |", table, 5), "  COERCION |");
    EXPECT_EQ(format("%-10w|", table, 3), "AGG_FUNC  |");
    // %w also takes two arguments, the list and the index, leaving 9 for %d.
    EXPECT_EQ(format("%w%d", "a,b", 1, 9), "b9");
    EXPECT_EQ(format("[%w]", "", 0), "[]");
}

TEST(TraceFormat, PreviousArgumentAgain)
{
    // The < formats the last argument again without taking a new one, so 255 appears as 255 and as
    // ff.
    EXPECT_EQ(format("%d %<x", 255), "255 ff");
    // A second percent sign after the < is accepted too. 26 is 1a in hexadecimal, and 3 is still
    // there for the last %d.
    EXPECT_EQ(format("(%d./%<%x) %d", 26, 3), "(26./1a) 3");
    EXPECT_EQ(format("%d %<x %<o %d", -1, 8), "-1 ffffffff 37777777777 8");
    EXPECT_EQ(format("%s/%<.2s", "abc"), "abc/ab");
    // The l is needed here as well: -2 as a long fills sixteen hexadecimal digits.
    EXPECT_EQ(format("%ld %<lx", -2L), "-2 fffffffffffffffe");
}

TEST(TraceFormat, CutToTheBufferAndTerminated)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Five bytes hold four characters and the terminator. The result is what was written, 4, and
    // not the 12 characters of the full text as snprintf would return.
    EXPECT_EQ(TRformat(buffer, 5, "%s-%d", "abcdef", 12345), 4);
    // The bytes after the terminator keep their filler, so nothing is written past the given size.
    // The length 8 is needed because the text contains a zero byte.
    EXPECT_EQ(std::string(buffer, 8), std::string("abcd\0###", 8));
    // A size of 1 leaves room for the terminator alone; a size of 0, below, must leave the buffer
    // untouched.
    EXPECT_EQ(TRformat(buffer, 1, "%d", 7), 0);
    EXPECT_EQ(buffer[0], '\0');
    buffer[0] = '#';
    EXPECT_EQ(TRformat(buffer, 0, "%d", 7), 0);
    EXPECT_EQ(buffer[0], '#');
    // The number stands at the end of a field of 40, so the cut leaves only seven blanks of
    // padding.
    EXPECT_EQ(TRformat(buffer, 8, "%40d", 1), 7);
    EXPECT_STREQ(buffer, "       ");
}

TEST(TraceDisplay, WritesToStandardOutput)
{
    testing::internal::CaptureStdout();
    TRdisplay("%12s %7d   %10w \n", "=", 1, ",COMPARISON,OPERATOR", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "           =       1   COMPARISON \n");
}

TEST(TraceFormat, ArrayDirectiveFormatsEachElement)
{
    // Elements are stored with the low byte first: the words are 1, 0xabc and 0xffffffff, and the
    // first of the halves is 0x1234, which is 4660.
    const unsigned char words[] = {0x01, 0, 0, 0, 0xbc, 0x0a, 0, 0, 0xff, 0xff, 0xff, 0xff};
    const unsigned char halves[] = {0x34, 0x12, 0x02, 0x00};
    // The directive takes the number of elements, the size of one in bytes and the address, then
    // repeats the text up to %} for each element. A number wider than its field, such as ffffffff
    // in %4x, is not cut.
    EXPECT_EQ(format("<%#.#{%4x,%}>", 3, 4, words), "<   1, abc,ffffffff,>");
    // In the body %% is a plain percent sign, and the %} after it closes the array. The 9 goes to
    // the %d that follows.
    EXPECT_EQ(format("[%#.#{%d %%%}] after %d", 2, 2, halves, 9), "[4660 %2 %] after 9");
    // No elements, a size that is not 1, 2, 4 or 8, and a missing close.
    EXPECT_EQ(format("<%#.#{%x%}>%d", 0, 4, words, 5), "<>5");
    EXPECT_EQ(format("<%#.#{%x%}>", 2, 3, words), "<>");
    // Without a close the body runs to the end of the directives, and the one element is still
    // written.
    EXPECT_EQ(format("<%#.#{%x", 1, 1, words), "<1");
}

}  // namespace
