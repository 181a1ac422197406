// One session's SQLite database: the file DIR/NAME.sqlite opened safely
// (created with mode 0600, never through a symbolic link), in WAL mode with
// a busy time-out, without access to other files; statements prepared,
// bound and stepped, with an interrupt check while they run.
#ifndef DBSERVER_DATABASE_H
#define DBSERVER_DATABASE_H

#include <functional>
#include <memory>
#include <string>

#include "codec.h"
#include "query.h"

struct sqlite3;

namespace dbserver {

// What running a statement gave.
struct Outcome {
    enum class Kind { done, failed, interrupted };
    Kind kind = Kind::done;
    int32_t row_count = -1;
    ErrorElement error;   // when failed
};

class Database {
public:
    enum class Opened { ok, missing, failed };

    // Opens DIR/NAME.sqlite; a missing file is created only with `create`.
    // `why` tells a failure.
    static Opened open(const std::string &directory, const std::string &name, bool create,
                       std::unique_ptr<Database> &database, std::string &why);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool in_transaction() const;

    // Runs a transaction-control text such as "BEGIN"; false with the error.
    bool control(const char *text, ErrorElement &error);

    // Prepares, binds and steps one statement. With `count_rows` the row
    // count is the rows it changed, else -1. Statements that return rows and
    // texts of several statements fail. While it runs, `interrupt` is asked
    // now and then whether to stop.
    Outcome execute(const Statement &statement, bool count_rows,
                    const std::function<bool()> &interrupt);

private:
    explicit Database(sqlite3 *handle) : handle_(handle) {}
    static int progress(void *self);
    ErrorElement last_error() const;

    sqlite3 *handle_;
    const std::function<bool()> *interrupt_ = nullptr;
    int64_t next_check_ms_ = 0;
};

}  // namespace dbserver

#endif
