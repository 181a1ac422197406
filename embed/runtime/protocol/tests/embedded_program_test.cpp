// A C program that uses only the exported calls, in the order translated
// code makes them, against the stand-in server: its CONNECT, CREATE TABLE
// and INSERT statements of every host type succeed, and the database file
// holds the values, NULL where the indicator said so.
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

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

// The rows of `table` ordered by k, its v read as text. The file is opened
// for writing with a wait for locks, so that it takes part in the locking
// of the server.
std::vector<Row> rows(const std::filesystem::path &file, const std::string &table)
{
    std::vector<Row> found;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return found;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *statement = nullptr;
    const std::string query = "select k, v from " + table + " order by k";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char *v = sqlite3_column_text(statement, 1);
        found.emplace_back(sqlite3_column_int(statement, 0),
                           v != nullptr ? std::optional<std::string>(reinterpret_cast<const char *>(v))
                                        : std::nullopt);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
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
