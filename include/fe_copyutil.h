/* The copy utility's file layer and copy-out side (libformsrt; the record
 * tables in libformsrtdata). A copy file carries application objects from
 * one database's catalogs to another's as text lines whose fields are
 * separated by single TABs, with no quoting:
 *
 *   header          WORD TAB 6 TAB 5 TAB catalog-date
 *   object line     NAME: TAB level TAB name TAB short-remark TAB long-remark
 *   component line  NAME:
 *   detail line     TAB value TAB value ... (one catalog row)
 *   encoded object  CUE_GRAPH: TAB name TAB class TAB 4796, TAB-led text
 *                   lines wrapped every 4796 characters, then END
 *   graph line      CUO_MZW: TAB graph-name TAB owner
 *
 * NAME is a record type of zrCUntrNameToRectype. Each record type has a
 * record descriptor (CURECORD) naming the catalog table its detail lines
 * fill, how each column gets its value, and the routines that write,
 * finish and delete its objects. An outside copy program writes the
 * header with cu_wrhdr and then, object by object, calls the writer its
 * descriptor names.
 *
 * Character values are written as stored; one holding a TAB or newline
 * cannot be carried, and its object is refused with E_CU0018 rather than
 * written wrongly. Varying-character values go through the backslash
 * escapes. Errors are reported through ZRUGerr at severity 0. */
#ifndef FE_COPYUTIL_H
#define FE_COPYUTIL_H

#include <stdint.h>
#include <stdio.h>

#include "adf.h"
#include "eqsqlda.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Messages (facility 0xb6) and plain texts --------------------------------------- */

#define E_CU0001_UNKNOWN_RECTYPE   0xb60001  /* code, routine name; a record type has no name */
#define E_CU0009_NO_GRAPH          0xb60009  /* name; no graph object of that name */
#define E_CU0014_EXTENSION_SKIPPED 0xb60014 /* table; rows of an extension catalog are
                                                skipped */
#define E_CU0017_LINE_REFUSED      0xb60017  /* table, column or value number; a detail line
                                                that does not fit its descriptor */
#define E_CU0018_UNWRITABLE_VALUE  0xb60018  /* class text, object name, column; a character
                                                value holding a TAB or newline */

/* The texts that name the record types' classes to users. */
#define CU_MZW_NAME       0x10b60001
#define CU_APPL_NAME      0x10b60002
#define CU_PROC_NAME      0x10b60003
#define CU_VZKNAME_NAME   0x10b60004
#define CU_FRAME_NAME     0x10b60005
#define CU_FORM_NAME      0x10b60006
#define CU_JOINDEF_NAME   0x10b60007
#define CU_REPORT_NAME    0x10b60008
#define CU_GRAPH_NAME     0x10b60009
#define CU_RECORD_NAME    0x10b60010
#define CU_RECMEM_NAME    0x10b60011
#define CU_GLOBAL_NAME    0x10b60012
#define CU_CONST_NAME     0x10b60013

/* ---- Record types, kinds and limits --------------------------------------------------- */

/* Codes besides the table's: a detail line, a line whose record type is
 * not in the table (also the end of the table), and the end of the file. */
#define CU_DETAIL     (-513)
#define CU_NOTYPE     1536
#define CU_ENDOFFILE  1280

/* Record-type codes the writers use. */
#define CU_FIELD      (-770)
#define CU_TRIM       (-771)
#define CU_RCOMMANDS  (-772)
#define CU_GCOMMANDS  (-773)
#define CU_MZW        (-1793)
#define CU_ENCGRAPH   (-1025)
#define CU_RECMEM     2133

/* Kinds of line (cu_kindof). */
#define CU_KIND_OBJECT     256
#define CU_KIND_DETAIL     512
#define CU_KIND_COMPONENT  768
#define CU_KIND_ENCODED    1024
#define CU_KIND_MZW        1792

#define CU_FORMAT_NUMBER   6      /* the format number files are written with */
#define CU_READER_LEVEL    5      /* the reader level they need */
#define CU_ENCODED_WIDTH   4796   /* characters of encoded text per line */
#define CU_LINE_SIZE       4800   /* the line buffer of a reader */
#define CU_MAX_TOKENS      27     /* values a detail line carries */
#define CU_IDSTACK_SIZE    5      /* words of an id stack */

/* One entry of zrCUntrNameToRectype. */
typedef struct CU_RECTYPE_NAME {
    int32_t     code;        /* the record-type code: a class, or a negative code */
    const char *name;
    int32_t     length;      /* of the name */
    int32_t     message;     /* the text naming the class; 0 for none */
} CU_RECTYPE_NAME;

/* The record types, ended by an entry with code CU_NOTYPE. */
extern const CU_RECTYPE_NAME zrCUntrNameToRectype[];

