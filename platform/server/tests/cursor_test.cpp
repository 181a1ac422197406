// Cursors as a raw client drives them: OPEN's answer, GCA_FETCH of one row
// and of many (the count in the id's name), the end-of-cursor status, the
// transaction a cursor keeps open, and the bad input each message may
// carry, after which the session goes on.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using dbserver_testing::ServerTest;

// The tests compare this with the whole status of a fetch, so no other bit may come with it.
constexpr int32_t no_rows = 0x10;
// Tested with & where a cursor must hold the transaction open, and as the whole status where
// closing the cursor must have ended it.
constexpr int32_t no_transaction = 0x80;
constexpr int32_t delete_with_owner = 43;   // GCA1_DELETE
constexpr int32_t delete_message = 17;      // GCA_DELETE
constexpr int32_t close_message = 18;       // GCA_CLOSE

// Fills with blanks to `size` and would also cut a longer name. The default 64 is the length of
// the name in a cursor id.
std::string padded(std::string name, size_t size = 64)
{
    name.resize(size, ' ');
    return name;
}

// Each test starts with one open session on "db" and a committed table t holding 1 to 5. The
// helpers talk over that one session, so an answer left unread would be taken for the next
// message's.
class CursorTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A failed ASSERT in SetUp keeps googletest from running the test body, so no test runs
        // without its session and table.
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        ASSERT_TRUE(client_.query("create table t (a integer not null)").errors.empty());
        ASSERT_TRUE(client_.query("insert into t values (1), (2), (3), (4), (5)").errors.empty());
        // The table has to outlive a rollback: the test of the cursor limit rolls back and then
        // opens a cursor on t again.
        ASSERT_TRUE(client_.query("commit").errors.empty());
    }
    // OPEN `name` for the text after "cursor for"; the server's id.
    raw::Answer open(const std::string &name, const std::string &select)
    {
        // The ~Q mark stands for the three values sent along: two integers and the name in 64
        // bytes. The integers are 1 and 2 for every cursor, so cursors opened by one test differ
        // in the request by their name.
        return client_.query("open  ~Q  cursor for " + select,
                             {raw::integer_value(1), raw::integer_value(2),
                              raw::char_value(padded(name))});
    }
    // The id with `count` in its name's second half ("" for one row).
    static std::string with_count(const std::string &id, const std::string &count)
    {
        // An id is 8 bytes and a name of 64. The first 8 + 32 = 40 bytes stay, and the count takes
        // the last 32: "3" becomes a 3 and 31 blanks, and the id keeps its 72 bytes.
        return id.substr(0, 8 + 32) + padded(count, 32);
    }
    raw::Answer message(int32_t type, std::string_view body)
    {
        EXPECT_EQ(client_.send(type, body), 0);
        return client_.read_answer();
    }
    // The ASSERT guards errors[0] and leaves this helper alone, not the calling test. The RESPONSE
    // must follow even an error, since it ends the answer.
    void expect_error(const raw::Answer &answer, int32_t local)
    {
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, local) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
    }
    void expect_session_goes_on()
    {
        // Exactly these four bytes must come back: a is not null, so no null byte follows the
        // value. Leftovers of an earlier answer would show here.
        const raw::Answer answer = client_.query("select a from t where a = 1");
        EXPECT_TRUE(answer.errors.empty());
        EXPECT_EQ(answer.rows, raw::Bytes().i4(1).str());
    }

    raw::Client client_;
};

