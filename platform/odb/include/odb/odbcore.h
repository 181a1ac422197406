/* The object database's core of the stand-in: class families, classes and
 * their schema, instances with their stored values, collections, sessions
 * and transactions. The whole database lives in the process's memory and is
 * built by odbseed.h. Calls take the control block first and return 0 or a
 * message number of facility 0x12. Records handed out by pointer stay valid
 * until odbseed_Reset; lists handed out are the caller's, freed with their
 * free routine. */
#ifndef ODB_ODBCORE_H
#define ODB_ODBCORE_H

#include <odb/objmgr.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses. */
#define ODB_OBJECT_BAD        0x121038   /* no such class, or an identifier that names no object */
#define ODB_OBJECT_GONE       0x121039   /* the object was deleted or never made */
#define ODB_CLASS_UNKNOWN     0x121040   /* odb_OmsClClassName2Op: no such class in the family */
#define ODB_ELEMENT_ABSENT    0x1210CE   /* odb_OmsObRmvIn: not an element */
#define ODB_CF_SCAN_END       0x1210ED   /* odb_OmsCFScan: no more families */
#define ODB_OB_SCAN_END       0x121151   /* instance, XDE and element scans: no more */
#define ODB_ELEMENT_PRESENT   0x121173   /* odb_OmsObAddIn_R2: already an element */
#define ODB_CF_UNMAPPED       0x12124F   /* no local or global number for the family */
#define ODB_CF_UNKNOWN        0x1213BE   /* no family of that name or number */
#define ODB_NO_SESSION        0x121350   /* no session is active */
#define ODB_NO_TRANSACTION    0x121351   /* no transaction is active */
#define ODB_IN_TRANSACTION    0x121352   /* a transaction is already active */
#define ODB_IN_SESSION        0x121353   /* a session is already active */
#define ODB_BAD_ARGUMENT      0x121354   /* a null or out-of-range argument */

#define ODB_NAME_SIZE   36    /* a family, class or selector name: 32 bytes, a zero, padding */
#define ODB_OBDIR_SIZE  256   /* an object directory path with its zero */
#define ODB_COMMENT_SIZE 256  /* a class's or selector's comment with its zero */

/* An object identifier: area (the family's number), class number, instance
 * number. A class is named by its family's area, its number and instance 0. */
#ifndef ODB_OID_DEFINED   /* odb_security.h gives the same record */
#define ODB_OID_DEFINED
typedef struct ODB_OID {
    uint16_t oid_area;
    uint16_t oid_class;
    uint32_t oid_inst;
} ODB_OID;
#endif

#define ODB_NULL_OID_CLASS 164   /* the null identifier: area 0, class 164, instance 0 */

/* One stored value slot, as the XDE calls give it: the flag byte tells a
 * value that is NIL or not set from one that is stored, whose bytes follow
 * in the object database's stored layouts. */
#define ODB_XDE_STORED 0
#define ODB_XDE_NIL    128
#define ODB_XDE_NOTSET 192
typedef struct ODB_XDESLOT {
    uint8_t        xs_flag;     /* ODB_XDE_NIL, ODB_XDE_NOTSET, 240 and above: the empty collection; else stored */
    const uint8_t *xs_bytes;    /* the stored bytes, null unless stored */
    int32_t        xs_length;   /* how many bytes xs_bytes holds */
} ODB_XDESLOT;

/* A class family. */
#define ODB_CF_KIND_USER 1   /* a family kind whose open mode the unload prepares */
typedef struct ODB_CFINFO {
    int32_t cf_number;                  /* local number: the area of its objects */
    int32_t cf_global;                  /* global number */
    int32_t cf_mapped;                  /* 1 when the local and global numbers map */
    char    cf_name[ODB_NAME_SIZE];     /* the family name */
    char    cf_infoname[ODB_NAME_SIZE]; /* the family's information name */
    int32_t cf_kind;                    /* family kind word */
    int32_t cf_openmode;                /* open-mode word; a session's user may change its high half */
    char    cf_obdir[ODB_OBDIR_SIZE];   /* the object directory, a real directory */
} ODB_CFINFO;

