// Error elements: the SQLSTATE of each local error number, and which local
// error a SQLite failure becomes (by result code, and for SQLite's general
// error by its text, which tells unknown objects from syntax errors, and for
// a trigger's abort by its text, which tells the server's value checks).
#include "errors.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace dbserver {

namespace {

struct LocalError {
    int32_t local;
    std::string_view sqlstate;
};

constexpr auto local_errors = std::to_array<LocalError>({
    {DBS_ERR_NOT_SUPPORTED, "0A000"},
    {DBS_ERR_SYNTAX, "42000"},
    {DBS_ERR_MALFORMED, "42000"},
    {DBS_ERR_NO_STATEMENT, "07000"},
    {DBS_ERR_VALUE_COUNT, "07001"},
    {DBS_ERR_ROWS_NOT_ALLOWED, "07005"},
    {DBS_ERR_CURSOR_STATE, "24000"},
    {DBS_ERR_UNKNOWN_OBJECT, "42500"},
    {DBS_ERR_NO_RANGE_TABLE, "42500"},
    {DBS_ERR_NOT_ALLOWED, "42501"},
    {DBS_ERR_CATALOG_WRITE, "42501"},
    {DBS_ERR_VALUE, "22000"},
    {DBS_ERR_UNIQUE, "23505"},
    {DBS_ERR_CONSTRAINT, "23000"},
    {DBS_ERR_NOT_NULL, "23502"},
    {DBS_ERR_BUSY, "40001"},
    {DBS_ERR_DATABASE, "58030"},
    {DBS_ERR_DISK_FULL, "53100"},
    {DBS_ERR_NO_DATABASE, DBS_SQLSTATE_REJECT},
    {DBS_ERR_DATABASE_NAME, DBS_SQLSTATE_REJECT},
    {DBS_ERR_AUTHENTICATION, DBS_SQLSTATE_REJECT},
    {DBS_ERR_DATABASE_OPEN, DBS_SQLSTATE_REJECT},
    {DBS_ERR_SESSION_PARMS, DBS_SQLSTATE_REJECT},
    {DBS_ERR_SERVER_FULL, DBS_SQLSTATE_REJECT},
});

// SQLite codes, extended first, then primary, and the local error they give.
struct SqliteCode {
    int code;
    int32_t local;
};

constexpr auto extended_codes = std::to_array<SqliteCode>({
    {SQLITE_CONSTRAINT_UNIQUE, DBS_ERR_UNIQUE},
    {SQLITE_CONSTRAINT_PRIMARYKEY, DBS_ERR_UNIQUE},
    {SQLITE_CONSTRAINT_ROWID, DBS_ERR_UNIQUE},
    {SQLITE_CONSTRAINT_NOTNULL, DBS_ERR_NOT_NULL},
    {SQLITE_CONSTRAINT_DATATYPE, DBS_ERR_VALUE},
});

constexpr auto primary_codes = std::to_array<SqliteCode>({
    {SQLITE_CONSTRAINT, DBS_ERR_CONSTRAINT},
    {SQLITE_MISMATCH, DBS_ERR_VALUE},
    {SQLITE_TOOBIG, DBS_ERR_VALUE},
    {SQLITE_RANGE, DBS_ERR_VALUE},
    {SQLITE_BUSY, DBS_ERR_BUSY},
    {SQLITE_LOCKED, DBS_ERR_BUSY},
    {SQLITE_AUTH, DBS_ERR_NOT_ALLOWED},
    {SQLITE_FULL, DBS_ERR_DISK_FULL},
    {SQLITE_ERROR, DBS_ERR_SYNTAX},
});

// Beginnings of SQLite's texts for an unknown table or column.
constexpr auto unknown_object_texts = std::to_array<std::string_view>({
    "no such table", "no such column", "no such index", "no such view",
});

int32_t local_of(int code, std::string_view message)
{
    if (code == SQLITE_CONSTRAINT_TRIGGER && message.starts_with(value_refusal_prefix))
        return DBS_ERR_VALUE;
    for (const SqliteCode &entry : extended_codes)
        if (entry.code == code)
            return entry.local;
    const int primary = code & 0xFF;
    if (primary == SQLITE_ERROR &&
        (message.find(" has no column named ") != std::string_view::npos ||
         std::any_of(unknown_object_texts.begin(), unknown_object_texts.end(),
                     [message](std::string_view text) { return message.starts_with(text); })))
        return DBS_ERR_UNKNOWN_OBJECT;
    for (const SqliteCode &entry : primary_codes)
        if (entry.code == primary)
            return entry.local;
    return DBS_ERR_DATABASE;
}

// The message code that begins every error text the server sends, as a
// real server's do: "E_DS" and the local error number in hex, four digits
// at least.
std::string message_code(int32_t local)
{
    char code[16];
    std::snprintf(code, sizeof code, "E_DS%04X", static_cast<unsigned>(local));
    return code;
}

}  // namespace

ErrorElement make_error(int32_t local, std::string text)
{
    const auto found = std::find_if(local_errors.begin(), local_errors.end(),
                                    [local](const LocalError &entry) { return entry.local == local; });
    ErrorElement element;
    element.sqlstate = std::string(found != local_errors.end() ? found->sqlstate : "58030");
    element.local_error = local;
    element.text = message_code(local) + " " + text;
    return element;
}

ErrorElement user_error(int32_t local, std::string text)
{
    ErrorElement element;
    element.sqlstate = DBS_SQLSTATE_RAISED;
    element.local_error = local;
    element.text = message_code(local) + " " + text;
    return element;
}

ErrorElement sqlite_error(int code, const std::string &message)
{
    return make_error(local_of(code, message), message);
}

ErrorElement sqlite_error(sqlite3 *handle)
{
    return sqlite_error(sqlite3_extended_errcode(handle), sqlite3_errmsg(handle));
}

}  // namespace dbserver
