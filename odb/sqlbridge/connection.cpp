// The context calls: start and end of the client library on an environment
// context, and connect, disconnect, commit and rollback on a connection
// context, the handles kept in qlink's connection record. No password is
// ever traced, and the connect block that held one is wiped after the call.
#include "bridge.h"

#include <qlink/qlink.h>

#include <cstring>

using namespace sqlbridge;

namespace {

// Keeps a null database or user name out of the trace's %s, for which printf defines no behaviour.
const char *or_empty(const char *text)
{
    return text != nullptr ? text : "";
}

}  // namespace

// Starts the client library. Unlike the connection calls it does not go through checkErrorInfo,
// which needs a connection record: the block's own status is read right after the call and
// returned as it is, with no error text left for qlink.
extern "C" int32_t contextZRInit(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_ENVIRONMENT}, records))
        return missing;
    trace("contextZRInit() Env=0x%lx \n", address(records.environment));
    ZRAPI_INITPARM block{};
    block.timeout = -1;
    block.version = 1;
    api<decltype(ZRapi_initialize)>(API_INITIALIZE, &block);
    if (block.status != ZRAPI_ST_SUCCESS) {
        trace("contextZRInit() init err=%d\n", block.status);
        return block.status;
    }
    return 0;
}

// The environment record is fetched only to prove that it exists and to show its address; the
// block carries nothing from it. As in contextZRInit, a failure comes back as the library's raw
// status.
extern "C" int32_t contextZRTerm(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_ENVIRONMENT}, records))
        return missing;
    trace("contextZRTerm() Env=0x%lx \n", address(records.environment));
    ZRAPI_TERMPARM block{};
    api<decltype(ZRapi_terminate)>(API_TERMINATE, &block);
    if (block.status != ZRAPI_ST_SUCCESS) {
        trace("contextZRTerm() terminate err=%d\n", block.status);
        return block.status;
    }
    return 0;
}

// Connects in two steps: a parameter call that yields a connection handle, then the connect itself
// on that handle. A failure of the first step returns before the record's handles are touched; a
// failure of the second leaves both null.
extern "C" int32_t contextZRConnect(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_CONNECTION}, records))
        return missing;
    QL_CONNECTION *connection = records.connection;

    ZRAPI_SETCONPRMPARM parameter{};
    // A null handle goes in; the one found in the block after the call is the one to connect with.
    parameter.connection_handle = nullptr;
    parameter.parameter_id = ZRAPI_CP_DEFAULT;
    parameter.value = nullptr;
    api<decltype(ZRapi_setConnectParam)>(API_SET_CONNECT_PARAM, &parameter);
    if (const int32_t failed = checkErrorInfo(context, &parameter.common)) {
        trace("contextZRConnect() setConnectParam failed\n");
        return failed;
    }
    connection->connection_handle = parameter.connection_handle;

    trace("contextZRConnect() connecting... dbname=%s user=%s\n", or_empty(connection->database),
          or_empty(connection->user));
    ZRAPI_CONNPARM block{};
    block.target = connection->database;
    block.user = connection->user;
    block.password = connection->password;
    block.timeout = -1;
    block.connection_handle = connection->connection_handle;
    api<decltype(ZRapi_connect)>(API_CONNECT, &block);
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result == 0) {
        connection->connection_handle = block.connection_handle;
        connection->transaction_handle = block.transaction_handle;
        trace("                  ch=0x%lx th=0x%lx \n", address(connection->connection_handle),
              address(connection->transaction_handle));
    } else {
        trace("contextZRConnect() connect failed\n");
        // With both handles null, a later disconnect, commit or rollback answers 0 without calling
        // the library, and stmtZRQuery answers BRIDGE_NOT_CONNECTED.
        connection->connection_handle = nullptr;
        connection->transaction_handle = nullptr;
    }
    // Must stay after the handles are copied out of the block. A plain memset could be dropped by
    // the compiler, since the block is not read again.
    explicit_bzero(&block, sizeof block);
    return result;
}

extern "C" int32_t contextZRDisconnect(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_CONNECTION}, records))
        return missing;
    QL_CONNECTION *connection = records.connection;
    trace("contextZRDisconnect() pConn=0x%lx ch=0x%lx\n", address(connection),
          address(connection->connection_handle));
    // Nothing is connected, so a repeated disconnect, or one after a failed connect, counts as
    // done.
    if (connection->connection_handle == nullptr)
        return 0;
    ZRAPI_DISCONNPARM block{};
    block.connection_handle = connection->connection_handle;
    api<decltype(ZRapi_disconnect)>(API_DISCONNECT, &block);
    // The handle is forgotten only on success; after a failure it stays, and the call can be
    // repeated.
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result == 0)
        connection->connection_handle = nullptr;
    else
        trace("contextZRDisconnect() disconnect failed\n");
    return result;
}

// Commit and rollback: the same road, with their own block and trace words.
namespace {

// Function and Entry must name the same library entry, because api() casts the bound address to
// Function without a check. Block needs a transaction_handle and a common part for checkErrorInfo.
template <typename Function, ApiEntry Entry, typename Block>
int32_t end_transaction(void *context, const char *name)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_CONNECTION}, records))
        return missing;
    QL_CONNECTION *connection = records.connection;
    trace("%s() pConn=0x%lx th=0x%lx\n", name, address(connection),
          address(connection->transaction_handle));
    // No transaction is open: none was started by a query, or the last one has ended.
    if (connection->transaction_handle == nullptr)
        return 0;
    Block block{};
    block.transaction_handle = connection->transaction_handle;
    api<Function>(Entry, &block);   // a rollback's save point stays 0: the whole transaction
    const int32_t result = checkErrorInfo(context, &block.common);
    // A failed commit keeps the handle, so that a rollback can still reach the same transaction.
    if (result == 0)
        connection->transaction_handle = nullptr;
    else
        trace("%s() failed\n", name);
    return result;
}

}  // namespace

extern "C" int32_t contextZRCommit(void *context)
{
    return end_transaction<decltype(ZRapi_commit), API_COMMIT, ZRAPI_COMMITPARM>(context,
                                                                                "contextZRCommit");
}

extern "C" int32_t contextZRRollback(void *context)
{
    return end_transaction<decltype(ZRapi_rollback), API_ROLLBACK, ZRAPI_ROLLBACKPARM>(
        context, "contextZRRollback");
}
