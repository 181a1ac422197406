/* Builders of the stand-in's security catalog: the families "securityCF"
 * and "systemCF", the catalog classes with their attributes in the stored
 * layouts securityseed.h gives, users, roles and privileges, and the dump
 * tests compare against. */
#include <odb/odbseed.h>

#include "database.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Fills the in-memory database with a small security catalog and reads it back as text and
// counters. The table in catalog_classes drives everything: its attribute order is the slot order
// that new_instance writes and the lookups and the dump read. References are stored as 8-byte
// OIDs, and a collection slot holds the OID of a separate Set object whose elements are the
// members. odbseed_AddSecurityCatalog has to run first, because new_instance refuses a class that
// is not yet registered. The other calls then add users, roles, groups and privileges and link
// them by OID.
enum class Kind { text, integer, boolean, reference, collection };

struct Attribute {
    const char *name;
    Kind kind;
};

// The position of an attribute is also its slot index and the sl_index of its selector, so
// inserting or reordering attributes changes the stored layout of that class.
struct CatalogClass {
    const char *name;
    int32_t number;
    std::vector<Attribute> attributes;   // in slot order; ownNumber last
};

// Shared by the five resource classes from OBResource to SysClassResource. Plain Resource has its
// own short list with only privs and ownNumber.
const std::vector<Attribute> resource_attributes = {
    {"name", Kind::text},       {"type", Kind::integer},         {"owner", Kind::reference},
    {"isBuilt", Kind::boolean}, {"cf", Kind::reference},         {"operations", Kind::collection},
    {"privs", Kind::collection}, {"supers", Kind::collection},   {"ownNumber", Kind::reference}};

const std::vector<CatalogClass> &catalog_classes()
{
    // Built once, on the first call, and copies resource_attributes at that moment, so it must not
    // be called before that vector is constructed. Being static, it lets the lookups below return
    // lasting pointers to its entries. Set has no attributes because its instances carry elements
    // instead of slots.
    static const std::vector<CatalogClass> classes = {
        {"Set", 200, {}},
        {"Resource", 201, {{"privs", Kind::collection}, {"ownNumber", Kind::reference}}},
        {"OBResource", 202, resource_attributes},
        {"CFResource", 203, resource_attributes},
        {"ClassResource", 204, resource_attributes},
        {"TupleResource", 205, resource_attributes},
        {"SysClassResource", 206, resource_attributes},
        {"Operation", 207,
         {{"name", Kind::text}, {"type", Kind::integer}, {"owners", Kind::collection},
          {"ownNumber", Kind::reference}}},
        {"Privilege", 208,
         {{"grantee", Kind::reference}, {"grantor", Kind::reference}, {"resource", Kind::reference},
          {"op", Kind::reference}, {"isPositive", Kind::boolean}, {"ownNumber", Kind::reference}}},
        {"User", 209,
         {{"name", Kind::text}, {"password", Kind::text}, {"roles", Kind::collection},
          {"acctGroup", Kind::reference}, {"ownNumber", Kind::reference}}},
        {"DbaUser", 210,
         {{"name", Kind::text}, {"password", Kind::text}, {"roles", Kind::collection},
          {"acctGroup", Kind::reference}, {"isDba", Kind::boolean}, {"ownNumber", Kind::reference}}},
        {"Role", 211, {{"name", Kind::text}, {"roles", Kind::collection}, {"ownNumber", Kind::reference}}},
        {"AcctGroup", 212, {{"name", Kind::text}, {"ownNumber", Kind::reference}}},
    };
    return classes;
}

struct SystemOperation {
    const char *sysclass;
    const char *name;
    int32_t type;
};

// Operations are shared by name and type: "new" with type 80 appears under both Composite and
// Tuple but becomes one Operation object with two owners, so these nine rows make eight objects.
constexpr std::array<SystemOperation, 9> system_operations = {{
    {"Composite", "new", 80},       {"Composite", "delete", 80},      {"Composite", "copy", 80},
    {"FamilyManager", "createClass", 80}, {"FamilyManager", "dropClass", 80},
    {"OBManager", "createCF", 80},  {"OBManager", "dropCF", 80},
    {"Tuple", "new", 80},           {"Set", "add", 96},
}};
// Each sysclass used in system_operations must be listed here, or linking its operation fails. The
// order also decides the class numbers.
constexpr std::array<const char *, 5> system_classes = {"Composite", "FamilyManager", "OBManager", "Tuple", "Set"};

