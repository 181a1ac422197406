// The listener thread, session threads and the stop. LISTEN accepts every
// client at once and gives the first whose peer info has come, so a client
// that sends nothing holds up no other; each association then has its own
// thread, for the rest of its handshake and its session: the thread that
// listened becomes the session's, and a new one takes up listening. Session
// threads are detached and leave the registry when their association has
// closed.
#include "listener.h"

#include <dbserver/dbserver.h>

#include <commsvc/gca.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "spare_connections.h"

namespace dbserver {

namespace {

constexpr int watch_interval_ms = 1000;
// How long a stop waits for the sessions to roll back and close.
constexpr auto stop_patience = std::chrono::seconds(4);

int call(int service, void *block, int timeout_ms = -1)
{
    return ZRGCa_call(service, block, 1, nullptr, timeout_ms, nullptr);
}

std::string status_text(int status)
{
    char text[32];
    std::snprintf(text, sizeof text, "status 0x%X", static_cast<unsigned>(status));
    return text;
}

}  // namespace

bool Server::start(const std::string &listen_on, std::string &address, std::string &error)
{
    GCA_REGISTER_BLOCK registration{};
    registration.server_class = "DBSERVER";
    registration.listen_on = listen_on.c_str();
    if (const int status = call(GCA_REGISTER, &registration)) {
        error = "cannot listen at " + (listen_on.empty() ? std::string("the loopback") : listen_on) +
                ": " + status_text(status);
        if (registration.head.syserr.errnum != 0)
            error += std::string(" (") + std::strerror(registration.head.syserr.errnum) + ")";
        return false;
    }
    address = registration.address;
    log_.line(-1, "listening on " + address);
    std::thread([this] { listen_loop(); }).detach();
    return true;
}

void Server::listen_loop()
{
    auto block = std::make_unique<GCA_LISTEN_BLOCK>();
    while (!stopping_) {
        *block = GCA_LISTEN_BLOCK{};
        const int status = call(GCA_LISTEN, block.get(), settings_.handshake_timeout_ms);
        if (status != 0) {
            if (status != GC_TIME_OUT) {
                log_.line(-1, "LISTEN failed: " + status_text(status));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));   // no busy loop
            }
            continue;
        }
        const int association = block->assoc_id;
        PeerInfo peer;
        peer.level = block->level;
        peer.flags = block->flags;
        peer.partner = block->partner;
        peer.user = block->user;
        peer.password = block->password;
        ::explicit_bzero(block.get(), sizeof *block);   // passwords included

        std::string why;
        std::shared_ptr<Session> session = add(association, peer, why);
        if (!session) {
            peer.password.wipe();
            log_.line(association, "refused: " + why);
            GCA_RQRESP_BLOCK reply{};
            reply.assoc_id = association;
            reply.answer = 1;
            call(GCA_RQRESP, &reply);
            GCA_DISASSOC_BLOCK disassociate{};
            disassociate.assoc_id = association;
            call(GCA_DISASSOC, &disassociate);
            continue;
        }
        // This thread goes on with the association it accepted, so that the
        // answer to its REQUEST waits for no other thread to be scheduled;
        // a new thread listens in its place.
        std::thread([this] { listen_loop(); }).detach();
        block.reset();
        session->run();
        remove(session.get());
        return;
    }
}

std::shared_ptr<Session> Server::add(int association, PeerInfo &peer, std::string &why)
{
    std::lock_guard lock(mutex_);
    if (stopping_) {
        why = "the server is stopping";
        return nullptr;
    }
    if (!slots_.begin_handshake(why))
        return nullptr;
    auto session =
        std::make_shared<Session>(association, std::move(peer), settings_, log_, stopping_, slots_);
    sessions_.push_back(session);
    return session;
}

void Server::remove(const Session *session)
{
    std::lock_guard lock(mutex_);
    std::erase_if(sessions_, [session](const auto &entry) { return entry.get() == session; });
    ended_.notify_all();
}

void Server::watch()
{
    const int64_t now = now_ms();
    std::lock_guard lock(mutex_);
    for (const auto &session : sessions_) {
        Connection &connection = session->connection();
        const int64_t since = connection.sending_since();
        if (since != 0 && now - since > DBS_STALL_MS) {
            connection.note("dropped: the peer has taken nothing for " +
                            std::to_string(DBS_STALL_MS / 1000) + " s");
            connection.cut_off();
        }
    }
}

void Server::run_until(const sigset_t &signals)
{
    const timespec interval{watch_interval_ms / 1000, (watch_interval_ms % 1000) * 1000000L};
    for (;;) {
        const int signal = ::sigtimedwait(&signals, nullptr, &interval);
        if (signal > 0) {
            log_.line(-1, std::string("stopping on ") + ::sigabbrev_np(signal));
            break;
        }
        watch();
        expire_spares();
    }
    stop();
    close_spares();
}

void Server::stop()
{
    std::unique_lock lock(mutex_);
    stopping_ = true;
    // Sessions notice the stop within a wait slice; one that is stuck in a
    // send to a peer that does not read is cut off.
    for (const auto &session : sessions_)
        if (session->connection().sending_since() != 0)
            session->connection().cut_off();
    if (!ended_.wait_for(lock, stop_patience, [this] { return sessions_.empty(); }))
        log_.line(-1, std::to_string(sessions_.size()) + " sessions did not end in time");
    log_.line(-1, "stopped");
}

}  // namespace dbserver
