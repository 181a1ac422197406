/* The records of the datatype facility's four built-in tables (datatypes,
 * operations, function instances and the lookup by instance id), the generic
 * routine type their slots hold, and the tables and buffers that the data
 * library libadflibdata exports. Start-up copies the datatype table into the
 * server block; the other three are used in place. */
#ifndef ADF_TABLES_H
#define ADF_TABLES_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Records of other services that routine signatures name. */
struct ADC_KEY_BLOCK;       /* a key-build request */
struct ADU_LONG_WORK;       /* the work area of long-value streaming */
struct ADF_AG_WORK;         /* the work block of one running aggregate */

/* ------------------------------------------------------------------ */
/* Routines.                                                           */

/* The routine a table slot holds: one type for every slot and lookup field.
 * The member read is the one the slot or the instance implies, and the tables
 * store each routine through that same member:
 * - datatype slots: lenchk, compare, keybld, klen, kcvt, xform, seglen, tpls,
 *   decompose, tmlen, tmcvt and compr as named; getempty, valchk and isminmax
 *   dv1; hashprep, helem, hmin, hmax, dhmin, dhmax, hg_dtln, minmaxdv and
 *   dbtoev dv2;
 * - comparison instances: compare;
 * - aggregates: agnext in the routine field, agbegin and agend in the begin
 *   and end fields;
 * - every other instance: dv<n>, n being its arguments, plus one for a work
 *   area (the last value but one), plus one for the result;
 * - an instance of length rule 999: lenspec in the begin field. */
typedef union ADI_ROUTINE {
    DB_STATUS (*dv1)(ADF_CB *, DB_DATA_VALUE *);
    DB_STATUS (*dv2)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *);
    DB_STATUS (*dv3)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);
    DB_STATUS (*dv4)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);
    DB_STATUS (*lenchk)(ADF_CB *, int32_t user_length_given, DB_DATA_VALUE *, DB_DATA_VALUE *);
    DB_STATUS (*compare)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, int32_t *result);
    DB_STATUS (*keybld)(ADF_CB *, struct ADC_KEY_BLOCK *);
    DB_STATUS (*klen)(ADF_CB *, int32_t flags, DB_DATA_VALUE *, int32_t *length);
    DB_STATUS (*kcvt)(ADF_CB *, int32_t flags, DB_DATA_VALUE *, char *text, int32_t *length);
    DB_STATUS (*xform)(ADF_CB *, struct ADU_LONG_WORK *);
    DB_STATUS (*seglen)(ADF_CB *, DB_DT_ID datatype, DB_DATA_VALUE *segment);
    DB_STATUS (*tpls)(ADF_CB *, DB_DT_ID datatype, struct ADC_TYPE_TEMPLATE *, int32_t *capacity);
    DB_STATUS (*decompose)(ADF_CB *, struct ADC_TYPE_DESC *, ADC_ALLOCATOR, void **description);
    DB_STATUS (*tmlen)(ADF_CB *, DB_DATA_VALUE *, int16_t *default_width, int16_t *worst_width);
    DB_STATUS (*tmcvt)(ADF_CB *, DB_DATA_VALUE *, DB_DATA_VALUE *, int32_t *out_length);
    DB_STATUS (*compr)(ADF_CB *, DB_DATA_VALUE *, void *, void *, void *);
    DB_STATUS (*agbegin)(ADF_CB *, struct ADF_AG_WORK *);
    DB_STATUS (*agnext)(ADF_CB *, DB_DATA_VALUE *, struct ADF_AG_WORK *);
    DB_STATUS (*agend)(ADF_CB *, struct ADF_AG_WORK *, DB_DATA_VALUE *);
    DB_STATUS (*lenspec)(ADF_CB *, int16_t op, DB_DATA_VALUE *, DB_DATA_VALUE *, DB_DATA_VALUE *);
} ADI_ROUTINE;

/* ------------------------------------------------------------------ */
/* Datatypes.                                                          */

/* The routine slots of a datatype entry, each named after its dispatcher. */
enum {
    ADI_SLOT_LENCHK, ADI_SLOT_COMPARE, ADI_SLOT_KEYBLD, ADI_SLOT_GETEMPTY, ADI_SLOT_KLEN,
    ADI_SLOT_KCVT, ADI_SLOT_VALCHK, ADI_SLOT_HASHPREP, ADI_SLOT_HELEM, ADI_SLOT_HMIN,
    ADI_SLOT_HMAX, ADI_SLOT_DHMIN, ADI_SLOT_DHMAX, ADI_SLOT_ISMINMAX, ADI_SLOT_XFORM,
    ADI_SLOT_HG_DTLN, ADI_SLOT_SEGLEN, ADI_SLOT_MINMAXDV, ADI_SLOT_TPLS, ADI_SLOT_DECOMPOSE,
    ADI_SLOT_TMLEN, ADI_SLOT_TMCVT, ADI_SLOT_DBTOEV, ADI_SLOT_RESERVED, ADI_SLOT_COMPR,
    ADI_NUM_DT_SLOTS
};

