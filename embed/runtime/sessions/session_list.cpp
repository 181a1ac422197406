// The session list of the global block: creating a session block with the
// lowest free positive id or a given one, finding a block by id or by
// connection name (through the session hook when a program installed one),
// and dropping a block with everything it owns. CONNECT, SET CONNECTION,
// DISCONNECT and the exit routine work through these calls.
#include <bit>
#include <cstdint>
#include <cstring>

#include <portlayer/me.h>

#include "runtime_calls.h"

namespace {

// Ids are chosen in windows of 64, below this bound.
constexpr int64_t kIdWindow = 64;
constexpr int64_t kIdLimit = 0x7fffffbf;

// The lowest free positive id, or 0 when every id below the bound is taken.
// Negative ids never count: ids are compared as signed numbers.
int32_t lowest_free_id()
{
    for (int64_t base = 0; base < kIdLimit; base += kIdWindow) {
        uint64_t taken = base == 0 ? 1 : 0;   // id 0 is never chosen
        for (const ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions; s != nullptr; s = s->lq_next)
            if (s->lq_sid >= base && s->lq_sid < base + kIdWindow)
                taken |= uint64_t{1} << (s->lq_sid - base);
        if (const uint64_t free = ~taken; free != 0)
            return static_cast<int32_t>(base + std::countr_zero(free));
    }
    return 0;
}

void release(void *block)
{
    if (block != nullptr)
        MEfree(block);
}

// Frees everything the block owns, and the block.
void free_block(ZR_LBQ_SESSION *block)
{
    release(block->lq_qry_trace);
    release(block->lq_rdesc.rd_tuple);
    release(block->lq_rdesc.rd_names);
    release(block->lq_rdesc.rd_targets);
    embed::release_with_text(*block);
    release(block->lq_data);
    release(block->lq_error.err_msg_text);
    release(block->lq_error.err_status_text);
    release(block->lq_error.err_text);
    release(block->lq_adf);
    if (block->lq_con_name != block->lq_dbname)
        release(block->lq_con_name);
    release(block->lq_dbname);
    release(block);
}

}  // namespace

extern "C" int32_t ZRLQsnSessionNew(int32_t *id)
{
    if (id == nullptr)
        return 0;
    if (*id == 0 || *id == ZR_SID_CHOOSE) {
        const int32_t chosen = lowest_free_id();
        if (chosen == 0) {
            ZRlocerr(ZR_GE_STATE, E_LQ000F_NO_FREE_ID, 0, 0);
            return 0;
        }
        *id = chosen;
    } else if (ZRLQfsSessionHandle(*id) != nullptr) {
        embed::IdText text(*id);
        ZRlocerr(ZR_GE_STATE, E_LQ00BA_ID_IN_USE, 0, 1, text.get());
        return 0;
    }
    auto *block = static_cast<ZR_LBQ_SESSION *>(
        ZRMEreqmem(0, sizeof(ZR_LBQ_SESSION), 1, nullptr));
    if (block == nullptr) {
        embed::IdText text(*id);
        ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00BB_NO_SESSION_MEMORY, 0, 1, text.get());
        return 0;
    }
    block->lq_sid = *id;
    block->lq_next = ZRglbcb->lg_sessions;
    ZRglbcb->lg_sessions = block;
    ++ZRglbcb->lg_session_count;
    return 1;
}

extern "C" ZR_LBQ_SESSION *ZRLQfsSessionHandle(int32_t id)
{
    if (id == 0) {
        ZRlocerr(ZR_GE_STATE, E_LQ00BC_ID_ZERO, 0, 0);
        return nullptr;
    }
    if (ZR_SESSION_HOOK hook = ZRglbcb->lg_session_hook;
        hook != nullptr && hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_ACT, 0, 0, nullptr, 0) != 0)
        return nullptr;
    ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions;
    while (s != nullptr && s->lq_sid != id)
        s = s->lq_next;
    return s;
}

extern "C" ZR_LBQ_SESSION *ZRLQscConnNameHandle(const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (ZR_SESSION_HOOK hook = ZRglbcb->lg_session_hook) {
        if (hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_NAME, 0, 0, nullptr, 0) != 0)
            return nullptr;
        int32_t id = 0;
        if (hook(ZR_HOOK_NAME_TO_ID, 0, 0, reinterpret_cast<intptr_t>(name), &id, 0) != 0)
            return nullptr;
        int32_t saved = 0;
        hook(ZR_HOOK_SAVE, ZR_HOOK_SAVE_START, 0, reinterpret_cast<intptr_t>(&saved), nullptr, 0);
        ZR_LBQ_SESSION *found = ZRLQfsSessionHandle(id);
        hook(ZR_HOOK_SAVE, saved, 0, reinterpret_cast<intptr_t>(&saved), nullptr, 0);
        return found;
    }
    for (ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions; s != nullptr; s = s->lq_next)
        if (s->lq_con_name != nullptr && s->lq_con_name[0] == name[0] &&
            std::strcmp(s->lq_con_name, name) == 0)
            return s;
    return nullptr;
}

extern "C" void ZRLQsdSessionDrop(int32_t id)
{
    ZR_LBQ_SESSION **link = &ZRglbcb->lg_sessions;
    while (*link != nullptr && (*link)->lq_sid != id)
        link = &(*link)->lq_next;
    ZR_LBQ_SESSION *block = *link;
    if (block == nullptr)
        return;
    *link = block->lq_next;

    if (block->lq_error.err_number != 0)
        ZRLQcseCopySessionError(&block->lq_error, &ZRsvlbqcb->lq_error);

    // The cursors and query ids are freed for the current session: the
    // block is made current for them, whoever the caller made current.
    ZR_LBQ_SESSION *const current = ZRlbqcb;
    ZRlbqcb = block;
    ZRcsAllFree();
    ZRqid_free();
    ZRlbqcb = current;
    if (current == block) {
        ZRlbqcb = ZRsvlbqcb;
        ZRglbcb->lg_options &= ~ZR_OPT_CURRENT;
    }

    free_block(block);
    --ZRglbcb->lg_session_count;
}
