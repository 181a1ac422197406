// One association from REQUEST to release, run by its own thread: the
// answer to the REQUEST, the association phase up to GCA_MD_ASSOC, then the
// session's messages (queries, transaction ends, interrupts) until the
// client releases it, the peer is lost or breaks the protocol, or the
// server stops.
#ifndef DBSERVER_SESSION_H
#define DBSERVER_SESSION_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "association.h"
#include "connection.h"
#include "transaction.h"

namespace dbserver {

class Session {
public:
    Session(int association, PeerInfo peer, const Settings &settings, const Log &log,
            const std::atomic<bool> &stopping);

    // Runs the association to its end; it is closed afterwards.
    void run();
    Connection &connection() { return connection_; }

private:
    // The association phase; true when the session was admitted.
    bool associate();
    // The session phase, until it ends.
    void serve();

    void query();
    void modify_association();
    // Sends each error in a GCA_ERROR, then the GCA_RESPONSE; false when
    // the peer is gone.
    bool answer(const std::vector<ErrorElement> &errors, int32_t row_count = -1);
    bool acknowledge_attention();
    // Ends the association with a log line.
    void drop(const std::string &why);
    // The interrupt check of a running statement.
    bool interrupted();

    Connection connection_;
    PeerInfo peer_;
    const Settings &settings_;
    const std::atomic<bool> &stopping_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<Transactions> transactions_;
    bool attention_pending_ = false;
    bool link_failed_ = false;
    std::string link_failure_;
    bool ended_ = false;
};

}  // namespace dbserver

#endif
