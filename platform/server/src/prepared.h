// A prepared SQLite statement that finalizes itself, for the server's code
// that runs statements of its own or of the client; and a statement kept to
// run again (a repeat query's, or one of the session's cache), with the
// columns of its rows and their shape once found.
#ifndef DBSERVER_PREPARED_H
#define DBSERVER_PREPARED_H

#include <memory>
#include <vector>

#include <sqlite3.h>

#include "result.h"

namespace dbserver {

struct StatementCloser {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, StatementCloser>;

struct KeptStatement {
    Prepared statement;   // none until prepared, or when it cannot be kept
    // Where the columns of its rows come from, found when it first ran, and
    // the count of SQLite's own preparations of it then (a schema change
    // makes SQLite prepare it again, and the columns are found again).
    std::vector<ColumnSource> columns;
    int columns_for = -1;
    // The shape of its rows when their columns take their declared types,
    // found with the columns.
    Result::Shape shape;

    explicit operator bool() const { return statement != nullptr; }
};

}  // namespace dbserver

#endif
