// The catalogs' date text ("1970_01_01 00:00:00 GMT", as date_gmt writes
// it), internal dates and system time (seconds since 1970), converted by
// the datatype facility through the front end's session block. The routines
// share one set of static values: a conversion source (a 16-bit count and
// its text), char values over that text, a few work dates and numbers, and
// the instance ids of date_gmt, "-", interval, "+" and date_part, all
// settled on first use. None is re-entrant.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include <portlayer/ex.h>
#include <portlayer/tm.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_session.h"
#include "fe_start.h"

namespace {

constexpr int32_t kSourceBytes = 44;    // the text value: count and text
constexpr int32_t kCountBytes = 2;
constexpr int32_t kTextLength = 41;     // the char value over the text part
constexpr std::size_t kCatalogTextLimit = 40;   // characters of catalog text converted
constexpr const char *kEpochText = "1970_01_01 00:00:00 GMT";
constexpr int32_t kSecondsPerDay = 86400;

using Date = std::array<unsigned char, UG_DATE_BYTES>;

// The static values of the date routines.
struct DateStatics {
    alignas(8) std::array<unsigned char, kSourceBytes> area{};
    DB_DATA_VALUE source{area.data(), kSourceBytes, DB_TXT_TYPE, 0};
    DB_DATA_VALUE text{area.data() + kCountBytes, kTextLength, DB_CHA_TYPE, 0};
    DB_DATA_VALUE unit{area.data() + kCountBytes, 0, DB_CHA_TYPE, 0};
    Date epoch{};
    Date work{};
    DB_DATA_VALUE epoch_date{epoch.data(), UG_DATE_BYTES, DB_DTE_TYPE, 0};
    DB_DATA_VALUE work_date{work.data(), UG_DATE_BYTES, DB_DTE_TYPE, 0};
    double seconds = 0;
    DB_DATA_VALUE seconds_value{&seconds, sizeof seconds, DB_FLT_TYPE, 0};
    int16_t part = 0;
    DB_DATA_VALUE part_value{&part, sizeof part, DB_INT_TYPE, 0};
    int16_t date_gmt = -1;
    int16_t minus = -1;
    int16_t interval = -1;
    int16_t plus = -1;
    int16_t date_part = -1;
    ADF_CB *cb = nullptr;
    bool first_set = false;
    bool second_set = false;
};

DateStatics statics;

// The error path: the datatype error printed (when there is one), then the
// internal-failure exception naming the routine. Returns when a handler
// lets the routine go on.
void fail(const char *routine, bool print_error = true)
{
    if (print_error && statics.cb != nullptr)
        FEafeerr(statics.cb);
    EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>(routine));
}

// A date value over the caller's bytes.
DB_DATA_VALUE date_value(const void *date)
{
    return DB_DATA_VALUE{const_cast<void *>(date), UG_DATE_BYTES, DB_DTE_TYPE, 0};
}

// The instance of `name` that takes exactly the operands' types.
bool find_instance(const char *name, std::initializer_list<DB_DATA_VALUE *> operands,
                   int16_t &fiid)
{
    int16_t opid = -1;
    if (afe_opid(statics.cb, name, &opid) != E_DB_OK)
        return false;
    std::array<DB_DATA_VALUE *, 2> list{};
    std::copy(operands.begin(), operands.end(), list.begin());
    AFE_OPERS given{static_cast<int32_t>(operands.size()), list.data()};
    DB_DATA_VALUE result{};
    ADI_FI_ENTRY instance{};
    if (afe_fdesc(statics.cb, opid, &given, nullptr, &result, &instance) != E_DB_OK)
        return false;
    fiid = instance.adi_finstid;
    return true;
}

// Applies an instance to its operands.
bool apply(int16_t fiid, std::initializer_list<DB_DATA_VALUE *> operands, DB_DATA_VALUE &result)
{
    std::array<DB_DATA_VALUE *, 2> list{};
    std::copy(operands.begin(), operands.end(), list.begin());
    AFE_OPERS given{static_cast<int32_t>(operands.size()), list.data()};
    return afe_clinstd(statics.cb, fiid, &given, &result) == E_DB_OK;
}

// The session block and date_gmt's instance, once.
bool set_first()
{
    if (statics.first_set)
        return true;
    statics.cb = FEadfcb();
    DB_DATA_VALUE any_date = date_value(statics.work.data());
    if (statics.cb == nullptr || !find_instance("date_gmt", {&any_date}, statics.date_gmt)) {
        fail("ZRUGdate(set_glob)");
        return false;
    }
    statics.first_set = true;
    return true;
}

// Puts `text` (at most `limit` characters) into the conversion source.
void set_source(std::string_view text, std::size_t limit)
{
    const auto count = static_cast<uint16_t>(std::min(text.size(), limit));
    std::memcpy(statics.area.data(), &count, sizeof count);
    std::memcpy(statics.area.data() + kCountBytes, text.data(), count);
}

// The conversion source into a date: true when the facility converted it.
bool convert_source(void *date)
{
    DB_DATA_VALUE target = date_value(date);
    return adc_cvinto(statics.cb, &statics.source, &target) == E_DB_OK;
}

// The catalog text of a date into the static text, NUL-terminated without
// its trailing blanks.
bool write_catalog_text(const void *date)
{
    DB_DATA_VALUE operand = date_value(date);
    char *text = reinterpret_cast<char *>(statics.area.data() + kCountBytes);
    std::memset(text, ' ', kTextLength);
    statics.text.db_length = kTextLength;
    if (!apply(statics.date_gmt, {&operand}, statics.text))
        return false;
    int32_t length = kTextLength;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0'))
        --length;
    text[length] = '\0';
    return true;
}

