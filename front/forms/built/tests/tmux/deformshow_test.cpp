// deformshow in a real terminal (tmux), tried as a new user would: the
// record form shows its labels' colons one above the other under a ruled
// heading (its golden capture), the menu key brings the list form up as a
// pop-up with its heading in a box on top of the table field and the
// column titles inside their columns (its golden capture), the menu key
// again ends the program, and the terminal's settings (stty -g) are those
// of before.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "screen_files.h"
#include "tmux_session.h"

namespace {

// Runs deformshow under a shell that writes `stty -g` into the file $1
// before and after it, and ends with its status.
const char kMeasured[] = "stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; exit $status";

std::vector<std::string> lines_of(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The screen as its golden capture has it.
void expect_screen(const std::string &screen, const std::string &name)
{
    expect_golden(screen, std::string(DEFORMSHOW_GOLDEN_DIR) + "/" + name);
}

TEST(Deformshow, ShowsTheRecordFormThenTheListFormAsAPopup)
{
    char pattern[] = "/tmp/zrdeformshow.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    const std::string settings = directory + "/stty";
    {
        TmuxSession session({"/bin/sh", "-c", kMeasured, "measured", settings, DEFORMSHOW_PROGRAM},
                            {"ZR_INSTALLATION=" ZR_BUILD_ROOT});
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.waitFor("Balance:"));
        const std::string record = session.screen();
        expect_screen(record, "deformshow_record.txt");
        // The colons stand one above the other.
        std::vector<std::size_t> colons;
        for (const std::string &line : lines_of(record))
            for (const char *label : {"Customer:", "Town:", "Balance:"})
                if (const std::size_t at = line.find(label); at != std::string::npos)
                    colons.push_back(at + std::string(label).size() - 1);
        ASSERT_EQ(colons.size(), 3u) << record;
        EXPECT_EQ(colons[0], colons[1]);
        EXPECT_EQ(colons[1], colons[2]);

        session.keys({"F1"});
        ASSERT_TRUE(session.waitFor("Customers on file"));
        // The heading's two lines stand in a box whose bottom line is the
        // top line of the table field, with the column titles below it.
        // (Line-drawing characters show as the letters the terminal maps.)
        const std::string shown = session.screen();
        expect_screen(shown, "deformshow_list.txt");
        const std::vector<std::string> list = lines_of(shown);
        ASSERT_GE(list.size(), 11u);
        EXPECT_EQ(list[0].substr(0, 2), "lq");
        EXPECT_EQ(list[1].substr(0, 18), "xCustomers on file");
        EXPECT_EQ(list[2].substr(0, 8), "xby town");
        EXPECT_EQ(list[3].substr(0, 2), "tq");
        EXPECT_NE(list[4].find("Customer"), std::string::npos);
        EXPECT_EQ(list[5].substr(0, 2), "tq");
        EXPECT_EQ(list[10].substr(0, 2), "mq");
        EXPECT_EQ(list[0].size(), list[1].size());

        session.keys({"F1"});
        const auto end = session.waitForEnd();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->status, 0);
    }
    expect_terminal_restored(settings);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace
