/* The datatype facility's shared records: the value descriptor, datatype ids,
 * the session block with its error block and warning counters, the server
 * block, the status word, and the exported routines. Every facility routine
 * takes the caller's ADF_CB first and returns a status word. */
#ifndef ADF_H
#define ADF_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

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

/* Whether a value is null: its id is negative and the null bit of its last
 * byte is set. A positive id, an empty value or one without data is never
 * null. */
static inline int adf_is_null(const DB_DATA_VALUE *dv)
{
    return dv->db_datatype < 0 && dv->db_length > 0 && dv->db_data != 0 &&
           (((const unsigned char *)dv->db_data)[dv->db_length - 1] & ADF_NVL_BIT) != 0;
}

/* The positive id of a datatype id (either sign), as a 32-bit number so that
 * -32768 stays positive. */
static inline int32_t adf_base_id(int32_t id) { return id < 0 ? -id : id; }

#define DB_PREC_TO_PREC(word)  ((word) / 256)
#define DB_PREC_TO_SCALE(word) ((word) % 256)
#define DB_PREC_WORD(precision, scale) ((int16_t)((precision) * 256 + (scale)))

#define DB_MAX_DECPREC 31   /* the most digits a decimal value holds */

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
#define DB_LBIT_TYPE   16   /* long bit: not in the datatype table; travels like the long types */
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
    int32_t ad_intdiv_cnt;     /* exception EXINTDIV, integer divide by zero */
    int32_t ad_intovf_cnt;     /* exception EXINTOVF, integer overflow */
    int32_t ad_fltdiv_cnt;     /* exception EXFLTDIV, float divide by zero */
    int32_t ad_fltovf_cnt;     /* exception EXFLTOVF, float overflow */
    int32_t ad_fltund_cnt;     /* exception EXFLTUND, float underflow */
    int32_t ad_mnydiv_cnt;     /* exception EXMNYDIV, money divide by zero */
    int32_t ad_noprint_cnt;    /* characters blanked moving text into a c value */
    int32_t ad_textnull_cnt;   /* NULs blanked moving text into a text value */
    int32_t ad_agabsdate_cnt;  /* absolute dates skipped by an interval sum or average */
    int32_t ad_decdiv_cnt;     /* exception EXDECDIV, decimal divide by zero */
    int32_t ad_decovf_cnt;     /* exception EXDECOVF, decimal overflow */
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

/* ------------------------------------------------------------------ */
/* Aggregates and keys: records the expression executor fills.          */

struct ADF_AG_WORK;

/* The work block of one running aggregate, owned by the caller. */
typedef struct ADF_AG_WORK {
    int16_t  adf_agfi;             /* the aggregate's instance id, set before the begin step */
    DB_STATUS (*adf_agnext)(ADF_CB *, DB_DATA_VALUE *, struct ADF_AG_WORK *);
    DB_STATUS (*adf_agend)(ADF_CB *, struct ADF_AG_WORK *, DB_DATA_VALUE *);
    int32_t  adf_agcnt;            /* values taken */
    DB_DATA_VALUE adf_agwork;      /* the caller's work area; type and precision set by begin */
    int32_t  adf_agirtn[4];        /* integer accumulators */
    double   adf_agfrtn[4];        /* float accumulators */
} ADF_AG_WORK;

/* A request to apply one function instance to values (adf_func). */
typedef struct ADF_FN_BLOCK {
    int16_t  adf_fi_id;            /* the function instance */
    DB_DATA_VALUE adf_r_dv;        /* the result; its length is the room given */
    DB_DATA_VALUE adf_1_dv;        /* the first argument */
    DB_DATA_VALUE adf_2_dv;        /* the second argument */
    uint8_t  adf_escape;           /* the LIKE escape character */
    uint8_t  adf_isescape;         /* nonzero: the escape applies (like, not like) */
} ADF_FN_BLOCK;

/* One function instance applied to values, one aggregate over a stream of
 * values, and an instance called with no checks (values: result, first and
 * second argument). */
