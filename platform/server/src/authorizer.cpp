// The client statement policy as SQLite's authorizer codes see it.
#include "authorizer.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <strings.h>

#include "catalogs.h"

namespace dbserver {

namespace {

// Functions that load extensions or touch files, where SQLite has them.
constexpr auto refused_functions = std::to_array<std::string_view>({
    "load_extension", "readfile", "writefile", "fts3_tokenizer",
});

// Which of an action's two texts name a table, index, view or trigger that
// a client's statement makes, reaches or names as its table.
struct NamingAction {
    int action;
    bool first;
    bool second;
};

// A trigger of the server's own goes with its table, so dropping a table
// drops its triggers: there only the table counts. The second text of a
// virtual table is its module: the server's own serve only catalogs, whose
// drop the catalogs refuse.
constexpr auto naming_actions = std::to_array<NamingAction>({
    {SQLITE_CREATE_INDEX, true, true},       {SQLITE_CREATE_TEMP_INDEX, true, true},
    {SQLITE_CREATE_TABLE, true, false},      {SQLITE_CREATE_TEMP_TABLE, true, false},
    {SQLITE_CREATE_TRIGGER, true, true},     {SQLITE_CREATE_TEMP_TRIGGER, true, true},
    {SQLITE_CREATE_VIEW, true, false},       {SQLITE_CREATE_TEMP_VIEW, true, false},
    {SQLITE_CREATE_VTABLE, true, true},      {SQLITE_DROP_VTABLE, true, false},
    {SQLITE_DROP_INDEX, true, true},         {SQLITE_DROP_TEMP_INDEX, true, true},
    {SQLITE_DROP_TABLE, true, false},        {SQLITE_DROP_TEMP_TABLE, true, false},
    {SQLITE_DROP_TRIGGER, false, true},      {SQLITE_DROP_TEMP_TRIGGER, false, true},
    {SQLITE_DROP_VIEW, true, false},         {SQLITE_DROP_TEMP_VIEW, true, false},
    {SQLITE_INSERT, true, false},            {SQLITE_DELETE, true, false},
    {SQLITE_READ, true, false},              {SQLITE_UPDATE, true, false},
    {SQLITE_ALTER_TABLE, false, true},       {SQLITE_ANALYZE, true, false},
});

// The name of the server's own that the action names, or null.
const char *server_name_of(int action, const char *first, const char *second)
{
    for (const NamingAction &naming : naming_actions) {
        if (naming.action != action)
            continue;
        if (naming.first && first != nullptr && is_server_name(first))
            return first;
        if (naming.second && second != nullptr && is_server_name(second))
            return second;
    }
    return nullptr;
}

}  // namespace

bool client_may(int action, const char *first, const char *second, Refusal &refusal)
{
    if (const char *name = server_name_of(action, first, second)) {
        refusal = {DBS_ERR_UNKNOWN_OBJECT, std::string("no such table: ") + name};
        return false;
    }
    switch (action) {
    case SQLITE_PRAGMA:
        refusal = {DBS_ERR_NOT_ALLOWED, std::string("PRAGMA ") + (first != nullptr ? first : "") + " is not allowed"};
        return false;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        refusal = {DBS_ERR_NOT_ALLOWED, "ATTACH and DETACH are not allowed"};
        return false;
    case SQLITE_FUNCTION:
        if (second != nullptr &&
            std::any_of(refused_functions.begin(), refused_functions.end(), [second](std::string_view name) {
                return name.size() == std::strlen(second) && ::strncasecmp(name.data(), second, name.size()) == 0;
            })) {
            refusal = {DBS_ERR_NOT_ALLOWED, std::string("function ") + second + " is not allowed"};
            return false;
        }
        return true;
    default:
        return true;
    }
}

}  // namespace dbserver
