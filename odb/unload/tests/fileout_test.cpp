// The text unload file's output: creation, CR LF line ends, delimiters,
// write failures and rewriting at a marked position.
#include "unload_fixture.h"

#include "unload.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

class FileOutput : public UnloadTest {
protected:
    // The output stream and uld_mkClsFile live outside the fixture. They are reset before the base
    // class cleans up, so a test that stops halfway leaves no open output to the next one.
    void TearDown() override
    {
        uld::drop_output();
        uld_mkClsFile = 0;
        UnloadTest::TearDown();
    }

    // Closes the output first, since buffered text reaches the disk at that point; a test
    // therefore calls this after its last write.
    std::string written(const std::string &name)
    {
        EXPECT_EQ(uld_CloseFile(), 0);
        std::ifstream file(path(name), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(FileOutput, TheFileIsCreatedForTheOwnerOnly)
{
    // With an empty umask the mode seen below is the one asked for at creation. The umask belongs
    // to the whole process, so it is put back straight after the call.
    const mode_t before = umask(0);
    ASSERT_EQ(uld_OpenFile(path("out.unl").c_str()), 0);
    umask(before);
    EXPECT_EQ(uld_mkClsFile, 1);
    struct stat status;
    ASSERT_EQ(stat(path("out.unl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(written("out.unl"), "");
    EXPECT_EQ(uld_OpenFile(path("no/such/dir.unl").c_str()), ULD_NOT_CREATED);
}

TEST_F(FileOutput, LineFeedsBecomeCarriageReturnLineFeedAndDelimitersOneCharacter)
{
    ASSERT_EQ(uld_OpenFile(path("out.unl").c_str()), 0);
    EXPECT_EQ(uld_PutValue("a\nb\n"), 0);
    // Of each delimiter at most the first character is written: "" gives nothing, "\n" gives CR
    // LF, ",x" gives "," and the tab stays a tab.
    for (const char *delimiter : {"", "\n", ",x", "\t"}) EXPECT_EQ(uld_PutDelimiter(delimiter), 0);
    EXPECT_EQ(uld_PutValue(""), 0);
    EXPECT_EQ(written("out.unl"), "a\r\nb\r\n\r\n,\t");
}

TEST_F(FileOutput, AFullDeviceIsReportedUnderTheWritingRoutine)
{
    // On Linux, writes to /dev/full fail with "no space left", which gives a full disk without
    // filling one.
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    uld::use_stream(full);
    const std::string block(1 << 16, 'x');   // more than the stream buffers
    EXPECT_EQ(uld_PutValue(block.c_str()), ULD_DISK_FULL);
    const ODB_LOGENTRY *entry = record_of(ULD_DISK_FULL);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->le_routine, "uld_PutValue");
    // Without this, the last check could find the record of uld_PutValue instead of the one from
    // closing.
    odbseed_LogClear();
    EXPECT_EQ(uld_PutDelimiter(","), 0);   // buffered: the failure shows when the file is closed
    EXPECT_EQ(uld_CloseFile(), ULD_DISK_FULL);
    EXPECT_STREQ(record_of(ULD_DISK_FULL)->le_routine, "uld_CloseFile");
}

TEST_F(FileOutput, AMarkedCountIsRewrittenInPlace)
{
    ASSERT_EQ(uld_OpenFile(path("out.unl").c_str()), 0);
    ASSERT_EQ(uld_PutValue("count="), 0);
    ASSERT_EQ(uld_MarkFilePosition(), 0);
    ASSERT_EQ(uld_PutValue("         0\n"), 0);
    ASSERT_EQ(uld_PutValue("rows\n"), 0);
    // The mark stands after "count=", at offset 6. The new text has ten characters like the
    // placeholder, so it covers offsets 6 to 15 and leaves the CR LF behind it intact.
    ASSERT_EQ(uld_WriteFilePosition("        42"), 0);
    // This text must land after "rows", which shows that rewriting moves the position back to the
    // end of the file.
    ASSERT_EQ(uld_PutValue("end"), 0);
    EXPECT_EQ(written("out.unl"), "count=        42\r\nrows\r\nend");
}

TEST_F(FileOutput, RewritingWithoutAMarkFails)
{
    ASSERT_EQ(uld_OpenFile(path("out.unl").c_str()), 0);
    EXPECT_EQ(uld_WriteFilePosition("        42"), ULD_WRITE_FAILED);
    const ODB_LOGENTRY *entry = record_of(ULD_WRITE_FAILED);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->le_kinds[0], ODB_KIND_DETAIL);
    // rfind() with position 0 tests for a prefix: the detail text has to begin with "( ".
    EXPECT_EQ(std::string(entry->le_values[0]).rfind("( ", 0), 0u);
}

}  // namespace
