/* The object database's security catalog (libodbsecurity): users, roles,
 * resources, operations and privileges kept as instances of the classes of
 * the family "securityCF", the privilege checks the engine asks, the hooks
 * that keep the catalog in step with schema changes, and the adapter to an
 * outside access-control product.
 *
 * SECURITY IS OFF. The library runs in security mode 0: nobody logs in,
 * the current user is the null identifier and no DBA, and every odb_ScINf*
 * interface entry answers 0, "allowed" or "done", without looking at the
 * catalog. The checks, grants and hooks below work on the catalog as it
 * stands, for the current user the engine has (the null identifier here).
 *
 * Passwords are stored as salted slow digests (libcrypt's yescrypt, "$y$").
 * A stored value that begins with "$" is taken as a digest, any other as
 * clear text from an older catalog, which validates and is replaced by a
 * digest at the next change. A clear-text password that itself begins with
 * "$" cannot be told from a digest and never validates: a DBA sets a new
 * one.
 *
 * Routines return 0 or a message number of facility 0x12 unless they say
 * otherwise. Names, lists and tables handed out are the caller's: texts go
 * back with odb_ScFreeArea, tables and lists with their free routines. */
#ifndef ODB_SECURITY_H
#define ODB_SECURITY_H

#include <stddef.h>
#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* The object database's object identifier: area (the class family's
 * number), class number, instance number; the same record as the object
 * database's own headers give. The null identifier is area 0, class 164,
 * instance 0. */
#ifndef ODB_OID_DEFINED
#define ODB_OID_DEFINED
typedef struct ODB_OID {
    uint16_t oid_area;
    uint16_t oid_class;
    uint32_t oid_inst;
} ODB_OID;
#endif

/* The object database's class record (odb/odbcore.h). */
struct ODB_CLASS;

/* Messages. */
#define SC_PRIVILEGE_VIOLATION 0x12B0A2
#define SC_RESOURCE_EXISTS     0x12B0A4
#define SC_RESOURCE_NOT_FOUND  0x12B0A5
#define SC_OPERATION_NOT_FOUND 0x12B0A8
#define SC_INTERNAL            0x12B0A9   /* a bad argument or an unknown status code */
#define SC_PASSWORD_REFUSED    0x12B0AA
#define SC_NOT_LOGGED_IN       0x12B0AD
#define SC_NO_SUCH_USER        0x12B0AE   /* no user or role of that name */
#define SC_ALREADY_GRANTED     0x12B0AF
#define SC_NO_SUCH_PRIVILEGE   0x12B0B0
#define SC_NO_SECURITY_FAMILY  0x12B0B3
#define SC_AMBIGUOUS_PRIVILEGE 0x12B0B4
#define SC_NOTHING_GRANTED     0x12B0B7
#define SC_PARTLY_GRANTED      0x12B0B8
#define SC_ACCESS_REFUSED      0x12B0C7   /* the access-control product refused, detail -1 */
#define SC_LOGIN_REFUSED       0x12B08A
#define SC_NO_MEMORY           0x1262AC
#define SC_NO_FUNCTION         0x121001   /* the access-control function is not there */

/* Operation types: the selector kind of a property or method. */
#define SC_CLASS_PROPERTY    32
#define SC_INSTANCE_PROPERTY 48
#define SC_CLASS_METHOD      64
#define SC_INSTANCE_METHOD   80

/* Resource types. */
#define SC_RES_FAMILY     1
#define SC_RES_CLASS      2
#define SC_RES_TUPLE      3
#define SC_RES_OBJECTBASE 4

#define SC_OPNAME_SIZE    48    /* each output of odb_ScGetCharacteristicOps */
#define SC_CHARNAME_MAX   36    /* the longest characteristic name it takes */
#define SC_OPTABLE_SIZE   101   /* buckets of a valid-operation table */
#define SC_CLASSTABLE_SIZE 509  /* buckets of a class table */
#define SC_PRIVTABLE_SIZE 517   /* buckets of the privilege listing */
#define SC_NAME_SIZE      36    /* a family or class name with its zero and padding */

