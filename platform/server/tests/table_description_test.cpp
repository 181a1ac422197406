// What the server tells of a table beyond its name: the columns of
// zrtables about storage, width, page size and expiry, the same facts in
// zrphysical_tables, every column in attribute, and the product's date
// functions of the FROM-less selects that turn an expiry into date text.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;
using Rows = std::vector<std::vector<std::string>>;

// The fixture holds one table with a column of each type under test, an index on it and a
// committed state. The session gives no user name, and the catalogs show "tester" as the owner.
class TableDescriptionTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // The columns add up to the row width of 54 checked below: 4 + 2 + 8 + 20 + 8 + 12, the
        // last being the 12 of the date.
        ASSERT_TRUE(client_.query("create table t (k integer not null, s smallint, f float, v varchar(20), "
                                  "c char(8), d date)")
                        .errors.empty());
        // The index turns table_indexes to Y but leaves the storage structure a heap.
        ASSERT_TRUE(client_.query("create index ti on t (k)").errors.empty());
        ASSERT_TRUE(client_.query("commit").errors.empty());
    }
    // The values fill the ~V markers of the statement in their order.
    Rows rows(const std::string &sql, const std::vector<std::string> &values = {})
    {
        const raw::Answer answer = client_.query(sql, values);
        EXPECT_TRUE(answer.errors.empty()) << sql << ": " << answer.errors[0].text;
        return raw::text_rows(answer);
    }

    raw::Client client_;
};

TEST_F(TableDescriptionTest, TheCatalogsDescribeATableAndItsColumns)
{
    // Row and page counts are reported as -1, not as figures, while row_width and table_reltotwid
    // both give 54.
    EXPECT_EQ(rows("select table_subtype, table_stats, table_indexes, is_readonly, num_rows, storage_structure, "
                   "number_pages, overflow_pages, row_width, location_name, expire_date, table_relversion, "
                   "table_reltotwid, table_reltcpri from zrtables where table_name = 't'"),
              (Rows{{"N", "N", "Y", "N", "-1", "heap", "-1", "-1", "54", "zr_default", "0", "0", "54", "0"}}));
    EXPECT_EQ(rows("select count(*) from zrtables where table_pagesize = 4096 and table_name = 't'"), (Rows{{"1"}}));
    EXPECT_EQ(rows("select table_owner, table_indexes, num_rows, row_width, unique_rule from zrphysical_tables "
                   "where table_name = 't'"),
              (Rows{{"tester", "Y", "-1", "54", "D"}}));
    // Integer and smallint share the format 30 and differ in their length, 4 against 2.
    EXPECT_EQ(rows("select attid, attname, attfrmt, attfrml, attowner from attribute where attrelid = 't' "
                   "order by attid"),
              (Rows{{"1", "k", "30", "4", "tester"},
                    {"2", "s", "30", "2", "tester"},
                    {"3", "f", "31", "8", "tester"},
                    {"4", "v", "37", "20", "tester"},
                    {"5", "c", "20", "8", "tester"},
                    {"6", "d", "3", "12", "tester"}}));
    // The expiry is set directly in the database file, and zrtables must then pass the number on
    // unchanged.
    ASSERT_TRUE(dbserver_testing::run_sql(server().database_file("db"),
                                          "update dbserver_owners set expire_date = 915148800 where name = 't'"));
    // This ends the transaction that the selects above ran in, so the next select reads the
    // updated row.
    ASSERT_TRUE(client_.query("commit").errors.empty());
    EXPECT_EQ(rows("select expire_date from zrtables where table_name = 't'"), (Rows{{"915148800"}}));
}

TEST_F(TableDescriptionTest, DateSelectsTurnSecondsIntoDateText)
{
    struct Case {
        std::string select;
        std::vector<std::string> values;
        std::string shown;
    };
    // 915152645 is 915148800 plus 3845 seconds, that is 1 hour, 4 minutes and 5 seconds. _time
    // drops the seconds, so the date put together from both parts ends in 01:04:00. _date pads a
    // one-digit day with a blank, as in " 1-jan-99".
    const std::vector<Case> cases = {
        {"select _date( ~V )", {raw::integer_value(915148800)}, " 1-jan-99"},
        {"select _time( ~V )", {raw::integer_value(915152645)}, "01:04"},
        {"select date_gmt(date(_date( ~V ) +(' ' +_time( ~V ))))",
         {raw::integer_value(915152645), raw::integer_value(915152645)},
         "1999_01_01 01:04:00 GMT"},
        {"select date_gmt(date('1-jan-1930') +'100 yrs')", {}, "2030_01_01 00:00:00 GMT"},
    };
    for (const Case &c : cases) {
        const Rows shown = rows(c.select, c.values);
        // This has to be an ASSERT, since the next line reads the first row and would go out of
        // bounds on an empty result.
        ASSERT_EQ(shown.size(), 1u) << c.select;
        EXPECT_EQ(shown[0][0], c.shown) << c.select;
    }
    // Floats come as "?" from text_rows: the years are told by comparisons.
    EXPECT_EQ(rows("select interval('yr', date('1-1-1930') -'1-1-1970') < 0.0, "
                   "interval('yr', date('1-1-1971') -'1-1-1970') > 0.99"),
              (Rows{{"1", "1"}}));
}

}  // namespace
