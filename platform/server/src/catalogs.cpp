// The catalogs of a database file. The stored ones (zrdbcapabilities,
// zr_objects, the object system's (object_catalogs.h), the dictionary's
// zr_dict_modules and zr_client_dep_mod with the rows of this
// installation's tools, the catalogs of objects and applications, and
// zraccess and zrsynonyms, which only their writers fill: the server keeps
// no grants and makes no synonyms) are tables made with the file, with the
// value checks of any client table; the bookkeeping is three tables of the
// server's own:
// dbserver_database (one row: profile, DBA, creation date), dbserver_owners
// (the user that created each table, view or index, and when) and
// dbserver_extra_tables (further rows of zrtables, as tables of one name
// under several owners, which SQLite's single namespace cannot hold).
#include "catalogs.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <initializer_list>
#include <span>

#include "column_types.h"
#include "errors.h"
#include "object_catalogs.h"
#include "prepared.h"
#include "table_checks.h"

namespace dbserver {

namespace {

// Builds the catalogs of a new database file from the constant tables below and reads the
// bookkeeping row back when a file is opened again. make_catalogs() runs the definitions and first
// rows through own_statement(), and read_catalog_facts() later tells the profile, DBA and creation
// date from what it wrote. The name lists serve is_catalog() and definition_allowed(), which keep
// a client's definitions off the catalogs, while column_facts() turns a declared type into the
// name, length and scale a catalog shows.
constexpr std::string_view server_prefix = "dbserver_";

// The catalogs: the stored ones, the computed ones, and the tables of
// procedures and events that the server makes when first needed.
constexpr auto catalog_names = std::to_array<std::string_view>({
    "zrdbcapabilities", "zrdbconstants", "zrtables", "zrcolumns", "zr_objects", "zraccess", "zrsynonyms",
    "zr_dict_modules", "zr_client_dep_mod", "zr_longremarks", "zr_locks", "zr_encodings", "zr_kzpobjects",
    "zr_kzpdependencies", "zr_kzpclasses", "zr_framevars", "zr_menuargs", "zr_vqtables", "zr_vqtabcols",
    "zr_vqjoins", "zr_procedures", "zr_dbevents", "zr_forms", "zr_fields", "zr_trim", "zr_encoded_forms",
    "zr_joindefs", "zr_vzknames", "zr_reports", "zr_rcommands", "graphs", "gcommands", "zrphysical_tables",
    "attribute", "zralt_columns",
});

// Both members are views of literals, and the values are texts even where they look like numbers:
// "00605" keeps its leading zeros because cap_value is a char column.
struct Capability {
    std::string_view name;
    std::string_view value;
};

// The rows of each profile, in the order the catalog gives them.
constexpr auto product_capabilities = std::to_array<Capability>({
    {"tamris/sql_level", "00605"},
    {"common/sql_level", "00605"},
    {"standard_catalog_level", "00605"},
    {"tamris/dral_level", "00000"},
    {"db_name_case", "lower"},
    {"db_delimited_case", "lower"},
    {"tamris", "y"},
    {"physical_source", "t"},
    {"unique_key_req", "n"},
    {"escape", "y"},
});

// A gateway database gets these three rows against ten for the product profile. A capability that
// is not listed has no row at all, and standard_catalog_level differs between the two, 00602 here
// and 00605 there.
constexpr auto gateway_capabilities = std::to_array<Capability>({
    {"common/sql_level", "00600"},
    {"standard_catalog_level", "00602"},
    {"db_name_case", "lower"},
});

struct ProfileName {
    CatalogProfile profile;
    std::string_view name;
};

// These texts are stored in the profile column of dbserver_database, so they are part of the file
// format. Changing one would make read_catalog_facts() refuse the databases that already hold the
// old text.
constexpr auto profile_names = std::to_array<ProfileName>({
    {CatalogProfile::product, "product"},
    {CatalogProfile::gateway, "gateway"},
});

// Shared by dbserver_extra_tables and the head of tables_declaration, so that both have the same
// eight columns in the same order. The two halves of tables_rows_query rely on that order too, so
// a column added here has to be added to both of them. The text ends without a comma; whoever
// appends columns brings one.
#define ZRTABLES_COLUMNS                                                                          \
    "table_name char(32) NOT NULL, table_owner char(32) NOT NULL, create_date char(25) NOT NULL, " \
    "alter_date char(25) NOT NULL, table_type char(8) NOT NULL, table_version char(8) NOT NULL, "  \
    "system_use char(1) NOT NULL, unique_rule char(1) NOT NULL"

// The tables made with a database, in order; the stored catalogs and the
// extra rows of zrtables get value checks.
struct MadeTable {
    const char *definition;
    const char *checked;   // the name whose checks go in, or null
};

// make_catalogs() walks this array from the top, making each table and adding its checks before it
// goes to the next. The name in `checked` must repeat the one in the definition, as nothing
// derives one from the other. Only dbserver_database and dbserver_owners go without checks.
constexpr auto made_tables = std::to_array<MadeTable>({
    {"CREATE TABLE zrdbcapabilities (cap_capability char(32) NOT NULL, cap_value char(32) NOT NULL)",
     "zrdbcapabilities"},
    {"CREATE TABLE zr_objects (object_id integer NOT NULL, object_class integer NOT NULL, "
     "object_name char(32) NOT NULL, object_owner char(32) NOT NULL, object_env integer NOT NULL, "
     "is_current integer NOT NULL, short_remark char(60) NOT NULL, object_language integer NOT NULL, "
     "create_date char(25) NOT NULL, alter_date char(25) NOT NULL, alter_count integer NOT NULL, "
     "last_altered_by char(32) NOT NULL, PRIMARY KEY (object_id))",
     "zr_objects"},
    {"CREATE TABLE zraccess (table_name char(32) NOT NULL, table_owner char(32) NOT NULL, "
     "table_type char(8) NOT NULL, system_use char(1) NOT NULL, permit_user char(32) NOT NULL)",
     "zraccess"},
    {"CREATE TABLE zrsynonyms (synonym_name char(32) NOT NULL, synonym_owner char(32) NOT NULL, "
     "table_name char(32) NOT NULL, table_owner char(32) NOT NULL)",
     "zrsynonyms"},
    // The dictionary: the modules installed and the modules each client
    // needs.
    {"CREATE TABLE zr_dict_modules (module_name char(32) NOT NULL, module_version integer NOT NULL)",
     "zr_dict_modules"},
    {"CREATE TABLE zr_client_dep_mod (client_name char(32) NOT NULL, client_version integer NOT NULL, "
     "module_name char(32) NOT NULL, module_version integer NOT NULL)",
     "zr_client_dep_mod"},
    // The catalogs of objects, of applications and of their generated
    // frames, which the tools fill.
    {"CREATE TABLE zr_longremarks (object_id integer NOT NULL, remark_sequence integer NOT NULL, "
     "long_remark varchar(600) NOT NULL, remark_language integer NOT NULL)",
     "zr_longremarks"},
    {"CREATE TABLE zr_locks (session_id integer NOT NULL, object_id integer NOT NULL)", "zr_locks"},
    {"CREATE TABLE zr_encodings (encode_sequence smallint NOT NULL, encode_estring varchar(1990) NOT NULL, "
     "encode_object integer NOT NULL, object_id integer NOT NULL)",
     "zr_encodings"},
    {"CREATE TABLE zr_kzpobjects (kzp_source char(180) NOT NULL, kzp_symbol char(32) NOT NULL, "
     "retadf_type integer NOT NULL, rettype char(32) NOT NULL, retlength integer NOT NULL, "
     "retscale integer NOT NULL, kzp_version integer NOT NULL, kzp_arg1 char(48) NOT NULL, "
     "kzp_arg2 char(48) NOT NULL, kzp_arg3 char(48) NOT NULL, kzp_arg4 char(48) NOT NULL, "
     "kzp_arg5 char(48) NOT NULL, kzp_arg6 char(48) NOT NULL, kzp_flags integer, applid integer NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_kzpobjects"},
    {"CREATE TABLE zr_kzpdependencies (kzpdef_name char(32) NOT NULL, kzpdef_owner char(32) NOT NULL, "
     "object_class integer NOT NULL, kzpdef_deptype integer NOT NULL, kzp_linkname char(32), "
     "kzp_deporder integer, object_id integer NOT NULL, kzpdef_applid integer)",
     "zr_kzpdependencies"},
    {"CREATE TABLE zr_kzpclasses (appl_id integer NOT NULL, class_id integer NOT NULL, catt_id integer NOT NULL, "
     "class_order smallint NOT NULL, adf_type integer NOT NULL, type_name char(32) NOT NULL, "
     "adf_length integer NOT NULL, adf_scale integer NOT NULL)",
     "zr_kzpclasses"},
    {"CREATE TABLE zr_framevars (fr_seq smallint NOT NULL, var_field char(32) NOT NULL, "
     "var_column char(32) NOT NULL, var_datatype char(105) NOT NULL, var_comment char(60) NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_framevars"},
    {"CREATE TABLE zr_menuargs (mu_text char(32) NOT NULL, mu_field char(32) NOT NULL, "
     "mu_column char(32) NOT NULL, mu_expr char(240) NOT NULL, mu_seq smallint NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_menuargs"},
    {"CREATE TABLE zr_vqtables (vq_seq smallint NOT NULL, vq_mode smallint NOT NULL, tab_name char(32) NOT NULL, "
     "tab_owner char(32) NOT NULL, tab_section smallint NOT NULL, tab_usage smallint NOT NULL, "
     "tab_flags integer NOT NULL, object_id integer NOT NULL)",
     "zr_vqtables"},
    {"CREATE TABLE zr_vqtabcols (vq_seq smallint NOT NULL, tvq_seq smallint NOT NULL, col_name char(32) NOT NULL, "
     "ref_name char(32) NOT NULL, adf_type smallint NOT NULL, adf_length integer NOT NULL, "
     "adf_scale integer NOT NULL, col_flags integer NOT NULL, col_sortorder smallint NOT NULL, "
     "col_info char(240) NOT NULL, object_id integer NOT NULL)",
     "zr_vqtabcols"},
    {"CREATE TABLE zr_vqjoins (vq_seq smallint NOT NULL, join_type smallint NOT NULL, join_tab1 smallint NOT NULL, "
     "join_tab2 smallint NOT NULL, join_col1 smallint NOT NULL, join_col2 smallint NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_vqjoins"},
    // The catalogs of forms, join definitions, query-by-forms names,
    // reports and the graphs of the graph-by-forms tool.
    {"CREATE TABLE zr_forms (frmaxcol integer NOT NULL, frmaxlin integer NOT NULL, frposx integer NOT NULL, "
     "frposy integer NOT NULL, frfldno integer NOT NULL, frnsno integer NOT NULL, frtrimno integer NOT NULL, "
     "frversion integer NOT NULL, frscrtype integer NOT NULL, frscrmaxx integer NOT NULL, "
     "frscrmaxy integer NOT NULL, frscrdpix integer NOT NULL, frscrdpiy integer NOT NULL, "
     "frflags integer NOT NULL, fr2flags integer NOT NULL, frtotflds integer NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_forms"},
    {"CREATE TABLE zr_fields (flseq integer NOT NULL, fldname char(32) NOT NULL, fldatatype integer NOT NULL, "
     "fllength integer NOT NULL, flprec integer NOT NULL, flwidth integer NOT NULL, flmaxlin integer NOT NULL, "
     "flmaxcol integer NOT NULL, flposy integer NOT NULL, flposx integer NOT NULL, "
     "fldatawidth integer NOT NULL, fldatalin integer NOT NULL, fldatacol integer NOT NULL, "
     "fltitle char(50) NOT NULL, fltitcol integer NOT NULL, fltitlin integer NOT NULL, "
     "flintrp integer NOT NULL, fldflags integer NOT NULL, fld2flags integer NOT NULL, "
     "fldfont integer NOT NULL, fldptsz integer NOT NULL, fldefault char(50) NOT NULL, "
     "flformat char(50) NOT NULL, flvalmsg char(100) NOT NULL, flvalchk char(255) NOT NULL, "
     "fltype integer NOT NULL, flsubseq integer NOT NULL, object_id integer NOT NULL)",
     "zr_fields"},
    {"CREATE TABLE zr_trim (trim_col integer NOT NULL, trim_lin integer NOT NULL, trim_trim char(150) NOT NULL, "
     "trim_flags integer NOT NULL, trim2_flags integer NOT NULL, trim_font integer NOT NULL, "
     "trim_ptsz integer NOT NULL, object_id integer NOT NULL)",
     "zr_trim"},
    {"CREATE TABLE zr_encoded_forms (object_id integer NOT NULL, cfseq integer NOT NULL, "
     "cfdatsize integer NOT NULL, cftotdat integer NOT NULL, cfdata byte varying(1960) NOT NULL)",
     "zr_encoded_forms"},
    {"CREATE TABLE zr_joindefs (qtype integer NOT NULL, qinfo1 char(32) NOT NULL, qinfo2 char(32) NOT NULL, "
     "qinfo3 char(32) NOT NULL, qinfo4 char(32) NOT NULL, object_id integer NOT NULL)",
     "zr_joindefs"},
    {"CREATE TABLE zr_vzknames (relname char(32) NOT NULL, frname char(32) NOT NULL, vzktype integer NOT NULL, "
     "object_id integer NOT NULL)",
     "zr_vzknames"},
    {"CREATE TABLE zr_reports (reptype char(1) NOT NULL, repacount integer NOT NULL, repscount integer NOT NULL, "
     "repqcount integer NOT NULL, repbcount integer NOT NULL, object_id integer NOT NULL)",
     "zr_reports"},
    {"CREATE TABLE zr_rcommands (rcotype char(2) NOT NULL, rcosequence integer NOT NULL, "
     "rcosection char(12) NOT NULL, rcoattid char(32) NOT NULL, rcocommand char(12) NOT NULL, "
     "rcotext char(100) NOT NULL, object_id integer NOT NULL)",
     "zr_rcommands"},
    {"CREATE TABLE graphs (graphid char(32) NOT NULL, gowner char(32) NOT NULL, gdate integer NOT NULL, "
     "gtupcnt integer NOT NULL, gvalcnt integer NOT NULL, gseries integer NOT NULL, gserlen integer NOT NULL, "
     "glabels integer NOT NULL, glbllen integer NOT NULL, xtype integer NOT NULL, ytype integer NOT NULL, "
     "ztype integer NOT NULL)",
     "graphs"},
    {"CREATE TABLE gcommands (graphid char(32) NOT NULL, gowner char(32) NOT NULL, gseqno integer NOT NULL, "
     "gcontinue integer NOT NULL, gmodule char(12) NOT NULL, gcommand char(12) NOT NULL, gint integer NOT NULL, "
     "gflt float NOT NULL, gstr char(255) NOT NULL)",
     "gcommands"},
    {"CREATE TABLE dbserver_database (profile TEXT NOT NULL, dba TEXT NOT NULL, created TEXT NOT NULL)",
     nullptr},
    {"CREATE TABLE dbserver_owners (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, owner TEXT NOT NULL, "
     "created TEXT NOT NULL, expire_date INTEGER NOT NULL DEFAULT 0)",
     nullptr},
    {"CREATE TABLE dbserver_extra_tables (" ZRTABLES_COLUMNS ")", "dbserver_extra_tables"},
});

// The dictionary this installation's tools need: its module CORE 1, and
// the tools' client TAMRIS 2, which needs it.
constexpr auto dictionary_rows = std::to_array<const char *>({
    "INSERT INTO zr_dict_modules (module_name, module_version) VALUES ('CORE', 1)",
    "INSERT INTO zr_client_dep_mod (client_name, client_version, module_name, module_version) "
    "VALUES ('TAMRIS', 2, 'CORE', 1)",
});

// The computed catalogs, which the session keeps as tables of its temp schema.
constexpr auto computed_catalog_names = std::to_array<std::string_view>(
    {"zrdbconstants", "zrtables", "zrcolumns", "zrphysical_tables", "attribute", "zralt_columns"});

// Declared type names that zrcolumns gives under the name the datatype
// facility knows them by; the length tells the width.
struct FacilityName {
    std::string_view declared;
    std::string_view shown;
};

// column_facts() compares these exactly, so `declared` has to be spelled as read_declared_type()
// writes the type's text. Its loop goes on after a match, which does no harm while no shown name
// is also a declared one; an entry that broke this could be translated twice.
constexpr auto facility_names = std::to_array<FacilityName>({
    {"integer1", "integer"},
    {"float4", "float"},
    {"real", "float"},
});

}  // namespace

// Letter case is ignored because SQLite ignores it in names too: ZRTABLES and zrtables reach the
// same table. The sizes are compared first since std::equal walks the length of `a` and would read
// past the end of a shorter `b`.
bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const char constants_declaration[] =
    "CREATE TABLE x (user_name char(32) NOT NULL, dba_name char(32) NOT NULL, system_owner char(32) NOT NULL)";
// The first eight columns are the ones tables_rows_query delivers in the same order. Its ninth
// value is a 1 or 0 that marks where the row came from, not the table_subtype that stands ninth
// here, so a row cannot be passed through by position beyond the eighth.
const char tables_declaration[] =
    "CREATE TABLE x (" ZRTABLES_COLUMNS ", table_subtype char(1) NOT NULL, table_stats char(1) NOT NULL, "
    "table_indexes char(1) NOT NULL, is_readonly char(1) NOT NULL, num_rows integer NOT NULL, "
    "storage_structure char(16) NOT NULL, is_compressed char(1) NOT NULL, duplicate_rows char(1) NOT NULL, "
    "number_pages integer NOT NULL, overflow_pages integer NOT NULL, table_integrities char(1) NOT NULL, "
    "table_permits char(1) NOT NULL, all_to_all char(1) NOT NULL, ret_to_all char(1) NOT NULL, "
    "row_width integer NOT NULL, is_journalled char(1) NOT NULL, multi_locations char(1) NOT NULL, "
    "view_base char(1) NOT NULL, location_name char(32) NOT NULL, expire_date integer NOT NULL, "
    "key_is_compressed char(1) NOT NULL, table_pagesize integer NOT NULL, table_relversion integer NOT NULL, "
    "table_reltotwid integer NOT NULL, table_reltcpri integer NOT NULL)";
// Each of these columns also stands in tables_declaration with the same type, though in a
// different order. A type changed in one place needs the same change in the other for the two to
// stay alike.
const char physical_tables_declaration[] =
    "CREATE TABLE x (table_name char(32) NOT NULL, table_owner char(32) NOT NULL, table_stats char(1) NOT NULL, "
    "table_indexes char(1) NOT NULL, is_readonly char(1) NOT NULL, num_rows integer NOT NULL, "
    "storage_structure char(16) NOT NULL, is_compressed char(1) NOT NULL, duplicate_rows char(1) NOT NULL, "
    "unique_rule char(1) NOT NULL, number_pages integer NOT NULL, overflow_pages integer NOT NULL, "
    "row_width integer NOT NULL, key_is_compressed char(1) NOT NULL)";
const char attribute_declaration[] =
    "CREATE TABLE x (attid integer NOT NULL, attrelid char(32) NOT NULL, attname char(32) NOT NULL, "
    "attfrmt integer NOT NULL, attfrml integer NOT NULL, attowner char(32) NOT NULL)";
const char alternate_keys_declaration[] =
    "CREATE TABLE x (table_name char(32) NOT NULL, table_owner char(32) NOT NULL, key_id integer NOT NULL, "
    "column_name char(32) NOT NULL, key_sequence smallint NOT NULL)";
// Three columns may be null: column_tmzdatatype, column_internal_tmztype and column_default_val.
// Each of the others is declared NOT NULL, so a row has to bring a value for it.
const char columns_declaration[] =
    "CREATE TABLE x (table_name char(32) NOT NULL, table_owner char(32) NOT NULL, column_name char(32) NOT NULL, "
    "column_datatype char(32) NOT NULL, column_length integer NOT NULL, column_scale integer NOT NULL, "
    "column_nulls char(1) NOT NULL, column_defaults char(1) NOT NULL, column_has_default char(1) NOT NULL, "
    "column_sequence integer NOT NULL, key_sequence integer NOT NULL, sort_direction char(1) NOT NULL, "
    "column_tmzdatatype smallint, column_internal_datatype char(32) NOT NULL, "
    "column_internal_length integer NOT NULL, column_internal_tmztype smallint, "
    "column_system_maintained char(1) NOT NULL, column_default_val varchar(1500))";

// Objects without a row in dbserver_owners fall back to the DBA and the database's creation date;
// both dates are always the same value. The join with dbserver_database has no condition and
// relies on its single row: a second one would double each object. o.name stands on the left of
// the comparison so that its NOCASE collation applies. The underscores are escaped because a bare
// one in LIKE matches any character and would also hide a client's table such as "sqlitex1". The
// last value is 1 for objects in the schema and 0 for extra rows.
const char tables_rows_query[] =
    "SELECT s.name, coalesce(o.owner, d.dba), coalesce(o.created, d.created), coalesce(o.created, d.created), "
    "CASE s.type WHEN 'table' THEN 'T' WHEN 'view' THEN 'V' ELSE 'I' END, 'ZR6.0', 'U', 'D', 1 "
    "FROM main.sqlite_schema AS s JOIN main.dbserver_database AS d "
    "LEFT JOIN main.dbserver_owners AS o ON o.name = s.name "
    "WHERE s.type IN ('table', 'view', 'index') AND s.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
    "AND s.name NOT LIKE 'dbserver\\_%' ESCAPE '\\' "
    "UNION ALL SELECT table_name, table_owner, create_date, alter_date, table_type, table_version, "
    "system_use, unique_rule, 0 FROM main.dbserver_extra_tables";

namespace {

// Runs the statement to its first row or its end; `at_row` is called with
// the statement at its first row. False with SQLite's error.
template <class AtRow>
bool step_once(sqlite3 *handle, const char *sql, std::initializer_list<std::string_view> texts, ErrorElement &error,
               AtRow at_row)
{
    sqlite3_stmt *raw = nullptr;
    // Only the first statement in `sql` is compiled. The tail pointer is null, so text after it
    // would be dropped without an error, and each caller has to pass one statement at a time.
    if (sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite_error(handle);
        return false;
    }
    // Held from here on, so that the returns below need no finalize of their own.
    const Prepared statement(raw);
    // SQLite numbers parameters from 1, hence the increment before use: the first text goes to ?1.
    // The length is passed because a view need not end in a zero byte, and SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    int index = 0;
    for (const std::string_view text : texts)
        sqlite3_bind_text(raw, ++index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    // One step is enough to carry out a CREATE or an INSERT, which end with SQLITE_DONE. For a
    // query it gives the first row, and further rows are not read.
    const int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = sqlite_error(handle);
        return false;
    }
    // Called in both good cases, with null when the statement ended without a row, so that the
    // callback can clear its result. It is not called after an error, and the caller's result then
    // keeps its old value.
    at_row(rc == SQLITE_ROW ? raw : nullptr);
    return true;
}

// None stands for a null statement as well as for an SQL NULL. The text is copied because SQLite's
// pointer lasts only until the next step or the finalize, and the copy ends at the first zero
// byte.
std::optional<std::string> column_text(sqlite3_stmt *raw, int column)
{
    const unsigned char *chars = raw != nullptr ? sqlite3_column_text(raw, column) : nullptr;
    if (chars == nullptr)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(chars));
}

}  // namespace