const char *const security_family = "securityCF";
const char *const system_family = "systemCF";

const CatalogClass *catalog_class(const char *name)
{
    for (const CatalogClass &cls : catalog_classes())
        if (std::strcmp(cls.name, name) == 0) return &cls;
    return nullptr;
}

const CatalogClass *catalog_class_of(const ODB_OID &oid)
{
    // Class numbers mean something only within their area, so an equal number in another family
    // must not be taken for a catalog class.
    if (oid.oid_area != ODBSEED_SECURITY_AREA) return nullptr;
    for (const CatalogClass &cls : catalog_classes())
        if (cls.number == oid.oid_class) return &cls;
    return nullptr;
}

// The result is valid both as an attribute index and as an index into the object's slots. It is -1
// when the class lacks the attribute, which callers must test before casting to size_t.
int slot_of(const CatalogClass &cls, const char *attribute)
{
    for (std::size_t i = 0; i < cls.attributes.size(); ++i)
        if (std::strcmp(cls.attributes[i].name, attribute) == 0) return static_cast<int>(i);
    return -1;
}

// Lays the OID out low byte first: two bytes of area, two of class, four of instance. Class 209
// with instance 258 gives D1 00 for the class and 02 01 00 00 for the instance. decode_oid must
// mirror this order.
std::vector<uint8_t> encode_oid(const ODB_OID &oid)
{
    return {static_cast<uint8_t>(oid.oid_area), static_cast<uint8_t>(oid.oid_area >> 8),
            static_cast<uint8_t>(oid.oid_class), static_cast<uint8_t>(oid.oid_class >> 8),
            static_cast<uint8_t>(oid.oid_inst), static_cast<uint8_t>(oid.oid_inst >> 8),
            static_cast<uint8_t>(oid.oid_inst >> 16), static_cast<uint8_t>(oid.oid_inst >> 24)};
}

ODB_OID decode_oid(const std::vector<uint8_t> &bytes)
{
    // Anything but exactly 8 bytes, such as the empty content of a NIL slot, decodes to an OID
    // with the null class.
    if (bytes.size() != 8) return ODB_OID{0, ODB_NULL_OID_CLASS, 0};
    // The top byte is widened to uint32_t before the shift, since a value of 128 or more shifted
    // by 24 would not fit a signed int.
    return ODB_OID{static_cast<uint16_t>(bytes[0] | bytes[1] << 8), static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                   static_cast<uint32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24)};
}

odb::Slot stored(std::vector<uint8_t> bytes)
{
    // Only the bytes are set; the flag keeps Slot's default. Readers such as named and value_text
    // accept a slot only when its flag is ODB_XDE_STORED, so they rely on that default.
    odb::Slot slot;
    slot.bytes = std::move(bytes);
    return slot;
}

odb::Slot text_slot(const char *text)
{
    if (text == nullptr) return odb::Slot{ODB_XDE_NIL, {}};
    // The terminating zero is stored too, because readers treat the bytes as a C string. "abc"
    // takes four bytes and an empty text takes one, which keeps it distinct from NIL.
    return stored(std::vector<uint8_t>(text, text + std::strlen(text) + 1));
}

odb::Slot integer_slot(int32_t value)
{
    // Shifting the unsigned form gives a defined byte pattern for negative values: 80 becomes 50
    // 00 00 00 and -2 becomes FE FF FF FF.
    const auto word = static_cast<uint32_t>(value);
    return stored({static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                   static_cast<uint8_t>(word >> 24)});
}

ODB_OID class_oid_of(const CatalogClass &cls)
{
    return odb::class_oid(ODBSEED_SECURITY_AREA, cls.number);
}

/* A new instance of a catalog class: every attribute NIL but the ones
 * given, each collection an empty set, ownNumber set. */
