// The current block: switching to a session (which re-applies the state that
// follows the current session: the connection's sole-session flag and the
// protocol and query traces), falling back to the default block, the host
// language of the current block and the record shared with the forms system.
#include "runtime_calls.h"

namespace {

// Modes of the trace switches used when a session becomes current.
constexpr int32_t kGcaTraceSwitched = 2;
constexpr int32_t kGcaTraceDetach = 3;
constexpr int32_t kQueryTraceOn = 1;
constexpr int32_t kErrorQueryToggle = 2;
constexpr int32_t kSaveQueryOn = 4;

}  // namespace

extern "C" void ZRLQssSwitchSession(ZR_LBQ_SESSION *session)
{
    if (session == nullptr) {
        ZRLQncsNoCurSession();
        return;
    }
    ZRlbqcb = session;
    ZRglbcb->lg_options |= ZR_OPT_CURRENT;
    if (session->lq_cgc != nullptr)
        ZRcgc_sole_session(session->lq_cgc, ZRglbcb->lg_session_count == 1 ? 1 : 0);
    const int32_t options = ZRglbcb->lg_options;
    ZRLQgstGcaSetTrace((options & ZR_OPT_PRINTGCA) != 0 ? kGcaTraceSwitched : kGcaTraceDetach);
    ZRdbg_toggle((options & ZR_OPT_PRINTQRY) != 0    ? kQueryTraceOn
                 : (options & ZR_OPT_SAVEQUERY) != 0 ? kSaveQueryOn
                                                     : kErrorQueryToggle);
}

extern "C" void ZRLQncsNoCurSession(void)
{
    ZR_LBQ_SESSION *block = ZRsvlbqcb;
    ZRlbqcb = block;
    block->lq_qflags = 0;
    block->lq_rowcount = -1;
    block->lq_flags = ZR_SF_RESET;
    if (ZRglbcb->lg_session_count > 0)
        ZRglbcb->lg_options &= ~ZR_OPT_CURRENT;
    else
        ZRglbcb->lg_options = 0;
}

extern "C" int32_t ZRlang(int32_t language)
{
    const int32_t previous = ZRlbqcb->lq_host_lang;
    if (language >= 0 && language <= ZR_HOST_LANG_MAX)
        ZRlbqcb->lq_host_lang = language;
    return previous;
}

extern "C" ZR_LBQ_GDATA *ZRLQgdata(void)
{
    return &sZRLIBQgdata;
}