#define ADI_MAXNAME          32    /* names of datatypes and operations, NUL included */
#define ADI_DT_INDEXES       384   /* entries of the id-to-entry array, index 0 unused */
#define ADI_COERCE_WORDS     (ADI_DT_INDEXES / 32)

struct ADI_COERC_ENT;

typedef struct ADI_DT_ENTRY {
    char     adi_dtname[ADI_MAXNAME];
    DB_DT_ID adi_dtid;                         /* 0 ends the table */
    int32_t  adi_dtstat_bits;                  /* attribute bits AD_... */
    int32_t  adi_dt_nelems;                    /* elements in a protocol description */
    uint32_t adi_dtcoerce[ADI_COERCE_WORDS];   /* bit i: coercible into index i; set at start-up */
    struct ADI_COERC_ENT *adi_coerc_ents;      /* this type's run of the coercion list */
    int32_t  adi_dtsuffix;                     /* the name may carry a length suffix */
    int32_t  adi_dtparams;                     /* the name may take parameters */
    int32_t  adi_dtdeflen;                     /* default internal length */
    int32_t  adi_dtdefprec;                    /* default precision (decimal) */
    int32_t  adi_dtdefscale;                   /* default scale (decimal) */
    DB_DT_ID adi_dtunder;                      /* underlying type of a long type */
    ADI_ROUTINE adi_dt_func[ADI_NUM_DT_SLOTS];
} ADI_DT_ENTRY;

/* ------------------------------------------------------------------ */
/* Operations.                                                         */

/* Kinds of operations and instances. */
#define ADI_COMPARISON     1
#define ADI_OPERATOR       2
#define ADI_AGG_FUNC       3
#define ADI_NORM_FUNC      4
#define ADI_PRED_FUNC      5
#define ADI_COERCION       6
#define ADI_COPY_COERCION  7

/* Uses of an operation. */
#define ADI_PREFIX   1
#define ADI_POSTFIX  2
#define ADI_INFIX    3

/* Query-language masks. */
#define ADI_DRAL_MASK 0x1
#define ADI_SQL_MASK  0x2

/* Systems an operation is marked for: reported by adi_op_info, never
 * interpreted here. */
#define ADI_SYSTEM_1  0x1
#define ADI_SYSTEM_2  0x2
#define ADI_SYSTEM_3  0x4

typedef struct ADI_OP_ENTRY {
    char    adi_opname[ADI_MAXNAME];   /* unary operators: " +" and " -" */
    int16_t adi_opid;                  /* ADI_NOOP ends the table */
    int32_t adi_optype;                /* ADI_COMPARISON .. ADI_NORM_FUNC */
    int32_t adi_opuse;                 /* ADI_PREFIX, ADI_POSTFIX, ADI_INFIX */
    int32_t adi_opqlangs;              /* ADI_DRAL_MASK, ADI_SQL_MASK */
    int32_t adi_opsystems;             /* ADI_SYSTEM_1 .. ADI_SYSTEM_3 */
    int32_t adi_opcntfi;               /* number of instances */
    int32_t adi_opfitab;               /* position of the first instance, -1 for none */
} ADI_OP_ENTRY;