DB_STATUS adf_func(ADF_CB *cb, ADF_FN_BLOCK *fn);
DB_STATUS adf_agbegin(ADF_CB *cb, ADF_AG_WORK *work);
DB_STATUS adf_agnext(ADF_CB *cb, DB_DATA_VALUE *value, ADF_AG_WORK *work);
DB_STATUS adf_agend(ADF_CB *cb, ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adf_exec_quick(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *values);

/* A key-build request. */
typedef struct ADC_KEY_BLOCK {
    DB_DATA_VALUE adc_kdv;         /* the constant; data may be null */
    int16_t  adc_opkey;            /* operator id */
    int32_t  adc_tykey;            /* out: the key type */
    DB_DATA_VALUE adc_lokey;       /* low key, of the column's type */
    DB_DATA_VALUE adc_hikey;       /* high key */
    uint8_t  adc_escape;           /* LIKE escape character */
    int8_t   adc_isescape;         /* nonzero when adc_escape is given */
} ADC_KEY_BLOCK;

/* An equality under which a null constant matches null keys; only callers
 * of adc_keybld use it (the operator table has no such operator). */
#define ADC_EQ_NULLS_OP 117

/* Key types adc_keybld gives, and the keys it leaves. */
#define ADC_KNOMATCH  1   /* nothing matches: low key the maximum, high key the minimum */
#define ADC_KEXACTKEY 2   /* low key = high key = the value */
#define ADC_KRANGEKEY 3   /* a range from a pattern, as the datatype's builder made it */
#define ADC_KHIGHKEY  4   /* < and <=: low key the minimum, high key the value */
#define ADC_KLOWKEY   5   /* > and >=: low key the value, high key the maximum */
#define ADC_KNOTEQUAL 6   /* !=: no usable key */
#define ADC_KALLMATCH 7   /* every value qualifies: the minimum to the maximum */

/* Turns a comparison of a column (the keys' type; nullable when the low key's
 * id is negative) with a constant into a key type and low and high keys that
 * bound every row the comparison can hold for. On success the error block's
 * code is 0. An unknown datatype of the constant or the column fails with
 * E_AD2004_BAD_DTID, an operator without keys with E_AD3002_BAD_KEYOP; the
 * failures of the datatype's key builder and of adc_minmaxdv pass through. */
DB_STATUS adc_keybld(ADF_CB *cb, ADC_KEY_BLOCK *block);

/* Writes the smallest value of its datatype into min and the largest into
 * max, either of which may be null; a descriptor of length -1 only gets the
 * length of that value, one without data gets nothing. Both null: 0;
 * different ids: E_AD3001_DTS_NOT_SAME; a length the datatype cannot have:
 * E_AD2005_BAD_LENGTH. A nullable descriptor's null byte is cleared. */
DB_STATUS adc_minmaxdv(ADF_CB *cb, DB_DATA_VALUE *min, DB_DATA_VALUE *max);

/* Whether a value is its datatype's minimum (code E_AD0117_IS_MINIMUM),
 * maximum (E_AD0118_IS_MAXIMUM) or null (E_AD0119_IS_NULL): each a finding
 * stored as the error block's code with status 4 and no message. Any other
 * value gives 0 and code 0; no descriptor gives status 9 and code
 * E_AD9000_BAD_REQUEST without a message. */
DB_STATUS adc_isminmax(ADF_CB *cb, DB_DATA_VALUE *dv);

/* Writes the form of a value that is hashed into result's data and sets
 * result's length: values that compare equal get equal bytes. A null gives
 * FF FF FF (length 3). A result shorter than the value, or than 3 bytes
 * for a null, fails with E_AD3010_BAD_HASHPREP_LEN. */
DB_STATUS adc_hashprep(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* ------------------------------------------------------------------ */
/* Long values: the work area of segment streaming.                    */

/* The request block of one call of the peripheral (long-value) service,
 * built by the caller for each call. */
typedef struct ADU_PERIPH_REQUEST {
    struct ADU_PERIPH_REQUEST *pop_next;
    struct ADU_PERIPH_REQUEST *pop_prev;
    int32_t  pop_length;                /* sizeof the block */
    int16_t  pop_type;
    int16_t  pop_s_reserved;
    int32_t  pop_l_reserved;
    int32_t  pop_owner;
    int32_t  pop_ascii_id;              /* the four bytes "#POP" */
    int32_t  pop_error;                 /* set by the service when it fails or ends */
    int32_t  pop_reserved;
    int32_t  pop_continuation;          /* 0x1 first call, 0x2 last segment of a put */
    int32_t  pop_mode;
    int32_t  pop_reserved2;
    int32_t  pop_free_second;           /* second argument of the free request */
    DB_DATA_VALUE *pop_coupon;          /* the long value */
    DB_DATA_VALUE *pop_segment;         /* the current segment */
    DB_DATA_VALUE *pop_underdv;         /* the underlying type, no data */
    int32_t  pop_free_first;            /* first argument of the free request */
} ADU_PERIPH_REQUEST;

#define ADP_POP_TYPE     0x2001   /* pop_type of a peripheral request */
/* Operations of the long-value service. */
#define ADP_INFORMATION  0x201    /* the segment length of the underlying type */
#define ADP_GET          0x202    /* the next segment; E_AD7001_ADP_NONEXT with the last */
#define ADP_PUT          0x203    /* append a segment to the value being built */
#define ADP_DELETE       0x204    /* delete the coupon's value */
#define ADP_COPY         0x205    /* copy the value of pop_segment's coupon into pop_coupon's */
#define ADP_FREE         0x206    /* free the objects the two free arguments name */
#define ADP_CLOSE        0x208    /* end a get sequence before its end */

/* pop_continuation flags. */
#define ADP_C_BEGIN_MASK 0x1      /* the first call of a sequence */
#define ADP_C_END_MASK   0x2      /* the last segment of a put sequence */

/* The data of a long varchar or long byte value (a nullable value has its
 * null byte after it). It leaves the process, so it is read and written field
 * by field, little-endian, at these offsets: tag 0, length high word 4,
 * length low word 8, coupon words 12. */
typedef struct ADP_COUPON {
    uint32_t cpn_tag;             /* ADP_P_COUPON: held by the service */
    uint32_t cpn_length_high;
    uint32_t cpn_length_low;      /* the value's length in bytes */
    uint32_t cpn_words[5];        /* the service's identification of the value */
} ADP_COUPON;

#define ADP_COUPON_SIZE 32
#define ADP_P_COUPON    1         /* tag: the value is held by the service */
#define ADP_P_DATA      2         /* tag: the value's segments follow (stream form) */

/* The long-value service a server installs in callback slot 1: performs one
 * operation on the request and returns a status word. */
typedef DB_STATUS (*ADP_PERIPH_FUNC)(int32_t operation, ADU_PERIPH_REQUEST *request);

/* Transform states of a long-value work area. */
#define ADW_SEGMENT_DONE 0   /* a segment is done */
#define ADW_FIRST        1   /* the first call of a transform */
#define ADW_NEED_INPUT   2   /* more input wanted */
#define ADW_OUTPUT_FULL  3   /* output full; on entry: the output was replaced */
#define ADW_LAST_DONE    4   /* the last segment is done */
#define ADW_BETWEEN      5   /* between segments */
#define ADW_FINISHED     6   /* finished without output */

#define ADW_COUNTED      0x1 /* input or output flag: segments carry a 2-byte count */
#define ADW_STEP_FINISH  4   /* the transform step a caller sets to finish */

/* The work area of the long-value functions and of streaming a long value
 * between its reference and its segments. The two segment buffers share the
 * rest of the caller's area behind this header. */
typedef struct ADU_LONG_WORK {
    int32_t  adw_phase;            /* 1 head, 2 segments, 3 finishing */
    int32_t  adw_nullbyte;         /* 1 for a nullable type, else 0 */
    uint32_t adw_length_high;      /* declared length */
    uint32_t adw_length_low;
    int32_t  adw_trace_limited;    /* the stream is cut at the trace limit */
    int32_t  adw_trace_limit;
    int32_t  adw_trace_count;
    int32_t  adw_end;              /* no more segments */
    int32_t  adw_indicator;        /* a segment indicator being read */
    int32_t  adw_indicator_left;   /* its bytes still to read */
    DB_DATA_VALUE adw_seg_in;      /* segment in */
    DB_DATA_VALUE adw_under;       /* the underlying type */
    DB_DATA_VALUE adw_seg_out;     /* segment out */
    ADU_PERIPH_REQUEST adw_request;
    char     adw_head[17];         /* the start of an incoming stream */
    DB_DT_ID adw_lotype;           /* the long type; negative: nullable */
    int32_t  adw_in_tag;
    int32_t  adw_in_flags;         /* ADW_COUNTED: input segments carry a length */
    int32_t  adw_out_tag;
    int32_t  adw_out_flags;        /* ADW_COUNTED: output segments carry a count */
    uint32_t adw_acc_high;         /* bytes moved so far */
    uint32_t adw_acc_low;
    int32_t  adw_state;            /* transform state ADW_... */
    int32_t  adw_in_pos;           /* input: next byte, bytes, address */
    int32_t  adw_in_len;
    char    *adw_in_data;
    int32_t  adw_out_pos;          /* output: next byte, bytes, address */
    int32_t  adw_out_len;
    char    *adw_out_data;
    int32_t  adw_step;             /* transform step; negative while suspended */
    int32_t  adw_to_move;          /* bytes still to move in the step */
    int32_t  adw_remaining;        /* left/right: bytes left; transform: position of the
                                      current output segment's count */
    uint16_t adw_seglen;           /* the current segment's length */
    uint8_t  adw_pending;          /* a byte held back from the output ... */
    uint8_t  adw_has_pending;      /* ... when this is nonzero */
    uint8_t  adw_count_area[2];    /* a segment length assembled across inputs */
} ADU_LONG_WORK;

/* ------------------------------------------------------------------ */
/* Per-datatype services. Each finds the value's datatype, settles the
 * nullable form itself and calls the routine the datatype's entry holds
 * for the service. Unless a contract says otherwise, an unknown datatype id
 * fails with E_AD2004_BAD_DTID and a datatype whose entry holds no routine
 * for the service with E_AD2050_NO_ROUTINE (naming the service and the id),
 * both E_DB_ERROR; the routine's own failures pass through. */

/* Checks a user length (user_length_given nonzero) or an internal length and,
 * when result is given, writes the other form into it. A length the datatype
 * cannot have fails with E_AD2005_BAD_LENGTH (internal) or
 * E_AD2006_BAD_USER_LENGTH (user), a missing user length with
 * E_AD2008_LENGTH_REQUIRED, one given where none is taken with
 * E_AD2007_NO_LENGTH_TAKEN, a bad decimal precision or scale with
 * E_AD200B_BAD_DEC_PRECISION or E_AD200C_BAD_DEC_SCALE. */
DB_STATUS adc_lenchk(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                     DB_DATA_VALUE *result);

/* Orders two values of one datatype, nulls last: *result negative, 0 or
 * positive. *result is written only on success. Values of different ids (the
 * nullable and the plain form count as different) fail with
 * E_AD3001_DTS_NOT_SAME before the datatype is looked up; an unknown id fails
 * with E_AD2004_BAD_DTID, a datatype without a compare routine with
 * E_AD2050_NO_ROUTINE; a length the datatype cannot have fails with
 * E_AD2005_BAD_LENGTH. */
DB_STATUS adc_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);

/* Writes the empty value of the datatype; a nullable value becomes null. A
 * value too short for its empty form fails with E_AD2005_BAD_LENGTH and is
 * left as it was. */
DB_STATUS adc_getempty(ADF_CB *cb, DB_DATA_VALUE *dv);

/* The length and the text of a value as a query-text constant: kcvt writes
 * the text with its NUL, and both store its bytes with the NUL. Flags
 * ADC_QUOTE_SQL (which wins) or ADC_QUOTE_DRAL choose the quoting, else the
 * session's query language does; the text always reads back as the value. A
 * null is "null". kcvt has no capacity: size the text by klen. A datatype
 * without a text form fails with E_AD2004_BAD_DTID, a bad length with
 * E_AD2005_BAD_LENGTH. */
#define ADC_QUOTE_SQL  0x1
#define ADC_QUOTE_DRAL 0x2
DB_STATUS adc_klen(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *length);
DB_STATUS adc_kcvt(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, char *text, int32_t *length);

/* Checks that a value is valid for its datatype: E_AD1014_BAD_VALUE when it
 * is not, E_AD2005_BAD_LENGTH when its length is too short to hold a value; a
 * null is valid. */
DB_STATUS adc_valchk(ADF_CB *cb, DB_DATA_VALUE *dv);

/* Histogram services: the element of a value, and the minimum and maximum
 * histogram values of its datatype. */
DB_STATUS adc_helem(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist);
DB_STATUS adc_hmin(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist);
DB_STATUS adc_hmax(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist);
DB_STATUS adc_dhmin(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist);
DB_STATUS adc_dhmax(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *hist);

/* The histogram datatype, length and precision of a column into hist; the
 * length hist holds on entry is the length asked (0 or less: none). A
 * datatype that is not a visible storage type or has no histogram fails
 * with E_AD3011_NO_HISTOGRAM. */
DB_STATUS adc_hg_dtln(ADF_CB *cb, DB_DATA_VALUE *column, DB_DATA_VALUE *hist);

/* The predecessor of a histogram value (bit, char, byte, integer, float) into
 * result, of the same datatype: E_AD3001_DTS_NOT_SAME for two datatypes,
 * E_AD3011_NO_HISTOGRAM for any other datatype (a nullable id included),
 * E_AD2005_BAD_LENGTH for a length the value cannot have. */
DB_STATUS adc_hdec(ADF_CB *cb, DB_DATA_VALUE *value, DB_DATA_VALUE *result);

/* ------------------------------------------------------------------ */
/* Protocol descriptions. The template table and object descriptions  */
/* are protocol data, little-endian at fixed offsets.                  */

/* A type template (8 bytes): type id (negative: nullable), precision and
 * length (the null byte included; 0 for a varying length). */
typedef struct ADC_TYPE_TEMPLATE {
    DB_DT_ID tpl_type;
    int16_t  tpl_prec;
    int32_t  tpl_length;
} ADC_TYPE_TEMPLATE;

/* A type to decompose (8 bytes): type id, precision (not read), length
 * (the null byte included). */
typedef struct ADC_TYPE_DESC {
    DB_DT_ID desc_type;
    int16_t  desc_prec;
    int32_t  desc_length;
} ADC_TYPE_DESC;

/* The caller's allocator: (0, size, 1, &status) returns the block; a
 * nonzero status is a failure. The caller frees the block. */
typedef void *(*ADC_ALLOCATOR)(int32_t zero, int32_t size, int32_t one, int32_t *status);

/* Object description: the type name (zero-terminated in 32 bytes), flags
 * (i32), element count (i32), then the 16-byte elements: type id, length,
 * a zero word, repeat count (i32 each). */
#define ADC_DESC_NAME      0
#define ADC_DESC_FLAGS     32
#define ADC_DESC_COUNT     36
#define ADC_DESC_ELEMENTS  40
#define ADC_DESC_ELEMENT   16
#define ADC_DESC_ATOMIC    0x1   /* flags of every description */
#define ADC_DESC_STRING    0x3   /* flags of the string types */
#define ADC_ELEM_UNSIGNED  2030  /* an unsigned integer of the element's length */
#define ADC_ELEM_VARY_END  2051  /* the last element of the varying strings */

/* Template table: a 16-bit count, 2 bytes not written, then the 8-byte
 * templates of every datatype in table-index order. */
#define ADC_TPLS_COUNT     0
#define ADC_TPLS_FIRST     4
#define ADC_TPLS_SIZE      8

#define ADC_GCA_TEMPLATES  0x1   /* adc_gca_decompose: build the template table */

/* Copies the templates of a datatype (the id as given: a negative one is
 * unknown, E_AD200D_BAD_TPLS_DTID) into out; *capacity is the room in
 * templates and is not changed; too little room fails with E_AD2041_TPLS_ROOM
 * and nothing is written. */
DB_STATUS adc_tpls(ADF_CB *cb, DB_DT_ID datatype, ADC_TYPE_TEMPLATE *out, int32_t *capacity);

/* Builds the object description of a composite type in a block from the
 * allocator and returns it through description: E_AD2043_ATOMIC_TYPE for an
 * atomic type, E_AD2004_BAD_DTID for an unknown one, E_AD9999_INTERNAL_ERROR
 * for a length the type cannot have, E_AD2042_NO_MEMORY (the allocator's
 * status as argument) when allocation fails. Every check runs before the
 * allocator is called. */
DB_STATUS adc_decompose(ADF_CB *cb, ADC_TYPE_DESC *type, ADC_ALLOCATOR allocator,
                        void **description);

/* With flags ADC_GCA_TEMPLATES builds the template table of all datatypes
 * and returns it through table; otherwise adc_decompose. */
DB_STATUS adc_gca_decompose(ADF_CB *cb, ADC_TYPE_DESC *type, int32_t flags,
                            ADC_ALLOCATOR allocator, void **description, void **table);

/* Runs the transform routine of the long type held in the work area; status 2
 * (E_AD0002_INCOMPLETE) asks to be called again. A type that is unknown or
 * has no transform routine fails with E_AD2004_BAD_DTID; a malformed stream
 * with E_AD7004_BAD_LONG_STREAM. */
DB_STATUS adc_xform(ADF_CB *cb, ADU_LONG_WORK *work);

/* Lets a long type set the segment length of its values. A datatype that is
 * unknown or not a long type fails with E_AD2004_BAD_DTID; a long type
 * without a routine leaves the segment as it is and succeeds. */
DB_STATUS adc_seglen(ADF_CB *cb, DB_DT_ID datatype, DB_DATA_VALUE *segment);

/* The listing widths of a value's column (its default and its widest text)
 * and the value as fixed-width listing text in result's data, the bytes
 * written in *out_length. A result too short for the text fails with
 * E_AD1060_RESULT_TOO_SHORT and nothing is written; a bad session width with
 * E_AD1006_BAD_OUTPUT_ARG. */
DB_STATUS adc_tmlen(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width, int16_t *worst_width);
DB_STATUS adc_tmcvt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result, int32_t *out_length);

