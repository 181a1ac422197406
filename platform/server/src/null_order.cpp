// The NULLS clauses of sort keys, found token by token: an ORDER BY opens a
// list of keys at its parenthesis depth, a comma at that depth ends a key,
// and a closing parenthesis, the end of the statement or a word that
// follows the list (LIMIT, a window frame, ...) ends the list. Lists nest
// (a subquery or a window inside a key).
#include "null_order.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "sql_tokens.h"

namespace dbserver {

namespace {

// Words that end an ORDER BY list when they follow a key.
constexpr auto list_ends = std::to_array<std::string_view>({
    "limit", "offset", "rows", "range", "groups", "for", "union", "except", "intersect", "window",
});

bool ends_list(const Token &token)
{
    return std::any_of(list_ends.begin(), list_ends.end(),
                       [&](std::string_view word) { return is_word(token, word); });
}

// One ORDER BY list being read: its depth and the key being read.
struct SortList {
    int depth = 0;
    const Token *last = nullptr;   // the key's last token at the list's depth
    bool has_nulls = false;        // the key has a NULLS clause
};

// Whether the text holds the word "order" in any case, which every
// statement with a sort key does.
bool mentions_order(std::string_view text)
{
    constexpr std::string_view word = "order";
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

}  // namespace

std::string nulls_in_order(std::string_view statement)
{
    if (!mentions_order(statement))
        return std::string(statement);
    std::vector<Token> tokens;
    size_t at = 0;
    // Up to an unclosed quote, if there is one: SQLite refuses the
    // statement whatever comes before it.
    for (Token token; next_token(statement, at, token);)
        tokens.push_back(token);

    std::vector<std::pair<size_t, std::string_view>> clauses;   // where, which
    std::vector<SortList> lists;
    const auto end_key = [&](SortList &list) {
        if (list.last != nullptr && !list.has_nulls)
            clauses.emplace_back(list.last->end, is_word(*list.last, "desc") ? " NULLS FIRST" : " NULLS LAST");
        list.last = nullptr;
        list.has_nulls = false;
    };
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        if (!lists.empty() && lists.back().depth == depth) {
            SortList &list = lists.back();
            if (is_mark(token, ',')) {
                end_key(list);
                continue;
            }
            if (is_mark(token, ')') || is_mark(token, ';') || (list.last != nullptr && ends_list(token))) {
                end_key(list);
                lists.pop_back();
            }
        }
        if (is_word(token, "order") && i + 1 < tokens.size() && is_word(tokens[i + 1], "by")) {
            lists.push_back(SortList{depth});
            ++i;
            continue;
        }
        if (is_mark(token, ')'))
            --depth;
        if (!lists.empty() && lists.back().depth == depth) {
            lists.back().last = &token;
            lists.back().has_nulls = lists.back().has_nulls || is_word(token, "nulls");
        }
        if (is_mark(token, '('))
            ++depth;
    }
    while (!lists.empty()) {
        end_key(lists.back());
        lists.pop_back();
    }
    if (clauses.empty())
        return std::string(statement);

    std::sort(clauses.begin(), clauses.end());
    std::string out;
    size_t copied = 0;
    for (const auto &[where, clause] : clauses) {
        out.append(statement.substr(copied, where - copied));
        out.append(clause);
        copied = where;
    }
    out.append(statement.substr(copied));
    return out;
}

}  // namespace dbserver
