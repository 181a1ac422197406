// The terminal services: the fake terminal of the tests (its size and
// speed, scripted keys, time-outs and end of input, output kept in order
// with its flushes, the screen images of refreshes, a failing open), the
// test input and output files, the test output routines, the terminal type
// the process started with, no terminal at all, and keys with a time-out
// and output on plain standard streams.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <portlayer/lo.h>
#include <portlayer/te.h>

namespace {

// Puts the fake terminal in place around each test and wraps the size-then-copy calls that read
// back what it recorded.
class FakeTerminal : public testing::Test {
protected:
    void SetUp() override { TEfakeForTest(30, 100, 7); }
    // The fake is state of the whole process. It is removed here because the tests outside this
    // fixture work on real streams.
    void TearDown() override { TEfakeForTest(-1, 0, 0); }

    static std::string output()
    {
        // The first call, with no buffer, only asks for the length; the second fills a string of
        // that size.
        std::string sent(static_cast<std::size_t>(TEoutputForTest(nullptr, 0)), '\0');
        TEoutputForTest(sent.data(), static_cast<int32_t>(sent.size()));
        return sent;
    }

    static std::vector<int32_t> flushes()
    {
        // A flush point is the number of output bytes sent by the time of that flush. The size is
        // asked for first, as in output().
        std::vector<int32_t> points(static_cast<std::size_t>(TEflushPointsForTest(nullptr, 0)));
        TEflushPointsForTest(points.data(), static_cast<int32_t>(points.size()));
        return points;
    }

