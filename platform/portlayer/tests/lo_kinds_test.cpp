// What a location names: full paths against relative ones, and existing
// directories against files, links to directories and missing names.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <portlayer/lo.h>

namespace fs = std::filesystem;

namespace {

// Checks two questions put to a location: whether its text is a full path, and whether it names an
// existing directory. Both tests turn text into a LOCATION through one helper, which records a
// failed LOfroms with the text but still returns the location, so the other cases run. The first
// test needs only fixed texts, the second builds a small tree under the temporary directory.
LOCATION at(const std::string &text)
{
    LOCATION loc{};
    EXPECT_EQ(LOfroms(LO_PATH_FILE, text.c_str(), &loc), OK) << text;
    return loc;
}

TEST(LocationKinds, AFullPathStartsAtTheRoot)
{
    const struct {
        const char *text;
        int32_t full;
    } cases[] = {{"/usr/include/stdio.h", 1}, {"/", 1}, {"defs.sc", 0}, {"./defs.sc", 0}, {"../inc/defs", 0}};
    for (const auto &c : cases) {
        const LOCATION loc = at(c.text);
        EXPECT_EQ(LOisfull(&loc), c.full) << c.text;
    }
    EXPECT_EQ(LOisfull(nullptr), 0);
}

TEST(LocationKinds, OnlyAnExistingDirectoryIsADirectory)
{
    const fs::path base = fs::temp_directory_path() / ("lokinds-" + std::to_string(getpid()));
    fs::create_directories(base / "inc");
    std::ofstream(base / "file.h") << "x";
    // The link leads to an existing directory and expects 1, so the check has to follow links, as
    // stat does and lstat does not.
    fs::create_directory_symlink(base / "inc", base / "link");
    const struct {
        std::string name;
        int32_t directory;
    } cases[] = {{"inc", 1}, {"inc/", 1}, {"link", 1}, {"file.h", 0}, {"missing", 0}};
    for (const auto &c : cases) {
        const LOCATION loc = at((base / c.name).string());
        EXPECT_EQ(LOisdir(&loc), c.directory) << c.name;
    }
    EXPECT_EQ(LOisdir(nullptr), 0);
    fs::remove_all(base);
}

}  // namespace
