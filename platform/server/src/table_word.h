// The word TABLE as a column name: the catalogs have a column "table",
// which SQLite reserves. Outside quotes, a bare "table" (any case) that
// does not follow CREATE, DROP, ALTER, TEMP, TEMPORARY or VIRTUAL names a
// column and is quoted before SQLite reads the statement.
#ifndef DBSERVER_TABLE_WORD_H
#define DBSERVER_TABLE_WORD_H

#include <string>
#include <string_view>

namespace dbserver {

// The statement with each such "table" written as "table" in double quotes.
std::string quote_table_word(std::string_view statement);

}  // namespace dbserver

#endif
