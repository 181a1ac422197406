// Declared column types: the text normalised (lower case, single blanks, no
// blanks at parentheses), the storage word dropped, then matched against
// the table of fixed types, of types with a length, or read as a decimal.
// Column definitions are found token by token for their storage form and
// their null and default clauses.
#include "column_types.h"

#include <dbserver/dbserver.h>

#include <array>
#include <cctype>
#include <charconv>
#include <vector>

#include "codec.h"
#include "sql_tokens.h"

namespace dbserver {

namespace {

struct FixedType {
    std::string_view name;
    int32_t datatype;
    int32_t length;
};

constexpr auto fixed_types = std::to_array<FixedType>({
    {"integer1", DT_INTEGER, 1},
    {"smallint", DT_INTEGER, 2},
    {"integer", DT_INTEGER, 4},
    {"float4", DT_FLOAT, 4},
    {"real", DT_FLOAT, 4},
    {"float", DT_FLOAT, 8},
    {"date", DT_DATE, 12},
    {"money", DT_MONEY, 8},
    // A long column's length in a row is the size of its coupon.
    {"long varchar", DT_LONG_VARCHAR, 32},
    {"long byte", DT_LONG_BYTE, 32},
});

// The short names of the fixed types, taken as the type they name.
struct ShortName {
    std::string_view name;
    std::string_view type;
};

constexpr auto short_names = std::to_array<ShortName>({
    {"i1", "integer1"},
    {"i2", "smallint"},
    {"i4", "integer"},
    {"f4", "float4"},
    {"f8", "float"},
});

struct SizedType {
    std::string_view name;
    int32_t datatype;
    int32_t count_size;   // the 2-byte count of the varying types
};

constexpr auto sized_types = std::to_array<SizedType>({
    {"char", DT_CHAR, 0},
    {"varchar", DT_VARCHAR, 2},
    {"byte", DT_BYTE, 0},
    {"byte varying", DT_VARBYTE, 2},
    {"c", DT_C, 0},
    {"text", DT_TEXT, 2},
});

// The word after the type's name that gives a column in storage form text
// affinity in SQLite.
constexpr std::string_view storage_word = " text_form";
// The default of a column declared DEFAULT USER.
constexpr std::string_view user_default = "default (dbmsinfo('username'))";

constexpr int32_t largest_decimal_precision = 31;
constexpr int32_t default_decimal_precision = 5;

// Lower case, runs of blanks as one, none at either end or next to a
// parenthesis.
std::string normalised(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            blank = true;
            continue;
        }
        if (blank && !out.empty() && c != '(' && c != ')' && out.back() != '(')
            out.push_back(' ');
        blank = false;
        out.push_back(static_cast<char>(std::tolower(byte)));
    }
    return out;
}

