// The catalogs of a tool session as a raw client reads them: the capability
// rows in their order, the constants of each association, the tables
// catalog with each object's owner and the catalogs of "$tamris", the
// dictionary and application catalogs made with every database, dbmsinfo,
// and the server's own tables, which no client statement reaches; the
// access and synonym catalogs, which their writers fill, the columns of
// every table, resolve_table, and owner-qualified table names in
// statements.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

using dbserver_testing::ServerTest;
using Rows = std::vector<std::vector<std::string>>;

// The type code that a description gives a fixed-length char column; the capability and constant
// columns below are expected with it and a length of 32.
constexpr int32_t char_type = 20;
// Sent as a message type of its own, so a create procedure statement goes through send() and
// read_answer() instead of query().
constexpr int32_t create_procedure = 36;   // GCA_CREPROC

// Each test starts with a database "db" whose DBA is boss and an open association for fred, who is
// not the DBA. Keeping the two names apart lets a test tell whether an owner came from the
// creator, from the DBA or from the system.
class CatalogsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The database has to exist before fred can open it. A fatal failure in SetUp keeps the
        // test body from running against a half-made fixture.
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "boss"));
        ASSERT_EQ(fred_.open(server().address(), "db", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // An answer that must carry no error.
    static const raw::Answer &ok(const raw::Answer &answer)
    {
        // The streamed text is evaluated just when the check fails, so errors[0] is read only if
        // there is an error. EXPECT is used because a gtest ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
        // This is the argument itself, often a temporary that dies at the end of the caller's full
        // expression. Callers therefore use the result within that expression or copy it into a
        // raw::Answer by value; binding it to a reference would leave that reference dangling.
        return answer;
    }
    // The zrtables row of `name` (its columns from table_owner on).
    std::vector<std::vector<std::string>> tables_row(const std::string &name)
    {
        // The tests index the result by position: 0 is the owner, 1 and 2 the dates, 3 the type, 4
        // the version, 5 system_use and 6 unique_rule. A column added in the middle would shift
        // them. The name is pasted between quotes, so it must not hold a quote itself.
        return raw::text_rows(ok(fred_.query("select table_owner, create_date, alter_date, table_type, table_version, "
                                        "system_use, unique_rule from zrtables where table_name = '" + name + "'")));
    }

    // The rows of a query that must carry no error.
    Rows rows(const std::string &query, const std::vector<std::string> &values = {})
    {
        // The values go along with the query for its ~V markers, in the order of the markers; a
        // query without markers leaves them out.
        return raw::text_rows(ok(fred_.query(query, values)));
    }
    // Writes through the database file and not through an association, which is how the tests fill
    // tables that a client statement may not write. The ASSERT leaves this function alone, so
    // after a failure the calling test still runs on.
    void seed(const std::string &sql) { ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"), sql)); }

    // The association is kept for the whole test, so an open transaction or a changed setting such
    // as autocommit carries over from one statement to the next.
    raw::Client fred_;
};

TEST_F(CatalogsTest, TheProductCapabilitiesComeInTheirOrder)
{
    // There is no order by here on purpose: the order in which the server hands out the rows is
    // part of what is checked.
    const raw::Answer answer = ok(fred_.query("select cap_value, cap_capability from zrdbcapabilities"));
    const std::optional<raw::Description> description = raw::parse_description(answer.description);
    ASSERT_TRUE(description);
    // Each expected column is given as type, length and name, and the comparison covers their
    // number and order as well.
    EXPECT_EQ(description->columns, (std::vector<raw::Column>{{char_type, 32, "cap_value"},
                                                              {char_type, 32, "cap_capability"}}));
    EXPECT_EQ(raw::text_rows(answer), (std::vector<std::vector<std::string>>{
                                     {"00605", "tamris/sql_level"},
                                     {"00605", "common/sql_level"},
                                     {"00605", "standard_catalog_level"},
                                     {"00000", "tamris/dral_level"},
                                     {"lower", "db_name_case"},
                                     {"lower", "db_delimited_case"},
                                     {"y", "tamris"},
                                     {"t", "physical_source"},
                                     {"n", "unique_key_req"},
                                     {"y", "escape"},
                                 }));
}

TEST_F(CatalogsTest, EachAssociationSeesItsOwnUserAmongTheConstants)
{
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    // Both associations are open at once and send the same query, so a value shared across the
    // server would show up as the wrong user_name. The DBA and the system owner stay the same for
    // both.
    for (const auto &[client, user] : {std::pair<raw::Client *, const char *>{&fred_, "fred"}, {&ann, "ann"}}) {
        SCOPED_TRACE(user);
        const raw::Answer answer = ok(client->query("select user_name, dba_name, system_owner from zrdbconstants"));
        const std::optional<raw::Description> description = raw::parse_description(answer.description);
        ASSERT_TRUE(description);
        EXPECT_EQ(description->columns, (std::vector<raw::Column>{{char_type, 32, "user_name"},
                                                                  {char_type, 32, "dba_name"},
                                                                  {char_type, 32, "system_owner"}}));
        EXPECT_EQ(raw::text_rows(answer), (std::vector<std::vector<std::string>>{{user, "boss", "$tamris"}}));
    }
}

// Follows objects through creation, dropping, creation by someone else and rollback, because the
// owner is kept in a table beside the objects and has to change along with them.
TEST_F(CatalogsTest, TablesViewsAndIndexesAreListedWithTheirCreator)
{
    ok(fred_.query("create table t (a integer)"));
    ok(fred_.query("create view v as select a from t"));
    ok(fred_.query("create index i on t (a)"));
    // An association starts with autocommit off, so the three definitions become permanent here
    // together.
    ok(fred_.query("commit"));
    // Matches a date such as "2026_01_05 14:05:09 GMT": underscores within the date, a 24-hour
    // time, and the zone spelled out. regex_match needs the whole text to fit, so trailing blanks
    // would fail.
    const std::regex date(R"(\d{4}_\d{2}_\d{2} \d{2}:\d{2}:\d{2} GMT)");
    for (const auto &[name, type] : {std::pair{"t", "T"}, {"v", "V"}, {"i", "I"}}) {
        SCOPED_TRACE(name);
        const auto rows = tables_row(name);
        ASSERT_EQ(rows.size(), 1u);
        const std::vector<std::string> &row = rows[0];
        EXPECT_EQ(row[0], "fred");
        EXPECT_TRUE(std::regex_match(row[1], date)) << row[1];
        // An object that was never altered shows its creation date as its alter date too.
        EXPECT_EQ(row[2], row[1]);
        // The last four columns, from index 3: for the view that is "V", "ZR6.0", "U", "D". Just
        // the type differs between the three objects.
        EXPECT_EQ((std::vector<std::string>(row.begin() + 3, row.end())),
                  (std::vector<std::string>{type, "ZR6.0", "U", "D"}));
    }

    // Dropped, the table leaves with its index; made again by another
    // user, it is that user's.
    ok(fred_.query("drop view v"));
    // The index is not dropped by name; that its row has gone is checked below, once ann has made
    // her table.
    ok(fred_.query("drop table t"));
    ok(fred_.query("commit"));
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    ok(ann.query("create table t (b integer)"));
    ok(ann.query("commit"));
    EXPECT_TRUE(tables_row("i").empty());
    ASSERT_EQ(tables_row("t").size(), 1u);
    // Had fred's old ownership row outlived the drop, this would still give "fred".
    EXPECT_EQ(tables_row("t")[0][0], "ann");
    // A creation rolled back leaves no owner behind.
    ok(ann.query("create table u (c integer)"));
    ok(ann.query("rollback"));
    // Read from the file, since no client statement may select from dbserver_owners. Of the four
    // names created, v and i were dropped and u was rolled back, so "t" alone remains.
    EXPECT_EQ(raw::rows_of(server().database_file("db"), "select name from dbserver_owners order by name"),
              std::vector<std::string>{"t"});
}

// Covers the two owners that are not a creator: the system for the catalogs, and the DBA for a
// table with no noted creator.
TEST_F(CatalogsTest, TheCatalogsAreOwnedByTheSystemAndTablesNotPlacedByTheDba)
{
    ASSERT_EQ(fred_.send(create_procedure, raw::query_body("create procedure p as begin return 1; end")), 0);
    ok(fred_.read_answer());
    const std::filesystem::path file = server().database_file("db");
    // Created in the file behind the server's back, so no owner is recorded for it. The catalog
    // then has to fall back on the DBA, boss, although fred is the one asking.
    ASSERT_TRUE(dbserver_testing::run_sql(file, "create table legacy (a integer)"));
    for (const char *catalog : {"zrdbcapabilities", "zrdbconstants", "zrtables", "zr_objects", "zr_procedures"}) {
        SCOPED_TRACE(catalog);
        const auto rows = tables_row(catalog);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], "$tamris");
        // Index 5 is system_use: "S" marks the system's own objects and "U" those of users.
        EXPECT_EQ(rows[0][5], "S");
    }
    ASSERT_EQ(tables_row("legacy").size(), 1u);
    EXPECT_EQ(tables_row("legacy")[0][0], "boss");
    EXPECT_EQ(tables_row("legacy")[0][5], "U");
}

