// Standard streams, terminal input, the end of the process and the GUI-style
// query: output on a stream or the null stream, flushing every stream,
// reopening closed standard streams, keys from standard input and the exit
// status PCexit gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <portlayer/pc.h>
#include <portlayer/si.h>
#include <portlayer/te.h>
#include <portlayer/wayfarer.h>

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE *)>;

// The file has no name and disappears once closed. If tmpfile fails, the File holds null and its
// deleter is not run, so tests check it before use.
File temporary_file() { return File(std::tmpfile(), std::fclose); }

// Everything written to the file's descriptor so far, whatever its stream holds.
std::string written(FILE *file)
{
    std::string text;
    char chunk[256];
    // Reading through the descriptor bypasses the stream, so text still in its buffer does not
    // show. pread takes its own offset and leaves the file position alone, so later writes of the
    // stream still land at the end.
    for (off_t at = 0;;) {
        const ssize_t count = pread(fileno(file), chunk, sizeof chunk, at);
        if (count <= 0)
            return text;
        text.append(chunk, static_cast<size_t>(count));
        at += count;
    }
}

TEST(Streams, PrintsOnAStreamAndDiscardsOnTheNullStream)
{
    File file = temporary_file();
    ASSERT_TRUE(file);
    SIfprintf(file.get(), "%s=%d%%", "rows", 3);
    SIfprintf(SI_NULL_STREAM, "%s", "discarded");
    SIflush(file.get());
    EXPECT_EQ(written(file.get()), "rows=3%");
}

TEST(Streams, PrintsOnStandardOutput)
{
    testing::internal::CaptureStdout();
    // The arguments differ in type and size, so a wrong step through them would spoil the
    // directives that follow: 0x4a gives 4a and 6.0 gives 6.00.
    SIprintf("%s %d %c %x %ld %.2f %s %s|", "one", 2, '3', 0x4a, 5L, 6.0, "seven", "eight");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "one 2 3 4a 5 6.00 seven eight|");
}

TEST(Streams, FlushOfTheNullStreamFlushesEveryStream)
{
    File first = temporary_file();
    File second = temporary_file();
    ASSERT_TRUE(first && second);
    // With a full buffer of 4096 bytes, three characters stay in memory until a flush, which the
    // check for an empty file below relies on. setvbuf has to come before any output on the
    // stream.
    for (FILE *file : {first.get(), second.get()})
        std::setvbuf(file, nullptr, _IOFBF, 4096);
    SIfprintf(first.get(), "one");
    SIfprintf(second.get(), "two");
    EXPECT_EQ(written(first.get()), "");
    SIflush(SI_NULL_STREAM);
    EXPECT_EQ(written(first.get()), "one");
    EXPECT_EQ(written(second.get()), "two");
}

TEST(StreamsDeathTest, SetUpReopensClosedStandardStreams)
{
    // The body runs in a child process, so the test program keeps its own standard streams. The
    // child reports on stderr because stdout is one of the streams it closes.
    EXPECT_EXIT(
        {
            close(STDIN_FILENO);
            close(STDOUT_FILENO);
            const bool set_up = SIeqinit() == OK;
            const bool open = fcntl(STDIN_FILENO, F_GETFD) != -1 &&
                              fcntl(STDOUT_FILENO, F_GETFD) != -1;
            std::fprintf(stderr, "set up %d open %d\n", set_up, open);
            std::_Exit(set_up && open && SIeqinit() == OK ? 0 : 1);
        },
        testing::ExitedWithCode(0), "set up 1 open 1");
}

TEST(TerminalInputDeathTest, ReadsKeysFromStandardInputUntilItEnds)
{
    // The write end is closed before reading, as the pipe would never report its end while the
    // child still held it open. The byte 0xff must come back as 255, a key, and not be taken for
    // the end of input.
    EXPECT_EXIT(
        {
            int pipe_ends[2];
            if (pipe(pipe_ends) != 0 || write(pipe_ends[1], "a\r\xff", 3) != 3)
                std::_Exit(2);
            close(pipe_ends[1]);
            dup2(pipe_ends[0], STDIN_FILENO);
            std::string keys;
            for (int32_t key; (key = TEget(0)) != TE_END_OF_INPUT;)
                keys += std::to_string(key) + " ";
            std::fprintf(stderr, "keys %s\n", keys.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "keys 97 13 255 \n");
}

TEST(ProcessEndDeathTest, FlushesTheStreamsAndExitsWithTheStatus)
{
    File file = temporary_file();
    ASSERT_TRUE(file);
    // The child inherits this open file, so what it flushes can be read here afterwards. The full
    // buffer keeps the text in the child's memory until PCexit, so only a flush at exit brings it
    // into the file.
    std::setvbuf(file.get(), nullptr, _IOFBF, 4096);
    // An exit status keeps the low eight bits, so -1 arrives as 255.
    EXPECT_EXIT(
        {
            SIfprintf(file.get(), "last words");
            PCexit(-1);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EXIT(PCexit(7), testing::ExitedWithCode(7), "");
    EXPECT_EQ(written(file.get()), "last words");
}

TEST(WayfarerStyle, IsTheTerminalStyleUnlessATestSwitchesItOn)
{
    EXPECT_EQ(GetWayfarerStyle(), 0);
    // Any 5 would do as well as 1: the getter gives 1 for it. The setting outlives the call, so it
    // is put back to 0 below.
    SetWayfarerStyleForTest(5);
    EXPECT_EQ(GetWayfarerStyle(), 1);
    SetWayfarerStyleForTest(0);
    EXPECT_EQ(GetWayfarerStyle(), 0);
}

}  // namespace
