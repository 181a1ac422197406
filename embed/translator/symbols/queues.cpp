// Queues of fixed-size elements. An element's first word links it to the
// next; free elements wait on the queue's free list, which is refilled a
// batch at a time, so small records are never freed one by one.
#include <cstdio>

#include <portlayer/me.h>
#include <portlayer/si.h>

#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"

namespace {

constexpr int32_t kPerDumpLine = 5;

// Elements start on pointer boundaries, whatever size the caller names.
int32_t aligned_size(int32_t size)
{
    // With 8-byte pointers a size of 13 becomes (13 + 7) / 8 * 8 = 16. Sizes too small for the
    // link word are raised to that first, since every element must hold its link.
    constexpr int32_t unit = static_cast<int32_t>(alignof(Q_ELM *));
    if (size < static_cast<int32_t>(sizeof(Q_ELM)))
        size = static_cast<int32_t>(sizeof(Q_ELM));
    return (size + unit - 1) / unit * unit;
}

void dump_chain(FILE *dump, const Q_ELM *elem)
{
    int32_t index = 0;
    for (; elem != nullptr; elem = elem->q_next, ++index) {
        if (index > 0)
            SIfprintf(dump, ",");
        if (index % kPerDumpLine == 0)
            SIfprintf(dump, "\n  ");
        else
            SIfprintf(dump, " ");
        SIfprintf(dump, "q[%d] = %p", static_cast<int>(index), static_cast<const void *>(elem));
    }
    SIfprintf(dump, "\n");
}

}  // namespace

void q_init(Q_DESC *q, int32_t size)
{
    q->q_head = nullptr;
    q->q_tail = nullptr;
    q->q_free = nullptr;
    q->q_elmsize = aligned_size(size);
}

Q_ELM *q_newelm(Q_DESC *q)
{
    if (q->q_free == nullptr) {
        const std::size_t bytes = static_cast<std::size_t>(q->q_elmsize) * Q_BATCH;
        auto *batch = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(bytes), 1, nullptr));
        if (batch == nullptr)
            er_no_memory(bytes, "q_newelm()");
        // Pushing from the last element down leaves the first one at the head of the free list, so
        // a fresh batch is handed out in address order.
        for (int32_t i = Q_BATCH - 1; i >= 0; --i) {
            auto *elem = reinterpret_cast<Q_ELM *>(batch + static_cast<std::size_t>(i) * q->q_elmsize);
            elem->q_next = q->q_free;
            q->q_free = elem;
        }
    }
    Q_ELM *elem = q->q_free;
    q->q_free = elem->q_next;
    // Only the link is reset here: an element reused after q_free still holds what its last user
    // left in the rest of it.
    elem->q_next = nullptr;
    return elem;
}

void q_append(Q_DESC *q, Q_ELM *elem)
{
    elem->q_next = nullptr;
    // A null tail is the sign of an empty queue, which is why q_init and q_free clear it together
    // with the head.
    if (q->q_tail == nullptr)
        q->q_head = elem;
    else
        q->q_tail->q_next = elem;
    q->q_tail = elem;
}

// Works on a bare chain through its head pointer and knows nothing of a Q_DESC, so no q_tail is
// updated. On an empty chain both the result and `*elem` are null.
Q_ELM *q_take(Q_ELM **list, Q_ELM **elem)
{
    Q_ELM *first = *list;
    if (first != nullptr) {
        *list = first->q_next;
        first->q_next = nullptr;
    }
    if (elem != nullptr)
        *elem = first;
    return first;
}

void q_walk(Q_DESC *q, int32_t (*routine)(Q_ELM *elem))
{
    for (Q_ELM *elem = q->q_head; elem != nullptr;) {
        Q_ELM *next = elem->q_next;   // the routine may relink the element
        // A routine that returns 0 ends the walk early.
        if (routine(elem) == 0)
            return;
        elem = next;
    }
}

void q_free(Q_DESC *q, int32_t (*routine)(Q_ELM *elem))
{
    // The routine sees the elements before they are recycled. If it stops the walk early, the
    // whole chain still moves to the free list.
    if (routine != nullptr)
        q_walk(q, routine);
    if (q->q_head != nullptr) {
        // The whole chain moves in one step, without a loop: the old free list is hung behind the
        // tail, and the head becomes its new start. This relies on q_tail being the last element.
        q->q_tail->q_next = q->q_free;
        q->q_free = q->q_head;
    }
    q->q_head = nullptr;
    q->q_tail = nullptr;
}

void q_dump(Q_DESC *q, const char *title)
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "\nQ_DUMP of queue \"%s\":\n", title != nullptr ? title : "");
    SIfprintf(dump, "Q->elmsize = %d, ", static_cast<int>(q->q_elmsize));
    SIfprintf(dump, "Q->head = %p, Q->tail = %p, Q->freelist = %p\n",
              static_cast<void *>(q->q_head), static_cast<void *>(q->q_tail),
              static_cast<void *>(q->q_free));
    SIfprintf(dump, "Queue Data:");
    dump_chain(dump, q->q_head);
    SIfprintf(dump, "Queue Freelist:");
    dump_chain(dump, q->q_free);
    SIflush(dump);
}
