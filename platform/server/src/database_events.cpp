// The database events of a database file: a table of the server's own,
// which the server's statements create on first use and which the
// authorizer lets them reach.
#include "database.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include "errors.h"
#include "events.h"

namespace dbserver {

namespace {

// Keeps named database events and their owners in one table, whose primary key keeps the names
// unique. Creating, dropping and finding an event each check first that the catalogs are started
// and then go through one helper, which makes the table if it is absent, runs a single statement
// and hands back SQLite's result code. The callers turn that code into success, an unknown or
// duplicate event, or SQLite's own error.
constexpr const char *make_table =
    "CREATE TABLE IF NOT EXISTS zr_dbevents (name TEXT PRIMARY KEY, owner TEXT NOT NULL)";

}  // namespace

int Database::event_statement(const char *text, const std::string &name,
                              const std::string *owner, std::string *found)
{
    // The flag is up while these statements are compiled and run, the table's creation included;
    // failures fall through to the line that lowers it.
    own_statements_ = true;
    int rc = sqlite3_exec(handle_, make_table, nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(handle_, text, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (owner != nullptr)
            sqlite3_bind_text(statement, 2, owner->data(), static_cast<int>(owner->size()),
                              SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && found != nullptr)
            found->assign(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    own_statements_ = false;
    altered_.clear();   // the server's own table needs no value checks
    // After a step this is SQLITE_DONE or SQLITE_ROW on success, not SQLITE_OK, so callers test
    // for those two.
    return rc;
}

bool Database::create_event(const std::string &name, const std::string &owner, ErrorElement &error)
{
    if (!catalogs_started(error))
        return false;
    const int rc =
        event_statement("INSERT INTO zr_dbevents (name, owner) VALUES (?1, ?2)", name, &owner, nullptr);
    if (rc == SQLITE_DONE)
        return true;
    // The low byte is the primary code, so an extended code such as 1555 (6 * 256 + 19) still
    // matches SQLITE_CONSTRAINT, which is 19.
    error = (rc & 0xff) == SQLITE_CONSTRAINT
                ? make_error(DBS_ERR_SYNTAX, "the database event " + name + " exists already")
                : sqlite_error(handle_);
    return false;
}

bool Database::drop_event(const std::string &name, ErrorElement &error)
{
    if (!catalogs_started(error))
        return false;
    const int rc = event_statement("DELETE FROM zr_dbevents WHERE name = ?1", name, nullptr, nullptr);
    if (rc != SQLITE_DONE) {
        error = sqlite_error(handle_);
        return false;
    }
    // Deleting no row also ends in SQLITE_DONE, so the change count tells a missing event.
    if (sqlite3_changes(handle_) == 0) {
        error = unknown_event(name);
        return false;
    }
    return true;
}

bool Database::find_event(const std::string &name, std::string &owner, ErrorElement &error)
{
    if (!catalogs_started(error))
        return false;
    const int rc =
        event_statement("SELECT owner FROM zr_dbevents WHERE name = ?1", name, nullptr, &owner);
    if (rc == SQLITE_ROW)
        return true;
    error = rc == SQLITE_DONE ? unknown_event(name) : sqlite_error(handle_);
    return false;
}

}  // namespace dbserver
