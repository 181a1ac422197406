// deformshow in a real terminal (tmux), tried as a new user would: the
// record form shows its labels' colons one above the other under a ruled
// heading (its golden capture), the menu key brings the list form up as a
// pop-up with its heading in a box on top of the table field, the menu key
// again ends the program, and the terminal's settings (stty -g) are those
// of before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tmux_session.h"

namespace {

// Runs deformshow under a shell that writes `stty -g` into the file $1
// before and after it, and ends with its status.
const char kMeasured[] = "stty -g > \"$1\"; \"$2\"; status=$?; stty -g >> \"$1\"; exit $status";

std::string contents(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string &screen)
{
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The screen as its golden capture has it (ZR_UPDATE_GOLDEN writes it).
void expect_golden(const std::string &screen, const std::string &name)
{
    const std::string path = std::string(DEFORMSHOW_GOLDEN_DIR) + "/" + name;
    if (std::getenv("ZR_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path) << screen;
    EXPECT_EQ(screen, contents(path)) << name;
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
        expect_golden(record, "deformshow_record.txt");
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
        const std::vector<std::string> list = lines_of(session.screen());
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
    const std::vector<std::string> measured = lines_of(contents(settings));
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0], measured[1]);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace
