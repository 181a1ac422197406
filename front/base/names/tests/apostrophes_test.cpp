// Doubling apostrophes for SQL string literals: the copied text, its
// terminator and the end pointer, and the null arguments.
#include <gtest/gtest.h>

#include <cstring>

#include "fe_names.h"

namespace {

TEST(Apostrophes, EachIsDoubledAndTheEndIsReturned)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"'", "''"},
        {"''", "''''"},
        {"O'Neil's", "O''Neil''s"},
        {"'edge'", "''edge''"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        std::memset(out, 'x', sizeof out);
        char *end = ZRUIea_escapos(c.text, out);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(end, out + std::strlen(c.expected));
        EXPECT_EQ(*end, '\0');
    }
}

TEST(Apostrophes, NullArguments)
{
    char out[4] = "abc";
    EXPECT_EQ(ZRUIea_escapos(nullptr, out), out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ZRUIea_escapos("x", nullptr), nullptr);
}

}  // namespace