/* Operator ids, named after the first name of each in the operation table. */
#define ADI_NOOP  (-1)   /* no operator: coercions, the end of the table */
#define ADI_NE_OP                          0  /* "<>" */
#define ADI_LT_OP                          6  /* "<" */
#define ADI_LE_OP                          7  /* "<=" */
#define ADI_EQ_OP                          8  /* "=" */
#define ADI_GT_OP                          9  /* ">" */
#define ADI_GE_OP                         10  /* ">=" */
#define ADI_IS_NOT_NULL_OP                46  /* "is not null" */
#define ADI_IS_NULL_OP                    45  /* "is null" */
#define ADI_LIKE_OP                       80  /* "like" */
#define ADI_NOT_LIKE_OP                   81  /* "not like" */
#define ADI_MUL_OP                         1  /* "*" */
#define ADI_POW_OP                         2  /* "**" */
#define ADI_ADD_OP                         3  /* "+" */
#define ADI_SUB_OP                         4  /* "-" */
#define ADI_PLUS_OP                       74  /* " +" */
#define ADI_MINUS_OP                      75  /* " -" */
#define ADI_DIV_OP                         5  /* "/" */
#define ADI_ANY_OP                        29  /* "any" */
#define ADI_AVG_OP                        32  /* "avg" */
#define ADI_COUNT_OP                      38  /* "count" */
#define ADI_COUNT_STAR_OP                 39  /* "count(*)" */
#define ADI_EXISTS_OP                     71  /* "exists" */
#define ADI_MAX_OP                        59  /* "max" */
#define ADI_MIN_OP                        60  /* "min" */
#define ADI_NOT_EXISTS_OP                 90  /* "not exists" */
#define ADI_SUM_OP                        70  /* "sum" */
#define ADI_BINTIM_OP                     11  /* "_bintim" */
#define ADI_BIO_CNT_OP                    12  /* "_bio_cnt" */
#define ADI_CACHE_READ_OP                 13  /* "_cache_read" */
#define ADI_CACHE_REQ_OP                  14  /* "_cache_req" */
#define ADI_CACHE_RREAD_OP                15  /* "_cache_rread" */
#define ADI_CACHE_SIZE_OP                 16  /* "_cache_size" */
#define ADI_CACHE_USED_OP                 17  /* "_cache_used" */
#define ADI_CACHE_WRITE_OP                18  /* "_cache_write" */
#define ADI_CPU_MS_OP                     19  /* "_cpu_ms" */
#define ADI_BINDATE_OP                    20  /* "_date" */
#define ADI_DIO_CNT_OP                    21  /* "_dio_cnt" */
#define ADI_ET_SEC_OP                     22  /* "_et_sec" */
#define ADI_PFAULT_CNT_OP                 23  /* "_pfault_cnt" */
#define ADI_PHYS_PAGE_OP                  24  /* "_phys_page" */
#define ADI_BINTIME_OP                    25  /* "_time" */
#define ADI_VERSION_OP                    26  /* "_version" */
#define ADI_WS_PAGE_OP                    27  /* "_ws_page" */
#define ADI_ABS_OP                        28  /* "abs" */
#define ADI_ATAN_OP                       31  /* "atan" */
#define ADI_BIT_OP                       106  /* "bit" */
#define ADI_ASCII_OP                      30  /* "c" */
#define ADI_CHAR_OP                       34  /* "char" */
#define ADI_CHAREXTRACT_OP                87  /* "charextract" */
#define ADI_CONCAT_OP                     35  /* "concat" */
#define ADI_COS_OP                        37  /* "cos" */
#define ADI_DATE_OP                       40  /* "date" */
#define ADI_DATE_GMT_OP                   85  /* "date_gmt" */
#define ADI_DATE_PART_OP                  41  /* "date_part" */
#define ADI_DATE_TRUNC_OP                 42  /* "date_trunc" */
#define ADI_DBA_OP                        43  /* "dba" */
#define ADI_DBMSINFO_OP                   33  /* "dbmsinfo" */
#define ADI_DECIMAL_OP                    96  /* "decimal" */
#define ADI_DOW_OP                        44  /* "dow" */
#define ADI_EXP_OP                        47  /* "exp" */
#define ADI_FLOAT4_OP                     48  /* "float4" */
#define ADI_FLOAT8_OP                     49  /* "float8" */
#define ADI_HEX_OP                        82  /* "hex" */
#define ADI_IFNULL_OP                     83  /* "ifnull" */
#define ADI_ZR_CPN_DUMP_OP               105  /* "zr_cpn_dump" */
#define ADI_ZR_DI_TABID_OP                94  /* "zr_di_tabid" */
#define ADI_ZR_DV_DESC_OP                 95  /* "zr_dv_desc" */
#define ADI_ZR_IFTRUE_OP                 102  /* "zr_iftrue" */
#define ADI_ZR_NOTRM_TXT_OP               88  /* "zr_notrm_txt" */
#define ADI_ZR_NOTRM_VCH_OP               89  /* "zr_notrm_vch" */
#define ADI_ZR_TABID_DI_OP                93  /* "zr_tabid_di" */
#define ADI_ZRCHAR12_OP                   86  /* "zrchar12" */
#define ADI_ZRHEXINT_OP                   92  /* "zrhexint" */
#define ADI_ZRSTRUCTURE_OP                84  /* "zrstructure" */
#define ADI_ZRTOTAL_ALLOCATED_PAGES_OP   112  /* "zrtotal_allocated_pages" */
#define ADI_ZRTOTAL_OVERFLOW_PAGES_OP    113  /* "zrtotal_overflow_pages" */
#define ADI_ZRTYPENAME_OP                 36  /* "zrtypename" */
#define ADI_ZRUSERLEN_OP                  77  /* "zruserlen" */
#define ADI_INT1_OP                       50  /* "int1" */
#define ADI_INT2_OP                       51  /* "int2" */
#define ADI_INT4_OP                       52  /* "int4" */
#define ADI_INTERVAL_OP                   53  /* "interval" */
#define ADI_LEFT_OP                       54  /* "left" */
#define ADI_LENGTH_OP                     55  /* "length" */
#define ADI_LOCATE_OP                     56  /* "locate" */
#define ADI_LOG_OP                        57  /* "log" */
#define ADI_LOWERCASE_OP                  58  /* "lowercase" */
#define ADI_MOD_OP                        61  /* "mod" */
#define ADI_MONEY_OP                      62  /* "money" */
#define ADI_PAD_OP                        63  /* "pad" */
#define ADI_RESOLVE_TABLE_OP             103  /* "resolve_table" */
#define ADI_RIGHT_OP                      64  /* "right" */
#define ADI_SHIFT_OP                      65  /* "shift" */
#define ADI_SIN_OP                        66  /* "sin" */
#define ADI_SIZE_OP                       67  /* "size" */
#define ADI_SOUNDEX_OP                   119  /* "soundex" */
#define ADI_SQRT_OP                       68  /* "sqrt" */
#define ADI_SQUEEZE_OP                    69  /* "squeeze" */
#define ADI_TEXT_OP                       72  /* "text" */
#define ADI_TRIM_OP                       73  /* "trim" */
#define ADI_UPPERCASE_OP                  76  /* "uppercase" */
#define ADI_USER_OP                       78  /* "user" */
#define ADI_SESSION_USER_OP              109  /* "session_user" */
#define ADI_SYSTEM_USER_OP               110  /* "system_user" */
#define ADI_INITIAL_USER_OP              111  /* "initial_user" */
#define ADI_VARBIT_OP                    107  /* "varbit" */
#define ADI_VARCHAR_OP                    79  /* "varchar" */
#define ADI_ZRXYZZY_OP                    91  /* "zrxyzzy" */
#define ADI_ZR_EXT_TYPE_OP                97  /* "zr_ext_type" */
#define ADI_ZR_EXT_LENGTH_OP              98  /* "zr_ext_length" */
#define ADI_TABLE_KEY_OP                 100  /* "table_key" */
#define ADI_OBJECT_KEY_OP                 99  /* "object_key" */
#define ADI_SECURITY_LABEL_OP            101  /* "security_label" */
#define ADI_GMT_TIMESTAMP_OP             104  /* "gmt_timestamp" */
#define ADI_ZR_ROW_COUNT_OP              108  /* "zr_row_count" */
#define ADI_BYTE_OP                      114  /* "byte" */
#define ADI_VARBYTE_OP                   115  /* "varbyte" */
#define ADI_ZR_LOLK_OP                   116  /* "zr_lolk" */
#define ADI_SECLABEL_INTERNAL_OP         125  /* "seclabel_internal" */
#define ADI_SECLABEL_EXTERNAL_OP         126  /* "seclabel_external" */
#define ADI_SECLABEL_LUB_OP              124  /* "seclabel_lub" */
#define ADI_SESSION_SECLABEL_OP          122  /* "session_seclabel" */
#define ADI_SHORT_SECLABEL_OP            123  /* "short_seclabel" */
#define ADI_ZRMACACCESS_OP               127  /* "zrmacaccess" */
#define ADI_SESSION_PRIV_OP              128  /* "session_priv" */
#define ADI_ZRTBLSTAT_OP                 129  /* "zrtblstat" */
#define ADI_SECLABEL_DISJOINT_OP         130  /* "seclabel_disjoint" */
#define ADI_LONG_VARCHAR_OP              131  /* "long_varchar" */
#define ADI_LONG_BYTE_OP                 132  /* "long_byte" */
#define ADI_ZRPERMITTYPE_OP              118  /* "zrpermittype" */

