// The catalogs of tables a raw client reads beyond zrtables: the access and
// synonym catalogs, which their writers fill, the columns of every table,
// resolve_table, and owner-qualified table names in statements.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;
using Rows = std::vector<std::vector<std::string>>;

// Fred is the plain user whose connection runs the statements, and boss is the DBA of the
// database, whose tables and synonyms fred also reaches without naming an owner. What a client may
// not write, such as the catalogs, is put into the database file directly with seed.
class TableCatalogsTest : public ServerTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, since the next steps use its server.
        ServerTest::SetUp();
        // The database is created with boss as its DBA before fred opens it; the resolve_table
        // cases depend on that owner.
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "boss"));
        ASSERT_EQ(fred_.open(server().address(), "db", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    }

    // An answer that must carry no error.
    static const raw::Answer &ok(const raw::Answer &answer)
    {
        // The message is only evaluated when the check fails, that is when there is a first error
        // to index.
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
        // The reference is the caller's own argument. For a temporary it ends with the full
        // expression, so a caller that keeps the answer has to copy it.
        return answer;
    }

    // Values fill the ~V markers in order. Rows come back as text, with a null shown as "NULL", so
    // expected rows can be written as plain strings.
    Rows rows(const std::string &query, const std::vector<std::string> &values = {})
    {
        return raw::text_rows(ok(fred_.query(query, values)));
    }

    // This goes round the server and its refusal of catalog writes. Fred commits before each use,
    // as SQLite allows one writer at a time. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void seed(const std::string &sql) { ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"), sql)); }

    raw::Client fred_;
};

TEST_F(TableCatalogsTest, TheAccessAndSynonymCatalogsAreEmptyCatalogsOfTheSystem)
{
    // The rows come sorted by name, so zrcolumns, the only view (V) among the two tables (T),
    // stands in the middle.
    EXPECT_EQ(rows("select table_name, table_owner, table_type, system_use from zrtables "
                   "where table_name in ('zraccess', 'zrsynonyms', 'zrcolumns') order by table_name"),
              (Rows{{"zraccess", "$tamris", "T", "S"}, {"zrcolumns", "$tamris", "V", "S"},
                    {"zrsynonyms", "$tamris", "T", "S"}}));
    EXPECT_EQ(rows("select count(*) from zraccess"), (Rows{{"0"}}));
    // Naming the columns checks that they exist even though no row comes back.
    EXPECT_EQ(rows("select synonym_name, synonym_owner, table_name, table_owner from zrsynonyms"), Rows{});
    // Empty does not mean open to users: a client's insert is refused with the catalog error,
    // which is why other tests seed synonyms through the file.
    const raw::Answer refused = fred_.query("insert into zrsynonyms values ('s', 'fred', 't', 'o')");
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].local, DBS_ERR_CATALOG_WRITE);
}

TEST_F(TableCatalogsTest, ColumnsShowTheirTypesNullsKeysAndDefaults)
{
    // Thirteen columns, each for a variation: a key, a default, a scale, and type names that the
    // catalog reports in another form. For example integer1 shows as integer of length 1, and
    // float4 and real both show as float of length 4, while date, money and long varchar show
    // length 0.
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
    // Only the bookkeeping row is made for ann, with no table behind it. It must neither borrow
    // the columns of fred's t nor add to the counts by table name below.
    seed("insert into dbserver_extra_tables values ('t', 'ann', '2026_01_05 14:05:09 GMT', "
         "'2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')");
    // The view's columns take type and length from the table beneath, so name is still varchar of
    // length 20.
    EXPECT_EQ(rows("select column_name, column_datatype, column_length from zrcolumns where table_name = 'v' "
                   "order by column_sequence"),
              (Rows{{"id", "integer", "4"}, {"name", "varchar", "20"}}));
    // This is the number of columns of zrtables itself and changes whenever that catalog gains or
    // loses one.
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_name = 'zrtables' and table_owner = '$tamris'"),
              (Rows{{"8"}}));
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_owner = 'ann'"), (Rows{{"0"}}));

    // The catalog follows the table as it changes.
    ok(fred_.query("alter table t add column extra integer"));
    ok(fred_.query("commit"));
    // The 13 columns from the create and the added one make 14; ann's row of the same name adds
    // none.
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_name = 't'"), (Rows{{"14"}}));
}

