// Date input and output: the formats, keywords, times, intervals and their
// refusals, the layouts and the round trips, against a settable clock.
#include <gtest/gtest.h>

#include <string>

#include "tests/date_clock.h"
#include "types/date/date_value.h"

namespace {


// Reads date text into values and writes values back as text, covering nine input and output
// formats, keywords, times, intervals and refusals. The in helper calls adu_14strtodate and the
// out helper adu_6datetostr; refusal and fields build on in to return an error code or the
// normalised fields. Both directions take their layout from adf_dfmt, which the helpers set on
// each call, so a test that calls a routine directly must set it itself. Times without a date
// depend on TestClock, and stored times are Greenwich time while the texts are local.
class DateText : public DateFacility {
protected:
    // Reads text; the status, with the value in *out.
    DB_STATUS in(const std::string &text, ADU_DATE_VALUE *out = nullptr, int32_t fmt = DB_US_DFMT)
    {
        cb()->adf_dfmt = fmt;
        Value t = text_value(text, DB_CHR_TYPE);
        Value result(DB_DTE_TYPE, AD_DN_LENGTH, 0xEE);
        const DB_STATUS status = adu_14strtodate(cb(), &t.dv, &result.dv);
        if (status != E_DB_OK) {
            // A refused text must leave the result untouched, which the 0xEE fill makes visible.
            // It also means that *out holds no date after a failure.
            EXPECT_EQ(result.bytes, std::vector<unsigned char>(AD_DN_LENGTH, 0xEE));
        }
        EXPECT_EQ(std::string(t.bytes.begin(), t.bytes.end()), text);
        if (out != nullptr)
            *out = read_value(result.bytes.data());
        return status;
    }
    int32_t refusal(const std::string &text, int32_t fmt = DB_US_DFMT)
    {
        // Clears the code of any earlier call, so a routine that fails without setting one cannot
        // pass on a leftover value.
        s.cb.adf_errcb.ad_errcode = 0;
        EXPECT_NE(in(text, nullptr, fmt), E_DB_OK) << text;
        return code();
    }
    // Normalised calendar fields of what the text reads as.
    std::string fields(const std::string &text, int32_t fmt = DB_US_DFMT)
    {
        ADU_DATE_VALUE d{};
        EXPECT_EQ(in(text, &d, fmt), E_DB_OK) << text << " " << s.text();
        adu_1normldate(&d);
        char b[64];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %d", d.dn_year, d.dn_month, d.dn_lowday,
                      d.dn_time);
        return b;
    }
    std::string out(const ADU_DATE_VALUE &d, int32_t length = 25, DB_DT_ID type = DB_CHA_TYPE,
                    int32_t fmt = DB_US_DFMT)
    {
        cb()->adf_dfmt = fmt;
        Value v = value_of(d);
        Value r(type, length, 0xEE);
        EXPECT_EQ(adu_6datetostr(cb(), &v.dv, &r.dv), E_DB_OK) << s.text();
        return std::string(r.bytes.begin(), r.bytes.end());
    }
};

TEST(DateTables, KeywordsSortedAndTablesEnded)
{
    ASSERT_EQ(Adu_dt_size, 66);
    // The order is strict, so there are no duplicates either; the lookup below must return the
    // very entry it was asked for, which two equal words would break.
    for (int i = 1; i < Adu_dt_size; ++i)
        EXPECT_LT(std::string(Adu_datename[i - 1].d_word), std::string(Adu_datename[i].d_word));
    for (int i = 0; i < Adu_dt_size; ++i) {
        const ADU_DATENAME &e = Adu_datename[i];
        EXPECT_EQ(ad0_13tab_look(e.d_word), &e);
        EXPECT_EQ(e.d_zero, 0);
    }
    EXPECT_EQ(ad0_13tab_look("fortnight")->d_class, 'u');
    // A null name ends the month table after 23 entries. The weekday table starts with Thursday
    // because a day number that divides by 7 is a Thursday.
    EXPECT_EQ(Adu_monthtab[23].m_name, nullptr);
    EXPECT_STREQ(Adu_monthtab[11].m_name, "dec");
    EXPECT_STREQ(Adu_weekdays[0].w_name, "Thu");
    for (const ADU_TEMPLATE *table : Adu_multi_tmplts) {
        EXPECT_EQ(table[10].t_pattern, nullptr);
        EXPECT_STREQ(table[7].t_pattern, "n");
    }
    EXPECT_STREQ(Adu_6mdy[2].t_pattern, "m-n-n");
}