TEST_F(CursorTest, FetchesOneRowOrManyAndEndsWithStatusExactly0x10)
{
    const raw::Answer opened = open("c1", "select a from t order by a for readonly ");
    // OPEN sends the id and the row description but no rows; those wait for the first fetch.
    ASSERT_EQ(opened.types, (std::vector<int32_t>{raw::QC_ID, raw::TDESCR, raw::RESPONSE}));
    // Two integers of 4 bytes and the name of 64.
    ASSERT_EQ(opened.query_id.size(), 72u);
    EXPECT_EQ(opened.query_id.substr(8), padded("c1"));
    EXPECT_EQ(opened.response->status & no_transaction, 0);   // a cursor keeps it open

    // The id goes back as it came, the second half of its name blank, which asks for one row.
    raw::Answer one = message(raw::FETCH, opened.query_id);
    EXPECT_EQ(one.rows, raw::Bytes().i4(1).str());
    EXPECT_EQ(one.response->row_count, 1);
    EXPECT_EQ(one.response->status, 0);
    // The cursor stands after row 1, so three rows are 2, 3 and 4. The status stays 0 while row 5
    // is left.
    raw::Answer three = message(raw::FETCH, with_count(opened.query_id, "3"));
    EXPECT_EQ(three.rows, raw::Bytes().i4(2).i4(3).i4(4).str());
    EXPECT_EQ(three.response->status, 0);
    // Twenty are asked for and one is left: the last row and the end status come in the same
    // answer.
    raw::Answer rest = message(raw::FETCH, with_count(opened.query_id, "20"));
    EXPECT_EQ(rest.rows, raw::Bytes().i4(5).str());
    EXPECT_EQ(rest.response->row_count, 1);
    EXPECT_EQ(rest.response->status, no_rows);
    // A fetch past the end is no error; it repeats the end status with a row count of 0.
    raw::Answer end = message(raw::FETCH, opened.query_id);
    EXPECT_EQ(end.response->row_count, 0);
    EXPECT_EQ(end.response->status, no_rows);

    // Closing the last cursor under autocommit commits.
    ASSERT_TRUE(client_.query("commit").errors.empty());
    // The commit before this ends the transaction that c1 kept open, so autocommit is switched on
    // outside a transaction.
    ASSERT_TRUE(client_.query("set autocommit on").errors.empty());
    const raw::Answer again = open("c2", "select a from t");
    EXPECT_EQ(again.response->status & no_transaction, 0);
    const raw::Answer closed = message(close_message, again.query_id);
    EXPECT_TRUE(closed.errors.empty());
    EXPECT_EQ(closed.response->status, no_transaction);
}

TEST_F(CursorTest, BadInputGetsAnErrorAndTheSessionGoesOn)
{
    const raw::Answer opened = open("c1", "select a from t");
    ASSERT_TRUE(opened.errors.empty());
    const std::string id = opened.query_id;
    // Zero, a negative number, one too large for 32 bits, one that fits but is refused as too
    // many, and digits with a letter after them.
    for (const char *count : {"0", "-5", "99999999999", "150001", "12x"}) {
        SCOPED_TRACE(count);
        expect_error(message(raw::FETCH, with_count(id, count)), DBS_ERR_MALFORMED);
    }
    // The id stops after the first half of its name, 40 of its 72 bytes.
    expect_error(message(raw::FETCH, id.substr(0, 40)), DBS_ERR_MALFORMED);
    std::string unknown = id;
    // The id stays well formed and keeps the name c1, but its first byte differs. The error is
    // therefore about the cursor's state and not the message's form, and the name alone does not
    // find a cursor.
    unknown[0] = 99;
    expect_error(message(raw::FETCH, unknown), DBS_ERR_CURSOR_STATE);
    // GCA1_DELETE whose lengths run past the message.
    expect_error(message(delete_with_owner, id + raw::Bytes().i4(500).str()), DBS_ERR_MALFORMED);
    // The first length, 0, is in order; the second is negative and must be refused like the one
    // that is too large.
    expect_error(message(delete_with_owner, id + raw::Bytes().i4(0).i4(-1).str()),
                 DBS_ERR_MALFORMED);
    // No current row, then a read-only cursor.
    expect_error(message(delete_message, id + raw::Bytes().i4(1).raw("t").str()),
                 DBS_ERR_CURSOR_STATE);
    const raw::Answer readonly = open("ro", "select a from t for readonly");
    // The fetch gives the cursor a current row, so the refusal that follows cannot come from the
    // lack of one.
    message(raw::FETCH, readonly.query_id);
    expect_error(message(delete_message, readonly.query_id + raw::Bytes().i4(1).raw("t").str()),
                 DBS_ERR_CURSOR_STATE);
    // The cursor is still open after all the refused messages, so this close succeeds. The second
    // close and the fetch then find it gone.
    EXPECT_TRUE(message(close_message, id).errors.empty());
    expect_error(message(close_message, id), DBS_ERR_CURSOR_STATE);
    expect_error(message(raw::FETCH, id), DBS_ERR_CURSOR_STATE);
    // A name in place of a select asks for a prepared statement, and none of that name was
    // prepared.
    expect_error(open("c3", "s_unknown"), DBS_ERR_NO_STATEMENT);
    expect_session_goes_on();
}

TEST_F(CursorTest, AnAssociationKeepsAtMost256Cursors)
{
    for (int i = 0; i < DBS_MAX_CURSORS; ++i)
        ASSERT_TRUE(open("c" + std::to_string(i), "select a from t").errors.empty()) << i;
    expect_error(open("one_more", "select a from t"), DBS_ERR_NOT_SUPPORTED);
    // The rollback frees the places of all the cursors at once, with no close message, and the
    // next OPEN succeeds.
    ASSERT_TRUE(client_.query("rollback").errors.empty());
    EXPECT_TRUE(open("after", "select a from t").errors.empty());
    expect_session_goes_on();
}

}  // namespace
