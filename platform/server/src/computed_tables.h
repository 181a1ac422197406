// Read-only tables of one session whose rows are made afresh at every scan,
// for the catalogs that show the session's and the database's state: SQLite
// virtual tables in the session's temp schema, so that the database file
// holds nothing of them and their columns keep their declared types and
// NOT NULL, which the row descriptions show.
#ifndef DBSERVER_COMPUTED_TABLES_H
#define DBSERVER_COMPUTED_TABLES_H

#include <functional>
#include <string>
#include <vector>

#include "result.h"

struct sqlite3;

namespace dbserver {

struct ComputedTable {
    std::string name;
    std::string declaration;   // "CREATE TABLE x (COLUMN TYPE NOT NULL, ...)"
    // The rows of a scan, one cell per column; false with the error's text.
    std::function<bool(std::vector<std::vector<Cell>> &rows, std::string &error)> rows;
};

// Makes each table temp.NAME on the connection; false with SQLite's text.
bool create_computed_tables(sqlite3 *handle, std::vector<ComputedTable> tables, std::string &why);

}  // namespace dbserver

#endif
