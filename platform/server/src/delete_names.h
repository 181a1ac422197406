// A correlation name in DELETE: "DELETE FROM table name WHERE ..." names
// the table's rows as SQL allows, but SQLite reads a correlation name of
// DELETE only after AS, which is written in before SQLite reads the
// statement.
#ifndef DBSERVER_DELETE_NAMES_H
#define DBSERVER_DELETE_NAMES_H

#include <string>
#include <string_view>

namespace dbserver {

// The statement with AS before the correlation name of a DELETE.
std::string delete_with_as(std::string_view statement);

}  // namespace dbserver

#endif
