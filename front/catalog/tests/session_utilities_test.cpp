// The front-end session utilities: prefix matching of command words, the
// parts of a database text, name and environment checks, the password and
// role flags asked for on standard input, the banner line, and the small
// switches of the tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/me.h>
#include <portlayer/release.h>

#include "base/tests/child_process.h"
#include "catalog/tests/fake_session.h"
#include "fe_catalog.h"
#include "fe_utilities.h"

namespace {

TEST(SessionUtilities, WordsArePickedByTheirPrefix)
{
    // "edit" matches the first word exactly but is also a prefix of "editor", so it counts as
    // ambiguous. The results are -2 for several matches, -3 for none, and otherwise the index.
    const char *words[] = {"edit", "editor"};
    const struct {
        const char *text;
        int32_t index;
    } searches[] = {{"ed", -2}, {"edito", 1}, {"edit", -2}, {"editor", 1}, {"x", -3}, {"", -2}};
    for (const auto &c : searches)
        EXPECT_EQ(FEpresearch(2, words, c.text), c.index) << c.text;
    // With one word in the list the empty text can match just that word, so its index comes back
    // and not the -2 of the longer list.
    EXPECT_EQ(FEpresearch(1, words, ""), 0);

    const struct {
        const char *a;
        const char *b;
        int32_t n;
        // A count of 0 or less doesn't mean "compare nothing": "abc" against "abd" still differs,
        // while "ab" against "abd" gives 0 because the comparison ends with the first text. Bytes
        // compare as unsigned: 0xe9 - 'e' is 233 - 101 = 132, where signed characters would give a
        // negative number.
        int32_t difference;
    } prefixes[] = {
        {"abc", "abd", 2, 0}, {"abc", "abd", 3, -1}, {"abc", "abd", 0, -1}, {"ab", "abd", 0, 0},
        {"abd", "abc", -5, 1}, {"\xe9", "e", 1, 0xe9 - 'e'},
    };
    for (const auto &c : prefixes)
        EXPECT_EQ(FEprefix(c.a, c.b, c.n), c.difference) << c.a << " " << c.b << " " << c.n;
}

TEST(SessionUtilities, ADatabaseTextSplitsIntoNodeAndDatabase)
{
    // The node is split off at "::" when that is the first colon. In "a:b::c" a single colon comes
    // first, so the whole text is the database. What follows a slash is dropped.
    const struct {
        const char *text;
        const char *node;
        const char *database;
    } cases[] = {
        {"n1::db/cls", "n1", "db"}, {"n1::db", "n1", "db"}, {"db/cls", "", "db"},
        {"a:b", "", "a:b"},         {"a:b::c", "", "a:b::c"}, {"", "", ""},
    };
    for (const auto &c : cases) {
        // Both buffers start as "x" so that an empty answer shows a terminator was written, not
        // that the buffer was left alone.
        char node[32] = "x", database[32] = "x";
        FEnetname(c.text, node, database);
        EXPECT_STREQ(node, c.node) << c.text;
        EXPECT_STREQ(database, c.database) << c.text;
    }
}

TEST(SessionUtilities, FrontEndNamesAreShortAndBeginWithANameCharacter)
{
    // 0 means accepted. The limit lies between 32 and 33 characters, and the empty name passes.
    const struct {
        std::string name;
        int32_t invalid;
    } cases[] = {
        {"", 0}, {"a", 0}, {"_a9", 0}, {std::string(32, 'a'), 0}, {std::string(33, 'a'), 1},
        {"9a", 1}, {"a b", 1}, {"a-b", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FEchkname(c.name.c_str()), c.invalid) << c.name;
}

TEST(SessionUtilities, TheEnvironmentCheckAsksForAWritableTemporaryDirectory)
{
    // The process id in the name keeps test programs running side by side out of each other's
    // directory.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("chkenv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const char *saved = std::getenv("TMPDIR");
    // The value is copied because the setenv calls below may overwrite or release the text getenv
    // points to.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", scratch.c_str(), 1);
    EXPECT_EQ(FEchkenv(1), 0);
    EXPECT_EQ(FEchkenv(0), 0);
    ::setenv("TMPDIR", (scratch / "missing").c_str(), 1);
    EXPECT_EQ(FEchkenv(1), 1);
    EXPECT_EQ(FEchkenv(2), 0) << "only the first bit asks";
    ::chmod(scratch.c_str(), 0500);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    // Root may write to a directory whatever its mode, so mode 0500 proves nothing when the test
    // runs as root.
    if (::geteuid() != 0) {
        EXPECT_EQ(FEchkenv(1), 1);
    }
    ::chmod(scratch.c_str(), 0700);
    std::filesystem::remove_all(scratch);
    if (saved != nullptr)
        ::setenv("TMPDIR", keep.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(SessionUtilities, BareFlagsAskOnceForTheirPasswords)
{
    const struct {
        const char *(*routine)(const char *);
        const char *flag;
        const char *input;
        const char *result;   // "null" for none
        bool the_flag;        // the flag itself is given back
    } cases[] = {
        {ZRUIpassword, "-P", "pw\n", "-Ppw", false},
        {ZRUIpassword, "-P", "\n", "-P", true},
        {ZRUIpassword, "-Px", "pw\n", "null", false},
        {ZRUIpassword, nullptr, "pw\n", "null", false},
        {ZRUIroleID, "-Rmgr", "s\n", "-Rmgr/s", false},
        {ZRUIroleID, "-Rmgr", "\n", "-Rmgr", true},
        {ZRUIroleID, "-Ra/b", "s\n", "null", false},
        {ZRUIroleID, "-P", "s\n", "null", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.flag != nullptr ? c.flag : "null") + " " + c.input);
        // The routines read standard input, so each case runs in a child that is given its own
        // input, and the answer comes back through the child's output.
        const ChildOutcome outcome = run_in_child(
            [&c] {
                const char *result = c.routine(c.flag);
                // Comparing pointers tells the caller's own flag from a new text with equal
                // contents. The null test comes first because a null flag answered with null would
                // otherwise count as "the flag".
                std::printf("[%s]%s", result != nullptr ? result : "null", result != nullptr && result == c.flag ? " the flag" : "");
            },
            c.input);
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.out, std::string("[") + c.result + "]" + (c.the_flag ? " the flag" : ""));
    }
    // The answer fits with the flag in 66 characters.
    const std::string long_role = "-R" + std::string(60, 'r');
    // The role flag takes 2 + 60 = 62 characters and the slash makes 63, which leaves room for
    // three of the twenty typed characters.
    const ChildOutcome outcome = run_in_child(
        [&long_role] { std::printf("%s", ZRUIroleID(long_role.c_str())); }, std::string(20, 'p') + "\n");
    EXPECT_EQ(outcome.out, long_role + "/ppp");
}

TEST(SessionUtilities, TheBannerNamesTheYearsOfTheRelease)
{
    const std::string year = std::strrchr(Reldate, '-') + 1;
    const std::string earlier = std::to_string(std::stoi(year) - 5);
    const struct {
        std::string first;
        // The smaller year is printed first whichever side it comes from, and equal years are
        // printed once.
        std::string years;
    } cases[] = {{year, year}, {earlier, earlier + ", " + year}, {"3000", year + ", 3000"}};
    for (const auto &c : cases) {
        const ChildOutcome outcome = run_in_child([&c] { FEbanner("T", c.first.c_str()); });
        EXPECT_EQ(outcome.out, "TAMRIS T -- Copyright (c) " + c.years + ", the TAMRIS authors\r\n");
    }
}

TEST(SessionUtilities, TheToolsSwitchesKeepWhatIsSet)
{
    EXPECT_STREQ(FEdbname(), "");
    FEsetdbname("n1::db");
    EXPECT_STREQ(FEdbname(), "n1::db");
    FEsetdbname(std::string(300, 'd').c_str());
    // A longer name is cut to 255 characters, not refused.
    EXPECT_EQ(std::strlen(FEdbname()), 255u);
    FEsetdbname(nullptr);
    EXPECT_STREQ(FEdbname(), "");

    EXPECT_EQ(FEecats(), 0);
    // The setter returns the value it replaces: 0 here, then 1 on the second call, which also puts
    // the switch back.
    EXPECT_EQ(FEsetecats(1), 0);
    EXPECT_EQ(FEecats(), 1);
    EXPECT_EQ(FEsetecats(0), 1);

    UI_FEDATA *data = ZRUIfedata();
    EXPECT_EQ(data, ZRUIfedata());
    EXPECT_EQ(data->fd_test_mode, 0);
    EXPECT_EQ(data->fd_prompt, &ZRUGprompt);
    FEvminit();
    FEgetvm();
    FEwrstat();
    FEendvm();
}

class HandOverFlag : public FakeSession {};

TEST_F(HandOverFlag, IsAFreshCopyOfTheFlag)
{
    fake_embedrt::open_session();
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    char *copy = FEdbpipes();
    const char *flag = ZRxflag();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, flag);
    // The copy must have its own address, because the caller releases it with MEfree below.
    EXPECT_NE(copy, flag);
    // Two empty texts would also compare equal, so this makes sure there was a flag to copy.
    EXPECT_NE(std::string(copy), "");
    MEfree(copy);
}

}  // namespace
