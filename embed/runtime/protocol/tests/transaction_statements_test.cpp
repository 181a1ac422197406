// Transactions, the interrupt of a loop and DISCONNECT as a scripted peer
// sees them: a statement that leaves a transaction open marks the next
// SQLCA, each transaction statement goes as its message (BEGIN with its
// fixed id and integer), PREPARE TO COMMIT with the transaction's id, a
// session hook refuses them, DISCONNECT commits an open transaction before
// the release (not under a session hook), and the interrupt of an SQL loop
// keeps the rows read and a transaction open.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "connect_session_fixture.h"
#include "embed_statements.h"

// Declared here so that a test can send a statement without also reading its response, which
// leaves the answer outstanding as in a running loop.
extern "C" void ZRqry_send(void);   // the run time's send of the open message

namespace {

using testpeer::Bytes;
using testpeer::Golden;
using testpeer::Step;

// A transaction id on the wire: two numbers, "?" and zeros to 64
// characters.
Golden transaction_id(int32_t high, int32_t low)
{
    Golden g;
    // Two four-byte numbers and 64 characters, the "?" and 63 zeros, make 72 bytes. Callers append
    // the integer that follows the id in the message.
    g.i4(high).i4(low).text("?").append(Bytes(63, 0));
    return g;
}

// Adds ways to look at the session and the SQLCA to the scripted-peer fixture. A test writes the
// peer's steps first, runs statements against them, then compares the messages the peer received.
class Transactions : public connect_testing::ConnectStatement {
protected:
    // Reads the flag of the current session, so there must be one: don't call this after a
    // disconnect.
    static bool in_transaction() { return (ZRlbqcb->lq_flags & ZR_SF_TRANSACTION) != 0; }

    static std::vector<uint32_t> types(const std::vector<testpeer::Message> &messages)
    {
        std::vector<uint32_t> found;
        for (const testpeer::Message &m : messages)
            found.push_back(m.type);
        return found;
    }

    // Reads the eight one-character warning fields as a single string, starting at sqlwarn0, so
    // the index in the string is the number of the field.
    std::string warnings() const { return std::string(&sqlca_.sqlwarn.sqlwarn0, 8); }
};

// The peer's response status decides: 0 leaves the transaction open after the insert, and
// GCA_RS_NO_TRANSACTION ends it after the commit.
TEST_F(Transactions, AStatementThatLeavesATransactionOpenMarksTheNextArea)
{
    testpeer::Peer &p = peer({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0, 1)),
                              Step::expect(GCA_COMMIT),
                              Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    sql("insert into t values (1)");
    EXPECT_EQ(sqlca_.sqlerrd[2], 1);
    EXPECT_TRUE(in_transaction());
    // The mark is set when the next statement prepares the area, not when the insert returns.
    ZRsqInit(&sqlca_);
    // Six blanks come before the T, so it stands in sqlwarn6.
    EXPECT_EQ(warnings(), "      T ");
    EXPECT_EQ(ZRxact(3), 0);
    EXPECT_FALSE(in_transaction());
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(warnings(), std::string(8, ' '));
    const std::vector<testpeer::Message> sent = after_session(received(p));
    // The second message is read below, so the test must stop here if there are fewer.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, GCA_COMMIT);
    EXPECT_TRUE(sent[1].data.empty());
}

TEST_F(Transactions, EachTransactionStatementGoesAsItsMessage)
{
    // Each row is one call in a single session, so the order matters: a BEGIN row opens what the
    // next row ends. The sql field also selects the message: code 2 goes as GCA_ABORT without it
    // and as GCA_ROLLBACK with it.
    const struct {
        int code;
        bool sql;
        uint32_t type;
        Bytes body;
        int32_t status;
        bool open_after;
    } cases[] = {
        {0, true, GCA_Q_BTRAN, transaction_id(11, 22).i4(33).bytes(), 0, true},
        {1, false, GCA_Q_ETRAN, {}, GCA_RS_NO_TRANSACTION, false},
        {0, false, GCA_Q_BTRAN, transaction_id(11, 22).i4(33).bytes(), 0, true},
        {2, false, GCA_ABORT, {}, GCA_RS_NO_TRANSACTION, false},
        {0, true, GCA_Q_BTRAN, transaction_id(11, 22).i4(33).bytes(), 0, true},
        {2, true, GCA_ROLLBACK, {}, GCA_RS_NO_TRANSACTION, false},
        {3, true, GCA_COMMIT, {}, GCA_RS_NO_TRANSACTION, false},
    };
    testpeer::Script script;
    // The peer's steps come from the same table as the calls, so a new row needs no second entry
    // here.
    for (const auto &c : cases) {
        script.push_back(Step::expect(c.type));
        script.push_back(Step::send(GCA_RESPONSE, golden::response(c.status, -1)));
    }
    testpeer::Peer &p = peer(script);
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // ZRsqInit is what makes a statement an SQL one, so the rows of the other language skip
        // it.
        if (c.sql)
            ZRsqInit(&sqlca_);
        EXPECT_EQ(ZRxact(c.code), 0);
        EXPECT_EQ(in_transaction(), c.open_after);
        EXPECT_EQ(ZRlbqcb->lq_error.err_number, 0);
    }
    const std::vector<testpeer::Message> sent = after_session(received(p));
    // At least one message per row. What the session sends after them is not compared.
    ASSERT_GE(sent.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].type, cases[i].type);
        // Compared as hex text, so that a difference can be read in the failure output.
        EXPECT_EQ(testpeer::to_hex(sent[i].data), testpeer::to_hex(cases[i].body));
    }
}

