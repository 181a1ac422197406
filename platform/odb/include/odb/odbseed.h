/* Building the stand-in object database, for tests and the demo program
 * only: families, classes and their schema, class-manager entries,
 * instances, the settings other calls answer with, failure injection, and
 * what the utility library recorded. Builders return 0 or ODB_BAD_ARGUMENT
 * (a duplicate, a missing owner, a name that does not fit). */
#ifndef ODB_ODBSEED_H
#define ODB_ODBSEED_H

#include <odb/odbcore.h>
#include <odb/utillib.h>
#include <odb/securityseed.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Empties the database, the settings, the failures and the records; the
 * areas other than 0 and 1 are closed. */
void odbseed_Reset(void);

/* A family with its local number (its area), name, kind and object
 * directory; its global number is number + 1000 and it maps, and its
 * information name is its name. A "ClassManager" (class 1) comes with it. */
int32_t odbseed_AddFamily(int32_t number, const char *name, int32_t kind, const char *obdir);
/* Marks a family's numbers as unmapped. */
int32_t odbseed_UnmapFamily(const char *name);

/* A class of a family with its number, flag word and store slot count
 * (0: no store); built and really defined. Its class-manager entry is
 * added as an instance of the family's ClassManager. */
int32_t odbseed_AddClass(const char *family, int32_t number, const char *name, int32_t flags,
                         int32_t slots);
/* A class-manager instance of `family` with the given texts (each at most
 * 35 bytes), value-record flags and type, as any family's entry may look. */
int32_t odbseed_AddClassManagerEntry(const char *family, const char *cfname, const char *clsname,
                                     int32_t flags, int32_t type);
/* Removes a family's ClassManager class and its instances. */
int32_t odbseed_DropClassManager(const char *family);

/* Schema: a selector in set-information list `list` of an owner (a class
 * or a method object); a direct super; a subclass; an own trigger. */
int32_t odbseed_AddSelector(const ODB_OID *owner, int32_t list, const ODB_SELECTOR *selector);
int32_t odbseed_AddSuper(const ODB_OID *cls, const ODB_OID *super);
int32_t odbseed_AddSubclass(const ODB_OID *cls, const ODB_OID *subclass);
int32_t odbseed_AddTrigger(const ODB_OID *cls, const ODB_OID *trigger);
/* Identifier-value information of a stored instance property (given in
 * the order of the class's instance properties). */
int32_t odbseed_AddOidvalinfo(const ODB_OID *cls, const ODB_OIDVALINFO *info);

/* An instance of a class (or any object: method, trigger, index, set) with
 * copies of the given slots, value-record flags 0 and type 0. */
int32_t odbseed_NewObject(const ODB_OID *cls, const ODB_XDESLOT *slots, int32_t count, ODB_OID *oid);
int32_t odbseed_SetObjectRecord(const ODB_OID *oid, int32_t flags, int32_t type);

/* Settings. */
void odbseed_SetServerApplication(int server);
void odbseed_FailSessionAgent(int status);
void odbseed_SetSecurityUser(const char *user);      /* null: not known */
void odbseed_SetVaultorDir(const char *dir);         /* null: not known */
/* The session parameters of the last odb_OmsSsStart. */
void odbseed_LastSessionParm(ODB_SESPARM *parm);

/* Failure injection: the n-th use (1 first) of `call` (a routine name such
 * as "odb_OmsCFScan") from now on fails with `status`, or raises it to the
 * recovery point when `raise` is 1. Every use after the n-th succeeds
 * again. Entries are kept until cleared. */
void odbseed_InjectFailure(const char *call, int32_t nth, int32_t status, int32_t raise);
void odbseed_ClearFailures(void);

/* Records of the utility library, oldest first. */
#define ODB_LOG_STATUS   1   /* odb_StatusLog */
#define ODB_LOG_UTYERROR 2   /* odb_UtyError */
#define ODB_LOG_INTERNAL 3   /* odb_InternalError */
#define ODB_LOG_SECURITY 4   /* odb_SetSecurityError */
#define ODB_LOG_PAIRS    8
typedef struct ODB_LOGENTRY {
    int32_t le_source;                   /* ODB_LOG_ */
    int32_t le_message;
    int32_t le_status;                   /* odb_UtyError's status, odb_InternalError's line */
    char    le_routine[64];
    int32_t le_count;                    /* pairs */
    int32_t le_kinds[ODB_LOG_PAIRS];
    char    le_values[ODB_LOG_PAIRS][344];
} ODB_LOGENTRY;
int32_t odbseed_LogCount(void);
const ODB_LOGENTRY *odbseed_LogEntry(int32_t index);   /* null out of range */
void odbseed_LogClear(void);
/* Calls of odb_TermError since the last reset. */
int32_t odbseed_TermErrorCount(void);

/* Stored-value encoders: each writes a value's stored bytes into buffer
 * (size bytes) and returns their count, or -1 when they do not fit. A
 * fixed text is the text padded with zeros to `width` bytes. */
int32_t odbseed_EncodeFixedText(const char *text, int32_t width, uint8_t *buffer, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
