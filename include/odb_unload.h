/* The object database's unload utility in library form (libodbunload): the
 * entry odb_UtyUnload, its option and phase globals, the class list, and
 * the text unload file's output routines. Routines return 0 or a message
 * number of facility 0x12; the entry returns 0, -1 or 206. */
#ifndef ODB_UNLOAD_H
#define ODB_UNLOAD_H

#include <stddef.h>
#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct ODB_CB;      /* the object database's control block */
struct ODB_CLASS;   /* and its class record */

/* Option bits of uld_optflag. */
#define ULD_OPT_DEFINITION  0x1          /* -s: class definitions */
#define ULD_OPT_CLASSVALUE  0x2          /* -d class: values of class-level properties */
#define ULD_OPT_INSTANCE    0x4          /* -d instance: instances */
#define ULD_OPT_LIBRARY     0x100        /* -l file: the method library, sources kept */
#define ULD_OPT_LIBRARY_NIL 0x200        /* -L file: the method library, sources NIL */
#define ULD_OPT_PROGRESS    0x400        /* caller: progress lines for instances */
#define ULD_OPT_COMMENT     0x10000      /* -c: comment header lines */
#define ULD_OPT_MEDIA       0x1000000    /* -m file: the media file */
#define ULD_OPT_MEDIAFAMILY 0x2000000    /* -M family: the media family */
#define ULD_OPT_SERVER      0x40000000   /* caller: server condition */
#define ULD_OPT_SYSTEM      0x80000000u  /* caller: system unload */

/* Messages of the unload. */
#define ULD_END_OF_LIST       0x1210CD   /* uld_GetUnloadClass: no class is left */
#define ULD_NO_SUCH_CLASS     0x12108A   /* a listed class does not exist */
#define ULD_PATH_TOO_LONG     0x121265   /* a path over 256 characters */
#define ULD_DONE              0x1212EE   /* the completion notice */
#define ULD_NOT_DEFINED       0x1212F7   /* a listed class is not defined; skipped */
#define ULD_FAILED            0x1212FD   /* a step of the unload failed, with its status */
#define ULD_NOT_CREATED       0x1212FE   /* the text file cannot be created */
#define ULD_FILE_EXISTS       0x121301   /* the text file's path is an existing file */
#define ULD_PATH_EXISTS       0x121305   /* the text file's path exists and is no file */
#define ULD_EMPTY_FAMILY      0x121332   /* a family with no class to unload */
#define ULD_SYSTEM_FAMILY     0x121339   /* a system family without the system bit */
#define ULD_SYSTEM_CLASS      0x12133A   /* a system class without the system bit */
#define ULD_NO_CLASSMANAGER   0x12133B   /* the family's ClassManager cannot be read */
#define ULD_NAME_TOO_LONG     0x12133C   /* a class or family name over 32 bytes */
#define ULD_UNKNOWN_FAMILY    0x121342   /* the family has no ClassManager */
#define ULD_SERVER_REFUSED    0x121355   /* the server condition without the server flag */
#define ULD_NO_MEMORY         0x121009   /* a copy cannot be allocated */
#define ULD_WRITE_FAILED      0x121001   /* a write failed, with the system's text */
#define ULD_FILE_TOO_LARGE    0x121285   /* a write passed the largest file size */
#define ULD_DISK_FULL         0x1213BB   /* a write found the device full */
#define ULD_USAGE             0x132023   /* the usage text */

#define ULD_AREA      50        /* the area of the class list */
#define ULD_AREA_SIZE 0x20000
#define ULD_NAME_SIZE 33        /* a name of 32 bytes and its zero */
#define ULD_MAX_PATH  256


/* A decoded value. The value word holds integers, shorts, floats and
 * booleans itself and points to the storage of every other type. */
#define ULD_VAL_NIL        0x1u
#define ULD_VAL_EMPTY      0x2u          /* an EMPTY collection */
#define ULD_VAL_SYMBOLS    0x4u          /* an empty collection written as its two symbols */
#define ULD_VAL_ZEROOID    0x10u
#define ULD_VAL_VOIDOID    0x20u
#define ULD_VAL_TUPLE      0x80000u      /* the value word heads the list of its elements */
#define ULD_VAL_COLLECTION 0x1000000u    /* the value word heads the list of its elements */
#define ULD_VAL_BORROWED   0x40000000u   /* the storage belongs to the caller */
#define ULD_VAL_ALLOCATED  0x80000000u   /* the storage was allocated by the decoder */

