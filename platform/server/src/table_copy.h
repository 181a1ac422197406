// CREATE TABLE ... AS SELECT read apart, so that the server can make the new
// table with the declared types of the columns it copies (SQLite would give
// it the types of their affinities, such as INT and TEXT) and fill it with
// an INSERT of the same SELECT.
#ifndef DBSERVER_TABLE_COPY_H
#define DBSERVER_TABLE_COPY_H

#include <string>
#include <string_view>

namespace dbserver {

struct TableCopy {
    std::string head;     // the text before AS: "CREATE [TEMP] TABLE [IF NOT EXISTS] name"
    std::string target;   // the table as written, perhaps with its schema
    std::string schema;   // the schema named, unquoted; empty when none is
    std::string name;     // the table, unquoted
    bool if_not_exists = false;
    std::string select;   // the text after AS
};

// Whether `text` is a CREATE TABLE ... AS statement; its parts.
bool read_table_copy(std::string_view text, TableCopy &copy);

}  // namespace dbserver

#endif
