// Owner-qualified table names in a client's SQL text: owner.table where the
// text names a table (right after FROM, INTO, UPDATE or JOIN, or after a
// comma of a FROM list), found token by token so that quoted names, string
// literals and comments are never taken for one. SQLite knows no owners;
// the database maps each such name to its table (database_catalogs.cpp).
#ifndef DBSERVER_OWNER_NAMES_H
#define DBSERVER_OWNER_NAMES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

struct QualifiedName {
    size_t begin = 0;   // the owner's first character in the text
    size_t end = 0;     // past the table's last
    std::string owner;  // a word in lower case, a quoted name as written inside its quotes
    std::string table;  // the same
    size_t table_begin = 0;   // where the table stands in the text, quotes included
};

// The owner-qualified table names of the text, in order.
std::vector<QualifiedName> qualified_table_names(std::string_view text);

// The text with each of `names` (in order, from qualified_table_names)
// written as its table alone, as the text writes it.
std::string without_owners(std::string_view text, const std::vector<QualifiedName> &names);

}  // namespace dbserver

#endif
