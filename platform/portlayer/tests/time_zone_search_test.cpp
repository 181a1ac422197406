// The offset of a named zone at Greenwich instants and at local times, read
// from real zoneinfo files, after the last change by the files' footer
// rules (a northern and a southern one), against offsets that Python's zoneinfo gave (local times with
// fold=0: a skipped or repeated local time takes the offset before the
// change).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <portlayer/tm.h>

namespace {

struct Offset {
    const char *zone;
    int32_t kind;
    int64_t seconds;
    int32_t offset;
};

constexpr Offset kOffsets[] = {
    {"UTC", 0, 897868800, 0},  // 1998-06-15 00:00:00 GMT
    {"UTC", 1, 897868800, 0},  // 1998-06-15 00:00:00 local
    {"UTC", 0, 1609502400, 0},  // 2021-01-01 12:00:00 GMT
    {"UTC", 1, 4118126400, 0},  // 2100-07-01 12:00:00 local
    {"UTC", 0, 4118126400, 0},  // 2100-07-01 12:00:00 GMT
    {"Etc/GMT-1", 0, 897868800, 3600},  // 1998-06-15 00:00:00 GMT
    {"Etc/GMT-1", 1, 897868800, 3600},  // 1998-06-15 00:00:00 local
    {"Etc/GMT-1", 0, 1609502400, 3600},  // 2021-01-01 12:00:00 GMT
    {"Etc/GMT-1", 1, 4118126400, 3600},  // 2100-07-01 12:00:00 local
    {"Etc/GMT-1", 0, 4118126400, 3600},  // 2100-07-01 12:00:00 GMT
    {"Asia/Kolkata", 0, 897868800, 19800},  // 1998-06-15 00:00:00 GMT
    {"Asia/Kolkata", 1, 897868800, 19800},  // 1998-06-15 00:00:00 local
    {"Asia/Kolkata", 0, 1609502400, 19800},  // 2021-01-01 12:00:00 GMT
    {"Asia/Kolkata", 1, 4118126400, 19800},  // 2100-07-01 12:00:00 local
    {"Asia/Kolkata", 0, 4118126400, 19800},  // 2100-07-01 12:00:00 GMT
    {"America/New_York", 0, 891759599, -18000},  // 1998-04-05 06:59:59 GMT
    {"America/New_York", 0, 891759600, -14400},  // 1998-04-05 07:00:00 GMT
    {"America/New_York", 0, 909295199, -14400},  // 1998-10-25 05:59:59 GMT
    {"America/New_York", 0, 909295200, -18000},  // 1998-10-25 06:00:00 GMT
    {"America/New_York", 0, 1615705199, -18000},  // 2021-03-14 06:59:59 GMT
    {"America/New_York", 0, 1615705200, -14400},  // 2021-03-14 07:00:00 GMT
    {"America/New_York", 0, 1636264799, -14400},  // 2021-11-07 05:59:59 GMT
    {"America/New_York", 0, 1636264800, -18000},  // 2021-11-07 06:00:00 GMT
    {"America/New_York", 1, 891741599, -18000},  // 1998-04-05 01:59:59 local
    {"America/New_York", 1, 891741600, -18000},  // 1998-04-05 02:00:00 local
    {"America/New_York", 1, 891743400, -18000},  // 1998-04-05 02:30:00 local
    {"America/New_York", 1, 891745200, -14400},  // 1998-04-05 03:00:00 local
    {"America/New_York", 1, 1615687199, -18000},  // 2021-03-14 01:59:59 local
    {"America/New_York", 1, 1615687200, -18000},  // 2021-03-14 02:00:00 local
    {"America/New_York", 1, 1615689000, -18000},  // 2021-03-14 02:30:00 local
    {"America/New_York", 1, 1615690800, -14400},  // 2021-03-14 03:00:00 local
    {"America/New_York", 1, 909277199, -14400},  // 1998-10-25 00:59:59 local
    {"America/New_York", 1, 909277200, -14400},  // 1998-10-25 01:00:00 local
    {"America/New_York", 1, 909279000, -14400},  // 1998-10-25 01:30:00 local
    {"America/New_York", 1, 909280800, -18000},  // 1998-10-25 02:00:00 local
    {"America/New_York", 1, 1636246799, -14400},  // 2021-11-07 00:59:59 local
    {"America/New_York", 1, 1636246800, -14400},  // 2021-11-07 01:00:00 local
    {"America/New_York", 1, 1636248600, -14400},  // 2021-11-07 01:30:00 local
    {"America/New_York", 1, 1636250400, -18000},  // 2021-11-07 02:00:00 local
    {"America/New_York", 0, 897883200, -14400},  // 1998-06-15 04:00:00 GMT
    {"America/New_York", 1, 897868800, -14400},  // 1998-06-15 00:00:00 local
    {"America/New_York", 0, 4103697600, -18000},  // 2100-01-15 12:00:00 GMT
    {"America/New_York", 0, 4118126400, -14400},  // 2100-07-01 12:00:00 GMT
    {"America/New_York", 1, 4108674600, -18000},  // 2100-03-14 02:30:00 local
    {"America/New_York", 1, 4129234200, -14400},  // 2100-11-07 01:30:00 local
    {"America/New_York", 0, 4108690799, -18000},  // 2100-03-14 06:59:59 GMT
    {"America/New_York", 0, 4108690800, -14400},  // 2100-03-14 07:00:00 GMT
    {"America/New_York", 0, 4129250399, -14400},  // 2100-11-07 05:59:59 GMT
    {"America/New_York", 0, 4129250400, -18000},  // 2100-11-07 06:00:00 GMT
    {"Australia/Sydney", 0, 4103697600, 39600},  // 2100-01-15 12:00 GMT
    {"Australia/Sydney", 0, 4118126400, 36000},  // 2100-07-01 12:00 GMT
    {"Australia/Sydney", 1, 4126211940, 36000},  // 2100-10-03 01:59 local
    {"Australia/Sydney", 1, 4126213800, 36000},  // 2100-10-03 02:30 local
    {"Australia/Sydney", 1, 4126215600, 39600},  // 2100-10-03 03:00 local
    {"Australia/Sydney", 1, 4110487140, 39600},  // 2100-04-04 01:59 local
    {"Australia/Sydney", 1, 4110489000, 39600},  // 2100-04-04 02:30 local
    {"Australia/Sydney", 1, 4110490800, 36000},  // 2100-04-04 03:00 local
};

bool zoneinfo_has(const char *name)
{
    return std::ifstream(std::string("/usr/share/zoneinfo/") + name).good();
}

TEST(TimeZoneSearch, OffsetsAtInstantsAndLocalTimesMatchTheZoneDatabase)
{
    for (const char *zone :
         {"UTC", "Etc/GMT-1", "Asia/Kolkata", "America/New_York", "Australia/Sydney"})
        if (!zoneinfo_has(zone))
            GTEST_SKIP() << "no zoneinfo for " << zone;
    for (const Offset &o : kOffsets) {
        void *handle = nullptr;
        ASSERT_EQ(TMtz_named(o.zone, &handle), 0) << o.zone;
        EXPECT_EQ(TMtz_search(handle, o.kind, o.seconds), o.offset)
            << o.zone << " kind " << o.kind << " at " << o.seconds;
    }
}

TEST(TimeZoneSearch, ANamedZoneComesFromTheCacheAndAMissingOneIsGreenwich)
{
    if (!zoneinfo_has("Asia/Kolkata"))
        GTEST_SKIP() << "no zoneinfo";
    void *first = nullptr, *second = nullptr, *missing = nullptr;
    ASSERT_EQ(TMtz_named("Asia/Kolkata", &first), 0);
    ASSERT_EQ(TMtz_named("Asia/Kolkata", &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(static_cast<const TM_ZONE *>(first)->name, "Asia/Kolkata");
    EXPECT_EQ(TMtz_named("No/Such_Zone", &missing), TM_NO_ZONE_FILE);
    EXPECT_EQ(TMtz_search(missing, TM_GMT_TIME, 0), 0);
    EXPECT_EQ(TMtz_search(nullptr, TM_LOCAL_TIME, 0), 0);
}

}  // namespace
