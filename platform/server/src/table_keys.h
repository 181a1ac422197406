// The keys of a table beyond its primary key: the storage key that MODIFY
// ... TO btree gives it, kept as an index of the server's own (its name
// begins "dbserver_key_"), and its alternate keys, the unique indexes and
// UNIQUE constraints other than its primary or storage key; and the two
// definition statements the server reads itself, MODIFY and DROP SYNONYM.
#ifndef DBSERVER_TABLE_KEYS_H
#define DBSERVER_TABLE_KEYS_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"

struct sqlite3;

namespace dbserver {

inline constexpr std::string_view storage_key_prefix = "dbserver_key_";

struct KeyColumn {
    std::string name;
    bool descending = false;
};

// An index of a table that is one of its keys.
struct TableKey {
    std::string index;
    bool unique = false;
    std::vector<KeyColumn> columns;   // in key order
};

// The storage keys of the tables of the file, by table name in lower
// case; a table without one is a heap. False with SQLite's text.
using StorageKeys = std::map<std::string, TableKey>;
bool read_storage_keys(sqlite3 *handle, StorageKeys &keys, std::string &why);

// The key of `table` (any case) among them, or null.
const TableKey *storage_key_of(const StorageKeys &keys, std::string_view table);

// The table's alternate keys, in the order they were made. False with
// SQLite's text.
bool read_alternate_keys(sqlite3 *handle, const std::string &schema, const std::string &table,
                         std::vector<TableKey> &keys, std::string &why);

// MODIFY [TABLE] table TO BTREE [UNIQUE] ON column [ASC | DESC], ...
struct ModifyStatement {
    std::string table;
    bool unique = false;
    std::vector<KeyColumn> columns;
};

// Whether the text begins with the word MODIFY; false with the error
// (DBS_ERR_SYNTAX, or DBS_ERR_NOT_SUPPORTED for another structure) when
// the rest is not a statement as above.
bool read_modify(std::string_view text, bool &is_modify, ModifyStatement &modify, ErrorElement &error);

// Whether the text is DROP SYNONYM name; false with DBS_ERR_SYNTAX when it
// begins so but names no single synonym.
bool read_drop_synonym(std::string_view text, bool &is_drop, std::string &name, ErrorElement &error);

}  // namespace dbserver

#endif
