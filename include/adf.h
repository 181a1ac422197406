/* The datatype facility's shared records: the value descriptor, datatype ids,
 * the session block with its error block and warning counters, the server
 * block, the status word, and the exported routines. Every facility routine
 * takes the caller's ADF_CB first and returns a status word. */
#ifndef ADF_H
#define ADF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ */
/* Status words.  An odd status is a failure: test (status & 1).       */

typedef int32_t DB_STATUS;

#define E_DB_OK      0   /* success, or a recorded event that is not a failure */
#define E_DB_INFO    2   /* the output did not fit: give more room and call again */
#define E_DB_WARN    4   /* warning */
#define E_DB_ERROR   5   /* error */
#define E_DB_SEVERE  9   /* severe error */

#define DB_FAILURE_MACRO(status) (((status) & 1) != 0)

/* ------------------------------------------------------------------ */
/* Values.                                                             */

typedef int16_t DB_DT_ID;

/* The value descriptor. A nullable value has a negative id and one extra
 * byte after the value proper, at db_data[db_length - 1]; bit 0x01 of that
 * byte set means null. */
typedef struct DB_DATA_VALUE {
    void    *db_data;       /* the value's bytes, owned by the caller */
    int32_t  db_length;     /* bytes, null byte included; varying: the whole buffer */
    DB_DT_ID db_datatype;   /* negative: the nullable form */
    int16_t  db_prec;       /* decimal: precision * 256 + scale; else 0 */
} DB_DATA_VALUE;

#define ADF_NVL_BIT  0x01   /* the null bit of a nullable value's last byte */

#define DB_PREC_TO_PREC(word)  ((word) / 256)
#define DB_PREC_TO_SCALE(word) ((word) % 256)
#define DB_PREC_WORD(precision, scale) ((int16_t)((precision) * 256 + (scale)))

/* Built-in datatype ids. */
#define DB_NODT        0    /* ends the datatype table */
#define DB_BOO_TYPE    1    /* boolean */
#define DB_DIF_TYPE    2    /* ZR_DIFFERENT */
#define DB_DTE_TYPE    3    /* date */
#define DB_MNY_TYPE    5    /* money */
#define DB_DEC_TYPE    10   /* decimal, dec, numeric */
#define DB_LOGKEY_TYPE 11   /* object_key */
#define DB_TABKEY_TYPE 12   /* table_key */
#define DB_BIT_TYPE    14   /* bit */
#define DB_VBIT_TYPE   15   /* bit varying */
#define DB_CHA_TYPE    20   /* char, character */
#define DB_VCH_TYPE    21   /* varchar */
#define DB_LVCH_TYPE   22   /* long varchar */
#define DB_BYTE_TYPE   23   /* byte */
#define DB_VBYTE_TYPE  24   /* byte varying */
#define DB_LBYTE_TYPE  25   /* long byte */
#define DB_INT_TYPE    30   /* integer, int, i, smallint */
#define DB_FLT_TYPE    31   /* float, f, real, double precision */
#define DB_CHR_TYPE    32   /* c */
#define DB_TXT_TYPE    37   /* text, vchar */
#define DB_ALL_TYPE    39   /* not a type: "any type" in instance signatures */
#define DB_QTXT_TYPE   40   /* kzrtsstr */
#define DB_LTXT_TYPE   41   /* longtext */
#define DB_QUE_TYPE    42   /* fe_query */
#define DB_SEC_TYPE    60   /* security_label */
#define DB_SECID_TYPE  61   /* short security_label, seclabel_id */

/* The three bands of datatype ids that have an index. */
#define ADI_BUILTIN_FIRST 1
#define ADI_BUILTIN_LAST  127
#define ADI_BAND1_FIRST   8192
#define ADI_BAND1_LAST    8319
#define ADI_BAND2_FIRST   16384
#define ADI_BAND2_LAST    16511
#define ADI_MAX_DTINDEX   383

