// A session's transactions: a statement opens one unless one is open; under
// autocommit each statement commits at once, unless the client began the
// transaction (GCA_Q_BTRAN), which then lasts to its end. A failed statement
// rolls back what it opened, so a response says "no transaction" (status
// 0x80) exactly when SQLite has none open. A transaction about to write
// first takes its database's writer turn, in line with the other writers
// for at most the lock time-out, and holds it until it ends; one that has
// read already takes it only when it is free (else its snapshot may be
// stale: a serialization failure, which the client retries). After such a
// failure the session's transactions take the turn from their start.
#ifndef DBSERVER_TRANSACTION_H
#define DBSERVER_TRANSACTION_H

#include <functional>
#include <string>
#include <vector>

#include "database.h"

namespace dbserver {

class Transactions {
public:
    Transactions(Database &database, int lock_timeout_ms)
        : database_(database), lock_timeout_ms_(lock_timeout_ms)
    {
    }
    ~Transactions();
    Transactions(const Transactions &) = delete;
    Transactions &operator=(const Transactions &) = delete;

    // Runs the statement in the session's transaction, its result into
    // `sink`.
    Outcome run(const Statement &statement, const RunOptions &options,
                const std::function<bool()> &interrupt, ResultSink &sink);

    // Opens a transaction that lasts until it is ended, under autocommit
    // too; one already open goes on. The errors met are appended; an
    // interrupt while it waits for the writer turn ends it without one.
    void begin(std::vector<ErrorElement> &errors, const std::function<bool()> &interrupt);
    // Ends the transaction; a commit that fails rolls back. The errors met
    // are appended.
    void commit(std::vector<ErrorElement> &errors);
    void rollback();

    // Sets the savepoint `name` (quoted for SQLite) in the open
    // transaction. With autocommit off it opens one when none is open;
    // under autocommit without an open transaction it is refused
    // (DBS_ERR_NOT_SUPPORTED), for the statement's own commit would lose
    // it. The errors met are appended; a failure ends the transaction it
    // opened.
    void savepoint(const std::string &name, std::vector<ErrorElement> &errors,
                   const std::function<bool()> &interrupt);
    // Rolls back to the savepoint; the transaction stays open. The errors
    // met (an unknown savepoint) are appended.
    void roll_back_to(const std::string &name, std::vector<ErrorElement> &errors);

    // Switches autocommit; switching it on commits an open transaction.
    void set_autocommit(bool on, std::vector<ErrorElement> &errors);

    bool autocommit() const { return autocommit_; }
    // The response status for the state now.
    int32_t status() const;

private:
    // One try of run(); `opened` tells whether it opened the transaction.
    Outcome attempt(const Statement &statement, const RunOptions &options,
                    const std::function<bool()> &interrupt, ResultSink &sink, bool &opened);
    // Opens a transaction unless one is open; false with the error, or
    // without one when an interrupt ended the wait for the writer turn.
    bool open(std::vector<ErrorElement> &errors, const std::function<bool()> &interrupt);
    // Whether the open transaction was begun by the client.
    bool begun() const { return begun_ && database_.in_transaction(); }
    // Before a statement runs: the writer turn for one that writes, and the
    // transaction begun (IMMEDIATE when it writes) unless one is open.
    int before_run(bool writes, const std::function<bool()> &interrupt, bool &opened, ErrorElement &error);
    // Takes the writer turn: waiting in line for at most the lock time-out,
    // or at once or not at all for a transaction that has read. SQLITE_OK,
    // SQLITE_INTERRUPT, or SQLITE_BUSY with the error.
    int take_turn(bool has_read, const std::function<bool()> &interrupt, ErrorElement &error);
    // Once the transaction has ended, however: the writer turn given back.
    void settle();

    Database &database_;
    const int lock_timeout_ms_;
    bool autocommit_ = false;
    bool begun_ = false;
    bool holds_turn_ = false;
    bool has_read_ = false;   // a statement ran in the open transaction without the turn
    bool cautious_ = false;   // a serialization failure came: take the turn at the start
};

}  // namespace dbserver

#endif
