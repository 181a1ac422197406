// Cursor statements as the server reads them, and the cursors an
// association keeps. The clauses "for readonly" and "for update [of ...]"
// are the server's: they are taken off before SQLite sees the SELECT.
#include "cursors.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>

#include "errors.h"
#include "repeat_queries.h"

namespace dbserver {

namespace {

// Written in lower case because it is compared with lowered text, so a "~Q" in the statement
// matches.
constexpr std::string_view query_id_marker = "~q";
constexpr size_t query_id_values = 3;
constexpr size_t significant_name = 32;   // characters of a server cursor name

// Lowers byte by byte and so keeps the length: an offset found in the lowered copy is valid in the
// original text. The functions below rely on this, searching the lowered copy and cutting the
// original, whose literals keep their case.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The cast matters: a negative char passed to isalnum is undefined behaviour, and text beyond
// ASCII may hold one.
bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Whether `word` (lower case) stands at `at` after blanks, as a whole word
// (a marker needs no word end); `at` moves past it.
bool take(std::string_view text, size_t &at, std::string_view word)
{
    // `at` is written only on success, so after a failed take the caller can try another word from
    // the same place.
    const size_t start = skip_blanks(text, at);
    if (text.substr(start, word.size()) != word)
        return false;
    const size_t end = start + word.size();
    // The end test applies only when `word` itself ends in a word character: "for" is not taken
    // from "format", while "," is taken whatever follows it.
    if (word_char(word.back()) && end < text.size() && word_char(text[end]))
        return false;
    at = end;
    return true;
}

// The text without trailing blanks.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Position of the last `word` outside quotes and parentheses, or npos.
size_t last_top_level(std::string_view lowered, std::string_view word)
{
    size_t found = std::string_view::npos;
    char quote = 0;
    int depth = 0;
    for (size_t i = 0; i < lowered.size(); ++i) {
        const char c = lowered[i];
        // Inside quotes only the same quote character ends the run. A doubled quote, as in
        // 'it''s', closes and at once reopens it, so the text after it still counts as quoted.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && lowered.substr(i, word.size()) == word &&
                   (i == 0 || !word_char(lowered[i - 1])) &&
                   (i + word.size() >= lowered.size() || !word_char(lowered[i + word.size()]))) {
            found = i;
        }
    }
    return found;
}

void take_last_clause(std::string &select, bool &readonly, bool &for_update);

}  // namespace

void take_cursor_clauses(std::string &select, bool &readonly, bool &for_update)
{
    // Each clause from the end: an OPEN FOR READONLY of a cursor declared
    // FOR UPDATE has both.
    for (size_t before = select.size() + 1; select.size() < before;) {
        before = select.size();
        take_last_clause(select, readonly, for_update);
    }
}

namespace {

// Takes one clause off the end, or leaves `select` and the flags alone when the last top-level
// "for" does not begin a clause that runs to the end of the text.
void take_last_clause(std::string &select, bool &readonly, bool &for_update)
{
    const std::string lowered = lower(select);
    const size_t at = last_top_level(lowered, "for");
    if (at == std::string::npos)
        return;
    size_t after = at + 3;
    if (take(lowered, after, "readonly") && skip_blanks(lowered, after) == lowered.size()) {
        readonly = true;
        select.resize(at);
        return;
    }
    // The readonly attempt may have moved `after` before failing on what follows, so the position
    // is set again.
    after = at + 3;
    if (!take(lowered, after, "update"))
        return;
    if (take(lowered, after, "of")) {
        // Columns and commas to the end.
        const std::string_view rest = std::string_view(lowered).substr(after);
        // Only the characters are checked, and the column names are then dropped with the clause:
        // the caller learns just that the cursor is for update.
        if (!std::all_of(rest.begin(), rest.end(),
                         [](char c) { return word_char(c) || c == ',' || blank(c); }))
            return;
    } else if (skip_blanks(lowered, after) != lowered.size()) {
        return;
    }
    for_update = true;
    select.resize(at);
}

}  // namespace