/* A class record. */
#define ODB_CL_DEFINED 0x1   /* the class is defined */
#define ODB_CL_TUPLE   0x2   /* a tuple class */
typedef struct ODB_CLASS {
    ODB_OID cl_oid;                     /* family area, class number, instance 0 */
    char    cl_family[ODB_NAME_SIZE];
    char    cl_name[ODB_NAME_SIZE];
    int32_t cl_flags;                   /* ODB_CL_ bits */
    int32_t cl_built;                   /* the answer of odb_OtlClIsBld */
    int32_t cl_realdef;                 /* the answer of odb_OtlClIsRealDef */
    int32_t cl_store;                   /* 1 when the class has a store */
    int32_t cl_slots;                   /* the store's slot count */
    char    cl_comment[ODB_COMMENT_SIZE]; /* empty: none */
} ODB_CLASS;

/* A selector (property, method, argument, index entry) of a class or of a
 * method object, as the set-information lists give it. */
typedef struct ODB_SELECTOR {
    char        sl_name[ODB_NAME_SIZE];
    int32_t     sl_flags;      /* selector flag word */
    int32_t     sl_type;       /* type word: the selector kind (32..240) */
    int32_t     sl_valtype;    /* value type (131..197, 19 tuple, 193 identifier, or a class number) */
    ODB_OID     sl_valclass;   /* value class */
    int32_t     sl_size;       /* declared size */
    int32_t     sl_index;      /* value index: its slot in the stored values */
    ODB_OID     sl_object;     /* the selector's own object (a method, trigger or index), or zeros */
    ODB_XDESLOT sl_value;      /* the stored class value or default */
    char        sl_comment[ODB_COMMENT_SIZE];   /* empty: none */
} ODB_SELECTOR;

/* Set-information list numbers. */
#define ODB_SET_INDEXES        14
#define ODB_SET_METHODS_FIRST  15   /* 15..20: the six method lists */
#define ODB_SET_METHODS_LAST   20
#define ODB_SET_CLASS_PROPS    22   /* of a class: class properties; of a method: its arguments */
#define ODB_SET_INST_PROPS     23
#define ODB_OWN_SELECTOR_LISTS 14   /* the own-selector lists: list numbers 9..22 */
#define ODB_OWN_SELECTOR_FIRST 9

typedef struct ODB_SELLIST {
    int32_t       sl_count;
    ODB_SELECTOR *sl_items;
} ODB_SELLIST;

typedef struct ODB_OIDLIST {
    int32_t  ol_count;
    ODB_OID *ol_oids;
} ODB_OIDLIST;

/* Identifier-value information of one stored property. */
typedef struct ODB_OIDVALINFO {
    int32_t ov_flags;      /* 0x100 collection, 0x800 tuple */
    ODB_OID ov_valclass;
    int32_t ov_valtype;
    int32_t ov_type;       /* the type word */
} ODB_OIDVALINFO;
typedef struct ODB_OIDVALLIST {
    int32_t         vl_count;
    ODB_OIDVALINFO *vl_items;
} ODB_OIDVALLIST;

/* An object's value record: flags, type and its stored value slots. */
#define ODB_OB_NOTSET 0x40000   /* the value record is marked not set */
typedef struct ODB_OBJVALUE {
    int32_t            ov_flags;
    int32_t            ov_type;
    int32_t            ov_count;    /* slots */
    const ODB_XDESLOT *ov_slots;    /* valid until the object changes */
} ODB_OBJVALUE;

/* Session parameters. */
#define ODB_SESPARM_WORDS 8
typedef struct ODB_SESPARM {
    int32_t sp_words[ODB_SESPARM_WORDS];
} ODB_SESPARM;

typedef struct ODB_CFSCAN ODB_CFSCAN;
typedef struct ODB_OBSCAN ODB_OBSCAN;
typedef struct ODB_INSCAN ODB_INSCAN;

/* Sessions and transactions. One session and one transaction at a time.
 * Beginning a transaction takes a snapshot of every instance and
 * collection; ending it (commit) drops the snapshot; restoring (roll back)
 * brings it back. The *Check calls set *active to 1 or 0. The Otl calls are
 * the tool-level forms of the same transaction. Ending a session rolls back
 * a transaction left open. */
int32_t odb_OmsSsSetDefaultSesParm(ODB_CB *cb, ODB_SESPARM *parm);
int32_t odb_OmsSsStart(ODB_CB *cb, const ODB_SESPARM *parm);
int32_t odb_OmsSsCheck(ODB_CB *cb, int32_t *active);
int32_t odb_OmsSsEnd(ODB_CB *cb);
int32_t odb_OmsTrBegin(ODB_CB *cb);
int32_t odb_OmsTrCheck(ODB_CB *cb, int32_t *active);
int32_t odb_OmsTrEnd(ODB_CB *cb);
int32_t odb_OmsTrRestore(ODB_CB *cb);
int32_t odb_OtlTrCheck(ODB_CB *cb, int32_t *active);
int32_t odb_OtlTrBegin(ODB_CB *cb);
int32_t odb_OtlTrEnd(ODB_CB *cb);

