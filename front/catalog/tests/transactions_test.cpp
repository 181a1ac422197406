// Front-end transactions against the recording stand-in of the run time:
// labelled transactions of which only the outermost acts, aborts inside
// them, the force-commit flag, savepoints and their fall-backs, the
// deadlock numbers and the catalog-write switch with its scope.
#include "base/tests/fresh_process.h"
#include "catalog/catalog_statements.h"
#include "catalog/tests/fake_session.h"
#include "catalog/tests/support/session_for_test.h"

namespace {

// The transaction statements sent, in order.
Calls transaction_calls()
{
    // Keeps the recorded order and drops other calls, such as ZRseterr, so a test that needs one
    // of those has to ask was_called.
    Calls kept;
    for (const std::string &call : fake_embedrt::calls())
        if (call.rfind("ZRxact(", 0) == 0 || call.rfind("ZRwritio(set", 0) == 0 ||
            call.rfind("ZRsqExImmed(", 0) == 0 || call.rfind("ZRlq_Protect(", 0) == 0)
            kept.push_back(call);
    return kept;
}

// These must match the recorded text letter for letter, including the mixed case of OFF and on
// that ZRUIautocommit sends.
constexpr const char *kOff = "ZRwritio(set AUTOCOMMIT OFF)";
constexpr const char *kOn = "ZRwritio(set AUTOCOMMIT on)";
constexpr const char *kCommit = "ZRxact(3)";
constexpr const char *kRollback = "ZRxact(2)";

class Transactions : public FakeSession {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the session is opened, then its record is filled. A
        // failed assertion here keeps the test body from running.
        FakeSession::SetUp();
        fake_embedrt::open_session();
        ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    }
};

// The label counter runs for the process; the labels handed out first are
// seen in a process of their own.
TEST_F(Transactions, OnlyTheOutermostLabelledTransactionActs)
{
    IN_FRESH_PROCESS([] {
        int32_t outer = 0, inner = 0;
        ASSERT_EQ(ZRUIlxbLabelXactBegin(&outer), 0);
        ASSERT_EQ(ZRUIlxbLabelXactBegin(&inner), 0);
        // The counter starts at 1001 and is raised before use. The inner begin takes a number too,
        // although it opens nothing.
        EXPECT_EQ(outer, 1002);
        EXPECT_EQ(inner, 1003);
        EXPECT_EQ(ZRUIinXaction(), 1);
        // While a label is set, plain begin and end return 0 before sending anything, so a helper
        // cannot commit its caller's work.
        EXPECT_EQ(ZRUIbeginXaction(), 0);
        EXPECT_EQ(ZRUIendXaction(), 0);
        // The inner label 1003 is not the recorded 1002, so this end does nothing.
        EXPECT_EQ(ZRUIlxeLabelXactEnd(inner), 0);
        EXPECT_EQ(transaction_calls(), (Calls{kOff}));
        EXPECT_EQ(ZRUIlxeLabelXactEnd(outer), 0);
        // The outer end clears the label before it calls ZRUIendXaction, which would otherwise
        // return without the commit.
        EXPECT_EQ(transaction_calls(), (Calls{kOff, kCommit, kOn}));
        EXPECT_EQ(ZRUIinXaction(), 0);
        EXPECT_EQ(ZRUIdbdata()->ui_label, 0);
    });
}

TEST_F(Transactions, AnAbortInsideRollsBackAtOnceAndTheOuterEndAgain)
{
    int32_t label = 0;
    ASSERT_EQ(ZRUIlxbLabelXactBegin(&label), 0);
    EXPECT_EQ(ZRUIabortXaction(), 0);
    // Under a label the abort rolls back and sets ui_abort_marked, but leaves autocommit alone.
    EXPECT_EQ(transaction_calls(), (Calls{kOff, kRollback}));
    EXPECT_EQ(ZRUIinXaction(), 1) << "autocommit stays off until the outermost end";
    EXPECT_EQ(ZRUIlxeLabelXactEnd(label), 0);
    // The mark turns the outer end into a second abort, which also drops statements run since the
    // first rollback.
    EXPECT_EQ(transaction_calls(), (Calls{kOff, kRollback, kRollback, kOn}));
    EXPECT_EQ(ZRUIinXaction(), 0);
}

TEST_F(Transactions, AnEndWithoutALabelledTransactionCommitsWhatIsOpen)
{
    // With no label recorded the argument is not compared, so any number ends the transaction.
    EXPECT_EQ(ZRUIlxeLabelXactEnd(5000), 0);
    EXPECT_EQ(transaction_calls(), (Calls{kCommit, kOn}));
}

