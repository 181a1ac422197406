// Making objects: records of a class's real instance size under a memory
// tag, entered in the object table under a temporary or permanent id;
// string copies under a record's tag; and the class methods "alloc",
// "new", "new0" and "newDb", which allocate and then initialise through
// the class's "init" methods.
#include <portlayer/st.h>

#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// The largest tag the flags of a record can hold.
constexpr FE_TAG kLargestFlagTag = static_cast<FE_TAG>(0xFFFFFFFFu >> OO_TAG_SHIFT);

// "new" and "new0": alloc with a1 to a3, then `init` with a2 to a10; the
// levels are all marked present when init answers.
intptr_t make(OO_OBJECT *self, const char *init, const Words &a)
{
    OO_CLASS *cls = as_class(self);
    if (cls == nullptr)
        return 0;
    const auto id = static_cast<int32_t>(send_self(self, _zrOOalloc, a.w[0], a.w[1], a.w[2]));
    if (id == 0)
        return 0;
    const intptr_t result = OOsnd(id, init, a.w[1], a.w[2], a.w[3], a.w[4], a.w[5], a.w[6], a.w[7], a.w[8],
                                  a.w[9], 0, 0, 0);
    if (result != 0)
        if (OO_OBJECT *record = OOp(id))
            set_levels(*record, cls->level);
    return result;
}

}  // namespace

extern "C" {

OO_OBJECT *zrooMemAlloc(OO_CLASS *cls, int32_t id, FE_TAG tag, uint32_t size)
{
    if (cls == nullptr)
        return nullptr;
    if (id == OO_NEW_TEMPORARY)
        id = ZROOtmpId();
    int32_t status = 0;
    auto *record = static_cast<OO_OBJECT *>(FEreqmem(tag, size, 1, &status));
    if (record == nullptr) {
        err(E_OO000D_NO_RECORD_MEMORY, &status);
        return nullptr;
    }
    record->id = id;
    record->class_id = cls->header.id;
    record->flags = level_bit(0) | OO_ALLOCATED;
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(TempId))
        record->flags |= OO_PERSISTENT;
    // A tag the flags cannot hold is left out: the record's strings are
    // then copied untagged.
    if (tag <= kLargestFlagTag)
        record->flags |= static_cast<uint32_t>(tag) << OO_TAG_SHIFT;
    if (OOhash(id, record) == 0)
        return nullptr;
    return record;
}

char *zrooStrAlloc(OO_OBJECT *record, const char *text)
{
    if (text == nullptr)
        return nullptr;
    const FE_TAG tag = record != nullptr ? tag_of(*record) : 0;
    return tag != 0 ? FEtsalloc(tag, text) : ZRSTalloc(text);
}

// "alloc": a1 the id asked for (-1: a temporary one), under a tag of the
// record's own.
OO_METHOD_ROUTINE(zrooAlloc)
{
    OO_CLASS *cls = as_class(self);
    const uint32_t size = real_size(cls);
    if (size == 0)
        return 0;
    const OO_OBJECT *record = zrooMemAlloc(cls, static_cast<int32_t>(a1), FEgettag(), size);
    return record != nullptr ? record->id : 0;
}

OO_METHOD_ROUTINE(zrooCnew)
{
    return make(self, _zrOOinit, words(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10));
}

OO_METHOD_ROUTINE(zrooC0new)
{
    return make(self, _init0, words(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10));
}

// "newDb": a new permanent id, "initDb" with a2 to a10; with a1 not 0 the
// object is written at once (0 when that fails), otherwise its first write
// inserts it.
OO_METHOD_ROUTINE(zrooCDbnew)
{
    OO_CLASS *cls = as_class(self);
    if (cls == nullptr)
        return 0;
    const auto id = static_cast<int32_t>(send_self(self, _zrOOalloc, ZROOnewId()));
    if (id == 0)
        return 0;
    if (OOsnd(id, _initDb, a2, a3, a4, a5, a6, a7, a8, a9, a10, 0, 0, 0) == 0)
        return 0;
    OO_OBJECT *record = OOp(id);
    if (record == nullptr)
        return 0;
    record->flags |= OO_PERSISTENT;
    set_levels(*record, cls->level);
    if (a1 != 0)
        return send_self(record, zr_flushAll) != 0 ? id : 0;
    record->flags &= ~OO_ROW;
    return id;
}

}  // extern "C"