/* Attribute bits of a datatype entry. */
#define AD_IMPLICIT_COERCE 0x001  /* accepted where another type is expected */
#define AD_VISIBLE         0x002  /* a visible storage type */
#define AD_USER_DEFINED    0x004  /* added by augmentation */
#define AD_SHORT_SECLABEL  0x008  /* an id standing for a security label */
#define AD_NEEDS_CONVERT   0x010  /* converted for a front end without the capability */
#define AD_CONVERT_CHECK   0x018  /* either bit: the type needs a conversion check */
#define AD_NO_KEYS         0x020  /* no key building, no hashing */
#define AD_NO_COMPARE      0x040  /* no comparison routine */
#define AD_NO_HISTOGRAM    0x080  /* no histogram routines */
#define AD_PERIPHERAL      0x100  /* a long type living outside the row */
#define AD_COMPRESSIBLE    0x200  /* has a compression routine */

/* ------------------------------------------------------------------ */
/* The session block.                                                  */

#define ADF_INTERNAL_ERROR 1   /* message looked up by the internal code */
#define ADF_USER_ERROR     2   /* message looked up by the user error number */

#define DB_SQLSTATE_LENGTH 5

/* The error block: what the last report left. */
typedef struct ADF_ERR_BLOCK {
    int32_t ad_errcode;                       /* the facility's code, 0 when none */
    int32_t ad_errclass;                      /* ADF_INTERNAL_ERROR or ADF_USER_ERROR */
    int32_t ad_usererr;                       /* the user error number (class 2) */
    char    ad_sqlstate[DB_SQLSTATE_LENGTH];  /* not NUL-terminated */
    int32_t ad_ebuflen;                       /* room of the message buffer; 0: no text */
    int32_t ad_emsglen;                       /* length of the text placed, 0 when none */
    char   *ad_errmsgp;                       /* the caller's message buffer */
} ADF_ERR_BLOCK;

/* Arithmetic warning counters: events since the last report. */
typedef struct ADF_WARN_COUNTERS {
    int32_t ad_intdiv_cnt;     /* exception 0x10a63, integer divide by zero */
    int32_t ad_intovf_cnt;     /* exception 0x10a64, integer overflow */
    int32_t ad_fltdiv_cnt;     /* exception 0x10a60, float divide by zero */
    int32_t ad_fltovf_cnt;     /* exception 0x10a61, float overflow */
    int32_t ad_fltund_cnt;     /* exception 0x10a62, float underflow */
    int32_t ad_mnydiv_cnt;     /* exception 0x10a30, money divide by zero */
    int32_t ad_noprint_cnt;    /* characters blanked moving text into a c value */
    int32_t ad_textnull_cnt;   /* NULs blanked moving text into a text value */
    int32_t ad_agabsdate_cnt;  /* absolute dates skipped by an interval sum or average */
    int32_t ad_decdiv_cnt;     /* exception 0x10a40, decimal divide by zero */
    int32_t ad_decovf_cnt;     /* exception 0x10a41, decimal overflow */
    int32_t ad_unused_cnt;     /* not counted */
} ADF_WARN_COUNTERS;

/* Math-exception modes. */
#define ADX_IGN_MATHEX 1
#define ADX_WRN_MATHEX 2
#define ADX_ERR_MATHEX 3

/* Query languages. */
#define DB_DRAL 1
#define DB_SQL  2

/* Date formats. */
#define DB_US_DFMT     0
#define DB_MLTI_DFMT   1
#define DB_FIN_DFMT    2
#define DB_ISO_DFMT    3
#define DB_GERM_DFMT   4
#define DB_YMD_DFMT    5
#define DB_MDY_DFMT    6
#define DB_DMY_DFMT    7
#define DB_MLT4_DFMT   8

/* Front-end capabilities. */
#define AD_DECIMAL_PROTO   0x001
#define AD_BIT_PROTO       0x002
#define AD_BYTE_PROTO      0x004
#define AD_SECLABEL_PROTO  0x100

#define ADF_STRTRUNC_FAIL  3   /* string moves that drop characters fail */

struct ADF_GLOBS;

