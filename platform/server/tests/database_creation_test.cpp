// Making a database with its catalogs: `dbserver --init-database` with its
// profile and DBA, its refusals, which leave everything as it was, and a
// database made on first connect; an existing database read from a
// session's first statement on; a database without the server's
// bookkeeping, as an older server made it, is served without catalogs.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using dbserver_testing::ProgramResult;
using dbserver_testing::run_dbserver;
using dbserver_testing::ServerTest;
using dbserver_testing::TemporaryDirectory;

// Reads in binary, so the comparison is byte for byte. A file that cannot be opened gives "", the
// same as an empty one, so a caller has to know that the file is there.
std::string file_bytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The DBA expected when --dba is not given. The name is that of the effective user, which the
// started program shares, and "" if the user has no entry.
std::string login_name()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_name : "";
}

// The options in `more` follow the database name, so a case can end with an option that lacks its
// value.
std::vector<std::string> init(const std::filesystem::path &data, const std::string &name,
                              const std::vector<std::string> &more = {})
{
    std::vector<std::string> arguments = {"--data", data.string(), "--init-database", name};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One string for each row, its columns joined by "|". The queries compared with it have no ORDER
// BY, so the order here is the order in which the rows come back from the file.
const std::vector<std::string> product_rows = {
    "tamris/sql_level|00605", "common/sql_level|00605", "standard_catalog_level|00605",
    "tamris/dral_level|00000", "db_name_case|lower", "db_delimited_case|lower",
    "tamris|y", "physical_source|t", "unique_key_req|n", "escape|y",
};

TEST(DatabaseCreationTest, InitDatabaseMakesTheFileWithItsCatalogsOnceAndOnlyOnce)
{
    TemporaryDirectory data;
    const std::filesystem::path file = data.path() / "db.sqlite";
    const ProgramResult made = run_dbserver(init(data.path(), "db"));
    ASSERT_EQ(made.status, 0) << made.errors;
    // Success is silent on both streams.
    EXPECT_EQ(made.output + made.errors, "");
    struct stat status {};
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    // The mask takes in the set-id and sticky bits, so the mode is exactly read and write for the
    // owner. lstat looks at the entry itself and would not follow a link.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(raw::rows_of(file, "select cap_capability, cap_value from zrdbcapabilities"), product_rows);
    // Neither --catalog-profile nor --dba was given, so these are the defaults.
    EXPECT_EQ(raw::rows_of(file, "select profile, dba from dbserver_database"),
              std::vector<std::string>{"product|" + login_name()});
    // The catalog can be queried and is empty: what the creation itself put into the file is not
    // listed.
    EXPECT_EQ(raw::rows_of(file, "select count(*) from zr_objects"), std::vector<std::string>{"0"});

    const std::string before = file_bytes(file);
    // The second run asks for the other profile, so a run that wrote anything before it refused
    // would change the bytes compared below.
    const ProgramResult again = run_dbserver(init(data.path(), "db", {"--catalog-profile", "gateway"}));
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.errors.find("database db exists already"), std::string::npos) << again.errors;
    EXPECT_EQ(file_bytes(file), before);
}

// The gateway profile has three capabilities where the product has ten, and two of them differ in
// value: common/sql_level is 00600 instead of 00605, standard_catalog_level 00602 instead of
// 00605.
TEST(DatabaseCreationTest, TheGatewayProfileAndTheDbaAreTheGivenOnes)
{
    TemporaryDirectory data;
    ASSERT_EQ(run_dbserver(init(data.path(), "gw", {"--catalog-profile", "gateway", "--dba", "ann"})).status, 0);
    const std::filesystem::path file = data.path() / "gw.sqlite";
    EXPECT_EQ(raw::rows_of(file, "select cap_capability, cap_value from zrdbcapabilities"),
              (std::vector<std::string>{"common/sql_level|00600", "standard_catalog_level|00602",
                                        "db_name_case|lower"}));
    EXPECT_EQ(raw::rows_of(file, "select profile, dba from dbserver_database"),
              std::vector<std::string>{"gateway|ann"});
}

