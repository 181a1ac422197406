/* Catalog maintenance on schema changes: the engine's hooks for object
 * bases, families, classes, super-class links and characteristics, and the
 * routines behind them that create and delete resources, operations and
 * the privileges that name them. */
#include "security.h"

#include <odb/odbcore.h>

#include <cstdio>
#include <cstring>

using sc::cb;

namespace {

/* Creates a resource ("addResource"). */
int32_t add_resource(const char *cls, const char *name, int32_t type, const ODB_OID *owner, bool built,
                     const ODB_OID *cf, ODB_OID *oid)
{
    // A null owner is stored as a reference to the null oid, whereas a null family is stored as a
    // nil value, so the two kinds of absence are recorded differently. Code that reads cf has to
    // expect it to be empty.
    ODB_OID created{};
    const int32_t status = sc::create(cls,
                                      {{"name", sc::text_value(name)},
                                       {"type", sc::integer_value(type)},
                                       {"owner", sc::reference_value(owner != nullptr ? *owner : sc::null_oid)},
                                       {"isBuilt", sc::boolean_value(built)},
                                       {"cf", cf != nullptr ? sc::reference_value(*cf) : sc::nil_value()}},
                                      &created);
    if (status != 0) return sc::internal(status, "addResource", __LINE__);
    // The caller's oid is written only once the instance exists, and callers that don't need it
    // pass null.
    if (oid != nullptr) *oid = created;
    return 0;
}

/* Links an operation and a resource both ways ("addOwners"). */
int32_t link(const ODB_OID &resource, const ODB_OID &op)
{
    // Both directions are needed: drop_operations finds the operations through the resource's own
    // collection, then uses each operation's owners to decide whether anyone still needs it.
    if (int32_t status = sc::add_member(resource, "operations", op)) return sc::internal(status, "addOwners", __LINE__);
    if (int32_t status = sc::add_member(op, "owners", resource)) return sc::internal(status, "addOwners", __LINE__);
    return 0;
}

/* Adds one operation by its name and type ("addOperationByOp"). */
int32_t add_operation_by_op(const ODB_OID &resource, const std::string &name, int32_t type)
{
    ODB_OID op{};
    // The lookup answers 0 when the operation exists, 1 when it does not, and anything else is a
    // failure. An existing operation is reused, so resources offering the same name and type share
    // one instance and differ only in being listed among its owners.
    const int32_t found = sc::find_operation(name.c_str(), type, &op);
    if (found == 1) {
        if (int32_t status = sc::create("Operation", {{"name", sc::text_value(name)}, {"type", sc::integer_value(type)}},
                                        &op))
            return sc::internal(status, "genOpeIns", __LINE__);
    } else if (found != 0) {
        return sc::internal(found, "addOperationByOp", __LINE__);
    }
    return link(resource, op);
}

/* Deletes a privilege after taking it from its resource's privs
 * ("rmvPrivFromResource"). */
int32_t delete_privilege(const ODB_OID &privilege)
{
    // The reference has to be read before the privilege is destroyed, because it tells whose privs
    // must be trimmed. A privilege without a resource is simply destroyed.
    std::optional<ODB_OID> resource;
    if (int32_t status = sc::get_reference(privilege, "resource", resource)) return status;
    if (resource)
        if (int32_t status = sc::remove_member(*resource, "privs", privilege)) return status;
    return sc::destroy(privilege);
}

/* Drops a resource's operations ("delOperations"): the resource leaves
 * their owners, and an operation left without owners is deleted. */
int32_t drop_operations(const ODB_OID &resource)
{
    std::vector<ODB_OID> operations;
    // The loop walks a copy of the collection. The resource's own side is left alone until the
    // end, where it is cleared in one step instead of member by member.
    if (int32_t status = sc::members(resource, "operations", operations)) return sc::internal(status, "delOperations", __LINE__);
    for (const ODB_OID &op : operations) {
        std::vector<ODB_OID> owners;
        if (int32_t status = sc::remove_member(op, "owners", resource)) return sc::internal(status, "delOperations", __LINE__);
        // Owners are read after the removal, so an empty result means this resource was the last
        // one. With owners {A, B}, dropping A leaves {B} and the operation stays; dropping B later
        // leaves none and the operation is destroyed.
        if (int32_t status = sc::members(op, "owners", owners)) return sc::internal(status, "delOperations", __LINE__);
        if (owners.empty())
            if (int32_t status = sc::destroy(op)) return sc::internal(status, "delOperations", __LINE__);
    }
    return sc::clear_collection(resource, "operations");
}

/* Deletes the privileges in a resource's privs whose resource is it. The
 * resource goes too, so its privs are not trimmed one by one. */
int32_t delete_own_privileges(const ODB_OID &resource, bool trim)
{
    std::vector<ODB_OID> privs;
    if (int32_t status = sc::members(resource, "privs", privs)) return sc::internal(status, "delResource", __LINE__);
    // Matching privileges are gathered first and destroyed in a second pass, so nothing is deleted
    // while the references are still being compared.
    std::vector<ODB_OID> doomed;
    for (const ODB_OID &privilege : privs) {
        std::optional<ODB_OID> target;
        if (int32_t status = sc::get_reference(privilege, "resource", target)) return sc::internal(status, "delResource", __LINE__);
        // The stored reference is given the resource's own area before the comparison, so a
        // difference in the area part alone does not hide a match. Privileges without a target are
        // passed over.
        if (target && sc::same(sc::with_area(*target, resource.oid_area), resource)) doomed.push_back(privilege);
    }
    for (const ODB_OID &privilege : doomed) {
        // Trimming is asked for by odb_ScAddClass, where the resource lives on and must not keep
        // members that point to destroyed privileges.
        if (trim)
            if (int32_t status = sc::remove_member(resource, "privs", privilege)) return sc::internal(status, "delResource", __LINE__);
        if (int32_t status = sc::destroy(privilege)) return sc::internal(status, "delResource", __LINE__);
    }
    return 0;
}

// These are the classes delete_resource searches for supers. They match the classes add_resource
// is called with, so a new kind of resource must be added here too, or its supers could go on
// naming deleted resources.
constexpr const char *resource_classes[] = {"OBResource", "CFResource", "ClassResource", "TupleResource"};

/* Deletes one resource ("delResource"): it leaves the supers of the
 * others, its operations are dropped, its privileges deleted. */
int32_t delete_resource(const ODB_OID &resource)
{
    for (const char *cls : resource_classes) {
        int32_t failure = 0;
        // Membership is not tested first, so this pass relies on remove_member accepting a
        // resource that is not in supers. Returning false ends the scan at the first failure,
        // which is kept apart from the scan's own status; both are checked afterwards.
        const int32_t status = sc::scan(cls, [&](const ODB_OID &other) {
            if (!sc::same(other, resource)) failure = sc::remove_member(other, "supers", resource);
            return failure == 0;
        });
        if (status != 0 || failure != 0) return sc::internal(status != 0 ? status : failure, "delResource", __LINE__);
    }
    // Operations and privileges are reached through the resource's collections, so the resource
    // itself must be destroyed last.
    if (int32_t status = drop_operations(resource)) return status;
    if (int32_t status = delete_own_privileges(resource, false)) return status;
    if (int32_t status = sc::destroy(resource)) return sc::internal(status, "delResource", __LINE__);
    return 0;
}

/* Adds the operations of a class's own selectors to its resource
 * ("addOperations"); *added counts them. */
int32_t add_class_operations(const ODB_OID &cls, const ODB_OID &resource, int32_t *added)
{
    *added = 0;
    // Records whether this call opened the transaction. It is ended below only in that case, which
    // leaves a transaction already opened by the caller to the caller.
    int32_t began = 0;
    if (int32_t status = odb_ScTrBegin(&began)) return status;
    // The lists start out zeroed because every one of them is handed to odb_OmsFreeSelList below,
    // even when fetching the selectors fails.
    ODB_SELLIST lists[ODB_OWN_SELECTOR_LISTS] = {};
    int32_t status = odb_OtlClGetOwnSelectors(cb(), &cls, lists);
    // A failure stops both loops through their conditions instead of returning, so that the lists
    // are still freed and the transaction is still ended.
    for (int32_t i = 0; i < ODB_OWN_SELECTOR_LISTS && status == 0; ++i)
        for (int32_t j = 0; j < lists[i].sl_count && status == 0; ++j) {
            const ODB_SELECTOR &selector = lists[i].sl_items[j];
            const std::vector<std::string> names = sc::characteristic_ops(selector.sl_name, selector.sl_type, &status);
            // One selector can stand for several operation names, each of which is linked and
            // counted separately. An operation that already existed counts as well, since the
            // count is of successful links, not of new instances.
            for (const std::string &name : names)
                if (status == 0 && (status = add_operation_by_op(resource, name, selector.sl_type)) == 0) ++*added;
        }
    for (ODB_SELLIST &list : lists) odb_OmsFreeSelList(&list);
    // Class resources are created with isBuilt false, so a class that is already built needs the
    // flag raised here. Any answer other than 1 leaves the flag as it was.
    if (status == 0 && odb_OtlClIsBld(cb(), &cls) == 1) status = odb_ScSetBuiltFlag(&resource, 1);
    if (began != 0) odb_ScTrEnd();
    return status == 0 ? 0 : sc::internal(status, "addOperations", __LINE__);
}

}  // namespace

