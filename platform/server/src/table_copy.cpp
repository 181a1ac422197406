// The head of CREATE TABLE ... AS read token by token.
#include "table_copy.h"

#include "sql_tokens.h"

namespace dbserver {

// On false `copy` may already hold some of the parts, so they count only when the result is true.
bool read_table_copy(std::string_view text, TableCopy &copy)
{
    size_t at = 0;
    Token token;
    if (!read_create_table(text, at) || !next_token(text, at, token))
        return false;
    if (is_word(token, "if")) {
        if (!next_token(text, at, token) || !is_word(token, "not") || !next_token(text, at, token) ||
            !is_word(token, "exists") || !next_token(text, at, token))
            return false;
        copy.if_not_exists = true;
    }
    if (!token.name)
        return false;
    // A bare word keeps its case in the name; only keywords are compared in lower case.
    const auto name_of = [text](const Token &t) {
        return t.quoted ? t.value : std::string(text.substr(t.begin, t.end - t.begin));
    };
    const size_t target_begin = token.begin;
    copy.name = name_of(token);
    // Noted now, because the look for a dot overwrites `token`.
    size_t target_end = token.end;
    if (!next_token(text, at, token))
        return false;
    if (is_mark(token, '.')) {
        if (!next_token(text, at, token) || !token.name)
            return false;
        // The first name turns out to be the schema, so it moves over before the table's name
        // replaces it.
        copy.schema = copy.name;
        copy.name = name_of(token);
        target_end = token.end;
        if (!next_token(text, at, token))
            return false;
    }
    // An opening parenthesis ends here too, so CREATE TABLE t (a) is no copy.
    if (!is_word(token, "as"))
        return false;
    // For CREATE TABLE a.b AS SELECT 1, head is "CREATE TABLE a.b " with its last blank, target is
    // "a.b" and select is " SELECT 1".
    copy.head.assign(text.substr(0, token.begin));
    copy.target.assign(text.substr(target_begin, target_end - target_begin));
    copy.select.assign(text.substr(token.end));
    return true;
}

}  // namespace dbserver
