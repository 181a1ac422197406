// Date arithmetic, the date functions, the seconds-to-text functions, the
// month check and the clock.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/date_clock.h"
#include "date_python_tables.h"

namespace {

// Calls the date arithmetic, unit, histogram, seconds-to-text, month-check, clock and
// query-constant routines and compares their results with fixed values and with tables computed in
// Python. The fixture's helpers wrap each operand in a typed value, call a routine through its
// function pointer, and turn the result bytes back into a date, a number or text. Dates with a
// time hold Greenwich milliseconds, while truncation, parts and local texts follow the session
// zone, so expected numbers depend on the zone in force. Tests that change the zone, the format or
// the TestClock settings do so before the calls that rely on them.
class DateMath : public DateFacility {
protected:
    using Binary = DB_STATUS (*)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);

    // Runs a two-operand routine on fresh copies and checks that neither operand's bytes were
    // changed. *r is filled even when the call fails, so callers look at it only after E_DB_OK.
    DB_STATUS run(Binary f, const ADU_DATE_VALUE &a, const ADU_DATE_VALUE &b, ADU_DATE_VALUE *r)
    {
        Value x = value_of(a), y = value_of(b), result(DB_DTE_TYPE, AD_DN_LENGTH);
        const DB_STATUS status = f(cb(), &x.dv, &y.dv, &result.dv);
        EXPECT_EQ(x.bytes, value_of(a).bytes);
        EXPECT_EQ(y.bytes, value_of(b).bytes);
        *r = read_value(result.bytes.data());
        return status;
    }
    // The date is taken by value, so normalising it here leaves the caller's copy, whose raw
    // fields may still be checked, as it was.
    std::string ymd(ADU_DATE_VALUE d)
    {
        adu_1normldate(&d);
        char b[40];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.dn_year, d.dn_month, d.dn_lowday);
        return b;
    }
    // A unit function of a unit text and a date into a result.
    DB_STATUS unit_call(Binary f, const std::string &unit, const ADU_DATE_VALUE &d, Value &r)
    {
        Value u = text_value(unit, DB_CHR_TYPE), v = value_of(d);
        return f(cb(), &u.dv, &v.dv, &r.dv);
    }
    int32_t part(const std::string &unit, const ADU_DATE_VALUE &d)
    {
        // The result is two bytes long, which is why it is read back as int16_t; the two lengths
        // must change together.
        Value r(DB_INT_TYPE, 2);
        EXPECT_EQ(unit_call(adu_dextract, unit, d, r), E_DB_OK) << s.text();
        return r.as<int16_t>();
    }
    ADU_DATE_VALUE trunc(const std::string &unit, const ADU_DATE_VALUE &d)
    {
        Value r(DB_DTE_TYPE, AD_DN_LENGTH);
        EXPECT_EQ(unit_call(adu_dtruncate, unit, d, r), E_DB_OK) << s.text();
        return read_value(r.bytes.data());
    }
    std::string seconds_text(DB_STATUS (*f)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *),
                             int32_t n, int32_t length, DB_DT_ID type = DB_CHR_TYPE)
    {
        // The 0xEE fill makes a byte that the routine fails to write show up in the returned text,
        // which spans the whole buffer including its padding.
        Value in(DB_INT_TYPE, 4), r(type, length, 0xEE);
        std::memcpy(in.bytes.data(), &n, 4);
        EXPECT_EQ(f(cb(), &in.dv, &r.dv), E_DB_OK) << s.text();
        return std::string(r.bytes.begin(), r.bytes.end());
    }
};