/* Calls the compression routine of the value's datatype. */
DB_STATUS adc_compr(ADF_CB *cb, DB_DATA_VALUE *dv, void *first, void *second, void *third);

/* Converts from into the datatype, length and precision that into describes,
 * through the coercion between the two datatypes. An unknown id of either
 * fails with E_AD2004_BAD_DTID, two datatypes without a coercion with
 * E_AD2009_NOT_COERCIBLE, a null into a target that is not nullable with
 * E_AD1012_NULL_TO_NONNULL; the coercion routine's own failures (a value that
 * does not fit, a bad length) pass through; a nullable target's null byte is
 * cleared only on success. */
DB_STATUS adc_cvinto(ADF_CB *cb, DB_DATA_VALUE *from, DB_DATA_VALUE *into);

/* The type, length and precision in which a front end receives the value,
 * into result. Returns 4 with result a copy of dv when the datatype has no
 * export type; 0 when it is converted or kept; E_AD101A_NO_DECIMAL_PROTO for
 * decimal to a front end that cannot take it. A nullable result keeps its
 * data pointer. */
DB_STATUS adc_dbtoev(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* *is_null = 1 for a null value, else 0; an unknown id fails with
 * E_AD2004_BAD_DTID. */
DB_STATUS adc_isnull(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *is_null);

/* Checks that a default value fits a column, converting it into the column's
 * descriptor on the way (E_AD1090_BAD_DEFAULT when it does not fit). */
DB_STATUS adc_defchk(ADF_CB *cb, DB_DATA_VALUE *default_value, DB_DATA_VALUE *column);

/* ------------------------------------------------------------------ */
/* Dates.                                                              */

/* The 12-byte stored form of a date value, read from and written to the
 * value's bytes field by field. Day count = dn_highday * 65536 +
 * dn_lowday. */
typedef struct ADU_DATE_VALUE {
    uint8_t  dn_status;    /* 0 empty; AD_DN_ABSOLUTE or AD_DN_INTERVAL, and the parts present */
    int8_t   dn_highday;   /* bits 16 to 23 of the day count */
    int16_t  dn_year;      /* absolute: the year; interval: years */
    int16_t  dn_month;     /* absolute: the month, 1 to 12 when normalised; interval: months */
    uint16_t dn_lowday;    /* bits 0 to 15 of the day count */
    int32_t  dn_time;      /* milliseconds: absolute, after midnight Greenwich time */
} ADU_DATE_VALUE;

#define AD_DN_LENGTH    12     /* bytes of a date value */
#define AD_DN_ABSOLUTE  0x01   /* a calendar day, with its time when AD_DN_TIMESPEC */
#define AD_DN_INTERVAL  0x02   /* a span of years, months, days and time */
#define AD_DN_YEARSPEC  0x04   /* years present */
#define AD_DN_MONTHSPEC 0x08   /* months present */
#define AD_DN_DAYSPEC   0x10   /* days present */
#define AD_DN_TIMESPEC  0x20   /* time present */

/* The days of a month (1 to 12) of a year, leap years counted. */
int32_t adu_2monthsize(int32_t month, int32_t year);

/* Normalises an absolute date in place: month 1 to 12, day within the
 * month, time 0 to 86,399,999, dn_highday 0. */
void adu_1normldate(ADU_DATE_VALUE *date);

/* Normalises an interval in place (months within a year and time within a
 * day, each of one sign with its larger part), updates its parts-present
 * bits and returns its length in whole days. */
int32_t adu_2normldint(ADU_DATE_VALUE *interval);

/* The day number of an absolute date: 1 January 1582 is day 1, and the
 * day number mod 7 is 0 for a Thursday. */
int32_t adu_3day_of_date(ADU_DATE_VALUE *date);

/* The seconds since 1970-01-01 00:00:00 of a date's year, month, low day
 * count and time, clamped to the 32-bit range. */
int32_t adu_5time_of_date(ADU_DATE_VALUE *date);

/* 1 when *length is a date's length and flag is 0, else 0. */
int32_t adu_dlenchk(int32_t *length, int32_t flag);

/* The kind of a (non-nullable) date: 1 absolute, 2 interval, 0 empty. A
 * value that is not a date fails with E_AD2004_BAD_DTID, one without bytes with
 * E_AD2005_BAD_LENGTH. */
DB_STATUS adc_date_chk(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *kind);

/* A number 1 to 12 or a month name (any case): 0 and the month stored;
 * else 1. The text is not changed. */
int32_t adu_1monthcheck(char *text, int32_t *month);

/* The query-constants block a session's adf_constants points at: each
 * constant computed once while its bit is held. */
#define ADF_NUM_QUERY_CONSTANTS 6
typedef struct ADF_QUERY_CONSTANTS {
    int32_t adk_reserved;                            /* not used here */
    int32_t adk_held;                                /* bits of the constants held */
    unsigned char adk_slot[ADF_NUM_QUERY_CONSTANTS][4];   /* bits 1, 2, 4, 8, 16, 32 */
} ADF_QUERY_CONSTANTS;

/* The value of a server function's constant: from the session's block when
 * held, else asked of its routine (and held when it fits 4 bytes). */
DB_STATUS adu_dbconst(ADF_CB *cb, ADF_SERVER_FUNC *pair, DB_DATA_VALUE *result);

/* Seconds since 1970 broken down as second, minute, hour, day of the month
 * (1-31), month (0-11), year - 1900, weekday (0 Sunday), day of the year. */
void adu_cvtime(int32_t seconds, int32_t out[8]);

/* The clock's instant as an absolute date with time (a date of 12 bytes). */
DB_STATUS adu_datenow(ADF_CB *cb, DB_DATA_VALUE *date);

/* result = a + b for dates and intervals. */
DB_STATUS adc_date_add(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, DB_DATA_VALUE *result);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
