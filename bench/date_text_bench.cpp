// Date text in and out against glibc: the same 100,000 instants of
// 1970-2037 in New York time as 'dd-mon-yyyy hh:mm:ss' (none in an hour
// that the end of daylight time repeats, whose text reads either way),
// read by adu_14strtodate against strptime + mktime and printed by
// adu_6datetostr into char(25) against localtime_r + strftime. Before
// timing, both sides must agree on every one of them (the seconds read, and
// the texts printed, month names compared without case). The sides run in
// turn each repetition; counters: each side's operations per second (over
// the median of its repetitions) and the ratio ours / glibc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "adf.h"
#include "alternation.h"
#include "adf_routines.h"
#include <portlayer/tm.h>

namespace {

// Both sides take their zone from this name, glibc through TZ and ours through TMtz_named.
constexpr const char *kZone = "America/New_York";
constexpr const char *kLayout = "%d-%b-%Y %H:%M:%S";
constexpr int kInstants = 100'000;
// Two digits, a three-letter month, four digits and eight characters of time, with three
// separators: 2+1+3+1+4+1+8 = 20.
constexpr int kTextLength = 20;
bool run_failed = false;

// Whether the local time is one of an hour that comes twice (the end of
// daylight time): it stands for an instant both with and without daylight
// time.
bool repeated(const struct tm &local)
{
    // Reads the time once as standard and once as daylight time, and counts the readings that
    // survive the trip through mktime and back. 01:30 on the day daylight time ends survives both,
    // giving 2. Noon in July read as standard time comes back as 13:00 daylight time, so only one
    // reading counts.
    int readings = 0;
    for (const int dst : {0, 1}) {
        // A copy, since mktime rewrites the fields it is given.
        struct tm again = local;
        again.tm_isdst = dst;
        const time_t t = mktime(&again);
        struct tm back{};
        localtime_r(&t, &back);
        readings += back.tm_isdst == dst && back.tm_hour == local.tm_hour && back.tm_min == local.tm_min &&
                    back.tm_mday == local.tm_mday;
    }
    return readings == 2;
}

// The first three vectors run in parallel: index i is the same instant in each. When the
// constructor fails they stay empty and `failure` says why, so ready() must be asked before they
// are used. The session block points into `server` and `messages`, so the object must stay where
// it was built.
struct Workload {
    std::vector<time_t> instants;
    std::vector<std::string> texts;          // local time, as glibc prints it
    std::vector<ADU_DATE_VALUE> dates;       // the same instants as date values
    std::vector<unsigned char> server;
    ADF_CB cb{};
    char messages[256]{};
    std::string failure;