int32_t new_instance(const char *name, const std::vector<std::pair<const char *, odb::Slot>> &values, ODB_OID *oid)
{
    const CatalogClass *cls = catalog_class(name);
    // The name must be in the table and its class must already be registered in the database.
    if (cls == nullptr || odb::class_by_oid(class_oid_of(*cls)) == nullptr) return ODB_BAD_ARGUMENT;
    odb::ObjectStore &store = odb::database().store;
    std::vector<odb::Slot> slots(cls->attributes.size(), odb::Slot{ODB_XDE_NIL, {}});
    // Each collection attribute gets a Set object of its own, so members added to one instance
    // never appear in another.
    for (std::size_t i = 0; i < cls->attributes.size(); ++i)
        if (cls->attributes[i].kind == Kind::collection) {
            odb::Object set;
            set.oid = odb::class_oid(ODBSEED_SECURITY_AREA, catalog_class("Set")->number);
            // The counter holds the last number used, so incrementing first yields 1 for a fresh
            // counter. Number 0 stays reserved for the class itself.
            set.oid.oid_inst = ++store.next_instance[odb::class_key(set.oid)];
            slots[i] = stored(encode_oid(set.oid));
            // std::move is only a cast, so key_of still reads an intact OID while the arguments
            // are evaluated. The set is moved from only inside emplace.
            store.objects.emplace(odb::key_of(set.oid), std::move(set));
        }
    // Given values replace the defaults by attribute name. A name outside the class's layout is
    // refused, so callers pass isDba only for a class that has it.
    for (const auto &[attribute, slot] : values) {
        const int index = slot_of(*cls, attribute);
        if (index < 0) return ODB_BAD_ARGUMENT;
        slots[static_cast<std::size_t>(index)] = slot;
    }
    odb::Object object;
    object.oid = class_oid_of(*cls);
    const uint32_t count = store.next_instance[odb::class_key(object.oid)];   // instances made so far
    object.oid.oid_inst = count + 1;
    store.next_instance[odb::class_key(object.oid)] = count + 1;
    // Written after the caller's values, so ownNumber ends up as the object's own OID whatever was
    // passed in.
    const int own = slot_of(*cls, "ownNumber");
    if (own >= 0) slots[static_cast<std::size_t>(own)] = stored(encode_oid(ODB_OID{object.oid.oid_area, object.oid.oid_class, count + 1}));
    object.slots = std::move(slots);
    // The OID is optional for the caller.
    if (oid != nullptr) *oid = object.oid;
    store.objects.emplace(odb::key_of(object.oid), std::move(object));
    return 0;
}

// Finds a live object and the table entry that describes its slots. A null oid leaves *cls as it
// was, which is why callers start it at null. A non-null *cls alone does not prove that the object
// exists.
odb::Object *catalog_object(const ODB_OID *oid, const CatalogClass **cls)
{
    if (oid == nullptr) return nullptr;
    *cls = catalog_class_of(*oid);
    return *cls == nullptr ? nullptr : odb::object_by_oid(*oid);
}

/* The set object of a collection attribute of an instance. */
odb::Object *collection(const ODB_OID *oid, const char *attribute)
{
    const CatalogClass *cls = nullptr;
    odb::Object *object = catalog_object(oid, &cls);
    if (object == nullptr) return nullptr;
    const int index = slot_of(*cls, attribute);
    // Without the kind check, a reference slot would decode just as well and some unrelated object
    // would be taken for a set.
    if (index < 0 || cls->attributes[static_cast<std::size_t>(index)].kind != Kind::collection) return nullptr;
    return odb::object_by_oid(decode_oid(object->slots[static_cast<std::size_t>(index)].bytes));
}

int32_t set_slot(const ODB_OID *oid, const char *attribute, odb::Slot slot)
{
    const CatalogClass *cls = nullptr;
    odb::Object *object = catalog_object(oid, &cls);
    // The object is tested first because *cls may be null when there is none. Both a missing
    // object and a missing attribute end as -1.
    const int index = object == nullptr ? -1 : slot_of(*cls, attribute);
    if (index < 0) return ODB_BAD_ARGUMENT;
    // Replaces flag and bytes together, so a NIL attribute becomes stored.
    object->slots[static_cast<std::size_t>(index)] = std::move(slot);
    return 0;
}

