// The scripted fake client library the driver's tests load as libxqapi.so:
// what each entry answers, which it counts, and what it found wrong in the
// blocks the driver passed. A test reaches the script through fake_script()
// of the loaded fake.
#ifndef SQLBRIDGE_TESTS_FAKE_SCRIPT_H
#define SQLBRIDGE_TESTS_FAKE_SCRIPT_H

#include <clientapi/zrapi.h>

#include <cstdint>

// The fake's entries, counted per call.
enum FakeEntry {
    FAKE_INITIALIZE, FAKE_TERMINATE, FAKE_SET_CONNECT_PARAM, FAKE_CONNECT, FAKE_DISCONNECT,
    FAKE_COMMIT, FAKE_ROLLBACK, FAKE_QUERY, FAKE_GET_QUERY_INFO, FAKE_GET_DESCRIPTOR,
    FAKE_GET_COLUMNS, FAKE_CLOSE, FAKE_CANCEL, FAKE_WAIT, FAKE_GET_ERROR_INFO, FAKE_CONVERT_DATA,
    FAKE_UNUSED, FAKE_ENTRY_COUNT
};

struct FakeError {
    int32_t type;
    const char *sqlstate;
    int32_t native_code;
    const char *text;
};

struct FakeScript {
    int32_t status[FAKE_ENTRY_COUNT];      // the status each entry answers (0 by default)
    FakeError errors[4];                   // the errors every failing call has
    int32_t error_count;
    bool endless_errors;                   // getErrorInfo never ends its list
    int32_t wait_status;
    bool never_complete;                   // wait returns 0 and finishes nothing
    int16_t extra_value_length;            // added to each fetched value's length
    int32_t query_flags;                   // what getQueryInfo answers
    int32_t query_mask;
    int32_t row_count;
    int32_t calls[FAKE_ENTRY_COUNT];       // calls of each entry
    int32_t dirty_blocks;                  // blocks with a field set that the driver must leave 0
    const char *first_dirty;               // the entry of the first
};

extern "C" FakeScript *fake_script();

#endif
