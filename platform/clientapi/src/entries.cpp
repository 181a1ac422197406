// The library's entries: handles and their checks, the calls that finish at
// once, and the calls that ZRapi_wait finishes one by one, in the order
// they were made. A connection is one association with the server; on it
// one statement at a time has a result still to be read, and a statement's
// errors are read back through the error list of its connection.
#include "library.h"

#include <commsvc/gca.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace zrapi {

namespace {

// SQLSTATEs of the library's own errors.
constexpr const char *state_link_failure = "08006";
// Reported only when the link cannot be opened at all; once it is open, a broken or unreadable
// exchange is reported through connection_lost with "08006".
constexpr const char *state_connect_failure = "08001";
// Calls made out of turn: connecting a handle that is connected already, or starting work while
// another result is still open.
constexpr const char *state_sequence = "HY010";

// Datatypes whose values start with a 2-byte count.
bool counted(int32_t datatype)
{
    // give_row passes the descriptor's datatype, which read_result has already made positive for
    // nullable columns; a raw negative type would not match here.
    return datatype == ZRAPI_TYPE_VARCHAR || datatype == 24 || datatype == 37;
}

// The library's own errors go to the same list as the server's, so ZRapi_getErrorInfo hands out
// both kinds in the order they arose.
void add_error(Connection &connection, int32_t type, const char *sqlstate, std::string text)
{
    ErrorEntry entry;
    entry.type = type;
    std::snprintf(entry.error.sqlstate, sizeof entry.error.sqlstate, "%s", sqlstate);
    entry.error.text = std::move(text);
    connection.errors.entries.push_back(std::move(entry));
}

// Server errors are typed by their SQLSTATE's class: "01" a warning, "00" a
// message, anything else an error.
bool take_errors(Connection &connection, std::string_view body)
{
    // Decoding goes to a local list first, so a body that cannot be read leaves the connection's
    // list as it was.
    std::vector<ServerError> errors;
    if (!decode_errors(body, connection.link.level(), errors))
        return false;
    for (ServerError &error : errors) {
        ErrorEntry entry;
        // For example "01004" gives a warning and "42000" an error.
        entry.type = std::string_view(error.sqlstate, 2) == "01"   ? ZRAPI_GE_WARNING
                     : std::string_view(error.sqlstate, 2) == "00" ? ZRAPI_GE_MESSAGE
                                                                   : ZRAPI_GE_ERROR;
        entry.error = std::move(error);
        connection.errors.entries.push_back(std::move(entry));
    }
    return true;
}

// The association is unusable: every statement on it ends, and the call
// fails with the reason.
int32_t connection_lost(Connection &connection, std::string why)
{
    add_error(connection, ZRAPI_GE_ERROR, state_link_failure, std::move(why));
    // This flag makes later calls fail in usable, lets end_statement drop a statement without an
    // interrupt, and keeps drop_connection from sending a release.
    connection.failed = true;
    connection.active = nullptr;
    // A finished statement makes read_result return at once, so nobody waits on the closed link;
    // rows already in its unread buffer can still be fetched. The temporary statement of
    // end_transaction is not in this list and ends through the returned status instead.
    for (const auto &statement : connection.statements)
        statement->finished = true;
    connection.link.close();
    return ZRAPI_ST_FAILURE;
}

// Each failing send or receive on an established link comes through here, so the caller only has
// to return the result. A status of 255 is shown as 0xFF.
int32_t link_failed(Connection &connection, int32_t status)
{
    char text[96];
    if (status == Link::message_too_long)
        std::snprintf(text, sizeof text, "the server sent a message longer than the library takes");
    else
        std::snprintf(text, sizeof text, "the association with the server failed (status 0x%X)",
                      static_cast<unsigned>(status));
    return connection_lost(connection, text);
}

// Used for a body that does not decode and for a message that comes out of turn. After either, the
// place in the message stream is no longer known, so the association is given up instead of read
// further.
int32_t protocol_fault(Connection &connection, int32_t type)
{
    return connection_lost(connection, "the server sent a message the library cannot read (type " +
                                           std::to_string(type) + ")");
}

// Called once the response is decoded, as it reads the status bits from it. Clearing active lets
// the next query start even if this statement still holds unread rows, because those are in its
// own buffer.
void end_result(Statement &statement)
{
    Connection &connection = *statement.connection;
    statement.finished = true;
    // The temporary statement of end_transaction is never the active one, hence the test.
    if (connection.active == &statement)
        connection.active = nullptr;
    // The bit says that no transaction is open, so its meaning is turned round: bit set gives
    // false, bit clear gives true. run_query hands out or withholds the transaction handle by
    // this.
    connection.transaction_open = (statement.response.status & response_no_transaction) == 0;
}

// Reads a statement's messages: errors are kept, a response ends its
// result, rows are kept unread until `wanted` bytes are there. With
// `wanted` 0 it stops at the row description instead.
int32_t read_result(Statement &statement, size_t wanted)
{
    Connection &connection = *statement.connection;
    // With rows of 20 bytes and 10 rows wanted, `wanted` is 200 and messages are taken until 200
    // bytes are unread or the response has come. With 0, a statement that yields no rows never
    // gets a description and stops at its response.
    while (!statement.finished && (wanted == 0 ? !statement.described : statement.unread.size() < wanted)) {
        Message message;
        if (const int32_t status = connection.link.receive(message))
            return link_failed(connection, status);
        switch (message.type) {
        case GCA_ERROR:
            // An error message does not end the result; reading goes on, so the response that
            // closes the result is still taken off the link.
            if (!take_errors(connection, message.body))
                return protocol_fault(connection, message.type);
            break;
        case GCA_RESPONSE:
            // The response must be decoded before end_result, which takes the transaction state
            // from it.
            if (!decode_response(message.body, statement.response))
                return protocol_fault(connection, message.type);
            end_result(statement);
            break;
        case GCA_TDESCR:
            // A second description is refused: it would append to the descriptors again and change
            // the row size under bytes already waiting in unread.
            if (statement.described ||
                !decode_description(message.body, statement.row_size, statement.columns))
                return protocol_fault(connection, message.type);
            statement.described = true;
            for (ColumnDescription &column : statement.columns) {
                // A negative datatype marks a nullable column, whose last byte is the null flag.
                // Type -30 with length 5 becomes type 30, length 4, nullable 1; the caller never
                // sees the flag byte in the length.
                const bool nullable = column.datatype < 0;
                ZRAPI_DESCRIPTOR descriptor{};
                descriptor.datatype = static_cast<int16_t>(nullable ? -column.datatype : column.datatype);
                descriptor.nullable = nullable ? 1 : 0;
                descriptor.length = static_cast<int16_t>(nullable ? column.length - 1 : column.length);
                descriptor.precision = static_cast<int16_t>(column.precision);
                // The name is not copied: it points into statement.columns, so that vector must
                // stay unchanged for as long as the descriptors are in use.
                descriptor.name = column.name.data();
                statement.descriptors.push_back(descriptor);
            }
            break;
        case GCA_TUPLES:
            // Without a description there is no row size to cut the bytes by.
            if (!statement.described)
                return protocol_fault(connection, message.type);
            // A body need not end at a row's end. With 20-byte rows, two bodies of 30 bytes join
            // to three whole rows.
            statement.unread += message.body;
            break;
        default:
            // The accept, reject and interrupt acknowledgement messages are read by connect and
            // end_statement themselves and have no place inside a result.
            return protocol_fault(connection, message.type);
        }
    }
    return ZRAPI_ST_SUCCESS;
}

// Points a row's values at its bytes; false when a count does not fit.
bool give_row(const Statement &statement, unsigned char *row, ZRAPI_DATAVALUE *values)
{
    size_t at = 0;
    for (size_t c = 0; c < statement.columns.size(); ++c) {
        const ColumnDescription &column = statement.columns[c];
        const ZRAPI_DESCRIPTOR &descriptor = statement.descriptors[c];
        unsigned char *bytes = row + at;
        // The step is the column's full length, null flag included, not the descriptor's. A
        // nullable column of length 5 at offset 0 puts the next one at 5, though its value is at
        // most 4 bytes long.
        at += static_cast<size_t>(column.length);
        ZRAPI_DATAVALUE &value = values[c];
        // The value points into the statement's rows buffer, so it holds only until the next fetch
        // refills that buffer or the statement ends.
        value.value = bytes;
        if (descriptor.nullable != 0 && bytes[column.length - 1] != 0) {
            value.null_flag = 1;
            value.length = 0;
            continue;
        }
        value.null_flag = 0;
        value.length = descriptor.length;
        if (counted(descriptor.datatype)) {
            // A column too short for the count itself yields -1 and so fails the test below. With
            // a length of 12, a count of 3 gives a value length of 5, while a count of 11 exceeds
            // the 10 bytes left and is refused.
            const int64_t count = descriptor.length >= 2 ? little_endian(bytes, 2) : -1;
            if (count < 0 || count > descriptor.length - 2)
                return false;
            value.length = static_cast<int16_t>(2 + count);
        }
    }
    return true;
}

// Sends a message of a connection that must be usable and idle.
int32_t send_on(Connection &connection, int32_t type, const std::string &body)
{
    if (const int32_t status = connection.link.send(type, body))
        return link_failed(connection, status);
    return ZRAPI_ST_SUCCESS;
}

// Sends a transaction message and reads its response.
int32_t end_transaction(Connection &connection, int32_t type)
{
    // A temporary statement lets read_result collect the response. It is neither in the
    // connection's list nor active, but its connection must be set, as read_result and end_result
    // reach the link and the transaction state through it.
    Statement statement;
    statement.connection = &connection;
    if (const int32_t status = send_on(connection, type, {}))
        return status;
    if (const int32_t status = read_result(statement, 0))
        return status;
    // read_result with 0 also stops at a row description, which has no place in the answer to a
    // commit or rollback.
    if (statement.described)
        return protocol_fault(connection, GCA_TDESCR);
    return connection.errors.entries.empty() ? ZRAPI_ST_SUCCESS : ZRAPI_ST_ERROR;
}

// Ends a statement: an unfinished result is interrupted and read up to the
// server's acknowledgement; then the statement goes.
int32_t end_statement(Statement &statement)
{
    Connection &connection = *statement.connection;
    // A finished statement has nothing left on the link, and a failed connection has no usable
    // link; both go straight to the removal below.
    if (!statement.finished && !connection.failed) {
        if (const int32_t status = send_on(connection, GCA_ATTENTION, attention_body()))
            return status;
        // Everything the server sent before it saw the interrupt is read and dropped, rows and
        // errors alike; otherwise the next query would take it for its own answer.
        for (Message message; message.type != GCA_IACK;)
            if (const int32_t status = connection.link.receive(message))
                return link_failed(connection, status);
        statement.finished = true;
        if (connection.active == &statement)
            connection.active = nullptr;
    }
    // This destroys the statement, and with it the descriptors, names and row values given to the
    // caller. The reference must not be used afterwards.
    std::erase_if(connection.statements, [&](const auto &held) { return held.get() == &statement; });
    return ZRAPI_ST_SUCCESS;
}

// Finishes a block: status, error handle when the call left errors, flag.
void finish(ZRAPI_GENPARM *common, int32_t status, Connection *connection)
{
    common->status = status;
    // The handle is the address of the connection's own list, not a copy, so the next call that
    // clears the list empties it. Without a connection there is no error handle.
    common->error_handle =
        connection != nullptr && !connection->errors.entries.empty() ? &connection->errors : nullptr;
    common->completed = 1;
}

// Leaves the call to ZRapi_wait.
void defer(ZRAPI_GENPARM *common, Connection *connection, std::function<int32_t()> work)
{
    // The block is kept by address and filled in later, so the caller must keep it alive until
    // ZRapi_wait has finished the call.
    common->completed = 0;
    common->status = ZRAPI_ST_SUCCESS;
    common->error_handle = nullptr;
    // The connection is stored beside the work so that drop_connection can find the calls that
    // depend on it.
    library().pending.push_back({common, connection, std::move(work)});
}

// The status a call on a connection fails with at once, or success.
int32_t usable(Connection &connection)
{
    // A handle that was created but never got through connect fails here without an error entry. A
    // lost association keeps `connected` set and so reaches the next test, which does add one.
    if (!connection.connected)
        return ZRAPI_ST_INVALID_HANDLE;
    if (connection.failed) {
        add_error(connection, ZRAPI_GE_ERROR, state_link_failure, "the association with the server is lost");
        return ZRAPI_ST_FAILURE;
    }
    if (connection.active != nullptr) {
        add_error(connection, ZRAPI_GE_ERROR, state_sequence, "a query of the connection is still open");
        return ZRAPI_ST_ERROR;
    }
    return ZRAPI_ST_SUCCESS;
}

// Ends a connection: the server is told when it can be, the calls still to
// finish on it fail, and the connection goes.
void drop_connection(Connection &connection)
{
    // The result of the send is ignored, because the connection goes whether or not the server
    // hears of it.
    if (connection.connected && !connection.failed)
        connection.link.send(GCA_RELEASE, release_body());
    connection.link.close();
    auto &pending = library().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        // The waiting calls hold plain pointers to the connection and its statements, so they must
        // leave the queue before the connection is destroyed below.
        if (it->connection == &connection) {
            // No connection is passed: an error handle would point into a list that is about to be
            // destroyed.
            finish(it->common, ZRAPI_ST_FAILURE, nullptr);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(library().connections, [&](const auto &held) { return held.get() == &connection; });
}

// Takes the effective user, not the real one. The name is copied into the returned string, since
// getpwuid's storage may be overwritten by a later call.
std::string login_name()
{
    const passwd *entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "unknown";
}

// The database of "[node::]database[/class]".
std::string database_of(std::string_view target)
{
    // The last "::" counts: "a::b::sales/x" gives "sales". With neither "::" nor "/" the whole
    // target is returned, because substr accepts npos as a length.
    const size_t node = target.rfind("::");
    if (node != std::string_view::npos)
        target.remove_prefix(node + 2);
    return std::string(target.substr(0, target.find('/')));
}

// The bytes are cleared before clear(), which sets the size to 0 and would leave nothing to
// overwrite. explicit_bzero is used because a plain memset of a dying buffer may be optimized
// away.
void wipe(std::string &text)
{
    explicit_bzero(text.data(), text.size());
    text.clear();
}

int32_t connect(Connection &connection, const ZRAPI_CONNPARM &block)
{
    const char *server = std::getenv("ZR_DBMS_SERVER");
    // A non-empty ZR_DBMS_SERVER replaces the target as the address to open; the target still
    // supplies the database name for the session parameters.
    const bool direct = server != nullptr && server[0] != '\0';
    const std::string target = block.target != nullptr ? block.target : "";
    const std::string user = block.user != nullptr ? block.user : "";
    std::string password = block.password != nullptr ? block.password : "";
    // Without a user in the block, the link is opened under the login name, while
    // session_parameters further down still gets the empty user.
    if (const int32_t status = connection.link.open(direct ? server : target, direct,
                                                    user.empty() ? login_name() : user)) {
        wipe(password);
        char text[96];
        std::snprintf(text, sizeof text, "the server cannot be reached (status 0x%X)",
                      static_cast<unsigned>(status));
        add_error(connection, ZRAPI_GE_ERROR, state_connect_failure, text);
        return ZRAPI_ST_FAILURE;
    }
    // The server reads dates in the zone the library writes them in.
    const char *zone = std::getenv("ZR_TIMEZONE_NAME");
    std::string parameters =
        session_parameters(database_of(target), user, password, zone != nullptr ? zone : "");
    // Wiped before the first wait for the server; from here on the password is held in
    // `parameters`, which is wiped in turn after the send, whether or not it was sent.
    wipe(password);
    Message message;
    // The server speaks first: it accepts, the library sends the session parameters, and a second
    // accept confirms the session. A reject may come at either point.
    int32_t status = connection.link.receive(message);
    if (status == 0 && message.type == GCA_ACCEPT)
        status = connection.link.send(GCA_MD_ASSOC, parameters);
    wipe(parameters);
    // `message` still holds the first answer here. After an accept it is replaced by the second
    // answer; a first answer of any other type is kept for the tests below.
    if (status == 0 && message.type == GCA_ACCEPT)
        status = connection.link.receive(message);
    if (status != 0)
        return link_failed(connection, status);
    if (message.type == GCA_ACCEPT) {
        connection.connected = true;
        return ZRAPI_ST_SUCCESS;
    }
    // For a reject, the server's reasons are put in the error list; any other type, or a reject
    // that does not decode, is a protocol fault.
    if (message.type != GCA_REJECT || !take_errors(connection, message.body))
        return protocol_fault(connection, message.type);
    // A refused session is not a lost association: `failed` stays clear and `connected` was never
    // set.
    connection.link.close();
    return ZRAPI_ST_ERROR;
}

int32_t run_query(Connection &connection, Statement &statement, ZRAPI_QUERYPARM &block)
{
    // Cleared first, so that each failing path leaves the caller without a statement handle.
    block.statement_handle = nullptr;
    int32_t status = send_on(connection, GCA_QUERY, query_body(block.query_text));
    if (status == ZRAPI_ST_SUCCESS) {
        // Set only once the query is sent, as from then on the link carries this statement's
        // result; end_result or end_statement clears it.
        connection.active = &statement;
        // Returns at the row description, or at the response for a query that yields no rows, so
        // the first rows are left to fetch.
        status = read_result(statement, 0);
    }
    // The transaction state is known only from a response. While rows are still to come, the
    // caller's transaction handle is left untouched.
    if (statement.finished && !connection.failed)
        block.transaction_handle = connection.transaction_open ? &connection.transaction : nullptr;
    if (status == ZRAPI_ST_SUCCESS && connection.errors.entries.empty()) {
        block.statement_handle = &statement;
        return ZRAPI_ST_SUCCESS;
    }
    // A failed query leaves no statement behind; an unread result is
    // interrupted first.
    const size_t errors = connection.errors.entries.size();
    end_statement(statement);
    if (status == ZRAPI_ST_SUCCESS)
        status = connection.errors.entries.size() > errors ? ZRAPI_ST_FAILURE : ZRAPI_ST_ERROR;
    return status;
}

int32_t fetch(Statement &statement, ZRAPI_GETCOLPARM &block)
{
    Connection &connection = *statement.connection;
    block.rows_returned = 0;
    block.more_segments = 0;
    const auto row_size = static_cast<size_t>(statement.row_size);
    // A statement without rows has nothing to cut, and the division below needs a size other than
    // 0.
    if (row_size == 0)
        return connection.errors.entries.empty() ? ZRAPI_ST_NO_DATA : ZRAPI_ST_ERROR;
    const auto wanted = static_cast<size_t>(block.row_count) * row_size;
    if (const int32_t status = read_result(statement, wanted))
        return status;
    // Ten rows of 24 bytes want 240. With 300 bytes unread, ten rows are given and 60 bytes wait
    // for the next fetch; with 72 bytes at the end of the result, three are given.
    const size_t rows = std::min(statement.unread.size(), wanted) / row_size;
    // The rows are copied out because the erase below shifts what is left in unread. Refilling the
    // buffer ends the life of the values given by the fetch before.
    statement.rows.assign(statement.unread, 0, rows * row_size);
    statement.unread.erase(0, rows * row_size);
    auto *bytes = reinterpret_cast<unsigned char *>(statement.rows.data());
    // The values lie row after row in one array: with three columns, row 2 starts at element 6. A
    // bad count gives up the association with rows_returned still 0.
    for (size_t r = 0; r < rows; ++r)
        if (!give_row(statement, bytes + r * row_size, block.values + r * statement.columns.size()))
            return protocol_fault(connection, GCA_TUPLES);
    block.rows_returned = static_cast<int16_t>(rows);
    if (!connection.errors.entries.empty())
        return ZRAPI_ST_ERROR;
    // Fewer rows than asked for is still success; the end shows only when a fetch finds no row at
    // all.
    return rows > 0 ? ZRAPI_ST_SUCCESS : ZRAPI_ST_NO_DATA;
}

}  // namespace

Library &library()
{
    // Created on first use and shared by all entries: the connections, the queue of waiting calls
    // and the initialized flag.
    static Library state;
    return state;
}

// The handle is only compared with the addresses of live objects, never followed, so null or the
// handle of a dropped connection gives null instead of a bad read.
Connection *find_connection(void *handle)
{
    for (const auto &connection : library().connections)
        if (connection.get() == handle)
            return connection.get();
    return nullptr;
}

Statement *find_statement(void *handle)
{
    for (const auto &connection : library().connections)
        for (const auto &statement : connection->statements)
            if (statement.get() == handle)
                return statement.get();
    return nullptr;
}

// A transaction handle is the address of a member of its connection, so it identifies the
// connection and says nothing about whether a transaction is open.
Connection *find_transaction(void *handle)
{
    for (const auto &connection : library().connections)
        if (&connection->transaction == handle)
            return connection.get();
    return nullptr;
}

ErrorList *find_error_list(void *handle)
{
    for (const auto &connection : library().connections)
        if (&connection->errors == handle)
            return &connection->errors;
    return nullptr;
}

}  // namespace zrapi