TEST_F(DateMath, MonthsClampInLocalTime)
{
    // A day that the target month lacks becomes that month's last day: 1998-01-31 plus one month
    // is 1998-02-28, and 2001-01-31 minus eleven months is 2000-02-29 because 2000 is a leap year.
    // A day that exists is kept, as 1998-03-15 minus three months shows.
    const struct {
        ADU_DATE_VALUE date;
        int16_t months;
        const char *expected;
    } cases[] = {
        {day(1998, 1, 31), 1, "1998-02-28"},  {day(2000, 1, 31), 1, "2000-02-29"},
        {day(1998, 3, 31), -1, "1998-02-28"}, {day(2001, 1, 31), -11, "2000-02-29"},
        {day(1998, 3, 15), -3, "1997-12-15"},
    };
    for (const auto &c : cases) {
        ADU_DATE_VALUE r{};
        ASSERT_EQ(run(adu_1date_addu, c.date, span(0x08, 0, c.months, 0, 0), &r), E_DB_OK);
        EXPECT_EQ(ymd(r), c.expected);
        // Subtracting the negated month count must land on the same day as adding the count,
        // clamping included.
        ASSERT_EQ(run(adu_7date_subu, c.date, span(0x08, 0, static_cast<int16_t>(-c.months), 0, 0), &r),
                  E_DB_OK);
        EXPECT_EQ(ymd(r), c.expected);
        // interval + date is date + interval
        ASSERT_EQ(run(adu_1date_addu, span(0x08, 0, c.months, 0, 0), c.date, &r), E_DB_OK);
        EXPECT_EQ(ymd(r), c.expected);
    }
}

