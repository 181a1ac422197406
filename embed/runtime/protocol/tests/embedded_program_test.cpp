// A C program that uses only the exported calls, in the order translated
// code makes them, against the stand-in server: its CONNECT, CREATE TABLE
// and INSERT statements of every host type succeed, and the database file
// holds the values, NULL where the indicator said so.
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using dbserver_testing::ServerTest;

// A row of (k, v) with v as text, or none for NULL.
using Row = std::pair<int, std::optional<std::string>>;

// The rows of `table` ordered by k, its v read as text.
std::vector<Row> rows(const std::filesystem::path &file, const std::string &table)
{
    std::vector<Row> found;
    for (const dbserver_testing::DatabaseRow &row :
         dbserver_testing::database_rows(file, "select k, v from " + table + " order by k"))
        found.emplace_back(std::stoi(row.at(0).value_or("0")), row.at(1));
    return found;
}

using EmbeddedProgram = ServerTest;

TEST_F(EmbeddedProgram, StoresHostValuesOfEveryTypeThroughTheExportedCalls)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char *program = EMBEDDED_PROGRAM;
        ::execl(program, program, nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "statements that failed (100: the connect)";

    const std::filesystem::path file = server().database_file("db");
    const std::optional<std::string> null;
    EXPECT_EQ(rows(file, "ints"), (std::vector<Row>{{1, "-3"}, {2, null}, {3, "-300"}, {4, null},
                                                   {5, "70000"}, {6, null}, {7, "1234567"},
                                                   {8, null}}));
    EXPECT_EQ(rows(file, "floats"),
              (std::vector<Row>{{1, "2.5"}, {2, null}, {3, "-1.25"}, {4, null}}));
    EXPECT_EQ(rows(file, "texts"), (std::vector<Row>{{1, "abc"}, {2, null}, {3, "de"}, {4, null},
                                                    {5, "fgh"}, {6, null}, {7, "xyz"},
                                                    {8, null}}));
}

}  // namespace
