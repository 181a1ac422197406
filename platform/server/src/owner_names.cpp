// The owner-qualified table names of SQL text. A FROM list runs from its
// FROM to the first clause word at its own parenthesis depth (WHERE, GROUP,
// ORDER, ...), to a ')' that closes its depth, or to the end of the
// statement; a comma at that depth starts another table.
#include "owner_names.h"

#include <array>
#include <span>

#include "sql_tokens.h"

namespace dbserver {

namespace {

// Words after which a table name stands.
constexpr auto table_words = std::to_array<std::string_view>({"from", "into", "update", "join"});

// Words that end a FROM list at its depth.
constexpr auto list_ends = std::to_array<std::string_view>({
    "where", "group", "order", "having", "limit", "union", "except", "intersect", "window",
    "returning", "select", "values", "set",
});

bool one_of(const Token &token, std::span<const std::string_view> words)
{
    for (const std::string_view word : words)
        if (is_word(token, word))
            return true;
    return false;
}

}  // namespace

std::vector<QualifiedName> qualified_table_names(std::string_view text)
{
    std::vector<QualifiedName> names;
    bool closed = true;
    const std::vector<Token> tokens = all_tokens(text, closed);
    // The depths of the FROM lists open around the token.
    std::vector<int> lists;
    int depth = 0;
    bool table_next = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        const bool here = table_next;
        table_next = false;
        if (is_mark(token, '(')) {
            ++depth;
        } else if (is_mark(token, ')')) {
            --depth;
            while (!lists.empty() && lists.back() > depth)
                lists.pop_back();
        } else if (is_mark(token, ';')) {
            lists.clear();
            depth = 0;
        } else if (is_mark(token, ',')) {
            table_next = !lists.empty() && lists.back() == depth;
        } else if (one_of(token, table_words)) {
            table_next = true;
            if (is_word(token, "from") && (lists.empty() || lists.back() != depth))
                lists.push_back(depth);
        } else if (one_of(token, list_ends)) {
            if (!lists.empty() && lists.back() == depth)
                lists.pop_back();
        } else if (here && token.name && !token.literal && i + 2 < tokens.size() &&
                   is_mark(tokens[i + 1], '.') && tokens[i + 2].name &&
                   !(i + 3 < tokens.size() && is_mark(tokens[i + 3], '.'))) {
            const Token &table = tokens[i + 2];
            names.push_back({token.begin, table.end, token.value, table.value, table.begin});
            i += 2;
        }
    }
    return names;
}

std::string without_owners(std::string_view text, const std::vector<QualifiedName> &names)
{
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (const QualifiedName &name : names) {
        out.append(text.substr(copied, name.begin - copied));
        out.append(text.substr(name.table_begin, name.end - name.table_begin));
        copied = name.end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace dbserver
