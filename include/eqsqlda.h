/* The descriptor area of dynamic SQL: a 16-byte header and sqln entries,
 * one per result column or input value. INCLUDE SQLDA includes this header.
 * Programs set sqldabc to ZRSQLDA_SIZE(sqln) and declare areas of a chosen
 * size with ZRSQLDA_DECLARE; a pointer to one is passed as (SQLDA *). */
#ifndef EQSQLDA_H
#define EQSQLDA_H

typedef struct SQLDA SQLDA;

/* One entry: host type (negative: nullable, an indicator is used), length,
 * the variable, its indicator, and the column name (blank-padded). */
typedef struct ZRSQLVAR {
    short  sqltype;
    short  sqllen;
    char  *sqldata;
    short *sqlind;
    short  sqlnamel;
    char   sqlnamec[34];
} ZRSQLVAR;

/* What sqldata points to for an entry of type 46 (a data handler): the
 * argument the handler is called with, and the handler. */
typedef struct ZRSQLHANDLER {
    void *sqlarg;
    int (*sqlhdlr)();
} ZRSQLHANDLER;

struct SQLDA {
    char     sqldaid[8];   /* "SQLDA   " */
    int      sqldabc;      /* ZRSQLDA_SIZE(sqln) */
    short    sqln;         /* entries allocated */
    short    sqld;         /* entries in use */
    ZRSQLVAR sqlvar[1];
};

/* The byte count of a descriptor area of n entries. */
#define ZRSQLDA_SIZE(n) (16 + (int)(n) * (int)sizeof(ZRSQLVAR))

/* Declares `name` as a descriptor area of n entries. */
#define ZRSQLDA_DECLARE(name, n)   \
    struct {                       \
        char     sqldaid[8];       \
        int      sqldabc;          \
        short    sqln;             \
        short    sqld;             \
        ZRSQLVAR sqlvar[n];        \
    } name

#endif
