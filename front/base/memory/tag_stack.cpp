// The stack of current tags: a caller opens a fresh tag for a unit of work
// with FEbegintag and returns to the previous one with FEendtag. Nodes are
// cut 32 at a time from zeroed areas that live for the process; the bottom
// of the stack is a static node that is never popped. Also the tag-lock
// setting that form loading consults.
#include <cstddef>
#include <new>

#include <portlayer/me.h>

#include "fe_errors.h"
#include "base/memory/tagged_memory.h"

namespace {

struct StackNode {
    FE_TAG tag;
    StackNode *next;   // the node below, or the next free node
};

constexpr std::size_t kNodesPerArea = 32;
constexpr FE_TAG kBottomTag = 0xFFFF;

StackNode bottom{kBottomTag, nullptr};
StackNode *top = &bottom;
StackNode *free_nodes = nullptr;

intptr_t tag_lock = 0;

void push(FE_TAG tag)
{
    if (free_nodes == nullptr) {
        auto *area = static_cast<unsigned char *>(
            ZRMEreqmem(0, static_cast<uint32_t>(kNodesPerArea * sizeof(StackNode)), 1, nullptr));
        if (area == nullptr)
            ZRUGbmaBadMemoryAllocation("fetag:  tag stack");
        for (std::size_t i = kNodesPerArea; i-- > 0;)
            free_nodes = new (area + i * sizeof(StackNode)) StackNode{0, free_nodes};
    }
    StackNode *node = free_nodes;
    free_nodes = node->next;
    *node = StackNode{tag, top};
    top = node;
}

}  // namespace

extern "C" {

FE_TAG FEbegintag(void)
{
    fe::ensure_first_tag();
    push(zrUGcurTag);
    zrUGcurTag = FEgettag();
    return zrUGcurTag;
}

FE_TAG FEendtag(void)
{
    const FE_TAG was_current = zrUGcurTag;
    if (top == &bottom)
        return was_current;
    StackNode *node = top;
    top = node->next;
    zrUGcurTag = node->tag;
    *node = StackNode{0, free_nodes};
    free_nodes = node;
    return was_current;
}

intptr_t FElocktag(intptr_t value)
{
    tag_lock = value;
    return tag_lock;
}

intptr_t FEtaglocked(void) { return tag_lock; }

}
