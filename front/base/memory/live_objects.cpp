// The registry of live block pools and hash tables. A pool's or a table's
// header lives in memory of its own tag, so once the tag is freed the header
// must not be read; every call checks the handle here first.
#include <new>
#include <unordered_map>

#include "base/memory/tagged_memory.h"

namespace fe {
namespace {

struct Entry {
    LiveKind kind;
    FE_TAG tag;
};

// Never destroyed: exit handlers may still release tables.
std::unordered_map<const void *, Entry> &registry()
{
    static auto *const objects = new std::unordered_map<const void *, Entry>;
    return *objects;
}

}  // namespace

bool remember_live(const void *object, LiveKind kind, FE_TAG tag)
{
    try {
        registry()[object] = Entry{kind, tag};
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool is_live(const void *object, LiveKind kind)
{
    const auto found = registry().find(object);
    return found != registry().end() && found->second.kind == kind;
}

void forget_live(const void *object) { registry().erase(object); }

void forget_live_of_tag(FE_TAG tag)
{
    std::erase_if(registry(), [tag](const auto &object) { return object.second.tag == tag; });
}

}  // namespace fe