/* ------------------------------------------------------------------ */
/* Function instances.                                                 */

/* Flags of an instance. */
#define ADI_F4_WORKSPACE 0x4   /* takes a work area, the extra operand before the result */

/* Null-handling instruction classes. */
#define ADE_0CXI_IGNORE        (-2000)
#define ADE_1CXI_SET_SKIP      (-2001)
#define ADE_2CXI_SKIP          (-2002)
#define ADE_3CXI_CMP_SET_SKIP  (-2003)
#define ADE_4CXI_CMP_SET_SKIP  (-2004)

/* Length rules the tables name; the others are numbered 1 to 39. */
#define ADI_FIXED        7     /* the fixed length and precision */
#define ADI_RESLEN       18    /* the caller's result length stays */
#define ADI_BY_OPERATOR  998   /* chosen by the named instance's operator */
#define ADI_BY_ROUTINE   999   /* computed by the named instance's length routine */

#define ADI_END_OF_FIS   (-99)   /* the id of the instance table's terminator */

/* How the result length and precision of an instance follow from its
 * arguments: a rule, and for some rules a fixed length and precision word
 * (rules 998 and 999: the low 16 bits of the length name an instance). */
typedef struct ADI_LENSPEC {
    int32_t adi_lncompute;
    int32_t adi_fixedsize;
    int32_t adi_psfixed;
} ADI_LENSPEC;

typedef struct ADI_FI_ENTRY {
    int16_t     adi_finstid;     /* instance id; ADI_END_OF_FIS ends the table */
    int16_t     adi_cmplmnt;     /* a comparison's opposite instance, else -1 */
    uint8_t     adi_fitype;      /* kind: ADI_COMPARISON .. ADI_COPY_COERCION */
    uint8_t     adi_fiflags;     /* ADI_F4_WORKSPACE */
    int16_t     adi_fiopid;      /* operator id; ADI_NOOP for coercions */
    ADI_LENSPEC adi_lenspec;
    int32_t     adi_agwsdv_len;  /* bytes of the work area */
    int16_t     adi_npre_instr;  /* null-handling class ADE_... */
    int16_t     adi_numargs;     /* 0 to 2 */
    DB_DT_ID    adi_dtresult;
    DB_DT_ID    adi_dt[2];       /* argument types; DB_ALL_TYPE takes any */
} ADI_FI_ENTRY;

/* A lookup entry, indexed by instance id. */
typedef struct ADI_FI_LKUP_ENTRY {
    const ADI_FI_ENTRY *adi_fi;   /* null when no instance has the id */
    ADI_ROUTINE adi_func;         /* the routine; an aggregate's next step; null when
                                     the executor computes the instance itself */
    ADI_ROUTINE adi_agbgn;        /* an aggregate's begin step */
    ADI_ROUTINE adi_agend;        /* an aggregate's end step */
} ADI_FI_LKUP_ENTRY;