using namespace zrapi;

namespace {

// The connection of a handle of a call with a common part; null after the
// block is finished with the failing status.
Connection *connection_for(ZRAPI_GENPARM *common, void *handle)
{
    // Looking up only after the initialized test lets the two failures be told apart. On a match
    // the error list is emptied, so the previous call's errors must be read before the next call.
    Connection *connection = library().initialized ? find_connection(handle) : nullptr;
    if (connection == nullptr)
        finish(common, library().initialized ? ZRAPI_ST_INVALID_HANDLE : ZRAPI_ST_NOT_INITIALIZED, nullptr);
    else
        connection->errors.clear();
    return connection;
}

// The list emptied here belongs to the whole connection, so unread errors of its other statements
// go too.
Statement *statement_for(ZRAPI_GENPARM *common, void *handle)
{
    Statement *statement = library().initialized ? find_statement(handle) : nullptr;
    if (statement == nullptr)
        finish(common, library().initialized ? ZRAPI_ST_INVALID_HANDLE : ZRAPI_ST_NOT_INITIALIZED, nullptr);
    else
        statement->connection->errors.clear();
    return statement;
}

// Runs a call on a statement later, or fails it at once when the
// association is lost.
template <typename Work>
void defer_on(ZRAPI_GENPARM *common, Statement *statement, Work work)
{
    Connection &connection = *statement->connection;
    // A finished statement is let through even on a lost association, since a fetch of the rows it
    // already holds needs no link.
    if (connection.failed && !statement->finished) {
        add_error(connection, ZRAPI_GE_ERROR, state_link_failure, "the association with the server is lost");
        finish(common, ZRAPI_ST_FAILURE, &connection);
        return;
    }
    defer(common, &connection, work);
}

void transaction_call(ZRAPI_GENPARM *common, void *handle, int32_t type)
{
    Connection *connection = library().initialized ? find_transaction(handle) : nullptr;
    if (connection == nullptr) {
        finish(common, library().initialized ? ZRAPI_ST_INVALID_HANDLE : ZRAPI_ST_NOT_INITIALIZED, nullptr);
        return;
    }
    connection->errors.clear();
    if (const int32_t status = usable(*connection)) {
        finish(common, status, connection);
        return;
    }
    // The captures are by value, as the work runs after this function has returned. The pointer
    // stays good because drop_connection takes such calls out of the queue.
    defer(common, connection, [connection, type] { return end_transaction(*connection, type); });
}

void not_supported(ZRAPI_GENPARM *block)
{
    block->status = ZRAPI_ST_NOT_SUPPORTED;
    block->error_handle = nullptr;
    block->completed = 1;
}

}  // namespace

