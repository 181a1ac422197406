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
/* Sets a class's comment (at most 255 bytes). */
int32_t odbseed_SetClassComment(const ODB_OID *cls, const char *comment);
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
 * (size bytes) and returns their count, or -1 when they do not fit. All
 * numbers are little-endian.
 * - a fixed text: the text padded with zeros to `width` bytes;
 * - integer 4 bytes; boolean 1 byte; double 8 bytes;
 * - date 8 bytes: era at 1 (1 AD, 0 BC), year (16-bit) at 2, month at 4,
 *   day at 5; time 16 bytes: hour (16-bit) at 4, minute at 6, second at 7,
 *   microseconds (32-bit) at 12; time stamp 24 bytes: era at 5, year at 6,
 *   month at 8, day at 9, hour at 12, minute at 14, second at 15,
 *   microseconds at 20;
 * - identifier 8 bytes: area (16-bit), class number (16-bit), instance
 *   number (32-bit);
 * - counted: a 32-bit length and the bytes, the slot form of strings, byte
 *   sequences and collections;
 * - collection: a 32-bit count, then per element its 32-bit size (itself
 *   included), a flag byte (0x80: NIL) and, inline, the data; otherwise a
 *   32-bit offset and a 32-bit length whose data lies at the element's
 *   start + offset + 4. */
int32_t odbseed_EncodeFixedText(const char *text, int32_t width, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeInteger(int32_t value, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeBoolean(int32_t value, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeDouble(double value, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeDate(int32_t year, int32_t month, int32_t day, int32_t ad, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeTime(int32_t hour, int32_t minute, int32_t second, uint32_t microseconds, uint8_t *buffer,
                           int32_t size);
int32_t odbseed_EncodeTimeStamp(int32_t year, int32_t month, int32_t day, int32_t ad, int32_t hour, int32_t minute,
                                int32_t second, uint32_t microseconds, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeOid(const ODB_OID *oid, uint8_t *buffer, int32_t size);
int32_t odbseed_EncodeCounted(const uint8_t *bytes, int32_t length, uint8_t *buffer, int32_t size);
typedef struct ODBSEED_ELEMENT {
    const uint8_t *bytes;
    int32_t        length;
    int32_t        nil;
} ODBSEED_ELEMENT;
int32_t odbseed_EncodeCollection(const ODBSEED_ELEMENT *elements, int32_t count, int32_t inline_data,
                                 uint8_t *buffer, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
