// The facility's error reporter: status words, classes, user error numbers,
// SQLSTATE and message texts in the error block.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "adf.h"
#include "adf_errors.h"
#include "error_table.h"
#include "session_fixture.h"

namespace {

// Written into ad_usererr before a report. No row expects it as a real user number, so finding it
// afterwards shows that the reporter did not write the field.
constexpr int32_t kUntouched = 0x7777;

// One call of adu_error and the error block it should leave. The recorded code differs from the
// one passed in when the reporter does not know that code.
struct ReportCase {
    int32_t code;
    DB_STATUS status;
    int32_t recorded;
    int32_t errclass;
    int32_t usererr;        // kUntouched: left as it was
    const char *text_start; // null: no text, SQLSTATE "5000B"
};

TEST(AduError, RecordsCodeClassUserNumberAndText)
{
    // User numbers are the decimal form of the hex digits in the message name: US1131 is 4401 and
    // US1078 is 4216. The two AD user errors give their own code instead. The last two rows are
    // unknown codes; both turn into 0x21025 with an error status, even 0x20200, whose number lies
    // in the warning range.
    const ReportCase cases[] = {
        {0x25031, E_DB_ERROR, 0x25031, ADF_USER_ERROR, 4401, "E_US1131"},
        {0x22004, E_DB_ERROR, 0x22004, ADF_INTERNAL_ERROR, kUntouched, "E_AD2004"},
        {0x20002, E_DB_INFO, 0x20002, ADF_INTERNAL_ERROR, kUntouched, "I_AD0002"},
        {0x20115, E_DB_WARN, 0x20115, ADF_INTERNAL_ERROR, kUntouched, nullptr},
        {0x20001, E_DB_OK, 0x20001, ADF_INTERNAL_ERROR, kUntouched, nullptr},
        {0x20120, E_DB_WARN, 0x20120, ADF_USER_ERROR, 4216, "W_US1078"},
        {0x21060, E_DB_ERROR, 0x21060, ADF_USER_ERROR, 0x21060, "E_AD1060"},
        {0x21065, E_DB_ERROR, 0x21065, ADF_USER_ERROR, 0x21065, "E_AD1065"},
        {0x29999, E_DB_SEVERE, 0x29999, ADF_INTERNAL_ERROR, kUntouched, "E_AD9999"},
        {0x21099, E_DB_ERROR, 0x21025, ADF_INTERNAL_ERROR, kUntouched, "E_AD1025"},
        {0x20200, E_DB_ERROR, 0x21025, ADF_INTERNAL_ERROR, kUntouched, "E_AD1025"},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
        TestSession s;
        s.cb.adf_errcb.ad_usererr = kUntouched;
        EXPECT_EQ(adu_error(&s.cb, c.code, 0), c.status);
        EXPECT_EQ(s.err().ad_errcode, c.recorded);
        EXPECT_EQ(s.err().ad_errclass, c.errclass);
        EXPECT_EQ(s.err().ad_usererr, c.usererr);
        if (c.text_start == nullptr) {
            EXPECT_EQ(s.sqlstate(), "5000B");
            EXPECT_EQ(s.err().ad_emsglen, 0);
        } else {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(s.text().rfind(c.text_start, 0), 0u) << s.text();
        }
    }
}

TEST(AduError, UnknownCodeIsReportedAsUnknownNamingIt)
{
    TestSession s;
    EXPECT_EQ(adu_error(&s.cb, 0x21099, 0), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1025_UNKNOWN_ERROR);
    EXPECT_NE(s.text().find("21099"), std::string::npos) << s.text();
}

TEST(AduError, CodeZeroTouchesOnlyTheCode)
{
    TestSession s;
    ASSERT_EQ(adu_error(&s.cb, 0x25031, 0), E_DB_ERROR);
    // A copy, not a reference, because the next call works on the same block.
    const ADF_ERR_BLOCK before = s.err();
    EXPECT_EQ(adu_error(&s.cb, 0, 0), E_DB_OK);
    EXPECT_EQ(s.err().ad_errcode, 0);
    EXPECT_EQ(s.err().ad_errclass, before.ad_errclass);
    EXPECT_EQ(s.err().ad_usererr, before.ad_usererr);
    EXPECT_EQ(std::string(s.err().ad_sqlstate, 5), std::string(before.ad_sqlstate, 5));
    EXPECT_EQ(s.err().ad_emsglen, before.ad_emsglen);
}

TEST(AduError, ParametersReachTheText)
{
    // The count covers single arguments, not pairs: 2 stands for one length and one pointer.
    TestSession s;
    int32_t code = 0x22004;
    // 0x21020 names the code that was being reported.
    ASSERT_EQ(adu_error(&s.cb, 0x21020, 2, 4, &code), E_DB_ERROR);
    EXPECT_NE(s.text().find("22004"), std::string::npos) << s.text();
    EXPECT_NE(s.sqlstate(), "5000B");
}

// The error block names the bad count, yet the returned status still belongs to the code passed
// in, so a warning such as 0x20120 stays a warning. An unknown code, by contrast, changes the
// status too.
TEST(AduError, BadParameterCountKeepsTheStatusOfTheCode)
{
    for (int32_t count : {3, 8, -2}) {
        for (int32_t code : {0x22004, 0x20120, 0x25031}) {
            SCOPED_TRACE(testing::Message() << "count " << count << std::hex << " code 0x" << code);
            TestSession s;
            int32_t value = 1;
            // Four pairs are passed whatever the count says, so even a count of 8 has an argument
            // behind each position.
            EXPECT_EQ(adu_error(&s.cb, code, count, 4, &value, 4, &value, 4, &value, 4, &value),
                      adf::error_status(code));
            EXPECT_EQ(s.err().ad_errcode, E_AD1021_BAD_ERROR_PARAMS);
            EXPECT_EQ(s.err().ad_errclass, ADF_INTERNAL_ERROR);
            EXPECT_EQ(s.text().rfind("E_AD1021", 0), 0u) << s.text();
        }
    }
}

TEST(AduError, NoBufferMeansNoTextForEveryCode)
{
    for (const adf::ErrorCodeRange &range : adf::error_code_table()) {
        // The last code of a range belongs to it, hence the inclusive bound.
        for (int32_t code = range.first; code <= range.last; ++code) {
            TestSession s;
            s.cb.adf_errcb.ad_ebuflen = 0;
            adu_error(&s.cb, code, 0);
            EXPECT_EQ(s.sqlstate(), "5000B") << std::hex << code;
            EXPECT_EQ(s.err().ad_emsglen, 0) << std::hex << code;
        }
    }
}

TEST(AduError, NullBlockGivesTheStatusOnly)
{
    // The pairs sit on both sides of the borders: 0x20FFF is still a warning and 0x21000 an error,
    // 0x28FFF an error and 0x29000 severe.
    const std::pair<int32_t, DB_STATUS> cases[] = {
        {0, E_DB_OK}, {0x20001, E_DB_OK}, {0x20002, E_DB_INFO}, {0x20100, E_DB_WARN},
        {0x20FFF, E_DB_WARN}, {0x21000, E_DB_ERROR}, {0x28FFF, E_DB_ERROR},
        {0x29000, E_DB_SEVERE}, {0x29999, E_DB_SEVERE}};
    for (const auto &[code, status] : cases)
        EXPECT_EQ(adu_error(nullptr, code, 0), status) << std::hex << code;
    // Without a block there is nowhere to store the text, so this is an error, while the same code
    // with a block returns E_DB_OK.
    EXPECT_EQ(adu_ome_error(nullptr, 0x21030, "text"), E_DB_ERROR);
}

TEST(AduError, TraceFlagEightSkipsTheLookup)
{
    ADF_GLOBS globs{};
    globs.adf_trace.adf_nflags = ADF_NUM_TRACE_FLAGS;
    globs.adf_trace.adf_flagvec = globs.adf_trace.adf_flags;
    globs.adf_trace.adf_flags[0] = 1u << ADF_008_NO_ERLOOKUP;
    ADF_GLOBS *saved = Adf_globs;
    // The global now points at a local object, so it must be put back before the test returns. The
    // checks use EXPECT, which does not leave early, so the last line is reached.
    Adf_globs = &globs;

    TestSession s;
    EXPECT_EQ(adu_error(&s.cb, 0x22004, 0), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_emsglen, 0);
    EXPECT_EQ(s.sqlstate(), "5000B");

    // A flag at or above the value-taking flags does not count.
    globs.adf_trace.adf_nvflags = ADF_NUM_TRACE_FLAGS - ADF_008_NO_ERLOOKUP;
    // With this many value-taking flags, they begin exactly at the lookup flag's number. The bit
    // is still set but no longer counts, and the text comes back.
    EXPECT_EQ(adu_error(&s.cb, 0x22004, 0), E_DB_ERROR);
    EXPECT_GT(s.err().ad_emsglen, 0);

    // With no server block there are no flags to consult, and the lookup takes place.
    Adf_globs = nullptr;
    EXPECT_EQ(adu_error(&s.cb, 0x22004, 0), E_DB_ERROR);
    EXPECT_GT(s.err().ad_emsglen, 0);
    Adf_globs = saved;
}

TEST(AduOmeError, StoresTheCallersTextWithoutATerminator)
{
    TestSession s;
    // The filler shows how far the reporter writes: the text is cut to the five bytes allowed, and
    // the sixth byte must still be '#', which rules out a terminator.
    s.buffer.fill('#');
    s.cb.adf_errcb.ad_ebuflen = 5;
    EXPECT_EQ(adu_ome_error(&s.cb, 0x21030, "too long a text"), E_DB_OK);
    EXPECT_EQ(s.err().ad_errcode, 0x21030);
    EXPECT_EQ(s.err().ad_errclass, ADF_USER_ERROR);
    EXPECT_EQ(s.err().ad_usererr, 0x21030);
    EXPECT_EQ(s.sqlstate(), "5000B");
    EXPECT_EQ(s.text(), "too l");
    EXPECT_EQ(s.buffer[5], '#');

    // A null text is accepted and leaves a length of zero.
    EXPECT_EQ(adu_ome_error(&s.cb, 0x21030, nullptr), E_DB_OK);
    EXPECT_EQ(s.err().ad_emsglen, 0);
}

// A root whose user-message file lacks the number of a class-2 code.
class BrokenRoot : public testing::Test {
protected:
    void SetUp() override
    {
        const char *current = std::getenv("ZR_INSTALLATION");
        ASSERT_NE(current, nullptr);
        saved_ = current;
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        root_ = std::filesystem::temp_directory_path() /
                ("adf_broken_root_" + std::to_string(::getpid()));
        const auto dir = root_ / "files" / "english" / "messages";
        std::filesystem::create_directories(dir);
        // The facility's own messages are copied whole, because the report of the failed lookup
        // takes its text from them.
        std::filesystem::copy_file(std::filesystem::path(saved_) / "files/english/messages/fac002.msg",
                                   dir / "fac002.msg");
        // Only 4400 is present, so 4401 for code 0x25031 and 4216 for 0x20120 cannot be found. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // test reads it.
        std::ofstream(dir / "fac000.msg") << "4400 22023 E_US1130 Bad money value.\n";
        setenv("ZR_INSTALLATION", root_.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("ZR_INSTALLATION", saved_.c_str(), 1);
        std::filesystem::remove_all(root_);
    }
    std::string saved_;
    std::filesystem::path root_;
};

// The user error becomes an internal one, and its original code survives only in the message text.
TEST_F(BrokenRoot, FailedLookupReportsTheLookupFailureNamingTheCode)
{
    TestSession s;
    EXPECT_EQ(adu_error(&s.cb, 0x25031, 0), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1020_ERLOOKUP_FAILED);
    EXPECT_EQ(s.err().ad_errclass, ADF_INTERNAL_ERROR);
    EXPECT_EQ(s.text().rfind("E_AD1020", 0), 0u) << s.text();
    EXPECT_NE(s.text().find("25031"), std::string::npos) << s.text();

    // A warning whose text is missing is an error.
    EXPECT_EQ(adu_error(&s.cb, 0x20120, 0), E_DB_ERROR);
    EXPECT_EQ(s.err().ad_errcode, E_AD1020_ERLOOKUP_FAILED);
}

}  // namespace