extern "C" void ZRapi_initialize(ZRAPI_INITPARM *block)
{
    if (block->version < 1) {
        block->status = ZRAPI_ST_INVALID_PARAMETER;
        return;
    }
    // A repeated call succeeds without a second initiate. No count is kept, so one ZRapi_terminate
    // undoes any number of calls.
    if (!library().initialized) {
        GCA_INITIATE_BLOCK initiate{};
        initiate.level = protocol_level;
        if (ZRGCa_call(GCA_INITIATE, &initiate, 1, nullptr, -1, nullptr) != 0) {
            block->status = ZRAPI_ST_FAILURE;
            return;
        }
        library().initialized = true;
    }
    block->status = ZRAPI_ST_SUCCESS;
}

extern "C" void ZRapi_terminate(ZRAPI_TERMPARM *block)
{
    if (!library().initialized) {
        block->status = ZRAPI_ST_NOT_INITIALIZED;
        return;
    }
    // drop_connection removes the connection it is given, so the front changes each time and the
    // loop ends. The links must be closed before the communication layer is terminated below.
    while (!library().connections.empty())
        drop_connection(*library().connections.front());
    GCA_TERMINATE_BLOCK terminate{};
    ZRGCa_call(GCA_TERMINATE, &terminate, 1, nullptr, -1, nullptr);
    library().initialized = false;
    block->status = ZRAPI_ST_SUCCESS;
}

