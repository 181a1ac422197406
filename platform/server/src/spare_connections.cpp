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
    dev_t device = 0;
    ino_t inode = 0;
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

// Closes the handles, outside the registry's lock: closing the last
// connection of a file in WAL mode writes the WAL back into it.
void close_all(const std::vector<sqlite3 *> &handles)
{
    for (sqlite3 *handle : handles)
        sqlite3_close_v2(handle);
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
        sqlite3_close_v2(handle);
        return;
    }
    std::lock_guard lock(registry_mutex);
    if (!registry.emplace(path, Spare{handle, after.st_dev, after.st_ino, std::chrono::steady_clock::now()}).second)
        sqlite3_close_v2(handle);
}

sqlite3 *take_spare(const std::string &path, const struct stat &status)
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
    if (spare.device == status.st_dev && spare.inode == status.st_ino)
        return spare.handle;
    sqlite3_close_v2(spare.handle);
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
