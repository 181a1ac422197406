// The data slot of a session: one pointer and the id of its owner, through
// which front-end code hangs its own session record on each session. The run
// time owns what is stored: it frees the pointer when the owner replaces it
// and when the session is dropped.
#include <portlayer/me.h>

#include "runtime_calls.h"

namespace {

bool session_current() { return (ZRglbcb->lg_options & ZR_OPT_CURRENT) != 0; }

}  // namespace

extern "C" int32_t ZRLQpsdPutSessionData(int32_t owner, void *data)
{
    if (!session_current())
        return 1;
    ZR_LBQ_SESSION *session = ZRlbqcb;
    if (session->lq_data != nullptr && session->lq_data_owner != owner)
        return 1;
    // Storing the same pointer again keeps it: freeing it would leave the
    // slot pointing at released memory.
    if (session->lq_data != nullptr && session->lq_data != data)
        MEfree(session->lq_data);
    session->lq_data = data;
    session->lq_data_owner = owner;
    return 0;
}

extern "C" void *ZRLQgsdGetSessionData(int32_t owner)
{
    if (!session_current() || ZRlbqcb->lq_data_owner != owner)
        return nullptr;
    return ZRlbqcb->lq_data;
}
