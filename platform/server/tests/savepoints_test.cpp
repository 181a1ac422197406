// Savepoints of a client, checked in the database file: set in the session's
// transaction under a name or a number, also through execute immediate,
// rolled back to without ending the transaction or its cursors; refused
// under autocommit without a transaction, for names of the server's own and
// for names against the rule, after which the session goes on.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;

// A bit of the response's status, set when no transaction is open after the statement. The tests
// mask it out with & and compare the result with 0 or with the bit itself, so other status bits do
// not disturb them.
constexpr int32_t no_transaction = 0x80;

// Gives each test an open session on "db" and an empty, committed table t. Statements go through
// client_, while results are checked through committed(), which reads the database file instead.
class SavepointTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so nothing is
        // sent on a session that was not accepted.
        ASSERT_EQ(client_.open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        done(client_.query("create table t (a integer not null)"));
        // Without this commit the plain rollback in a later test would undo the table too, and the
        // first savepoint would join a transaction that is already open.
        done(client_.query("commit"));
    }
    // The response of an answer that must carry no error.
    static raw::Response done(const raw::Answer &answer)
    {
        // The streamed text is evaluated only when the check fails, that is when errors[0] exists.
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
        // A missing response has failed the test by now; the stand-by value lets callers read
        // status without touching an empty optional.
        return answer.response.value_or(raw::Response{-1, -99});
    }
    static void expect_error(const raw::Answer &answer, int32_t local, const char *sqlstate)
    {
        // Fatal, because the next lines index errors[0]. ASSERT needs a void function, which is
        // why done(), returning a value, uses EXPECT.
        ASSERT_EQ(answer.errors.size(), 1u);
        EXPECT_EQ(answer.errors[0].local, local) << answer.errors[0].text;
        EXPECT_EQ(answer.errors[0].sqlstate, sqlstate);
        EXPECT_TRUE(answer.response);
    }
    // Sorted by the integer column, so "10" comes after "9" although the values arrive as strings;
    // back() is the highest number committed.
    std::vector<std::string> committed() { return raw::rows_of(server().database_file("db"), "select a from t order by a"); }

    raw::Client client_;
};

TEST_F(SavepointTest, ARollbackToASavepointUndoesWhatCameAfterIt)
{
    struct Form {
        const char *set;
        const char *back;
    };
    // Upper and lower case, a number, a quoted name with a blank and a closing semicolon, and the
    // execute immediate prefix; WORK and SAVEPOINT are optional in the way back.
    const Form forms[] = {
        {"SAVEPOINT ZR_0", "ROLLBACK WORK TO ZR_0"},
        {"savepoint zr_1", "rollback to savepoint zr_1"},
        {"savepoint 5", "rollback to 5"},
        {"savepoint \"Mixed Case\";", "Rollback Work To Savepoint \"Mixed Case\""},
        {"execute immediate SAVEPOINT ZR_2", "execute immediate ROLLBACK WORK TO ZR_2"},
    };
    int row = 0;
    for (const Form &form : forms) {
        SCOPED_TRACE(form.set);
        // The counter runs on across the rounds and does not step back with a rollback, so each
        // round inserts three fresh numbers: 1, 2, 3, then 4, 5, 6.
        done(client_.query("insert into t values (" + std::to_string(++row) + ")"));
        EXPECT_EQ(done(client_.query(form.set)).status & no_transaction, 0);
        done(client_.query("insert into t values (" + std::to_string(++row) + ")"));
        EXPECT_EQ(done(client_.query(form.back)).status & no_transaction, 0);   // still open
        done(client_.query("insert into t values (" + std::to_string(++row) + ")"));
        // Ends the round's transaction, so the next form starts with a new one.
        EXPECT_EQ(done(client_.query("commit")).status & no_transaction, no_transaction);
        EXPECT_EQ(committed().back(), std::to_string(row));
    }
    // The second row of each round is gone: 2, 5, 8, 11 and 14.
    EXPECT_EQ(committed(), (std::vector<std::string>{"1", "3", "4", "6", "7", "9", "10", "12", "13", "15"}));
}

