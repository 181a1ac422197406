// Query text and host values: the text gathered from a query message's
// text pieces, each value marker paired by order with the value it stands
// for and turned into a numbered SQLite parameter, and the statements the
// server answers itself (commit, rollback, set) told apart from the rest.
// Repeat-query definitions build on the same pieces.
#ifndef DBSERVER_QUERY_H
#define DBSERVER_QUERY_H

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"

namespace dbserver {

// A host value as SQLite binds it.
struct BoundValue {
    enum class Kind { null, integer, real, text, blob };
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string text;   // text and blob
};

// A statement for the database: the text with each " ~V " marker replaced
// by " ?<n> ", and the values in marker order.
struct Statement {
    std::string text;
    std::vector<BoundValue> values;
};

// Builds the statement of a query message: the text pieces in order up to
// the NUL that ends the text, every other value bound to the marker of the
// same rank. False with the error to report.
bool build_statement(const QueryData &query, Statement &statement, ErrorElement &error);

// The text of the query's text pieces up to the NUL that ends it, and every
// other value in order. False with the error when no NUL ends the text.
bool gather_text(const QueryData &query, std::string &text, std::vector<const DataValue *> &values,
                 ErrorElement &error);

// The text with each " ~V " marker outside quotes replaced by " ?<n> ";
// `count` gets the number of markers.
std::string number_markers(std::string_view text, size_t &count);

// The text without the " $<digits>=" names that a repeat query's text puts
// before its values, outside quotes.
std::string drop_parameter_names(std::string_view text);

// Binds each value (value numbers in errors start at `first_rank`). False
// with the error for a value the server does not take.
bool bind_values(std::span<const DataValue *const> values, std::vector<BoundValue> &bound,
                 ErrorElement &error, size_t first_rank = 1);

inline bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The position of the first character at or after `at` that is no blank.
inline size_t skip_blanks(std::string_view text, size_t at)
{
    while (at < text.size() && blank(text[at]))
        ++at;
    return at;
}

// Statements the server handles without SQLite.
enum class StatementKind {
    commit,           // "commit" or "commit work"
    rollback,         // "rollback" or "rollback work"
    autocommit_on,    // "set autocommit on"
    autocommit_off,   // "set autocommit off"
    set_bad,          // "set autocommit" with anything else
    set_other,        // any other "set ...": accepted, does nothing
    other,            // for SQLite
};
StatementKind classify(std::string_view text);

// Whether the statement is an INSERT, UPDATE, DELETE or REPLACE (also after
// a WITH clause), whose row count is the rows it changed.
bool changes_rows(std::string_view text);

// What the server reads from a statement's text before it runs it, for a
// text run again and again (a repeat query's).
struct StatementFacts {
    StatementKind kind = StatementKind::other;
    bool counts_rows = false;   // changes_rows()
    bool savepoint = true;      // it may be a savepoint statement (read_savepoint())
};
StatementFacts facts_of(std::string_view text);

}  // namespace dbserver

#endif
