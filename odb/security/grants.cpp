/* The operations a resource offers (its own, its super classes' and the
 * system classes'), the listing of its privileges, granting and revoking,
 * and the selector check of an operation. */
#include "security.h"

#include <odb/odbcore.h>
#include <odb/utillib.h>

#include <cstdio>
#include <cstring>

using sc::cb;

namespace {

/* The privilege record of one Privilege, or a status. */
int32_t privilege_record(const ODB_OID &privilege, SC_PRIVINFO *record)
{
    std::optional<ODB_OID> grantor, grantee, resource, op;
    std::optional<bool> positive;
    std::optional<std::string> grantor_name, grantee_name, resource_name, op_name;
    std::optional<int32_t> op_type;
    if (int32_t status = sc::get_reference(privilege, "grantor", grantor)) return status;
    if (int32_t status = sc::get_reference(privilege, "grantee", grantee)) return status;
    if (int32_t status = sc::get_reference(privilege, "resource", resource)) return status;
    if (int32_t status = sc::get_reference(privilege, "op", op)) return status;
    if (int32_t status = sc::get_boolean(privilege, "isPositive", positive)) return status;
    // A privilege without an op, grantee or resource cannot be listed and counts as a bad object.
    // The grantor may be absent or null and then shows as an empty name.
    if (!op || !grantee || !resource) return ODB_OBJECT_BAD;
    if (grantor && !sc::is_null(*grantor))
        if (int32_t status = sc::get_text(*grantor, "name", grantor_name)) return status;
    if (int32_t status = sc::get_text(*grantee, "name", grantee_name)) return status;
    if (int32_t status = sc::get_text(*resource, "name", resource_name)) return status;
    if (int32_t status = sc::get_text(*op, "name", op_name)) return status;
    if (int32_t status = sc::get_integer(*op, "type", op_type)) return status;
    record->pi_positive = positive.value_or(false) ? 1 : 0;
    record->pi_optype = op_type.value_or(0);
    // Each text is a separate allocation owned by the record. When a copy fails, those made before
    // it stay in the record, and list_privileges releases them along with it.
    if (int32_t status = sc::copy_out(grantor_name.value_or(""), &record->pi_grantor)) return status;
    if (int32_t status = sc::copy_out(op_name.value_or(""), &record->pi_operation)) return status;
    if (int32_t status = sc::copy_out(grantee_name.value_or(""), &record->pi_grantee)) return status;
    return sc::copy_out(resource_name.value_or(""), &record->pi_resource);
}

/* The bucket of the listing: h = (h * 256 + byte) mod 517, bytes signed. */
uint32_t listing_bucket(const char *name)
{
    // For "AB" h goes from 0 to 65, then to (65 * 256 + 66) mod 517 = 16706 mod 517 = 162. An
    // empty name stays in bucket 0.
    uint32_t h = 0;
    // A byte above 127 is negative here and can wrap the unsigned sum only while h is 0: a first
    // byte 0xFF gives 4294967295 mod 517 = 135, not 516.
    for (const char *p = name; *p != '\0'; ++p)
        h = (h * 256 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)))) % SC_PRIVTABLE_SIZE;
    return h;
}

/* The privileges of one resource as a listing, heads of the last non-empty
 * bucket first, each bucket in its order. */