/* An entry of the sorted coercion list in the server block. */
typedef struct ADI_COERC_ENT {
    DB_DT_ID adi_from;
    DB_DT_ID adi_into;
    int16_t  adi_fid;             /* the coercion instance; -1 in the terminator */
} ADI_COERC_ENT;

/* ------------------------------------------------------------------ */
/* Lookups of datatypes, operators and function instances, coercions,  */
/* resolution and result lengths, over the tables of the current       */
/* server block. Each reports a failure through the session's error    */
/* block and returns its status.                                       */

/* Instance ids beyond the built-in ones: the first user band, 8192 up to
 * ADI_FI_BAND1_LAST, and the second, 16384 up. */
#define ADI_FI_BAND1_FIRST 8192
#define ADI_FI_BAND1_LAST  16382
#define ADI_FI_BAND2_FIRST 16384
#define ADI_FI_BAND2_LAST  32767

/* What adi_op_info tells about an operator. */
typedef struct ADI_OP_INFO {
    int16_t adi_opid;                      /* -1 when unknown */
    char    adi_opname[ADI_MAXNAME + 1];   /* NUL-terminated */
    int32_t adi_use;                       /* ADI_PREFIX, ADI_POSTFIX, ADI_INFIX */
    int32_t adi_optype;                    /* ADI_COMPARISON .. ADI_PRED_FUNC */
    int32_t adi_opqlangs;                  /* ADI_DRAL_MASK, ADI_SQL_MASK */
    int32_t adi_opsystems;
} ADI_OP_INFO;

/* The instances of an operator: a run of the instance table. */
typedef struct ADI_FI_TAB {
    int32_t adi_lntab;                     /* number of instances */
    const ADI_FI_ENTRY *adi_tab_fi;        /* the first; null when none */
} ADI_FI_TAB;

/* The operator id asking adi_resolve for the coercion between two long
 * types, or otherwise for "=" on two arguments of one type. */
#define ADI_SAME_TYPE_OP (-2)

/* The request and answer of adi_resolve. */
typedef struct ADI_RESOLVE_BLOCK {
    int16_t  adi_op_id;                    /* the operator, or ADI_SAME_TYPE_OP */
    const ADI_FI_ENTRY *adi_fidesc;        /* out: the chosen instance */
    int16_t  adi_num_dts;                  /* arguments, 0 to 2 */
    DB_DT_ID adi_dt[2];                    /* their datatypes; DB_ALL_TYPE fits any */
} ADI_RESOLVE_BLOCK;

/* R-tree support of a datatype, filled by adi_dt_rtree. */
typedef struct ADI_RTREE_DESC {
    int16_t  adi_keylen;                   /* the key's length */
    int16_t  adi_keylen_third;             /* the key's length / 3 */
    DB_DT_ID adi_dtid;                     /* the datatype */
    DB_DT_ID adi_range_dtid;               /* its range type: the neighbour's result */
    DB_DT_ID adi_nbr_dtid;                 /* the neighbour's second argument type */
    int16_t  adi_nbr_fiid;                 /* the neighbour instance */
    int16_t  adi_key_fiid;                 /* the key instance */
    char     adi_range_form;               /* 'F' or 'I' */
    ADI_ROUTINE adi_nbr;                   /* neighbour of a value */
    ADI_ROUTINE adi_key;                   /* key of a range */
    ADI_ROUTINE adi_overlaps;              /* two ranges overlap */
    ADI_ROUTINE adi_inside;                /* a range inside another */
    ADI_ROUTINE adi_range_nbr;             /* neighbour of two ranges */
    ADI_ROUTINE adi_perimeter;             /* perimeter of a range; may be empty */
} ADI_RTREE_DESC;

/* A datatype's coercion bit vector: bit i set when the type coerces into
 * the type of datatype index i. */
typedef struct ADI_DT_BITMASK {
    uint32_t adi_dtbits[ADI_COERCE_WORDS];
} ADI_DT_BITMASK;

/* Flags of adi_encode_colspec. */
#define ADI_COLSPEC_NULLABLE    0x1   /* the nullable form */
#define ADI_COLSPEC_ZERO_LENGTH 0x2   /* a length of 0 is accepted */

/* Flags of adi_pm_encode, and the pattern codes it writes. */
#define ADI_PM_PATTERN  0x1   /* encode the pattern characters "*", "?", "[", "]" */
#define ADI_PM_ESCAPES  0x2   /* interpret backslash escapes */
#define ADI_PM_SHORTEN  0x4   /* shorten the descriptor by the characters removed */
#define DB_PAT_ANY      0x01  /* any string */
#define DB_PAT_ONE      0x02  /* any one character */
#define DB_PAT_LBRAC    0x03  /* a range opens */
#define DB_PAT_RBRAC    0x04  /* a range closes */

/* The id of a datatype name, exact and case sensitive; 0 and
 * E_AD2003_BAD_DTNAME when no datatype has it. */
DB_STATUS adi_tyid(ADF_CB *cb, const char *name, DB_DT_ID *id);