TEST_F(DateText, EmptyTextGivesTheEmptyDate)
{
    // Separators with nothing between them count as empty text, and the empty date is twelve zero
    // bytes.
    for (const char *text : {"", "  /  /  "}) {
        ADU_DATE_VALUE d{};
        ASSERT_EQ(in(text, &d), E_DB_OK);
        EXPECT_EQ(value_of(d).bytes, std::vector<unsigned char>(12, 0));
    }
}

TEST_F(DateText, FormatsAndTemplates)
{
    EXPECT_EQ(fields("1/2/1998"), "1998-01-02 0");
    EXPECT_EQ(fields("1/2/1998", DB_MLTI_DFMT), "1998-02-01 0");
    for (int32_t f = 0; f <= 8; ++f) {
        EXPECT_EQ(fields("1998_02_01", f), "1998-02-01 0") << f;
        // A named month does not free the order of the other parts: year-first and month-first
        // formats expect their own order, and the other seven take the day first.
        const char *named = f == DB_YMD_DFMT ? "1998-jan-12" : f == DB_MDY_DFMT ? "jan-12-1998"
                                                                              : "12-jan-1998";
        EXPECT_EQ(fields(named, f), "1998-01-12 0") << f;
    }
    EXPECT_EQ(fields("12-jan-98"), "1998-01-12 0");
    // 49 falls in 2049 and 98 in 1998 under the cutoff used here; without a cutoff, 49 is simply
    // 1949.
    EXPECT_EQ(fields("12-jan-49"), "2049-01-12 0");
    cb()->adf_year_cutoff = TM_NO_CUTOFF;
    EXPECT_EQ(fields("12-jan-49"), "1949-01-12 0");
    cb()->adf_year_cutoff = 50;
    // Digits without separators are split by the format: month, day, year for US and day, month,
    // year for German. Four digits are taken as month and day of the clock's year in the
    // year-first format, but the German one refuses them.
    EXPECT_EQ(fields("010298"), "1998-01-02 0");
    EXPECT_EQ(fields("010298", DB_GERM_DFMT), "1998-02-01 0");
    EXPECT_EQ(fields("01021998", DB_GERM_DFMT), "1998-02-01 0");
    EXPECT_EQ(fields("0102", DB_YMD_DFMT), "1998-01-02 0");
    EXPECT_EQ(refusal("0102", DB_GERM_DFMT), 0x25052);
    ADU_DATE_VALUE d{};
    ASSERT_EQ(in("12-JAN-1998", &d), E_DB_OK);
    EXPECT_EQ(d.dn_status, 0x1d);
}