// A whole number of `digits`; false when it is not one.
bool read_number(std::string_view digits, int32_t &number)
{
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return failure == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

// "decimal" with its parameters, empty when none were given.
Declared read_decimal(std::string_view parameters, bool given, ColumnType &type)
{
    int32_t precision = default_decimal_precision, scale = 0;
    if (given) {
        const size_t comma = parameters.find(',');
        if (!read_number(parameters.substr(0, comma), precision) ||
            (comma != std::string_view::npos && !read_number(parameters.substr(comma + 1), scale)))
            return Declared::unsupported;
    }
    if (precision < 1 || precision > largest_decimal_precision || scale < 0 || scale > precision)
        return Declared::unsupported;
    type = {DT_DECIMAL, precision / 2 + 1,
            "decimal(" + std::to_string(precision) + "," + std::to_string(scale) + ")",
            precision * 256 + scale};
    return Declared::type;
}

// Words that end a column definition's type.
constexpr auto constraint_words = std::to_array<std::string_view>({
    "constraint", "primary", "not", "null", "unique", "check", "default", "collate", "references",
    "generated", "as", "with",
});

bool constraint_word(const Token &token)
{
    for (const std::string_view word : constraint_words)
        if (is_word(token, word))
            return true;
    return false;
}

// Words that begin a table constraint rather than a column.
bool table_constraint(const Token &token)
{
    return is_word(token, "constraint") || is_word(token, "primary") || is_word(token, "unique") ||
           is_word(token, "check") || is_word(token, "foreign");
}

struct Span {
    size_t begin = 0;
    size_t end = 0;
};

// The null and default clauses of the system that SQLite does not know:
// WITH NULL (the column takes NULL, as it does without a clause), NOT
// DEFAULT (it has no default, as without a clause), WITH DEFAULT (its
// default is its type's empty value) and DEFAULT USER (the session's
// user). NOT NULL and DEFAULT value, NULL included, are SQLite's own;
// they are noted as a default clause all the same.
enum class Clause { with_null, not_default, with_default, default_user, default_value };

struct ClauseSpan {
    Span span;
    Clause clause;
};

// A column definition: the span of its type (empty when it has none) and
// its clauses of the system.
struct ColumnSpans {
    Span type;
    std::vector<ClauseSpan> clauses;
};

// The clause of the system that `first` begins, with `at` moved past it.
bool read_clause(std::string_view text, size_t &at, const Token &first, ClauseSpan &clause)
{
    const bool with = is_word(first, "with");
    const bool set = is_word(first, "default");
    if (!with && !set && !is_word(first, "not"))
        return false;
    size_t after = at;
    Token second;
    if (!next_token(text, after, second))
        return false;
    if (set) {
        const bool user = is_word(second, "user") || is_word(second, "current_user");
        clause.clause = user ? Clause::default_user : Clause::default_value;
        clause.span = {first.begin, user ? second.end : first.end};
        if (user)
            at = after;
        return true;
    }
    if (with && is_word(second, "null"))
        clause.clause = Clause::with_null;
    else if (with && is_word(second, "default"))
        clause.clause = Clause::with_default;
    else if (!with && is_word(second, "default"))
        clause.clause = Clause::not_default;
    else
        return false;
    clause.span = {first.begin, second.end};
    at = after;
    return true;
}

// Reads the rest of a column definition after its name into `column` and
// leaves `token` at the ',' or ')' after it. False at the end of the text.
bool read_column(std::string_view text, size_t &at, Token &token, std::vector<ColumnSpans> &columns)
{
    ColumnSpans column;
    Span &type = column.type;
    bool in_type = true;
    int depth = 0;
    const auto keep = [&] {
        if (type.end > type.begin || !column.clauses.empty())
            columns.push_back(column);
    };
    for (;;) {
        if (!next_token(text, at, token)) {
            keep();
            return false;
        }
        if (depth == 0 && (is_mark(token, ',') || is_mark(token, ')'))) {
            keep();
            return true;
        }
        if (is_mark(token, '(')) {
            if (depth == 0 && type.end == type.begin)
                in_type = false;
            ++depth;
        } else if (is_mark(token, ')')) {
            --depth;
            if (depth == 0 && in_type) {
                type.end = token.end;
                in_type = false;   // the parameters end the type
            }
        } else if (depth == 0 && in_type && token.name && !constraint_word(token)) {
            if (type.end == type.begin)
                type.begin = token.begin;
            type.end = token.end;
        } else if (depth == 0) {
            in_type = false;
            ClauseSpan clause;
            if (read_clause(text, at, token, clause))
                column.clauses.push_back(clause);
        }
    }
}

// The column definitions a CREATE TABLE or ALTER TABLE ... ADD declares.
std::vector<ColumnSpans> declared_columns(std::string_view text)
{
    std::vector<ColumnSpans> columns;
    size_t at = 0;
    Token token;
    if (!next_token(text, at, token))
        return columns;
    const bool create = is_word(token, "create");
    if ((!create && !is_word(token, "alter")) || !next_token(text, at, token))
        return columns;
    if (create && (is_word(token, "temp") || is_word(token, "temporary")) && !next_token(text, at, token))
        return columns;
    if (!is_word(token, "table"))
        return columns;
    // Up to the column list, or to ADD [COLUMN].
    for (;;) {
        if (!next_token(text, at, token) || is_word(token, "as") || token.literal)
            return columns;
        if (create && is_mark(token, '('))
            break;
        if (!create && is_word(token, "add")) {
            // [COLUMN], the name, then the definition.
            if (!next_token(text, at, token) || (is_word(token, "column") && !next_token(text, at, token)))
                return columns;
            read_column(text, at, token, columns);
            return columns;
        }
    }
    for (;;) {
        const size_t start = at;
        if (!next_token(text, at, token))
            return columns;
        if (table_constraint(token)) {
            // Up to the ',' or ')' that ends it.
            int depth = 0;
            while (!(depth == 0 && (is_mark(token, ',') || is_mark(token, ')')))) {
                depth += is_mark(token, '(') ? 1 : is_mark(token, ')') ? -1 : 0;
                if (!next_token(text, at, token))
                    return columns;
            }
        } else {
            at = start;
            // The column's name, then its definition.
            if (!next_token(text, at, token) || !read_column(text, at, token, columns))
                return columns;
        }
        if (!is_mark(token, ','))
            return columns;
    }
}

// A CREATE TABLE's table clause WITH KEY = (columns): the position of the
// ')' that ends the column list, the clause and its list of columns.
struct KeyClause {
    size_t list_end = 0;
    Span clause;
    Span columns;
};

bool read_key_clause(std::string_view text, KeyClause &key)
{
    size_t at = 0;
    if (!read_create_table(text, at))
        return false;
    Token token;
    do {
        if (!next_token(text, at, token) || is_word(token, "as"))
            return false;
    } while (!is_mark(token, '('));
    for (int depth = 1; depth > 0;) {
        if (!next_token(text, at, token))
            return false;
        depth += is_mark(token, '(') ? 1 : is_mark(token, ')') ? -1 : 0;
    }
    key.list_end = token.begin;
    Token with, word, equals, open;
    if (!next_token(text, at, with) || !is_word(with, "with") || !next_token(text, at, word) ||
        !is_word(word, "key") || !next_token(text, at, equals) || !is_mark(equals, '=') ||
        !next_token(text, at, open) || !is_mark(open, '('))
        return false;
    do {
        if (!next_token(text, at, token))
            return false;
    } while (!is_mark(token, ')'));
    key.columns = {open.end, token.begin};
    key.clause = {with.begin, token.end};
    return true;
}

}  // namespace