// Both forms are tried in one transaction: the two-number id, and the long id with two integers
// behind it.
TEST_F(Transactions, PrepareToCommitSendsTheTransactionsId)
{
    testpeer::Peer &p = peer({Step::expect(GCA_SECURE),
                              Step::send(GCA_RESPONSE, golden::response(0, -1)),
                              Step::expect(GCA_XA_SECURE),
                              Step::send(GCA_RESPONSE, golden::response(0, -1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRsqInit(&sqlca_);
    // The numbers 7 and -8 become the two halves of the id, and the message ends with the integer
    // 1.
    EXPECT_EQ(ZRsqTPC(7, -8), 0);
    std::array<unsigned char, 140> xa_id{};
    // Bytes 0 to 139, all different, so a shifted or shortened copy would show in the comparison.
    for (std::size_t i = 0; i < xa_id.size(); ++i)
        xa_id[i] = static_cast<unsigned char>(i);
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRsqXATPC(xa_id.data(), 3, 4), 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // Without an id there is nothing to prepare: refused, nothing sent.
    ZRsqInit(&sqlca_);
    ZRsqXATPC(nullptr, 3, 4);
    EXPECT_EQ(sqlca_.sqlcode, -31000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x970010);
    const std::vector<testpeer::Message> sent = after_session(received(p));
    // The exact list proves that the refused third call sent nothing: after the two prepares comes
    // only the release.
    ASSERT_EQ(types(sent), (std::vector<uint32_t>{GCA_SECURE, GCA_XA_SECURE, GCA_RELEASE}));
    EXPECT_EQ(testpeer::to_hex(sent[0].data), testpeer::to_hex(transaction_id(7, -8).i4(1).bytes()));
    EXPECT_EQ(testpeer::to_hex(sent[1].data),
              testpeer::to_hex(Golden().append(xa_id).i4(3).i4(4).bytes()));
}

TEST_F(Transactions, ASessionHookRefusesTransactionStatements)
{
    testpeer::Peer &p = peer();
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    // Answers 7 for operation 1 with subcode 2 and 0 for anything else, so other uses of the hook
    // go through.
    ZRglbcb->lg_session_hook = [](int32_t operation, int32_t subcode, intptr_t, intptr_t, void *,
                                  intptr_t) -> int32_t {
        return operation == 1 && subcode == 2 ? 7 : 0;
    };
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRxact(3), 7);   // the hook's answer, and nothing sent
    EXPECT_EQ(sqlca_.sqlcode, 0);
    ZRsqInit(&sqlca_);
    // The same hook refuses this call too, but here the refusal shows as an error in the SQLCA,
    // where ZRxact left sqlcode at 0.
    ZRsqTPC(1, 2);
    EXPECT_EQ(sqlca_.sqlcode, -33000);
    EXPECT_EQ(sqlca_.sqlerrd[0], 0x9700D5);
    EXPECT_EQ(types(after_session(received(p))), std::vector<uint32_t>{GCA_RELEASE});
}

TEST_F(Transactions, DisconnectCommitsAnOpenTransactionBeforeTheRelease)
{
    testpeer::Peer &p = peer({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0, 1)),
                              Step::expect(GCA_COMMIT),
                              Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1)),
                              Step::expect(GCA_RELEASE)});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    // The response status of 0 leaves this insert's transaction open, so the disconnect has
    // something to commit.
    sql("insert into t values (1)");
    ZRsqInit(&sqlca_);
    EXPECT_EQ(ZRsqDisconnect(), 0);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    // The test has already disconnected, so it just waits for the peer to finish its script.
    const std::vector<testpeer::Message> sent = after_session(p.wait());
    ASSERT_EQ(types(sent), (std::vector<uint32_t>{GCA_QUERY, GCA_COMMIT, GCA_RELEASE}));
    // The release carries a single four-byte integer of zero, with no error to report.
    EXPECT_EQ(testpeer::to_hex(sent[2].data), "00 00 00 00");
}

