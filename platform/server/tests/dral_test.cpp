// DRAL on the server: range declarations kept per association, retrieve
// with where, sort by and the aggregates count, any and max over their own
// range variables, append with values and V.all, replace, delete and
// destroy, usercode and trim, and the refusals: syntax errors, a range over
// a missing table, a catalog written without the privilege, and texts too
// long or nested too deep, after which the session goes on.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Runs statements of the DRAL language through a raw client and checks the answers and what the
// database file then holds. SetUp gives each test the committed tables p and q, with three rows
// each. The tests send text and values with dral(), which reads one answer per statement, and look
// at the stored result with rows(), which commits first. The fixture's one association serves a
// whole test, so a range declared early is still known to later statements, even after commits.
constexpr int32_t dral_language = 1;
constexpr int32_t protect = 770;

class DralTest : public ServerTest {
protected:
    // The base SetUp comes first because the client connects to the address of the fixture's
    // server. A fatal failure here keeps the test body from running on half-made tables.
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // The rows are picked to tell results apart: part 1 occurs twice in q, part 3 once and
        // part 2 not at all. The blanks after gear must be gone in the rows read back.
        for (const char *sql : {"create table p (id integer not null, name char(12) not null, w float)",
                                "insert into p values (1, 'bolt', 2.5)", "insert into p values (2, 'nut', 1.0)",
                                "insert into p values (3, 'gear  ', 7.0)",
                                "create table q (id integer not null, part integer not null)",
                                "insert into q values (10, 1)", "insert into q values (11, 1)",
                                "insert into q values (12, 3)"})
            ASSERT_TRUE(client_.query(sql).errors.empty()) << sql;
        ASSERT_TRUE(client_.query("commit").errors.empty());
    }

    // A DRAL statement: its text with " ~V " markers and the values.
    raw::Answer dral(const std::string &text, const std::vector<std::string> &values = {}, raw::Client *on = nullptr)
    {
        std::vector<std::string> body{raw::query_text(text)};
        body.insert(body.end(), values.begin(), values.end());
        raw::Client &client = on != nullptr ? *on : client_;
        // EXPECT is used because ASSERT can't return from a function with a result. The values
        // follow the text in the order of their ~V markers.
        EXPECT_EQ(client.send(raw::QUERY, raw::query_body(body, dral_language)), 0);
        return client.read_answer();
    }
    // The rows of the database file once the association's work is committed.
    std::vector<std::string> rows(const std::string &sql)
    {
        // The rows are read from the file and not through the association, so its open changes
        // have to be committed first.
        EXPECT_TRUE(client_.query("commit").errors.empty());
        return raw::rows_of(server().database_file("db"), sql);
    }

    raw::Client client_;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(DralTest, StatementsRunOnTheRangesOfTheirAssociation)
{
    ASSERT_TRUE(dral("range of x=p").errors.empty());
    ASSERT_TRUE(dral("range of y = q").errors.empty());
    struct Case {
        std::string text;
        std::vector<std::string> values;
        Rows rows;
    };
    // Some results worked out on the rows of SetUp: sorting by i:d is descending, so ids above 1
    // give 3, then 2. In the any case q has a part 3 but no part 2, giving 1 and 0. Only ids 1 and
    // 2 have w below 5.0, so max is 2. "and" binds tighter than "or": id 1 passes on the left, id
    // 3 on the right. 2*10+1-2 gives 19.
    const std::vector<Case> cases = {
        {"retrieve (n=x.name, i=x.id) where x.id > ~V sort by i:d", {raw::integer_value(1)},
         {{"gear", "3"}, {"nut", "2"}}},
        {"retrieve unique (part=y.part) sort by part", {}, {{"1"}, {"3"}}},
        {"retrieve (cnt=count(y.id where y.part= ~V ))", {raw::integer_value(1)}, {{"2"}}},
        {"retrieve (a=any(y.id where y.part=x.id and x.id=3), b=any(y.id where y.part=2))", {},
         {{"1", "0"}}},
        {"retrieve (m=max(x.id where x.w<5.0))", {}, {{"2"}}},
        {"retrieve (i=x.id) where x.id=1 or not (x.id<3) and x.id!=2 sort by i", {}, {{"1"}, {"3"}}},
        {"retrieve (s=x.id*10+1-2) where x.id=2", {}, {{"19"}}},
        {"retrieve (n=trim(x.name), u=usercode) where x.id=3", {}, {{"gear", "tester"}}},
        // A table named without a range names itself.
        {"retrieve (c=count(q.id))", {}, {{"3"}}},
    };
    for (const Case &c : cases) {
        const raw::Answer answer = dral(c.text, c.values);
        // The message may use errors[0] because it is evaluated only when the assertion fails, and
        // then the list has an entry.
        ASSERT_TRUE(answer.errors.empty()) << c.text << ": " << answer.errors[0].text;
        EXPECT_EQ(raw::text_rows(answer), c.rows) << c.text;
    }
    // Another association has no ranges of this one's: x names a table x.
    raw::Client other;
    ASSERT_EQ(other.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
    EXPECT_EQ(dral("retrieve (i=x.id)", {}, &other).errors.size(), 1u);
}

TEST_F(DralTest, AppendReplaceDeleteAndDestroyChangeRows)
{
    ASSERT_TRUE(dral("range of x=p").errors.empty());
    EXPECT_TRUE(dral("append to p(id= ~V , name= ~V , w=0.5)", {raw::integer_value(4), raw::char_value("pin")}).errors.empty());
    // DRAL refuses this column list, and the same text sent as SQL on the next line succeeds, so
    // the language number decides how a text is read.
    ASSERT_TRUE(dral("create table p2 (id integer not null, name char(12) not null, w float)").errors.size() == 1u);
    ASSERT_TRUE(client_.query("create table p2 (id integer not null, name char(12) not null, w float)").errors.empty());
    // Ids 3 and 4 match, the latter appended above, so two rows are copied.
    const raw::Answer copied = dral("append p2(x.all) where x.id>=3");
    ASSERT_TRUE(copied.errors.empty()) << copied.errors[0].text;
    ASSERT_TRUE(copied.response);
    EXPECT_EQ(copied.response->row_count, 2);
    EXPECT_EQ(rows("select id, trim(name) from p2 order by id"), (std::vector<std::string>{"3|gear", "4|pin"}));
    // q has no range declaration and stands for itself. Its row 12 holds part 3, so only the row
    // of p with id 3 changes, and its w goes from 7.0 to 8.0.
    const raw::Answer replaced = dral("replace x(w=x.w+1, name=\"big\") where x.id=q.part and q.id= ~V ",
                                      {raw::integer_value(12)});
    ASSERT_TRUE(replaced.errors.empty()) << replaced.errors[0].text;
    EXPECT_EQ(rows("select name, w from p where id = 3"), std::vector<std::string>{"big|8.0"});
    const raw::Answer deleted = dral("delete x where x.id<3");
    ASSERT_TRUE(deleted.errors.empty()) << deleted.errors[0].text;
    EXPECT_EQ(deleted.response->row_count, 2);
    EXPECT_EQ(rows("select id from p order by id"), (std::vector<std::string>{"3", "4"}));
    ASSERT_TRUE(dral("destroy p2").errors.empty());
    EXPECT_TRUE(rows("select name from sqlite_schema where name = 'p2'").empty());
}

TEST_F(DralTest, RefusalsKeepTheSession)
{
    struct Case {
        std::string text;
        int32_t local;
        std::string sqlstate;
    };
    // The 10000 parentheses test the nesting limit and the 100000 blanks the length limit; both
    // count as syntax errors. Sorting by b fails because no result column has that name. The table
    // dbserver_owners is refused just as a missing one is.
    const std::vector<Case> cases = {
        {"retrieve x.id", DBS_ERR_SYNTAX, "42000"},
        {"fetch (a=1)", DBS_ERR_SYNTAX, "42000"},
        {"retrieve (a=\"open)", DBS_ERR_SYNTAX, "42000"},
        {"retrieve (a=" + std::string(10000, '(') + "1" + std::string(10000, ')') + ")", DBS_ERR_SYNTAX, "42000"},
        {"retrieve (a=1" + std::string(100000, ' ') + ")", DBS_ERR_SYNTAX, "42000"},
        {"retrieve (a=1) sort by b", DBS_ERR_SYNTAX, "42000"},
        {"range of v=missing", DBS_ERR_NO_RANGE_TABLE, "42500"},
        {"range of v=dbserver_owners", DBS_ERR_NO_RANGE_TABLE, "42500"},
        {"append to zrakindof(class=1, akindof=1)", DBS_ERR_CATALOG_WRITE, "42501"},
        {"destroy zrakindof", DBS_ERR_NOT_ALLOWED, "42501"},
    };
    for (const Case &c : cases) {
        const raw::Answer answer = dral(c.text);
        ASSERT_EQ(answer.errors.size(), 1u) << c.text.substr(0, 60);
        EXPECT_EQ(answer.errors[0].local, c.local) << c.text.substr(0, 60) << ": " << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, c.sqlstate) << c.text.substr(0, 60);
        // A query after each refusal shows that the association still answers and that p keeps its
        // three rows.
        EXPECT_EQ(raw::text_rows(dral("retrieve (c=count(p.id))")), (Rows{{"3"}})) << c.text.substr(0, 60);
    }
    // With the privilege the catalog takes the row.
    EXPECT_EQ(client_.send(raw::MD_ASSOC, raw::session_parameters({{protect, raw::integer_value(1)}})), 0);
    // This answer has to be read before the next statement is sent, or dral() would take it for
    // its own.
    EXPECT_TRUE(client_.read_answer().errors.empty());
    EXPECT_TRUE(dral("append to zrakindof(class=1, akindof=1)").errors.empty());
    EXPECT_EQ(rows("select class, akindof from zrakindof"), std::vector<std::string>{"1|1"});
}

TEST_F(DralTest, ServerVariablesAndTheCatalogDateOfNow)
{
    const Rows variables = raw::text_rows(dral("retrieve (e=_et_sec, c=_cpu_ms, d=_dio_cnt, f=_pfault_cnt)"));
    ASSERT_EQ(variables.size(), 1u);
    // Elapsed and processor figures vary from run to run, so only their sign is checked.
    EXPECT_GE(std::stoi(variables[0][0]), 0);
    EXPECT_GE(std::stoi(variables[0][1]), 0);
    EXPECT_EQ(variables[0][2], "0");
    EXPECT_EQ(variables[0][3], "0");
    const Rows now = raw::text_rows(dral("retrieve (d=date( ~V ))", {raw::char_value("now")}));
    ASSERT_EQ(now.size(), 1u);
    // 19 characters come before the four of " GMT", which makes 23.
    EXPECT_EQ(now[0][0].size(), 23u) << now[0][0];
    EXPECT_EQ(now[0][0].substr(19), " GMT") << now[0][0];
}

}  // namespace
