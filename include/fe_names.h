/* Names and literals in SQL text (libformsrt): the routines that prepare a
 * name or a string for a statement the front end builds. A name is regular,
 * delimited (it must stand in double quotes) or invalid under the server's
 * case rules (fe_catalog.h); names are normalised, requoted, checked against
 * the SQL keywords of the session's level and split into owner and name;
 * apostrophes and wildcards are escaped and unescaped. Each routine writes
 * at most the output size given with it, whatever its input. */
#ifndef FE_NAMES_H
#define FE_NAMES_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

#define UG_MAX_NAME         32   /* characters of a name, quotes removed */
#define UG_MAX_WRITTEN_NAME 66   /* characters of its written form */
#define UG_NAME_SIZE        (UG_MAX_NAME + 1)           /* ZRUGdlm_ChkdlmBEobject, ZRUGfnFeName */
#define UG_WRITTEN_NAME_SIZE (UG_MAX_WRITTEN_NAME + 1)  /* ZRUGxri_id, a compound id's parts */
#define UG_MAX_COMPOUND     132  /* characters of a compound name kept */

/* Statuses of a compound name (ZRUGgci_getcid). */
#define UG_CID_OK          0
#define UG_CID_EMPTY       1
#define UG_CID_NO_PART     2   /* a dot first or last */
#define UG_CID_UNBALANCED  3   /* a quoted part without both its quotes */
#define UG_CID_ODD_QUOTES  4   /* an odd number of double quotes */
#define UG_CID_TOO_LONG    5   /* the owner or the name is longer than 66 characters */

/* A compound name owner.name as ZRUGgci_getcid scans it. */
typedef struct UG_COMPOUND_ID {
    char    ug_text[UG_MAX_COMPOUND + 4];      /* the name as scanned, NUL-terminated */
    int32_t ug_dot;                            /* position of the dot in ug_text, 0 for none */
    int32_t ug_consumed;                       /* input characters used */
    int32_t ug_status;                         /* UG_CID_... */
    char    ug_owner[UG_WRITTEN_NAME_SIZE];    /* before the dot; empty without one */
    char    ug_name[UG_WRITTEN_NAME_SIZE];     /* after the dot, or the whole text */
} UG_COMPOUND_ID;

/* Copies `text` into `out` with every apostrophe doubled, as an SQL string
 * literal holds it, and NUL-terminates it; `out` needs room for twice the
 * text and the NUL. Returns the address of the terminator in `out`; a null
 * text gives an empty result, a null `out` gives null. */
char *ZRUIea_escapos(const char *text, char *out);

/* Undoes ZRUIea_escapos: two apostrophes become one, an apostrophe before
 * anything else is copied as it is. `out` needs the text's length + 1
 * bytes. Returns the address of the terminator; null for a null `out`. */
char *ZRUIuea_unescapos(const char *text, char *out);

/* Classifies a name: -1 invalid, 0 regular, 1 delimited. `bare` nonzero:
 * the text is the name itself, as a catalog holds it; 0: the name as SQL
 * text writes it, a delimited one between double quotes. Trailing white
 * space is removed from `text` in place (a blank text becomes one blank).
 * `out` (null, or UG_NAME_SIZE bytes) receives the name without quotes,
 * folded by the regular or delimited case rule. */
int32_t ZRUGdlm_ChkdlmBEobject(char *text, char *out, int32_t bare);

/* Folds a name in place by the regular (delimited 0) or the delimited case
 * rule: lower, upper or as it is; null and empty names are left alone. */
void ZRUGdbo_dlmBEobject(char *name, int32_t delimited);

/* Folds a bare name in place by the regular case rule unless it is
 * delimited. */
void ZRUGlbo_lowerBEobject(char *name);

/* Writes the name between double quotes with each double quote doubled
 * into `out` (2 x length + 3 bytes); a null name gives two quotes, a null
 * `out` nothing. */
void ZRUGrqd_Requote_dlm(const char *name, char *out);

/* The bare name as SQL text into `out` (UG_WRITTEN_NAME_SIZE bytes): a
 * delimited name requoted, a regular one copied: 1. An invalid name (or a
 * requoted form longer than 66 characters) gives "" and 0, but the system
 * owner "$tamris" (any case) is copied: 1. 0 for a null `out`. */
int32_t ZRUGxri_id(const char *name, char *out);

/* 1 when the word (trailing white space and case ignored) is an SQL keyword
 * reserved at the session's common SQL level, else 0; words longer than any
 * keyword give 0. */
int32_t ZRUGIsSQLKeyWord(const char *word);

/* Scans a compound name, owner.name when `allow_owner` (else a name alone),
 * into `id`: 1 when well formed (status 0), 0 for any other status. A null
 * text empties `id` and gives 1; a null `id` gives 0. Characters beyond the
 * 132nd are consumed but not kept. */
int32_t ZRUGgci_getcid(const char *text, UG_COMPOUND_ID *id, int32_t allow_owner);

/* 0 when the name is a variable name: an optional '$', a name start, name
 * characters, 32 characters at most in all; else 1. */
int32_t ZRUGcvnCheckVarname(const char *name);

/* The front-end name within a text into `out` (UG_NAME_SIZE bytes): from
 * the first character that may start a name, at most 32 name characters,
 * lowered, other characters dropped; empty when nothing may start one. */
void ZRUGfnFeName(const char *text, char *out);

/* Replaces '*' by '%' and '?' by '_' in place; *changed tells whether any
 * was replaced. */
void ZRUGwildcard(char *text, int32_t *changed);

/* 1 when the text holds an unescaped '%' or '_', or the escape character
 * before '['; a character after the escape is otherwise skipped. */
int32_t ZRUGscanwildcard(const char *text, char escape);

/* Copies the text into `out` (2 x length + 1 bytes) with the escape
 * character before every '%', '_' and escape character; escape 0 copies.
 * A null text gives "", a null `out` nothing. */
void ZRUGewc_EscapeWildcard(const char *text, char *out, char escape);

/* *result = *value with the length of a char or c value shortened past
 * its trailing blanks (a null or nullable value is copied unchanged). 0; 1
 * when the null test or the trim failed, the error printed by FEafeerr. */
int32_t ZRftrim(DB_DATA_VALUE *value, DB_DATA_VALUE *result);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
