// A session's side of its database's catalogs: the catalogs made with a new
// file; the computed ones (zrdbconstants, zrtables, zrcolumns), dbmsinfo
// and resolve_table, which answer from the association's facts and the
// file at each statement; the owners of what a client defines, kept in the
// bookkeeping, and the owner-qualified table names of a client's
// statements mapped to their tables; and the catalog-write privilege,
// checked before a client's statement writes a table owned by "$tamris".
#include "database.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "cells.h"
#include "computed_tables.h"
#include "errors.h"
#include "owner_names.h"
#include "prepared.h"
#include "restoring.h"
#include "table_keys.h"

namespace dbserver {

namespace {

// Lowers a copy of the text byte by byte. The cast to unsigned char matters: std::tolower is
// undefined for negative values, which a plain char can hold for bytes outside ASCII.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A text of SQLite's as a view; empty for a NULL.
std::string_view text_of(sqlite3_value *value)
{
    // The text is fetched before its length: sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then counts the bytes of the converted form. The view points into
    // SQLite's own memory, so it must be used before the value is converted again or the function
    // call ends.
    const unsigned char *chars = sqlite3_value_text(value);
    return chars != nullptr ? std::string_view(reinterpret_cast<const char *>(chars),
                                               static_cast<size_t>(sqlite3_value_bytes(value)))
                            : std::string_view();
}

// Cuts blanks at the end only, so that blank-padded names compare equal to plain ones. A text of
// nothing but blanks becomes the empty view, which resolved_table takes for a name not given.
std::string_view without_trailing_blanks(std::string_view text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A name as resolve_table answers it: blank-padded (or cut) to 32.
std::string padded_name(std::string_view name)
{
    // The length is counted in bytes. "emp" gets 29 blanks after it, and a name of 40 bytes loses
    // its last 8, so two padded names joined together are 64 bytes long.
    std::string padded(name.substr(0, 32));
    padded.resize(32, ' ');
    return padded;
}

// True for the file and for the temp schema, where the computed catalogs are listed. SQLite passes
// a null schema for some actions, which counts as neither.
bool in_database(const char *schema)
{
    return schema != nullptr && (std::strcmp(schema, "main") == 0 || std::strcmp(schema, "temp") == 0);
}

}  // namespace

// Answers one word about the session, in any case of letters. It reads the association and the
// catalog facts when called, so nothing is kept from an earlier call. A word it does not know, a
// NULL, or "dba" in a database without catalogs gives the empty text, not an error.
void Database::dbmsinfo(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *database = static_cast<const Database *>(sqlite3_user_data(context));
    const unsigned char *chars = sqlite3_value_text(arguments[0]);
    const std::string word = lower(chars != nullptr ? reinterpret_cast<const char *>(chars) : "");
    std::string answer;
    if (word == "autocommit_state")
        answer = database->association_.autocommit ? "1" : "0";
    else if (word == "username")
        answer = database->association_.user;
    else if (word == "dba" && database->catalogs_)
        answer = database->catalogs_->dba;
    // The answer is a local string, so SQLite must take its own copy (SQLITE_TRANSIENT) before
    // this function returns.
    sqlite3_result_text64(context, answer.data(), answer.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Readies a handle for catalog use, in a fixed order: make the catalogs if the file is new, read
// the facts, register the functions, then create the computed tables. The later steps depend on
// catalogs_, which read_catalog_facts fills. A null `creation` means that the file exists already
// and nothing is written to its catalogs.
bool Database::start_catalogs(const Creation *creation, std::string &why)
{
    ErrorElement error;
    if (creation != nullptr) {
        // The catalogs are made in one transaction, so a new file gets all of them or none. The
        // chain stops at the first step that fails, and `error` then tells of that step.
        const bool made = control("BEGIN IMMEDIATE", error) &&
                          make_catalogs(handle_, creation->profile, creation->dba, error) && control("COMMIT", error);
        if (!made) {
            // When BEGIN itself failed there is no transaction to undo, hence the test. The
            // rollback reports into `ignored`, so that the reason in `error` is still there for
            // the message below.
            ErrorElement ignored;
            if (in_transaction())
                control("ROLLBACK", ignored);
            why = "its catalogs cannot be made: " + error.text;
            return false;
        }
    }
    if (!read_catalog_facts(handle_, catalogs_, why))
        return false;
    // Registered before the test of catalogs_, so a database without catalogs has dbmsinfo too.
    // SQLITE_INNOCUOUS lets the schema use it, as a column default of dbmsinfo('username') does.
    // `this` is handed to SQLite as a bare pointer, so the object must stay at its address while
    // the handle can still run statements.
    if (sqlite3_create_function_v2(handle_, "dbmsinfo", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, this, &Database::dbmsinfo,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    // A file without catalogs is no failure: the session starts with dbmsinfo alone. What follows
    // reads catalogs_ without testing it again, as constants_rows and resolved_table do, so it
    // must not be registered in this case.
    if (!catalogs_)
        return true;
    if (sqlite3_create_function_v2(handle_, "resolve_table", 2, SQLITE_UTF8, this, &Database::resolve_table,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    // Each entry pairs a name and a declaration with the function that makes the rows. The cells a
    // function pushes must follow the order of the columns in its declaration. The names must also
    // stay in step with the list at the end of catalog_tables, which makes these tables appear in
    // zrtables and zrcolumns.
    std::vector<ComputedTable> tables;
    tables.push_back({"zrdbconstants", constants_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &) {
                          constants_rows(rows);
                          return true;
                      }});
    tables.push_back({"zrtables", tables_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &text) { return tables_rows(rows, text); }});
    tables.push_back({"zrcolumns", columns_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &text) { return columns_rows(rows, text); }});
    tables.push_back({"zrphysical_tables", physical_tables_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &text) { return physical_rows(rows, text); }});
    tables.push_back({"attribute", attribute_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &text) { return attribute_rows(rows, text); }});
    tables.push_back({"zralt_columns", alternate_keys_declaration,
                      [this](std::vector<std::vector<Cell>> &rows, std::string &text) {
                          return alternate_key_rows(rows, text);
                      }});
    return create_computed_tables(handle_, std::move(tables), why);
}

// Starts the catalogs of an existing file on first need, and at most once. After a success
// started_ answers at once. After a failure start_failure_ is kept, and later calls give the same
// error without another try.
bool Database::catalogs_started(ErrorElement &error)
{
    if (started_)
        return true;
    if (start_failure_.empty()) {
        // As at the opening of a new file: without the authorizer, which
        // refuses a client what the computed catalogs are made with. The
        // statements of the start need no start of their own.
        sqlite3_set_authorizer(handle_, nullptr, nullptr);
        started_ = true;
        std::string why;
        // started_ was set before this call and is taken back if the start fails.
        if (!start_catalogs(nullptr, why)) {
            started_ = false;
            // An empty start_failure_ means "not tried yet", so a failure without a reason of its
            // own must still leave some text here.
            start_failure_ = why.empty() ? "its catalogs cannot be read" : why;
        }
        // The authorizer is put back after a failure as well as after a success. A return placed
        // before this line would leave the client's later statements unchecked.
        sqlite3_set_authorizer(handle_, &Database::authorize, this);
        if (started_)
            return true;
    }
    error = make_error(DBS_ERR_DATABASE, "the database cannot be read: " + start_failure_);
    return false;
}

// One row: the session's user, the DBA and the system's owner. It reads catalogs_ unchecked, which
// holds because start_catalogs creates the computed tables only when catalogs_ is set.
void Database::constants_rows(std::vector<std::vector<Cell>> &rows) const
{
    rows.push_back({text_cell(association_.user), text_cell(catalogs_->dba), text_cell(system_owner)});
}

// Lists the tables that the other catalogs and resolved_table build on: first the rows of
// tables_rows_query, then the computed catalogs. Each entry ends up with eight texts, in the order
// name, owner, two dates, type, version, system use and one more. On failure `tables` may hold a
// part of the list, so callers drop it.
bool Database::catalog_tables(std::vector<CatalogTable> &tables, std::string &why)
{
    // Positions in the query's rows. They must move with the column order of tables_rows_query.
    constexpr size_t name = 0, owner = 1, system_use = 6, of_file = 8;
    // Marks the statements below as the server's own for as long as this scope lasts. Restoring
    // puts the former value back on every return, so calls may nest.
    const Restoring<bool> own(own_statements_, true);
    // Read whole: an interrupt is for the client's statement to take.
    const Restoring<const std::function<bool()> *> whole(interrupt_, nullptr);
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle_, tables_rows_query, -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    const Prepared statement(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        CatalogTable table;
        for (int i = 0; i < sqlite3_column_count(raw); ++i) {
            const unsigned char *chars = sqlite3_column_text(raw, i);
            table.texts.emplace_back(chars != nullptr ? reinterpret_cast<const char *>(chars) : "");
        }
        // Only rows marked as objects of the file get a schema. For the others columns_rows and
        // alternate_key_rows find a null schema and pass over them, since there are no columns to
        // read.
        if (table.texts[of_file] == "1") {
            table.schema = "main";
            // Names, regular or delimited, are kept in lower case.
            table.texts[name] = lower(table.texts[name]);
            // Whatever owner the query found, a catalog of the file is shown as the system's, in
            // agreement with owner_of and owned_by_system.
            if (is_catalog(table.texts[name])) {
                table.texts[owner] = system_owner;
                table.texts[system_use] = "S";
            }
        }
        // The mark in column 8 has served its purpose. Cutting it off leaves the same eight texts
        // that the computed catalogs get below.
        table.texts.resize(of_file);
        tables.push_back(std::move(table));
    }
    // The loop also ends on an error, and only SQLITE_DONE means that the list is complete.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    // The computed catalogs are no objects of the file: views of the system.
    for (const char *computed :
         {"zrdbconstants", "zrtables", "zrcolumns", "zrphysical_tables", "attribute", "zralt_columns"})
        tables.push_back({{computed, std::string(system_owner), catalogs_->created, catalogs_->created, "V", "ZR6.0",
                           "S", "D"},
                          "temp"});
    return true;
}

// Builds the rows of zrtables: the texts from catalog_tables come first, in their order, and the
// same row is then handed to table_details with the storage keys. The keys are read once for the
// whole list instead of once for each table.
bool Database::tables_rows(std::vector<std::vector<Cell>> &rows, std::string &why)
{
    std::vector<CatalogTable> tables;
    if (!catalog_tables(tables, why))
        return false;
    StorageKeys keys;
    {
        // The inner block ends the mark of an own statement before the tables are gone through.
        const Restoring<bool> own(own_statements_, true);
        if (!read_storage_keys(handle_, keys, why))
            return false;
    }
    for (const CatalogTable &table : tables) {
        std::vector<Cell> row;
        for (const std::string &text : table.texts)
            row.push_back(text_cell(text));
        if (!table_details(table, keys, row, why))
            return false;
        rows.push_back(std::move(row));
    }
    return true;
}

namespace {

// What zrcolumns tells of a column's default from SQLite's text of it:
// whether it has a default other than NULL, whether it has one at all
// (DEFAULT NULL is one; a column without a clause or with NOT DEFAULT has
// none), and its text as written (USER as CURRENT_USER, the empty text of
// WITH DEFAULT as "' '").
struct DefaultFacts {
    bool defaults = false;
    bool has_default = false;
    std::optional<std::string> text;
};

DefaultFacts default_facts(const std::optional<std::string> &value)
{
    DefaultFacts facts;
    // A column without a default leaves both flags false and the text absent, which columns_rows
    // turns into "N", "N" and a NULL cell.
    if (!value)
        return facts;
    facts.has_default = true;
    // DEFAULT NULL sets has_default but not defaults, in any case of letters. The text 'null' in
    // quotes keeps its quotes here and so counts as a real default.
    facts.defaults = lower(*value) != "null";
    // Only these two exact spellings are translated. Any other default goes through as SQLite
    // keeps it, quotes included: 'x' stays 'x' with its quotes.
    facts.text = *value == "''" ? "' '" : *value == "dbmsinfo('username')" ? "CURRENT_USER" : *value;
    return facts;
}

}  // namespace

bool Database::columns_rows(std::vector<std::vector<Cell>> &rows, std::string &why)
{
    constexpr size_t name = 0, owner = 1, type = 4;
    std::vector<CatalogTable> tables;
    if (!catalog_tables(tables, why))
        return false;
    const Restoring<bool> own(own_statements_, true);
    const Restoring<const std::function<bool()> *> whole(interrupt_, nullptr);
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle_, "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2)",
                           -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle_);
        return false;
    }
    const Prepared statement(raw);
    StorageKeys keys;
    if (!read_storage_keys(handle_, keys, why))
        return false;
    const Cell null_cell;
    for (const CatalogTable &table : tables) {
        if (table.schema == nullptr || (table.texts[type] != "T" && table.texts[type] != "V"))
            continue;
        // A storage key gives the key sequences, else the primary key.
        const TableKey *key =
            std::strcmp(table.schema, "main") == 0 ? storage_key_of(keys, table.texts[name]) : nullptr;
        // A statement that has been stepped must be reset before it takes new values. The name is
        // copied by SQLite, while the schema points to a literal ("main" or "temp") that outlives
        // the statement.
        sqlite3_reset(raw);
        sqlite3_bind_text(raw, 1, table.texts[name].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, table.schema, -1, SQLITE_STATIC);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto text = [raw](int column) {
                const unsigned char *chars = sqlite3_column_text(raw, column);
                return std::string(chars != nullptr ? reinterpret_cast<const char *>(chars) : "");
            };
            const std::string column = text(1);
            const ColumnFacts facts = column_facts(text(2));
            const bool nullable = sqlite3_column_int(raw, 3) == 0;
            const DefaultFacts defaults = default_facts(
                sqlite3_column_type(raw, 4) != SQLITE_NULL ? std::optional<std::string>(text(4)) : std::nullopt);
            // SQLite gives the column's place in the primary key counting from 1, or 0 for a
            // column outside it. This value stands unless the table has a storage key.
            int64_t sequence = sqlite3_column_int64(raw, 5);
            std::string direction = "A";
            if (key) {
                // A storage key replaces the primary key's numbers altogether, so columns outside
                // it fall back to 0. With a key on (b DESC, a), b gets 1 and "D", a gets 2 and
                // "A", and a primary key column c gets 0 and "A".
                sequence = 0;
                for (size_t i = 0; i < key->columns.size(); ++i)
                    if (same_name(key->columns[i].name, column)) {
                        sequence = static_cast<int64_t>(i) + 1;
                        direction = key->columns[i].descending ? "D" : "A";
                    }
            }
            // The order of the cells is that of columns_declaration. SQLite counts columns from 0
            // and the catalog from 1, hence the + 1.
            rows.push_back({text_cell(table.texts[name]), text_cell(table.texts[owner]), text_cell(lower(column)),
                            text_cell(facts.datatype), integer_cell(facts.length), integer_cell(facts.scale),
                            text_cell(nullable ? "Y" : "N"), text_cell(defaults.defaults ? "Y" : "N"),
                            text_cell(defaults.has_default ? "Y" : "N"), integer_cell(sqlite3_column_int64(raw, 0) + 1),
                            integer_cell(sequence), text_cell(direction), null_cell, text_cell(facts.datatype),
                            integer_cell(facts.length), null_cell, text_cell("N"),
                            defaults.text ? text_cell(*defaults.text) : null_cell});
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(handle_);
            return false;
        }
    }
    return true;
}

