/* Privilege checks: whether the current user may perform an operation on
 * an object base, a class family or a system class, in the fixed order
 * DBA, owner, valid-operation table; and the building of that table from
 * the user's own privileges and a depth-first walk of its roles. */
#include "security.h"

#include <odb/odbcore.h>

#include <cstring>

using sc::cb;

namespace {

/* The privileges of a resource whose grantee is `grantee` (compared with
 * the resource's area): their operations' names and types and marks. */
struct Grant {
    // Name and type together are the key under which the operation table files the grant.
    std::string name;
    int32_t type;
    // False is a denial, not merely a missing grant.
    bool positive;
};

int32_t grants_of(const ODB_OID &resource, const std::vector<ODB_OID> &privs, const ODB_OID &grantee,
                  std::vector<Grant> &out)
{
    out.clear();
    // The stored grantee and the given one may carry different area numbers, so both are brought
    // to the resource's area before they are compared.
    const ODB_OID wanted = sc::with_area(grantee, resource.oid_area);
    for (const ODB_OID &privilege : privs) {
        std::optional<ODB_OID> who;
        if (int32_t status = sc::get_reference(privilege, "grantee", who)) return status;
        // A privilege without a grantee, or for somebody else, is skipped before its other
        // attributes are read.
        if (!who || !sc::same(sc::with_area(*who, resource.oid_area), wanted)) continue;
        std::optional<ODB_OID> op;
        std::optional<bool> positive;
        std::optional<std::string> name;
        std::optional<int32_t> type;
        if (int32_t status = sc::get_reference(privilege, "op", op)) return status;
        if (int32_t status = sc::get_boolean(privilege, "isPositive", positive)) return status;
        // A privilege without an operation, or whose operation lacks a name or type, gives no
        // grant and no error; a read that fails ends the whole collection with its status.
        if (!op) continue;
        if (int32_t status = sc::get_text(*op, "name", name)) return status;
        if (int32_t status = sc::get_integer(*op, "type", type)) return status;
        // A missing mark is taken as a denial.
        if (name && type) out.push_back(Grant{*name, *type, positive.value_or(false)});
    }
    return 0;
}

/* The depth-first walk of a grantee's roles at `depth`; `path` holds the
 * roles above, which are skipped so that cycles end. */
int32_t walk_roles(const ODB_OID &resource, const std::vector<ODB_OID> &privs, const ODB_OID &grantee, int32_t depth,
                   std::vector<ODB_OID> &path, SC_OPENTRY ***table)
{
    std::vector<ODB_OID> roles;
    if (int32_t status = sc::members(grantee, "roles", roles)) return sc::internal(status, "odb_ScBuildRoleTree", __LINE__);
    for (const ODB_OID &role : roles) {
        // Just the roles on the way down to this one are compared. A role reached along two
        // branches is walked twice, at the depth of each branch.
        bool on_path = false;
        for (const ODB_OID &above : path) on_path = on_path || sc::same(above, role);
        if (on_path) continue;
        std::vector<Grant> grants;
        if (int32_t status = grants_of(resource, privs, role, grants))
            return sc::internal(status, "odb_ScBuildRoleTree", __LINE__);
        for (const Grant &grant : grants) {
            SC_OPENTRY *entry = nullptr;
            // The 1 asks for a missing entry to be added: 0 then means a new entry, to be filled
            // here, 1 an existing one, and anything else is a failure.
            const int32_t found = odb_ScLookupOperation(table, grant.name.c_str(), grant.type, 1, &entry);
            if (found == 0) {
                entry->oe_positive = grant.positive ? 1 : 0;
                // Source 2 marks an entry that came through a role, source 1 one of the user's
                // own. Own entries are not altered by the walk, and a grant is not turned back
                // into a denial. With a denial entered at depth 2, a grant met at depth 1 or 2
                // overrides it, while one at depth 3 does not.
                entry->oe_source = 2;
                entry->oe_depth = depth;
            } else if (found == 1) {
                // A denial through a role gives way to a grant at its depth or nearer.
                if (entry->oe_source == 2 && entry->oe_positive == 0 && grant.positive && entry->oe_depth >= depth)
                    entry->oe_positive = 1;
            } else {
                return found;
            }
        }
        // The role is on the path just while its own roles are walked; it is taken off before the
        // status is tested, so the path is restored after a failure too.
        path.push_back(role);
        const int32_t status = walk_roles(resource, privs, role, depth + 1, path, table);
        path.pop_back();
        if (status != 0) return status;
    }
    return 0;
}

/* The table of the current user on a resource, and the answer for the
 * operation. */
int32_t allowed_by_table(const char *family, const char *cls, const ODB_OID &resource, const char *operation,
                         int32_t type, bool *allowed)
{
    SC_OPENTRY **table = nullptr;
    // Its address alone counts: odb_ScGetValidOpers tests the pointer for null and does not read
    // the number.
    int32_t walk = 1;
    if (int32_t status = odb_ScGetValidOpers(&resource, &table, &walk)) return status;
    *allowed = odb_ScCheckPrivilegeByName(family, cls, &resource, table, operation, type) == 1;
    // The table belongs to this routine once it was built. After a failed build there is nothing
    // to free, as odb_ScGetValidOpers has released it.
    odb_ScFreeOperationTable(table);
    return 0;
}

/* Whether the user owns the resource (areas set to the resource's). */
int32_t owns(const ODB_OID &resource, const ODB_OID &user, bool *owner)
{
    // The owner is read from the resource; the build mark delivered along with it is not used
    // here.
    ODB_OID who{};
    int32_t built = 0;
    if (int32_t status = odb_ScGetResourceInfo(&resource, &who, &built)) return status;
    *owner = sc::same(who, sc::with_area(user, resource.oid_area));
    return 0;
}

/* The object-base and family checks. */
int32_t check_resource(const char *resource_class, const char *name, const char *operation, int32_t type,
                       bool record)
{
    // Asked before the name is looked up, so a DBA gets 0 even for a resource that does not exist.
    if (odb_ScIsDBA() != 0) return 0;
    ODB_OID resource{};
    const int32_t found = std::strcmp(resource_class, "CFResource") == 0 ? odb_ScFindCF(name, &resource)
                                                                          : odb_ScFindOB(name, &resource);
    // A lookup that finds nothing returns its own status, so callers can tell an unknown name from
    // a refusal.
    if (found != 0) return found;
    ODB_OID user{};
    if (int32_t status = odb_ScGetUserOid(&user)) return status;
    bool owner = false;
    if (int32_t status = owns(resource, user, &owner)) return status;
    // Ownership settles the question before the table is built, so a denial among the privileges
    // does not bind the owner.
    if (owner) return 0;
    bool allowed = false;
    if (int32_t status = allowed_by_table(name, nullptr, resource, operation, type, &allowed)) return status;
    if (allowed) return 0;
    if (record) odb_ScSetError(name, nullptr, operation, type, "CF", "execute", nullptr);
    return SC_PRIVILEGE_VIOLATION;
}

}  // namespace

