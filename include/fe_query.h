/* The query generator: a tool describes a query as data (a QDESC of text
 * pieces, values, parameters and qualification call-backs) and drives it
 * one action at a time through ZRQG_generate: start it as a retrieve loop,
 * a singleton select, a cursor or a repeat query, take its rows, move to
 * the next master row of a master-detail pair, end it, or prepare it and
 * describe its columns. The older DRAL form (QDESC_DRAL, QG_generate)
 * builds a parameter retrieve from texts with value markers.
 * Compiles alone as C and as C++. */
#ifndef FE_QUERY_H
#define FE_QUERY_H

#include <stdint.h>

#include "adf.h"
#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif

ZR_EXPORT_BEGIN

/* Error numbers of the generator. */
#define QG_NO_STATE       0x860001  /* DRAL form without a run state */
#define QG_NOT_RUNNING    0x860002  /* next row asked for when nothing runs */
#define QG_NO_MEMORY      0x860003  /* memory, or a piece that cannot be recorded */
#define QG_NO_QUAL        0x860004  /* a call-back's answer: no qualification */
#define QG_BAD_BUFFER     0x860005  /* DRAL row buffer: "%a" mixed with others */
#define QG_BAD_ELEMENT    0x860006  /* an element kind not allowed where it stands */
#define QG_SPILL_OPEN     0x860010  /* the spill stream cannot be opened */
#define QG_SPILL_WRITE    0x860011  /* a spill row cannot be written or rewound */

/* Statuses. */
#define QG_STATUS_END     0x81  /* no more rows, or ended */
#define QG_STATUS_DETAIL  0x82  /* the detail rows of the master row are exhausted */
#define QG_STATUS_ROW     0x83  /* a row was delivered */

/* Descriptor flags (QDESC qg_flags). */
#define QG_REPEAT         0x01
#define QG_CURSOR         0x02
#define QG_SPILL          0x04
#define QG_MODIFIER3      0x08
#define QG_SINGLETON      0x10
#define QG_MODE_MASK      0xE6

/* Query languages (qg_lang). */
#define QG_LANG_DRAL      1
#define QG_LANG_SQL       2

/* Element kinds. */
#define QG_END            0
#define QG_TEXT           1
#define QG_VALUE          2
#define QG_ARG_VALUE      34
#define QG_PARAM          4
#define QG_ARG_PARAM      36
#define QG_QUAL           8
#define QG_QUAL_PLAIN     64
#define QG_QUAL_PLAIN2    72
#define QG_IMMEDIATE      128
#define QG_NOTHING_FIRST  129
#define QG_NOTHING_LAST   132

/* Run-state flags (QG_STATE qgs_flags). */
#define QGS_STARTED       0x001  /* DRAL */
#define QGS_RUNNING       0x002
#define QGS_DETAIL_OPEN   0x008
#define QGS_UNIQUE        0x010  /* DRAL */
#define QGS_BUFFERED      0x040  /* DRAL */
#define QGS_CALLER_BUFFER 0x080
#define QGS_SPILLED       0x200  /* DRAL */
#define QGS_RECORD        0x400

/* Argument vectors a descriptor carries. */
#define QG_ARGVECTORS     16

/* Slots of a node of recorded pieces. */
#define QG_NODE_SLOTS     20

struct QG_STATE;
struct QG_SENDCTX;
struct LOCATION;

/* One list element; a list ends with an element of kind 0. A (vector,
 * element) reference names qg_argv[vector][element]. */
typedef struct QDESC_ELEM {
    void         *qge_data;
    uint16_t      qge_element;
    unsigned char qge_vector;
    unsigned char qge_kind;
} QDESC_ELEM;

/* One output entry: where a column of a row is delivered. The list ends at
 * a null value (with argument vector 0 set: null value and null name, the
 * target then being qg_argv[vector][element]). */
typedef struct QDESC_OUT {
    DB_DATA_VALUE *qgo_value;
    uint16_t       qgo_element;
    unsigned char  qgo_vector;
    unsigned char  qgo_unused;
    char          *qgo_name;
} QDESC_OUT;

/* ZRQG_send: writes (and, with a context, records) one element. */
typedef int32_t (*QG_SEND)(struct QG_SENDCTX *ctx, QDESC_ELEM *element);

/* A qualification call-back: routine(data, ZRQG_send, context) returns 0,
 * an error number, or QG_NO_QUAL. */
typedef struct QG_QUALFN {
    void    *qgf_data;
    int32_t (*qgf_routine)(void *data, QG_SEND send, struct QG_SENDCTX *ctx);
    int32_t  qgf_unused;
} QG_QUALFN;

/* A node of recorded pieces. */
typedef struct QG_PIECENODE {
    struct QG_PIECENODE *qgn_next;
    QDESC_ELEM           qgn_slots[QG_NODE_SLOTS];
} QG_PIECENODE;

