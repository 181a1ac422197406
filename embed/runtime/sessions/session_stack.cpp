// The stack of session ids: a retrieve loop and every user handler push the
// current session before they run and compare and pop after, so a loop or a
// handler that left another session current is reported instead of going on
// with the wrong session. The first entry lives in the global block.
#include <portlayer/me.h>

#include "runtime_calls.h"

namespace {

// The last entry of the stack (the first entry when it is alone).
ZR_LBQ_STACK *top()
{
    ZR_LBQ_STACK *entry = &ZRglbcb->lg_stack;
    while (entry->st_next != nullptr)
        entry = entry->st_next;
    return entry;
}

}  // namespace

extern "C" void ZRLQsepSessionPush(void)
{
    ZR_LBQ_STACK &first = ZRglbcb->lg_stack;
    if (first.st_sid == 0) {
        first.st_sid = ZRlbqcb->lq_sid;
        return;
    }
    auto *entry = static_cast<ZR_LBQ_STACK *>(ZRMEreqmem(0, sizeof(ZR_LBQ_STACK), 1, nullptr));
    if (entry == nullptr) {
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00C1_NO_STACK_MEMORY, 0, 0);
        ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
        ZRqry_end();
        return;
    }
    entry->st_sid = ZRlbqcb->lq_sid;
    top()->st_next = entry;
}

extern "C" void ZRLQspSessionPop(void)
{
    ZR_LBQ_STACK &first = ZRglbcb->lg_stack;
    if (first.st_next == nullptr) {
        first.st_sid = 0;
        return;
    }
    ZR_LBQ_STACK *before = &first;
    while (before->st_next->st_next != nullptr)
        before = before->st_next;
    MEfree(before->st_next);
    before->st_next = nullptr;
}

extern "C" int32_t ZRLQscSessionCompare(void)
{
    const int32_t pushed = top()->st_sid;
    const int32_t current = ZRlbqcb->lq_sid;
    if (pushed == current)
        return 1;
    embed::IdText pushed_text(pushed);
    embed::IdText current_text(current);
    ZRlocerr(ZR_GE_STATE, E_LQ00C2_SESSION_SWITCHED, 0, 2, pushed_text.get(), current_text.get());
    return 0;
}
