// What zrtables tells of a table beyond its name, owner, dates and type,
// and the two computed catalogs made from the same facts: zrphysical_tables
// (the physical columns) and attribute (every column of every table and
// view). The server keeps no statistics: rows and pages are -1; every table
// is a heap in location "zr_default" of the file's page size, or a btree
// once MODIFY gave it a storage key (unique rule "U" for a unique one); its row width
// is the bytes of its columns; its expiry date, in seconds, is what the
// bookkeeping holds (0, no expiry, unless set there).
#include "database.h"

#include <sqlite3.h>

#include <cctype>
#include <optional>

#include "cells.h"
#include "column_types.h"
#include "prepared.h"
#include "restoring.h"
#include "table_keys.h"

namespace dbserver {

namespace {

constexpr size_t name_column = 0, owner_column = 1, type_column = 4, unique_column = 7;

// One column of a table as attribute shows it.
struct ColumnFact {
    std::string name;
    int64_t datatype = 0;
    int64_t length = 0;
};

// The datatype attribute gives a column: varchar as 37, the others by
// their own ids.
int64_t attribute_datatype(const ColumnType &type) { return type.datatype == DT_VARCHAR ? 37 : type.datatype; }

// The bytes a column takes: a string's characters, another type's width.
int64_t attribute_length(const ColumnType &type)
{
    switch (type.datatype) {
    case DT_CHAR:
    case DT_VARCHAR:
    case DT_C:
    case DT_TEXT:
    case DT_BYTE:
    case DT_VARBYTE:
        return type.capacity();
    default:
        return type.length;
    }
}

// The columns of a table or view of `schema`; false with SQLite's text.
bool columns_of(sqlite3 *handle, const std::string &table, const char *schema, std::vector<ColumnFact> &columns,
                std::string &why)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT name, type FROM pragma_table_info(?1, ?2) ORDER BY cid", -1, &raw,
                           nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    const Prepared statement(raw);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, schema, -1, SQLITE_STATIC);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto text = [raw](int column) {
            const unsigned char *chars = sqlite3_column_text(raw, column);
            return std::string(chars != nullptr ? reinterpret_cast<const char *>(chars) : "");
        };
        ColumnType type;
        std::string name = text(0);
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ColumnFact fact{std::move(name), 0, 0};
        if (read_declared_type(text(1), type) == Declared::type) {
            fact.datatype = attribute_datatype(type);
            fact.length = attribute_length(type);
        }
        columns.push_back(std::move(fact));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    return true;
}

// The first column of the statement's first row as an integer (0 without
// one); false with SQLite's text.
bool first_integer(sqlite3 *handle, const char *sql, const std::string &text, int64_t &value, std::string &why)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    const Prepared statement(raw);
    if (!text.empty())
        sqlite3_bind_text(raw, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    value = rc == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
    return true;
}

}  // namespace

bool Database::table_details(const CatalogTable &table, const StorageKeys &keys, std::vector<Cell> &row,
                             std::string &why)
{
    const Restoring<bool> own(own_statements_, true);
    const Restoring<const std::function<bool()> *> whole(interrupt_, nullptr);
    const std::string &name = table.texts[name_column];
    const bool relation = table.texts[type_column] == "T" || table.texts[type_column] == "V";
    int64_t width = 0, indexes = 0, expires = 0, page_size = 0;
    if (table.schema != nullptr && relation) {
        std::vector<ColumnFact> columns;
        if (!columns_of(handle_, name, table.schema, columns, why))
            return false;
        for (const ColumnFact &column : columns)
            width += column.length;
        if (!first_integer(handle_,
                           "SELECT count(*) FROM main.sqlite_schema WHERE type = 'index' AND tbl_name = ?1 "
                           "AND name NOT LIKE 'dbserver\\_%' ESCAPE '\\'",
                           name, indexes, why))
            return false;
    }
    const TableKey *key = table.schema != nullptr && std::string_view(table.schema) == "main"
                              ? storage_key_of(keys, name)
                              : nullptr;
    if (key != nullptr && key->unique)
        row[unique_column] = text_cell("U");
    if (table.schema != nullptr &&
        !first_integer(handle_, "SELECT expire_date FROM main.dbserver_owners WHERE name = ?1", name, expires, why))
        return false;
    if (!first_integer(handle_, "SELECT page_size FROM pragma_page_size", "", page_size, why))
        return false;
    const auto text = [&row](const char *value) { row.push_back(text_cell(value)); };
    const auto number = [&row](int64_t value) { row.push_back(integer_cell(value)); };
    text("N");                       // table_subtype
    text("N");                       // table_stats
    text(indexes > 0 ? "Y" : "N");   // table_indexes
    text("N");                       // is_readonly
    number(-1);                      // num_rows
    text(key != nullptr ? "btree" : "heap");   // storage_structure
    text("N");                       // is_compressed
    text("Y");                       // duplicate_rows: allowed
    number(-1);                      // number_pages
    number(-1);                      // overflow_pages
    text("N");                       // table_integrities
    text("N");                       // table_permits
    text("N");                       // all_to_all
    text("N");                       // ret_to_all
    number(width);                   // row_width
    text("N");                       // is_journalled
    text("N");                       // multi_locations
    text("N");                       // view_base
    text("zr_default");              // location_name
    number(expires);                 // expire_date
    text("N");                       // key_is_compressed
    number(page_size);               // table_pagesize
    number(0);                       // table_relversion
    number(width);                   // table_reltotwid
    number(0);                       // table_reltcpri
    return true;
}

bool Database::physical_rows(std::vector<std::vector<Cell>> &rows, std::string &why)
{
    std::vector<std::vector<Cell>> tables;
    if (!tables_rows(tables, why))
        return false;
    // zrtables' columns in the order zrphysical_tables has them.
    constexpr size_t picked[] = {name_column, owner_column, 9, 10, 11, 12, 13, 14, 15, unique_column, 16, 17, 22, 28};
    for (const std::vector<Cell> &table : tables) {
        std::vector<Cell> row;
        for (const size_t column : picked)
            row.push_back(table[column]);
        rows.push_back(std::move(row));
    }
    return true;
}

bool Database::attribute_rows(std::vector<std::vector<Cell>> &rows, std::string &why)
{
    std::vector<CatalogTable> tables;
    if (!catalog_tables(tables, why))
        return false;
    const Restoring<bool> own(own_statements_, true);
    const Restoring<const std::function<bool()> *> whole(interrupt_, nullptr);
    for (const CatalogTable &table : tables) {
        if (table.schema == nullptr || (table.texts[type_column] != "T" && table.texts[type_column] != "V"))
            continue;
        std::vector<ColumnFact> columns;
        if (!columns_of(handle_, table.texts[name_column], table.schema, columns, why))
            return false;
        int64_t number = 0;
        for (const ColumnFact &column : columns)
            rows.push_back({integer_cell(++number), text_cell(table.texts[name_column]), text_cell(column.name),
                            integer_cell(column.datatype), integer_cell(column.length),
                            text_cell(table.texts[owner_column])});
    }
    return true;
}

}  // namespace dbserver
