// A prepared SQLite statement that finalizes itself, for the server's code
// that runs statements of its own or of the client.
#ifndef DBSERVER_PREPARED_H
#define DBSERVER_PREPARED_H

#include <memory>

#include <sqlite3.h>

namespace dbserver {

struct StatementCloser {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, StatementCloser>;

}  // namespace dbserver

#endif