TEST(DatabaseCreationTest, ARefusedCreationLeavesNoFile)
{
    TemporaryDirectory data;
    // This directory is never made. It would lie inside the data directory, so the check for
    // emptiness at the end also shows that the program did not make it.
    const std::filesystem::path absent = data.path() / "absent";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char *complaint;
        const char *file;   // that must not be there afterwards
    };
    // Status 1 refuses a value in a command line that is itself well formed; status 2, with the
    // usage text, refuses the command line. The latter covers an unknown profile, an option
    // without its value, --trust together with --init-database, and the two creation options
    // without --init-database.
    const Case cases[] = {
        {init(data.path(), "1db"), 1, "is not valid", "1db.sqlite"},
        {init(data.path(), std::string(33, 'd')), 1, "is not valid", nullptr},
        {init(data.path(), "a/b"), 1, "is not valid", nullptr},
        {init(data.path(), "db", {"--dba", "two words"}), 1, "DBA", "db.sqlite"},
        {init(data.path(), "db", {"--dba", std::string(33, 'u')}), 1, "DBA", "db.sqlite"},
        {init(absent, "db"), 1, "is not a directory", nullptr},
        {init(data.path(), "db", {"--catalog-profile", "bogus"}), 2, "usage: dbserver", "db.sqlite"},
        {init(data.path(), "db", {"--catalog-profile"}), 2, "usage: dbserver", "db.sqlite"},
        {init(data.path(), "db", {"--trust"}), 2, "usage: dbserver", "db.sqlite"},
        {{"--data", data.path().string(), "--trust", "--dba", "ann"}, 2, "usage: dbserver", nullptr},
        {{"--data", data.path().string(), "--trust", "--catalog-profile", "product"}, 2, "usage: dbserver", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const ProgramResult result = run_dbserver(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.errors.find(c.complaint), std::string::npos) << result.errors;
        // Null stands where a single file name is not worth checking, as for "a/b", which would
        // name a file in another directory.
        if (c.file != nullptr) {
            EXPECT_FALSE(std::filesystem::exists(data.path() / c.file));
        }
    }
    // The cases share one directory, so this one check covers them all, and also files under names
    // that no case foresaw.
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// Opens no session in its set-up, since what the first connection does to a file is the very thing
// under test.
class FirstConnectTest : public ServerTest {};

TEST_F(FirstConnectTest, ADatabaseMadeOnConnectHasTheProductProfileAndTheUserAsDba)
{
    raw::Client client;
    // The empty list means no session parameters; the last argument is the user, who is to become
    // the DBA.
    ASSERT_EQ(client.open(server().address(), "db", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    const std::filesystem::path file = server().database_file("db");
    // No statement has been sent: the file has its bookkeeping by the time the session is
    // accepted. It is read past the server, straight from the file, while the session is still
    // open.
    EXPECT_EQ(raw::rows_of(file, "select profile, dba from dbserver_database"),
              std::vector<std::string>{"product|fred"});
    EXPECT_EQ(raw::rows_of(file, "select cap_capability, cap_value from zrdbcapabilities"), product_rows);
}

// A session reads nothing of a database there before it until its first
// statement (SQLite makes no WAL file before it reads); bookkeeping that
// cannot be read then fails that statement and every later one, where it
// refused the session before.
TEST_F(FirstConnectTest, AnExistingDatabaseIsReadFromTheSessionsFirstStatementOn)
{
    const std::filesystem::path file = server().database_file("kept");
    // SQLite names the file so, next to the database. Its presence serves as the sign that some
    // session has read the database.
    const std::filesystem::path wal = file.string() + "-wal";
    {
        raw::Client maker;
        ASSERT_EQ(maker.open(server().address(), "kept").types, std::vector<int32_t>{raw::ACCEPT});
        ASSERT_TRUE(maker.query("create table t (a integer)").response);
        ASSERT_TRUE(maker.query("commit").response);
    }
    // The maker's session ends closing the file, its WAL file with it.
    for (int i = 0; i < 1000 && std::filesystem::exists(wal); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 1000 turns of 10 ms, about 10 s. A WAL file left from the
    // maker would make both checks below meaningless, so the test stops here if it is still there.
    ASSERT_FALSE(std::filesystem::exists(wal));
    raw::Client client;
    ASSERT_EQ(client.open(server().address(), "kept").types, std::vector<int32_t>{raw::ACCEPT});
    // The session is accepted and the file still unread.
    EXPECT_FALSE(std::filesystem::exists(wal));
    // The first statement needs both the catalogs and the table, so both become known at this
    // point, without an error.
    const raw::Answer tables = client.query("select count(*) from zrtables where table_name = 't'");
    EXPECT_TRUE(tables.errors.empty());
    EXPECT_EQ(tables.rows, raw::Bytes().i4(1).str());
    EXPECT_TRUE(std::filesystem::exists(wal));
    // Ends the session before the file is changed behind the server's back.
    client.release();

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);   // the released session may still be closing the file
    // The table stays and loses its row. That differs from a database which never had the table:
    // here the bookkeeping exists and cannot be read.
    ASSERT_EQ(sqlite3_exec(db, "delete from dbserver_database", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    raw::Client broken;
    // Still accepted, since nothing of the file has been read yet.
    ASSERT_EQ(broken.open(server().address(), "kept").types, std::vector<int32_t>{raw::ACCEPT});
    // A query first, then a write: the second shows that the failure stays with the session and is
    // not reported just once.
    for (const char *text : {"select a from t", "insert into t values (1)"}) {
        SCOPED_TRACE(text);
        const raw::Answer answer = broken.query(text);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_DATABASE);
        EXPECT_NE(answer.errors[0].text.find("its catalog profile cannot be read"), std::string::npos)
            << answer.errors[0].text;
    }
}

TEST_F(FirstConnectTest, ADatabaseWithoutBookkeepingIsServedWithoutCatalogs)
{
    const std::filesystem::path file = server().database_file("old");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Made with SQLite alone, so the file has a table and a row and none of the server's tables.
    ASSERT_EQ(sqlite3_exec(db, "create table t (a integer); insert into t values (7)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ::chmod(file.c_str(), 0600);

    raw::Client client;
    ASSERT_EQ(client.open(server().address(), "old").types, std::vector<int32_t>{raw::ACCEPT});
    const raw::Answer rows = client.query("select a from t");
    EXPECT_TRUE(rows.errors.empty());
    // The column was not declared not null, so a null byte follows the value: four bytes of 7,
    // then 0.
    EXPECT_EQ(rows.rows, raw::Bytes().i4(7).i1(0).str());   // nullable
    // Each name is simply unknown, and each error ends its own statement, so the same session can
    // go through all four.
    for (const char *catalog : {"zrdbcapabilities", "zrdbconstants", "zrtables", "zr_objects"}) {
        SCOPED_TRACE(catalog);
        const raw::Answer answer = client.query(std::string("select * from ") + catalog);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_UNKNOWN_OBJECT);
    }
    // Writes are what they were: no table is a catalog.
    EXPECT_TRUE(client.query("create table zr_objects (a integer)").errors.empty());
    // A table under a catalog's name takes rows like another one, where no catalogs are served.
    EXPECT_TRUE(client.query("insert into zr_objects values (1)").errors.empty());
    // Serving the file adds no bookkeeping to it, not even after a session has written.
    EXPECT_EQ(raw::rows_of(file, "select count(*) from sqlite_schema where name like 'dbserver%'"),
              std::vector<std::string>{"0"});
}

// The same with the server's log, which notes each session's end.
class SessionEndTest : public ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        // The path must be the one that closed() reads.
        options.log_file = (scratch() / "log").string();
        return options;
    }
    // Waits (at most 10 s) until the log notes `sessions` sessions closed.
    void wait_for_closed(int sessions) const
    {
        // Looks every 10 ms, at most 1000 times. The comparison after the loop is exact, so
        // `sessions` has to count all sessions closed since the server started, not just the
        // latest.
        for (int i = 0; i < 1000 && closed() < sessions; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(closed(), sessions);
    }

private:
    int closed() const
    {
        // The log is opened afresh and read from its start at each call, so lines added since the
        // last call are seen. A log that is not there yet counts as 0.
        std::ifstream in(scratch() / "log");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.ends_with(" closed") ? 1 : 0;
        return count;
    }
};

// A session that follows another on a database reads the file there now,
// when the one there before it was replaced or removed since, and never
// the WAL of the file before.
TEST_F(SessionEndTest, ASessionReadsTheFileThereNowWhateverTheSessionBeforeItRead)
{
    // One server and one log serve both rounds, so the count runs on: 1 and 2 in the first round,
    // 3 and 4 in the second.
    int sessions = 0;
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        // Each round has a database of its own, so the second does not meet the file that the
        // first left behind.
        const std::string name = replaced ? "replaced" : "removed";
        const std::filesystem::path file = server().database_file(name);
        {
            raw::Client before;
            ASSERT_EQ(before.open(server().address(), name).types, std::vector<int32_t>{raw::ACCEPT});
            ASSERT_TRUE(before.query("create table t (a integer)").errors.empty());
            ASSERT_TRUE(before.query("insert into t values (1)").errors.empty());
            // Committed, so a session that wrongly read the old file or its WAL would find t with
            // its row.
            ASSERT_TRUE(before.query("commit").response);
            before.release();
        }
        // The file may be swapped only when the server has closed it; before that, the old session
        // could still hold the file and its WAL open.
        wait_for_closed(++sessions);
        if (replaced) {
            // Built completely elsewhere and then renamed over the old file, so the server meets
            // either the old file or the finished new one. It holds u instead of t, and the table
            // found tells which file was read.
            const std::filesystem::path other = scratch() / "other.sqlite";
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "create table u (a integer); insert into u values (7)", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            ::chmod(other.c_str(), 0600);
            std::filesystem::rename(other, file);
        } else {
            std::filesystem::remove(file);
        }

        raw::Client after;
        ASSERT_EQ(after.open(server().address(), name).types, std::vector<int32_t>{raw::ACCEPT});
        // Table t is gone in both rounds: the new file lacks it, and a removed database is made
        // anew without it.
        EXPECT_EQ(after.query("select a from t").errors.size(), 1u);
        if (replaced) {
            const raw::Answer rows = after.query("select a from u");
            EXPECT_TRUE(rows.errors.empty());
            EXPECT_EQ(rows.rows, raw::Bytes().i4(7).i1(0).str());
        } else {
            // Column b instead of a: the CREATE would fail if the old t were still there, and the
            // select of b would fail on the old table.
            ASSERT_TRUE(after.query("create table t (b integer)").errors.empty());
            ASSERT_TRUE(after.query("insert into t values (2)").errors.empty());
            const raw::Answer rows = after.query("select b from t");
            EXPECT_TRUE(rows.errors.empty());
            EXPECT_EQ(rows.rows, raw::Bytes().i4(2).i1(0).str());
        }
        after.release();
        // Waits here too, so that the next round starts from a settled count.
        wait_for_closed(++sessions);
    }
}

}  // namespace