// Returns a pointer into the object, valid as long as its slots are left alone. The object must be
// an instance of the class given, or the index would refer to another layout.
const odb::Slot *get_slot(const odb::Object &object, const CatalogClass &cls, const char *attribute)
{
    const int index = slot_of(cls, attribute);
    return index < 0 ? nullptr : &object.slots[static_cast<std::size_t>(index)];
}

/* The instance of a catalog class whose name is `name`. */
odb::Object *named(const char *cls_name, const char *name)
{
    const CatalogClass *cls = catalog_class(cls_name);
    if (cls == nullptr || name == nullptr) return nullptr;
    // Scans the whole store and filters by class, so the cost grows with all objects, not just
    // those of one class. A NIL or empty name is skipped before strcmp, which needs a terminated
    // string.
    for (auto &entry : odb::database().store.objects) {
        if (odb::class_key(entry.second.oid) != odb::class_key(class_oid_of(*cls))) continue;
        const odb::Slot *slot = get_slot(entry.second, *cls, "name");
        if (slot != nullptr && slot->flag == ODB_XDE_STORED && !slot->bytes.empty() &&
            std::strcmp(reinterpret_cast<const char *>(slot->bytes.data()), name) == 0)
            return &entry.second;
    }
    return nullptr;
}

/* The operation of a name and type, made when missing. */
int32_t operation(const char *name, int32_t type, ODB_OID *oid)
{
    const CatalogClass *cls = catalog_class("Operation");
    for (auto &entry : odb::database().store.objects) {
        const odb::Object &object = entry.second;
        if (odb::class_key(object.oid) != odb::class_key(class_oid_of(*cls))) continue;
        const odb::Slot *text = get_slot(object, *cls, "name");
        const odb::Slot *word = get_slot(object, *cls, "type");
        // Both slot pointers can be used untested because the Operation layout has name and type.
        // The size checks guard the reads that follow.
        if (text->bytes.empty() || word->bytes.size() != 4) continue;
        const int32_t stored_type = static_cast<int32_t>(word->bytes[0] | word->bytes[1] << 8 | word->bytes[2] << 16 |
                                                         uint32_t{word->bytes[3]} << 24);
        // Both parts must match: "new" with type 80 and "new" with type 96 are two operations.
        if (stored_type == type && std::strcmp(reinterpret_cast<const char *>(text->bytes.data()), name) == 0) {
            *oid = object.oid;
            return 0;
        }
    }
    return new_instance("Operation", {{"name", text_slot(name)}, {"type", integer_slot(type)}}, oid);
}

/* Adds `element` to a collection, once. */
void add_member(odb::Object *set, const ODB_OID &element)
{
    // Compares whole OID keys, instance included. The linear search makes repeated links harmless,
    // at a cost that grows with the set. The caller must pass a non-null set.
    for (const ODB_OID &known : set->elements)
        if (odb::key_of(known) == odb::key_of(element)) return;
    set->elements.push_back(element);
}

int32_t add_user(const char *cls, const char *name, const char *password, std::optional<int32_t> isdba, ODB_OID *oid)
{
    // Names are unique across User and DbaUser together, so a plain user blocks a DBA user of the
    // same name.
    if (name == nullptr || named("User", name) != nullptr || named("DbaUser", name) != nullptr)
        return ODB_BAD_ARGUMENT;
    std::vector<std::pair<const char *, odb::Slot>> values = {{"name", text_slot(name)},
                                                              {"password", text_slot(password)}};
    // Stored as a single byte, with any nonzero value reduced to 1. When isdba is absent the
    // attribute is left out altogether, because User has no isDba and new_instance would refuse
    // it.
    if (isdba) values.emplace_back("isDba", stored({static_cast<uint8_t>(*isdba != 0)}));
    return new_instance(cls, values, oid);
}

std::string &scratch()
{
    // One buffer serves both odbseed_StoredPassword and odbseed_SecurityDump, so text returned by
    // either is valid only until the next call to one of them. Callers that compare two results
    // must copy the first.
    static std::string text;
    return text;
}

}  // namespace

