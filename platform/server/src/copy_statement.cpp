// COPY TABLE [OWNER.]TABLE ( [FIELD, ...] ) INTO|FROM 'FILE'|~V|PROGRAM
// [WITH OPTION, ...], read by a small tokenizer of words, numbers, quoted
// strings, value markers and punctuation.
#include "copy_statement.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <dbserver/dbserver.h>

#include "codec.h"

namespace dbserver {

namespace {

// One lexical unit of the statement. The default kind is end, so a bare Token{} serves as the
// terminator that tokenize appends and the parser stops at.
struct Token {
    enum class Kind { word, number, string, marker, punct, end };
    Kind kind = Kind::end;
    std::string text;   // a word lower-cased, a string with its quotes undone
};

// Cuts the whole text into tokens in one pass and closes the list with an end token. False leaves
// the reason in `why`, and the tokens read so far stay in the list. Since this runs before any
// parsing, an unclosed quote or a stray character anywhere is reported ahead of a grammar error.
bool tokenize(std::string_view text, std::vector<Token> &tokens, std::string &why)
{
    size_t at = 0;
    while (at < text.size()) {
        // The ctype functions are undefined for negative values, so a byte above 127 has to pass
        // through unsigned char first.
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c) != 0) {
            ++at;
            continue;
        }
        Token token;
        if (std::isalpha(c) != 0 || c == '_') {
            token.kind = Token::Kind::word;
            while (at < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_'))
                token.text += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
        } else if (std::isdigit(c) != 0 || (c == '-' && at + 1 < text.size() &&
                                            std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0)) {
            // A minus sign belongs to the number only when a digit follows it directly, and a
            // number ends at the first character that is no digit: 12ab gives the number 12 and
            // the word ab.
            token.kind = Token::Kind::number;
            token.text += text[at++];
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
                token.text += text[at++];
        } else if (c == '\'') {
            token.kind = Token::Kind::string;
            ++at;
            for (;;) {
                if (at >= text.size()) {
                    why = "a quoted string does not end";
                    return false;
                }
                if (text[at] == '\'') {
                    // Two quotes in a row stand for one and the string goes on; a single quote
                    // ends it. So 'it''s' yields it's.
                    if (at + 1 < text.size() && text[at + 1] == '\'') {
                        token.text += '\'';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                token.text += text[at++];
            }
        } else if (c == '?') {
            token.kind = Token::Kind::marker;
            ++at;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
                token.text += text[at++];
            // The token keeps the digits only, without the question mark. At most five of them
            // means that the later conversion to a rank cannot overflow.
            if (token.text.empty() || token.text.size() > 5) {
                why = "a value marker without its number";
                return false;
            }
        } else if (c == '(' || c == ')' || c == ',' || c == '=' || c == '.') {
            token.kind = Token::Kind::punct;
            token.text = static_cast<char>(c);
            ++at;
        } else {
            why = std::string("unexpected character '") + static_cast<char>(c) + "'";
            return false;
        }
        tokens.push_back(std::move(token));
    }
    // The parser looks at the current token without a bounds check and relies on this last one
    // being there, even for an empty text.
    tokens.push_back(Token{});
    return true;
}

// One format name that read_format may find at the start of a format. Type 0 marks the dummy
// column format, which has no data type.
struct TypeName {
    const char *name;
    int32_t type;
    int32_t binary_length;   // 0: takes a length
};

// Longer names first, so that a prefix match takes the longest.
constexpr TypeName type_names[] = {
    {"integer1", DT_INTEGER, 1}, {"smallint", DT_INTEGER, 2}, {"varchar", DT_VARCHAR, 0},
    {"varbyte", DT_VARBYTE, 0},  {"integer", DT_INTEGER, 4},  {"float4", DT_FLOAT, 4},
    {"float", DT_FLOAT, 8},      {"char", DT_CHAR, 0},        {"text", DT_TEXT, 0},
    {"byte", DT_BYTE, 0},        {"c", DT_C, 0},              {"d", 0, 0},
};

struct DelimiterName {
    const char *name;
    char character;
};
constexpr DelimiterName delimiter_names[] = {
    {"nl", '\n'}, {"tab", '\t'}, {"sp", ' '},   {"comma", ','},
    {"colon", ':'}, {"dash", '-'}, {"nul", '\0'}, {"null", '\0'},
};

// Looks up a delimiter by its name, in lower case only. Without a match `delimiter` is left as it
// was, so the caller can go on to try a single character.
bool delimiter_of(std::string_view name, std::string &delimiter)
{
    for (const DelimiterName &entry : delimiter_names)
        if (name == entry.name) {
            // Assigned by count, not as a C string, because the character may be NUL: nul has to
            // give a string of length one, not an empty one.
            delimiter.assign(1, entry.character);
            return true;
        }
    return false;
}

// Recursive descent over the tokens with one token of lookahead. The small matchers consume a
// token only when it fits, so that parse can try one alternative after another; after a failure
// the whole parse is given up and nothing is rewound.
class Parser {
public:
    // The tokens must end with an end token. The statement is kept by reference for its bound
    // values and has to outlive the parser.
    Parser(std::vector<Token> tokens, const Statement &statement)
        : tokens_(std::move(tokens)), statement_(statement)
    {
    }

    // Fills `copy` as it reads, so after false it may be partly filled. Fields are appended and
    // most flags are only ever set, hence the caller should pass a fresh CopyStatement.
    bool parse(CopyStatement &copy, std::string &why)
    {
        if (!keyword("copy") || !keyword("table"))
            return fail(why, "COPY TABLE expected");
        if (!name(copy.table))
            return fail(why, "a table name expected");
        // An owner is kept as part of the name: the tokens a . b become the table a.b.
        if (punct(".")) {
            std::string table;
            if (!name(table))
                return fail(why, "a table name expected after the owner");
            copy.table += "." + table;
        }
        if (!punct("("))
            return fail(why, "'(' expected after the table name");
        // An empty list, (), is accepted and leaves copy.fields without entries.
        if (!punct(")")) {
            for (;;) {
                CopyField field;
                if (!read_field(field, why))
                    return false;
                copy.fields.push_back(std::move(field));
                if (punct(")"))
                    break;
                if (!punct(","))
                    return fail(why, "',' or ')' expected in the column list");
            }
        }
        if (keyword("into"))
            copy.into = true;
        else if (keyword("from"))
            copy.into = false;
        else
            return fail(why, "INTO or FROM expected");
        if (keyword("program"))
            copy.program = true;
        else if (!file_name(copy.file))
            return fail(why, "a file name or PROGRAM expected");
        if (keyword("with")) {
            do {
                if (!read_option(copy, why))
                    return false;
            } while (punct(","));
        }
        // Without this check, words left over after a complete statement would be silently
        // ignored.
        if (peek().kind != Token::Kind::end)
            return fail(why, "unexpected '" + peek().text + "' after the statement");
        return true;
    }

private:
    const Token &peek() const { return tokens_[at_]; }
    // Stays on the end token, which keeps at_ within the list however often it is called.
    void next()
    {
        if (peek().kind != Token::Kind::end)
            ++at_;
    }
    // Words were lower-cased by tokenize, so `word` must be given in lower case. A quoted string
    // with the same letters does not match, since its kind differs.
    bool keyword(std::string_view word)
    {
        if (peek().kind != Token::Kind::word || peek().text != word)
            return false;
        next();
        return true;
    }
    bool punct(std::string_view mark)
    {
        if (peek().kind != Token::Kind::punct || peek().text != mark)
            return false;
        next();
        return true;
    }
    // Takes any word, keywords included: nothing is reserved, and a table may be called into or
    // with.
    bool name(std::string &out)
    {
        if (peek().kind != Token::Kind::word)
            return false;
        out = peek().text;
        next();
        return true;
    }
    // A quoted name or a host value's text.
    bool file_name(std::string &out)
    {
        if (peek().kind == Token::Kind::string) {
            out = peek().text;
            next();
            return !out.empty();
        }
        if (peek().kind != Token::Kind::marker)
            return false;
        // Markers count from one: ?1 is values[0]. Rank 0, a rank beyond the bound values and a
        // value that is not text are refused.
        const size_t rank = std::strtoul(peek().text.c_str(), nullptr, 10);
        next();
        if (rank == 0 || rank > statement_.values.size() ||
            statement_.values[rank - 1].kind != BoundValue::Kind::text)
            return false;
        out = statement_.values[rank - 1].text;
        // Trailing blanks are removed from a host value, but not from a quoted name. A value of
        // blanks alone becomes empty and is refused.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return !out.empty();
    }
    // Returns false so that a caller can set the reason and leave in one statement.
    static bool fail(std::string &why, std::string text)
    {
        why = std::move(text);
        return false;
    }

    // Reads COLUMN = FORMAT [WITH NULL [(VALUE)]]. The pieces of an unquoted format are joined
    // into one string, so that read_format has a single notation to understand: varchar(20)tab
    // becomes varchar20tab, the same as if it had been written without parentheses.
    bool read_field(CopyField &field, std::string &why)
    {
        if (peek().kind != Token::Kind::word && peek().kind != Token::Kind::string)
            return fail(why, "a column name expected");
        field.column = peek().text;
        next();
        if (!punct("="))
            return fail(why, "'=' expected after column " + field.column);
        std::string format;
        if (peek().kind == Token::Kind::string) {
            format = peek().text;
            next();
        } else if (peek().kind == Token::Kind::word) {
            format = peek().text;
            next();
            if (punct("(")) {
                if (peek().kind != Token::Kind::number)
                    return fail(why, "a length expected in the format of " + field.column);
                format += peek().text;
                next();
                if (!punct(")"))
                    return fail(why, "')' expected in the format of " + field.column);
                // A word after the parenthesis is a delimiter name, except with, which must be
                // left for the WITH NULL clause below.
                if (peek().kind == Token::Kind::word && peek().text != "with") {
                    format += peek().text;
                    next();
                } else if (peek().kind == Token::Kind::string && peek().text.size() == 1) {
                    format += peek().text;
                    next();
                }
            }
        } else {
            return fail(why, "a format expected for column " + field.column);
        }
        if (!read_format(format, field, why))
            return false;
        if (keyword("with")) {
            if (!keyword("null"))
                return fail(why, "NULL expected after WITH in column " + field.column);
            // WITH NULL alone sets only with_null; null_given tells that a value followed, which
            // may itself be an empty string.
            field.with_null = true;
            if (punct("(")) {
                if (peek().kind != Token::Kind::string && peek().kind != Token::Kind::number)
                    return fail(why, "a null value expected for column " + field.column);
                field.null_given = true;
                field.null_text = peek().text;
                next();
                if (!punct(")"))
                    return fail(why, "')' expected after the null value of " + field.column);
            }
        }
        return true;
    }

    // 'long varchar(0)' and 'long byte(0)', written as a quoted string,
    // with a delimiter inside the quotes after the parenthesis: a long
    // value always has variable width.
    static bool read_long_format(std::string_view format, CopyField &field, std::string &why)
    {
        const std::string_view name = format.starts_with("long varchar") ? "long varchar" : "long byte";
        std::string_view rest = format.substr(name.size());
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        if (!rest.starts_with("(0)"))
            return fail(why, "a long value takes the length 0 in '" + std::string(format) + "'");
        rest.remove_prefix(3);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        // Names are tried first, then a single character stands for itself: 'long varchar(0)nl'
        // gives a newline, 'long byte(0)|' a bar. With nothing after the parenthesis the delimiter
        // stays unset.
        if (!rest.empty() && !delimiter_of(rest, field.delimiter)) {
            if (rest.size() != 1)
                return fail(why, "unknown delimiter '" + std::string(rest) + "'");
            field.delimiter.assign(1, rest[0]);
        }
        field.type = name == "long varchar" ? DT_LONG_VARCHAR : DT_LONG_BYTE;
        field.length = 0;
        field.has_length = true;
        return true;
    }

    // Splits a joined format into type name, digits and delimiter. For varchar20tab the name
    // matches varchar, the digits give length 20, and the rest, tab, becomes the tab character. A
    // quoted format arrives here with its case unchanged, so it has to be in lower case to match.
    static bool read_format(std::string_view format, CopyField &field, std::string &why)
    {
        // The long types are handled first, as they keep their parentheses and blanks inside the
        // quotes, which the code below does not read.
        if (format.starts_with("long varchar") || format.starts_with("long byte"))
            return read_long_format(format, field, why);
        const TypeName *type = nullptr;
        // The first match wins, which makes the order of type_names part of the grammar: with c
        // ahead of char, char10 would leave har10 as its rest.
        for (const TypeName &entry : type_names)
            if (format.starts_with(entry.name)) {
                type = &entry;
                break;
            }
        if (type == nullptr)
            return fail(why, "unknown format '" + std::string(format) + "'");
        std::string_view rest = format.substr(std::string_view(type->name).size());
        size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])) != 0)
            ++digits;
        // Binary types have their width from the table, and has_length stays unset for them.
        // Digits after the name are an error, so integer(4) is refused while plain integer has
        // width 4.
        if (type->binary_length != 0) {
            if (digits != 0)
                return fail(why, "a binary number takes no length in '" + std::string(format) + "'");
            field.length = type->binary_length;
        } else {
            // A length of 0 is allowed, but it has to be written: varchar0 passes, varchar does
            // not. Five digits at most keep the value well within 32 bits before it is compared
            // with the maximum.
            if (digits == 0 || digits > 5)
                return fail(why, "a length expected in '" + std::string(format) + "'");
            // The copy into a std::string gives strtol a terminated text, which a string_view does
            // not promise.
            field.length = static_cast<int32_t>(std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10));
            field.has_length = true;
            if (field.length > DBS_COPY_MAX_WIDTH)
                return fail(why, "the length of '" + std::string(format) + "' is too large");
        }
        rest = rest.substr(digits);
        if (!rest.empty() && !delimiter_of(rest, field.delimiter)) {
            if (rest.size() != 1)
                return fail(why, "unknown delimiter '" + std::string(rest) + "'");
            field.delimiter.assign(1, rest[0]);
        }
        field.type = type->type;
        // For a dummy column the name is no table column. When it is a delimiter name it is
        // replaced by the character itself, so nl = d1 ends with a column of one newline; another
        // name stays as written.
        if (type->type == 0) {
            field.dummy = true;
            std::string character;
            if (delimiter_of(field.column, character))
                field.column = character;
        }
        return true;
    }

    // Reads one NAME = VALUE of the WITH list. Naming the default choice, terminate or enabled, is
    // checked but changes nothing in `copy`.
    bool read_option(CopyStatement &copy, std::string &why)
    {
        std::string option;
        if (!name(option) || !punct("="))
            return fail(why, "an option expected after WITH");
        if (option == "on_error") {
            if (keyword("continue"))
                copy.on_error_continue = true;
            else if (!keyword("terminate"))
                return fail(why, "on_error takes continue or terminate");
        } else if (option == "error_count") {
            // Nine characters at most, so the largest count, 999999999, fits in 32 bits. A
            // negative number is a number token too and has to be turned away here.
            if (peek().kind != Token::Kind::number || peek().text.size() > 9 || peek().text[0] == '-')
                return fail(why, "error_count takes a number");
            copy.error_count = static_cast<int32_t>(std::strtol(peek().text.c_str(), nullptr, 10));
            next();
        } else if (option == "log") {
            if (!file_name(copy.log))
                return fail(why, "log takes a file name");
        } else if (option == "rollback") {
            if (keyword("disabled"))
                copy.rollback_disabled = true;
            else if (!keyword("enabled"))
                return fail(why, "rollback takes disabled or enabled");
        } else if (option == "copyhandler") {
            // The handler's name is checked for form and then dropped; nothing of it reaches
            // `copy`.
            std::string ignored;
            if (!name(ignored))
                return fail(why, "copyhandler takes a name");
        } else {
            return fail(why, "unknown option " + option);
        }
        return true;
    }

    std::vector<Token> tokens_;
    const Statement &statement_;
    size_t at_ = 0;
};

}  // namespace

// Tells by the first word alone, in any case and after leading white space, whether the text is a
// COPY; the rest is left to read_copy to check.
bool is_copy(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    if (text.size() - at < 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != "copy"[i])
            return false;
    // The length is tested first, so that the fifth character is read only if there is one. It
    // must not continue the word: copy( passes, copying does not.
    return text.size() - at == 4 || std::isalnum(static_cast<unsigned char>(text[at + 4])) == 0;
}

// Tokenizes, then parses; `why` holds the reason from whichever step failed. Values bound to the
// statement are looked at only where a file name is given as a marker.
bool read_copy(const Statement &statement, CopyStatement &copy, std::string &why)
{
    std::vector<Token> tokens;
    if (!tokenize(statement.text, tokens, why))
        return false;
    return Parser(std::move(tokens), statement).parse(copy, why);
}

}  // namespace dbserver
