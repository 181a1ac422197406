// The private-file opener: mode 0600, append or rewrite, and refusal of
// anything but a regular file of the process's user, left untouched; and
// private temporary files, written by records and purged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <portlayer/lo.h>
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

// A temporary file lands in $TMPDIR as prefix, six characters, "." and
// suffix, private to the user, never the same name twice; records are
// written as they stand and the file is purged again.
TEST_F(PrivateFile, TemporaryFilesArePrivateAndUniqueInTheTemporaryDirectory)
{
    const char *saved = std::getenv("TMPDIR");
    const std::string kept = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    LOCATION first{};
    LOCATION second{};
    FILE *stream = nullptr;
    FILE *other = nullptr;
    ASSERT_EQ(NMt_open("w", "frs", "edt", &first, &stream), OK);
    ASSERT_EQ(NMt_open("w", "frs", "edt", &second, &other), OK);
    EXPECT_EQ(NMt_open("r", "frs", "edt", &second, &other), SI_CANT_OPEN_FILE);
    const std::string name = first.lo_string;
    EXPECT_NE(name, second.lo_string);
    ASSERT_EQ(name.size(), dir_.size() + 1 + 3 + 6 + 4);
    EXPECT_EQ(name.substr(0, dir_.size() + 4), dir_ + "/frs");
    EXPECT_EQ(name.substr(name.size() - 4), ".edt");
    struct stat facts {};
    ASSERT_EQ(stat(name.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_EQ(SIputrec("one line\n", stream), OK);
    EXPECT_EQ(SIputrec("two", stream), OK);
    EXPECT_EQ(SIputrec("x", nullptr), SI_CANT_WRITE);
    SIclose(stream);
    SIclose(other);
    EXPECT_EQ(read(name), "one line\ntwo");
    EXPECT_EQ(LOpurge(&first), OK);
    EXPECT_EQ(LOpurge(&second), OK);
    EXPECT_EQ(LOpurge(&first), LO_CANT);
    EXPECT_EQ(::access(name.c_str(), F_OK), -1);
    if (saved != nullptr)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
