// The browse block's buffer and spill file: record sizes and placement,
// which records the buffer and the file hold after long output, moving to
// the top and reading on from there without losing or repeating a line,
// the bottom, the spill file's privacy, and releasing the block.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browser_fixture.h"
#include "tools/browser/browser.h"

namespace {

using browser_test::Browsing;
using browser_test::line_text;
using fe::browser::record_length;
using fe::browser::record_text;

// Every line the spill file holds, read from its start.
std::vector<std::string> spilled_lines(BCB *bcb)
{
    fe::browser::SpillReader reader = fe::browser::spill_copy_reader(bcb);
    std::vector<std::string> lines;
    char line[BCB_LINE_BUFFER];
    while (reader.next(line) == 1)
        lines.emplace_back(line);
    return lines;
}

std::string text_of(char *record) { return record_text(record); }

TEST_F(Browsing, TheFirstRecordIsOldestNewestAndTopAndRecordsTakeTheirRoundedSize)
{
    BCB *bcb = block();
    ASSERT_EQ(ZRUFadd_AddRec(bcb, "ab", 1), 1);
    EXPECT_EQ(bcb->oldest, bcb->buffer_start);
    EXPECT_EQ(bcb->newest, bcb->oldest);
    EXPECT_EQ(bcb->top, bcb->oldest);
    EXPECT_EQ(bcb->oldest_number, 1);
    EXPECT_EQ(bcb->newest_number, 1);
    EXPECT_EQ(bcb->top_number, 1);
    EXPECT_EQ(bcb->first_column, 1);
    // "ab" takes 16 bytes, "abc" 16 and "abcdef" 20.
    ASSERT_EQ(ZRUFadd_AddRec(bcb, "abc", 1), 1);
    ASSERT_EQ(ZRUFadd_AddRec(bcb, "abcdef", 1), 1);
    ASSERT_EQ(ZRUFadd_AddRec(bcb, "x", 1), 1);
    char *second = fe::browser::next_record(bcb, bcb->oldest);
    char *third = fe::browser::next_record(bcb, second);
    EXPECT_EQ(second - bcb->oldest, 16);
    EXPECT_EQ(third - second, 16);
    EXPECT_EQ(bcb->newest - third, 20);
    EXPECT_EQ(fe::browser::previous_record(bcb, third), second);
    EXPECT_EQ(bcb->longest, 6);
    EXPECT_EQ(bcb->records_added, 4);
}

TEST_F(Browsing, LongOutputLeavesTheNewestRecordsInTheBufferAndTheRestInTheSpillFile)
{
    struct Case {
        int32_t length;      // of each line
        int32_t lines;
        int32_t oldest;      // in the buffer after them
    };
    // 100 characters take 112 bytes: 585 fit. 2 take 16: 4095, since a
    // record may not end exactly at the buffer's end.
    for (const Case c : {Case{100, 10000, 9416}, Case{2, 5000, 906}}) {
        BCB *bcb = block();
        for (int32_t n = 1; n <= c.lines; ++n)
            ASSERT_EQ(ZRUFadd_AddRec(bcb, line_text(n, c.length).c_str(), 1), 1);
        EXPECT_EQ(bcb->oldest_number, c.oldest) << c.length;
        EXPECT_EQ(bcb->newest_number, c.lines);
        EXPECT_EQ(bcb->spilled, c.oldest - 1);
        EXPECT_EQ(text_of(bcb->oldest), line_text(c.oldest, c.length));
        EXPECT_EQ(text_of(bcb->newest), line_text(c.lines, c.length));
        // The record after the one at the buffer's end went to its start.
        EXPECT_LT(bcb->newest, bcb->oldest);
        ZRUFfsh_Flush(bcb);
        const std::vector<std::string> file = spilled_lines(bcb);
        ASSERT_EQ(file.size(), static_cast<std::size_t>(c.lines));
        for (int32_t n : {1, c.oldest - 1, c.oldest, c.lines})
            EXPECT_EQ(file[static_cast<std::size_t>(n - 1)], line_text(n, c.length));
        done();
    }
    // Without spilling a record that does not fit is refused and nothing
    // changes.
    BCB *bcb = block();
    int32_t added = 0;
    while (ZRUFadd_AddRec(bcb, line_text(added + 1, 2).c_str(), 0) == 1)
        ++added;
    EXPECT_EQ(added, 4095);
    EXPECT_EQ(bcb->oldest_number, 1);
    EXPECT_EQ(bcb->spilled, 0);
}

TEST_F(Browsing, AfterTheTopMoreOutputReadsOnWithoutLosingOrRepeatingALine)
{
    BCB *bcb = block();
    for (int32_t n = 1; n <= 3000; ++n)
        ZRUFadd_AddRec(bcb, line_text(n, 100).c_str(), 1);
    fe::browser::move_to_top(bcb);
    EXPECT_EQ(bcb->top_number, 1);
    EXPECT_EQ(bcb->oldest_number, 1);
    EXPECT_EQ(bcb->newest_number, 585);
    ASSERT_NE(bcb->read_ahead, nullptr);
    EXPECT_EQ(std::string(bcb->read_ahead), line_text(586, 100));
    // Reading on, a few records at a time, every newest record is the next
    // line until the buffer has caught up with the file.
    for (int32_t expected = 586; bcb->newest_number < 3000;) {
        ASSERT_EQ(ZRUFmro_MoreOutput(bcb, 7, nullptr), 1);
        ASSERT_EQ(text_of(bcb->newest), line_text(bcb->newest_number, 100));
        expected = std::min(expected + 7, 3001);
        ASSERT_EQ(bcb->newest_number, expected - 1);
    }
    EXPECT_EQ(bcb->read_ahead, nullptr);
    // New lines are appended to the file again.
    ZRUFadd_AddRec(bcb, "the next line", 1);
    ZRUFfsh_Flush(bcb);
    const std::vector<std::string> file = spilled_lines(bcb);
    ASSERT_EQ(file.size(), 3001u);
    EXPECT_EQ(file[2999], line_text(3000, 100));
    EXPECT_EQ(file[3000], "the next line");
}

TEST_F(Browsing, TheBottomShowsTheEndAndOnlyMovesTheTopWhenTheNewestAreInTheBuffer)
{
    BCB *bcb = block();
    for (int32_t n = 1; n <= 30; ++n)
        ZRUFadd_AddRec(bcb, line_text(n, 10).c_str(), 1);
    ZRUFbot_Bottom(bcb);
    // rows - 4 records above the newest: 22 rows on 24 lines.
    EXPECT_EQ(bcb->top_number, 30 - 18);
    EXPECT_EQ(text_of(bcb->top), line_text(12, 10));
    EXPECT_EQ(bcb->oldest_number, 1);
    EXPECT_EQ(bcb->spilled, 0);

    // From the top of long output, the bottom reads the file to its end.
    for (int32_t n = 31; n <= 2000; ++n)
        ZRUFadd_AddRec(bcb, line_text(n, 100).c_str(), 1);
    fe::browser::move_to_top(bcb);
    ASSERT_EQ(bcb->oldest_number, 1);
    ASSERT_LT(bcb->newest_number, 2000);
    ZRUFbot_Bottom(bcb);
    EXPECT_EQ(bcb->newest_number, 2000);
    EXPECT_EQ(text_of(bcb->newest), line_text(2000, 100));
    EXPECT_EQ(bcb->top_number, 2000 - 18);
    EXPECT_EQ(bcb->read_ahead, nullptr);
    EXPECT_EQ(bcb->spilled, 2000);
}

TEST_F(Browsing, ATextLongerThanARecordHoldsIsCut)
{
    BCB *bcb = block();
    const std::string longer(BCB_MAX_TEXT + 10, 'x');
    ASSERT_EQ(ZRUFadd_AddRec(bcb, longer.c_str(), 1), 1);
    EXPECT_EQ(record_length(bcb->newest), BCB_MAX_TEXT);
    EXPECT_EQ(bcb->longest, BCB_MAX_TEXT);
}

TEST_F(Browsing, TheSpillFileIsPrivateAndNeverSeenInTheTemporaryDirectory)
{
    BCB *bcb = block();
    for (int32_t n = 1; n <= 1000; ++n)
        ZRUFadd_AddRec(bcb, line_text(n, 100).c_str(), 1);
    ZRUFfsh_Flush(bcb);
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));
    // The open file is the process's own: mode 0600, linked nowhere.
    bool found = false;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(temporary().string() + "/fs", 0) != 0)
            continue;
        struct stat facts {};
        ASSERT_EQ(::stat(entry.path().c_str(), &facts), 0);
        EXPECT_EQ(facts.st_mode & 0777, 0600u);
        EXPECT_EQ(facts.st_nlink, 0u);
        EXPECT_NE(target.find(".out"), std::string::npos) << target;
        found = true;
    }
    EXPECT_TRUE(found);
    done();
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));
}

