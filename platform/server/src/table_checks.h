// The checks that keep a table's stored values within their declared column
// types, so that nothing is ever sent cut: after a table is created or
// altered, a column type the server does not keep refuses the statement, and
// triggers of the server's own, after INSERT and UPDATE, refuse a value too
// long for its column or outside an integer or float4 column's range.
#ifndef DBSERVER_TABLE_CHECKS_H
#define DBSERVER_TABLE_CHECKS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "codec.h"

struct sqlite3;

namespace dbserver {

// `name` as a quoted SQL identifier.
std::string identifier(std::string_view name);

// A table that a statement creates or alters, as it was before it ran.
struct TableBefore {
    std::string schema;   // "main" or "temp"
    std::string name;
    int64_t root = 0;     // its root page, 0 while it does not exist
};

// Before the statement runs: notes the table's root page and takes its
// checks off, since they would stand in the way of dropping or renaming a
// column. False with SQLite's error.
bool release_table(sqlite3 *handle, TableBefore &table, ErrorElement &error);

// After the statement ran: checks the column types of the table (found
// again by its root page under a new name) and puts its value checks in
// place. A table that is gone is left alone. False with the error: a type
// the server does not keep (DBS_ERR_NOT_SUPPORTED), or SQLite's.
bool check_table(sqlite3 *handle, const TableBefore &table, ErrorElement &error);

}  // namespace dbserver

#endif
