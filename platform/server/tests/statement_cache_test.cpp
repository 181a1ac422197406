// The statements an association keeps prepared for its plain statements
// with host values: a text run again is not prepared again, a table
// changed under a kept text (by the association itself or by another) is
// never served by what the statement was before, and the number kept stays
// at its bound. The server's log notes each preparation.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class StatementCacheTest : public dbserver_testing::ServerTest {
protected:
    dbserver_testing::ServerOptions server_options() override
    {
        dbserver_testing::ServerOptions options;
        options.log_file = (scratch() / "log").string();
        return options;
    }
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    }
    // Runs a statement that must succeed.
    raw::Answer ok(raw::Client &client, const std::string &text, const std::vector<std::string> &values = {})
    {
        raw::Answer answer = client.query(text, values);
        EXPECT_TRUE(answer.errors.empty()) << text << ": " << answer.errors[0].text;
        EXPECT_TRUE(answer.response) << text;
        return answer;
    }
    // The preparations of plain statements with host values the log notes.
    int preparations() const
    {
        std::ifstream in(scratch() / "log");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.ends_with("  statement prepared") ? 1 : 0;
        return count;
    }
    std::vector<std::string> rows(const std::string &sql)
    {
        return raw::rows_of(server().database_file("db"), sql);
    }

    raw::Client client_;
};

const std::string insert = "insert into t (a, b) values ( ~V , ~V )";

TEST_F(StatementCacheTest, AKeptInsertIsPreparedAgainForATableChangedUnderIt)
{
    ok(client_, "create table t (a integer not null, b varchar(4))");
    ok(client_, insert, {raw::integer_value(1), raw::varchar_value("one")});
    ok(client_, insert, {raw::integer_value(2), raw::varchar_value("two")});
    EXPECT_EQ(preparations(), 1);

    // A column added: the row the text stores has the new column's default.
    ok(client_, "alter table t add column c integer default 7");
    ok(client_, insert, {raw::integer_value(3), raw::varchar_value("thre")});
    EXPECT_EQ(preparations(), 2);

    // The table made again with other columns, and a value check of its own.
    ok(client_, "drop table t");
    ok(client_, "create table t (b varchar(2), a integer not null, d integer default 9)");
    ok(client_, insert, {raw::integer_value(4), raw::varchar_value("iv")});
    EXPECT_EQ(preparations(), 3);
    const raw::Answer too_long = client_.query(insert, {raw::integer_value(5), raw::varchar_value("five")});
    ASSERT_EQ(too_long.errors.size(), 1u);
    EXPECT_EQ(too_long.errors[0].local, DBS_ERR_VALUE);
    ok(client_, "commit");
    EXPECT_EQ(rows("select b, a, d from t"), std::vector<std::string>{"iv|4|9"});

    // Undone by a rollback, or one to a savepoint: the text serves the
    // table as it was again.
    ok(client_, "alter table t add column e integer default 11");
    ok(client_, insert, {raw::integer_value(6), raw::varchar_value("vi")});
    ok(client_, "rollback");
    ok(client_, insert, {raw::integer_value(7), raw::varchar_value("vi")});
    ok(client_, "savepoint before_e");
    ok(client_, "alter table t add column e integer default 11");
    ok(client_, insert, {raw::integer_value(8), raw::varchar_value("vi")});
    ok(client_, "rollback to before_e");
    ok(client_, insert, {raw::integer_value(9), raw::varchar_value("ix")});
    ok(client_, "commit");
    EXPECT_EQ(rows("select b, a, d from t order by a"),
              (std::vector<std::string>{"iv|4|9", "vi|7|9", "ix|9|9"}));
    EXPECT_EQ(preparations(), 7);
}

TEST_F(StatementCacheTest, AKeptSelectDescribesTheColumnsAnotherAssociationGaveItsTable)
{
    ok(client_, "create table t (a integer not null, b varchar(4))");
    ok(client_, "insert into t values (1, 'one')");
    ok(client_, "commit");
    const std::string select = "select * from t where a = ~V ";
    EXPECT_EQ(ok(client_, select, {raw::integer_value(1)}).rows, raw::Bytes().i4(1).i2(3).raw("one").i1(0).i1(0).str());
    ok(client_, "commit");

    raw::Client other;
    ASSERT_EQ(other.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    ok(other, "drop table t");
    ok(other, "create table t (a integer not null, c float not null)");
    ok(other, "insert into t values (1, 2.5)");
    ok(other, "commit");

    const raw::Answer again = ok(client_, select, {raw::integer_value(1)});
    const std::optional<raw::Description> described = raw::parse_description(again.description);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->columns, (std::vector<raw::Column>{{30, 4, "a"}, {31, 8, "c"}}));
    EXPECT_EQ(again.rows, raw::Bytes().i4(1).raw(raw::float_value(2.5).substr(12)).str());
    EXPECT_EQ(preparations(), 1);   // SQLite prepared it again itself
}

TEST_F(StatementCacheTest, ManyTextsKeepOnlyTheMostRecentlyUsed)
{
    constexpr int texts = 10000;
    const auto text = [](int i) { return "select ~V + " + std::to_string(i); };
    for (int i = 0; i < texts; ++i)
        ASSERT_TRUE(client_.query(text(i), {raw::integer_value(1)}).response) << i;
    EXPECT_EQ(preparations(), texts);
    // The last DBS_STATEMENT_CACHE texts are kept, the one before them not.
    ok(client_, text(texts - DBS_STATEMENT_CACHE), {raw::integer_value(1)});
    EXPECT_EQ(preparations(), texts);
    ok(client_, text(texts - DBS_STATEMENT_CACHE - 1), {raw::integer_value(1)});
    EXPECT_EQ(preparations(), texts + 1);
}

}  // namespace