namespace {

/* A new object base or family owned by the current user. */
int32_t new_top_resource(int32_t (*add)(const char *, const ODB_OID *, ODB_OID *), const char *name)
{
    // The user is looked up before anything is created, so a failed lookup leaves no resource
    // behind. The add routine comes in as a pointer, which lets object bases and families share
    // this path.
    ODB_OID user{};
    if (int32_t status = odb_ScGetUserOid(&user)) return status;
    return add(name, &user, nullptr);
}

/* Deletes the object base or family found by name. */
int32_t delete_top_resource(int32_t (*find)(const char *, ODB_OID *), const char *name)
{
    // A name that is not found ends here with the status of the find routine, and nothing is
    // deleted.
    ODB_OID resource{};
    if (int32_t status = find(name, &resource)) return status;
    return odb_ScDeleteObject(&resource, 1);
}

}  // namespace

extern "C" int32_t odb_ScNewOB(const char *name)
{
    return new_top_resource(odb_ScAddOB, name);
}

extern "C" int32_t odb_ScDeleteOB(const char *name)
{
    return delete_top_resource(odb_ScFindOB, name);
}

extern "C" int32_t odb_ScNewCF(const char *name)
{
    return new_top_resource(odb_ScAddCF, name);
}

extern "C" int32_t odb_ScDeleteCF(const char *name)
{
    return delete_top_resource(odb_ScFindCF, name);
}

