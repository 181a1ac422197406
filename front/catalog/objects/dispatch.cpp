// Message dispatch: a send looks its selector up along the class chain of
// the receiver (class messages, sent to class objects, see only class
// methods until the lookup falls back to Object's instance methods),
// loads the receiver's levels up to the method's fetch level, and calls
// the method's routine with the receiver and twelve words, with Self and
// _CurMeth describing the innermost send. Also the class methods "mlook"
// and "perform" and the procedure table.
#include <cstring>

#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// Selectors compare by address first, then by text.
bool same_selector(const char *name, const char *selector)
{
    if (name == selector)
        return true;
    return name != nullptr && selector != nullptr && name[0] == selector[0] && std::strcmp(name, selector) == 0;
}

// The method of `selector` in the class's own methods collection, seen
// by class messages or by instance messages; 0 for none.
int32_t own_method(const OO_CLASS &cls, const char *selector, bool class_message)
{
    for (const intptr_t element : elements(cls.methods)) {
        const OO_METHOD *method = as_method(OOp(static_cast<int32_t>(element)));
        if (method != nullptr && (method->classmeth != 0) == class_message &&
            same_selector(method->header.name, selector))
            return method->header.id;
    }
    return 0;
}

}  // namespace

namespace fe::objects {

int32_t find_method(int32_t class_id, const char *selector, bool class_message)
{
    for (;;) {
        OO_CLASS *cls = OOpclass(class_id);
        for (int steps = 0; cls != nullptr && steps < kLongestChain; ++steps) {
            if (const int32_t found = own_method(*cls, selector, class_message); found != 0)
                return found;
            if (cls->super == OO_NIL)
                break;
            cls = OOpclass(cls->super);
        }
        if (!class_message)
            return 0;
        class_message = false;
        class_id = OO_OBJECT_CLASS;
    }
}

}  // namespace fe::objects

namespace {

using namespace fe::objects;

// The selector no class answered: "noMethod" reports it (and a receiver
// whose chain lacks even that is reported here).
void no_method(OO_OBJECT *record, const char *selector)
{
    if (same_selector(selector, _noMethod))
        call(OBnoMethod, record, words(selector));
    else
        send_self(record, _noMethod, selector);
}

}  // namespace

extern "C" {

intptr_t OOsndAt(OO_CLASS *cls, OO_OBJECT *record, const char *selector, intptr_t a1, intptr_t a2, intptr_t a3,
                 intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10,
                 intptr_t a11, intptr_t a12)
{
    if (record == nullptr || (cls == nullptr && (cls = receiver_class(record)) == nullptr)) {
        err(E_OO003C_NO_RECEIVER, selector != nullptr ? selector : "");
        return 0;
    }
    OO_OBJECT *const saved_self = Self;
    Self = record;
    const int32_t method_id = find_method(cls->header.id, selector, is_class(record));
    OO_METHOD *method = method_id != 0 ? as_method(OOp(method_id)) : nullptr;
    if (method != nullptr && method->procedure == nullptr)
        method->procedure = resolve_procedure(method_id, *method);
    if (method == nullptr || method->procedure == nullptr) {
        no_method(record, selector);
        Self = saved_self;
        return 0;
    }
    OO_OBJECT *const saved_method = _CurMeth;
    _CurMeth = &method->header;
    if (method->fetchlevel != 0)
        checkAt(record, cls, method->fetchlevel);
    const intptr_t result = method->procedure(record, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12);
    _CurMeth = saved_method;
    Self = saved_self;
    if (cls->keepstatus != 0 && method->keepstatus != 0)
        putstatus(record, method);
    return result;
}

intptr_t OOsnd(int32_t id, const char *selector, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5,
               intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10, intptr_t a11, intptr_t a12)
{
    return OOsndAt(nullptr, OOp(id), selector, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12);
}

intptr_t OOsndSelf(OO_OBJECT *record, const char *selector, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                   intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10, intptr_t a11,
                   intptr_t a12)
{
    return OOsndAt(nullptr, record, selector, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12);
}

intptr_t OOsndSuper(OO_OBJECT *record, const char *selector, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                    intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10, intptr_t a11,
                    intptr_t a12)
{
    if (record == nullptr) {
        err(E_OO003C_NO_RECEIVER, selector != nullptr ? selector : "");
        return 0;
    }
    // The lookup starts above the class that defines the running method;
    // outside any method, above the receiver's class.
    const OO_METHOD *running = as_method(_CurMeth);
    const OO_CLASS *defining = running != nullptr ? OOpclass(running->mclass) : receiver_class(record);
    OO_CLASS *above = defining != nullptr && defining->super != OO_NIL ? OOpclass(defining->super) : nullptr;
    if (above == nullptr) {
        no_method(record, selector);
        return 0;
    }
    return OOsndAt(above, record, selector, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12);
}

// "mlook": a1 the selector, a2 whether it is a class message.
OO_METHOD_ROUTINE(zrooClook)
{
    return find_method(self->id, pointer<const char>(a1), a2 != 0);
}

// "perform": sends the selector in a1 with a2 to a11 to the class itself.
OO_METHOD_ROUTINE(zrooCperform)
{
    OO_CLASS *cls = as_class(self);
    if (cls == nullptr)
        return 0;
    return OOsndAt(cls, self, pointer<const char>(a1), a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0, 0);
}

OO_PROC Mproc(int32_t key)
{
    for (const OO_PROCENTRY *entry = zrOOProcTable; entry < zrOOEndProcTable; ++entry)
        if (entry->key == key)
            return entry->procedure;
    return nullptr;
}

const char *Msym(OO_PROC procedure)
{
    if (procedure == nullptr)
        return nullptr;
    for (const OO_PROCENTRY *entry = zrOOProcTable; entry < zrOOEndProcTable; ++entry)
        if (entry->procedure == procedure)
            return entry->name;
    return nullptr;
}

}  // extern "C"