/* Value types. */
#define ULD_TYPE_TUPLE     19
#define ULD_TYPE_SHORT     131
#define ULD_TYPE_INTEGER   133
#define ULD_TYPE_FLOAT     135
#define ULD_TYPE_BOOLEAN   136
#define ULD_TYPE_LONG      138
#define ULD_TYPE_DOUBLE    139
#define ULD_TYPE_NONE      165
#define ULD_TYPE_DATE      190
#define ULD_TYPE_TIME      191
#define ULD_TYPE_TIMESTAMP 192
#define ULD_TYPE_OID       193
#define ULD_TYPE_REAL      194
#define ULD_TYPE_DECIMAL   195
#define ULD_TYPE_STRING    196
#define ULD_TYPE_BYTES     197

typedef struct uld_value {
    struct uld_value *next;      /* next value of a list */
    uint32_t          flags;     /* ULD_VAL_ bits */
    int32_t           type;      /* ULD_TYPE_ */
    int32_t           length;    /* stored length */
    union {
        int32_t word;            /* integer, short, float bits, boolean */
        void   *pointer;         /* every other type, and lists */
    } value;
} uld_value;

/* What the value word points to for a decimal, a byte sequence and an
 * object identifier. */
typedef struct ULD_DECIMAL {
    uint8_t        type[4];      /* byte 1 the stored byte count, 2 and 3 the two numbers */
    const uint8_t *packed;
} ULD_DECIMAL;
typedef struct ULD_BYTES {
    int32_t        length;
    const uint8_t *bytes;
} ULD_BYTES;
#define ULD_OID_INSTANCE 0
#define ULD_OID_CLASS    1
typedef struct ULD_OID {
    int32_t  kind;               /* ULD_OID_INSTANCE or ULD_OID_CLASS */
    char     family[36];
    char     cls[36];
    uint32_t instance;           /* kind ULD_OID_INSTANCE */
    char     name[36];           /* kind ULD_OID_CLASS: the stored class name */
} ULD_OID;

/* The growable text a converter writes into. */
typedef struct ULD_BUFFER ULD_BUFFER;
typedef int32_t (*ULD_CONVERTER)(uld_value *value, ULD_BUFFER *buffer);

/* One cell of a record, and one section head of the table set. */
typedef struct ULD_CELL {
    int32_t   type;              /* cell type, 0..52 */
    uld_value value;
} ULD_CELL;

struct ULD_HEAD;
typedef int32_t (*ULD_PUT)(struct ULD_HEAD *head, int32_t index);
#define ULD_KIND_END   0
#define ULD_KIND_PLAIN 1
#define ULD_KIND_GROUP 2         /* a group's start */
#define ULD_KIND_GROUPEND 3
#define ULD_KIND_ONCE  5         /* written for the first class only */
typedef struct ULD_HEAD {
    int32_t   id;                /* section id, 0..11 */
    int32_t   repeat;            /* records for the current class */
    int32_t   cells;             /* cell count */
    int32_t   kind;              /* ULD_KIND_ */
    ULD_CELL *cell;
    ULD_PUT   put;
    ULD_PUT   post;
} ULD_HEAD;

#define ULD_CELL_TYPES 53
#define ULD_SECTIONS   12

/* The registered tables. */
typedef struct ULD_TABLE {
    int32_t       cell_index;    /* the cell being converted */
    int32_t       kind;          /* registered head kind, set key and variant; -1 before */
    int32_t       set;
    int32_t       variant;
    const void   *heads;         /* the cell lists of the registered kind */
    ULD_HEAD     *set_heads;     /* the registered section set, ended by ULD_KIND_END */
    ULD_CONVERTER converters[ULD_CELL_TYPES];
    const char   *section_names[ULD_SECTIONS];
    const char   *cell_names[ULD_CELL_TYPES];
} ULD_TABLE;
extern ULD_TABLE uld_table;

/* The collection, tuple and identifier symbols "{}[]<>" and a byte that
 * is set once they were changed. */
