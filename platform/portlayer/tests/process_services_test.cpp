// Random numbers, pauses, the process id, time stamps and the login name:
// the services the protocol client's connect and its log stand on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <portlayer/id.h>
#include <portlayer/mhrand.h>
#include <portlayer/pcproc.h>
#include <portlayer/tmstr.h>

namespace {

// The replay is compared for exact equality, with no tolerance: the same seed has to give the same
// doubles in the same order, so the first 1000 draws are kept and matched one by one after
// reseeding.
TEST(RandomNumbers, ASeedFixesTheSequenceAndValuesStayInTheHalfOpenUnitRange)
{
    MHsrand(42);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(MHrand());
    MHsrand(42);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(MHrand(), first[static_cast<size_t>(i)]) << i;
    MHsrand(43);
    EXPECT_NE(MHrand(), first[0]);

    // Spread: each tenth of the range gets a share of 10000 draws.
    int tenths[10] = {};
    // These draws go on from seed 43, so the counts come out the same on each run and the limits
    // below cannot fail by chance.
    for (int i = 0; i < 10000; ++i) {
        const double value = MHrand();
        // Both range checks are ASSERTs because the value picks an array element next: a draw of
        // 1.0 would give index 10, one past the end.
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        ++tenths[static_cast<int>(value * 10)];
    }
    for (int count : tenths) {
        // An even spread puts 1000 of the 10000 draws in each tenth; the limits allow 20 percent
        // either way.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST(Pauses, ASleepLastsAtLeastItsTimeAndZeroReturnsAtOnce)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    PCsleep(50);
    const auto slept = Clock::now() - start;
    // The argument is in milliseconds. The lower limit is strict, while the upper one is wide so
    // that a busy machine does not fail the test.
    EXPECT_GE(slept, std::chrono::milliseconds(50));
    EXPECT_LT(slept, std::chrono::seconds(5));
    const auto again = Clock::now();
    PCsleep(0);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(100));
}

TEST(ProcessId, IsTheOperatingSystemsId)
{
    EXPECT_EQ(PCpid(), static_cast<int32_t>(::getpid()));
}

TEST(TimeStamps, ShowLocalDateAndTimeWithEnglishMonths)
{
    const char *old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    // Zones spelled as POSIX rules, which need no zoneinfo files.
    struct Case {
        const char *zone;
        int32_t seconds;
        const char *text;
    };
    // POSIX offsets count westward, so CET-1 is one hour ahead of UTC and turns 14:07:09 into
    // 15:07:09. 1719792000 is midnight UTC on 1 July; daylight time puts New York four hours
    // behind, hence 20:00 on 30 June.
    const Case cases[] = {
        {"UTC0", 0, "01-Jan-1970 00:00:00"},
        {"UTC0", 1709647629, "05-Mar-2024 14:07:09"},
        {"CET-1", 1709647629, "05-Mar-2024 15:07:09"},
        {"EST5EDT,M3.2.0,M11.1.0", 1719792000, "30-Jun-2024 20:00:00"},
    };
    for (const Case &c : cases) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // The 999 milliseconds must be dropped, not rounded: second 0 still reads 00:00:00.
        const SYSTIME time{c.seconds, 999};
        char text[TM_SIZE_STAMP];
        // With no stray NUL in the buffer, the comparison matches only if TMstr writes its own
        // terminator.
        std::memset(text, 'x', sizeof text);
        TMstr(&time, text);
        EXPECT_STREQ(text, c.text) << c.zone << " " << c.seconds;
    }
    char now[TM_SIZE_STAMP];
    // A null time still yields a full stamp; its value is not fixed here, so only the length is
    // checked: 11 for the date, 1 blank, 8 for the time.
    TMstr(nullptr, now);
    EXPECT_EQ(std::strlen(now), 20u) << now;
    // An unset TZ and an empty one are different settings, so each is put back as it was found;
    // tzset then makes the C library take it up.
    if (old != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(LoginName, IsThePasswordEntryOfTheEffectiveUserCutToTheRoom)
{
    const passwd *entry = ::getpwuid(::geteuid());
    // The name is copied at once, since a later password lookup may overwrite the entry. A user
    // without an entry is expected to show as the decimal user id.
    const std::string expected =
        entry != nullptr ? entry->pw_name : std::to_string(static_cast<unsigned long>(::geteuid()));
    char name[ID_NAME_SIZE];
    IDname(name, sizeof name);
    EXPECT_EQ(std::string(name), expected);

    // Three bytes hold two characters and the NUL, so "root" would come back as "ro". The fill
    // shows that the terminator is written.
    char small[3] = {'x', 'x', 'x'};
    IDname(small, sizeof small);
    EXPECT_EQ(std::string(small), expected.substr(0, 2));
    IDname(nullptr, 10);   // nothing happens
    // With no room even for a NUL, the buffer must keep the text of the call before.
    IDname(small, 0);
    EXPECT_EQ(std::string(small), expected.substr(0, 2));
}

}  // namespace