extern "C" int32_t odb_ScCheckOBOperation(const char *objectbase, const char *operation, int32_t type)
{
    // The false leaves the error details unrecorded: a refusal on an object base is reported by
    // the status alone.
    return check_resource("OBResource", objectbase, operation, type, false);
}

extern "C" int32_t odb_ScCheckCFOperation(const char *family, const char *operation, int32_t type)
{
    return check_resource("CFResource", family, operation, type, true);
}

extern "C" int32_t odb_ScCheckSystemOperation(const char *cls, const char *operation, int32_t type)
{
    if (odb_ScIsDBA() != 0) return 0;
    // Comes after the DBA test, so a DBA passes without it.
    if (odb_ScIsLoggedIn() == 0) return SC_NOT_LOGGED_IN;
    // A null or empty class means the system family as a whole, and the check then runs against
    // the family's resource.
    const bool has_class = cls != nullptr && cls[0] != '\0';
    ODB_OID resource{};
    // Stays null when no class is given; that is how the owner test below knows whether there is a
    // family resource to try as well.
    ODB_OID cfres = sc::null_oid;
    const int32_t found = has_class ? odb_ScFindClass(sc::system_family, cls, &resource, &cfres)
                                    : odb_ScFindCF(sc::system_family, &resource);
    if (found != 0) return found;
    ODB_OID user{};
    if (int32_t status = odb_ScGetUserOid(&user)) return status;
    bool owner = false;
    if (int32_t status = owns(resource, user, &owner)) return status;
    // The owner of the family also counts as owner of its classes, so the family is tried when the
    // class belongs to someone else.
    if (!owner && !sc::is_null(cfres))
        if (int32_t status = owns(cfres, user, &owner)) return status;
    if (owner) return 0;
    bool allowed = false;
    if (int32_t status = allowed_by_table(sc::system_family, cls, resource, operation, type, &allowed)) return status;
    if (allowed) return 0;
    odb_ScSetError(sc::system_family, cls, operation, type, "?resType?", "execute", nullptr);
    return SC_PRIVILEGE_VIOLATION;
}

