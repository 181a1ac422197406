// What a client's statement may not do to the server: PRAGMA (several are
// process-wide in SQLite and would reach every session), ATTACH and DETACH
// (a session reaches its own database file only), and the functions that
// load code or read and write files. The server's own statements are not
// held to it.
#ifndef DBSERVER_AUTHORIZER_H
#define DBSERVER_AUTHORIZER_H

#include <string>

namespace dbserver {

// Whether a client's statement may take authorizer `action` (SQLite's
// action code and its two texts); false with the refusal's text.
bool client_may(int action, const char *first, const char *second, std::string &refusal);

}  // namespace dbserver

#endif
