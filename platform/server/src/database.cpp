// SQLite for one session: opening the database file without following
// links, refusing ATTACH (and so any other file), running one statement at a
// time with its host values bound by number, and stopping it when the
// session is interrupted.
#include "database.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"

namespace dbserver {

namespace {

// SQLite calls the progress handler after this many virtual-machine steps;
// the interrupt check itself runs at most once per check_every_ms.
constexpr int progress_steps = 1000;
constexpr int64_t check_every_ms = 10;

struct StatementCloser {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Refuses ATTACH and DETACH: a session reaches its own database file only.
int authorize(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

bool blank(const char *tail)
{
    for (; *tail != '\0'; ++tail)
        if (*tail != ';' && std::strchr(" \t\r\n\f\v", *tail) == nullptr)
            return false;
    return true;
}

int bind(sqlite3_stmt *statement, int index, const BoundValue &value)
{
    switch (value.kind) {
    case BoundValue::Kind::null:
        return sqlite3_bind_null(statement, index);
    case BoundValue::Kind::integer:
        return sqlite3_bind_int64(statement, index, value.integer);
    case BoundValue::Kind::real:
        return sqlite3_bind_double(statement, index, value.real);
    case BoundValue::Kind::text:
        return sqlite3_bind_text64(statement, index, value.text.data(), value.text.size(),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return SQLITE_MISUSE;
}

}  // namespace

Database::Opened Database::open(const std::string &directory, const std::string &name, bool create,
                                std::unique_ptr<Database> &database, std::string &why)
{
    const std::string path = directory + "/" + name + ".sqlite";
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            why = "it is not a regular file";
            return Opened::failed;
        }
    } else if (errno != ENOENT) {
        why = std::strerror(errno);
        return Opened::failed;
    } else if (!create) {
        return Opened::missing;
    } else {
        // Created here so that its mode is 0600; SQLite gives its WAL and
        // shared-memory files the database file's mode.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return Opened::failed;
        }
        if (fd >= 0)
            ::close(fd);
    }

    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(
        path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
        nullptr);
    std::unique_ptr<Database> result(new Database(handle));
    if (opened != SQLITE_OK) {
        why = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
        return Opened::failed;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, DBS_BUSY_TIMEOUT_MS);
    // No other file: ATTACH is refused, and VACUUM INTO, which attaches
    // inside SQLite, finds no room for another database.
    sqlite3_set_authorizer(handle, &authorize, nullptr);
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_progress_handler(handle, progress_steps, &Database::progress, result.get());
    char *message = nullptr;
    if (sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message) != SQLITE_OK) {
        why = message != nullptr ? message : sqlite3_errmsg(handle);
        sqlite3_free(message);
        return Opened::failed;
    }
    database = std::move(result);
    return Opened::ok;
}

Database::~Database()
{
    // Closing rolls back an open transaction.
    sqlite3_close_v2(handle_);
}

bool Database::in_transaction() const
{
    return sqlite3_get_autocommit(handle_) == 0;
}

ErrorElement Database::last_error() const
{
    return sqlite_error(sqlite3_extended_errcode(handle_), sqlite3_errmsg(handle_));
}

int Database::progress(void *self)
{
    auto *database = static_cast<Database *>(self);
    if (database->interrupt_ == nullptr)
        return 0;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (now < database->next_check_ms_)
        return 0;
    database->next_check_ms_ = now + check_every_ms;
    return (*database->interrupt_)() ? 1 : 0;
}

bool Database::control(const char *text, ErrorElement &error)
{
    if (sqlite3_exec(handle_, text, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = last_error();
    return false;
}

Outcome Database::execute(const Statement &statement, bool count_rows,
                          const std::function<bool()> &interrupt)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(handle_, statement.text.c_str(), static_cast<int>(statement.text.size()) + 1,
                           &raw, &tail) != SQLITE_OK) {
        outcome.error = last_error();
        return outcome;
    }
    const Prepared prepared(raw);
    if (!prepared) {
        outcome.error = make_error(DBS_ERR_SYNTAX, "the query text holds no statement");
        return outcome;
    }
    if (tail != nullptr && !blank(tail)) {
        // A tail of comments prepares to no statement; anything else is a second one.
        sqlite3_stmt *second = nullptr;
        const int rc = sqlite3_prepare_v2(handle_, tail, -1, &second, nullptr);
        const Prepared guard(second);
        if (rc != SQLITE_OK || second != nullptr) {
            outcome.error = make_error(DBS_ERR_SYNTAX, "the query text holds more than one statement");
            return outcome;
        }
    }
    if (sqlite3_column_count(prepared.get()) > 0) {
        outcome.error = make_error(DBS_ERR_NOT_SUPPORTED, "statements that return rows are not supported");
        return outcome;
    }
    const int parameters = sqlite3_bind_parameter_count(prepared.get());
    if (static_cast<size_t>(parameters) != statement.values.size()) {
        outcome.error = make_error(DBS_ERR_MALFORMED,
                                   "the statement has " + std::to_string(parameters) +
                                       " parameters but " + std::to_string(statement.values.size()) +
                                       " values came");
        return outcome;
    }
    for (size_t i = 0; i < statement.values.size(); ++i)
        if (bind(prepared.get(), static_cast<int>(i + 1), statement.values[i]) != SQLITE_OK) {
            outcome.error = last_error();
            return outcome;
        }

    interrupt_ = &interrupt;
    next_check_ms_ = 0;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(prepared.get());
    interrupt_ = nullptr;
    if (rc == SQLITE_INTERRUPT) {
        outcome.kind = Outcome::Kind::interrupted;
        return outcome;
    }
    if (rc != SQLITE_DONE) {
        outcome.error = last_error();
        return outcome;
    }
    outcome.kind = Outcome::Kind::done;
    outcome.row_count = count_rows ? sqlite3_changes(handle_) : -1;
    return outcome;
}

}  // namespace dbserver
