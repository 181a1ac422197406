// What the driver's units share: the trace stream, the client library's
// entries as they were bound at load time, and the reply to a call made
// while no library is loaded.
#ifndef SQLBRIDGE_BRIDGE_H
#define SQLBRIDGE_BRIDGE_H

#include <sqlbridge.h>

#include <clientapi/zrapi.h>
#include <qlink/qlink.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace sqlbridge {

// The client library's entries, in the order of their names in the table of
// loading.cpp.
enum ApiEntry : std::size_t {
    API_CANCEL, API_CATCH_EVENT, API_CLOSE, API_COMMIT, API_CONNECT, API_CONVERT_DATA,
    API_DISCONNECT, API_GET_COPY_MAP, API_GET_COLUMNS, API_GET_DESCRIPTOR, API_GET_ERROR_INFO,
    API_GET_QUERY_INFO, API_INITIALIZE, API_MODIFY_CONNECT, API_PREPARE_COMMIT, API_PUT_COLUMNS,
    API_PUT_PARMS, API_QUERY, API_REGISTER_XID, API_RELEASE_XID, API_ROLLBACK, API_SAVE_POINT,
    API_SET_CONNECT_PARAM, API_SET_DESCRIPTOR, API_TERMINATE, API_WAIT,
    API_ENTRY_COUNT
};

// The bound address of an entry; null while no library is loaded.
void *api_address(ApiEntry entry);

// Calls an entry with its block: api<decltype(ZRapi_query)>(API_QUERY, &block).
// Only the entry's type is taken from the header; the driver does not link
// the library.
template <typename Function, typename Block>
void api(ApiEntry entry, Block *block)
{
    reinterpret_cast<Function *>(api_address(entry))(block);
}

// Whether a client library is loaded.
bool library_loaded();

// Tells qlink that no client library is loaded; BRIDGE_CALL_FAILED.
int32_t library_missing(void *context);

// The records of a context that a call works on.
struct Records {
    void *environment = nullptr;
    QL_CONNECTION *connection = nullptr;
    QL_STATEMENT *statement = nullptr;
    QL_ROW_BUFFER *row_buffer = nullptr;
};

// Fetches the records of `kinds` in their order. 0; or, without a client
// library, BRIDGE_CALL_FAILED through qlink; or the code of the first
// record missing (BRIDGE_NO_ENVIRONMENT to BRIDGE_NO_ROW_BUFFER).
int32_t fetch_records(void *context, std::initializer_list<int32_t> kinds, Records &records);

// Writes to the trace, when there is one.
void trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
void trace_flush();

// A pointer as the trace shows it with "0x%lx".
inline unsigned long address(const void *pointer)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace sqlbridge

#endif
