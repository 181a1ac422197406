// Date templates: the calendar routines, dates and intervals shown under
// templates (elements, names, ordinals, am/pm, unit words, slack, fields
// that overflow), typed text read back (defaults, errors, the session's
// date format kept), and the round trip of a table of dates whose texts
// were made with Python's datetime.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adf_errors.h"
#include "date_template_test.h"

namespace {

using DateTemplates = DateSession;

// Day 1 is 1 January 1582, and the leap rule is applied back to that year as Python does.
TEST(DateCalendar, DayNumbersDaysOfTheYearAndBack)
{
    EXPECT_EQ(f_daysince1582(1582, 1, 1), 1);
    // Python: date(2020,12,25).toordinal() - date(1582,1,1).toordinal() + 1
    EXPECT_EQ(f_daysince1582(2020, 12, 25), 160336);
    // The number is 141715, which is 7 times 20245. A remainder of 0 therefore means Thursday and
    // 1 means Friday, the weekday of day 1.
    EXPECT_EQ(f_daysince1582(1970, 1, 1) % 7, 0);   // a Thursday
    EXPECT_EQ(f_dayofyear(2020, 12, 31), 366);
    // 31 days of January, 28 of February and one more make 60; with a leap day it would be 61.
    EXPECT_EQ(f_dayofyear(1900, 3, 1), 60);          // 1900 is no leap year
    int32_t year = 0, month = 0, day = 0;
    EXPECT_EQ(f_monthdayofmonth(60, 2000, &month, &day), 0);
    // Month and day are folded into one number, so 229 is 29 February: day 60 less the 31 days of
    // January.
    EXPECT_EQ(month * 100 + day, 229);
    // 2021 has 365 days, so day 366 does not exist and the call answers 1 instead of 0.
    EXPECT_EQ(f_monthdayofmonth(366, 2021, &month, &day), 1);
    // The numbers sit at edges: the end of February 1582 and the day after, the last day of the
    // first 400 years (146097) and the day that follows, and 31 December 2382.
    for (const int32_t n : {1, 59, 60, 146097, 146098, 160336, 292559}) {
        ASSERT_EQ(f_yearmonthdayofmonth(n, &year, &month, &day), 0) << n;
        EXPECT_EQ(f_daysince1582(year, month, day), n);
    }
    // February must still have 28 days in the shared table after the leap years worked out above.
    EXPECT_EQ(monsize[1], 28);
}

TEST(DateScanners, NumbersAndWords)
{
    char text[] = "  - 12x 345";
    char *p = text;
    int32_t value = 0;
    // The result counts digits, not characters: blanks and the sign are passed over, "12" gives 2,
    // and the pointer stops at the 'x'.
    EXPECT_EQ(f_getnumber(&p, 0, &value), 2);
    EXPECT_EQ(value, -12);
    EXPECT_EQ(*p, 'x');
    ++p;
    // The limit of 3 covers the blank, '3' and '4', so the '5' stays unread and two digits are
    // reported.
    EXPECT_EQ(f_getnumber(&p, 3, &value), 2);   // the blank counts
    EXPECT_EQ(value, 34);
    char big[] = "99999999999";
    p = big;
    // Eleven nines do not fit the 32-bit value; the call reports no digits and leaves the pointer
    // where it was.
    EXPECT_EQ(f_getnumber(&p, 0, &value), 0);
    EXPECT_EQ(p, big);

    char out[16] = "00000";
    char *at = out + 4;
    // One digit goes to the position the pointer stands at, and the pointer ends just behind it.
    EXPECT_EQ(f_formnumber(7, 2, &at), 1);
    EXPECT_EQ(at, out + 5);
    at = out + 4;
    // The number ends where the pointer stands, so with room to the left the '2' lands one place
    // before it.
    EXPECT_EQ(f_formnumber(25, 5, &at), 2);   // over the position before
    EXPECT_EQ(std::string(out, 5), "00025");
    at = out + 4;
    // Ten digits exceed the width of 2, so they are written forward from the pointer. They end at
    // index 13, which is why the buffer has 16 bytes.
    EXPECT_EQ(f_formnumber(3155695200LL, 2, &at), 10);   // on from *p
    EXPECT_EQ(std::string(out + 4, 10), "3155695200");

    f_initlen();
    char pattern[] = "SUnday";
    at = out;
    // Word 6 is Wednesday in the count where 0 is Thursday. The case is taken from the pattern
    // letter by letter, and the letters beyond its six come out in lower case.
    EXPECT_EQ(f_formword(F_Fulldow, 6, pattern, &at), 9);
    EXPECT_EQ(std::string(out, 9), "WEdnesday");
}

struct OutputCase {
    const char *format;
    const char *value;   // "" for the empty date
    std::string expected;
};

// Each row parses its own format and shows one value in a display of the template's width, so
// padding is part of the expected text.
TEST_F(DateTemplates, DatesAndIntervalsShownUnderTemplates)
{
    // The meaning of an element depends on its neighbours: "3" alone is the day number since 1582,
    // beside a year it is the day of the year (360 for 25 December 2020), and beside a month the
    // day of the month. In intervals the smallest unit takes up the rest: 1 year 6 months is 18
    // months, and 1 day 13 hours rounds to 2 days. Slack from '|' or from a short value goes to
    // the right, with '+' to the left, with '*' to both sides.
    const std::vector<OutputCase> cases = {
        {"d\"03/02/1901\"", "2020-12-25", "25/12/2020"},
        {"d\"3/2/1\"", "2021-01-05", "5/1/21"},
        {"d\"3/2/1|\"", "2021-01-05", "5/1/21  "},
        {"d\"Sunday February|\"", "2021-05-04", "Tuesday May        "},
        {"d\"SUNDAY|\"", "2021-05-05", "WEDNESDAY"},
        {"di\"1 years 2 months\"", "1 year 6 months", "1 year 6 months"},
        {"di\"1 YEARS 2 Months\"", "2 years 1 month", "2 YEARS 1 Month"},
        {"di\"2\"", "1 year 6 months", "18"},
        {"di\"3\"", "1 day 13 hours", "2"},
        {"di\"3\"", "-1 day -13 hours", "-2"},
        {"d\"3\"", "2020-12-25", "160336"},
        {"d\"1 3\"", "2020-12-25", "20 360"},
        {"d\"16\"", "2020-12-25 09:30:00", "09"},
        {"d\"16\"", "2020-12-25 21:30:00", "21"},
        {"d\"4 pm\"", "2020-12-25 00:30:00", "12 am"},
        {"d\"4 P\"", "2020-12-25 13:30:00", "1 P"},
        {"d\"3rd feb\"", "2021-01-01", "1st jan"},
        {"d\"3rd feb\"", "2021-01-22", "22nd jan"},
        {"d\"3rd feb\"", "2021-01-11", "11th jan"},
        {"d\"3 days 2\"", "2021-01-11", "11 days 1"},
        {"di\"000000000006\"", "100 years", "003155695200"},
        {"+d\"3/2/1\"", "2021-01-05", "  5/1/21"},
        {"*d\"3/2/1\"", "2021-01-05", " 5/1/21 "},
        {"d\"03/02/1901\"", "", "          "},
    };
    for (const OutputCase &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        // An empty text is not converted; a freshly made value stands for the empty date and shows
        // as ten blanks.
        Value value = *c.value != '\0' ? date(c.value) : Value(DB_DTE_TYPE, AD_DN_LENGTH);
        EXPECT_EQ(shown_under(f.fmt, value), c.expected) << c.format << " " << c.value;
        EXPECT_EQ(last_status, E_DB_OK) << c.format;
    }
}

// An element wider than the field leaves all '*' and a warning, never a
// character past the field (the display has exactly its width).
TEST_F(DateTemplates, ElementsThatDoNotFitFillTheFieldWithStars)
{
    // 100 years are 3155695200 seconds, ten digits for a field of five.
    ParsedFormat f = parse_format(cb, "di\"6\"");
    ASSERT_EQ(f.status, E_DB_OK);
    ASSERT_EQ(f.fmt->fmt_width, 5);
    Value century = date("100 years");
    EXPECT_EQ(shown_under(f.fmt, century), "*****");
    EXPECT_EQ(code(), W_FM1000_NO_ROOM);
    EXPECT_EQ(last_status, E_DB_WARN);

    // The width is 8, the length of "1 years". "800 years" needs 9 characters and gives stars,
    // while "10 years" fills the field exactly.
    ParsedFormat years = parse_format(cb, "di\"1 years\"");
    Value long_span = date("800 years");
    EXPECT_EQ(shown_under(years.fmt, long_span), "********");
    Value short_span = date("10 years");
    EXPECT_EQ(shown_under(years.fmt, short_span), "10 years");
}

// A date with time is read through the "c" conversion in local time with
// the year-month-day layout; the session's date format is back afterwards.
// An interval under an absolute template, and an absolute date under an
// interval template, take the session's date format.
TEST_F(DateTemplates, OtherKindsTakeTheSessionsDateFormat)
{
    // Set to a layout other than year-month-day, so a format that is not put back shows up in the
    // check below.
    cb->adf_dfmt = DB_GERM_DFMT;
    ParsedFormat f = parse_format(cb, "d\"03/02/1901 16:05:06\"");
    Value moment = date("2020-12-25 16:05:06");
    EXPECT_EQ(shown_under(f.fmt, moment), "25/12/2020 16:05:06");
    EXPECT_EQ(cb->adf_dfmt, DB_GERM_DFMT);

    Value span = date("2 days");
    ParsedFormat absolute = parse_format(cb, "d\"1901\"");
    Value plain = display_of(30);
    // The ordinary conversion supplies the expected text, so the test does not depend on how an
    // interval is worded.
    ASSERT_EQ(afe_cvinto(cb, &span.dv, &plain.dv), E_DB_OK);
    Value shown = display_of(30);
    EXPECT_EQ(f_fmtdate(cb, &span.dv, absolute.fmt, &shown.dv), E_DB_OK);
    EXPECT_EQ(shown.counted_text(), plain.counted_text());

    ParsedFormat interval = parse_format(cb, "di\"3\"");
    Value day = date("2020-12-25");
    Value german = display_of(30);
    // The interval template is ignored for an absolute date, which appears in the German layout
    // set above.
    ASSERT_EQ(f_fmtdate(cb, &day.dv, interval.fmt, &german.dv), E_DB_OK);
    EXPECT_EQ(german.counted_text(), "25.12.2020");

    // A nullable date is shown by its bytes, its null byte left as it was.
    Value nullable = date("2020-12-25").nullable();
    ParsedFormat dmy = parse_format(cb, "d\"03/02/1901\"");
    EXPECT_EQ(shown_under(dmy.fmt, nullable), "25/12/2020");
    // The type must also be negative again afterwards, so showing the value leaves it nullable.
    EXPECT_EQ(nullable.null_byte(), 0);
    EXPECT_EQ(nullable.dv.db_datatype, -DB_DTE_TYPE);
}

// With error 0 and no expected text, only the status is checked.
struct InputCase {
    const char *format;
    const char *text;
    int32_t error;          // 0: reads as `expected`
    const char *expected;   // a date text, or a word the message holds
};

// Covers what is filled in for missing parts, what is refused, and whether the session's date
// format survives either outcome.
TEST_F(DateTemplates, TypedTextReadUnderTemplates)
{
    // Missing parts come from the clock or the start of the period: "7" under "2" is 1 July 2026,
    // and "2021" under "1901" is 1 January. Elements written without separators have fixed widths,
    // so "251220" splits into 25, 12 and 20, while five or seven digits are refused. In
    // "12/25/20234" the year takes four digits and the message names the '4' left over.
    // "31/02/2021" fits its template and fails only as a date.
    const std::vector<InputCase> cases = {
        {"d\"03/02/1901 4 pm\"", "25/12/2020 12 am", 0, "2020-12-25 00:00:00"},
        {"d\"03/02/1901 4 pm\"", "25/12/2020 1 PM", 0, "2020-12-25 13:00:00"},
        {"d\"03/02/1901 4 pm\"", "25/12/2020 12 pm", 0, "2020-12-25 12:00:00"},
        {"d\"16:05\"", "12:30", 0, nullptr},
        {"d\"2\"", "7", 0, "2026-07-01"},
        {"d\"feb 1901\"", "MARCH 2021", 0, "2021-03-01"},
        {"d\"3 feb\"", "25 dec", 0, "2026-12-25"},
        {"d\"1901\"", "2021", 0, "2021-01-01"},
        {"d\"000003\"", "160336", 0, "2020-12-25"},
        {"d\"030201\"", "251220", 0, "2020-12-25"},
        {"d\"2\"", "12", 0, "2026-12-01"},
        {"d\"3\"", "160336", 0, "2020-12-25"},
        {"d\"2\"", "123", E_FM2001_NUMBER_MISSING, nullptr},
        {"d\"su 3 feb 1901\"", "th 1 jan 1970", 0, "1970-01-01"},
        {"d\"su 3 feb 1901\"", "xx 1 jan 1970", E_FM2003_NOT_KEYWORD, "xx"},
        {"d\"3rd feb\"", "22nd dec", 0, "2026-12-22"},
        {"d\" 3/ 2/1901\"", "  5/ 1/ 2021  ", 0, "2021-01-05"},
        {"d\"1901 003\"", "2021 366", E_FM2005_DAY_PAST_YEAR, "366"},
        {"d\"1901 003\"", "2020 366", 0, "2020-12-31"},
        {"d\"03/02/1901\"", "25", E_FM2004_PART_MISSING, "months"},
        {"d\"1 3\"", "21", E_FM2004_PART_MISSING, "days"},
        {"d\"3 of 2\"", "25 in 12", E_FM2013_WORD_DIFFERS, "in"},
        {"d\"3 of 2\"", "25 o 12", 0, "2026-12-25"},
        {"d\"2/3/1901\"", "12/25/20234", E_FM2001_NUMBER_MISSING, "'4'"},
        {"d\"2/3/1901\"", "12-25-2023", E_FM2000_EXPECTED_CHAR, "-"},
        {"d\"030201\"", "25122", E_FM2001_NUMBER_MISSING, "25122"},
        {"d\"030201\"", "2512201", E_FM2001_NUMBER_MISSING, nullptr},
        {"d\"030201\"", "25 220", E_FM2001_NUMBER_MISSING, nullptr},
        {"d\"3 feb\"", "25 12", E_FM2002_WORD_MISSING, "feb"},
        {"d\"sunday\"", "monday", E_FM2015_NO_ELEMENT, nullptr},
        {"di\"1 years\"", "1 years", E_FM2003_NOT_KEYWORD, nullptr},
        {"d\"03/02/1901\"", "31/02/2021", E_AD5055_DATE_DAY, nullptr},
        {"di\"3 4:05\"", "2 13:30", 0, "2 days 13 hours 30 minutes"},
    };
    for (const InputCase &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        // Set anew for each row, so that a row which left another layout behind would not disturb
        // the next.
        cb->adf_dfmt = DB_YMD_DFMT;
        // Cleared so that the code seen after the read belongs to this row and not to an earlier
        // failure.
        cb->adf_errcb.ad_errcode = 0;
        Value got = read_under(f.fmt, c.text);
        EXPECT_EQ(cb->adf_dfmt, DB_YMD_DFMT) << c.format << " [" << c.text << "]";
        if (c.error != 0) {
            EXPECT_NE(last_status, E_DB_OK) << c.format << " [" << c.text << "]";
            EXPECT_EQ(code(), c.error) << c.format << " [" << c.text << "]";
            if (c.expected != nullptr) {
                // Looks for a fragment instead of the whole message, so the wording around it may
                // change.
                EXPECT_NE(message().find(c.expected), std::string::npos) << message();
            }
            continue;
        }
        ASSERT_EQ(last_status, E_DB_OK) << c.format << " [" << c.text << "] " << message();
        if (c.expected != nullptr) {
            Value expected = date(c.expected);
            // Starts at 1 so that a comparison which writes nothing cannot pass for equality.
            int32_t order = 1;
            ASSERT_EQ(adc_compare(cb, &got.dv, &expected.dv, &order), E_DB_OK);
            EXPECT_EQ(order, 0) << c.format << " [" << c.text << "]";
        }
    }
}

// The table above looks for the day in this message; here the year is checked as well.
TEST_F(DateTemplates, TheDayOfTheYearBeyondItsEndNamesDayAndYear)
{
    ParsedFormat f = parse_format(cb, "d\"1901 003\"");
    read_under(f.fmt, "2021 366");
    EXPECT_EQ(code(), E_FM2005_DAY_PAST_YEAR);
    EXPECT_NE(message().find("2021"), std::string::npos) << message();
}

// Each template shows each date as Python's datetime writes it, and reads
// it back at the template's precision.
TEST_F(DateTemplates, RoundTripOfATableOfDates)
{
    // Says how much of the moment the template's text can carry, and so what reading it back may
    // be expected to return.
    enum Precision { kSeconds, kMinutes, kDays };
    struct Template {
        const char *format;
        Precision precision;
    };
    // The order matters: a row's texts are matched to these templates by index, so a template
    // added here needs a text, or null, at the same place in each row.
    const std::vector<Template> templates = {
        {"d\"03/02/1901 16:05:06\"", kSeconds},
        {"d\"Sunday, February 3rd 1901|\"", kDays},
        {"d\"SUN FEB 03 1901\"", kDays},
        {"d\"su 3 feb 1901\"", kDays},
        {"d\"1901.02.03 4:05:06 PM\"", kSeconds},
        {"d\"1901 003\"", kDays},
        {"d\"000003\"", kDays},
        {"d\" 3/ 2/1901 16:05\"", kMinutes},
        {"d\"03/02/01\"", kDays},   // a two-digit year: only near the clock's century
    };
    // The moment is local time and serves both as the value shown and as the source of the date
    // expected back.
    struct Row {
        const char *moment;
        std::vector<const char *> texts;   // by template; null: not in its range
    };
    // Made by a Python script with datetime (weekday, timetuple().tm_yday,
    // toordinal() - date(1582,1,1).toordinal() + 1).
    const std::vector<Row> rows = {
        {"1582-01-01 00:00:00", {"01/01/1582 00:00:00", "Friday, January 1st 1582      ", "FRI JAN 01 1582", "fr 1 jan 1582", "1582.01.01 12:00:00 AM", "1582 001", "000001", " 1/ 1/1582 00:00", nullptr}},
        {"1600-02-29 12:00:00", {"29/02/1600 12:00:00", "Tuesday, February 29th 1600   ", "TUE FEB 29 1600", "tu 29 feb 1600", "1600.02.29 12:00:00 PM", "1600 060", "006634", "29/ 2/1600 12:00", nullptr}},
        {"1700-03-01 00:30:15", {"01/03/1700 00:30:15", "Monday, March 1st 1700        ", "MON MAR 01 1700", "mo 1 mar 1700", "1700.03.01 12:30:15 AM", "1700 060", "043159", " 1/ 3/1700 00:30", nullptr}},
        {"1901-02-03 16:05:06", {"03/02/1901 16:05:06", "Sunday, February 3rd 1901     ", "SUN FEB 03 1901", "su 3 feb 1901", "1901.02.03 4:05:06 PM", "1901 034", "116546", " 3/ 2/1901 16:05", nullptr}},
        {"1970-01-01 00:00:00", {"01/01/1970 00:00:00", "Thursday, January 1st 1970    ", "THU JAN 01 1970", "th 1 jan 1970", "1970.01.01 12:00:00 AM", "1970 001", "141715", " 1/ 1/1970 00:00", nullptr}},
        {"1999-12-31 23:59:59", {"31/12/1999 23:59:59", "Friday, December 31st 1999    ", "FRI DEC 31 1999", "fr 31 dec 1999", "1999.12.31 11:59:59 PM", "1999 365", "152671", "31/12/1999 23:59", nullptr}},
        {"2000-02-29 11:59:59", {"29/02/2000 11:59:59", "Tuesday, February 29th 2000   ", "TUE FEB 29 2000", "tu 29 feb 2000", "2000.02.29 11:59:59 AM", "2000 060", "152731", "29/ 2/2000 11:59", "29/02/00"}},
        {"2020-12-25 09:08:07", {"25/12/2020 09:08:07", "Friday, December 25th 2020    ", "FRI DEC 25 2020", "fr 25 dec 2020", "2020.12.25 9:08:07 AM", "2020 360", "160336", "25/12/2020 09:08", "25/12/20"}},
        {"2021-01-05 12:34:56", {"05/01/2021 12:34:56", "Tuesday, January 5th 2021     ", "TUE JAN 05 2021", "tu 5 jan 2021", "2021.01.05 12:34:56 PM", "2021 005", "160347", " 5/ 1/2021 12:34", "05/01/21"}},
        {"2063-11-22 13:00:01", {"22/11/2063 13:00:01", "Thursday, November 22nd 2063  ", "THU NOV 22 2063", "th 22 nov 2063", "2063.11.22 1:00:01 PM", "2063 326", "176008", "22/11/2063 13:00", "22/11/63"}},
        {"2100-07-04 01:02:03", {"04/07/2100 01:02:03", "Sunday, July 4th 2100         ", "SUN JUL 04 2100", "su 4 jul 2100", "2100.07.04 1:02:03 AM", "2100 185", "189381", " 4/ 7/2100 01:02", nullptr}},
        {"2200-10-10 22:00:00", {"10/10/2200 22:00:00", "Friday, October 10th 2200     ", "FRI OCT 10 2200", "fr 10 oct 2200", "2200.10.10 10:00:00 PM", "2200 283", "226003", "10/10/2200 22:00", nullptr}},
        {"2382-12-31 23:59:59", {"31/12/2382 23:59:59", "Friday, December 31st 2382    ", "FRI DEC 31 2382", "fr 31 dec 2382", "2382.12.31 11:59:59 PM", "2382 365", "292559", "31/12/2382 23:59", nullptr}},
    };
    for (std::size_t t = 0; t < templates.size(); ++t) {
        ParsedFormat f = parse_format(cb, templates[t].format);
        ASSERT_EQ(f.status, E_DB_OK) << templates[t].format;
        for (const Row &row : rows) {
            const char *expected = row.texts[t];
            if (expected == nullptr)
                continue;
            const std::string moment = row.moment;
            Value value = date(moment);
            // What was shown, trailing blanks from '|' included, is the very text read back below,
            // so reading has to accept the template's own padding.
            const std::string text = shown_under(f.fmt, value);
            EXPECT_EQ(text, expected) << templates[t].format << " " << moment;
            const Value back = read_under(f.fmt, text);
            ASSERT_EQ(last_status, E_DB_OK) << templates[t].format << " [" << text << "] " << message();
            // Cuts the moment to the template's precision: "1901-02-03 16:05:06" becomes
            // "1901-02-03 16:05:00" for minutes and "1901-02-03" for days, a date without a time.
            const std::string at_precision = templates[t].precision == kSeconds ? moment
                                             : templates[t].precision == kMinutes
                                                 ? moment.substr(0, 16) + ":00"
                                                 : moment.substr(0, 10);
            // Compares the stored bytes, which is stricter than comparing order: a date read
            // without a time must also be stored as one.
            EXPECT_EQ(back.bytes, date(at_precision).bytes) << templates[t].format << " " << moment;
        }
    }
}

// The units in each template suffice to express its interval exactly, so nothing is rounded away
// and the value read back must equal the first.
TEST_F(DateTemplates, IntervalsRoundTripInTheirUnits)
{
    struct Case {
        const char *format;
        const char *interval;
        const char *expected;
    };
    // Seconds: a year is 31,556,952 and a month 2,629,746.
    const std::vector<Case> cases = {
        {"di\"1 2 3\"", "1 year 2 months 3 days", "1 2 3"},
        {"di\"3 4:05:06\"", "5 days 3 hours 2 minutes 1 second", "5 3:02:01"},
        {"di\"000000000006\"", "1 day 2 hours", "000000093600"},
        {"di\"5\"", "2 hours 30 minutes", "150"},
    };
    for (const Case &c : cases) {
        ParsedFormat f = parse_format(cb, c.format);
        ASSERT_EQ(f.status, E_DB_OK) << c.format;
        Value value = date(c.interval);
        const std::string text = shown_under(f.fmt, value);
        EXPECT_EQ(text, c.expected) << c.format;
        Value back = read_under(f.fmt, text);
        ASSERT_EQ(last_status, E_DB_OK) << c.format << " [" << text << "] " << message();
        int32_t order = 1;
        // Compared by value and not by bytes, since 93600 seconds and 1 day 2 hours need only be
        // the same length of time.
        ASSERT_EQ(adc_compare(cb, &back.dv, &value.dv, &order), E_DB_OK);
        EXPECT_EQ(order, 0) << c.format << " [" << text << "]";
    }
}

}  // namespace