extern "C" int32_t odb_ScNewSuper(void)
{
    return 0;
}

extern "C" int32_t odb_ScDeleteSuper(const char *family, const char *cls, const char *super)
{
    if (super != nullptr && (std::strcmp(super, "Composite") == 0 || std::strcmp(super, "Tuple") == 0)) return 0;
    return odb_ScRemoveSuperClass(family, cls, super);
}

extern "C" int32_t odb_ScRemoveSuperClass(const char *, const char *, const char *)
{
    return 0;
}

extern "C" int32_t odb_ScNewClass(const char *family, const char *cls, const ODB_CLASS *info)
{
    // The given family name may stand for another one. If the lookup leaves the real name null or
    // empty, the given name is used, and a null family becomes an empty string.
    const char *real = nullptr;
    odb_ScGetRealCFName(family, &real);
    const std::string name = real != nullptr && real[0] != '\0' ? real : (family != nullptr ? family : "");
    ODB_OID user{};
    if (int32_t status = odb_ScGetUserOid(&user)) return status;
    // Without class information the class is treated as an ordinary one. The difference matters
    // because odb_ScAddTuple creates a built resource and refuses an existing one, while
    // odb_ScAddClass may reuse it.
    if (info != nullptr && (info->cl_flags & ODB_CL_TUPLE) != 0) return odb_ScAddTuple(name.c_str(), cls, &user, nullptr);
    return odb_ScAddClass(name.c_str(), cls, &user, nullptr);
}

