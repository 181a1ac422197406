/* The application catalog manager (libformsrt): the components of a
 * builder application (the application, procedures, frames, globals,
 * constants, record types and their members, form references and
 * intermediate code) as static classes of the object system, each stored
 * in zr_objects plus its own table and answering "authorized", "destroy",
 * "withName" and "confirmName"; the catalog services that find, read and
 * write components and record-type members; the in-memory dependency
 * graph of one application, walked to mark the components that must be
 * compiled again; and the post-add routines of the copy reader that give
 * components their intermediate-code objects and forms their compiled
 * images. Catalog writes run with the catalog-write privilege on, set back
 * as it was found. */
#ifndef FE_APPCATALOG_H
#define FE_APPCATALOG_H

#include <stdint.h>

#include "fe_memory.h"
#include "fe_objects.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages ------------------------------------------------------------------------ */

/* Name refusals and graph faults (facility 0x2d). */
#define E_AM0020_APPL_NAME_TAKEN    0x2D0020  /* name; another application has it */
#define E_AM0021_FRAME_NAME_TAKEN   0x2D0021  /* name; a component of the application has it */
#define E_AM0022_PROC_NAME_TAKEN    0x2D0022  /* name */
#define E_AM0023_GLOBAL_NAME_TAKEN  0x2D0023  /* name */
#define E_AM0024_RECORD_NAME_TAKEN  0x2D0024  /* name */
#define E_AM0025_RESERVED_PREFIX    0x2D0025  /* name; begins with "zr" */
#define E_AM0026_DATATYPE_NAME      0x2D0026  /* name; a record type named as a datatype */
#define E_AM0027_NAME_REFUSED       0x2D0027  /* name; refused by the user at a prompt */
#define E_AM0028_MEMBER_NAME_TAKEN  0x2D0028  /* name; another member of the record type has it */
#define E_AM0030_GLOBAL_CYCLE       0x2D0030  /* global, global: a global depends on another */
#define E_AM0031_RECORD_CYCLE       0x2D0031  /* record type, record type */
#define E_AM0032_WALK_IN_WALK       0x2D0032  /* a walk began inside a walk (fatal) */

/* Prompts of the name checks and the texts naming the classes. */
#define AM_PROMPT_FUNCTION_NAME     0x102D0001  /* name; a built-in function's name */
#define AM_PROMPT_SECOND_LIST       0x102D0002  /* name; a name of the second name list */
#define AM_PROMPT_FIRST_LIST        0x102D0003  /* name; a name of the first name list */
#define AM_APPLICATION_NAME         0x102D0010
#define AM_PROC3GL_NAME             0x102D0012
#define AM_PROC4GL_NAME             0x102D0013
#define AM_PROCDB_NAME              0x102D0014
#define AM_FRAME4GL_NAME            0x102D0015
#define AM_REPORT_FRAME_NAME        0x102D0016
#define AM_VZK_FRAME_NAME           0x102D0017
#define AM_GRAPH_FRAME_NAME         0x102D0018
#define AM_MENU_FRAME_NAME          0x102D0019
#define AM_APPEND_FRAME_NAME        0x102D001A
#define AM_UPDATE_FRAME_NAME        0x102D001B
#define AM_BROWSE_FRAME_NAME        0x102D001C
#define AM_GLOBAL_NAME              0x102D001D
#define AM_CONSTANT_NAME            0x102D001E
#define AM_RECORD_NAME              0x102D001F
#define AM_MEMBER_NAME              0x102D0020

/* Catalog faults of the manager (facility 0x31). */
#define E_AC0002_CATALOG_STATEMENT  0x310002  /* a catalog statement failed */
#define E_AC000D_ILCODE_OBJECT      0x31000D  /* the intermediate-code object was not added */
#define E_AC0018_NO_TEXT_MEMORY     0x310018  /* no memory for a copied text (kept, not shown) */
#define E_AC001A_NO_COMPONENT       0x31001A  /* no component of that name */

