// The product's date functions and the joins of its date selects, as
// functions of a session's SQLite connection (date_functions.cpp).
#ifndef DBSERVER_DATE_FUNCTIONS_H
#define DBSERVER_DATE_FUNCTIONS_H

#include "datatypes.h"

struct sqlite3;

namespace dbserver {

// Installs _date, _time, date, date_gmt, interval, dbserver_add and
// dbserver_subtract over the association's datatype session; false when
// SQLite refuses one.
bool install_date_functions(sqlite3 *handle, Datatypes &types);

}  // namespace dbserver

#endif
