/* The cursor table: the cursors declared in the current input file, each
 * with its run-time identification, the generated code of its SELECT
 * (collected at DECLARE and replayed at every OPEN), the tables and columns
 * the SELECT names, its read-only and update clauses and the value types of
 * its first FETCH. The cursor statements' grammar rules call these
 * routines; they write the run time's cursor calls. */
#ifndef EMBED_TRANSLATOR_CURSOR_TABLE_H
#define EMBED_TRANSLATOR_CURSOR_TABLE_H

#include <cstdint>

#include "codegen/query_text.h"
#include "pools.h"
#include "sym.h"

/* A table the SELECT names. */
struct ECS_TABLE {
    char *text;
    ECS_TABLE *next;
};

/* A result or update column; the wild entry ("*") has an empty text. */
struct ECS_COLUMN {
    char *text;
    int32_t flags;         /* ECS_C_ bits */
    ECS_COLUMN *next;
};

/* A value type of the first FETCH. */
struct ECS_TYPE {
    int16_t type;          /* ECS_T_ value */
    ECS_TYPE *next;
};

/* One cursor. */
struct ECS_CURSOR {
    ECS_CURSOR *next;      /* newest cursor first */
    EDB_UNIQUE_NAME id;    /* the run time's identification */
    SYM *Sym;              /* the variable holding the name, null for a constant name */
    ECS_TABLE *tables;     /* in order, without duplicates (case-blind) */
    ECS_COLUMN *columns;
    ECS_TYPE *temptypes;   /* the first FETCH's types, newest first */
    int16_t *types;        /* the same in target order, made at the next FETCH */
    int32_t NumVals;       /* entries of types */
    int32_t NumFetched;    /* targets seen so far by the current FETCH */
    STR_TABLE *query;      /* the SELECT's generated code, null until collected */
    uint32_t Flags;        /* ECS_ bits */
    int32_t NumTables;
    int32_t NumUpdCols;
    char *name;            /* the name as declared: looked up by later statements and,
                              for a variable, the C text passed at run time (the id's
                              Name keeps only 32 characters) */
};

/* Cursor flags. */
constexpr uint32_t ECS_ERROR = 0x1;       /* declared twice or without a name: writes nothing */
constexpr uint32_t ECS_REPEAT = 0x2;      /* REPEATED SELECT */
constexpr uint32_t ECS_UPDATE = 0x4;      /* FOR UPDATE */
constexpr uint32_t ECS_DIRECT = 0x8;      /* FOR DIRECT UPDATE */
constexpr uint32_t ECS_DEFERRED = 0x10;   /* FOR DEFERRED UPDATE */
constexpr uint32_t ECS_READONLY = 0x20;
constexpr uint32_t ECS_UNIQUE = 0x40;     /* DISTINCT */
constexpr uint32_t ECS_SORT = 0x80;       /* ORDER BY */
constexpr uint32_t ECS_WHERE = 0x100;     /* a request made inside WHERE: no update-clause errors */
constexpr uint32_t ECS_UPDVAR = 0x200;    /* every plain column becomes updatable at ecs_declend */
constexpr uint32_t ECS_UPDLIST = 0x400;   /* the declaration is complete */
constexpr uint32_t ECS_DYNAMIC = 0x800;   /* CURSOR FOR a prepared statement */
constexpr uint32_t ECS_UNION = 0x1000;
constexpr uint32_t ECS_GROUP_BY = 0x2000;
constexpr uint32_t ECS_HAVING = 0x4000;
constexpr uint32_t ECS_FUNCTION = 0x8000; /* an aggregate in the select list */

/* The update modes, and the clauses that make a cursor read-only. */
constexpr uint32_t ECS_UPDMODE = ECS_UPDATE | ECS_DIRECT | ECS_DEFERRED;
constexpr uint32_t ECS_RDONLY = ECS_UNIQUE | ECS_SORT | ECS_UNION | ECS_GROUP_BY | ECS_HAVING |
                                ECS_FUNCTION;

/* ecs_flags' answer for a cursor that is not declared. */
constexpr uint32_t ECS_NOT_FOUND = 0x80000000;

/* Column flags, and the two request bits of ecs_addcolumn. */
constexpr int32_t ECS_C_EXISTS = 0x1;
constexpr int32_t ECS_C_EXPR = 0x2;
constexpr int32_t ECS_C_UPDATE = 0x4;
constexpr int32_t ECS_C_MANY = 0x8;       /* named more than once */
constexpr int32_t ECS_C_CONSTANT = 0x10;
constexpr int32_t ECS_C_ISWILD = 0x20;
constexpr int32_t ECS_C_MARK = 0x4000;    /* mark an existing column */
constexpr int32_t ECS_C_ADD = 0x8000;     /* add a column (or mark it named again) */

/* Value types of FETCH targets. */
constexpr int16_t ECS_T_EMPTY = 0;        /* nothing recorded yet */
constexpr int16_t ECS_T_NONE = 1;
constexpr int16_t ECS_T_NUMERIC = 2;
constexpr int16_t ECS_T_CHAR = 3;
constexpr int16_t ECS_T_UNDEF = 4;        /* matches every type */
constexpr int16_t ECS_T_HANDLER = 5;      /* a DATAHANDLER target */