/* An entry of a valid-operation table. */
typedef struct SC_OPENTRY {
    char              *oe_name;      /* own copy */
    int32_t            oe_type;
    int32_t            oe_positive;  /* 1 allowed, 0 denied */
    int32_t            oe_source;    /* 1 the user's own privilege, 2 one of its roles' */
    int32_t            oe_depth;     /* role depth; 0 for the user's own */
    struct SC_OPENTRY *oe_next;
} SC_OPENTRY;

/* An entry of a class table; the data words are the caller's. */
typedef struct SC_CLASSENTRY {
    int32_t               ce_key1;
    int32_t               ce_key2;
    unsigned char         ce_data[108];
    struct SC_CLASSENTRY *ce_next;
} SC_CLASSENTRY;

/* A list of catalog objects, newest first. */
typedef struct SC_LIST {
    ODB_OID         li_item;
    struct SC_LIST *li_next;
} SC_LIST;

/* A privilege as the listing gives it. */
typedef struct SC_PRIVINFO {
    char               *pi_resource;
    char               *pi_operation;
    int32_t             pi_positive;
    char               *pi_grantee;
    char               *pi_grantor;
    int32_t             pi_optype;
    struct SC_PRIVINFO *pi_next;
} SC_PRIVINFO;

/* The check context of odb_ScCheckPrivilege. */
typedef struct SC_CHECKCONTEXT {
    int32_t      cc_privileged;   /* 1: every check is allowed */
    SC_OPENTRY **cc_table;        /* the valid-operation table, or null */
} SC_CHECKCONTEXT;

/* The outputs of the singular grant routines. */
typedef struct SC_GRANTCOUNT {
    int32_t gc_count;   /* privileges made or removed */
    int32_t gc_type;    /* the operation type asked */
} SC_GRANTCOUNT;

/* A class-family object: family name, class number, instance number. */
typedef struct SC_OBJECT {
    char     ob_family[34];
    uint16_t ob_class;
    uint32_t ob_inst;
} SC_OBJECT;

/* The class information of odb_ScGetOidInfo. */
typedef struct SC_OIDINFO {
    char    oi_family[SC_NAME_SIZE];
    char    oi_class[SC_NAME_SIZE];
    ODB_OID oi_resource;   /* the class's resource, or the null identifier */
} SC_OIDINFO;

/* A request to the access-control product (64 bytes, cleared). */
typedef struct WZ_REQUEST {
    const char *rq_user;        /* 0: user name, or the login argument */
    char        rq_unused1[8];
    const char *rq_assettype;   /* 16: asset type or class word */
    const char *rq_assetname;   /* 24 */
    char        rq_unused2[12];
    char        rq_read;        /* 44: '1' for read access */
    char        rq_unused3;
    char        rq_execute;     /* 46: '1' for execute access */
    char        rq_update;      /* 47: '1' for update access */
    char        rq_unused4[16];
} WZ_REQUEST;

/* The access-control product's check functions: 0 allowed. */
typedef int (*WZ_SSFCHECK)(int function, WZ_REQUEST *request, char *message, int *detail);
typedef int (*WZ_LOGINCHECK)(const char *user, const char *host, char *password, char *message, int *detail);
#define WZ_MESSAGE_SIZE 300
#define WZ_SSF_ACCESS   3
#define WZ_SSF_LOGIN    5

/* ---- Model and start ---- */

/* 1 for the tuple classes (4 and 214 to 221), else 0. */
int32_t ODB_ScCheckOidTuple(const ODB_OID *oid);
/* 0; security mode 0 needs nothing started. */
int32_t odb_ScInit(void);
/* 0 when the family "securityCF" exists, else SC_NO_SECURITY_FAMILY. */
int32_t odb_ScCFCheck(void);

/* Finders: 0, or SC_RESOURCE_NOT_FOUND / SC_NO_SUCH_USER with the null
 * identifier. odb_ScFindClass gives for "systemCF" the SysClassResource,
 * otherwise the family's ClassResource, then its TupleResource; *cfres the
 * family's CFResource (null identifier for "systemCF"). */
int32_t odb_ScFindOB(const char *name, ODB_OID *oid);
int32_t odb_ScFindCF(const char *name, ODB_OID *oid);
int32_t odb_ScFindClass(const char *family, const char *cls, ODB_OID *oid, ODB_OID *cfres);
int32_t odb_ScFindTuple(const char *family, const char *cls, ODB_OID *oid, ODB_OID *cfres);
int32_t odb_ScFindSysClass(const char *name, ODB_OID *oid);
int32_t odb_ScFindUser(const char *name, ODB_OID *oid);
int32_t odb_ScFindRoleOrUser(const char *name, ODB_OID *oid);

