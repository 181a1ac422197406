// Prepared statements of an association: PREPARE with and without a row
// description, DESCRIBE with and without names, EXECUTE with values bound
// to the kept text's markers, EXECUTE IMMEDIATE; and the errors of bad
// names, counts and texts, after each of which the session goes on.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbserver_testing::ServerTest;

// Modifier of a row description whose columns carry their names; a description without names is
// expected to have modifier 0.
constexpr int32_t names_follow = 0x1;

// Gtest builds a new fixture for each test, so every test starts with its own association, no
// prepared statements and an empty table t. ok() and refused() both insist on a response, since a
// refused statement must still be answered for the session to go on.
class PreparedTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        // Not committed here, so the table belongs to the transaction that the test goes on with.
        ok("create table t (a integer not null, b varchar(20))");
    }
    raw::Answer ok(std::string_view text, const std::vector<std::string> &values = {})
    {
        raw::Answer answer = client_.query(text, values);
        EXPECT_TRUE(answer.errors.empty())
            << text << ": " << (answer.errors.empty() ? "" : answer.errors[0].text);
        EXPECT_TRUE(answer.response) << text;
        return answer;
    }
    // The one error of a statement.
    raw::ErrorElement refused(std::string_view text, const std::vector<std::string> &values = {})
    {
        const raw::Answer answer = client_.query(text, values);
        EXPECT_TRUE(answer.response) << text;
        EXPECT_EQ(answer.errors.size(), 1u) << text;
        // Without an error a default element is returned, so the caller's comparison runs without
        // indexing an empty vector; the failure is already recorded above.
        return answer.errors.empty() ? raw::ErrorElement{} : answer.errors[0];
    }
    // Parses the description and checks its modifier on the way. An empty result is also the
    // proper one for a statement without rows, so an unreadable description is told apart by the
    // failure recorded here.
    std::vector<raw::Column> columns(const raw::Answer &answer, int32_t modifier)
    {
        const auto description = raw::parse_description(answer.description);
        EXPECT_TRUE(description);
        if (!description)
            return {};
        EXPECT_EQ(description->modifier, modifier);
        return description->columns;
    }

    raw::Client client_;
};

TEST_F(PreparedTest, PrepareIntoDescribesTheColumnsWithNamesOnlyWhenAskedFor)
{
    // Type, length and name, with a negative type for a nullable column. The varchar(20) has
    // length 23: 20 characters, 2 bytes of count and 1 null byte. The integer is not null and
    // keeps its plain 4.
    const std::vector<raw::Column> named = {{30, 4, "a"}, {-21, 23, "b"}, {-21, 3, "x"}};
    const std::vector<raw::Column> unnamed = {{30, 4, ""}, {-21, 23, ""}, {-21, 3, ""}};
    const char *select = "prepare q into zrsqlda using names from select a, b, 'x' || b as x from t";
    raw::Answer answer = ok(select);
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::TDESCR, raw::RESPONSE}));
    EXPECT_EQ(columns(answer, names_follow), named);

    // Names depend on the request and not on the statement: q was prepared with names, yet a plain
    // DESCRIBE gives none. The upper-case form after it finds the same q.
    answer = ok("describe q");
    EXPECT_EQ(columns(answer, 0), unnamed);
    answer = ok("DESCRIBE Q USING NAMES");
    EXPECT_EQ(columns(answer, names_follow), named);
    answer = ok("prepare q into zrsqlda from select a, b, 'x' || b as x from t");
    EXPECT_EQ(columns(answer, 0), unnamed);

    // A statement without rows is described by no columns; without into
    // only the response comes.
    answer = ok("prepare s into zrsqlda from insert into t values (?, ?)");
    EXPECT_EQ(answer.types, (std::vector<int32_t>{raw::TDESCR, raw::RESPONSE}));
    EXPECT_TRUE(columns(answer, 0).empty());
    EXPECT_EQ(ok("prepare s from insert into t values (?, ?)").types,
              std::vector<int32_t>{raw::RESPONSE});
    // A SELECT keeps its names.
    EXPECT_EQ(columns(ok("select a from t"), names_follow), (std::vector<raw::Column>{{30, 4, "a"}}));
}

