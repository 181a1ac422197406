// The date keyword table, the month and weekday names and the templates of
// the nine date formats.
#include "adf_tables.h"

namespace {

// For words with a value of their own: 1 to 12 for a month, whole hours from GMT for a time zone
// (est is -5), and 0 or 12 for am and pm.
constexpr ADU_DATENAME word(const char *text, char kind, int16_t value)
{
    return {text, kind, 0, value};
}
// A unit has no value, hence the -1. All spellings of a unit share a kind, so "min" and "minutes"
// both give 'I'. Case matters in kinds: 'M' is the unit month, 'm' the name of a month.
constexpr ADU_DATENAME unit(const char *text, char kind) { return {text, kind, 0, -1}; }

}  // namespace

// Rows are lower case and in ascending alphabetical order; put a new word in its place and raise
// ADU_DATENAME_COUNT with it. Too many rows do not compile, but too few leave rows with a null
// text at the end.
constexpr ADU_DATENAME Adu_datename[ADU_DATENAME_COUNT] = {
    word("am", 'a', 0),        word("apr", 'm', 4),       word("april", 'm', 4),
    word("aug", 'm', 8),       word("august", 'm', 8),    word("cdt", 't', -5),
    word("cst", 't', -6),      unit("day", 'D'),          unit("days", 'D'),
    word("dec", 'm', 12),      word("december", 'm', 12), word("edt", 't', -4),
    word("est", 't', -5),      word("feb", 'm', 2),       word("february", 'm', 2),
    word("gmt", 't', 0),       unit("hour", 'H'),         unit("hours", 'H'),
    unit("hr", 'H'),           unit("hrs", 'H'),          word("jan", 'm', 1),
    word("january", 'm', 1),   word("jul", 'm', 7),       word("july", 'm', 7),
    word("jun", 'm', 6),       word("june", 'm', 6),      word("mar", 'm', 3),
    word("march", 'm', 3),     word("may", 'm', 5),       word("mdt", 't', -6),
    unit("min", 'I'),          unit("mins", 'I'),         unit("minute", 'I'),
    unit("minutes", 'I'),      unit("mo", 'M'),           unit("month", 'M'),
    unit("months", 'M'),       unit("mos", 'M'),          word("mst", 't', -7),
    word("nov", 'm', 11),      word("november", 'm', 11), word("now", 'R', 0),
    word("oct", 'm', 10),      word("october", 'm', 10),  word("pdt", 't', -7),
    word("pm", 'a', 12),       word("pst", 't', -8),      unit("qtr", 'Q'),
    unit("qtrs", 'Q'),         unit("quarter", 'Q'),      unit("quarters", 'Q'),
    unit("sec", 'S'),          unit("second", 'S'),       unit("seconds", 'S'),
    unit("secs", 'S'),         word("sep", 'm', 9),       word("september", 'm', 9),
    word("today", 'Z', 0),     unit("week", 'W'),         unit("weeks", 'W'),
    unit("wk", 'W'),           unit("wks", 'W'),          unit("year", 'Y'),
    unit("years", 'Y'),        unit("yr", 'Y'),           unit("yrs", 'Y'),
};

// Counts rows, unlike Adi_dts_size, which counts bytes.
constexpr int32_t Adu_dt_size = ADU_DATENAME_COUNT;

// The short names fill positions 0 to 11, so month n is at n - 1. Eleven long names follow, as
// "may" is its own long form, and a null name closes the 24.
constexpr ADU_MONTHNAME Adu_monthtab[24] = {
    {"jan", 1},      {"feb", 2},       {"mar", 3},        {"apr", 4},       {"may", 5},
    {"jun", 6},      {"jul", 7},       {"aug", 8},        {"sep", 9},       {"oct", 10},
    {"nov", 11},     {"dec", 12},      {"january", 1},    {"february", 2},  {"march", 3},
    {"april", 4},    {"june", 6},      {"july", 7},       {"august", 8},    {"september", 9},
    {"october", 10}, {"november", 11}, {"december", 12},  {nullptr, 0},
};

// Day 0 is a Thursday, as 1 January 1970 was. Days counted from that date, modulo 7, give the row:
// 4 days later is a Monday.
constexpr ADU_WEEKDAY Adu_weekdays[7] = {
    {0, "Thu"}, {1, "Fri"}, {2, "Sat"}, {3, "Sun"}, {4, "Mon"}, {5, "Tue"}, {6, "Wed"},
};

// Every table has the same ten patterns; the orders differ by format. The
// mdy table reads a month name first in its third pattern.
#define ADU_TEMPLATES(slash, named_pattern, named, dash, dot, pair, single)                    \
    {                                                                                          \
        {"n_n_n", "ymd"}, {"n/n/n", slash}, {named_pattern, named}, {"n-n-n", dash},           \
            {"n.n.n", dot}, {"n/n", pair}, {"n-n", pair}, {"n", single}, {"z", "f"},          \
            {"r", "r"}, {nullptr, nullptr},                                                    \
    }

// With this table 2/3/4 is read as month 2, day 3, year 4, while 2.3.4 is year 2, month 3, day 4.
// A null pattern closes each table.
constexpr ADU_TEMPLATE Adu_0us[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("mdy", "n-m-n", "dmy", "mdy", "ymd", "md", "K");
// Differs from Adu_0us only in the slash order: 2/3/4 has day 2 and month 3. Adu_8multi has the
// same contents.
constexpr ADU_TEMPLATE Adu_1multi[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("dmy", "n-m-n", "dmy", "mdy", "ymd", "md", "K");
// Only the dash order differs from Adu_0us: n-n-n starts with the year.
constexpr ADU_TEMPLATE Adu_2finland[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("mdy", "n-m-n", "dmy", "ymd", "ymd", "md", "K");
constexpr ADU_TEMPLATE Adu_3iso[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("mdy", "n-m-n", "dmy", "mdy", "ymd", "md", "J");
// Dots put the day first here, so 2.3.4 is day 2, month 3, year 4.
constexpr ADU_TEMPLATE Adu_4german[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("mdy", "n-m-n", "dmy", "mdy", "dmy", "md", "G");
constexpr ADU_TEMPLATE Adu_5ymd[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("ymd", "n-m-n", "ymd", "ymd", "ymd", "md", "Y");
constexpr ADU_TEMPLATE Adu_6mdy[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("mdy", "m-n-n", "mdy", "mdy", "mdy", "md", "M");
// The one table whose two-number patterns put the day before the month.
constexpr ADU_TEMPLATE Adu_7dmy[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("dmy", "n-m-n", "dmy", "dmy", "dmy", "dm", "D");
constexpr ADU_TEMPLATE Adu_8multi[ADU_TEMPLATE_ENTRIES] =
    ADU_TEMPLATES("dmy", "n-m-n", "dmy", "mdy", "ymd", "md", "K");

#undef ADU_TEMPLATES

// The position is the format's number, and each table's name repeats it, so the order must not
// change.
constexpr const ADU_TEMPLATE *Adu_multi_tmplts[9] = {
    Adu_0us, Adu_1multi, Adu_2finland, Adu_3iso, Adu_4german,
    Adu_5ymd, Adu_6mdy,  Adu_7dmy,     Adu_8multi,
};
