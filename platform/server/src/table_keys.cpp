// A table's storage and alternate keys read from SQLite's index lists, and
// the statements MODIFY and DROP SYNONYM read token by token.
#include "table_keys.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <cctype>

#include "errors.h"
#include "prepared.h"
#include "sql_tokens.h"

namespace dbserver {

namespace {

// The text is copied because SQLite's pointer holds only until the next step or conversion; NULL
// becomes an empty string.
std::string column_string(sqlite3_stmt *raw, int column)
{
    const unsigned char *chars = sqlite3_column_text(raw, column);
    return chars != nullptr ? reinterpret_cast<const char *>(chars) : "";
}

// The SQL must have the parameters ?1 and ?2, for `first` and `schema`. SQLITE_TRANSIENT makes
// SQLite copy both texts, so a caller may pass temporaries that are gone before the first step.
bool prepare(sqlite3 *handle, const char *sql, const std::string &first, const std::string &schema,
             Prepared &prepared, std::string &why)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    prepared.reset(raw);
    sqlite3_bind_text(raw, 1, first.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    return true;
}

// The key columns of an index, in key order.
bool index_columns(sqlite3 *handle, const std::string &schema, TableKey &key, std::string &why)
{
    Prepared statement;
    if (!prepare(handle, "SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE \"key\" = 1 ORDER BY seqno",
                 key.index, schema, statement, why))
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        key.columns.push_back({column_string(statement.get(), 0), sqlite3_column_int(statement.get(), 1) != 0});
    // The loop ends on any result but a row, so only SQLITE_DONE tells a complete list from one
    // cut short by an error.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    return true;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 may be as plain char.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A name shorter than the prefix is simply compared whole and does not match.
bool storage_index(std::string_view name)
{
    return name.substr(0, storage_key_prefix.size()) == storage_key_prefix;
}

// The table's indexes that the filter takes, oldest first, with their
// columns.
template <class Takes>
bool read_keys(sqlite3 *handle, const std::string &schema, const std::string &table, std::vector<TableKey> &keys,
               std::string &why, Takes takes)
{
    Prepared statement;
    // SQLite numbers a table's indexes from the newest, starting at 0, so descending seq gives the
    // order in which they were made.
    if (!prepare(handle, "SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2) ORDER BY seq DESC", table,
                 schema, statement, why))
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        TableKey key{column_string(statement.get(), 0), sqlite3_column_int(statement.get(), 1) != 0, {}};
        if (takes(key, column_string(statement.get(), 2)))
            keys.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    // This pass appends columns to every key in `keys`, not just the new ones, so the caller must
    // hand in an empty vector, as read_alternate_keys does by clearing it.
    for (TableKey &key : keys)
        if (!index_columns(handle, schema, key, why))
            return false;
    return true;
}

}  // namespace

// One query finds the storage indexes of all tables in main, and a second pass reads their
// columns. After false the map may hold some keys, or keys without their columns, and must not be
// used.
bool read_storage_keys(sqlite3 *handle, StorageKeys &keys, std::string &why)
{
    keys.clear();
    Prepared statement;
    if (!prepare(handle,
                 "SELECT s.tbl_name, s.name, i.\"unique\" FROM main.sqlite_schema AS s, "
                 "pragma_index_list(s.tbl_name, ?2) AS i WHERE s.type = 'index' AND i.name = s.name "
                 "AND substr(s.name, 1, length(?1)) = ?1",
                 std::string(storage_key_prefix), "main", statement, why))
        return false;
    int rc = SQLITE_ROW;
    // Lower-case table names are what storage_key_of looks up. Were a table to have two such
    // indexes, the one read later would replace the other.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        keys[lower(column_string(statement.get(), 0))] =
            TableKey{column_string(statement.get(), 1), sqlite3_column_int(statement.get(), 2) != 0, {}};
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    for (auto &[table, key] : keys)
        if (!index_columns(handle, "main", key, why))
            return false;
    return true;
}

// The pointer leads into the map, so it lasts only while the entry does; another read_storage_keys
// on the same map ends it.
const TableKey *storage_key_of(const StorageKeys &keys, std::string_view table)
{
    const auto found = keys.find(lower(table));
    return found != keys.end() ? &found->second : nullptr;
}

bool read_alternate_keys(sqlite3 *handle, const std::string &schema, const std::string &table,
                         std::vector<TableKey> &keys, std::string &why)
{
    keys.clear();
    // UNIQUE constraints and unique indexes made by CREATE INDEX both pass; the index behind a
    // primary key has origin "pk" and is left out.
    return read_keys(handle, schema, table, keys, why, [](const TableKey &index, const std::string &origin) {
        return index.unique && origin != "pk" && !storage_index(index.index);
    });
}

namespace {

// Whether the text's first word is `word`: only such a text is read whole.
bool begins_with(std::string_view text, std::string_view word)
{
    size_t at = 0;
    Token first;
    return next_token(text, at, first) && is_word(first, word);
}

}  // namespace

// True has two meanings: with is_modify false the text is some other statement, and `modify` and
// `error` are untouched; with is_modify true it was read to its end. After false, `modify` may be
// half filled.
bool read_modify(std::string_view text, bool &is_modify, ModifyStatement &modify, ErrorElement &error)
{
    is_modify = begins_with(text, "modify");
    if (!is_modify)
        return true;
    bool closed = true;
    const std::vector<Token> tokens = all_tokens(text, closed);
    modify = ModifyStatement{};
    const auto refuse = [&error](std::string why) {
        error = make_error(DBS_ERR_SYNTAX, "MODIFY: " + why);
        return false;
    };
    size_t at = 1;
    // The position moves on only when the word matches, so an optional word can be tried and its
    // result dropped, as is done with TABLE and ASC.
    const auto word = [&](std::string_view expected) {
        if (at < tokens.size() && is_word(tokens[at], expected)) {
            ++at;
            return true;
        }
        return false;
    };
    const auto name = [&](std::string &into) {
        if (at >= tokens.size() || !tokens[at].name)
            return false;
        into = tokens[at++].value;
        return true;
    };
    if (!closed)
        return refuse("the text has an unclosed quote");
    word("table");
    if (!name(modify.table))
        return refuse("a table name must follow");
    if (!word("to"))
        return refuse("TO and a storage structure must follow the table name");
    // This keeps a missing structure, a syntax error, apart from an unsupported one, and ensures
    // that tokens[at] exists for the message below: "MODIFY t TO" is refused here, "MODIFY t TO
    // hash" in the next step.
    if (at >= tokens.size() || !tokens[at].name || tokens[at].quoted)
        return refuse("a storage structure must follow TO");
    if (!word("btree")) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "MODIFY: the storage structure " + tokens[at].value +
                                                      " is not supported; btree is");
        return false;
    }
    modify.unique = word("unique");
    if (!word("on"))
        return refuse("ON and the key columns must follow the structure");
    // Each round takes one column and must then meet the end or a comma. In "MODIFY t TO btree ON
    // a DESC, b" the nine tokens put a at 5, DESC at 6, the comma at 7 and b at 8; after b the
    // position is 9, the token count, and the statement is complete. A comma at the end is
    // refused, since a name must follow it.
    for (;;) {
        KeyColumn column;
        if (!name(column.name))
            return refuse("a key column name must follow ON or a comma");
        if (word("desc"))
            column.descending = true;
        else
            word("asc");
        modify.columns.push_back(std::move(column));
        if (at == tokens.size())
            return true;
        if (!is_mark(tokens[at], ','))
            return refuse("a comma or the end must follow a key column");
        ++at;
    }
}

bool read_drop_synonym(std::string_view text, bool &is_drop, std::string &name, ErrorElement &error)
{
    is_drop = false;
    if (!begins_with(text, "drop"))
        return true;
    bool closed = true;
    const std::vector<Token> tokens = all_tokens(text, closed);
    // Other DROP statements leave with true and is_drop false, even with an unclosed quote, which
    // is judged only once SYNONYM is seen.
    is_drop = tokens.size() >= 2 && is_word(tokens[1], "synonym");
    if (!is_drop)
        return true;
    // Exactly three tokens are allowed, so a name with a schema, such as a.b, is refused.
    if (!closed || tokens.size() != 3 || !tokens[2].name) {
        error = make_error(DBS_ERR_SYNTAX, "DROP SYNONYM takes one synonym name");
        return false;
    }
    name = tokens[2].value;
    return true;
}

}  // namespace dbserver