extern "C" int32_t odbseed_AddSecurityCatalog(void)
{
    // Families come first because classes are added by family name. Each step returns its status
    // at once, so the first failure ends the build.
    if (int32_t status = odbseed_AddFamily(ODBSEED_SECURITY_AREA, security_family, 0, "")) return status;
    if (int32_t status = odbseed_AddFamily(ODBSEED_SYSTEM_AREA, system_family, 0, "")) return status;
    for (const CatalogClass &cls : catalog_classes()) {
        // The class has to exist before its selectors are attached and before new_instance can
        // make objects of it. Its slot count is taken from the attribute table.
        if (int32_t status = odbseed_AddClass(security_family, cls.number, cls.name, ODB_CL_DEFINED,
                                              static_cast<int32_t>(cls.attributes.size())))
            return status;
        const ODB_OID oid = class_oid_of(cls);
        for (std::size_t i = 0; i < cls.attributes.size(); ++i) {
            ODB_SELECTOR selector{};
            odb::copy_name(selector.sl_name, sizeof selector.sl_name, cls.attributes[i].name);
            selector.sl_type = 48;
            // References and collections share the last value, so a selector's value type does not
            // tell them apart; only the attribute table does.
            selector.sl_valtype = cls.attributes[i].kind == Kind::text      ? ODB_TYPE_STRING
                                  : cls.attributes[i].kind == Kind::integer ? 133
                                  : cls.attributes[i].kind == Kind::boolean ? 136
                                                                            : 193;
            // Ties the selector to the slot new_instance fills for the same attribute.
            selector.sl_index = static_cast<int32_t>(i);
            if (int32_t status = odbseed_AddSelector(&oid, ODB_SET_INST_PROPS, &selector)) return status;
        }
    }
    // Made before the system classes because each of their resources stores this OID in its cf
    // attribute.
    ODB_OID system_resource{};
    if (int32_t status = new_instance("CFResource",
                                      {{"name", text_slot(system_family)}, {"type", integer_slot(1)},
                                       {"isBuilt", stored({1})}},
                                      &system_resource))
        return status;
    // Counts up through system_classes, so Composite gets 100 and Set, the fifth, gets 104.
    int32_t number = 100;
    for (const char *name : system_classes) {
        if (int32_t status = odbseed_AddClass(system_family, number++, name, ODB_CL_DEFINED, 0)) return status;
        if (int32_t status = new_instance("SysClassResource",
                                          {{"name", text_slot(name)}, {"type", integer_slot(2)},
                                           {"isBuilt", stored({1})}, {"cf", stored(encode_oid(system_resource))}},
                                          nullptr))
            return status;
    }
    // Runs after the loop above, since the resources are looked up by name.
    for (const SystemOperation &op : system_operations)
        if (int32_t status = odbseed_AddSysClassOperation(op.sysclass, op.name, op.type)) return status;
    return 0;
}

extern "C" int32_t odbseed_AddSysClassOperation(const char *sysclass, const char *name, int32_t type)
{
    odb::Object *resource = named("SysClassResource", sysclass);
    if (resource == nullptr || name == nullptr) return ODB_BAD_ARGUMENT;
    // Keeps the OID and looks the sets up by it after operation has run, so nothing depends on the
    // earlier pointer once the store may have grown.
    const ODB_OID resource_oid = resource->oid;
    ODB_OID op{};
    if (int32_t status = operation(name, type, &op)) return status;
    // The link is recorded from both sides: the resource lists the operation and the operation
    // lists the resource as an owner. Repeating the call changes nothing, as add_member drops
    // duplicates.
    add_member(collection(&resource_oid, "operations"), op);
    add_member(collection(&op, "owners"), resource_oid);
    return 0;
}

extern "C" int32_t odbseed_AddUser(const char *name, const char *password, ODB_OID *oid)
{
    return add_user("User", name, password, std::nullopt, oid);
}

extern "C" int32_t odbseed_AddDbaUser(const char *name, const char *password, int32_t isdba, ODB_OID *oid)
{
    return add_user("DbaUser", name, password, isdba, oid);
}

extern "C" int32_t odbseed_AddRole(const char *name, ODB_OID *oid)
{
    // Role names are checked only against other roles, so a user and a role may share a name.
    if (name == nullptr || named("Role", name) != nullptr) return ODB_BAD_ARGUMENT;
    return new_instance("Role", {{"name", text_slot(name)}}, oid);
}

