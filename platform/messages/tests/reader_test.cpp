/* Tests of the message reader behind ERslookup, ERlookup, ERget, ERlangcode
 * and ERlangstr. Each test lays out its own installation root in a fresh
 * temporary directory, so no test sees files another one parsed. */
#include <portlayer/er.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scoped_environment.h"

namespace {

namespace fs = std::filesystem;

// The codes these tests pass to the reader; NamesEachCode checks that the reader gives them the
// same names.
constexpr int32_t english = 1;
constexpr int32_t french = 3;
constexpr int32_t german = 5;

// mkdtemp replaces the X's in place, so the pattern must be a writable string, and it holds the
// real directory name afterwards. A failure is recorded with ADD_FAILURE because ASSERT macros
// cannot be used in a function that returns a value.
fs::path make_root() {
    std::string pattern = (fs::temp_directory_path() / "message-reader-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return pattern;
}

/* What one lookup returned. */
struct Result {
    int32_t status;
    std::string text;
    // Starts at -1 in lookup(), so a length the reader never stored differs from a stored 0.
    int32_t length;
    std::string sqlstate;
    CL_ERR_DESC error;
};

// Gives a test its own root, points ZR_INSTALLATION at it and offers write() and lookup() to fill
// and query it. Files must be written before the first lookup in their facility, because the
// reader parses a file once and keeps the outcome.
class MessageReader : public testing::Test {
protected:
    // The english directory exists from the start, so tests that ask for the default language find
    // it installed even when they write no file.
    MessageReader() { fs::create_directories(root_ / "files/english/messages"); }
    ~MessageReader() override { fs::remove_all(root_); }

    /* Writes a message file of `language` under the test's root. */
    void write(std::string_view file, std::string_view contents,
               std::string_view language = "english") {
        fs::path directory = root_ / "files" / language / "messages";
        fs::create_directories(directory);
        // The temporary stream is closed at the end of the statement, so the contents are on disk
        // before a lookup can follow. Truncation lets a test replace a file it wrote earlier, and
        // binary mode keeps the line ends exactly as given.
        std::ofstream(directory / file, std::ios::binary | std::ios::trunc) << contents;
    }

    // Looks a number up with expansion on (the 1 passed after clerror) and gathers all outputs.
    // `size` must be at least 1, since the text is read back as a C string; the calls with size 0
    // or less go to ERslookup directly.
    static Result lookup(int32_t number, std::vector<ER_ARGUMENT> parameters = {},
                         int32_t size = 256, int32_t language = english,
                         CL_ERR_DESC *clerror = nullptr) {
        // Sized exactly to `size` and filled with '?', so neither spare room nor a stray zero byte
        // can hide a missing terminator.
        std::vector<char> buffer(static_cast<std::size_t>(size), '?');
        std::array<char, 5> sqlstate;
        sqlstate.fill('?');
        Result result{};
        result.length = -1;
        result.status = ERslookup(number, clerror, 1, sqlstate.data(), buffer.data(), size,
                                  language, &result.length, &result.error,
                                  static_cast<int32_t>(parameters.size()), parameters.data());
        result.text = buffer.data();
        // The five characters have no NUL after them, so the count has to be given.
        result.sqlstate.assign(sqlstate.data(), sqlstate.size());
        return result;
    }

    // Must stay declared before installation_, whose initializer uses it; members are initialized
    // in the order of declaration.
    fs::path root_ = make_root();
    ScopedEnvironment installation_{"ZR_INSTALLATION", root_.string()};
    // Unset, so that a ZR_LANGUAGE in the environment of whoever runs the tests does not change
    // the results.
    ScopedEnvironment language_{"ZR_LANGUAGE", std::nullopt};
};

/* One lookup parameter. Its bytes start one past an 8-byte boundary, so a
 * reader that loads them through a cast is misaligned (and caught by the
 * sanitizer build). */
struct Parameter {
    // With -1 the caller states no size: the cases below then expect four bytes for %d and %x, a
    // double for %f, and text up to its NUL for %c.
    int32_t size = -1;
    bool null = false;
    // One byte is skipped for the misalignment, which leaves 32 for the value. The zero fill
    // supplies the NUL after a text.
    alignas(8) std::array<unsigned char, 33> storage{};

    // The address points into this object, so the Parameter must stay in place until the lookup
    // has returned.
    ER_ARGUMENT argument() { return {size, null ? nullptr : storage.data() + 1}; }
};

/* A number as a message file writes it: 0x and lower-case hex digits. */
std::string hex(int32_t number) {
    // The longest result, such as 0x80a10000, takes ten characters and a NUL. The cast is there
    // because %x expects an unsigned value.
    std::array<char, 16> digits;
    std::snprintf(digits.data(), digits.size(), "0x%x", static_cast<unsigned>(number));
    return digits.data();
}

/* The line of a message file that gives `number` its SQLSTATE and text. */
std::string line(int32_t number, std::string_view sqlstate, std::string_view text) {
    // For example, 0x25001, "22000" and "present" give "0x25001 22000 present" and a newline. The
    // text is put in as is, so its escapes and markers reach the reader's parser.
    return hex(number) + " " + std::string(sqlstate) + " " + std::string(text) + "\n";
}

// Copies the whole number whatever `size` claims, so a case can state a size that does not fit the
// type: value<int32_t>(7, 3) is expected to give "<bad size>".
template <class T>
Parameter value(T number, int32_t size = sizeof(T)) {
    Parameter parameter;
    parameter.size = size;
    std::memcpy(parameter.storage.data() + 1, &number, sizeof number);
    return parameter;
}

// Copies at most 31 characters, which leaves the last of the 33 bytes zero, so the text is always
// terminated. `size` is independent of the copied length: "abcdef" with 3 tests the cut at the
// stated size, "ab" with 8 the stop at the NUL.
Parameter text(std::string_view characters, int32_t size) {
    Parameter parameter;
    parameter.size = size;
    std::memcpy(parameter.storage.data() + 1, characters.data(),
                std::min(characters.size(), parameter.storage.size() - 2));
    return parameter;
}

// A parameter whose address is null. The cases expect "<null>" for it even with a size that would
// otherwise be refused, such as 3 for %f, so the address is judged before the size.
Parameter null_address(int32_t size) {
    Parameter parameter;
    parameter.size = size;
    parameter.null = true;
    return parameter;
}

struct MarkerCase {
    const char *text;   // as written in the file
    // Position in this list is the index a marker names, so "[%1c|%0d]" with 42 and "id" gives
    // "[id|42]".
    std::vector<Parameter> parameters;
    const char *expected;
};

// Puts all cases in one file, case i under the number 0x25000 + i, and writes it before the first
// lookup, because a file changed after its first use is not read again. A marker without a
// parameter is expected to stay as written: "%0d and %1d" with only 1 gives "1 and %1d".
TEST_F(MessageReader, ExpandsMarkersAndEscapes) {
    std::vector<MarkerCase> cases = {
        {"%0d", {value<int8_t>(-5)}, "-5"},
        {"%0d", {value<int16_t>(-300)}, "-300"},
        {"%0d", {value<int32_t>(INT32_MIN)}, "-2147483648"},
        {"%0d", {value<int64_t>(INT64_MIN)}, "-9223372036854775808"},
        {"%0d", {value<int64_t>(INT64_MAX)}, "9223372036854775807"},
        {"%0d", {value<int32_t>(123456, -1)}, "123456"},
        {"%0d", {value<int32_t>(7, 3)}, "<bad size>"},
        {"%0x", {value<int8_t>(-1)}, "0xff"},
        {"%0x", {value<uint16_t>(0xbeef)}, "0xbeef"},
        {"%0x", {value<uint32_t>(0xDEADBEEF, -1)}, "0xdeadbeef"},
        {"%0x", {value<int64_t>(0x123456789abcdef0)}, "0x123456789abcdef0"},
        {"%0x", {value<int64_t>(-1)}, "0xffffffffffffffff"},
        {"%0x", {value<int32_t>(0)}, "0x0"},
        {"%0x", {value<int32_t>(1, 0)}, "<bad size>"},
        {"%0c", {text("abcdef", 3)}, "abc"},
        {"%0c", {text("abcdef", -1)}, "abcdef"},
        {"%0c", {text("ab", 8)}, "ab"},
        {"%0c", {text("ab", 0)}, ""},
        {"%0c", {text("ab", -2)}, "<bad size>"},
        {"%0f", {value<float>(0.1f)}, "0.1"},
        {"%0f", {value<double>(2.5)}, "2.5"},
        {"%0f", {value<double>(1e20, -1)}, "1e+20"},
        {"%0f", {value<double>(-1.0 / 3)}, "-0.3333333333333333"},
        {"%0f", {value<float>(1.5f, 2)}, "<bad size>"},
        {"%0d", {null_address(4)}, "<null>"},
        {"%0c", {null_address(-1)}, "<null>"},
        {"%0f", {null_address(3)}, "<null>"},
        {"[%1c|%0d]", {value<int32_t>(42), text("id", -1)}, "[id|42]"},
        {"%0d %0x", {value<int32_t>(255)}, "255 0xff"},
        {"%0d and %1d", {value<int32_t>(1)}, "1 and %1d"},
        {"%9x untouched", {}, "%9x untouched"},
        {"100%% of %0c", {text("x", -1)}, "100% of x"},
        {"%%0d", {value<int32_t>(1)}, "%0d"},
        {"tab\\there\\nnext \\\\ end", {}, "tab\there\nnext \\ end"},
    };
    std::string file;
    for (std::size_t i = 0; i < cases.size(); ++i)
        file += line(0x25000 + static_cast<int32_t>(i), "22000", cases[i].text);
    write("fac002.msg", file);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        std::vector<ER_ARGUMENT> arguments;
        // Iterates by reference because argument() returns an address inside the Parameter; a copy
        // made for the loop would be gone before the lookup runs.
        for (Parameter &parameter : cases[i].parameters) arguments.push_back(parameter.argument());
        Result result = lookup(0x25000 + static_cast<int32_t>(i), arguments);
        ASSERT_EQ(result.status, OK);
        EXPECT_EQ(result.text, cases[i].expected);
        // The length does not count the terminating NUL.
        EXPECT_EQ(result.length, static_cast<int32_t>(std::strlen(cases[i].expected)));
    }
}

TEST_F(MessageReader, FillsSqlstateAndGivesPlainTextsNoSqlstate) {
    // Both numbers belong to facility 2: 0x10025032 is 0x25032 with the plain-text bit 0x10000000,
    // which does not affect the choice of file. A plain text has "-" in place of a SQLSTATE and
    // reports "00000".
    write("fac002.msg", line(0x25031, "42S02", "table %0c not found") +
                            line(0x10025032, "-", "a plain text"));

    Result coded = lookup(0x25031);
    EXPECT_EQ(coded.status, OK);
    EXPECT_EQ(coded.sqlstate, "42S02");
    Result plain = lookup(0x10025032);
    EXPECT_EQ(plain.status, OK);
    EXPECT_EQ(plain.sqlstate, "00000");
    EXPECT_EQ(plain.text, "a plain text");

    // ERlookup is the same routine, and the SQLSTATE may be left out.
    std::array<char, 64> buffer;
    int32_t length = -1;
    // The 0 after the null error pointer turns expansion off, so the marker comes back as written,
    // and the expected 19 counts its three characters.
    EXPECT_EQ(ERlookup(0x25031, nullptr, 0, nullptr, buffer.data(), 64, english, &length,
                       nullptr, 0, nullptr),
              OK);
    EXPECT_STREQ(buffer.data(), "table %0c not found");
    EXPECT_EQ(length, 19);
}

// The size includes the NUL, so 4 leaves room for "abc" and 1 for an empty text. The status stays
// OK and the length is that of the cut text, unlike the system error text for number 0, which
// reports ER_TRUNCATED.
TEST_F(MessageReader, CutsTheTextToTheBuffer) {
    write("fac002.msg", line(0x25001, "22000", "abcdefgh"));
    struct Case {
        int32_t size;
        const char *expected;
    };
    for (Case c : {Case{1, ""}, Case{4, "abc"}, Case{8, "abcdefg"}, Case{9, "abcdefgh"},
                   Case{100, "abcdefgh"}}) {
        SCOPED_TRACE(c.size);
        // The buffer is exactly `size` bytes: a write past it is caught by the sanitizer build.
        Result result = lookup(0x25001, {}, c.size);
        EXPECT_EQ(result.status, OK);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.length, static_cast<int32_t>(std::strlen(c.expected)));
    }
}

