// The DISCONNECT statement: of the current session, of a session named by
// its connection name or id (the previous session becomes current again),
// or of every session with a positive id. A session's open statement or
// loop is interrupted and its open transaction committed before its
// association is released, so a program keeps the work it did.
#include "embed_statements.h"
#include "eqdefc.h"
#include "runtime_calls.h"

namespace {

constexpr const char *kNoSession = "08003";
constexpr const char *kLinkLost = "08006";
constexpr int32_t kCommit = 3;           // ZRxact code

bool session_current() { return (ZRglbcb->lg_options & ZR_OPT_CURRENT) != 0; }

// Where the DISCONNECT statement reports: the SQLCA and SQLCODE variable
// of the block it started on, kept apart from that block, which may end.
struct Outcome {
    ZRSQLCA *area;
    int32_t *code;
};

// Makes `target` current and disconnects it, reporting to `outcome`, never
// to what the target's last statement had.
void disconnect(ZR_LBQ_SESSION *target, const Outcome &outcome)
{
    ZRLQssSwitchSession(target);
    target->lq_sqlca = outcome.area;
    target->lq_sqlcode = outcome.code;
    ZRsqSessionDis();
}

// The session that a pending connection name or id names, or null after
// reporting that there is none. The pending name is taken.
ZR_LBQ_SESSION *named_session()
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_LBQ_SESSION *found = nullptr;
    if ((global.lg_pending_flags & ZR_PF_NAME) != 0) {
        global.lg_pending_flags &= ~ZR_PF_NAME;
        found = ZRLQscConnNameHandle(global.lg_pending_name);
    } else {
        found = ZRLQfsSessionHandle(global.lg_pending_sid);
    }
    if (found == nullptr) {
        global.lg_pending_sid = 0;
        ZRlocerr(ZR_GE_STATE, E_LQ00BF_NO_SUCH_SESSION, 0, 0);
    }
    return found;
}

// The first session of the list whose id passes `test`, or null.
template <class Test>
ZR_LBQ_SESSION *first_session(Test test)
{
    ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions;
    while (s != nullptr && !test(s->lq_sid))
        s = s->lq_next;
    return s;
}

// DISCONNECT ALL: every session with a positive id, in turn; the id is not
// left pending for a later statement, even when no such session exists.
void disconnect_all(const Outcome &outcome)
{
    ZRglbcb->lg_pending_sid = 0;
    while (ZR_LBQ_SESSION *target = first_session([](int32_t id) { return id > 0; })) {
        const int32_t id = target->lq_sid;
        disconnect(target, outcome);
        if (first_session([id](int32_t other) { return other == id; }) != nullptr)
            break;   // not ended: the list would never empty
    }
}

}  // namespace

extern "C" {

int ZRsqSessionDis(void)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    block.lq_qflags |= ZR_QF_ENDING;
    if (!session_current()) {
        ZRLQdaSIsetItem(1, kNoSession);
    } else if ((block.lq_flags & ZR_SF_LINK_LOST) != 0) {
        ZRLQdaSIsetItem(1, kLinkLost);
    } else {
        const bool running = (block.lq_flags & (ZR_SF_LOOP | ZR_SF_PROCEDURE)) != 0 ||
                             (block.lq_qflags & ZR_QF_OPEN) != 0;
        if (running) {
            block.lq_dml = ZR_DML_SQL;
            ZRbreak();
        }
        // DISCONNECT commits: the program keeps the work it did.
        if ((block.lq_flags & ZR_SF_TRANSACTION) != 0 && ZRglbcb->lg_session_hook == nullptr) {
            block.lq_dml = ZR_DML_SQL;
            ZRxact(kCommit);
        }
    }
    ZRexit();
    return 0;
}

int ZRsqDisconnect(void)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_LBQ_SESSION *const current = ZRlbqcb;
    const Outcome outcome{current->lq_sqlca, current->lq_sqlcode};
    if (const ZR_SESSION_HOOK hook = global.lg_session_hook;
        hook != nullptr && hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_ACT, 0, 0, nullptr, 0) != 0) {
        ZRlocerr(ZR_GE_STATE, E_LQ00D5_HOOK_REFUSES, 0, 0);
    } else if ((global.lg_pending_flags & ZR_PF_ZERO_ID) != 0) {
        global.lg_pending_flags &= ~ZR_PF_ZERO_ID;
        ZRlocerr(ZR_GE_STATE, E_LQ00BC_ID_ZERO, 0, 0);
    } else if (global.lg_pending_sid == ZR_SID_ALL) {
        disconnect_all(outcome);
    } else if ((global.lg_pending_flags & ZR_PF_NAME) != 0 || global.lg_pending_sid != 0) {
        ZR_LBQ_SESSION *target = named_session();
        if (target == current) {
            ZRsqSessionDis();
        } else if (target != nullptr) {
            const bool was_session = current != ZRsvlbqcb && session_current();
            disconnect(target, outcome);
            if (was_session)
                ZRLQssSwitchSession(current);
        }
    } else {
        ZRsqSessionDis();
    }
    // The statement has ended on the block now current.
    ZRlbqcb->lq_dml = ZR_DML_DRAL;
    return 0;
}

}  // extern "C"