TEST_F(DateText, TimesNowAndToday)
{
    // The clock reads 1998-06-15 16:00 GMT, noon in New York.
    EXPECT_EQ(fields("10:30"), "1998-06-15 52200000");   // 14:30 GMT
    ADU_DATE_VALUE d{};
    ASSERT_EQ(in("10:30:15 pm est", &d), E_DB_OK);
    // 22:30:15 at five hours behind Greenwich is 27:30:15, or 99'015'000 ms. The value is not
    // normalised, so the time exceeds a day and the day stays 15. The named zone is used even
    // though New York is on summer time.
    EXPECT_EQ(d.dn_time, 99'015'000);
    EXPECT_EQ(d.dn_lowday, 15);
    // 12 am is hour 0 and 12 pm is hour 12, before the four-hour summer offset is added.
    ASSERT_EQ(in("12:00 am", &d), E_DB_OK);
    EXPECT_EQ(d.dn_time, 4 * 3'600'000);                 // midnight EDT
    ASSERT_EQ(in("12:30 pm", &d), E_DB_OK);
    EXPECT_EQ(d.dn_time, 16 * 3'600'000 + 30 * 60'000);
    ASSERT_EQ(in("now", &d), E_DB_OK);
    EXPECT_EQ(d.dn_status, 0x21);
    EXPECT_EQ(adu_5time_of_date(&d), k1998_06_15_1600);
    ASSERT_EQ(in("today", &d), E_DB_OK);
    // "today" sets only the absolute bit and carries no time, unlike "now"; that is also why a
    // time after it is refused.
    EXPECT_EQ(d.dn_status, 0x01);
    EXPECT_EQ(d.dn_time, 0);
    EXPECT_EQ(d.dn_lowday, 15);
    EXPECT_EQ(refusal("today 10:00"), 0x25052);
    EXPECT_EQ(fields("12-jan-1998 10:30:15"), "1998-01-12 55815000");
    // am/pm applies before the range check: 13 pm is refused.
    EXPECT_EQ(refusal("13:00 pm"), 0x25056);
}

TEST_F(DateText, Intervals)
{
    struct Case {
        const char *text;
        uint8_t status;
        int16_t years, months;
        int32_t days, ms;
    } cases[] = {
        {"3 days", 0x12, 0, 0, 3, 0},
        {"-2 hrs", 0x22, 0, 0, 0, -7'200'000},
        {"1 yr 6 mos", 0x0e, 1, 6, 0, 0},
        {"1:30 hrs 2 days", 0x32, 0, 0, 2, 5'400'000},
        {"36 hours", 0x32, 0, 0, 1, 43'200'000},
        {"-1:30:15 hours", 0x22, 0, 0, 0, -5'415'000},
    };
    for (const Case &c : cases) {
        ADU_DATE_VALUE d{};
        ASSERT_EQ(in(c.text, &d), E_DB_OK) << c.text << " " << s.text();
        EXPECT_EQ(d.dn_status, c.status) << c.text;
        EXPECT_EQ(d.dn_year, c.years) << c.text;
        EXPECT_EQ(d.dn_month, c.months) << c.text;
        EXPECT_EQ(d.dn_highday * 65536 + d.dn_lowday, c.days) << c.text;
        EXPECT_EQ(d.dn_time, c.ms) << c.text;
    }
}

TEST_F(DateText, Refusals)
{
    const struct {
        const char *text;
        int32_t fmt;
        int32_t code;
    } cases[] = {
        {"2 weeks", 0, 0x25052},     {"1 quarter", 0, 0x25052},  {"31/2/1998", 1, 0x25055},
        {"1/1/1500", 0, 0x25053},    {"25:00", 0, 0x25056},      {"801 years", 0, 0x2505a},
        {"5 pm 3 days", 0, 0x25059}, {"1998#01", 0, 0x25058},    {"tomorrow", 0, 0x25052},
        {"3 days est", 0, 0x25052},  {"2147483640", 0, 0x25052}, {"13-1-1998", 0, 0x25054},
        {"3 days 4 days", 0, 0x25052},  {"9000000 days", 0, 0x25052},
        {"3 may 2 days", 0, 0x25052},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.text, c.fmt), c.code) << c.text;
    // Work areas: the text, the values and the tokens are bounded.
    EXPECT_EQ(refusal(std::string(4100, ' ')), 0x25052);
    std::string values;
    for (int i = 0; i < 17; ++i)
        values += "1 ";
    EXPECT_EQ(refusal(values), 0x25052);
    EXPECT_EQ(refusal(std::string(64, '-')), 0x25052);
    // One blank fewer than the refused text above is still accepted, and reads as blank text.
    EXPECT_EQ(in(std::string(4099, ' ')), E_DB_OK);
}

TEST_F(DateText, ClockFailureComesBackUnchanged)
{
    // A time alone takes its date from the clock, so the clock's own status has to reach the
    // caller.
    TestClock::failure = E_DB_ERROR;
    EXPECT_EQ(in("10:30"), E_DB_ERROR);
    EXPECT_EQ(in("12-jan-1998"), E_DB_OK);   // a whole date does not read the clock
}

TEST_F(DateText, Layouts)
{
    // The position in the list is the format number, and each text is padded to 25 with blanks.
    const char *expected[] = {"05-jan-1998", "05/01/98",    "1998-01-05",
                              "980105",      "05.01.1998",  "1998-jan-05",
                              "jan-05-1998", "05-jan-1998", "05/01/1998"};
    for (int32_t f = 0; f <= 8; ++f) {
        const std::string text = expected[f];
        EXPECT_EQ(out(day(1998, 1, 5), 25, DB_CHA_TYPE, f), text + std::string(25 - text.size(), ' '));
    }
    // 14:05:09 EST is 19:05:09 GMT.
    EXPECT_EQ(out(instant(1998, 1, 5, 68'709'000), 20), "05-jan-1998 14:05:09");
    // Milliseconds are written as four digits, so 250 ms reads .0250, and they fill the 25
    // characters exactly.
    EXPECT_EQ(out(instant(1998, 1, 5, 68'709'250), 25), "05-jan-1998 14:05:09.0250");
    // The sign in Etc zone names is reversed: Etc/GMT-1 is one hour ahead of Greenwich. 23:30 on
    // 31 December therefore prints as 00:30 in the next year.
    zone("Etc/GMT-1");
    EXPECT_EQ(out(instant(1997, 12, 31, 84'600'000), 20), "01-jan-1998 00:30:00");
}