extern "C" void ZRapi_setConnectParam(ZRAPI_SETCONPRMPARM *block)
{
    if (!library().initialized) {
        finish(&block->common, ZRAPI_ST_NOT_INITIALIZED, nullptr);
        return;
    }
    if (block->parameter_id != ZRAPI_CP_DEFAULT) {
        finish(&block->common, ZRAPI_ST_NOT_SUPPORTED, nullptr);
        return;
    }
    // An existing handle is only checked; a null one asks for a new connection, which lives until
    // ZRapi_disconnect or ZRapi_terminate.
    if (block->connection_handle != nullptr) {
        if (Connection *connection = connection_for(&block->common, block->connection_handle))
            finish(&block->common, ZRAPI_ST_SUCCESS, connection);
        return;
    }
    library().connections.push_back(std::make_unique<Connection>());
    // The unique_ptr keeps the object in place when the container grows, so its address can serve
    // as the handle.
    block->connection_handle = library().connections.back().get();
    finish(&block->common, ZRAPI_ST_SUCCESS, nullptr);
}

extern "C" void ZRapi_connect(ZRAPI_CONNPARM *block)
{
    Connection *connection = connection_for(&block->common, block->connection_handle);
    if (connection == nullptr)
        return;
    if (connection->connected || connection->link.is_open()) {
        add_error(*connection, ZRAPI_GE_ERROR, state_sequence, "the connection is already connected");
        finish(&block->common, ZRAPI_ST_ERROR, connection);
        return;
    }
    // An earlier attempt on this handle may have set the flag through connection_lost; the new
    // attempt starts without it.
    connection->failed = false;
    // Runs to its end here rather than in ZRapi_wait, so the block is complete on return.
    const int32_t status = connect(*connection, *block);
    block->transaction_handle = status == ZRAPI_ST_SUCCESS ? &connection->transaction : nullptr;
    block->protocol_level = connection->link.level();
    block->buffer_size = connection->link.buffer_size();
    finish(&block->common, status, connection);
}

