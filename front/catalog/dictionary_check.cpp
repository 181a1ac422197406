// The dictionary check: whether the current session's database holds the
// modules a client needs. The catalogs answer first (zr_client_dep_mod
// joined with zr_dict_modules); when they do not settle it, the tables of
// the dictionary files do, with each needed module's status worked out
// upwards through the modules it follows from and downwards through the
// modules that follow from it. Each walk keeps a mark on the modules it is
// inside, so that files whose modules relate to themselves are reported
// (E_UI0042) instead of walked without end.
#include <string>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/repeat_queries.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_dictionary.h"
#include "fe_errors.h"

namespace {

// The answer of a walk that met a module it is inside.
constexpr int32_t kCycle = 1;

constexpr const char *kInstalledModulesText[] = {"select module_name, module_version from zr_dict_modules"};
constexpr fe::catalog::RepeatQuery kInstalledModules{"dctsuprt1", 28488, 22071, kInstalledModulesText};

// The count queries of the catalog check: the pieces around the client's
// name and version.
constexpr const char *kNeededCount[] = {"select count(*)from zr_client_dep_mod where client_name=",
                                        "and client_version="};
constexpr const char *kInstalledCount[] = {
    "select count(*)from zr_client_dep_mod, zr_dict_modules where client_name=", "and client_version=",
    "and zr_client_dep_mod.module_name=zr_dict_modules.module_name and "
    "zr_client_dep_mod.module_version=zr_dict_modules.module_version"};

// A count of the client's rows by the query of `pieces`: false after
// E_UI0030 with the text of `what` when it fails.
bool count_rows(fe::catalog::Pieces pieces, const char *client, int32_t version, int32_t what, int32_t &count)
{
    count = 0;
    fe::catalog::select_one(pieces, {fe::catalog::text_variable(client), fe::catalog::integer_variable(version)},
                            {fe::catalog::integer_variable(count)});
    if (fe::catalog::error_number() == 0)
        return true;
    ZRUGerr(E_UI0030_QUERY_FAILED, UG_ERR_ERROR, 1, ERget(what));
    return false;
}

bool installed(const DICT_MODULE &module)
{
    return module.dm_status == DICT_INSTALLED || module.dm_status == DICT_WITHDRAWN;
}

bool same_module(const DICT_MODULE &a, const DICT_MODULE &b)
{
    return std::string_view(a.dm_key.dk_name) == b.dm_key.dk_name && a.dm_key.dk_version == b.dm_key.dk_version;
}

// E_UI0042 for a module met again inside its own walk.
int32_t cycle(DICT_MODULE &module)
{
    ZRUGerr(E_UI0042_MODULE_CYCLE, UG_ERR_ERROR, 2, module.dm_key.dk_name, &module.dm_key.dk_version);
    return kCycle;
}

// Marks a module as being walked for a scope.
class Visiting {
public:
    explicit Visiting(DICT_MODULE &module) : module_(module) { module_.dm_visiting = 1; }
    ~Visiting() { module_.dm_visiting = 0; }
    Visiting(const Visiting &) = delete;
    Visiting &operator=(const Visiting &) = delete;

private:
    DICT_MODULE &module_;
};

}  // namespace

