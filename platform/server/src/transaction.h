// A session's transactions: a statement opens one unless one is open; under
// autocommit each statement commits at once, unless the client began the
// transaction (GCA_Q_BTRAN), which then lasts to its end. A failed statement
// rolls back what it opened, so a response says "no transaction" (status
// 0x80) exactly when SQLite has none open.
#ifndef DBSERVER_TRANSACTION_H
#define DBSERVER_TRANSACTION_H

#include <functional>
#include <vector>

#include "database.h"

namespace dbserver {

class Transactions {
public:
    explicit Transactions(Database &database) : database_(database) {}

    // Runs the statement in the session's transaction, its result into
    // `sink`.
    Outcome run(const Statement &statement, const RunOptions &options,
                const std::function<bool()> &interrupt, ResultSink &sink);

    // Opens a transaction that lasts until it is ended, under autocommit
    // too; one already open goes on. The errors met are appended.
    void begin(std::vector<ErrorElement> &errors);
    // Ends the transaction; a commit that fails rolls back. The errors met
    // are appended.
    void commit(std::vector<ErrorElement> &errors);
    void rollback();

    // Switches autocommit; switching it on commits an open transaction.
    void set_autocommit(bool on, std::vector<ErrorElement> &errors);

    // The response status for the state now.
    int32_t status() const;

private:
    // One try of run(); `opened` tells whether it opened the transaction.
    Outcome attempt(const Statement &statement, const RunOptions &options,
                    const std::function<bool()> &interrupt, ResultSink &sink, bool &opened);
    // Whether the open transaction was begun by the client.
    bool begun() const { return begun_ && database_.in_transaction(); }

    Database &database_;
    bool autocommit_ = false;
    bool begun_ = false;
};

}  // namespace dbserver

#endif