// Checks the same catalogs in a "product" and in a "gateway" database, so that neither kind of
// creation leaves one out.
TEST_F(CatalogsTest, EveryDatabaseHoldsTheDictionaryOfItsToolsAndTheApplicationCatalogs)
{
    using Rows = std::vector<std::vector<std::string>>;
    // Each catalog with the columns that may be null; every other column
    // may not.
    const struct {
        // A catalog listed with an empty set of nullable columns is still checked: the query for
        // its nullable columns must then give no rows.
        const char *name;
        std::vector<std::string> nullable;
    } catalogs[] = {
        {"zr_dict_modules", {}},    {"zr_client_dep_mod", {}},
        {"zr_longremarks", {}},     {"zr_locks", {}},
        {"zr_encodings", {}},       {"zr_kzpobjects", {"kzp_flags"}},
        {"zr_kzpdependencies", {"kzp_linkname", "kzp_deporder", "kzpdef_applid"}},
        {"zr_kzpclasses", {}},      {"zr_framevars", {}},
        {"zr_menuargs", {}},        {"zr_vqtables", {}},
        {"zr_vqtabcols", {}},       {"zr_vqjoins", {}},
        {"zr_forms", {}},           {"zr_fields", {}},
        {"zr_trim", {}},            {"zr_encoded_forms", {}},
        {"zr_joindefs", {}},        {"zr_vzknames", {}},
        {"zr_reports", {}},         {"zr_rcommands", {}},
        {"graphs", {}},             {"gcommands", {}},
    };
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway", "boss"));
    raw::Client gateway;
    ASSERT_EQ(gateway.open(server().address(), "gw", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    // fred's association to "db" and the one to "gw" run through the identical checks; the trace
    // names the catalog, not the database.
    for (raw::Client *client : {&fred_, &gateway}) {
        for (const auto &catalog : catalogs) {
            SCOPED_TRACE(catalog.name);
            // A std::string, so that it can be joined with the literals around it; two char
            // pointers could not be added.
            const std::string name = catalog.name;
            EXPECT_EQ(raw::text_rows(ok(client->query("select table_owner, system_use from zrtables "
                                                      "where table_name = '" + name + "'"))),
                      (Rows{{"$tamris", "S"}}));
            // Asks just for the columns that accept null. A column that wrongly became nullable
            // gives an extra row, and one that wrongly became not null gives a missing row.
            EXPECT_EQ(raw::text_rows(ok(client->query("select column_name from zrcolumns where table_name = '" +
                                                      name + "' and column_nulls = 'Y' order by column_name"))),
                      [&] {
                          // Sorts the names to match the order by of the query, so the table above
                          // may list them in another order. The three of zr_kzpdependencies become
                          // kzp_deporder, kzp_linkname, kzpdef_applid, as the underscore sorts
                          // before "d".
                          Rows rows;
                          std::vector<std::string> sorted = catalog.nullable;
                          std::sort(sorted.begin(), sorted.end());
                          for (const std::string &column : sorted)
                              rows.push_back({column});
                          return rows;
                      }());
        }
        // The dictionary tables are not all empty: a new database already names one module, and
        // the next query names the client that depends on it with the same module version, "1".
        EXPECT_EQ(raw::text_rows(ok(client->query("select module_name, module_version from zr_dict_modules"))),
                  (Rows{{"CORE", "1"}}));
        EXPECT_EQ(raw::text_rows(ok(client->query("select client_name, client_version, module_name, module_version "
                                                  "from zr_client_dep_mod"))),
                  (Rows{{"TAMRIS", "2", "CORE", "1"}}));
        EXPECT_EQ(raw::text_rows(ok(client->query("select count(*) from zr_kzpdependencies"))), (Rows{{"0"}}));
    }
    // The types the copy utility's records give them.
    EXPECT_EQ(raw::text_rows(ok(fred_.query("select column_name, column_datatype, column_length from zrcolumns "
                                            "where table_name = 'zr_encodings' order by column_sequence"))),
              (Rows{{"encode_sequence", "smallint", "2"},
                    {"encode_estring", "varchar", "1990"},
                    {"encode_object", "integer", "4"},
                    {"object_id", "integer", "4"}}));
    EXPECT_EQ(raw::text_rows(ok(fred_.query("select column_datatype, column_length from zrcolumns "
                                            "where table_name = 'zr_longremarks' and column_name = 'long_remark'"))),
              (Rows{{"varchar", "600"}}));
    // The server makes no zr_entities: a database gets it from its tools.
    EXPECT_TRUE(tables_row("zr_entities").empty());
    // A client can read these catalogs but not change their rows. The refusal has its own code,
    // unlike the unknown-object error given for the server's private tables.
    const raw::Answer refused = fred_.query("delete from zr_dict_modules");
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].local, DBS_ERR_CATALOG_WRITE);
}