/* ---- Record descriptors ------------------------------------------------------------------ */

/* Sources of a column's value. */
#define CU_SRC_TOKEN    1   /* a token of the detail line */
#define CU_SRC_ID       2   /* the id of the object at a nesting level */
#define CU_SRC_TOKEN5   5   /* a token, handled as source 1 */

/* One column of a descriptor. */
typedef struct CU_COLUMN {
    int32_t       source;    /* CU_SRC_ */
    int32_t       index;     /* the token number (from 1), or the id-stack slot */
    const char   *name;      /* the catalog column */
    DB_DATA_VALUE value;     /* template: datatype 30, 31, 32 or 21 with a length;
                                data and length set from each detail line */
} CU_COLUMN;

/* A table and key column whose rows are deleted when an object is
 * replaced; a list of them ends with a null pair. */
typedef struct CU_CLEAR {
    const char *table;
    const char *column;
} CU_CLEAR;

typedef struct CURECORD CURECORD;

/* The routines a descriptor names. The id stack: word 0 the index of the
 * top slot (-1 when empty), slot k the id of the object at level k-1. */
typedef int32_t (*CU_POSTADD)(int32_t code, int32_t level, char *name, int32_t *idstack);
typedef int32_t (*CU_DETAILADD)(CURECORD *record, char *line, int32_t *idstack);
typedef int32_t (*CU_DELETE)(int32_t id);
typedef int32_t (*CU_WRITER)(char *name, char *unused, int32_t quiet, FILE *file);

struct CURECORD {
    int32_t         count;       /* entries of the column list */
    CU_COLUMN      *columns;
    const char     *table;       /* the catalog table; empty for none */
    int32_t         reserved;
    CU_POSTADD      postadd;     /* run when an object has been read; may be null */
    CU_DETAILADD    detailadd;   /* a custom inserter of detail lines; null in every one */
    CU_DELETE       deleter;     /* run before an object is deleted for replacement */
    const CU_CLEAR *clear;       /* tables cleared by object id on replacement; may be null */
    CU_WRITER       writer;      /* writes objects of the type; may be null */
    SQLDA          *sqlda;       /* one entry per column, made on first lookup */
    char           *values;      /* "(columns) VALUES (?,...)", made from the first line */
};

/* Pairs record-type codes with descriptors; ended by code CU_NOTYPE. */
typedef struct CU_RECTYPE_RECORD {
    int32_t   code;
    CURECORD *record;
} CU_RECTYPE_RECORD;
extern const CU_RECTYPE_RECORD zrCUrtcRectypeToCurecord[];

/* The descriptors. */
extern CURECORD ZRCUapdAPplDepend, ZRCUkdrKzpDependRecord, ZRCUfirFIeldRecord, ZRCUtrrTRimRecord,
    ZRCUrcrRCommandsRecord, ZRCUmzrMZwRecord, ZRCUgcrGCommandsRecord, ZRCUvqjVQJoinRecord,
    ZRCUvqtVQTabRecord, ZRCUvqcVQColRecord, ZRCUmaMenuArgRecord, ZRCUfvFrameVarRecord,
    ZRCUaprAPplRecord, ZRCUkorKzpObjectRecord, ZRCUatrATtributeRecord, ZRCUvnrVzkNameRecord,
    ZRCUforFOrmRecord, ZRCUjdrJoinDefRecord, ZRCUlwrListwrightRecord, ZRCUchrCHartixRecord,
    ZRCUenrENcodedRecord, ZRCUecrEscapeCodeRecord;

/* The column lists that are exported by name (each with as many entries
 * as its descriptor's count). */
extern CU_COLUMN ZRCUattATtributeTlist[], ZRCUfotFOrmTlist[], ZRCUfitFIeldTlist[], ZRCUtrtTRimTlist[],
    ZRCUmztMZwTlist[], ZRCUgctGCommandsTlist[], ZRCUjdtJoinDefTlist[], ZRCUvntVzkNameTlist[],
    ZRCUlwtListwrightTlist[], ZRCUrctRCommandsTlist[];

/* The extension catalogs of the visual application generator, whose rows
 * a reader skips when its dictionary client is missing; ended by bit
 * CU_NOTYPE. */
typedef struct CU_EXTCATALOG {
    int32_t     bit;
    const char *table;
    int32_t     message;
} CU_EXTCATALOG;
extern const CU_EXTCATALOG zrCUescExtSysCatalogs[];

/* ---- Lines ---------------------------------------------------------------------------------- */

/* Writes the header line: the word, 6, 5 and the current catalog date. */
void cu_wrhdr(const char *word, FILE *file);
/* Checks a header line against the expected word; both numbers are set (0
 * first). 1 for another word or a number that does not convert, 3 for a
 * format number below 6, 4 for a reader level above 5, else 0. The line
 * is cut by the tokenizer. */