extern char uld_symbol[7];

/* The unload's memory control: allocation and release in area 1. */
typedef struct ULD_AREACTL {
    int32_t area;
    int32_t reserved[3];
    int32_t (*allocate)(struct ODB_CB *cb, int32_t area, size_t bytes, const char *label, void **p);
    int32_t (*release)(struct ODB_CB *cb, int32_t area, void *p);
} ULD_AREACTL;
extern ULD_AREACTL uld_AreaCtl;

extern uint32_t uld_optflag;
extern int32_t uld_phase;        /* 1 while the options and operands are read */
extern int32_t uld_errno;        /* the message of a failing class-family scan */
extern int32_t uld_errmsg;
extern int32_t uld_mkClsFile;    /* 1 once this run created the text file */
extern int32_t uld_mkLibFile;    /* ... the library file */
extern int32_t uld_mkMediaFile;  /* ... the media file */
extern int32_t uld_mkSysFile;

struct ULD_LIBENTRY;

/* One class of the list. */
typedef struct ULD_CLSLIST {
    struct ULD_CLSLIST  *next;
    char                 clsname[ULD_NAME_SIZE];
    const void          *clsobj;     /* the class record, null for a class skipped */
    struct ULD_LIBENTRY *methods;    /* method library entries */
    struct ULD_LIBENTRY *triggers;   /* trigger library entries */
} ULD_CLSLIST;

/* One family of the list. */
typedef struct ULD_CFLIST {
    struct ULD_CFLIST *next;
    char               cfname[ULD_NAME_SIZE];
    int32_t            whole;        /* 1: every class of the family */
    ULD_CLSLIST       *classes;
} ULD_CFLIST;

extern ULD_CFLIST  *suld_cf;
extern ULD_CFLIST  *scan_cf, *scan_cf_top;
extern ULD_CLSLIST *scan_cls, *scan_cls_top, *scan_cls_lib;
extern ULD_CFLIST  *suld_cf_bak, *scan_cf_bak;
extern ULD_CLSLIST *scan_cls_bak;

/* Runs an unload command line: 0 after a successful unload; -1 on a
 * usage error (the usage text on standard output), a path over 256
 * characters or a failure (every file this run created is deleted); 206
 * when the session agent cannot start. */
int odb_UtyUnload(int argc, char **argv);

/* Adds an operand (class null: the whole family); 0 or a message number. */
int32_t uld_SetClassList(const char *family, const char *cls);
/* Expands whole families and checks every class; 0 or a message number. */
int32_t uld_FillAndCheckClassList(void);
/* The next class to unload: 0 with its family, class name and class
 * record, or ULD_END_OF_LIST with all three null. */
int32_t uld_GetUnloadClass(char **family, char **cls, const void **clsobj);
/* The class entry of that family and class in the list from head, or null. */
ULD_CLSLIST *uld_GetClassList(const char *family, const char *cls, ULD_CFLIST *head);
/* Unlinks a family (class null) and returns its entry, or one class and
 * returns the entry before it (the family's entry for its first class);
 * null when nothing matched. Nothing is freed. */
void *uld_DeleteClassList(const char *family, const char *cls);
/* Prepares the families' open modes; 0 or the scan's message number. */
int32_t uld_SetOBOpenMode(void);
/* A name shortened for messages: a name of at most 32 bytes as it is, a
 * longer one as 30 bytes of its head, four full stops and its tail. */
char *uld_CreateMessage(const char *name);

/* The text unload file. Output goes to standard output until a file is
 * open. uld_OpenFile creates the file (mode 0600) and refuses an existing
 * path; uld_PutValue writes a text with every LF as CR LF; uld_PutDelimiter
 * writes a delimiter ("" nothing, "\n" CR LF, else its first character);
 * uld_MarkFilePosition and uld_WriteFilePosition rewrite a text at a
 * remembered position; uld_CloseFile closes the file. */
int32_t uld_OpenFile(const char *path);
int32_t uld_CloseFile(void);
int32_t uld_PutValue(const char *text);
int32_t uld_PutDelimiter(const char *delimiter);
int32_t uld_MarkFilePosition(void);
int32_t uld_WriteFilePosition(const char *text);

