/* The front end's object system (libformsrt, its static records and
 * globals in libformsrtdata): catalog objects kept as in-memory records
 * that begin with the common header OO_OBJECT, known by 32-bit object ids
 * through one process-wide object table, and driven by messages. A send
 * names a selector and passes twelve argument words; the receiver's class
 * record lists its methods, and dispatch walks the super-class chain for
 * the selector and calls the method's routine with the receiver and the
 * twelve words. Classes are objects of class Class (2), so a class answers
 * class messages such as "new" and "alloc".
 *
 * Records load lazily from the catalogs: an id not in the table is read
 * from zr_objects, and each further class level from its class's own
 * table the first time a method needs it. Changed objects are written
 * back level by level, zr_objects last; a temporary (negative) id becomes
 * a permanent one, reserved in blocks from zr_id, on the first write.
 *
 * Every method routine has the one signature OO_PROC. Faults are reported
 * with the E_OO messages below (severity 0) and answered with 0; a send
 * whose selector no class of the chain answers reports E_OO0020 through
 * the receiver's "noMethod" and answers 0. The statements go through the
 * embedded-statement run time (see fe_catalog.h); without it every load
 * and write fails. */
#ifndef FE_OBJECTS_H
#define FE_OBJECTS_H

#include <stdint.h>

#include "fe_memory.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages (facility 0x87) and plain texts ------------------------------ */

#define E_OO000D_NO_RECORD_MEMORY    0x87000D  /* allocator status; no memory for a new record */
#define E_OO000E_TABLE_FULL          0x87000E  /* object id; the object table is full */
#define E_OO000F_IDS_EXHAUSTED       0x87000F  /* the id read; permanent ids reached the
                                                  temporary range (fatal) */
#define E_OO0010_AT_OUTSIDE          0x870010  /* index, size; "at" outside the collection */
#define E_OO0011_ATPUT_OUTSIDE       0x870011  /* index, size; "atPut" outside the collection */
#define E_OO0012_NO_FETCH_METHOD     0x870012  /* class name; no "fetch" for a class level */
#define E_OO0013_LEVEL_NOT_FETCHED   0x870013  /* class name, object id, object name */
#define E_OO0014_FETCH_DATATYPE      0x870014  /* datatype; the loader does not know it */
#define E_OO0015_NO_STRING_MEMORY    0x870015  /* no memory for an attribute string */
#define E_OO0016_TWO_LONG_REMARKS    0x870016  /* class name; two long-remark attributes */
#define E_OO0017_WRITE_DATATYPE      0x870017  /* datatype; the writer does not know it */
#define E_OO0018_STATEMENT_FAILED    0x870018  /* operation, table, error number */
#define E_OO0019_STATEMENT_TRACE     0x870019  /* row count, operation, table (DDebug) */
#define E_OO001A_NO_EXTEND_MEMORY    0x87001A  /* allocator status; a record cannot grow */
#define E_OO001B_TOO_MANY_ROWS       0x87001B  /* table or class name, id text */
#define E_OO001C_TOO_FEW_ROWS        0x87001C  /* table or class name, id text */
#define E_OO001D_TEMPORARY_REMARK    0x87001D  /* object id; a long remark of a temporary id */
#define E_OO001E_METHOD_DEFINED      0x87001E  /* selector, class name; the class has the method */
#define E_OO001F_NO_COPY_MEMORY      0x87001F  /* class name; no memory for a copy */
#define E_OO0020_NO_METHOD           0x870020  /* class name, object name, selector */
#define E_OO0021_SUBCLASS_RESPONSIBILITY 0x870021 /* selector; the class must answer it */
#define E_OO0022_DESTROY_REFUSED     0x870022  /* class name, object id, object name, reference
                                                  (a detail reference: its connector); related
                                                  objects exist */
#define E_OO0023_ENCODE_DATATYPE     0x870023  /* datatype; the writer of encoded text does not
                                                  know it */
#define E_OO002C_NAME_OF_OTHER       0x87002C  /* class name, name; another user's object has it */
#define E_OO002D_ASK_SAVE_AS_OWN     0x87002D  /* name; the question after E_OO002C */
#define E_OO002E_NAME_OF_OWN         0x87002E  /* class name, name; the user's own object has it */
#define E_OO002F_ASK_REPLACE         0x87002F  /* the question after E_OO002E */
#define E_OO0030_NO_METHOD_MEMORY    0x870030  /* allocation status; method records of a class */
#define E_OO0031_NO_METHOD_NAME      0x870031  /* a method's name cannot be copied */
#define E_OO0032_NO_PROCEDURE_NAME   0x870032  /* a method's procedure name cannot be copied */
#define E_OO0033_NO_ATTRIBUTE_MEMORY 0x870033  /* allocation status; attribute descriptors */
#define E_OO0034_NO_ATTRIBUTE_NAME   0x870034  /* an attribute's name cannot be copied */
#define E_OO0035_NO_REFERENCE_MEMORY 0x870035  /* allocation status; reference records */
#define E_OO0036_NO_REFERENCE_NAME   0x870036  /* a reference's name cannot be copied */
#define E_OO0037_NO_CONNECTOR        0x870037  /* a reference's connector cannot be copied */
#define E_OO0038_CLASS_NAME_LETTER   0x870038  /* a class name must begin with a letter */
#define E_OO0039_CLASS_EXISTS        0x870039  /* name; a class of that name exists */
#define E_OO003A_REFERENCE_NAMED     0x87003A  /* name, master class name; another reference of
                                                  the master has the name */
#define E_OO003B_REFERENCE_COLUMN    0x87003B  /* name, master class name; a column of the
                                                  master's table has the name */
#define E_OO003C_NO_RECEIVER         0x87003C  /* selector; the receiver could not be found */
#define E_OO003E_ID_ROWS             0x87003E  /* zr_id did not give one row (fatal) */
#define E_OO0042_NOT_FOUND           0x870042  /* an object, or detail rows, not found */
#define E_OO0044_REFERENCE_NOT_FETCHED 0x870044 /* reference id; its collection is not loaded */
#define E_OO0051_NOT_ENCODED_TEXT    0x870051  /* the text to decode does not begin with "V" */
#define E_OO0057_CATALOG_TABLE       0x870057  /* class name, table; the table is a catalog or a
                                                  system class's, and stays */
#define E_OO0053_STATIC_REFUSED      0x870053  /* object id; a static record's id is taken or
                                                  lies in the temporary range */
#define E_OO0054_TOO_MANY_ATTRIBUTES 0x870054  /* class name, count; more than
                                                  OO_MAX_LEVEL_ATTRIBUTES in one level */