// Expects the oid of the class's resource, not of the class itself.
extern "C" int32_t odb_ScDeleteClass(const ODB_OID *resource)
{
    return odb_ScDeleteObject(resource, 0);
}

extern "C" int32_t odb_ScNewCharacteristic(const ODB_OID *resource, const char *name, int32_t type)
{
    return odb_ScAddOperation(resource, name, type);
}

extern "C" int32_t odb_ScDeleteCharacteristic(const ODB_OID *cls, const ODB_OID *resource, const char *name,
                                              int32_t type)
{
    return odb_ScDeleteOperation(cls, resource, name, type);
}

extern "C" int32_t odb_ScAddOB(const char *name, const ODB_OID *owner, ODB_OID *oid)
{
    ODB_OID existing{};
    // Not found is the wanted answer here: 0 means the name is taken, and any other status is a
    // real failure that is passed on. The family and tuple routines use the same three-way test.
    const int32_t found = odb_ScFindOB(name, &existing);
    if (found == 0) return SC_RESOURCE_EXISTS;
    if (found != SC_RESOURCE_NOT_FOUND) return found;
    return add_resource("OBResource", name, SC_RES_OBJECTBASE, owner, true, nullptr, oid);
}

// Creates the family's resource and, with it, a resource for the family's "Composite" class that
// offers the same operations as the system class of that name.
extern "C" int32_t odb_ScAddCF(const char *name, const ODB_OID *owner, ODB_OID *oid)
{
    ODB_OID family{};
    const int32_t found = odb_ScFindCF(name, &family);
    if (found == 0) return SC_RESOURCE_EXISTS;
    if (found != SC_RESOURCE_NOT_FOUND) return found;
    // The family must exist before odb_ScAddClass is called, since that routine finds it by name.
    // From here on the variable holds the new resource, which is what the caller receives at the
    // end.
    if (int32_t status = add_resource("CFResource", name, SC_RES_FAMILY, owner, true, nullptr, &family)) return status;
    ODB_OID composite{};
    if (int32_t status = odb_ScAddClass(name, "Composite", owner, &composite)) return status;
    // odb_ScAddClass creates resources as not built, so the flag has to be set separately.
    if (int32_t status = odb_ScSetBuiltFlag(&composite, 1)) return status;
    ODB_OID system{};
    if (int32_t status = odb_ScFindSysClass("Composite", &system)) return status;
    std::vector<ODB_OID> operations;
    if (int32_t status = sc::members(system, "operations", operations)) return sc::internal(status, __func__, __LINE__);
    // The system class's operations are not copied. The new resource becomes a further owner of
    // each, so deleting this family later leaves them in place as long as the system class owns
    // them.
    for (const ODB_OID &op : operations)
        if (int32_t status = link(composite, op)) return status;
    if (oid != nullptr) *oid = family;
    return 0;
}

