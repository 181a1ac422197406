// Transactions of a session over its SQLite connection: BEGIN before the
// first statement, COMMIT at once under autocommit unless the client began
// the transaction, ROLLBACK of what a failed statement opened.
#include "transaction.h"

#include <dbserver/dbserver.h>

#include <chrono>
#include <thread>

namespace dbserver {

Outcome Transactions::run(const Statement &statement, const RunOptions &options,
                          const std::function<bool()> &interrupt, ResultSink &sink)
{
    // SQLite gives up on a lock at once, without waiting, where waiting could
    // deadlock, and also while another connection is closing. A statement that
    // opened the transaction it failed in lost nothing: it is tried again
    // until the busy timeout is spent, unless its rows have begun to go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DBS_BUSY_TIMEOUT_MS);
    for (;;) {
        bool opened = false;
        Outcome outcome = attempt(statement, options, interrupt, sink, opened);
        if (!opened || outcome.described || outcome.kind != Outcome::Kind::failed ||
            outcome.error.local_error != DBS_ERR_BUSY ||
            std::chrono::steady_clock::now() >= deadline || interrupt())
            return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Outcome Transactions::attempt(const Statement &statement, const RunOptions &options,
                              const std::function<bool()> &interrupt, ResultSink &sink,
                              bool &opened)
{
    if (!database_.in_transaction()) {
        begun_ = false;
        Outcome begin;
        if (!database_.control("BEGIN", begin.error)) {
            begin.kind = Outcome::Kind::failed;
            return begin;
        }
        opened = true;
    }
    const bool commits = autocommit_ && !begun();
    Outcome outcome = database_.execute(statement, options, interrupt, sink);
    if (outcome.kind != Outcome::Kind::done) {
        if (opened || commits)
            rollback();
        return outcome;
    }
    if (commits && database_.in_transaction()) {
        std::vector<ErrorElement> errors;
        commit(errors);
        if (!errors.empty()) {
            outcome.kind = Outcome::Kind::failed;
            outcome.row_count = -1;
            outcome.error = errors.front();
        }
    }
    return outcome;
}

void Transactions::begin(std::vector<ErrorElement> &errors)
{
    if (!database_.in_transaction()) {
        ErrorElement error;
        if (!database_.control("BEGIN", error)) {
            errors.push_back(error);
            return;
        }
    }
    begun_ = true;
}

void Transactions::commit(std::vector<ErrorElement> &errors)
{
    begun_ = false;
    if (!database_.in_transaction())
        return;
    ErrorElement error;
    if (!database_.control("COMMIT", error)) {
        errors.push_back(error);
        rollback();
    }
}

void Transactions::rollback()
{
    begun_ = false;
    if (!database_.in_transaction())
        return;
    ErrorElement ignored;
    database_.control("ROLLBACK", ignored);
}

void Transactions::set_autocommit(bool on, std::vector<ErrorElement> &errors)
{
    if (on)
        commit(errors);
    autocommit_ = on;
}

int32_t Transactions::status() const
{
    return database_.in_transaction() ? 0 : RESPONSE_NO_TRANSACTION;
}

}  // namespace dbserver