/* The process's group id, and giving an open file that group (fchown). */
int32_t odb_OmsSsGetSysObGid(ODB_CB *cb, int32_t *gid);
int32_t odb_OmsChGid(ODB_CB *cb, int fd);

/* Families. A scan gives each family's live record in number order, then
 * ODB_CF_SCAN_END. Name2Info gives the live record of a family by name,
 * InfoGet a copy; both ODB_CF_UNKNOWN. L2G and G2L map between local and
 * global numbers (ODB_CF_UNMAPPED). GetOBDir copies the object directory of
 * the family numbered `family` into dir (size bytes; ODB_BAD_ARGUMENT when
 * it does not fit). */
int32_t odb_OmsCFOpenScan(ODB_CB *cb, ODB_CFSCAN **scan);
int32_t odb_OmsCFScan(ODB_CB *cb, ODB_CFSCAN *scan, ODB_CFINFO **info);
int32_t odb_OmsCFCloseScan(ODB_CB *cb, ODB_CFSCAN *scan);
int32_t odb_OmsCFName2Info(ODB_CB *cb, const char *family, ODB_CFINFO **info);
int32_t odb_OtlCFInfoGet(ODB_CB *cb, const char *family, ODB_CFINFO *info);
int32_t odb_OmsCFL2G(ODB_CB *cb, int32_t local, int32_t *global);
int32_t odb_OmsCFG2L(ODB_CB *cb, int32_t global, int32_t *local);
int32_t odb_OmsCFGetOBDir(ODB_CB *cb, int32_t family, char *dir, size_t size);

/* Classes. ClassName2Op finds a class by family and class name
 * (ODB_CF_UNKNOWN for a family that is unknown or has no ClassManager,
 * ODB_CLASS_UNKNOWN for the class);
 * OpGet by identifier (instance number ignored; ODB_OBJECT_BAD); OpCheck
 * answers 0 when the identifier names a class or a live object; OpGen
 * builds a class identifier from a family number and class number. */
int32_t odb_OmsClClassName2Op(ODB_CB *cb, const char *family, const char *name,
                              const ODB_CLASS **cls);
int32_t odb_OmsOpGet(ODB_CB *cb, const ODB_OID *oid, const ODB_CLASS **cls);
int32_t odb_OmsOpCheck(ODB_CB *cb, const ODB_OID *oid);
int32_t odb_OmsOpGen(ODB_CB *cb, int32_t family, int32_t number, ODB_OID *oid);
int32_t odb_OtlClGetClassInfo(ODB_CB *cb, const ODB_OID *oid, ODB_CLASS *info);
/* 1 or 0 as the class record says; ODB_OBJECT_BAD as a status otherwise. */
int32_t odb_OtlClIsBld(ODB_CB *cb, const ODB_OID *oid);
int32_t odb_OtlClIsRealDef(ODB_CB *cb, const ODB_OID *oid);
int32_t odb_OtlClIsTupleCls(ODB_CB *cb, const ODB_OID *oid);
/* The class of an instance, set or tuple of a work family. */
int32_t odb_OtlStGetClass(ODB_CB *cb, const ODB_OID *oid, ODB_OID *cls);

/* Schema lists. GetSelector finds the named selector of a class among its
 * instance and class properties; the four mode words are accepted as the
 * callers pass them (0, 1, 1, 7) and select nothing further. GetSetInfo
 * gives set-information list `list` of a class or of a method object;
 * GetOwnSelectors the fourteen own-selector lists (ODB_OWN_SELECTOR_FIRST
 * onward) into lists[0..13]; GetAllSelectors list `list` of the class and of
 * its supers, own first; InheritInsAll the stored instance properties,
 * inherited ones first, with their identifier-value information in the same
 * order from GetOidvalinfobyInh. */
int32_t odb_OmsClGetSelector(ODB_CB *cb, const ODB_CLASS *cls, const char *name, int32_t mode1,
                             int32_t mode2, int32_t mode3, int32_t mode4, const ODB_SELECTOR **sel);
