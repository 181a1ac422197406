// The client statement policy as SQLite's authorizer codes see it.
#include "authorizer.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <strings.h>

namespace dbserver {

namespace {

// Functions that load extensions or touch files, where SQLite has them.
constexpr auto refused_functions = std::to_array<std::string_view>({
    "load_extension", "readfile", "writefile", "fts3_tokenizer",
});

}  // namespace

bool client_may(int action, const char *first, const char *second, std::string &refusal)
{
    switch (action) {
    case SQLITE_PRAGMA:
        refusal = std::string("PRAGMA ") + (first != nullptr ? first : "") + " is not allowed";
        return false;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        refusal = "ATTACH and DETACH are not allowed";
        return false;
    case SQLITE_FUNCTION:
        if (second != nullptr &&
            std::any_of(refused_functions.begin(), refused_functions.end(), [second](std::string_view name) {
                return name.size() == std::strlen(second) && ::strncasecmp(name.data(), second, name.size()) == 0;
            })) {
            refusal = std::string("function ") + second + " is not allowed";
            return false;
        }
        return true;
    default:
        return true;
    }
}

}  // namespace dbserver
