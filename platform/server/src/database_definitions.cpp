// The definitions a session's statements make that the server checks or
// runs itself: MODIFY ... TO btree, which gives a table of the user's its
// storage key (an index of the server's own); DROP SYNONYM, which takes the
// user's synonym out of zrsynonyms; drops of another user's tables, views
// and indexes, which are refused; the default clauses that a database of
// the gateway profile does not take; and zralt_columns, the alternate keys.
#include "database.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <cctype>

#include "cells.h"
#include "column_types.h"
#include "errors.h"
#include "restoring.h"
#include "table_checks.h"

namespace dbserver {

namespace {

// The three texts must name the same savepoint. A savepoint works inside a client's open
// transaction as well as outside one, where BEGIN would fail in the first case.
constexpr const char *definition_savepoint = "SAVEPOINT dbserver_definition";
constexpr const char *definition_undo = "ROLLBACK TO dbserver_definition";
constexpr const char *definition_release = "RELEASE dbserver_definition";

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The owner of the table, view or index `name` of the file: the user that
// made it, else the DBA; none when there is no such object.
constexpr const char *owner_query =
    "SELECT s.name, s.type, coalesce(o.owner, d.dba) FROM main.sqlite_schema AS s JOIN main.dbserver_database AS d "
    "LEFT JOIN main.dbserver_owners AS o ON o.name = s.name "
    "WHERE s.name = ?1 COLLATE NOCASE AND s.type IN ('table', 'view', 'index') "
    "AND s.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND s.name NOT LIKE 'dbserver\\_%' ESCAPE '\\'";

}  // namespace

// Checks the names that note_catalog_action put into dropped_. The query looks them up in the
// schema, so this must run while the objects are still there. A name not found passes. The DBA has
// no exception: only the owner may drop, and the DBA counts as owner where none is noted.
bool Database::drops_allowed(ErrorElement &error)
{
    if (!catalogs_ || dropped_.empty())
        return true;
    const Restoring<bool> own(own_statements_, true);
    for (const std::string &name : dropped_) {
        std::optional<std::vector<std::string>> object;
        if (!own_row(handle_, owner_query, {name}, error, object))
            return false;
        if (object && !same_name((*object)[2], association_.user)) {
            error = make_error(DBS_ERR_NOT_ALLOWED, "the " + (*object)[1] + " " + lower(name) + " is owned by " +
                                                        (*object)[2] + ": only its owner may drop it");
            return false;
        }
    }
    return true;
}

// Only a database of the gateway profile looks for default clauses. Other databases take the text
// as it is.
bool Database::declarations_allowed(std::string_view text, ErrorElement &error) const
{
    if (!catalogs_ || catalogs_->profile != CatalogProfile::gateway || !declares_defaults(text))
        return true;
    error = make_error(DBS_ERR_SYNTAX, "a column's default clause is not taken here: this database takes common "
                                       "SQL only");
    return false;
}

// Gives a table a new storage key in place of its old one. All checks come first and change
// nothing; the change itself runs under a savepoint. The outcome starts as failed and becomes done
// only at the end, so each early return needs to set just the error.
Outcome Database::modify_table(const ModifyStatement &modify, const RunOptions &options)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    ErrorElement &error = outcome.error;
    if (!catalogs_ || catalogs_->profile != CatalogProfile::product) {
        error = make_error(DBS_ERR_SYNTAX, "MODIFY is not taken here: this database takes common SQL only");
        return outcome;
    }
    if (!may_run(options, true, outcome))
        return outcome;
    const Restoring<bool> own(own_statements_, true);
    std::optional<std::vector<std::string>> object;
    // One lookup brings the stored name, the type and the owner, in this order, which the tests
    // below read by position.
    if (!own_row(handle_, owner_query, {modify.table}, error, object))
        return outcome;
    if (is_catalog(modify.table)) {
        error = make_error(DBS_ERR_NOT_ALLOWED, "the catalog " + lower(modify.table) + " cannot be modified");
        return outcome;
    }
    if (!object || (*object)[1] == "index") {
        error = make_error(DBS_ERR_UNKNOWN_OBJECT, "there is no table " + lower(modify.table));
        return outcome;
    }
    // From here on the name is used as the schema spells it, not as the client wrote it. The
    // reference points into `object`, which must not be reset while it is in use.
    const std::string &table = (*object)[0];
    if ((*object)[1] != "table") {
        error = make_error(DBS_ERR_NOT_SUPPORTED, lower(table) + " is a view: only a table has a storage structure");
        return outcome;
    }
    if (!same_name((*object)[2], association_.user)) {
        error = make_error(DBS_ERR_NOT_ALLOWED,
                           "the table " + lower(table) + " is owned by " + (*object)[2] +
                               ": only its owner may modify it");
        return outcome;
    }
    // Each key column must be one of the table's (SQLite would take an
    // unknown quoted name for a text).
    for (const KeyColumn &column : modify.columns) {
        std::optional<std::string> found;
        if (!own_statement(handle_, "SELECT name FROM pragma_table_info(?1, 'main') WHERE name = ?2 COLLATE NOCASE",
                           {table, column.name}, error, &found))
            return outcome;
        if (!found) {
            error = make_error(DBS_ERR_UNKNOWN_OBJECT,
                               "the table " + lower(table) + " has no column " + lower(column.name));
            return outcome;
        }
    }
    if (!control(definition_savepoint, error))
        return outcome;
    // The old key goes, then the new one is made under a name no object has.
    StorageKeys keys;
    std::string why;
    bool made = read_storage_keys(handle_, keys, why);
    if (!made)
        error = make_error(DBS_ERR_DATABASE, why);
    // Skipped when the keys could not be read. The pointer leads into `keys`, so that must live
    // until the index is dropped.
    if (const TableKey *old_key = made ? storage_key_of(keys, table) : nullptr)
        made = own_statement(handle_, ("DROP INDEX main." + identifier(old_key->index)).c_str(), {}, error);
    const std::string base = std::string(storage_key_prefix) + lower(table);
    std::string index = base;
    // Tries the plain name first, then the name with _2, _3 and so on until one is free. The old
    // key is gone by now, so its name can be taken again. A failed lookup leaves `taken` empty and
    // ends the loop too, with `made` false, so no index is made then.
    for (int suffix = 2; made; ++suffix) {
        std::optional<std::string> taken;
        made = own_statement(handle_, "SELECT name FROM main.sqlite_schema WHERE name = ?1 COLLATE NOCASE", {index},
                             error, &taken);
        if (!taken)
            break;
        index = base + "_" + std::to_string(suffix);
    }
    if (made) {
        std::string columns;
        // Columns a and b, with b descending, give "a ASC, b DESC" with each name passed through
        // identifier(). Their order is the order of the key, which columns_rows later numbers.
        for (const KeyColumn &column : modify.columns)
            columns += (columns.empty() ? "" : ", ") + identifier(column.name) + (column.descending ? " DESC" : " ASC");
        const std::string sql = std::string("CREATE ") + (modify.unique ? "UNIQUE " : "") + "INDEX main." +
                                identifier(index) + " ON " + identifier(table) + " (" + columns + ")";
        // A unique key fails here if the rows already hold duplicates. The undo below then brings
        // back the old index dropped above.
        made = own_statement(handle_, sql.c_str(), {}, error);
    }
    // What undo and release report goes into `ignored`, so the client gets the first error.
    // ROLLBACK TO keeps the savepoint open, which is why the release follows in both cases.
    ErrorElement ignored;
    if (!made)
        control(definition_undo, ignored);
    control(definition_release, ignored);
    // The statements kept may no longer fit the schema.
    cache_stale_ = true;
    defined_ = true;
    if (made)
        outcome.kind = Outcome::Kind::done;
    return outcome;
}

