// The test files of a forms run: the separator test's input read as keys,
// the terminal's output copied when asked for, the test output opened with
// its first byte; the plain test files; and their failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fe_screen.h"
#include "key_fixture.h"

namespace {

using key_test::contents;
using key_test::named;
namespace fs = std::filesystem;

// Drives FTtestsep and FTtest on real files and undoes the process-wide state they leave behind,
// the TE test files and the ZRFTcommfile stream, so that one test's input cannot feed the next.
class TestFiles : public key_test::KeyFileTest {
protected:
    void TearDown() override
    {
        TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE);
        if (ZRFTcommfile != nullptr)
            std::fclose(ZRFTcommfile);
        // Cleared because the pointer outlives the test: a stale one would be closed again by the
        // next TearDown.
        ZRFTcommfile = nullptr;
        KeyFileTest::TearDown();
    }

    static void write(const fs::path &path, const std::string &text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the code under test opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(TestFiles, TheSeparatorTestReadsItsInputAndWritesItsOutputs)
{
    open("zr-keys");
    // The hex escape stops at O, no hex digit: the bytes are x, ESC, O, P, and the last three are
    // read as the one key PF1.
    write("in_t.sep", "x\x1bOP");
    FILE *stream = nullptr;
    ASSERT_EQ(FTtestsep("t,B", &stream), 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream, ZRFTcommfile);
    // Read while the stream is still open, so the byte must already have been flushed.
    EXPECT_EQ(contents("out_t.sep"), "\x1e");
    EXPECT_EQ(keys(FTgetch), named({"'x'", "PF1", "end"}));
    TEwrite("shown", 5);
    TEflush();
    EXPECT_EQ(contents("b_t.sep"), "shown");
    EXPECT_EQ(fs::status("out_t.sep").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status("b_t.sep").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TestFiles, WithoutTheOutputWordThereIsNoCopy)
{
    open("zr-keys");
    write("in_u.sep", "y");
    FILE *stream = nullptr;
    for (const char *name : {"u", "u,x"}) {
        ASSERT_EQ(FTtestsep(name, &stream), 0) << name;
        EXPECT_FALSE(fs::exists("b_u.sep")) << name;
        // Each pass opens another stream into ZRFTcommfile; closing and clearing it here leaves
        // TearDown nothing to close twice.
        std::fclose(stream);
        ZRFTcommfile = nullptr;
    }
    EXPECT_EQ(keys(FTgetch), named({"'y'", "end"}));
}

TEST_F(TestFiles, FailuresAreOnes)
{
    open("zr-keys");
    FILE *stream = nullptr;
    EXPECT_EQ(FTtestsep("missing", &stream), 1);   // no in_missing.sep
    EXPECT_EQ(FTtestsep("", &stream), 1);
    EXPECT_EQ(FTtestsep(",B", &stream), 1);
    write("in_v.sep", "z");
    // The input exists, so only the output can fail: opening through this dangling link would
    // create "elsewhere".
    fs::create_symlink("elsewhere", "out_v.sep");
    EXPECT_EQ(FTtestsep("v", &stream), 1);
    EXPECT_FALSE(fs::exists("elsewhere"));
    EXPECT_EQ(stream, nullptr);
    // Nothing is left half set up: the keys come from the terminal again.
    type("k");
    EXPECT_EQ(keys(FTgetch), named({"'k'", "end"}));

    EXPECT_EQ(FTtest("no such file", ""), 1);
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_FT003A"), std::string::npos) << errors_shown[0];
    write("keys", "ab");
    EXPECT_EQ(FTtest("keys", "copy"), 0);
    TEwrite("c", 1);
    TEflush();
    EXPECT_EQ(contents("copy"), "c");
    EXPECT_EQ(keys(FTgetch), named({"'a'", "'b'", "end"}));
}

}  // namespace
