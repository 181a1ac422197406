/* The security catalog's model: the tuple-class test, the start and the
 * family check, the finders of resources, users and roles, resource
 * information, the valid-operation and class tables with their hashes,
 * object lists, comparisons, characteristic operation names, identifier
 * conversions, security errors and the status-to-message table. */
#include "security.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>

#include <array>
#include <cstdio>
#include <cstring>

using sc::cb;

namespace {

/* Finds a catalog instance by name; not found gives `missing` and the null
 * identifier, a failing read an internal error of `routine`. */
int32_t find_or(const char *cls, const char *name, ODB_OID *oid, int32_t missing, const char *routine, int line)
{
    if (oid == nullptr) return sc::internal(SC_INTERNAL, routine, line);
    const int32_t status = sc::find_named(cls, name, oid);
    // Absence is returned as a plain code without going through sc::internal, because callers such
    // as odb_ScFindUser go on to try another catalog class.
    if (status == 1) return missing;
    if (status != 0) {
        *oid = sc::null_oid;
        return sc::internal(status, routine, line);
    }
    return 0;
}

/* The ClassResource or TupleResource of a family and class: the one whose
 * name is the class and whose cf is the family's CFResource. */
int32_t find_in_family(const char *resource_class, const char *family, const char *cls, ODB_OID *oid,
                       ODB_OID *cfres, const char *routine)
{
    if (oid == nullptr) return sc::internal(SC_INTERNAL, routine, __LINE__);
    *oid = sc::null_oid;
    if (cfres != nullptr) *cfres = sc::null_oid;
    ODB_OID family_resource{};
    // An unknown family ends the search with SC_RESOURCE_NOT_FOUND, the same code as an unknown
    // class, so callers cannot tell the two apart.
    if (int32_t status = odb_ScFindCF(family, &family_resource)) return status;
    if (cls == nullptr) return SC_RESOURCE_NOT_FOUND;
    // The scan callback can only say whether to go on, so a failing read leaves its status in this
    // variable and stops the scan by returning false.
    int32_t failure = 0;
    bool found = false;
    const int32_t status = sc::scan(resource_class, [&](const ODB_OID &each) {
        std::optional<std::string> name;
        std::optional<ODB_OID> cf;
        if ((failure = sc::get_text(each, "name", name)) != 0 || (failure = sc::get_reference(each, "cf", cf)) != 0)
            return false;
        // The stored cf is given the area of the instance it was read from before it is compared.
        // Instances lacking a name or a cf cannot match.
        if (name && *name == cls && cf && sc::same(sc::with_area(*cf, each.oid_area), family_resource)) {
            *oid = each;
            found = true;
            return false;
        }
        return true;
    });
    // An error of the scan itself takes precedence over one met inside the callback. Both must be
    // ruled out before "not found" can be believed.
    if (status != 0 || failure != 0) return sc::internal(status != 0 ? status : failure, routine, __LINE__);
    if (!found) return SC_RESOURCE_NOT_FOUND;
    // The family's resource is handed out on success only; on the other paths after the argument
    // check cfres stays null.
    if (cfres != nullptr) *cfres = family_resource;
    return 0;
}

void copy_field(char (&field)[36], const char *text, const char *fallback)
{
    // A text longer than 35 characters is cut, and the field is terminated in either case. A null
    // text is replaced by the fallback.
    std::snprintf(field, sizeof field, "%s", text != nullptr ? text : fallback);
}

}  // namespace