// A class without a resource gets a new one that is not yet built; a resource whose class is
// already defined is refused; a resource whose class is not defined is emptied and reused.
extern "C" int32_t odb_ScAddClass(const char *family, const char *cls, const ODB_OID *owner, ODB_OID *oid)
{
    ODB_OID cfres{};
    if (int32_t status = odb_ScFindCF(family, &cfres)) return status;
    ODB_OID existing{};
    ODB_OID ignored{};
    const int32_t found = odb_ScFindClass(family, cls, &existing, &ignored);
    if (found == SC_RESOURCE_NOT_FOUND) return add_resource("ClassResource", cls, SC_RES_CLASS, owner, false, &cfres, oid);
    if (found != 0) return found;
    const ODB_CLASS *record = nullptr;
    // The record is looked at only when the lookup succeeded, which keeps the null pointer from
    // being followed. A failed lookup counts as not defined, and so leads to reuse.
    if (odb_OmsClClassName2Op(cb(), family, cls, &record) == 0 && (record->cl_flags & ODB_CL_DEFINED) != 0)
        return SC_RESOURCE_EXISTS;
    // The class is being defined again: its resource starts afresh.
    if (int32_t status = drop_operations(existing)) return status;
    // The resource is kept, so its privs are trimmed along with the deletions. Its oid does not
    // change, and references to it from other resources stay valid.
    if (int32_t status = delete_own_privileges(existing, true)) return status;
    // Clearing privs also removes members that delete_own_privileges passed over because their
    // resource is a different one; those privileges themselves are not destroyed.
    for (const char *collection : {"operations", "supers", "privs"})
        if (int32_t status = sc::clear_collection(existing, collection)) return sc::internal(status, __func__, __LINE__);
    if (oid != nullptr) *oid = existing;
    return 0;
}

// Unlike an ordinary class, an existing tuple is refused whatever the state of its class, and a
// new one is marked as built at once.
extern "C" int32_t odb_ScAddTuple(const char *family, const char *cls, const ODB_OID *owner, ODB_OID *oid)
{
    ODB_OID cfres{};
    if (int32_t status = odb_ScFindCF(family, &cfres)) return status;
    ODB_OID existing{};
    const int32_t found = odb_ScFindTuple(family, cls, &existing, nullptr);
    if (found == 0) return SC_RESOURCE_EXISTS;
    if (found != SC_RESOURCE_NOT_FOUND) return found;
    return add_resource("TupleResource", cls, SC_RES_TUPLE, owner, true, &cfres, oid);
}

extern "C" int32_t odb_ScAddClassByOid(const ODB_OID *cls, const ODB_OID *owner)
{
    if (cls == nullptr) return sc::internal(0, __func__, __LINE__);
    ODB_CLASS info{};
    if (int32_t status = odb_OtlClGetClassInfo(cb(), cls, &info)) return sc::internal(status, __func__, __LINE__);
    // The answer has three outcomes: 1 for a tuple, 0 for an ordinary class, and anything else is
    // an error code that is reported rather than taken as either kind.
    const int32_t tuple = odb_OtlClIsTupleCls(cb(), cls);
    ODB_OID resource{};
    int32_t status = 0;
    if (tuple == 1)
        status = odb_ScAddTuple(info.cl_family, info.cl_name, owner, &resource);
    else if (tuple == 0)
        status = odb_ScAddClass(info.cl_family, info.cl_name, owner, &resource);
    else
        return sc::internal(tuple, __func__, __LINE__);
    if (status != 0) return status;
    int32_t added = 0;
    // The operations come last because they are linked to the resource that was just created or
    // emptied.
    return add_class_operations(*cls, resource, &added);
}