char *static_text() { return reinterpret_cast<char *>(statics.area.data() + kCountBytes); }

// The static text into a caller's UG_CAT_DATE_SIZE bytes: at most 25
// characters, trailing blanks removed.
void copy_catalog_text(char *out)
{
    std::size_t length = strnlen(static_text(), UG_CAT_DATE_LENGTH);
    while (length > 0 && static_text()[length - 1] == ' ')
        --length;
    std::memcpy(out, static_text(), length);
    out[length] = '\0';
}

// The epoch and the instances the system-time routines need, once.
bool set_second()
{
    if (!set_first())
        return false;
    if (statics.second_set)
        return true;
    set_source(kEpochText, kCatalogTextLimit);
    statics.unit.db_length = 0;
    if (!convert_source(statics.epoch.data()) ||
        !find_instance("-", {&statics.epoch_date, &statics.epoch_date}, statics.minus) ||
        !find_instance("interval", {&statics.text, &statics.epoch_date}, statics.interval) ||
        !find_instance("+", {&statics.epoch_date, &statics.epoch_date}, statics.plus) ||
        !find_instance("date_part", {&statics.text, &statics.epoch_date}, statics.date_part)) {
        fail("ZRUGdate(set_sysglob)");
        return false;
    }
    statics.second_set = true;
    return true;
}

// Sets the unit value to a unit name ("seconds", "year", ...).
void set_unit(std::string_view name)
{
    std::memcpy(static_text(), name.data(), name.size());
    statics.unit.db_length = static_cast<int32_t>(name.size());
}

// The date of a system time into the work date: epoch "+" the interval
// "<days> days <seconds> seconds", quotient and remainder truncated toward
// zero.
bool date_of(const SYSTIME &system_time)
{
    char interval[kTextLength];
    const long seconds = system_time.TM_secs;
    std::snprintf(interval, sizeof interval, "%ld days %ld seconds", seconds / kSecondsPerDay,
                  seconds % kSecondsPerDay);
    set_source(interval, kCatalogTextLimit);
    Date length_of_time{};
    if (!convert_source(length_of_time.data()))
        return false;
    DB_DATA_VALUE offset = date_value(length_of_time.data());
    return apply(statics.plus, {&statics.epoch_date, &offset}, statics.work_date);
}

}  // namespace

extern "C" void UGdt_now(void *date)
{
    if (!set_first())
        return;
    set_source("NOW", kCatalogTextLimit);
    if (!convert_source(date))
        fail("ZRUGdt_now");
}

extern "C" char *UGdt_to_cat(const void *date, char *out)
{
    if (!set_first())
        return static_text();
    if (!write_catalog_text(date)) {
        static_text()[0] = '\0';
        fail("ZRUGdt_to_cat");
    }
    if (out != nullptr)
        copy_catalog_text(out);
    return static_text();
}

extern "C" char *UGcat_now(void)
{
    Date now{};
    UGdt_now(now.data());
    return UGdt_to_cat(now.data(), nullptr);
}

extern "C" void UGcat_to_dt(const char *text, void *date)
{
    if (!set_first())
        return;
    set_source(text != nullptr ? text : "", kCatalogTextLimit);
    if (!convert_source(date))
        fail("ZRUGcat_to_dt");
}

extern "C" void ZRUGdtsDateToSys(const char *text, SYSTIME *system_time)
{
    system_time->TM_secs = 0;
    system_time->TM_msecs = 0;
    if (text == nullptr || *text == '\0' || !set_second())
        return;
    Date date{};
    UGcat_to_dt(text, date.data());
    DB_DATA_VALUE given = date_value(date.data());
    Date difference{};
    DB_DATA_VALUE length_of_time = date_value(difference.data());
    set_unit("seconds");
    if (!apply(statics.minus, {&given, &statics.epoch_date}, length_of_time) ||
        !apply(statics.interval, {&statics.unit, &length_of_time}, statics.seconds_value)) {
        fail("ZRUGdtsDateToSys");
        return;
    }
    // Rounded to the nearest second; a time that a signed 32-bit count
    // cannot hold is a failure, not a wrapped number.
    const double seconds = std::floor(statics.seconds + 0.5);
    if (!(seconds >= INT32_MIN && seconds <= INT32_MAX)) {
        fail("ZRUGdtsDateToSys", false);
        return;
    }
    system_time->TM_secs = static_cast<int32_t>(seconds);
}

extern "C" void ZRUGdfsDateFromSys(const SYSTIME *system_time, char *out)
{
    out[0] = '\0';
    if (!set_second())
        return;
    if (!date_of(*system_time) || !write_catalog_text(statics.work.data())) {
        fail("ZRUGdfsDateFromSys");
        return;
    }
    copy_catalog_text(out);
}

extern "C" void ZRUGdp_DateParts(const SYSTIME *system_time, int32_t *year, int32_t *month,
                                 int32_t *day, int32_t *hour, int32_t *minute, int32_t *second)
{
    int32_t *const parts[] = {year, month, day, hour, minute, second};
    static constexpr const char *kUnits[] = {"year", "month", "day", "hour", "minute", "second"};
    for (int32_t *part : parts)
        *part = 0;
    if (!set_second())
        return;
    if (!date_of(*system_time)) {
        fail("ZRUGdp_DateParts");
        return;
    }
    for (std::size_t i = 0; i < std::size(kUnits); ++i) {
        set_unit(kUnits[i]);
        if (!apply(statics.date_part, {&statics.unit, &statics.work_date}, statics.part_value)) {
            fail("ZRUGdp_DateParts");
            return;
        }
        *parts[i] = statics.part;
    }
}