// `first` may be null when only the effect matters. Otherwise it becomes none both when there is
// no row and when the first column is NULL; a caller that must tell these apart needs own_row().
bool own_statement(sqlite3 *handle, const char *sql, std::initializer_list<std::string_view> texts,
                   ErrorElement &error, std::optional<std::string> *first)
{
    return step_once(handle, sql, texts, error, [first](sqlite3_stmt *raw) {
        if (first != nullptr)
            *first = column_text(raw, 0);
    });
}

// No row leaves `row` as none, while a row gives a vector with one text per column. A NULL turns
// into an empty text here, so the positions always match the query's columns.
bool own_row(sqlite3 *handle, const char *sql, std::initializer_list<std::string_view> texts, ErrorElement &error,
             std::optional<std::vector<std::string>> &row)
{
    return step_once(handle, sql, texts, error, [&row](sqlite3_stmt *raw) {
        row.reset();
        if (raw == nullptr)
            return;
        row.emplace();
        for (int i = 0; i < sqlite3_column_count(raw); ++i)
            row->push_back(column_text(raw, i).value_or(""));
    });
}

// The match is exact, letter case included, and `profile` is left as it was when the text is
// unknown.
bool read_catalog_profile(std::string_view text, CatalogProfile &profile)
{
    for (const ProfileName &entry : profile_names)
        if (entry.name == text) {
            profile = entry.profile;
            return true;
        }
    return false;
}