TEST_F(CatalogsTest, ExtraRowsShowAndTheServersOwnTablesDoNot)
{
    // The eight values are the table name followed by the seven columns in the order tables_row()
    // reads them. No table t exists in this database, so the row that shows up can come from the
    // bookkeeping alone.
    ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                          "insert into dbserver_extra_tables values ('t', 'ann', "
                                          "'2026_01_05 14:05:09 GMT', '2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')"));
    EXPECT_EQ(tables_row("t"), (std::vector<std::vector<std::string>>{
                                   {"ann", "2026_01_05 14:05:09 GMT", "2026_01_05 14:05:09 GMT", "T", "ZR6.0", "U", "D"}}));
    // Lists by prefix, so a private table added later is covered without changing the test. The
    // second pattern does the same for SQLite's internal tables.
    EXPECT_TRUE(raw::text_rows(ok(fred_.query("select table_name from zrtables where table_name like 'dbserver%' "
                                         "or table_name like 'sqlite%'")))
                    .empty());
}

// Tries reading, writing, defining, indexing and copying, in several spellings, and expects the
// same unknown-object answer each time, as though the tables did not exist.
TEST_F(CatalogsTest, NoClientStatementReachesTheServersOwnTables)
{
    ok(fred_.query("create table t (a integer)"));
    // Creating a view over a private table is accepted; it is reading the view that must fail,
    // which "select * from peek" in the list tries.
    ok(fred_.query("create view peek as select * from dbserver_owners"));
    ok(fred_.query("commit"));
    // Besides the existing tables, the list has new objects whose own names start with dbserver,
    // so the prefix is closed to clients for tables, indexes and triggers. The upper-case and the
    // "main." forms reach the same table in SQLite and have to be refused alike.
    const char *statements[] = {
        "select * from dbserver_owners",
        "select * from dbserver_database",
        "select * from DBSERVER_EXTRA_TABLES",
        "select * from main.dbserver_owners",
        "select * from peek",
        "insert into dbserver_owners values ('t', 'ann', 'now')",
        "update dbserver_database set dba = 'fred'",
        "delete from dbserver_owners",
        "drop table dbserver_owners",
        "alter table dbserver_owners add column x integer",
        "create table dbserver_mine (a integer)",
        "create index dbserver_i on t (a)",
        "create index i on dbserver_owners (owner)",
        "create trigger dbserver_check_t after insert on t begin select 1; end",
        "copy table dbserver_owners () into 'f'",
    };
    for (const char *statement : statements) {
        SCOPED_TRACE(statement);
        const raw::Answer answer = fred_.query(statement);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, DBS_ERR_UNKNOWN_OBJECT) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, "42500");
    }
    // Confirms from the file that the refused statements changed nothing: t keeps one owner row,
    // fred's, in spite of the insert naming ann and the delete of all rows.
    EXPECT_EQ(raw::rows_of(server().database_file("db"), "select owner from dbserver_owners where name = 't'"),
              std::vector<std::string>{"fred"});
}

