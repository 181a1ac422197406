// The savepoint statements the server reads itself, since neither their
// words nor their names are SQLite's as a client writes them: "savepoint
// NAME" and "rollback [work] to [savepoint] NAME", NAME a name or an
// unsigned integer, passed on to SQLite quoted; names beginning
// "dbserver_" are the server's own savepoints and out of a client's reach.
#ifndef DBSERVER_SAVEPOINTS_H
#define DBSERVER_SAVEPOINTS_H

#include <string>
#include <string_view>

#include "codec.h"

namespace dbserver {

struct SavepointStatement {
    enum class Kind { none, set, roll_back };
    Kind kind = Kind::none;
    std::string name;   // quoted for SQLite
};

// Reads a statement text: kind none when it is neither statement; false
// with the error (DBS_ERR_SYNTAX) when it is one but not well formed, or
// its name is too long, not a name or the server's own.
bool read_savepoint(std::string_view text, SavepointStatement &statement, ErrorElement &error);

// Whether the server answers the text itself (commit, rollback, set and the
// savepoint statements), so that SQLite never sees it.
bool answered_by_server(std::string_view text);

}  // namespace dbserver

#endif