// A value missing from profile_names gives an empty text, which read_catalog_profile() would not
// accept when reading it back. A new profile therefore needs its entry there before a database is
// made with it.
std::string_view catalog_profile_name(CatalogProfile profile)
{
    for (const ProfileName &entry : profile_names)
        if (entry.profile == profile)
            return entry.name;
    return "";
}

// Covers stored and computed catalogs alike, but not the server's bookkeeping tables, which
// is_server_name() answers for. The object catalogs are held in a local so that begin and end come
// from the same range.
bool is_catalog(std::string_view name)
{
    const auto objects = object_catalogs();
    return std::any_of(catalog_names.begin(), catalog_names.end(),
                       [name](std::string_view catalog) { return same_name(name, catalog); }) ||
           std::any_of(objects.begin(), objects.end(),
                       [name](const ObjectCatalog &catalog) { return same_name(name, catalog.name); });
}

// Each computed name also has to stand in catalog_names. If one were only here,
// definition_allowed() would not know it as a catalog and would let a client create a table of
// that name.
bool is_computed_catalog(std::string_view name)
{
    return std::any_of(computed_catalog_names.begin(), computed_catalog_names.end(),
                       [name](std::string_view catalog) { return same_name(name, catalog); });
}

ColumnFacts column_facts(std::string_view declared)
{
    ColumnType type;
    // Anything that does not read as a plain type gives facts with their initial values, so the
    // caller gets no error to handle.
    if (read_declared_type(declared, type) != Declared::type)
        return {};
    ColumnFacts facts;
    // Cuts the length off the name: a text of "char(32)" gives "char". Without a parenthesis
    // find() returns npos and substr() takes the whole text.
    facts.datatype = type.text.substr(0, type.text.find('('));
    for (const FacilityName &name : facility_names)
        if (facts.datatype == name.declared)
            facts.datatype = name.shown;
    switch (type.datatype) {
    case DT_INTEGER:
    case DT_FLOAT:
        facts.length = type.length;
        break;
    // Precision and scale are packed into one number, precision times 256 plus scale. For
    // decimal(10,2) that is 10 * 256 + 2 = 2562, and 2562 / 256 gives the length 10, 2562 % 256
    // the scale 2.
    case DT_DECIMAL:
        facts.length = type.precision / 256;
        facts.scale = type.precision % 256;
        break;
    case DT_CHAR:
    case DT_VARCHAR:
    case DT_BYTE:
    case DT_VARBYTE:
    case DT_C:
    case DT_TEXT:
        facts.length = type.capacity();
        break;
    default:
        break;   // one length: date, money, the long types
    }
    return facts;
}

