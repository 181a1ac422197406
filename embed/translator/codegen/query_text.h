/* The query-text writer: the text of an SQL statement is buffered while the
 * grammar walks the statement and sent by the generated code in ZRwritio
 * pieces, with host values as separate calls between them; the start of
 * every SQL statement; the quoting of string constants inside generated C
 * literals; generated names; and repeat queries with their unique ids. */
#ifndef EMBED_TRANSLATOR_QUERY_TEXT_H
#define EMBED_TRANSLATOR_QUERY_TEXT_H

#include <cstdint>

#include "sym.h"

/* The most characters one ZRwritio piece carries. */
constexpr int32_t DB_PIECE_MAX = 255;

/* Statement start: ZRsqGdInit when SQLSTATE is declared, then ZRsqInit,
 * or ZRsqlcdInit when SQLCODE is available and the file included the
 * SQLCA (else warning E_EQ050E_SQLCODE_NO_SQLCA, and SQLCODE is no longer
 * available). */
void db_sqlinit();

/* The statement-flush hook of DML_STATE: db_sqlinit(), then ZRsqMods(mods)
 * when `mods` is nonzero. */
void db_sqlflush(int32_t mods);

/* A word: a blank before it when the previous piece was a word. */
void db_key(const char *text);

/* An operator or punctuation: no blank before it, and none after it
 * either (the word mark is cleared). */
void db_op(const char *text);

/* The kinds of db_var. */
constexpr int32_t DB_VAR_TEXT = 1;      /* a variable whose value is query text: ZRwritio */
constexpr int32_t DB_VAR_VALUE = 2;     /* a value: ZRputdomio */
constexpr int32_t DB_VAR_VARSTR = 3;    /* a varying string of query text: ZRvarstrio */
constexpr int32_t DB_VAR_HANDLER = 4;   /* a large-object value through a data handler */

/* A host variable inside the text: the pending text is flushed, then the
 * call of its kind is written (any other kind: ZRputdomio as a value).
 * `name` and `sym` are the variable, `indname`/`indsym` its indicator (null:
 * none). For DB_VAR_HANDLER, `handler` is the handler routine and `name`
 * its argument text. Under -check_eos a C string switches the
 * end-of-string mode on first. */
void db_var(int32_t kind, const char *name, SYM *sym, const char *indname, SYM *indsym,
            const char *handler);

/* Sends the pending text as one ZRwritio call and empties the buffer. */
void db_flush();

/* Flushes the pending text, then writes generated call n. */
void db_call(int32_t n);

/* Flushes the pending text and forgets the word mark. */
void db_close();

/* Trims trailing blanks of the pending text; when text remains, flushes it
 * and writes ZRputctrl(0) (a line break in the query). */
void db_ctrl();

/* String constants in the query text, written with db_key: as an SQL
 * string ('...', quotes doubled), as a delimited identifier (\"...\"), or
 * as they are. In every form a double quote or backslash gets a
 * backslash, so the text is a valid C literal body. */
void db_sconst(const char *text);
void db_dqconst(const char *text);
void db_rawconst(const char *text);

/* The text with a backslash before each double quote and backslash: the
 * text itself when nothing changed, else a stored copy that lives as long
 * as the texts of the current program element. A converted text longer
 * than 300 characters is error E_EQ0215_STRING_TOO_LONG; it is kept
 * whole. */
const char *db_convert(const char *text);

/* A generated name of at most 32 characters: "ZR" and the number when
 * there is no text; else the letters and digits of the text (leading other
 * characters skipped), behind "ZR" unless the text starts with a letter,
 * then the number (a number of 0 or less is left out). The result lives
 * until the next call. */
const char *db_genname(const char *text, int32_t num);

/* Makes the generated name and writes it with db_key. */
void db_keyname(const char *text, int32_t num);

/* The run-time identification of a repeat query or cursor. */
constexpr int32_t EDB_NAME_MAX = 32;
struct EDB_UNIQUE_NAME {
    int32_t edb_num1;                  /* 15 bits used */
    int32_t edb_num2;                  /* 15 bits used */
    char edb_name[EDB_NAME_MAX + 1];
};

/* Fills `rec` for `name` (at most 32 characters kept): two ids made from
 * the clock (0 under -q), a counter that runs 1 to 1023 for the whole run,
 * and the name's bytes, so that consecutive ids differ. */
void edb_unique(EDB_UNIQUE_NAME *rec, const char *name);

/* Repeat queries. rep_begin opens one (with a cursor's name, or null for a
 * name made from the input file); rep_param is a host value inside it;
 * rep_endtext ends its definition text (outside a repeat query error
 * E_EQ0376_NOT_REPEAT); rep_close closes it with the statement's final
 * call. */
void rep_begin(const EDB_UNIQUE_NAME *name);
void rep_param(const char *name, SYM *sym, const char *indname, SYM *indsym, const char *handler);
void rep_endtext();
void rep_close(int32_t call, const EDB_UNIQUE_NAME *name, int32_t mods);

/* The $_rep dump on the dump stream, under `title` (null: "Repeat_stats"). */
void rep_dump(const char *title = nullptr);

#endif