// Separates two refusals: a system catalog's name gives DBS_ERR_NOT_ALLOWED, whether or not the
// statement would create it, and a name over the limit gives DBS_ERR_SYNTAX.
TEST_F(CatalogsTest, TheCatalogsCannotBeDefinedByAClientNorNamesMadeTooLong)
{
    struct Case {
        const char *statement;
        int32_t local;
    };
    // One character over the limit, while the next name is exactly at it, so an error of one in
    // the length check fails on one side or the other.
    const std::string long_name(DBS_MAX_TABLE_NAME + 1, 'n');
    const std::string fits(DBS_MAX_TABLE_NAME, 'n');
    // The statements are held in named strings because the cases keep just their c_str() pointers,
    // which must stay valid until the loop ends.
    const std::string too_long_table = "create table " + long_name + " (a integer)";
    const std::string too_long_view = "create view " + long_name + " as select 1 as a";
    const std::string renamed_too_long = "alter table short rename to " + long_name;
    ok(fred_.query("create table short (a integer)"));
    const Case cases[] = {
        {"drop table zr_objects", DBS_ERR_NOT_ALLOWED},
        {"drop table zrtables", DBS_ERR_NOT_ALLOWED},
        {"create table zrdbconstants (a integer)", DBS_ERR_NOT_ALLOWED},
        {"create table zr_dbevents (a integer)", DBS_ERR_NOT_ALLOWED},
        {"alter table zrdbcapabilities add column x integer", DBS_ERR_NOT_ALLOWED},
        {too_long_table.c_str(), DBS_ERR_SYNTAX},
        {too_long_view.c_str(), DBS_ERR_SYNTAX},
        {renamed_too_long.c_str(), DBS_ERR_SYNTAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        const raw::Answer answer = fred_.query(c.statement);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
    }
    // The longest permitted name has to work in full, including being found again in zrtables.
    ok(fred_.query("create table " + fits + " (a integer)"));
    EXPECT_EQ(tables_row(fits).size(), 1u);
    EXPECT_EQ(tables_row("short").size(), 1u);   // not renamed
}

TEST_F(CatalogsTest, DbmsinfoAnswersForTheAssociation)
{
    struct Case {
        const char *before;   // a statement first, or null
        const char *word;
        const char *answer;
    };
    // The cases depend on their order, since all run on one association: autocommit starts at 0,
    // reads 1 after being set on, and 0 again after being set off. The word is accepted in either
    // case, and an unknown word gives an empty string and not an error.
    const Case cases[] = {
        {nullptr, "AUTOCOMMIT_STATE", "0"},
        {"set autocommit on", "autocommit_state", "1"},
        {"set autocommit off", "AUTOCOMMIT_STATE", "0"},
        {nullptr, "username", "fred"},
        {nullptr, "dba", "boss"},
        {nullptr, "group", ""},
        {nullptr, "nonsense", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        if (c.before != nullptr)
            ok(fred_.query(c.before));
        const raw::Answer answer = ok(fred_.query(std::string("select dbmsinfo('") + c.word + "')"));
        const std::optional<raw::Description> description = raw::parse_description(answer.description);
        ASSERT_TRUE(description);
        ASSERT_EQ(description->columns.size(), 1u);
        // A varchar: its count, then its bytes.
        ASSERT_GE(answer.rows.size(), 2u);
        // The count is two bytes, low byte first: for "fred" they are 4 and 0, giving 4 | 0 << 8 =
        // 4. The casts keep a byte above 127 from turning negative before the shift.
        const size_t count = static_cast<unsigned char>(answer.rows[0]) | static_cast<unsigned char>(answer.rows[1]) << 8;
        // Skips the two count bytes and takes just the counted ones, so padding after the text
        // does not matter. With a count of 0 this compares an empty string.
        EXPECT_EQ(answer.rows.substr(2, count), c.answer);
    }
}

TEST_F(CatalogsTest, TheAccessAndSynonymCatalogsAreEmptyCatalogsOfTheSystem)
{
    // The three come back in name order, and zrcolumns is the one listed as a view, "V".
    EXPECT_EQ(rows("select table_name, table_owner, table_type, system_use from zrtables "
                   "where table_name in ('zraccess', 'zrsynonyms', 'zrcolumns') order by table_name"),
              (Rows{{"zraccess", "$tamris", "T", "S"}, {"zrcolumns", "$tamris", "V", "S"},
                    {"zrsynonyms", "$tamris", "T", "S"}}));
    EXPECT_EQ(rows("select count(*) from zraccess"), (Rows{{"0"}}));
    EXPECT_EQ(rows("select synonym_name, synonym_owner, table_name, table_owner from zrsynonyms"), Rows{});
    // The synonym would be fred's own, yet writing the catalog row directly is refused all the
    // same.
    const raw::Answer refused = fred_.query("insert into zrsynonyms values ('s', 'fred', 't', 'o')");
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].local, DBS_ERR_CATALOG_WRITE);
}

