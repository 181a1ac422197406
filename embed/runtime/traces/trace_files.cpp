// Trace files and trace-handler lists of the protocol, query and server
// traces.
#include <cstdio>

#include <portlayer/sifile.h>

#include "embed_errors.h"
#include "runtime_calls.h"
#include "traces/traces.h"

namespace embed {

// Opens trace files and keeps the fixed table of handler slots in each trace record.
// change_handlers wraps ZRLQathAdminTraceHdlr and compares the handler count before and after, so
// that callers can switch a trace on with its first handler and off with its last.
bool open_trace_file(ZR_TRACE_RECORD &record, const char *default_name)
{
    const char *name = record.tr_file_name != nullptr ? record.tr_file_name : default_name;
    const int32_t append = (ZRglbcb->lg_options & ZR_OPT_HANDED_OVER) != 0 ? 1 : 0;
    if (SIopen_private(name, append, &record.tr_file) == OK)
        return true;
    // Callers test tr_file to see whether a file is open, so a failed open must leave it null.
    record.tr_file = nullptr;
    ZRlocerr(ZR_GE_SERVER, E_LQ0007_TRACE_FILE, 0, 1, name);
    return false;
}

HandlerChange change_handlers(ZR_TRACE_RECORD &record, ZR_TRACE_LINE_HANDLER routine,
                              void *user_data, int32_t add)
{
    const int32_t before = record.tr_handler_count;
    const int32_t result = ZRLQathAdminTraceHdlr(&record, routine, user_data, add);
    // A refused registration leaves the count at 0 and so does not pass for a first handler.
    return {result, add != 0 && before == 0 && record.tr_handler_count == 1,
            add == 0 && before > 0 && record.tr_handler_count == 0};
}

int32_t current_session_id()
{
    if (ZRlbqcb == nullptr || ZRlbqcb->lq_cgc == nullptr)
        return 0;
    return ZRlbqcb->lq_sid;
}

}  // namespace embed

extern "C" {

int32_t ZRLQathAdminTraceHdlr(ZR_TRACE_RECORD *record, ZR_TRACE_LINE_HANDLER routine,
                              void *user_data, int32_t add)
{
    if (add != 0) {
        if (routine == nullptr)
            return 1;
        for (ZR_TRACE_SLOT &slot : record->tr_handlers) {
            if (slot.ts_routine == nullptr) {
                slot = ZR_TRACE_SLOT{routine, user_data};
                ++record->tr_handler_count;
                return 0;
            }
        }
        return 1;
    }
    for (ZR_TRACE_SLOT &slot : record->tr_handlers) {
        // Only the routine is compared, not the user data, and one slot is freed per call. An
        // unknown routine also gives 0.
        if (routine != nullptr && slot.ts_routine == routine) {
            slot = ZR_TRACE_SLOT{nullptr, nullptr};
            --record->tr_handler_count;
            break;
        }
    }
    return 0;
}

void ZRLQcthCallTraceHdlrs(ZR_TRACE_SLOT *slots, char *text, int32_t flag)
{
    // Removal leaves gaps in the table, so every slot is checked.
    for (int i = 0; i < ZR_TRACE_HANDLERS; ++i)
        if (slots[i].ts_routine != nullptr)
            slots[i].ts_routine(slots[i].ts_user_data, text, flag);
}

}  // extern "C"