/* In every routine a null `name` means the current cursor. A name is looked
 * up case-blind: an empty one is error E_EQ0420_EMPTY_NAME, an unknown one
 * E_EQ0398_NOT_DECLARED; no current cursor where one is needed is
 * E_EQ0399_NO_CURRENT. `isvar` tells whether the statement names the cursor
 * by a host variable; it must name it the way its declaration did (else
 * E_EQ0428_NAME_FORM).
 *
 * The statement-error flag: OPEN, FETCH, CLOSE, positioned DELETE and the
 * start of a positioned UPDATE clear it and set it again when their cursor
 * is unknown (or, except for OPEN and CLOSE, errored); while it is set the
 * statement's later cursor steps write and report nothing. A declaration
 * holds it set while it looks the name up, and keeps it set when the name
 * was declared before. */

/* DECLARE name CURSOR: declares the cursor of `name` (`sym`: the host
 * variable that holds the name, or null) and makes it current. A missing
 * name is E_EQ0397_NO_NAME and an errored cursor "??ZR"; a name declared
 * before in the file is E_EQ0402_TWICE and marks that cursor "ERROR". */
void ecs_declcsr(const char *name, SYM *sym);

/* Collects the SELECT's generated code: step 0 switches the output into
 * the cursor's pool (raising the indentation), step 1 switches back,
 * step 2 forgets the current cursor and returns to the output of before
 * step 0. The code of an errored cursor's SELECT is dropped. */
void ecs_query(const char *name, int32_t step);

/* A table of the SELECT (name, owner.name or SESSION.name, without its
 * correlation name); called only while the declaration's tables are being
 * recorded, which ends at its first WHERE. A null table is
 * E_EQ0401_NULL_PART. */
void ecs_addtable(const char *name, const char *table);

/* Records a column of the select list or FOR UPDATE OF list. `request`
 * holds column flags and ECS_C_MARK or ECS_C_ADD; a request with
 * ECS_C_ISWILD concerns the wild entry. A qualified name is recorded under
 * its last component. Returns the column's flags before the request (0 when
 * it was not recorded). A null column is E_EQ0401_NULL_PART. */
int32_t ecs_addcolumn(const char *name, const char *column, int32_t request);

/* Adds clause flags (DISTINCT only for the select lists of the branches
 * and of EXISTS subqueries). An update mode is refused on a cursor of more
 * than one table (E_EQ0407_UPDATE_TABLES), one with a read-only clause
 * (E_EQ0410_UPDATE_AGGREGATE for an aggregate, else E_EQ0408_UPDATE_CLAUSE
 * with the clause) or a REPEATED one (E_EQ0426_REPEAT_UPDATE); with
 * ECS_WHERE in the request it is dropped without a report. */
void ecs_setflags(const char *name, uint32_t flags);

/* Completes the declaration: with ECS_UPDVAR every plain column becomes
 * updatable; counts the update columns. */
void ecs_declend(const char *name);

/* OPEN: ZRcsOpen (not for a REPEATED cursor), the collected SELECT code
 * (not for an errored cursor) and `forword` (the text after FOR, or null)
 * as query text; ecs_openend then writes ZRcsQuery (a REPEATED cursor's
 * is inside its collected code). */
void ecs_open(const char *name, const char *forword, int32_t isvar);
void ecs_openend(const char *name);

/* FETCH: `if (ZRcsRetrieve(...) != 0) {`; each target by ecs_get (text and
 * symbol of the variable or, for a DATAHANDLER (host type 46), the handler
 * routine with `argtext` its argument; the indicator's text and symbol or
 * null); ecs_fetchend checks the target count (unless `usingdescriptor`),
 * writes ZRcsERetrieve and closes the block. The first FETCH of a cursor
 * fixes the value types that later ones are compared with
 * (E_EQ0396_FETCH_TYPE, E_EQ0421_TOO_MANY, E_EQ0422_TOO_FEW). */
void ecs_fetch(const char *name, int32_t isvar);
void ecs_get(const char *text, SYM *sym, int32_t hosttype, const char *indtext, SYM *indsym,
             const char *argtext);
void ecs_fetchend(const char *name, int32_t usingdescriptor);

/* CLOSE: ZRcsClose. */
void ecs_close(const char *name, int32_t isvar);

/* DELETE FROM table WHERE CURRENT OF: checks the cursor against `table`
 * and writes ZRcsDelete. */
void ecs_delete(const char *name, const char *table, int32_t isvar);

/* UPDATE ... WHERE CURRENT OF: step 1 at the statement's start checks the
 * cursor; step 0 after the SET list flushes the query text and writes
 * ZRcsERplace. */
void ecs_replace(int32_t step, const char *name, int32_t isvar);

/* The cursor's flags; ECS_NOT_FOUND (without a report) when it is not
 * declared, 0 while the statement-error flag is set. */
uint32_t ecs_flags(const char *name);

/* The current cursor's identification and Name, or null. */
EDB_UNIQUE_NAME *ecs_curid();
const char *ecs_name();

/* Forgets every cursor; called at the start of each input file. */
void ecs_reset();

/* The csr debug dump on the dump stream. */
void ecs_dump();

#endif
