// The scripted fake client library (see fake_script.h). Calls that have a
// common part leave it unfinished until the next wait, as the real library's
// asynchronous calls do; a block's error handle is set when the script has
// errors for a failing call. The one result has a single integer column.
#include "fake_script.h"

#include <cstring>

namespace {

// Static storage starts as all zeros, so an untouched script answers 0 from each entry and has no
// errors. It lives as long as the loaded library: counts and settings carry over from call to call
// until a test resets them.
FakeScript script;
// The common part of the latest call begun by start() and not yet completed. There is one slot, so
// a new call replaces an unfinished one, and the block must stay alive until the wait that
// completes it.
ZRAPI_GENPARM *pending = nullptr;
size_t next_error = 0;

// Only the addresses of these matter. They are handed out as handles, and later checks compare
// against them to see that the driver passes back what it was given.
int connection_marker, transaction_marker, statement_marker, error_marker;
char column_name[] = "n";
ZRAPI_DESCRIPTOR column = {ZRAPI_TYPE_INTEGER, 0, 4, 0, 0, 0, column_name};
// The bytes of the integer 42 in little-endian order. The array is longer than the 4 bytes of the
// value, so a script that adds up to 60 to the length still describes bytes inside it.
unsigned char row_bytes[64] = {42, 0, 0, 0};

// Compares the bytes with those of a value-initialised T, so one test serves numbers, pointers and
// handles.
template <typename T>
bool zero(const T &field)
{
    T none{};
    return std::memcmp(&field, &none, sizeof field) == 0;
}

// Counts each failed check but keeps the name of the first only. A call that fails both the check
// in start() and its entry's own adds two.
void check(bool clean, const char *entry)
{
    if (clean)
        return;
    if (script.dirty_blocks++ == 0)
        script.first_dirty = entry;
}

bool clean_common(const ZRAPI_GENPARM &common)
{
    return common.callback == nullptr && common.callback_argument == nullptr && common.completed == 0 &&
           common.status == 0 && common.error_handle == nullptr;
}

// Starts a call: counted, its common part left for the wait.
void start(FakeEntry entry, ZRAPI_GENPARM &common, const char *name)
{
    // The common part has to be checked before the status and error handle are written below, as
    // these would make it look dirty. The status is set at once, while completed stays 0 until
    // ZRapi_wait.
    ++script.calls[entry];
    check(clean_common(common), name);
    common.status = script.status[entry];
    common.error_handle = common.status != 0 && (script.error_count > 0 || script.endless_errors)
                              ? &error_marker : nullptr;
    // Each started call has its error list from the beginning, even if the list of the call before
    // was not read to its end.
    next_error = 0;
    pending = &common;
}

}  // namespace

extern "C" FakeScript *fake_script()
{
    return &script;
}

extern "C" void ZRapi_initialize(ZRAPI_INITPARM *block)
{
    ++script.calls[FAKE_INITIALIZE];
    // This block has no common part, so the call skips start(), leaves the pending call alone and
    // has its answer at once.
    check(block->timeout == -1 && block->version == 1 && block->status == 0, "initialize");
    block->status = script.status[FAKE_INITIALIZE];
}

extern "C" void ZRapi_terminate(ZRAPI_TERMPARM *block)
{
    ++script.calls[FAKE_TERMINATE];
    check(block->status == 0, "terminate");
    block->status = script.status[FAKE_TERMINATE];
}

extern "C" void ZRapi_setConnectParam(ZRAPI_SETCONPRMPARM *block)
{
    start(FAKE_SET_CONNECT_PARAM, block->common, "setConnectParam");
    check(block->connection_handle == nullptr && block->parameter_id == ZRAPI_CP_DEFAULT &&
              block->value == nullptr, "setConnectParam");
    // The handle is given even when the scripted status is a failure, so the status alone tells
    // the driver how the call went.
    block->connection_handle = &connection_marker;
}

extern "C" void ZRapi_connect(ZRAPI_CONNPARM *block)
{
    start(FAKE_CONNECT, block->common, "connect");
    // The connection handle must be the one ZRapi_setConnectParam gave, which ties the two calls
    // to that order. The block's output fields must still be zero, so they are checked before the
    // handle is written.
    check(block->timeout == -1 && block->connection_handle == &connection_marker &&
              zero(block->transaction_handle) && zero(block->protocol_level) && zero(block->buffer_size),
          "connect");
    block->transaction_handle = &transaction_marker;
}

extern "C" void ZRapi_disconnect(ZRAPI_DISCONNPARM *block)
{
    start(FAKE_DISCONNECT, block->common, "disconnect");
}

extern "C" void ZRapi_commit(ZRAPI_COMMITPARM *block)
{
    start(FAKE_COMMIT, block->common, "commit");
}

extern "C" void ZRapi_rollback(ZRAPI_ROLLBACKPARM *block)
{
    start(FAKE_ROLLBACK, block->common, "rollback");
    check(block->save_point == nullptr, "rollback");
}

extern "C" void ZRapi_query(ZRAPI_QUERYPARM *block)
{
    start(FAKE_QUERY, block->common, "query");
    check(block->parameters == 0 && zero(block->statement_handle), "query");
    block->statement_handle = &statement_marker;
}

