// A session's life on its thread. The association phase admits only a
// GCA_MD_ASSOC (and interrupts or a release) within the time limit; the
// session phase answers every message with what it asks for (rows, a query
// id), errors and a GCA_RESPONSE, every interrupt with GCA_IACK, and drops a
// peer that sends a message type out of place or input past a limit.
#include "test_hooks.h"
#include "session.h"

#include <dbserver/dbserver.h>

#include <commsvc/gca.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "copy_statement.h"
#include "dral.h"
#include "errors.h"
#include "events.h"
#include "query.h"
#include "spare_connections.h"

namespace dbserver {

namespace {

// The language a query message names. query() takes both numbers, while define() passes through
// in_sql() and so refuses every language but SQL.
constexpr int32_t dral_language = 1;
constexpr int32_t sql_language = 2;
// How long an idle session registered for events waits before it looks
// for raised ones.
constexpr auto event_look_interval = std::chrono::milliseconds(20);
// Query modifier of a singleton SELECT, whose rows the server stops reading
// after the second.
constexpr int32_t singleton_modifier = 0x2;
// A second row is enough to show that a SELECT meant to give one row gives more, so reading
// further would add nothing.
constexpr size_t singleton_rows = 2;
// The bytes of a GCA_TUPLES message: the client's whole data area.
constexpr size_t rows_per_message = DBS_BUFFER_SIZE - GCA_FRAME_HEADER_SIZE;
// The log line of each preparation of a repeat query's SQLite statement.
constexpr const char *repeat_query_prepared = "  repeat query statement prepared";
// The log line of each preparation of a plain statement with host values,
// whose SQLite statement the session caches.
constexpr const char *statement_prepared = "  statement prepared";

// The cast to unsigned prints negative values as their two's complement bits: 255 gives "0xff" and
// -1 gives "0xffffffff".
std::string hex(int32_t value)
{
    // The longest text is "0x", eight digits and the closing zero, 11 bytes in all, so nothing is
    // cut off.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

Session::Session(int association, PeerInfo peer, const Settings &settings, const Log &log,
                 const std::atomic<bool> &stopping, Slots &slots)
    : connection_(association, log, stopping),
      peer_(std::move(peer)),
      settings_(settings),
      stopping_(stopping),
      slots_(slots)
{
}

// Answers the connection request, runs the association phase and, when that admits the client, the
// session phase. Every path then falls through to the same teardown, so each step there checks
// whether its part was ever set up.
void Session::run()
{
    connection_.note([this] {
        std::string request = "< REQUEST level=" + std::to_string(peer_.level) +
                              " flags=" + hex(peer_.flags) + " partner=";
        append_quoted(request, peer_.partner);
        request += " user=";
        append_quoted(request, peer_.user);
        return request + " password=not logged";
    });

    // The lower of the two levels, so neither side gets messages of a level it does not know. A
    // client above the server's level is brought down to it, one below it keeps its own.
    const int32_t level = std::min<int32_t>(DBS_PROTOCOL_LEVEL, peer_.level);
    GCA_RQRESP_BLOCK reply{};
    reply.assoc_id = connection_.association();
    reply.answer = 0;
    reply.level = level;
    reply.buffer_size = DBS_BUFFER_SIZE;
    connection_.hold_answer();   // the answer with the GCA_ACCEPT after it
    if (ZRGCa_call(GCA_RQRESP, &reply, 1, nullptr, -1, nullptr) != 0) {
        // associate() is not reached on this branch, so the password is wiped and the handshake
        // ended here.
        peer_.password.wipe();
        slots_.end_handshake();
        connection_.note("dropped: the REQUEST cannot be answered");
    } else {
        connection_.note([level] {
            return "> answer accepted level=" + std::to_string(level) +
                   " buffer=" + std::to_string(DBS_BUFFER_SIZE);
        });
        connection_.set_level(level);
        // The && keeps the order: associate() starts reading only after the GCA_ACCEPT has been
        // sent without failure.
        const bool admitted = connection_.send(GCA_ACCEPT, {}, "") && associate();
        // Ended whether or not the client was admitted, and before serve(), so that a long session
        // does not go on counting as a handshake.
        slots_.end_handshake();
        if (admitted)
            serve();
    }
    // Null when the association failed, since associate() makes it only after admission. Work the
    // client did not commit is undone here, however the session ended.
    if (transactions_)
        transactions_->rollback();
    // It was built on *database_, so it has to go before the database is reset below.
    transactions_.reset();
    if (joined_)
        EventRegistry::shared().leave(connection_.association());
    repeat_queries_.clear();   // their statements go before their database
    // The file's next session finds its schema read when this one read it.
    // The spare is there before this connection closes, so that the file
    // stays open (its WAL file with it) until the spare goes.
    if (database_ && database_->schema_read())
        make_spare(database_->path());
    // The session's connection closes only now, after the transactions and the repeat queries that
    // depend on it are gone and after its path has been read for the spare.
    database_.reset();
    // Set only when associate() took a slot, so a session turned away by a full server gives none
    // back. An admitted session's database is closed by then.
    if (has_slot_)
        slots_.give_back();
    connection_.close();
    connection_.note("closed");
}

// Returns true only when the client is admitted and the closing GCA_ACCEPT was sent. On false the
// members may be partly set, has_slot_ for one, and run() clears up what is there.
bool Session::associate()
{
    // Taken once, before the loop, so that interrupts, which go round it again, do not extend the
    // time the client has.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.handshake_timeout_ms);
    for (;;) {
        std::string why;
        switch (connection_.next(deadline, why)) {
        case Arrival::attention:
            // False only when the GCA_IACK could not be sent. Otherwise the wait for GCA_MD_ASSOC
            // goes on under the same deadline.
            if (!acknowledge_attention())
                return false;
            continue;
        case Arrival::idle:
            peer_.password.wipe();
            drop("no GCA_MD_ASSOC within " + std::to_string(settings_.handshake_timeout_ms) + " ms");
            return false;
        case Arrival::stopping:
            return false;
        case Arrival::lost:
            connection_.note("peer gone: " + why);
            return false;
        case Arrival::broken:
            drop(why);
            return false;
        case Arrival::message:
            break;
        }
        const int32_t type = connection_.type();
        if (type == GCA_RELEASE) {
            connection_.note("< GCA_RELEASE");
            return false;
        }
        if (type != GCA_MD_ASSOC) {
            drop(message_name(type) + " before GCA_MD_ASSOC");
            return false;
        }
        std::vector<SessionParameter> parameters;
        // There are three outcomes: oversize ends the connection without a GCA_REJECT, malformed
        // is refused with one, and a readable message goes on to the slot and admission checks.
        const Decoded decoded = decode_session_parameters(connection_.body(), parameters, why);
        if (decoded == Decoded::oversize) {
            connection_.wipe();
            drop("GCA_MD_ASSOC with " + why);
            return false;
        }
        Admission admission;
        if (decoded == Decoded::malformed) {
            connection_.note("< GCA_MD_ASSOC malformed: " + why);
            peer_.password.wipe();
            admission.refusal =
                make_error(DBS_ERR_SESSION_PARMS, "the session parameters cannot be read: " + why);
        } else {
            connection_.note([&parameters] { return "< GCA_MD_ASSOC " + describe_session_parameters(parameters); });
            std::string full;
            // Kept in the member before admit() runs, so that run() gives the slot back even when
            // admit() then refuses the client.
            has_slot_ = slots_.take(full);
            if (has_slot_) {
                admission = admit(parameters, peer_, settings_);
                // Done here because the parameters are cleared below, before the outcome is acted
                // on.
                if (admission.database)
                    admission.database->datatypes().apply(parameters);
            } else {
                // admit(), which is handed the peer with its password, is not called when no slot
                // is free, so the password is wiped here.
                peer_.password.wipe();
                admission.refusal = make_error(DBS_ERR_SERVER_FULL, full);
            }
        }
        parameters.clear();
        connection_.wipe();   // the message may hold a password

        // A missing database is the one sign of a refusal: unreadable parameters, a full server
        // and a refusal by admit() all arrive here with admission.refusal set.
        if (!admission.database) {
            const std::vector<ErrorElement> errors{admission.refusal};
            connection_.send(GCA_REJECT, encode_errors(errors, connection_.level()),
                             describe_errors(errors));
            drop("refused");
            return false;
        }
        connection_.note([&admission] {
            std::string admitted = "admitted user=";
            append_quoted(admitted, admission.user);
            admitted += " database=";
            append_quoted(admitted, admission.database_name);
            return admitted;
        });
        user_ = admission.user;
        database_ = std::move(admission.database);
        database_name_ = admission.database_name;
        // Uses the database name stored just above. joined_ tells run() that there is a
        // registration to leave.
        EventRegistry::shared().join(connection_.association(), database_name_);
        joined_ = true;
        // Built from database_ and not from admission.database, which has been moved from by now.
        transactions_ = std::make_unique<Transactions>(*database_, settings_.lock_timeout_ms);
        return connection_.send(GCA_ACCEPT, {}, "");
    }
}

// Takes one message at a time and hands it to its method, which sends the answer itself. The
// methods' results are not looked at here: a failure reaches the loop through ended_, set by
// drop() or after a failed send.
void Session::serve()
{
    while (!ended_) {
        std::string why;
        // A session registered for events looks for them while idle.
        const auto deadline =
            EventRegistry::shared().listening(connection_.association())
                ? std::chrono::steady_clock::now() + event_look_interval
                : Connection::never();
        switch (connection_.next(deadline, why)) {
        case Arrival::attention:
            // The result can be ignored, since a GCA_IACK that cannot be sent sets ended_ and the
            // loop condition sees it.
            acknowledge_attention();
            continue;
        // Reached when the short look interval runs out, which applies only to a session
        // registered for events. A client that sends nothing is not dropped for it.
        case Arrival::idle:
            deliver_events();
            continue;
        case Arrival::stopping:
            connection_.note("server stopping");
            return;
        case Arrival::lost:
            connection_.note("peer gone: " + why);
            return;
        case Arrival::broken:
            drop(why);
            return;
        case Arrival::message:
            break;
        }
        // Events already raised go out before the message is handled. When that fails the session
        // ends with the message unanswered.
        if (!deliver_events())
            return;
        const int32_t type = connection_.type();
        switch (type) {
        case GCA_QUERY:
            query();
            break;
        case GCA_DEFINE:
            define();
            break;
        case GCA_INVOKE:
            invoke();
            break;
        case GCA_FETCH:
            fetch();
            break;
        case GCA_CLOSE:
            close_cursor();
            break;
        case GCA_DELETE:
        case GCA1_DELETE:
            delete_current(type);
            break;
        case GCA_Q_BTRAN:
            begin_transaction();
            break;
        case GCA_CREPROC:
            create_procedure();
            break;
        case GCA_DRPPROC:
            drop_procedure();
            break;
        case GCA_INVPROC:
        case GCA1_INVPROC:
            invoke_procedure(type == GCA1_INVPROC);
            break;
        case GCA_COMMIT:
        case GCA_Q_ETRAN: {
            connection_.note("< " + message_name(type));
            std::vector<ErrorElement> errors;
            // Cursors go before the transaction ends. GCA_ROLLBACK below and the commit and
            // rollback texts in run_statement() keep the same order.
            cursors_.clear();
            transactions_->commit(errors);
            answer(errors);
            break;
        }
        case GCA_ROLLBACK:
        case GCA_ABORT:
            connection_.note("< " + message_name(type));
            cursors_.clear();
            transactions_->rollback();
            answer({});
            break;
        case GCA_MD_ASSOC:
            modify_association();
            break;
        case GCA_RELEASE:
            connection_.note("< GCA_RELEASE");
            return;
        // Copy data is expected only while a COPY is running. Here it means that the two sides no
        // longer agree on where they are, so the session ends without an answer.
        case GCA_CDATA:
            drop("GCA_CDATA outside a COPY");
            return;
        default:
            // A type that a client may send but the server does not handle gets an error and the
            // session goes on. A type that no client may send ends it.
            if (!client_message(type)) {
                drop(message_name(type) + " is not allowed in a session");
                return;
            }
            connection_.note("< " + message_name(type) + " (not supported)");
            answer({make_error(DBS_ERR_NOT_SUPPORTED,
                               "message type " + message_name(type) + " is not supported")});
            break;
        }
    }
}

// Offers the query to one handler after another. Each handler that takes it also answers it, so
// query() returns at once; a statement that none of them claims goes to run_statement(). The order
// matters, as later steps see the text as earlier ones left it.
void Session::query()
{
    QueryData data;
    std::string why;
    const Decoded decoded = decode_query(connection_.body(), data, why);
    if (!decoded_well(decoded, GCA_QUERY, why))
        return;
    connection_.note([&] { return "< GCA_QUERY " + describe_query(data); });
    if (data.language == dral_language) {
        dral_query(data);
        return;
    }
    // in_sql() returns false once it has answered a refusal, the other two return true once they
    // have dealt with the query. In each of these cases an answer has been given and a second one
    // must not follow.
    if (!in_sql(data) || open_cursor(data) || update_current(data, data.modifier))
        return;
    Statement statement;
    ErrorElement error;
    if (!build_statement(data, statement, error)) {
        answer({error});
        return;
    }
    // The translated statement replaces the first one whole, text and values, so every check below
    // works on the translation.
    if (Statement dates; translate_date_select(statement, dates))
        statement = std::move(dates);
    if (is_test_hook(statement.text)) {
        test_hook(statement.text);
        return;
    }
    if (database_event(statement))
        return;
    if (is_copy(statement.text)) {
        copy(statement);
        return;
    }
    if (dynamic(statement, data.modifier))
        return;
    run_statement(statement, data.modifier);
}

// Reads the definition, checks its sample statement against the database, stores it under the
// client's id and returns the server's id, which a later GCA_INVOKE looks up.
void Session::define()
{
    QueryData data;
    std::string why;
    const Decoded decoded = decode_query(connection_.body(), data, why);
    if (!decoded_well(decoded, GCA_DEFINE, why))
        return;
    connection_.note([&] { return "< GCA_DEFINE " + describe_query(data); });
    if (!in_sql(data))
        return;
    QueryId client_id, server_id;
    Definition definition;
    Statement sample;
    ErrorElement error;
    if (!read_definition(data, client_id, definition, sample, error)) {
        answer({error});
        return;
    }
    if (definition.cursor) {
        // The cursor's clauses are the server's: its SELECT goes to SQLite.
        take_cursor_clauses(definition.text, definition.readonly, definition.for_update);
        // The check must see the SELECT without the cursor's clauses, as that is the text invoke()
        // later opens the cursor with.
        sample.text = definition.text;
        definition.cursor_name = client_id.name;
    }
    // For a plain repeat query the check can leave its prepared statement in the definition, so
    // that the first invoke() need not prepare it again. A cursor definition keeps none.
    KeptStatement *kept = definition.cursor ? nullptr : &definition.prepared;
    // A statement that fails the check is never added. The definition is moved only after the
    // check has filled it; from then on kept must not be used, as it points into the moved object.
    if (!database_->check(sample, error, kept) ||
        !repeat_queries_.add(client_id, std::move(definition), server_id, error)) {
        answer({error});
        return;
    }
    connection_.note(repeat_query_prepared);
    connection_.hold_answer();   // the id with the response
    if (!connection_.send(GCA_QC_ID, encode_query_id(server_id), describe_query_id(server_id))) {
        ended_ = true;
        return;
    }
    answer({});
}

// Runs a stored query with new values. The decoded data, the value pointers and the statement live
// in invocation_ and are used again by each GCA_INVOKE, so whatever one call leaves there must be
// overwritten or cleared by the next.
void Session::invoke()
{
    InvokeData &data = invocation_.data;
    std::string why;
    const Decoded decoded = decode_invoke(connection_.body(), data, why);
    if (!decoded_well(decoded, GCA_INVOKE, why))
        return;
    connection_.note([&] { return "< GCA_INVOKE " + describe_invoke(data); });
    Definition *definition = repeat_queries_.find(data.id);
    if (definition == nullptr) {
        answer({}, -1, RESPONSE_UNKNOWN_QUERY);   // the client defines it again
        return;
    }
    // The count must match exactly: a query defined with two values that gets three is answered
    // with an error naming both numbers, and nothing runs.
    if (data.values.size() != definition->value_count) {
        answer({make_error(DBS_ERR_MALFORMED, "the repeat query takes " +
                                                  std::to_string(definition->value_count) +
                                                  " values but " + std::to_string(data.values.size()) +
                                                  " came")});
        return;
    }
    Statement &statement = invocation_.statement;
    statement.text = definition->text;
    std::vector<const DataValue *> &values = invocation_.values;
    values.clear();
    // These point into data.values, so data must not change until bind_values() has read them.
    for (const DataValue &value : data.values)
        values.push_back(&value);
    ErrorElement error;
    if (!bind_values(values, statement.values, error)) {
        answer({error});
        return;
    }
    if (definition->cursor) {
        start_cursor(definition->cursor_name, statement, definition->readonly,
                     definition->for_update);
        return;
    }
    // Logged only when the definition holds no prepared statement and the run has to make one. A
    // run that finds the one kept by define() logs nothing.
    if (!definition->prepared)
        connection_.note(repeat_query_prepared);
    // The facts and the modifier come from the definition, so the text is not classified again on
    // each call.
    run_statement(statement, definition->facts, definition->modifier, &definition->prepared);
}

// True lets the caller go on. On false the message has been dealt with: an oversize one has ended
// the session, a malformed one has been answered with an error and the session continues.
bool Session::decoded_well(Decoded decoded, int32_t type, const std::string &why)
{
    switch (decoded) {
    case Decoded::ok:
        return true;
    case Decoded::oversize:
        drop(message_name(type) + " with " + why);
        return false;
    case Decoded::malformed:
        break;
    }
    connection_.note("< " + message_name(type) + " malformed: " + why);
    answer({make_error(DBS_ERR_MALFORMED, "the " + message_name(type) + " message cannot be read: " + why)});
    return false;
}

bool Session::in_sql(const QueryData &data)
{
    if (data.language == sql_language)
        return true;
    answer({make_error(DBS_ERR_NOT_SUPPORTED,
                       "query language " + std::to_string(data.language) + " is not supported")});
    return false;
}

void Session::begin_transaction()
{
    if (!valid_transaction_data(connection_.body())) {
        connection_.note("< GCA_Q_BTRAN malformed: " + std::to_string(connection_.body().size()) + " bytes");
        answer({make_error(DBS_ERR_MALFORMED, "a transaction message of " +
                                                  std::to_string(connection_.body().size()) +
                                                  " bytes cannot be read")});
        return;
    }
    connection_.note("< GCA_Q_BTRAN");
    std::vector<ErrorElement> errors;
    transactions_->begin(errors, [this] { return interrupted(); });
    // interrupted() sets these flags while begin() waits. They are tested before the errors
    // because an interrupted request gets a GCA_IACK, or the session is dropped, in place of a
    // response.
    if (link_failed_ || attention_pending_)
        end_interrupted();
    else
        answer(errors);
}

void Session::run_statement(const Statement &statement, int32_t modifier)
{
    run_statement(statement, facts_of(statement.text), modifier, nullptr);
}

// Runs commit, rollback and autocommit texts through transactions_ and everything else as SQL.
// kept is the repeat query's own statement, or null for a statement that came as text.
void Session::run_statement(const Statement &statement, const StatementFacts &facts, int32_t modifier,
                            KeptStatement *kept)
{
    // The fact from classifying the text comes first, so the statement is handed to
    // savepoint_statement() only when it may be one. If that returns false it runs like any other.
    if (facts.savepoint && savepoint_statement(statement.text))
        return;
    std::vector<ErrorElement> errors;
    // -1 stands for no row count and stays for everything but a statement that is run as SQL.
    int32_t row_count = -1;
    int32_t status = 0;
    switch (facts.kind) {
    case StatementKind::commit:
        cursors_.clear();
        transactions_->commit(errors);
        break;
    case StatementKind::rollback:
        cursors_.clear();
        transactions_->rollback();
        break;
    case StatementKind::autocommit_on:
        transactions_->set_autocommit(true, errors);
        break;
    case StatementKind::autocommit_off:
        transactions_->set_autocommit(false, errors);
        break;
    case StatementKind::set_bad:
        errors.push_back(make_error(DBS_ERR_SYNTAX, "set autocommit takes on or off"));
        break;
    // Any other set statement is accepted without effect: no error is added, so the client gets a
    // plain response.
    case StatementKind::set_other:
        break;
    case StatementKind::other: {
        RunOptions options;
        options.count_rows = facts.counts_rows;
        // Only the one bit counts: modifier 3 (3 & 2 = 2) limits the rows to two, modifier 1 (1 &
        // 2 = 0) sets no limit.
        options.row_limit = (modifier & singleton_modifier) != 0 ? singleton_rows : 0;
        options.kept = kept;
        // A repeat query keeps its statement in its definition, so the session's cache serves only
        // plain statements with host values. A text without values uses neither.
        options.cached = kept == nullptr && !statement.values.empty();
        // The session passes itself as the receiver: while the statement runs, describe() and
        // send() below are called with its columns and rows.
        const Outcome outcome =
            transactions_->run(statement, options, [this] { return interrupted(); }, *this);
        if (options.cached && outcome.prepared)
            connection_.note(statement_prepared);
        // describe() or send() returned false. By then ended_ is set or the interrupt is
        // acknowledged, so a response here would be one too many.
        if (outcome.kind == Outcome::Kind::stopped)
            return;   // what stopped it is handled
        if (outcome.kind == Outcome::Kind::interrupted) {
            end_interrupted();
            return;
        }
        if (outcome.kind == Outcome::Kind::failed)
            errors.push_back(outcome.error);
        row_count = outcome.row_count;
        // No row qualified: a SELECT without rows, or a change of none.
        if ((outcome.returns_rows || options.count_rows) && row_count == 0)
            status = RESPONSE_NO_ROWS;
        break;
    }
    }
    answer(errors, row_count, status);
}

bool Session::describe(const std::vector<ColumnDescription> &columns)
{
    if (copying_)
        return true;   // the copy map described them
    // The description, the rows and the response leave together.
    connection_.hold_answer();
    return send_description(columns, true);
}

// The last description is kept in its encoded form. When the same columns come again only the id
// inside those bytes is replaced, which spares encoding them anew.
bool Session::send_description(const std::vector<ColumnDescription> &columns, bool names)
{
    // A statement run again describes its rows as before: only the id changes.
    Described &last = described_;
    // names is compared too, since the same columns encode differently with and without their
    // names.
    if (columns == last.columns && names == last.names) {
        renumber_descriptor(last.encoded, ++descriptions_sent_);
    } else {
        last.encoded = encode_descriptor(columns, ++descriptions_sent_, names);
        last.columns = columns;
        last.names = names;
    }
    if (!connection_.send(GCA_TDESCR, last.encoded, [&] { return describe_descriptor(columns); })) {
        ended_ = true;
        return false;
    }
    return true;
}

// Cuts the area into full messages. With two and a half messages' worth of bytes, a call with last
// false sends two and keeps the half for the next call; with last true it sends three and leaves
// the area empty. False tells the caller to stop producing rows.
bool Session::send(Bytes &area, bool last)
{
    // Whole messages from the front, then what is left, less than a
    // message, moves to the front once.
    size_t sent = 0;
    bool going = true;
    while (going && (area.size() - sent >= rows_per_message || (last && sent < area.size()))) {
        const size_t length = std::min(area.size() - sent, rows_per_message);
        if (!connection_.send(copying_ ? GCA_CDATA : GCA_TUPLES, ByteSpan(area).subspan(sent, length),
                              [length] { return "bytes=" + std::to_string(length); })) {
            ended_ = true;
            return false;
        }
        sent += length;
        // Looks for a stop or an interrupt after each message that others may follow, so a long
        // result can be cut short between two messages.
        if (!last || sent < area.size()) {
            going = between_messages();
        } else if (stopping_) {
            // After the last message the answer that follows looks for an
            // interrupt itself.
            ended_ = true;
            going = false;
        }
    }
    area.erase(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(sent));
    return going;
}

// False ends the flow of rows. An interrupt is acknowledged right here, and the GCA_IACK then
// takes the place of the response. A lost or broken connection ends the session.
bool Session::between_messages()
{
    if (stopping_) {
        ended_ = true;
        return false;
    }
    std::string why;
    switch (connection_.poll_attention(why)) {
    case Arrival::idle:
        return true;
    case Arrival::attention:
        acknowledge_attention();
        return false;
    default:
        drop(why);
        return false;
    }
}

// The same message as in the association phase, but here a malformed one is answered with an error
// and the session goes on with its settings unchanged.
void Session::modify_association()
{
    std::vector<SessionParameter> parameters;
    std::string why;
    const Decoded decoded = decode_session_parameters(connection_.body(), parameters, why);
    if (decoded == Decoded::oversize) {
        connection_.wipe();
        drop("GCA_MD_ASSOC with " + why);
        return;
    }
    if (decoded == Decoded::malformed) {
        connection_.note("< GCA_MD_ASSOC malformed: " + why);
        connection_.wipe();
        answer({make_error(DBS_ERR_MALFORMED, "the session parameters cannot be read: " + why)});
        return;
    }
    connection_.note([&parameters] { return "< GCA_MD_ASSOC " + describe_session_parameters(parameters); });
    // Stays empty when the parameters do not mention it, and the current setting is then left
    // alone.
    std::optional<bool> protect;
    // Checked before anything is applied, so a refused message changes neither the data types nor
    // the protection.
    if (!protect_request(parameters, protect, why)) {
        parameters.clear();
        connection_.wipe();
        answer({make_error(DBS_ERR_MALFORMED, why)});
        return;
    }
    database_->datatypes().apply(parameters);
    if (protect)
        database_->association().protect = *protect;
    parameters.clear();
    connection_.wipe();
    answer({});
}

// Refuses every hook unless the settings enable them. Three names have methods of their own; any
// other text is read as a trace hook, and each piece of it goes out as its own GCA_TRACE before
// the response.
void Session::test_hook(const std::string &text)
{
    if (!settings_.test_hooks) {
        answer({make_error(DBS_ERR_NOT_SUPPORTED, "test hooks are not enabled")});
        return;
    }
    const std::string hook = hook_name(text);
    if (hook == "prompt") {
        prompt_hook(text);
        return;
    }
    if (hook == "message") {
        message_hook(text);
        return;
    }
    if (hook == "writers_waiting") {
        writers_hook(text);
        return;
    }
    std::vector<std::string> texts;
    std::string why;
    if (!parse_trace_hook(text, texts, why)) {
        answer({make_error(DBS_ERR_MALFORMED, why)});
        return;
    }
    for (const std::string &piece : texts) {
        const auto *bytes = reinterpret_cast<const std::byte *>(piece.data());
        if (!connection_.send(GCA_TRACE, ByteSpan(bytes, piece.size()), "GCA_TRACE")) {
            ended_ = true;
            return;
        }
    }
    answer({});
}

// Holds its answer back until the given number of sessions wait for the writer turn, which lets a
// test act at a known moment. The wait ends with an error after the lock timeout and can be
// interrupted.
void Session::writers_hook(const std::string &text)
{
    int32_t count = 0;
    std::string why;
    if (!parse_writers_hook(text, count, why)) {
        answer({make_error(DBS_ERR_MALFORMED, why)});
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.lock_timeout_ms);
    switch (database_->writer_turn().await_waiters(static_cast<std::size_t>(count), deadline,
                                                   [this] { return interrupted(); })) {
    case WriterTurn::Taken::yes:
        answer({});
        return;
    case WriterTurn::Taken::interrupted:
        end_interrupted();
        return;
    case WriterTurn::Taken::timed_out:
        answer({make_error(DBS_ERR_BUSY, "fewer than " + std::to_string(count) +
                                             " sessions waited for the writer turn within " +
                                             std::to_string(settings_.lock_timeout_ms) + " ms")});
        return;
    }
}

// Sends the errors, then events, then the one response that closes the request. True means that
// the session can go on, not that a response went out: an acknowledged interrupt returns true as
// well.
bool Session::answer(const std::vector<ErrorElement> &errors, int32_t row_count, int32_t status)
{
    // An interrupt that came while the statement ran cancels its answer.
    std::string why;
    const Arrival pending = connection_.poll_attention(why);
    if (pending == Arrival::attention)
        return acknowledge_attention();
    if (pending == Arrival::lost || pending == Arrival::broken) {
        drop(why);
        return false;
    }
    const int32_t level = connection_.level();
    if (!errors.empty())
        connection_.hold_answer();   // with the response
    // Each error travels in its own message, so two errors make two GCA_ERROR messages and then
    // one GCA_RESPONSE.
    for (const ErrorElement &error : errors) {
        const std::span<const ErrorElement> one(&error, 1);
        if (!connection_.send(GCA_ERROR, encode_errors(one, level), [one] { return describe_errors(one); })) {
            ended_ = true;
            return false;
        }
    }
    if (!deliver_events())
        return false;
    Response response;
    // The transaction's state and the statement's own flag, such as RESPONSE_NO_ROWS, are separate
    // bits joined into one word.
    response.status = transactions_->status() | status;
    response.row_count = row_count;
    if (!connection_.send(GCA_RESPONSE, encode_response(response),
                          [&response] { return describe_response(response); })) {
        ended_ = true;
        return false;
    }
    if (!connection_.end_answer()) {   // the response ends the answer
        ended_ = true;
        return false;
    }
    return true;
}

// Frames sent before the attention are dropped before the GCA_IACK goes out, so that a request the
// client has given up is not taken up after it.
bool Session::acknowledge_attention()
{
    connection_.note("< GCA_ATTENTION itype=" + std::to_string(connection_.attention_kind()));
    // Cleared here so that the interrupt just handled is not taken for a new one by the next
    // request.
    attention_pending_ = false;
    if (const int dropped = connection_.drop_before_attention(); dropped > 0)
        connection_.note("dropped " + std::to_string(dropped) + " frames sent before the attention");
    if (!connection_.send(GCA_IACK, encode_word(0), "0")) {
        ended_ = true;
        return false;
    }
    return true;
}

// Asked while a statement or a wait is under way, so it only records what it found. Acting on it
// is left to end_interrupted(), once the work has stopped.
bool Session::interrupted()
{
    if (stopping_)
        return true;
    std::string why;
    switch (connection_.poll_attention(why)) {
    case Arrival::idle:
        return false;
    case Arrival::attention:
        attention_pending_ = true;
        return true;
    default:
        // The reason is kept because drop() is called only later, from end_interrupted().
        link_failed_ = true;
        link_failure_ = why;
        return true;
    }
}

// A failed link comes first, as no GCA_IACK could reach the client over it.
void Session::end_interrupted()
{
    // Nothing more for an interrupted request; a stop ends the loop.
    if (link_failed_)
        drop(link_failure_);
    else if (attention_pending_)
        acknowledge_attention();
}

// Sends nothing and closes nothing: it logs the reason and sets ended_. The caller still has to
// return, and run() then does the teardown.
void Session::drop(const std::string &why)
{
    connection_.note("dropped: " + why);
    ended_ = true;
}

}  // namespace dbserver
