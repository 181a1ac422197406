// SQL text read token by token, for the statements whose parts the server
// reads itself (CREATE TABLE ... AS, column definitions, procedures,
// savepoints): words, quoted
// names ("", ``, []), string literals and single marks, with white space
// and comments between them.
#ifndef DBSERVER_SQL_TOKENS_H
#define DBSERVER_SQL_TOKENS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dbserver {

struct Token {
    std::string value;    // a word in lower case, a quoted name or literal without its quotes
    bool name = false;    // a word or a quoted name
    bool quoted = false;  // a quoted name
    bool literal = false; // a string literal
    size_t begin = 0;
    size_t end = 0;
};

// The token at or after `at`, with `at` moved past it; false at the end of
// the text or at an unclosed quote (which SQLite refuses).
bool next_token(std::string_view text, size_t &at, Token &token);

// Every token of the text; `closed` false when an unclosed quote ended it.
std::vector<Token> all_tokens(std::string_view text, bool &closed);

// Whether the token is the unquoted word (in lower case).
bool is_word(const Token &token, std::string_view word);

// Whether the token is the single mark `mark`.
bool is_mark(const Token &token, char mark);

// Reads "create [temp | temporary] table" at the start of the text, with
// `at` moved past "table"; false when the text does not begin so.
bool read_create_table(std::string_view text, size_t &at);

}  // namespace dbserver

#endif
