// Files the tools share: help-file paths (refused names and lengths
// reported), the files location of the session language, appending a file
// with its heading, long copies, integers as text and the query-language
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_start.h"
#include "base/tests/recorded_errors.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with a scratch directory named after the process id and with ZR_HELPDIR unset;
// both are undone afterwards. ZR_INSTALLATION must be set before the tests run, because root_ is
// assigned straight from getenv and a std::string cannot be built from a null pointer.
class SharedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::getenv("ZR_INSTALLATION");
        directory_ = fs::temp_directory_path() / ("shared-files-" + std::to_string(getpid()));
        fs::create_directories(directory_);
        unsetenv("ZR_HELPDIR");
    }
    void TearDown() override
    {
        unsetenv("ZR_HELPDIR");
        fs::remove_all(directory_);
    }

    // A file that cannot be opened reads as an empty string, so a missing target shows up as a
    // failed comparison.
    static std::string contents(const fs::path &path)
    {
        std::ifstream stream(path);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // Uses EXPECT_EQ because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    static LOCATION location_of(const fs::path &path)
    {
        LOCATION location;
        EXPECT_EQ(LOfroms(LO_PATH_FILE, path.c_str(), &location), OK);
        return location;
    }

    std::string root_;
    fs::path directory_;
    RecordedErrors recorded_;
};

TEST_F(SharedFiles, HelpPathsAreInTheHelpDirectoryOrTheLanguageFiles)
{
    char path[UG_HELP_PATH_SIZE];
    EXPECT_EQ(ZRUGhlpname("report.hlp", path), OK);
    EXPECT_EQ(std::string(path), root_ + "/files/english/report.hlp");
    setenv("ZR_HELPDIR", "/opt/help", 1);
    EXPECT_EQ(ZRUGhlpname("report.hlp", path), OK);
    EXPECT_STREQ(path, "/opt/help/report.hlp");
    EXPECT_TRUE(errors_shown.empty());

    // Names that would leave the directory, and paths beyond the caller's room.
    struct Case {
        std::string name;
        int32_t status;
    };
    // UG_HELP_PATH_SIZE counts the terminating null and "/opt/help/" takes 10 characters, so for a
    // size of N this name has N - 11 letters and the full path N - 1. One more letter must be
    // refused.
    const std::string longest(UG_HELP_PATH_SIZE - 1 - std::string("/opt/help/").size(), 'h');
    const Case cases[] = {
        {"../x", LO_BAD_TEXT}, {"a/b", LO_BAD_TEXT}, {".", LO_BAD_TEXT}, {"..", LO_BAD_TEXT},
        {"", LO_BAD_TEXT},     {longest + "h", LO_TOO_LONG},
    };
    for (const Case &c : cases) {
        errors_shown.clear();
        EXPECT_EQ(ZRUGhlpname(c.name.c_str(), path), c.status) << c.name;
        // The buffer still holds "/opt/help/report.hlp" when the loop begins, so the first refusal
        // has to empty it, not merely leave it alone.
        EXPECT_STREQ(path, "") << c.name;
        EXPECT_EQ(errors_shown.size(), 1u) << c.name;
    }
    EXPECT_EQ(ZRUGhlpname(longest.c_str(), path), OK);
    EXPECT_EQ(std::strlen(path), static_cast<std::size_t>(UG_HELP_PATH_SIZE - 1));
}

TEST_F(SharedFiles, FilesLocationOfAVariableOrTheLanguage)
{
    LOCATION location;
    char buffer[LO_MAX_PATH];
    unsetenv("SHARED_FILES_TEST_DIR");
    // The first argument is the name of an environment variable, not a path. While it is unset the
    // language's directory under the installation root is used; once set, its value is taken as it
    // stands.
    EXPECT_EQ(ZRUGbfl_buildFilesLoc("SHARED_FILES_TEST_DIR", &location, buffer), OK);
    EXPECT_EQ(std::string(buffer), root_ + "/files/english");
    EXPECT_STREQ(LOtos(&location), buffer);
    setenv("SHARED_FILES_TEST_DIR", "/srv/forms", 1);
    EXPECT_EQ(ZRUGbfl_buildFilesLoc("SHARED_FILES_TEST_DIR", &location, buffer), OK);
    EXPECT_STREQ(buffer, "/srv/forms");
    unsetenv("SHARED_FILES_TEST_DIR");
}

