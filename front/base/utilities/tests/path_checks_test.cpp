// Path checks over every kind of path: directories and files with and
// without write permission, a new name and a name in a missing directory,
// against each requirement, with the messages each gives when asked.
// Permissions do not bind the superuser, so cases that need a path the
// process may not write are left out when the tests run as root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fe_errors.h"
#include "fe_utilities.h"
#include "base/tests/recorded_errors.h"

namespace {

namespace fs = std::filesystem;

class PathChecks : public testing::Test {
protected:
    void SetUp() override
    {
        base_ = fs::temp_directory_path() / ("path-checks-" + std::to_string(getpid()));
        fs::create_directories(base_ / "dir");
        fs::create_directories(base_ / "locked");
        std::ofstream(base_ / "file") << "x";
        std::ofstream(base_ / "fixed") << "x";
        fs::permissions(base_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(base_ / "fixed", fs::perms::owner_read);
    }
    void TearDown() override
    {
        fs::permissions(base_ / "locked", fs::perms::owner_all);
        fs::remove_all(base_);
    }

    // The message codes a check showed, in order ("E_UG00C4 ...").
    static std::vector<std::string> codes()
    {
        std::vector<std::string> found;
        for (const std::string &text : errors_shown) {
            const std::size_t at = text.find("E_UG00");
            found.push_back(at == std::string::npos ? text : text.substr(at, 8));
        }
        return found;
    }

    fs::path base_;
    RecordedErrors recorded_;
};

struct Case {
    const char *path;   // under the test's directory
    int32_t requirement;
    int32_t result;
    const char *failure;   // the code shown when failures are reported, "" for none
    const char *success;   // the code shown when successes are reported, "" for none
    bool needs_permissions;
};

TEST_F(PathChecks, EveryKindAgainstEveryRequirement)
{
    const Case cases[] = {
        {"dir", 1, 0, "", "E_UG00C4", false},
        {"locked", 1, 0, "", "E_UG00C4", true},
        {"file", 1, 1, "E_UG00C5", "", false},
        {"new", 1, 1, "E_UG00C5", "", false},
        {"dir", 2, 0, "", "E_UG00C6", false},
        {"locked", 2, 1, "E_UG00C7", "", true},
        {"file", 2, 1, "E_UG00C7", "", false},
        {"new", 3, 0, "", "E_UG00CD", false},
        {"dir/new", 3, 0, "", "E_UG00CD", false},
        {"missing/new", 3, 1, "E_UG00C2", "", false},
        {"file/new", 3, 1, "E_UG00C2", "", false},
        {"dir", 3, 1, "E_UG00C4", "", false},
        {"file", 3, 1, "E_UG00C8", "", false},
        {"file", 4, 0, "", "E_UG00C8", false},
        {"fixed", 4, 0, "", "E_UG00C8", true},
        {"dir", 4, 1, "E_UG00C4", "", false},
        {"new", 4, 1, "E_UG00C9", "", false},
        {"file", 5, 0, "", "E_UG00CB", false},
        {"fixed", 5, 1, "E_UG00CA", "", true},
        {"locked", 5, 1, "E_UG00C4", "", true},
        {"new", 5, 1, "E_UG00CA", "", false},
        {"missing/new", 4, 1, "E_UG00C2", "", false},
        {"file", 6, 1, "E_UG00C0", "", false},
        {"file", 0, 1, "E_UG00C0", "", false},
    };
    const bool superuser = geteuid() == 0;
    for (const Case &c : cases) {
        if (c.needs_permissions && superuser)
            continue;
        const std::string path = (base_ / c.path).string();
        const std::string label = std::string(c.path) + " / " + std::to_string(c.requirement);
        for (int32_t report : {0, 1}) {
            errors_shown.clear();
            EXPECT_EQ(ZRUGvfVerifyFile(path.c_str(), c.requirement, report, report, 0), c.result)
                << label;
            std::vector<std::string> expected;
            if (report == 1 && *c.failure != '\0')
                expected.emplace_back(c.failure);
            if (report == 1 && *c.success != '\0')
                expected.emplace_back(c.success);
            EXPECT_EQ(codes(), expected) << label;
            if (report == 1 && *c.failure != '\0' && std::string(c.failure) != "E_UG00C0") {
                EXPECT_NE(errors_shown.at(0).find(path), std::string::npos) << errors_shown.at(0);
            }
        }
    }
}

TEST_F(PathChecks, MissingAndOverlongPaths)
{
    errors_shown.clear();
    EXPECT_EQ(ZRUGvfVerifyFile(nullptr, 1, 0, 1, 0), 1);
    EXPECT_EQ(ZRUGvfVerifyFile("", 1, 0, 1, 0), 1);
    EXPECT_EQ(codes(), (std::vector<std::string>{"E_UG00C1", "E_UG00C1"}));

    errors_shown.clear();
    const std::string longest = (base_ / std::string(UG_VF_MAX_PATH - base_.string().size() - 1, 'n')).string();
    ASSERT_EQ(longest.size(), static_cast<std::size_t>(UG_VF_MAX_PATH));
    EXPECT_EQ(ZRUGvfVerifyFile(longest.c_str(), 3, 0, 1, 0), 0);
    EXPECT_EQ(ZRUGvfVerifyFile((longest + "n").c_str(), 3, 0, 1, 0), 1);
    EXPECT_EQ(codes(), std::vector<std::string>{"E_UG00C3"});
}

TEST_F(PathChecks, NameWithoutDirectoryIsInTheCurrentOne)
{
    const fs::path previous = fs::current_path();
    fs::current_path(base_);
    EXPECT_EQ(ZRUGvfVerifyFile("brand-new", 3, 0, 1, 0), 0);
    EXPECT_EQ(ZRUGvfVerifyFile("file", 4, 0, 1, 0), 0);
    fs::current_path(previous);
}

}  // namespace
