/* Tables and their columns for the front-end tools (libformsrt): table
 * names as users write them (table or owner.table, either part possibly a
 * delimited name in double quotes) split, resolved to the table the user
 * reaches (a synonym, or a table of the DBA or the system owner) and
 * written back as the server takes them; the list of tables a user may
 * work with, one table looked up, tested and its columns counted; and a
 * table's columns read from the column catalog as value descriptors.
 *
 * The catalog queries follow the session's levels (fe_catalog.h): the
 * standard catalog level chooses the queries of the tables catalog (below
 * "00605" zrtables alone, from "00605" also the grants of zraccess and the
 * user's synonyms of zrsynonyms), the common SQL level decides resolution
 * and the pairing of a user's and another owner's table of one name. They
 * run as repeat queries of the session. A list or column cursor keeps its
 * retrieve loop open between fetches: no other statement may run on the
 * session until it is at its end or closed. Without the embedded run time
 * the routines find nothing. */
#ifndef FE_TABLES_H
#define FE_TABLES_H

#include <stdint.h>

#include "adf.h"
#include "fe_catalog.h"
#include "fe_datatypes.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define FE_MAXNAME          32   /* characters of an owner or a table name */
#define FE_NAME_SIZE        (FE_MAXNAME + 1)
/* The buffers FE_fullresolve decomposes into: user text may hold quotes. */
#define FE_WRITTEN_PART_SIZE 68
/* The text resolve_table answers: the owner and the table, each
 * blank-padded to FE_MAXNAME. */
#define FE_RESOLVED_SIZE    (2 * FE_MAXNAME)

/* ---- Table names ---------------------------------------------------------- */

/* A table name and its parts; the caller owns the record and its buffers.
 * Owner and table buffers hold FE_NAME_SIZE bytes at least
 * (FE_WRITTEN_PART_SIZE for FE_decompose of user text, which keeps its
 * quotes). */
typedef struct FE_RSLV_NAME {
    char   *fr_name;          /* owner.table or table; the output of FE_unresolve */
    char   *fr_owner;         /* the owner part, or null where allowed */
    char   *fr_table;         /* the table part, or null where allowed */
    int32_t fr_catalog_form;  /* 1: as the catalog stores it (no quotes parsed,
                                 no case folded); 0: user input */
    int32_t fr_owner_given;   /* decomposing: the text had an owner part;
                                 resolving: the table was found */
    int32_t fr_owner_delimited;   /* 1: the owner is written back in quotes */
    int32_t fr_table_delimited;   /* the same for the table */
    int32_t fr_differs;       /* resolving: the table found has another name or
                                 owner than the one given */
} FE_RSLV_NAME;

/* Splits fr_name at its first full stop outside double quotes into the
 * owner and the table buffers (both given); a doubled quote keeps a quoted
 * part open. A text ending in a full stop is a table with an owner flag.
 * In catalog form quotes are copied and not parsed. */
void FE_decompose(FE_RSLV_NAME *name);

/* Decomposes fr_name into buffers of its own, checks both parts (the
 * system owner "$tamris" is taken in any case, although it is no valid
 * name) and resolves them with FE_resolve: 1 found, 0 not found or a part
 * that is not a valid name. */
int32_t FE_fullresolve(FE_RSLV_NAME *name);

/* Resolves a table and an owner (null or empty: none given) already in
 * catalog form: the owner and table found go into fr_owner and fr_table
 * (when given) as the server takes them, with the delimited flags and
 * fr_differs. Below common SQL level "00605" the table is looked up by
 * name (FErel_ffetch, which prefers the user's own); from it the server's
 * resolve_table answers. 1 found; 0 not found (flags 0, buffers empty) or
 * an owner or table found that is no valid name. */
int32_t FE_resolve(FE_RSLV_NAME *name, const char *table, const char *owner);

/* Writes fr_owner (when not empty) and a full stop, then fr_table, into
 * fr_name as the server takes them, each part requoted when its flag says
 * so; fr_name holds 2 * (2 * FE_MAXNAME + 2) + 2 bytes at least. */
void FE_unresolve(FE_RSLV_NAME *name);

/* Writes one part, at most FE_MAXNAME characters with its trailing blanks
 * cut (an empty part as one blank), into `destination`, between double
 * quotes with inner quotes doubled when `delimited`; the part is cut for
 * the call and given back whole. Returns the position after the text. */
char *FE_ur_partial(char *part, char *destination, int32_t delimited);

