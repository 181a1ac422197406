// Connections opened ahead for the database files that sessions use, so
// that the next session of a file finds its schema already read (SQLite
// reads all of it, the value checks of every catalog included, before a
// connection's first statement). A spare is a fresh connection that no
// session has used: opened with the flags of every session's connection
// and its schema read, nothing else. One per file, closed when no session
// has taken it within spare_idle_ms, and all of them at the server's stop.
#ifndef DBSERVER_SPARE_CONNECTIONS_H
#define DBSERVER_SPARE_CONNECTIONS_H

#include <sys/stat.h>

#include <string>

#include <sqlite3.h>

namespace dbserver {

// How a session's connection to its file is opened: never through a
// symbolic link, never creating the file, used by one thread at a time.
constexpr int connection_flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;

// How long a spare waits for a session.
constexpr int spare_idle_ms = 1000;

// After a session whose connection read the schema of the file at `path`
// has closed it: opens a spare for the file, unless it has one or is no
// longer a non-empty regular file. A spare that cannot read the schema is
// closed again; nothing is reported.
void make_spare(const std::string &path);

// The spare of `path`, given up by the registry, while the file there is
// still the non-empty regular file it has open (same device and inode);
// else null, and a spare of a file no longer there is closed, so that its
// WAL goes back into the file it has open before anything opens, makes or
// fills a file at `path`.
sqlite3 *take_spare(const std::string &path);

// Closes the spares that have waited longer than spare_idle_ms, or all.
void expire_spares();
void close_spares();

}  // namespace dbserver

#endif