TEST_F(SharedFiles, AppendingWritesTheHeadingThenTheSource)
{
    const fs::path target = directory_ / "log";
    const fs::path source = directory_ / "part";
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // both files before the append reads them.
    std::ofstream(target) << "before\n";
    std::ofstream(source) << "body\n";
    LOCATION target_location = location_of(target);
    LOCATION source_location = location_of(source);
    EXPECT_EQ(ZRUGafAppendFile(&target_location, &source_location, "== heading ==\n"), OK);
    EXPECT_EQ(contents(target), "before\n== heading ==\nbody\n");
    // An empty heading adds nothing, not even a blank line.
    EXPECT_EQ(ZRUGafAppendFile(&target_location, &source_location, ""), OK);
    EXPECT_EQ(contents(target), "before\n== heading ==\nbody\nbody\n");

    LOCATION missing = location_of(directory_ / "missing");
    // A missing source still returns OK, and the target stays unchanged: the heading is not
    // written on its own.
    EXPECT_EQ(ZRUGafAppendFile(&target_location, &missing, "heading"), OK);
    EXPECT_EQ(contents(target), "before\n== heading ==\nbody\nbody\n");

    LOCATION unreachable = location_of(directory_ / "no-such-directory" / "log");
    EXPECT_EQ(ZRUGafAppendFile(&unreachable, &source_location, "heading"), SI_CANT_OPEN_FILE);
}

TEST(LongCopies, EveryByteIsCopied)
{
    std::vector<unsigned char> source(200000);
    // The quotient tells apart bytes that lie 65536 apart. Since 65536 * 7 is a multiple of 256,
    // bytes 0 and 65536 would both be 0 without it; with it the second is 1, so a copy that
    // wrapped round to the start is noticed.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7 + i / 65535);
    // The extra last byte is a guard: it must still be 0xEE after the copy, or the copy ran past
    // its length.
    std::vector<unsigned char> destination(source.size() + 1, 0xEE);
    ZRUGclCopyLong(source.data(), static_cast<int32_t>(source.size()), destination.data());
    EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin()));
    EXPECT_EQ(destination.back(), 0xEE);
}

TEST(IntegersAsText, BothWays)
{
    int32_t value = 0;
    EXPECT_EQ(ZRUGatoi(" -42", &value), OK);
    EXPECT_EQ(value, -42);
    EXPECT_NE(ZRUGatoi("4x", &value), OK);
    char text[16];
    // The smallest int32_t is written as a subtraction because 2147483648 does not fit an int. Its
    // text needs 12 bytes with the null.
    ZRUGitoa(-2147483647 - 1, text);
    EXPECT_STREQ(text, "-2147483648");
}

TEST(QueryLanguages, NamesAndCodes)
{
    struct Case {
        const char *text;
        int32_t language;
    };
    // Case is ignored but the whole text must match: a 20-character string that begins with SQL
    // gives 0.
    const Case cases[] = {
        {"sql", 2}, {"Dral", 1}, {"SQL", 2}, {"SQLSQLSQLSQLSQLSQLSQ", 0}, {"query", 0}, {"", 0}, {nullptr, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRUGstrDml(c.text), c.language) << (c.text != nullptr ? c.text : "null");
    EXPECT_STREQ(ZRUGdmlStr(1), "DRAL");
    EXPECT_STREQ(ZRUGdmlStr(2), "SQL");
    EXPECT_STREQ(ZRUGdmlStr(3), "none");
    EXPECT_STREQ(ZRUGdmlStr(0), "none");
}

}  // namespace