TEST_F(DateText, IntervalsAndRefusals)
{
    const struct {
        ADU_DATE_VALUE d;
        const char *text;
    } cases[] = {
        {span(0x0c, 1, 6, 0, 0), "1 yrs 6 mos"},
        {span(0x20, 0, 0, 0, -7'200'000), "-2 hrs"},
        {span(0x30, 0, 0, 1, 43'200'000), "1 days 12 hrs"},
        {span(0x20, 0, 0, 0, 0), "0 hrs"},
        {span(0x20, 0, 0, 0, -5'400'000), "-1 hrs -30 mins"},
        {span(0x20, 0, 0, 0, 1'500), "1 secs 500 msec"},
    };
    for (const auto &c : cases) {
        Value v = value_of(c.d);
        Value r(DB_VCH_TYPE, 42);
        ASSERT_EQ(adu_6datetostr(cb(), &v.dv, &r.dv), E_DB_OK);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(r.bytes.data() + 2), r.as<uint16_t>()),
                  c.text);
    }
    // The text is cut at ten characters without an error under the default mode, so "mos" loses
    // its last letter.
    EXPECT_EQ(out(span(0x1c, 1, 2, 3, 0), 10), "1 yrs 2 mo");
    EXPECT_EQ(out(ADU_DATE_VALUE{}, 8), std::string(8, ' '));
    Value v = value_of(day(1998, 1, 5));
    Value r(DB_CHA_TYPE, 25, 0xEE);
    // The format numbers run from 0 to 8. Number 9 is refused before a byte of the result is
    // written.
    cb()->adf_dfmt = 9;
    EXPECT_EQ(adu_6datetostr(cb(), &v.dv, &r.dv), E_DB_ERROR);
    EXPECT_EQ(code(), 0x25060);
    EXPECT_EQ(r.bytes, std::vector<unsigned char>(25, 0xEE));
    cb()->adf_dfmt = 0;
    Value i(DB_INT_TYPE, 4);
    EXPECT_NE(adu_6datetostr(cb(), &v.dv, &i.dv), E_DB_OK);
    EXPECT_EQ(code(), 0x29999);
    // Truncation mode 3 refuses an interval cut by the move.
    cb()->adf_strtrunc_opt = ADF_STRTRUNC_FAIL;
    Value yrs = value_of(span(0x1c, 1, 2, 3, 0));
    Value c10(DB_CHA_TYPE, 10);
    EXPECT_NE(adu_6datetostr(cb(), &yrs.dv, &c10.dv), E_DB_OK);
    EXPECT_EQ(code(), 0x21082);
}

TEST_F(DateText, RoundTripsInEveryFormat)
{
    for (int32_t f = 0; f <= 8; ++f) {
        // These two formats write two-digit years, so only years from 1950 to 2049 read back as
        // the same century.
        const bool short_year = f == DB_MLTI_DFMT || f == DB_ISO_DFMT;
        for (int32_t year : {1582, 1700, 1950, 1999, 2000, 2037, 2049, 2200, 2382}) {
            if (short_year && (year < 1950 || year > 2049))
                continue;
            for (const ADU_DATE_VALUE &d :
                 {day(static_cast<int16_t>(year), 2, 28), day(static_cast<int16_t>(year), 12, 31),
                  instant(static_cast<int16_t>(year), 7, 4, 45'296'000)}) {
                const std::string text = out(d, 25, DB_CHA_TYPE, f);
                ADU_DATE_VALUE back{};
                ASSERT_EQ(in(text, &back, f), E_DB_OK) << f << " " << text << " " << s.text();
                // The second text is compared with the first rather than the raw values, since a
                // value read back may differ in its status bits or be unnormalised.
                EXPECT_EQ(out(back, 25, DB_CHA_TYPE, f), text) << f;
            }
        }
    }
}

}  // namespace
