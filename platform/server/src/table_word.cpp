// The column name TABLE quoted before a statement is prepared.
#include "table_word.h"

#include <algorithm>
#include <array>

#include "sql_tokens.h"

namespace dbserver {

namespace {

// The words after which TABLE keeps its meaning as a keyword.
constexpr std::array<std::string_view, 6> kTableKeywordAfter = {"create", "drop", "alter", "temp", "temporary",
                                                                "virtual"};

bool keyword_before(const Token &previous)
{
    return std::any_of(kTableKeywordAfter.begin(), kTableKeywordAfter.end(),
                       [&previous](std::string_view word) { return is_word(previous, word); });
}

}  // namespace

// `copied` marks how far the statement is already in `out`, so everything between the quoted words
// is kept as written. In "SELECT table FROM t" the word spans 7 to 12: "SELECT " and the quoted
// word go out, and " FROM t" follows after the loop.
std::string quote_table_word(std::string_view statement)
{
    std::string out;
    size_t copied = 0;
    size_t at = 0;
    Token token;
    Token previous;
    bool first = true;
    while (next_token(statement, at, token)) {
        if (is_word(token, "table") && (first || !keyword_before(previous))) {
            out.append(statement.substr(copied, token.begin - copied));
            out += '"';
            out.append(statement.substr(token.begin, token.end - token.begin));
            out += '"';
            copied = token.end;
        }
        // Only the token directly before counts: in "DROP TABLE table" the first TABLE follows
        // DROP and stays bare, the second follows TABLE and is quoted.
        previous = token;
        first = false;
    }
    out.append(statement.substr(copied));
    return out;
}

}  // namespace dbserver
