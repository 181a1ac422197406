// What the sessions of one database file share while any of them has it
// open: the lock under which the file is created and opened, and the
// writer turn.
#ifndef DBSERVER_SHARED_DATABASE_H
#define DBSERVER_SHARED_DATABASE_H

#include <memory>
#include <mutex>
#include <string>

#include "writer_turn.h"

namespace dbserver {

struct SharedDatabase {
    // Held from the look at the file to the end of its opening, so that a
    // database is created once and opened by one session at a time.
    std::mutex opening;
    WriterTurn writer_turn;
};

// The shared state of the database file at `path`, made when no session
// holds it.
std::shared_ptr<SharedDatabase> shared_database(const std::string &path);

}  // namespace dbserver

#endif
