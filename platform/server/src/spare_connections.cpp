// The registry of spare connections by file path (spare_connections.h).
#include "spare_connections.h"

#include <dbserver/dbserver.h>

#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "shared_database.h"

namespace dbserver {

namespace {

struct Spare {
    sqlite3 *handle = nullptr;
    struct stat file {};   // the file it has open, as it was then
    std::chrono::steady_clock::time_point made;
};

std::mutex registry_mutex;
std::map<std::string, Spare> registry;

bool same_file(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool usable_file(const std::string &path, struct stat &status)
{
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// Closes a spare, outside the registry's lock. Its WAL goes back into the
// file it has open and is emptied first: SQLite leaves the WAL file in place
// when the database file has been moved or removed since it was opened, and
// a file put at the path would take that WAL's pages for its own. While
// sessions use the file the WAL is theirs: the spare does not wait for them.
void close_spare(sqlite3 *handle)
{
    sqlite3_busy_timeout(handle, 0);
    sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(handle);
}

void close_all(const std::vector<sqlite3 *> &handles)
{
    for (sqlite3 *handle : handles)
        close_spare(handle);
}

}  // namespace

void make_spare(const std::string &path)
{
    {
        std::lock_guard lock(registry_mutex);
        if (registry.count(path) != 0)
            return;
    }
    // Under the file's opening lock, as a session opens it: never while
    // another session creates it.
    const std::shared_ptr<SharedDatabase> shared = shared_database(path);
    std::lock_guard opening(shared->opening);
    struct stat before {};
    if (!usable_file(path, before))
        return;
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, connection_flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return;
    }
    sqlite3_busy_timeout(handle, DBS_BUSY_TIMEOUT_MS);
    // Preparing a statement on the schema table reads the whole schema.
    sqlite3_stmt *statement = nullptr;
    const int prepared = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_schema", -1, &statement, nullptr);
    sqlite3_finalize(statement);
    struct stat after {};
    if (prepared != SQLITE_OK || !usable_file(path, after) || !same_file(before, after)) {
        close_spare(handle);
        return;
    }
    {
        std::lock_guard lock(registry_mutex);
        if (registry.emplace(path, Spare{handle, after, std::chrono::steady_clock::now()}).second)
            return;
    }
    close_spare(handle);
}

sqlite3 *take_spare(const std::string &path)
{
    Spare spare;
    {
        std::lock_guard lock(registry_mutex);
        const auto found = registry.find(path);
        if (found == registry.end())
            return nullptr;
        spare = found->second;
        registry.erase(found);
    }
    struct stat status {};
    if (usable_file(path, status) && same_file(status, spare.file))
        return spare.handle;
    close_spare(spare.handle);
    return nullptr;
}

void expire_spares()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<sqlite3 *> expired;
    {
        std::lock_guard lock(registry_mutex);
        std::erase_if(registry, [&](const auto &entry) {
            if (now - entry.second.made < std::chrono::milliseconds(spare_idle_ms))
                return false;
            expired.push_back(entry.second.handle);
            return true;
        });
    }
    close_all(expired);
}

void close_spares()
{
    std::vector<sqlite3 *> all;
    {
        std::lock_guard lock(registry_mutex);
        for (const auto &entry : registry)
            all.push_back(entry.second.handle);
        registry.clear();
    }
    close_all(all);
}

}  // namespace dbserver