// Reads the family's description, creates its resource, then adds its classes one by one. The
// order matters: the description supplies the family number used to build oids below, and adding a
// class needs the family's resource to be there.
extern "C" int32_t odb_ScAddCFAndClasses(const char *family, const ODB_OID *owner)
{
    ODB_CFINFO info{};
    if (int32_t status = odb_OtlCFInfoGet(cb(), family, &info)) {
        std::printf("error1 - cfname = %s    rc = %d\n", family != nullptr ? family : "", status);
        return status;
    }
    if (int32_t status = odb_ScAddCF(family, owner, nullptr)) return status;
    for (int32_t entry : {4, 19}) {
        // Each entry number is combined with the family's number to address one object, whose
        // subclasses are then the candidates to add.
        const ODB_OID manager{static_cast<uint16_t>(info.cf_number), static_cast<uint16_t>(entry), 0};
        ODB_OIDLIST subclasses{};
        if (int32_t status = odb_OmsClGetSubclasses(cb(), &manager, &subclasses)) {
            std::printf("error2  rc = %d\n", status);
            return status;
        }
        int32_t status = 0;
        for (int32_t i = 0; i < subclasses.ol_count && status == 0; ++i) {
            // Only classes answering 1 are added. A 0 is skipped without error, and any other
            // value is an error that ends the loop.
            const int32_t real = odb_OtlClIsRealDef(cb(), &subclasses.ol_oids[i]);
            if (real == 1)
                status = odb_ScAddClassByOid(&subclasses.ol_oids[i], owner);
            else if (real != 0) {
                std::printf("error3  rc = %d\n", real);
                status = real;
            }
        }
        // Failures in the loop are held in status instead of being returned there, so that the
        // list is freed on every way out.
        odb_OmsFreeOidList(&subclasses);
        if (status != 0) return status;
    }
    return 0;
}

// One characteristic may expand to several operations, and each is linked on its own. The first
// failure to link ends the work; otherwise the status of the expansion is returned.
extern "C" int32_t odb_ScAddOperation(const ODB_OID *resource, const char *name, int32_t type)
{
    if (resource == nullptr) return sc::internal(0, __func__, __LINE__);
    int32_t status = 0;
    for (const std::string &op : sc::characteristic_ops(name, type, &status))
        if (int32_t added = add_operation_by_op(*resource, op, type)) return added;
    return status;
}

extern "C" int32_t odb_ScDeleteOperation(const ODB_OID *cls, const ODB_OID *resource, const char *name, int32_t type)
{
    if (resource == nullptr) return sc::internal(0, __func__, __LINE__);
    int32_t status = 0;
    const std::vector<std::string> names = sc::characteristic_ops(name, type, &status);
    if (status != 0) return status;
    for (const std::string &each : names) {
        ODB_OID op{};
        const int32_t found = sc::find_operation(each.c_str(), type, &op);
        // Asking to delete an operation that does not exist is an error, whereas one that exists
        // but is not owned by this resource is skipped further down.
        if (found == 1) return SC_OPERATION_NOT_FOUND;
        if (found != 0) return sc::internal(found, __func__, __LINE__);
        std::vector<ODB_OID> owners;
        // Owners are read before this resource is removed, the reverse of drop_operations. Once
        // ownership is confirmed, a size of 1 therefore means this resource was the only owner:
        // {A} leads to full deletion, {A, B} keeps the operation for B.
        if ((status = sc::members(op, "owners", owners)) != 0) return sc::internal(status, __func__, __LINE__);
        bool owner = false;
        for (const ODB_OID &known : owners) owner = owner || sc::same(known, *resource);
        if (!owner) continue;
        // The links must go before odb_ScDeletePrivs runs. That routine keeps the privileges if
        // the resource still offers the operation, and a link left in place could make it appear
        // so.
        if ((status = sc::remove_member(op, "owners", *resource)) != 0 ||
            (status = sc::remove_member(*resource, "operations", op)) != 0)
            return sc::internal(status, __func__, __LINE__);
        if (owners.size() == 1) {
            // Mode 0 removes the privileges on this operation for every resource, as the operation
            // is about to vanish. They go first, because matching them needs the operation's oid
            // and the check needs its name and type.
            if ((status = odb_ScDeletePrivs(cls, resource, &op, 0)) != 0) return status;
            if ((status = sc::destroy(op)) != 0) return sc::internal(status, __func__, __LINE__);
        } else if ((status = odb_ScDeletePrivs(cls, resource, &op, 1)) != 0) {
            return status;
        }
    }
    return 0;
}