/* The compiled-form writer (facility 0x4f). */
#define E_CF001A_STORE_FAILED       0x4F001A  /* the structure image was not written */
#define E_CF001B_BAD_FILE_NAME      0x4F001B  /* file name */
#define E_CF001C_OPEN_FAILED        0x4F001C  /* file name */
#define E_CF001D_READ_FAILED        0x4F001D  /* file name */
#define E_CF001E_WRITING_FORMS      0x4F001E  /* progress: compiled forms are written */
#define E_CF001F_ROW_FAILED         0x4F001F  /* form name; a row was not inserted */
#define E_CF0020_NO_FRAME           0x4F0020  /* form name; no frame could be built */
#define E_CF0021_BAD_FRAME          0x4F0021  /* form name; the frame's catalog rows are bad */

/* ---- Classes, dependency types and flags --------------------------------------------- */

#define AM_APPL_CLASS    2001
#define AM_ILCODE        2010
#define AM_PROCEDURES    2020   /* normalised class of the procedures */
#define AM_PROC3GL       2021
#define AM_PROC4GL       2050
#define AM_PROCDB        2075
#define AM_UNPROC        2190
#define AM_FRAMES        2200   /* normalised class of the frames */
#define AM_VZK_NAME      2201
#define AM_FRAME4GL      2210
#define AM_OLDFRAME      2219
#define AM_REPORT_FRAME  2220
#define AM_VZK_FRAME     2230
#define AM_GRAPH_FRAME   2240
#define AM_MZW_FRAME     2249
#define AM_UNFRAME       2250
#define AM_MENU_FRAME    2260
#define AM_APPEND_FRAME  2261
#define AM_UPDATE_FRAME  2262
#define AM_BROWSE_FRAME  2264
#define AM_GLOBAL        2110
#define AM_CONSTANT      2120
#define AM_RECORD        2130
#define AM_MEMBER_CLASS  2133
#define AM_FORM          1601
#define AM_FORMREF       3001

#define AM_DEP_ILCODE    3502   /* a component on its intermediate code */
#define AM_DEP_FORM      3503   /* a frame on its form */
#define AM_DEP_PROC      3504   /* a component calls a procedure */
#define AM_DEP_CHILD     3505   /* a frame calls a frame */
#define AM_DEP_RECORD    3506   /* a component uses a record type */
#define AM_DEP_TYPE      3507   /* a component uses a global or constant's type */
#define AM_DEP_TABLE     3508   /* a record type built from a table */
#define AM_DEP_FORMREC   3509   /* a record type built from a form */

#define AM_COMPILE       0x100  /* with AM_COMPILE_CALL or AM_COMPILE_TYPE: compile again */
#define AM_COMPILE_CALL  0x200
#define AM_COMPILE_TYPE  0x400

#define AM_MAX_CHILDREN  15     /* entries of a frame's child list */
#define AM_NAME_SIZE     32

/* ---- Records ---------------------------------------------------------------------------
 * A component is kept in memory as an object record whose header is the
 * zr_objects row, followed by what the manager keeps of it. */

typedef struct AM_COMPONENT AM_COMPONENT;

/* One entry of a menu or visual-query frame's child list. */
typedef struct AM_CHILD {
    char         *linkname;   /* a copy under the frame's tag */
    AM_COMPONENT *component;
} AM_CHILD;

struct AM_COMPONENT {
    OO_OBJECT     header;
    struct AM_APPLICATION *appl;   /* the application whose list holds it */
    AM_COMPONENT *next;       /* the next component of the list, by id */
    int32_t       flags;      /* kzp_flags */
    int32_t       ilcode;     /* the intermediate-code object, 0 for none */
    AM_CHILD     *children;   /* AM_MAX_CHILDREN entries, or null for no list */
    int32_t       child_count;
};

typedef struct AM_APPLICATION {
    OO_OBJECT     header;
    AM_COMPONENT *components;   /* sorted by id */
} AM_APPLICATION;

/* A member of a record type (class 2133); `next` runs in ascending names. */
typedef struct AM_MEMBER {
    OO_OBJECT         header;
    int32_t           record_type;   /* class_id of zr_kzpclasses */
    char             *type_name;
    int32_t           adf_type;
    int32_t           adf_length;
    int32_t           adf_scale;
    struct AM_MEMBER *next;
} AM_MEMBER;

/* A record type (class 2130). */
typedef struct AM_RECORD_TYPE {
    AM_COMPONENT component;
    AM_MEMBER   *members;
} AM_RECORD_TYPE;