TEST_F(Transactions, ForcedCommitsCommitBeforeEachBegin)
{
    EXPECT_EQ(ZRUIfxcForceXactCommit(1), 0);
    EXPECT_EQ(ZRUIbeginXaction(), 0);
    EXPECT_EQ(ZRUIabortXaction(), 0);
    // The setter returns the previous flag. The flag belongs to the process, not to the session,
    // so it is also put back to 0 here for later tests.
    EXPECT_EQ(ZRUIfxcForceXactCommit(0), 1);
    EXPECT_EQ(ZRUIbeginXaction(), 0);
    // The first begin gives commit and OFF, the abort gives rollback and on, and the second begin
    // gives OFF alone.
    EXPECT_EQ(transaction_calls(), (Calls{kCommit, kOff, kRollback, kOn, kOff}));
}

TEST_F(Transactions, AutocommitGivesTheErrorOfItsStatement)
{
    fake_embedrt::script().failing[kOff] = 4700;
    EXPECT_EQ(ZRUIautocommit(0), 4700);
    // ZRUIautocommit sets ui_in_transaction before it reads the error number.
    EXPECT_EQ(ZRUIinXaction(), 1) << "the field changes anyway";
}

TEST_F(Transactions, SavepointsAreNumberedAndRolledBackTo)
{
    ASSERT_EQ(ZRUIbeginXaction(), 0);
    char first[UI_SAVEPOINT_NAME_SIZE] = "", second[UI_SAVEPOINT_NAME_SIZE] = "";
    EXPECT_EQ(FEestabsp(first), 0);
    EXPECT_EQ(FEestabsp(second), 0);
    // Names come from ui_savepoint, which is raised after each use; rolling back to the first does
    // not lower it.
    EXPECT_STREQ(first, "ZR_0");
    EXPECT_STREQ(second, "ZR_1");
    FEabortsp(first, 0);
    EXPECT_EQ(transaction_calls(), (Calls{kOff, "ZRsqExImmed(SAVEPOINT ZR_0)", "ZRsqExImmed(SAVEPOINT ZR_1)",
                                          "ZRsqExImmed(ROLLBACK WORK TO ZR_0)"}));
    EXPECT_STREQ(stmt_buffer, "ROLLBACK WORK TO ZR_0");
    // The failing SAVEPOINT is not shown: no_err is installed around it.
    EXPECT_TRUE(was_called("ZRseterr(routine)"));
    // The handler found before the SAVEPOINT, null here, is put back afterwards.
    EXPECT_TRUE(was_called("ZRseterr(null)"));
    // A began value of 0 returns at once, so the count stays at the four calls above.
    FEclearsp(0);
    EXPECT_EQ(transaction_calls().size(), 4u) << "a savepoint ends with its transaction";
}

TEST_F(Transactions, ARefusedSavepointOutsideATransactionBeginsOne)
{
    fake_embedrt::script().failing["ZRsqExImmed(SAVEPOINT ZR_0)"] = 2100;
    char name[UI_SAVEPOINT_NAME_SIZE] = "";
    // With in_transaction 0, a failed SAVEPOINT becomes a whole transaction. The result 1 must be
    // handed to the clear or abort call, which then ends that transaction.
    EXPECT_EQ(ZRUIesp_estabSP(name, 0), 1);
    EXPECT_EQ(ZRUIinXaction(), 1);
    EXPECT_EQ(ZRUIdbdata()->ui_savepoint, 0);
    ZRUIcsp_clearSP(1);
    EXPECT_EQ(transaction_calls(), (Calls{"ZRsqExImmed(SAVEPOINT ZR_0)", kOff, kCommit, kOn}));
    fake_embedrt::calls().clear();
    // The clear call reset the counter to 0, so the next name is ZR_0 again and this entry matches
    // it.
    fake_embedrt::script().failing["ZRsqExImmed(SAVEPOINT ZR_0)"] = 2100;
    EXPECT_EQ(FEestabsp(name), 0) << "inside a transaction nothing falls back";
    EXPECT_EQ(transaction_calls(), (Calls{"ZRsqExImmed(SAVEPOINT ZR_0)"}));
}

