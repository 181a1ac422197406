// Arithmetic exceptions turned into nothing, counted warnings or errors by
// the session's math-exception mode, and the counted warnings reported.
#include <gtest/gtest.h>

#include "adf.h"
#include "adf_errors.h"
#include "session_fixture.h"
#include <portlayer/ex.h>

namespace {

// Feeds made-up exceptions to adx_handler and checks the status, the recorded code and the warning
// counters, then checks how adx_chkwarn drains those counters. handle wraps a bare exception
// number in an EX_ARGS and passes it on with the session's control block. adf_exmathopt must be
// set before that call, since the expected answer depends on it. The two halves meet in
// adf_warncb: warn mode adds to it, and adx_chkwarn reports and zeroes it one counter at a time.
DB_STATUS handle(TestSession &s, int32_t number)
{
    EX_ARGS args{0, number, 0, nullptr};
    return adx_handler(&s.cb, &args);
}

struct HandlerCase {
    int16_t mode;
    int32_t exception;
    DB_STATUS status;
    int32_t recorded;
};

TEST(AdxHandler, AnswersByModeAndException)
{
    // The EXH exceptions listed give their error in ignore and warn mode too, and EXHINTOVF does
    // so even under mode 0, where plain EXINTOVF gives the bad-mode error instead. 0x10a10 gets
    // the same warning in error and ignore mode.
    const HandlerCase cases[] = {
        {ADX_IGN_MATHEX, EXINTOVF, E_DB_OK, E_AD0001_EX_IGNORED},
        {ADX_IGN_MATHEX, EXHINTOVF, E_DB_ERROR, E_AD1121_INTOVF_ERROR},
        {ADX_WRN_MATHEX, EXFLTOVF, E_DB_WARN, E_AD0115_EX_COUNTED},
        {ADX_WRN_MATHEX, EXHFLTDIV, E_DB_ERROR, E_AD1122_FLTDIV_ERROR},
        {ADX_ERR_MATHEX, EXINTDIV, E_DB_ERROR, E_AD1120_INTDIV_ERROR},
        {ADX_ERR_MATHEX, EXINTOVF, E_DB_ERROR, E_AD1121_INTOVF_ERROR},
        {ADX_ERR_MATHEX, EXFLTDIV, E_DB_ERROR, E_AD1122_FLTDIV_ERROR},
        {ADX_ERR_MATHEX, EXFLTOVF, E_DB_ERROR, E_AD1123_FLTOVF_ERROR},
        {ADX_ERR_MATHEX, EXFLTUND, E_DB_ERROR, E_AD1124_FLTUND_ERROR},
        {ADX_ERR_MATHEX, EXMNYDIV, E_DB_ERROR, E_AD1125_MNYDIV_ERROR},
        {ADX_ERR_MATHEX, EXDECDIV, E_DB_ERROR, E_AD1126_DECDIV_ERROR},
        {ADX_ERR_MATHEX, EXDECOVF, E_DB_ERROR, E_AD1127_DECOVF_ERROR},
        {ADX_ERR_MATHEX, EXHINTDIV, E_DB_ERROR, E_AD1120_INTDIV_ERROR},
        {ADX_ERR_MATHEX, EXHFLTOVF, E_DB_ERROR, E_AD1123_FLTOVF_ERROR},
        {ADX_ERR_MATHEX, EXHFLTUND, E_DB_ERROR, E_AD1124_FLTUND_ERROR},
        {0, EXINTOVF, E_DB_ERROR, E_AD6001_BAD_MATHEX_MODE},
        {7, EXDECOVF, E_DB_ERROR, E_AD6001_BAD_MATHEX_MODE},
        {0, EXHINTOVF, E_DB_ERROR, E_AD1121_INTOVF_ERROR},
        {ADX_ERR_MATHEX, 0x11301, E_DB_ERROR, E_AD6000_BAD_EXCEPTION},
        {ADX_ERR_MATHEX, 0x10a10, E_DB_WARN, E_AD0116_EX_UNKNOWN},
        {ADX_IGN_MATHEX, 0x10a10, E_DB_WARN, E_AD0116_EX_UNKNOWN},
    };
    for (const HandlerCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << std::hex << " exception 0x" << c.exception);
        // A new session for each row keeps one row's recorded code from satisfying the next.
        TestSession s;
        s.cb.adf_exmathopt = c.mode;
        EXPECT_EQ(handle(s, c.exception), c.status);
        EXPECT_EQ(s.err().ad_errcode, c.recorded);
    }
}

TEST(AdxHandler, IgnoreModeRecordsOnlyTheCode)
{
    TestSession s;
    s.cb.adf_exmathopt = ADX_IGN_MATHEX;
    // A marker value: if ignore mode reset or filled in the class, it would no longer read 0x55.
    s.cb.adf_errcb.ad_errclass = 0x55;
    EXPECT_EQ(handle(s, EXINTOVF), E_DB_OK);
    EXPECT_EQ(s.err().ad_errcode, E_AD0001_EX_IGNORED);
    EXPECT_EQ(s.err().ad_errclass, 0x55);
}