/* The server text of a catalog-form owner (null or empty: none) and table
 * into `out` (as for fr_name of FE_unresolve): 1; 0 with `out` empty when a
 * part is not a valid name (the system owner "$tamris" is, in any case), 0
 * when `out` is null. */
int32_t ZRUIxrt_tbl(const char *owner, const char *table, char *out);

/* ---- Table lists and lookup ---------------------------------------------- */

#define FE_DATE_TEXT_SIZE 26   /* a catalog date, 25 characters */
#define FE_TYPE_TEXT_SIZE 9    /* a table type or version, 8 characters */

/* A raw row of a table query, texts with trailing blanks cut. */
typedef struct FE_REL_ROW {
    char rr_name[FE_NAME_SIZE];
    char rr_owner[FE_NAME_SIZE];
    char rr_create_date[FE_DATE_TEXT_SIZE];
    char rr_alter_date[FE_DATE_TEXT_SIZE];
    char rr_type[FE_TYPE_TEXT_SIZE];
    char rr_version[FE_TYPE_TEXT_SIZE];
    char rr_system_use[2];
    char rr_unique_rule[2];
} FE_REL_ROW;

/* Table type codes (from the first letter of the catalog's type). */
#define FE_INDEX   1000   /* "I" */
#define FE_TABLE   2000   /* "T" or "R" */
#define FE_VIEW    3000   /* "V" */
#define FE_SYNONYM 4000   /* "S" */

/* A table as callers get it. The dates, the version and the two flags are
 * filled only when details are asked for. */
typedef struct FE_REL_INFO {
    char    ri_name[FE_NAME_SIZE];
    char    ri_owner[FE_NAME_SIZE];
    char    ri_create_date[AD_DN_LENGTH];   /* internal date values */
    char    ri_alter_date[AD_DN_LENGTH];
    char    ri_version[FE_TYPE_TEXT_SIZE];
    int32_t ri_type;            /* FE_INDEX .. FE_SYNONYM, 0 for another type */
    int32_t ri_system_owned;    /* 1: owned by the session's system owner */
    int32_t ri_unique;          /* 1: the unique rule is "U" */
} FE_REL_INFO;

/* States of the list and column cursors. */
#define FE_CURSOR_OPEN   1000   /* a row has been read */
#define FE_CURSOR_END    1100
#define FE_CURSOR_CLOSED 1200

/* Operations of FErel_access and zruiAttrInfo. */
#define FE_OPEN  1000
#define FE_NEXT  1100
#define FE_CLOSE 1200

/* The table-list cursor; the caller owns it. */
typedef struct FEREL_CURSOR {
    int32_t    rc_state;        /* FE_CURSOR_OPEN .. FE_CURSOR_CLOSED */
    FE_REL_ROW rc_rows[2];
    int32_t    rc_read_ahead;   /* -1 none, else the raw row holding the next row */
    int32_t    rc_details;
    int32_t    rc_catalogs;
} FEREL_CURSOR;

/* The list engine: FE_OPEN runs the list query chosen by the standard
 * catalog level for the LIKE pattern (escape "\"; every name matching the
 * pattern followed by " %" too), the owner (used from level "00605"; null
 * or empty: the user) and whether catalogs are included, and reads the
 * first row into `row`; FE_NEXT reads the next row into `row`; FE_CLOSE
 * ends the loop. 0 with a row; E_UI0002_NO_MORE_ROWS at the end (or when
 * the query failed); E_UI0001_CURSOR_NOT_OPEN after the close. */
int32_t FErel_access(int32_t operation, const char *pattern, const char *owner, FE_REL_ROW *row,
                     int32_t catalogs, FEREL_CURSOR *cursor);

/* Opens a list (see FErel_access): 0, also when it is empty. */
int32_t FErel_open(FEREL_CURSOR *cursor, const char *pattern, const char *owner, int32_t catalogs,
                   int32_t details);

/* The next table of the list into `info`: 0, E_UI0001_CURSOR_NOT_OPEN,
 * E_UI0002_NO_MORE_ROWS, or the error number. Below common SQL level
 * "00605" a user's and another owner's table of one name come out once,
 * the user's. */
int32_t FErel_fetch(FEREL_CURSOR *cursor, FE_REL_INFO *info);

/* Closes the list: 0. */
int32_t FErel_close(FEREL_CURSOR *cursor);

/* Copies a raw row into `info`: name, owner and type, and with `details`
 * the dates, the version and the flags. */
void FErel_torelinfo(const FE_REL_ROW *row, FE_REL_INFO *info, int32_t details);

