// Tables as the tables utility defines them: the null and default clauses
// of CREATE TABLE and what zrcolumns tells of them, WITH KEY, MODIFY ... TO
// btree and its storage key, the drops of tables, views, indexes and
// synonyms with the catalogs following them, zralt_columns, delimited names
// throughout, and the gateway profile, which takes no default clause.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;
using Rows = std::vector<std::vector<std::string>>;

// Each test gets a new fixture object, so client_ starts unopened and SetUp opens it as user fred
// on the database db, made with the "product" profile. Tests that need a second user or the
// "gateway" profile open a client of their own and pass it to the overloads that take one.
class TableDefinitionsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(dbserver_testing::create_database(server(), "db", "product", "boss"));
        // The whole list of message types is compared, so a refusal or a further message beside
        // ACCEPT fails the setup.
        ASSERT_EQ(client_.open(server().address(), "db", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // Reading errors[0] is sound here because the text after EXPECT_TRUE is evaluated only when
    // the check fails, which means there is an error. A failed statement is reported but does not
    // stop the test, so later checks may fail as a consequence.
    void run(raw::Client &client, const std::string &sql)
    {
        const raw::Answer answer = client.query(sql);
        EXPECT_TRUE(answer.errors.empty()) << sql << ": " << answer.errors[0].text;
    }
    void run(const std::string &sql) { run(client_, sql); }
    // The local error of a statement that must fail, 0 when it did not.
    int32_t failure(raw::Client &client, const std::string &sql)
    {
        const raw::Answer answer = client.query(sql);
        // Just the first error counts. Since 0 stands for success, a test that expects a failure
        // without caring which one compares with EXPECT_NE to 0.
        return answer.errors.empty() ? 0 : answer.errors[0].local;
    }
    int32_t failure(const std::string &sql) { return failure(client_, sql); }
    Rows rows(raw::Client &client, const std::string &sql)
    {
        const raw::Answer answer = client.query(sql);
        EXPECT_TRUE(answer.errors.empty()) << sql << ": " << answer.errors[0].text;
        return raw::text_rows(answer);
    }
    Rows rows(const std::string &sql) { return rows(client_, sql); }
    // Each column of the table: name, nulls, defaults, has default,
    // default text and key sequence.
    Rows columns(const std::string &table)
    {
        // The name goes into the literal as it is, so it must hold no single quote and must be
        // given in the lower case the catalogs keep. Ordering by column_sequence lets a test list
        // its expected rows in the order of the CREATE TABLE.
        return rows("select column_name, column_nulls, column_defaults, column_has_default, column_default_val, "
                    "key_sequence from zrcolumns where table_name = '" +
                    table + "' order by column_sequence");
    }
    Rows storage(const std::string &table)
    {
        // A table that is missing gives no row at all, so comparing with one expected row also
        // checks that the table exists.
        return rows("select storage_structure, unique_rule, table_indexes from zrtables where table_name = '" +
                    table + "'");
    }

    raw::Client client_;
};

TEST_F(TableDefinitionsTest, ColumnClausesGiveTheirDefaultsAndShowInZrcolumns)
{
    struct Case {
        std::string column;        // as the create frame writes it
        // The column name and the key sequence are left out here; the loop below adds them at
        // either end to make the full row that columns() returns.
        std::vector<std::string> catalog;   // nulls, defaults, has default, default text
        std::string value;         // after an insert of k alone
    };
    // DEFAULT NULL and NOT DEFAULT both show the text NULL and defaults "N"; has default tells
    // them apart, "Y" for e and "N" for c. A column with neither clause, like h, reads the same as
    // NOT DEFAULT.
    const std::vector<Case> cases = {
        {"k integer NOT NULL NOT DEFAULT", {"N", "N", "N", "NULL"}, "1"},
        {"a integer WITH NULL WITH DEFAULT", {"Y", "Y", "Y", "0"}, "0"},
        {"b varchar(20) NOT NULL WITH DEFAULT", {"N", "Y", "Y", "' '"}, ""},
        {"c integer WITH NULL NOT DEFAULT", {"Y", "N", "N", "NULL"}, "NULL"},
        {"d varchar(32) WITH NULL DEFAULT USER", {"Y", "Y", "Y", "CURRENT_USER"}, "fred"},
        {"e varchar(20) WITH NULL DEFAULT NULL", {"Y", "N", "Y", "NULL"}, "NULL"},
        {"f varchar(20) WITH NULL DEFAULT 'O''Brien'", {"Y", "Y", "Y", "'O''Brien'"}, "O'Brien"},
        {"g integer NOT NULL DEFAULT 0", {"N", "Y", "Y", "0"}, "0"},
        {"h integer WITH NULL", {"Y", "N", "N", "NULL"}, "NULL"},
    };
    std::string list, names;
    Rows expected;
    std::vector<std::string> values;
    for (const Case &c : cases) {
        list += (list.empty() ? "" : ",") + c.column;
        // The name is the first character of the clause, so the cases must keep to one-letter
        // column names. For b this gives the expected row b, N, Y, Y, ' ', 0.
        const std::string name = c.column.substr(0, 1);
        names += (names.empty() ? "" : ", ") + name;
        std::vector<std::string> row{name};
        row.insert(row.end(), c.catalog.begin(), c.catalog.end());
        // The key sequence is 0 throughout because the table is created without a key.
        row.push_back("0");
        expected.push_back(row);
        values.push_back(c.value);
    }
    run("CREATE TABLE t ( " + list + " )");
    EXPECT_EQ(columns("t"), expected);
    // k is the one column that is NOT NULL and has no default, so it must be given a value; what
    // the others hold afterwards comes from their clauses.
    run("insert into t (k) values (1)");
    // The catalog text and the stored value can differ: b shows ' ' in zrcolumns but reads back
    // empty, and CURRENT_USER for d becomes fred, the user of the session.
    EXPECT_EQ(rows("select " + names + " from t"), Rows{values});
}

TEST_F(TableDefinitionsTest, ClausesKeepStoredFormTypesAndTheirValues)
{
    run("CREATE TABLE t ( d date WITH NULL NOT DEFAULT,n decimal(10,2) WITH NULL NOT DEFAULT,"
        "m money NOT NULL NOT DEFAULT,v varchar(8) WITH NULL NOT DEFAULT )");
    // The decimal reports its precision 10 as the length and 2 as the scale, while date and money
    // report 0 for both.
    EXPECT_EQ(rows("select column_name, column_datatype, column_length, column_scale, column_has_default "
                   "from zrcolumns where table_name = 't' order by column_sequence"),
              (Rows{{"d", "date", "0", "0", "N"},
                    {"n", "decimal", "10", "2", "N"},
                    {"m", "money", "0", "0", "N"},
                    {"v", "varchar", "8", "0", "N"}}));
    // Every value is sent as quoted text, so the server has to turn '12.50' and '3' into numbers
    // for the decimal and money columns.
    run("insert into t (d, n, m, v) values ('1-jan-2026', '12.50', '3', 'x')");
    // The comparison is with unquoted numbers: 12.5 must match what was inserted as '12.50'.
    EXPECT_EQ(rows("select count(*) from t where n = 12.5 and m = 3 and v = 'x'"), (Rows{{"1"}}));
    // Text that is no number is refused for the decimal column; which error it gives is left open.
    EXPECT_NE(failure("insert into t (d, n, m, v) values ('1-jan-2026', 'twelve', '3', 'x')"), 0);
}

TEST_F(TableDefinitionsTest, WithKeyMakesTheKeyInItsOrder)
{
    // The key names its columns in the opposite order to the table, so a key sequence that merely
    // followed the column order would be noticed: b comes first with 1, a second with 2, and c,
    // outside the key, has 0.
    run("CREATE TABLE t ( a integer NOT NULL NOT DEFAULT,b integer NOT NULL NOT DEFAULT,c integer WITH NULL ) "
        "WITH KEY = (b,a)");
    EXPECT_EQ(rows("select column_name, key_sequence from zrcolumns where table_name = 't' order by column_sequence"),
              (Rows{{"a", "2"}, {"b", "1"}, {"c", "0"}}));
    run("insert into t (a, b) values (1, 2)");
    // The same pair again breaks the key, so WITH KEY also makes the columns unique together.
    EXPECT_EQ(failure("insert into t (a, b) values (1, 2)"), DBS_ERR_UNIQUE);
    EXPECT_NE(failure("CREATE TABLE u ( a integer NOT NULL ) WITH KEY = (\"nosuch\")"), 0);
}

TEST_F(TableDefinitionsTest, ModifyGivesATableItsBtreeKey)
{
    run("CREATE TABLE t ( a integer NOT NULL NOT DEFAULT,b integer NOT NULL NOT DEFAULT,c integer WITH NULL )");
    // The two rows share a = 1 and c = 1 and differ in b. So a unique key on b,a can be built over
    // them, while one on a alone cannot, which the end of the test relies on.
    run("insert into t (a, b, c) values (1, 1, 1)");
    run("insert into t (a, b, c) values (1, 2, 1)");
    EXPECT_EQ(storage("t"), (Rows{{"heap", "D", "N"}}));
    run("MODIFY t TO btree UNIQUE ON b,a");
    EXPECT_EQ(storage("t"), (Rows{{"btree", "U", "N"}}));
    EXPECT_EQ(rows("select column_name, key_sequence, sort_direction from zrcolumns where table_name = 't' "
                   "order by column_sequence"),
              (Rows{{"a", "2", "A"}, {"b", "1", "A"}, {"c", "0", "A"}}));
    // This is the pair of the second row above, now refused by the unique key.
    EXPECT_EQ(failure("insert into t (a, b) values (1, 2)"), DBS_ERR_UNIQUE);
    // A second MODIFY takes the place of the first.
    run("modify table t to btree on c desc");
    EXPECT_EQ(storage("t"), (Rows{{"btree", "D", "N"}}));
    // The columns of the former key fall back to sequence 0 and direction A; c alone is keyed, and
    // descending.
    EXPECT_EQ(rows("select column_name, key_sequence, sort_direction from zrcolumns where table_name = 't' "
                   "order by column_sequence"),
              (Rows{{"a", "0", "A"}, {"b", "0", "A"}, {"c", "1", "D"}}));
    // The insert that was refused under the unique key now passes, which shows that the old key is
    // gone and not just hidden in the catalog.
    run("insert into t (a, b) values (1, 2)");
    // A unique key over duplicates fails and leaves the key as it was.
    EXPECT_EQ(failure("MODIFY t TO btree UNIQUE ON a"), DBS_ERR_UNIQUE);
    EXPECT_EQ(storage("t"), (Rows{{"btree", "D", "N"}}));
    // The key is no index of the list and goes with its table.
    EXPECT_EQ(rows("select count(*) from zrtables where table_type = 'I'"), (Rows{{"0"}}));
    run("DROP TABLE t");
    EXPECT_EQ(rows("select count(*) from zrtables where table_name = 't'"), (Rows{{"0"}}));
}

TEST_F(TableDefinitionsTest, TheCreateFramesStatementsRunPreparedAndImmediate)
{
    // The table prepared and executed, then keyed; a failing key drops it.
    run("prepare tutc_s1 from CREATE TABLE orders ( id integer NOT NULL NOT DEFAULT,"
        "item varchar(20) WITH NULL DEFAULT NULL,qty integer WITH NULL DEFAULT 0 )");
    // The MODIFY that follows needs the table to exist, so the prepared CREATE TABLE must be
    // executed first.
    run("execute tutc_s1");
    run("execute immediate MODIFY orders TO btree UNIQUE ON id");
    EXPECT_EQ(storage("orders"), (Rows{{"btree", "U", "N"}}));
    // The statement name tutc_s1 is used a second time without being released; the new text takes
    // its place, as the execute then creates t2.
    run("prepare tutc_s1 from CREATE TABLE t2 ( a integer NOT NULL NOT DEFAULT )");
    run("execute tutc_s1");
    EXPECT_EQ(failure("execute immediate MODIFY t2 TO btree ON b"), DBS_ERR_UNKNOWN_OBJECT);
    // The failed MODIFY leaves t2 standing, so it takes this explicit drop to remove it; the drop
    // would itself fail if the table were gone.
    run("execute immediate DROP TABLE t2");
    run("commit");
    EXPECT_EQ(rows("select table_name from zrtables where table_owner = 'fred'"), (Rows{{"orders"}}));
    // A MODIFY without its ON clause is refused at prepare, before any execute.
    EXPECT_EQ(failure("prepare s from MODIFY orders TO btree"), DBS_ERR_SYNTAX);
}

TEST_F(TableDefinitionsTest, ModifyRefusesWhatItCannotKey)
{
    run("create table t (a integer not null)");
    run("create view v as select a from t");
    // Committed so that the session of ann, opened next, can see t and v.
    run("commit");
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    struct Case {
        std::string statement;
        int32_t local;
    };
    // The codes separate a missing table or column (unknown object), a view or a structure other
    // than btree (not supported), a catalog table (not allowed) and bad grammar (syntax). Key
    // columns need a comma between them, so "a b" is a syntax error.
    const std::vector<Case> cases = {
        {"modify nothere to btree on a", DBS_ERR_UNKNOWN_OBJECT},
        {"modify v to btree on a", DBS_ERR_NOT_SUPPORTED},
        {"modify zrtables to btree on table_name", DBS_ERR_NOT_ALLOWED},
        {"modify t to hash on a", DBS_ERR_NOT_SUPPORTED},
        {"modify t to btree on", DBS_ERR_SYNTAX},
        {"modify t to btree on a b", DBS_ERR_SYNTAX},
        {"modify t btree on a", DBS_ERR_SYNTAX},
        {"modify t to btree on nosuch", DBS_ERR_UNKNOWN_OBJECT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failure(c.statement), c.local) << c.statement;
    // The statement is well formed and the table exists; it is refused because t belongs to fred.
    EXPECT_EQ(failure(ann, "modify t to btree on a"), DBS_ERR_NOT_ALLOWED);
    // None of the refused statements may have changed the table, so it is still a heap without a
    // key.
    EXPECT_EQ(storage("t"), (Rows{{"heap", "D", "N"}}));
}

TEST_F(TableDefinitionsTest, DelimitedNamesWorkInEveryStatementAndCatalog)
{
    // Within a delimited name a doubled quote stands for one, so the first column is called a"b.
    run("CREATE TABLE \"Order Items\" ( \"a\"\"b\" integer NOT NULL NOT DEFAULT,"
        "\"Qty\" integer WITH NULL WITH DEFAULT )");
    // Delimited names are folded to lower case in the catalogs, hence the search for 'order
    // items'.
    EXPECT_EQ(rows("select table_name, table_owner from zrtables where table_name = 'order items'"),
              (Rows{{"order items", "fred"}}));
    run("MODIFY \"Order Items\" TO btree UNIQUE ON \"a\"\"b\"");
    EXPECT_EQ(columns("order items"),
              (Rows{{"a\"b", "N", "N", "N", "NULL", "1"}, {"qty", "Y", "Y", "Y", "0", "0"}}));
    EXPECT_EQ(storage("order items"), (Rows{{"btree", "U", "N"}}));
    run("create index \"Item Index\" on \"Order Items\" (\"Qty\")");
    run("create view \"Item View\" as select \"a\"\"b\" from \"Order Items\"");
    // The pattern matches the index and the view but not the table, whose name begins with
    // "order".
    EXPECT_EQ(rows("select table_name, table_type from zrtables where table_name like 'item%' order by table_name"),
              (Rows{{"item index", "I"}, {"item view", "V"}}));
    EXPECT_EQ(rows("select column_name from zrcolumns where table_name = 'item view'"), (Rows{{"a\"b"}}));
    run("DROP INDEX \"Item Index\"");
    run("DROP VIEW \"Item View\"");
    run("DROP TABLE \"Order Items\"");
    // Counting by owner instead of by name also catches rows left behind by the index or the view.
    EXPECT_EQ(rows("select count(*) from zrtables where table_owner = 'fred'"), (Rows{{"0"}}));
    EXPECT_EQ(rows("select count(*) from zrcolumns where table_owner = 'fred'"), (Rows{{"0"}}));
}

TEST_F(TableDefinitionsTest, DropsTakeTheirObjectsAndSynonymsOutOfTheCatalogs)
{
    run("create table t1 (a integer)");
    run("create table t2 (a integer)");
    run("commit");
    // The rows hold the synonym, its owner, the table and the table's owner. They are written
    // straight into the database file, after the commit above has ended the session's transaction.
    // Two synonyms stand for t1 and two for t2, one of these owned by ann.
    ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                          "insert into zrsynonyms values ('s1', 'fred', 't1', 'fred');"
                                          "insert into zrsynonyms values ('s2', 'fred', 't2', 'fred');"
                                          "insert into zrsynonyms values ('s3', 'ann', 't2', 'fred');"
                                          "insert into zrsynonyms values ('my \"syn\"', 'fred', 't1', 'fred');"));
    // The name is folded and its doubled quotes are reduced, which gives my "syn" as stored above.
    run("DROP SYNONYM \"My \"\"Syn\"\"\"");
    run("DROP SYNONYM s1");
    EXPECT_EQ(rows("select synonym_name from zrsynonyms order by synonym_name"), (Rows{{"s2"}, {"s3"}}));
    EXPECT_EQ(failure("DROP SYNONYM s1"), DBS_ERR_UNKNOWN_OBJECT);
    EXPECT_EQ(failure("DROP SYNONYM s3"), DBS_ERR_UNKNOWN_OBJECT);   // ann's
    EXPECT_EQ(failure("DROP SYNONYM s2 s3"), DBS_ERR_SYNTAX);
    // A table dropped takes the synonyms for it along.
    run("DROP TABLE t2");
    // Both s2 and s3 go, so the owner of a synonym makes no difference when its table is dropped.
    EXPECT_EQ(rows("select count(*) from zrsynonyms"), (Rows{{"0"}}));
    // Only its owner drops a table, view or index.
    run("create view v as select a from t1");
    run("create index i on t1 (a)");
    run("commit");
    raw::Client ann;
    ASSERT_EQ(ann.open(server().address(), "db", {}, "ann").types, std::vector<int32_t>{raw::ACCEPT});
    for (const char *drop : {"DROP TABLE t1", "DROP VIEW v", "DROP INDEX i"})
        EXPECT_EQ(failure(ann, drop), DBS_ERR_NOT_ALLOWED) << drop;
    // The refused drops left all three objects in place.
    EXPECT_EQ(rows("select table_name from zrtables where table_owner = 'fred' order by table_name"),
              (Rows{{"i"}, {"t1"}, {"v"}}));
}