extern "C" void ZRapi_disconnect(ZRAPI_DISCONNPARM *block)
{
    Connection *connection = connection_for(&block->common, block->connection_handle);
    if (connection == nullptr)
        return;
    drop_connection(*connection);
    // The connection is gone by now, so none is passed for an error handle.
    finish(&block->common, ZRAPI_ST_SUCCESS, nullptr);
}

extern "C" void ZRapi_commit(ZRAPI_COMMITPARM *block)
{
    transaction_call(&block->common, block->transaction_handle, GCA_COMMIT);
}

extern "C" void ZRapi_rollback(ZRAPI_ROLLBACKPARM *block)
{
    // end_transaction sends an empty body, so a save point could not be passed on; it is refused
    // before the handle is looked at.
    if (block->save_point != nullptr) {
        finish(&block->common, ZRAPI_ST_NOT_SUPPORTED, nullptr);
        return;
    }
    transaction_call(&block->common, block->transaction_handle, GCA_ROLLBACK);
}

extern "C" void ZRapi_query(ZRAPI_QUERYPARM *block)
{
    Connection *connection = connection_for(&block->common, block->connection_handle);
    if (connection == nullptr)
        return;
    if (block->query_type != ZRAPI_QT_QUERY || block->query_text == nullptr || block->parameters != 0) {
        finish(&block->common, ZRAPI_ST_INVALID_PARAMETER, connection);
        return;
    }
    if (const int32_t status = usable(*connection)) {
        finish(&block->common, status, connection);
        return;
    }
    // The statement exists from now on, but the query is sent only in ZRapi_wait. The block is
    // captured by address and its text read then, so both must stay valid; the statement handle is
    // filled in at that point too.
    connection->statements.push_back(std::make_unique<Statement>());
    Statement *statement = connection->statements.back().get();
    statement->connection = connection;
    defer(&block->common, connection,
          [connection, statement, block] { return run_query(*connection, *statement, *block); });
}

