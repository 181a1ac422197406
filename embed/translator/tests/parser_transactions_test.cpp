// The transaction statements: run-time calls without a sync-up (COMMIT,
// ROLLBACK, ABORT, BEGIN and END TRANSACTION, PREPARE TO COMMIT), their
// soft keywords and warnings, and the savepoint forms that go to the
// server as text (SAVEPOINT, ROLLBACK TO, ABORT TO), with their flags.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "esq_state.h"
#include "parser_support.h"
#include "scan_support.h"
#include "test_support.h"

namespace {

using esqltest::compact;
using esqltest::message_codes;
using esqltest::parse_text;
using esqltest::Parsed;

// The prepare rows draw on these: lo is an int and is accepted as a transaction id, while f is a
// float and is refused with E_EQ0061. The name hi is left out on purpose, since prepare_undeclared
// expects E_EQ0502 for it.
const char *const kDeclarations =
    "EXEC SQL BEGIN DECLARE SECTION;\nint lo;\nfloat f;\nEXEC SQL END DECLARE SECTION;\n";

// Part of the expected calls for statements sent as text; the ZRxact and ZRsqTPC rows leave it
// out, which is how they show that no sync-up follows.
const std::string kSync = "ZRsyncup((char*)0,0);";

// The calls that send `query`, compacted as the code is.
std::string text(const std::string &query)
{
    // The query is set between quotes without any escaping, so a caller must pass inner quotes
    // already escaped, as the savepoint_delimited row does.
    return "ZRwritio(0,(short*)0,1,32,0,\"" + compact(query) + "\");" + kSync;
}

class ParserTransactions : public ::testing::Test {
protected:
    // Runs after each row as well as each plain test, so that state left by one parse does not
    // carry over to the next.
    void TearDown() override { esqltest::reset_state(); }
};

struct TransactionRow {
    const char *label;
    std::string statement;
    std::string calls;   // after ZRsqInit, compacted
    // Expected message codes, separated by single spaces; empty when the statement should draw
    // none.
    std::string codes;
    uint32_t flags = 0;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TransactionRow; failures then show the label instead of raw bytes.
void PrintTo(const TransactionRow &row, std::ostream *os) { *os << row.label; }

// Rows with these flags expect the same calls as without them and differ only in the codes: plain
// COMMIT gains E_EQ0507, while COMMIT WORK stays silent.
constexpr uint32_t kFlagging = EQ_COREWARN | EQ_FIPSWARN;

const std::vector<TransactionRow> &transaction_rows()
{
    // A faulty word or value still yields a call: COMMIT WORKS gives ZRxact(3) with E_EQ0069,
    // ROLLBACK WORKS TO is sent with the word corrected to work, and the float :f is replaced by
    // 0. An undeclared :hi is still written by name.
    static const std::vector<TransactionRow> rows = {
        {"commit", "COMMIT", "ZRxact(3);", ""},
        {"commit_work", "COMMIT WORK", "ZRxact(3);", ""},
        {"commit_works", "COMMIT WORKS", "ZRxact(3);", "E_EQ0069"},
        {"rollback", "ROLLBACK", "ZRxact(2);", ""},
        {"rollback_work", "rollback work", "ZRxact(2);", ""},
        {"abort", "ABORT", "ZRxact(2);", "E_EQ0135"},
        {"begin_transaction", "BEGIN TRANSACTION", "ZRxact(0);", "E_EQ0135"},
        {"end_transaction", "END TRANSACTION", "ZRxact(1);", "E_EQ0135"},
        {"prepare", "PREPARE TO COMMIT WITH highdxid = 1, lowdxid = :lo", "ZRsqTPC(1,lo);", ""},
        {"prepare_float", "PREPARE TO COMMIT WITH highdxid = 1, lowdxid = :f", "ZRsqTPC(1,0);", "E_EQ0061"},
        {"prepare_undeclared", "PREPARE TO COMMIT WITH highdxid = :hi, lowdxid = 2", "ZRsqTPC(hi,2);", "E_EQ0502"},
        {"prepare_misspelt", "PREPARE TO COMMIT WITH high = 1, lowdxid = 2", "ZRsqTPC(1,2);", "E_EQ0069"},
        {"savepoint", "SAVEPOINT sp1", text("savepoint sp1"), ""},
        {"savepoint_number", "SAVEPOINT 5", text("savepoint 5"), ""},
        {"savepoint_delimited", "SAVEPOINT \"Sp\"", text("savepoint \\\"Sp\\\""), ""},
        {"rollback_to", "ROLLBACK TO sp1", text("rollback to sp1"), ""},
        {"rollback_work_to", "ROLLBACK WORK TO sp1", text("rollback work to sp1"), ""},
        {"rollback_works_to", "ROLLBACK WORKS TO sp1", text("rollback work to sp1"), "E_EQ0069"},
        {"abort_to", "ABORT TO sp1", text("abort to sp1"), "E_EQ0135"},
        {"flag_commit", "COMMIT", "ZRxact(3);", "E_EQ0507", kFlagging},
        {"flag_commit_work", "COMMIT WORK", "ZRxact(3);", "", kFlagging},
        {"flag_rollback", "ROLLBACK", "ZRxact(2);", "E_EQ0507", kFlagging},
        {"flag_abort", "ABORT", "ZRxact(2);", "E_EQ0135 E_EQ0504 E_EQ0505", kFlagging},
        {"flag_begin", "BEGIN TRANSACTION", "ZRxact(0);", "E_EQ0135 E_EQ0504 E_EQ0505", kFlagging},
        {"flag_prepare", "PREPARE TO COMMIT WITH highdxid = 1, lowdxid = 2", "ZRsqTPC(1,2);", "E_EQ0504 E_EQ0505",
         kFlagging},
        {"flag_savepoint", "SAVEPOINT s", text("savepoint s"), "E_EQ0504 E_EQ0505", kFlagging},
        {"flag_rollback_to", "ROLLBACK TO s", text("rollback to s"), "E_EQ0504 E_EQ0507", kFlagging},
        {"flag_rollback_work_to", "ROLLBACK WORK TO s", text("rollback work to s"), "E_EQ0504 E_EQ0506", kFlagging},
        {"flag_abort_to", "ABORT TO s", text("abort to s"), "E_EQ0135 E_EQ0504 E_EQ0505", kFlagging},
    };
    return rows;
}

class Transactions : public ParserTransactions, public ::testing::WithParamInterface<TransactionRow> {};

TEST_P(Transactions, WriteTheirCalls)
{
    const TransactionRow &row = GetParam();
    esqltest::expect_calls_after_init(kDeclarations, row.statement, row.calls, row.codes, row.flags);
}

// The names made here must be unique and hold only letters, digits and underscores, so keep new
// labels to that form.
INSTANTIATE_TEST_SUITE_P(Rows, Transactions, ::testing::ValuesIn(transaction_rows()),
                         esqltest::row_label<TransactionRow>);

TEST_F(ParserTransactions, CallsAreFollowedByTheTestsAndNoSyncUp)
{
    // SQLCA is included so that the SQLWARNING condition has a structure to test; the check must
    // come straight after ZRxact(3), inside the same braces.
    const Parsed parsed = parse_text("EXEC SQL INCLUDE SQLCA;\nEXEC SQL WHENEVER SQLWARNING CALL warned;\nEXEC SQL COMMIT;\n");
    EXPECT_NE(compact(parsed.code).find("{ZRsqInit(&sqlca);ZRxact(3);if(sqlca.sqlwarn.sqlwarn0=='W')warned();}"),
              std::string::npos)
        << parsed.code;
    // Searches the whole output, so a sync-up anywhere would fail the test, not just one next to
    // the commit.
    EXPECT_EQ(parsed.code.find("ZRsyncup"), std::string::npos);
}

TEST_F(ParserTransactions, TheOldFormsAreWarningsOnly)
{
    const Parsed parsed = parse_text("EXEC SQL ABORT;\n");
    EXPECT_TRUE(esqltest::mentions(parsed.out, "Warning in file prog.sc, line 1:\nE_EQ0135 'abort' is an old form")) << parsed.out;
}

}  // namespace