/* Resource information. */
int32_t odb_ScGetResourceInfo(const ODB_OID *resource, ODB_OID *owner, int32_t *isbuilt);
int32_t odb_ScGetCF(const ODB_OID *resource, ODB_OID *cf);
int32_t odb_ScSetCF(const ODB_OID *resource, const ODB_OID *cf);   /* cf null: NIL */
int32_t odb_ScSetBuiltFlag(const ODB_OID *resource, int32_t flag);
int32_t odb_ScGetOwnerName(const char *family, const char *cls, char **name);

/* Helpers. */
int32_t odb_ScTrBegin(int32_t *began);
int32_t odb_ScTrEnd(void);
int32_t odb_ScGetArea(size_t bytes, void **p);
void odb_ScFreeArea(void *p);
int32_t odb_ScInitHashTable(void ***table, int32_t buckets);
/* 1 found, 0 not found (entry the new one with add, else null), or
 * SC_NO_MEMORY. */
int32_t odb_ScLookupOperation(SC_OPENTRY ***table, const char *name, int32_t type, int32_t add,
                              SC_OPENTRY **entry);
int32_t odb_ScLookupClass(SC_CLASSENTRY ***table, int32_t key1, int32_t key2, int32_t add,
                          SC_CLASSENTRY **entry);
void odb_ScFreeOperationTable(SC_OPENTRY **table);
void odb_ScFreeClassTable(SC_CLASSENTRY **table);
int32_t odb_ScAddToList(SC_LIST **list, const ODB_OID *item);
int32_t odb_ScFindInList(SC_LIST *list, const ODB_OID *item, SC_LIST **node);
void odb_ScFreeList(SC_LIST *list);
int32_t odb_ScCompareOperation(const SC_OPENTRY *a, const SC_OPENTRY *b);
int32_t odb_ScCompareClass(const SC_CLASSENTRY *a, const SC_CLASSENTRY *b);
int32_t odb_ScCompareClassOid(const ODB_OID *a, const ODB_OID *b);
/* Writes the operation names of a characteristic into first and second
 * (SC_OPNAME_SIZE bytes each). A name over SC_CHARNAME_MAX bytes gives two
 * empty outputs and SC_INTERNAL. */
int32_t odb_ScGetCharacteristicOps(const char *name, int32_t type, int32_t *method, char *first, char *second);
int32_t odb_ScGetRealCFName(const char *family, const char **name);
int32_t odb_ScObject2Oid(const SC_OBJECT *object, ODB_OID *oid);
int32_t odb_ScOid2Object(const ODB_OID *oid, SC_OBJECT *object);
int32_t odb_ScFixOid(const ODB_OID *oid, ODB_OID *out);
int32_t odb_ScSetError(const char *family, const char *cls, const char *property, int32_t type,
                       const char *restype, const char *accesstype, const char *roleuser);
int32_t odb_ScTranslateErrNo(int32_t code);
/* {family, class, the class's resource}; "FAMILY" sep2 "CLASS" in a text
 * the caller frees with odb_ScFreeArea. */
int32_t odb_ScGetOidInfo(const ODB_OID *cls, SC_OIDINFO *info);
int32_t odb_ScGetPathString(const ODB_OID *object, int32_t mode, const char *sep1, const char *sep2, char **path);

/* ---- Users, roles and passwords ---- */

int32_t odb_ScValidateUserPassword(const ODB_OID *user, const char *password);
int32_t odb_ScChangeUserPassword(const ODB_OID *user, const char *oldpassword, const char *newpassword);
int32_t odb_ScIsDbaUser(const ODB_OID *user);
int32_t odb_ScGetRoleOrUserName(const ODB_OID *oid, char **name);
int32_t odb_ScGetAcctGroupInfo(const ODB_OID *oid, char **name);
int32_t odb_ScGetUserInfo(const ODB_OID *user, char **name);
int32_t odb_ScGetUserOid(ODB_OID *oid);
const char *odb_ScGetMyName(void);
int32_t odb_ScIsLoggedIn(void);
int32_t odb_ScGetSecurityMode(void);
int32_t odb_ScIsDBA(void);
int32_t odb_ScGetLoginMode(void);
int32_t odb_ScLogin(void);
int32_t odb_ScAutoLogin(void);
int32_t odb_ScChangePassword(void);
int32_t odb_ScChangePasswordWithPrompt(void);
int32_t odb_ScSetUser(void);
int32_t odb_ScGetCache(void);
int32_t odb_ScSetCache(void);
int32_t odb_ScFreeCache(void);