// The short type names, as the tools write them when they copy a table's
// columns, name the types they stand for.
TEST_F(CatalogsTest, ShortTypeNamesAreTheTypesTheyName)
{
    // The digit is the length in bytes. i1 and i4 are both reported as integer and told apart by
    // column_length, while i2 is reported as smallint; f4 and f8 are float with lengths 4 and 8.
    ok(fred_.query("create table st (a i1, b i2, c i4, d f4, e f8)"));
    ok(fred_.query("insert into st values (1, 2, 3, 1.5, 2.5)"));
    ok(fred_.query("commit"));
    EXPECT_EQ(rows("select column_name, column_datatype, column_length from zrcolumns "
                   "where table_name = 'st' order by column_sequence"),
              (Rows{{"a", "integer", "1"}, {"b", "smallint", "2"}, {"c", "integer", "4"},
                    {"d", "float", "4"}, {"e", "float", "8"}}));
    // 1 + 2 + 3 = 6 shows that the short names also store usable numbers, beyond being listed
    // properly.
    EXPECT_EQ(rows("select a + b + c from st"), (Rows{{"6"}}));
}

TEST_F(CatalogsTest, ColumnsShowTheirTypesNullsKeysAndDefaults)
{
    // Each column brings out a different catalog value: id is the one key column, c the one with a
    // default, d the one with a scale, and id and d are the two that refuse null. integer1, float4
    // and real check that other spellings lead to the same datatypes.
    ok(fred_.query("create table t (id integer not null primary key, name varchar(20), price float, "
                   "c char(5) default ' ', d decimal(10,2) not null, i1 integer1, s smallint, f4 float4, "
                   "r real, dt date, m money, lv long varchar, b byte varying(7))"));
    ok(fred_.query("commit"));
    // Name, datatype, length, scale, nulls, defaults, has default,
    // sequence, key sequence, sort direction, numeric type, internal
    // datatype and length, internal numeric type, system maintained,
    // default value.
    EXPECT_EQ(rows("select column_name, column_datatype, column_length, column_scale, column_nulls, "
                   "column_defaults, column_has_default, column_sequence, key_sequence, sort_direction, "
                   "column_tmzdatatype, column_internal_datatype, column_internal_length, "
                   "column_internal_tmztype, column_system_maintained, column_default_val, table_owner "
                   "from zrcolumns where table_name = 't' order by column_sequence"),
              (Rows{
                  {"id", "integer", "4", "0", "N", "N", "N", "1", "1", "A", "NULL", "integer", "4", "NULL", "N", "NULL", "fred"},
                  {"name", "varchar", "20", "0", "Y", "N", "N", "2", "0", "A", "NULL", "varchar", "20", "NULL", "N", "NULL", "fred"},
                  {"price", "float", "8", "0", "Y", "N", "N", "3", "0", "A", "NULL", "float", "8", "NULL", "N", "NULL", "fred"},
                  {"c", "char", "5", "0", "Y", "Y", "Y", "4", "0", "A", "NULL", "char", "5", "NULL", "N", "' '", "fred"},
                  {"d", "decimal", "10", "2", "N", "N", "N", "5", "0", "A", "NULL", "decimal", "10", "NULL", "N", "NULL", "fred"},
                  {"i1", "integer", "1", "0", "Y", "N", "N", "6", "0", "A", "NULL", "integer", "1", "NULL", "N", "NULL", "fred"},
                  {"s", "smallint", "2", "0", "Y", "N", "N", "7", "0", "A", "NULL", "smallint", "2", "NULL", "N", "NULL", "fred"},
                  {"f4", "float", "4", "0", "Y", "N", "N", "8", "0", "A", "NULL", "float", "4", "NULL", "N", "NULL", "fred"},
                  {"r", "float", "4", "0", "Y", "N", "N", "9", "0", "A", "NULL", "float", "4", "NULL", "N", "NULL", "fred"},
                  {"dt", "date", "0", "0", "Y", "N", "N", "10", "0", "A", "NULL", "date", "0", "NULL", "N", "NULL", "fred"},
                  {"m", "money", "0", "0", "Y", "N", "N", "11", "0", "A", "NULL", "money", "0", "NULL", "N", "NULL", "fred"},
                  {"lv", "long varchar", "0", "0", "Y", "N", "N", "12", "0", "A", "NULL", "long varchar", "0", "NULL", "N", "NULL", "fred"},
                  {"b", "byte varying", "7", "0", "Y", "N", "N", "13", "0", "A", "NULL", "byte varying", "7", "NULL", "N", "NULL", "fred"},
              }));

    // A view and a catalog have their columns; a row of another owner's
    // table of the same name in the bookkeeping has none.
    ok(fred_.query("create view v as select id, name from t"));
    ok(fred_.query("commit"));
    // Gives the bookkeeping a second t, owned by ann, beside fred's real one. Columns matched by
    // table name alone would then be listed for ann as well.
    seed("insert into dbserver_extra_tables values ('t', 'ann', '2026_01_05 14:05:09 GMT', "
         "'2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')");
    // The view's columns take type and length from the columns of t that they select.
    EXPECT_EQ(rows("select column_name, column_datatype, column_length from zrcolumns where table_name = 'v' "
                   "order by column_sequence"),
              (Rows{{"id", "integer", "4"}, {"name", "varchar", "20"}}));
    // A fixed number: adding a column to zrtables or removing one means changing it here.
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_name = 'zrtables' and table_owner = '$tamris'"),
              (Rows{{"33"}}));
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_owner = 'ann'"), (Rows{{"0"}}));

    // The catalog follows the table as it changes.
    ok(fred_.query("alter table t add column extra integer"));
    ok(fred_.query("commit"));
    // The 13 columns created above plus "extra" make 14. ann's row of the same name adds none,
    // though the query does not name an owner.
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_name = 't'"), (Rows{{"14"}}));
}