extern "C" int32_t odbseed_AddAcctGroup(const char *name, ODB_OID *oid)
{
    if (name == nullptr || named("AcctGroup", name) != nullptr) return ODB_BAD_ARGUMENT;
    return new_instance("AcctGroup", {{"name", text_slot(name)}}, oid);
}

extern "C" int32_t odbseed_GiveRole(const ODB_OID *holder, const ODB_OID *role)
{
    odb::Object *roles = collection(holder, "roles");
    const CatalogClass *cls = nullptr;
    // The holder can be any instance with a roles collection: User, DbaUser or Role. The role must
    // be a live Role object; the order of the tests ensures cls is set before its name is read.
    if (roles == nullptr || catalog_object(role, &cls) == nullptr || std::strcmp(cls->name, "Role") != 0)
        return ODB_BAD_ARGUMENT;
    add_member(roles, *role);
    return 0;
}

extern "C" int32_t odbseed_SetAcctGroup(const ODB_OID *user, const ODB_OID *group)
{
    if (group == nullptr) return ODB_BAD_ARGUMENT;
    // Succeeds only for a User or DbaUser, the classes with an acctGroup attribute. A second call
    // replaces the earlier group.
    return set_slot(user, "acctGroup", stored(encode_oid(*group)));
}

extern "C" int32_t odbseed_SetOwner(const ODB_OID *resource, const ODB_OID *owner)
{
    if (owner == nullptr) return ODB_BAD_ARGUMENT;
    // Needs one of the resource classes that use resource_attributes; a plain Resource has no
    // owner attribute and is refused.
    return set_slot(resource, "owner", stored(encode_oid(*owner)));
}

extern "C" int32_t odbseed_AddPrivileges(const ODB_OID *resource, const ODB_OID *grantee, const char *name,
                                         int32_t type, int32_t positive, int32_t count)
{
    // This pointer stays in use while new_instance adds objects below, so the store must keep
    // element addresses stable on insertion, as std::map does.
    odb::Object *privs = collection(resource, "privs");
    if (privs == nullptr || grantee == nullptr || name == nullptr || count < 1) return ODB_BAD_ARGUMENT;
    ODB_OID op{};
    // Resolved once before the loop, so all the privileges refer to the same operation. Its owners
    // set is not changed here.
    if (int32_t status = operation(name, type, &op)) return status;
    // Makes `count` separate objects with equal content: a count of 3 adds three Privilege
    // instances with their own numbers. The grantor stays NIL because no value is given for it.
    for (int32_t i = 0; i < count; ++i) {
        ODB_OID privilege{};
        if (int32_t status = new_instance("Privilege",
                                          {{"grantee", stored(encode_oid(*grantee))},
                                           {"resource", stored(encode_oid(*resource))},
                                           {"op", stored(encode_oid(op))},
                                           {"isPositive", stored({static_cast<uint8_t>(positive != 0)})}},
                                          &privilege))
            return status;
        privs->elements.push_back(privilege);   // each is new: no search needed
    }
    return 0;
}

extern "C" const char *odbseed_StoredPassword(const ODB_OID *user)
{
    const CatalogClass *cls = nullptr;
    const odb::Object *object = catalog_object(user, &cls);
    const odb::Slot *slot = object == nullptr ? nullptr : get_slot(*object, *cls, "password");
    // Null covers several cases: an OID that is no live catalog object, a class without a password
    // attribute, and a password that is NIL.
    if (slot == nullptr || slot->flag != ODB_XDE_STORED || slot->bytes.empty()) return nullptr;
    // The text is copied, so the returned pointer does not depend on the user's slot staying
    // unchanged.
    scratch().assign(reinterpret_cast<const char *>(slot->bytes.data()));
    return scratch().c_str();
}