/* Interface entries: in security mode 0 each takes no action and answers
 * 0 (allowed, or done). */
int32_t odb_ScINfGetUserName(const char **name);
int32_t odb_ScINfIsDBA(void);
int32_t odb_ScINfSetLoginMode(int32_t bits);
int32_t odb_ScINfSetMode(int32_t bits, int32_t on);
void odb_ScINfPromptForLogin(void);
int32_t odb_ScINfInit(void);
int32_t odb_ScINfLoadSecurityLib(void);
int32_t odb_ScINfTurnSecurityOn(void);
int32_t odb_ScINfIsSecurityOn(void);
int32_t odb_ScINfSetPrivModeOff(void);
int32_t odb_ScINfSetUID(void);
int32_t odb_ScINfWhoAmI(void);
int32_t odb_ScINfSaveLogin(void);
int32_t odb_ScINfLogin(void);
int32_t odb_ScINfLogout(void);
int32_t odb_ScINfAutoLogin(void);
int32_t odb_ScINfChangePassword(void);
int32_t odb_ScINfChangePasswordWithPrompt(void);
int32_t odb_ScINfCheckSystemOperation(void);
int32_t odb_ScINfAccessOB(void);
int32_t odb_ScINfAccessCF(void);
int32_t odb_ScINfAccessClass(void);
int32_t odb_ScINfAccessCharacteristicByOid(void);
int32_t odb_ScINfGetOwnerName(void);
int32_t odb_ScINfGetPrivInfo(void);
int32_t odb_ScINfFreePrivInfoList(void);
int32_t odb_ScINfAddPrivilege(void);
int32_t odb_ScINfRemovePrivilege(void);
int32_t odb_ScINfAddCFAndClasses(void);
int32_t odb_ScINfNewOB(void);
int32_t odb_ScINfDeleteOB(void);
int32_t odb_ScINfNewCF(void);
int32_t odb_ScINfDeleteCF(void);
int32_t odb_ScINfNewSuper(void);
int32_t odb_ScINfDeleteSuper(void);
int32_t odb_ScINfNewClass(void);
int32_t odb_ScINfDeleteClass(void);
int32_t odb_ScINfNewCharacteristic(void);
int32_t odb_ScINfDeleteCharacteristic(void);

/* ---- Privilege checks, operations and grants ---- */

/* 0 allowed, SC_PRIVILEGE_VIOLATION, SC_RESOURCE_NOT_FOUND or
 * SC_NOT_LOGGED_IN. A refused family or system-class check records one
 * security error. */
int32_t odb_ScCheckOBOperation(const char *objectbase, const char *operation, int32_t type);
int32_t odb_ScCheckCFOperation(const char *family, const char *operation, int32_t type);
int32_t odb_ScCheckSystemOperation(const char *cls, const char *operation, int32_t type);
/* 1 when the table allows the operation, else 0. */
int32_t odb_ScCheckPrivilegeByName(const char *family, const char *cls, const ODB_OID *resource, SC_OPENTRY **table,
                                   const char *operation, int32_t type);
int32_t odb_ScCheckPrivilege(const SC_CHECKCONTEXT *context, const char *operation, int32_t type);
int32_t odb_ScOperationExists(const ODB_OID *cls, const char *name, int32_t type);
/* The current user's valid-operation table of a resource (null when no
 * privilege applies); walk non-null adds the privileges of its roles. */
int32_t odb_ScGetValidOpers(const ODB_OID *resource, SC_OPENTRY ***table, const void *walk);
int32_t odb_ScGetDirectOperations(const ODB_OID *resource, const char *pattern, int32_t type, SC_LIST **list);
int32_t odb_ScGetOperations(const ODB_OID *cls, const ODB_OID *resource, const char *pattern, int32_t type,
                            SC_LIST **list);
