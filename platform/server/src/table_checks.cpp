// Value checks of a table as SQLite triggers: the values of its date, money
// and decimal columns put in stored form by dbserver_store (which refuses
// what is no value of the column's type with the facility's error), those
// of its c columns blanked of what c cannot hold and those of its text
// columns of their NULs, in the row found by its rowid or, without one, by
// its primary key; then one condition per other typed column, each raising
// an abort whose text begins with the
// prefix that errors.cpp turns into DBS_ERR_VALUE. The triggers are found by
// their name's prefix and the table they belong to; a renamed table is
// found by its root page.
#include "table_checks.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <vector>

#include "column_types.h"
#include "errors.h"
#include "prepared.h"

namespace dbserver {

namespace {

constexpr std::string_view trigger_prefix = "dbserver_check_";
// The largest finite float4.
constexpr std::string_view float4_limit = "3.4028234663852886e+38";

std::string quoted(std::string_view text, char quote)
{
    std::string out(1, quote);
    for (const char c : text) {
        out.push_back(c);
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

std::string literal(std::string_view text)
{
    return quoted(text, '\'');
}

// Prepares `sql` with its text parameters bound in order.
bool prepare(sqlite3 *handle, const std::string &sql, const std::vector<std::string> &parameters,
             Prepared &prepared, ErrorElement &error)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite_error(handle);
        return false;
    }
    prepared.reset(raw);
    for (size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_text(raw, static_cast<int>(i + 1), parameters[i].c_str(), -1, SQLITE_TRANSIENT);
    return true;
}

// The first column of every row of `sql`.
bool texts(sqlite3 *handle, const std::string &sql, const std::vector<std::string> &parameters,
           std::vector<std::string> &out, ErrorElement &error)
{
    Prepared prepared;
    if (!prepare(handle, sql, parameters, prepared, error))
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
        const auto *text = sqlite3_column_text(prepared.get(), 0);
        out.emplace_back(text != nullptr ? reinterpret_cast<const char *>(text) : "");
    }
    if (rc != SQLITE_DONE) {
        error = sqlite_error(handle);
        return false;
    }
    return true;
}

bool run(sqlite3 *handle, const std::string &sql, ErrorElement &error)
{
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = sqlite_error(handle);
    return false;
}

// The condition on `value` under which the column refuses it.
std::string refusal(const ColumnType &type, const std::string &value)
{
    switch (type.datatype) {
    case DT_INTEGER:
        return value + " IS NOT NULL AND (typeof(" + value + ") <> 'integer' OR " + value +
               " NOT BETWEEN " + std::to_string(type.lowest()) + " AND " +
               std::to_string(type.highest()) + ")";
    case DT_FLOAT:
        if (type.length == 4)
            return value + " IS NOT NULL AND (typeof(" + value + ") NOT IN ('integer', 'real') OR abs(" +
                   value + ") > " + std::string(float4_limit) + ")";
        return value + " IS NOT NULL AND typeof(" + value + ") NOT IN ('integer', 'real')";
    default:
        return "length(CAST(" + value + " AS BLOB)) > " + std::to_string(type.capacity());
    }
}

// A trigger name of the prefix, `event` and the table that no object of
// the schema has yet.
bool free_name(sqlite3 *handle, const std::string &schema, const std::string &base,
               std::string &name, ErrorElement &error)
{
    const std::string sql = "SELECT name FROM " + identifier(schema) +
                            ".sqlite_schema WHERE name = ?1 COLLATE NOCASE";
    for (int suffix = 1;; ++suffix) {
        name = suffix == 1 ? base : base + "_" + std::to_string(suffix);
        std::vector<std::string> found;
        if (!texts(handle, sql, {name}, found, error))
            return false;
        if (found.empty())
            return true;
    }
}

}  // namespace

std::string identifier(std::string_view name)
{
    return quoted(name, '"');
}

bool release_table(sqlite3 *handle, TableBefore &table, ErrorElement &error)
{
    std::vector<std::string> roots;
    if (!texts(handle,
               "SELECT rootpage FROM " + identifier(table.schema) +
                   ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
               {table.name}, roots, error))
        return false;
    table.root = roots.empty() ? 0 : std::stoll(roots.front());
    if (table.root == 0)
        return true;
    std::vector<std::string> checks;
    if (!texts(handle,
               "SELECT name FROM " + identifier(table.schema) +
                   ".sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE"
                   " AND substr(name, 1, " + std::to_string(trigger_prefix.size()) + ") = ?2",
               {table.name, std::string(trigger_prefix)}, checks, error))
        return false;
    for (const std::string &name : checks)
        if (!run(handle, "DROP TRIGGER " + identifier(table.schema) + "." + identifier(name), error))
            return false;
    return true;
}

bool check_table(sqlite3 *handle, const TableBefore &before, ErrorElement &error)
{
    const std::string &schema = before.schema;
    std::string table = before.name;
    if (before.root != 0) {
        std::vector<std::string> names;
        if (!texts(handle,
                   "SELECT name FROM " + identifier(schema) +
                       ".sqlite_schema WHERE type = 'table' AND rootpage = ?1",
                   {std::to_string(before.root)}, names, error))
            return false;
        if (names.empty())
            return true;   // dropped
        table = names.front();
    }
    std::vector<std::string> without_rowid;
    if (!texts(handle, "SELECT wr FROM pragma_table_list(?1) WHERE schema = ?2", {table, schema},
               without_rowid, error))
        return false;
    Prepared columns;
    if (!prepare(handle, "SELECT name, type, pk FROM pragma_table_info(?1, ?2)", {table, schema},
                 columns, error))
        return false;
    std::string body;
    std::string stored;   // the SET list of the columns dbserver_store converts
    std::string key;      // the row of the trigger in a table without rowid
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto *name_text = sqlite3_column_text(columns.get(), 0);
        const auto *type_text = sqlite3_column_text(columns.get(), 1);
        const std::string name = name_text != nullptr ? reinterpret_cast<const char *>(name_text) : "";
        const std::string declared =
            type_text != nullptr ? reinterpret_cast<const char *>(type_text) : "";
        if (sqlite3_column_int(columns.get(), 2) > 0)
            key += (key.empty() ? "" : " AND ") + identifier(name) + " = NEW." + identifier(name);
        ColumnType type;
        switch (read_declared_type(declared, type)) {
        case Declared::none:
            continue;
        case Declared::unsupported:
            error = make_error(DBS_ERR_NOT_SUPPORTED, "column " + name + " has type " + declared +
                                                          ", which is not supported");
            return false;
        case Declared::type:
            break;
        }
        if (type.stored_form() || type.blanks_characters())
            stored += (stored.empty() ? "" : ", ") + identifier(name) + " = dbserver_store(" +
                      std::to_string(type.datatype) + ", " + std::to_string(type.precision) + ", " +
                      std::to_string(type.length) + ", " + identifier(name) + ")";
        if (type.stored_form())
            continue;
        const std::string text = std::string(value_refusal_prefix) + name + " does not fit " + type.text;
        body += "SELECT RAISE(ABORT, " + literal(text) + ") WHERE " +
                refusal(type, "NEW." + identifier(name)) + ";\n";
    }
    if (rc != SQLITE_DONE) {
        error = sqlite_error(handle);
        return false;
    }
    if (!stored.empty()) {
        const bool by_key = !without_rowid.empty() && without_rowid.front() == "1";
        body = "UPDATE " + identifier(table) + " SET " + stored + " WHERE " +
               (by_key ? key : "rowid = NEW.rowid") + ";\n" + body;
    }
    if (body.empty())
        return true;   // no typed column, or the table is gone

    for (const std::string_view event : {"insert", "update"}) {
        std::string name;
        if (!free_name(handle, schema, std::string(trigger_prefix) + std::string(event) + "_" + table,
                       name, error))
            return false;
        const std::string sql = "CREATE TRIGGER " + identifier(schema) + "." + identifier(name) +
                                " AFTER " + std::string(event) + " ON " + identifier(table) +
                                " BEGIN\n" + body + "END";
        if (!run(handle, sql, error))
            return false;
    }
    return true;
}

}  // namespace dbserver