bool is_server_name(std::string_view name)
{
    // The size test keeps a name shorter than the nine characters of the prefix from being
    // compared. The prefix alone counts as a server name, and so does "DBSERVER_x", as case is
    // ignored. client_may() hides tables by this answer, so a new bookkeeping table has to begin
    // with the prefix.
    return name.size() >= server_prefix.size() && same_name(name.substr(0, server_prefix.size()), server_prefix);
}

std::string catalog_date_now()
{
    // The time is UTC, to agree with the "GMT" in the text. A four-digit year gives 23 characters,
    // which fit both the buffer and the char(25) date columns, and with the largest unit first
    // such dates sort as texts in order of time. The fallback has the same form.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32];
    if (::gmtime_r(&now, &parts) == nullptr || std::strftime(text, sizeof text, "%Y_%m_%d %H:%M:%S GMT", &parts) == 0)
        return "1970_01_01 00:00:00 GMT";
    return text;
}

// The limit counts bytes, not characters. Blanks and control characters are refused anywhere in
// the name, while other bytes, punctuation included, are let through.
bool valid_user_name(std::string_view name)
{
    return !name.empty() && name.size() <= DBS_MAX_USER_NAME &&
           std::none_of(name.begin(), name.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return std::isspace(byte) != 0 || std::iscntrl(byte) != 0;
           });
}