namespace {

std::string reference_text(const ODB_OID &oid)
{
    const CatalogClass *cls = catalog_class_of(oid);
    // A live catalog object prints as class name and instance, such as User#1. Any other OID
    // prints as raw area, class and instance joined by colons, so a dangling or foreign reference
    // stays visible in the dump.
    if (cls != nullptr && odb::object_by_oid(oid) != nullptr)
        return std::string(cls->name) + "#" + std::to_string(oid.oid_inst);
    return std::to_string(oid.oid_area) + ":" + std::to_string(oid.oid_class) + ":" + std::to_string(oid.oid_inst);
}

std::string value_text(const Attribute &attribute, const odb::Slot &slot)
{
    // NIL is printed as a word, which keeps it apart from a stored empty text. A question mark
    // stands for bytes of the wrong length or a set that cannot be found.
    if (slot.flag != ODB_XDE_STORED) return "NIL";
    switch (attribute.kind) {
    case Kind::text: return slot.bytes.empty() ? "" : std::string(reinterpret_cast<const char *>(slot.bytes.data()));
    case Kind::integer:
        return slot.bytes.size() != 4 ? "?" : std::to_string(static_cast<int32_t>(
                                                  slot.bytes[0] | slot.bytes[1] << 8 | slot.bytes[2] << 16 |
                                                  uint32_t{slot.bytes[3]} << 24));
    case Kind::boolean: return slot.bytes.size() != 1 ? "?" : std::to_string(slot.bytes[0]);
    case Kind::reference: return reference_text(decode_oid(slot.bytes));
    case Kind::collection: {
        const odb::Object *set = odb::object_by_oid(decode_oid(slot.bytes));
        if (set == nullptr) return "?";
        std::string text = "{";
        // Members print as short references, not as their own contents, so a resource and an
        // operation that list each other cannot cause endless recursion. Two roles give
        // {Role#1,Role#2} and an empty set gives {}.
        for (std::size_t i = 0; i < set->elements.size(); ++i)
            text += (i == 0 ? "" : ",") + reference_text(set->elements[i]);
        return text + "}";
    }
    }
    return "?";
}

}  // namespace

extern "C" const char *odbseed_SecurityDump(void)
{
    std::string &text = scratch();
    // The dump is built directly in the shared buffer. That works because reference_text and
    // value_text return strings of their own and do not use the buffer.
    text.clear();
    // Output is grouped by table order and, within a class, follows the store's iteration order.
    // Changing the table order therefore changes the text that is compared.
    for (const CatalogClass &cls : catalog_classes()) {
        // Skips Set, whose members already show up inside the collection attributes of other
        // objects.
        if (cls.attributes.empty()) continue;
        for (const auto &entry : odb::database().store.objects) {
            const odb::Object &object = entry.second;
            if (odb::class_key(object.oid) != odb::class_key(class_oid_of(cls))) continue;
            text += reference_text(object.oid);
            // Writes one line per object, for example Role#1 name=clerk roles={}. ownNumber is
            // left out because it would only repeat the reference that opens the line.
            for (std::size_t i = 0; i < cls.attributes.size() && i < object.slots.size(); ++i)
                if (std::strcmp(cls.attributes[i].name, "ownNumber") != 0)
                    text += std::string(" ") + cls.attributes[i].name + "=" + value_text(cls.attributes[i], object.slots[i]);
            text += "\n";
        }
    }
    return text.c_str();
}

extern "C" int32_t odbseed_CallCount(const char *call)
{
    if (call == nullptr) return 0;
    // Uses find instead of the subscript operator, so asking about a call that was never counted
    // gives 0 without adding an entry.
    auto found = odb::database().calls.find(call);
    return found == odb::database().calls.end() ? 0 : found->second;
}

extern "C" int32_t odbseed_CatalogReads(void)
{
    int32_t reads = 0;
    // Adds up the counters of these six calls only; two odb_OmsObGet and three odb_OmsObRef calls
    // give 5. Another read call has to be added to this list to be counted.
    for (const char *call : {"odb_OmsObGet", "odb_OmsObXdeScan", "odb_OmsObPreXdeFetch", "odb_OmsObXdeFetch",
                             "odb_OmsObRef", "odb_OmsObGetInRef"})
        reads += odbseed_CallCount(call);
    return reads;
}

extern "C" void odbseed_ClearCallCounts(void)
{
    // Drops the counters for all calls, not just the catalog reads, and leaves the stored objects
    // as they are. Calling it after seeding lets a test count only what follows.
    odb::database().calls.clear();
}