/* The component that a dependency row belongs to. */
typedef struct AM_DEPENDENCY {
    int32_t     id;
    const char *name;
    int32_t     class_id;
} AM_DEPENDENCY;

/* A dependency row of a list (ZRAMdaDepListAdd). */
typedef struct AM_DEPROW {
    const char *name;      /* kzpdef_name; ignored for class 2010 */
    const char *owner;
    int32_t     class_id;
    int32_t     deptype;
    const char *linkname;
    int32_t     order;
    int32_t     id;        /* the intermediate-code object's id, for class 2010 */
} AM_DEPROW;

/* A row of the dependency reader. */
typedef struct AM_DEPREAD {
    int32_t objid;
    char    objname[AM_NAME_SIZE + 1];
    int32_t objclass;
    char    name[AM_NAME_SIZE + 1];
    int32_t class_id;
    char    owner[AM_NAME_SIZE + 1];
    int32_t deptype;
    char    linkname[AM_NAME_SIZE + 1];
    int32_t order;
} AM_DEPREAD;

/* ---- The dependency graph --------------------------------------------------------------- */

typedef struct AM_RELATION AM_RELATION;

typedef struct AM_ENTITY {
    int32_t      class_id;              /* normalised */
    char         name[AM_NAME_SIZE + 1];
    AM_COMPONENT *component;            /* the loaded component of the name, or null */
    AM_RELATION *out_first, *out_last;  /* relations whose source it is */
    AM_RELATION *in_first, *in_last;    /* relations whose target it is */
    int32_t      stamp;                 /* the walk that visited it last */
    struct AM_ENTITY *free_next;
} AM_ENTITY;

struct AM_RELATION {
    AM_ENTITY   *source, *target;
    AM_RELATION *out_next, *out_prev;   /* in the source's outgoing list */
    AM_RELATION *in_next, *in_prev;     /* in the target's incoming list */
    int32_t      kind;                  /* 0 .. 8, or -1 */
    int32_t      deptype;
    char         linkname[AM_NAME_SIZE + 1];
    int32_t      order;
};

/* An entity's key and a relation's data. */
typedef struct AM_KEY {
    int32_t     class_id;
    const char *name;
} AM_KEY;
typedef struct AM_RELDATA {
    int32_t     deptype;
    const char *linkname;
    int32_t     order;
} AM_RELDATA;

/* A walk table: one entry per relation kind. A routine takes the graph's
 * application id, the relation, the entry's argument and the walk's
 * argument; -1 ends the whole walk, -2 keeps a recursing entry from going
 * on past that relation. */
typedef int32_t (*AM_WALK_ROUTINE)(int32_t appl, AM_RELATION *relation, intptr_t argument,
                                   intptr_t walk_argument);
typedef struct AM_WALK_ENTRY {
    int32_t         present;
    int32_t         direction;   /* 0 outgoing, 1 incoming */
    AM_WALK_ROUTINE routine;     /* may be null */
    intptr_t        argument;
    int32_t         recurse;
} AM_WALK_ENTRY;
#define AM_KINDS 9

/* The marking table: the sources of calls (kind 2) marked with
 * AM_COMPILE_CALL, of record types and types (3, 6) with AM_COMPILE_TYPE,
 * globals and record types on globals and record types (4, 5) recursed
 * into; all along incoming relations. */
extern const AM_WALK_ENTRY zramMarkTable[AM_KINDS];
/* The reporting table: a global or record type that depends on a global
 * or record type (kinds 4 and 5, outgoing) reports E_AM0030 or E_AM0031
 * with the two names. */
extern const AM_WALK_ENTRY zramCycleTable[AM_KINDS];

/* A row routine of the dependency reader: nonzero stops the read. */
typedef int32_t (*AM_DEPREAD_ROUTINE)(AM_DEPREAD *row, AM_APPLICATION *appl);

/* Normalises a class (one name space per group). */
int32_t ZRAMncNormClass(int32_t class_id);
/* The kind of a relation of `deptype` whose source has class `source`. */
int32_t ZRAMrkRelationKind(int32_t deptype, int32_t source);
/* 1 while a graph is set up. */
int32_t ZRAMgaGraphActive(void);

