// The test harness: a test records the keys typed into a form and dumps
// its screens into files, both closed at its end; a test input
// specification may leave the output out; the open files go to a child
// tool as descriptors, and what the child records arrives in the parent's
// files.
#include <filesystem>
#include <string>

#include "fe_catalog.h"
#include "fe_forms.h"
#include "fe_keys.h"
#include "fe_tools.h"
#include "recorded_errors.h"
#include "runtime/tests/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

class TestHarness : public runtime_test::FormsRunning {
protected:
    void SetUp() override
    {
        FormsRunning::SetUp();
        fs::current_path(scratch_.path());
        ZRUIfedata()->fd_test_mode = 0;
        ASSERT_EQ(ZRforms(3), 1);
        zrugfrs_setting(nullptr, record_error);
        ASSERT_EQ(ZRaddform(two_and_one("main", 6, 30)), 1);
    }

    void TearDown() override
    {
        FEtstend();
        FormsRunning::TearDown();
        TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE);
        ZRUIfedata()->fd_test_mode = 0;
        multp = 0;
    }

    // One display pass over the keys; reading past them fails the test.
    void pass(const std::string &keys)
    {
        type(keys);
        EXPECT_FALSE(key_test::ends_input([] { ZRrunform(); })) << text();
    }

    key_test::ScratchDirectory scratch_;
};

TEST_F(TestHarness, KeysTypedIntoAFormAreRecordedAndScreensDumped)
{
    ASSERT_EQ(FEtstbegin("scr.dmp", "rec.key", nullptr), 0);
    EXPECT_EQ(FEtstmake(), 0);
    EXPECT_EQ(FEtstrun(), 1);
    ASSERT_EQ(ZRdispfrm("main", "update"), 1);
    pass("ab\x1bOP");
    FDdmpcur();
    EXPECT_EQ(FEtstend(), 0);
    EXPECT_EQ(fddmpfile, nullptr);
    EXPECT_EQ(fdrcvfile, nullptr);
    EXPECT_EQ(FEtstmake(), 1);
    EXPECT_EQ(key_test::contents("rec.key").substr(0, 2), "ab");
    EXPECT_NE(key_test::contents("scr.dmp").find("Name"), std::string::npos) << key_test::contents("scr.dmp");
    EXPECT_EQ(fs::status("scr.dmp").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TestHarness, ATestInputWithABareCommaHasNoOutput)
{
    { std::ofstream("in.key") << "x"; }
    ASSERT_EQ(FEtstbegin(nullptr, nullptr, "in.key,"), 0);
    EXPECT_EQ(FEtstrun(), 0);
    EXPECT_EQ(FEtstmake(), 1);
    ASSERT_NE(FEtstin, nullptr);
    EXPECT_STREQ(FEtstin, "in.key");
    EXPECT_EQ(FEtstout, nullptr);
    EXPECT_EQ(ZRUIfedata()->fd_test_mode, 1);
    // A dump file that cannot be made fails the start.
    EXPECT_EQ(FEtstbegin("no/such/dir/scr.dmp", nullptr, nullptr), 1);
}

TEST_F(TestHarness, AChildToolWritesIntoItsParentsFiles)
{
    ASSERT_EQ(FEtstbegin("scr.dmp", "rec.key", nullptr), 0);
    ZRUIfedata()->fd_test_mode = 1;
    TDrcvwrite('a');
    const std::string files = FEfile();
    const std::string expected =
        std::to_string(fileno(fdrcvfile)) + "," + std::to_string(fileno(fddmpfile)) + ",1";
    EXPECT_EQ(files, expected);
    ::setenv("ZRCHILD_LOG", (scratch_.path() / "unused").c_str(), 1);
    // The child's test files are asked first: three empty answers.
    type("\r\r\r");
    testing::internal::CaptureStdout();
    const char *values[] = {files.c_str()};
    EXPECT_EQ(FEspawn("harness_child", "files = %S", 1, values), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    ::unsetenv("ZRCHILD_LOG");
    EXPECT_NE(printed.find("multp=1 test mode=1"), std::string::npos) << printed;
    TDrcvwrite('b');
    EXPECT_EQ(FEtstend(), 0);
    // The recording holds the answers typed, then the child's keys.
    EXPECT_EQ(key_test::contents("rec.key").substr(0, 7), "a\r\r\rxyb");
    EXPECT_NE(key_test::contents("scr.dmp").find("child screen"), std::string::npos);
}

}  // namespace