// Returns false only for a cursor OPEN that is malformed, with `error` set. Any other statement
// gives true with `is_open` false, so the caller has to look at both.
bool read_cursor_opening(const QueryData &query, CursorOpening &opening, bool &is_open,
                         ErrorElement &error)
{
    is_open = false;
    std::string text;
    std::vector<const DataValue *> values;
    if (!gather_text(query, text, values, error))
        return true;   // the statement's build reports it
    size_t at = 0;
    // A cheap test on the first word, to avoid lowering the whole of a long statement that is no
    // OPEN. The cut after four characters also lets "opening" through; the full match below turns
    // it away.
    if (!take(lower(text.substr(0, skip_blanks(text, 0) + 4)), at, "open"))
        return true;
    const std::string lowered = lower(text);
    at = 0;
    if (!take(lowered, at, "open") || !take(lowered, at, query_id_marker) ||
        !take(lowered, at, "cursor") || !take(lowered, at, "for"))
        return true;
    is_open = true;
    const auto malformed = [&error](const std::string &why) {
        error = make_error(DBS_ERR_MALFORMED, "the cursor OPEN " + why);
        return false;
    };
    if (values.size() < query_id_values ||
        !read_query_id(std::span(values).first(query_id_values), opening.client_id))
        return malformed("has no query id of two integers and a name of at most 64 characters");
    // The first three values belong to the "~Q" marker; the rest are the statement's own, in
    // order.
    opening.values.assign(values.begin() + query_id_values, values.end());
    // For "open ~Q cursor for s1 using ~V" `at` is 18, just past "for", leaving " s1 using ~V" to
    // read.
    std::string rest = text.substr(at);
    take_cursor_clauses(rest, opening.readonly, opening.for_update);
    const std::string rest_lowered = lower(rest);
    size_t first = 0, second = 0;
    if (take(rest_lowered, first, "select") || take(rest_lowered, second, "with")) {
        opening.select = rest;
        return true;
    }
    // NAME [using ~V [, ~V ...]]
    size_t start = skip_blanks(rest_lowered, 0);
    size_t end = start;
    while (end < rest_lowered.size() && word_char(rest_lowered[end]))
        ++end;
    if (end == start)
        return malformed("names neither a SELECT nor a prepared statement");
    // The prepared name is kept in lower case, whereas a SELECT keeps the case it was written in.
    opening.prepared_name = rest_lowered.substr(start, end - start);
    size_t after = end;
    if (skip_blanks(rest_lowered, after) == rest_lowered.size())
        return opening.values.empty() || malformed("has values but no \"using\"");
    if (!take(rest_lowered, after, "using"))
        return malformed("has text after the statement name that is not \"using\"");
    size_t markers = 0;
    for (;;) {
        if (!take(rest_lowered, after, "~v"))
            return malformed("has a \"using\" list that is not of values");
        ++markers;
        if (!take(rest_lowered, after, ","))
            break;
    }
    // The list must end the text and have one marker per remaining value: "using ~V, ~V" needs
    // exactly two.
    if (skip_blanks(rest_lowered, after) != rest_lowered.size() ||
        markers != opening.values.size())
        return malformed("has a \"using\" list that does not match its values");
    return true;
}

// Adds the rowid as the last result column: "select a from t" becomes "select a , rowid from t".
// `table` comes back in lower case; on refusal neither output is written.
bool with_rowid(std::string_view select, std::string &text, std::string &table, ErrorElement &error)
{
    const std::string lowered = lower(select);
    const size_t from = last_top_level(lowered, "from");
    const auto refuse = [&error] {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "an updatable cursor reads exactly one table");
        return false;
    };
    // A row of a union or a join has no single table's rowid to go by.
    if (from == std::string::npos || last_top_level(lowered, "union") != std::string::npos ||
        last_top_level(lowered, "join") != std::string::npos)
        return refuse();
    size_t start = skip_blanks(lowered, from + 4);
    size_t end = start;
    while (end < lowered.size() && word_char(lowered[end]))
        ++end;
    // No word character follows "from", as with a subselect in parentheses or a quoted name.
    if (end == start)
        return refuse();
    const size_t next = skip_blanks(lowered, end);
    if (next < lowered.size() && lowered[next] == ',')
        return refuse();
    table = lowered.substr(start, end - start);
    text = std::string(select.substr(0, from)) + ", rowid " + std::string(select.substr(from));
    return true;
}