namespace {

/* Whether a resource still offers an operation through its supers or the
 * system classes. */
int32_t still_offers(const ODB_OID *cls, const ODB_OID &resource, const ODB_OID &op, bool *offers)
{
    std::optional<std::string> name;
    std::optional<int32_t> type;
    // The search goes by name and type, and a missing value becomes an empty name or type 0. The
    // operation's oid then decides, so another operation in the result does not count.
    if (int32_t status = sc::get_text(op, "name", name)) return status;
    if (int32_t status = sc::get_integer(op, "type", type)) return status;
    SC_LIST *list = nullptr;
    const int32_t status = odb_ScGetOperations(cls, &resource, name.value_or("").c_str(), type.value_or(0), &list);
    SC_LIST *node = nullptr;
    odb_ScFindInList(list, &op, &node);
    *offers = node != nullptr;
    // The node points into the list, so the answer is taken before the list is freed. The list is
    // released even when the search failed, and the status is returned afterwards.
    odb_ScFreeList(list);
    return status;
}

}  // namespace

// Mode 0 selects the privileges on the operation whatever their resource. Any other mode limits
// them to the given resource and to subclass resources that have lost the operation.
extern "C" int32_t odb_ScDeletePrivs(const ODB_OID *cls, const ODB_OID *resource, const ODB_OID *op, int32_t mode)
{
    if (resource == nullptr || op == nullptr) return sc::internal(0, __func__, __LINE__);
    bool offers = false;
    if (int32_t status = still_offers(cls, *resource, *op, &offers)) return sc::internal(status, __func__, __LINE__);
    // If the operation still reaches the resource another way, such as through a super, the
    // privileges keep their meaning and none are deleted, whatever the mode.
    if (offers) return 0;
    // The resources of the class's subclasses that no longer offer the operation.
    std::vector<ODB_OID> lost;
    if (cls != nullptr) {
        ODB_OIDLIST subclasses{};
        if (int32_t status = odb_OmsClGetSubclasses(cb(), cls, &subclasses)) return sc::internal(status, __func__, __LINE__);
        for (int32_t i = 0; i < subclasses.ol_count; ++i) {
            SC_OIDINFO info{};
            bool kept = false;
            // Subclasses whose information can't be read or that have no resource are skipped. The
            // same goes below for a failed check: only a definite answer that the operation is
            // gone puts a resource on the list.
            if (odb_ScGetOidInfo(&subclasses.ol_oids[i], &info) != 0 || sc::is_null(info.oi_resource)) continue;
            if (still_offers(&subclasses.ol_oids[i], info.oi_resource, *op, &kept) == 0 && !kept)
                lost.push_back(info.oi_resource);
        }
        odb_OmsFreeOidList(&subclasses);
    }
    std::vector<ODB_OID> doomed;
    int32_t failure = 0;
    // Privileges are collected during the scan and deleted afterwards, so the set being scanned
    // does not change under it.
    const int32_t status = sc::scan("Privilege", [&](const ODB_OID &privilege) {
        std::optional<ODB_OID> what, where;
        if ((failure = sc::get_reference(privilege, "op", what)) != 0 ||
            (failure = sc::get_reference(privilege, "resource", where)) != 0)
            return false;
        if (!what || !sc::same(*what, *op)) return true;
        // For example, in mode 1 with resource A and lost {C}, privileges on the operation for A
        // and C are chosen while one for B stays. In mode 0 all three are chosen.
        bool applies = mode == 0 || (where && sc::same(*where, *resource));
        for (const ODB_OID &each : lost) applies = applies || (where && sc::same(*where, each));
        if (applies) doomed.push_back(privilege);
        return true;
    });
    if (status != 0 || failure != 0) return sc::internal(status != 0 ? status : failure, __func__, __LINE__);
    for (const ODB_OID &privilege : doomed)
        if (int32_t deleted = delete_privilege(privilege)) return sc::internal(deleted, "rmvPrivFromResource", __LINE__);
    return 0;
}

