// The catalogs a front-end tool reads when it opens its session, as a
// database file keeps them: the two profiles of capability rows, the stored
// catalogs and the server's own bookkeeping tables made with the file (the
// profile, the DBA, each table's owner), the facts of a database and of an
// association that the computed catalogs show, and the names a client may
// not define or reach.
#ifndef DBSERVER_CATALOGS_H
#define DBSERVER_CATALOGS_H

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authorizer.h"
#include "codec.h"

struct sqlite3;

namespace dbserver {

// Which server the capability catalog describes: the product's own, or an
// older common-SQL gateway.
enum class CatalogProfile { product, gateway };

// "product" or "gateway"; false for any other text.
bool read_catalog_profile(std::string_view text, CatalogProfile &profile);
std::string_view catalog_profile_name(CatalogProfile profile);

// The owner of the catalogs.
inline constexpr std::string_view system_owner = "$tamris";

// What a database was made with, from its bookkeeping.
struct CatalogFacts {
    CatalogProfile profile = CatalogProfile::product;
    std::string dba;
    std::string created;   // catalog date text
};

// The association as the computed catalogs and dbmsinfo show it at each
// statement.
struct AssociationFacts {
    std::string user;
    bool autocommit = false;
    bool protect = false;   // session parameter 770 is 1: catalogs may be written
};

// Whether the table name (case-blind) is a catalog, owned by "$tamris".
bool is_catalog(std::string_view name);
// Whether the computed catalog `name` (case-blind) is one the session
// keeps: zrdbconstants, zrtables, zrcolumns, zrphysical_tables, attribute
// or zralt_columns.
bool is_computed_catalog(std::string_view name);
// Whether two names are the same but for the case of their letters.
bool same_name(std::string_view a, std::string_view b);
// Whether the name (case-blind) begins "dbserver_", the server's own prefix.
bool is_server_name(std::string_view name);

// Now as catalog date text, "2026_01_05 14:05:09 GMT".
std::string catalog_date_now();

// Whether the name may be a DBA's: 1 to DBS_MAX_USER_NAME characters, none
// of them white space or a control character.
bool valid_user_name(std::string_view name);

// Runs a statement of the server's own on the connection with its texts
// bound in order, to its first row or its end: the first row's first
// column into `first` when asked for (none without a row or for a NULL).
// False with SQLite's error.
bool own_statement(sqlite3 *handle, const char *sql, std::initializer_list<std::string_view> texts,
                   ErrorElement &error, std::optional<std::string> *first = nullptr);
// The same, with every column of the first row into `row` (a NULL as an
// empty text; none without a row).
bool own_row(sqlite3 *handle, const char *sql, std::initializer_list<std::string_view> texts, ErrorElement &error,
             std::optional<std::vector<std::string>> &row);

// Makes the catalogs and the bookkeeping of a new database in the
// transaction the caller holds; false with the error.
bool make_catalogs(sqlite3 *handle, CatalogProfile profile, const std::string &dba, ErrorElement &error);

// The facts of the database: none for a database without bookkeeping (made
// by an older server); false with the reason when its bookkeeping cannot be
// read.
bool read_catalog_facts(sqlite3 *handle, std::optional<CatalogFacts> &facts, std::string &why);

// The declarations of the computed catalogs, zrdbconstants, zrtables and
// zrcolumns, as a table of SQLite declares their columns.
extern const char constants_declaration[];
extern const char tables_declaration[];
extern const char columns_declaration[];
// zrphysical_tables, the physical columns of zrtables, and attribute, every
// column of every table and view in zrtables: its number from 1, table,
// name, datatype (30 integers, 31 floats, 20 char, 37 varchar, the
// facility's id for the others), bytes and owner.
extern const char physical_tables_declaration[];
extern const char attribute_declaration[];
// zralt_columns, the alternate keys of each table: the table, its owner,
// the key's number from 1, and each of its columns with its place in the
// key from 1.
extern const char alternate_keys_declaration[];

// What zrcolumns shows of a column of a declared type: the name of its
// datatype as the datatype facility knows it ("integer" for integer1,
// "float" for float4 and real, else the type's own name), its
// length (a string's characters, a number's width in bytes, a decimal's
// precision, 0 for the types of one length) and a decimal's scale. An
// unknown or missing type gives an empty name and zeros.
struct ColumnFacts {
    std::string datatype;
    int64_t length = 0;
    int64_t scale = 0;
};
ColumnFacts column_facts(std::string_view declared);

// The statement whose rows are the tables, views and indexes of the
// database as zrtables shows them, in its column order: each object of the
// file with its owner and creation date from the bookkeeping (the DBA and
// the database's date when there are none), then the rows of
// dbserver_extra_tables; a last column is 1 for the objects of the file,
// whose catalogs get their owner and system use from the caller.
extern const char tables_rows_query[];

// A client's definition that the catalogs do not allow, by SQLite's
// authorizer action and its two texts: a catalog created, dropped or
// altered, or an object given a name of more than DBS_MAX_TABLE_NAME
// characters. False with the refusal.
bool definition_allowed(int action, const char *first, const char *second, Refusal &refusal);

}  // namespace dbserver

#endif