void ZRAMgsGraphSetup(int32_t appl, AM_APPLICATION *application);
int32_t ZRAMdrDepRead(int32_t appl, int32_t object, int32_t exclude, AM_DEPREAD_ROUTINE routine,
                      AM_APPLICATION *application);
int32_t ZRAMcrComponentRefresh(AM_APPLICATION *application, AM_COMPONENT *component, const char *name);
AM_ENTITY *ZRAMfeFindEntity(const char *name, int32_t class_id);
AM_ENTITY *ZRAMgeGetEntity(const char *name, int32_t class_id);
AM_RELATION *ZRAMarAddRelation(const AM_KEY *source, const AM_KEY *target, const AM_RELDATA *data,
                               int32_t same_source);
void ZRAMrrRemoveRelations(AM_ENTITY *entity, int32_t both);
void ZRAMreRemoveEntity(AM_ENTITY *entity);
int32_t ZRAMwkWalk(AM_ENTITY *entity, const AM_WALK_ENTRY *table, int32_t depth, intptr_t argument);
int32_t ZRAMmcMarkCompile(int32_t appl, AM_RELATION *relation, int32_t bits);
/* Deletes the object's dependency rows of the three types (t1 -1: all)
 * and the matching relations: FEinqerr(). */
int32_t ZRAMddDepDelete(const AM_DEPENDENCY *dependency, int32_t t1, int32_t t2, int32_t t3);
void ZRAMxbtBuildTree(AM_APPLICATION *application);
typedef int32_t (*AM_TYPEWALK_ROUTINE)(const AM_DEPENDENCY *dependency, intptr_t argument,
                                       const char *name, int32_t class_id, int32_t deptype,
                                       const char *linkname, int32_t order);
int32_t ZRAMtwTypeWalk(const AM_DEPENDENCY *dependency, int32_t t1, int32_t t2, int32_t t3,
                       AM_TYPEWALK_ROUTINE routine, intptr_t argument);

/* ---- Static classes and methods ----------------------------------------------------------- */

/* The manager's static records for ZROOinit, null-ended: its classes
 * (without 2190, 2250 and 3001, which the kernel defines), the method
 * objects 44 to 54 and the method collections -43 to -48. */
OO_OBJECT **ZRAMolObjectList(void);
/* The class records of 2001, 2021, 2110, 2130, 2133 and 2120, null-ended. */
OO_CLASS **ZRAMctClassTable(void);

intptr_t zramAuthorized(OO_OBJECT *self, OO_WORDS);
intptr_t zramDestroy(OO_OBJECT *self, OO_WORDS);
intptr_t zramDbApplName(OO_OBJECT *self, OO_WORDS);
intptr_t zramDbGlobalName(OO_OBJECT *self, OO_WORDS);
intptr_t zramDbRecordName(OO_OBJECT *self, OO_WORDS);
intptr_t zramDbRattName(OO_OBJECT *self, OO_WORDS);
intptr_t zramCkApplName(OO_OBJECT *self, OO_WORDS);
intptr_t zramCkProcName(OO_OBJECT *self, OO_WORDS);
intptr_t zramCkFrmName(OO_OBJECT *self, OO_WORDS);
intptr_t zramCkGlobalName(OO_OBJECT *self, OO_WORDS);
intptr_t zramCkRattName(OO_OBJECT *self, OO_WORDS);

/* The name lists of the name checks (chains whose entries begin with the
 * name's address) and the third word: their addresses. */
void **ZRAMfnlFirstNameList(void);
void **ZRAMsnlSecondNameList(void);
void **ZRAMnlwNameListWord(void);

/* The manager's status word (E_AM0018 after a failed text copy). */
extern int32_t zramStatus;

/* ---- Catalog services ---------------------------------------------------------------------- */

int32_t ZRAMoiObjectId(const char *name, int32_t class_id, int32_t appl, int32_t *id, int32_t *class_out);
/* Up to six classes; unused ones 0. */
int32_t ZRAMclComponentLookup(int32_t appl, const char *name, int32_t *class_out, int32_t c1, int32_t c2,
                              int32_t c3, int32_t c4, int32_t c5, int32_t c6);