/* The pieces of one recorded call-back. */
typedef struct QG_PIECES {
    int32_t       qgp_used;   /* slots used in the last node */
    QG_PIECENODE *qgp_first;
    QG_PIECENODE *qgp_last;
} QG_PIECES;

/* One recorded call-back, chained in list order. */
typedef struct QG_QUALREC {
    struct QG_QUALREC *qgr_next;
    QG_PIECES         *qgr_pieces;
} QG_QUALREC;

/* What a call-back being recorded is handed; null records nothing. */
typedef struct QG_SENDCTX {
    uint16_t    qgc_tag;
    QG_QUALREC *qgc_rec;
} QG_SENDCTX;

/* The run state the generator hangs on a descriptor. */
typedef struct QG_STATE {
    int32_t          qgs_flags;
    void            *qgs_stream;
    char            *qgs_rowbuf;
    int32_t          qgs_rowsize;
    void           **qgs_columns;   /* DRAL: the caller's result pointers */
    int32_t          qgs_count;
    int32_t         *qgs_sizes;     /* DRAL */
    char            *qgs_loctext;   /* DRAL */
    struct LOCATION *qgs_location;  /* DRAL */
    int32_t          qgs_rows;
    uint16_t         qgs_tag;
    QG_QUALREC      *qgs_chain;
    DB_DATA_VALUE   *qgs_values;    /* DRAL */
} QG_STATE;

/* A query descriptor in the list form. */
typedef struct QDESC {
    char           *qg_dral;       /* null in this form */
    char           *qg_name;
    char            qg_unused1[3];
    char            qg_lang;
    unsigned char   qg_flags;
    char            qg_unused2[3];
    int32_t         qg_id1;
    int32_t         qg_id2;
    QDESC_OUT      *qg_out;
    QDESC_ELEM     *qg_target;
    QDESC_ELEM     *qg_from;
    QDESC_ELEM     *qg_where;
    QDESC_ELEM     *qg_order;
    struct QDESC   *qg_detail;
    QG_STATE       *qg_state;
    int32_t         qg_unused3;
    DB_DATA_VALUE  *qg_argv[QG_ARGVECTORS];
} QDESC;

/* A query descriptor in the DRAL form; passed where a QDESC is asked for
 * (its first word, the target text, is never null). */
typedef struct QDESC_DRAL {
    char               *qd_target;
    void              **qd_results;
    int32_t            *qd_sizes;
    char               *qd_qual;
    void              **qd_qualvalues;
    char              **qd_sortnames;
    char              **qd_sortdirs;
    struct QDESC_DRAL  *qd_detail;
    QG_STATE           *qd_state;
    void              **qd_targetvalues;
} QDESC_DRAL;

/* The stream routines of spilled queries. */
typedef struct QG_STREAMS {
    void   *(*qgs_open)(int32_t rowsize);
    int32_t (*qgs_rewind)(void *stream);
    int32_t (*qgs_read)(void *stream, char *buffer, int32_t *count);
    int32_t (*qgs_write)(void *stream, const char *buffer);
    int32_t (*qgs_close)(void *stream);
} QG_STREAMS;

/* Runs one action ('A' end, 'B' next row, 'C' start, 'D' next master row,
 * 'E' start in the keyword form, 'F' start distinct, 'G' prepare and
 * describe): 0 or an error number; *status QG_STATUS_END, _DETAIL or _ROW.
 * A DRAL-form descriptor goes to QG_generate. */
int32_t ZRQG_generate(QDESC *q, int32_t action, int32_t *status);
/* Writes one element into the query being built, recording it when `ctx`
 * is not null: 0 or the first error of the build. */
int32_t ZRQG_send(QG_SENDCTX *ctx, QDESC_ELEM *element);
/* Replaces the five stream routines. */
void ZRQG_streamrtns(const QG_STREAMS *routines);
/* A zeroed run state, or null. */
QG_STATE *ZRQG_alloc(void);
/* Gives the descriptor the caller's row buffer (keyword form): 0, or
 * QG_NO_MEMORY when no run state can be made. */
int32_t ZRQG_vzk(QDESC *q, void *buffer, int32_t size);
/* 1 while the descriptor's query runs, else 0. */
int32_t ZRQG_inquery(QDESC *q);
/* Frees the run states of the descriptor and its details. */
void ZRQG_free(QDESC *q);
/* Keeps `p` and returns it. */
void *ZRQG_fakelibqerrors(void *p);

/* The DRAL form: actions 'A' end, 'B' next row, 'C' start, 'D' next master
 * row, 'E' start spilled, 'F' start unique, 'G' start unique and spilled. */
int32_t QG_generate(QDESC *d, int32_t action, int32_t *status);
int32_t QG_inquery(QDESC *d);
/* Cuts trailing blanks of every "%c" result: 0, or QG_NO_STATE. */
int32_t QG_trmwhite(QDESC *d);
void QG_free(QDESC *d);

ZR_EXPORT_END

#ifdef __cplusplus
}
#endif

#endif