TEST_F(MessageReader, ReadsEveryAcceptedLineForm) {
    // These numbers all have facility 0, including 4401, which is 0x1131. The last line
    // deliberately lacks a newline, to show that the end of the file ends a message too.
    write("fac000.msg",
          "# a comment\n"
          "   # an indented comment\n"
          "\n"
          "   \t\n"
          "4401\t22000\ttabs between the fields\n"
          "   0x1234   22000    leading and repeated blanks\n"
          "0X1235 22000 an upper-case hex prefix\n"
          "0x10000010 - plain text\n"
          "0x1236 HY000 the last line has no newline");
    // The file name is the facility in three lower-case hex digits, taken from bits 16 to 27.
    // 0x10A10080 gives 0a1 and 0x1ABC0001 gives abc, the leading 1 being the plain-text bit.
    write("fac0a1.msg", line(0x10A10080, "-", "the prompt"));
    write("facabc.msg", line(0x1ABC0001, "-", "facility from bits 16 to 27"));
    write("fac7ff.msg", line(0x7ff0001, "22000", "the highest facility"));
    struct Case {
        int32_t number;
        const char *expected;
    };
    for (Case c : {Case{4401, "tabs between the fields"},
                   Case{0x1234, "leading and repeated blanks"},
                   Case{0x1235, "an upper-case hex prefix"}, Case{0x10000010, "plain text"},
                   Case{0x1236, "the last line has no newline"},
                   Case{0x10A10080, "the prompt"},
                   Case{0x1ABC0001, "facility from bits 16 to 27"},
                   Case{0x7ff0001, "the highest facility"}}) {
        SCOPED_TRACE(c.expected);
        Result result = lookup(c.number);
        EXPECT_EQ(result.status, OK);
        EXPECT_EQ(result.text, c.expected);
    }
}

