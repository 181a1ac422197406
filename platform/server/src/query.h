// Query text and host values: the text gathered from a query message's
// text pieces, each value marker paired by order with the value it stands
// for and turned into a numbered SQLite parameter, and the statements the
// server answers itself (commit, rollback, set) told apart from the rest.
#ifndef DBSERVER_QUERY_H
#define DBSERVER_QUERY_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"

namespace dbserver {

// A host value as SQLite binds it.
struct BoundValue {
    enum class Kind { null, integer, real, text };
    Kind kind = Kind::null;
    int64_t integer = 0;
    double real = 0;
    std::string text;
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

}  // namespace dbserver

#endif
