// What a client's statement may not do to the server: PRAGMA (several are
// process-wide in SQLite and would reach every session), ATTACH and DETACH
// (a session reaches its own database file only), the functions that load
// code or read and write files, and the server's own tables, whose names
// begin "dbserver_" and which a client's statement cannot reach or make, as
// if they were not there. The server's own statements are not held to it.
#ifndef DBSERVER_AUTHORIZER_H
#define DBSERVER_AUTHORIZER_H

#include <cstdint>
#include <string>

namespace dbserver {

// Why a client's statement is refused: the local error and its text.
struct Refusal {
    int32_t local = 0;
    std::string text;
    bool empty() const { return text.empty(); }
    void clear() { *this = Refusal{}; }
};

// Whether a client's statement may take authorizer `action` (SQLite's
// action code and its two texts); false with the refusal.
bool client_may(int action, const char *first, const char *second, Refusal &refusal);

}  // namespace dbserver

#endif
