// The message lookup of the reporting layer: a found text with its
// SQLSTATE, missing messages named by a stand-in text, missing message files
// named by the message layer's account of what it looked for, the cut to the
// caller's size, and the fixed lines and internal-failure exception of
// every status that leaves the message files unusable.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <portlayer/er.h>
#include <portlayer/ex.h>

#include "base/tests/child_process.h"
#include "fe_errors.h"

namespace {

namespace fs = std::filesystem;

// What one call of ZRUGsber left behind: its return value, the text up to the terminator, and the
// five characters of the SQLSTATE.
struct Lookup {
    int32_t result;
    std::string text;
    std::string sqlstate;
};

// The argument is always passed, but nargs tells the lookup how many there are, so messages
// without arguments use the default null. The size must not exceed the 1000 bytes of the buffer.
Lookup look_up(int32_t msgid, int32_t size, int32_t nargs, const void *argument = nullptr)
{
    std::array<char, 1000> buffer;
    // The filler makes an untouched buffer recognizable, since no expected text contains it.
    buffer.fill('#');
    std::array<char, 6> sqlstate{};
    sqlstate.fill('?');
    sqlstate[5] = '\0';
    const int32_t result =
        ZRUGsber(sqlstate.data(), buffer.data(), size, msgid, 0, nargs, argument);
    return {result, buffer.data(), sqlstate.data()};
}

TEST(MessageLookup, GivesTheTextAndItsSqlstate)
{
    const Lookup found = look_up(E_UG0009_NO_MEMORY, 200, 1, "fetag");
    EXPECT_EQ(found.result, 0);
    EXPECT_EQ(found.text, "E_UG0009 Out of memory in routine 'fetag'.");
    EXPECT_EQ(found.sqlstate, "50000");

    // ZRUGber is the same lookup without the SQLSTATE and must give the same text.
    std::array<char, 200> buffer;
    EXPECT_EQ(ZRUGber(buffer.data(), 200, E_UG0009_NO_MEMORY, 0, 1, "fetag"), 0);
    EXPECT_EQ(std::string(buffer.data()), found.text);
}

TEST(MessageLookup, NamesAMissingMessageWithSqlstate5000K)
{
    const struct {
        const char *what;
        int32_t msgid;
        const char *expected;
    } cases[] = {
        {"not in its file", 0x8900FF, "E_UG0002 Message 0x8900ff is not in the message file of its facility."},
        {"no file for its facility", 0x7F0001,
         "E_UG0003 There is no message file for the facility of message 0x7f0001."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Lookup missing = look_up(c.msgid, 200, 0);
        EXPECT_EQ(missing.result, 0);
        EXPECT_EQ(missing.text, c.expected);
        EXPECT_EQ(missing.sqlstate, "5000K");
    }
}

TEST(MessageLookup, CutsTheTextToTheSize)
{
    // The size includes the terminator. The full text has 42 characters, so 43 holds all of it, 42
    // loses the final period, 2 leaves "E" and 1 leaves an empty string.
    for (const int32_t size : {1, 2, 10, 42, 43}) {
        SCOPED_TRACE(size);
        const Lookup cut = look_up(E_UG0009_NO_MEMORY, size, 1, "fetag");
        EXPECT_EQ(cut.result, 0);
        EXPECT_EQ(cut.text, std::string("E_UG0009 Out of memory in routine 'fetag'.")
                                .substr(0, static_cast<std::size_t>(size - 1)));
    }
}

// The exception the reporting layer raised, as "number text".
std::string caught;

int32_t catch_internal_failure(EX_ARGS *args)
{
    // Only the expected exception with exactly one argument is taken, because that argument is
    // read as a text below. Everything else goes on to the next handler.
    if (args->exarg_num != EXFEBUG || args->exarg_count != 1)
        return EX_RESIGNAL;
    // The text is copied here, while the code that raised the exception has not been unwound yet.
    caught = std::to_string(args->exarg_num) + " " +
             reinterpret_cast<const char *>(args->exarg_array[0]);
    return EX_DECLARE;
}

// Reports `msgid` in a child under a handler of the internal-failure
// exception, which the child writes on standard error.
ChildOutcome report_unusable(int32_t status, int32_t msgid, int32_t nargs = 1)
{
    return run_in_child([&] {
        // The status is forced inside the child only, so the lookups of this process keep working.
        ERforceStatusForTest(status);
        const int32_t number = EXguard(catch_internal_failure, [&] {
            // The exception should leave ZRUGerr before the next line. A "returned" on standard
            // error would break the comparisons in the tests.
            ZRUGerr(msgid, UG_ERR_ERROR, nargs, "x");
            std::fprintf(stderr, "returned\n");
        });
        // EXguard's result comes first, then the text the handler saved, which begins with the
        // number too. That is why 68112 appears twice in the expected output.
        std::fprintf(stderr, "%d %s", number, caught.c_str());
    });
}

constexpr const char *kHeading = "\rERlookup:  Error accessing message text:\r\n";
constexpr const char *kCheckDirectory = "Check ZR_MSGDIR and ZR_LANGUAGE logical variables.\r\n";
constexpr const char *kCheckFiles = "Check messages files in the installation.\r\n";
constexpr const char *kInternal =
    "Internal error.  Report this problem to your technical representative.\r\n";

// Each status gives one line naming the trouble, followed by advice assembled from the shared
// lines above.
const std::string kNoFile = std::string("No message file found.\r\n") + kCheckDirectory + kCheckFiles;
const std::string kParameters = std::string("Error in parameters to ERlookup.\r\n") + kInternal;
const std::string kTruncation = std::string("Truncation of system error.\r\n") + kInternal;
const std::string kOpening = std::string("Error opening message file.\r\n") + kCheckDirectory + kCheckFiles;
const std::string kDirectory = std::string("Error accessing message directory.\r\n") + kCheckDirectory;
const std::string kMemory = std::string("Error in memory allocation.\r\n") + kInternal;
const std::string kLanguage = std::string("Bad language value for ZR_LANGUAGE.\r\n") + kCheckDirectory;
const std::string kUnknown = std::string("For unknown reasons.\r\n") + kCheckFiles + kInternal;

TEST(MessageLookup, UnusableFilesGiveTheFixedLinesAndTheException)
{
    // Statuses without a line of their own share kUnknown, including -1 and the values just
    // outside the known ones, 0x10900 and 0x10910. The rows refer to the strings above, which live
    // as long as the program.
    const struct {
        int32_t status;
        const std::string &lines;
    } cases[] = {
        {0x10901, kNoFile},     {0x10903, kParameters}, {0x10904, kUnknown},
        {0x10905, kUnknown},    {0x10906, kTruncation}, {0x10907, kOpening},
        {0x10908, kUnknown},    {0x10909, kUnknown},    {0x1090A, kDirectory},
        {0x1090B, kMemory},     {0x1090C, kUnknown},    {0x1090D, kMemory},
        {0x1090F, kLanguage},   {0x10900, kUnknown},    {0x10910, kUnknown},
        {-1, kUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const ChildOutcome outcome = report_unusable(c.status, E_UG0009_NO_MEMORY);
        // The exception was caught in the child, so the child ends normally and not with 255.
        EXPECT_EQ(outcome.exit_status, 0);
        // The last line shows the number that was asked for in decimal: 0x890009 is 8978441.
        EXPECT_EQ(outcome.out, kHeading + c.lines + "\nTAMRIS ERROR:  8978441\r\n");
        EXPECT_EQ(outcome.err, "68112 68112 ERlookup:  " + std::to_string(c.status));
    }
    // Compared with a written-out number as well: 0x10901 is 67841, so the exception's text gives
    // the status in decimal.
    const ChildOutcome first = report_unusable(0x10901, E_UG0009_NO_MEMORY);
    EXPECT_EQ(first.err, "68112 68112 ERlookup:  67841");

    // The number asked for is shown signed.
    const ChildOutcome negative = report_unusable(0x10901, static_cast<int32_t>(0x80000001));
    // 0x80000001 read as a signed 32-bit number is -2147483647.
    EXPECT_EQ(negative.out, kHeading + kNoFile + "\nTAMRIS ERROR:  -2147483647\r\n");
}

// Without the message files (no file of the facility, no messages
// directory, no message in the file, the stand-in text missing too) the
// report goes on: its text names the number, the file or directory looked
// for and ZR_INSTALLATION, with SQLSTATE 5000K, and no exception is raised.
TEST(MessageLookup, MissingFilesGiveTheNumberAndWhatWasLookedFor)
{
    std::string pattern = (fs::temp_directory_path() / "front-messages-XXXXXX").string();
    // mkdtemp writes the generated name over the X's, so it needs the writable string, and root
    // can only be taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const std::string setting = " (ZR_INSTALLATION names the installation's directory)";
    // The first two rows differ only in whether the messages directory exists, and both must name
    // the full path of the file. In the third the file is there but holds another number, so the
    // text says "not found in" and leaves out the hint about the setting.
    const struct {
        const char *what;
        const char *directory;   // made under the root
        const char *file;        // written there when not null
        std::string text;
    } cases[] = {
        {"no file", "files/english/messages", nullptr,
         "message 0x890009 not found: no file " + root.string() +
             "/files/english/messages/fac089.msg" + setting},
        {"no directory", "files/english", nullptr,
         "message 0x890009 not found: no file " + root.string() +
             "/files/english/messages/fac089.msg" + setting},
        {"no message", "files/english/messages", "0x890001 22000 another message\n",
         "message 0x890009 not found in " + root.string() + "/files/english/messages/fac089.msg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row made. Otherwise the "no directory" row would still find the
        // messages directory of the row before it.
        fs::remove_all(root / "files");
        fs::create_directories(root / c.directory);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the child reads it.
        if (c.file != nullptr)
            std::ofstream(root / c.directory / "fac089.msg") << c.file;
        const ChildOutcome outcome = run_in_child([&] {
            // Set in the child before its first lookup and never in this process, whose own
            // installation stays in use.
            setenv("ZR_INSTALLATION", root.c_str(), 1);
            const Lookup missing = look_up(E_UG0009_NO_MEMORY, 300, 1, "x");
            std::fprintf(stderr, "%d %s\n%s", missing.result, missing.sqlstate.c_str(),
                         missing.text.c_str());
            // The handler is there to absorb an exception if one comes. The fixed lines printed
            // along with it would contain "ERlookup", which the last check of the loop rules out.
            EXguard(catch_internal_failure,
                    [] { ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "x"); });
        });
        EXPECT_EQ(outcome.exit_status, 0);
        // The whole of standard error is compared: result 0, SQLSTATE 5000K and the exact text.
        EXPECT_EQ(outcome.err, "0 5000K\n" + c.text);
        EXPECT_NE(outcome.out.find("message 0x890009 not found"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.out.find("ERlookup"), std::string::npos) << outcome.out;
    }
    fs::remove_all(root);
}

TEST(MessageLookup, RealFailuresOfTheFilesGiveTheirLines)
{
    // Here the failure comes from the argument count of 11 and not from a forced status. It is
    // reported as 67843, which is 0x10903, with the same lines as in the table above.
    const ChildOutcome too_many = report_unusable(0, E_UG0009_NO_MEMORY, 11);
    EXPECT_EQ(too_many.out, kHeading + kParameters + "\nTAMRIS ERROR:  8978441\r\n");
    EXPECT_EQ(too_many.err, "68112 68112 ERlookup:  67843");

    // A root whose file of the facility does not parse.
    std::string pattern = (fs::temp_directory_path() / "front-messages-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "files/english/messages");
    // A proper line has a number, an SQLSTATE and a text, as in "0x890001 22000 another message".
    // This one starts with no number, so the file exists but cannot be used.
    std::ofstream(root / "files/english/messages/fac089.msg") << "not a message line\n";
    const ChildOutcome broken = run_in_child([&] {
        setenv("ZR_INSTALLATION", root.c_str(), 1);
        const int32_t number = EXguard(catch_internal_failure,
                                       [] { ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "x"); });
        std::fprintf(stderr, "%d %s\n", number, caught.c_str());
    });
    fs::remove_all(root);
    // A file that cannot be parsed is treated like one that cannot be opened. Unlike a missing
    // file, it leads to the fixed lines and the exception.
    EXPECT_EQ(broken.out, kHeading + kOpening + "\nTAMRIS ERROR:  8978441\r\n");
    // 67847 is 0x10907. The text is searched for and not compared whole, so further output on
    // standard error does no harm.
    EXPECT_NE(broken.err.find("68112 68112 ERlookup:  67847\n"), std::string::npos) << broken.err;
}

// Resumes after the point where the exception was raised instead of unwinding, so the lookup
// returns to its caller.
int32_t continue_after_failure(EX_ARGS *) { return EX_CONTINUES; }

TEST(MessageLookup, AHandlerThatContinuesGetsAnEmptyTextAndTheStatus)
{
    const ChildOutcome outcome = run_in_child([] {
        ERforceStatusForTest(0x1090A);
        EXguard(continue_after_failure, [] {
            std::array<char, 64> buffer;
            buffer.fill('#');
            // The filler shows that the lookup really writes an empty string: if the buffer were
            // left alone, '#' characters would appear between the brackets.
            const int32_t result = ZRUGber(buffer.data(), 64, E_UG0009_NO_MEMORY, 0, 1, "x");
            std::fprintf(stderr, "%x [%s]", static_cast<unsigned>(result), buffer.data());
        });
    });
    EXPECT_EQ(outcome.err, "1090a []");
}

}  // namespace
