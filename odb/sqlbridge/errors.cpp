// checkErrorInfo: the wait for an asynchronous call of the client library
// to finish, and the collection of its errors into the connection record,
// the last error winning. Both loops are bounded, so a library that never
// finishes a call or never ends its error list cannot hold qlink forever.
#include "bridge.h"

#include <qlink/qlink.h>

#include <cstdlib>
#include <cstring>

namespace sqlbridge {

namespace {

// Waits that may return 0 without the call finishing.
constexpr long wait_bound = 100000;
// Errors taken from one call.
constexpr int error_bound = 100;

int32_t error_class(int32_t type)
{
    switch (type) {
    case ZRAPI_GE_ERROR:
        return BRIDGE_CLASS_ERROR;
    case ZRAPI_GE_WARNING:
        return BRIDGE_CLASS_WARNING;
    case ZRAPI_GE_MESSAGE:
        return BRIDGE_CLASS_MESSAGE;
    default:
        return BRIDGE_CLASS_OTHER;
    }
}

int32_t wait_failed(void *context, int32_t status)
{
    trace("checkErrorInfo() wait error=%d\n", status);
    return setErrorInfo(context, 0, status, 0, "wait Error");
}

void clear_errors(QL_CONNECTION *connection)
{
    connection->error_code = 0;
    connection->error_class = 0;
    std::memset(connection->sqlstate, 0, sizeof connection->sqlstate);
    std::free(connection->error_text);
    connection->error_text = nullptr;
}

// Takes the errors of `handle` into the record, each replacing the last.
void collect_errors(QL_CONNECTION *connection, void *handle)
{
    for (int taken = 0; taken < error_bound; ++taken) {
        ZRAPI_GETEINFOPARM info{};
        info.error_handle = handle;
        api<decltype(ZRapi_getErrorInfo)>(API_GET_ERROR_INFO, &info);
        if (info.status != ZRAPI_ST_SUCCESS)
            return;
        connection->error_class = error_class(info.type);
        std::memcpy(connection->sqlstate, info.sqlstate, sizeof connection->sqlstate);
        connection->sqlstate[sizeof connection->sqlstate - 1] = '\0';
        // An error without a native code still fails the call.
        connection->error_code = info.native_code != 0 ? info.native_code : BRIDGE_CALL_FAILED;
        const char *text = info.message != nullptr ? info.message : "";
        std::free(connection->error_text);
        connection->error_text = strdup(text);
        trace("checkErrorInfo() err=%ld state=%s msg=%s\n", static_cast<long>(info.native_code),
              connection->sqlstate, text);
        trace_flush();
    }
}

}  // namespace

}  // namespace sqlbridge

using namespace sqlbridge;

extern "C" int32_t checkErrorInfo(void *context, ZRAPI_GENPARM *block)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_CONNECTION}, records))
        return missing;
    QL_CONNECTION *connection = records.connection;
    trace_flush();
    for (long waits = 0; block->completed == 0; ++waits) {
        if (waits == wait_bound)
            return wait_failed(context, BRIDGE_CALL_FAILED);
        ZRAPI_WAITPARM wait{};
        wait.timeout = -1;
        api<decltype(ZRapi_wait)>(API_WAIT, &wait);
        if (wait.status != ZRAPI_ST_SUCCESS)
            return wait_failed(context, wait.status);
    }
    clear_errors(connection);
    if (block->status == ZRAPI_ST_SUCCESS || block->status == ZRAPI_ST_NO_DATA)
        return 0;
    connection->error_code = BRIDGE_CALL_FAILED;
    trace("checkErrorInfo() status=%d\n", block->status);
    if (block->error_handle != nullptr)
        collect_errors(connection, block->error_handle);
    return connection->error_code;
}
