/* Building the security catalog of the stand-in object database, for tests
 * and demo programs only: the family "securityCF" with its catalog classes,
 * the family "systemCF" with its system class resources and their
 * operations, users, DBA users, roles, account groups and privileges, a
 * dump of the catalog and a count of the calls made on the database.
 * Builders return 0 or ODB_BAD_ARGUMENT (a duplicate, a missing catalog, a
 * name that does not fit).
 *
 * Stored layouts of the catalog's attributes: a string is its text and its
 * zero; an integer 4 bytes little-endian; a boolean one byte, 0 or 1; a
 * reference the 8 bytes of an identifier (area and class number 16-bit,
 * instance number 32-bit, little-endian); a collection the reference of its
 * set object, an instance of the class "Set" of "securityCF" whose elements
 * are the members. Every catalog class has the attribute "ownNumber", a
 * reference to the instance's own number. */
#ifndef ODB_SECURITYSEED_H
#define ODB_SECURITYSEED_H

#include <odb/odbcore.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ODBSEED_SECURITY_AREA 40   /* the area of "securityCF" */
#define ODBSEED_SYSTEM_AREA   41   /* the area of "systemCF" */

/* The two families and the catalog classes with their attributes; the
 * CFResource of "systemCF"; one SysClassResource per system class
 * ("Composite", "FamilyManager", "OBManager", "Tuple", "Set") with the
 * operations of its table. */
int32_t odbseed_AddSecurityCatalog(void);

/* One more operation of a system class resource (made when missing). */
int32_t odbseed_AddSysClassOperation(const char *sysclass, const char *operation, int32_t type);

/* Users and roles: a User (password stored as given, null for NIL), a
 * DbaUser with its isDba flag, a Role, an account group; holder (a user or
 * role) gets role in its roles; a user's acctGroup. */
int32_t odbseed_AddUser(const char *name, const char *password, ODB_OID *oid);
int32_t odbseed_AddDbaUser(const char *name, const char *password, int32_t isdba, ODB_OID *oid);
int32_t odbseed_AddRole(const char *name, ODB_OID *oid);
int32_t odbseed_AddAcctGroup(const char *name, ODB_OID *oid);
int32_t odbseed_GiveRole(const ODB_OID *holder, const ODB_OID *role);
int32_t odbseed_SetAcctGroup(const ODB_OID *user, const ODB_OID *group);
/* The owner of a resource. */
int32_t odbseed_SetOwner(const ODB_OID *resource, const ODB_OID *owner);

/* A Privilege of `grantee` on `resource` for the operation of that name
 * and type (made when missing), granting (positive 1) or denying (0), at
 * the end of the resource's privs. `count` privileges are made, each its
 * own instance. */
int32_t odbseed_AddPrivileges(const ODB_OID *resource, const ODB_OID *grantee, const char *operation,
                              int32_t type, int32_t positive, int32_t count);

/* The stored password text of a user (NIL: null); valid until the next
 * call. */
const char *odbseed_StoredPassword(const ODB_OID *user);

/* The catalog as text, one line per instance in class and instance order:
 * "Class#n name=... type=... owner=Class#n ... privs={Class#n,...}";
 * references to no catalog instance print as area:class:instance, NIL as
 * NIL. Valid until the next call. */
const char *odbseed_SecurityDump(void);

/* How often a routine of the object database (by name, such as
 * "odb_OmsObXdeFetch") was called since the last reset or clear, and the
 * sum over the routines that read instances or their collections. */
int32_t odbseed_CallCount(const char *call);
int32_t odbseed_CatalogReads(void);
void odbseed_ClearCallCounts(void);

#ifdef __cplusplus
}
#endif

#endif
