// The front end's repeat queries: catalog queries the server keeps
// prepared for the session under fixed names and id pairs. Each is run as
// generated code runs one: executed by its ids, and defined first (its
// text pieces with the " $n=" name before each value) when the session
// does not know it yet. Private to libformsrt; callers check
// fe::run_time_loaded() first.
#ifndef FRONT_CATALOG_REPEAT_QUERIES_H
#define FRONT_CATALOG_REPEAT_QUERIES_H

#include <cstdint>
#include <initializer_list>
#include <span>

#include "catalog/catalog_statements.h"

namespace fe::catalog {

// A repeat query: its name, its two ids and its text pieces; a value goes
// between each two pieces, so a query takes one value fewer than it has
// pieces (an empty piece is written as nothing).
struct RepeatQuery {
    const char *name;
    int32_t id1;
    int32_t id2;
    std::span<const char *const> pieces;
};

// Starts the retrieve loop of `query` with `values` (texts, sent as host
// values): its rows then come through ZRnextget, and the loop ends with
// ZRflush or ZRbreak. 0 while the loop runs; otherwise the error number of
// the failed definition or execution, the statement already ended.
int32_t open_repeat_query(const RepeatQuery &query, std::initializer_list<const char *> values);
// The same with host variables of any type (texts, integers) as the values.
int32_t open_typed_repeat_query(const RepeatQuery &query, HostVariables values);

// Runs `query`, a statement that returns no rows, with `values` (host
// variables of any type): 0, or the error number.
int32_t run_repeat_statement(const RepeatQuery &query, HostVariables values);

}  // namespace fe::catalog

#endif