TEST_F(Browsing, DoneInterruptsARunningQueryUnlessTheOutputCameFromAFile)
{
    struct Case {
        const char *input;
        int32_t running;
        int32_t complete;
        bool interrupted;
    } cases[] = {
        {nullptr, 1, 0, true},
        {nullptr, 1, 1, false},
        {nullptr, 0, 0, false},
        {"input.txt", 1, 0, false},
    };
    for (const Case &c : cases) {
        fake_embedrt::calls().clear();
        BCB *bcb = block(c.input);
        bcb->query_running = c.running;
        bcb->output_complete = c.complete;
        done();
        const auto &calls = fake_embedrt::calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ZRbreak()") == 1, c.interrupted) << c.input;
    }
}

TEST_F(Browsing, APanicEndsTheProgramWithItsMessageAndLeavesNoFile)
{
    EXPECT_EXIT(
        {
            BCB *bcb = block();
            ZRUFadd_AddRec(bcb, "a line", 1);
            zrufBrExit(bcb, E_FE001A_SPILL_READ, 2, "somewhere", &bcb->spilled);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(std::filesystem::is_empty(temporary()));
}

TEST_F(Browsing, TheOnOutputPointerIsKeptForTheTool)
{
    int value = 0;
    EXPECT_EQ(ZRUFoosOnOutputSet(&value), &value);
    EXPECT_EQ(ZRUFoogOnOutputGet(), &value);
    ZRUFoosOnOutputSet(nullptr);
    EXPECT_EQ(ZRUFoogOnOutputGet(), nullptr);
}

}  // namespace