/* The table engine. uld_InitTbl fills the section and cell names from
 * ULD_SECTIONS and ULD_CELL_TYPES (id, name) pairs; uld_RegistTbl makes a
 * head kind (0..3), section set (1, 5, 9) and converter variant (0)
 * current (0x1212FA for an unknown one); uld_InitTblHead sets a section's
 * repeat and cell counts (-1 keeps one; 0x1212FA for a section the set
 * lacks); uld_ReplaceCellFunc replaces a converter and returns the cell
 * type; uld_ReplaceHeadFunc replaces a section's put and post routines;
 * uld_ChangeSymbol replaces the six symbols once (the sixth character
 * back; 1 and no change on a later call); uld_GetFormat gives a section's
 * format line "# name,name,...\n". uld_Control walks the sections once per
 * class that the class routine gathers, then calls the clear routine; 0
 * when the class routine answers ULD_END_OF_LIST, else the failure. */
typedef struct ULD_NAMEPAIR {
    int32_t     id;
    const char *name;
} ULD_NAMEPAIR;
void uld_InitTbl(const ULD_NAMEPAIR *sections, const ULD_NAMEPAIR *cells);
int32_t uld_RegistTbl(int32_t kind, int32_t set, int32_t variant);
int32_t uld_InitTblHead(int32_t section, int32_t repeat, int32_t cells);
int32_t uld_ReplaceCellFunc(int32_t type, ULD_CONVERTER routine);
void uld_ReplaceHeadFunc(int32_t section, ULD_PUT put, ULD_PUT post);
int uld_ChangeSymbol(int c1, int c2, int c3, int c4, int c5, int c6);
const char *uld_GetFormat(const ULD_HEAD *head);
int32_t uld_Control(int32_t (*class_routine)(void), int32_t (*clear_routine)(void));
int32_t uld_LineNop(ULD_HEAD *head, int32_t index);
int32_t uld_EvalValCondition(void);
int32_t uld_VMSetClsMgrOid(void);
int32_t uld_VMSetDataObject(void);
int32_t uld_VMPutInsData(void);
int32_t uld_VMAddClassList(void);
int32_t uld_VMMakeVerInsList(void);
int32_t uld_VMSetVerInsList(void);
int32_t uld_VMMakeDeltaInsList(void);
int32_t uld_VMSetDeltaInsList(void);
int32_t uld_VMSetPcVerInsList(void);

/* Converters: each appends the text of a value to the buffer and returns
 * 0; the decimal converter may return 0x1212FB. Every converter but
 * uld_UIntToStr, uld_InsnumToStr and uld_TrflagToStr writes NIL for a NIL
 * value; those of value types write a collection value as its elements in
 * the collection symbols. */
int32_t uld_IntToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_ShortToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_BooleanToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_RealToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_FloatToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_ByteseqToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_StrToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_DecimalToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_OidToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_DateToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_TimeToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_TimeStampToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_TupleToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_UIntToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_InsnumToStr(uld_value *value, ULD_BUFFER *buffer);   /* also marks the file position */
int32_t uld_CnvDectypeToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_SlctrToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_TrflagToStr(uld_value *value, ULD_BUFFER *buffer);
int32_t uld_CnvVersion(uld_value *value, ULD_BUFFER *buffer);

/* Decoding stored values. A stored value is its bytes in the object
 * database's stored layout. uld_Byte2Value decodes one value of a selector
 * (value type, selector flags, type word) read in family `family`; with
 * `report` set a dangling identifier is also printed. 0, 0x1212F8 (an
 * identifier that cannot be mapped: NIL), 0x1212F9 (a deleted object:
 * NIL), 0x121002 (the bytes are corrupt) or an allocation failure.
 * uld_ClearUldValue frees what a value owns (mode 1 also storage the
 * caller owns); uld_GetSlctrSize gives the stored size of a type. */
