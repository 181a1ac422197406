// The statement read token by token: each operator mark looks at the name
// before it (past closing parentheses) and the name after it (past opening
// ones), LIKE and its kin at the name before them, a CAST or function at
// the name that opens its parentheses.
#include "computations.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <array>

#include "errors.h"
#include "sql_tokens.h"

namespace dbserver {

namespace {

// SQLite's functions that would compute on the stored form as a number,
// a string or one of its own dates.
constexpr auto computing_functions = std::to_array<std::string_view>({
    "abs", "round", "total", "sign", "trunc", "ceil", "ceiling", "floor", "sqrt", "exp", "ln",
    "log", "log10", "log2", "pow", "power", "mod", "cast", "length", "substr", "substring",
    "upper", "lower", "trim", "ltrim", "rtrim", "replace", "instr", "hex", "quote", "unicode",
    "printf", "format", "like", "glob", "date", "time", "datetime", "julianday", "strftime",
    "unixepoch",
});

// Words that are operators on the operand before them.
constexpr auto operator_words = std::to_array<std::string_view>({"like", "glob", "regexp", "match"});

// Single marks that are operators, and those that are operators doubled.
constexpr std::string_view operator_marks = "+-*/%&~|";
constexpr std::string_view doubled_marks = "<>";

bool mark_in(const Token &token, std::string_view marks)
{
    return !token.name && !token.literal && token.value.size() == 1 &&
           marks.find(token.value[0]) != std::string_view::npos;
}

}  // namespace

bool computations_allowed(std::string_view text, const std::vector<std::string> &columns,
                          ErrorElement &error)
{
    if (columns.empty())
        return true;
    std::vector<Token> tokens;
    size_t at = 0;
    for (Token token; next_token(text, at, token);)
        tokens.push_back(token);
    const auto column_at = [&](size_t i) {
        return i < tokens.size() && tokens[i].name &&
               std::find(columns.begin(), columns.end(), tokens[i].value) != columns.end() &&
               !(i + 1 < tokens.size() && is_mark(tokens[i + 1], '.'));
    };
    const auto refuse = [&](const std::string &operation, size_t column) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, operation + " on " + tokens[column].value +
                                                      ", a date, money or decimal column, is not supported");
        return false;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        const bool doubled = mark_in(token, doubled_marks) && i + 1 < tokens.size() &&
                             tokens[i + 1].value == token.value && !tokens[i + 1].name;
        if (mark_in(token, operator_marks) || doubled) {
            // "*" of count(*), select * and t.* has no operand.
            if (is_mark(token, '*') && i > 0 && (is_mark(tokens[i - 1], '(') || is_mark(tokens[i - 1], '.') ||
                                                 is_mark(tokens[i - 1], ',') || is_word(tokens[i - 1], "select")))
                continue;
            size_t before = i;
            while (before > 0 && is_mark(tokens[before - 1], ')'))
                --before;
            size_t after = i + (doubled ? 2 : 1);
            while (after < tokens.size() && is_mark(tokens[after], '('))
                ++after;
            // A qualified name ends at its last part.
            size_t last = after;
            while (last + 2 < tokens.size() && is_mark(tokens[last + 1], '.') && tokens[last + 2].name)
                last += 2;
            const std::string operation = "operator " + token.value + (doubled ? token.value : "");
            if (before > 0 && column_at(before - 1))
                return refuse(operation, before - 1);
            if (column_at(last))
                return refuse(operation, last);
            if (doubled)
                ++i;
        } else if (token.name && !token.quoted &&
                   std::find(operator_words.begin(), operator_words.end(), token.value) !=
                       operator_words.end()) {
            size_t before = i;
            while (before > 0 && (is_mark(tokens[before - 1], ')') || is_word(tokens[before - 1], "not")))
                --before;
            if (before > 0 && column_at(before - 1))
                return refuse("operator " + token.value, before - 1);
        } else if (token.name && !token.quoted &&
                   std::find(computing_functions.begin(), computing_functions.end(), token.value) !=
                       computing_functions.end() &&
                   i + 1 < tokens.size() && is_mark(tokens[i + 1], '(')) {
            size_t last = i + 2;
            while (last + 2 < tokens.size() && is_mark(tokens[last + 1], '.') && tokens[last + 2].name)
                last += 2;
            if (column_at(last))
                return refuse(token.value == "cast" ? std::string("CAST") : "function " + token.value, last);
        }
    }
    return true;
}

}  // namespace dbserver
