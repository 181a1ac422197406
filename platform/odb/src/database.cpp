/* The stand-in database's state and its lookups, and failure injection. */
#include "database.h"

#include <cstring>

namespace odb {

// Clears and refills the one mutable vector of this object, so a pointer taken from an earlier
// call must not be used after a later call, nor after `slots` changes.
const std::vector<ODB_XDESLOT> &Object::slot_view() const
{
    view.clear();
    for (const Slot &slot : slots) {
        // Nil, unset and any flag from 240 up go out with null bytes and length 0 even if the slot
        // owns bytes; the flag itself is still passed on.
        const bool stored = slot.flag != ODB_XDE_NIL && slot.flag != ODB_XDE_NOTSET && slot.flag < 240;
        view.push_back(ODB_XDESLOT{slot.flag, stored ? slot.bytes.data() : nullptr,
                                   stored ? static_cast<int32_t>(slot.bytes.size()) : 0});
    }
    return view;
}

Database &database()
{
    static Database db;
    return db;
}

Settings &settings()
{
    static Settings values;
    return values;
}

// The area takes the top 16 bits, the class the next 16 and the instance the low 32, so area 10,
// class 0x1A2, instance 5 gives 0x000A01A200000005. Maps under this key are ordered by area,
// class, then instance.
uint64_t key_of(const ODB_OID &oid)
{
    return (uint64_t{oid.oid_area} << 48) | (uint64_t{oid.oid_class} << 32) | oid.oid_inst;
}

// Equals the upper half of key_of: area 10, class 0x1A2 gives 0x000A01A2.
uint32_t class_key(const ODB_OID &oid)
{
    return (uint32_t{oid.oid_area} << 16) | oid.oid_class;
}

ODB_OID class_oid(int32_t family, int32_t number)
{
    return ODB_OID{static_cast<uint16_t>(family), static_cast<uint16_t>(number), 0};
}

ODB_CFINFO *family_by_name(const char *name)
{
    if (name == nullptr) return nullptr;
    for (ODB_CFINFO &family : database().families)
        if (std::strcmp(family.cf_name, name) == 0) return &family;
    return nullptr;
}

ODB_CFINFO *family_by_number(int32_t number)
{
    for (ODB_CFINFO &family : database().families)
        if (family.cf_number == number) return &family;
    return nullptr;
}

// The instance part of `oid` is ignored, so the identifier of an object finds its class as well.
ClassEntry *class_by_oid(const ODB_OID &oid)
{
    for (ClassEntry &entry : database().classes)
        if (!entry.dropped && class_key(entry.record.cl_oid) == class_key(oid)) return &entry;
    return nullptr;
}

ClassEntry *class_by_name(const char *family, const char *name)
{
    if (name == nullptr) return nullptr;
    for (ClassEntry &entry : database().classes)
        if (!entry.dropped && std::strcmp(entry.record.cl_family, family) == 0 &&
            std::strcmp(entry.record.cl_name, name) == 0)
            return &entry;
    return nullptr;
}

Object *object_by_oid(const ODB_OID &oid)
{
    auto &objects = database().store.objects;
    auto found = objects.find(key_of(oid));
    return found == objects.end() ? nullptr : &found->second;
}

// The length is tested before anything is written, so a refused text leaves the field as it was. A
// field of 4 takes "abc" but not "abcd".
bool copy_name(char *field, std::size_t size, const char *text)
{
    if (text == nullptr || std::strlen(text) >= size) return false;
    std::memset(field, 0, size);
    std::memcpy(field, text, std::strlen(text));
    return true;
}

namespace {

struct Failure {
    int32_t remaining;   // uses before the failing one
    int32_t status;
    int32_t raise;
};

std::map<std::string, std::vector<Failure>> &failures()
{
    static std::map<std::string, std::vector<Failure>> planned;
    return planned;
}

int &recovery_depth()
{
    thread_local int depth = 0;
    return depth;
}

}  // namespace

// Counts the use first, planned failure or not, so `calls` also includes the uses that fail.
int32_t injected(ODB_CB *cb, const char *name)
{
    ++database().calls[name];
    auto found = failures().find(name);
    if (found == failures().end()) return 0;
    int32_t status = 0;
    int32_t raise = 0;
    for (Failure &failure : found->second) {
        if (failure.remaining < 0) continue;
        // Each entry counts down on every use, even when an earlier entry has already supplied the
        // status. With nth 2, `remaining` starts at 1, drops to 0 on the first use, fires on the
        // second and then stays at -1, which the test above skips.
        if (failure.remaining-- == 0 && status == 0) {
            status = failure.status;
            raise = failure.raise;
        }
    }
    if (status != 0 && raise != 0) return odb_Raise(cb, status);
    return status;
}

void clear_failures()
{
    failures().clear();
}

}  // namespace odb

extern "C" void odbseed_InjectFailure(const char *call, int32_t nth, int32_t status, int32_t raise)
{
    if (call == nullptr || nth < 1) return;
    odb::failures()[call].push_back(odb::Failure{nth - 1, status, raise});
}

extern "C" void odbseed_ClearFailures(void)
{
    odb::clear_failures();
}

extern "C" int32_t odb_UtyRecover(ODB_CB *, int32_t (*body)(void *), void *context, int32_t *result)
{
    // The destructor lowers the depth both on a normal return and on an unwind, which keeps nested
    // points balanced.
    struct Depth {
        Depth() { ++odb::recovery_depth(); }
        ~Depth() { --odb::recovery_depth(); }
    } armed;
    try {
        int32_t status = body(context);
        if (result != nullptr) *result = status;
        return 0;
    } catch (const odb::Raised &raised) {
        // `*result` is not written on this path; the caller must look at the return value first.
        return raised.status;
    }
}

extern "C" int32_t odb_Raise(ODB_CB *, int32_t status)
{
    if (odb::recovery_depth() > 0) throw odb::Raised{status};
    return status;
}
