// What the protocol, query and server traces share: their files and the
// lists of trace handlers a program registers.
#ifndef EMBED_RUNTIME_TRACES_H
#define EMBED_RUNTIME_TRACES_H

#include <portlayer/tm.h>

#include "embed_session.h"

#define ZR_QT_TEXT_SIZE 1024
#define ZR_QT_FILE_SIZE 32

// A session's query-trace record: the text of the statement being sent as
// the server sees it, the source position for errorqry, and the times.
struct ZR_QRY_TRACE {
    char   *qt_end;                           // end of the text
    int32_t qt_line;                          // source line
    char    qt_file[ZR_QT_FILE_SIZE + 1];     // source file name
    char    qt_text[ZR_QT_TEXT_SIZE + 1];     // the text, room for its NUL
    SYSTIME qt_send;
    SYSTIME qt_response;
    int32_t qt_response_traced;
    int32_t qt_end_traced;
};

namespace embed {

// The trace files' names when none is set.
inline constexpr const char *kGcaTraceFile = "zrprtgca.log";
inline constexpr const char *kQueryTraceFile = "zrprtqry.log";
inline constexpr const char *kServerTraceFile = "zrprttrc.log";

// Opens the file of a trace record (its name, else `default_name`) as a
// private file: appended to when the process was handed its connection by
// a parent program, else rewritten. A file that cannot be opened reports
// E_LQ0007 with its name; false then.
bool open_trace_file(ZR_TRACE_RECORD &record, const char *default_name);

// A registration in a trace's handler list (ZRLQathAdminTraceHdlr's result),
// and whether it added the first handler or removed the last one.
struct HandlerChange {
    int32_t result;
    bool first_added;
    bool last_removed;
};
HandlerChange change_handlers(ZR_TRACE_RECORD &record, ZR_TRACE_LINE_HANDLER routine,
                              void *user_data, int32_t add);

// The current session's id, or 0 when the current block has no connection.
int32_t current_session_id();

}  // namespace embed

#endif