typedef struct ADF_CB {
    struct ADF_GLOBS *adf_srv_cb;        /* the server block */
    int32_t  adf_dfmt;                   /* date format, DB_US_DFMT .. DB_MLT4_DFMT */
    char     adf_mfmt_sign[5];           /* currency sign, NUL-terminated */
    int32_t  adf_mfmt_locat;             /* 0 leading, 1 trailing */
    int32_t  adf_mfmt_prec;              /* money digits after the decimal character */
    int32_t  adf_decimal_given;          /* nonzero when adf_decimal_char is set */
    int32_t  adf_decimal_char;           /* '.' or ',' (low byte) */
    int32_t  adf_c_width;                /* c/char minimum display width */
    int32_t  adf_t_width;                /* text/varchar minimum display width */
    int32_t  adf_i1_width;               /* 1-byte integer width */
    int32_t  adf_i2_width;               /* 2-byte integer width */
    int32_t  adf_i4_width;               /* 4-byte integer width */
    int32_t  adf_f4_width;               /* 4-byte float width */
    int32_t  adf_f8_width;               /* 8-byte float width */
    int32_t  adf_f4_prec;                /* 4-byte float precision */
    int32_t  adf_f8_prec;                /* 8-byte float precision */
    char     adf_f4_style;               /* 'e', 'f', 'g' or 'n' */
    char     adf_f8_style;
    ADF_ERR_BLOCK     adf_errcb;         /* the last report */
    ADF_WARN_COUNTERS adf_warncb;        /* counted arithmetic warnings */
    int16_t  adf_exmathopt;              /* ADX_IGN_MATHEX, ADX_WRN_MATHEX, ADX_ERR_MATHEX */
    int32_t  adf_qlang;                  /* DB_DRAL or DB_SQL */
    int32_t  adf_nullstr_len;            /* length of the text shown for nulls */
    char    *adf_nullstr;                /* the text shown for nulls */
    void    *adf_constants;              /* query-constants cache; null disables it */
    int32_t  adf_slang;                  /* message language code */
    int32_t  adf_maxstring;              /* largest string result, 1..4096 */
    void    *adf_collation;              /* collation table, null for none */
    void    *adf_tzcb;                   /* the time-zone handle */
    int32_t  adf_proto_level;            /* front-end capabilities, AD_..._PROTO */
    int16_t  adf_strtrunc_opt;           /* ADF_STRTRUNC_FAIL, else truncate silently */
    int32_t  adf_year_cutoff;            /* two-digit-year cutoff, -1 when none */
} ADF_CB;

/* ------------------------------------------------------------------ */
/* The server block: everything process-wide, in one caller-allocated  */
/* area that start-up lays out: this header, the server callbacks, the */
/* run-time datatype table, the id-to-entry array and the coercion     */
/* list.                                                               */

struct ADI_DT_ENTRY;
struct ADI_OP_ENTRY;
struct ADI_FI_ENTRY;
struct ADI_FI_LKUP_ENTRY;
struct ADI_COERC_ENT;
struct ADF_DBMSINFO;

#define ADF_SRV_TYPE       0xCAD
#define ADF_SRV_ASCII_ID   0xADFADF

#define ADF_NUM_TRACE_FLAGS 127
#define ADF_NUM_TRACE_VALUES 8

/* Trace flags that the facility tests. */
#define ADF_008_NO_ERLOOKUP   8    /* report errors without looking a message up */
#define ADF_011_SHORT_STREAM  11   /* limit the long-value stream to 100 bytes */

typedef struct ADF_TRACE_VALUE {
    int32_t adf_flag;
    int32_t adf_value1;
    int32_t adf_value2;
} ADF_TRACE_VALUE;

typedef struct ADF_TRACE_AREA {
    int32_t          adf_nflags;      /* number of flags */
    int32_t          adf_nvflags;     /* number of flags that take values */
    int32_t          adf_nvalues;     /* number of value slots */
    uint32_t        *adf_flagvec;     /* flag n: bit n % 32 of word n / 32 */
    ADF_TRACE_VALUE *adf_values;
    uint32_t         adf_flags[5];    /* the flag vector itself */
    ADF_TRACE_VALUE  adf_value_slots[ADF_NUM_TRACE_VALUES];
} ADF_TRACE_AREA;