int32_t list_privileges(const ODB_OID &resource, SC_PRIVINFO **list)
{
    *list = nullptr;
    // The tail lets a record be appended without walking the chain, which keeps the privileges of
    // one bucket in the order they were read.
    struct Bucket {
        SC_PRIVINFO *head;
        SC_PRIVINFO *tail;
    };
    void *block = nullptr;
    // Neither the buckets nor the pi_next links of the records are set to null in this function,
    // so it relies on the areas coming back zero-filled.
    if (int32_t status = sc::allocate(SC_PRIVTABLE_SIZE * sizeof(Bucket), "odb_ScGetPrivInfo: SCPRIVHASHTBL", &block))
        return status;
    auto *buckets = static_cast<Bucket *>(block);
    std::vector<ODB_OID> privs;
    // A failing read does not return at once. The loop gives up on its first pass and the common
    // cleanup below still releases the table.
    int32_t status = sc::members(resource, "privs", privs);
    for (const ODB_OID &privilege : privs) {
        if (status != 0) break;
        void *item = nullptr;
        if ((status = sc::allocate(sizeof(SC_PRIVINFO), "getPrivInfo", &item)) != 0) break;
        auto *record = static_cast<SC_PRIVINFO *>(item);
        // The record hangs in no bucket yet, so the cleanup after the loop would miss it. It is
        // freed here as a list of one.
        if ((status = privilege_record(privilege, record)) != 0) {
            odb_ScFreePrivInfoList(record);
            break;
        }
        // The operation name picks the bucket, so privileges for the same operation share a chain.
        // Different names with the same hash share it too, mixed in reading order.
        Bucket &bucket = buckets[listing_bucket(record->pi_operation)];
        (bucket.tail == nullptr ? bucket.head : bucket.tail->pi_next) = record;
        bucket.tail = record;
    }
    SC_PRIVINFO *joined = nullptr;
    // Going upwards and putting each chain in front leaves the highest bucket first: with A, B in
    // bucket 3 and C in bucket 162, joined is first A, B and then C, A, B.
    for (int32_t i = 0; i < SC_PRIVTABLE_SIZE; ++i)
        if (buckets[i].head != nullptr) {
            buckets[i].tail->pi_next = joined;
            joined = buckets[i].head;
        }
    // This releases just the heads and tails. The records live on in the joined chain, which is
    // why joining has to come first.
    odb_ScFreeArea(buckets);
    // On failure the records gathered so far are released and the caller's list stays null, so a
    // partial listing is never handed out.
    if (status != 0) {
        odb_ScFreePrivInfoList(joined);
        return sc::internal(status, "getPrivInfo", __LINE__);
    }
    *list = joined;
    return 0;
}

/* The privileges of a resource for a grantee and operation. */
int32_t matching_privileges(const ODB_OID &resource, const ODB_OID &grantee, const ODB_OID *op,
                            const char *pattern, int32_t type, std::vector<ODB_OID> &out)
{
    out.clear();
    std::vector<ODB_OID> privs;
    if (int32_t status = sc::members(resource, "privs", privs)) return status;
    // Both grantee identifiers go through with_area with the resource's area before they are
    // compared, so they meet on equal terms.
    const ODB_OID wanted = sc::with_area(grantee, resource.oid_area);
    for (const ODB_OID &privilege : privs) {
        std::optional<ODB_OID> who, what;
        if (int32_t status = sc::get_reference(privilege, "grantee", who)) return status;
        // A privilege without a grantee, or below without an op, is passed over here, whereas
        // privilege_record treats the same gap as an error.
        if (!who || !sc::same(sc::with_area(*who, resource.oid_area), wanted)) continue;
        if (int32_t status = sc::get_reference(privilege, "op", what)) return status;
        if (!what) continue;
        // A given operation is matched by identity, and pattern and type are then ignored.
        // Granting uses this form, revoking the one by pattern and type below.
        if (op != nullptr) {
            if (sc::same(*what, *op)) out.push_back(privilege);
            continue;
        }
        std::optional<std::string> name;
        std::optional<int32_t> op_type;
        if (int32_t status = sc::get_text(*what, "name", name)) return status;
        if (int32_t status = sc::get_integer(*what, "type", op_type)) return status;
        // A null pattern accepts each named operation and type 0 each type. An operation without a
        // name never matches, and one without a type counts as type 0, so a specific type excludes
        // it.
        if (name && (pattern == nullptr || odb_ScStringMatch(name->c_str(), pattern) == 1) &&
            (type == 0 || op_type.value_or(0) == type))
            out.push_back(privilege);
    }
    return 0;
}

}  // namespace

extern "C" int32_t odb_ScStringMatch(const char *name, const char *pattern)
{
    // Results other than 1 become 0, so callers can test for either value and a failed comparison
    // counts as no match.
    return odb_StringMatchByChar(name, pattern) == 1 ? 1 : 0;
}

