// The driver with the client API library against the stand-in server,
// which checks a users file: connect and its refusal, transactions counted
// in the database file, a described and fetched result, query information,
// conversions, close in mid-result, cancel and disconnect, and a trace that
// never holds a password.
#include <gtest/gtest.h>

#include "child_process.h"

#include <qlink/harness.h>
#include <sqlbridge.h>

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include <unistd.h>

namespace {

using dbserver_testing::ServerOptions;

// Goes into both the users file and the session, and is searched for in the trace, so it must not
// be a word that the trace could contain for another reason.
constexpr const char *password = "s3cret-word";

// Joins the driver and the real client library to a running server. SetUp loads and initialises
// the driver but leaves connecting to the test, so that a refused login can be tried as well.
// TearDown disconnects and terminates before the driver is unloaded, unless trace() has done so
// already.
class BridgeServerTest : public dbserver_testing::ServerTest {
protected:
    ServerOptions server_options() override
    {
        ServerOptions options;
        options.users_file = dbserver_testing::write_users_file(scratch(), {{"u", password}}).string();
        return options;
    }

    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the driver comes and goes while
        // the server fixture is in place.
        ServerTest::SetUp();
        trace_ = (scratch() / "trace").string();
        setenv("BRIDGEDRV_TRACEFILE", trace_.c_str(), 1);
        std::string why;
        driver_ = qlink::Driver::load(SQLBRIDGE_LIBRARY, why);
        ASSERT_NE(driver_, nullptr) << why;
        ASSERT_EQ(bridge().contextZRInit(context()), 0);
    }

    void TearDown() override
    {
        // Null when the load failed or when trace() has already unloaded the driver. Disconnecting
        // is fine even if the test never connected, as an entry without its handle just returns 0.
        if (driver_ != nullptr) {
            bridge().contextZRDisconnect(context());
            bridge().contextZRTerm(context());
        }
        driver_.reset();
        unsetenv("BRIDGEDRV_TRACEFILE");
        ServerTest::TearDown();
    }

    const qlink::DriverEntries &bridge() const { return driver_->entries(); }
    void *context() { return session_->context(); }
    qlink::Session &session() { return *session_; }

    void connect()
    {
        ASSERT_EQ(bridge().contextZRConnect(context()), 0) << text_of_error();
    }

    std::string text_of_error() const
    {
        // The record holds a null pointer when there is no error, and a std::string may not be
        // built from null.
        return session_->connection.error_text != nullptr ? session_->connection.error_text : "";
    }