// Checks that failures can be told apart: a parsed file without the number gives ER_NOT_FOUND and
// errno 0, a file that is not there gives ER_NO_FACILITY and ENOENT, and an unknown language code
// gives ER_BAD_LANGUAGE before a file comes into play.
TEST_F(MessageReader, ReportsWhatIsMissing) {
    write("fac002.msg", line(0x25001, "22000", "present"));
    fs::create_directories(root_ / "files/french");   // a language without messages
    struct Case {
        const char *what;
        int32_t number;
        int32_t language;
        int32_t status;
        int error_number;
        // Only the end is compared, because the start is the random temporary root. It is empty
        // where no path is expected to matter, and an empty ending matches any text.
        const char *names;   // the end of the path the error record names
    };
    const Case cases[] = {
        {"number not in its file", 0x25002, english, ER_NOT_FOUND, 0, "/fac002.msg"},
        {"no file for the facility", 0x30001, english, ER_NO_FACILITY, ENOENT, "/fac003.msg"},
        {"language code unknown", 0x25001, 99, ER_BAD_LANGUAGE, 0, ""},
        {"language code 0", 0x25001, 0, ER_BAD_LANGUAGE, 0, ""},
        {"language without messages", 0x25001, french, ER_NO_FACILITY, ENOENT,
         "french/messages/fac002.msg"},
        {"language without a directory", 0x25001, german, ER_NO_FACILITY, ENOENT,
         "german/messages/fac002.msg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Result result = lookup(c.number, {}, 64, c.language);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(result.length, 0);
        // A failed lookup empties the text and sets the length to 0 but leaves the caller's
        // SQLSTATE alone.
        EXPECT_EQ(result.sqlstate, "?????");
        EXPECT_EQ(result.error.intern, c.status);
        EXPECT_EQ(result.error.errnum, c.error_number);
        EXPECT_TRUE(std::string_view(result.error.moreinfo).ends_with(c.names))
            << result.error.moreinfo;
    }

    // A file that exists but cannot be read is unusable, not missing.
    fs::create_directories(root_ / "files/english/messages/fac004.msg");
    // fac004.msg is a directory here, so the name exists but reading it fails with EISDIR.
    Result unreadable = lookup(0x40001);
    EXPECT_EQ(unreadable.status, ER_BAD_FILE);
    EXPECT_EQ(unreadable.error.errnum, EISDIR);
    EXPECT_TRUE(std::string_view(unreadable.error.moreinfo).ends_with("/fac004.msg"));

    // So is one below a root that is not there, or is a file.
    ScopedEnvironment no_root("ZR_INSTALLATION", (root_ / "absent").string());
    Result result = lookup(0x25001);
    EXPECT_EQ(result.status, ER_NO_FACILITY);
    EXPECT_EQ(result.error.errnum, ENOENT);
    // Creates an empty regular file. Used as the root, it makes a path component that is not a
    // directory, hence ENOTDIR rather than ENOENT.
    std::ofstream(root_ / "plain");
    ScopedEnvironment file_root("ZR_INSTALLATION", (root_ / "plain").string());
    EXPECT_EQ(lookup(0x25001).status, ER_NO_FACILITY);
    EXPECT_EQ(lookup(0x25001).error.errnum, ENOTDIR);
}

/* Without ZR_INSTALLATION the reader looks in the installation the layer
 * was loaded from: here the build directory above the library's lib/. */
TEST_F(MessageReader, LooksInItsOwnInstallationWithoutARoot) {
    ScopedEnvironment unset("ZR_INSTALLATION", std::nullopt);
    Result result = lookup(0x25001);
    // The build directory may hold message files of its own, with this number among them; then the
    // lookup has no error path to compare.
    if (result.status == OK) return;   /* that installation answered */
    // The installation is the parent of the library's directory: a library in /x/lib leads to
    // /x/files/english/messages. canonical() resolves symbolic links first, so the expected path
    // is the real one.
    const std::string expected =
        (fs::canonical(PORTLAYER_LIBRARY_DIR).parent_path() / "files/english/messages").string();
    EXPECT_TRUE(std::string_view(result.error.moreinfo).starts_with(expected))
        << result.error.moreinfo;
}

// A row breaks one rule and keeps the other arguments valid, so a refusal can only come from that
// rule. The number itself exists in the file, which rules out a failed search as the cause.
TEST_F(MessageReader, RefusesBadParameters) {
    write("fac002.msg", line(0x25001, "22000", "present"));
    std::array<char, 16> buffer;
    int32_t length = 0;
    ER_ARGUMENT argument{4, &length};
    // One element over the limit, each a valid four-byte argument, so only the count is wrong.
    std::array<ER_ARGUMENT, ER_MAX_PARAMETERS + 1> eleven;
    eleven.fill(argument);
    struct Case {
        const char *what;
        char *buffer;
        int32_t size;
        int32_t *length;
        int32_t count;
        ER_ARGUMENT *parameters;
    };
    const Case cases[] = {
        {"size 0", buffer.data(), 0, &length, 0, nullptr},
        {"negative size", buffer.data(), -1, &length, 0, nullptr},
        {"no buffer", nullptr, 16, &length, 0, nullptr},
        {"no length", buffer.data(), 16, nullptr, 0, nullptr},
        {"negative count", buffer.data(), 16, &length, -1, &argument},
        {"parameters missing", buffer.data(), 16, &length, 1, nullptr},
        {"more than ten parameters", buffer.data(), 16, &length, ER_MAX_PARAMETERS + 1,
         eleven.data()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ERslookup(0x25001, nullptr, 0, nullptr, c.buffer, c.size, english, c.length,
                            nullptr, c.count, c.parameters),
                  ER_BAD_PARAM);
    }
}

// The number is in the file, so a status other than OK can only be the forced one. Both ERslookup
// and ERlookup must return it, with an empty text and length 0 as for a real failure.
TEST_F(MessageReader, GivesAForcedStatusUntilItIsLifted) {
    write("fac002.msg", line(0x25001, "22000", "present"));
    for (int32_t status : {0x10906, 0x1090A, 0x1090B, 0x1090D, ER_NOT_FOUND}) {
        SCOPED_TRACE(hex(status));
        ERforceStatusForTest(status);
        Result forced = lookup(0x25001);
        std::array<char, 16> buffer;
        int32_t length = -1;
        int32_t plain = ERlookup(0x25001, nullptr, 0, nullptr, buffer.data(),
                                 static_cast<int32_t>(buffer.size()), english, &length, nullptr,
                                 0, nullptr);
        // Lifted before the checks, so the forced status does not outlast the two calls it is
        // meant for.
        ERforceStatusForTest(0);
        EXPECT_EQ(forced.status, status);
        EXPECT_EQ(forced.text, "");
        EXPECT_EQ(forced.length, 0);
        EXPECT_EQ(forced.error.intern, status);
        EXPECT_EQ(plain, status);
    }
    // The lookup finds the text again once the status is 0.
    EXPECT_EQ(lookup(0x25001).text, "present");
}

// Number 0 needs no message file: the text is built from the caller's error record, as the errno's
// description, then ": " and the detail when both are there. With neither, or with no record at
// all, it is "no system error".
TEST_F(MessageReader, DescribesTheSystemErrorForNumberZero) {
    const std::string no_file = std::strerror(ENOENT);
    struct Case {
        int errnum;
        const char *moreinfo;
        std::string expected;
    };
    const Case cases[] = {
        {0, "", "no system error"},
        {ENOENT, "", no_file},
        {ENOENT, "/tmp/x.dat", no_file + ": /tmp/x.dat"},
        {0, "only a detail", "only a detail"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        CL_ERR_DESC clerror{};
        // An internal status is present in these cases but does not appear in the expected texts.
        clerror.intern = 0x10a01;
        clerror.errnum = c.errnum;
        std::strcpy(clerror.moreinfo, c.moreinfo);
        Result result = lookup(0, {}, 256, english, &clerror);
        EXPECT_EQ(result.status, OK);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.sqlstate, "00000");
    }
    EXPECT_EQ(lookup(0).text, "no system error");

    // A detail that fills its field without a NUL is read no further than the field.
    CL_ERR_DESC unterminated{};
    // Fills the field to its last byte, so only its size can stop the read. The comparison needs
    // the field to fit in the 256-byte result buffer with its NUL.
    std::memset(unterminated.moreinfo, 'm', sizeof unterminated.moreinfo);
    EXPECT_EQ(lookup(0, {}, 256, english, &unterminated).text,
              std::string(sizeof unterminated.moreinfo, 'm'));

    CL_ERR_DESC clerror{};
    clerror.errnum = ENOENT;
    // Six bytes hold five characters and the NUL. Here the cut is reported as ER_TRUNCATED, while
    // the text that fits is still delivered.
    Result cut = lookup(0, {}, 6, english, &clerror);
    EXPECT_EQ(cut.status, ER_TRUNCATED);
    EXPECT_EQ(cut.text, no_file.substr(0, 5));
    EXPECT_EQ(cut.length, 5);
}

// Places a bad line after a good one and looks up the good number, which shows that one bad line
// makes the whole file unusable. The reader must name the file and line on standard error the
// first time only.
TEST_F(MessageReader, RefusesAMalformedFileNamingItsLine) {
    // {n} is a fresh number of the file's facility, {same} the number of its good line and
    // {plain} {n} with the plain-text bit.
    const char *bad_lines[] = {
        "text without a number",
        "{n}",
        "{n} 22000",
        "{n} 22000    ",
        "{n} 2200 short SQLSTATE",
        "{n} 220001 long SQLSTATE",
        "{n} 22a00 lower-case SQLSTATE",
        "{n} - a dash without the plain-text bit",
        "{plain} 22000 the plain-text bit with a SQLSTATE",
        "{n} 22000 unknown \\q escape",
        "{n} 22000 ends in a backslash \\",
        "{n} 22000 bad %q marker",
        "{n} 22000 bad %1z marker",
        "{n} 22000 ends in %",
        "{n} 22000 ends in %1",
        "{same} 22000 the same number again",
        "0x1g 22000 not a hex number",
        "-5 22000 negative",
        "017 22000 octal",
        "0x100000000 22000 beyond 32 bits",
    };
    for (std::size_t i = 0; i < std::size(bad_lines); ++i) {
        SCOPED_TRACE(bad_lines[i]);
        // A facility per case means a file per case. With a shared file, the kept outcome of the
        // first parse would answer for the later lines.
        int32_t facility = 0x100 + static_cast<int32_t>(i);
        // The shift binds tighter than the |, so facility 0x100 gives the number 0x1000001.
        int32_t good = facility << 16 | 1;
        std::string bad = bad_lines[i];
        // good + 1 has the same facility but a number not yet used, so {n} and {plain} do not add
        // a duplicate to the mistake being tested; only {same} is a duplicate on purpose.
        for (auto [token, number] : {std::pair{"{n}", good + 1}, std::pair{"{same}", good},
                                     std::pair{"{plain}", (good + 1) | ER_PLAIN_TEXT}}) {
            if (std::size_t at = bad.find(token); at != std::string::npos)
                bad.replace(at, std::strlen(token), hex(number));
        }
        // hex() gives "0x100", and dropping its first two characters leaves the digits for
        // "fac100.msg".
        std::string file = "fac" + hex(facility).substr(2) + ".msg";
        write(file, "# heading\n\n" + line(good, "22000", "good") + bad + "\n");

        testing::internal::CaptureStderr();
        Result result = lookup(good);
        std::string first = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, ER_BAD_FILE);
        EXPECT_EQ(result.error.intern, ER_BAD_FILE);
        EXPECT_NE(first.find(file + ":4:"), std::string::npos) << first;

        // The second lookup must fail the same way but print nothing, since the failed parse is
        // remembered and was already reported.
        testing::internal::CaptureStderr();
        EXPECT_EQ(lookup(good).status, ER_BAD_FILE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// A language counts only if its directory exists under the root: the fixture made english and this
// line adds french, so german is refused although its name is known. Unset and empty both mean
// english, and case matters.
TEST_F(MessageReader, TakesTheLanguageFromTheEnvironmentAtEachCall) {
    fs::create_directories(root_ / "files/french");
    struct Case {
        std::optional<std::string> variable;
        int32_t status;
        int32_t code;
    };
    const Case cases[] = {
        {std::nullopt, OK, english},
        {"", OK, english},
        {"english", OK, english},
        {"french", OK, french},
        {"german", ER_BAD_LANGUAGE, -1},   // known, but not installed
        {"klingon", ER_BAD_LANGUAGE, -1},
        {"English", ER_BAD_LANGUAGE, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variable.value_or("(unset)"));
        ScopedEnvironment language("ZR_LANGUAGE", c.variable);
        // Stays -1 on failure, which shows that ERlangcode leaves the caller's variable untouched
        // then.
        int32_t code = -1;
        EXPECT_EQ(ERlangcode(nullptr, &code), c.status);
        EXPECT_EQ(code, c.code);
    }

    // A name given explicitly wins over ZR_LANGUAGE.
    ScopedEnvironment language("ZR_LANGUAGE", "french");
    int32_t code = -1;
    EXPECT_EQ(ERlangcode("english", &code), OK);
    EXPECT_EQ(code, english);
    // An explicit name must be installed as well, just like one from the environment.
    EXPECT_EQ(ERlangcode("german", &code), ER_BAD_LANGUAGE);
    EXPECT_EQ(ERlangcode(nullptr, nullptr), ER_BAD_PARAM);
}

// Uses no fixture because the names do not depend on installed files: code 16 is expected to give
// "greek" with no directory set up for it.
TEST(MessageLanguages, NamesEachCode) {
    struct Case {
        int32_t code;
        int32_t status;
        const char *name;
    };
    for (Case c : {Case{1, OK, "english"}, Case{3, OK, "french"}, Case{5, OK, "german"},
                   Case{16, OK, "greek"}, Case{0, ER_BAD_LANGUAGE, ""},
                   Case{17, ER_BAD_LANGUAGE, ""}, Case{-1, ER_BAD_LANGUAGE, ""}}) {
        SCOPED_TRACE(c.code);
        // One byte more than the longest name, for its NUL.
        std::array<char, ER_MAX_LANGNAME + 1> name{};
        EXPECT_EQ(ERlangstr(c.code, name.data()), c.status);
        EXPECT_STREQ(name.data(), c.name);
    }
    EXPECT_EQ(ERlangstr(1, nullptr), ER_BAD_PARAM);
}

// ERget takes no language or parameters: it reads ZR_LANGUAGE at the call and leaves markers
// unexpanded. Escapes are still decoded, so "%%" becomes "%" while "%0c" stays.
TEST_F(MessageReader, GetsPlainTextsInTheLanguageOfTheEnvironment) {
    write("fac0a1.msg", line(0x10A10080, "-", "Press Return: %0c at 100%%"));
    write("fac0a1.msg", line(0x10A10080, "-", "Appuyez sur Retour"), "french");

    EXPECT_STREQ(ERget(0x10A10080), "Press Return: %0c at 100%");
    {
        // Lives only for this block; the same call after it must give the english text again.
        ScopedEnvironment language("ZR_LANGUAGE", "french");
        EXPECT_STREQ(ERget(0x10A10080), "Appuyez sur Retour");
    }
    EXPECT_STREQ(ERget(0x10A10080), "Press Return: %0c at 100%");

    // Any number is looked up as given, its markers left as written.
    write("fac020.msg", line(0x200000, "22000", "Table %0c, %%1d"));
    // This number lacks the plain-text bit, yet ERget returns its text all the same. "%%1d" comes
    // out as "%1d", a literal percent sign and not a marker.
    EXPECT_STREQ(ERget(0x200000), "Table %0c, %1d");
}

/* A number ERget cannot find gives a text that names it and says what was
 * looked for; every text stays valid while others are asked for. */
TEST_F(MessageReader, SaysWhatItLookedForWhenATextIsMissing) {
    write("fac0a1.msg", line(0x10A10080, "-", "the prompt"));
    fs::create_directories(root_ / "files/french");   // a language without messages
    const std::string root = root_.string();
    // Expected only where a file or directory is missing, when the root itself may be wrong. A
    // number absent from a file that was found gets no such hint.
    const std::string setting = " (ZR_INSTALLATION names the installation's directory)";
    struct Case {
        const char *what;
        int32_t number;
        std::optional<std::string> language;
        std::string expected;
    };
    // The message shows the number in full, but the file comes from bits 16 to 27 alone:
    // 0x80A10000 leads to fac0a1.msg and 0x108C0003 to fac08c.msg.
    const Case cases[] = {
        {"number not in its file", 0x10A10081, std::nullopt,
         "message 0x10a10081 not found in " + root + "/files/english/messages/fac0a1.msg"},
        {"high bits beyond the facility", static_cast<int32_t>(0x80A10000), std::nullopt,
         "message 0x80a10000 not found in " + root + "/files/english/messages/fac0a1.msg"},
        {"no file for the facility", 0x108C0003, std::nullopt,
         "message 0x108c0003 not found: no file " + root + "/files/english/messages/fac08c.msg" +
             setting},
        {"a language without messages", 0x10A10080, "french",
         "message 0x10a10080 not found: no file " + root + "/files/french/messages/fac0a1.msg" +
             setting},
        {"a language not installed", 0x10A10080, "klingon",
         "message 0x10a10080 not found: no language directory " + root + "/files/klingon" +
             setting},
        {"number 0", 0, std::nullopt, "message 0x0 not found"},
    };
    // Keeps the returned pointers themselves, beside a copy of what they should say.
    std::vector<std::pair<const char *, std::string>> given;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnvironment language("ZR_LANGUAGE", c.language);
        const char *text = ERget(c.number);
        EXPECT_EQ(std::string(text), c.expected);
        given.emplace_back(text, c.expected);
    }
    // Reads the earlier pointers again after all the calls, so a buffer reused by ERget would show
    // up as a changed text.
    for (const auto &[text, expected] : given) EXPECT_EQ(std::string(text), expected);

    // A file that does not parse is named too.
    write("fac003.msg", "broken\n");
    // Captured because the failed parse also reports its bad line on standard error; the output is
    // dropped at the end.
    testing::internal::CaptureStderr();
    EXPECT_EQ(std::string(ERget(0x30001)),
              "message 0x30001 not found: " + root + "/files/english/messages/fac003.msg" +
                  " does not parse");
    testing::internal::GetCapturedStderr();
}

// The parse cache lives as long as the process, so these run in a process of their own
// (re-executed, not forked, so that nothing parsed earlier is inherited).
using MessageReaderDeathTest = MessageReader;

TEST_F(MessageReaderDeathTest, ParsesEachFileOnce) {
    // In this style the child starts the program afresh and runs this test from the beginning,
    // fixture included, so it has its own root and an empty parse cache.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Returns an empty string on success and otherwise the reason, since the child reports through
    // its exit code and standard error.
    auto child = [this]() -> std::string {
        write("fac002.msg", line(0x25001, "22000", "first"));
        if (lookup(0x25001).text != "first") return "the first lookup failed";
        // Changes the known text and adds a number, so a second reading of the file would show in
        // either of the next two checks.
        write("fac002.msg", line(0x25001, "22000", "second") + line(0x25002, "22000", "added"));
        if (std::string text = lookup(0x25001).text; text != "first")
            return "the changed file was read again: " + text;
        if (lookup(0x25002).status != ER_NOT_FOUND) return "a line added later was found";

        // A failed parse is kept as well: mending the file does not help this process.
        write("fac003.msg", "broken\n");
        // This lookup makes the reader keep the failure; without it the mended file below would be
        // parsed normally.
        if (lookup(0x30001).status != ER_BAD_FILE) return "the broken file was accepted";
        write("fac003.msg", line(0x30001, "22000", "mended"));
        if (lookup(0x30001).status != ER_BAD_FILE) return "the mended file was read again";
        return "";
    };
    // std::exit does not run the fixture's destructor, so the child removes its directory itself
    // before leaving. The exit code alone decides the result, as the empty pattern matches any
    // output; the printed reason is there for whoever reads a failure.
    EXPECT_EXIT(
        {
            std::string failure = child();
            fs::remove_all(root_);
            std::fprintf(stderr, "%s\n", failure.c_str());
            std::exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
