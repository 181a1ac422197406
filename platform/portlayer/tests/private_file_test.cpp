// The private-file opener: mode 0600, append or rewrite, and refusal of
// anything but a regular file of the process's user, left untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/sifile.h>

namespace {

class PrivateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/private_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

    std::string path(const char *name) const { return dir_ + "/" + name; }
    static std::string read(const std::string &file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string &file, const char *text, int32_t append)
    {
        FILE *stream = nullptr;
        ASSERT_EQ(SIopen_private(file.c_str(), append, &stream), OK);
        std::fputs(text, stream);
        SIclose(stream);
    }

    std::string dir_;
};

TEST_F(PrivateFile, NewFileIsPrivateAndRewriteOrAppendAsAsked)
{
    const std::string file = path("trace.log");
    write(file, "first\n", 0);
    struct stat facts {};
    ASSERT_EQ(stat(file.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    write(file, "second\n", 1);
    EXPECT_EQ(read(file), "first\nsecond\n");
    write(file, "third\n", 0);
    EXPECT_EQ(read(file), "third\n");
}

TEST_F(PrivateFile, LinksDirectoriesAndFifosAreRefusedAndLeftAlone)
{
    const std::string target = path("target");
    std::ofstream(target) << "keep\n";
    ASSERT_EQ(symlink(target.c_str(), path("link").c_str()), 0);
    ASSERT_EQ(mkdir(path("dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    for (const char *name : {"link", "dir", "fifo"}) {
        SCOPED_TRACE(name);
        for (int32_t append : {0, 1}) {
            FILE *stream = reinterpret_cast<FILE *>(1);
            EXPECT_EQ(SIopen_private(path(name).c_str(), append, &stream), SI_CANT_OPEN_FILE);
            EXPECT_EQ(stream, nullptr);
        }
    }
    EXPECT_EQ(read(target), "keep\n");
    FILE *stream = nullptr;
    EXPECT_EQ(SIopen_private("", 0, &stream), SI_CANT_OPEN_FILE);
}

// Root can open a file of any user; the opener still refuses one that is
// not the process's own, before rewriting anything.
TEST_F(PrivateFile, AFileOfAnotherUserIsRefusedAndLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const std::string file = path("theirs.log");
    std::ofstream(file) << "keep\n";
    ASSERT_EQ(::chown(file.c_str(), 12345, 12345), 0);
    for (int32_t append : {0, 1}) {
        FILE *stream = reinterpret_cast<FILE *>(1);
        EXPECT_EQ(SIopen_private(file.c_str(), append, &stream), SI_CANT_OPEN_FILE);
        EXPECT_EQ(stream, nullptr);
    }
    EXPECT_EQ(read(file), "keep\n");
}

}  // namespace
