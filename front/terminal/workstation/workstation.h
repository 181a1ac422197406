// What the workstation protocol's units share: the two logs and their
// masks, sending a message with fields formatted printf-style, and the
// run-time state that the connection and the form commands both keep (the
// current form and field, the query-table depth).
#ifndef FRONT_TERMINAL_WORKSTATION_WORKSTATION_H
#define FRONT_TERMINAL_WORKSTATION_WORKSTATION_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fe_workstation.h"

namespace qw {

struct Logs {
    FILE *errors = nullptr;     // QW_ERR_FILE
    FILE *messages = nullptr;   // QW_LOG_FILE
    int32_t error_mask = QW_ERR_MASK_START;
    int32_t message_mask = QW_LOG_MASK_START;
};
Logs &logs();

// Opens both logs from their variables (the message log's failure is a
// QW_ERR_LOG_FILE record); closes them.
void open_logs();
void close_logs();

// Records whose text may hold any bytes.
void error_record(int32_t kind, std::string_view text);
void log_record(int32_t kind, std::string_view text);

// The fields of a message, printf-style.
std::string fields(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ZRQWpxcPutXCmd over views: 0 or 1.
int32_t put(std::string_view identifier, std::string_view fields, int32_t flags);

// A text field read to the end of the message (empty when used up).
std::string rest(QWMSG *message);

// The run-time state of the forms on the workstation.
struct Current {
    FRAME *form = nullptr;
    int32_t field = -1;
    int32_t query_depth = 0;
};
Current &current();

// The form slots forgotten (the end of the connection).
void close_forms();

// A text the workstation holds made a value's display text: 1 (a record
// naming the operation) when it does not fit.
int32_t store_display(FLDVALUE *value, std::string_view text, const char *operation);

}  // namespace qw

#endif
