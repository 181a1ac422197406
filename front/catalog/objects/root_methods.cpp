// The simple methods of class Object, which every catalog object answers:
// its class and name, the nil tests, the change mark, initialisation from
// the eight header values, and the reports of a selector a class does not
// understand or should have implemented. Also the demotion of a record to
// its super class and its promotion back.
#include "catalog/objects/objects.h"

namespace {

using namespace fe::objects;

// A text given to "init", kept by the record under its own tag.
char *kept(OO_OBJECT *record, intptr_t text) { return zrooStrAlloc(record, pointer<const char>(text)); }

}  // namespace

extern "C" {

OO_METHOD_ROUTINE(OBclass) { return self != nullptr ? self->class_id : 0; }

OO_METHOD_ROUTINE(OBname) { return self != nullptr ? word(self->name) : 0; }

OO_METHOD_ROUTINE(OBisNil) { return self == nullptr || self->id == OO_NIL ? 1 : 0; }

OO_METHOD_ROUTINE(OBisEmpty) { return self == nullptr || self->id == OO_NIL ? 1 : 0; }

OO_METHOD_ROUTINE(OBmarkChange)
{
    if (self == nullptr)
        return 0;
    const int32_t was = self->is_current;
    self->is_current = 0;
    return was;
}

// "init", "init0", "initDb": a1 name, a2 env, a3 owner, a4 is_current,
// a5 short remark, a6 create date, a7 alter date, a8 long remark.
OO_METHOD_ROUTINE(OBinit)
{
    if (self == nullptr)
        return 0;
    self->name = kept(self, a1);
    self->env = static_cast<int32_t>(a2);
    self->owner = kept(self, a3);
    self->is_current = static_cast<int32_t>(a4);
    self->short_remark = a5 != 0 ? kept(self, a5) : const_cast<char *>(_zrOOempty);
    if (a6 != 0)
        self->create_date = kept(self, a6);
    if (a7 != 0)
        self->alter_date = kept(self, a7);
    self->long_remark = kept(self, a8);
    return self->id;
}

OO_METHOD_ROUTINE(OBsetPermit) { return 0; }

// "subResp": a1 the selector the receiver's class should answer.
OO_METHOD_ROUTINE(OBsubResp)
{
    const char *selector = pointer<const char>(a1);
    err(E_OO0021_SUBCLASS_RESPONSIBILITY, selector != nullptr ? selector : "");
    return 0;
}

OO_METHOD_ROUTINE(OBedit) { return send_self(self, _subResp, _edit); }

// "noMethod": a1 the selector no class of the receiver's answered.
OO_METHOD_ROUTINE(OBnoMethod)
{
    if (self == nullptr)
        return 0;
    const char *class_name = pointer<const char>(send(self->class_id, _name));
    const char *selector = pointer<const char>(a1);
    err(E_OO0020_NO_METHOD, class_name != nullptr ? class_name : "", name_of(self),
        selector != nullptr ? selector : "");
    return self->id;
}

OO_OBJECT *ZROBdemote(OO_OBJECT *record)
{
    if (record == nullptr || record->class_id == OO_NIL)
        return record;
    const OO_CLASS *cls = OOpclass(record->class_id);
    if (cls == nullptr || cls->super == OO_NIL)
        return nullptr;
    record->class_id = cls->super;
    return record;
}

void ZROBpromote(OO_OBJECT *record, OO_CLASS *cls)
{
    if (record != nullptr && cls != nullptr)
        record->class_id = cls->header.id;
}

}  // extern "C"
