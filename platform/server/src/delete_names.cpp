// AS written before the correlation name of a DELETE.
#include "delete_names.h"

#include <vector>

#include "sql_tokens.h"

namespace dbserver {

// Finds the correlation name by position and inserts "as " there: "delete from emp e where"
// becomes "delete from emp as e where". An unquoted name after the table, other than WHERE or AS,
// counts; otherwise the statement comes back unchanged.
std::string delete_with_as(std::string_view statement)
{
    bool closed = true;
    const std::vector<Token> tokens = all_tokens(statement, closed);
    if (tokens.size() < 4 || !is_word(tokens[0], "delete") || !is_word(tokens[1], "from") || !tokens[2].name)
        return std::string(statement);
    std::size_t at = 3;
    if (at + 1 < tokens.size() && is_mark(tokens[at], '.') && tokens[at + 1].name)
        at += 2;   // owner.table
    if (at >= tokens.size() || !tokens[at].name || tokens[at].quoted || is_word(tokens[at], "where") ||
        is_word(tokens[at], "as"))
        return std::string(statement);
    std::string text(statement);
    text.insert(tokens[at].begin, "as ");
    return text;
}

}  // namespace dbserver