TEST_F(TableDefinitionsTest, AlternateKeysAreTheUniqueIndexesBesideTheKeys)
{
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway", "boss"));
    raw::Client gateway;
    ASSERT_EQ(gateway.open(server().address(), "gw", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    // The constraint lists b before a, and zralt_columns must keep that order in key_sequence.
    run(gateway, "create table t (a integer not null, b integer not null, c integer not null, d integer, "
                 "unique (b, a))");
    run(gateway, "create unique index tc on t (c)");
    run(gateway, "create index td on t (d)");
    // The key on a is the table's own key, so k shows just its unique index kb.
    run(gateway, "create table k (a integer not null, b integer not null) with key = (a)");
    run(gateway, "create unique index kb on k (b)");
    // key_id counts within one table: t has 1 for the constraint on b,a and 2 for the index on c,
    // and k starts again at 1. The index td is not unique and does not appear.
    EXPECT_EQ(rows(gateway, "select table_name, table_owner, key_id, column_name, key_sequence from zralt_columns "
                            "order by table_name, key_id, key_sequence"),
              (Rows{{"k", "fred", "1", "b", "1"},
                    {"t", "fred", "1", "b", "1"},
                    {"t", "fred", "1", "a", "2"},
                    {"t", "fred", "2", "c", "1"}}));
    // On the product's server a storage key is no alternate key.
    run("create table p (a integer not null)");
    run("modify p to btree unique on a");
    EXPECT_EQ(rows("select count(*) from zralt_columns"), (Rows{{"0"}}));
}

TEST_F(TableDefinitionsTest, TheGatewayProfileTakesNoDefaultClause)
{
    ASSERT_TRUE(dbserver_testing::create_database(server(), "gw", "gateway", "boss"));
    raw::Client gateway;
    ASSERT_EQ(gateway.open(server().address(), "gw", {}, "fred").types, std::vector<int32_t>{raw::ACCEPT});
    for (const char *refused : {
             "create table t (a integer not null with default)",
             "create table t (a integer not null not default)",
             "create table t (a varchar(8) default 'x')",
             "create table t (a integer default null)",
             "create table t (a varchar(8) default user)",
         })
        EXPECT_EQ(failure(gateway, refused), DBS_ERR_SYNTAX) << refused;
    // Creating t here would fail if one of the refused statements had left a table of that name.
    run(gateway, "create table t (a integer not null, b integer)");
    EXPECT_EQ(failure(gateway, "alter table t add column c integer default 1"), DBS_ERR_SYNTAX);
    // The table exists and belongs to fred, so the error concerns the statement itself: this
    // profile has no MODIFY, while the product profile accepts the same text.
    EXPECT_EQ(failure(gateway, "modify t to btree on a"), DBS_ERR_SYNTAX);
    EXPECT_EQ(rows(gateway, "select count(*) from zrtables where table_name = 't'"), (Rows{{"1"}}));
}

}  // namespace
