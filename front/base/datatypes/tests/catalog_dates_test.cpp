// The catalogs' date text, internal dates and system time: seconds of
// catalog texts (rounded, the 32-bit limit), catalog texts and parts of
// system times, local texts read in the session's time zone, the current
// time under the test clock, and the failure of a text that is no date.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <portlayer/ex.h>
#include <portlayer/tm.h>

#include "fe_errors.h"
#include "fe_start.h"
#include "base/tests/fresh_process.h"
#include "base/tests/internal_failures.h"
#include "base/tests/recorded_errors.h"

namespace {

using Date = std::array<unsigned char, UG_DATE_BYTES>;

// Reads a catalog text into a system time and returns its seconds. Both fields start at 99, so a
// field the conversion leaves alone cannot pass for a zero; the milliseconds must come out as 0
// for every text.
int32_t seconds_of(const char *text)
{
    SYSTIME time{99, 99};
    ZRUGdtsDateToSys(text, &time);
    EXPECT_EQ(time.TM_msecs, 0) << text;
    return time.TM_secs;
}

std::string catalog_text_of(int32_t seconds)
{
    const SYSTIME time{seconds, 0};
    // The "x" would show up in the comparison if nothing were written to the buffer.
    char out[UG_CAT_DATE_SIZE] = "x";
    ZRUGdfsDateFromSys(&time, out);
    return out;
}

// Catalog text of a local text, read through an internal date.
std::string through_date(const char *text)
{
    Date date{};
    char out[UG_CAT_DATE_SIZE] = "x";
    // The text is read as local time, while the way back prints Greenwich time, so the two differ
    // by the zone's offset.
    UGcat_to_dt(text, date.data());
    UGdt_to_cat(date.data(), out);
    return out;
}

TEST(CatalogDates, SystemTimeOfCatalogText)
{
    struct Case {
        const char *text;
        int32_t seconds;
    };
    // An empty and a null text both count as second 0. The last entry is the latest second that
    // fits a signed 32-bit number.
    const Case cases[] = {
        {"1970_01_01 00:00:00 GMT", 0},
        {"", 0},
        {nullptr, 0},
        {"1969_12_31 23:59:59 GMT", -1},
        {"2021_07_04 10:00:00 GMT", 1625392800},
        {"2038_01_19 03:14:07 GMT", INT32_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(seconds_of(c.text), c.seconds) << (c.text != nullptr ? c.text : "null");
}

TEST(CatalogDates, TimeBeyondThirtyTwoBitsIsAFailure)
{
    raised.clear();
    SYSTIME time{5, 5};
    // One second past INT32_MAX. The handler unwinds, so EXguard returns the exception instead of
    // 0.
    EXPECT_EQ(EXguard(note_and_unwind, [&] { ZRUGdtsDateToSys("2038_01_19 03:14:08 GMT", &time); }),
              EXFEBUG);
    EXPECT_EQ(raised, std::vector<std::string>{"ZRUGdtsDateToSys"});
    // The time held 5 before the call, so the 0 was written before the exception was raised.
    EXPECT_EQ(time.TM_secs, 0);
}

TEST(CatalogDates, CatalogTextAndPartsOfSystemTime)
{
    EXPECT_EQ(catalog_text_of(86400), "1970_01_02 00:00:00 GMT");
    EXPECT_EQ(catalog_text_of(-1), "1969_12_31 23:59:59 GMT");
    EXPECT_EQ(catalog_text_of(1625392800), "2021_07_04 10:00:00 GMT");
    // Three days before 1970 is 29 December 00:00:00, and five seconds less falls on the 28th:
    // negative seconds must round down to the day, not toward zero.
    EXPECT_EQ(catalog_text_of(-86400 * 3 - 5), "1969_12_28 23:59:55 GMT");

    // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second.
    const SYSTIME time{90061, 0};
    std::array<int32_t, 6> parts{};
    ZRUGdp_DateParts(&time, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5]);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(parts, (std::array<int32_t, 6>{1970, 1, 2, 1, 1, 1}));
}

TEST(CatalogDates, LocalTextIsReadInTheSessionTimeZone)
{
    IN_FRESH_PROCESS([] {
        // Set in the child process only, so the zone does not reach the other tests.
        setenv("TZ", "Europe/Paris", 1);
        // Paris is one hour ahead of Greenwich in January and two in July, so the pair also covers
        // summer time.
        EXPECT_EQ(through_date("1998_01_05 14:05:09"), "1998_01_05 13:05:09 GMT");
        EXPECT_EQ(through_date("2021_07_04 12:00:00"), "2021_07_04 10:00:00 GMT");
    });
}

TEST(CatalogDates, NowFollowsTheClock)
{
    const SYSTIME fixed{1625392800, 0};
    TMsetClockForTest(&fixed);
    EXPECT_STREQ(UGcat_now(), "2021_07_04 10:00:00 GMT");
    Date date{};
    char out[UG_CAT_DATE_SIZE] = "";
    UGdt_now(date.data());
    // The function both fills the buffer and returns the text, so each is checked.
    EXPECT_STREQ(UGdt_to_cat(date.data(), out), "2021_07_04 10:00:00 GMT");
    EXPECT_STREQ(out, "2021_07_04 10:00:00 GMT");
    TMsetClockForTest(nullptr);
}

TEST(CatalogDates, TextThatIsNoDatePrintsTheErrorAndRaises)
{
    raised.clear();
    Date date{};
    {
        const RecordedErrors recorded;
        // This handler lets the call carry on after the exception, so control comes back here
        // normally.
        EXguard(note_and_continue, [&] { UGcat_to_dt("the day after", date.data()); });
    }
    EXPECT_EQ(raised, std::vector<std::string>{"ZRUGcat_to_dt"});
    // Stops the test here if nothing was shown, since the next line reads the first entry.
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_NE(errors_shown[0].find("E_"), std::string::npos) << errors_shown[0];
}

}  // namespace