extern "C" void ZRapi_getQueryInfo(ZRAPI_GETQINFOPARM *block)
{
    start(FAKE_GET_QUERY_INFO, block->common, "getQueryInfo");
    check(zero(block->flags) && zero(block->mask) && zero(block->row_count) && zero(block->readonly) &&
              zero(block->procedure_return) && zero(block->procedure_handle) &&
              zero(block->repeat_query_id), "getQueryInfo");
    block->flags = script.query_flags;
    block->mask = script.query_mask;
    block->row_count = script.row_count;
}

extern "C" void ZRapi_getDescriptor(ZRAPI_GETDESCRPARM *block)
{
    start(FAKE_GET_DESCRIPTOR, block->common, "getDescriptor");
    check(zero(block->column_count) && zero(block->descriptors), "getDescriptor");
    block->column_count = 1;
    block->descriptors = &column;
}

extern "C" void ZRapi_getColumns(ZRAPI_GETCOLPARM *block)
{
    start(FAKE_GET_COLUMNS, block->common, "getColumns");
    check(block->row_count == 1 && zero(block->rows_returned) && zero(block->more_segments), "getColumns");
    // A row is given only for a request of one column with a place for its value and a scripted
    // status of 0. Otherwise rows_returned keeps the 0 the driver put there.
    if (block->column_count == 1 && block->values != nullptr && block->common.status == 0) {
        block->values[0].null_flag = 0;
        // The column is 4 bytes long, so an extra_value_length of 3 reports 7, a length that
        // disagrees with the descriptor.
        block->values[0].length = static_cast<int16_t>(4 + script.extra_value_length);
        // The value is pointed at the static row, not copied into a buffer of the caller.
        block->values[0].value = row_bytes;
        block->rows_returned = 1;
    }
}

extern "C" void ZRapi_close(ZRAPI_CLOSEPARM *block)
{
    start(FAKE_CLOSE, block->common, "close");
}

extern "C" void ZRapi_cancel(ZRAPI_CANCELPARM *block)
{
    start(FAKE_CANCEL, block->common, "cancel");
}

extern "C" void ZRapi_wait(ZRAPI_WAITPARM *block)
{
    ++script.calls[FAKE_WAIT];
    check(block->timeout == -1 && block->status == 0, "wait");
    block->status = script.wait_status;
    // The pending call completes only when the wait itself succeeds. With never_complete the wait
    // answers 0 but completed stays 0, so a driver that loops on completed sees no progress. A
    // wait with nothing pending only answers its status.
    if (script.wait_status == 0 && !script.never_complete && pending != nullptr) {
        pending->completed = 1;
        pending = nullptr;
    }
}

extern "C" void ZRapi_getErrorInfo(ZRAPI_GETEINFOPARM *block)
{
    ++script.calls[FAKE_GET_ERROR_INFO];
    // The handle must be the one start() put into the failed call's common part.
    check(block->error_handle == &error_marker && zero(block->type) && zero(block->native_code) &&
              zero(block->message) && zero(block->status), "getErrorInfo");
    const size_t count = static_cast<size_t>(script.error_count);
    // The end of the list is told by the status alone, and the other fields stay as they were. An
    // endless script never gets here.
    if (!script.endless_errors && next_error >= count) {
        block->status = ZRAPI_ST_NO_MORE_ERRORS;
        return;
    }
    // The modulo matters only for an endless script: with two errors it gives 0, 1, 0, 1 and so
    // on. An endless script with an error_count of 0 repeats errors[0]. The count must not exceed
    // the four places of the array.
    const FakeError &error = script.errors[count > 0 ? next_error % count : 0];
    ++next_error;
    block->type = error.type;
    // Copies at most the five characters of an SQLSTATE and fills a shorter one with null
    // characters. A null pointer in the script counts as an empty state.
    std::strncpy(block->sqlstate, error.sqlstate != nullptr ? error.sqlstate : "", 5);
    block->native_code = error.native_code;
    block->message = error.text;
    block->status = ZRAPI_ST_SUCCESS;
}

extern "C" void ZRapi_convertData(ZRAPI_FORMATPARM *block)
{
    // Nothing is converted: only the count and the status change, and the call never becomes the
    // pending one.
    ++script.calls[FAKE_CONVERT_DATA];
    check(block->status == 0, "convertData");
    block->status = script.status[FAKE_CONVERT_DATA];
}

// These entries exist so that a lookup by name finds them. They share one counter, which shows
// whether the driver called one of them at all, but not which.
#define FAKE_UNUSED_ENTRY(name) \
    extern "C" void name(ZRAPI_GENPARM *) { ++script.calls[FAKE_UNUSED]; }
FAKE_UNUSED_ENTRY(ZRapi_catchEvent)
FAKE_UNUSED_ENTRY(ZRapi_getCopyMap)
FAKE_UNUSED_ENTRY(ZRapi_modifyConnect)
FAKE_UNUSED_ENTRY(ZRapi_prepareCommit)
FAKE_UNUSED_ENTRY(ZRapi_putColumns)
FAKE_UNUSED_ENTRY(ZRapi_putParms)
FAKE_UNUSED_ENTRY(ZRapi_registerXID)
FAKE_UNUSED_ENTRY(ZRapi_releaseXID)
FAKE_UNUSED_ENTRY(ZRapi_savePoint)
#ifndef FAKE_WITHOUT_SET_DESCRIPTOR   // the incomplete fake lacks this one entry
FAKE_UNUSED_ENTRY(ZRapi_setDescriptor)
#endif