extern "C" int32_t odb_ScDeleteObject(const ODB_OID *resource, int32_t)
{
    if (resource == nullptr || odb_OmsOpCheck(cb(), resource) != 0) return sc::internal(0, "delResource", __LINE__);
    // A family takes its classes and tuples with it. They are gathered before anything is deleted,
    // since their cf references to the family are what identifies them.
    std::vector<ODB_OID> doomed{*resource};
    if (sc::class_name_of(*resource) == "CFResource")
        for (const char *cls : {"ClassResource", "TupleResource"}) {
            int32_t failure = 0;
            const int32_t status = sc::scan(cls, [&](const ODB_OID &each) {
                std::optional<ODB_OID> cf;
                if ((failure = sc::get_reference(each, "cf", cf)) != 0) return false;
                if (cf && sc::same(sc::with_area(*cf, each.oid_area), *resource)) doomed.push_back(each);
                return true;
            });
            if (status != 0 || failure != 0) return sc::internal(status != 0 ? status : failure, "delCFIns", __LINE__);
        }
    // Each deletion scans all four resource classes for supers, so a family with 10 classes and
    // tuples costs 11 deletions and 44 scans.
    for (const ODB_OID &each : doomed)
        if (int32_t status = delete_resource(each)) return status;
    return 0;
}

// Removes privileges that the class and its subclasses would no longer have a use for once the
// super is gone. It changes no super links itself; odb_ScDeletePrivs decides for each operation
// whether it is still offered.
extern "C" int32_t odb_ScRemoveSuperClassPrivs(const ODB_OID *cls, const ODB_OID *super)
{
    if (cls == nullptr || super == nullptr) return sc::internal(0, __func__, __LINE__);
    SC_OIDINFO class_info{};
    SC_OIDINFO super_info{};
    if (int32_t status = odb_ScGetOidInfo(cls, &class_info)) return sc::internal(status, __func__, __LINE__);
    if (int32_t status = odb_ScGetOidInfo(super, &super_info)) return sc::internal(status, __func__, __LINE__);
    // Without a resource on either side there are no operations or privileges to compare, so this
    // counts as success.
    if (sc::is_null(class_info.oi_resource) || sc::is_null(super_info.oi_resource)) return 0;
    // The operations of the super, of its supers in the area, and the class's own.
    std::vector<ODB_OID> sources{super_info.oi_resource};
    std::vector<ODB_OID> above;
    int32_t status = sc::super_resources(*super, above);
    sources.insert(sources.end(), above.begin(), above.end());
    sources.push_back(class_info.oi_resource);
    // The operations of all sources are gathered on this one list. From here on failures are kept
    // in status rather than returned, so that the list is freed at the end.
    SC_LIST *operations = nullptr;
    for (const ODB_OID &source : sources)
        if (status == 0) status = odb_ScGetDirectOperations(&source, nullptr, 0, &operations);
    // Class and resource are kept in pairs because odb_ScDeletePrivs needs both: the class to look
    // at its subclasses, the resource to match privileges.
    std::vector<std::pair<ODB_OID, ODB_OID>> targets{{*cls, class_info.oi_resource}};
    ODB_OIDLIST subclasses{};
    if (status == 0 && (status = odb_OmsClGetSubclasses(cb(), cls, &subclasses)) == 0) {
        for (int32_t i = 0; i < subclasses.ol_count; ++i) {
            SC_OIDINFO info{};
            if (odb_ScGetOidInfo(&subclasses.ol_oids[i], &info) == 0 && !sc::is_null(info.oi_resource))
                targets.emplace_back(subclasses.ol_oids[i], info.oi_resource);
        }
        odb_OmsFreeOidList(&subclasses);
    }
    // Each operation is tried against each target, so 3 operations and a class with 2 subclasses
    // make 9 calls. Mode 1 is used because the operations themselves survive, and other resources'
    // privileges on them must too.
    for (SC_LIST *node = operations; node != nullptr && status == 0; node = node->li_next)
        for (const auto &[each_class, each_resource] : targets)
            if (status == 0) status = odb_ScDeletePrivs(&each_class, &each_resource, &node->li_item, 1);
    odb_ScFreeList(operations);
    return status;
}
