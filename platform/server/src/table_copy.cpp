// The head of CREATE TABLE ... AS read token by token: words, quoted names
// ("", ``, []) and single marks, with white space and comments between them.
#include "table_copy.h"

#include <cctype>

namespace dbserver {

namespace {

struct Token {
    std::string value;   // a word in lower case, a quoted name without its quotes
    bool name = false;   // a word or a quoted name
    bool quoted = false;
    size_t begin = 0;
    size_t end = 0;
};

bool word_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The token at or after `at`; false at the end of the text.
bool next_token(std::string_view text, size_t &at, Token &token)
{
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
    token = Token{};
    token.begin = at;
    const char c = text[at];
    if (c == '"' || c == '`' || c == '[') {
        const char close = c == '[' ? ']' : c;
        token.name = token.quoted = true;
        for (++at; at < text.size(); ++at) {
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
            return false;   // unclosed: SQLite refuses it
        ++at;
    } else if (word_character(c)) {
        token.name = true;
        while (at < text.size() && word_character(text[at]))
            token.value.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++]))));
    } else {
        token.value.assign(1, c);
        ++at;
    }
    token.end = at;
    return true;
}

bool is_word(const Token &token, std::string_view word)
{
    return token.name && !token.quoted && token.value == word;
}

}  // namespace

bool read_table_copy(std::string_view text, TableCopy &copy)
{
    size_t at = 0;
    Token token;
    if (!next_token(text, at, token) || !is_word(token, "create") || !next_token(text, at, token))
        return false;
    if ((is_word(token, "temp") || is_word(token, "temporary")) && !next_token(text, at, token))
        return false;
    if (!is_word(token, "table") || !next_token(text, at, token))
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
    size_t target_end = token.end;
    if (!next_token(text, at, token))
        return false;
    if (token.value == "." && !token.name) {
        if (!next_token(text, at, token) || !token.name)
            return false;
        copy.schema = copy.name;
        copy.name = name_of(token);
        target_end = token.end;
        if (!next_token(text, at, token))
            return false;
    }
    if (!is_word(token, "as"))
        return false;
    copy.head.assign(text.substr(0, token.begin));
    copy.target.assign(text.substr(target_begin, target_end - target_begin));
    copy.select.assign(text.substr(token.end));
    return true;
}

}  // namespace dbserver