extern "C" int32_t odb_ScCheckPrivilegeByName(const char *, const char *, const ODB_OID *, SC_OPENTRY **table,
                                              const char *operation, int32_t type)
{
    // The answer is 1 for allowed and 0 for refused, the reverse of the status routines above. A
    // missing table or operation is a refusal.
    if (table == nullptr || operation == nullptr) return 0;
    SC_OPENTRY *entry = nullptr;
    // The 0 makes this a pure lookup that adds no entry. An operation not in the table is refused
    // just as one that is denied there.
    return odb_ScLookupOperation(&table, operation, type, 0, &entry) == 1 && entry->oe_positive == 1 ? 1 : 0;
}

extern "C" int32_t odb_ScCheckPrivilege(const SC_CHECKCONTEXT *context, const char *operation, int32_t type)
{
    // Without a context the answer is a refusal; a privileged context or a DBA is allowed without
    // the table being consulted.
    if (context == nullptr) return 0;
    if (context->cc_privileged != 0 || odb_ScINfIsDBA() != 0) return 1;
    return odb_ScCheckPrivilegeByName(nullptr, nullptr, nullptr, context->cc_table, operation, type);
}

extern "C" int32_t odb_ScGetValidOpers(const ODB_OID *resource, SC_OPENTRY ***table, const void *walk)
{
    // Passing 0 makes sc::internal report and return SC_INTERNAL.
    if (resource == nullptr || table == nullptr) return sc::internal(0, __func__, __LINE__);
    *table = nullptr;
    ODB_OID user{};
    if (int32_t status = odb_ScGetUserOid(&user)) return status;
    // Read once and handed to the role walk, which filters the same list for each role instead of
    // reading the resource again.
    std::vector<ODB_OID> privs;
    if (int32_t status = sc::members(*resource, "privs", privs)) return sc::internal(status, __func__, __LINE__);
    std::vector<Grant> own;
    if (int32_t status = grants_of(*resource, privs, user, own)) return sc::internal(status, __func__, __LINE__);
    int32_t status = 0;
    // The user's own grants go in before the roles, so their source 1 entries are in place when
    // the walk meets the same operation. Of two own grants for one operation the later in the list
    // stands.
    for (const Grant &grant : own) {
        SC_OPENTRY *entry = nullptr;
        const int32_t found = odb_ScLookupOperation(table, grant.name.c_str(), grant.type, 1, &entry);
        if (found != 0 && found != 1) {
            status = found;
            break;
        }
        entry->oe_positive = grant.positive ? 1 : 0;
        entry->oe_source = 1;
        entry->oe_depth = 0;
    }
    // A null `walk` limits the table to the user's own privileges, and a null user has no roles to
    // follow.
    if (status == 0 && walk != nullptr && !sc::is_null(user)) {
        std::vector<ODB_OID> path;
        status = walk_roles(*resource, privs, user, 1, path, table);
    }
    // A half-built table is released and the caller's pointer cleared, so callers free the table
    // only after a return of 0.
    if (status != 0) {
        odb_ScFreeOperationTable(*table);
        *table = nullptr;
    }
    return status;
}