namespace sc {

uint32_t hash_operation(const char *name)
{
    // For "ab" h is 97 after the first byte and 97 * 16 + 98 = 1650 after the second. Callers
    // reduce the result to their table size.
    uint32_t h = 0;
    for (const char *p = name; *p != '\0'; ++p) {
        // The byte is widened with its sign, so bytes above 127 subtract from the sum. Changing
        // this would move names with such bytes to other buckets.
        h = h * 16 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        // The top four bits are folded into bits 4 to 7 and then cleared: 0x12345678 becomes
        // 0x02345668. This keeps h below 2^28, so the next multiplication by 16 loses no bits.
        const uint32_t g = h & 0xF0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

int32_t hash_class(int32_t key1, int32_t key2)
{
    // The product wraps in 32 bits; a negative remainder is brought into range.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(key1) * static_cast<uint32_t>(key2));
    // The remainder takes the sign of the product: keys -1 and 5 give -5, which ends up five below
    // the table size. Swapped keys share a bucket, so the lookup has to compare both keys in
    // order.
    int32_t bucket = product % SC_CLASSTABLE_SIZE;
    if (bucket < 0) bucket += SC_CLASSTABLE_SIZE;
    return bucket;
}

std::vector<std::string> characteristic_ops(const char *name, int32_t type, int32_t *status)
{
    // odb_ScGetCharacteristicOps demands a place for the method, but it is not passed on here.
    int32_t method = 0;
    char first[SC_OPNAME_SIZE];
    char second[SC_OPNAME_SIZE];
    *status = odb_ScGetCharacteristicOps(name, type, &method, first, second);
    // Both buffers are emptied by the call before it checks anything, so they can be read even
    // after a failure. The result holds two names for properties, one for other valid types and
    // none otherwise.
    std::vector<std::string> names;
    if (first[0] != '\0') names.emplace_back(first);
    if (second[0] != '\0') names.emplace_back(second);
    return names;
}

int32_t allocate(std::size_t bytes, const char *label, void **p)
{
    if (p == nullptr) return SC_NO_MEMORY;
    *p = nullptr;
    // An error status and a null area are treated alike, so callers see one failure code and may
    // use the pointer whenever 0 is returned.
    if (odb_GetArea(cb(), 0, bytes, label, p) != 0 || *p == nullptr) return SC_NO_MEMORY;
    return 0;
}

}  // namespace sc

extern "C" int32_t ODB_ScCheckOidTuple(const ODB_OID *oid)
{
    if (oid == nullptr) return 0;
    // Both ends of the range belong to it: 214 and 221 pass, 213 and 222 do not. A null identifier
    // counts as no tuple.
    return oid->oid_class == 4 || (oid->oid_class >= 214 && oid->oid_class <= 221) ? 1 : 0;
}

extern "C" int32_t odb_ScInit(void)
{
    // The call is made in security mode 1 alone. Its result is not used, so the start reports
    // success in either case.
    if (odb_ScGetSecurityMode() == 1) odb_GetErrFuncFlag(cb());
    return 0;
}

extern "C" int32_t odb_ScCFCheck(void)
{
    int32_t began = 0;
    // Opens a transaction if none is active. began remembers whether it was opened here, so that a
    // transaction of the caller is not ended below.
    if (int32_t status = odb_ScTrBegin(&began)) return status;
    ODB_CFINFO info{};
    const int32_t found = odb_OtlCFInfoGet(cb(), sc::security_family, &info);
    if (began != 0) odb_ScTrEnd();
    // Whatever kept the family from being read is reported as a missing security family, without
    // the original status.
    return found == 0 ? 0 : SC_NO_SECURITY_FAMILY;
}

extern "C" int32_t odb_ScFindOB(const char *name, ODB_OID *oid)
{
    return find_or("OBResource", name, oid, SC_RESOURCE_NOT_FOUND, __func__, __LINE__);
}

extern "C" int32_t odb_ScFindCF(const char *name, ODB_OID *oid)
{
    return find_or("CFResource", name, oid, SC_RESOURCE_NOT_FOUND, __func__, __LINE__);
}

extern "C" int32_t odb_ScFindClass(const char *family, const char *cls, ODB_OID *oid, ODB_OID *cfres)
{
    // Classes of the system family are kept apart as SysClassResource and found by name alone, so
    // there is no CFResource to return.
    if (family != nullptr && std::strcmp(family, sc::system_family) == 0) {
        if (cfres != nullptr) *cfres = sc::null_oid;
        return find_or("SysClassResource", cls, oid, SC_RESOURCE_NOT_FOUND, __func__, __LINE__);
    }
    const int32_t status = find_in_family("ClassResource", family, cls, oid, cfres, __func__);
    // The tuple classes are tried only when no ClassResource fits. A real error is returned at
    // once instead of being hidden by the second search.
    if (status != SC_RESOURCE_NOT_FOUND) return status;
    return find_in_family("TupleResource", family, cls, oid, cfres, __func__);
}

extern "C" int32_t odb_ScFindTuple(const char *family, const char *cls, ODB_OID *oid, ODB_OID *cfres)
{
    return find_in_family("TupleResource", family, cls, oid, cfres, __func__);
}

extern "C" int32_t odb_ScFindSysClass(const char *name, ODB_OID *oid)
{
    const int32_t status = find_or("SysClassResource", name, oid, SC_RESOURCE_NOT_FOUND, __func__, __LINE__);
    // Callers name system classes the catalog is expected to contain, so a missing one becomes an
    // internal error here, unlike in the other finders.
    return status == SC_RESOURCE_NOT_FOUND ? sc::internal(status, __func__, __LINE__) : status;
}

extern "C" int32_t odb_ScFindUser(const char *name, ODB_OID *oid)
{
    const int32_t status = find_or("User", name, oid, SC_NO_SUCH_USER, __func__, __LINE__);
    // DbaUser is a second place to look, reached when User has no such name. A failing read does
    // not fall through to it.
    if (status != SC_NO_SUCH_USER) return status;
    return find_or("DbaUser", name, oid, SC_NO_SUCH_USER, __func__, __LINE__);
}

extern "C" int32_t odb_ScFindRoleOrUser(const char *name, ODB_OID *oid)
{
    // Roles come first, so a role hides a user of the same name when privileges are granted or
    // revoked by name.
    const int32_t status = find_or("Role", name, oid, SC_NO_SUCH_USER, __func__, __LINE__);
    if (status != SC_NO_SUCH_USER) return status;
    return odb_ScFindUser(name, oid);
}

extern "C" int32_t odb_ScGetResourceInfo(const ODB_OID *resource, ODB_OID *owner, int32_t *isbuilt)
{
    if (resource == nullptr || owner == nullptr || isbuilt == nullptr) return sc::internal(0, __func__, __LINE__);
    std::optional<ODB_OID> reference;
    std::optional<bool> built;
    // The owner is returned with the resource's area, or as null when there is none. A missing
    // isBuilt reads as 0. Neither output is written before both reads have succeeded.
    if (int32_t status = sc::get_reference(*resource, "owner", reference)) return sc::internal(status, __func__, __LINE__);
    if (int32_t status = sc::get_boolean(*resource, "isBuilt", built)) return sc::internal(status, __func__, __LINE__);
    *owner = sc::with_area(reference.value_or(sc::null_oid), resource->oid_area);
    *isbuilt = built.value_or(false) ? 1 : 0;
    return 0;
}

extern "C" int32_t odb_ScGetCF(const ODB_OID *resource, ODB_OID *cf)
{
    if (resource == nullptr || cf == nullptr) return sc::internal(0, __func__, __LINE__);
    std::optional<ODB_OID> reference;
    // The reference is handed out as stored, without the area adjustment that find_in_family makes
    // before comparing. A missing cf gives the null identifier.
    if (int32_t status = sc::get_reference(*resource, "cf", reference)) return sc::internal(status, __func__, __LINE__);
    *cf = reference.value_or(sc::null_oid);
    return 0;
}

extern "C" int32_t odb_ScSetCF(const ODB_OID *resource, const ODB_OID *cf)
{
    if (resource == nullptr) return sc::internal(0, __func__, __LINE__);
    // A null cf clears the attribute, so the resource then belongs to no family and find_in_family
    // no longer matches it.
    const sc::Value value = cf == nullptr ? sc::nil_value() : sc::reference_value(*cf);
    if (int32_t status = sc::set_value(*resource, "cf", value)) return sc::internal(status, __func__, __LINE__);
    return 0;
}

extern "C" int32_t odb_ScSetBuiltFlag(const ODB_OID *resource, int32_t flag)
{
    if (resource == nullptr) return sc::internal(0, __func__, __LINE__);
    if (int32_t status = sc::set_value(*resource, "isBuilt", sc::boolean_value(flag != 0)))
        return sc::internal(status, __func__, __LINE__);
    return 0;
}

extern "C" int32_t odb_ScGetOwnerName(const char *family, const char *cls, char **name)
{
    if (name == nullptr) return sc::internal(0, __func__, __LINE__);
    *name = nullptr;
    ODB_OID resource{};
    ODB_OID cfres{};
    // Without a class the question is about the family itself, so the owner comes from its
    // CFResource.
    const int32_t found = cls == nullptr ? odb_ScFindCF(family, &resource)
                                         : odb_ScFindClass(family, cls, &resource, &cfres);
    if (found != 0) return found;
    std::optional<ODB_OID> owner;
    if (int32_t status = sc::get_reference(resource, "owner", owner)) return sc::internal(status, __func__, __LINE__);
    std::optional<std::string> text;
    // A resource without an owner is no error and yields an empty text. In both cases the caller
    // gets its own copy to release.
    if (owner && !sc::is_null(*owner))
        if (int32_t status = sc::get_text(*owner, "name", text)) return sc::internal(status, __func__, __LINE__);
    return sc::copy_out(text.value_or(""), name);
}

extern "C" int32_t odb_ScTrBegin(int32_t *began)
{
    if (began != nullptr) *began = 0;
    int32_t active = 0;
    if (int32_t status = odb_OmsTrCheck(cb(), &active)) return status;
    // Inside an active transaction began stays 0. Callers end the transaction only when began is
    // 1, so nested use leaves the outer one running.
    if (active != 0) return 0;
    if (int32_t status = odb_OmsTrBegin(cb())) return status;
    // Set after the begin has succeeded, so a caller never tries to end a transaction that failed
    // to start.
    if (began != nullptr) *began = 1;
    return 0;
}

extern "C" int32_t odb_ScTrEnd(void)
{
    return odb_OmsTrEnd(cb());
}

extern "C" int32_t odb_ScGetArea(size_t bytes, void **p)
{
    return sc::allocate(bytes, "odb_ScGetArea", p);
}

extern "C" void odb_ScFreeArea(void *p)
{
    // Null is accepted, so the release routines may pass on fields that were never filled.
    if (p != nullptr) odb_FreeArea(cb(), 0, p);
}

extern "C" int32_t odb_ScInitHashTable(void ***table, int32_t buckets)
{
    // A count of zero or less is refused before it is converted to an unsigned size, where a
    // negative number would turn into a huge request.
    if (table == nullptr || buckets <= 0) return SC_INTERNAL;
    void *heads = nullptr;
    // The lookups treat untouched heads as empty chains, so the table depends on the area being
    // zero-filled.
    if (int32_t status = sc::allocate(static_cast<std::size_t>(buckets) * sizeof(void *), "odb_ScInitHashTable", &heads))
        return status;
    *table = static_cast<void **>(heads);
    return 0;
}

// Returns 1 when the entry existed and 0 when it was created or is absent. After a 0, a null entry
// means absent. The table owns the entry.
extern "C" int32_t odb_ScLookupOperation(SC_OPENTRY ***table, const char *name, int32_t type, int32_t add,
                                         SC_OPENTRY **entry)
{
    if (table == nullptr || name == nullptr || entry == nullptr) return SC_INTERNAL;
    *entry = nullptr;
    // The first call creates the table, even when nothing is to be added. It is built in a local
    // pointer, so a failure leaves the caller's table null.
    if (*table == nullptr) {
        void **heads = nullptr;
        if (int32_t status = odb_ScInitHashTable(&heads, SC_OPTABLE_SIZE)) return status;
        *table = reinterpret_cast<SC_OPENTRY **>(heads);
    }
    // The head is taken by reference, so that inserting below changes the table and not a copy.
    SC_OPENTRY *&head = (*table)[sc::hash_operation(name) % SC_OPTABLE_SIZE];
    for (SC_OPENTRY *each = head; each != nullptr; each = each->oe_next)
        if (each->oe_type == type && std::strcmp(each->oe_name, name) == 0) {
            *entry = each;
            return 1;
        }
    if (add == 0) return 0;
    void *block = nullptr;
    if (int32_t status = sc::allocate(sizeof(SC_OPENTRY), "odb_ScLookupOperation", &block)) return status;
    auto *created = static_cast<SC_OPENTRY *>(block);
    if (int32_t status = sc::copy_out(name, &created->oe_name)) {
        // The entry is not linked yet, so it must be freed here; the table would not find it
        // later.
        odb_ScFreeArea(created);
        return status;
    }
    // The entry is linked last, once its name is in place, so a chain never holds an entry without
    // a name. New entries go to the front.
    created->oe_type = type;
    created->oe_next = head;
    head = created;
    *entry = created;
    return 0;
}

// Works like odb_ScLookupOperation, with the same results and the same creation on first use, but
// has two numbers as its key and thus no text to own.
extern "C" int32_t odb_ScLookupClass(SC_CLASSENTRY ***table, int32_t key1, int32_t key2, int32_t add,
                                     SC_CLASSENTRY **entry)
{
    if (table == nullptr || entry == nullptr) return SC_INTERNAL;
    *entry = nullptr;
    if (*table == nullptr) {
        void **heads = nullptr;
        if (int32_t status = odb_ScInitHashTable(&heads, SC_CLASSTABLE_SIZE)) return status;
        *table = reinterpret_cast<SC_CLASSENTRY **>(heads);
    }
    // hash_class already returns an index within the table, so no further reduction is needed
    // here.
    SC_CLASSENTRY *&head = (*table)[sc::hash_class(key1, key2)];
    for (SC_CLASSENTRY *each = head; each != nullptr; each = each->ce_next)
        if (each->ce_key1 == key1 && each->ce_key2 == key2) {
            *entry = each;
            return 1;
        }
    if (add == 0) return 0;
    void *block = nullptr;
    if (int32_t status = sc::allocate(sizeof(SC_CLASSENTRY), "odb_ScLookupClass", &block)) return status;
    auto *created = static_cast<SC_CLASSENTRY *>(block);
    created->ce_key1 = key1;
    created->ce_key2 = key2;
    // The new entry points to the old chain before it becomes the head; the other order would lose
    // the chain.
    created->ce_next = head;
    head = created;
    *entry = created;
    return 0;
}

extern "C" void odb_ScFreeOperationTable(SC_OPENTRY **table)
{
    if (table == nullptr) return;
    // The walk covers SC_OPTABLE_SIZE heads, so it fits tables made by odb_ScLookupOperation and
    // not ones of another size from odb_ScInitHashTable.
    for (int32_t i = 0; i < SC_OPTABLE_SIZE; ++i)
        for (SC_OPENTRY *each = table[i]; each != nullptr;) {
            // The successor is saved first, because the entry is gone after the two frees. The
            // name goes before the entry that points to it.
            SC_OPENTRY *next = each->oe_next;
            odb_ScFreeArea(each->oe_name);
            odb_ScFreeArea(each);
            each = next;
        }
    odb_ScFreeArea(table);
}

extern "C" void odb_ScFreeClassTable(SC_CLASSENTRY **table)
{
    if (table == nullptr) return;
    // This table has its own size, SC_CLASSTABLE_SIZE, so the two release routines cannot stand in
    // for each other.
    for (int32_t i = 0; i < SC_CLASSTABLE_SIZE; ++i)
        for (SC_CLASSENTRY *each = table[i]; each != nullptr;) {
            SC_CLASSENTRY *next = each->ce_next;
            odb_ScFreeArea(each);
            each = next;
        }
    odb_ScFreeArea(table);
}

extern "C" int32_t odb_ScAddToList(SC_LIST **list, const ODB_OID *item)
{
    if (list == nullptr || item == nullptr) return SC_INTERNAL;
    void *block = nullptr;
    if (int32_t status = sc::allocate(sizeof(SC_LIST), "odb_ScAddToList", &block)) return status;
    auto *node = static_cast<SC_LIST *>(block);
    node->li_item = *item;
    // Items are put in front: adding A and then B gives B, A. Duplicates are not checked, so
    // callers who care use odb_ScFindInList first.
    node->li_next = *list;
    *list = node;
    return 0;
}

extern "C" int32_t odb_ScFindInList(SC_LIST *list, const ODB_OID *item, SC_LIST **node)
{
    if (node == nullptr) return SC_INTERNAL;
    *node = nullptr;
    if (item == nullptr) return 0;
    // The status is 0 whether or not the item is there; callers have to look at node. With
    // duplicates the one nearest the front is returned.
    for (SC_LIST *each = list; each != nullptr; each = each->li_next)
        if (sc::same(each->li_item, *item)) {
            *node = each;
            break;
        }
    return 0;
}

extern "C" void odb_ScFreeList(SC_LIST *list)
{
    while (list != nullptr) {
        SC_LIST *next = list->li_next;
        // The identifiers are stored by value in the nodes, so there is nothing else to release.
        odb_ScFreeArea(list);
        list = next;
    }
}

namespace {

template <class T>
int32_t order(T a, T b)
{
    // Comparing instead of subtracting avoids overflow and wrap-around for far apart or unsigned
    // values, and the result is exactly -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

extern "C" int32_t odb_ScCompareOperation(const SC_OPENTRY *a, const SC_OPENTRY *b)
{
    // strcmp promises only a sign, so comparing its result with 0 brings it to -1, 0 or 1. The
    // type decides between equal names.
    if (int32_t by_name = order(std::strcmp(a->oe_name, b->oe_name), 0)) return by_name;
    return order(a->oe_type, b->oe_type);
}

extern "C" int32_t odb_ScCompareClass(const SC_CLASSENTRY *a, const SC_CLASSENTRY *b)
{
    if (int32_t first = order(a->ce_key1, b->ce_key1)) return first;
    return order(a->ce_key2, b->ce_key2);
}

extern "C" int32_t odb_ScCompareClassOid(const ODB_OID *a, const ODB_OID *b)
{
    // The order is area, class, instance. Two instances of one class therefore compare as
    // different, so callers wanting equal classes need equal instance fields.
    if (int32_t area = order(a->oid_area, b->oid_area)) return area;
    if (int32_t cls = order(a->oid_class, b->oid_class)) return cls;
    return order(a->oid_inst, b->oid_inst);
}

extern "C" int32_t odb_ScGetCharacteristicOps(const char *name, int32_t type, int32_t *method, char *first,
                                              char *second)
{
    // The outputs are emptied before the arguments are checked, because characteristic_ops reads
    // both buffers even when this call is refused.
    if (first != nullptr) first[0] = '\0';
    if (second != nullptr) second[0] = '\0';
    if (name == nullptr || method == nullptr || first == nullptr || second == nullptr ||
        std::strlen(name) > SC_CHARNAME_MAX)
        return SC_INTERNAL;
    // A property stands for two operations: "salary" gives "salary.refer" and "salary.replace",
    // with method 0. Buffers must hold SC_OPNAME_SIZE characters.
    if (type == SC_CLASS_PROPERTY || type == SC_INSTANCE_PROPERTY) {
        std::snprintf(first, SC_OPNAME_SIZE, "%s.refer", name);
        std::snprintf(second, SC_OPNAME_SIZE, "%s.replace", name);
        *method = 0;
    } else if (type >= 64 && type <= 208 && type % 16 == 0) {
        // Multiples of 16 from 64 to 208 that are not property types name one operation, which is
        // the name itself. 80 is accepted, 72 is not.
        std::snprintf(first, SC_OPNAME_SIZE, "%s", name);
        *method = 1;
    } else {
        // A bad type is reported on stderr, yet the status is still 0. Callers recognise it by the
        // two empty names; method is left as it was.
        std::fprintf(stderr, "ERROR - %s: Bad characteristic type (%d)\n", "odb_ScGetCharacteristicOps", type);
    }
    return 0;
}

extern "C" int32_t odb_ScGetRealCFName(const char *family, const char **name)
{
    if (name == nullptr) return SC_INTERNAL;
    // The name lives in storage reached through the control block, so the caller must not free it,
    // and a later call through the same storage overwrites it.
    char *held = reinterpret_cast<char *>(cb()->__odb_secTSD) + 16;
    // The empty text doubles as the answer for an unknown family: the status is 0 all the same, so
    // callers should look at the name.
    held[0] = '\0';
    *name = held;
    ODB_CFINFO *info = nullptr;
    if (odb_OmsCFName2Info(cb(), family, &info) == 0 && info != nullptr) {
        // The length is bounded by the field, so a name that fills it without a terminator is not
        // read past its end. Names over 35 characters are not cut but leave the result empty.
        const std::size_t length = strnlen(info->cf_infoname, sizeof info->cf_infoname);
        if (length <= 35) {
            std::memcpy(held, info->cf_infoname, length);
            held[length] = '\0';
        }
    }
    return 0;
}

extern "C" int32_t odb_ScObject2Oid(const SC_OBJECT *object, ODB_OID *oid)
{
    if (object == nullptr || oid == nullptr) return SC_INTERNAL;
    // One byte more than the field, zeroed beforehand, so the family is terminated even when it
    // fills ob_family completely.
    char family[sizeof object->ob_family + 1] = {};
    std::memcpy(family, object->ob_family, sizeof object->ob_family);
    ODB_CFINFO info{};
    if (int32_t status = odb_OtlCFInfoGet(cb(), family, &info)) return status;
    *oid = ODB_OID{static_cast<uint16_t>(info.cf_number), object->ob_class, object->ob_inst};
    return 0;
}

extern "C" int32_t odb_ScOid2Object(const ODB_OID *oid, SC_OBJECT *object)
{
    if (object == nullptr || oid == nullptr) return SC_INTERNAL;
    // The class is looked up with instance 0. The object is written only after that succeeds, so a
    // failure leaves it unchanged.
    const ODB_OID cls{oid->oid_area, oid->oid_class, 0};
    ODB_CLASS info{};
    if (int32_t status = odb_OtlClGetClassInfo(cb(), &cls, &info)) return status;
    // Clearing the field and copying at most one byte less than its size leaves a terminator and
    // no remains of an earlier name.
    std::memset(object->ob_family, 0, sizeof object->ob_family);
    std::memcpy(object->ob_family, info.cl_family, strnlen(info.cl_family, sizeof object->ob_family - 1));
    object->ob_class = oid->oid_class;
    object->ob_inst = oid->oid_inst;
    return 0;
}

extern "C" int32_t odb_ScFixOid(const ODB_OID *oid, ODB_OID *out)
{
    if (oid == nullptr || out == nullptr) return SC_INTERNAL;
    // The input is copied before the output is cleared, so both pointers may refer to the same
    // identifier.
    ODB_OID fixed = *oid;
    *out = sc::null_oid;
    if (fixed.oid_area == 2 || fixed.oid_area == 3) {
        // Instance 0 means there is no set or tuple to ask for its class. The result is the null
        // identifier with status 0, so callers must test the identifier.
        if (fixed.oid_inst == 0) {
            std::fprintf(stderr, "**** %s - WorkCF OID not a set or tuple!!\n", __func__);
            return 0;
        }
        ODB_OID cls{};
        if (odb_OtlStGetClass(cb(), &fixed, &cls) != 0) {
            std::fprintf(stderr, "**** %s failed to get Class of workCF OID!!\n", __func__);
            return 0;
        }
        // From here on the class found stands in for the object, and the tests below apply to that
        // class.
        fixed = cls;
    }
    // These class numbers yield the null identifier with status 0: in area 9, class 600 is
    // filtered out, while class 300 comes back unchanged, instance included. An identifier still
    // in area 3 is filtered too.
    const uint16_t number = fixed.oid_class;
    if (ODB_ScCheckOidTuple(&fixed) != 0 || (number >= 31 && number <= 34) || number == 164 || number == 165 ||
        (number >= 513 && number <= 768) || fixed.oid_area == 3)
        return 0;
    *out = fixed;
    return 0;
}

extern "C" int32_t odb_ScSetError(const char *family, const char *cls, const char *property, int32_t type,
                                  const char *restype, const char *accesstype, const char *roleuser)
{
    ODB_SECERROR error{};
    // Family and class fall back to empty texts, the other fields to visible markers, so a handler
    // can tell an omitted property or role from an empty one. Longer texts are cut by copy_field.
    copy_field(error.se_family, family, "");
    copy_field(error.se_class, cls, "");
    copy_field(error.se_property, property, "<*NO-PROP*>");
    copy_field(error.se_restype, restype, "<*NO-RESTYPE*>");
    copy_field(error.se_accesstype, accesstype, "<*NO-ACCESSTYPE*>");
    copy_field(error.se_roleuser, roleuser, "<*NO-ROLEORUSER*>");
    error.se_type = type;
    return odb_SetSecurityError(cb(), &error);
}

namespace {

struct Translation {
    int32_t code;
    int32_t message;
};

// Several codes share a message, such as 8 and 104. The array size must match the number of rows:
// a spare slot would be all zeros and make code 0 translate to 0.
constexpr std::array<Translation, 26> translations = {{
    {1, 0x12B0A2},   {2, 0x12B0A3},   {3, 0x12B0A4},   {4, 0x12B0A5},   {6, 0x12B0A7},   {7, 0x12B0A8},
    {8, 0x12B0AE},   {104, 0x12B0AE}, {100, 0x12B0AA}, {103, 0x12B0AA}, {101, 0x12B0B5}, {102, 0x12B0B5},
    {105, 0x12B0BA}, {106, 0x12B0BB}, {107, 0x12B0BC}, {108, 0x12B0AF}, {109, 0x12B0BD}, {110, 0x12B0B0},
    {111, 0x12B0B4}, {112, 0x12B0B9}, {113, 0x12B0BE}, {114, 0x12B0BF}, {115, 0x12B0B1}, {116, 0x12B0B2},
    {117, 0x12B0B3}, {150, 0x1262AC},
}};

}  // namespace

extern "C" int32_t odb_ScTranslateErrNo(int32_t code)
{
    // The rows are not sorted by code, so they are searched one by one. Codes without a row, such
    // as 5, give SC_INTERNAL.
    for (const Translation &row : translations)
        if (row.code == code) return row.message;
    return SC_INTERNAL;
}

extern "C" int32_t odb_ScGetOidInfo(const ODB_OID *cls, SC_OIDINFO *info)
{
    if (cls == nullptr || info == nullptr) return SC_INTERNAL;
    *info = SC_OIDINFO{};
    info->oi_resource = sc::null_oid;
    const ODB_OID class_oid{cls->oid_area, cls->oid_class, 0};
    ODB_CLASS record{};
    if (int32_t status = odb_OtlClGetClassInfo(cb(), &class_oid, &record)) return status;
    // The whole fields are copied, terminator and padding included, so the record's fields must be
    // at least as large as those of the result.
    std::memcpy(info->oi_family, record.cl_family, sizeof info->oi_family);
    std::memcpy(info->oi_class, record.cl_name, sizeof info->oi_class);
    ODB_OID resource{};
    ODB_OID cfres{};
    // A class without a catalog resource is no error: oi_resource stays null and the names are
    // still returned with status 0. A failing lookup looks the same to the caller.
    if (odb_ScFindClass(info->oi_family, info->oi_class, &resource, &cfres) == 0) info->oi_resource = resource;
    return 0;
}

// The unnamed parameters have no effect on the result. On success the caller owns the path; after
// a failed class lookup it is null.
extern "C" int32_t odb_ScGetPathString(const ODB_OID *object, int32_t, const char *, const char *sep2, char **path)
{
    if (object == nullptr || path == nullptr) return SC_INTERNAL;
    *path = nullptr;
    const ODB_OID class_oid{object->oid_area, object->oid_class, 0};
    ODB_CLASS record{};
    if (int32_t status = odb_OtlClGetClassInfo(cb(), &class_oid, &record)) return status;
    // The path ends at the class and does not mention the instance: family "Stock" and class
    // "Item" with a null sep2 give "Stock//Item".
    return sc::copy_out(std::string(record.cl_family) + (sep2 != nullptr ? sep2 : "//") + record.cl_name, path);
}