// Sets up one object for each way a name can be reached by fred: his own table, the DBA's, a
// synonym of either, a catalog, and a table of a third user that needs its owner named.
TEST_F(CatalogsTest, ResolveTableFindsTheTableAUserReaches)
{
    ok(fred_.query("create table u (a integer)"));
    ok(fred_.query("commit"));
    seed("create table d (a integer)");   // no owner noted: the DBA's
    seed("insert into dbserver_extra_tables values ('t', 'o', '2026_01_05 14:05:09 GMT', "
         "'2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')");
    // fred's s stands for o's t, and boss's w for fred's u. The rows are seeded in the file
    // because a client may not insert into zrsynonyms.
    seed("insert into zrsynonyms values ('s', 'fred', 't', 'o'), ('w', 'boss', 'u', 'fred')");
    // Builds the fixed-width answer: owner and table, each filled with blanks to 32 characters, 64
    // in all. "fred" gets 28 blanks and "u" gets 31. Both are taken by value because resize()
    // changes them.
    const auto pad = [](std::string owner, std::string table) {
        owner.resize(32, ' ');
        table.resize(32, ' ');
        return owner + table;
    };
    // An empty owner asks for what fred reaches by the bare name; a given owner must match. So t
    // is found as o's but not without an owner, and u is not found under ann. Where nothing is
    // found the answer is an empty string, not 64 blanks.
    const struct {
        const char *owner;
        const char *table;
        std::string answer;
    } cases[] = {
        {"", "u", pad("fred", "u")},
        {"fred", "u", pad("fred", "u")},
        {"", "U", pad("fred", "u")},
        {"", "s", pad("o", "t")},          // the user's synonym
        {"fred", "s", pad("o", "t")},
        {"o", "t", pad("o", "t")},
        {"", "d", pad("boss", "d")},       // the DBA's table
        {"", "w", pad("fred", "u")},       // the DBA's synonym
        {"", "zrtables", pad("$tamris", "zrtables")},
        {"ann", "u", ""},
        {"", "t", ""},                     // o's alone
        {"", "missing", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.owner) + "." + c.table);
        // Both names travel as varchar values bound to the markers, so the empty ones arrive as
        // real values of length 0.
        EXPECT_EQ(rows("select resolve_table( ~V , ~V )", {raw::varchar_value(c.owner), raw::varchar_value(c.table)}),
                  (Rows{{c.answer}}));
    }
}