int32_t ColumnType::capacity() const
{
    if (long_datatype(datatype))
        return DBS_MAX_LONG_VALUE;
    return datatype == DT_VARCHAR || datatype == DT_VARBYTE || datatype == DT_TEXT ? length - 2
                                                                                   : length;
}

bool ColumnType::stored_form() const
{
    return datatype == DT_DATE || datatype == DT_MONEY || datatype == DT_DECIMAL;
}

bool ColumnType::numeric() const
{
    return datatype == DT_INTEGER || datatype == DT_FLOAT || datatype == DT_MONEY || datatype == DT_DECIMAL;
}

bool ColumnType::blanks_characters() const
{
    return datatype == DT_C || datatype == DT_TEXT;
}

std::string ColumnType::storage() const
{
    const size_t open = text.find('(');
    const std::string name = text.substr(0, open);
    const std::string parameters = open == std::string::npos ? "" : text.substr(open);
    if (stored_form())
        return name + std::string(storage_word) + parameters + " COLLATE " + value_collation;
    if (datatype == DT_C)
        return name + std::string(storage_word) + parameters + " COLLATE " + c_collation;
    if (datatype == DT_TEXT)
        return text + " COLLATE " + text_collation;
    return {};
}

int64_t ColumnType::lowest() const
{
    return -(int64_t{1} << (8 * length - 1));
}

int64_t ColumnType::highest() const
{
    return (int64_t{1} << (8 * length - 1)) - 1;
}

Declared read_declared_type(std::string_view declared, ColumnType &type)
{
    std::string text = normalised(declared);
    if (text.empty())
        return Declared::none;
    const size_t name_end = std::min(text.find('('), text.size());
    if (std::string_view(text).substr(0, name_end).ends_with(storage_word))
        text.erase(name_end - storage_word.size(), storage_word.size());
    if (text == "decimal")
        return read_decimal({}, false, type);
    for (const ShortName &short_name : short_names)
        if (text == short_name.name)
            text = short_name.type;
    for (const FixedType &fixed : fixed_types)
        if (text == fixed.name) {
            type = {fixed.datatype, fixed.length, text};
            return Declared::type;
        }
    const size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')')
        return Declared::unsupported;
    const std::string_view name = std::string_view(text).substr(0, open);
    const std::string_view digits = std::string_view(text).substr(open + 1, text.size() - open - 2);
    if (name == "decimal")
        return read_decimal(digits, true, type);
    int32_t size = 0;
    if (!read_number(digits, size) || size < 1 || size > DBS_MAX_COLUMN_LENGTH)
        return Declared::unsupported;
    for (const SizedType &sized : sized_types)
        if (name == sized.name) {
            type = {sized.datatype, size + sized.count_size, text};
            return Declared::type;
        }
    return Declared::unsupported;
}