#define E_OO0055_NO_IDS              0x870055  /* table, error number; no block of ids could
                                                  be reserved (fatal) */
#define E_OO0056_BAD_ENCODED_TEXT    0x870056  /* what cannot be read; the decode gives 0 */

#define OO_DBA_TEXT       0x10870001   /* shown instead of the owner for the DBA's objects */
#define OO_JOINDEF_NAME   0x10870010   /* names of the tools' classes 1002 .. 2201 */
#define OO_REPORT_NAME    0x10870011
#define OO_LISTWRIGHT_NAME 0x10870012
#define OO_TZL_NAME       0x10870013
#define OO_FORM_NAME      0x10870014
#define OO_VZK_NAME       0x10870015

/* ---- Ids, flags, datatypes and limits --------------------------------------- */

/* Object ids: 0 the nil object; positive ids permanent; negative ids
 * temporary, handed out from OO_FIRST_TEMPORARY_ID down. -1 asks for a new
 * temporary id (and marks a reference field not yet fetched); -2 to -17
 * are the kernel's static collections; -18 to -48 are free for the static
 * lists of tools. */
#define OO_NIL                 0
#define OO_NEW_TEMPORARY      (-1)
#define OO_FIRST_TEMPORARY_ID (-49)

/* Ids of the kernel classes. */
#define OO_OBJECT_CLASS       1
#define OO_CLASS_CLASS        2
#define OO_REFERENCE_CLASS    3
#define OO_METHOD_CLASS       4
#define OO_COLLECTION_CLASS   5
#define OO_ENCODING_CLASS     12

/* Flag bits of a record. */
#define OO_LEVEL_BITS   0x7FFFu    /* bit n: class level n is in the record */
#define OO_ALLOCATED    0x8000u    /* allocated by the object system */
#define OO_ROW          0x10000u   /* the object has a row in the catalogs */
#define OO_PERSISTENT   0x20000u   /* written back to the catalogs */
#define OO_TAG_SHIFT    18         /* bits 18 to 31: the record's memory tag, 0 for none */
#define OO_MAX_LEVEL    14

/* Datatypes of attributes. */
#define OO_DT_DATE        3    /* a date kept as its catalog text */
#define OO_DT_ROUTINE     5    /* a routine address, in memory only */
#define OO_DT_CHAR        20
#define OO_DT_INTEGER     30   /* moves as a 4-byte integer whatever its catalog length */
#define OO_DT_FLOAT       31   /* 8 bytes */
#define OO_DT_C           32
#define OO_DT_TEXT        37
#define OO_DT_LONG_REMARK 43   /* kept in zr_longremarks */

#define OO_TABLE_SIZE          4096   /* slots of zrOOtable; slot 0 is never used */
#define OO_MAX_LEVEL_ATTRIBUTES 300   /* attributes of one level that load and write */
#define OO_NAME_SIZE           32     /* characters of zr_objects.object_name */
#define OO_SHORT_REMARK_SIZE   60     /* characters of a short remark as stored */
#define OO_LONG_REMARK_SIZE    600    /* characters of a long remark as stored */
#define OO_DATE_SIZE           25     /* characters of a catalog date */
#define OO_DBA_SIZE            33

/* ---- Records ------------------------------------------------------------------
 * Strings are pointers to NUL-ended text, a null pointer a null string. A
 * class's own attributes follow its super class's part of the record; the
 * records below keep the fields in the order and meaning of the catalogs,
 * with natural C types. Offsets that catalogs, copy files and references
 * hold (memsize, moffset, doffset) are logical: 4 bytes per word, 8 per
 * float, counted from 0 at the header's id; each class's field table maps
 * them to the record's real offsets. */

/* The header of every record: the whole instance of class Object, whose
 * attributes are the columns of zr_objects (class .. alter_date). */
typedef struct OO_OBJECT {
    int32_t  id;             /* object_id */
    uint32_t flags;          /* OO_LEVEL_BITS .. the tag */
    int32_t  class_id;       /* object_class */
    char    *name;           /* object_name, c(32) */
    int32_t  env;            /* object_env */
    char    *owner;          /* object_owner, c(24) */
    int32_t  is_current;
    char    *short_remark;   /* c(60) */
    char    *create_date;    /* a date as its 25-character text */
    char    *alter_date;
    char    *long_remark;    /* up to 600 characters, in zr_longremarks */
} OO_OBJECT;

/* One attribute of a class level: its column in the class's table. */
typedef struct OO_ATTRIBUTE {
    int32_t position;        /* 2 for a class's first attribute, counting up */
    char   *name;            /* the column name */
    int32_t datatype;        /* OO_DT_ */
    int32_t length;          /* the catalog length */
} OO_ATTRIBUTE;

/* A method's routine: the receiver, twelve argument words, one word back. */
typedef intptr_t (*OO_PROC)(OO_OBJECT *self, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                            intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9,
                            intptr_t a10, intptr_t a11, intptr_t a12);

/* The twelve argument words of a method routine's declaration. */
#define OO_WORDS intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, \
                 intptr_t, intptr_t, intptr_t, intptr_t

/* Class Class (2): table zrclass, key id; logical memsize 96. */
typedef struct OO_CLASS {
    OO_OBJECT header;
    char    *table;          /* the catalog table of the class's own level */
    char    *surrogate;      /* its key column */
    int32_t  super;          /* the super class's id; 0 for Object */
    int32_t  level;          /* 0 for Object, the super class's level + 1 otherwise */
    int32_t  keepstatus;     /* with a method's keepstatus, every call is logged */
    int32_t  hasarray;       /* instances end in an array of elements */
    int32_t  memsize;        /* the logical instance size */
    /* The master-reference fields: collection ids, -1 when not fetched,
     * 0 when there is none. */
    int32_t  subClasses;
    int32_t  instances;
    int32_t  masterRefs;
    int32_t  detailRefs;
    int32_t  methods;
    int32_t  attributes;     /* its elements are OO_ATTRIBUTE addresses */
} OO_CLASS;

/* Class Method (4): table zrmethod, key id; logical memsize 76. The name
 * is the selector. */
typedef struct OO_METHOD {
    OO_OBJECT header;
    int32_t  mclass;         /* the class whose method it is */
    char    *procname;       /* the routine's name */
    OO_PROC  procedure;      /* the routine (attribute entrypt); null until resolved */
    int32_t  argcount;       /* -1: variable */
    int32_t  defaultperm;
    int32_t  keepstatus;
    int32_t  fetchlevel;     /* above 0: the receiver's levels up to it load first */
    int32_t  classmeth;      /* 1: a class method, answered by class objects */
} OO_METHOD;

