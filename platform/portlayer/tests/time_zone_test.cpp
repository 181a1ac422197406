// The local time zone read from zoneinfo, the year cutoff, and the clock a
// test can fix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <portlayer/tm.h>

namespace {

// Sets a zone variable (TZ unless named) for one test and restores it.
class ZoneSetting {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it has to outlive the
    // object, as the literals used here do.
    explicit ZoneSetting(const char *value, const char *variable = "TZ") : variable_(variable)
    {
        // The old value is copied, since the setenv below may overwrite what getenv points to.
        if (const char *old = std::getenv(variable))
            saved_ = old;
        // Kept apart from the text so that a variable that was set but empty is restored as empty,
        // not unset.
        had_ = std::getenv(variable) != nullptr;
        if (value != nullptr)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~ZoneSetting()
    {
        if (had_)
            setenv(variable_, saved_.c_str(), 1);
        else
            unsetenv(variable_);
    }

private:
    const char *variable_;
    std::string saved_;
    bool had_ = false;
};

// Reads the zone for the environment as it is now, so a ZoneSetting has to be made first. A zone
// can come back together with a failure status, and callers check both. The zone is not theirs to
// free, as later calls may return the same one.
const TM_ZONE *local_zone(int32_t *status)
{
    void *handle = nullptr;
    *status = TMtz_init(&handle);
    return static_cast<const TM_ZONE *>(handle);
}

// The kind of local time at an instant.
const TM_ZONE_TYPE &type_at(const TM_ZONE &zone, int64_t when)
{
    // Relies on the transitions being in ascending order. A change counts from its own instant:
    // with changes at 10 and 20, the instant 20 already has the second type. Before the first
    // change, type 0 holds.
    int32_t found = 0;
    for (int32_t i = 0; i < zone.transitions && zone.at[i] <= when; ++i)
        found = zone.type_of[i];
    return zone.type[found];
}

// Lets a test skip, not fail, on a system without the zone files.
bool zoneinfo_has(const char *name)
{
    return std::ifstream(std::string("/usr/share/zoneinfo/") + name).good();
}

TEST(TimeZone, GreenwichZoneHasOneKindOfTime)
{
    if (!zoneinfo_has("UTC"))
        GTEST_SKIP() << "no zoneinfo";
    ZoneSetting tz("UTC");
    int32_t status = -1;
    const TM_ZONE *zone = local_zone(&status);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(zone->name, "UTC");
    // Without transitions, type 0 holds at every instant.
    EXPECT_EQ(zone->transitions, 0);
    ASSERT_EQ(zone->types, 1);
    EXPECT_EQ(zone->type[0].utoff, 0);
    EXPECT_STREQ(zone->type[0].abbrev, "UTC");
}

TEST(TimeZone, AZoneWithSummerTimeChangesTwiceAYear)
{
    if (!zoneinfo_has("Europe/Paris"))
        GTEST_SKIP() << "no zoneinfo for Europe/Paris";
    // The leading colon is a form POSIX allows in TZ; it is not part of the zone's name, as the
    // check below shows.
    ZoneSetting tz(":Europe/Paris");
    int32_t status = -1;
    const TM_ZONE *zone = local_zone(&status);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(zone->name, "Europe/Paris");
    EXPECT_GT(zone->transitions, 100);
    const int64_t january_2024 = 1704110400;   // 2024-01-01 12:00 Greenwich time
    const int64_t july_2024 = 1719835200;      // 2024-07-01 12:00
    // Central European Time is one hour ahead of Greenwich, 3600 seconds, and in summer two, 7200.
    EXPECT_EQ(type_at(*zone, january_2024).utoff, 3600);
    EXPECT_STREQ(type_at(*zone, january_2024).abbrev, "CET");
    EXPECT_EQ(type_at(*zone, july_2024).utoff, 7200);
    EXPECT_NE(type_at(*zone, july_2024).isdst, 0);

    void *again = nullptr;
    TMtz_init(&again);
    EXPECT_EQ(again, zone);   // read once, kept for the process
}

TEST(TimeZone, AFileThatIsNotZoneinfoGivesGreenwichTime)
{
    const std::string path = testing::TempDir() + "not_a_zone";
    // The text has the right first four bytes but is only 19 bytes long, shorter than a zoneinfo
    // header, so checking the mark alone would not be enough. The temporary stream closes at the
    // end of the statement, so the file is complete before it is read.
    std::ofstream(path) << "TZif but not really";
    const struct {
        std::string tz;
    } cases[] = {{path}, {"No/Such_Zone"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tz);
        ZoneSetting tz(c.tz.c_str());
        // Starts as 0, the value for success, so the failure status has to come from the call.
        int32_t status = 0;
        const TM_ZONE *zone = local_zone(&status);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(status, TM_NO_ZONE_FILE);
        EXPECT_EQ(zone->transitions, 0);
        ASSERT_EQ(zone->types, 1);
        EXPECT_EQ(zone->type[0].utoff, 0);
    }
}

// The zone a database session names to its server is the process's zone
// too, before TZ; an empty name counts as none.
TEST(TimeZone, TheSessionsZoneNameComesBeforeTZ)
{
    if (!zoneinfo_has("America/New_York") || !zoneinfo_has("Europe/Paris"))
        GTEST_SKIP() << "no zoneinfo for America/New_York or Europe/Paris";
    // TZ stays the same for all cases; only the session's variable changes, and the name shows
    // which of the two won.
    ZoneSetting tz("Europe/Paris");
    const struct {
        const char *session_zone;
        const char *name;
    } cases[] = {{"America/New_York", "America/New_York"}, {"", "Europe/Paris"}, {nullptr, "Europe/Paris"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.session_zone != nullptr ? c.session_zone : "(unset)");
        // Made inside the loop, so each case starts from the variable's original state.
        ZoneSetting session(c.session_zone, "ZR_TIMEZONE_NAME");
        int32_t status = -1;
        const TM_ZONE *zone = local_zone(&status);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(status, 0);
        EXPECT_STREQ(zone->name, c.name);
    }
}

TEST(TimeZone, TheYearCutoffIsNone)
{
    int32_t cutoff = 0;
    EXPECT_EQ(TMtz_year_cutoff(&cutoff), 0);
    EXPECT_EQ(cutoff, TM_NO_CUTOFF);
}

TEST(Clock, AFixedClockHoldsUntilReleased)
{
    const SYSTIME fixed{1234567890, 250};
    TMsetClockForTest(&fixed);
    SYSTIME now{};
    TMnow(&now);
    EXPECT_EQ(now.TM_secs, 1234567890);
    EXPECT_EQ(now.TM_msecs, 250);
    // Null gives the clock back to the system. Without it the fixed time would stay for the rest
    // of the process.
    TMsetClockForTest(nullptr);
    TMnow(&now);
    // The bound lies in 2020 and the fixed time in 2009, so a clock that was still fixed would
    // fail here.
    EXPECT_GT(now.TM_secs, 1600000000);
}

}  // namespace