TEST_F(Transactions, ANullNameOrACommonSqlServerBeginsATransactionInstead)
{
    // A null name begins a transaction even when the caller says it is inside one.
    EXPECT_EQ(ZRUIesp_estabSP(nullptr, 1), 1);
    EXPECT_EQ(transaction_calls(), (Calls{kOff}));
    fake_embedrt::calls().clear();
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_NO_DELIMITED, "00600", UI_DML_COMMON_SQL);
    char name[UI_SAVEPOINT_NAME_SIZE] = "unchanged";
    EXPECT_EQ(FEestabsp(name), 0);
    // Both calls pass in_transaction 1, which on such a server returns before the name is written
    // or read.
    FEabortsp(name, 0);
    EXPECT_TRUE(fake_embedrt::calls().empty());
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(ZRUIesp_estabSP(name, 0), 1);
    EXPECT_EQ(transaction_calls(), (Calls{kOff}));
    fake_embedrt::calls().clear();
    // FEabortsp always passes in_transaction 1, so began is not even looked at; the next call
    // passes 0 and does roll back.
    FEabortsp(name, 1);
    EXPECT_TRUE(fake_embedrt::calls().empty()) << "inside a transaction no savepoint was set";
    ZRUIasp_abortSP(name, 1, 0);
    EXPECT_EQ(transaction_calls(), (Calls{kRollback, kOn}));
}

TEST_F(Transactions, ARollbackToANameThatIsNotOneSendsNothing)
{
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_LOWER_CASE, "00605", UI_DML_SQL);
    // In turn: text after a name, no name at all, a qualified name and a delimiter left open. Each
    // is refused before a statement is built.
    for (const char *name : {"ZR_0; drop table x", "", "a.b", "\"open"}) {
        FEabortsp(name, 0);
        EXPECT_TRUE(transaction_calls().empty()) << name;
    }
    FEabortsp("\"My Point\"", 0);
    // A delimited name is accepted with its quotes, and its case follows the session's setting for
    // delimited names.
    EXPECT_EQ(transaction_calls(), (Calls{"ZRsqExImmed(ROLLBACK WORK TO \"my point\")"}));
}

TEST_F(Transactions, DeadlocksAreThreeServerNumbers)
{
    for (const int32_t number : {4700, 4706, 49900})
        EXPECT_EQ(ZRUIdeadlock(number), 1) << number;
    // The match is exact, sign included: neither neighbours nor negated numbers count.
    for (const int32_t number : {-4700, 0, 4701, 49901, -49900})
        EXPECT_EQ(ZRUIdeadlock(number), 0) << number;
}

TEST_F(Transactions, AMultiStatementTransactionIsTheRunTimesItem)
{
    EXPECT_EQ(FEinMST(), 0);
    // FEinMST asks the run time, not the session record, and turns any nonzero answer into 1.
    fake_embedrt::script().items[73] = 1;
    EXPECT_EQ(FEinMST(), 1);
}

TEST_F(Transactions, TheCatalogWriteSwitchIsKeptAndItsScopeRestoresIt)
{
    zruicw1_CatWriteOn();
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 1);
    zruicw0_CatWriteOff();
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    EXPECT_EQ(transaction_calls(), (Calls{"ZRlq_Protect(1)", "ZRlq_Protect(0)"}));
    fake_embedrt::calls().clear();
    {
        const fe::catalog::CatalogWriteScope outer;
        EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 1);
        // The inner scope starts with the switch already on, so two scopes send only one pair of
        // calls and the outer one switches off.
        const fe::catalog::CatalogWriteScope inner;
    }
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0);
    EXPECT_EQ(transaction_calls(), (Calls{"ZRlq_Protect(1)", "ZRlq_Protect(0)"}));
    fake_embedrt::calls().clear();
    fake_embedrt::script().failing["ZRlq_Protect(1)"] = 3600;
    zruicw1_CatWriteOn();
    // The field is set only after ZRlq_Protect has succeeded.
    EXPECT_EQ(ZRUIdbdata()->ui_catalog_write, 0) << "a refused switch changes nothing";
}

TEST_F(Transactions, ACommonSqlServerHasNoCatalogWriteSwitchUnlessDistributed)
{
    ZRUIsetSessionForTest(UI_LOWER_CASE, UI_NO_DELIMITED, "00600", UI_DML_COMMON_SQL);
    zruicw1_CatWriteOn();
    zruicw0_CatWriteOff();
    // The check comes before ZRsqInit, so not even that call is recorded.
    EXPECT_TRUE(fake_embedrt::calls().empty());
    // The distributed capability alone lifts the restriction; the session still speaks common SQL.
    ZRUIdbdata()->ui_capabilities |= UI_CAP_DISTRIBUTED;
    zruicw1_CatWriteOn();
    EXPECT_EQ(transaction_calls(), (Calls{"ZRlq_Protect(1)"}));
}

}  // namespace
