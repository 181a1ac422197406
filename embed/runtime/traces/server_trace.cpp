// Trace text the server sends: to the trace file (printtrace), else to
// standard output, and to the program's server-trace handlers.
#include <cstdio>
#include <string>

#include <portlayer/pcproc.h>

#include "embed_statements.h"
#include "runtime_calls.h"
#include "traces/traces.h"

namespace {

// Passes on trace text that arrives in pieces, each call going first to the handlers and then to
// the trace file or standard output. A call with `end` set or no value closes the run with a
// dashed line. Between the first piece and that call, new_run is false, so an active form is left
// only once per run. ZRLQstfSvrTraceFile opens the file and marks it on or off, and
// ZRLQsthSvrTraceHdlr decides whether handlers replace standard output.
constexpr const char *kDefaultFile = embed::kServerTraceFile;
constexpr const char *kRunEnd =
    "-------------------------------------------------------------------\n";
constexpr uint32_t kFormsPause = 2000;   // ms to read the text before the form returns

bool new_run = true;   // the next piece starts a run of trace text

bool forms_hook_set()
{
    return ZRLIBQgdata->gd_forms_active != 0 && ZRLIBQgdata->gd_forms_end != nullptr;
}

}  // namespace

extern "C" {

void ZRLQstpSvrTracePrint(int32_t end, DB_DATA_VALUE *text)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_TRACE_RECORD &trace = global.lg_svr_trace;
    const bool at_end = end != 0 || text == nullptr;
    if ((trace.tr_flags & ZR_TR_HANDLERS) != 0) {
        // The value has a length but no promised NUL, so handlers get a terminated copy; null data
        // or a negative length gives an empty line.
        std::string line = at_end ? std::string(kRunEnd)
                                  : std::string(static_cast<const char *>(text->db_data),
                                                text->db_data == nullptr || text->db_length < 0
                                                    ? 0
                                                    : static_cast<std::size_t>(text->db_length));
        ZRLQcthCallTraceHdlrs(trace.tr_handlers, line.data(), 0);
    }
    FILE *out = nullptr;
    if ((global.lg_options & ZR_OPT_PRINTTRACE) != 0) {
        // If the file cannot be opened, the call clears the printtrace bit and tr_file stays null,
        // so this text and later text take the path without a file.
        if (trace.tr_file == nullptr)
            ZRLQstfSvrTraceFile(1);
        out = trace.tr_file;
    }
    if (out == nullptr) {
        // Handlers-only suppresses standard output, not an open trace file.
        if ((trace.tr_flags & ZR_TR_HANDLERS_ONLY) != 0)
            return;
        out = stdout;
    }
    if (!at_end) {
        if (out == stdout && new_run && forms_hook_set())
            ZRLIBQgdata->gd_forms_end(1);
        new_run = false;
        if (text->db_data != nullptr && text->db_length > 0)
            std::fwrite(text->db_data, 1, static_cast<std::size_t>(text->db_length), out);
        return;
    }
    std::fputs(kRunEnd, out);
    std::fflush(out);
    if (out == stdout && forms_hook_set()) {
        // The text is flushed first, so it can be read during the pause before the form covers it.
        PCsleep(kFormsPause);
        ZRLIBQgdata->gd_forms_end(0);
    }
    new_run = true;
}

void ZRLQstfSvrTraceFile(int32_t mode)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_TRACE_RECORD &trace = global.lg_svr_trace;
    if ((mode == 1 || mode == 2) && trace.tr_file == nullptr &&
        embed::open_trace_file(trace, kDefaultFile))
        global.lg_options |= ZR_OPT_PRINTTRACE;
    if (trace.tr_file == nullptr) {
        global.lg_options &= ~ZR_OPT_PRINTTRACE;
        return;
    }
    // Each word is 9 characters wide, which keeps the banners equally long.
    const char *word = "off -----";
    if (mode == 1) {
        global.lg_options |= ZR_OPT_PRINTTRACE;
        word = "on ------";
    } else if (mode == 2) {
        word = "switched ";
    } else {
        global.lg_options &= ~ZR_OPT_PRINTTRACE;
    }
    if (const int32_t session = embed::current_session_id(); session != 0)
        std::fprintf(trace.tr_file, "---------- printtrace = %s session %d -----------------------\n",
                     word, session);
    else
        std::fprintf(trace.tr_file, "---------- printtrace = %s-----------------------------------\n",
                     word);
    std::fflush(trace.tr_file);
}

int32_t ZRLQsthSvrTraceHdlr(ZR_TRACE_LINE_HANDLER routine, void *user_data, int32_t add,
                            int32_t handlers_only)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_svr_trace;
    const embed::HandlerChange change = embed::change_handlers(trace, routine, user_data, add);
    if (change.first_added) {
        trace.tr_flags |= ZR_TR_HANDLERS;
        // Only the first handler's choice counts; `handlers_only` is ignored for handlers added
        // after it.
        if (handlers_only != 0)
            trace.tr_flags |= ZR_TR_HANDLERS_ONLY;
        else
            trace.tr_flags &= ~ZR_TR_HANDLERS_ONLY;
    } else if (change.last_removed) {
        trace.tr_flags &= ~(ZR_TR_HANDLERS | ZR_TR_HANDLERS_ONLY);
    }
    return change.result;
}

void ZRtm_trace(ZR_TRACE_HANDLER routine)
{
    ZRglbcb->lg_trace_handler = routine;
}

}  // extern "C"
