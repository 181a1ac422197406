// Temporary names keep their format and count, temporary files are new,
// private and never the same twice, and cut texts show that they were cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/sifile.h>

#include "fe_tools.h"

namespace {

TEST(TemporaryNames, CountModuloAThousandProcessTextAndThreeCharactersOfSuffix)
{
    char first[FE_TEMPNAME_SIZE];
    FEtempname(first, "abcd");
    // The process number takes up at most eight characters of the name, so the expected length
    // depends on it: with process 4321 it is 2 + 3 + 4 + 3 = 12.
    const std::string pid = std::to_string(getpid()).substr(0, 8);
    const std::string name = first;
    ASSERT_EQ(name.size(), 2u + 3u + pid.size() + 3u) << name;
    EXPECT_EQ(name.substr(0, 2), "zr");
    EXPECT_EQ(name.substr(5), pid + "abc");
    char later[FE_TEMPNAME_SIZE];
    // Comparing only the first five characters, "zr" and the count, leaves the differing suffix
    // out of it. Measuring from the first name makes the test independent of where the count
    // stood.
    for (int call = 2; call <= 1000; ++call) {
        FEtempname(later, "");
        EXPECT_NE(std::string(later, 5), name.substr(0, 5)) << "call " << call;
    }
    // The thousand-and-first call comes round to the first count.
    EXPECT_EQ(std::string(FEtempname(later, "abcd")), name);
}

TEST(TemporaryFiles, EachIsNewPrivateAndItsOwn)
{
    // A writable array, since mkdtemp puts the made name in place of the X's.
    char pattern[] = "/tmp/tool_temporaries_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ::setenv("TMPDIR", pattern, 1);
    LOCATION one{}, two{};
    FILE *first = nullptr, *second = nullptr;
    ASSERT_EQ(FEt_open_bin("w", "qg", "", &one, &first), OK);
    ASSERT_EQ(FEt_open_bin("w", "qg", "", &two, &second), OK);
    EXPECT_STRNE(one.lo_string, two.lo_string);
    for (const LOCATION *loc : {&one, &two}) {
        const std::string name = loc->lo_string;
        EXPECT_EQ(name.rfind(std::string(pattern) + "/qg", 0), 0u) << name;
        struct stat facts {};
        // lstat doesn't follow a symbolic link, so a link would fail the regular file check.
        ASSERT_EQ(::lstat(name.c_str(), &facts), 0);
        EXPECT_TRUE(S_ISREG(facts.st_mode));
        EXPECT_EQ(facts.st_mode & 0777, 0600u) << name;
    }
    EXPECT_GE(std::fputs("spill", first), 0);
    std::fclose(first);
    std::fclose(second);
    // A non-null start value shows that the failing open itself sets the pointer to null.
    FILE *none = reinterpret_cast<FILE *>(1);
    EXPECT_EQ(FEt_open_bin("x", "qg", "", &one, &none), SI_CANT_OPEN_FILE);
    EXPECT_EQ(none, nullptr);
    ::unsetenv("TMPDIR");
    std::system((std::string("rm -rf ") + pattern).c_str());
}

TEST(CutTexts, ALongerTextEndsInTheMarkAShorterOneComesWhole)
{
    // The length includes the mark: "abcdef" cut to 3 keeps "ab" and ">", and a length of 1 leaves
    // the mark alone.
    struct Case {
        const char *text;
        int32_t length;
        const char *shown;
    } cases[] = {
        {"abcdef", 3, "ab>"}, {"abc", 3, "abc"}, {"ab", 3, "ab"}, {"", 5, ""}, {"abc", 1, ">"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(FEtrunc(c.text, c.length), c.shown) << c.text << " " << c.length;
    // A limit of 200 would fit all 150 characters, yet the result stops at 99, mark included.
    const std::string long_text(150, 'x');
    EXPECT_EQ(std::string(FEtrunc(long_text.c_str(), 200)), std::string(98, 'x') + ">");
}

}  // namespace
