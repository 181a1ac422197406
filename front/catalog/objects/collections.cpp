// The methods of class Collection: a collection is an object that ends in
// an array of elements (object ids, or attribute entries in a class's
// attribute list), made by "new" with its elements after the record, read
// and written by index, walked with "first", "next" and "atEnd", and sent
// messages element by element with "do"; and printed through the print
// sink.
#include <cstring>

#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// The receiver as a collection, or null when it is nil or no collection.
OO_COLLECTION *receiver(OO_OBJECT *self)
{
    return self != nullptr && self->id != OO_NIL ? as_collection(self) : nullptr;
}

bool empty(const OO_COLLECTION *c) { return c == nullptr || c->size <= 0 || c->array == nullptr; }

bool inside(const OO_COLLECTION *c, intptr_t index) { return !empty(c) && index >= 0 && index < c->size; }

void outside(int32_t message, const OO_COLLECTION *c, intptr_t index)
{
    const auto at = static_cast<int32_t>(index);
    const int32_t size = c != nullptr ? c->size : 0;
    err(message, &at, &size);
}

}  // namespace

extern "C" {

// "alloc" (a class method): a1 the id, a2 the memory tag, a3 the count.
OO_METHOD_ROUTINE(zroCOalloc)
{
    OO_CLASS *cls = as_class(self);
    const uint32_t size = real_size(cls);
    if (size == 0 || a3 < 0 || a3 > INT32_MAX / static_cast<intptr_t>(sizeof(intptr_t)))
        return 0;
    const uint32_t elements_size = cls->hasarray != 0 ? static_cast<uint32_t>(a3) * sizeof(intptr_t) : 0;
    const OO_OBJECT *record = zrooMemAlloc(cls, static_cast<int32_t>(a1), static_cast<FE_TAG>(a2),
                                           size + elements_size);
    return record != nullptr ? record->id : 0;
}

// "init": a2 the count; the elements are those after the record.
OO_METHOD_ROUTINE(zroCOinit)
{
    OO_COLLECTION *c = as_collection(self);
    if (c == nullptr)
        return 0;
    send_super(self, _zrOOinit, _zrOOempty, 0, _zrOOempty, 1, _zrOOempty, 0, 0, 0);
    c->array = reinterpret_cast<intptr_t *>(reinterpret_cast<unsigned char *>(c) +
                                            real_size(OOpclass(c->header.class_id)));
    c->size = static_cast<int32_t>(a2);
    c->current = 0;
    c->atend = 0;
    return c->header.id;
}

OO_METHOD_ROUTINE(zroCOat)
{
    OO_COLLECTION *c = receiver(self);
    if (!inside(c, a1)) {
        outside(E_OO0010_AT_OUTSIDE, c, a1);
        return 0;
    }
    return c->array[a1];
}

OO_METHOD_ROUTINE(zroCOpatPut)
{
    OO_COLLECTION *c = receiver(self);
    if (!inside(c, a1)) {
        outside(E_OO0011_ATPUT_OUTSIDE, c, a1);
        return 0;
    }
    c->array[a1] = a2;
    return a2;
}

OO_METHOD_ROUTINE(zroCOisEmpty) { return empty(receiver(self)) ? 1 : 0; }

OO_METHOD_ROUTINE(zroCOfirst)
{
    OO_COLLECTION *c = receiver(self);
    if (empty(c)) {
        if (c != nullptr) {
            c->current = 0;
            c->atend = 1;
        }
        return 0;
    }
    c->current = 0;
    c->atend = 0;
    return c->array[0];
}

OO_METHOD_ROUTINE(zroCOnext)
{
    OO_COLLECTION *c = receiver(self);
    if (empty(c))
        return 0;
    if (c->current < c->size)
        ++c->current;
    if (c->current < c->size)
        return c->array[c->current];
    c->atend = 1;
    return 0;
}

OO_METHOD_ROUTINE(zroCOxatEnd)
{
    const OO_COLLECTION *c = receiver(self);
    return empty(c) || c->atend != 0 ? 1 : 0;
}

OO_METHOD_ROUTINE(zroCOcurrentName)
{
    const OO_COLLECTION *c = receiver(self);
    if (empty(c) || c->atend != 0 || c->current < 0 || c->current >= c->size)
        return 0;
    return send(static_cast<int32_t>(c->array[c->current]), _name);
}

// "do": a1 the selector, a2 to a12 the words sent to each element.
OO_METHOD_ROUTINE(zroCOdo)
{
    OO_COLLECTION *c = receiver(self);
    if (empty(c))
        return 0;
    const char *selector = pointer<const char>(a1);
    for (intptr_t element = call(zroCOfirst, self, {}); call(zroCOxatEnd, self, {}) == 0;
         element = call(zroCOnext, self, {}))
        OOsnd(static_cast<int32_t>(element), selector, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, 0);
    return 0;
}

int32_t zroCOmatchName(OO_COLLECTION *collection, const char *name)
{
    OO_OBJECT *self = collection != nullptr ? &collection->header : nullptr;
    if (empty(receiver(self)) || name == nullptr)
        return 0;
    for (intptr_t element = call(zroCOfirst, self, {}); call(zroCOxatEnd, self, {}) == 0;
         element = call(zroCOnext, self, {})) {
        const char *found = pointer<const char>(send(static_cast<int32_t>(element), _name));
        if (found != nullptr && found[0] == name[0] && std::strcmp(found, name) == 0)
            return static_cast<int32_t>(element);
    }
    return 0;
}

// "print": the Object part and the first element as Object's "print"
// gives them, then the other elements.
OO_METHOD_ROUTINE(zroCOprint)
{
    OO_COLLECTION *c = as_collection(self);
    if (c == nullptr)
        return 0;
    send_super(self, _print);
    const char *class_name = pointer<const char>(send(c->header.class_id, _name));
    P("{ /* %s (variable part)\t*/", class_name != nullptr ? class_name : "");
    const std::span<intptr_t> list = elements(c);
    for (std::size_t i = 1; i < list.size(); ++i)
        P("  /* array[%zu] (ID)\t*/ %d,", i, static_cast<int32_t>(list[i]));
    P("}");
    return 0;
}

}  // extern "C"