/* A server-information routine: answers a request entry into the result
 * (there is no input value) and returns a status, setting *error on failure. */
typedef DB_STATUS (*ADF_DBMSINFO_FUNC)(struct ADF_DBMSINFO *request, DB_DATA_VALUE *input,
                                       DB_DATA_VALUE *result, int32_t *error);

#define ADF_DBMSINFO_NAME 32

/* One server-information request a caller offers. */
typedef struct ADF_DBMSINFO {
    ADF_DBMSINFO_FUNC dbi_func;                  /* must be set */
    char     dbi_reqname[ADF_DBMSINFO_NAME];     /* NUL-terminated unless it fills the field */
    int32_t  dbi_reqcode;
    int32_t  dbi_num_inputs;                     /* must be 0 */
    int16_t  dbi_lenspec_rule;                   /* must be 7: a fixed length */
    int32_t  dbi_length;                         /* of the result */
    int32_t  dbi_prec;
    DB_DT_ID dbi_dtr;                            /* result type: 30, 31, 32, 20, 37 or 21 */
} ADF_DBMSINFO;

#define ADF_DBMSINFO_LIST_TYPE  10101
#define ADF_DBMSINFO_LIST_ID    0xADFDB1

/* The caller's list of server-information requests: a header and
 * dbi_num_entries entries, the first at dbi_entries[0], the others right
 * behind it. dbi_length is sizeof the header plus the entries. */
typedef struct ADF_DBMSINFO_LIST {
    struct ADF_DBMSINFO_LIST *dbi_next;
    struct ADF_DBMSINFO_LIST *dbi_prev;
    int32_t  dbi_length;
    int16_t  dbi_type;                           /* ADF_DBMSINFO_LIST_TYPE */
    int16_t  dbi_s_reserved;
    int32_t  dbi_l_reserved;
    int32_t  dbi_owner;
    int32_t  dbi_ascii_id;                       /* ADF_DBMSINFO_LIST_ID */
    int32_t  dbi_num_entries;
    ADF_DBMSINFO dbi_entries[1];
} ADF_DBMSINFO_LIST;

/* A server function ("_bintim", "_cpu_ms", ...): its request and its bit. */
typedef struct ADF_SERVER_FUNC {
    struct ADF_DBMSINFO *adf_request;
    int32_t              adf_bit;
} ADF_SERVER_FUNC;

#define ADF_NUM_SERVER_FUNCS 6

/* A routine a server plugs into the facility. Each slot has its own
 * signature; the installer casts to this type and the user casts back. */
typedef DB_STATUS (*ADF_FEXI_FUNC)(void);

/* The server callbacks, by slot: 0 resolve a table name, 1 the long-value
 * service, 2 display one line of a compiled-expression dump, 3 allocated
 * pages, 4 overflow pages, 5 the security-object service. */
#define ADF_NUM_FEXI 6

typedef struct ADF_FEXI_TABLE {
    struct {
        int32_t       adf_reserved;
        ADF_FEXI_FUNC adf_func;                  /* null: not available */
    } adf_fexi[ADF_NUM_FEXI];
} ADF_FEXI_TABLE;