/* Class Reference (3): table zrreference, key id; logical memsize 72. A
 * master object holds at moffset the collection of its details; a detail
 * holds at doffset its master's id. Delete rules: -1 refuse while related
 * objects exist, 0 clear the details' reference, 1 destroy them too. */
typedef struct OO_REFERENCE {
    OO_OBJECT header;
    int32_t  master;         /* the master class */
    int32_t  mdelete;
    int32_t  moffset;
    char    *connector;      /* the detail's attribute that holds the master's id */
    int32_t  detail;         /* the detail class */
    int32_t  ddelete;
    int32_t  doffset;
} OO_REFERENCE;

/* Class Collection (5): table zrcollection, key id; logical memsize 60,
 * the elements not counted. An element is an object id or, in a class's
 * attribute list, an OO_ATTRIBUTE address. */
typedef struct OO_COLLECTION {
    OO_OBJECT header;
    int32_t   size;          /* the number of elements */
    int32_t   current;       /* the iteration's position */
    int32_t   atend;         /* 1 once the iteration has passed the last element */
    intptr_t *array;         /* the first element: after the record for one made by "new" */
} OO_COLLECTION;

/* Class Encoding (12): table zr_encodings, key object_id; logical memsize 56. */
typedef struct OO_ENCODING {
    OO_OBJECT header;
    int32_t  encode_object;  /* the encoded object's id */
    int32_t  encode_sequence;
    char    *encode_estring; /* the encoded-object text */
} OO_ENCODING;

/* An entry of the procedure table. */
typedef struct OO_PROCENTRY {
    int32_t     key;         /* a method id */
    const char *name;
    OO_PROC     procedure;
} OO_PROCENTRY;

/* ---- Globals of libformsrtdata ---------------------------------------------- */

extern OO_OBJECT *zrOOtable[OO_TABLE_SIZE];   /* the object table */
extern int32_t    zrOOsize;       /* static records entered by ZROOinit */
extern OO_OBJECT  zrOOnil;        /* the nil object: id 0, class 1, every level loaded */
/* The receiver of the running send, and its method record (an OO_METHOD);
 * both the nil object outside any send. */
extern OO_OBJECT *Self;
extern OO_OBJECT *_CurMeth;
extern uint32_t   LevelMask[32];  /* entry n: the bits of levels 0 to n */
extern int32_t    TempId;         /* the next temporary id; -49 at start */
extern int32_t    KernelTempId;
extern char       zrOODBA[OO_DBA_SIZE];   /* shown instead of the DBA's name */
extern int32_t    zrOODBAsize;
extern int32_t    ZRuserIndex;    /* 1 when the session user sorts after the DBA */
extern int32_t    DDebug;         /* not 0: every catalog statement's outcome is shown */
extern OO_PROCENTRY  zrOOProcTable[];     /* the procedure table, up to zrOOEndProcTable */
extern OO_PROCENTRY *zrOOEndProcTable;
extern int32_t    Pchar, Pctr, Opcode, Newline;

/* The static records, null-ended: the nil object, the kernel classes
 * Object, Class, Reference, Method, Collection and Encoding with their
 * methods, references and collections, and the classes of the tools. */
extern OO_OBJECT *ZRooObjects[];

/* The static class records. */
extern OO_CLASS O1, O2, O3, O4, O5, O12, O75, O1002, O1501, O1502, O1511, O1601, O2190, O2201,
    O2250, O3001;

/* Selector and column-name strings: senders pass these, so that dispatch
 * finds a method by address before it compares texts. */
extern const char _zrOOempty[], _altr_count[], _altr_date[], _zrOOalloc[], zrOOat[], _atEnd[],
    _atPut[], zrOOauthorized[], _catForm[], _catInit[], _cattable[], zrOOconfirmName[], _class[],
    _copy[], _copyId[], _create_date[], _currentName[], _decode[], _destroy[], _do[], _edit[],
    _encode[], _env[], _estring[], _fetch[], _fetch0[], _fetchAll[], _fetchDb[], _first[],
    zr_flush[], zr_flush0[], zr_flushAll[], _id[], _zr_longremarks[], _zr_objects[],
    _zrcatalog[], _zrdetail[], _zrsave[], _zrOOinit[], _init0[], _initDb[], _insertrow[],
    _isEmpty[], _isNil[], _is_current[], _last_altered_by[], _long_remark[], _markChange[],
    _mlook[], _name[], _nameOk[], zrOOnew[], _new0[], _newDb[], zrOOnext[], _noMethod[],
    _object[], _owner[], _ownercode[], _perform[], _print[], zrOOreadfile[], zrOOrename[],
    _sequence[], _setPermit[], _setRefNull[], _short_remark[], _subClass[], _subResp[],
    zrOOtime[], _title[], _chx[], _withName[], zrOOwritefile[];

/* ---- The object table, dispatch and allocation -------------------------------- */

/* The slot of `id` (from 1): with `record`, enters it there (replacing a
 * record of the same id) and returns the slot, or 0 after E_OO000E when
 * the table is full; without, the slot holding the id, or 0. Forgotten
 * slots are passed over by lookups and reused by later entries. */
int32_t OOhash(int32_t id, OO_OBJECT *record);

/* The record of `id`, loaded from the catalogs when it is not in the
 * table; null when it cannot be loaded. */
OO_OBJECT *OOp(int32_t id);

/* OOp of a class object, with its Class level loaded; null when the id is
 * not a class or cannot be loaded. */
OO_CLASS *OOpclass(int32_t id);

/* Takes the record's id out of the table (the record is not freed): the
 * nil object, or null when the id was not in the table. */
OO_OBJECT *ZROOforget(OO_OBJECT *record);

/* Sends `selector` with twelve words: to the object of `id`; to a record;
 * to a record, the lookup starting above the class that defines the
 * running method; and to a record through the given class (null: the
 * receiver's own, or the receiver itself for a class object). Each returns
 * the method's answer, or 0 (E_OO003C for a receiver that cannot be
 * found; E_OO0020 through "noMethod" for a selector no class answers). */
intptr_t OOsnd(int32_t id, const char *selector, OO_WORDS);
intptr_t OOsndSelf(OO_OBJECT *record, const char *selector, OO_WORDS);
intptr_t OOsndSuper(OO_OBJECT *record, const char *selector, OO_WORDS);
intptr_t OOsndAt(OO_CLASS *cls, OO_OBJECT *record, const char *selector, OO_WORDS);

