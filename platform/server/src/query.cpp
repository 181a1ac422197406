// Query text, value markers and host values. Markers are found outside
// quoted literals and identifiers, and paired with the values by order: a
// message may carry a value before the text piece that holds its marker.
#include "query.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>

#include "errors.h"
#include "savepoints.h"
#include "stored_values.h"

namespace dbserver {

namespace {

constexpr std::string_view marker = " ~V ";

std::string lower_word(std::string_view word)
{
    std::string out(word);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The words of a short statement split at white space, lower case, with one
// trailing ';' dropped.
std::vector<std::string> words_of(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.ends_with(';'))
        text.remove_suffix(1);
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (at > start)
            words.push_back(lower_word(text.substr(start, at - start)));
    }
    return words;
}

// Index just past a quoted run starting at `at` (text[at] is the quote);
// a doubled quote stays inside. Unclosed: the end of the text.
size_t skip_quoted(std::string_view text, size_t at)
{
    const char quote = text[at];
    for (++at; at < text.size(); ++at) {
        if (text[at] != quote)
            continue;
        if (at + 1 < text.size() && text[at + 1] == quote)
            ++at;
        else
            return at + 1;
    }
    return text.size();
}

// The text with quoted runs copied as they are and everything else handed
// to `replace(text, at, out)`, which appends what stands at `at` and
// returns how many characters it took (at least 1).
template <class Replace>
std::string outside_quotes(std::string_view text, Replace replace)
{
    std::string out;
    out.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\'' || c == '"') {
            const size_t end = skip_quoted(text, at);
            out.append(text.substr(at, end - at));
            at = end;
        } else {
            at += replace(text, at, out);
        }
    }
    return out;
}

// The bound form of a host value; false with the error.
bool bind_value(const DataValue &value, size_t rank, BoundValue &bound, ErrorElement &error)
{
    const std::string which = "value " + std::to_string(rank);
    const ByteSpan data = value.data();
    const int64_t type = value.base_type();
    constexpr int32_t supported[] = {DT_INTEGER, DT_FLOAT,  DT_CHAR,  DT_C,
                                     DT_VARCHAR, DT_TEXT,   DT_DATE,  DT_MONEY,
                                     DT_DECIMAL, DT_BYTE,   DT_VARBYTE,
                                     DT_LONG_VARCHAR, DT_LONG_BYTE};
    // A NULL binds as NULL whatever its datatype (the null constant of a
    // program comes as a nullable longtext).
    if (value.is_null()) {
        bound.kind = BoundValue::Kind::null;
        return true;
    }
    if (std::find(std::begin(supported), std::end(supported), type) == std::end(supported)) {
        error = make_error(DBS_ERR_NOT_SUPPORTED,
                           which + " has datatype " + std::to_string(value.type) +
                               ", which is not supported");
        return false;
    }
    if (value.nullable() && value.bytes.empty()) {
        error = make_error(DBS_ERR_VALUE, which + " is nullable but has no null byte");
        return false;
    }
    switch (type) {
    case DT_INTEGER:
        if (!value_integer(value, bound.integer)) {
            error = make_error(data.size() == 8 ? DBS_ERR_NOT_SUPPORTED : DBS_ERR_VALUE,
                               which + " is an integer of " + std::to_string(data.size()) + " bytes");
            return false;
        }
        bound.kind = BoundValue::Kind::integer;
        return true;
    case DT_FLOAT:
        if (!value_real(value, bound.real)) {
            error = make_error(DBS_ERR_VALUE,
                               which + " is a float of " + std::to_string(data.size()) + " bytes");
            return false;
        }
        bound.kind = BoundValue::Kind::real;
        return true;
    case DT_LONG_VARCHAR:
    case DT_LONG_BYTE:
        // Its bytes were gathered from its segments.
        bound.kind = type == DT_LONG_BYTE ? BoundValue::Kind::blob : BoundValue::Kind::text;
        bound.text.assign(reinterpret_cast<const char *>(data.data()), data.size());
        return true;
    case DT_DATE:
    case DT_MONEY:
    case DT_DECIMAL: {
        // In stored form; the column it goes to, or the comparison, checks it.
        if (data.size() > largest_stored_value) {
            error = make_error(DBS_ERR_VALUE, which + " has " + std::to_string(data.size()) +
                                                  " bytes, more than its datatype has");
            return false;
        }
        bound.kind = BoundValue::Kind::text;
        bound.text = stored_text(static_cast<int32_t>(type), value.precision,
                                 {reinterpret_cast<const char *>(data.data()), data.size()});
        return true;
    }
    default: {
        // Bytes are kept as they are, as a literal X'...' keeps them.
        const bool bytes = type == DT_BYTE || type == DT_VARBYTE;
        std::string_view text;
        if (!(bytes ? value_bytes(value, text) : value_text(value, text))) {
            error = make_error(DBS_ERR_VALUE, which + " has a count past its length");
            return false;
        }
        bound.kind = bytes ? BoundValue::Kind::blob : BoundValue::Kind::text;
        bound.text.assign(text);
        return true;
    }
    }
}

// Calls `word` with each word (letters, digits, '_') outside quotes and
// comments, with its parenthesis depth, until it returns true.
template <class Visit>
void scan_words(std::string_view text, Visit word)
{
    int depth = 0;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\'' || c == '"' || c == '`') {
            at = skip_quoted(text, at);
        } else if (text.substr(at).starts_with("--")) {
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(at).starts_with("/*")) {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '(') {
            ++depth;
            ++at;
        } else if (c == ')') {
            --depth;
            ++at;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = at;
            while (at < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                ++at;
            if (word(lower_word(text.substr(start, at - start)), depth))
                return;
        } else {
            ++at;
        }
    }
}

}  // namespace