int32_t zrcuChkHdr(const char *word, char *line, int32_t *format, int32_t *level);

/* The line writers: an object line, a component line, a graph line and an
 * encoded-object line for the code's record type; 0, or E_CU0001 reported
 * (nothing written) when the code has no name. cu_wrend writes "END" and
 * gives 0. */
int32_t cu_wrobj(int32_t code, int32_t level, const char *name, const char *short_remark,
                 const char *long_remark, FILE *file);
int32_t cu_wrcomp(int32_t code, FILE *file);
int32_t cu_wrmzw(int32_t code, const char *name, const char *owner, FILE *file);
int32_t cu_wrenc(const char *name, int32_t code, int32_t class_id, int32_t width, FILE *file);
int32_t cu_wrend(FILE *file);
/* The encoded-object line of width 4796, the text as TAB-led lines (a wrap
 * before the character that follows 4796 written since the last one) and
 * the END line; 0, or E_CU0001 as cu_wrenc. */
int32_t cu_encwrite(const char *name, int32_t code, int32_t class_id, const char *text, FILE *file);

/* The record type's name, or null. */
const char *ZRCUrtnRectypeToName(int32_t code);
/* The text of the code's class-name message, or null when it has none. */
char *ZRCUrtoRectypeToObjname(int32_t code);
/* The code of a line: CU_DETAIL for a leading TAB, the record type whose
 * name and a colon begin it, else CU_NOTYPE. */
int32_t cu_rectype(const char *line);
/* The kind of a code (CU_KIND_, or CU_NOTYPE for a negative code without
 * kind bits). */
int32_t cu_kindof(int32_t code);

/* The tokenizer: with a line starts at its beginning, with null goes on
 * after the last token; the text up to the next TAB, newline or end, cut
 * there; null once a newline or the end was passed. One line at a time. */
char *cu_gettok(char *line);
/* Skips the line's first field and stores the others in `array`, then a
 * null entry, whose address it returns. */
char **cu_filtoks(char *line, char **array);
/* 1 when entry n of the array equals an entry before it, else 0. */
int32_t cu_inarray(char **array, int32_t n);

/* Writes the escaped form of `source` into `destination`, which holds 4
 * bytes per source character and 1 more; the address of its NUL. */
char *ZRCUbseBSEncode(const char *source, char *destination);
/* Decodes in place; the address of the new NUL. */
char *ZRCUbsdBSDecode(char *text);

/* ---- Descriptors and catalog rows ------------------------------------------------------------ */

/* The descriptor of a code, its statement descriptor made on first lookup;
 * null for a code without one. */
CURECORD *cu_recfor(int32_t code);
/* Fills the descriptor's statement descriptor from a detail line and, the
 * first time, its values text: 0, or E_CU0017 reported for more than 27
 * values or a value longer than its column (the line's values unusable). */
int32_t ZRCUltdLineToDescriptor(CURECORD *record, char *line, int32_t *idstack);
/* Inserts the row of a detail line into the descriptor's table with the
 * catalog write allowed (as it was found afterwards): the statement's
 * error number, or E_CU0017 with nothing inserted. */
int32_t ZRCUidlInsertDetailLine(CURECORD *record, char *line, int32_t *idstack);
/* Prints the descriptor and the values its columns hold. */
void ZRCUpcaPrintCurecordArgv(FILE *file, CURECORD *record);
/* Deletes an object of the record type and its rows: 1 for a code without
 * a descriptor, else the error number of the last statement. */
int32_t ZRCUdoDeleteObject(int32_t code, int32_t id);
/* Deletes an application's components, their dependencies and remarks,
 * stopping at the first error: its number, or 0. */
int32_t ZRCUdaDeleteAppl(int32_t id);

/* The post-add routines of forms and of application components. */
int32_t ZRCUpfaPostFormAdd(int32_t code, int32_t level, char *name, int32_t *idstack);
int32_t ZRCUpkaPostKzpobjectAdd(int32_t code, int32_t level, char *name, int32_t *idstack);

/* ---- Copy-out ------------------------------------------------------------------------------------ */

/* Finds the object of the class and name (the user's, else the DBA's; an
 * application of any owner; a report of classes 1501 to 1511) and writes
 * its object line under the record type of the class found: 0 with its id
 * stored, 1 when there is none, else the error number. */
int32_t cu_writeobj(int32_t class_id, int32_t level, const char *name, FILE *file, int32_t *id);
/* The object's long remark (up to 600 characters, trailing blanks cut;
 * empty for none) into `buffer`; the error number. */
int32_t ZRCUgtLongRemark(int32_t id, char *buffer);

