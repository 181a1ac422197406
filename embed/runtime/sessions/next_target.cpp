// The session id and connection name that the program names for its next
// CONNECT, DISCONNECT or SET CONNECTION; generated code records them in the
// global block just before the statement, which takes them from there.
#include <portlayer/st.h>

#include "runtime_calls.h"

extern "C" void ZRLQsidSessID(int32_t id)
{
    ZRglbcb->lg_pending_sid = id;
    if (id == 0)
        ZRglbcb->lg_pending_flags |= ZR_PF_ZERO_ID;
    else
        ZRglbcb->lg_pending_flags &= ~ZR_PF_ZERO_ID;
}

extern "C" void ZRLQcnConName(const char *name)
{
    if (name == nullptr) {
        ZRglbcb->lg_pending_name[0] = '\0';
        ZRglbcb->lg_pending_flags &= ~ZR_PF_NAME;
        return;
    }
    STlcopy(name, ZRglbcb->lg_pending_name, ZR_CON_NAME_MAX);
    ZRglbcb->lg_pending_flags |= ZR_PF_NAME;
}
