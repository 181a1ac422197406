// The savepoint statements read token by token; keywords are case-blind, a
// regular name is folded to lower case, a quoted name kept as it is.
#include "savepoints.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "catalogs.h"
#include "errors.h"
#include "query.h"
#include "sql_tokens.h"
#include "table_checks.h"

namespace dbserver {

namespace {

bool syntax(ErrorElement &error, const std::string &why)
{
    error = make_error(DBS_ERR_SYNTAX, why);
    return false;
}

// A savepoint's name: a quoted name, an unsigned integer, or letters,
// digits and underscores that do not begin with a digit; 1 to
// DBS_MAX_SAVEPOINT_NAME characters, never the server's own.
bool read_name(const Token &token, std::string &name, ErrorElement &error)
{
    const std::string &value = token.value;
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const bool regular = !value.empty() && std::all_of(value.begin(), value.end(), word) &&
                         (!digit(value.front()) || std::all_of(value.begin(), value.end(), digit));
    const bool printable = std::none_of(value.begin(), value.end(),
                                        [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
    if (!token.name || value.empty() || !(token.quoted ? printable : regular))
        return syntax(error, "a savepoint name is expected");
    if (value.size() > DBS_MAX_SAVEPOINT_NAME)
        return syntax(error, "a savepoint name has at most " + std::to_string(DBS_MAX_SAVEPOINT_NAME) + " characters");
    if (is_server_name(value))
        return syntax(error, "savepoint names beginning dbserver_ are the server's own");
    name = identifier(value);
    return true;
}

}  // namespace

bool read_savepoint(std::string_view text, SavepointStatement &statement, ErrorElement &error)
{
    statement = SavepointStatement{};
    size_t at = 0;
    Token first;
    if (!next_token(text, at, first) || !(is_word(first, "savepoint") || is_word(first, "rollback")))
        return true;
    bool closed = false;
    std::vector<Token> tokens = all_tokens(text, closed);
    if (!tokens.empty() && is_mark(tokens.back(), ';'))
        tokens.pop_back();
    size_t name = 1;
    if (is_word(first, "rollback")) {
        if (name < tokens.size() && is_word(tokens[name], "work"))
            ++name;
        if (name >= tokens.size() || !is_word(tokens[name], "to"))
            return true;   // a rollback of the transaction, or SQLite's to read
        ++name;
        // "savepoint" is the keyword only when a name follows it.
        if (name + 1 < tokens.size() && is_word(tokens[name], "savepoint"))
            ++name;
        statement.kind = SavepointStatement::Kind::roll_back;
    } else {
        statement.kind = SavepointStatement::Kind::set;
    }
    if (!closed)
        return syntax(error, "a savepoint statement holds an unclosed quote");
    if (name >= tokens.size())
        return syntax(error, "a savepoint name is expected");
    if (name + 1 != tokens.size())
        return syntax(error, "a savepoint statement takes one name and nothing more");
    return read_name(tokens[name], statement.name, error);
}

bool answered_by_server(std::string_view text)
{
    SavepointStatement savepoint;
    ErrorElement error;
    return classify(text) != StatementKind::other || !read_savepoint(text, savepoint, error) ||
           savepoint.kind != SavepointStatement::Kind::none;
}

}  // namespace dbserver
