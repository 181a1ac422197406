// The session's side of database events, server prompts and server
// messages: the event statements, the sending of raised events, and the
// prompt and message test hooks.
#include <dbserver/dbserver.h>

#include <cstring>

#include "errors.h"
#include "events.h"
#include "session.h"
#include "test_hooks.h"

namespace dbserver {

namespace {

// How long a prompt waits for its reply before the association is dropped.
constexpr auto reply_wait = std::chrono::milliseconds(DBS_STALL_MS);

// Reads the GCA_PRREPLY body: flags, a count of 1 and the answer's text.
bool decode_reply(ByteSpan body, std::string &answer)
{
    // Refuses a reply with more than one value, with bytes left over or with a value that is not
    // text; `answer` is then left untouched.
    Reader reader(body);
    int32_t flags = 0, count = 0;
    DataValue value;
    std::string_view text;
    if (!reader.i32(flags) || !reader.i32(count) || count != 1 || !reader.value(value) ||
        reader.remaining() != 0 || !value_text(value, text))
        return false;
    // Copied out of the view, because prompt_hook wipes the message while its own copy is handled
    // separately.
    answer.assign(text);
    return true;
}

}  // namespace

// False only for a statement of another kind, which the caller then goes on with; an event
// statement that cannot be read is answered here and returns true.
bool Session::database_event(const Statement &statement)
{
    EventStatement event;
    ErrorElement error;
    if (!read_event_statement(statement, event, error)) {
        answer({error});
        return true;
    }
    // The registry is shared between sessions, and the association number tells whose registration
    // is meant.
    EventRegistry &registry = EventRegistry::shared();
    const int association = connection_.association();
    std::string owner;
    bool done = false;
    switch (event.kind) {
    case EventStatement::Kind::none:
        return false;
    case EventStatement::Kind::create:
        // An event created without a named owner belongs to the admitted user.
        done = database_->create_event(event.name, event.owner.empty() ? user_ : event.owner, error);
        break;
    case EventStatement::Kind::drop:
        done = database_->drop_event(event.name, error);
        break;
    case EventStatement::Kind::register_for:
        // The database is asked first, so an event it does not find is never entered in the
        // registry.
        done = database_->find_event(event.name, owner, error) &&
               registry.register_for(association, event.name, error);
        break;
    case EventStatement::Kind::remove:
        done = registry.remove(association, event.name, error);
        break;
    case EventStatement::Kind::raise:
        done = database_->find_event(event.name, owner, error);
        // The lookup also fills in the owner that is passed on with the event. The raise gives no
        // result, so the answer depends on the lookup alone.
        if (done)
            registry.raise(database_name_, event.name, owner, event.text);
        break;
    }
    connection_.note("  dbevent " + event.name + (done ? "" : " refused"));
    if (done)
        answer({});
    else
        answer({error});
    return true;
}

bool Session::deliver_events()
{
    if (ended_)
        return false;
    // Takes what was raised for this association. A failed send ends the session, and the events
    // after it are not sent.
    for (const Bytes &event : EventRegistry::shared().take(connection_.association())) {
        if (!connection_.send(GCA_EVENT, event, "")) {
            ended_ = true;
            return false;
        }
    }
    return true;
}

// Sends the prompt, waits for one message and compares its answer with the expected one. Each way
// out either answers the statement or ends the association.
void Session::prompt_hook(const std::string &text)
{
    PromptHook hook;
    std::string why;
    if (!parse_prompt_hook(text, hook, why)) {
        answer({make_error(DBS_ERR_MALFORMED, why)});
        return;
    }
    Bytes prompt;
    // Seven fields of 4 bytes come before the text, so a prompt of 4 characters makes a body of 32
    // bytes.
    put_little_endian(prompt, static_cast<uint32_t>(hook.flags), 4);
    put_little_endian(prompt, 0, 4);   // time-out
    put_little_endian(prompt, static_cast<uint32_t>(hook.max_length), 4);
    put_little_endian(prompt, 1, 4);   // one part
    put_little_endian(prompt, DT_CHAR, 4);
    put_little_endian(prompt, 0, 4);
    put_little_endian(prompt, hook.text.size(), 4);
    for (const char c : hook.text)
        prompt.push_back(static_cast<std::byte>(c));
    if (!connection_.send(GCA_PROMPT, prompt, "")) {
        ended_ = true;
        return;
    }
    // The deadline is taken from the steady clock, so setting the system time does not change the
    // wait.
    switch (connection_.next(std::chrono::steady_clock::now() + reply_wait, why)) {
    case Arrival::message:
        break;
    case Arrival::idle:
        drop("no GCA_PRREPLY within " + std::to_string(DBS_STALL_MS) + " ms");
        return;
    // An interrupt takes the place of the reply: it is acknowledged, and the prompt gets no other
    // answer.
    case Arrival::attention:
        acknowledge_attention();
        return;
    case Arrival::stopping:
        ended_ = true;
        return;
    case Arrival::lost:
    case Arrival::broken:
        drop(why);
        return;
    }
    // Only the reply may follow a prompt; a different message breaks the protocol and costs the
    // client its association.
    if (connection_.type() != GCA_PRREPLY) {
        drop(message_name(connection_.type()) + " instead of GCA_PRREPLY");
        return;
    }
    // The answer is never logged, and wiped with the message.
    std::string reply;
    const bool read = decode_reply(connection_.body(), reply);
    // Without an expected answer every readable reply will do. The comparison must come before the
    // wipe below, which overwrites the reply.
    const bool expected = !hook.expected || reply == *hook.expected;
    ::explicit_bzero(reply.data(), reply.size());
    connection_.wipe();
    connection_.note("< GCA_PRREPLY answer not logged");
    // Tested first, since an unreadable reply leaves the text empty and could otherwise be
    // reported as a wrong answer.
    if (!read)
        answer({make_error(DBS_ERR_MALFORMED, "the GCA_PRREPLY message cannot be read")});
    else if (!expected)
        answer({make_error(DBS_ERR_VALUE, "the answer to the prompt is not the one expected")});
    else
        answer({});
}

void Session::message_hook(const std::string &text)
{
    MessageHook hook;
    std::string why;
    if (!parse_message_hook(text, hook, why)) {
        answer({make_error(DBS_ERR_MALFORMED, why)});
        return;
    }
    // The message travels as an error element, so the client receives it in a GCA_ERROR followed
    // by the GCA_RESPONSE that ends the statement.
    answer({ErrorElement{"5000G", hook.number, hook.text, 1}});
}

}  // namespace dbserver
