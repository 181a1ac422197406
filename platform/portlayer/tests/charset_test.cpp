// Character sets loaded over the character tables from description files in
// a private installation root; every test puts the tables and the root back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <portlayer/charset.h>
#include <portlayer/cm.h>

namespace {

namespace fs = std::filesystem;

// Each test runs against an installation root of its own: SetUp copies the two global character
// tables, makes a temporary directory and points ZR_INSTALLATION at it. A test then writes
// description files there, loads them with CMset_attr and looks at the tables or the reported
// error. The saved copies serve twice, for TearDown to restore the tables and for tables_unchanged
// to compare against. Tables and environment belong to the whole process, so these tests cannot
// run in parallel threads.
class CharacterSet : public testing::Test {
protected:
    void SetUp() override
    {
        std::copy(std::begin(CM_AttrTab), std::end(CM_AttrTab), saved_attributes_.begin());
        std::copy(std::begin(CM_CaseTab), std::end(CM_CaseTab), saved_case_.begin());
        const char *root = std::getenv("ZR_INSTALLATION");
        saved_root_ = root != nullptr ? root : "";
        // The process id keeps test processes running at the same time apart; tests within one
        // process reuse the path, which TearDown empties in between.
        root_ = fs::temp_directory_path() / ("charset-test-" + std::to_string(getpid()));
        fs::create_directories(root_ / CM_CHARSET_DIRECTORY);
        setenv("ZR_INSTALLATION", root_.c_str(), 1);
    }

    void TearDown() override
    {
        std::copy(saved_attributes_.begin(), saved_attributes_.end(), CM_AttrTab);
        std::copy(saved_case_.begin(), saved_case_.end(), CM_CaseTab);
        setenv("ZR_INSTALLATION", saved_root_.c_str(), 1);
        fs::remove_all(root_);
    }

    // An existing file is overwritten, and the temporary stream closes at the end of its
    // statement, so the text is complete before CMset_attr reads it.
    fs::path write(const std::string &name, const std::string &text)
    {
        const fs::path path = root_ / CM_CHARSET_DIRECTORY / (name + CM_CHARSET_SUFFIX);
        std::ofstream(path) << text;
        return path;
    }

    bool tables_unchanged() const
    {
        return std::equal(saved_attributes_.begin(), saved_attributes_.end(), CM_AttrTab) &&
               std::equal(saved_case_.begin(), saved_case_.end(), CM_CaseTab);
    }

    std::array<uint16_t, 256> saved_attributes_{};
    std::array<unsigned char, 256> saved_case_{};
    std::string saved_root_;
    fs::path root_;
};

constexpr uint16_t kUpperLetter = CM_A_UPPER | CM_A_NMSTART;
constexpr uint16_t kLowerLetter = CM_A_LOWER | CM_A_NMSTART;

TEST_F(CharacterSet, ListedBytesChangeAndOthersStay)
{
    // The entries mix notations on purpose: 224 is 0xE0 and 192 is 0xC0, so the second line is the
    // lower-case partner of the first.
    write("latin",
          "# two letters of Latin-1\n"
          "\n"
          "0xC0 0x0201 0xE0\n"
          "   224 0x202 192   \n"
          "\t# indented comment\n");
    const uint16_t before_a = CM_AttrTab['A'];
    const uint16_t before_c1 = CM_AttrTab[0xC1];
    CL_ERR_DESC error{};
    ASSERT_EQ(CMset_attr("latin", &error), OK);
    EXPECT_EQ(CM_AttrTab[0xC0], kUpperLetter);
    EXPECT_EQ(CM_CaseTab[0xC0], 0xE0);
    EXPECT_EQ(CM_AttrTab[0xE0], kLowerLetter);
    EXPECT_EQ(CM_CaseTab[0xE0], 0xC0);
    EXPECT_EQ(CM_AttrTab['A'], before_a);
    EXPECT_EQ(CM_AttrTab[0xC1], before_c1);

    // 0xE0 must stay although its case entry is 0xC0: folding has to heed the attributes, not just
    // swap through the case table.
    char text[] = "\xC0x\xE0";
    CVlower(text);
    EXPECT_STREQ(text, "\xE0x\xE0");
}

TEST_F(CharacterSet, FaultyDescriptionChangesNothing)
{
    // The first case has a good line before the bad one (0x1C0 is 448, above a byte), so a loader
    // that stored lines as it read them would fail. In the last, 192 repeats 0xC0 in another
    // notation.
    const struct {
        const char *text;
        const char *fault;
    } cases[] = {
        {"0xC0 0x201 0xE0\n0x1C0 0x201 0xE0\n", "line 2"},
        {"0xC0 0x201\n", "three numbers expected"},
        {"0xC0 0x201 0xE0 7\n", "more than three numbers"},
        {"0xC0 upper 0xE0\n", "malformed"},
        {"0xC0 0x10000 0xE0\n", "out of range"},
        {"-1 0 0\n", "malformed"},
        {"0xC0 0x201 0xE0\n192 0x202 0xE0\n", "listed twice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path path = write("faulty", c.text);
        CL_ERR_DESC error{};
        EXPECT_EQ(CMset_attr("faulty", &error), CM_BAD_FILE);
        EXPECT_EQ(error.intern, CM_BAD_FILE);
        EXPECT_NE(std::string(error.moreinfo).find(c.fault), std::string::npos) << error.moreinfo;
        EXPECT_TRUE(tables_unchanged());
    }
}

TEST_F(CharacterSet, NamesThatCouldLeaveTheDirectoryAreRefused)
{
    write("ok", "0xC0 0x201 0xE0\n");
    const std::string too_long(CM_MAX_CHARSET_NAME + 1, 'a');
    for (const char *name : {"", "../ok", "charsets/ok", "ok.chr", " ok", too_long.c_str()}) {
        SCOPED_TRACE(name);
        CL_ERR_DESC error{};
        EXPECT_EQ(CMset_attr(name, &error), CM_BAD_NAME);
        EXPECT_EQ(error.intern, CM_BAD_NAME);
    }
    EXPECT_EQ(CMset_attr(nullptr, nullptr), CM_BAD_NAME);
    EXPECT_TRUE(tables_unchanged());
}

TEST_F(CharacterSet, MissingOrUnreadableFiles)
{
    CL_ERR_DESC error{};
    EXPECT_EQ(CMset_attr("absent", &error), CM_NO_CHARSET);
    EXPECT_EQ(error.errnum, ENOENT);
    EXPECT_NE(std::string(error.moreinfo).find("absent.chr"), std::string::npos);

    fs::create_directories(root_ / CM_CHARSET_DIRECTORY / "folder.chr");
    EXPECT_EQ(CMset_attr("folder", &error), CM_NO_CHARSET);

    // The text is one long comment line, so only its size, one byte over the limit, can cause the
    // refusal.
    write("huge", std::string(CM_MAX_CHARSET_FILE + 1, '#'));
    EXPECT_EQ(CMset_attr("huge", &error), CM_BAD_FILE);
    EXPECT_TRUE(tables_unchanged());
}

}  // namespace