// Splits a positioned statement: "update t set a = ~V where current of ~Q" gives the text before
// "where", one value, and the cursor's id. On false the outputs are not to be used, since `values`
// may already hold every value, the id's included.
bool read_current_of(const QueryData &query, std::string &text,
                     std::vector<const DataValue *> &values, QueryId &id)
{
    ErrorElement ignored;
    std::string gathered;
    if (!gather_text(query, gathered, values, ignored))
        return false;
    const std::string_view whole = trimmed(gathered);
    // It ends with "current of ~Q".
    if (whole.size() < query_id_marker.size() ||
        lower(whole.substr(whole.size() - query_id_marker.size())) != query_id_marker)
        return false;
    const std::string lowered = lower(whole);
    const size_t where = last_top_level(lowered, "where");
    if (where == std::string::npos)
        return false;
    size_t at = where + 5;
    if (!take(lowered, at, "current") || !take(lowered, at, "of") ||
        !take(lowered, at, query_id_marker) || at != lowered.size())
        return false;
    // The marker ends the text, so its three values are the last ones, unlike in an OPEN, where
    // they come first.
    if (values.size() < query_id_values ||
        !read_query_id(std::span(values).last(query_id_values), id))
        return false;
    values.resize(values.size() - query_id_values);
    text = std::string(whole.substr(0, where));
    return true;
}

// Reads the row count a client writes after the 32 significant characters of the name: blanks mean
// 1, "50" means 50, and 0 reports a count that is not all digits or is above the limit. The name
// must have at least 32 characters, or substr throws.
int32_t fetch_count(const QueryId &id)
{
    const std::string_view part = std::string_view(id.name).substr(significant_name);
    const std::string_view digits = trimmed(part);
    if (digits.empty())
        return 1;
    int64_t count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        count = count * 10 + (c - '0');
        // Testing after each digit also keeps a long run of digits from overflowing `count`.
        if (count > DBS_MAX_FETCH_ROWS)
            return 0;
    }
    return static_cast<int32_t>(count);
}

bool Cursors::add(Cursor cursor, const std::string &client_name, QueryId &server_id,
                  ErrorElement &error)
{
    if (cursors_.size() >= DBS_MAX_CURSORS) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "an association keeps at most " +
                                                      std::to_string(DBS_MAX_CURSORS) +
                                                      " open cursors");
        return false;
    }
    // Cut to 32 characters and padded with blanks, so the part where fetch_count looks for a
    // number starts out blank.
    std::string name = client_name.substr(0, std::min(client_name.size(), significant_name));
    name.resize(QueryId::name_size, ' ');
    // The serial tells apart cursors opened under the same client name.
    server_id = {static_cast<int32_t>(++serial_), 0, name};
    cursor.id = server_id;
    cursors_.push_back(std::move(cursor));
    return true;
}

// Only the first 32 characters of the name are compared, so an id carrying a fetch count behind
// them still finds its cursor. The pointer leads into the container's own storage: do not keep it
// across an add or a close.
Cursor *Cursors::find(const QueryId &id)
{
    const auto same = [&id](const Cursor &c) {
        return c.id.first == id.first && c.id.second == id.second &&
               c.id.name.compare(0, significant_name, id.name, 0, significant_name) == 0;
    };
    const auto found = std::find_if(cursors_.begin(), cursors_.end(), same);
    return found == cursors_.end() ? nullptr : &*found;
}

bool Cursors::close(const QueryId &id)
{
    const Cursor *cursor = find(id);
    if (cursor == nullptr)
        return false;
    cursors_.erase(cursors_.begin() + (cursor - cursors_.data()));
    return true;
}

}  // namespace dbserver