/* A record of `size` real bytes, zeroed, under `tag` (0: the current tag),
 * with `id` (-1: a new temporary one), class, level 0, the allocation bit,
 * the persistent bit for a permanent id, and the tag (when it fits the
 * flags), entered in the table; null after E_OO000D or E_OO000E. */
OO_OBJECT *zrooMemAlloc(OO_CLASS *cls, int32_t id, FE_TAG tag, uint32_t size);

/* A copy of `text` under the record's tag, or in untagged memory for a
 * record without one; null for a null text or without memory. */
char *zrooStrAlloc(OO_OBJECT *record, const char *text);

/* The procedure of `key` in the procedure table, and the name of a
 * procedure; null when none matches. */
OO_PROC Mproc(int32_t key);
const char *Msym(OO_PROC procedure);

/* Starts the object system after the tool session is open: enters the
 * static records once per process, then the null-ended `list` of a tool's
 * own records (null: none), refusing with E_OO0053 a record whose id is
 * below -48 or taken by another record; sets ZRuserIndex and zrOODBA. */
void ZROOinit(OO_OBJECT **list);
/* ZRuserIndex for the user `name` against the session's DBA. */
void OOsetuser(const char *name);
/* zrOODBA. */
char *ZROOgdGetDBA(void);
/* Entry points that do nothing. */
void D(void);
void D0(void);

/* ---- Object ids ------------------------------------------------------------------ */

/* The next temporary id (TempId, then counted down). */
int32_t ZROOtmpId(void);
/* 1 when `id`, compared unsigned, lies above TempId: the temporary ids
 * handed out and the static negative ids. */
int32_t OOisTempId(int32_t id);
/* Sets the size of the blocks reserved from zr_id (from the next
 * reservation on); the size before. */
int32_t ZROOsetidDelta(int32_t size);
/* The next permanent id, reserving a block from zr_id when the last one is
 * used up, in a front-end transaction of its own unless one is open. Fatal
 * E_OO003E, E_OO000F, or E_OO0055 after five failed reservations. */
int32_t ZROOnewId(void);

/* ---- Loading ------------------------------------------------------------------------ */

/* Loads the levels of the record's classes from `cls` up to Object
 * (excluded) that lie at most at `level` and are not loaded (every one for
 * a negative level): 1 when one was loaded, 0 when none was needed, -1 on
 * failure. */
int32_t checkAt(OO_OBJECT *record, OO_CLASS *cls, int32_t level);
/* The level-0 load of a record from zr_objects: its id, or 0. */
int32_t fetchAt0(OO_OBJECT *record);
/* Grows a record from `old_size` to `new_size` real bytes (the new part
 * zeroed) and enters the copy under the same id: the id, or 0 after
 * E_OO001A. The old record is not freed. */
int32_t OOextend(OO_OBJECT *record, uint32_t old_size, uint32_t new_size);
/* The collection id in the record's master-reference field at logical
 * `offset` (the record's own level loaded first): 0 for none, and after
 * E_OO0044 for one not fetched. */
int32_t OOcheckRef(OO_OBJECT *record, int32_t reference, int32_t offset);
/* A new collection of the ids of the reference's detail objects whose
 * connector holds the record's id: its id (the empty collection for
 * none), or 0. */
int32_t fetchRef(OO_OBJECT *record, int32_t reference);
/* The master reference of the class (or a super class) whose moffset is
 * `offset`; 0 for none. */
int32_t masterOff(int32_t class_id, int32_t offset);
/* The reference of a detail-references collection whose connector is the
 * attribute's name; 0 for none. */
int32_t detailref(int32_t collection, const OO_ATTRIBUTE *attribute);
/* The error number of the last statement, reported as E_OO0018 with the
 * operation and table when not 0. */
int32_t zrooInqResult(const char *operation, const char *table);
/* E_OO001B and E_OO001C with a table or class name and an id text. */
void tooMany(const char *name, const char *id_text);
void tooFew(const char *name, const char *id_text);
/* The object's alter date, read from zr_objects into `buffer` (26 bytes)
 * and into the record: the id, or 0. */
int32_t OOalter_date(int32_t id, char *buffer);
/* The object's sequenced text (its long remark for zr_longremarks, into a
 * buffer of OO_LONG_REMARK_SIZE + 1 bytes; another table's column into a
 * buffer of its length + 1): the id (an empty buffer for a temporary id or
 * an object without a row), or 0 on a statement error. */
int32_t OOrd_seqText(int32_t id, char *buffer, const char *table, const char *column);
/* 1 when zr_objects has a row for the id, else 0. */
int32_t OOisInDb(int32_t id);

/* ---- Writing ------------------------------------------------------------------------ */

/* The level-0 write to zr_objects (UPDATE when the row exists, else or
 * when no row was updated INSERT), then the long remark: the id, or 0. */
int32_t flushAt0(OO_OBJECT *record);
/* Writes the text (at most OO_LONG_REMARK_SIZE characters) as the
 * object's long remark, replacing the one stored: the id, or 0. */
int32_t OOwr_seqText(int32_t id, const char *text, const char *table, const char *column);
/* Logs a call of the method on the record in the DRAL status tables: the
 * error number of the last statement. */
int32_t putstatus(OO_OBJECT *record, OO_METHOD *method);

/* ---- The print sink ----------------------------------------------------------------
 * The printing methods and the writer of encoded text hand printf-style
 * pieces to one process-wide sink: a file (standard output at first), in
 * which every piece ends with a newline, or a growing buffer, in which the
 * pieces join. */

