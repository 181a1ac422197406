/* The product's client-server protocol (GCA): the message types with the
 * names the client prints for them, the session-parameter codes of the
 * association message, the query id record and the fixed body sizes. The
 * run time's message writer, reader and traces and the stand-in server use
 * these numbers; the bodies themselves are written and read field by field. */
#ifndef GCA_PROTOCOL_H
#define GCA_PROTOCOL_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- Message types ------------------------------------------------------ */

#define GCA_MD_ASSOC      2    /* client: the session parameters */
#define GCA_ACCEPT        3
#define GCA_REJECT        4
#define GCA_RELEASE       5
#define GCA_Q_BTRAN       6
#define GCA_S_BTRAN       7
#define GCA_ABORT         8
#define GCA_SECURE        9
#define GCA_DONE          10
#define GCA_REFUSE        11
#define GCA_COMMIT        12
#define GCA_QUERY         13
#define GCA_DEFINE        14
#define GCA_INVOKE        15
#define GCA_FETCH         16
#define GCA_DELETE        17
#define GCA_CLOSE         18
#define GCA_ATTENTION     19   /* the interrupt: sent expedited */
#define GCA_QC_ID         20
#define GCA_TDESCR        21
#define GCA_TUPLES        22
#define GCA_C_INTO        23
#define GCA_C_FROM        24
#define GCA_CDATA         25
#define GCA_ACK           26
#define GCA_RESPONSE      27
#define GCA_ERROR         28
#define GCA_TRACE         29
#define GCA_Q_ETRAN       30
#define GCA_S_ETRAN       31
#define GCA_IACK          32
#define GCA_NP_INTERRUPT  33
#define GCA_ROLLBACK      34
#define GCA_Q_STATUS      35
#define GCA_CREPROC       36
#define GCA_DRPPROC       37
#define GCA_INVPROC       38
#define GCA_RETPROC       39
#define GCA_EVENT         40
#define GCA1_C_INTO       41
#define GCA1_C_FROM       42
#define GCA1_DELETE       43
#define GCA_XA_SECURE     44
#define GCA1_INVPROC      45
#define GCA_PROMPT        46
#define GCA_PRREPLY       47
#define GCA1_FETCH        48
#define GCA_RESTART       0x500   /* also the session parameter of that code */
#define GCA_XA_RESTART    0x600   /* also the session parameter of that code */

/* ---- Session parameters (gca_p_index of GCA_MD_ASSOC) -------------------- */

#define GCA_EXCLUSIVE      1
#define GCA_VERSION        257
#define GCA_APPLICATION    258
#define GCA_QLANGUAGE      259   /* 1 DRAL, 2 SQL */
#define GCA_CWIDTH         260
#define GCA_TWIDTH         261
#define GCA_I1WIDTH        262
#define GCA_I2WIDTH        263
#define GCA_I4WIDTH        264
#define GCA_F4WIDTH        265
#define GCA_F4PRECISION    266
#define GCA_F8WIDTH        267
#define GCA_F8PRECISION    268
#define GCA_NLANGUAGE      270
#define GCA_MPREC          271
#define GCA_MLORT          272
#define GCA_DATE_FORMAT    273
#define GCA_TIMEZONE       274   /* minutes */
#define GCA_TIMEZONE_NAME  275
#define GCA_YEAR_CUTOFF    276
#define GCA_SL_TYPE        288
#define GCA_DBNAME         513
#define GCA_IDX_STRUCT     514
#define GCA_RES_STRUCT     515
#define GCA_EUSER          516
#define GCA_MATHEX         517
#define GCA_F4STYLE        518
#define GCA_F8STYLE        519
#define GCA_MSIGN          520
#define GCA_DECIMAL        521
#define GCA_APLID          522   /* not traced */
#define GCA_GRPID          523
#define GCA_DECFLOAT       524
#define GCA_RUPASS         525   /* not traced */
#define GCA_MISC_PARM      526
#define GCA_STRING_TRUNC   527   /* string truncation; printed without a name */
#define GCA_XUPSYS         769
#define GCA_SUPSYS         770
#define GCA_WAIT_LOCK      771
#define GCA_CAN_PROMPT     784
#define GCA_GW_PARM        1024  /* the WITH clause of a CONNECT, like 1280 and 1536 */