TEST_F(Transactions, UnderASessionHookDisconnectDoesNotCommit)
{
    testpeer::Peer &p = peer({Step::expect(GCA_QUERY), Step::send(GCA_RESPONSE, golden::response(0, 1)),
                              Step::expect(GCA_RELEASE)});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    sql("insert into t values (1)");
    // The hook answers 0 and so refuses nothing. Its presence alone is enough for the disconnect
    // to leave out the commit.
    ZRglbcb->lg_session_hook = [](int32_t, int32_t, intptr_t, intptr_t, void *,
                                  intptr_t) -> int32_t { return 0; };
    ZRsqInit(&sqlca_);
    ZRsqDisconnect();
    EXPECT_EQ(ZRglbcb->lg_sessions, nullptr);
    // The release follows the query directly, although the transaction was still open.
    EXPECT_EQ(types(after_session(p.wait())), (std::vector<uint32_t>{GCA_QUERY, GCA_RELEASE}));
}

TEST_F(Transactions, TheInterruptOfAnSqlLoopKeepsTheRowsReadAndATransactionOpen)
{
    // The peer gives the first query no response. It waits for the interrupt and acknowledges it,
    // and only the second query is answered.
    testpeer::Peer &p = peer({Step::expect(GCA_QUERY), Step::expect(GCA_ATTENTION),
                              Step::send(GCA_IACK, Golden().i4(0).bytes()),
                              Step::expect(GCA_QUERY),
                              Step::send(GCA_RESPONSE, golden::response(GCA_RS_NO_TRANSACTION, -1))});
    sql_connect("mydb");
    ASSERT_EQ(sqlca_.sqlcode, 0);
    ZRsqInit(&sqlca_);
    ZRwritio(0, nullptr, 1, 32, 0, "select a from t");
    // Sends the query and returns with the response unread, which ZRsyncup would have waited for.
    ZRqry_send();
    // The loop as its start and two rows leave it.
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    // The loop state is set by hand because the peer sends no rows. ZRbreak finds an SQL loop with
    // two rows read.
    block.lq_flags |= ZR_SF_LOOP;
    block.lq_loop_dml = ZR_DML_SQL;
    block.lq_rowcount = 2;
    block.lq_rdesc.rd_column = 0;
    // A running loop keeps its session on the stack. The check for st_sid 0 below shows that the
    // interrupt takes it off again.
    ZRLQsepSessionPush();
    EXPECT_EQ(ZRbreak(), 0);
    EXPECT_EQ(block.lq_rowcount, 2);
    // The count of rows read reaches the program through the SQLCA, and the interrupt is not
    // reported as an error.
    EXPECT_EQ(sqlca_.sqlerrd[2], 2);
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // No response gave a transaction status, so the run time itself takes the interrupted query's
    // transaction to be open.
    EXPECT_TRUE(in_transaction());
    EXPECT_EQ(block.lq_flags & ZR_SF_LOOP, 0);
    EXPECT_EQ(ZRglbcb->lg_stack.st_sid, 0);

    // The next statement is read as its own.
    sql("select 1");
    EXPECT_EQ(sqlca_.sqlcode, 0);
    // This response says that there is no transaction, which clears the flag. It also shows that
    // the answer was matched to this statement and not to the interrupted one.
    EXPECT_FALSE(in_transaction());
    const std::vector<testpeer::Message> sent = after_session(received(p));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, GCA_ATTENTION);
    EXPECT_EQ(testpeer::to_hex(sent[1].data), "01 00 00 00");   // a loop's interrupt
}

}  // namespace