/* One table by name (catalog form) with details: 0; E_UI0002_NO_MORE_ROWS
 * when not found; E_UI0003_AMBIGUOUS_NAME when it names more than one; or
 * the error number. From standard catalog level "00605" the name is
 * resolved first (the owner, null or empty for none, is used then). */
int32_t FErel_ffetch(const char *table, const char *owner, FE_REL_INFO *info);

/* 0 when the table (catalog form, or a delimited name) exists for the
 * user, 1 when not or when that cannot be shown; a table that is not a
 * valid name is 1 and nothing is sent. */
int32_t FErelexists(const char *table, const char *owner);

/* The number of columns of the table; 0 when the name is null or empty or
 * the table is not found. */
int32_t FEnumatts(const char *table, const char *owner);

/* ---- Column attributes ----------------------------------------------------- */

#define FE_KIND_SIZE          11     /* a default kind: 10 characters */
#define FE_DEFAULT_VALUE_SIZE 1501   /* a default value: 1,500 characters */

/* Texts of the default kinds (ERget). */
#define F_UI0004_DEFAULT_VALUE  0x10220004   /* the type's empty value: 0 or blank */
#define F_UI0005_NO_DEFAULT     0x10220005
#define F_UI0006_NULL_DEFAULT   0x10220006
#define F_UI0007_USER_DEFAULT   0x10220007   /* CURRENT_USER */
#define F_UI0008_GIVEN_DEFAULT  0x10220008   /* any other value */
#define F_UI0009_UNKNOWN_DEFAULT 0x10220009

/* One column of a table; the caller owns it. ai_datatype, ai_prec and
 * ai_db_length are the column's DB_DATA_VALUE without a data address. */
typedef struct FE_ATT_INFO {
    char     ai_table[FE_NAME_SIZE];
    char     ai_owner[FE_NAME_SIZE];
    char     ai_column[FE_NAME_SIZE];           /* empty when the catalog gives none */
    char     ai_datatype_name[FE_NAME_SIZE];    /* as the catalog gives it */
    int32_t  ai_length;                         /* column_length, 0 for none */
    int16_t  ai_scale;
    int32_t  ai_nullable;
    int32_t  ai_defaults;                       /* 1: column_defaults is "Y" */
    int32_t  ai_sequence;
    int32_t  ai_key_sequence;
    char     ai_sort_direction[2];
    char     ai_internal_datatype[FE_NAME_SIZE];
    int16_t  ai_internal_length;
    int16_t  ai_internal_type;
    char     ai_system_maintained[2];
    char     ai_has_default[2];
    char     ai_default_kind[FE_KIND_SIZE];     /* the text of an F_UI000x kind */
    char     ai_default_value[FE_DEFAULT_VALUE_SIZE];
    DB_DT_ID ai_datatype;                       /* negative for the nullable form */
    int16_t  ai_prec;
    int32_t  ai_db_length;                      /* as the datatype facility computes it */
} FE_ATT_INFO;

/* Read-ahead states of the column cursor. */
#define FE_ROW_WAITING 1000   /* the open read a row not yet handed out */
#define FE_NO_ROW      1100

/* The column cursor; the caller owns it. */
typedef struct FEATT_CURSOR {
    int32_t     ac_state;        /* FE_CURSOR_OPEN .. FE_CURSOR_CLOSED */
    FE_ATT_INFO ac_column;
    int32_t     ac_read_ahead;   /* FE_ROW_WAITING or FE_NO_ROW */
} FEATT_CURSOR;

/* The column engine: FE_OPEN runs the column query of the table and owner
 * (catalog form) for one column (null or empty: all) and reads the first
 * row; FE_NEXT reads the next row; FE_CLOSE ends the loop. 0 with a row
 * in ac_column; E_UI0002_NO_MORE_ROWS at the end; E_UI0001_CURSOR_NOT_OPEN
 * after the close; a query's error number (the cursor is closed); or the
 * status of a datatype the facility does not know or a length it refuses
 * (its error printed on standard output). */
int32_t zruiAttrInfo(FEATT_CURSOR *cursor, int32_t operation, const char *table, const char *owner,
                     const char *column);

/* Finds the table (FErel_ffetch) and opens its columns: 0 (a table not
 * found gives a cursor at its end), or the error. */
int32_t FEatt_open(FEATT_CURSOR *cursor, const char *table, const char *owner);

/* Opens the columns of a table found before: 0, or the error. */
int32_t FEatt_fopen(FEATT_CURSOR *cursor, const FE_REL_INFO *table);

/* The next column into `out`: 0, E_UI0001_CURSOR_NOT_OPEN,
 * E_UI0002_NO_MORE_ROWS, or the error. */
