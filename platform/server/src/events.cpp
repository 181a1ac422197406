// Database events: the statements that create, drop, register, remove and
// raise them, their message, and the registry shared by the sessions.
#include "events.h"

#include <dbserver/dbserver.h>

#include <chrono>
#include <ctime>

#include "errors.h"
#include "test_hooks.h"

namespace dbserver {

namespace {

constexpr int32_t date_type = 3;
// The bytes encode_event writes after this length: status 1, high day 1, year, month and day 2
// each, milliseconds 4. A change to those fields has to change it too.
constexpr int32_t date_length = 12;
// Status of an absolute date with year, month, day and time.
constexpr int32_t date_status = 0x3D;
constexpr int64_t ms_per_day = 86400000;

// The cast to unsigned keeps the bit pattern, so a negative value goes out in two's complement.
void put_i32(Bytes &out, int32_t value)
{
    put_little_endian(out, static_cast<uint32_t>(value), 4);
}

// The length goes first and no terminator follows, so an empty text is four zero bytes.
void put_counted(Bytes &out, std::string_view text)
{
    put_i32(out, static_cast<int32_t>(text.size()));
    for (const char c : text)
        out.push_back(static_cast<std::byte>(c));
}

// A name, or OWNER.NAME when `owned`; false when it is missing or too long.
bool take_name(std::string_view &text, bool owned, std::string &owner, std::string &name)
{
    name = take_word(text);
    // The first word counts as the name until a dot directly after it makes it the owner. Without
    // `owned` the dot stays in `text`, and the caller's check of what is left then refuses
    // "register dbevent a.b".
    if (owned && !text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        owner = std::move(name);
        name = take_word(text);
        if (owner.empty() || owner.size() > event_name_max)
            return false;
    }
    return !name.empty() && name.size() <= event_name_max;
}

// The text of a raise: a literal or the value of the marker "?1".
bool take_text(std::string_view &text, const Statement &statement, std::optional<std::string> &out)
{
    // A raise with nothing after the name succeeds and leaves `out` unset, which differs from the
    // empty text that '' gives.
    skip_blanks(text);
    if (text.empty())
        return true;
    std::string literal;
    if (text.front() == '\'') {
        if (!take_literal(text, literal))
            return false;
    } else {
        if (text.front() != '?')
            return false;
        text.remove_prefix(1);
        // The marker is accepted only as number 1, with exactly one value sent and that value a
        // text; a value of another kind is refused rather than converted.
        if (take_word(text) != "1" || statement.values.size() != 1 ||
            statement.values[0].kind != BoundValue::Kind::text)
            return false;
        literal = statement.values[0].text;
    }
    // Only blanks may follow the text. The limit is applied to the literal as read, or to the
    // bound value, and counts bytes; `out` is set only once everything has passed.
    skip_blanks(text);
    if (!text.empty() || literal.size() > event_text_max)
        return false;
    out = std::move(literal);
    return true;
}

}  // namespace

ErrorElement unknown_event(const std::string &name)
{
    return make_error(DBS_ERR_UNKNOWN_OBJECT, "no database event " + name + " exists");
}

bool read_event_statement(const Statement &statement, EventStatement &event, ErrorElement &error)
{
    std::string_view text = statement.text;
    const std::string verb = take_word(text);
    using Kind = EventStatement::Kind;
    if (verb == "create")
        event.kind = Kind::create;
    else if (verb == "drop")
        event.kind = Kind::drop;
    else if (verb == "register")
        event.kind = Kind::register_for;
    else if (verb == "remove")
        event.kind = Kind::remove;
    else if (verb == "raise")
        event.kind = Kind::raise;
    else
        return true;
    // The verbs also begin ordinary statements, so the kind set above is taken back: "create table
    // t" returns true with Kind::none and the caller carries on with it.
    if (take_word(text) != "dbevent") {
        event.kind = Kind::none;
        return true;
    }
    const bool owned = event.kind == Kind::create || event.kind == Kind::drop;
    bool read = take_name(text, owned, event.owner, event.name);
    if (read && event.kind == Kind::raise) {
        // take_text checks the end of the statement itself; the other kinds must have nothing but
        // blanks after the name.
        read = take_text(text, statement, event.text);
    } else if (read) {
        skip_blanks(text);
        read = text.empty();
    }
    if (!read)
        error = make_error(DBS_ERR_SYNTAX,
                           verb + " dbevent takes an event name of 1 to " +
                               std::to_string(event_name_max) + " characters" +
                               (event.kind == Kind::raise
                                    ? " and a text of at most " + std::to_string(event_text_max)
                                    : std::string()));
    return read;
}

Bytes encode_event(std::string_view name, std::string_view owner, std::string_view database,
                   int64_t now_ms, const std::optional<std::string> &text)
{
    Bytes out;
    put_counted(out, name);
    put_counted(out, owner);
    put_counted(out, database);
    put_i32(out, date_type);
    put_i32(out, 0);
    put_i32(out, date_length);
    // Greenwich time, field by field.
    const int64_t days = now_ms >= 0 ? now_ms / ms_per_day : (now_ms - ms_per_day + 1) / ms_per_day;
    // The day is rounded down, not toward zero, so that times before the epoch work: `now_ms` -1
    // gives day -1 and 86399999 ms into it. Only midnight of that day goes to gmtime_r, as the
    // time of day is sent separately.
    const time_t seconds = static_cast<time_t>(days * (ms_per_day / 1000));
    tm date{};
    gmtime_r(&seconds, &date);
    out.push_back(static_cast<std::byte>(date_status));
    out.push_back(std::byte{0});   // high day
    // tm counts years from 1900 and months from 0.
    put_little_endian(out, static_cast<uint16_t>(date.tm_year + 1900), 2);
    put_little_endian(out, static_cast<uint16_t>(date.tm_mon + 1), 2);
    put_little_endian(out, static_cast<uint16_t>(date.tm_mday), 2);
    // Within 0 to 86399999 because of the rounding down, so it fits 32 bits.
    put_i32(out, static_cast<int32_t>(now_ms - days * ms_per_day));
    // The number of values that follow: one with a text, none without.
    put_i32(out, text ? 1 : 0);
    if (text) {
        put_i32(out, DT_VARCHAR);
        put_i32(out, 0);
        // The length covers the varchar's own two-byte count: "abc" is sent as length 5, count 3
        // and three bytes.
        put_i32(out, static_cast<int32_t>(text->size() + 2));
        put_little_endian(out, text->size(), 2);
        for (const char c : *text)
            out.push_back(static_cast<std::byte>(c));
    }
    return out;
}

EventRegistry &EventRegistry::shared()
{
    // Built on the first call; the language makes that safe when several threads arrive at once.
    static EventRegistry registry;
    return registry;
}

void EventRegistry::join(int association, const std::string &database)
{
    const std::lock_guard lock(mutex_);
    Member &member = members_[association];
    // If the association number is still present, its old names and events leave the totals before
    // the entry is replaced; for a new entry both sizes are 0.
    registered_ -= member.names.size();
    pending_ -= member.pending.size();
    member = Member{database, {}, {}};
}

void EventRegistry::leave(int association)
{
    const std::lock_guard lock(mutex_);
    const auto found = members_.find(association);
    if (found == members_.end())
        return;
    // The totals must drop by what this member held, or the shortcuts in listening and take would
    // stop working for all sessions.
    registered_ -= found->second.names.size();
    pending_ -= found->second.pending.size();
    members_.erase(found);
}

bool EventRegistry::register_for(int association, const std::string &name, ErrorElement &error)
{
    const std::lock_guard lock(mutex_);
    // Throws std::out_of_range for an association that has not joined, as in remove.
    Member &member = members_.at(association);
    // A name already registered passes even at the limit, since it adds nothing.
    if (member.names.size() >= registrations_max && member.names.count(name) == 0) {
        error = make_error(DBS_ERR_NOT_SUPPORTED, "an association registers at most " +
                                                      std::to_string(registrations_max) + " events");
        return false;
    }
    // Registering a name twice succeeds but counts once, so the one decrement in remove matches.
    if (member.names.insert(name).second)
        ++registered_;
    return true;
}

bool EventRegistry::remove(int association, const std::string &name, ErrorElement &error)
{
    const std::lock_guard lock(mutex_);
    Member &member = members_.at(association);
    // Events already queued under the name stay in `pending`, and take still hands them out.
    if (member.names.erase(name) == 0) {
        error = unknown_event(name);
        return false;
    }
    --registered_;
    return true;
}

void EventRegistry::raise(const std::string &database, const std::string &name,
                          const std::string &owner, const std::optional<std::string> &text)
{
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Encoded once and before locking, so the lock covers only the copying into queues.
    const Bytes message = encode_event(name, owner, database, now, text);
    const std::lock_guard lock(mutex_);
    // The raiser gets no special treatment: it receives its own event if it is registered.
    for (auto &[association, member] : members_) {
        // A target that does not take its events loses the newest.
        if (member.database == database && member.names.count(name) != 0 &&
            member.pending.size() < pending_max) {
            member.pending.push_back(message);
            ++pending_;
        }
    }
}

bool EventRegistry::listening(int association) const
{
    // The total covers all members, so zero settles the answer without the lock, while any other
    // value still needs the lookup.
    if (registered_ == 0)
        return false;
    const std::lock_guard lock(mutex_);
    const auto found = members_.find(association);
    return found != members_.end() && !found->second.names.empty();
}

std::vector<Bytes> EventRegistry::take(int association)
{
    std::vector<Bytes> taken;
    if (pending_ == 0)
        return taken;
    const std::lock_guard lock(mutex_);
    const auto found = members_.find(association);
    if (found == members_.end())
        return taken;
    // Oldest first. Moving leaves emptied elements behind in the deque, hence the clear; `taken`
    // then holds the number to take off the total.
    taken.assign(std::make_move_iterator(found->second.pending.begin()),
                 std::make_move_iterator(found->second.pending.end()));
    found->second.pending.clear();
    pending_ -= taken.size();
    return taken;
}

}  // namespace dbserver
