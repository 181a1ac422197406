// The order of NULL in sorted rows: the system puts a NULL after every value
// in ascending order and before every value in descending order, where
// SQLite puts it first in ascending order. Each sort key of an ORDER BY
// (of a query, a subquery, a cursor, a window or an aggregate) gets the
// NULLS clause that gives the system's order.
#ifndef DBSERVER_NULL_ORDER_H
#define DBSERVER_NULL_ORDER_H

#include <string>
#include <string_view>

namespace dbserver {

// The statement with "NULLS LAST" after each ascending sort key and "NULLS
// FIRST" after each descending one that has no NULLS clause of its own; a
// statement without ORDER BY as it is.
std::string nulls_in_order(std::string_view statement);

}  // namespace dbserver

#endif
