// The virtual-table module of the computed tables: one module per
// connection holding the tables' definitions; a scan takes every row at
// xFilter and hands them out in order; nothing can be written, so SQLite
// refuses every change.
#include "computed_tables.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace dbserver {

namespace {

// Serves in-memory definitions to SQLite as virtual tables in a connection's temp schema.
// Registration hands the list of definitions to SQLite, and each CREATE VIRTUAL TABLE then comes
// back through connect, which finds its definition by name. A query opens a cursor, has filter
// call the definition's row function once, and steps an index through the rows stored in that
// cursor. Tables point into the shared list, so it must neither change nor move while they exist.
constexpr const char *module_name = "dbserver_computed";

struct Table {
    // Must stay the first member: SQLite holds a pointer to it, and the callbacks cast that
    // pointer back to the whole object.
    sqlite3_vtab base{};
    const ComputedTable *definition = nullptr;
};

struct Scan {
    sqlite3_vtab_cursor base{};
    std::vector<std::vector<Cell>> rows;
    size_t at = 0;
};

// The message SQLite reports for the table, in its own memory.
void report(sqlite3_vtab *table, const std::string &text)
{
    // SQLite owns and frees this text with its own allocator, so an earlier message is released
    // here and the new one comes from sqlite3_mprintf.
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", text.c_str());
}

// Serves both creation and later connection. SQLite passes the module name, the schema and the
// table name as the first three arguments; the match on the third is exact, case included.
int connect(sqlite3 *handle, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
{
    const auto &tables = *static_cast<const std::vector<ComputedTable> *>(aux);
    const auto found = argc >= 3 ? std::find_if(tables.begin(), tables.end(),
                                                [argv](const ComputedTable &table) { return table.name == argv[2]; })
                                 : tables.end();
    if (found == tables.end()) {
        *error = sqlite3_mprintf("no computed table %s", argc >= 3 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    if (const int rc = sqlite3_declare_vtab(handle, found->declaration.c_str()); rc != SQLITE_OK)
        return rc;
    auto *table = new (std::nothrow) Table;
    if (table == nullptr)
        return SQLITE_NOMEM;
    table->definition = &*found;
    *out = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    delete reinterpret_cast<Table *>(table);
    return SQLITE_OK;
}

// Every scan reads all rows; SQLite applies the conditions itself.
int best_index(sqlite3_vtab *, sqlite3_index_info *info)
{
    // Fixed estimates, the same for each plan. No constraint is claimed, so filter has no
    // arguments to read.
    info->estimatedCost = 1000;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int open_scan(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    auto *scan = new (std::nothrow) Scan;
    if (scan == nullptr)
        return SQLITE_NOMEM;
    *out = &scan->base;
    return SQLITE_OK;
}

int close_scan(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<Scan *>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor *cursor, int, const char *, int, sqlite3_value **)
{
    auto *scan = reinterpret_cast<Scan *>(cursor);
    const Table &table = *reinterpret_cast<Table *>(cursor->pVtab);
    // SQLite may run filter again on an open cursor, as for the inner table of a join; the old
    // rows and position must go first.
    scan->rows.clear();
    scan->at = 0;
    try {
        std::string why;
        if (!table.definition->rows(scan->rows, why)) {
            report(cursor->pVtab, why);
            return SQLITE_ERROR;
        }
    } catch (const std::bad_alloc &) {
        // The exception must not unwind through SQLite's C code, so it becomes a result code.
        return SQLITE_NOMEM;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *cursor)
{
    ++reinterpret_cast<Scan *>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *cursor)
{
    const auto *scan = reinterpret_cast<Scan *>(cursor);
    // With no rows, 0 >= 0 ends the scan at once, so column is not asked for a row that does not
    // exist.
    return scan->at >= scan->rows.size() ? 1 : 0;
}

int column(sqlite3_vtab_cursor *cursor, sqlite3_context *context, int index)
{
    const auto *scan = reinterpret_cast<Scan *>(cursor);
    const std::vector<Cell> &row = scan->rows[scan->at];
    // A row shorter than the declaration reads as NULL in its missing columns: with two cells,
    // index 2 gives NULL.
    if (index < 0 || static_cast<size_t>(index) >= row.size()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const Cell &cell = row[static_cast<size_t>(index)];
    switch (cell.kind) {
    case Cell::Kind::null:
        sqlite3_result_null(context);
        break;
    case Cell::Kind::integer:
        sqlite3_result_int64(context, cell.integer);
        break;
    case Cell::Kind::real:
        sqlite3_result_double(context, cell.real);
        break;
    case Cell::Kind::text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which the next filter or the closing of
        // the cursor frees.
        sqlite3_result_text64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case Cell::Kind::blob:
        sqlite3_result_blob64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    return SQLITE_OK;
}

// Position plus one, so the first row is 1. It identifies a row within one scan only, since the
// next scan makes its rows anew.
int rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *out)
{
    *out = static_cast<sqlite3_int64>(reinterpret_cast<Scan *>(cursor)->at + 1);
    return SQLITE_OK;
}

sqlite3_module computed_module()
{
    // Callbacks left null are unsupported; without xUpdate the tables are read-only.
    sqlite3_module module{};
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = best_index;
    module.xDisconnect = disconnect;
    module.xDestroy = disconnect;
    module.xOpen = open_scan;
    module.xClose = close_scan;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}

const sqlite3_module module = computed_module();

}  // namespace

bool create_computed_tables(sqlite3 *handle, std::vector<ComputedTable> tables, std::string &why)
{
    // SQLite owns the list from the registration call on and runs the deleter even when that call
    // fails, so the error path must not delete it.
    auto *kept = new std::vector<ComputedTable>(std::move(tables));
    if (sqlite3_create_module_v2(handle, module_name, &module, kept,
                                 [](void *held) { delete static_cast<std::vector<ComputedTable> *>(held); }) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    for (const ComputedTable &table : *kept) {
        // The name enters the SQL unquoted and must be a plain identifier. The first failure ends
        // the loop, leaving the tables already made in place.
        const std::string sql = "CREATE VIRTUAL TABLE temp." + table.name + " USING " + module_name;
        char *message = nullptr;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            why = message != nullptr ? message : sqlite3_errmsg(handle);
            sqlite3_free(message);
            return false;
        }
    }
    return true;
}

}  // namespace dbserver