/* Formats one piece and hands it to the current writer. */
void P(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* Starts buffer output: a buffer of `size` bytes (at least 2048) under
 * `tag`, empty; *where holds its address and follows it whenever it grows
 * (doubled, the old one left to its tag, once fewer than 1024 bytes remain
 * or before a piece that does not fit). No memory ends the process. */
void Psetbuf(uint32_t size, FE_TAG tag, char **where);
/* Starts file output on stdout or stderr, or on the file of that name
 * (opened for writing; one that cannot be opened leaves the stream as it
 * was). A file the sink opened stays open. */
void Psetfile(const void *stream_or_name);
/* The two writers: a piece and a newline onto the stream, flushed; a piece
 * appended to the buffer (nothing without one). */
void Pfile(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Pbuf(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* ---- Encoded-object text ------------------------------------------------------------
 * An object and the objects it refers to as one text: "V60", a newline,
 * then entries "*id{values}", each class level's values followed by ";"
 * and the levels below the starting one marked by "/". The reader takes
 * strings shorter than OO_ENCODED_STRING_LIMIT, lists of at most
 * OO_ENCODED_LIST_LIMIT elements, OO_RELOCATION_LIMIT relocated ids and no
 * more values than the record has fields; anything beyond, or text it
 * cannot read, fails the decode with E_OO0056. */

#define OO_ENCODED_STRING_LIMIT 19900
#define OO_ENCODED_LIST_LIMIT   1000
#define OO_RELOCATION_LIMIT     200
#define OO_RELOCATE_ABOVE       10000   /* with relocation, ids above it are replaced */
/* The room zrooValueDecode may fill: a double aligned up to 8 bytes. */
#define OO_DECODE_FIELD_SIZE    16

/* Writes the values of the class levels of the record from the class up
 * (through the print sink), those below `level` first marked by "/": the
 * logical offset after the class's fields. */
int32_t OBencAtts(OO_OBJECT *record, int32_t class_id, int32_t level);
/* Reads one value at *position (blanks skipped; moved past it) into
 * `field`, which holds OO_DECODE_FIELD_SIZE bytes: an int32_t for "I",
 * "O", "N", "U" and a list (a new collection's id, 0 for an empty one), a
 * char * (a copy from ZRSTalloc, or null) for a string, a double at the
 * field's address aligned up to 4 bytes for "F". The bytes filled (4,
 * sizeof(char *), or 8 and the alignment; 0 for "/" and ";"), or -1 after
 * E_OO0056. Ids of "O" below -1, or above OO_RELOCATE_ABOVE with
 * `relocate`, are relocated. */
int32_t zrooValueDecode(const char **position, void *field, int32_t relocate);
/* The number of kind 'F', 'O', 'I' or 'V' written from `start` up to `end`
 * into `field` as zrooValueDecode does: the bytes filled, or -1 after
 * E_OO0056 for text that is no number (a 'V' header's is not checked). */
int32_t zrooNumDecode(int32_t kind, const char *start, const char *end, int32_t relocate, void *field);
/* Empties the relocation map. */
void relocInit(void);
/* The new id of `old` in the relocation map, a new temporary id recorded
 * the first time; -1 and 0 as they are; 0 after E_OO0056 when the map
 * holds OO_RELOCATION_LIMIT ids already. */
int32_t relocId(int32_t old);
/* The width of zr_encodings.encode_estring as the server describes it
 * (asked until an answer came, then kept), or 0. */
int32_t ZROOencodedSize(void);

/* ---- Records of the root methods ---------------------------------------------------- */

/* Prints the fields of the record's class levels from the class up as
 * lines of an initialiser through the print sink: the class's logical
 * instance size. */
int32_t OBprAtts(OO_OBJECT *record, int32_t class_id);
/* The reference rules of the record's class level (not of its super
 * classes) when it is destroyed: 1 when no reference that refuses (-1)
 * has related objects (else 0 after E_OO0022); 1 when the details of the
 * references that clear (0) were cleared and written and the related
 * objects of those that cascade (1) destroyed (under their own rules),
 * else 0. A master's detail collection not fetched yet is fetched. */
int32_t destroyRestrict(OO_OBJECT *record);
int32_t destroyCascade(OO_OBJECT *record);

/* Gives the record its class's super class (returns it), or null when the
 * class has none; a null record or class 0 is returned as it is. */
OO_OBJECT *ZROBdemote(OO_OBJECT *record);
/* Gives the record the class of `cls` again. */
void ZROBpromote(OO_OBJECT *record, OO_CLASS *cls);

/* The id of the collection's first element whose "name" is `name`; 0. */
int32_t zroCOmatchName(OO_COLLECTION *collection, const char *name);

/* ---- Catalog rows and the objects behind them ---------------------------------------
 * A catalog row as a tool lists it: texts NUL-ended and cut to their
 * columns. The id routines find an object by class and name, check that
 * the user may change it, destroy, rename, message and write it: each
 * gives 0 on success and 1 on failure, writes a found object's class and
 * id back through the pointers, and reports E_OO0026 for a name that names
 * nothing the user may change and E_OO0027 for a new name already taken
 * (severity 0). */

#define E_OO0026_NO_SUCH_OBJECT   0x870026  /* class name, object name; not found or not the
                                               user's to change */
#define E_OO0027_NAME_TAKEN       0x870027  /* kind text, new name */
#define OO_COMPONENT_NAME         0x10870009 /* the kind text of application components */

typedef struct OO_CATROW {
    int32_t id;                                    /* 0 or less: no stored object */
    int32_t class_id;
    char    name[OO_NAME_SIZE + 1];
    char    owner[OO_NAME_SIZE + 1];
    int32_t env;
    int32_t is_current;
    char    short_remark[OO_SHORT_REMARK_SIZE + 1];
    char    create_date[OO_DATE_SIZE + 1];
    char    alter_date[OO_DATE_SIZE + 1];
    char    long_remark[OO_LONG_REMARK_SIZE + 1];
    int32_t alter_count;
    char    last_altered_by[OO_NAME_SIZE + 1];
} OO_CATROW;

/* With an id of 0 or less, finds the class's object of the name owned by
 * the owner (null: the user's, else the DBA's) and stores its id and
 * class; with a positive id succeeds at once without an owner, and with
 * one only when the user may change an object of that id, class, name and
 * owner. */
int32_t ZROOidCheck(int32_t *class_id, int32_t *id, char *name, char *owner);
/* Makes the in-memory object of the id with the attribute values (Object's
 * order: name, env, owner, is_current, short remark, create date, alter
 * date, long remark, then the class's own): a new permanent one for an id
 * of 0 or less, stored back in *id. */
int32_t ZROOidObject(int32_t class_id, int32_t *id, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                     intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9, intptr_t a10);
/* ZROOidCheck, then "destroy" to the object. */
int32_t ZROOidDestroy(int32_t *class_id, int32_t *id, char *name, char *owner);
/* ZROOidCheck, then the object's new name confirmed and, unless another
 * object of the class already has it (E_OO0027), "rename". */
int32_t ZROOidRename(int32_t *class_id, int32_t *id, char *name, char *owner, char *new_name);
/* ZROOidCheck without an owner, then `selector` with the seven words to
 * the object (its answer is not used). */
int32_t ZROOidFetch(int32_t *class_id, int32_t *id, char *name, const char *selector, intptr_t a1, intptr_t a2,
                    intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7);
/* "init" to the object of a positive id, else "newDb" to the class, then
 * "ZRflushAll": its answer stored as the id. */
int32_t ZROOidWrite(int32_t class_id, int32_t *id, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4,
                    intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t a9);
/* Makes or updates the in-memory object of a catalog row, owned by the
 * user; a row without a stored object gets a new permanent id, written
 * into the row. The object is marked persistent; a new one has no row in
 * zr_objects yet. 1 when the class cannot make it. */
int32_t OOcatObject(int32_t class_id, OO_CATROW *row);
/* Fills a catalog row from the object of the id (alter_count and
 * last_altered_by untouched); 1 when there is none. */
int32_t OOcatRecord(int32_t id, OO_CATROW *row);

/* ---- Method routines (OO_PROC), by class and selector ----------------------------------
 * Class methods of Object: "alloc" (a1 id; a record of the class's size
 * under a tag of its own: the id or 0), "mlook" (a1 selector, a2 class
 * message flag: the method id or 0), "new" and "new0" (alloc with a1 to
 * a3, then "init" or "init0" with a2 to a10: init's answer), "newDb" (a
 * new permanent id, "initDb" with a2 to a10, written at once when a1 is
 * not 0: the id or 0), "perform" (a1 selector, a2 to a11 sent to the
 * class itself), "withName" (a1 name, a2 owner or null: the id of the
 * class's object of that name owned by the owner, or by the user or the
 * DBA, the user's first; 0). */
intptr_t zrooAlloc(OO_OBJECT *self, OO_WORDS);
intptr_t zrooClook(OO_OBJECT *self, OO_WORDS);
intptr_t zrooCnew(OO_OBJECT *self, OO_WORDS);
intptr_t zrooC0new(OO_OBJECT *self, OO_WORDS);
intptr_t zrooCDbnew(OO_OBJECT *self, OO_WORDS);
intptr_t zrooCperform(OO_OBJECT *self, OO_WORDS);
intptr_t zrooCwithName(OO_OBJECT *self, OO_WORDS);

/* Loading and writing methods of Object: "fetch0" (the first load of the
 * id in the receiver's first word), "fetch" (a1 class id: that level),
 * "fetchAll" (the levels not loaded), "fetchDb" (every level again),
 * "flush" (a1 class id: that level), "flush0" (the Object level),
 * "ZRflushAll" (every loaded level, most derived first, each by the
 * statement kind the row bit gave at the start): the id, or 0. */
intptr_t fetch0(OO_OBJECT *self, OO_WORDS);
intptr_t fetchAt(OO_OBJECT *self, OO_WORDS);
intptr_t fetchAll(OO_OBJECT *self, OO_WORDS);
intptr_t fetchDb(OO_OBJECT *self, OO_WORDS);
intptr_t flushAt(OO_OBJECT *self, OO_WORDS);
intptr_t flush0(OO_OBJECT *self, OO_WORDS);
intptr_t ZRflushAll(OO_OBJECT *self, OO_WORDS);

/* Simple methods of Object: "class" (the class id), "name", "isNil" and
 * "isEmpty" (1 for a null receiver or id 0), "markChange" (is_current,
 * set to 0), "init", "init0", "initDb" (a1 name, a2 env, a3 owner, a4
 * is_current, a5 short remark (null: empty), a6 create and a7 alter date
 * (null: kept), a8 long remark: the id), "setPermit" (0), "subResp" (a1
 * selector: E_OO0021, 0), "edit" (subResp "edit"), "noMethod" (a1
 * selector: E_OO0020, the id). */
/* The methods of class Class over the class catalogs (DRAL): "fetch"
 * (Cfetch: the Class level with the methods, master and detail references
 * and attributes of the class, the id or 0), "destroy" (Cdestroy: the
 * class's rows, kinds and table; 1, or 0 when the object part stays, and
 * E_OO0057 for a table that is a catalog or a system class's), "nameOk"
 * (CnameOk, a1 name: 1, or 0 after E_OO0038 or E_OO0039), "rename"
 * (Crename, a1 name) and "subClass" (CsubClass: a1 name, a2 short remark,
 * a3 table, a4 key column, a5 keepstatus; the new class's id, written, or
 * 0). */
intptr_t Cfetch(OO_OBJECT *self, OO_WORDS);
intptr_t Cdestroy(OO_OBJECT *self, OO_WORDS);
intptr_t CnameOk(OO_OBJECT *self, OO_WORDS);
intptr_t Crename(OO_OBJECT *self, OO_WORDS);
intptr_t CsubClass(OO_OBJECT *self, OO_WORDS);
intptr_t OBclass(OO_OBJECT *self, OO_WORDS);
intptr_t OBname(OO_OBJECT *self, OO_WORDS);
intptr_t OBisNil(OO_OBJECT *self, OO_WORDS);
intptr_t OBisEmpty(OO_OBJECT *self, OO_WORDS);
intptr_t OBmarkChange(OO_OBJECT *self, OO_WORDS);
intptr_t OBinit(OO_OBJECT *self, OO_WORDS);
intptr_t OBsetPermit(OO_OBJECT *self, OO_WORDS);
intptr_t OBsubResp(OO_OBJECT *self, OO_WORDS);
intptr_t OBedit(OO_OBJECT *self, OO_WORDS);
intptr_t OBnoMethod(OO_OBJECT *self, OO_WORDS);

/* Methods of Collection: "alloc" (class method: a1 id, a2 memory tag, a3
 * element count), "init" (a2 count), "at" (a1 index: the element, or 0
 * after E_OO0010), "atPut" (a1 index, a2 element: the element, or 0 after
 * E_OO0011), "isEmpty", "first", "next", "atEnd", "currentName" (the
 * current element's name), "do" (a1 selector, a2 to a12 sent to each
 * element: 0), "print". */
intptr_t zroCOalloc(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOinit(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOat(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOpatPut(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOisEmpty(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOfirst(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOnext(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOxatEnd(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOcurrentName(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOdo(OO_OBJECT *self, OO_WORDS);
intptr_t zroCOprint(OO_OBJECT *self, OO_WORDS);

/* Methods of Method and Reference ("init", "initDb"). */
intptr_t Minit(OO_OBJECT *self, OO_WORDS);
intptr_t MinitDb(OO_OBJECT *self, OO_WORDS);
intptr_t REinit(OO_OBJECT *self, OO_WORDS);
intptr_t REinitDb(OO_OBJECT *self, OO_WORDS);

/* Methods of Encoding: "init" and "initDb" (a1 the encoded object's id, a2
 * not 0 when its rows exist, a3 the text, kept as a copy: the id),
 * "fetch" (the text of the rows of encode_object, its pieces joined as
 * stored: the id, or 0 after a failed statement), "ZRflushAll" (the rows
 * replaced by the text in pieces of ZROOencodedSize() characters, in a
 * front-end transaction unless one is open: the id, or 0 with nothing
 * stored), "decode" (a1 not 0 to relocate ids above OO_RELOCATE_ABOVE too:
 * the first object's id, or 0 after E_OO0051 or E_OO0056), "destroy" (the
 * rows: the id), "readfile" (a class method; a1 a file name: a new
 * Encoding of the whole file, not stored, or 0), "writefile" (a1 a file
 * name: the status of writing the text and a newline, or of the open).
 * Object's "encode" (a1 the starting level, a2 not 0 for the header
 * first) writes the entry through the print sink: the id. */
intptr_t ENinit(OO_OBJECT *self, OO_WORDS);
intptr_t ENfetch(OO_OBJECT *self, OO_WORDS);
intptr_t ENflush(OO_OBJECT *self, OO_WORDS);
intptr_t ENdecode(OO_OBJECT *self, OO_WORDS);
intptr_t ENdestroy(OO_OBJECT *self, OO_WORDS);
intptr_t ENreadfile(OO_OBJECT *self, OO_WORDS);
intptr_t ENwritefile(OO_OBJECT *self, OO_WORDS);
intptr_t OBencode(OO_OBJECT *self, OO_WORDS);

/* Further methods of Object: "copy" (a copy with a new permanent id and
 * no row, its strings its own: the id or 0), "copyId" (the copy's record,
 * still under the receiver's id, or null after E_OO001F), "destroy" (a1
 * not 0 to apply no reference rule; the rules of every level first, then
 * the rows of every level with a table, most derived first, and the long
 * remark: 1, or 0), "print" (to standard output), "rename" (a1 the name,
 * written at once: the old name, or 0 with the old name kept), "setRefNull"
 * (a1 a reference: the receiver's field of its master cleared and its
 * level written), "time" (a1 a selector, a2 to a11 its words: its answer,
 * the server's counters logged in zrperform and printed), "authorized" (1
 * when the user owns the receiver), "confirmName" (a1 a name, a2 not 0 for
 * no check: -1 for no check, 0 when the save must not go on, else the id
 * to save under: the receiver's, or a copy's for a stored receiver). */
intptr_t OBcopy(OO_OBJECT *self, OO_WORDS);
intptr_t OBcopyId(OO_OBJECT *self, OO_WORDS);
intptr_t OBdestroy(OO_OBJECT *self, OO_WORDS);
intptr_t OBprint(OO_OBJECT *self, OO_WORDS);
intptr_t OBrename(OO_OBJECT *self, OO_WORDS);
intptr_t OBsetRefNull(OO_OBJECT *self, OO_WORDS);
intptr_t OBtime(OO_OBJECT *self, OO_WORDS);
intptr_t zrobAuthorized(OO_OBJECT *self, OO_WORDS);
intptr_t zrobCheckName(OO_OBJECT *self, OO_WORDS);
intptr_t zrobConfirmName(OO_OBJECT *self, OO_WORDS);

/* Makes "confirmName" ask the user about a name another object has (until
 * the process ends), instead of refusing it. */
void zrooInteractive(void);

/* ---- Catalog lists ---------------------------------------------------------------------
 * A front-end tool lists the objects of one class in a table field of its
 * own form: the visible columns "name", "owner" and "short_remark" and the
 * hidden ones that ZROOctTFldInit declares. The catalog record names the
 * form, the table field and the class, and carries the method table
 * through which every list routine calls the others, so that a tool may
 * replace slots with routines of its own (ZRooCatClass is the system's
 * table). Errors are reported with ZRUGerr at severity 0; none ends the
 * tool. */

#define E_OO0002_DESTROYING       0x870002  /* class name, object name (shown while it runs) */
#define E_OO0003_NOT_DESTROYED    0x870003  /* class name, object name */
#define E_OO0004_RENAME_PROMPT    0x870004  /* the prompt for the new name */
#define E_OO0005_BAD_NEW_NAME     0x870005  /* new name, class name */
#define E_OO0006_LIST_EMPTY       0x870006  /* class name; the list holds no object */
#define E_OO0007_NAME_BLANK       0x870007  /* class name; the current row has no name */
#define E_OO0008_NONE_MATCHES     0x870008  /* class name; no object has the typed name */
#define E_OO0009_RENAMING         0x870009  /* class name, old name, new name */
#define E_OO000B_WRITING          0x87000B  /* class name, object name */
#define E_OO000C_NOT_WRITTEN      0x87000C  /* class name, object name */
#define OO_DESTROY_TITLE          0x10870003 /* title of the destroy confirmation */
#define OO_LOADING_LIST           0x10870004 /* class name; shown while the list loads */

struct OO_CATALOG;
struct OO_MENUITEM;

/* A routine of a tool that a catalog frame calls with the object's id and
 * the tool's data. */
typedef int32_t (*OO_FRAME_PROC)(int32_t id, void *data);

/* The method table of a catalog list: thirteen slots in this order and a
 * null pointer after them. */
typedef struct OO_CATCLASS {
    /* 0: ZROOct0Init */
    void (*init)(struct OO_CATALOG *cat, OO_CLASS *cls, const char *form, const char *table,
                 int32_t update);
    /* 1: ZROOctEmpty */
    void (*empty)(struct OO_CATALOG *cat);
    /* 2: ZROOctCheck */
    int32_t (*check)(struct OO_CATALOG *cat, OO_CATROW *row);
    /* 3: ZROOctLoad */
    void (*load)(struct OO_CATALOG *cat, const char *pattern, const char *current);
    /* 4: ZROOctDestroy */
    int32_t (*destroy)(struct OO_CATALOG *cat, OO_CATROW *row);
    /* 5: ZROOctRename */
    int32_t (*rename)(struct OO_CATALOG *cat, OO_CATROW *row, char *old_name);
    /* 6: ZROOctFetch */
    int32_t (*fetch)(struct OO_CATALOG *cat, const char *selector, OO_CATROW *row, intptr_t a1,
                     intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7);
    /* 7: ZROOctMoreInfo, the detail frame */
    int32_t (*more_info)(struct OO_CATALOG *cat, OO_CATROW *row, const char *form, const char *title,
                         void *data, OO_FRAME_PROC init, OO_FRAME_PROC leave, void *unused1,
                         void *unused2, OO_FRAME_PROC save, struct OO_MENUITEM *items,
                         const char *helpfile);
    /* 8: ZROOctTFldInit */
    void (*tfld_init)(struct OO_CATALOG *cat, const char *mode);
    /* 9: ZROOctxTFldLoad */
    void (*tfld_load)(struct OO_CATALOG *cat, const char *pattern, const char *current,
                      int32_t *row_number);
    /* 10: ZROOctRowLoad */
    void (*row_load)(struct OO_CATALOG *cat, OO_CATROW *row);
    /* 11: ZROOctInsertRow */
    void (*insert_row)(struct OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number);
    /* 12: ZROOctPutRow */
    void (*put_row)(struct OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number);
    void *end;   /* null */
} OO_CATCLASS;

/* The catalog record of a list. */
typedef struct OO_CATALOG {
    const OO_CATCLASS *methods;   /* ZRooCatClass, or a table of the same shape */
    const char *form;             /* the form that holds the table field */
    const char *table;            /* the table field */
    OO_CLASS *cls;                /* the class listed: its id and its name are used */
    int32_t maxrow;               /* rows the table field shows */
    int32_t update;               /* not 0: update mode, with an empty row to type a name into */
} OO_CATALOG;

/* The system's method table (libformsrtdata). */
extern const OO_CATCLASS ZRooCatClass;

/* Slot 0: makes name confirmation interactive, fills the record, starts
 * the table field (slot 8, "update" or "read"), inquires maxrow and, in
 * update mode, appends an empty row. */
void ZROOct0Init(OO_CATALOG *cat, OO_CLASS *cls, const char *form, const char *table, int32_t update);
/* Slot 1: clears the table field; in update mode one empty row (id -1)
 * follows and the form goes into update mode. */
void ZROOctEmpty(OO_CATALOG *cat);
/* Slot 2: 0 when the current row names one object (read into `row` when
 * given), 1 otherwise: E_OO0006 for an empty list, E_OO0007 for a blank
 * name, E_OO0008 for a typed name that matches nothing (the list is
 * emptied and the name put back). A typed name reloads the list with it. */
int32_t ZROOctCheck(OO_CATALOG *cat, OO_CATROW *row);
/* Slot 3: clears the table field and loads the objects whose names match
 * the pattern (slot 9), scrolling to the row of `current` when it is
 * listed. */
void ZROOctLoad(OO_CATALOG *cat, const char *pattern, const char *current);
/* Slot 8: starts the table field in `mode` (null: "update") and declares
 * the hidden columns. */
void ZROOctTFldInit(OO_CATALOG *cat, const char *mode);
/* Slot 9: ZROOctObjLoad over the class's range of classes, owned by the
 * session user (or the DBA). */
void ZROOctxTFldLoad(OO_CATALOG *cat, const char *pattern, const char *current, int32_t *row_number);
/* Slot 10: appends the row to the table field. */
void ZROOctRowLoad(OO_CATALOG *cat, OO_CATROW *row);
/* Slot 11: inserts a row after display row `row_number` and writes the
 * object into it. */
void ZROOctInsertRow(OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number);
/* Slot 12: rewrites display row `row_number` from the object. */
void ZROOctPutRow(OO_CATALOG *cat, OO_OBJECT *object, int32_t row_number);
/* Slot 4: destroys the object of the current row after the user confirms
 * it: 0 when destroyed, else 1. */
int32_t ZROOctDestroy(OO_CATALOG *cat, OO_CATROW *row);
/* Slot 5: renames the object of the current row to a name asked of the
 * user: 0 when renamed, else 1; the old name goes into `old_name` (33
 * bytes) when given. */
int32_t ZROOctRename(OO_CATALOG *cat, OO_CATROW *row, char *old_name);
/* Slot 6: sends `selector` with the seven words to the object of the
 * current row: 1 when the row names no object, else 0. */
int32_t ZROOctFetch(OO_CATALOG *cat, const char *selector, OO_CATROW *row, intptr_t a1, intptr_t a2,
                    intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7);

/* Loads the objects of the class (with `range`, of every class of its
 * hundred) whose names match `pattern` ('*' and '?' wildcards; null or
 * empty: all) and whose owner matches `owner_pattern` (null or empty: all
 * owners, every row shown; else a user's object hides the DBA's of the
 * same name), in name order, through slot 10. The row number of
 * `current` goes into *row_number when it is listed. Nothing is loaded
 * when the query fails. */
void ZROOctObjLoad(OO_CATALOG *cat, int32_t range, const char *pattern, const char *owner_pattern,
                   const char *current, int32_t *row_number);
/* The same list joined with `tables` (names, checked) under the tool's
 * condition `where` (statement text of the tool, never typed input), for
 * the session user and the DBA: 0, or the error of the cursor open
 * (nothing loaded; E_UI0041 for a table text that is no names). */
int32_t ZROOcfd_catFormDynamic(OO_CATALOG *cat, int32_t range, const char *pattern, const char *current,
                               const char *where, const char *tables, int32_t *row_number);

/* Loads a list on a record of its own: with `where`, joined with
 * "zr_vzknames"; else the session user's and the DBA's objects. */
void OBcatForm(OO_CLASS *cls, const char *form, const char *table, int32_t range, const char *pattern,
               const char *current, const char *where);
/* Starts a table field for a list in `mode` (null: update, no empty row;
 * else with one empty row). */
void OBcatInit(OO_CLASS *cls, const char *form, const char *table, const char *mode);
/* Inserts the object into a list after display row `row_number`. */
void OBinsertrow(OO_OBJECT *object, const char *form, const char *table, int32_t row_number);

/* The exported list calls, by class id. */
void OOcatTableLoad(int32_t class_id, const char *form, const char *table, int32_t range,
                    const char *pattern, const char *current, const char *where);
void OOcatEmpty(int32_t class_id, const char *form, const char *table);
/* Slot 2 on the current row: 0 when it names an object (read into `row`). */
int32_t OOcatCheck(int32_t class_id, const char *form, const char *table, OO_CATROW *row);
/* Adds the forms "zrcatalog", "zrdetail" and "zrsave" from the form index
 * file: 0, or 1 when one cannot be added. */
int32_t OOcatinit(void);
/* Slots 4, 5 and 6 on a list; their results. */
int32_t OOcatDestroy(int32_t class_id, const char *form, const char *table, OO_CATROW *row, int32_t update);
int32_t OOcatRename(int32_t class_id, const char *form, const char *table, OO_CATROW *row, int32_t update);
int32_t OOcatRead(int32_t class_id, OO_CATROW *row, const char *form, const char *table,
                  const char *selector, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5,
                  intptr_t a6, intptr_t a7);
/* Writes the object (ZROOidWrite) and lists it in name order, replacing a
 * row of the same name: 0, or 1 after E_OO000C. */
int32_t OOcatWrite(int32_t class_id, int32_t *id, const char *name, const char *form, const char *table,
                   intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6,
                   intptr_t a7, intptr_t a8, intptr_t a9);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