// Deletes the synonym only if it is the session user's own. Names in zrsynonyms may be padded with
// blanks, hence the rtrim.
Outcome Database::drop_synonym(const std::string &name, const RunOptions &options)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    if (!catalogs_) {
        outcome.error = make_error(DBS_ERR_UNKNOWN_OBJECT, "there is no synonym " + lower(name));
        return outcome;
    }
    if (!may_run(options, true, outcome))
        return outcome;
    const Restoring<bool> own(own_statements_, true);
    if (!own_statement(handle_,
                       "DELETE FROM main.zrsynonyms WHERE rtrim(synonym_name) = ?1 COLLATE NOCASE "
                       "AND rtrim(synonym_owner) = ?2 COLLATE NOCASE",
                       {name, association_.user}, outcome.error))
        return outcome;
    // The delete succeeds without finding a row, so the count of changed rows tells whether the
    // synonym existed. It must be read before another statement changes rows on this handle.
    if (sqlite3_changes(handle_) == 0) {
        outcome.error = make_error(DBS_ERR_UNKNOWN_OBJECT,
                                   "there is no synonym " + lower(name) + " owned by " + association_.user);
        return outcome;
    }
    outcome.kind = Outcome::Kind::done;
    return outcome;
}

// Builds zralt_columns with one row for each column of each alternate key. Only tables are asked,
// since views have no keys.
bool Database::alternate_key_rows(std::vector<std::vector<Cell>> &rows, std::string &why)
{
    constexpr size_t name = 0, owner = 1, type = 4;
    std::vector<CatalogTable> tables;
    if (!catalog_tables(tables, why))
        return false;
    const Restoring<bool> own(own_statements_, true);
    const Restoring<const std::function<bool()> *> whole(interrupt_, nullptr);
    for (const CatalogTable &table : tables) {
        if (table.schema == nullptr || table.texts[type] != "T")
            continue;
        std::vector<TableKey> keys;
        if (!read_alternate_keys(handle_, table.schema, table.texts[name], keys, why))
            return false;
        // Keys are numbered within their table, in the order read_alternate_keys gives them, and
        // columns within their key. Keys (a) and (b, c) give the rows 1 a 1, 2 b 1 and 2 c 2.
        int64_t key_id = 0;
        for (const TableKey &key : keys) {
            ++key_id;
            int64_t sequence = 0;
            for (const KeyColumn &column : key.columns)
                rows.push_back({text_cell(table.texts[name]), text_cell(table.texts[owner]), integer_cell(key_id),
                                text_cell(lower(column.name)), integer_cell(++sequence)});
        }
    }
    return true;
}

}  // namespace dbserver
