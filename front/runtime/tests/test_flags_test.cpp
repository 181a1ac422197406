// The forms test flags: the files ZR_FRSFLAGS names are opened as private
// files when the forms system starts and closed when it ends; a bad word
// is reported and the forms system still starts; a child of a test run
// ignores the setting.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_tools.h"
#include "runtime/runtime_state.h"
#include "runtime_fixture.h"

namespace {

namespace fs = std::filesystem;
using terminal_test::ScopedVariable;

// Each test runs in a directory of its own, where the flags' files land.
class TestFlags : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        before_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("zr-flags-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        ZRUIfedata()->fd_test_mode = 0;
        zrugfrs_setting(nullptr, nullptr);   // reports go to standard output
    }

    void TearDown() override
    {
        FormsRunning::TearDown();
        TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE);
        ZRUIfedata()->fd_test_mode = 0;
        multp = 0;
        fs::current_path(before_);
        fs::remove_all(dir_);
    }

    // Starts the forms system under the setting and gives what it printed.
    static std::string started_with(const char *flags)
    {
        ScopedVariable setting("ZR_FRSFLAGS", flags);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZRforms(3), 1);
        return testing::internal::GetCapturedStdout();
    }

    static fs::perms permissions(const char *name) { return fs::status(name).permissions(); }

    fs::path before_;
    fs::path dir_;
};

TEST_F(TestFlags, DumpAndRecoveryFilesOpenAsPrivateFilesAndCloseAtTheEnd)
{
    EXPECT_EQ(started_with("-dscr.dmp -irec.key"), "");
    EXPECT_EQ(permissions("scr.dmp"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(permissions("rec.key"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(fddmpfile, nullptr);
    EXPECT_EQ(fdrecover, 1);
    ZRendforms();
    EXPECT_EQ(fddmpfile, nullptr);
    EXPECT_EQ(fdrecover, 0);
    EXPECT_TRUE(fs::exists("rec.key"));   // the recovery file is kept
}

TEST_F(TestFlags, WordsWithoutValuesAndAChildOfATestRunOpenNothing)
{
    EXPECT_EQ(started_with("-d -i"), "");
    EXPECT_EQ(fddmpfile, nullptr);
    EXPECT_EQ(fdrecover, 0);
    ZRendforms();

    multp = 1;
    EXPECT_EQ(started_with("-dscr.dmp -irec.key"), "");
    EXPECT_FALSE(fs::exists("scr.dmp"));
    EXPECT_FALSE(fs::exists("rec.key"));
}

TEST_F(TestFlags, ABadWordIsShownAndStopsTheParsingButTheFormsSystemStarts)
{
    // A dump file in place of which stands a symbolic link is refused.
    std::ofstream("elsewhere") << "kept";
    fs::create_symlink("elsewhere", "scr.dmp");
    std::string shown = started_with("-dscr.dmp -irec.key");
    EXPECT_NE(shown.find("E_WP0001"), std::string::npos) << shown;
    EXPECT_NE(shown.find("scr.dmp"), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists("rec.key"));
    EXPECT_EQ(fddmpfile, nullptr);
    EXPECT_EQ(std::ifstream("elsewhere").rdbuf()->sgetc(), 'k');
    ZRendforms();

    shown = started_with("-irec.key -q x -dscr2.dmp");
    EXPECT_NE(shown.find("E_WP0003"), std::string::npos) << shown;
    EXPECT_NE(shown.find("'-q'"), std::string::npos) << shown;
    EXPECT_EQ(fdrecover, 1);   // the word before the bad one stays in effect
    EXPECT_FALSE(fs::exists("scr2.dmp"));
    EXPECT_TRUE(frs::forms_on());
}

TEST_F(TestFlags, ASeparatorTestOpensItsFilesAndMarksTestMode)
{
    std::ofstream("in_t1.sep") << "";
    EXPECT_EQ(started_with("-*t1"), "");
    EXPECT_NE(ZRFDcommfile, nullptr);
    EXPECT_EQ(ZRUIfedata()->fd_test_mode, 1);
    EXPECT_EQ(permissions("out_t1.sep"), fs::perms::owner_read | fs::perms::owner_write);
    ZRendforms();
    EXPECT_EQ(ZRFDcommfile, nullptr);
}

TEST_F(TestFlags, AKeystrokeTestRemembersItsFileNames)
{
    std::ofstream("keys.in") << "";
    EXPECT_EQ(FEtest("keys.in,"), 0);   // a bare comma: no output file
    EXPECT_EQ(ZRUIfedata()->fd_test_mode, 1);
    EXPECT_STREQ(FEtstin, "keys.in");
    EXPECT_EQ(FEtstout, nullptr);
    EXPECT_EQ(FEtest("keys.in,screens.out"), 0);
    EXPECT_STREQ(FEtstout, "screens.out");
    EXPECT_TRUE(fs::exists("screens.out"));
    TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE);

    ZRUIfedata()->fd_test_mode = 0;
    const std::string shown = started_with("-zmissing.in");
    EXPECT_NE(shown.find("E_WP0002"), std::string::npos) << shown;
    EXPECT_EQ(ZRUIfedata()->fd_test_mode, 0);
}

TEST_F(TestFlags, TheKeyMapFileNameIsACopy)
{
    EXPECT_STREQ(ZRsimapfile, "");
    std::string name = "keys.map";
    ZRmapfile(name.c_str());
    name[0] = 'x';
    EXPECT_STREQ(ZRsimapfile, "keys.map");
    ZRmapfile("other.map");
    EXPECT_STREQ(ZRsimapfile, "other.map");
}

}  // namespace