    // Runs a statement that gives no rows and closes it.
    int32_t run(const std::string &text)
    {
        session_->set_query(text);
        const int32_t result = bridge().stmtZRQuery(context(), 0);
        // A failed query leaves no statement handle, so there is something to close only after
        // success. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        if (result == 0) {
            EXPECT_EQ(bridge().stmtZRClose(context()), 0);
        }
        return result;
    }

    // Starts a query and describes its result into the row buffer.
    void select(const std::string &text)
    {
        // The descriptors must be there before the row buffer is prepared, and the buffer before
        // the first fetch. A failing ASSERT ends just this helper, not the test.
        session_->set_query(text);
        ASSERT_EQ(bridge().stmtZRQuery(context(), 0), 0) << text_of_error();
        ASSERT_EQ(bridge().stmtZRGetDescriptors(context()), 0) << text_of_error();
        session_->prepare_row_buffer();
    }

    // Counts rows straight in the database file, past driver and server, so it sees what has been
    // committed and not what a transaction still holds. It returns -1 if the file cannot be opened
    // or the table cannot be counted, which no expected count can equal.
    int rows_in_file(const char *table)
    {
        sqlite3 *database = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(server().database_file("db").c_str(), &database, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt *statement = nullptr;
            const std::string count = std::string("select count(*) from ") + table;
            if (sqlite3_prepare_v2(database, count.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                rows = sqlite3_column_int(statement, 0);
            // Finalizing a null statement does nothing, so this also holds when the prepare
            // failed.
            sqlite3_finalize(statement);
        }
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // as well; closing null does nothing.
        sqlite3_close(database);
        return rows;
    }

    // The trace once the driver is unloaded.
    std::string trace()
    {
        // Disconnect and term run first so that their lines are in the trace too. Afterwards
        // driver_ is null, which keeps TearDown from repeating them, and the test must make no
        // more driver calls.
        bridge().contextZRDisconnect(context());
        bridge().contextZRTerm(context());
        driver_.reset();
        return bridge_testing::read_file(trace_ + "." + std::to_string(getpid()));
    }

    // Held by pointer so that a test can put another session in its place, for instance one with a
    // wrong password.
    std::unique_ptr<qlink::Session> session_ = std::make_unique<qlink::Session>("db", "u", password);
    std::unique_ptr<qlink::Driver> driver_;
    std::string trace_;
};

// Connecting leaves both a connection and a transaction handle in the record. The trace may show
// database, user and handles, but the password must not turn up anywhere in it.
TEST_F(BridgeServerTest, ConnectKeepsBothHandlesAndNoTraceHoldsThePassword)
{
    connect();
    EXPECT_NE(session().connection.connection_handle, nullptr);
    EXPECT_NE(session().connection.transaction_handle, nullptr);
    EXPECT_EQ(run("create table t (a integer not null)"), 0);
    const std::string text = trace();
    EXPECT_NE(text.find("contextZRConnect() connecting... dbname=db user=u\n"
                        "                  ch=0x"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" th=0x"), std::string::npos);
    EXPECT_EQ(text.find(password), std::string::npos) << text;
}

TEST_F(BridgeServerTest, AWrongPasswordIsRefusedAndLaterQueriesAreNotConnected)
{
    // Takes the place of the session from SetUp; the driver reads the password from the context it
    // is given, so this one is refused.
    session_ = std::make_unique<qlink::Session>("db", "u", "wrong");
    // The server's own error number comes through unchanged as the return value and again in the
    // connection record.
    EXPECT_EQ(bridge().contextZRConnect(context()), DBS_ERR_AUTHENTICATION);
    EXPECT_EQ(session().connection.connection_handle, nullptr);
    EXPECT_EQ(session().connection.transaction_handle, nullptr);
    EXPECT_EQ(session().connection.error_code, DBS_ERR_AUTHENTICATION);
    EXPECT_EQ(session().connection.error_class, BRIDGE_CLASS_ERROR);
    EXPECT_STREQ(session().connection.sqlstate, DBS_SQLSTATE_REJECT);
    EXPECT_NE(text_of_error().find("authentication"), std::string::npos) << text_of_error();

    session().set_query("select 1");
    // The refusal left no connection handle, so the driver answers from its own check, and its
    // text goes to the session's error list.
    EXPECT_EQ(bridge().stmtZRQuery(context(), 0), BRIDGE_NOT_CONNECTED);
    ASSERT_FALSE(session().errors.empty());
    EXPECT_EQ(session().errors.back().code, BRIDGE_NOT_CONNECTED);
    EXPECT_EQ(session().errors.back().text, "not connected");
    const std::string text = trace();
    EXPECT_NE(text.find("contextZRConnect() connect failed\n"), std::string::npos) << text;
    // A refused password is kept out of the trace just like a correct one.
    EXPECT_EQ(text.find("wrong"), std::string::npos);
}

TEST_F(BridgeServerTest, CommitAndRollbackEndTheTransactionOfTheStatements)
{
    connect();
    ASSERT_EQ(run("create table t (a integer)"), 0);
    ASSERT_EQ(run("insert into t values (1)"), 0);
    // The statement has been closed by now, but its transaction is still open: closing does not
    // commit.
    EXPECT_NE(session().connection.transaction_handle, nullptr);
    EXPECT_EQ(bridge().contextZRCommit(context()), 0);
    EXPECT_EQ(session().connection.transaction_handle, nullptr);
    // The count is read from the file by a separate SQLite connection, so it proves that the
    // commit reached the database and did not merely clear the handle.
    EXPECT_EQ(rows_in_file("t"), 1);
    EXPECT_EQ(bridge().contextZRCommit(context()), 0);   // no handle: no call

    ASSERT_EQ(run("insert into t values (2)"), 0);
    // The commit had set the handle to null; the next statement has started a new transaction and
    // stored its handle.
    EXPECT_NE(session().connection.transaction_handle, nullptr);
    EXPECT_EQ(bridge().contextZRRollback(context()), 0);
    EXPECT_EQ(session().connection.transaction_handle, nullptr);
    // Still 1: the row with the value 2 went away with the rollback, while the committed row
    // stayed.
    EXPECT_EQ(rows_in_file("t"), 1);
    const std::string text = trace();
    EXPECT_NE(text.find("contextZRCommit() pConn=0x"), std::string::npos);
    EXPECT_NE(text.find(" th=0x0\n"), std::string::npos) << text;
}

TEST_F(BridgeServerTest, AResultIsDescribedAndFetchedRowByRow)
{
    connect();
    ASSERT_EQ(run("create table r (a integer not null, b varchar(20), c float)"), 0);
    ASSERT_EQ(run("insert into r values (1, 'one', 1.5)"), 0);
    ASSERT_EQ(run("insert into r values (2, null, 2.5)"), 0);
    ASSERT_EQ(run("insert into r values (3, 'three', -0.25)"), 0);
    select("select a, b, c from r order by a");
    ASSERT_EQ(session().statement.column_count, 3);
    const QL_DESCRIPTOR *columns = session().statement.descriptors;
    // The numbers are the same as those qlinkq prints: 30 for integer, 21 for varchar and 31 for
    // float, with varchar(20) again described as 22 long.
    const struct {
        const char *name;
        int datatype, length, nullable;
    } expected[] = {{"a", 30, 4, 0}, {"b", 21, 22, 1}, {"c", 31, 8, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].datatype, expected[i].datatype) << i;
        EXPECT_EQ(columns[i].length, expected[i].length) << i;
        EXPECT_EQ(columns[i].nullable, expected[i].nullable) << i;
    }
    // A null pointer marks the cell that must come back as null, column b of the second row.
    const char *texts[3][3] = {{"1", "one", "1.5"}, {"2", nullptr, "2.5"}, {"3", "three", "-0.25"}};
    for (auto &row : texts) {
        ASSERT_EQ(bridge().stmtZRGetColumns(context()), 0) << text_of_error();
        EXPECT_EQ(session().row_buffer.fetch_flag, 0);
        for (int c = 0; c < 3; ++c) {
            QL_VALUE &value = session().row_buffer.values[c];
            EXPECT_EQ(session().row_buffer.column_flags[c], 0);
            // Compares the two as truth values, so any non-zero flag counts as null.
            EXPECT_EQ(value.null_flag != 0, row[c] == nullptr) << c;
            if (row[c] == nullptr)
                continue;
            // The text needs the column's length plus the fixed conversion room; for the
            // varchar(20) that is 22 plus QL_CONVERT_BUFFER_SIZE.
            std::vector<char> text(static_cast<size_t>(columns[c].length) + QL_CONVERT_BUFFER_SIZE);
            ASSERT_EQ(bridge().stmtZRConvertDataToString(context(), &value, const_cast<QL_DESCRIPTOR *>(&columns[c]),
                                                         text.data()), 0);
            EXPECT_STREQ(text.data(), row[c]);
        }
    }
    // Fetching past the end may be repeated: the answer stays the same, and each attempt writes
    // its own trace line, which is why three are counted below.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bridge().stmtZRGetColumns(context()), BRIDGE_NO_DATA);
    // Asked before the close, as the information belongs to the open statement. After the last row
    // the count is the 3 rows that were fetched.
    ASSERT_EQ(bridge().stmtZRQueryInfo(context()), 0);
    EXPECT_EQ(session().statement.row_count, 3);
    EXPECT_EQ(bridge().stmtZRClose(context()), 0);
    const std::string text = trace();
    EXPECT_NE(text.find("colcount=3\n a        (typ=30,len=4)  b        (typ=21,len=22)  c        "
                        "(typ=31,len=8) \n"),
              std::string::npos)
        << text;
    size_t no_data = 0;
    // Steps one character past each hit before searching again, so the loop ends when no further
    // line is found.
    for (size_t at = 0; (at = text.find("stmtZRGetColumns() no data \n", at)) != std::string::npos; ++at)
        ++no_data;
    EXPECT_EQ(no_data, 3u);
    EXPECT_NE(text.find("\trow count = 3\n\treadonly = TRUE\n"), std::string::npos) << text;
}