TEST_F(DateMath, DifferencesAndTimes)
{
    ADU_DATE_VALUE r{};
    ASSERT_EQ(run(adu_7date_subu, day(1998, 3, 1), day(1998, 2, 28), &r), E_DB_OK);
    // The difference of two dates is an interval: 0x02 marks the interval, 0x10 a day part, and
    // 0x20 is added when there is a time part, giving 0x32 below.
    EXPECT_EQ(r.dn_status, 0x12);
    EXPECT_EQ(r.dn_lowday, 1);
    ASSERT_EQ(run(adu_7date_subu, instant(1998, 3, 1, 3'600'000), instant(1998, 2, 28, 0), &r),
              E_DB_OK);
    EXPECT_EQ(r.dn_status, 0x32);
    EXPECT_EQ(r.dn_lowday, 1);
    EXPECT_EQ(r.dn_time, 3'600'000);
    // A date without a time starts from its local midnight once hours are added. In New York in
    // January that is 05:00 Greenwich, so two more hours give 07:00.
    ASSERT_EQ(run(adu_1date_addu, day(1998, 1, 5), span(0x20, 0, 0, 0, 7'200'000), &r), E_DB_OK);
    EXPECT_EQ(r.dn_status & 0x21, 0x21);
    EXPECT_EQ(r.dn_time, 7 * 3'600'000);   // 02:00 EST
    ASSERT_EQ(run(adu_1date_addu, span(0x10, 0, 0, 1, 0), span(0x20, 0, 0, 0, 3'600'000), &r),
              E_DB_OK);
    EXPECT_EQ(r.dn_status, 0x32);
    // Adding two dates and subtracting a date from an interval have no meaning, and each has its
    // own error code. The calls after them step past the last day, 2382-12-31, and past the
    // largest interval, with 500 + 400 years.
    EXPECT_EQ(run(adu_1date_addu, day(1998, 1, 5), day(1998, 1, 6), &r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25050);
    EXPECT_EQ(run(adu_7date_subu, span(0x10, 0, 0, 1, 0), day(1998, 1, 6), &r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25051);
    EXPECT_EQ(run(adu_1date_addu, day(2382, 12, 31), span(0x10, 0, 0, 1, 0), &r), E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505b);
    EXPECT_EQ(run(adu_1date_addu, span(0x04, 500, 0, 0, 0), span(0x04, 400, 0, 0, 0), &r),
              E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505a);
    // The empty date absorbs the sum: empty plus a date stays empty, with status 0 and no error.
    ASSERT_EQ(run(adu_1date_addu, ADU_DATE_VALUE{}, day(1998, 1, 6), &r), E_DB_OK);
    EXPECT_EQ(r.dn_status, 0);
}

TEST_F(DateMath, GmtDowAndInterval)
{
    // The value is 14:05:09.6, and the text rounds to whole seconds, so it reads 14:05:10. The
    // text has 23 characters and is blank-padded to 25.
    Value v = value_of(instant(1998, 1, 5, 50'709'600)), r(DB_CHA_TYPE, 25);
    ASSERT_EQ(adu_dgmt(cb(), &v.dv, &r.dv), E_DB_OK);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "1998_01_05 14:05:10 GMT  ");
    // 23:59:59.5 rounds up to midnight, and the carry must reach the day: the 5th becomes the 6th.
    Value late = value_of(instant(1998, 1, 5, 86'399'500));
    ASSERT_EQ(adu_dgmt(cb(), &late.dv, &r.dv), E_DB_OK);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "1998_01_06 00:00:00 GMT  ");
    Value i = value_of(span(0x10, 0, 0, 1, 0));
    EXPECT_EQ(adu_dgmt(cb(), &i.dv, &r.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25061);

    for (const auto &[d, name] : {std::pair{day(1998, 6, 15), "Mon"}, {day(1582, 1, 1), "Fri"}}) {
        Value x = value_of(d), n(DB_CHR_TYPE, 3);
        ASSERT_EQ(adu_1dayofweek(cb(), &x.dv, &n.dv), E_DB_OK);
        EXPECT_EQ(std::string(n.bytes.begin(), n.bytes.end()), name);
    }
    const struct {
        const char *unit;
        ADU_DATE_VALUE d;
        // The whole interval is converted to the unit as a fraction: 1 day and 43'200'000 ms,
        // which is 12 hours, is 1.5 days. Case and surrounding blanks in the unit name do not
        // matter.
        double value;
    } intervals[] = {{"days", span(0x30, 0, 0, 1, 43'200'000), 1.5},
                     {"hours", span(0x20, 0, 0, 0, 5'400'000), 1.5},
                     {"years", span(0x04, 1, 0, 0, 0), 1.0},
                     {"  DAYS  ", span(0x10, 0, 0, 3, 0), 3.0}};
    for (const auto &c : intervals) {
        Value f(DB_FLT_TYPE, 8);
        ASSERT_EQ(unit_call(adu_intrvl_in, c.unit, c.d, f), E_DB_OK);
        EXPECT_DOUBLE_EQ(f.as<double>(), c.value) << c.unit;
    }
    Value f(DB_FLT_TYPE, 8);
    EXPECT_EQ(unit_call(adu_intrvl_in, "days", day(1998, 1, 1), f), E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505e);
    // A word in the date keyword table is not enough to be a unit here: "fortnight" is in that
    // table, yet it gets the same code as a word of plain letters.
    for (const char *bad : {"fortnight", "am", "abcdefghijklmn"}) {
        EXPECT_EQ(unit_call(adu_intrvl_in, bad, span(0x10, 0, 0, 1, 0), f), E_DB_ERROR) << bad;
        EXPECT_EQ(code(), 0x2505f);
    }
}

TEST_F(DateMath, TruncateAndParts)
{
    // Weeks start on Monday. 1998-01-01 is a Thursday, so its week begins in the previous year, on
    // 1997-12-29.
    EXPECT_EQ(ymd(trunc("week", day(1998, 1, 1))), "1997-12-29");
    EXPECT_EQ(trunc("week", day(1998, 1, 1)).dn_status, 0x1d);
    EXPECT_EQ(ymd(trunc("qtr", day(1998, 5, 17))), "1998-04-01");
    // Week numbers count from the first Monday of the year, so the days before it, here 1 to 4
    // January 1998, are in week 0.
    EXPECT_EQ(part("week", day(1998, 1, 1)), 0);
    EXPECT_EQ(part("week", day(1998, 1, 5)), 1);
    EXPECT_EQ(part("quarter", day(1998, 5, 17)), 2);
    // The local hour: 10:45 in Kolkata (UTC+5:30) truncates to 10:00 there.
    zone("Asia/Kolkata");
    // The instant is 05:15 Greenwich, or 10:45 local. Cutting to the local hour gives 10:00, which
    // is 04:30 Greenwich; cutting the stored time directly would give 05:00 instead.
    const ADU_DATE_VALUE hour = trunc("hour", instant(1998, 1, 5, 5 * 3'600'000 + 15 * 60'000));
    EXPECT_EQ(hour.dn_time, 4 * 3'600'000 + 30 * 60'000);
    Value r(DB_INT_TYPE, 3);
    EXPECT_EQ(unit_call(adu_dextract, "day", day(1998, 1, 1), r), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
    Value d(DB_DTE_TYPE, AD_DN_LENGTH);
    EXPECT_EQ(unit_call(adu_dtruncate, "day", span(0x10, 0, 0, 1, 0), d), E_DB_ERROR);
    EXPECT_EQ(code(), 0x2505d);
}

TEST_F(DateMath, HistogramElementOfACopy)
{
    // 90'000'000 ms is 25 hours, so 4 January carries to the 5th at 01:00, and the expected sum
    // uses day 5 and hour 1. The operand must still hold day 4 and 25 hours afterwards, which
    // shows that the carry is done on a copy.
    Value d = value_of(instant(1998, 1, 4, 90'000'000)), r(DB_INT_TYPE, 4);
    ASSERT_EQ(adu_3datehmap(cb(), &d.dv, &r.dv), E_DB_OK);
    EXPECT_EQ(r.as<int32_t>(), 1998 * 17'520 + 1 * 744 + 5 * 24 + 1);
    EXPECT_EQ(d.bytes, value_of(instant(1998, 1, 4, 90'000'000)).bytes);
}

TEST_F(DateMath, SecondsToText)
{
    // Zero seconds gives blanks here, not 1 January 1970. One second is a real time, and five
    // hours behind Greenwich it still falls on 31 December 1969.
    EXPECT_EQ(seconds_text(adu_1cvrt_date, 0, 9), std::string(9, ' '));
    EXPECT_EQ(seconds_text(adu_1cvrt_date, 1, 9), "31-dec-69");   // negative in New York
    EXPECT_EQ(seconds_text(adu_1cvrt_date, 884'000'000, 9), " 5-jan-98");
    cb()->adf_dfmt = DB_YMD_DFMT;
    // With the year first, this is 6 January 2005: the leading " 5" is the year 05 with its zero
    // blanked, and "06" is the day.
    EXPECT_EQ(seconds_text(adu_1cvrt_date, 1'105'000'000, 9), " 5-jan-06");
    cb()->adf_dfmt = DB_MDY_DFMT;
    EXPECT_EQ(seconds_text(adu_1cvrt_date, 884'000'000, 9), "jan-05-98");
    cb()->adf_dfmt = DB_MLT4_DFMT;
    Value n(DB_INT_TYPE, 4), r(DB_CHR_TYPE, 9);
    // Makes the value nonzero, since zero has its own result, blanks. The format set above is one
    // this routine does not write, hence 0x25060.
    n.bytes[0] = 1;
    EXPECT_EQ(adu_1cvrt_date(cb(), &n.dv, &r.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25060);
    cb()->adf_dfmt = DB_US_DFMT;
    EXPECT_EQ(seconds_text(adu_2cvrt_time, 884'000'000, 5), "06:33");
    // Unlike adu_1cvrt_date, the Greenwich text treats zero as an ordinary time and writes the
    // start of 1970.
    EXPECT_EQ(seconds_text(adu_18cvrt_gmt, 0, 25, DB_CHA_TYPE), "1970_01_01 00:00:00 GMT  ");
    Value three(DB_INT_TYPE, 3);
    EXPECT_EQ(adu_18cvrt_gmt(cb(), &three.dv, &r.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
}

TEST_F(DateMath, MonthCheckLeavesTheTextAlone)
{
    // Returns 0 and sets the number for a month given as a number, a short name or a full name,
    // and 1 for anything else. The text is passed as a writable buffer, so the test also checks
    // that it comes back unchanged.
    for (const char *yes : {"3", "mar", "March"}) {
        std::string text = yes;
        int32_t month = 0;
        EXPECT_EQ(adu_1monthcheck(text.data(), &month), 0) << yes;
        EXPECT_EQ(month, 3);
        EXPECT_EQ(text, yes);
    }
    for (const char *no : {"0", "13", "mo", "xyz"}) {
        int32_t month = 0;
        std::string text = no;
        EXPECT_EQ(adu_1monthcheck(text.data(), &month), 1) << no;
    }
}

TEST(DateClock, CalendarBreakdown)
{
    const struct {
        int32_t t;
        // The fields follow the order of struct tm: second, minute, hour, day, month from 0, year
        // since 1900, weekday from Sunday as 0, and day of the year from 0. So 951'782'400, which
        // is 2000-02-29, gives 29, 1, 100, 2 and 59.
        int32_t f[8];
    } cases[] = {
        {0, {0, 0, 0, 1, 0, 70, 4, 0}},
        {951'782'400, {0, 0, 0, 29, 1, 100, 2, 59}},
        {-1, {59, 59, 23, 31, 11, 69, 3, 364}},
        {INT32_MIN, {52, 45, 20, 13, 11, 1, 5, 346}},
        {INT32_MAX, {7, 14, 3, 19, 0, 138, 2, 18}},
    };
    for (const auto &c : cases) {
        int32_t f[8];
        adu_cvtime(c.t, f);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(f[i], c.f[i]) << c.t << " field " << i;
    }
    // The counter is 64 bits wide because the last step goes beyond INT32_MAX, which would
    // overflow an int32_t. The step is about 114 days, and gmtime_r supplies the expected fields
    // for 435 values.
    for (int64_t t = INT32_MIN; t <= INT32_MAX; t += 9'876'543) {
        int32_t f[8];
        adu_cvtime(static_cast<int32_t>(t), f);
        const time_t tt = static_cast<time_t>(t);
        struct tm g{};
        gmtime_r(&tt, &g);
        const int32_t expected[8] = {g.tm_sec, g.tm_min, g.tm_hour, g.tm_mday,
                                     g.tm_mon, g.tm_year, g.tm_wday, g.tm_yday};
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(f[i], expected[i]) << t << " field " << i;
    }
}

TEST_F(DateMath, DateNowAndQueryConstants)
{
    // 3'723 seconds after midnight is 01:02:03, which comes back as 3'723'000 ms on 29 February.
    TestClock::seconds = 951'782'400 + 3'723;
    Value d(DB_DTE_TYPE, AD_DN_LENGTH);
    ASSERT_EQ(adu_datenow(cb(), &d.dv), E_DB_OK);
    const ADU_DATE_VALUE now = read_value(d.bytes.data());
    EXPECT_EQ(now.dn_status, 0x21);
    EXPECT_EQ(ymd(now), "2000-02-29");
    EXPECT_EQ(now.dn_time, 3'723'000);
    // The routine wants exactly the non-nullable date type at its own length; the nullable type
    // and a length of 13 are refused with different codes.
    Value nullable(-DB_DTE_TYPE, AD_DN_LENGTH + 1), short_date(DB_DTE_TYPE, 13);
    EXPECT_EQ(adu_datenow(cb(), &nullable.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22004);
    EXPECT_EQ(adu_datenow(cb(), &short_date.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x22005);

    ADF_SERVER_FUNC &bintim = block->adf_srv_funcs[0];
    auto read = [&](int32_t length, DB_DT_ID type = DB_INT_TYPE) {
        Value r(type, length);
        const DB_STATUS status = adu_dbconst(cb(), &bintim, &r.dv);
        return std::pair{status, r.bytes};
    };
    auto as_int = [](const std::vector<unsigned char> &b) {
        int32_t v = 0;
        // Copies as many bytes as the result has, so the result must be at most four bytes long. A
        // two-byte value fills the low half on a little-endian machine, with the rest left zero.
        std::memcpy(&v, b.data(), b.size());
        return v;
    };
    // No block: every read asks the routine.
    TestClock::reads = 0;
    read(4);
    read(4);
    EXPECT_EQ(TestClock::reads, 2);
    ADF_QUERY_CONSTANTS constants{};
    cb()->adf_constants = &constants;
    TestClock::seconds = 1000;
    EXPECT_EQ(as_int(read(4).second), 1000);
    // The clock moves on, yet the next reads still give 1000: the first value is held in the
    // constants block for as long as that block is in use. The two-byte read is served from the
    // same held value.
    TestClock::seconds = 2000;
    EXPECT_EQ(as_int(read(4).second), 1000);
    EXPECT_EQ(constants.adk_held, 1);
    EXPECT_EQ(as_int(read(2).second), 1000);
    EXPECT_EQ(read(3).first, E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
    // A longer value is computed each time and not held.
    ADF_QUERY_CONSTANTS fresh{};
    cb()->adf_constants = &fresh;
    TestClock::reads = 0;
    read(8, DB_CHA_TYPE);
    read(8, DB_CHA_TYPE);
    EXPECT_EQ(TestClock::reads, 2);
    EXPECT_EQ(fresh.adk_held, 0);
    // A failing routine's status comes back, nothing held.
    TestClock::failure = E_DB_ERROR;
    EXPECT_EQ(read(4).first, E_DB_ERROR);
    EXPECT_EQ(fresh.adk_held, 0);
    // Same routine, but the entry's second field is 3. E_DB_SEVERE, not the E_DB_ERROR set for the
    // clock, shows that the entry itself is refused.
    ADF_SERVER_FUNC odd{bintim.adf_request, 3};
    Value r(DB_INT_TYPE, 4);
    EXPECT_EQ(adu_dbconst(cb(), &odd, &r.dv), E_DB_SEVERE);
    EXPECT_EQ(code(), 0x29999);
}

TEST_F(DateMath, CalendarAgreesWithPython)
{
    using namespace python_tables;
    for (const MonthCase &c : kMonthCases) {
        ADU_DATE_VALUE r{};
        ASSERT_EQ(run(adu_1date_addu, day(c.y, c.m, c.d), span(0x08, 0, c.n, 0, 0), &r), E_DB_OK);
        char expected[40];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", c.ry, c.rm, c.rd);
        EXPECT_EQ(ymd(r), expected) << c.y << "-" << c.m << "-" << c.d << " + " << c.n;
    }
    for (const DayCase &c : kDayCases) {
        const ADU_DATE_VALUE a = day(c.y, c.m, c.d);
        ADU_DATE_VALUE r{};
        ASSERT_EQ(run(adu_7date_subu, a, day(c.by, c.bm, c.bd), &r), E_DB_OK);
        // The day count is split into a high part and a low 16 bits, so long spans need both:
        // 70,000 days would be 1 and 4,464.
        EXPECT_EQ(r.dn_highday * 65536 + r.dn_lowday, c.days);
        Value v = value_of(a), name(DB_CHR_TYPE, 3);
        ASSERT_EQ(adu_1dayofweek(cb(), &v.dv, &name.dv), E_DB_OK);
        EXPECT_EQ(std::string(name.bytes.begin(), name.bytes.end()), c.dow);
        char monday[40], quarter[40];
        std::snprintf(monday, sizeof monday, "%04d-%02d-%02d", c.wy, c.wm, c.wd);
        std::snprintf(quarter, sizeof quarter, "%04d-%02d-01", c.y, c.qm);
        EXPECT_EQ(ymd(trunc("week", a)), monday) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(ymd(trunc("quarter", a)), quarter);
        EXPECT_EQ(part("week", a), c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(part("quarter", a), c.quarter);
    }
    // In UTC the local date and time texts describe the same moment as the Greenwich text, so one
    // table row can serve all three routines.
    zone("UTC");
    for (const SecondsCase &c : kSecondsCases) {
        EXPECT_EQ(seconds_text(adu_18cvrt_gmt, c.seconds, 25, DB_CHA_TYPE), c.gmt);
        EXPECT_EQ(seconds_text(adu_1cvrt_date, c.seconds, 9), c.date) << c.seconds;
        EXPECT_EQ(seconds_text(adu_2cvrt_time, c.seconds, 5), c.time);
    }
}

TEST_F(DateMath, NewYorkChangesAgreeWithPython)
{
    for (const python_tables::ZoneCase &c : python_tables::kNewYorkCases) {
        // The table gives Greenwich milliseconds, while the text and the hour are New York's. Both
        // must apply the same offset on either side of a clock change.
        const ADU_DATE_VALUE d = instant(c.y, c.m, c.d, c.ms);
        Value v = value_of(d), text(DB_CHA_TYPE, 20);
        ASSERT_EQ(adu_6datetostr(cb(), &v.dv, &text.dv), E_DB_OK);
        EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), c.text);
        EXPECT_EQ(part("hour", d), c.hour) << c.text;
    }
}

}  // namespace
