// Confirming a name before an object is saved under it, the Object method
// "confirmName", and the ownership test "authorized". The quiet procedure
// refuses a name another object of the class already has; once a tool
// switches to the asking one, the user may replace an own object of that
// name or save under the name as the user's own. A stored object saved
// under a new name is saved as a copy, so the stored one keeps its name
// and row.
#include <cstring>

#include <portlayer/er.h>

#include "catalog/objects/objects.h"
#include "fe_catalog.h"
#include "fe_prompts.h"

namespace {

using namespace fe::objects;

bool interactive_pending = true;

const char *class_name_of(const OO_OBJECT *self)
{
    const char *name = pointer<const char>(send(self->class_id, _name));
    return name != nullptr ? name : "";
}

// The object saved under the name: the receiver, or a copy of a stored
// receiver (without a create date); owned by the user when `as_own`. Its
// id, or 0.
intptr_t take_name(OO_OBJECT *self, const char *new_name, bool as_own)
{
    OO_OBJECT *target = self;
    if ((self->flags & OO_ROW) != 0) {
        const auto id = static_cast<int32_t>(send_self(self, _copy));
        target = id != 0 ? OOp(id) : nullptr;
        if (target == nullptr)
            return 0;
        target->create_date = nullptr;
    }
    target->name = zrooStrAlloc(target, new_name);
    if (as_own)
        target->owner = zrooStrAlloc(target, ZRUIdbdata()->ui_user_folded);
    return target->id;
}

// Steps shared by both procedures: -1 for nocheck, the receiver's id for
// its own stored name, else 0 with `other` the id of the object of the
// class that has the name (0 for none).
bool settled(OO_OBJECT *self, const char *new_name, intptr_t nocheck, intptr_t &answer, int32_t &other)
{
    if (nocheck != 0) {
        answer = -1;
        return true;
    }
    if (self == nullptr || new_name == nullptr) {
        answer = 0;
        return true;
    }
    if ((self->flags & OO_ROW) != 0 && self->name != nullptr && std::strcmp(self->name, new_name) == 0) {
        answer = self->id;
        return true;
    }
    other = static_cast<int32_t>(send(self->class_id, _withName, new_name, 0));
    return false;
}


// Both procedures: a name another object of the class has is refused,
// or, when `asking`, the user may replace an own object of that name or
// save as the user's own under another user's name.
intptr_t confirm(OO_OBJECT *self, const char *new_name, intptr_t nocheck, bool asking)
{
    intptr_t answer = 0;
    int32_t other = 0;
    if (settled(self, new_name, nocheck, answer, other))
        return answer;
    bool as_own = false;
    if (other != 0) {
        const bool own = send(other, zrOOauthorized) != 0;
        err(own ? E_OO002E_NAME_OF_OWN : E_OO002C_NAME_OF_OTHER, class_name_of(self), new_name);
        if (!asking)
            return 0;
        const bool yes = own ? ZRUFver(ERget(E_OO002F_ASK_REPLACE), 0) != 0
                             : ZRUFver(ERget(E_OO002D_ASK_SAVE_AS_OWN), 1, new_name) != 0;
        if (!yes)
            return 0;
        if (own)
            send(other, _destroy, 0);
        as_own = !own;
    }
    return take_name(self, new_name, as_own);
}

}  // namespace

extern "C" {

OO_METHOD_ROUTINE(zrobAuthorized)
{
    if (self == nullptr || self->owner == nullptr || self->owner[0] == '\0')
        return 0;
    return std::strcmp(self->owner, ZRUIdbdata()->ui_user_folded) == 0 ? 1 : 0;
}

// "confirmName": a1 the name, a2 not 0 for no check.
OO_METHOD_ROUTINE(zrobCheckName) { return confirm(self, pointer<const char>(a1), a2, false); }

// "confirmName", asking the user about a name that is taken.
OO_METHOD_ROUTINE(zrobConfirmName) { return confirm(self, pointer<const char>(a1), a2, true); }

void zrooInteractive(void)
{
    if (!interactive_pending)
        return;
    const auto id = static_cast<int32_t>(send(OO_OBJECT_CLASS, _mlook, zrOOconfirmName, 0));
    OO_METHOD *method = id != 0 ? as_method(OOp(id)) : nullptr;
    if (method == nullptr) {
        send(OO_OBJECT_CLASS, _noMethod, zrOOconfirmName);
        return;
    }
    method->procedure = zrobConfirmName;
    interactive_pending = false;
}

}  // extern "C"