TEST_F(TableCatalogsTest, ResolveTableFindsTheTableAUserReaches)
{
    ok(fred_.query("create table u (a integer)"));
    ok(fred_.query("commit"));
    seed("create table d (a integer)");   // no owner noted: the DBA's
    // The table t of o exists only as this row, which is enough for resolve_table to find it.
    seed("insert into dbserver_extra_tables values ('t', 'o', '2026_01_05 14:05:09 GMT', "
         "'2026_01_05 14:05:09 GMT', 'T', 'ZR6.0', 'U', 'D')");
    // Fred's synonym s leads to o's t, and boss's synonym w leads back to fred's u, so one case
    // covers a synonym of the user and another one of the DBA.
    seed("insert into zrsynonyms values ('s', 'fred', 't', 'o'), ('w', 'boss', 'u', 'fred')");
    // The answer is owner and table, each filled with blanks to 32 characters, 64 in all. For fred
    // and u that is "fred" with 28 blanks, then "u" with 31.
    const auto pad = [](std::string owner, std::string table) {
        owner.resize(32, ' ');
        table.resize(32, ' ');
        return owner + table;
    };
    // An empty owner asks for whatever fred reaches by the bare name; a given owner limits the
    // search to that owner. "U" finds u, so case does not matter. Where nothing is reached the
    // answer is an empty string, not an error or a null.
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
        // The function gives one row in every case, so a name that is not found still yields a
        // row.
        EXPECT_EQ(rows("select resolve_table( ~V , ~V )", {raw::varchar_value(c.owner), raw::varchar_value(c.table)}),
                  (Rows{{c.answer}}));
    }
}

TEST_F(TableCatalogsTest, AnOwnerQualifiedNameNamesThatOwnersTable)
{
    // The dollar sign inside a$b is part of a plain name. It must not be taken for a $tamris owner
    // or for a parameter when the statement is read.
    ok(fred_.query("create table t (a integer, a$b integer)"));
    ok(fred_.query("insert into t values (1, 10)"));
    ok(fred_.query("commit"));
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    ok(ann.query("create table x (a integer)"));
    // Without the commit fred's connection would not see ann's table.
    ok(ann.query("commit"));
    // The owner may be quoted, in another case, in a join, in a list of tables or in a subquery,
    // while the same words inside a string literal must come back untouched. ann.x is empty, so
    // the left join gives a null for x.a and the list of three tables counts 0 rows.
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
    for (const auto &c : found) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rows(c.text), c.rows);
    }
    // Changes through an owner's name.
    for (const char *change : {"insert into fred.t values (2, 20)", "update fred.t set a$b = 21 where a = 2",
                               "delete from fred.t where a = 1"})
        ok(fred_.query(change));
    // The table began with (1, 10). The insert adds (2, 20), the update makes that 21 and the
    // delete removes the first row, so only (2, 21) is left if all three reached fred's table.
    EXPECT_EQ(rows("select a, a$b from t"), (Rows{{"2", "21"}}));

    // Names that reach nothing, and SQLite's own parameters, which are
    // refused before anything runs.
    const struct {
        // ann.t and fred.x are crossed on purpose: both table names exist, but under the other
        // owner, so a lookup that dropped the owner would find them. The last case has a valid
        // target and is refused for its parameter alone.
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
    for (const auto &c : refused) {
        SCOPED_TRACE(c.text);
        const raw::Answer answer = fred_.query(c.text);
        // The check must stop the test, as the lines after it index the first error.
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, c.local) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, c.sqlstate);
    }
    // The row is the same as before the refused statements, so the delete on ann.t did not fall
    // back to fred's t and the insert stored nothing.
    EXPECT_EQ(rows("select a, a$b from t"), (Rows{{"2", "21"}}));
}

TEST_F(TableCatalogsTest, ARepeatQueryNamesAnOwnersTable)
{
    ok(fred_.query("create table t (a integer)"));
    // Two rows, so that the answer shows whether the parameter really selects.
    ok(fred_.query("insert into t values (1), (2)"));
    ok(fred_.query("commit"));
    // The encoded value 2 is used twice: as the sample parameter of the definition and as the
    // argument of each invocation.
    const std::string sample = raw::Bytes().value(-30, raw::Bytes().i4(2).i1(0).str());
    ASSERT_EQ(fred_.send(raw::DEFINE, raw::define_body(7, 8, "own", "select a from fred.t where a =  $0= ~V ",
                                                       {sample})),
              0);
    // The answer is copied here, because its query id is needed after the temporary is gone.
    const raw::Answer defined = ok(fred_.read_answer());
    // The id is put straight in front of the parameter in the invoke message, so one of another
    // length would shift everything that follows it.
    ASSERT_EQ(defined.query_id.size(), 72u);
    // The second round shows that the defined query, with its owner-qualified table, can be
    // invoked again under the same id and gives the same row.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(fred_.send(raw::INVOKE, defined.query_id + sample), 0);
        EXPECT_EQ(raw::text_rows(ok(fred_.read_answer())), (Rows{{"2"}}));
    }
}

}  // namespace