// Tables come first, then the rows that go into them, and the dbserver_database row last. The
// first failure returns at once with its error, and no transaction is opened here, so a caller
// that wants all or nothing has to hold one around the call.
bool make_catalogs(sqlite3 *handle, CatalogProfile profile, const std::string &dba, ErrorElement &error)
{
    for (const MadeTable &table : made_tables) {
        if (!own_statement(handle, table.definition, {}, error))
            return false;
        if (table.checked != nullptr && !check_table(handle, {"main", table.checked, 0}, error))
            return false;
    }
    // The order inside the condition matters: the definition, then the checks, then the first
    // rows, each run only if the one before succeeded. A null first_rows means the catalog starts
    // empty; otherwise it must be a single statement, because own_statement() runs no more than
    // one.
    for (const ObjectCatalog &catalog : object_catalogs())
        if (!own_statement(handle, catalog.definition, {}, error) ||
            !check_table(handle, {"main", std::string(catalog.name), 0}, error) ||
            (catalog.first_rows != nullptr && !own_statement(handle, catalog.first_rows, {}, error)))
            return false;
    // The two arrays have different sizes and so different types. Turning both into spans gives
    // the conditional one type to return.
    const auto rows = profile == CatalogProfile::product ? std::span<const Capability>(product_capabilities)
                                                         : std::span<const Capability>(gateway_capabilities);
    for (const Capability &row : rows)
        if (!own_statement(handle, "INSERT INTO zrdbcapabilities (cap_capability, cap_value) VALUES (?1, ?2)",
                           {row.name, row.value}, error))
            return false;
    for (const char *dictionary : dictionary_rows)
        if (!own_statement(handle, dictionary, {}, error))
            return false;
    // The date is a temporary string passed as a view. It lives until the whole call has returned,
    // by which time the text has been bound and the row inserted.
    return own_statement(handle, "INSERT INTO dbserver_database (profile, dba, created) VALUES (?1, ?2, ?3)",
                         {catalog_profile_name(profile), dba, catalog_date_now()}, error);
}