// Adds the matching operations of one resource to a list the caller owns. The list must be null or
// valid on entry, because it is searched before each addition; after a failure it keeps what was
// added so far.
extern "C" int32_t odb_ScGetDirectOperations(const ODB_OID *resource, const char *pattern, int32_t type,
                                             SC_LIST **list)
{
    if (resource == nullptr || list == nullptr) return sc::internal(0, __func__, __LINE__);
    std::vector<ODB_OID> operations;
    if (int32_t status = sc::members(*resource, "operations", operations)) return sc::internal(status, __func__, __LINE__);
    for (const ODB_OID &op : operations) {
        std::optional<std::string> name;
        std::optional<int32_t> op_type;
        if (int32_t status = sc::get_text(op, "name", name)) return sc::internal(status, __func__, __LINE__);
        if (int32_t status = sc::get_integer(op, "type", op_type)) return sc::internal(status, __func__, __LINE__);
        if (!name || (pattern != nullptr && odb_ScStringMatch(name->c_str(), pattern) == 0) ||
            (type != 0 && op_type.value_or(0) != type))
            continue;
        SC_LIST *node = nullptr;
        // The same operation can be reached through several resources, so it is added once. The
        // test is by identifier: two operations with equal names but different identifiers both
        // stay.
        odb_ScFindInList(*list, &op, &node);
        if (node == nullptr)
            if (int32_t status = odb_ScAddToList(list, &op)) return status;
    }
    return 0;
}

extern "C" int32_t odb_ScGetOperations(const ODB_OID *cls, const ODB_OID *resource, const char *pattern, int32_t type,
                                       SC_LIST **list)
{
    if (resource == nullptr || list == nullptr) return sc::internal(0, __func__, __LINE__);
    // The three sources fill one list in turn: the resource itself, the super classes when a class
    // is given, then a system class. On failure the caller still has to free what was gathered.
    if (int32_t status = odb_ScGetDirectOperations(resource, pattern, type, list)) return status;
    if (cls != nullptr) {
        std::vector<ODB_OID> supers;
        if (int32_t status = sc::super_resources(*cls, supers)) return sc::internal(status, __func__, __LINE__);
        for (const ODB_OID &super : supers)
            if (int32_t status = odb_ScGetDirectOperations(&super, pattern, type, list)) return status;
    }
    ODB_OID system{};
    if (int32_t status = odb_ScFindSysClass(cls != nullptr ? "Composite" : "FamilyManager", &system)) return status;
    return odb_ScGetDirectOperations(&system, pattern, type, list);
}

extern "C" int32_t odb_ScGetPrivInfo(const ODB_OID *resource, SC_PRIVINFO **list)
{
    if (resource == nullptr || list == nullptr) return sc::internal(0, __func__, __LINE__);
    return list_privileges(*resource, list);
}

extern "C" int32_t odb_ScGetPrivInfo2(const ODB_OID *resource, const ODB_OID *cls, SC_PRIVINFO **list)
{
    if (int32_t status = odb_ScGetPrivInfo(resource, list)) return status;
    if (cls == nullptr) return 0;
    std::vector<ODB_OID> supers;
    if (int32_t status = sc::super_resources(*cls, supers)) return sc::internal(status, __func__, __LINE__);
    // The list grows at its null end link. list_privileges first writes null through the pointer
    // it gets, so handing it any earlier link would cut off the records already listed.
    SC_PRIVINFO **tail = list;
    for (const ODB_OID &super : supers) {
        while (*tail != nullptr) tail = &(*tail)->pi_next;
        // If a super class fails, its own part stays empty and the records before it remain in the
        // caller's list, to be freed by the caller.
        if (int32_t status = list_privileges(super, tail)) return status;
    }
    return 0;
}

extern "C" void odb_ScFreePrivInfoList(SC_PRIVINFO *list)
{
    while (list != nullptr) {
        // The link is read before the record is released, since the record cannot be touched
        // afterwards.
        SC_PRIVINFO *next = list->pi_next;
        // Texts that were never filled may be null, which odb_ScFreeArea ignores. That lets
        // half-built records be released here as well.
        for (char *text : {list->pi_resource, list->pi_operation, list->pi_grantee, list->pi_grantor})
            odb_ScFreeArea(text);
        odb_ScFreeArea(list);
        list = next;
    }
}

