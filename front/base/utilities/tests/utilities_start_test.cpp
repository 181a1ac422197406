// The start of the front-end utilities: which setting names the character
// set, loading it once per process, and the report when it cannot be
// loaded. Each case runs in a fresh process under a private installation
// root that holds a character set and reaches the build's message files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <portlayer/charset.h>
#include <portlayer/cm.h>

#include "fe_errors.h"
#include "fe_start.h"
#include "base/tests/fresh_process.h"
#include "base/tests/recorded_errors.h"

namespace {

namespace fs = std::filesystem;

// The variable through which the fresh processes find the test's root.
constexpr const char *kRootVariable = "UTILITIES_START_TEST_ROOT";

// A private root: files/charsets/latin.chr makes byte 0xC0 an upper-case
// letter whose other case is 0xE0; the message directories are links into
// the build's root. The test's process makes it; the fresh processes it
// starts (which run SetUp again but never TearDown) use the same one.
class UtilitiesStart : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char *made = std::getenv(kRootVariable)) {
            root_ = made;
            return;
        }
        const fs::path build_root = std::getenv("ZR_INSTALLATION");
        root_ = fs::temp_directory_path() / ("utilities-start-" + std::to_string(getpid()));
        fs::create_directories(root_ / CM_CHARSET_DIRECTORY);
        for (const char *language : {"english", "french"})
            fs::create_directory_symlink(build_root / "files" / language,
                                         root_ / "files" / language);
        std::ofstream(root_ / CM_CHARSET_DIRECTORY / "latin.chr") << "0xC0 0x0201 0xE0\n";
        setenv(kRootVariable, root_.c_str(), 1);
        setenv("ZR_INSTALLATION", root_.c_str(), 1);
        unsetenv("ZR_CHARSET");
        unsetenv("ZR_LANGUAGE");
        owner_ = true;
    }

    void TearDown() override
    {
        if (!owner_)
            return;
        unsetenv(kRootVariable);
        fs::remove_all(root_);
    }

    // The setting that names the character set under this root.
    std::string setting() const { return "ZR_CHARSET" + root_.string(); }

    fs::path root_;
    bool owner_ = false;
};

constexpr uint16_t kLatinCapital = CM_A_UPPER | CM_A_NMSTART;

TEST_F(UtilitiesStart, InstallationSuffixedSettingNamesTheCharacterSet)
{
    IN_FRESH_PROCESS([this] {
        setenv("ZR_CHARSET", "absent", 1);   // not read while ZR_INSTALLATION is set
        setenv(setting().c_str(), "latin", 1);
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(ZRUGinit(), 0);
        EXPECT_EQ(CM_AttrTab[0xC0], kLatinCapital);
        EXPECT_EQ(CM_CaseTab[0xC0], 0xE0);
        EXPECT_TRUE(errors_shown.empty());
    });
}

TEST_F(UtilitiesStart, PlainSettingIsNotReadWhileTheInstallationIsSet)
{
    IN_FRESH_PROCESS([] {
        setenv("ZR_CHARSET", "latin", 1);
        const uint16_t before = CM_AttrTab[0xC0];
        EXPECT_EQ(ZRUGcmInit(), 0);
        EXPECT_EQ(CM_AttrTab[0xC0], before);
    });
}

TEST_F(UtilitiesStart, UnsetOrEmptySettingLoadsNothing)
{
    IN_FRESH_PROCESS([this] {
        setenv(setting().c_str(), "", 1);
        const uint16_t before = CM_AttrTab[0xC0];
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(ZRUGcmInit(), 0);
        EXPECT_EQ(CM_AttrTab[0xC0], before);
        EXPECT_TRUE(errors_shown.empty());
    });
    IN_FRESH_PROCESS([] {
        unsetenv("ZR_INSTALLATION");
        unsetenv("ZR_CHARSET");
        EXPECT_EQ(ZRUGcmInit(), 0);
    });
}

TEST_F(UtilitiesStart, FailureIsReportedWithTheSystemText)
{
    IN_FRESH_PROCESS([this] {
        setenv(setting().c_str(), "absent", 1);
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(ZRUGinit(), CM_NO_CHARSET);
        ASSERT_EQ(errors_shown.size(), 1u);
        const std::string &text = errors_shown[0];
        EXPECT_NE(text.find("(E_UG0024)"), std::string::npos) << text;
        EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
        EXPECT_NE(text.find("absent.chr"), std::string::npos) << text;
    });
    IN_FRESH_PROCESS([this] {
        setenv(setting().c_str(), "../latin", 1);
        setenv("ZR_LANGUAGE", "french", 1);
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(ZRUGinit(), CM_BAD_NAME);
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_NE(errors_shown[0].find("jeu de caractères"), std::string::npos) << errors_shown[0];
        EXPECT_NE(errors_shown[0].find("../latin"), std::string::npos) << errors_shown[0];
    });
}

TEST_F(UtilitiesStart, OnlyTheFirstCallActs)
{
    IN_FRESH_PROCESS([this] {
        setenv(setting().c_str(), "absent", 1);
        zrugfrs_setting(nullptr, record_error);
        EXPECT_EQ(ZRUGcmInit(), CM_NO_CHARSET);
        setenv(setting().c_str(), "latin", 1);
        EXPECT_EQ(ZRUGcmInit(), 0);
        EXPECT_EQ(ZRUGinit(), 0);
        EXPECT_NE(CM_AttrTab[0xC0], kLatinCapital);
        EXPECT_EQ(errors_shown.size(), 1u);
    });
}

}  // namespace
