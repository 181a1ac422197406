// The host and terminal names of the client identification, the record
// reader over text files and the open test of a standard stream: what the
// embedded run time's connect and its start-up statements stand on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <portlayer/gc.h>
#include <portlayer/si.h>
#include <portlayer/si.h>
#include <portlayer/te.h>

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

// Puts the text in an unnamed temporary file and rewinds it, so the next read starts at the first
// byte. The returned pointer owns the stream: closing it at the end of a test also removes the
// file.
File file_holding(const std::string &text)
{
    File file(std::tmpfile(), std::fclose);
    std::fputs(text.c_str(), file.get());
    std::rewind(file.get());
    return file;
}

TEST(HostName, IsTheSystemsNameCutToTheBuffer)
{
    // gethostname need not terminate a name it cuts, so it is told one byte less than the zeroed
    // array holds and the last byte stays a terminator.
    char system_name[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(::gethostname(system_name, sizeof system_name - 1), 0);
    char name[HOST_NAME_MAX + 1] = "junk";
    GChostname(name, sizeof name);
    EXPECT_STREQ(name, system_name);

    // Four bytes hold three characters and the terminator; a host called "server" gives "ser". A
    // name shorter than three compares whole, as substr stops at its end.
    char small[4] = "xyz";
    GChostname(small, sizeof small);
    EXPECT_EQ(std::string(small), std::string(system_name).substr(0, 3));
    // One byte has room for the terminator alone.
    GChostname(small, 1);
    EXPECT_STREQ(small, "");
    GChostname(nullptr, 10);   // nothing happens
}

TEST(TerminalName, IsEmptyWithoutATerminalAndTheDeviceOfOne)
{
    // Standard input, output and error on a file and a pipe: no terminal.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The descriptors are replaced in a child process, so the test runner keeps its own. The child
    // reports through its exit code: 1 is a wrong name, while 2 and 3 below mean that the
    // pseudo-terminal could not be set up.
    EXPECT_EXIT(
        {
            const int file = ::open("/dev/null", O_RDWR);
            for (int descriptor = 0; descriptor <= 2; ++descriptor)
                ::dup2(file, descriptor);
            char name[64] = "junk";
            TEname(name, sizeof name);
            std::_Exit(name[0] == '\0' ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Standard input on the far side of a pseudo-terminal: its device name,
    // cut to the buffer.
    EXPECT_EXIT(
        {
            const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
                std::_Exit(2);
            const std::string device = ::ptsname(master);
            const int terminal = ::open(device.c_str(), O_RDWR | O_NOCTTY);
            if (terminal < 0 || ::dup2(terminal, 0) != 0)
                std::_Exit(3);
            char name[64] = {};
            TEname(name, sizeof name);
            char cut[6] = {};
            TEname(cut, sizeof cut);
            std::_Exit(device == name && device.substr(0, 5) == cut ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(RecordReader, GivesLineByLineWithTheirNewlinesAndEndsWithEndfile)
{
    File file = file_holding("set autocommit on;\n\nlast line without newline");
    char line[64];
    std::vector<std::string> lines;
    int32_t status = 0;
    // The unterminated last line still returns 0; the end is reported by the call after it, which
    // also empties the buffer.
    while ((status = SIgetrec(line, sizeof line, file.get())) == 0)
        lines.emplace_back(line);
    EXPECT_EQ(status, SI_ENDFILE);
    EXPECT_STREQ(line, "");
    const std::vector<std::string> expected = {"set autocommit on;\n", "\n",
                                               "last line without newline"};
    EXPECT_EQ(lines, expected);
    // Reading again at the end gives the same status.
    EXPECT_EQ(SIgetrec(line, sizeof line, file.get()), SI_ENDFILE);
}

TEST(RecordReader, ALineLongerThanTheBufferComesInPieces)
{
    File file = file_holding("abcdefghij\nk\n");
    // Five bytes take four characters a call, so the eleven of the first line come as 4, 4 and 3.
    // Only the piece that ends in a newline completes a line.
    char piece[5];
    std::vector<std::string> pieces;
    while (SIgetrec(piece, sizeof piece, file.get()) == 0)
        pieces.emplace_back(piece);
    const std::vector<std::string> expected = {"abcd", "efgh", "ij\n", "k\n"};
    EXPECT_EQ(pieces, expected);
}

TEST(RecordReader, RefusesWhatItCannotReadInto)
{
    File file = file_holding("text\n");
    // With room for the terminator alone no character could be delivered, and a status of 0 would
    // keep a read loop going forever.
    char one[1] = {'x'};
    EXPECT_EQ(SIgetrec(one, 1, file.get()), SI_ENDFILE);
    EXPECT_EQ(one[0], '\0');
    char line[8] = "junk";
    EXPECT_EQ(SIgetrec(line, sizeof line, nullptr), SI_ENDFILE);
    EXPECT_STREQ(line, "");
    // None of the refused calls may consume input, which the last read checks.
    EXPECT_EQ(SIgetrec(nullptr, 8, file.get()), SI_ENDFILE);
    // The line is still there for a reader with room.
    EXPECT_EQ(SIgetrec(line, sizeof line, file.get()), 0);
    EXPECT_STREQ(line, "text\n");
}

TEST(OpenStream, TellsAnOpenDescriptorFromAClosedOne)
{
    EXPECT_EQ(SIisopen(stdout), 1);
    EXPECT_EQ(SIisopen(nullptr), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The FILE object outlives its descriptor here, so a non-null stream alone does not prove it
    // open.
    EXPECT_EXIT(
        {
            ::close(STDOUT_FILENO);
            const int open_now = SIisopen(stdout);
            std::_Exit(open_now == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