/* The columns of one component row. */
typedef struct AM_COMPROW {
    int32_t object_id;
    int32_t object_class;
    char    object_name[AM_NAME_SIZE + 1];
    char    object_owner[AM_NAME_SIZE + 1];
    char    short_remark[61];
    char    create_date[26];
    char    alter_date[26];
    char    last_altered_by[AM_NAME_SIZE + 1];
    char    kzp_source[181];
    char    kzp_symbol[AM_NAME_SIZE + 1];
    int32_t retadf_type;
    char    rettype[AM_NAME_SIZE + 1];
    int32_t retlength;
    int32_t retscale;
    int32_t kzp_version;
    char    kzp_arg[6][49];
    int32_t kzp_flags;
    int32_t applid;
} AM_COMPROW;
typedef int32_t (*AM_COMPROW_ROUTINE)(AM_COMPROW *row, intptr_t argument);
int32_t ZRAMcrComponentsRead(int32_t appl, int32_t object, AM_COMPROW_ROUTINE routine, intptr_t argument);
int32_t ZRAMraReadAtts(AM_RECORD_TYPE *record);
int32_t ZRAMaiAttInsert(int32_t member, int32_t appl, int32_t record, const AM_MEMBER *attribute);
int32_t ZRAMauAttUpdate(int32_t member, int32_t appl, int32_t record, const AM_MEMBER *attribute);
int32_t ZRAMadAttDelete(int32_t member);
int32_t ZRAMacAttClear(int32_t record);
/* Builds the record types the application's dependencies name, under
 * `tag`: the list (chained through component.next), their count in
 * *count and an error number in *error. */
AM_RECORD_TYPE *ZRAMrbRecordsBuild(int32_t appl, FE_TAG tag, int32_t *count, int32_t *error);
/* `date` holds 26 bytes. */
int32_t ZRAMofObjectFind(int32_t class_id, const char *name, char *date, int32_t *id);
typedef int32_t (*AM_FIELD_ROUTINE)(void *record, const char *name, int32_t datatype, int32_t length,
                                    int32_t precision, int32_t type, int32_t subseq);
int32_t ZRAMffFormFields(const char *form, int32_t id, void *record, AM_FIELD_ROUTINE routine);
/* A free form name under `tag`, or null. */
char *ZRAMufUniqueFormName(const char *base, FE_TAG tag, int32_t digits);
/* `text` holds 49 bytes: 0 and the text after the first "@", else 1. */
int32_t ZRAMlaLinkArg(int32_t appl, int32_t component, char *text);
int32_t ZRAMdaDepListAdd(const AM_DEPROW *list, int32_t count, int32_t appl, const AM_DEPENDENCY *component);
void ZRAMcaComponentAdd(AM_APPLICATION *application, AM_COMPONENT *component);
void ZRAMcxComponentRemove(AM_APPLICATION *application, AM_COMPONENT *component);
AM_COMPONENT *ZRAMcfComponentFind(AM_APPLICATION *application, int32_t id);
void ZRAMcmComponentMove(AM_APPLICATION *application, AM_COMPONENT *component, int32_t id);
int32_t ZRAMnpNumberParse(const char *text);

/* ---- Intermediate code, dependency rows and compiled forms -------------------------------- */

typedef void (*AM_META_STAMP)(int32_t id);
AM_META_STAMP ZRCUmsMetaStamp(AM_META_STAMP routine);
int32_t ZRAMricRegisterILCode(const char *name, int32_t component, int32_t appl);
int32_t ZRAMioaILObjectAdd(const char *short_remark, int32_t *id);
int32_t ZRAMdpaDepAdd(const AM_DEPENDENCY *dependency, int32_t appl, const char *name, const char *owner,
                      int32_t class_id, int32_t deptype, const char *linkname, int32_t order);
/* A form to compile. */
typedef struct AM_FORMPAIR {
    const char *name;
    int32_t     id;
} AM_FORMPAIR;
void ZRAMcfsCompForms(const AM_FORMPAIR *forms, int32_t count);
struct FRAME;
int32_t ZRAMcfwCompFormWrite(struct FRAME *frame);
int32_t ZRAMcfrCompFormRows(int32_t id, int32_t size);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