typedef struct ULD_STORED {
    int32_t        length;
    const uint8_t *bytes;
} ULD_STORED;
#define ULD_SEL_COLLECTION 0x100u
#define ULD_SEL_TUPLE      0x800u
#define ULD_SEL_INLINE     0x2000u       /* collection elements hold their data */
#define ULD_SEL_CLASSREF   0x8000u       /* the identifier names a class */
#define ULD_SEL_NIL        0x20000u
#define ULD_SEL_EMPTY      0x40000u
#define ULD_SEL_SYMBOLS    0x8000000u
int32_t uld_Byte2Value(const ULD_STORED *stored, uld_value *value, int32_t type, uint32_t flags,
                       int32_t typeword, int32_t family, int32_t report);
int32_t uld_Byte2SetValue(const ULD_STORED *stored, uld_value *value, int32_t type, uint32_t flags,
                          int32_t typeword, int32_t family, int32_t report);
int32_t uld_Byte2TupleValue(const ULD_STORED *stored, uld_value *value, int32_t type, int32_t family,
                            int32_t in_set, int32_t report);
void uld_ClearUldValue(uld_value *value, int32_t mode);
void uld_FreeTblCellValue(ULD_CELL *cells, int32_t count);
int32_t uld_GetSlctrSize(int32_t type, int32_t length, int32_t decimal_size);
int32_t uld_GetUldValueArea(uld_value **value);

/* Instance data. A class's instance head names its first n stored
 * properties (n is the store's slot count minus 1) and holds 2n cells: the
 * header cells, then the data cells. uld_Order compares the two
 * identifiers of a sort record (kind 1; kinds 0 and 2 answer 0). */
typedef struct ULD_PROPINFO {
    char    name[ULD_NAME_SIZE];
    int32_t index;          /* its slot in the instance's stored values */
    int32_t size;           /* stored size */
} ULD_PROPINFO;
typedef struct ULD_INSHEAD {
    ULD_PROPINFO *props;
    int32_t       count;
    ULD_CELL     *cells;
} ULD_INSHEAD;
typedef struct ULD_SORTREC {
    struct { uint16_t area, cls; uint32_t instance; } first, second;
    int32_t order;          /* 1: ascending */
} ULD_SORTREC;
int32_t uld_SetInsHead(const struct ODB_CLASS *cls, ULD_INSHEAD **head);
int32_t uld_AllocInsHead(int32_t count, ULD_INSHEAD **head);
void uld_FreeInsHead(ULD_INSHEAD *head);
int32_t uld_Order(int32_t kind, const ULD_SORTREC *record);

/* The class sections: the driver's class and clear routines, and the put
 * routines of sections 1 to 11 (0 or a failure, already reported). */
int32_t uld_SetClsInfo(void);
int32_t uld_ClearClsInfo(void);
int32_t uld_PutClsHead(ULD_HEAD *head, int32_t index);
int32_t uld_PutSupCls(ULD_HEAD *head, int32_t index);
int32_t uld_PutProperty(ULD_HEAD *head, int32_t index);
int32_t uld_PutMethod(ULD_HEAD *head, int32_t index);
int32_t uld_PutMtdArg(ULD_HEAD *head, int32_t index);
int32_t uld_PutMethodSource(ULD_HEAD *head, int32_t index);
int32_t uld_PutTrigger(ULD_HEAD *head, int32_t index);
int32_t uld_PutTriggerSource(ULD_HEAD *head, int32_t index);
int32_t uld_PutDefIndex(ULD_HEAD *head, int32_t index);
int32_t uld_PutInsHead(ULD_HEAD *head, int32_t index);
int32_t uld_PutInsData(ULD_HEAD *head, int32_t index);
int32_t uld_PostPutInsData(ULD_HEAD *head, int32_t index);
/* The method-library file: uld_LibMethodList and uld_LibTriggerList make
 * the library entries of the class being unloaded from its gathered
 * method and trigger records (0 or an allocation failure);
 * uld_WriteLibFile writes the file (0 or a message number; a file it made
 * is deleted on failure). */
struct ULD_METHOD;
struct ULD_TRIGGER;
int32_t uld_LibMethodList(const struct ULD_METHOD *methods, ULD_CLSLIST *cls);
int32_t uld_LibTriggerList(const struct ULD_TRIGGER *triggers, ULD_CLSLIST *cls);
int32_t uld_WriteLibFile(const char *path);
int32_t uld_UnloadMedia(struct ODB_CB *cb, const char *path, const char *family);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