TEST_F(SavepointTest, ASavepointOpensTheTransactionOnlyWithAutocommitOff)
{
    // With autocommit off it opens one.
    EXPECT_EQ(done(client_.query("savepoint first")).status & no_transaction, 0);
    // Ends the transaction the savepoint opened, so autocommit is switched on with none open.
    done(client_.query("rollback"));
    done(client_.query("set autocommit on"));
    const raw::Answer refused = client_.query("savepoint x");
    expect_error(refused, DBS_ERR_NOT_SUPPORTED, "0A000");
    EXPECT_EQ(refused.response->status & no_transaction, no_transaction);
    // Within a transaction the client began it is set.
    const std::string begin = raw::Bytes().i4(1).i4(2).raw("?" + std::string(63, '\0')).i4(3);
    // Begins the transaction by a message of its own instead of a statement. Its answer is read
    // before the next query, which keeps requests and answers paired.
    ASSERT_EQ(client_.send(raw::Q_BTRAN, begin), 0);
    done(client_.read_answer());
    done(client_.query("insert into t values (1)"));
    done(client_.query("savepoint x"));
    done(client_.query("insert into t values (2)"));
    // Takes back row 2 only; the transaction stays open until Q_ETRAN ends it and keeps row 1.
    done(client_.query("rollback to x"));
    ASSERT_EQ(client_.send(raw::Q_ETRAN, ""), 0);
    done(client_.read_answer());
    EXPECT_EQ(committed(), std::vector<std::string>{"1"});
}

TEST_F(SavepointTest, BadSavepointStatementsAreRefusedAndTheSessionGoesOn)
{
    const std::string long_name(10000, 'n');
    // Names beginning with dbserver_ in either case, an overlong name bare and quoted, missing or
    // malformed names, and last a well-formed name that was not set.
    const std::string statements[] = {
        "savepoint dbserver_statement",
        "savepoint DBSERVER_copy",
        "rollback to dbserver_statement",
        "savepoint " + long_name,
        "savepoint \"" + long_name + "\"",
        "rollback work to " + long_name,
        "savepoint",
        "savepoint a b",
        "savepoint 'quoted'",
        "savepoint 5a",
        "savepoint \"open",
        "rollback to",
        "rollback work to savepoint",
        "rollback work to nosuch",
    };
    // Opens the transaction the refusals happen in; this row must outlive all of them.
    done(client_.query("insert into t values (1)"));
    for (const std::string &statement : statements) {
        // Cut to 40 characters to keep the 10000-character names out of the trace.
        SCOPED_TRACE(statement.substr(0, 40));
        const raw::Answer answer = client_.query(statement);
        expect_error(answer, DBS_ERR_SYNTAX, "42000");
        EXPECT_EQ(answer.response->status & no_transaction, 0);   // the transaction stays open
    }
    done(client_.query("commit"));
    EXPECT_EQ(committed(), std::vector<std::string>{"1"});
}

TEST_F(SavepointTest, ACursorOpenBeforeTheRollbackStaysOpen)
{
    done(client_.query("insert into t values (1), (2), (3)"));
    done(client_.query("savepoint s"));
    std::string name = "c1";
    // The cursor's name is sent at a fixed 64 characters, padded with blanks.
    name.resize(64, ' ');
    const raw::Answer opened = client_.query("open  ~Q  cursor for select a from t order by a for readonly",
                                             {raw::integer_value(1), raw::integer_value(2), raw::char_value(name)});
    // Opening sends the description but no rows; they come one by one with FETCH.
    ASSERT_EQ(opened.types, (std::vector<int32_t>{raw::QC_ID, raw::TDESCR, raw::RESPONSE}));
    // Deletes the rows under the open cursor; the rollback brings them back before the first
    // fetch.
    done(client_.query("delete from t"));
    done(client_.query("rollback to s"));
    for (int32_t value : {1, 2, 3}) {
        // The id from the open answer still names the cursor after the rollback.
        ASSERT_EQ(client_.send(raw::FETCH, opened.query_id), 0);
        const raw::Answer row = client_.read_answer();
        EXPECT_TRUE(row.errors.empty());
        EXPECT_EQ(row.rows, raw::Bytes().i4(value).str());
    }
    done(client_.query("commit"));
    EXPECT_EQ(committed(), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
