/* What the tests of date templates share: a session whose clock stands at
 * 15 June 2026 12:00 Greenwich time and whose zone is Berlin (so dates with
 * time are shown and read in local time), dates made from text in the
 * year-month-day layout, and dates shown and read under a template. The
 * session's clock, zone and date format are put back afterwards. */
#ifndef FRONT_BASE_TESTS_DATE_TEMPLATE_TEST_H
#define FRONT_BASE_TESTS_DATE_TEMPLATE_TEST_H

#include <portlayer/tm.h>

#include <string>

#include "display_test.h"

class DateSession : public DisplaySession {
protected:
    static constexpr int32_t kClockSeconds = 1781524800;   // 2026-06-15 12:00:00 UTC

    void SetUp() override
    {
        DisplaySession::SetUp();
        saved_zone_ = cb->adf_tzcb;
        saved_format_ = cb->adf_dfmt;
        const SYSTIME fixed = {kClockSeconds, 0};
        TMsetClockForTest(&fixed);
        ASSERT_EQ(TMtz_named("Europe/Berlin", &cb->adf_tzcb), 0);
    }
    void TearDown() override
    {
        TMsetClockForTest(nullptr);
        cb->adf_tzcb = saved_zone_;
        cb->adf_dfmt = saved_format_;
        DisplaySession::TearDown();
    }

    /* A date from text such as "2020-12-25", "2020-12-25 16:05:06" (local
     * time) or "1 year 6 months". */
    Value date(const std::string &text)
    {
        Value typed = fixed(DB_CHR_TYPE, text);
        Value d(DB_DTE_TYPE, AD_DN_LENGTH);
        const int32_t format = cb->adf_dfmt;
        cb->adf_dfmt = DB_FIN_DFMT;
        EXPECT_EQ(afe_cvinto(cb, &typed.dv, &d.dv), E_DB_OK) << text;
        cb->adf_dfmt = format;
        return d;
    }

    /* The date under the parsed template into a display of exactly its
     * width; the status in last_status. */
    std::string shown_under(FMT *fmt, Value &value)
    {
        Value d = display_of(fmt->fmt_width);
        last_status = f_fmtdate(cb, &value.dv, fmt, &d.dv);
        return d.counted_text();
    }

    /* The text read under the template into a date; the status in
     * last_status. */
    Value read_under(FMT *fmt, const std::string &text)
    {
        Value typed = varying(DB_LTXT_TYPE, text);
        Value d(DB_DTE_TYPE, AD_DN_LENGTH);
        last_status = f_indate(cb, fmt, &typed.dv, &d.dv);
        return d;
    }

private:
    void *saved_zone_ = nullptr;
    int32_t saved_format_ = 0;
};

#endif