TEST_F(PreparedTest, ExecuteBindsItsValuesToTheKeptTextWhichOutlivesCommitAndIsReplaced)
{
    ok("prepare s from insert into t values (?, ?)");
    ok("commit");
    const raw::Answer inserted =
        ok("execute s using  ~V , ~V ", {raw::integer_value(1), raw::varchar_value("one")});
    ASSERT_TRUE(inserted.response);
    EXPECT_EQ(inserted.response->row_count, 1);
    // The null value is declared with length 22, the 20 characters and 2 bytes of count, without
    // the null byte.
    ok("execute s using  ~V , ~V ", {raw::integer_value(2), raw::null_value(21, 22)});
    // Preparing s again replaces the insert by the delete, so the next execute passes one value
    // instead of two.
    ok("prepare s from delete from t where a = ?");
    ok("execute s using  ~V ", {raw::integer_value(1)});
    const raw::Answer left = ok("select a, b from t");
    // Row 1 was deleted by the replaced statement. The row left is 27 bytes: the integer 2, then
    // 22 zero bytes for the NULL varchar and its null byte 1.
    EXPECT_EQ(left.rows, raw::Bytes().i4(2).raw(std::string(22, '\0')).i1(1).str());
    ok("execute immediate create table u (x integer)");
    // Works only if the immediate statement really made the table u.
    ok("insert into u values (5)");
}

TEST_F(PreparedTest, BadStatementsAreRefusedAndTheSessionGoesOn)
{
    // The cases rely on both: s takes two values and returns no rows, q returns rows and so cannot
    // be executed.
    ok("prepare s from insert into t values (?, ?)");
    ok("prepare q from select a from t");
    struct Case {
        std::string text;
        std::vector<std::string> values;
        int32_t local;
        const char *sqlstate;
    };
    // Several cases try to prepare s again with a bad text. These check, together with the execute
    // at the end of the loop, that a failed PREPARE leaves the earlier s in place.
    const std::vector<Case> cases = {
        {"execute nosuch", {}, DBS_ERR_NO_STATEMENT, "07000"},
        {"describe nosuch", {}, DBS_ERR_NO_STATEMENT, "07000"},
        {"execute s using  ~V ", {raw::integer_value(1)}, DBS_ERR_VALUE_COUNT, "07001"},
        {"execute s", {}, DBS_ERR_VALUE_COUNT, "07001"},
        {"execute q", {}, DBS_ERR_ROWS_NOT_ALLOWED, "07005"},
        {"execute immediate select 1", {}, DBS_ERR_ROWS_NOT_ALLOWED, "07005"},
        {"prepare " + std::string(100000, 'n') + " from select 1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare a b from select 1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare from select 1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare 1a from select 1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare s into other from select 1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare s from select ?1", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare s from select :x", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare s from select  ~V ", {raw::integer_value(1)}, DBS_ERR_MALFORMED, "42000"},
        {"execute s using 1, 2", {}, DBS_ERR_MALFORMED, "42000"},
        {"describe s more", {}, DBS_ERR_MALFORMED, "42000"},
        {"prepare s from selec a from t", {}, DBS_ERR_SYNTAX, "42000"},
        {"prepare s from select missing from t", {}, DBS_ERR_UNKNOWN_OBJECT, "42500"},
    };
    for (const Case &c : cases) {
        // Cut to 60 characters to keep the name of 100000 characters out of the failure output.
        SCOPED_TRACE(c.text.substr(0, 60));
        const raw::ErrorElement error = refused(c.text, c.values);
        EXPECT_EQ(error.local, c.local) << error.text;
        EXPECT_EQ(error.sqlstate, c.sqlstate);
        // Needs the original two-marker insert, so it fails if the refused statement ended the
        // session or replaced s.
        ok("execute s using  ~V , ~V ", {raw::integer_value(7), raw::varchar_value("seven")});
    }
}

TEST_F(PreparedTest, AnAssociationKeepsAtMost256Statements)
{
    // Fills the association to its limit with s0, s1 and so on; the next new name is then refused.
    for (int i = 0; i < DBS_MAX_PREPARED; ++i)
        ok("prepare s" + std::to_string(i) + " from select 1");
    EXPECT_EQ(refused("prepare one_more from select 1").local, DBS_ERR_NOT_SUPPORTED);
    ok("prepare s0 from select 2");   // a replacement takes no room
    // With a limit of 256 this is the last statement prepared in the loop, still there after the
    // refusal and the replacement.
    ok("describe s255");
}

}  // namespace