TEST_F(CatalogsTest, AnOwnerQualifiedNameNamesThatOwnersTable)
{
    // The column a$b has a dollar sign inside its name, which must not be mistaken for the start
    // of a parameter or of "$tamris".
    ok(fred_.query("create table t (a integer, a$b integer)"));
    ok(fred_.query("insert into t values (1, 10)"));
    ok(fred_.query("commit"));
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    // x stays empty, which the joins below rely on: the left join gives NULL for x.a, and the
    // cross join counts 1 * 1 * 0 = 0 rows.
    ok(ann.query("create table x (a integer)"));
    ok(ann.query("commit"));
    const struct {
        const char *text;
        Rows rows;
    } found[] = {
        {"select count(*) from $tamris.zr_objects", {{"0"}}},
        {"select count(*) from \"$tamris\".zrtables where table_name = 'x'", {{"1"}}},
        {"select a from fred.t", {{"1"}}},
        {"select a from FRED.t", {{"1"}}},
        {"select t.a, x.a from \"fred\".t left join ann.x on x.a = t.a", {{"1", "NULL"}}},
        {"select count(*) from fred.t, $TAMRIS.zrdbconstants, ann.x", {{"0"}}},
        {"select a from (select a from fred.t) as s", {{"1"}}},
        {"select '$tamris.t', 'fred.t'", {{"$tamris.t", "fred.t"}}},
        {"select a$b from fred.t", {{"10"}}},
        {"select a from t where a in (select a from fred.t)", {{"1"}}},
    };
    // The list puts qualified names in joins, subqueries and quotes, and in mixed case. The string
    // literals '$tamris.t' and 'fred.t' must come back unchanged, so an owner prefix may be
    // handled in names but not inside text.
    for (const auto &c : found) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rows(c.text), c.rows);
    }
    // Changes through an owner's name.
    for (const char *change : {"insert into fred.t values (2, 20)", "update fred.t set a$b = 21 where a = 2",
                               "delete from fred.t where a = 1"})
        ok(fred_.query(change));
    // Of (1, 10) and (2, 20), the first was deleted and the second updated to 21.
    EXPECT_EQ(rows("select a, a$b from t"), (Rows{{"2", "21"}}));

    // Names that reach nothing, and SQLite's own parameters, which are
    // refused before anything runs.
    const struct {
        const char *text;
        int32_t local;
        const char *sqlstate;
    } refused[] = {
        {"select * from ann.t", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"select * from fred.x", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"delete from ann.t", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"select * from boss.missing", DBS_ERR_UNKNOWN_OBJECT, "42500"},
        {"select $junk$", DBS_ERR_MALFORMED, "42000"},
        {"select ?", DBS_ERR_MALFORMED, "42000"},
        {"select :a", DBS_ERR_MALFORMED, "42000"},
        {"insert into fred.t values ($junk$, 1)", DBS_ERR_MALFORMED, "42000"},
    };
    // ann.t and fred.x both name an existing table under the wrong owner, so the qualifier must
    // not simply be dropped. A parameter in SQLite's own style gets a different code and sqlstate
    // from an unknown name.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.text);
        const raw::Answer answer = fred_.query(c.text);
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, c.sqlstate);
    }
    // The same row as before the loop: the refused delete from ann.t did not fall through to
    // fred's t, and the refused insert stored nothing.
    EXPECT_EQ(rows("select a, a$b from t"), (Rows{{"2", "21"}}));
}

// The owner prefix has to be handled in the text of a defined query as well, where a parameter
// marker stands next to it.
TEST_F(CatalogsTest, ARepeatQueryNamesAnOwnersTable)
{
    ok(fred_.query("create table t (a integer)"));
    ok(fred_.query("insert into t values (1), (2)"));
    ok(fred_.query("commit"));
    // The same bytes serve as the sample in the definition and as the argument of each invocation;
    // they carry the value 2, which picks one of the two rows.
    const std::string sample = raw::Bytes().value(-30, raw::Bytes().i4(2).i1(0).str());
    ASSERT_EQ(fred_.send(raw::DEFINE, raw::define_body(7, 8, "own", "select a from fred.t where a =  $0= ~V ",
                                                       {sample})),
              0);
    const raw::Answer defined = ok(fred_.read_answer());
    // The id is sent back unchanged in front of the argument, so a wrong length would shift
    // everything behind it.
    ASSERT_EQ(defined.query_id.size(), 72u);
    // Invoked twice to show that the definition outlives its first use.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(fred_.send(raw::INVOKE, defined.query_id + sample), 0);
        EXPECT_EQ(raw::text_rows(ok(fred_.read_answer())), (Rows{{"2"}}));
    }
}

}  // namespace