// The SQL face of resolved_table: takes an owner and a table name, blank-padded or not, and turns
// a failure into an error of the client's statement. A table that is not found gives the empty
// text, not an error.
void Database::resolve_table(sqlite3_context *context, int, sqlite3_value **arguments)
{
    auto *database = static_cast<Database *>(sqlite3_user_data(context));
    std::string answer, why;
    if (!database->resolved_table(without_trailing_blanks(text_of(arguments[0])),
                                  without_trailing_blanks(text_of(arguments[1])), answer, why)) {
        sqlite3_result_error(context, why.c_str(), -1);
        return;
    }
    sqlite3_result_text64(context, answer.data(), answer.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Finds the table that a name stands for and answers its owner and name, each padded to 32, in one
// text. True with an empty `answer` means that there is none. `why` must be empty on entry,
// because the loop at the end takes any text in it for a failure.
bool Database::resolved_table(std::string_view owner, std::string_view table, std::string &answer, std::string &why)
{
    answer.clear();
    if (table.empty())
        return true;
    std::vector<CatalogTable> tables;
    if (!catalog_tables(tables, why))
        return false;
    const Restoring<bool> own(own_statements_, true);
    // The table of `name` that `candidate` owns, else the one its synonym
    // of that name stands for.
    const auto reached = [&](std::string_view candidate) -> std::optional<std::string> {
        // A table goes before a synonym of the same owner. The owner and the name are answered as
        // the catalogs hold them, not as the caller spelled them.
        for (const CatalogTable &row : tables)
            if (same_name(without_trailing_blanks(row.texts[0]), table) &&
                same_name(without_trailing_blanks(row.texts[1]), candidate))
                return padded_name(without_trailing_blanks(row.texts[1])) +
                       padded_name(without_trailing_blanks(row.texts[0]));
        ErrorElement error;
        std::optional<std::vector<std::string>> synonym;
        if (!own_row(handle_,
                     "SELECT rtrim(table_owner), rtrim(table_name) FROM main.zrsynonyms "
                     "WHERE rtrim(synonym_name) = ?1 COLLATE NOCASE AND rtrim(synonym_owner) = ?2 COLLATE NOCASE",
                     {table, candidate}, error, synonym)) {
            // No value is returned both for a failure and for nothing found, and the text in `why`
            // is what tells them apart.
            why = error.text;
            return std::nullopt;
        }
        if (!synonym)
            return std::nullopt;
        return padded_name((*synonym)[0]) + padded_name((*synonym)[1]);
    };
    const std::string_view user = association_.user, dba = catalogs_->dba;
    // Without an owner the search goes through the user, the DBA and the system, and the first hit
    // ends it. So a synonym of the user's hides a table of the DBA's with the same name. With an
    // owner given, only that one is tried.
    const std::vector<std::string_view> owners =
        owner.empty() ? std::vector<std::string_view>{user, dba, system_owner} : std::vector<std::string_view>{owner};
    for (const std::string_view candidate : owners) {
        if (std::optional<std::string> found = reached(candidate)) {
            answer = std::move(*found);
            return true;
        }
        if (!why.empty())
            return false;
    }
    return true;
}

// Tells whether a qualifier can be an owner at all. The system, the session's user and the DBA are
// known without a query. Otherwise it must own an object in the bookkeeping or a row of
// dbserver_extra_tables. The return value tells only whether the question could be answered.
bool Database::known_owner(std::string_view name, bool &known, ErrorElement &error)
{
    known = same_name(name, system_owner) || same_name(name, association_.user) || same_name(name, catalogs_->dba);
    if (known)
        return true;
    const Restoring<bool> own(own_statements_, true);
    std::optional<std::string> found;
    if (!own_statement(handle_,
                       "SELECT 1 FROM main.dbserver_owners WHERE owner = ?1 COLLATE NOCASE UNION ALL "
                       "SELECT 1 FROM main.dbserver_extra_tables WHERE rtrim(table_owner) = ?1 COLLATE NOCASE",
                       {name}, error, &found))
        return false;
    known = found.has_value();
    return true;
}

// Gives the owner of a table or view, or no value when there is none. Catalogs belong to the
// system, but one kept in the file counts only if the file has it. Other objects belong to the
// user noted in the bookkeeping, or to the DBA when nobody is noted.
bool Database::owner_of(std::string_view name, std::optional<std::string> &owner, ErrorElement &error)
{
    owner.reset();
    if (is_catalog(name)) {
        std::optional<std::string> there;
        const Restoring<bool> own(own_statements_, true);
        if (!is_computed_catalog(name) &&
            !own_statement(handle_, "SELECT name FROM main.sqlite_schema WHERE name = ?1 COLLATE NOCASE", {name},
                           error, &there))
            return false;
        if (is_computed_catalog(name) || there)
            owner = system_owner;
        return true;
    }
    const Restoring<bool> own(own_statements_, true);
    std::optional<std::vector<std::string>> row;
    if (!own_row(handle_,
                 "SELECT coalesce(o.owner, d.dba) FROM main.sqlite_schema AS s JOIN main.dbserver_database AS d "
                 "LEFT JOIN main.dbserver_owners AS o ON o.name = s.name "
                 "WHERE s.name = ?1 COLLATE NOCASE AND s.type IN ('table', 'view') AND s.name NOT LIKE 'sqlite\\_%' "
                 "ESCAPE '\\' AND s.name NOT LIKE 'dbserver\\_%' ESCAPE '\\'",
                 {name}, error, row))
        return false;
    if (row)
        owner = (*row)[0];
    return true;
}

// Rewrites a client's owner.table names into plain table names, since SQLite would read the owner
// as a schema. `mapped` stays empty when there is nothing to rewrite, and the caller's statement
// then stands. The values are carried over unchanged.
bool Database::name_owners(const Statement &statement, std::optional<Statement> &mapped, ErrorElement &error)
{
    mapped.reset();
    // A qualified name needs a dot, so a text without one is done without any query.
    if (!catalogs_ || statement.text.find('.') == std::string::npos)
        return true;
    std::vector<QualifiedName> taken;
    for (QualifiedName &name : qualified_table_names(statement.text)) {
        bool known = false;
        if (!known_owner(name.owner, known, error))
            return false;
        if (!known)
            continue;   // a schema of SQLite's, or no owner: SQLite tells
        std::optional<std::string> owner;
        if (!owner_of(name.table, owner, error))
            return false;
        // The owner written must be the table's real owner. Dropping the qualifier without this
        // test would let a statement naming one user's table reach another user's table of that
        // name.
        if (!owner || !same_name(*owner, name.owner)) {
            error = make_error(DBS_ERR_UNKNOWN_OBJECT, "there is no table " + name.table + " owned by " + name.owner);
            return false;
        }
        taken.push_back(std::move(name));
    }
    if (!taken.empty())
        mapped = Statement{without_owners(statement.text, taken), statement.values};
    return true;
}

// Sees the actions of a statement as SQLite's authorizer reports them, and gathers names for the
// later checks: written_ for find_catalog_writes, created_ and redefined_ for record_definitions,
// dropped_ for drops_allowed. False refuses the action. Nothing is looked up in the file here.
bool Database::note_catalog_action(int action, const char *first, const char *second, const char *schema)
{
    if (!catalogs_)
        return true;
    if (!definition_allowed(action, first, second, refusal_))
        return false;
    const bool in_main = schema != nullptr && std::strcmp(schema, "main") == 0;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // SQLite's own schema is written by every definition: no catalog.
        if (in_database(schema) && first != nullptr && !std::string_view(first).starts_with("sqlite_")) {
            std::string table = lower(first);
            // A statement can report the same table many times, once for each column of an UPDATE.
            // Each name is kept once, in lower case.
            if (std::find(written_.begin(), written_.end(), table) == written_.end())
                written_.push_back(std::move(table));
        }
        return true;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_INDEX:
        // Indexes that SQLite makes by itself, for a UNIQUE clause for example, bear names with
        // sqlite_ in front and get no owner.
        if (in_main && first != nullptr && !std::string_view(first).starts_with("sqlite_"))
            created_.emplace_back(first);
        return true;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_INDEX:
        // Once set, the flag stays set through the statement's further actions. It tells
        // record_definitions to clear the bookkeeping of names that are gone.
        redefined_ = redefined_ || in_main;
        if (in_main && first != nullptr)
            dropped_.emplace_back(first);
        return true;
    case SQLITE_ALTER_TABLE:   // the database's name first, then the table's
        redefined_ = redefined_ || (first != nullptr && std::strcmp(first, "main") == 0);
        return true;
    default:
        return true;
    }
}

// A catalog's name settles the question without a query. Any other table is the system's only if
// the bookkeeping says so. A table without an entry there is not, since it falls to the DBA.
bool Database::owned_by_system(const std::string &name, bool &owned, ErrorElement &error)
{
    owned = is_catalog(name);
    if (owned)
        return true;
    const Restoring<bool> own(own_statements_, true);
    std::optional<std::string> owner;
    if (!own_statement(handle_, "SELECT owner FROM main.dbserver_owners WHERE name = ?1", {name}, error, &owner))
        return false;
    owned = owner == system_owner;
    return true;
}

// Picks the system's tables out of written_ and adds them to catalog_writes_, for
// catalog_writes_allowed to judge. Only databases of the product profile are checked. It adds
// without clearing, so a caller that wants a fresh answer empties the list first, as may_write
// does.
bool Database::find_catalog_writes(ErrorElement &error)
{
    if (!catalogs_ || catalogs_->profile != CatalogProfile::product)
        return true;
    for (const std::string &table : written_) {
        bool owned = false;
        if (!owned_by_system(table, owned, error))
            return false;
        if (owned)
            catalog_writes_.push_back(table);
    }
    return true;
}

// Names the first of the tables found when it refuses. It reads only what find_catalog_writes has
// left, so that must have run before.
bool Database::catalog_writes_allowed(ErrorElement &error) const
{
    if (catalog_writes_.empty() || association_.protect)
        return true;
    error = make_error(DBS_ERR_CATALOG_WRITE, "the catalog " + catalog_writes_.front() +
                                                  " is written only with the catalog-write privilege");
    return false;
}

// Asks the same question for a single table outside the authorizer's reports, by making it the
// only entry of written_. This replaces names gathered there before, so it must not come between a
// statement's reports and their check.
bool Database::may_write(const std::string &table, ErrorElement &error)
{
    if (!catalogs_started(error))
        return false;
    catalog_writes_.clear();
    written_.assign(1, lower(table));
    const bool found = find_catalog_writes(error);
    written_.clear();
    return found && catalog_writes_allowed(error);
}

// Brings the owners and synonyms in line with the schema after a definition has run. It compares
// the bookkeeping with sqlite_schema as it is now, so it must run after the definition. On false
// the caller has an error for a definition already made in the file.
bool Database::record_definitions(ErrorElement &error)
{
    if (!defines_objects())
        return true;
    const Restoring<bool> own(own_statements_, true);
    // A table renamed is seen only now: its new name must fit the catalog.
    static const std::string too_long = "SELECT name FROM main.sqlite_schema WHERE length(CAST(name AS BLOB)) > " +
                                        std::to_string(DBS_MAX_TABLE_NAME) +
                                        " AND type IN ('table', 'view', 'index')"
                                        " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    // The cast to BLOB in the query makes length() count bytes instead of characters.
    std::optional<std::string> long_name;
    if (!altered_.empty() && !own_statement(handle_, too_long.c_str(), {}, error, &long_name))
        return false;
    if (long_name) {
        error = make_error(DBS_ERR_SYNTAX, "the name " + *long_name + " is longer than " +
                                               std::to_string(DBS_MAX_TABLE_NAME) + " characters");
        return false;
    }
    // What is gone, also with its table, or under its old name, leaves the
    // bookkeeping, and the synonyms of a table gone go with it; an object
    // that was there already keeps its owner.
    if (redefined_ &&
        (!own_statement(handle_,
                        "DELETE FROM main.zrsynonyms WHERE EXISTS (SELECT 1 FROM main.dbserver_owners AS o "
                        "WHERE o.name = rtrim(zrsynonyms.table_name) AND o.owner = rtrim(zrsynonyms.table_owner) "
                        "COLLATE NOCASE AND o.name NOT IN (SELECT name FROM main.sqlite_schema))",
                        {}, error) ||
         !own_statement(handle_,
                        "DELETE FROM main.dbserver_owners WHERE name NOT IN (SELECT name FROM main.sqlite_schema)", {},
                        error)))
        return false;
    const std::string now = catalog_date_now();
    // The name is selected from the schema, so nothing is noted for an object that is not in the
    // file in the end. All objects of one statement get the same date.
    for (const std::string &name : created_)
        if (!own_statement(handle_,
                           "INSERT OR IGNORE INTO main.dbserver_owners (name, owner, created) "
                           "SELECT name, ?2, ?3 FROM main.sqlite_schema WHERE name = ?1",
                           {name, association_.user, now}, error))
            return false;
    return true;
}

}  // namespace dbserver
