// The declared type of a result column that SQLite leaves without one
// when it can still be told: the largest or smallest value of one column
// ("max(c)", "min(c)") of the single table a simple SELECT reads keeps
// that column's type, so that such a query is described before it runs.
#ifndef DBSERVER_AGGREGATE_TYPES_H
#define DBSERVER_AGGREGATE_TYPES_H

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace dbserver {

// The declared type, or empty when it cannot be told.
std::string extreme_declared_type(sqlite3 *handle, sqlite3_stmt *statement, int column);

}  // namespace dbserver

#endif
