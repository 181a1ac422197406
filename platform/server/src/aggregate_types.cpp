// The type of max(c) and min(c) over the one table of "SELECT ... FROM t".
#include "aggregate_types.h"

#include <sqlite3.h>

#include "sql_tokens.h"

namespace dbserver {

std::string extreme_declared_type(sqlite3 *handle, sqlite3_stmt *statement, int column)
{
    const char *name = sqlite3_column_name(statement, column);
    const char *sql = sqlite3_sql(statement);
    if (name == nullptr || sql == nullptr)
        return {};
    bool closed = true;
    const std::vector<Token> call = all_tokens(name, closed);
    if (!closed || call.size() != 4 || !(is_word(call[0], "max") || is_word(call[0], "min")) ||
        !is_mark(call[1], '(') || !call[2].name || !is_mark(call[3], ')'))
        return {};
    const std::vector<Token> tokens = all_tokens(sql, closed);
    std::string table;
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (is_word(tokens[i], "from")) {
            if (!table.empty() || !tokens[i + 1].name)
                return {};   // more than one FROM
            table = tokens[i + 1].value;
            if (i + 2 < tokens.size() && !is_mark(tokens[i + 2], ';'))
                return {};   // a join, an alias or a condition: left alone
        }
    const char *declared = nullptr;
    if (table.empty() || sqlite3_table_column_metadata(handle, nullptr, table.c_str(), call[2].value.c_str(),
                                                       &declared, nullptr, nullptr, nullptr, nullptr) != SQLITE_OK ||
        declared == nullptr)
        return {};
    return declared;
}

}  // namespace dbserver
