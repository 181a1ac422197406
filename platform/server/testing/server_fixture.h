// The GoogleTest fixture for every test that needs the stand-in database
// server: dbserver on a free loopback port with a fresh data directory
// (--trust --create-databases, or a given users file), its address read,
// ZR_DBMS_SERVER and ZR_TIMEZONE_NAME set for the test, and the server
// stopped at the end, leaving no process behind; the rows of its database
// files, as the tests check them, SQL run on them, and databases made with
// their catalogs.
#ifndef DBSERVER_SERVER_FIXTURE_H
#define DBSERVER_SERVER_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <csignal>

#include <sys/types.h>

namespace dbserver_testing {

// The path of the dbserver program the build made.
const char *dbserver_program();

// The time-zone name the fixture puts into ZR_TIMEZONE_NAME.
inline constexpr const char *test_time_zone = "GMT";

// A fresh directory (mode 0700) under $TMPDIR or /tmp, removed with all it
// holds at the end of its scope.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory &) = delete;
    TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ServerOptions {
    std::string users_file;          // empty: --trust
    bool create_databases = true;
    std::string listen;              // empty: the loopback at a free port
    std::string log_file;            // empty: no log
    int handshake_timeout_ms = 0;    // 0: the server's default
    int lock_timeout_ms = 0;         // 0: the server's default
    bool test_hooks = true;          // --test-hooks
};

// One running dbserver with its own data directory.
class ServerProcess {
public:
    explicit ServerProcess(const ServerOptions &options = {});
    ~ServerProcess();   // stop(), then the data directory goes
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Whether it started and printed its address (within 10 s).
    bool started() const { return !address_.empty(); }
    // Why it did not start.
    const std::string &failure() const { return failure_; }
    // "127.0.0.1:PORT" or the socket path.
    const std::string &address() const { return address_; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path &data_directory() const { return data_.path(); }
    // DIR/NAME.sqlite.
    std::filesystem::path database_file(std::string_view name) const;

    // `signal` (SIGTERM by default), then SIGKILL after 5 s. The exit code,
    // or 128 + the signal that ended it; later calls give the same.
    int stop(int signal = SIGTERM);

private:
    TemporaryDirectory data_;
    pid_t pid_ = -1;
    std::string address_;
    std::string failure_;
    std::optional<int> exit_status_;
};

// What a run of dbserver to its end gave.
struct ProgramResult {
    int status = -1;      // exit code, or 128 + signal
    std::string output;   // standard output
    std::string errors;   // standard error
};

// Runs dbserver with `arguments` and `input` on standard input, at most
// 10 s (then it is killed).
ProgramResult run_dbserver(const std::vector<std::string> &arguments, const std::string &input = "");

// Writes a users file with mode 0600 holding each user with the hash of
// its password (from `dbserver --hash-password`); its path.
std::filesystem::path write_users_file(const std::filesystem::path &directory,
                                       const std::vector<std::pair<std::string, std::string>> &users);

// One row of a database file: each column's text, none for a NULL.
using DatabaseRow = std::vector<std::optional<std::string>>;

// The rows `query` gives in a database file of the server. The file is
// opened for writing, with a wait for locks, so that the read takes part in
// the locking of the server, which may be closing the database. A file that
// cannot be opened, or a query that fails, fails the test (no rows).
std::vector<DatabaseRow> database_rows(const std::filesystem::path &file, const std::string &query);

// Runs SQL text (one statement or more) straight on a database file with
// SQLite, under the locks database_rows takes, for seeding catalog rows and
// the server's own tables; false, failing the test, when it fails.
bool run_sql(const std::filesystem::path &file, const std::string &text);

// Makes the database `name` in the server's data directory with
// `dbserver --init-database` of the catalog profile ("product" or
// "gateway") and the DBA (empty: the login name); false, failing the test,
// when it does not exit 0.
bool create_database(const ServerProcess &server, const std::string &name, const std::string &profile = "product",
                     const std::string &dba = "");

// The fixture: a server for each test, with the environment set while the
// test runs. Override server_options() to start it differently; scratch()
// is a directory for files such as a users file, there before the server
// starts. TearDown fails the test when the server did not exit with 0.
class ServerTest : public ::testing::Test {
protected:
    virtual ServerOptions server_options() { return {}; }
    void SetUp() override;
    void TearDown() override;

    ServerProcess &server() { return *server_; }
    const std::filesystem::path &scratch() const { return scratch_.path(); }

private:
    TemporaryDirectory scratch_;
    std::unique_ptr<ServerProcess> server_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

}  // namespace dbserver_testing

#endif
