// Ending things: the interrupt of the open statement or retrieve loop, the
// end of the current session (the DRAL end-of-database statement and the
// last step of every disconnect), the end of every session when the program
// stops, and the exit routine that the first connect registers for the
// process's end.
#include <portlayer/ex.h>

#include "eqdefc.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kExitRunning = 0x1;   // exit bits: the exit routine runs
constexpr int32_t kInterruptKindStatement = 0;
constexpr int32_t kInterruptKindLoop = 1;

// Clears an error record's numbers and text: the end of a session leaves
// no error behind.
void clear_error(ZR_LBQ_ERROR &error)
{
    error.err_number = 0;
    error.err_other = 0;
    if (error.err_text != nullptr)
        error.err_text[0] = '\0';
}

}  // namespace

extern "C" {

int ZRbreak(void)
{
    EXinterrupt(EX_OFF);
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const bool session = (ZRglbcb->lg_options & ZR_OPT_CURRENT) != 0;
    if ((ZRglbcb->lg_options & ZR_OPT_PRINTQRY) != 0)
        ZRdbg_response(0);
    if ((block.lq_flags & ZR_SF_LOOP) != 0) {
        // The rows read stay the statement's row count; an SQL SELECT
        // leaves a transaction open.
        const int32_t rows = block.lq_rowcount;
        const int32_t language = block.lq_dml;
        if (session)
            ZRcgc_break(block.lq_cgc, kInterruptKindLoop);
        block.lq_qflags = 0;
        ZRqry_end();
        block.lq_rowcount = rows;
        if ((block.lq_flags & ZR_SF_SINGLETON) == 0)
            ZRLQspSessionPop();
        if (language == ZR_DML_SQL)
            block.lq_flags |= ZR_SF_TRANSACTION;
    } else {
        if (session)
            ZRcgc_break(block.lq_cgc, kInterruptKindStatement);
        block.lq_qflags = 0;
        ZRqry_end();
        block.lq_rowcount = -1;
        if ((block.lq_flags & ZR_SF_PROCEDURE) != 0)
            ZRLQspSessionPop();
    }
    block.lq_flags &= ~(ZR_SF_LOOP | ZR_SF_RETRY_REPEAT | ZR_SF_PROCEDURE | ZR_SF_SINGLETON);
    EXinterrupt(EX_RESET);
    return 0;
}

int ZRresync(void)
{
    return ZRbreak();
}

int ZRexit(void)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    const int32_t id = block.lq_sid;
    const bool session = (global.lg_options & ZR_OPT_CURRENT) != 0;
    global.lg_pending_sid = 0;
    clear_error(block.lq_error);
    block.lq_qflags |= ZR_QF_ENDING;

    if (session && (block.lq_flags & ZR_SF_ENDING) == 0) {
        block.lq_flags |= ZR_SF_ENDING;
        const bool running = (block.lq_flags & (ZR_SF_LOOP | ZR_SF_PROCEDURE)) != 0 ||
                             (block.lq_qflags & ZR_QF_OPEN) != 0;
        if ((block.lq_flags & ZR_SF_LINK_LOST) == 0 && running)
            ZRbreak();
        ZRcgc_disconnect(&block.lq_cgc, 0);
    }
    // A block current without the session bit (a connect failed after it)
    // still owns its session's connection; it is not forgotten here.
    if (session)
        block.lq_cgc = nullptr;
    // The end of a session has no response of its own: the row count and
    // status of the session's last statement must not stand as its outcome.
    block.lq_rowcount = -1;
    block.lq_rstatus = 0;
    ZRqry_end();

    if (session && global.lg_session_count == 1) {
        if ((global.lg_options & ZR_OPT_PRINTQRY) != 0)
            ZRdbg_close();
        if ((global.lg_options & ZR_OPT_PRINTTRACE) != 0)
            ZRLQstfSvrTraceFile(0);
    }
    while (block.lq_events != nullptr) {
        block.lq_event_flags |= ZR_EV_TAKEN;
        ZRLQefEvFree();
    }

    const int32_t kept_options = global.lg_options & ZR_OPT_SAVEPASSWORD;
    if (session)
        ZRLQsdSessionDrop(id);
    ZRLQncsNoCurSession();
    clear_error(ZRsvlbqcb->lq_error);
    // With the last session the option word keeps only savepassword.
    if (global.lg_sessions == nullptr)
        global.lg_options = kept_options;
    return 0;
}

void ZRabort(void)
{
    ZR_LBQ_GDATA &forms = *ZRLIBQgdata;
    if (forms.gd_forms_active != 0) {
        if (forms.gd_forms_end != nullptr)
            forms.gd_forms_end(1);
        forms.gd_forms_active = 0;
    }
    if (embed::sql_mode(*ZRlbqcb))
        ZRsqAbort();
    while (ZRglbcb->lg_sessions != nullptr) {
        ZRLQssSwitchSession(ZRglbcb->lg_sessions);
        ZRglbcb->lg_options |= ZR_OPT_CURRENT;
        ZRexit();
    }
}

void ZRlqExit(void)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if ((global.lg_exit_bits & kExitRunning) != 0 || global.lg_sessions == nullptr)
        return;
    global.lg_exit_bits |= kExitRunning;
    ZRabort();
    global.lg_exit_bits &= ~kExitRunning;
}

}  // extern "C"