/* The name of a datatype id (either sign) into ADI_MAXNAME bytes; an empty
 * text and E_AD2004_BAD_DTID when unknown. */
DB_STATUS adi_tyname(ADF_CB *cb, DB_DT_ID id, char *name);

/* The attribute bits AD_... of a datatype (E_AD2004_BAD_DTID when unknown). */
DB_STATUS adi_dtinfo(ADF_CB *cb, DB_DT_ID id, int32_t *attributes);

/* The id of an operator name, case ignored, when the session's query
 * language may use it; -1 and E_AD2001_BAD_OPNAME otherwise. */
DB_STATUS adi_opid(ADF_CB *cb, const char *name, int16_t *opid);

/* The name of an operator id into ADI_MAXNAME bytes; an empty text and
 * E_AD2002_BAD_OPID when unknown. */
DB_STATUS adi_opname(ADF_CB *cb, int16_t opid, char *name);

/* What the operation table tells about an operator id; id -1 and
 * E_AD2002_BAD_OPID when unknown. */
DB_STATUS adi_op_info(ADF_CB *cb, int16_t opid, ADI_OP_INFO *info);

/* The instances of an operator id (E_AD2002_BAD_OPID when unknown). */
DB_STATUS adi_fitab(ADF_CB *cb, int16_t opid, ADI_FI_TAB *tab);

/* The entry of an instance id in the current server block, or null and
 * E_AD2010_BAD_FI_ID for an id without one. */
DB_STATUS adi_fidesc(ADF_CB *cb, int16_t fiid, const ADI_FI_ENTRY **entry);

/* The routine of an instance from the lookup table (null when the executor
 * computes the instance itself); E_AD2010_BAD_FI_ID for an instance without a
 * lookup entry. */
DB_STATUS adi_function(ADF_CB *cb, const ADI_FI_ENTRY *entry, ADI_ROUTINE *routine);

/* The coercion instance from one datatype into another (either sign):
 * E_AD2004_BAD_DTID for an unknown datatype, E_AD2009_NOT_COERCIBLE when
 * there is none. */
DB_STATUS adi_ficoerce(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, int16_t *fiid);

/* The copy coercion from one datatype into another, else their coercion:
 * E_AD2004_BAD_DTID for an unknown datatype, E_AD200A_NOCOPYCOERCION when
 * there is neither. */
DB_STATUS adi_cpficoerce(ADF_CB *cb, DB_DT_ID from, DB_DT_ID into, int16_t *fiid);

/* A datatype's coercion bit vector; zeroes and E_AD2004_BAD_DTID when unknown. */
DB_STATUS adi_tycoerce(ADF_CB *cb, DB_DT_ID id, ADI_DT_BITMASK *vector);

/* The instance of the operator that best fits the argument types, coercing as
 * few arguments as possible: E_AD2060_BAD_DT_COUNT for more than two
 * arguments, E_AD2004_BAD_DTID for an unknown type, E_AD2061_BAD_OP_COUNT
 * when no instance takes that many arguments, E_AD2062_NO_FUNC_FOUND when
 * none fits, E_AD2063_FUNC_AMBIGUOUS when two fit equally well. */
DB_STATUS adi_resolve(ADF_CB *cb, ADI_RESOLVE_BLOCK *rb);

/* The result type of an instance on arguments of the given types, nullable
 * where nulls can come out. Cannot fail. */
DB_STATUS adi_res_type(ADF_CB *cb, const ADI_FI_ENTRY *fi, DB_DT_ID first, DB_DT_ID second,
                       DB_DT_ID *result);

/* The underlying type and segment length of a long datatype into `under`:
 * E_AD2004_BAD_DTID for another type, E_AD9999_INTERNAL_ERROR without a
 * long-value service. */
DB_STATUS adi_per_under(ADF_CB *cb, DB_DT_ID id, DB_DATA_VALUE *under);

/* The descriptor of a column specification: a datatype name, perhaps with a
 * length suffix ("c10"), and `count` parameters ("decimal" 10, 2). */
DB_STATUS adi_encode_colspec(ADF_CB *cb, const char *name, int32_t count, const int32_t *params,
                             int32_t flags, DB_DATA_VALUE *dv);

/* Encodes the pattern characters and escapes of a character value in place
 * (flags ADI_PM_...); *lines counts the line feeds passed, *found tells
 * whether a pattern character was encoded. On failure the value is
 * unchanged. */
DB_STATUS adi_pm_encode(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *lines,
                        int32_t *found);

/* The R-tree support of a datatype, from the operators "nbr", "hilbert",
 * "overlaps", "inside" and "perimeter" on it. */
DB_STATUS adi_dt_rtree(ADF_CB *cb, DB_DT_ID id, ADI_RTREE_DESC *desc);

/* The result length and precision of an instance by its length
 * specification, from up to two arguments (either may be null; a length of
 * -1 means absent). The result's type must be set; its length is read by the
 * rules that keep the caller's length. The result is written only on
 * success. */
DB_STATUS adi_0calclen(ADF_CB *cb, const ADI_LENSPEC *spec, DB_DATA_VALUE *first,
                       DB_DATA_VALUE *second, DB_DATA_VALUE *result);