std::string number_markers(std::string_view text, size_t &count)
{
    count = 0;
    std::string out;
    out.reserve(text.size() + 16);
    size_t copied = 0;   // the text before it is in `out`
    size_t at = 0;       // where to look on: past quoted runs and markers
    for (;;) {
        at = text.find_first_of("'\"~", at);
        if (at == std::string_view::npos)
            break;
        if (text[at] != '~') {
            at = skip_quoted(text, at);
            continue;
        }
        // A marker begins at the blank before its '~', outside a run taken.
        const size_t start = at - 1;
        if (at == 0 || start < copied || !text.substr(start).starts_with(marker)) {
            ++at;
            continue;
        }
        out.append(text.substr(copied, start - copied));
        out += " ?" + std::to_string(++count) + " ";
        copied = at = start + marker.size();
    }
    out.append(text.substr(copied));
    return out;
}

std::string drop_parameter_names(std::string_view text)
{
    return outside_quotes(text, [](std::string_view all, size_t at, std::string &out) -> size_t {
        // " $", one digit or more, "=".
        size_t end = at + 2;
        if (all.substr(at, 2) == " $") {
            while (end < all.size() && std::isdigit(static_cast<unsigned char>(all[end])))
                ++end;
            if (end > at + 2 && end < all.size() && all[end] == '=')
                return end + 1 - at;
        }
        out.push_back(all[at]);
        return 1;
    });
}

bool bind_values(std::span<const DataValue *const> values, std::vector<BoundValue> &bound,
                 ErrorElement &error, size_t first_rank)
{
    bound.assign(values.size(), BoundValue{});
    for (size_t i = 0; i < values.size(); ++i)
        if (!bind_value(*values[i], first_rank + i, bound[i], error))
            return false;
    return true;
}

bool gather_text(const QueryData &query, std::string &text, std::vector<const DataValue *> &values,
                 ErrorElement &error)
{
    text.clear();
    values.clear();
    bool ended = false;
    for (const DataValue &value : query.values) {
        if (value.type != DT_QUERY_TEXT) {
            values.push_back(&value);
            continue;
        }
        if (ended)
            continue;   // text after the NUL is not part of the statement
        const auto *chars = reinterpret_cast<const char *>(value.bytes.data());
        const std::string_view piece(chars, value.bytes.size());
        const size_t nul = piece.find('\0');
        text.append(piece.substr(0, nul));
        ended = nul != std::string_view::npos;
    }
    if (!ended) {
        error = make_error(DBS_ERR_MALFORMED, "the query text does not end with a NUL");
        return false;
    }
    return true;
}

bool build_statement(const QueryData &query, Statement &statement, ErrorElement &error)
{
    std::string text;
    std::vector<const DataValue *> values;
    if (!gather_text(query, text, values, error))
        return false;
    size_t markers = 0;
    statement.text = number_markers(text, markers);
    if (markers != values.size()) {
        error = make_error(DBS_ERR_MALFORMED, "the query text has " + std::to_string(markers) +
                                                  " value markers but " +
                                                  std::to_string(values.size()) + " values came");
        return false;
    }
    return bind_values(values, statement.values, error);
}

StatementKind classify(std::string_view text)
{
    // Only texts of a few words that begin with one of these three are the
    // server's own: any other is SQLite's without splitting it.
    const size_t start = skip_blanks(text, 0);
    size_t end = start;
    while (end < text.size() && !blank(text[end]))
        ++end;
    const std::string first = lower_word(text.substr(start, std::min<size_t>(end - start, 9)));
    if (!first.starts_with("commit") && !first.starts_with("rollback") && !first.starts_with("set"))
        return StatementKind::other;
    const std::vector<std::string> words = words_of(text);
    if (words.empty())
        return StatementKind::other;
    const bool one_or_work = words.size() == 1 || (words.size() == 2 && words[1] == "work");
    if (words[0] == "commit" && one_or_work)
        return StatementKind::commit;
    if (words[0] == "rollback" && one_or_work)
        return StatementKind::rollback;
    if (words[0] != "set")
        return StatementKind::other;
    if (words.size() < 2 || words[1] != "autocommit")
        return StatementKind::set_other;
    if (words.size() == 3 && words[2] == "on")
        return StatementKind::autocommit_on;
    if (words.size() == 3 && words[2] == "off")
        return StatementKind::autocommit_off;
    return StatementKind::set_bad;
}

bool changes_rows(std::string_view text)
{
    constexpr std::string_view verbs[] = {"insert", "update", "delete", "replace"};
    constexpr std::string_view other_verbs[] = {"select", "values"};
    bool result = false;
    bool after_with = false;
    scan_words(text, [&](const std::string &word, int depth) {
        if (!after_with) {
            if (word != "with") {
                result = std::find(std::begin(verbs), std::end(verbs), word) != std::end(verbs);
                return true;
            }
            after_with = true;
            return false;
        }
        if (depth != 0)
            return false;
        if (std::find(std::begin(verbs), std::end(verbs), word) != std::end(verbs)) {
            result = true;
            return true;
        }
        return std::find(std::begin(other_verbs), std::end(other_verbs), word) !=
               std::end(other_verbs);
    });
    return result;
}

StatementFacts facts_of(std::string_view text)
{
    SavepointStatement savepoint;
    ErrorElement error;
    const bool other = read_savepoint(text, savepoint, error) && savepoint.kind == SavepointStatement::Kind::none;
    return {classify(text), changes_rows(text), !other};
}

}  // namespace dbserver
