// The program's error and message handlers: routines without arguments that
// the run time calls when an error or a server message is recorded. Each
// runs between a push of the current session and a comparison and pop, so
// that a handler which leaves another session current is reported, and its
// running bit keeps it from being entered again while it runs.
#include "runtime_calls.h"

namespace {

// Pushes the current session: false when the stack had no room for it
// (the push reported that and failed the statement).
bool pushed()
{
    ZR_LBQ_STACK *last = &ZRglbcb->lg_stack;
    if (last->st_sid == 0) {
        ZRLQsepSessionPush();   // fills the first entry: needs no memory
        return true;
    }
    while (last->st_next != nullptr)
        last = last->st_next;
    ZRLQsepSessionPush();
    return last->st_next != nullptr;
}

}  // namespace

namespace embed {

bool run_user_handler(ZR_HANDLER handler, int32_t running_bit)
{
    return handler != nullptr && run_guarded(running_bit, [handler] { handler(); });
}

bool run_guarded(int32_t running_bit, const std::function<void()> &call)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if ((global.lg_handler_bits & running_bit) != 0)
        return false;
    // The bit is set before the push, so that a push without memory, whose
    // report comes back here, does not enter the handler.
    global.lg_handler_bits |= running_bit;
    if (!pushed()) {
        global.lg_handler_bits &= ~running_bit;
        return false;
    }
    call();
    // The comparison reports a switched session while the bit is still
    // set: a handler is not entered again for the report of its own return,
    // which would recurse without end for a handler that always switches.
    ZRLQscSessionCompare();
    global.lg_handler_bits &= ~running_bit;
    ZRLQspSessionPop();
    return true;
}

}  // namespace embed