int32_t FEatt_fetch(FEATT_CURSOR *cursor, FE_ATT_INFO *out);

/* Closes the column cursor: 0. */
int32_t FEatt_close(FEATT_CURSOR *cursor);

/* The one named column of a table found before into `out`: 0,
 * E_UI0002_NO_MORE_ROWS when it has none of the name, or the error. */
int32_t FEatt_ffetch(const FE_REL_INFO *table, const char *column, FE_ATT_INFO *out);

/* Sets the value's length, datatype and precision from the column (its
 * data address is not touched). */
void FEatt_dbdata(const FE_ATT_INFO *column, DB_DATA_VALUE *value);

/* Null codes FEatt_utype writes into the type description. */
#define FE_NULL_NULLABLE   1
#define FE_NULL_NOT_NULL   2
#define FE_NULL_DEFAULT    3   /* not nullable, with a default */

/* Writes the column's type as the user sees it (afe_tyoutput) into
 * `type`, whose null code then tells FE_NULL_NULLABLE,
 * FE_NULL_DEFAULT or FE_NULL_NOT_NULL; when the type cannot be written
 * the datatype error is printed (FEafeerr). */
void FEatt_utype(const FE_ATT_INFO *column, AFE_TYPEDESC *type);

/* Writes the text of the default kind into `out` (FE_KIND_SIZE bytes):
 * without a value (`indicator` -1) by `nulls` and `has_default`, else by
 * the value's first 20 characters; a `nulls` other than "Y" or "N" without
 * a value writes nothing. */
void ZRUIgdt_GetDefaultType(const char *value, int16_t indicator, const char *has_default,
                            const char *nulls, char *out);

/* ---- Table description and sequence values ------------------------------ */

#define UI_FLAG_SIZE       2    /* a one-letter column and its terminator */
#define UI_STORAGE_SIZE    17
#define UI_VERSION_SIZE    9

/* What the tables catalog tells of one table. Texts hold the catalog's
 * text and a terminator. */
typedef struct UI_REL_HELP {
    char    table_name[FE_NAME_SIZE];
    char    table_owner[FE_NAME_SIZE];
    char    create_date[FE_DATE_TEXT_SIZE];
    char    alter_date[FE_DATE_TEXT_SIZE];      /* a copy of the create date */
    char    table_type[UI_FLAG_SIZE];
    char    table_subtype[UI_FLAG_SIZE];
    char    table_version[UI_VERSION_SIZE];
    char    system_use[UI_FLAG_SIZE];
    char    table_stats[UI_FLAG_SIZE];
    char    table_indexes[UI_FLAG_SIZE];
    char    is_readonly[UI_FLAG_SIZE];
    int32_t num_rows;
    char    storage_structure[UI_STORAGE_SIZE];
    char    is_compressed[UI_FLAG_SIZE];
    char    duplicate_rows[UI_FLAG_SIZE];
    char    unique_rule[UI_FLAG_SIZE];
    int32_t number_pages;
    int32_t overflow_pages;
    char    expire_date[FE_DATE_TEXT_SIZE];     /* empty when the table does not expire */
    char    table_integrities[UI_FLAG_SIZE];
    char    table_permits[UI_FLAG_SIZE];
    char    all_to_all[UI_FLAG_SIZE];
    char    ret_to_all[UI_FLAG_SIZE];
    int32_t row_width;
    char    is_journalled[UI_FLAG_SIZE];
    char    multi_locations[UI_FLAG_SIZE];
    char    view_base[UI_FLAG_SIZE];
    char    location_name[FE_NAME_SIZE];
    char    key_is_compressed[UI_FLAG_SIZE];
    int32_t table_pagesize;                     /* 2048 unless the catalog gives it */
    int32_t table_relversion;
    int32_t table_reltotwid;
    int16_t table_reltcpri;
} UI_REL_HELP;

/* Describes the table (catalog form; owner null or empty: the user's, the
 * DBA's or the system's): 0 with the description in *description (null
 * when the table is not found), valid until the next call; the run time's
 * error number; or 1 when the name reaches more than one table or the
 * lookup of catalog level "00604" fails. */
int32_t ZRUIrel_help(const char *table, const char *owner, UI_REL_HELP **description);

/* The next value of the sequence of the table's column (the table
 * optionally "owner.table"), stepping by `increment` and starting above
 * the column's largest value (or at `start` in an empty table): the value,
 * or 0 after E_UI003A to E_UI003E. The row is written under the
 * catalog-write privilege in the session's own unit of work. */
int32_t ZRUIsequence_value(const char *table, const char *column, int32_t increment, int32_t start);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