// There are three outcomes: true with facts, true without them for a file that has no catalogs,
// and false with the reason. A caller has to test `facts` even after true.
bool read_catalog_facts(sqlite3 *handle, std::optional<CatalogFacts> &facts, std::string &why)
{
    facts.reset();
    sqlite3_stmt *raw = nullptr;
    // The schema is asked first because preparing a SELECT on a missing table is itself an error,
    // which would look the same as a damaged file. count(*) gives a row even when nothing matches,
    // so a step without a row means a real failure.
    if (sqlite3_prepare_v2(handle,
                           "SELECT count(*) FROM main.sqlite_schema WHERE type = 'table' AND name = 'dbserver_database'",
                           -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    Prepared statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    if (sqlite3_column_int(raw, 0) == 0)
        return true;   // made by an older server: no catalogs
    if (sqlite3_prepare_v2(handle, "SELECT profile, dba, created FROM main.dbserver_database", -1, &raw, nullptr) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(handle);
        return false;
    }
    // Until this line `statement` still holds the first query although `raw` already points to the
    // second; the reset releases the one and takes over the other. The lambda below copies `raw`,
    // so it has to come after the second prepare.
    statement.reset(raw);
    const auto text = [raw](int column) {
        const unsigned char *chars = sqlite3_column_text(raw, column);
        return std::string(chars != nullptr ? reinterpret_cast<const char *>(chars) : "");
    };
    CatalogFacts read;
    // The step is tested first, so no column is read when the table is empty. An empty table and
    // an unknown profile text end in the same reason.
    if (sqlite3_step(raw) != SQLITE_ROW || !read_catalog_profile(text(0), read.profile)) {
        why = "its catalog profile cannot be read";
        return false;
    }
    read.dba = text(1);
    read.created = text(2);
    // The DBA and the date are copied out before this step, since stepping again ends the life of
    // the column texts. Only the end of the query is accepted here, which holds the table to one
    // row.
    if (sqlite3_step(raw) != SQLITE_DONE) {
        why = "its catalog profile is given more than once";
        return false;
    }
    // Set only after each test has passed, so a false return leaves `facts` as none.
    facts = std::move(read);
    return true;
}

// Works out from the action code which of SQLite's two texts is the object's name and whether it
// is being made, then applies the rules once below the switch. Actions not listed are allowed
// here; client_may() judges others by its own rules.
bool definition_allowed(int action, const char *first, const char *second, Refusal &refusal)
{
    const char *name = nullptr;
    bool creates = false;
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
        name = first;
        creates = true;
        break;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    // SQLite reports the drop of a virtual table under this code instead of SQLITE_DROP_TABLE.
    // Without the case, dropping a catalog served by a virtual table would reach the default and
    // be allowed.
    case SQLITE_DROP_VTABLE:
        name = first;
        break;
    // For ALTER TABLE the first text is the schema and the second the table, unlike the actions
    // above.
    case SQLITE_ALTER_TABLE:
        name = second;
        break;
    default:
        return true;
    }
    if (name == nullptr)
        return true;
    if (is_catalog(name)) {
        refusal = {DBS_ERR_NOT_ALLOWED, std::string("the catalog ") + name + " cannot be created, dropped or altered"};
        return false;
    }
    // Only new names are measured, so an object that already has a longer name can still be
    // dropped or altered. The length is in bytes, and a name of exactly DBS_MAX_TABLE_NAME passes.
    if (creates && std::string_view(name).size() > DBS_MAX_TABLE_NAME) {
        refusal = {DBS_ERR_SYNTAX, std::string("the name ") + name + " is longer than " +
                                       std::to_string(DBS_MAX_TABLE_NAME) + " characters"};
        return false;
    }
    return true;
}

}  // namespace dbserver