TEST_F(BridgeServerTest, ValuesConvertToAndFromText)
{
    connect();
    ASSERT_EQ(run("create table v (i integer, c char(5), s varchar(8))"), 0);
    ASSERT_EQ(run("insert into v values (42, '     ', 'abc')"), 0);
    select("select i, c, s from v");
    ASSERT_EQ(bridge().stmtZRGetColumns(context()), 0);
    QL_DESCRIPTOR *columns = session().statement.descriptors;
    // The lengths take in the terminating zero: "42" is compared over 3 bytes and "abc" over 4.
    // The char(5) holding five blanks comes out as one blank followed by zeros.
    const struct {
        int column;
        const char *bytes;
        size_t length;
    } cases[] = {{0, "42\0", 3}, {1, " \0\0", 3}, {2, "abc\0", 4}};
    for (const auto &c : cases) {
        // Filled with x, so the zeros compared below must have been written by the conversion and
        // cannot be left over from an empty buffer.
        std::vector<char> text(static_cast<size_t>(columns[c.column].length) + QL_CONVERT_BUFFER_SIZE, 'x');
        ASSERT_EQ(bridge().stmtZRConvertDataToString(context(), &session().row_buffer.values[c.column],
                                                     &columns[c.column], text.data()), 0);
        EXPECT_EQ(std::memcmp(text.data(), c.bytes, c.length), 0) << c.column;
    }
    QL_VALUE &number = session().row_buffer.values[0];
    // Converting from text writes over the fetched value in place: the 42 in the row buffer
    // becomes 17, which is 0x11 in the first of four little-endian bytes.
    ASSERT_EQ(bridge().stmtZRConvertDataFromString(context(), &number, &columns[0], "17"), 0);
    EXPECT_EQ(number.length, 4);
    EXPECT_EQ(std::memcmp(number.data, "\x11\0\0\0", 4), 0);
    // A text that is no number has to be refused rather than stored as some value.
    EXPECT_NE(bridge().stmtZRConvertDataFromString(context(), &number, &columns[0], "seventeen"), 0);
}