    static void script(std::initializer_list<int32_t> events)
    {
        const std::vector<int32_t> list(events);
        TEscriptForTest(list.data(), static_cast<int32_t>(list.size()));
    }
};

TEST_F(FakeTerminal, OpensWithItsSizeAndSpeed)
{
    // A known mode is refused while the terminal is not open, so this check has to come before
    // TEopen.
    EXPECT_EQ(TErestore(TE_FORMS), TE_NOT_OPEN);
    TEENV_INFO info{};
    ASSERT_EQ(TEopen(&info), 0);
    EXPECT_EQ(info.delay_constant, 7);
    EXPECT_EQ(info.lines, 30);
    EXPECT_EQ(info.cols, 100);
    for (int32_t mode : {TE_NORMAL, TE_FORMS, TE_QW})
        EXPECT_EQ(TErestore(mode), 0) << mode;
    // 4 is none of the modes, and the answer differs from that for a terminal that is not open.
    EXPECT_EQ(TErestore(4), 1);
    EXPECT_EQ(TEclose(), 0);
    EXPECT_EQ(TEclose(), TE_NOT_OPEN);
    // The open now fails although the fake terminal is still in place.
    TEfailOpenForTest(1);
    EXPECT_EQ(TEopen(&info), TE_NOT_TERMINAL);
}

TEST_F(FakeTerminal, GivesTheScriptedKeysTimeOutsAndEnd)
{
    // The loop reads the first five events, and the end of input among them does not stop the
    // script, as 'b' still follows. TEinflush then drops 'c' and 'd' but keeps the time-out, which
    // the next TEget returns before 'e'.
    script({'a', TE_TIMEOUT, 0xff, TE_END_OF_INPUT, 'b', 'c', 'd', TE_TIMEOUT, 'e'});
    const std::vector<int32_t> expected = {'a', TE_TIMEOUT, 0xff, TE_END_OF_INPUT, 'b'};
    for (int32_t key : expected)
        EXPECT_EQ(TEget(1), key);
    TEinflush();   // what was typed before the next pause
    EXPECT_EQ(TEget(0), TE_TIMEOUT);
    EXPECT_EQ(TEget(0), 'e');
    EXPECT_EQ(TEget(0), TE_END_OF_INPUT);   // the script is used up
}

TEST_F(FakeTerminal, KeepsOutputInOrderWithItsFlushes)
{
    TEput('x');
    TEwrite("yz", 2);
    TEflush();
    TEwrite("123", 3);
    TEput('4');
    // A null text and a negative length add nothing, whatever the other argument says.
    TEwrite(nullptr, 5);
    TEwrite("ignored", -1);
    // "123" and '4' are still queued, so only the three flushed bytes show.
    EXPECT_EQ(output(), "xyz");
    // TEcmdwrite sends the queued bytes and then its own without a separate TEflush: 3 + 4 + 2
    // gives the second flush point, 9. The literal is split because F is a hexadecimal digit and
    // would otherwise join the escape.
    TEcmdwrite("\x02" "F", 2);
    EXPECT_EQ(output(), "xyz1234\x02" "F");
    EXPECT_EQ(flushes(), (std::vector<int32_t>{3, 9}));
}

TEST_F(FakeTerminal, RecordsTheScreenImageOfEachRefresh)
{
    // The size given here, 2 by 3, is that of the images recorded below, not the 30 by 100 of the
    // fake terminal. The marked strings sit at positions 0, 1, 8, 15, 16 and 23, so a shifted
    // argument would show.
    TEtermcap(2, 3, "ea", "bo", nullptr, "", "", "", "", "", "rv", "", "", "", "", "", "", "za",
              "ya", "", "", "", "", "", "", "yh");
    int32_t lines = 0;
    int32_t columns = 0;
    const char *strings[TE_ATTRIBUTE_STRINGS + TE_COLOUR_STRINGS] = {};
    ASSERT_EQ(TEtermcapForTest(&lines, &columns, strings), 1);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(columns, 3);
    EXPECT_STREQ(strings[0], "ea");
    EXPECT_STREQ(strings[2], "");   // a null string is kept empty
    EXPECT_STREQ(strings[8], "rv");
    EXPECT_STREQ(strings[15], "za");
    EXPECT_STREQ(strings[16], "ya");
    EXPECT_STREQ(strings[23], "yh");

    char row0[] = "abc";
    char row1[] = "def";
    char *text[] = {row0, row1};
    unsigned char attributes0[] = {0, 1, 8};
    unsigned char attributes1[] = {0x80, 0, 0};
    unsigned char *attributes[] = {attributes0, attributes1};
    // The second row is marked unchanged, yet its text and attributes are expected in the image
    // too; the marks are recorded beside them.
    int32_t changes[] = {1, TE_ROW_UNCHANGED};
    TEbrefresh();
    TEerefresh(1, 2, text, attributes, changes);
    // Changing the caller's row after the first refresh shows that the image is a copy: image 0
    // must keep "abc" while image 1 has "Xbc".
    row0[0] = 'X';
    TEerefresh(0, 0, text, attributes, changes);
    TE_IMAGE_FOR_TEST image{};
    ASSERT_EQ(TEimageForTest(0, &image), 1);
    EXPECT_EQ(image.row, 1);
    EXPECT_EQ(image.column, 2);
    EXPECT_EQ(image.lines, 2);
    EXPECT_EQ(image.columns, 3);
    // The rows lie one after another in the image, 2 times 3 characters, and are read by length
    // rather than up to a terminator.
    EXPECT_EQ(std::string(image.text, 6), "abcdef");
    EXPECT_EQ(std::vector<unsigned char>(image.attributes, image.attributes + 6),
              (std::vector<unsigned char>{0, 1, 8, 0x80, 0, 0}));
    EXPECT_EQ(image.changes[0], 1);
    EXPECT_EQ(image.changes[1], TE_ROW_UNCHANGED);
    ASSERT_EQ(TEimageForTest(1, &image), 1);
    EXPECT_EQ(std::string(image.text, 6), "Xbcdef");
    // Two refreshes were made, so index 2 has no image.
    EXPECT_EQ(TEimageForTest(2, &image), 0);
}

// A file of the test's own, removed at the end.
struct ScratchFile {
    // The process number and the running count keep names apart between test processes and between
    // files of one process. The file is created even when the contents are empty.
    explicit ScratchFile(const std::string &contents = {})
        : path(testing::TempDir() + "terminal_test_" + std::to_string(getpid()) + "_" +
               std::to_string(++count))
    {
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~ScratchFile() { std::filesystem::remove(path); }
    // Opens the file anew at each call, so it shows only what the writer has already flushed.
    std::string contents() const
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::string path;
    static inline int count = 0;
};

TEST_F(FakeTerminal, TestFilesStandForTheKeysAndCopyTheOutput)
{
    script({'t'});
    for (int32_t kind : {TE_TEST_PLAIN, TE_TEST_SEPARATOR}) {
        const ScratchFile keys("k\x1b\n");
        const ScratchFile copy;
        // Keys now come from the file and not from the script, whose 't' stays unread until the
        // test files are given up below. Each pass replaces the files of the pass before.
        ASSERT_EQ(TEtest(keys.path.c_str(), kind, copy.path.c_str(), TE_TEST_PLAIN), 0);
        EXPECT_EQ(TEget(0), 'k');
        EXPECT_EQ(TEget(0), 0x1b);
        EXPECT_EQ(TEget(0), '\n');
        EXPECT_EQ(TEget(0), TE_END_OF_INPUT);
        TEwrite("shown", 5);
        TEflush();
        EXPECT_EQ(copy.contents(), "shown");
    }
    const ScratchFile keys("z");
    // The refusals are, in turn, an unknown kind, a key file that does not exist and an empty name
    // for the copy.
    EXPECT_EQ(TEtest(keys.path.c_str(), 3, nullptr, TE_TEST_NONE), 1);
    EXPECT_EQ(TEtest("/nonexistent/keys", TE_TEST_PLAIN, nullptr, TE_TEST_NONE), 1);
    EXPECT_EQ(TEtest(keys.path.c_str(), TE_TEST_PLAIN, "", TE_TEST_PLAIN), 1);
    // The copy is a private file: never written through a symbolic link.
    const ScratchFile target("kept");
    const std::string link = target.path + ".link";
    std::filesystem::create_symlink(target.path, link);
    EXPECT_EQ(TEtest(keys.path.c_str(), TE_TEST_PLAIN, link.c_str(), TE_TEST_PLAIN), 1);
    std::filesystem::remove(link);
    EXPECT_EQ(target.contents(), "kept");
    // The source is still the key file of the last pass, already read to its end. Had a refused
    // call taken effect, 'z' would come here; had it dropped the test files, 't' would.
    EXPECT_EQ(TEget(0), TE_END_OF_INPUT);   // nothing changed by the refusals
    ASSERT_EQ(TEtest(nullptr, TE_TEST_NONE, nullptr, TE_TEST_NONE), 0);
    EXPECT_EQ(TEget(0), 't');   // the terminal's keys again
    // The output went to the terminal as well as to the copy, once for each pass of the loop.
    EXPECT_EQ(output(), "shownshown");
}

TEST(TestOutputFiles, TakeBytesInOrder)
{
    const ScratchFile file;
    LOCATION location{};
    ASSERT_EQ(LOfroms(LO_PATH_FILE, file.path.c_str(), &location), 0);
    FILE *stream = nullptr;
    ASSERT_EQ(TCopen(&location, "w", &stream), 0);
    for (char c : std::string("\x1e" "dump\n"))
        TCputc(c, stream);
    // The contents are read through a second stream, so the bytes must have left the buffer of
    // this one.
    TCflush(stream);
    EXPECT_EQ(file.contents(), "\x1e" "dump\n");
    std::fclose(stream);
    // A null stream is accepted by both calls and ignored.
    TCputc('x', nullptr);
    TCflush(nullptr);
    LOCATION nowhere{};
    // Building the location succeeds although the directory does not exist; only the open fails.
    ASSERT_EQ(LOfroms(LO_PATH_FILE, "/nonexistent/out", &nowhere), 0);
    EXPECT_NE(TCopen(&nowhere, "w", &stream), 0);
}

TEST(TerminalType, IsTheOneTheProcessStartedWith)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a new process sees the setting
    const char *given = std::getenv("TERM");
    // Copied because the setenv calls below may overwrite the text that getenv points to.
    const std::string kept = given != nullptr ? given : "";
    for (const char *term : {"vt100", ""}) {
        // An empty TERM counts as none, just like the unset one tested after the loop.
        const std::string expected = term[0] != '\0' ? term : "unknown";
        setenv("TERM", term, 1);
        // The child starts with the TERM set just above. Its own change to "changed" comes too
        // late and must not show in SystemTermType.
        EXPECT_EXIT(
            {
                setenv("TERM", "changed", 1);
                std::fprintf(stderr, "[%s]", SystemTermType);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "\\[" + expected + "\\]");
    }
    unsetenv("TERM");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "[%s]", SystemTermType);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "\\[unknown\\]");
    if (given != nullptr)
        setenv("TERM", kept.c_str(), 1);
}