extern "C" {

int32_t ZRUIClientInstalled(const char *client, int32_t version)
{
    if (client == nullptr)
        return 1;
    if (!fe::run_time_loaded()) {
        ZRUGerr(E_UI0043_NO_RUN_TIME, UG_ERR_ERROR, 0);
        return 1;
    }
    if (!fe::catalog::catalog_exists("zr_dict_modules"))
        return fe::catalog::catalog_exists("zr_objects") ? DICT_UPGRADABLE : DICT_INSTALLED;
    int32_t needed = 0;
    if (!count_rows({kNeededCount[0], kNeededCount[1]}, client, version, UI_NEEDED_COUNT, needed))
        return 1;
    if (needed == 0)
        return DICT_NOT_REGISTERED;
    int32_t present = 0;
    if (!count_rows({kInstalledCount[0], kInstalledCount[1], kInstalledCount[2]}, client, version,
                    UI_INSTALLED_COUNT, present))
        return 1;
    return present == needed ? 0 : DICT_DESCENDANT;
}

int32_t ZRUICheckDictVer(const char *client, int32_t version)
{
    if (client == nullptr)
        return 0;
    std::string name = client;
    CVupper(name.data());
    const int32_t in_catalogs = ZRUIClientInstalled(name.c_str(), version);
    if (in_catalogs == 0 || in_catalogs == 1 || in_catalogs == DICT_UPGRADABLE || in_catalogs == DICT_DESCENDANT)
        return in_catalogs;
    if (init_moduletable(nullptr) != 0 || init_clienttable() != 0)
        return 1;
    if (const int32_t entered = enter_client(name.c_str(), version); entered != 0)
        return entered;
    if (mod_dict_status() != 0)
        return 1;
    const DICT_CLIENT *entry = ZRUIfcFindClient(name.c_str(), version);
    if (entry == nullptr)
        return 1;
    int32_t result = DICT_INSTALLED;
    for (int32_t i = 0; i < entry->dc_module_count; ++i) {
        switch (modulestatus(entry->dc_modules[i])) {
        case kCycle:
            return 1;
        case DICT_UPGRADABLE:
        case DICT_NOT_UPGRADABLE:
        case DICT_WITHDRAWN:
            result = DICT_UPGRADABLE;
            break;
        case DICT_DESCENDANT_NO_FLAG:
            return DICT_NOT_UPGRADABLE;
        default:
            break;   // installed, a descendant installed, or unrelated
        }
    }
    return result;
}

int32_t mod_dict_status(void)
{
    if (!fe::run_time_loaded() || !fe::catalog::catalog_exists("zr_dict_modules"))
        return 0;
    if (fe::catalog::open_repeat_query(kInstalledModules, {}) == 0) {
        while (ZRnextget() != 0) {
            char name[DICT_NAME_SIZE] = "";
            int32_t version = 0;
            const bool moved_name = ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, DICT_NAME_SIZE - 1, name) != 0;
            const bool moved_version = ZRgetdomio(nullptr, 1, ZR_HT_INTEGER, sizeof version, &version) != 0;
            if (!moved_name || !moved_version)
                continue;
            fe::catalog::trim_trailing(name);
            const bool withdrawn = version < 0;
            if (DICT_MODULE *module = ZRUIfmFindModule(name, withdrawn ? -version : version); module != nullptr)
                module->dm_status = withdrawn ? DICT_WITHDRAWN : DICT_INSTALLED;
        }
        ZRflush(nullptr, 0);
    }
    if (fe::catalog::error_number() == 0)
        return 0;
    ZRUGerr(E_UI0030_QUERY_FAILED, UG_ERR_ERROR, 1, ERget(UI_INSTALLED_MODULES));
    return 1;
}

int32_t modulestatus(DICT_MODULE *module)
{
    if (module->dm_status == 0) {
        module->dm_status = ancstatus(module);
        if (module->dm_status == DICT_UNRELATED)
            module->dm_status = descstatus(module);
    }
    return module->dm_status;
}

int32_t ancstatus(DICT_MODULE *module)
{
    if (module->dm_visiting != 0)
        return cycle(*module);
    const Visiting inside(*module);
    int32_t running = DICT_UNRELATED;
    for (int32_t i = 0; i < module->dm_related_count; ++i) {
        DICT_MODULE *related = module->dm_related[i];
        if (installed(*related)) {
            if (module->dm_upgrade == 0)
                return module->dm_status = DICT_NOT_UPGRADABLE;
            running = DICT_UPGRADABLE;
            continue;
        }
        running = ancstatus(related);
        if (running == kCycle)
            return kCycle;
        if (running == DICT_UPGRADABLE && module->dm_upgrade == 0)
            return module->dm_status = DICT_NOT_UPGRADABLE;
    }
    if (module->dm_status != DICT_WITHDRAWN)
        module->dm_status = running;
    return running;
}

DICT_MODULE *getchild(DICT_MODULE *module)
{
    const char *key = nullptr;
    void *data = nullptr;
    for (int32_t flag = 0; moduletable != nullptr && ZRUGhsHtabScan(moduletable, flag, &key, &data) != 0; flag = 1) {
        auto *entry = static_cast<DICT_MODULE *>(data);
        for (int32_t i = 0; i < entry->dm_related_count; ++i)
            if (same_module(*entry->dm_related[i], *module))
                return entry;
    }
    return nullptr;
}

int32_t descstatus(DICT_MODULE *module)
{
    if (module->dm_visiting != 0)
        return cycle(*module);
    DICT_MODULE *child = getchild(module);
    if (child == nullptr)
        return module->dm_status = DICT_UNRELATED;
    module->dm_descendant = child;
    if (installed(*child))
        return module->dm_status = child->dm_upgrade != 0 ? DICT_DESCENDANT : DICT_DESCENDANT_NO_FLAG;
    int32_t below = 0;
    {
        const Visiting inside(*module);
        below = descstatus(child);
    }
    if (below == kCycle)
        return kCycle;
    module->dm_descendant = child->dm_descendant;
    module->dm_status = below == DICT_DESCENDANT && child->dm_upgrade == 0 ? DICT_DESCENDANT_NO_FLAG : below;
    return module->dm_status;
}

}  // extern "C"
