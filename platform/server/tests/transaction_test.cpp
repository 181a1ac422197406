// Transaction messages: GCA_Q_BTRAN opens a transaction that lasts to its
// end under autocommit too, GCA_Q_ETRAN commits it, and the two-phase
// commit messages are refused with "not supported" while the session goes
// on. What another association sees shows what was committed.
#include "raw_client.h"

#include <dbserver/dbserver.h>
#include <server_fixture.h>

#include <gtest/gtest.h>

namespace {

using dbserver_testing::ServerTest;

constexpr int32_t no_transaction = 0x80;

class TransactionTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        for (raw::Client *client : {&client_, &other_})
            ASSERT_EQ(client->open(server().address(), "db").types, std::vector<int32_t>{raw::ACCEPT});
        answer(client_.query("create table t (a integer)"));
        answer(client_.query("commit"));
        answer(other_.query("set autocommit on"));   // each look sees what is committed now
    }
    // The response of an answer that must carry no error.
    raw::Response answer(const raw::Answer &answer)
    {
        EXPECT_TRUE(answer.errors.empty()) << answer.errors[0].text;
        EXPECT_TRUE(answer.response);
        return answer.response.value_or(raw::Response{-1, -99});
    }
    raw::Answer message(int32_t type, std::string_view body = {})
    {
        EXPECT_EQ(client_.send(type, body), 0);
        return client_.read_answer();
    }
    // The rows of t that the other association sees.
    int32_t committed_rows() { return answer(other_.query("select a from t")).row_count; }

    raw::Client client_;
    raw::Client other_;
};

TEST_F(TransactionTest, ABegunTransactionLastsToItsEndUnderAutocommitToo)
{
    // The body a client sends: the id (11, 22, "?") and the integer 33.
    const std::string begin = raw::Bytes().i4(11).i4(22).raw("?" + std::string(63, '\0')).i4(33);
    struct Step {
        int32_t type;       // raw::QUERY with the text, or a message type
        const char *text;
        int32_t status;
        int32_t committed;  // rows the other association sees afterwards
    };
    const Step steps[] = {
        {raw::QUERY, "set autocommit on", no_transaction, 0},
        {raw::QUERY, "insert into t values (1)", no_transaction, 1},
        {raw::Q_BTRAN, "", 0, 1},
        {raw::QUERY, "insert into t values (2)", 0, 1},
        {raw::QUERY, "insert into nosuch values (3)", 0, 1},   // fails; the transaction goes on
        {raw::QUERY, "insert into t values (4)", 0, 1},
        {raw::Q_ETRAN, "", no_transaction, 3},
        {raw::QUERY, "set autocommit off", no_transaction, 3},
        {raw::Q_BTRAN, "", 0, 3},
        {raw::Q_BTRAN, "", 0, 3},   // one already open goes on
        {raw::QUERY, "insert into t values (5)", 0, 3},
        {raw::ROLLBACK, "", no_transaction, 3},
        {raw::QUERY, "insert into t values (6)", 0, 3},
        {raw::Q_ETRAN, "", no_transaction, 4},
        {raw::Q_ETRAN, "", no_transaction, 4},   // none open
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.text) + " / type " + std::to_string(step.type));
        const raw::Answer got = step.type == raw::QUERY ? client_.query(step.text)
                                                        : message(step.type, step.type == raw::Q_BTRAN ? begin : "");
        ASSERT_TRUE(got.response);
        EXPECT_EQ(got.response->status, step.status);
        EXPECT_EQ(got.response->row_count, step.type == raw::QUERY && step.text[0] == 'i' &&
                                                   got.errors.empty() ? 1 : -1);
        EXPECT_EQ(committed_rows(), step.committed);
    }
}

TEST_F(TransactionTest, ABeginWithoutTransactionDataIsTakenAndOtherBodiesAreNot)
{
    EXPECT_EQ(answer(message(raw::Q_BTRAN)).status, 0);
    EXPECT_EQ(answer(message(raw::Q_ETRAN)).status, no_transaction);
    const raw::Answer odd = message(raw::Q_BTRAN, raw::hex("0b000000 16"));
    ASSERT_EQ(odd.errors.size(), 1u);
    EXPECT_EQ(odd.errors[0].local, DBS_ERR_MALFORMED);
    ASSERT_TRUE(odd.response);
    EXPECT_EQ(odd.response->status, no_transaction);
}

TEST_F(TransactionTest, TwoPhaseCommitIsNotSupported)
{
    answer(client_.query("insert into t values (1)"));
    const std::string secure = raw::Bytes().i4(7).i4(8).raw("?" + std::string(63, '\0')).i4(1);
    const std::string xa = raw::Bytes().value(0, std::string(148, '\x05'));
    for (const auto &[type, body] : {std::pair{raw::SECURE, secure}, std::pair{raw::XA_SECURE, xa}}) {
        SCOPED_TRACE(type);
        const raw::Answer refused = message(type, body);
        EXPECT_EQ(refused.types, (std::vector<int32_t>{raw::ERROR, raw::RESPONSE}));
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0].local, DBS_ERR_NOT_SUPPORTED);
        EXPECT_EQ(refused.errors[0].sqlstate, "0A000");
        EXPECT_EQ(refused.response->status, 0);   // the transaction stays open
    }
    EXPECT_EQ(answer(message(raw::COMMIT)).status, no_transaction);
    EXPECT_EQ(committed_rows(), 1);
}

}  // namespace