/* The older, length-only form of adi_0calclen, for rules 1 to 25; *length
 * holds the caller's length and receives the result. */
DB_STATUS adi_calclen(ADF_CB *cb, const ADI_LENSPEC *spec, DB_DATA_VALUE *first,
                      DB_DATA_VALUE *second, int32_t *length);

/* ------------------------------------------------------------------ */
/* Augmentation: user datatypes, operators and instances added to the  */
/* facility in a new, larger server block.                             */

#define ADD_BAND1_TYPE        769      /* request type of the first user band */
#define ADD_TRACE             0x1      /* print trace texts while augmenting */

#define ADD_DT_OBJECT         0x210    /* a datatype definition */
#define ADD_DT_UNCHECKED      0x9999   /* a datatype definition whose name is not checked */
#define ADD_FO_OBJECT         0x211    /* an operator definition */
#define ADD_FI_OBJECT         0x212    /* an instance definition */

/* The attributes a user datatype may ask for, and those every user
 * datatype gets in addition. */
#define ADD_DT_ALLOWED   (AD_NO_KEYS | AD_NO_COMPARE | AD_NO_HISTOGRAM | AD_PERIPHERAL | \
                          AD_COMPRESSIBLE)
#define ADD_DT_ADDED     (AD_VISIBLE | AD_USER_DEFINED | AD_NEEDS_CONVERT)

/* A user datatype. Its routines stand in the slots the datatype entry will
 * have: lenchk, getempty, valchk, tmlen, tmcvt and dbtoev always; compare
 * unless AD_NO_COMPARE; keybld and hashprep unless AD_NO_KEYS; helem, hmin,
 * hmax, dhmin, dhmax, hg_dtln and minmaxdv unless AD_NO_HISTOGRAM; xform and
 * seglen with AD_PERIPHERAL; compr with AD_COMPRESSIBLE. Those must be set;
 * the other slots are not taken over. */
typedef struct ADD_DT_DFN {
    int32_t  dtd_object_type;              /* ADD_DT_OBJECT or ADD_DT_UNCHECKED */
    char     dtd_name[ADI_MAXNAME];        /* lower case, NUL-terminated, one blank allowed */
    DB_DT_ID dtd_id;                       /* within the request's band */
    DB_DT_ID dtd_underlying_id;            /* AD_PERIPHERAL: the type of the segments */
    int32_t  dtd_attributes;               /* ADD_DT_ALLOWED bits */
    ADI_ROUTINE dtd_func[ADI_NUM_DT_SLOTS];
} ADD_DT_DFN;

/* A user operator; it becomes a prefix operation of both query languages. */
typedef struct ADD_FO_DFN {
    int32_t fod_object_type;               /* ADD_FO_OBJECT */
    char    fod_name[ADI_MAXNAME];         /* lower case, NUL-terminated */
    int16_t fod_id;                        /* at least the band's first id */
    int32_t fod_type;                      /* ADI_NORM_FUNC or ADI_PRED_FUNC */
} ADD_FO_DFN;

/* A user function instance, on a user or a built-in operator. */
typedef struct ADD_FI_DFN {
    int32_t  fid_object_type;              /* ADD_FI_OBJECT */
    int16_t  fid_id;                       /* within the request's band */
    int16_t  fid_cmplmnt;                  /* comparisons: the opposite instance, else -1 */
    int32_t  fid_optype;                   /* kind: comparison, operator, normal or predicate
                                              function, or coercion */
    int16_t  fid_opid;                     /* its operator's id; ADI_NOOP for a coercion */
    int16_t  fid_numargs;
    int32_t  fid_rltype;                   /* length rule: 1, 2, 3, 4, 7, 18 or 999 */
    int32_t  fid_rlength;                  /* rule 7: the length; 999: the instance id */
    int32_t  fid_rprec;                    /* rule 7: the precision word */
    DB_DT_ID fid_result;
    DB_DT_ID fid_args[2];
    ADI_ROUTINE fid_routine;               /* computes the instance; must be set */
    ADI_ROUTINE fid_lenspec;               /* rule 999: the length routine (lenspec) */
} ADD_FI_DFN;

/* An augmentation request. The three counts must add up to add_count. */
typedef struct ADD_DEFINITION {
    struct ADD_DEFINITION *add_next;
    struct ADD_DEFINITION *add_prev;
    int32_t add_length;
    int16_t add_type;                      /* ADD_BAND1_TYPE, else the second band */
    int16_t add_s_reserved;
    int32_t add_l_reserved;
    int32_t add_owner;
    int32_t add_ascii_id;
    int32_t add_trace;                     /* ADD_TRACE */
    int32_t add_count;
    int32_t add_dt_cnt;
    int32_t add_fo_cnt;
    int32_t add_fi_cnt;
    ADD_DT_DFN *add_dt_dfn;
    ADD_FO_DFN *add_fo_dfn;
    ADD_FI_DFN *add_fi_dfn;
} ADD_DEFINITION;