extern "C" void ZRapi_getQueryInfo(ZRAPI_GETQINFOPARM *block)
{
    Statement *statement = statement_for(&block->common, block->statement_handle);
    if (statement == nullptr)
        return;
    block->flags = 0;
    block->mask = 0;
    block->row_count = 0;
    block->readonly = 0;
    // Until the response has come, and after a lost association, the caller gets zeros and an
    // empty mask.
    if (statement->finished && !statement->connection->failed) {
        block->flags = statement->response.status;
        // A negative count means that there is none to report, so the mask bit stays clear; 0 is a
        // real count.
        if (statement->response.row_count >= 0) {
            block->mask |= ZRAPI_GQ_ROW_COUNT;
            block->row_count = statement->response.row_count;
        }
        if (statement->described) {
            block->mask |= ZRAPI_GQ_CURSOR;
            block->readonly = 1;
        }
    }
    finish(&block->common, ZRAPI_ST_SUCCESS, statement->connection);
}

extern "C" void ZRapi_getDescriptor(ZRAPI_GETDESCRPARM *block)
{
    Statement *statement = statement_for(&block->common, block->statement_handle);
    if (statement == nullptr)
        return;
    block->column_count = static_cast<int16_t>(statement->descriptors.size());
    // The array belongs to the statement and goes with it; a statement without a row description
    // gives 0 and null.
    block->descriptors = statement->descriptors.empty() ? nullptr : statement->descriptors.data();
    finish(&block->common, ZRAPI_ST_SUCCESS, statement->connection);
}

