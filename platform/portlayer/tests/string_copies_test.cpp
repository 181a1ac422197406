// Joined texts and copies in untagged memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <portlayer/me.h>
#include <portlayer/st.h>

namespace {

TEST(PolyCat, JoinsTheTextsIntoTheLastArgument)
{
    char target[32];
    // The filler leaves no zero byte in the array, so the comparisons below depend on the
    // terminator the call writes.
    std::memset(target, '#', sizeof target);
    // The count covers the texts alone; the target follows them as one more argument. An empty or
    // null text adds nothing, and a count of 0 still writes an empty string.
    EXPECT_EQ(ZRSTpolycat(3, "ab", "", "cde", target), target);
    EXPECT_STREQ(target, "abcde");
    EXPECT_STREQ(ZRSTpolycat(0, target), "");
    EXPECT_STREQ(ZRSTpolycat(2, "x", static_cast<const char *>(nullptr), target), "x");

    char grown[16] = "head";
    EXPECT_STREQ(ZRSTpolycat(2, grown, "-tail", grown), "head-tail");   // the first text in place
}

TEST(StringCopy, ACopyLivesInUntaggedMemory)
{
    const std::string long_text(5000, 'q');
    for (const std::string &text : {std::string(), std::string("abc"), long_text}) {
        char *copy = ZRSTalloc(text.c_str());
        ASSERT_NE(copy, nullptr);
        // This compares the characters, the next line the addresses.
        EXPECT_EQ(copy, text);
        EXPECT_NE(copy, text.c_str());
        EXPECT_EQ(MEfree(copy), 0);
    }
    EXPECT_EQ(ZRSTalloc(nullptr), nullptr);
    // Makes the next memory request fail, which ZRSTalloc passes on as null.
    MEfailRequestForTest(1);
    EXPECT_EQ(ZRSTalloc("abc"), nullptr);
}

}  // namespace