/* The writers: an object and its rows. 0 when written; a missing object
 * gives 0 with `quiet`, else 1 (E_CU0009 for a graph object); then the
 * error number of the last statement. */
int32_t ZRCUcfoCopyFormOut(char *name, char *unused, int32_t quiet, FILE *file);
int32_t ZRCUcmoCopyMzwgraphOut(char *name, char *unused, int32_t quiet, FILE *file);
int32_t ZRCUcjoCopyJoindefOut(char *name, char *unused, int32_t quiet, FILE *file);
int32_t ZRCUcvoCopyVzknameOut(char *name, char *unused, int32_t quiet, FILE *file);
int32_t ZRCUcroCopyReportOut(char *name, char *unused, int32_t quiet, FILE *file);
int32_t ZRCUccoCopyChartixOut(char *name, char *unused, int32_t quiet, FILE *file);
/* Writes the members of a record type as level-2 object lines with their
 * detail lines; the error number. */
int32_t ZRCUclwCLassWrite(int32_t id, FILE *file);

/* ---- Copy-in ------------------------------------------------------------------------------------ */

/* Messages of reading a copy file. */
#define E_CU0002_CANNOT_OPEN       0xb60002  /* file name */
#define E_CU0003_NO_GRAPH_TABLES   0xb60003  /* name; the graph is skipped */
#define E_CU0006_COPIED            0xb60006  /* class text, name */
#define E_CU0007_NOT_COPIED        0xb60007  /* class text, name */
#define E_CU0008_NESTED_TOO_DEEP   0xb60008  /* code, name; the load ends */
#define E_CU000A_NEWER_READER      0xb6000a  /* file name */
#define E_CU0010_NOT_DECODED       0xb60010  /* name, class text */
#define E_CU0011_NOT_WRITTEN       0xb60011  /* name, class text */
#define E_CU0012_NO_END            0xb60012  /* name, class text, line */
#define E_CU0013_WRONG_WORD        0xb60013  /* file name */
#define E_CU0015_FORMAT_TOO_OLD    0xb60015  /* file name */
#define CU_CLASS_NUMBER            0x10b60014 /* a class without a name: "(%s = %ld)" */

/* Answers of a conflict question. */
#define CU_ANSWER_REPLACE  1   /* replace the existing object, else leave it */
#define CU_ANSWER_ALWAYS   2   /* ask no more: the answer stands for the rest */
#define CU_ANSWER_STOP     4   /* stop the load */

/* The conflict modes. */
#define CU_ASK_WHEN_REACHED 1
#define CU_ASK_BEFORE_LOAD  2

typedef int32_t (*CU_QUESTION)(int32_t code, char *name);
typedef int32_t (*CU_PREADD)(int32_t code, char *name);

/* The caller's conflict state. */
typedef struct CU_CONFLICT {
    int32_t     mode;      /* CU_ASK_ */
    CU_QUESTION question;  /* asked about an existing object: answer flags */
    int32_t     ask;       /* nonzero while questions are still to be asked */
    int32_t     replace;   /* nonzero when an existing object is to be replaced */
} CU_CONFLICT;

/* Loads a copy file into the catalogs, one unit of work per object: 0 at
 * the end of the file; 1 for an empty file or another header word; 3 or 4
 * for a header too old or too new; E_CU0002 when the file cannot be
 * opened; E_CU0008 for an object nested too deep; 4 after a stop answer. */
int32_t cu_rdobj(char *file_name, char *word, CU_CONFLICT *state, CU_PREADD preadd);
void ZRCUicsInitConflictState(CU_CONFLICT *state);
/* Applies an answer; CU_ANSWER_STOP raises EXFEBUG with the argument 4. */
void ZRCUscsSetConflictState(int32_t answer, CU_CONFLICT *state);
/* The pre-scan of mode 2: 0, or E_CU0002. */
int32_t cu_conflict(char *file_name, CU_CONFLICT *state);
int32_t cu_addobj(int32_t code, int32_t level, char *short_remark, char *long_remark, CU_PREADD preadd,
                  char *name, int32_t *id, CU_CONFLICT *state, int32_t *add);
int32_t cu_objexist(int32_t code, char *name, int32_t *id);
int32_t cu_encadd(int32_t class_id, int32_t width, CU_PREADD preadd, CU_CONFLICT *state, FILE *file,
                  char *name, int32_t *id, int32_t *add);
int32_t cu_mzwadd(int32_t code, CU_PREADD preadd, char *name, char *owner, CU_CONFLICT *state, int32_t *add);
int32_t cu_mzwexist(int32_t code, char *name, char *owner);
void cu_msgptr(int32_t code, char *name, int32_t ok);
void initid(int32_t *stack);
void pushid(int32_t *stack, int32_t id);
void popid(int32_t *stack);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
