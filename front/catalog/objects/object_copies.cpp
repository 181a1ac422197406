// Copying, renaming and clearing a reference, methods of class Object that
// every catalog object answers. A copy is a record of its own under a
// memory tag of its own, with its own copies of the receiver's strings,
// so that either may be freed without the other; "copy" gives it a new
// permanent id and no row yet.
#include <cstring>

#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// The real size of the receiver's record: its class's size, and a
// collection's elements after it when they lie there.
uint32_t record_size(OO_OBJECT *self, OO_CLASS *cls, uint32_t &elements_size)
{
    elements_size = 0;
    const uint32_t size = real_size(cls);
    if (OO_COLLECTION *c = as_collection(self); c != nullptr && size != 0 && c->size > 0 &&
                                                 c->array == reinterpret_cast<intptr_t *>(
                                                                 reinterpret_cast<unsigned char *>(c) + size))
        elements_size = static_cast<uint32_t>(c->size) * sizeof(intptr_t);
    return size;
}

}  // namespace

extern "C" {

// "copyId": a duplicate record under a new temporary slot that still
// carries the receiver's id and flags (its own tag aside); null after
// E_OO001F.
OO_METHOD_ROUTINE(OBcopyId)
{
    OO_CLASS *cls = self != nullptr ? OOpclass(self->class_id) : nullptr;
    uint32_t elements_size = 0;
    const uint32_t size = record_size(self, cls, elements_size);
    const FE_TAG tag = size != 0 ? FEgettag() : 0;
    OO_OBJECT *copy = tag != 0 ? zrooMemAlloc(cls, OO_NEW_TEMPORARY, tag, size + elements_size) : nullptr;
    if (copy == nullptr) {
        err(E_OO001F_NO_COPY_MEMORY, name_of(object_of(cls)));
        return 0;
    }
    const uint32_t own_tag = copy->flags & ~((1u << OO_TAG_SHIFT) - 1);
    std::memcpy(copy, self, size + elements_size);
    copy->flags = (self->flags & ((1u << OO_TAG_SHIFT) - 1)) | own_tag;
    if (elements_size != 0)
        as_collection(copy)->array =
            reinterpret_cast<intptr_t *>(reinterpret_cast<unsigned char *>(copy) + size);
    for (const Field &f : field_table(cls)->fields)
        if (f.kind == FieldKind::string)
            field<char *>(copy, f) = zrooStrAlloc(copy, field<char *>(self, f));
    if (copy->long_remark == nullptr || copy->long_remark[0] == '\0') {
        char remark[OO_LONG_REMARK_SIZE + 1];
        if (OOrd_seqText(self->id, remark, _zr_longremarks, _long_remark) != 0)
            copy->long_remark = zrooStrAlloc(copy, remark);
    }
    return word(copy);
}

// "copy": a copy with a new permanent id and no row; its id, or 0.
OO_METHOD_ROUTINE(OBcopy)
{
    if (self == nullptr)
        return 0;
    send_self(self, _fetchAll);
    const int32_t slot_id = TempId;   // the temporary id copyId takes
    OO_OBJECT *copy = pointer<OO_OBJECT>(call(OBcopyId, self, {}));
    if (copy == nullptr)
        return 0;
    const int32_t id = ZROOnewId();
    copy->id = id;
    copy->flags &= ~OO_ROW;
    if (id == 0 || OOhash(id, copy) == 0)
        return 0;
    release_slot(slot_id, copy);
    return id;
}

// "rename": a1 the new name, written at once; the old name, or 0 (the
// old name back) when the write fails.
OO_METHOD_ROUTINE(OBrename)
{
    if (self == nullptr)
        return 0;
    char *old = self->name;
    self->name = zrooStrAlloc(self, pointer<const char>(a1));
    if (send_self(self, zr_flush0) == 0) {
        self->name = old;
        return 0;
    }
    return word(old);
}

// "setRefNull": a1 a reference whose detail the receiver is. Clears the
// receiver's field of the master's id and writes the level that holds it.
OO_METHOD_ROUTINE(OBsetRefNull)
{
    const OO_REFERENCE *reference = as_reference(OOp(static_cast<int32_t>(a1)));
    OO_CLASS *cls = self != nullptr ? OOpclass(self->class_id) : nullptr;
    const FieldTable *table = field_table(cls);
    const Field *f = table != nullptr && reference != nullptr ? field_at(*table, reference->doffset) : nullptr;
    if (f == nullptr || (f->kind != FieldKind::integer && f->kind != FieldKind::reference))
        return 0;
    field<int32_t>(self, *f) = 0;
    for (int steps = 0; cls != nullptr && cls->level != f->level && steps < kLongestChain; ++steps)
        cls = OOpclass(cls->super);
    if (cls == nullptr)
        return 0;
    if (cls->level != 0 && OOisInDb(self->id) == 0)
        return send_self(self, zr_flushAll);
    return send_at(cls, self, zr_flush, cls->header.id);
}

}  // extern "C"