// Grants the matching operations one by one. Nothing is undone when a later one fails: count then
// tells how many privileges were created and attached before the stop.
extern "C" int32_t odb_ScAddPrivileges(const ODB_OID *cls, const ODB_OID *resource, const ODB_OID *grantee,
                                       const char *pattern, int32_t type, int32_t positive, int32_t *count)
{
    if (count != nullptr) *count = 0;
    if (resource == nullptr || grantee == nullptr || count == nullptr || odb_OmsOpCheck(cb(), resource) != 0 ||
        odb_OmsOpCheck(cb(), grantee) != 0)
        return sc::internal(0, "addPrivilege", __LINE__);
    ODB_OID grantor{};
    if (int32_t status = odb_ScGetUserOid(&grantor)) return status;
    const std::string kind = sc::class_name_of(*resource);
    // For these three kinds the operations come from a system class, while the privileges still
    // attach to the resource. For a CFResource without a class, odb_ScGetOperations visits
    // FamilyManager twice, and its duplicate check keeps the second visit from adding anything.
    const char *system = kind == "OBResource" ? "OBManager"
                         : kind == "CFResource" ? "FamilyManager"
                         : kind == "TupleResource" ? "Tuple"
                                                   : nullptr;
    ODB_OID source = *resource;
    if (system != nullptr)
        if (int32_t status = odb_ScFindSysClass(system, &source)) return status;
    SC_LIST *operations = nullptr;
    if (int32_t status = odb_ScGetOperations(cls, &source, pattern, type, &operations)) {
        odb_ScFreeList(operations);
        return status;
    }
    int32_t status = 0;
    int32_t already = 0;
    for (SC_LIST *node = operations; node != nullptr && status == 0; node = node->li_next) {
        std::vector<ODB_OID> existing;
        if ((status = matching_privileges(*resource, *grantee, &node->li_item, nullptr, 0, existing)) != 0) {
            status = sc::internal(status, "findPrivilege", __LINE__);
            break;
        }
        // One privilege per grantee and operation is the rule kept here. Finding two or more stops
        // the run, as there is no telling which one counts.
        if (existing.size() > 1) {
            status = SC_AMBIGUOUS_PRIVILEGE;
            break;
        }
        // An existing privilege is left as it is, whatever its isPositive says, so granting again
        // with the other sign does not change it.
        if (existing.size() == 1) {
            ++already;
            continue;
        }
        ODB_OID privilege{};
        if ((status = sc::create("Privilege",
                                 {{"grantee", sc::reference_value(*grantee)},
                                  {"grantor", sc::reference_value(grantor)},
                                  {"resource", sc::reference_value(*resource)},
                                  {"op", sc::reference_value(node->li_item)},
                                  {"isPositive", sc::boolean_value(positive != 0)}},
                                 &privilege)) != 0 ||
            (status = sc::add_member(*resource, "privs", privilege)) != 0) {
            status = sc::internal(status, "addPrivilege", __LINE__);
            break;
        }
        ++*count;
    }
    // Noted before the list is freed, because it separates "no operation matched" from "all
    // matches were already granted".
    const bool none = operations == nullptr;
    odb_ScFreeList(operations);
    if (status != 0) return status;
    if (none) return SC_OPERATION_NOT_FOUND;
    // With five matching operations, five existing privileges give SC_NOTHING_GRANTED, three new
    // and two existing give SC_PARTLY_GRANTED, and five new ones give 0.
    if (*count == 0) return SC_NOTHING_GRANTED;
    return already > 0 ? SC_PARTLY_GRANTED : 0;
}

