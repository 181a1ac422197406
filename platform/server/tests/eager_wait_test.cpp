// The policy of the short look for a client's next message: which waits
// look first, after looks that found the message or did not.
#include "../src/eager_wait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs `found` (one letter per look: y found, n not) and notes each wait:
// L looked (taking the next letter), s slept at once.
std::string waits(const std::string &found, size_t count)
{
    dbserver::EagerWait eager;
    std::string noted;
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        if (eager.looks()) {
            noted += 'L';
            eager.looked(next < found.size() && found[next++] == 'y');
        } else {
            noted += 's';
        }
    }
    return noted;
}

TEST(EagerWait, EmptyLooksDoubleTheWaitsThatSleepUpToTheMostAndAFindLooksAgain)
{
    static_assert(dbserver::EagerWait::most_skipped == 16);
    const struct {
        std::string found;
        size_t count;
        std::string waits;
    } cases[] = {
        {"yyy", 3, "LLL"},
        {"ny", 4, "LsLL"},
        {"nnny", 12, "LsLssLssssLL"},
        // Seven empty looks: 1, 2, 4, 8 and then at most 16 waits sleep.
        {"nnnnnnn", 70,
         "Ls" "Lss" "Lssss" "Lssssssss" "Lssssssssssssssss" "Lssssssssssssssss" "Lssssssssssssssss"},
        // A find starts the doubling over.
        {"nnnnyn", 35, "Ls" "Lss" "Lssss" "Lssssssss" "L" "Ls" "Lss" "Lssss" "Lssss"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(waits(c.found, c.count), c.waits) << c.found;
}

}  // namespace
