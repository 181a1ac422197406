// Transactions and DISCONNECT of a program against the stand-in server:
// DISCONNECT commits the session's work, also after a failed statement;
// BEGIN opens a transaction under autocommit that ROLLBACK undoes; the
// DISCONNECT of another session by name leaves the current one working;
// and the interrupt of a SELECT loop keeps the rows read as the row count,
// with a transaction open, and the next statement works.
#include <server_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connect_session_fixture.h"

namespace {

// The values of column k of table t in `file`, in order.
std::vector<int> keys(const std::filesystem::path &file)
{
    // The server's file is read directly, not through the session under test. A null k would show
    // up as 0 instead of throwing.
    std::vector<int> found;
    for (const dbserver_testing::DatabaseRow &row :
         dbserver_testing::database_rows(file, "select k from t order by k"))
        found.push_back(std::stoi(row.at(0).value_or("0")));
    return found;
}

class ServerSessions : public dbserver_testing::ServerTest {
protected:
    // The variables are set to null before the base fixture starts and before a test connects, so
    // settings inherited from the calling shell do not change the results.
    void SetUp() override
    {
        reset_run_time(Connections::released);
        for (const char *name : {"ZR_EMBED_SET", "TMZ_SYSTEM_SET", "TMZ_SET", "TMZ_SET_SHOP",
                                 "TMZ_SET_ONE", "TMZ_SET_TWO", "ZR_DBPROMPT"})
            environment_.set(name, nullptr);
        ServerTest::SetUp();
        area_ = fresh_sqlca();
    }
    void TearDown() override
    {
        reset_run_time(Connections::released);
        reset_library();
        ServerTest::TearDown();
    }

    // A failed ASSERT returns from this helper only, so the calling test goes on after it.
    void connect(const char *database)
    {
        ZRsqInit(&area_);
        ZRsqConnect(0, database, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(area_.sqlcode, 0) << database;
    }

    // Runs one statement that returns no rows. ZRsqInit comes first so that the outcome lands in
    // area_, and ZRsyncup finishes the statement, so a test reads area_ before the next call
    // resets it.
    void sql(const char *text)
    {
        ZRsqInit(&area_);
        ZRwritio(0, nullptr, 1, 32, 0, text);
        ZRsyncup(nullptr, 0);
    }

    void disconnect()
    {
        ZRsqInit(&area_);
        ZRsqDisconnect();
    }

    // Reads the flags of whichever session ZRlbqcb points to, so the answer changes when the
    // current session does.
    static bool in_transaction() { return (ZRlbqcb->lq_flags & ZR_SF_TRANSACTION) != 0; }

    Environment environment_;
    ZRSQLCA area_{};
};

TEST_F(ServerSessions, DisconnectCommitsTheSessionsWorkAlsoAfterAFailure)
{
    connect("shop");
    sql("create table t (k integer not null primary key, v varchar(10))");
    ASSERT_EQ(area_.sqlcode, 0);
    sql("insert into t values (1, 'kept')");
    ASSERT_EQ(area_.sqlcode, 0);
    EXPECT_TRUE(in_transaction());
    // Key 1 is already there. The generic error comes back negated in sqlcode and the local number
    // in sqlerrd[0].
    sql("insert into t values (1, 'again')");
    EXPECT_EQ(area_.sqlcode, -40200);
    EXPECT_EQ(area_.sqlerrd[0], 4500);
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    // No COMMIT was sent, so row 1 can only be in the file because DISCONNECT committed it.
    EXPECT_EQ(keys(server().database_file("shop")), std::vector<int>{1});
}

TEST_F(ServerSessions, BeginOpensATransactionUnderAutocommitThatRollbackUndoes)
{
    connect("shop");
    sql("create table t (k integer not null primary key)");
    sql("set autocommit on");
    ASSERT_EQ(area_.sqlcode, 0);
    ZRsqInit(&area_);
    // ZRxact takes 0 for BEGIN here, 2 for the ROLLBACK below, and 3 where a later test ends its
    // transaction.
    ZRxact(0);
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_TRUE(in_transaction());
    sql("insert into t values (2)");
    EXPECT_TRUE(in_transaction());
    ZRsqInit(&area_);
    ZRxact(2);
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_FALSE(in_transaction());
    sql("insert into t values (3)");
    EXPECT_FALSE(in_transaction());   // committed at once
    // The session is still connected here, so seeing 3 in the file proves the commit. The missing
    // 2 proves the rollback.
    EXPECT_EQ(keys(server().database_file("shop")), std::vector<int>{3});
}

TEST_F(ServerSessions, DisconnectOfAnotherSessionLeavesTheCurrentOneWorking)
{
    connect("one");
    sql("create table t (k integer not null primary key)");
    connect("two");
    sql("create table t (k integer not null primary key)");
    ZR_LBQ_SESSION *two = ZRlbqcb;
    // Names the session for the ZRsqDisconnect that follows. The name has to survive the ZRsqInit
    // inside disconnect().
    ZRLQcnConName("one");
    disconnect();
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(ZRlbqcb, two);
    EXPECT_EQ(ZRglbcb->lg_session_count, 1);
    sql("insert into t values (7)");
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(area_.sqlerrd[2], 1);
    // No name is set this time, so the current session ends and its row 7 is committed.
    disconnect();
    EXPECT_EQ(keys(server().database_file("two")), std::vector<int>{7});
    EXPECT_TRUE(keys(server().database_file("one")).empty());
}

TEST_F(ServerSessions, TheInterruptOfASelectLoopKeepsTheRowsReadAndATransactionOpen)
{
    connect("shop");
    sql("create table t (k integer not null primary key)");
    sql("insert into t values (1)");
    sql("insert into t values (2)");
    sql("insert into t values (3)");
    ZRsqInit(&area_);
    // Ends the transaction the inserts opened, so that the one found after the loop must come from
    // the SELECT.
    ZRxact(3);
    ASSERT_FALSE(in_transaction());

    ZRsqInit(&area_);
    ZRwritio(0, nullptr, 1, 32, 0, "select k from t order by k");
    ZRretinit(nullptr, 0);
    ASSERT_EQ(ZRerrtest(), 0);
    // As translated code runs it: the interrupt leaves the loop past its end.
    std::vector<int> read;
    bool interrupted = false;
    while (ZRnextget() == 1) {
        int k = 0;
        ZRgetdomio(nullptr, 1, 30, sizeof k, &k);
        read.push_back(k);
        // Stopping at the second of three rows leaves one unread, so the interrupt really cuts the
        // loop short.
        if (read.size() == 2) {
            ZRbreak();
            interrupted = true;
            break;
        }
    }
    if (!interrupted)
        ZRflush(nullptr, 0);
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(read, (std::vector<int>{1, 2}));
    EXPECT_EQ(area_.sqlcode, 0);
    EXPECT_EQ(area_.sqlerrd[2], 2);
    EXPECT_TRUE(in_transaction());
    // ZRflush is skipped on this path, so ZRbreak alone has to bring st_sid back to 0.
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);

    sql("insert into t values (4)");
    EXPECT_EQ(area_.sqlcode, 0);
    disconnect();
    // Row 4 joined the open transaction and was committed by the DISCONNECT.
    EXPECT_EQ(keys(server().database_file("shop")), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
