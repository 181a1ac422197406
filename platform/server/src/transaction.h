// A session's transactions: a statement opens one unless one is open; with
// autocommit on each statement commits at once. A failed or interrupted
// statement that opened the transaction rolls it back, so a response says
// "no transaction" (status 0x80) exactly when SQLite has none open.
#ifndef DBSERVER_TRANSACTION_H
#define DBSERVER_TRANSACTION_H

#include <functional>
#include <vector>

#include "database.h"

namespace dbserver {

class Transactions {
public:
    explicit Transactions(Database &database) : database_(database) {}

    // Runs the statement in the session's transaction.
    Outcome run(const Statement &statement, bool count_rows, const std::function<bool()> &interrupt);

    // Ends the transaction; a commit that fails rolls back. The errors met
    // are appended.
    void commit(std::vector<ErrorElement> &errors);
    void rollback();

    // Switches autocommit; switching it on commits an open transaction.
    void set_autocommit(bool on, std::vector<ErrorElement> &errors);

    // The response status for the state now.
    int32_t status() const;

private:
    Database &database_;
    bool autocommit_ = false;
};

}  // namespace dbserver

#endif
