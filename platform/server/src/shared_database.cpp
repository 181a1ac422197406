// The registry of shared database states by path. It holds them weakly, so a
// state lives as long as a session uses it; entries whose state has gone
// are dropped at each look-up, which keeps the registry as small as the
// databases in use.
#include "shared_database.h"

#include <map>

namespace dbserver {

std::shared_ptr<SharedDatabase> shared_database(const std::string &path)
{
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<SharedDatabase>> states;
    std::lock_guard lock(mutex);
    std::erase_if(states, [](const auto &entry) { return entry.second.expired(); });
    std::weak_ptr<SharedDatabase> &entry = states[path];
    std::shared_ptr<SharedDatabase> state = entry.lock();
    if (!state) {
        state = std::make_shared<SharedDatabase>();
        entry = state;
    }
    return state;
}

}  // namespace dbserver