TEST_F(BridgeServerTest, CloseInMidResultCancelAndDisconnect)
{
    connect();
    ASSERT_EQ(run("create table m (a integer)"), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run("insert into m values (" + std::to_string(i) + ")"), 0);
    select("select a from m");
    ASSERT_EQ(bridge().stmtZRGetColumns(context()), 0);
    // One of three rows has been fetched, so the close has to give up a result with two rows still
    // to come.
    EXPECT_EQ(bridge().stmtZRClose(context()), 0);
    EXPECT_EQ(session().statement.statement_handle, nullptr);
    // The pointer must be cleared with the statement, or the session would keep pointing at
    // descriptors that are gone. The count goes to 0 with it.
    EXPECT_EQ(session().statement.descriptors, nullptr);   // they lived in the statement
    EXPECT_EQ(session().statement.column_count, 0);

    // Shows that the connection still works after the early close. The descending order makes the
    // first row 2, so it cannot be mistaken for a row of the earlier result.
    select("select a from m order by a desc");
    ASSERT_EQ(bridge().stmtZRGetColumns(context()), 0);
    EXPECT_EQ(std::memcmp(session().row_buffer.values[0].data, "\x02\0\0\0", 4), 0);
    EXPECT_EQ(bridge().stmtZRCancel(context()), 0);
    EXPECT_EQ(session().statement.statement_handle, nullptr);

    // After the cancel the connection takes new statements. This insert is not committed, so the
    // disconnect that follows happens with a transaction open and must still succeed.
    EXPECT_EQ(run("insert into m values (9)"), 0);
    EXPECT_EQ(bridge().contextZRDisconnect(context()), 0);
    EXPECT_EQ(session().connection.connection_handle, nullptr);
    // A second disconnect finds no handle and returns 0, which the fixture's own clean-up relies
    // on.
    EXPECT_EQ(bridge().contextZRDisconnect(context()), 0);
    const std::string text = trace();
    EXPECT_NE(text.find("stmtZRCancel() pStmt=0x"), std::string::npos);
    EXPECT_NE(text.find("contextZRDisconnect() pConn=0x"), std::string::npos);
}

TEST_F(BridgeServerTest, AServerErrorReachesTheRecordAndAQueryWithAPasswordIsNotTraced)
{
    connect();
    // The failed query returns the server's error number, and run() does not try to close it,
    // since no statement handle was left behind.
    EXPECT_EQ(run("select * from missing"), DBS_ERR_UNKNOWN_OBJECT);
    EXPECT_EQ(session().connection.error_class, BRIDGE_CLASS_ERROR);
    EXPECT_STREQ(session().connection.sqlstate, "42500");
    EXPECT_NE(text_of_error().find("missing"), std::string::npos) << text_of_error();
    EXPECT_EQ(session().statement.statement_handle, nullptr);
    // The result is not checked, as only the trace matters here. The mixed case of the keyword
    // shows that the driver spots it however it is written.
    run("create user x with PassWord = 'hidden'");
    EXPECT_EQ(run("select 1"), 0);
    const std::string text = trace();
    // The trace keeps the line for the query but puts a note in place of its text.
    EXPECT_NE(text.find("qt=0 text=(not logged)\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    // Text is withheld statement by statement: the next query, which has no password in it, is
    // traced in full again.
    EXPECT_NE(text.find("qt=0 text=select 1\n"), std::string::npos);
}

}  // namespace