extern "C" void ZRapi_getColumns(ZRAPI_GETCOLPARM *block)
{
    Statement *statement = statement_for(&block->common, block->statement_handle);
    if (statement == nullptr)
        return;
    // A row count of 0 would turn into a `wanted` of 0, which read_result takes as a request for
    // the description. The column count must match exactly, because fetch steps through the values
    // by the statement's own; the array needs row_count times column_count elements.
    if (block->row_count < 1 || block->column_count != static_cast<int32_t>(statement->columns.size()) ||
        (block->column_count > 0 && block->values == nullptr)) {
        finish(&block->common, ZRAPI_ST_INVALID_PARAMETER, statement->connection);
        return;
    }
    defer_on(&block->common, statement, [statement, block] { return fetch(*statement, *block); });
}

// Goes through defer, not defer_on, so a statement can be closed after its association is lost;
// end_statement then only removes it.
extern "C" void ZRapi_close(ZRAPI_CLOSEPARM *block)
{
    Statement *statement = statement_for(&block->common, block->statement_handle);
    if (statement != nullptr)
        defer(&block->common, statement->connection, [statement] { return end_statement(*statement); });
}

// Does the same as ZRapi_close: the statement handle is no longer valid once the call has
// finished.
extern "C" void ZRapi_cancel(ZRAPI_CANCELPARM *block)
{
    Statement *statement = statement_for(&block->common, block->statement_handle);
    if (statement != nullptr)
        defer(&block->common, statement->connection, [statement] { return end_statement(*statement); });
}

