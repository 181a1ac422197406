// The printgca trace: switched per session, it attaches the protocol
// trace's writer to the current session's connection and writes the lines
// to the trace file and the program's protocol-trace handlers.
#include <cstdio>
#include <string>

#include <portlayer/tmstr.h>

#include "embed_protocol.h"
#include "embed_statements.h"
#include "runtime_calls.h"
#include "traces/traces.h"

namespace {

constexpr const char *kDefaultFile = embed::kGcaTraceFile;
constexpr int32_t kWidth = 80;

// The last two values come from ZRLQgthGcaTraceHdlr, when the first handler is added or the last
// one removed.
enum Mode : int32_t {
    kOff = 0,
    kOn = 1,
    kSwitched = 2,
    kHandlersOn = 4,
    kHandlersRemoved = 5,
};

ZR_CGC_CONN *current_connection() { return ZRlbqcb != nullptr ? ZRlbqcb->lq_cgc : nullptr; }

// Attaches the writer to the current session's connection only: the trace
// follows the current session.
void attach_writer(ZR_CGC_CONN *conn)
{
    // Writers on other sessions' connections are taken off first, since all of them would write to
    // the one global trace record.
    for (ZR_LBQ_SESSION *block = ZRglbcb->lg_sessions; block != nullptr; block = block->lq_next)
        if (block->lq_cgc != nullptr && block->lq_cgc != conn &&
            block->lq_cgc->cg_trace.ct_writer != nullptr)
            ZRcgct1_set_trace(block->lq_cgc, 0, nullptr);
    ZRcgct1_set_trace(conn, kWidth, ZRLQgwtGcaWriteTrace);
}

}  // namespace

extern "C" {

// Writes a heading for the change of mode, opening the file first for on and switched. With no
// file open, other modes write nothing; a file that is already open is kept and gets another
// heading.
void ZRLQgtfGcaTraceFile(int32_t mode)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_gca_trace;
    if ((mode == kOn || mode == kSwitched) && trace.tr_file == nullptr &&
        !embed::open_trace_file(trace, kDefaultFile))
        return;
    if (trace.tr_file == nullptr)
        return;
    const char *word = mode == kOn ? "on " : mode == kSwitched ? "switched" : "off";
    char stamp[TM_SIZE_STAMP];
    TMstr(nullptr, stamp);
    if (const int32_t session = embed::current_session_id(); session != 0)
        std::fprintf(trace.tr_file, "---- printgca = %s session %d (%s) ---\n\n", word, session,
                     stamp);
    else
        std::fprintf(trace.tr_file, "-------- printgca = %s (%s) -------\n", word, stamp);
    std::fflush(trace.tr_file);
}

// Operation 2 closes the file, 1 flushes it after the line, and others only write. Handlers get
// the line before the file does, and either flag can be set without the other.
void ZRLQgwtGcaWriteTrace(int32_t operation, int32_t length, char *text)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_gca_trace;
    if (operation != 2 && (trace.tr_flags & ZR_TR_HANDLERS) != 0 && text != nullptr) {
        if (length > 0) {
            // Handlers are passed no length, so counted text is copied to gain a terminating zero;
            // a length of 0 or less means the text is already terminated.
            std::string line(text, static_cast<std::size_t>(length));
            ZRLQcthCallTraceHdlrs(trace.tr_handlers, line.data(), 0);
        } else {
            ZRLQcthCallTraceHdlrs(trace.tr_handlers, text, 0);
        }
    }
    if ((trace.tr_flags & ZR_TR_FILE) == 0)
        return;
    if (operation == 2) {
        if (trace.tr_file != nullptr) {
            std::fclose(trace.tr_file);
            trace.tr_file = nullptr;
        }
        return;
    }
    // The file opens on the first line that needs it, also after operation 2 has closed it, and
    // that opening writes a heading.
    if (trace.tr_file == nullptr)
        ZRLQgtfGcaTraceFile(kOn);
    if (trace.tr_file == nullptr || text == nullptr)
        return;
    if (length > 0)
        std::fwrite(text, 1, static_cast<std::size_t>(length), trace.tr_file);
    else
        std::fputs(text, trace.tr_file);
    if (operation == 1)
        std::fflush(trace.tr_file);
}

void ZRLQgstGcaSetTrace(int32_t mode)
{
    ZR_CGC_CONN *conn = current_connection();
    if (conn == nullptr)
        return;
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_TRACE_RECORD &trace = global.lg_gca_trace;
    switch (mode) {
    case kOff:
    case kHandlersRemoved:
        if ((trace.tr_flags & (ZR_TR_FILE | ZR_TR_HANDLERS)) != 0)
            return;
        global.lg_options &= ~ZR_OPT_PRINTGCA;
        ZRcgct1_set_trace(conn, 0, nullptr);
        if (mode == kOff && trace.tr_file != nullptr)
            ZRLQgtfGcaTraceFile(kOff);
        return;
    case kOn:
    case kSwitched:
        global.lg_options |= ZR_OPT_PRINTGCA;
        // With handlers registered, switching on does not add the file: lines go there only if its
        // flag was already set.
        if ((trace.tr_flags & ZR_TR_HANDLERS) == 0)
            trace.tr_flags |= ZR_TR_FILE;
        attach_writer(conn);
        if ((trace.tr_flags & ZR_TR_FILE) != 0)
            ZRLQgtfGcaTraceFile(mode);
        return;
    case kHandlersOn:
        global.lg_options |= ZR_OPT_PRINTGCA;
        attach_writer(conn);
        return;
    default:
        // An unknown mode only detaches the writer; the option and the flags stay as they are.
        ZRcgct1_set_trace(conn, 0, nullptr);
        return;
    }
}

int32_t ZRLQgthGcaTraceHdlr(ZR_TRACE_LINE_HANDLER routine, void *user_data, int32_t add)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_gca_trace;
    const embed::HandlerChange change = embed::change_handlers(trace, routine, user_data, add);
    if (change.first_added) {
        trace.tr_flags |= ZR_TR_HANDLERS;
        // ZRLQgstGcaSetTrace does nothing without a connection, so in that case the option is set
        // here directly and no writer is attached yet.
        if (current_connection() != nullptr)
            ZRLQgstGcaSetTrace(kHandlersOn);
        else
            ZRglbcb->lg_options |= ZR_OPT_PRINTGCA;
    } else if (change.last_removed) {
        // The flag must go before the call, which returns early while it is set and would leave
        // the writer attached.
        trace.tr_flags &= ~ZR_TR_HANDLERS;
        ZRLQgstGcaSetTrace(kHandlersRemoved);
    }
    return change.result;
}

}  // extern "C"
