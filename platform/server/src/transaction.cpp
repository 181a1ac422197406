// Transactions of a session over its SQLite connection: BEGIN before the
// first statement (IMMEDIATE, after the writer turn, when it writes),
// COMMIT at once under autocommit unless the client began the transaction,
// ROLLBACK of what a failed statement opened; the writer turn given back
// whenever the transaction has ended.
#include "transaction.h"

#include <dbserver/dbserver.h>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "errors.h"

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
    if (!database_.in_transaction())
        begun_ = false;
    const bool commits = autocommit_ && !begun();
    RunOptions guarded = options;
    // One pointer: the call is kept without an allocation of its own.
    const struct {
        Transactions *self;
        const std::function<bool()> *interrupt;
        bool *opened;
    } turn{this, &interrupt, &opened};
    guarded.before_run = [&turn](bool writes, ErrorElement &error) {
        return turn.self->before_run(writes, *turn.interrupt, *turn.opened, error);
    };
    Outcome outcome = database_.execute(statement, guarded, interrupt, sink);
    if (outcome.kind == Outcome::Kind::failed && outcome.error.local_error == DBS_ERR_BUSY)
        cautious_ = true;
    if (outcome.kind != Outcome::Kind::done) {
        if (opened || commits)
            rollback();
        settle();
        return outcome;
    }
    if (!holds_turn_ && database_.in_transaction())
        has_read_ = true;
    if (commits && database_.in_transaction()) {
        std::vector<ErrorElement> errors;
        commit(errors);
        if (!errors.empty()) {
            outcome.kind = Outcome::Kind::failed;
            outcome.row_count = -1;
            outcome.error = errors.front();
        }
    }
    settle();
    return outcome;
}

int Transactions::before_run(bool writes, const std::function<bool()> &interrupt, bool &opened,
                             ErrorElement &error)
{
    // After a serialization failure the session's transactions take the
    // turn from their start, so that a retried one cannot fail again.
    const bool starts = !database_.in_transaction();
    if (!holds_turn_ && (writes || (starts && cautious_)))
        if (const int taken = take_turn(has_read_ && !starts, interrupt, error); taken != SQLITE_OK)
            return taken;
    if (starts) {
        if (!database_.control(holds_turn_ ? "BEGIN IMMEDIATE" : "BEGIN", error))
            return SQLITE_BUSY;
        opened = true;
    }
    return SQLITE_OK;
}

int Transactions::take_turn(bool has_read, const std::function<bool()> &interrupt, ErrorElement &error)
{
    WriterTurn &turn = database_.writer_turn();
    if (has_read) {
        if (!turn.take_if_free()) {
            cautious_ = true;
            error = make_error(DBS_ERR_BUSY, "another session is writing to the database, "
                                             "and this transaction has read it before");
            return SQLITE_BUSY;
        }
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lock_timeout_ms_);
        switch (turn.take(deadline, interrupt)) {
        case WriterTurn::Taken::yes:
            break;
        case WriterTurn::Taken::interrupted:
            return SQLITE_INTERRUPT;
        case WriterTurn::Taken::timed_out:
            error = make_error(DBS_ERR_BUSY, "another session has been writing to the database for " +
                                                 std::to_string(lock_timeout_ms_) + " ms");
            return SQLITE_BUSY;
        }
    }
    holds_turn_ = true;
    return SQLITE_OK;
}

void Transactions::settle()
{
    if (database_.in_transaction())
        return;
    has_read_ = false;
    if (holds_turn_) {
        holds_turn_ = false;
        database_.writer_turn().release();
    }
}

Transactions::~Transactions()
{
    rollback();
}

bool Transactions::open(std::vector<ErrorElement> &errors, const std::function<bool()> &interrupt)
{
    if (database_.in_transaction())
        return true;
    ErrorElement error;
    if (cautious_ && !holds_turn_ && take_turn(false, interrupt, error) != SQLITE_OK) {
        if (error.local_error != 0)
            errors.push_back(error);
        return false;
    }
    if (!database_.control(holds_turn_ ? "BEGIN IMMEDIATE" : "BEGIN", error)) {
        errors.push_back(error);
        settle();
        return false;
    }
    return true;
}

void Transactions::begin(std::vector<ErrorElement> &errors, const std::function<bool()> &interrupt)
{
    if (open(errors, interrupt))
        begun_ = true;
}

void Transactions::savepoint(const std::string &name, std::vector<ErrorElement> &errors,
                             const std::function<bool()> &interrupt)
{
    const bool opens = !database_.in_transaction();
    if (opens && autocommit_) {
        errors.push_back(make_error(DBS_ERR_NOT_SUPPORTED, "a savepoint needs a transaction, and under "
                                                           "autocommit none is open"));
        return;
    }
    if (!open(errors, interrupt))
        return;
    ErrorElement error;
    if (!database_.control(("SAVEPOINT " + name).c_str(), error)) {
        errors.push_back(error);
        if (opens)
            rollback();
    }
}

void Transactions::roll_back_to(const std::string &name, std::vector<ErrorElement> &errors)
{
    ErrorElement error;
    if (!database_.control(("ROLLBACK TO " + name).c_str(), error))
        errors.push_back(error);
}

void Transactions::commit(std::vector<ErrorElement> &errors)
{
    begun_ = false;
    if (!database_.in_transaction()) {
        settle();
        return;
    }
    ErrorElement error;
    if (!database_.control("COMMIT", error)) {
        errors.push_back(error);
        rollback();
    }
    settle();
}

void Transactions::rollback()
{
    begun_ = false;
    if (database_.in_transaction()) {
        ErrorElement ignored;
        database_.control("ROLLBACK", ignored);
    }
    settle();
}

void Transactions::set_autocommit(bool on, std::vector<ErrorElement> &errors)
{
    if (on)
        commit(errors);
    autocommit_ = on;
    database_.association().autocommit = on;
}

int32_t Transactions::status() const
{
    return database_.in_transaction() ? 0 : RESPONSE_NO_TRANSACTION;
}

}  // namespace dbserver
