// The SQL tokenizer of the statements the server reads apart.
#include "sql_tokens.h"

#include <cctype>

namespace dbserver {

namespace {

bool word_character(char c)
{
    // The cast is needed because isalnum is undefined for a negative char, which a byte of UTF-8
    // text can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

bool next_token(std::string_view text, size_t &at, Token &token)
{
    // Goes round again after each comment, since more blanks or another comment may follow it.
    for (;;) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (text.substr(at).starts_with("--")) {
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(at).starts_with("/*")) {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    if (at >= text.size())
        return false;
    // Reset only once a token is found, so at the end of the text the caller's token keeps its
    // last value.
    token = Token{};
    token.begin = at;
    const char c = text[at];
    if (c == '"' || c == '`' || c == '[' || c == '\'') {
        const char close = c == '[' ? ']' : c;
        token.literal = c == '\'';
        token.name = token.quoted = !token.literal;
        for (++at; at < text.size(); ++at) {
            // A doubled quote stands for one, so 'it''s' gives it's. Brackets have no such escape:
            // [a]]b] ends at its first ] with the value a.
            if (text[at] != close) {
                token.value.push_back(text[at]);
            } else if (close != ']' && at + 1 < text.size() && text[at + 1] == close) {
                token.value.push_back(close);
                ++at;
            } else {
                break;
            }
        }
        if (at >= text.size())
            return false;
        ++at;
    } else if (word_character(c)) {
        token.name = true;
        while (at < text.size() && word_character(text[at]))
            token.value.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++]))));
    } else {
        // Operators are not joined: "<=" comes out as two marks.
        token.value.assign(1, c);
        ++at;
    }
    token.end = at;
    return true;
}

std::vector<Token> all_tokens(std::string_view text, bool &closed)
{
    std::vector<Token> tokens;
    size_t at = 0;
    size_t after_last = 0;
    Token token;
    while (next_token(text, at, token)) {
        tokens.push_back(token);
        // Kept apart from `at`, which an unclosed quote moves to the end of the text.
        after_last = at;
    }
    // next_token stops before the end only at an unclosed quote; what is
    // left after the last token is then more than blanks and comments.
    const size_t rest = text.find_first_not_of(" \t\r\n", after_last);
    closed = rest == std::string_view::npos || text[rest] == '-' || text[rest] == '/';
    return tokens;
}

bool is_word(const Token &token, std::string_view word)
{
    // A quoted name does not match, so a table called "as" is not taken for the keyword.
    return token.name && !token.quoted && token.value == word;
}

bool is_mark(const Token &token, char mark)
{
    return !token.name && !token.literal && token.value.size() == 1 && token.value[0] == mark;
}

bool read_create_table(std::string_view text, size_t &at)
{
    Token token;
    if (!next_token(text, at, token) || !is_word(token, "create") || !next_token(text, at, token))
        return false;
    // Another token is read only after temp or temporary; otherwise the one at hand must be table.
    if ((is_word(token, "temp") || is_word(token, "temporary")) && !next_token(text, at, token))
        return false;
    return is_word(token, "table");
}

}  // namespace dbserver
