/* The standards flagger: under -wopen (or -wsql=open) the warnings about
 * what lies outside the open SQL subset, under -wsql=entry_sql92 those
 * about what lies outside entry-level SQL92, the identifier checks, and the
 * check that the branches of a UNION return columns of the same shape. The
 * warnings never change the generated code. */
#ifndef EMBED_TRANSLATOR_FLAGGER_H
#define EMBED_TRANSLATOR_FLAGGER_H

#include <cstdint>

/* The flag messages (warnings; parameters in brackets). */
constexpr int32_t E_EQ0504_NOT_OPEN = 0x8C0504;          /* open: [statement or clause] */
constexpr int32_t E_EQ0505_NOT_ENTRY = 0x8C0505;         /* entry: [statement] */
constexpr int32_t E_EQ0506_CLAUSE_NOT_ENTRY = 0x8C0506;  /* entry: [clause, statement] */
constexpr int32_t E_EQ0507_WORD_REQUIRED = 0x8C0507;     /* entry: [word, statement] */
constexpr int32_t E_EQ0508_NOT_EQUAL_ENTRY = 0x8C0508;   /* entry: [operator] */
constexpr int32_t E_EQ0509_FUNCTION_ENTRY = 0x8C0509;    /* entry: [function] */
constexpr int32_t E_EQ050A_USES_SQLCA = 0x8C050A;        /* entry: [statement] */
constexpr int32_t E_EQ050C_COLUMN_TYPE = 0x8C050C;       /* entry: [statement] */
constexpr int32_t E_EQ050D_STRUCT_LIST = 0x8C050D;       /* entry */
constexpr int32_t E_EQ050F_USER_FUNCTION = 0x8C050F;     /* entry: [function] */
constexpr int32_t E_EQ0510_FUNCTION_OPEN = 0x8C0510;     /* open: [function] */
constexpr int32_t E_EQ0511_GROUPED_SUBQUERY = 0x8C0511;  /* entry */
constexpr int32_t E_EQ0512_GROUPED_OPEN = 0x8C0512;      /* open: ["GROUP BY/HAVING", "SELECT-Subqry"] */
constexpr int32_t E_EQ0513_NOT_EQUAL_OPEN = 0x8C0513;    /* open: [operator] */
constexpr int32_t E_EQ0514_NAME_TOO_LONG = 0x8C0514;     /* entry: [name] */
constexpr int32_t E_EQ0515_NAME_CHARACTER = 0x8C0515;    /* entry: [name] */
constexpr int32_t E_EQ0516_RESERVED_WORD = 0x8C0516;     /* entry: [name] */
constexpr int32_t E_EQ051D_UNION_SHAPE = 0x8C051D;       /* entry */

/* Reports flag message `message` (one of the above) with its parameters
 * when its option is on; nothing otherwise. */
void flag_warn(int32_t message, const char *first = nullptr, const char *second = nullptr);

/* The flag messages of a statement `name`: E_EQ0504_NOT_OPEN with `open`,
 * E_EQ0505_NOT_ENTRY with `entry`. */
void stmt_flags(int32_t open, int32_t entry, const char *name);

/* The entry-level checks of an ordinary SQL name: longer than 18
 * characters (E_EQ0514_NAME_TOO_LONG); a leading or trailing underscore, or
 * a "$", "@" or "#" (E_EQ0515_NAME_CHARACTER, once); an SQL92 reserved word
 * (E_EQ0516_RESERVED_WORD). Nothing without -wsql=entry_sql92. */
void ident_check(const char *name);

/* The length check of a delimited identifier, its surrounding quotes taken
 * off and doubled quotes undoubled. */
void delim_check(const char *name);

/* The UNION type-sequence check. Operations and the codes of a result
 * column. */
constexpr int32_t TS_CLEAR = 0;
constexpr int32_t TS_REWIND = 1;
constexpr int32_t TS_RECORD = 2;
constexpr int32_t TS_COMPARE = 3;
constexpr int32_t TS_CONSTANT = 1;
constexpr int32_t TS_COMPUTED = 2;
constexpr int32_t TS_COLUMN = 3;

/* Clears, rewinds, records `code` or compares it with the code recorded
 * at the same position (warning E_EQ051D_UNION_SHAPE on a difference). Past
 * 300 columns nothing is recorded or compared. Returns 1 for a rewind when
 * nothing was recorded, else 0. */
int32_t typeseq(int32_t op, int32_t code);

#endif