// Both ways to a terminal are closed: setsid drops the controlling one, and standard input is the
// null device. TErestore(7) gives 1 and not TE_NOT_OPEN, so a wrong mode is reported even when
// nothing is open.
TEST(NoTerminal, NothingToOpenWithoutATerminal)
{
    // A process of a session of its own (no controlling terminal), reading
    // from /dev/null.
    EXPECT_EXIT(
        {
            setsid();
            const int null_device = open("/dev/null", O_RDONLY);
            dup2(null_device, STDIN_FILENO);
            TEENV_INFO info{};
            const bool refused = TEopen(&info) == TE_NOT_TERMINAL &&
                                 TErestore(TE_NORMAL) == TE_NOT_OPEN && TErestore(7) == 1 &&
                                 TEclose() == TE_NOT_OPEN;
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlainStreams, KeysWaitAtMostTheTimeOutAndOutputFollowsTheStream)
{
    // The child holds both ends of each pipe. With the write end open, an empty key pipe means a
    // time-out; once it is closed, the end of input. "printed " sits in the stdio buffer when
    // TEwrite is called and must still come out first. Closing both descriptors for the output
    // pipe's write end keeps the final read from waiting if nothing was written. Status 2 marks a
    // failed set-up.
    EXPECT_EXIT(
        {
            int keys[2];
            int shown[2];
            if (pipe(keys) != 0 || pipe(shown) != 0)
                std::_Exit(2);
            dup2(keys[0], STDIN_FILENO);
            dup2(shown[1], STDOUT_FILENO);
            const bool timed_out = TEget(1) == TE_TIMEOUT;
            if (write(keys[1], "ab", 2) != 2)
                std::_Exit(2);
            const bool keyed = TEget(1) == 'a' && TEget(0) == 'b';
            close(keys[1]);
            const bool ended = TEget(1) == TE_END_OF_INPUT;
            std::printf("printed ");
            TEwrite("queued", 6);
            TEflush();
            close(STDOUT_FILENO);
            close(shown[1]);
            char seen[32] = {};
            const ssize_t got = read(shown[0], seen, sizeof seen - 1);
            std::fprintf(stderr, "%d%d%d [%s]", timed_out, keyed, ended,
                         got > 0 ? seen : "");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "111 \\[printed queued\\]");
}

}  // namespace