/* The size of the server block the request needs, or -1 with the reason in
 * *error (E_AD9000_BAD_REQUEST a bad request, E_AD9001_NOT_SIZED no started
 * facility, E_AD8012_EXCEPTION an exception). */
int32_t adg_sz_augment(ADD_DEFINITION *request, int32_t *error);

/* Builds the enlarged facility in the caller's new block of `size` bytes
 * (aligned for ADF_GLOBS, apart from the current block) and makes it
 * current; the request's sizes are computed again, so the block must be at
 * least what adg_sz_augment gave for this request. On failure (status 5, or
 * 9 for inconsistent tables) *error holds the code and the previous block
 * stays current and unchanged. */
DB_STATUS adg_augment(ADD_DEFINITION *request, int32_t size, ADF_GLOBS *block, int32_t *error);

/* ------------------------------------------------------------------ */
/* The default output settings of a session block.                     */

typedef struct ADF_OUTARG {
    int32_t ad_c_width;      /* c and char */
    int32_t ad_t_width;      /* text and varchar */
    int32_t ad_i1_width;
    int32_t ad_i2_width;
    int32_t ad_i4_width;
    int32_t ad_f4_width;
    int32_t ad_f8_width;
    int32_t ad_f4_prec;
    int32_t ad_f8_prec;
    int32_t ad_unused[2];    /* no session field */
    char    ad_f4_style;
    char    ad_f8_style;
} ADF_OUTARG;

/* ------------------------------------------------------------------ */
/* Exported by libadflibdata.                                          */

#define ADF_KEYBUF_LENGTH 2000   /* bytes of a minimum or maximum buffer, before its NUL */

extern const ADI_DT_ENTRY Adi_1RO_datatypes[];
extern const int32_t Adi_dts_size;             /* bytes */
extern const ADI_OP_ENTRY Adi_2RO_operations[];
extern const int32_t Adi_ops_size;
extern const ADI_FI_ENTRY Adi_fis[];
extern const int32_t Adi_fis_size;
extern const ADI_FI_LKUP_ENTRY Adi_fi_lkup[];
extern const int32_t Adi_fil_size;

extern const ADF_OUTARG Adf_outarg_default;

/* Minimum and maximum key and histogram values, filled by start-up. */
extern char Chr_min[ADF_KEYBUF_LENGTH + 1];
extern char Chr_max[ADF_KEYBUF_LENGTH + 1];
extern char Cha_min[ADF_KEYBUF_LENGTH + 1];
extern char Cha_max[ADF_KEYBUF_LENGTH + 1];
extern char Txt_max[ADF_KEYBUF_LENGTH + 1];
extern char Vch_min[ADF_KEYBUF_LENGTH + 1];
extern char Vch_max[ADF_KEYBUF_LENGTH + 1];
extern char Lke_min[ADF_KEYBUF_LENGTH + 1];
extern char Lke_max[ADF_KEYBUF_LENGTH + 1];
extern char Bit_min[ADF_KEYBUF_LENGTH + 1];
extern char Bit_max[ADF_KEYBUF_LENGTH + 1];

/* Days of January to December of a common year. */
extern const int32_t Adu_zr_dmsize[12];

/* The date keyword table: words sorted by their bytes, each with its class
 * letter ('a' am/pm, 'm' month, 't' zone, 'Y' 'Q' 'M' 'W' 'D' 'H' 'I' 'S'
 * units, 'R' now, 'Z' today) and value. */
typedef struct ADU_DATENAME {
    const char *d_word;     /* lower-case, NUL-terminated */
    char        d_class;
    char        d_zero;
    int16_t     d_value;    /* hours, month, zone hours; -1 for a unit */
} ADU_DATENAME;

#define ADU_DATENAME_COUNT 66
extern const ADU_DATENAME Adu_datename[ADU_DATENAME_COUNT];
extern const int32_t Adu_dt_size;   /* entries: 66 */

/* Month names: "jan" to "dec" first (entry month - 1), then the long names
 * other than "may", ended by a null name. */
typedef struct ADU_MONTHNAME {
    const char *m_name;
    int32_t     m_month;
} ADU_MONTHNAME;
extern const ADU_MONTHNAME Adu_monthtab[24];

/* Weekday names by day number mod 7 ("Thu" first). */
typedef struct ADU_WEEKDAY {
    int32_t     w_index;
    const char *w_name;
} ADU_WEEKDAY;
extern const ADU_WEEKDAY Adu_weekdays[7];

/* A date template: a token pattern and the order string that says what its
 * values are. A table of ten ends with two null pointers. */
typedef struct ADU_TEMPLATE {
    const char *t_pattern;
    const char *t_order;
} ADU_TEMPLATE;

#define ADU_TEMPLATE_ENTRIES 11
extern const ADU_TEMPLATE Adu_0us[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_1multi[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_2finland[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_3iso[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_4german[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_5ymd[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_6mdy[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_7dmy[ADU_TEMPLATE_ENTRIES];
extern const ADU_TEMPLATE Adu_8multi[ADU_TEMPLATE_ENTRIES];
/* The template table of each date format, DB_US_DFMT to DB_MLT4_DFMT. */
extern const ADU_TEMPLATE *const Adu_multi_tmplts[9];

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
