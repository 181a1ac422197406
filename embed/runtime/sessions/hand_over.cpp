// Handing the current session's association to a child program: the
// association is saved under a name that the child passes back as "-X"
// and the name in its own connect; the parent's traces are ended or closed
// so that the child can take over their files.
#include <cstdio>

#include "embed_protocol.h"
#include "runtime_calls.h"

static_assert(ZR_SAVED_NAME_SIZE == ZR_CGC_SAVED_NAME_SIZE,
              "the name a child restores fits the caller's buffer");

extern "C" int32_t ZRx_flag(const char *database, char *out)
{
    if (out != nullptr)
        out[0] = '\0';
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_LBQ_SESSION *block = ZRlbqcb;
    if ((global.lg_options & ZR_OPT_CURRENT) == 0 || block == ZRsvlbqcb ||
        block->lq_cgc == nullptr || out == nullptr)
        return 1;
    if (ZRcgc_save(block->lq_cgc, database, out) != 0) {
        out[0] = '\0';
        return 1;
    }
    global.lg_options |= ZR_OPT_HANDED_OVER;
    if ((global.lg_options & ZR_OPT_PRINTQRY) != 0) {
        ZRdbg_end();
        ZRdbg_close();
    }
    if ((global.lg_options & ZR_OPT_PRINTGCA) != 0) {
        char line[] = "---------- connection handed to a child program ----------\n";
        ZRLQgwtGcaWriteTrace(1, 0, line);
    }
    ZR_TRACE_RECORD &server_trace = global.lg_svr_trace;
    if ((global.lg_options & ZR_OPT_PRINTTRACE) != 0 && server_trace.tr_file != nullptr) {
        std::fclose(server_trace.tr_file);
        server_trace.tr_file = nullptr;
    }
    return 0;
}