extern "C" void ZRapi_wait(ZRAPI_WAITPARM *block)
{
    auto &pending = library().pending;
    if (pending.empty()) {
        block->status = ZRAPI_ST_INVALID_PARAMETER;
        return;
    }
    // Taken out of the queue before it runs, so the work never meets its own entry there.
    Pending call = std::move(pending.front());
    pending.pop_front();
    // The work runs before finish looks at the error list, so errors it adds are seen. Its status
    // goes to the call's own block; the wait block only tells that a call was run.
    finish(call.common, call.work(), call.connection);
    block->status = ZRAPI_ST_SUCCESS;
}

extern "C" void ZRapi_getErrorInfo(ZRAPI_GETEINFOPARM *block)
{
    ErrorList *errors = library().initialized ? find_error_list(block->error_handle) : nullptr;
    if (errors == nullptr) {
        block->status = library().initialized ? ZRAPI_ST_INVALID_HANDLE : ZRAPI_ST_NOT_INITIALIZED;
        return;
    }
    // `next` is the reading position: each call hands out one entry and moves on, and the entries
    // stay in the list until it is cleared.
    if (errors->next >= errors->entries.size()) {
        block->status = ZRAPI_ST_NO_MORE_ERRORS;
        return;
    }
    const ErrorEntry &entry = errors->entries[errors->next++];
    block->type = entry.type;
    std::memcpy(block->sqlstate, entry.error.sqlstate, sizeof block->sqlstate);
    block->native_code = entry.error.local_error;
    // Points into the entry, so the text must be used or copied before another call clears the
    // connection's errors.
    block->message = entry.error.text.c_str();
    block->message_length = static_cast<int32_t>(entry.error.text.size());
    block->generic_error = entry.error.generic_error;
    block->status = ZRAPI_ST_SUCCESS;
}

// These entries complete on return and queue nothing, so no ZRapi_wait is needed for them.
extern "C" void ZRapi_catchEvent(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_getCopyMap(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_modifyConnect(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_prepareCommit(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_putColumns(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_putParms(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_registerXID(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_releaseXID(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_savePoint(ZRAPI_GENPARM *block) { not_supported(block); }
extern "C" void ZRapi_setDescriptor(ZRAPI_GENPARM *block) { not_supported(block); }