typedef struct ADF_GLOBS {
    struct ADF_GLOBS *adf_next;
    struct ADF_GLOBS *adf_prev;
    int32_t  adf_length;                   /* the size given to start-up */
    int16_t  adf_type;                     /* ADF_SRV_TYPE */
    int16_t  adf_s_reserved;
    int32_t  adf_l_reserved;
    int32_t  adf_owner;
    int32_t  adf_ascii_id;                 /* ADF_SRV_ASCII_ID */
    int32_t  adf_started;                  /* 1 after start-up, 0 after shut-down */
    int32_t  adf_dt_size;                  /* bytes of the run-time datatype table */
    struct ADI_DT_ENTRY  *adf_dt_table;    /* the run-time copy of the datatype table */
    struct ADI_DT_ENTRY **adf_dt_ptrs;     /* id-to-entry array, by datatype index */
    int32_t  adf_op_size;
    const struct ADI_OP_ENTRY *adf_op_table;
    struct ADI_COERC_ENT *adf_coerc_list;  /* sorted by source, then target */
    int32_t  adf_coerc_count;              /* entries before the terminator */
    int32_t  adf_fi_size;
    const struct ADI_FI_ENTRY *adf_fi_table;
    int32_t  adf_fil_size;
    const struct ADI_FI_LKUP_ENTRY *adf_fil_table;
    int32_t  adf_first_cmp;                /* first positions by instance kind, -1 for none */
    int32_t  adf_first_op;
    int32_t  adf_first_agg;
    int32_t  adf_first_norm;
    int32_t  adf_first_pred;
    int32_t  adf_first_copy;
    int32_t  adf_first_coerc;
    int32_t  adf_fi_count;                 /* number of instances */
    int16_t  adf_hi_fi_id;                 /* highest instance id */
    int16_t  adf_hi_builtin_fi_id;         /* highest built-in instance id */
    int32_t  adf_nreqs;                    /* server-information requests */
    struct ADF_DBMSINFO *adf_reqs;
    ADF_SERVER_FUNC adf_srv_funcs[ADF_NUM_SERVER_FUNCS];
    ADF_FEXI_TABLE *adf_fexi;              /* server callbacks */
    ADF_TRACE_AREA adf_trace;
    float    adf_f4_plus;                  /* 1 + e, e, 1 - e for 4-byte floats */
    float    adf_f4_eps;
    float    adf_f4_minus;
    double   adf_f8_plus;                  /* the same for 8-byte floats */
    double   adf_f8_eps;
    double   adf_f8_minus;
    int32_t  adf_band2_base;               /* lookup index of the second user band */
} ADF_GLOBS;

/* The current server block, in the data library. */
extern ADF_GLOBS *Adf_globs;

/* ------------------------------------------------------------------ */
/* Errors and arithmetic exceptions.                                   */

struct EX_ARGS;

/* Records `code` with up to three (int length, void *address) parameters
 * after `count` (the number of those words) and returns the code's status. */
DB_STATUS adu_error(ADF_CB *cb, int32_t code, int32_t count, ...);

/* Records `code` with a text the caller supplies; returns 0 (5 for a null
 * block). */
DB_STATUS adu_ome_error(ADF_CB *cb, int32_t code, const char *text);

/* Turns a caught arithmetic exception into nothing, a counted warning or an
 * error by the session's math-exception mode. */
DB_STATUS adx_handler(ADF_CB *cb, struct EX_ARGS *ex);

/* Reports the first counted warning and clears its counter; 0 when none. */
DB_STATUS adx_chkwarn(ADF_CB *cb);

/* ------------------------------------------------------------------ */
/* Start-up and session set-up.                                        */

/* Bytes the caller must allocate for the server block. */
int32_t adg_srv_size(void);

/* Starts the facility in the caller's block of `size` bytes, taking over the
 * request list (may be null). Returns 0, or 9 when the block is too small or
 * the list or the built-in tables are malformed; Adf_globs then stays. */
DB_STATUS adg_startup(ADF_GLOBS *block, int32_t size, ADF_DBMSINFO_LIST *list);

/* Validates and defaults a session block whose adf_srv_cb the caller set;
 * reports the first bad field through the block's error block. */
DB_STATUS adg_init(ADF_CB *cb);

/* Does nothing; returns 0. */
DB_STATUS adg_release(void);

/* Clears the started flag of the current server block; returns 0. */
DB_STATUS adg_shutdown(void);

/* Installs a server callback in slot 0 to 5 of the current server block. */
DB_STATUS adg_add_fexi(ADF_CB *cb, int16_t slot, ADF_FEXI_FUNC routine);

/* For a nullable varying value (varchar, text, byte varying, longtext),
 * copies its null-indicator byte to the byte right after its text. */
void adg_vlup_setnull(DB_DATA_VALUE *dv);

#ifdef __cplusplus
}
#endif

#endif