/* ---- Fixed layouts --------------------------------------------------------- */

#define GCA_NAME_SIZE     64
#define GCA_ID_SIZE       72   /* on the wire: two i4 and 64 characters */
#define GCA_RE_DATA_SIZE  56   /* the body of a response */
#define GCA_RP_DATA_SIZE  76   /* the body of a procedure's return */
#define GCA_VALUE_HEAD_SIZE 12 /* a data value's type, precision and length, i4 each */
#define GCA_COLUMN_DESC_SIZE 12 /* db_data (0 on the wire), db_length i4, db_datatype and
                                   db_prec i2 */
#define GCA_Q_DATA_HEAD_SIZE 8 /* gca_language_id, gca_query_modifier */
#define GCA_ER_ELEMENT_HEAD_SIZE 24 /* the six i4 that start an error element */
#define GCA_LOGKEY_SIZE   16

/* The datatype of query text in a message. */
#define GCA_QTXT_TYPE     51

/* A query, cursor, procedure or transaction id. */
typedef struct GCA_ID {
    int32_t gca_index[2];
    char    gca_name[GCA_NAME_SIZE];
} GCA_ID;

/* The data of a response (GCA_DONE, GCA_REFUSE, GCA_RESPONSE, GCA_S_ETRAN),
 * as the client keeps it; on the wire its fields follow one another in this
 * order, GCA_RE_DATA_SIZE bytes. */
typedef struct GCA_RE_DATA {
    int32_t       gca_rid;
    int32_t       gca_rqstatus;    /* GCA_RS_ status bits */
    int32_t       gca_rowcount;
    int32_t       gca_rhistamp;
    int32_t       gca_rlostamp;
    int32_t       gca_cost;
    int32_t       gca_errd0;
    int32_t       gca_errd1;
    int32_t       gca_errd4;
    int32_t       gca_errd5;
    unsigned char gca_logkey[GCA_LOGKEY_SIZE];
} GCA_RE_DATA;

/* From this protocol level an error element starts with its SQLSTATE. */
#define GCA_SQLSTATE_LEVEL 60

/* Status bits of a response (gca_rqstatus). */
#define GCA_RS_FAILED           0x1     /* the statement failed */
#define GCA_RS_SQLWARN4         0x2     /* SQLCA warning 4 */
#define GCA_RS_SQLWARN2         0x4     /* SQLCA warning 2 */
#define GCA_RS_UNKNOWN_QUERY    0x8     /* no repeat query has the id invoked: define it again */
#define GCA_RS_END_QUERY        0x10    /* the query has ended: no (further) row qualified */
#define GCA_RS_SQLWARN5         0x40    /* SQLCA warning 5 */
#define GCA_RS_NO_TRANSACTION   0x80    /* no transaction is open afterwards */
#define GCA_RS_OBJECT_KEY       0x100   /* gca_logkey holds an object key (level 40 on) */
#define GCA_RS_TABLE_KEY        0x200   /* gca_logkey holds a table key (level 40 on) */
#define GCA_RS_FREE_SESSION_DATA 0x400  /* the session's data slot is freed */
#define GCA_RS_FORGET_QUERY_IDS 0x800   /* the session's repeat-query ids are forgotten */
#define GCA_RS_HOOK             0x1000  /* the session hook is told that the transaction ended */

/* The data of a procedure's return (GCA_RETPROC); GCA_RP_DATA_SIZE bytes on
 * the wire. */
typedef struct GCA_RP_DATA {
    GCA_ID  gca_procid;
    int32_t gca_retstat;
} GCA_RP_DATA;

/* Names, from libembedrt. */

/* The name of a message type: "GCA_" or "GCA1_" and its name, or
 * "GCA_MSG_0X%04X" for a number without one, written into one buffer that
 * the next such call overwrites. Never null. */
const char *ZRcc2_util_type_name(int32_t type);

/* The name of a session-parameter code ("GCA_VERSION"), or null for a code
 * without one (GCA_STRING_TRUNC and unknown codes). */
const char *ZRgca_parm_name(int32_t code);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