extern "C" int32_t odb_ScRemovePrivileges(const ODB_OID *resource, const ODB_OID *grantee, const char *pattern,
                                          int32_t type, int32_t *count)
{
    if (count != nullptr) *count = 0;
    if (resource == nullptr || grantee == nullptr || count == nullptr) return sc::internal(0, "deletePrivilege", __LINE__);
    // The matches are collected before anything is removed, so the privs set is not changed while
    // it is being read.
    std::vector<ODB_OID> doomed;
    if (int32_t status = matching_privileges(*resource, *grantee, nullptr, pattern, type, doomed))
        return sc::internal(status, "deletePrivilege", __LINE__);
    for (const ODB_OID &privilege : doomed) {
        // The membership goes before the object, so the set does not refer to a destroyed
        // privilege. The count rises after both steps and thus holds complete removals.
        if (int32_t status = sc::remove_member(*resource, "privs", privilege)) return sc::internal(status, "deletePrivilege", __LINE__);
        if (int32_t status = sc::destroy(privilege)) return sc::internal(status, "deletePrivilege", __LINE__);
        ++*count;
    }
    return *count == 0 ? SC_NO_SUCH_PRIVILEGE : 0;
}

extern "C" int32_t odb_ScAddPrivilege(const ODB_OID *cls, const ODB_OID *resource, const char *grantee,
                                      const char *pattern, int32_t type, int32_t positive, SC_GRANTCOUNT *count)
{
    if (count == nullptr) return SC_INTERNAL;
    *count = SC_GRANTCOUNT{0, type};
    ODB_OID who{};
    // The name is tried as a role before it is tried as a user. If neither exists, count keeps
    // zero and the requested type.
    if (int32_t status = odb_ScFindRoleOrUser(grantee, &who)) return status;
    return odb_ScAddPrivileges(cls, resource, &who, pattern, type, positive, &count->gc_count);
}

extern "C" int32_t odb_ScRemovePrivilege(const ODB_OID *resource, const char *grantee, const char *pattern,
                                         int32_t type, SC_GRANTCOUNT *count)
{
    if (count == nullptr) return SC_INTERNAL;
    *count = SC_GRANTCOUNT{0, type};
    ODB_OID who{};
    // The same role-before-user lookup as for granting, so one name leads to the same grantee in
    // both directions.
    if (int32_t status = odb_ScFindRoleOrUser(grantee, &who)) return status;
    return odb_ScRemovePrivileges(resource, &who, pattern, type, &count->gc_count);
}

extern "C" int32_t odb_ScOperationExists(const ODB_OID *cls, const char *name, int32_t type)
{
    // The limits are inclusive. A type outside them is reported on stderr and answered like an
    // operation that does not exist.
    if (type < 32 || type > 240) {
        std::fprintf(stderr, "%s - Unknown optype - %d\n", __func__, type);
        return 0;
    }
    if (cls == nullptr || name == nullptr) return 0;
    std::string wanted = name;
    // Property operations carry a suffix after the property name: "salary.refer" is cut at the
    // last dot to "salary". Without a dot the name is compared whole, and other types keep their
    // dots.
    if (type == SC_CLASS_PROPERTY || type == SC_INSTANCE_PROPERTY) {
        const std::size_t dot = wanted.rfind('.');
        if (dot != std::string::npos) wanted.resize(dot);
    }
    // With the instance set to 0 the identifier denotes the class, so cls may also be the
    // identifier of an instance.
    const ODB_OID class_oid{cls->oid_area, cls->oid_class, 0};
    for (int32_t list = ODB_OWN_SELECTOR_FIRST; list <= ODB_SET_INST_PROPS; ++list) {
        ODB_SELLIST selectors{};
        // A list that cannot be read is skipped, so an answer of 0 may also mean that some lists
        // were unavailable.
        if (odb_OtlClGetAllSelectors(cb(), &class_oid, list, &selectors) != 0) continue;
        bool found = false;
        for (int32_t i = 0; i < selectors.sl_count && !found; ++i)
            found = selectors.sl_items[i].sl_type == type && wanted == selectors.sl_items[i].sl_name;
        // The list is released before the result is looked at, so the early return does not leak
        // it.
        odb_OmsFreeSelList(&selectors);
        if (found) return 1;
    }
    return 0;
}