TEST(AdxHandler, WarnModeCountsEachException)
{
    const std::pair<int32_t, int32_t ADF_WARN_COUNTERS::*> counters[] = {
        {EXINTDIV, &ADF_WARN_COUNTERS::ad_intdiv_cnt}, {EXINTOVF, &ADF_WARN_COUNTERS::ad_intovf_cnt},
        {EXFLTDIV, &ADF_WARN_COUNTERS::ad_fltdiv_cnt}, {EXFLTOVF, &ADF_WARN_COUNTERS::ad_fltovf_cnt},
        {EXFLTUND, &ADF_WARN_COUNTERS::ad_fltund_cnt}, {EXMNYDIV, &ADF_WARN_COUNTERS::ad_mnydiv_cnt},
        {EXDECDIV, &ADF_WARN_COUNTERS::ad_decdiv_cnt}, {EXDECOVF, &ADF_WARN_COUNTERS::ad_decovf_cnt},
    };
    for (const auto &[exception, counter] : counters) {
        TestSession s;
        s.cb.adf_exmathopt = ADX_WRN_MATHEX;
        // Raised twice so that a counter merely set to 1 would fail; the expected 2 shows that it
        // adds up.
        handle(s, exception);
        handle(s, exception);
        EXPECT_EQ(s.cb.adf_warncb.*counter, 2) << std::hex << exception;
    }
}

TEST(AdxChkwarn, ReportsOneWarningACallInOrderAndClearsIt)
{
    struct Expected {
        int32_t ADF_WARN_COUNTERS::*counter;
        int32_t warning;
        bool count_in_text;
    };
    // The rows stand in the order in which adx_chkwarn must report them, so moving one breaks the
    // test.
    const Expected order[] = {
        {&ADF_WARN_COUNTERS::ad_intdiv_cnt, 0x20120, true},
        {&ADF_WARN_COUNTERS::ad_intovf_cnt, 0x20121, true},
        {&ADF_WARN_COUNTERS::ad_fltdiv_cnt, 0x20122, true},
        {&ADF_WARN_COUNTERS::ad_fltovf_cnt, 0x20123, true},
        {&ADF_WARN_COUNTERS::ad_fltund_cnt, 0x20124, true},
        {&ADF_WARN_COUNTERS::ad_mnydiv_cnt, 0x20125, false},
        {&ADF_WARN_COUNTERS::ad_decdiv_cnt, 0x20126, true},
        {&ADF_WARN_COUNTERS::ad_decovf_cnt, 0x20127, true},
        {&ADF_WARN_COUNTERS::ad_noprint_cnt, 0x20100, false},
        {&ADF_WARN_COUNTERS::ad_textnull_cnt, 0x20102, false},
        {&ADF_WARN_COUNTERS::ad_agabsdate_cnt, 0x20500, true},
    };
    TestSession s;
    // Each counter gets its own number, 11 for ad_intdiv_cnt down to 1 for ad_agabsdate_cnt, so
    // the count looked for in the text differs from row to row.
    int32_t count = 11;
    for (const Expected &e : order)
        s.cb.adf_warncb.*e.counter = count--;
    count = 11;
    for (const Expected &e : order) {
        SCOPED_TRACE(testing::Message() << std::hex << "warning 0x" << e.warning);
        EXPECT_EQ(adx_chkwarn(&s.cb), E_DB_WARN);
        EXPECT_EQ(s.err().ad_errcode, e.warning);
        // The counter must be zeroed for the next call to move on to the next row.
        EXPECT_EQ(s.cb.adf_warncb.*e.counter, 0);
        if (e.count_in_text) {
            EXPECT_NE(s.text().find(std::to_string(count)), std::string::npos) << s.text();
        }
        --count;
    }
    // Eleven warnings have emptied all eleven counters, so the twelfth call finds nothing to
    // report.
    EXPECT_EQ(adx_chkwarn(&s.cb), E_DB_OK);
}

TEST(AdxChkwarn, CountedWarningsAfterWarnModeExceptions)
{
    TestSession s;
    s.cb.adf_exmathopt = ADX_WRN_MATHEX;
    for (int i = 0; i < 3; ++i)
        handle(s, EXFLTOVF);
    handle(s, EXMNYDIV);
    EXPECT_EQ(s.cb.adf_warncb.ad_fltovf_cnt, 3);
    EXPECT_EQ(s.cb.adf_warncb.ad_mnydiv_cnt, 1);

    // Four exceptions make two warnings: one for the three overflows, with 3 in its text, then one
    // for the money division. The third call returns E_DB_OK.
    EXPECT_EQ(adx_chkwarn(&s.cb), E_DB_WARN);
    EXPECT_EQ(s.err().ad_errcode, 0x20123);
    EXPECT_NE(s.text().find('3'), std::string::npos) << s.text();
    EXPECT_EQ(adx_chkwarn(&s.cb), E_DB_WARN);
    EXPECT_EQ(s.err().ad_errcode, 0x20125);
    EXPECT_EQ(adx_chkwarn(&s.cb), E_DB_OK);
}

}  // namespace
