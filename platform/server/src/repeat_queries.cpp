// Repeat-query definitions: the head "define query ~Q is" read word by word
// (the query id's marker takes the first three values: two integers and a
// name), the rest kept as the statement, and the kept definitions of an
// association found by the server's id.
#include "repeat_queries.h"

#include <dbserver/dbserver.h>

#include <algorithm>
#include <cctype>

#include "errors.h"

namespace dbserver {

namespace {

// Compared as it stands, so a lower-case "~q" is no marker, though the words around it may come in
// any case.
constexpr std::string_view query_id_marker = "~Q";
// The values a query id's marker stands for.
constexpr size_t query_id_values = 3;

// Whether `word` (any case) stands after the blanks at `at`, followed by a
// blank or the end; `at` moves past it.
bool take(std::string_view text, size_t &at, std::string_view word)
{
    // With `at` no further than the end, `start` is no further either, so the subtraction below
    // cannot wrap.
    const size_t start = skip_blanks(text, at);
    if (text.size() - start < word.size())
        return false;
    // Only the text is lowered, so `word` must be given in lower case.
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[start + i])) != word[i])
            return false;
    const size_t end = start + word.size();
    // Keeps a longer word from passing for a shorter one: "queryx" is not "query".
    if (end < text.size() && !blank(text[end]))
        return false;
    // Moved on success alone, so a word that does not match leaves `at` for the next attempt. The
    // blank after the word is not taken.
    at = end;
    return true;
}

// Takes a non-null integer of exactly four bytes; other integer widths are refused, not converted.
bool integer_word(const DataValue &value, int32_t &word)
{
    if (value.base_type() != DT_INTEGER || value.is_null() || value.data().size() != 4)
        return false;
    Reader reader(value.data());
    return reader.i32(word);
}

}  // namespace

// Reads values[0] to values[2] without checking the count, so the caller must pass at least three.
// On false, `id` may already hold the integers read.
bool read_query_id(std::span<const DataValue *const> values, QueryId &id)
{
    std::string_view name;
    if (!integer_word(*values[0], id.first) || !integer_word(*values[1], id.second) ||
        values[2]->is_null() || !value_text(*values[2], name) || name.size() > QueryId::name_size)
        return false;
    id.name.assign(name);
    // Blank padding gives "q1" and "q1  " the same name. The length was checked above, so this
    // never cuts a name.
    id.name.resize(QueryId::name_size, ' ');
    return true;
}


bool read_definition(const QueryData &define, QueryId &client_id, Definition &definition,
                     Statement &sample, ErrorElement &error)
{
    const auto malformed = [&error](const std::string &why) {
        error = make_error(DBS_ERR_MALFORMED, "the repeat-query definition " + why);
        return false;
    };
    std::string gathered;
    std::vector<const DataValue *> values;
    if (!gather_text(define, gathered, values, error))
        return false;
    // Only names go here; the " ~V " markers stay, so the values still pair with them by order.
    const std::string text = drop_parameter_names(gathered);
    size_t at = 0;
    if (!take(text, at, "define") || !take(text, at, "query"))
        return malformed("does not begin with \"define query\"");
    definition.cursor = take(text, at, "open") && take(text, at, "cursor");
    at = skip_blanks(text, at);
    if (!std::string_view(text).substr(at).starts_with(query_id_marker))
        return malformed("has no query id after \"define query\"");
    at += query_id_marker.size();
    // The cursor form needs "for" here and the plain form "is"; `at` then stands just before the
    // statement.
    if (!take(text, at, definition.cursor ? "for" : "is"))
        return malformed(definition.cursor ? "has no \"for\" after its query id"
                                           : "has no \"is\" after its query id");
    // The count is tested first because taking the first three of a shorter span is undefined.
    if (values.size() < query_id_values ||
        !read_query_id(std::span(values).first(query_id_values), client_id))
        return malformed("has no query id of two integers and a name of at most 64 characters");

    size_t markers = 0;
    // Numbering starts after the head, so the statement's first marker is ?1. For "define query ~Q
    // is select a from t where b = ~V " four values must come: three for the id, leaving one
    // sample for one marker.
    definition.text = number_markers(std::string_view(text).substr(at), markers);
    const size_t sample_count = values.size() - query_id_values;
    if (markers != sample_count)
        return malformed("has " + std::to_string(markers) + " value markers but " +
                         std::to_string(sample_count) + " values came");
    definition.value_count = markers;
    definition.modifier = define.modifier;
    // Worked out once here and kept with the definition, for a text that is run repeatedly.
    definition.facts = facts_of(definition.text);
    sample.text = definition.text;
    // The id's values are left out, so value numbers in errors count from 1 at the first sample.
    // The definition is already filled in when this fails.
    return bind_values(std::span(values).subspan(query_id_values), sample.values, error);
}

bool RepeatQueries::add(const QueryId &client_id, Definition definition, QueryId &server_id,
                        ErrorElement &error)
{
    // A client id already kept takes its old entry again, so replacing a definition works even
    // when the association is full.
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&client_id](const Entry &kept) { return kept.client_id == client_id; });
    if (entry == entries_.end()) {
        if (entries_.size() >= DBS_MAX_REPEAT_QUERIES) {
            error = make_error(DBS_ERR_NOT_SUPPORTED, "an association keeps at most " +
                                                          std::to_string(DBS_MAX_REPEAT_QUERIES) +
                                                          " repeat queries");
            return false;
        }
        // Growing the vector can move the entries, so a pointer from an earlier find() must not be
        // used after add().
        entry = entries_.insert(entries_.end(), Entry{client_id, {}, {}});
    }
    // A replaced definition gets a new serial too, so its former server id no longer finds it. The
    // first serial is 1.
    server_id = {static_cast<int32_t>(++serial_), 0, client_id.name};
    entry->server_id = server_id;
    entry->definition = std::move(definition);
    return true;
}

// The pointer is into the kept entries: it holds until the next add() or clear().
Definition *RepeatQueries::find(const QueryId &server_id)
{
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&server_id](const Entry &kept) { return kept.server_id == server_id; });
    return entry == entries_.end() ? nullptr : &entry->definition;
}

}  // namespace dbserver