int32_t odb_OmsClGetSetInfo(ODB_CB *cb, const ODB_OID *owner, int32_t list, ODB_SELLIST *out);
int32_t odb_OtlClGetOwnSelectors(ODB_CB *cb, const ODB_OID *cls, ODB_SELLIST lists[ODB_OWN_SELECTOR_LISTS]);
int32_t odb_OtlClGetAllSelectors(ODB_CB *cb, const ODB_OID *cls, int32_t list, ODB_SELLIST *out);
int32_t odb_OmsClInheritInsAll(ODB_CB *cb, const ODB_CLASS *cls, ODB_SELLIST *out);
int32_t odb_OmsGetOidvalinfobyInh(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDVALLIST *out);
int32_t odb_OmsClGetDirectSupers(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDLIST *out);
int32_t odb_OmsClGetSubclasses(ODB_CB *cb, const ODB_OID *cls, ODB_OIDLIST *out);
int32_t odb_OmsClGetOwnTriggers(ODB_CB *cb, const ODB_CLASS *cls, ODB_OIDLIST *out);
void odb_OmsFreeSelList(ODB_SELLIST *list);
void odb_OmsFreeOidList(ODB_OIDLIST *list);
void odb_OmsFreeOidvalList(ODB_OIDVALLIST *list);

/* Instances. A scan gives the class's live instances in instance-number
 * order, then ODB_OB_SCAN_END. The XDE scan gives each instance with its
 * value slots (valid until the next call on the scan); PreXdeFetch gives
 * an object's slot count and XdeFetch copies up to `count` slots. Ref reads
 * an object's value record, Rep replaces its slots, New makes an instance
 * of a class, Del deletes one. */
int32_t odb_OmsObOpenScan(ODB_CB *cb, const ODB_CLASS *cls, ODB_OBSCAN **scan);
int32_t odb_OmsObGet(ODB_CB *cb, ODB_OBSCAN *scan, ODB_OID *oid);
int32_t odb_OmsObCloseScan(ODB_CB *cb, ODB_OBSCAN *scan);
int32_t odb_OmsObPreXdeScan(ODB_CB *cb, const ODB_CLASS *cls, ODB_OBSCAN **scan);
int32_t odb_OmsObXdeScan(ODB_CB *cb, ODB_OBSCAN *scan, ODB_OID *oid, const ODB_XDESLOT **slots,
                         int32_t *count);
int32_t odb_OmsObAfterXdeScan(ODB_CB *cb, ODB_OBSCAN *scan);
int32_t odb_OmsObPreXdeFetch(ODB_CB *cb, const ODB_OID *oid, int32_t *count);
int32_t odb_OmsObXdeFetch(ODB_CB *cb, const ODB_OID *oid, ODB_XDESLOT *slots, int32_t count);
int32_t odb_OmsObRef(ODB_CB *cb, const ODB_OID *oid, ODB_OBJVALUE *value);
int32_t odb_OmsObRep(ODB_CB *cb, const ODB_OID *oid, const ODB_XDESLOT *slots, int32_t count);
int32_t odb_OmsObNew(ODB_CB *cb, const ODB_CLASS *cls, const ODB_XDESLOT *slots, int32_t count,
                     ODB_OID *oid);
int32_t odb_OmsObDel(ODB_CB *cb, const ODB_OID *oid);

/* Collections: every object may hold a set of element identifiers. An
 * element scan gives them in the order they were added; PointInRef moves
 * it to element `index` (0 first). AddIn adds an element that is not there
 * yet and accepts one that is; AddIn_R2 answers ODB_ELEMENT_PRESENT for it;
 * RmvIn answers ODB_ELEMENT_ABSENT for a missing one. */
int32_t odb_OmsObOpenInRef(ODB_CB *cb, const ODB_OID *set, ODB_INSCAN **scan);
int32_t odb_OmsObPointInRef(ODB_CB *cb, ODB_INSCAN *scan, int32_t index);
int32_t odb_OmsObGetInRef(ODB_CB *cb, ODB_INSCAN *scan, ODB_OID *element);
int32_t odb_OmsObCloseInRef(ODB_CB *cb, ODB_INSCAN *scan);
int32_t odb_OmsObAddIn(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element);
int32_t odb_OmsObAddIn_R2(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element);
int32_t odb_OmsObRmvIn(ODB_CB *cb, const ODB_OID *set, const ODB_OID *element);

#ifdef __cplusplus
}
#endif

#endif