int32_t odb_ScStringMatch(const char *name, const char *pattern);
int32_t odb_ScGetPrivInfo(const ODB_OID *resource, SC_PRIVINFO **list);
int32_t odb_ScGetPrivInfo2(const ODB_OID *resource, const ODB_OID *cls, SC_PRIVINFO **list);
void odb_ScFreePrivInfoList(SC_PRIVINFO *list);
int32_t odb_ScAddPrivileges(const ODB_OID *cls, const ODB_OID *resource, const ODB_OID *grantee, const char *pattern,
                            int32_t type, int32_t positive, int32_t *count);
int32_t odb_ScRemovePrivileges(const ODB_OID *resource, const ODB_OID *grantee, const char *pattern, int32_t type,
                               int32_t *count);
int32_t odb_ScAddPrivilege(const ODB_OID *cls, const ODB_OID *resource, const char *grantee, const char *pattern,
                           int32_t type, int32_t positive, SC_GRANTCOUNT *count);
int32_t odb_ScRemovePrivilege(const ODB_OID *resource, const char *grantee, const char *pattern, int32_t type,
                              SC_GRANTCOUNT *count);

/* ---- Catalog maintenance on schema changes ---- */

int32_t odb_ScNewOB(const char *name);
int32_t odb_ScDeleteOB(const char *name);
int32_t odb_ScNewCF(const char *name);
int32_t odb_ScDeleteCF(const char *name);
int32_t odb_ScNewSuper(void);
int32_t odb_ScDeleteSuper(const char *family, const char *cls, const char *super);
int32_t odb_ScRemoveSuperClass(const char *family, const char *cls, const char *super);
/* A class of the family; a tuple resource when info (null: none) has the
 * tuple flag ODB_CL_TUPLE. */
int32_t odb_ScNewClass(const char *family, const char *cls, const struct ODB_CLASS *info);
int32_t odb_ScDeleteClass(const ODB_OID *resource);
int32_t odb_ScNewCharacteristic(const ODB_OID *resource, const char *name, int32_t type);
int32_t odb_ScDeleteCharacteristic(const ODB_OID *cls, const ODB_OID *resource, const char *name, int32_t type);
int32_t odb_ScAddOB(const char *name, const ODB_OID *owner, ODB_OID *oid);
int32_t odb_ScAddCF(const char *name, const ODB_OID *owner, ODB_OID *oid);
int32_t odb_ScAddClass(const char *family, const char *cls, const ODB_OID *owner, ODB_OID *oid);
int32_t odb_ScAddTuple(const char *family, const char *cls, const ODB_OID *owner, ODB_OID *oid);
int32_t odb_ScAddClassByOid(const ODB_OID *cls, const ODB_OID *owner);
int32_t odb_ScAddCFAndClasses(const char *family, const ODB_OID *owner);
int32_t odb_ScAddOperation(const ODB_OID *resource, const char *name, int32_t type);
int32_t odb_ScDeleteOperation(const ODB_OID *cls, const ODB_OID *resource, const char *name, int32_t type);
int32_t odb_ScDeletePrivs(const ODB_OID *cls, const ODB_OID *resource, const ODB_OID *operation, int32_t mode);
int32_t odb_ScDeleteObject(const ODB_OID *resource, int32_t mode);
int32_t odb_ScRemoveSuperClassPrivs(const ODB_OID *cls, const ODB_OID *super);

/* ---- Access-control adapter ---- */

int32_t odb_ScGetSecurityFunction(const char *name, void **function);
int32_t odb_WzINfLogin(const char *user, char *password);
int32_t odb_WzINfCreateCF(const char *family);
int32_t odb_WzINfCheckCFOperation(const char *family, const char *operation);
int32_t odb_WzINfCheckOperation(const ODB_OID *object, const char *operation, int32_t type);
int32_t odb_WzINfChangeUserPassword(void);
int32_t odb_WzINfLogout(void);
/* Copies (ZRSTalloc, freed with MEfree), or an empty static text, which
 * is never freed. */
char *odb_WzINfGetVaultorDir(void);
char *odb_WzINfGetUserName(void);
/* Always the empty static text: there is no password source. */
char *odb_WzINfGetPassWord(void);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