    Workload()
    {
        // The zone must be set before the first localtime_r or mktime below, as these convert by
        // it.
        setenv("TZ", kZone, 1);
        tzset();
        const int32_t size = adg_srv_size();
        server.resize(static_cast<std::size_t>(size));
        cb.adf_errcb.ad_errmsgp = messages;
        cb.adf_errcb.ad_ebuflen = sizeof messages;
        cb.adf_slang = 1;
        if (adg_startup(reinterpret_cast<ADF_GLOBS *>(server.data()), size, nullptr) != E_DB_OK) {
            failure = "the facility does not start";
            return;
        }
        cb.adf_srv_cb = reinterpret_cast<ADF_GLOBS *>(server.data());
        cb.adf_c_width = cb.adf_t_width = cb.adf_i1_width = cb.adf_i2_width = -1;
        cb.adf_i4_width = cb.adf_f4_width = cb.adf_f8_width = -1;
        cb.adf_f4_prec = cb.adf_f8_prec = -1;
        cb.adf_qlang = DB_SQL;
        cb.adf_exmathopt = ADX_ERR_MATHEX;
        cb.adf_maxstring = 4096;
        // The zone is looked up only after the session has opened.
        if (adg_init(&cb) != E_DB_OK || TMtz_named(kZone, &cb.adf_tzcb) != 0) {
            failure = "no session in " + std::string(kZone);
            return;
        }
        // A fixed seed, so that every run draws the same sequence.
        std::mt19937 random(1998);
        // No instant is negative, which leaves -1 free to mean a refusal in ours_in and glibc_in.
        std::uniform_int_distribution<int64_t> seconds(0, INT32_MAX - 1);
        while (static_cast<int>(instants.size()) < kInstants) {
            const time_t t = static_cast<time_t>(seconds(random));
            struct tm local{};
            localtime_r(&t, &local);
            // A skipped draw is replaced by another, so the loop still ends with kInstants
            // entries.
            if (repeated(local))
                continue;
            char text[32];
            strftime(text, sizeof text, kLayout, &local);
            // The date value holds the instant in UTC while the text holds it in local time, so
            // both directions include a zone conversion on our side.
            struct tm g{};
            gmtime_r(&t, &g);
            ADU_DATE_VALUE d{};
            d.dn_status = AD_DN_ABSOLUTE | AD_DN_YEARSPEC | AD_DN_MONTHSPEC | AD_DN_DAYSPEC |
                          AD_DN_TIMESPEC;
            d.dn_year = static_cast<int16_t>(g.tm_year + 1900);
            d.dn_month = static_cast<int16_t>(g.tm_mon + 1);
            d.dn_lowday = static_cast<uint16_t>(g.tm_mday);
            // Milliseconds since midnight: 01:02:03 is 3723 seconds and gives 3,723,000. The day's
            // last second gives 86,399,000, well within 32 bits.
            d.dn_time = ((g.tm_hour * 60 + g.tm_min) * 60 + g.tm_sec) * 1000;
            instants.push_back(t);
            texts.emplace_back(text);
            dates.push_back(d);
        }
    }
};

// Built on the first call and shared by both benchmarks. They call it before their loops, so
// building it is not timed.
Workload &workload()
{
    static Workload w;
    return w;
}

// Lays the fields out as 12 bytes in the machine's byte order. memcpy is used because the byte
// buffer need not be aligned for the wider fields. read_date must keep the same offsets.
void write_date(const ADU_DATE_VALUE &d, unsigned char *b)
{
    b[0] = d.dn_status;
    b[1] = static_cast<unsigned char>(d.dn_highday);
    std::memcpy(b + 2, &d.dn_year, 2);
    std::memcpy(b + 4, &d.dn_month, 2);
    std::memcpy(b + 6, &d.dn_lowday, 2);
    std::memcpy(b + 8, &d.dn_time, 4);
}

ADU_DATE_VALUE read_date(const unsigned char *b)
{
    ADU_DATE_VALUE d{};
    d.dn_status = b[0];
    d.dn_highday = static_cast<int8_t>(b[1]);
    std::memcpy(&d.dn_year, b + 2, 2);
    std::memcpy(&d.dn_month, b + 4, 2);
    std::memcpy(&d.dn_lowday, b + 6, 2);
    std::memcpy(&d.dn_time, b + 8, 4);
    return d;
}

// Ours: text to seconds since 1970, or -1 on a refusal.
int64_t ours_in(Workload &w, const std::string &text)
{
    unsigned char bytes[AD_DN_LENGTH];
    // The value takes a pointer that is not const, hence the cast; the length travels beside it.
    DB_DATA_VALUE in{const_cast<char *>(text.data()), static_cast<int32_t>(text.size()),
                     DB_CHR_TYPE, 0};
    DB_DATA_VALUE out{bytes, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    if (adu_14strtodate(&w.cb, &in, &out) != E_DB_OK)
        return -1;
    ADU_DATE_VALUE d = read_date(bytes);
    return adu_5time_of_date(&d);
}

int64_t glibc_in(const std::string &text)
{
    struct tm t{};
    if (strptime(text.c_str(), kLayout, &t) == nullptr)
        return -1;
    // Leaves mktime to find out whether daylight time applies. With the 0 from the initializer, a
    // July noon would be read as standard time and come out an hour late.
    t.tm_isdst = -1;
    return mktime(&t);
}

bool ours_out(Workload &w, const ADU_DATE_VALUE &d, char *text)
{
    unsigned char bytes[AD_DN_LENGTH];
    write_date(d, bytes);
    DB_DATA_VALUE in{bytes, AD_DN_LENGTH, DB_DTE_TYPE, 0};
    // The result is a char(25) with no place for a closing zero, so a caller must supply at least
    // 25 bytes and end the text itself if it needs a string.
    DB_DATA_VALUE out{text, 25, DB_CHA_TYPE, 0};
    return adu_6datetostr(&w.cb, &in, &out) == E_DB_OK;
}

size_t glibc_out(time_t t, char *text)
{
    struct tm local{};
    localtime_r(&t, &local);
    return strftime(text, 26, kLayout, &local);
}

// On a failed set-up it marks the benchmark as skipped and returns false; the caller must then
// return without entering its loop.
bool ready(benchmark::State &state, Workload &w)
{
    if (w.failure.empty())
        return true;
    state.SkipWithError(w.failure.c_str());
    run_failed = true;
    return false;
}

void report(benchmark::State &state, const bench::Alternation &sides)
{
    sides.report(state, static_cast<double>(kInstants), "ours_per_s", "glibc_per_s", "ours_over_glibc");
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DateTextIn(benchmark::State &state)
{
    Workload &w = workload();
    if (!ready(state, w))
        return;
    for (int i = 0; i < kInstants; ++i) {
        const int64_t ours = ours_in(w, w.texts[i]);
        // Both sides must also match the instant the text was made from, so two refusals of -1 do
        // not pass as agreement.
        if (ours != glibc_in(w.texts[i]) || ours != static_cast<int64_t>(w.instants[i])) {
            const std::string reason = "the sides disagree on '" + w.texts[i] + "'";
            state.SkipWithError(reason.c_str());
            run_failed = true;
            return;
        }
    }
    bench::Alternation sides;
    for (auto _ : state) {
        // Our seconds are added and glibc's subtracted, so the sum returns to 0. Handing it to
        // DoNotOptimize keeps the calls from being dropped as unused.
        int64_t sum = 0;
        auto start = Clock::now();
        for (const std::string &text : w.texts)
            sum += ours_in(w, text);
        const double ours_seconds = seconds_since(start);
        start = Clock::now();
        for (const std::string &text : w.texts)
            sum -= glibc_in(text);
        sides.add(ours_seconds, seconds_since(start));
        benchmark::DoNotOptimize(sum);
    }
    report(state, sides);
}

void BM_DateTextOut(benchmark::State &state)
{
    Workload &w = workload();
    if (!ready(state, w))
        return;
    for (int i = 0; i < kInstants; ++i) {
        // One byte more than char(25), so that the zero-filled array still ends in a zero.
        char ours[26] = {}, glibc[26] = {};
        // glibc must print exactly 20 characters, ours must match them apart from case, and the
        // next character of ours must be a blank, which shows that the text ends there and padding
        // begins.
        if (!ours_out(w, w.dates[i], ours) || glibc_out(w.instants[i], glibc) != kTextLength ||
            strncasecmp(ours, glibc, kTextLength) != 0 || ours[kTextLength] != ' ') {
            const std::string reason = "the sides disagree on '" + std::string(glibc) + "'";
            state.SkipWithError(reason.c_str());
            run_failed = true;
            return;
        }
    }
    bench::Alternation sides;
    char text[32];
    for (auto _ : state) {
        auto start = Clock::now();
        // Our time includes write_date, which ours_out calls to lay out the bytes for each value.
        for (const ADU_DATE_VALUE &d : w.dates) {
            ours_out(w, d, text);
            benchmark::DoNotOptimize(text);
        }
        const double ours_seconds = seconds_since(start);
        start = Clock::now();
        for (const time_t t : w.instants) {
            glibc_out(t, text);
            benchmark::DoNotOptimize(text);
        }
        sides.add(ours_seconds, seconds_since(start));
    }
    report(state, sides);
}

BENCHMARK(BM_DateTextIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DateTextOut)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return bench::run_benchmarks(argc, argv, run_failed);
}
