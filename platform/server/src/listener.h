// The server's associations: a listener thread that accepts clients and
// gives each its own thread for its handshake and session; the watch for peers that
// stop reading; and the stop on SIGTERM or SIGINT, which rolls back and
// closes every session.
#ifndef DBSERVER_LISTENER_H
#define DBSERVER_LISTENER_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <signal.h>

#include "association.h"
#include "log.h"
#include "session.h"
#include "slots.h"

namespace dbserver {

class Server {
public:
    Server(const Settings &settings, const Log &log) : settings_(settings), log_(log) {}

    // Listens at `listen_on` (empty: the loopback at a free port; a loopback
    // address with its port; or a Unix socket path) and starts the listener
    // threads; `address` is where clients connect. False with the reason.
    bool start(const std::string &listen_on, std::string &address, std::string &error);

    // Runs until one of `signals` (blocked in every thread) arrives, then
    // stops every session.
    void run_until(const sigset_t &signals);

private:
    void listen_loop();
    // A new session in its handshake for an accepted association, unless
    // the server is stopping or too many handshakes are in progress (`why`).
    std::shared_ptr<Session> add(int association, PeerInfo &peer, std::string &why);
    void remove(const Session *session);
    // Cuts off sessions whose peer has not taken a message for the stall limit.
    void watch();
    void stop();

    const Settings &settings_;
    const Log &log_;
    std::atomic<bool> stopping_{false};
    Slots slots_{stopping_};
    std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::shared_ptr<Session>> sessions_;
};

}  // namespace dbserver

#endif
