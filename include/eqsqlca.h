/* The SQL communications area, through which the run time reports the end
 * of every SQL statement to a translated program, and the run time's
 * instance `sqlca`, which INCLUDE SQLCA declares again. The layout is a
 * published interface: 136 bytes, fields at fixed offsets. */
#ifndef EQSQLCA_H
#define EQSQLCA_H

#include "zr_export.h"

typedef struct ZRSQLCA ZRSQLCA;

struct ZRSQLCA {
    char  sqlcaid[8];      /* "SQLCA   " */
    int   sqlcabc;         /* 136 */
    int   sqlcode;         /* 0, 100 no row, 700 message, 710 events, negative: error */
    short sqlerrml;        /* length of the text in sqlerrmc */
    char  sqlerrmc[70];    /* error or message text, blank-padded */
    char  sqlerrp[8];
    int   sqlerrd[6];      /* [2] the row count */
    struct {
        char sqlwarn0;     /* "W" when any warning flag is set */
        char sqlwarn1;
        char sqlwarn2;
        char sqlwarn3;
        char sqlwarn4;
        char sqlwarn5;
        char sqlwarn6;
        char sqlwarn7;
    } sqlwarn;
    char  sqlext[8];
};

/* Programs and the run time must agree on the layout byte for byte; the
 * check needs C11 or C++11, and an older compiler goes without it. */
#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(ZRSQLCA) == 136, "ZRSQLCA is 136 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(ZRSQLCA) == 136, "ZRSQLCA is 136 bytes");
#endif

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

extern ZRSQLCA sqlca;

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
