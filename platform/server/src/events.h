// Database events: the associations registered for events (which each
// database file keeps, see Database) and the GCA_EVENT messages raised and
// waiting for each association's thread to send them. One registry serves every
// session of the server; a raise only queues, so a target that does not
// read never blocks the raiser.
#ifndef DBSERVER_EVENTS_H
#define DBSERVER_EVENTS_H

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"
#include "query.h"

namespace dbserver {

constexpr size_t event_name_max = 32;        // characters of an event name or owner
constexpr size_t event_text_max = 256;       // characters of a raise's text
constexpr size_t registrations_max = 1024;   // event names one association registers
constexpr size_t pending_max = 1000;         // events waiting for one association

// The error of an event that does not exist.
ErrorElement unknown_event(const std::string &name);

// An event statement read from its text.
struct EventStatement {
    enum class Kind { none, create, drop, register_for, remove, raise };
    Kind kind = Kind::none;
    std::string owner;                 // create, drop: when given
    std::string name;
    std::optional<std::string> text;   // raise: when given
};

// Reads "create dbevent [OWNER.]NAME", "drop dbevent [OWNER.]NAME",
// "register dbevent NAME", "remove dbevent NAME" and "raise dbevent NAME
// ['text' | ?1]" (the marker's value from `values`). Kind none for any
// other statement; false with the error for a malformed one.
bool read_event_statement(const Statement &statement, EventStatement &event, ErrorElement &error);

// The GCA_EVENT body: name, owner and database as counted strings, the
// time as a date value of 12 bytes (`now_ms` milliseconds since the epoch,
// Greenwich time), gca_l_evvalue and the text as a varchar.
Bytes encode_event(std::string_view name, std::string_view owner, std::string_view database,
                   int64_t now_ms, const std::optional<std::string> &text);

class EventRegistry {
public:
    // The registry of the server.
    static EventRegistry &shared();

    // An association of `database` takes part until it leaves.
    void join(int association, const std::string &database);
    void leave(int association);

    // The association takes part in the events of `name` (known to exist)
    // or stops; false with the error.
    bool register_for(int association, const std::string &name, ErrorElement &error);
    bool remove(int association, const std::string &name, ErrorElement &error);

    // Queues the event (owned by `owner`) on every association of the
    // database registered for it.
    void raise(const std::string &database, const std::string &name, const std::string &owner,
               const std::optional<std::string> &text);

    // Whether the association is registered for any event.
    bool listening(int association) const;

    // The events waiting for the association, taken off its queue.
    std::vector<Bytes> take(int association);

private:
    struct Member {
        std::string database;
        std::set<std::string> names;
        std::deque<Bytes> pending;
    };

    mutable std::mutex mutex_;
    std::map<int, Member> members_;
    // The names registered and the events waiting, all members told, so
    // that a session with none to look at takes no lock.
    std::atomic<size_t> registered_{0};
    std::atomic<size_t> pending_{0};
};

}  // namespace dbserver

#endif
