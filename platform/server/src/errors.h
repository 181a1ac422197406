// The errors the server reports in error elements: each local number with
// its SQLSTATE (listed in <dbserver/dbserver.h>), and the translation of
// SQLite's result codes into them.
#ifndef DBSERVER_ERRORS_H
#define DBSERVER_ERRORS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "codec.h"

struct sqlite3;

namespace dbserver {

// The beginning of the text with which the server's own value checks
// (table_checks.h) refuse a stored value; such a refusal is DBS_ERR_VALUE.
constexpr std::string_view value_refusal_prefix = "value for column ";

// An error element for local error `local` (one of DBS_ERR_...) with its
// SQLSTATE, and its text: the message code ("E_DS" and the number as four
// hex digits), a blank and `text`.
ErrorElement make_error(int32_t local, std::string text);

// The element of an error a database procedure raises: the procedure's own
// local number and text, behind the message code as every text has it, and
// SQLSTATE "45000" (an unhandled user-defined exception).
ErrorElement user_error(int32_t local, std::string text);

// The element for a failed SQLite call: `code` is the extended result code,
// `message` SQLite's text.
ErrorElement sqlite_error(int code, const std::string &message);
// The element for the last failed call on the connection.
ErrorElement sqlite_error(sqlite3 *handle);

}  // namespace dbserver

#endif
