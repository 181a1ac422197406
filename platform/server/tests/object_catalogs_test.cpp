// The object system's catalogs as a raw client meets them: zr_id with its
// first id and the empty class catalogs, owned by "$tamris" and written
// only under the protect request, with the column "table" of zrclass
// named bare in every kind of statement, while the keyword TABLE keeps its
// meaning after CREATE, DROP, ALTER, TEMP and TEMPORARY and a quoted or
// literal "table" stays as it is.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;

// Index of the session parameter that the fixture's client sends with value 1 when it opens; the
// first test also opens a client without it, whose update of zr_id is refused.
constexpr int32_t protect = 770;

// Statements go through client_, while rows() reads the database file directly and not through
// that session. A test therefore has to commit a change before it looks for it with rows().
class ObjectCatalogsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs on an unopened
        // client.
        ASSERT_EQ(client_.open(server().address(), "db", {{protect, raw::integer_value(1)}}).types,
                  std::vector<int32_t>{raw::ACCEPT});
    }
    void expect_done(const std::string &statement)
    {
        SCOPED_TRACE(statement);
        const raw::Answer answer = client_.query(statement);
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
    }
    std::vector<std::string> rows(const std::string &sql)
    {
        return raw::rows_of(server().database_file("db"), sql);
    }

    raw::Client client_;
};

TEST_F(ObjectCatalogsTest, TheObjectCatalogsAreMadeWithTheDatabaseAndBelongToTheSystem)
{
    EXPECT_EQ(rows("select object_id from zr_id"), std::vector<std::string>{"10000"});
    const struct {
        const char *table;
        const char *columns;
    } catalogs[] = {
        {"zr_id", "object_id"},
        {"zrclass", "id,table,surrogate,super,level,keepstatus,hasarray,memsize"},
        {"zrreference", "id,master,mdelete,moffset,connector,detail,ddelete,doffset"},
        {"zrmethod", "id,mclass,procname,argcount,defaultperm,keepstatus,fetchlevel,classmeth"},
        {"zrcollection", "id,size,current,atend"},
    };
    for (const auto &catalog : catalogs) {
        SCOPED_TRACE(catalog.table);
        // Folding the names into one comma-separated row lets a single comparison catch a missing,
        // extra or renamed column.
        EXPECT_EQ(rows(std::string("select group_concat(name) from pragma_table_info('") + catalog.table + "')"),
                  std::vector<std::string>{catalog.columns});
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(rows(std::string("select count(*) from ") + catalog.table),
                  std::vector<std::string>{catalog.table == std::string("zr_id") ? "1" : "0"});
        const raw::Answer owner =
            client_.query(std::string("select table_owner from zrtables where table_name = '") + catalog.table + "'");
        ASSERT_TRUE(owner.errors.empty());
        // The seven characters of "$tamris" are compared and whatever follows them in the row data
        // is ignored.
        EXPECT_EQ(owner.rows.substr(0, 7), "$tamris");
    }
    raw::Client plain;
    ASSERT_EQ(plain.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    const raw::Answer refused = plain.query("update zr_id set object_id = object_id + 1");
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].local, DBS_ERR_CATALOG_WRITE);
    // The step of 10 differs from the refused step of 1 on purpose: 10000 + 10 gives 10010, while
    // a refused update that had still taken effect would show as 10011.
    expect_done("update zr_id set object_id = object_id + 10");
    expect_done("commit");
    EXPECT_EQ(rows("select object_id from zr_id"), std::vector<std::string>{"10010"});
}

TEST_F(ObjectCatalogsTest, TheColumnTableIsNamedBareAndTheKeywordKeepsItsPlace)
{
    // The order matters, as later statements use what earlier ones made: the update turns
    // 'forms_t' into 'forms', and the last one needs both the row of mine and its added column
    // note.
    const char *statements[] = {
        "insert into zrclass (id, table, surrogate, super, level, keepstatus, hasarray, memsize) "
        "values (2001, 'forms_t', 'id', 1, 1, 0, 0, 48)",
        "update zrclass set TABLE = 'forms' where zrclass.table = 'forms_t'",
        "create table mine (id integer not null, Table char(10) not null)",
        "create temp table scratch (a integer)",
        "create temporary table other (a integer)",
        "insert into mine (id, table) values (1, 'table')",
        "alter table mine add column note varchar(10)",
        "update mine set note = 'x' where \"table\" = 'table'",
    };
    for (const char *statement : statements)
        expect_done(statement);
    expect_done("commit");
    // This text goes to the file without the server's handling of the bare name, so the column has
    // to be quoted.
    EXPECT_EQ(rows("select \"table\" from zrclass where id = 2001"), std::vector<std::string>{"forms"});
    // The row matches only if the literal 'table' was stored unchanged and the update through the
    // quoted name set note to 'x'.
    const raw::Answer selected = client_.query("select table, 'table' from mine where table = 'table' and note = 'x'");
    ASSERT_TRUE(selected.errors.empty()) << selected.errors[0].text;
    EXPECT_EQ(selected.response->row_count, 1);
    expect_done("drop table mine");
    expect_done("commit");
    EXPECT_EQ(rows("select count(*) from sqlite_schema where name = 'mine'"), std::vector<std::string>{"0"});
}

}  // namespace
