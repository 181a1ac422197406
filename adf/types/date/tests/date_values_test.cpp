// Date values: month sizes, normalisation of absolute dates and intervals,
// day numbers, seconds since 1970 and the date comparison, with calendar
// tables made with Python's datetime and calendar modules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "adf_routines.h"
#include "tests/date_clock.h"
#include <portlayer/tm.h>

namespace {

// Checks the calendar arithmetic beneath the date routines and the comparison built on it, against
// tables of known results. Two builders, absolute and interval, make values field by field with no
// range check, so tests can pass a day 400, a month 13 or a negative time. The first tests call
// the month, day-number, seconds and normalising functions directly. The DateCompare fixture then
// compares whole values through a started facility, where the session zone decides how a date
// without a time relates to a timed one.
ADU_DATE_VALUE absolute(int16_t year, int16_t month, int32_t day, int32_t ms = 0,
                        bool timed = false)
{
    ADU_DATE_VALUE d{};
    d.dn_status = static_cast<uint8_t>(AD_DN_ABSOLUTE | (timed ? AD_DN_TIMESPEC : 0));
    d.dn_year = year;
    d.dn_month = month;
    // The day is stored as a signed high part and an unsigned low 16 bits. Ordinary days have a
    // high part of 0, but the split also carries long or negative counts.
    d.dn_highday = static_cast<int8_t>(day >> 16);
    d.dn_lowday = static_cast<uint16_t>(day & 0xFFFF);
    d.dn_time = ms;
    return d;
}

// The caller chooses the part bits separately from the numbers, so they may disagree with what
// normalising leaves: a month-only interval of 18 months is valid input and gains a year bit
// later.
ADU_DATE_VALUE interval(uint8_t parts, int16_t years, int16_t months, int32_t days, int32_t ms)
{
    ADU_DATE_VALUE d{};
    d.dn_status = static_cast<uint8_t>(AD_DN_INTERVAL | parts);
    d.dn_year = years;
    d.dn_month = months;
    d.dn_highday = static_cast<int8_t>(days >> 16);
    d.dn_lowday = static_cast<uint16_t>(days & 0xFFFF);
    d.dn_time = ms;
    return d;
}

// Undoes the split made by the builders. For -3 the high part is -1 and the low part 65,533, and
// -65,536 + 65,533 is -3 again.
int64_t day_count(const ADU_DATE_VALUE &d) { return int64_t{d.dn_highday} * 65536 + d.dn_lowday; }

constexpr int32_t kHourMs = 3'600'000;

struct MonthSizes {
    int32_t year;
    int32_t days[12];
};

// The first rows step through the range in fifties. The century years test the 400-year rule: 1600
// and 2000 have 29 days in February, while 1700, 1800, 1900 and 2100 have 28.
constexpr MonthSizes kMonthSizes[] = {
    {1582, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1632, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1682, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1732, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1782, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1832, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1882, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1932, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1982, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2032, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2082, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2132, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2182, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2232, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2282, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2332, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2382, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1600, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1700, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1800, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1900, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2000, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2100, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2382, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {2004, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {1996, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
};

// Day 1 is 1 January 1582, and the table's last day, 31 December 2382, is 292,559.
struct DayNumber {
    int16_t year, month;
    int32_t day, number, weekday;   // weekday: the day number mod 7, 0 Thursday
};

// 15 October 1582 is day 288, its plain position in the year, so the Gregorian calendar runs back
// to January with no days skipped in October. The first rows hold edges such as leap days and
// century turns; later ones are spread over the whole range.
constexpr DayNumber kDayNumbers[] = {
    {1582, 1, 1, 1, 1},  // Friday
    {1582, 1, 2, 2, 2},  // Saturday
    {1582, 10, 15, 288, 1},  // Friday
    {1600, 2, 29, 6634, 5},  // Tuesday
    {1700, 3, 1, 43159, 4},  // Monday
    {1899, 12, 31, 116147, 3},  // Sunday
    {1900, 1, 1, 116148, 4},  // Monday
    {1970, 1, 1, 141715, 0},  // Thursday
    {1998, 6, 15, 152107, 4},  // Monday
    {1998, 6, 16, 152108, 5},  // Tuesday
    {2000, 2, 29, 152731, 5},  // Tuesday
    {2000, 3, 1, 152732, 6},  // Wednesday
    {2038, 1, 19, 166570, 5},  // Tuesday
    {2100, 12, 31, 189561, 1},  // Friday
    {2382, 12, 31, 292559, 1},  // Friday
    {2187, 4, 5, 221067, 0},  // Thursday
    {1965, 12, 6, 140228, 4},  // Monday
    {1684, 5, 10, 37386, 6},  // Wednesday
    {1810, 7, 13, 83469, 1},  // Friday
    {1995, 12, 15, 151194, 1},  // Friday
    {1773, 7, 18, 69961, 3},  // Sunday
    {1806, 4, 6, 81910, 3},  // Sunday
    {1851, 5, 1, 98371, 0},  // Thursday
    {2035, 9, 12, 165710, 6},  // Wednesday
    {1668, 3, 20, 31491, 5},  // Tuesday
    {1589, 12, 11, 2902, 4},  // Monday
    {2164, 4, 13, 212675, 1},  // Friday
    {1971, 2, 20, 142130, 2},  // Saturday
    {2320, 6, 19, 269719, 2},  // Saturday
    {2067, 4, 24, 177257, 3},  // Sunday
    {1740, 7, 14, 57904, 0},  // Thursday
    {1699, 8, 27, 42973, 0},  // Thursday
    {2232, 3, 18, 237485, 3},  // Sunday
    {2104, 9, 23, 190923, 5},  // Tuesday
    {1703, 6, 2, 44347, 2},  // Saturday
    {1627, 5, 29, 16585, 2},  // Saturday
    {1623, 11, 13, 15292, 4},  // Monday
    {1990, 6, 28, 149198, 0},  // Thursday
    {2190, 1, 25, 222093, 4},  // Monday
    {2260, 7, 14, 247830, 2},  // Saturday
    {1947, 8, 28, 133553, 0},  // Thursday
    {2355, 5, 24, 282476, 5},  // Tuesday
    {1996, 11, 11, 151526, 4},  // Monday
    {2337, 9, 2, 276003, 0},  // Thursday
    {1947, 5, 21, 133454, 6},  // Wednesday
    {2065, 5, 22, 176555, 1},  // Friday
    {1847, 6, 18, 96958, 1},  // Friday
    {2000, 12, 24, 153030, 3},  // Sunday
    {1708, 12, 12, 46367, 6},  // Wednesday
    {2193, 10, 4, 223441, 1},  // Friday
    {2165, 7, 6, 213124, 2},  // Saturday
    {2163, 11, 17, 212527, 0},  // Thursday
    {1799, 12, 13, 79605, 1},  // Friday
    {2252, 6, 21, 244885, 4},  // Monday
    {2161, 12, 14, 211824, 4},  // Monday
    {2274, 1, 17, 252765, 2},  // Saturday
    {1953, 2, 5, 135541, 0},  // Thursday
    {1958, 10, 27, 137631, 4},  // Monday
    {1882, 2, 3, 109607, 1},  // Friday
    {2377, 11, 9, 290681, 6},  // Wednesday
    {1753, 10, 22, 62752, 4},  // Monday
    {1851, 9, 10, 98503, 6},  // Wednesday
    {2301, 7, 24, 262814, 6},  // Wednesday
    {2335, 7, 26, 275234, 1},  // Friday
    {1949, 7, 30, 134255, 2},  // Saturday
    {1980, 1, 22, 145388, 5},  // Tuesday
    {1931, 12, 12, 127815, 2},  // Saturday
    {1589, 3, 6, 2622, 4},  // Monday
    {1909, 1, 9, 119443, 2},  // Saturday
    {2026, 8, 31, 162411, 4},  // Monday
    {2268, 2, 26, 250613, 6},  // Wednesday
    {2056, 12, 9, 173469, 2},  // Saturday
    {1701, 4, 17, 43571, 3},  // Sunday
    {2009, 8, 3, 156174, 4},  // Monday
    {2087, 8, 19, 184679, 5},  // Tuesday
    {1590, 12, 28, 3284, 1},  // Friday
    {2348, 5, 14, 279910, 1},  // Friday
    {2206, 3, 28, 227998, 1},  // Friday
    {2201, 5, 6, 226211, 6},  // Wednesday
    {1691, 6, 10, 39973, 3},  // Sunday
    {2246, 1, 9, 242530, 1},  // Friday
    {1964, 4, 16, 139629, 0},  // Thursday
    {2179, 2, 23, 218104, 5},  // Tuesday
    {1914, 11, 2, 121566, 4},  // Monday
    {2324, 3, 3, 271072, 4},  // Monday
    {1801, 12, 12, 80334, 2},  // Saturday
    {2166, 4, 22, 213414, 5},  // Tuesday
    {1989, 5, 3, 148777, 6},  // Wednesday
    {1709, 12, 29, 46749, 3},  // Sunday
    {1691, 9, 19, 40074, 6},  // Wednesday
    {2110, 8, 6, 193066, 6},  // Wednesday
    {1966, 7, 3, 140437, 3},  // Sunday
    {2194, 7, 31, 223741, 0},  // Thursday
    {1596, 5, 18, 5252, 2},  // Saturday
    {2021, 8, 18, 160572, 6},  // Wednesday
    {2147, 2, 11, 206404, 2},  // Saturday
    {1659, 5, 13, 28257, 5},  // Tuesday
    {1797, 8, 16, 78756, 6},  // Wednesday
    {1899, 12, 15, 116131, 1},  // Friday
    {2021, 8, 20, 160574, 1},  // Friday
};

struct Seconds {
    int16_t year, month;
    int32_t day, hour, minute, second;
    int64_t since_1970;   // clamped to the 32-bit range
};

// Both ends of the 32-bit range appear with the second just beyond them: 03:14:08 on 19 January
// 2038 would be 2147483648 and stays at 2147483647, and 20:45:51 on 13 December 1901 stays at the
// minimum instead of wrapping.
constexpr Seconds kSeconds[] = {
    {1970, 1, 1, 0, 0, 0, 0},
    {1969, 12, 31, 23, 59, 59, -1},
    {1998, 6, 15, 12, 30, 45, 897913845},
    {2038, 1, 19, 3, 14, 7, 2147483647},
    {2038, 1, 19, 3, 14, 8, 2147483647},
    {1901, 12, 13, 20, 45, 52, -2147483648},
    {1901, 12, 13, 20, 45, 51, -2147483648},
    {1582, 1, 1, 0, 0, 0, -2147483648},
    {2382, 12, 31, 23, 59, 59, 2147483647},
    {2000, 2, 29, 0, 0, 1, 951782401},
    {1950, 7, 4, 6, 0, 0, -615232800},
    {2021, 11, 7, 6, 0, 0, 1636264800},
};

TEST(DateCalendar, MonthSizesDayNumbersAndSecondsFollowTheGregorianCalendar)
{
    for (const MonthSizes &m : kMonthSizes)
        for (int32_t month = 1; month <= 12; ++month)
            EXPECT_EQ(adu_2monthsize(month, m.year), m.days[month - 1]) << m.year << "-" << month;
    for (const DayNumber &d : kDayNumbers) {
        ADU_DATE_VALUE date = absolute(d.year, d.month, d.day);
        const int32_t number = adu_3day_of_date(&date);
        EXPECT_EQ(number, d.number) << d.year << "-" << d.month << "-" << d.day;
        // The weekday follows from the day number alone. 1 January 1970 is day 141,715, which is 7
        // times 20,245, so the remainder is 0, a Thursday.
        EXPECT_EQ(number % 7, d.weekday);
    }
    for (const Seconds &s : kSeconds) {
        ADU_DATE_VALUE date =
            absolute(s.year, s.month, s.day, ((s.hour * 60 + s.minute) * 60 + s.second) * 1000, true);
        EXPECT_EQ(adu_5time_of_date(&date), s.since_1970) << s.year << "-" << s.month << "-" << s.day;
    }
    int32_t length = AD_DN_LENGTH;
    // Of the three calls only the first gives 1: the stored length with a second argument of 0.
    // The same length with 1, and a length of 8 with 0, both give 0.
    EXPECT_EQ(adu_dlenchk(&length, 0), 1);
    EXPECT_EQ(adu_dlenchk(&length, 1), 0);
    length = 8;
    EXPECT_EQ(adu_dlenchk(&length, 0), 0);
}

TEST(DateNormalisation, AbsoluteDatesCarryDaysMonthsAndTimeIntoTheCalendar)
{
    struct Case {
        ADU_DATE_VALUE in;
        int16_t year, month;
        int32_t day, ms;
    };
    // Each row pushes one field out of range and expects the carry in the next. 31 February 1998
    // is three days past the 28th, so 3 March. Month -1 counts back through month 0, December
    // 1997, to November. Day 400 of January 1998 is 35 days into 1999 after taking off 365, so 4
    // February.
    const Case cases[] = {
        {absolute(1998, 2, 31), 1998, 3, 3, 0},
        {absolute(2000, 2, 31), 2000, 3, 2, 0},
        {absolute(1998, 13, 5), 1999, 1, 5, 0},
        {absolute(1998, 6, 15, -1, true), 1998, 6, 14, 86'399'999},
        {absolute(1998, 1, 0), 1997, 12, 31, 0},
        {absolute(1998, -1, 10), 1997, 11, 10, 0},
        {absolute(1998, 12, 31, 25 * kHourMs, true), 1999, 1, 1, kHourMs},
        {absolute(1998, 1, 400), 1999, 2, 4, 0},
    };
    for (const Case &c : cases) {
        ADU_DATE_VALUE d = c.in;
        adu_1normldate(&d);
        EXPECT_EQ(d.dn_year, c.year);
        EXPECT_EQ(d.dn_month, c.month);
        // A normalised day is at most 31, so the high part must have been cleared.
        EXPECT_EQ(d.dn_highday, 0);
        EXPECT_EQ(d.dn_lowday, c.day) << c.in.dn_year << "-" << c.in.dn_month;
        EXPECT_EQ(d.dn_time, c.ms);
    }
}

TEST(DateNormalisation, IntervalsKeepOneSignPerPartAndNameThePartsTheyHave)
{
    struct Case {
        ADU_DATE_VALUE in;
        int16_t years, months;
        int32_t days, ms;
        uint8_t parts;
        // The function's return value: the interval in whole days, which leaves out hours short of
        // a day.
        int32_t whole_days;
    };
    constexpr uint8_t Y = AD_DN_YEARSPEC, M = AD_DN_MONTHSPEC, D = AD_DN_DAYSPEC,
                      T = AD_DN_TIMESPEC;
    // Months fold into years and hours into days, but days do not fold into months. Mixed signs
    // are settled by borrowing: 2 days less 12 hours becomes 1 day 12 hours, and 1 year less 6
    // months becomes 6 months with the year bit dropped.
    const Case cases[] = {
        {interval(M, 0, 18, 0, 0), 1, 6, 0, 0, Y | M, 547},
        {interval(T, 0, 0, 0, 36 * kHourMs), 0, 0, 1, 12 * kHourMs, D | T, 1},
        {interval(Y | M, 0, 0, 0, 0), 0, 0, 0, 0, Y, 0},
        {interval(D | T, 0, 0, 2, -12 * kHourMs), 0, 0, 1, 12 * kHourMs, D | T, 1},
        {interval(Y | M, 1, -6, 0, 0), 0, 6, 0, 0, M, 182},
        {interval(D, 0, 0, -3, 0), 0, 0, -3, 0, D, -3},
        {interval(T, 0, 0, 0, -90 * 60'000), 0, 0, 0, -90 * 60'000, T, 0},
    };
    for (const Case &c : cases) {
        ADU_DATE_VALUE d = c.in;
        EXPECT_EQ(adu_2normldint(&d), c.whole_days);
        EXPECT_EQ(d.dn_year, c.years);
        EXPECT_EQ(d.dn_month, c.months);
        EXPECT_EQ(day_count(d), c.days);
        EXPECT_EQ(d.dn_time, c.ms);
        // Compares the complete status, so a part bit left behind for a field that is now zero
        // fails as much as a missing one.
        EXPECT_EQ(d.dn_status, AD_DN_INTERVAL | c.parts);
    }
}

// Compares dates through adc_compare, the general comparison entry, in a started facility. Zones
// are loaded into the session itself, so a zone stays in force until the next call to zone.
class DateCompare : public StartedFacility {
protected:
    int32_t compare(const ADU_DATE_VALUE &a, const ADU_DATE_VALUE &b)
    {
        Value x = value_of(a), y = value_of(b);
        // 99 is none of the results -1, 0 and 1, so a comparison that returns without setting its
        // result is noticed.
        int32_t result = 99;
        EXPECT_EQ(adc_compare(cb(), &x.dv, &y.dv, &result), E_DB_OK);
        EXPECT_EQ(x.bytes, value_of(a).bytes);   // the operands stay as they were
        return result;
    }

    // Uses a named zone as the session's zone; false when there is no zoneinfo.
    bool zone(const char *name)
    {
        // Looks for the zone's file first, so a machine without zone data makes the test skip
        // instead of failing inside the loader. A zone that exists but fails to load also gives
        // false.
        if (!std::ifstream(std::string("/usr/share/zoneinfo/") + name).good())
            return false;
        return TMtz_named(name, &cb()->adf_tzcb) == 0;
    }
};

TEST_F(DateCompare, EmptyThenIntervalsThenAbsoluteDates)
{
    const ADU_DATE_VALUE empty{};
    const ADU_DATE_VALUE day = absolute(1998, 6, 15);
    // A 500-year interval still sorts below any absolute date: the kind of value is compared
    // first, and size counts only within one kind.
    const ADU_DATE_VALUE span = interval(AD_DN_YEARSPEC, 500, 0, 0, 0);
    EXPECT_EQ(compare(empty, empty), 0);
    EXPECT_EQ(compare(empty, day), -1);
    EXPECT_EQ(compare(empty, span), -1);
    EXPECT_EQ(compare(span, empty), 1);
    EXPECT_EQ(compare(span, day), -1);
    EXPECT_EQ(compare(day, span), 1);
    EXPECT_EQ(compare(absolute(1998, 6, 15), absolute(1998, 6, 16)), -1);
    // Both sides are normalised before comparing, so 31 June equals 1 July. In the same way, 12
    // months equal 1 year at the end of this test.
    EXPECT_EQ(compare(absolute(1998, 7, 1), absolute(1998, 6, 31)), 0);
    EXPECT_EQ(compare(absolute(1998, 6, 15, 2, true), absolute(1998, 6, 15, 1, true)), 1);
    EXPECT_EQ(compare(interval(AD_DN_DAYSPEC | AD_DN_TIMESPEC, 0, 0, 1, kHourMs),
                      interval(AD_DN_DAYSPEC | AD_DN_TIMESPEC, 0, 0, 1, 2 * kHourMs)),
              -1);
    EXPECT_EQ(compare(interval(AD_DN_MONTHSPEC, 0, 12, 0, 0), interval(AD_DN_YEARSPEC, 1, 0, 0, 0)), 0);
}

TEST_F(DateCompare, ADayWithoutTimeMeetsATimedValueAtItsLocalMidnight)
{
    // These calls do more than probe: each one sets the zone. The second leaves Etc/GMT-1 in
    // force, so New York has to be set again before the first comparison.
    if (!zone("America/New_York") || !zone("Etc/GMT-1"))
        GTEST_SKIP() << "no zoneinfo";
    ASSERT_TRUE(zone("America/New_York"));
    const ADU_DATE_VALUE day = absolute(1998, 6, 15);
    // Local midnight of a summer day in New York is 04:00 Greenwich time.
    EXPECT_EQ(compare(day, absolute(1998, 6, 15, 4 * kHourMs, true)), 0);
    // One millisecond before local midnight must already sort below the day, which pins the
    // boundary exactly.
    EXPECT_EQ(compare(absolute(1998, 6, 15, 4 * kHourMs - 1, true), day), -1);
    ASSERT_TRUE(zone("Etc/GMT-1"));
    // One hour ahead of Greenwich, the day begins at 23:00 Greenwich on the 14th. Greenwich
    // midnight of the 15th is therefore an hour into the day and sorts after it.
    EXPECT_EQ(compare(day, absolute(1998, 6, 15, 0, true)), -1);
    EXPECT_EQ(compare(day, absolute(1998, 6, 14, 23 * kHourMs, true)), 0);
}

TEST_F(DateCompare, AValueShorterThanADateIsRefused)
{
    Value a = value_of(absolute(1998, 6, 15));
    // Eight bytes cannot hold a date of AD_DN_LENGTH bytes. The comparison must refuse the length
    // before reading any fields, and leaves the result at its starting 99.
    Value b(DB_DTE_TYPE, 8);
    int32_t result = 99;
    EXPECT_EQ(adu_4date_cmp(cb(), &a.dv, &b.dv, &result), E_DB_ERROR);
    EXPECT_EQ(code(), E_AD2005_BAD_LENGTH);
    EXPECT_EQ(result, 99);
}

}  // namespace