std::string declare_storage(std::string_view statement)
{
    std::string out;
    size_t copied = 0;
    const auto replace = [&](const Span &span, std::string_view by) {
        out.append(statement.substr(copied, span.begin - copied));
        out.append(by);
        copied = span.end;
        // What follows may stand right after the text replaced.
        if (copied < statement.size() && !by.empty() &&
            (std::isalnum(static_cast<unsigned char>(statement[copied])) || statement[copied] == '_' ||
             statement[copied] == '\'' || statement[copied] == '"'))
            out.push_back(' ');
    };
    for (const ColumnSpans &column : declared_columns(statement)) {
        ColumnType type;
        const Declared declared = read_declared_type(
            statement.substr(column.type.begin, column.type.end - column.type.begin), type);
        if (declared == Declared::type)
            if (const std::string storage = type.storage(); !storage.empty())
                replace(column.type, storage);
        for (const ClauseSpan &clause : column.clauses)
            switch (clause.clause) {
            case Clause::with_null:
            case Clause::not_default:
                replace(clause.span, "");
                break;
            case Clause::with_default:
                replace(clause.span, declared == Declared::type && type.numeric() ? "default 0" : "default ''");
                break;
            case Clause::default_user:
                replace(clause.span, user_default);
                break;
            case Clause::default_value:
                break;   // SQLite's own
            }
    }
    // The table's key is its primary key.
    if (KeyClause key; read_key_clause(statement, key)) {
        replace({key.list_end, key.list_end},
                ", PRIMARY KEY (" +
                    std::string(statement.substr(key.columns.begin, key.columns.end - key.columns.begin)) + ")");
        replace(key.clause, "");
    }
    out.append(statement.substr(copied));
    return out;
}

bool declares_defaults(std::string_view statement)
{
    for (const ColumnSpans &column : declared_columns(statement))
        for (const ClauseSpan &clause : column.clauses)
            if (clause.clause != Clause::with_null)
                return true;
    return false;
}

}  // namespace dbserver

namespace dbserver {

namespace {

constexpr size_t exact_float_digits = 15;

bool digit(char c) { return c >= '0' && c <= '9'; }

bool identifier_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The end of the quoted name, string or comment at `at`, or `at` when none
// starts there.
size_t skip_quoted_or_comment(std::string_view text, size_t at)
{
    const char c = text[at];
    if (text.substr(at).starts_with("--")) {
        const size_t end = text.find('\n', at);
        return end == std::string_view::npos ? text.size() : end + 1;
    }
    if (text.substr(at).starts_with("/*")) {
        const size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    if (c != '\'' && c != '"' && c != '`' && c != '[')
        return at;
    const char close = c == '[' ? ']' : c;
    const size_t end = text.find(close, at + 1);
    return end == std::string_view::npos ? text.size() : end + 1;   // a doubled quote: two runs
}

}  // namespace

std::string keep_exact_numbers(std::string_view statement)
{
    std::string out;
    out.reserve(statement.size());
    size_t at = 0;
    while (at < statement.size()) {
        const char c = statement[at];
        if (const size_t end = skip_quoted_or_comment(statement, at); end != at) {
            out.append(statement.substr(at, end - at));
            at = end;
        } else if (identifier_character(c) && !digit(c)) {
            const size_t start = at;
            while (at < statement.size() && identifier_character(statement[at]))
                ++at;
            out.append(statement.substr(start, at - start));
        } else if (digit(c) || (c == '.' && at + 1 < statement.size() && digit(statement[at + 1]))) {
            size_t end = at, significant = 0;
            bool point = false, leading = true;
            for (; end < statement.size(); ++end) {
                const char d = statement[end];
                if (d == '.' && !point) {
                    point = true;
                } else if (digit(d)) {
                    leading = leading && d == '0';
                    significant += leading ? 0 : 1;
                } else {
                    break;
                }
            }
            // An exponent or a word right after it: not a plain decimal number.
            const bool plain = end >= statement.size() || !identifier_character(statement[end]);
            const std::string_view number = statement.substr(at, end - at);
            if (point && plain && significant > exact_float_digits)
                out.append("'").append(number).append("'");
            else
                out.append(number);
            at = end;
        } else {
            out.push_back(c);
            ++at;
        }
    }
    return out;
}

}  // namespace dbserver
