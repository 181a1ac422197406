// The state the session tests start from and put back: the run time's
// blocks as they are at load, a communications area as a program declares
// it, and one SQL statement run as generated code runs it. Shared by the
// fixtures of sessions against a scripted peer and the stand-in server.
#ifndef EMBED_PROTOCOL_TESTS_RUN_TIME_STATE_H
#define EMBED_PROTOCOL_TESTS_RUN_TIME_STATE_H

#include <cstring>

#include <portlayer/me.h>

#include "embed_host_values.h"
#include "embed_protocol.h"
#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlca.h"

// Who ends the connection records of the sessions a reset drops.
enum class Connections {
    released,   // the run time: each association is released, its record freed
    detached,   // the test's fixture, which owns them: they are only unhooked
};

// Puts the run time back as it is at load: every session dropped, the
// stack emptied, both static blocks cleared and what they own freed. The
// exit routine stays registered.
inline void reset_run_time(Connections connections)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    global.lg_session_hook = nullptr;
    while (global.lg_sessions != nullptr) {
        ZR_LBQ_SESSION *block = global.lg_sessions;
        ZRlbqcb = block;
        if (connections == Connections::released)
            ZRcgc_disconnect(&block->lq_cgc, 0);
        else
            block->lq_cgc = nullptr;
        ZRLQsdSessionDrop(block->lq_sid);
    }
    while (global.lg_stack.st_next != nullptr)
        ZRLQspSessionPop();
    for (char **name : {&global.lg_embed_gcafile, &global.lg_embed_qryfile,
                        &global.lg_embed_tracefile, &global.lg_gca_trace.tr_file_name,
                        &global.lg_qry_trace.tr_file_name, &global.lg_svr_trace.tr_file_name})
        if (*name != nullptr)
            MEfree(*name);
    ZR_LBQ_SESSION &fallback = *ZRsvlbqcb;
    for (char *owned : {fallback.lq_error.err_text, fallback.lq_error.err_status_text,
                        fallback.lq_error.err_msg_text, fallback.lq_with_text})
        if (owned != nullptr)
            MEfree(owned);
    const int32_t exit_bits = global.lg_exit_bits;
    global = ZR_LBQ_GLOBAL{};
    global.lg_exit_bits = exit_bits;
    fallback = ZR_LBQ_SESSION{};
    ZRlbqcb = ZRsvlbqcb;
    sZRLIBQgdata = ZR_LBQ_GDATA{};
}

// A communications area as a program declares it.
inline ZRSQLCA fresh_sqlca()
{
    ZRSQLCA area{};
    std::memcpy(area.sqlcaid, "SQLCA   ", 8);
    area.sqlcabc = sizeof(ZRSQLCA);
    return area;
}

// One SQL statement of `text` into `area`, ended.
inline void run_sql(ZRSQLCA &area, const char *text)
{
    ZRsqInit(&area);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text);
    ZRsyncup(nullptr, 0);
}

#endif
