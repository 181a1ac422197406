// The operation table: one entry per operator or function name, in the
// order name lookups walk it. Several names share an operator id and then its
// instances: count and first position give the run of the operator's
// instances in the function-instance table. Ends with operator id -1.
#include <cstddef>

#include "adf_tables.h"

namespace {

// Short names for the four kinds a row can have, so that each table row stays on one line. The
// rows are grouped in this order: comparisons, operators, aggregates, normal functions. The kind
// is still written out on each row, so a row moved to another group has to have its kind changed
// by hand.
constexpr int32_t CMP = ADI_COMPARISON, OPR = ADI_OPERATOR, AGG = ADI_AGG_FUNC, NRM = ADI_NORM_FUNC;
// How the name is written relative to its operands. Function names and the two signs use PRE, only
// "is null" and "is not null" use POST, and the binary operators and remaining comparisons use IN.
// Unary plus and minus are spelled " +" and " -", with a leading blank, which keeps them distinct
// from the infix "+" and "-" when names are compared. That blank is part of the name and must
// stay.
constexpr int32_t PRE = ADI_PREFIX, POST = ADI_POSTFIX, IN = ADI_INFIX;
// Query language masks, joined with a bitwise or, so a reader should test for a bit and not
// compare for equality: a BOTH row equals neither single mask. Only avgu, averageu, countu, cntu
// and sumu are DRAL alone. Names such as "like", "count(*)" and "varbyte" are SQL alone.
constexpr int32_t DRAL = ADI_DRAL_MASK, SQL = ADI_SQL_MASK, BOTH = ADI_DRAL_MASK | ADI_SQL_MASK;
// Masks for the systems that know a name, again built with a bitwise or. Each named row includes
// system 1; S13 leaves out system 2 and is used for date, decimal, dec, numeric and length.
// Aliases of one operator may differ here: "avg" is S123 while "average", with the same operator
// id, is S1.
constexpr int32_t S1 = ADI_SYSTEM_1, S13 = ADI_SYSTEM_1 | ADI_SYSTEM_3,
                  S123 = ADI_SYSTEM_1 | ADI_SYSTEM_2 | ADI_SYSTEM_3;

// Builds one table row at compile time. N is deduced from the string literal and counts its
// closing zero byte, so "avg" gives N = 4. The six arguments from kind to first all have the same
// integer type, so two of them swapped still compile without complaint; keep to the column order
// in the heading above the table.
template <std::size_t N>
constexpr ADI_OP_ENTRY op(const char (&name)[N], int16_t id, int32_t kind, int32_t use,
                          int32_t languages, int32_t systems, int32_t count, int32_t first)
{
    // N includes the closing zero, so this guarantees that the name and its terminator both fit in
    // the field. The longest name here, "zrtotal_allocated_pages", has 23 characters and needs 24
    // bytes. A longer name stops the build with this message instead of being cut short.
    static_assert(N <= sizeof(ADI_OP_ENTRY::adi_opname), "operation name too long");
    // The empty braces set the whole entry to zero first. The bytes after a short name are
    // therefore zero and not left undefined, which a constant expression needs, and equal names
    // have the same bytes across the full width of the field.
    ADI_OP_ENTRY entry{};
    // Copies N bytes, so the terminator comes along with the characters. For "<>" that is three
    // bytes: two characters and the zero. The empty name of the last row has N = 1 and copies the
    // zero alone.
    for (std::size_t i = 0; i < N; ++i)
        entry.adi_opname[i] = name[i];
    // The id is what ties aliases together: "text" and "vchar" are separate rows with the same id.
    // It is held in 16 bits, so a new operator id has to fit that range. The last row passes
    // ADI_NOOP, the -1 that ends the table, so no named row may use that value and no row may
    // follow it.
    entry.adi_opid = id;
    // Belongs to the operator as well as the name: rows that share an id also share a kind in this
    // table, and a new alias should copy it from the existing row.
    entry.adi_optype = kind;
    // One of PRE, POST or IN for a named row. The closing row passes a plain 0 instead.
    entry.adi_opuse = use;
    // Set per name, not per operator: "sum" is open to both languages and "sumu" to one, though
    // both lead to the same instances.
    entry.adi_opqlangs = languages;
    // Also set per name. The closing row holds 0, so a test of its mask against any system bit
    // fails.
    entry.adi_opsystems = systems;
    // Length of the operator's run in the function-instance table. Zero goes with a first position
    // of -1, as for "exists", "not exists", "long_varchar" and "long_byte", so check the count
    // before using the position as an index.
    entry.adi_opcntfi = count;
    // Start of the run, counted from 0. "avg" has count 5 and first 252, so it covers 252 to 256,
    // and "count" starts at 257. The runs follow one another without gaps up to position 665.
    // Adding an instance to one operator therefore raises the first position of each later run by
    // one, and aliases must repeat the same count and first.
    entry.adi_opfitab = first;
    // Returned by value; because the table is constexpr, each call is evaluated by the compiler
    // and the rows need no start-up code.
    return entry;
}

}  // namespace

//  name                         operator id                 kind use   lang  sys  count first
constexpr ADI_OP_ENTRY Adi_2RO_operations[] = {
    // Comparisons.
    op("<>",                      ADI_NE_OP,                  CMP, IN,   BOTH, S123, 23,    0),
    op("!=",                      ADI_NE_OP,                  CMP, IN,   BOTH, S123, 23,    0),
    op("<",                       ADI_LT_OP,                  CMP, IN,   BOTH, S123, 23,   23),
    op("<=",                      ADI_LE_OP,                  CMP, IN,   BOTH, S123, 23,   46),
    op("=",                       ADI_EQ_OP,                  CMP, IN,   BOTH, S123, 23,   69),
    op(">",                       ADI_GT_OP,                  CMP, IN,   BOTH, S123, 23,   92),
    op(">=",                      ADI_GE_OP,                  CMP, IN,   BOTH, S123, 23,  115),
    op("is not null",             ADI_IS_NOT_NULL_OP,         CMP, POST, BOTH, S123, 11,  138),
    op("is null",                 ADI_IS_NULL_OP,             CMP, POST, BOTH, S123, 11,  149),
    op("like",                    ADI_LIKE_OP,                CMP, IN,   SQL,  S123,  4,  160),
    op("not like",                ADI_NOT_LIKE_OP,            CMP, IN,   SQL,  S123,  4,  164),
    // Operators.
    op("*",                       ADI_MUL_OP,                 OPR, IN,   BOTH, S123, 16,  168),
    op("**",                      ADI_POW_OP,                 OPR, IN,   BOTH, S1,    2,  184),
    op("+",                       ADI_ADD_OP,                 OPR, IN,   BOTH, S123, 24,  186),
    op("-",                       ADI_SUB_OP,                 OPR, IN,   BOTH, S123,  5,  210),
    op(" +",                      ADI_PLUS_OP,                OPR, PRE,  BOTH, S123,  4,  215),
    op(" -",                      ADI_MINUS_OP,               OPR, PRE,  BOTH, S123,  4,  219),
    op("/",                       ADI_DIV_OP,                 OPR, IN,   BOTH, S123, 16,  223),
    // Aggregates.
    op("any",                     ADI_ANY_OP,                 AGG, PRE,  BOTH, S1,   13,  239),
    op("avg",                     ADI_AVG_OP,                 AGG, PRE,  BOTH, S123,  5,  252),
    op("average",                 ADI_AVG_OP,                 AGG, PRE,  BOTH, S1,    5,  252),
    op("avgu",                    ADI_AVG_OP,                 AGG, PRE,  DRAL, S1,    5,  252),
    op("averageu",                ADI_AVG_OP,                 AGG, PRE,  DRAL, S1,    5,  252),
    op("count",                   ADI_COUNT_OP,               AGG, PRE,  BOTH, S123, 13,  257),
    op("cnt",                     ADI_COUNT_OP,               AGG, PRE,  BOTH, S1,   13,  257),
    op("countu",                  ADI_COUNT_OP,               AGG, PRE,  DRAL, S1,   13,  257),
    op("cntu",                    ADI_COUNT_OP,               AGG, PRE,  DRAL, S1,   13,  257),
    op("count(*)",                ADI_COUNT_STAR_OP,          AGG, PRE,  SQL,  S123,  1,  270),
    op("exists",                  ADI_EXISTS_OP,              AGG, PRE,  SQL,  S123,  0,   -1),
    op("max",                     ADI_MAX_OP,                 AGG, PRE,  BOTH, S123, 13,  271),
    op("min",                     ADI_MIN_OP,                 AGG, PRE,  BOTH, S123, 12,  284),
    op("not exists",              ADI_NOT_EXISTS_OP,          AGG, PRE,  SQL,  S123,  0,   -1),
    op("sum",                     ADI_SUM_OP,                 AGG, PRE,  BOTH, S123,  5,  296),
    op("sumu",                    ADI_SUM_OP,                 AGG, PRE,  DRAL, S1,    5,  296),
    // Normal functions.
    op("_bintim",                 ADI_BINTIM_OP,              NRM, PRE,  BOTH, S1,    2,  301),
    op("_bio_cnt",                ADI_BIO_CNT_OP,             NRM, PRE,  BOTH, S1,    1,  303),
    op("_cache_read",             ADI_CACHE_READ_OP,          NRM, PRE,  BOTH, S1,    1,  304),
    op("_cache_req",              ADI_CACHE_REQ_OP,           NRM, PRE,  BOTH, S1,    1,  305),
    op("_cache_rread",            ADI_CACHE_RREAD_OP,         NRM, PRE,  BOTH, S1,    1,  306),
    op("_cache_size",             ADI_CACHE_SIZE_OP,          NRM, PRE,  BOTH, S1,    1,  307),
    op("_cache_used",             ADI_CACHE_USED_OP,          NRM, PRE,  BOTH, S1,    1,  308),
    op("_cache_write",            ADI_CACHE_WRITE_OP,         NRM, PRE,  BOTH, S1,    1,  309),
    op("_cpu_ms",                 ADI_CPU_MS_OP,              NRM, PRE,  BOTH, S1,    1,  310),
    op("_date",                   ADI_BINDATE_OP,             NRM, PRE,  BOTH, S1,    1,  311),
    op("_dio_cnt",                ADI_DIO_CNT_OP,             NRM, PRE,  BOTH, S1,    1,  312),
    op("_et_sec",                 ADI_ET_SEC_OP,              NRM, PRE,  BOTH, S1,    1,  313),
    op("_pfault_cnt",             ADI_PFAULT_CNT_OP,          NRM, PRE,  BOTH, S1,    1,  314),
    op("_phys_page",              ADI_PHYS_PAGE_OP,           NRM, PRE,  BOTH, S1,    1,  315),
    op("_time",                   ADI_BINTIME_OP,             NRM, PRE,  BOTH, S1,    1,  316),
    op("_version",                ADI_VERSION_OP,             NRM, PRE,  BOTH, S1,    1,  317),
    op("_ws_page",                ADI_WS_PAGE_OP,             NRM, PRE,  BOTH, S1,    1,  318),
    op("abs",                     ADI_ABS_OP,                 NRM, PRE,  BOTH, S1,    4,  319),
    op("atan",                    ADI_ATAN_OP,                NRM, PRE,  BOTH, S1,    1,  323),
    op("bit",                     ADI_BIT_OP,                 NRM, PRE,  SQL,  S1,    4,  324),
    op("c",                       ADI_ASCII_OP,               NRM, PRE,  BOTH, S1,   13,  328),
    op("ascii",                   ADI_ASCII_OP,               NRM, PRE,  BOTH, S1,   13,  328),
    op("char",                    ADI_CHAR_OP,                NRM, PRE,  BOTH, S1,   13,  341),
    op("charextract",             ADI_CHAREXTRACT_OP,         NRM, PRE,  BOTH, S1,    4,  354),
    op("concat",                  ADI_CONCAT_OP,              NRM, PRE,  BOTH, S1,   19,  358),
    op("cos",                     ADI_COS_OP,                 NRM, PRE,  BOTH, S1,    1,  377),
    op("date",                    ADI_DATE_OP,                NRM, PRE,  BOTH, S13,   5,  378),
    op("date_gmt",                ADI_DATE_GMT_OP,            NRM, PRE,  BOTH, S1,    1,  383),
    op("date_part",               ADI_DATE_PART_OP,           NRM, PRE,  BOTH, S1,    4,  384),
    op("date_trunc",              ADI_DATE_TRUNC_OP,          NRM, PRE,  BOTH, S1,    4,  388),
    op("dba",                     ADI_DBA_OP,                 NRM, PRE,  BOTH, S1,    1,  392),
    op("_dba",                    ADI_DBA_OP,                 NRM, PRE,  BOTH, S1,    1,  392),
    op("dbmsinfo",                ADI_DBMSINFO_OP,            NRM, PRE,  BOTH, S1,    1,  393),
    op("decimal",                 ADI_DECIMAL_OP,             NRM, PRE,  BOTH, S13,   8,  394),
    op("dec",                     ADI_DECIMAL_OP,             NRM, PRE,  BOTH, S13,   8,  394),
    op("numeric",                 ADI_DECIMAL_OP,             NRM, PRE,  BOTH, S13,   8,  394),
    op("dow",                     ADI_DOW_OP,                 NRM, PRE,  BOTH, S1,    1,  402),
    op("exp",                     ADI_EXP_OP,                 NRM, PRE,  BOTH, S1,    1,  403),
    op("float4",                  ADI_FLOAT4_OP,              NRM, PRE,  BOTH, S1,    8,  404),
    op("float8",                  ADI_FLOAT8_OP,              NRM, PRE,  BOTH, S1,    8,  412),
    op("hex",                     ADI_HEX_OP,                 NRM, PRE,  BOTH, S1,    6,  420),
    op("ifnull",                  ADI_IFNULL_OP,              NRM, PRE,  BOTH, S123, 11,  426),
    op("zr_cpn_dump",             ADI_ZR_CPN_DUMP_OP,         NRM, PRE,  BOTH, S1,    1,  437),
    op("zr_di_tabid",             ADI_ZR_DI_TABID_OP,         NRM, PRE,  BOTH, S1,    1,  438),
    op("zr_dv_desc",              ADI_ZR_DV_DESC_OP,          NRM, PRE,  BOTH, S1,   10,  439),
    op("zr_iftrue",               ADI_ZR_IFTRUE_OP,           NRM, PRE,  BOTH, S1,    1,  449),
    op("zr_notrm_txt",            ADI_ZR_NOTRM_TXT_OP,        NRM, PRE,  BOTH, S1,    1,  450),
    op("zr_notrm_vch",            ADI_ZR_NOTRM_VCH_OP,        NRM, PRE,  BOTH, S1,    1,  451),
    op("zr_tabid_di",             ADI_ZR_TABID_DI_OP,         NRM, PRE,  BOTH, S1,    1,  452),
    op("zrchar12",                ADI_ZRCHAR12_OP,            NRM, PRE,  BOTH, S1,    4,  453),
    op("zrhexint",                ADI_ZRHEXINT_OP,            NRM, PRE,  BOTH, S1,    2,  457),
    op("zrstructure",             ADI_ZRSTRUCTURE_OP,         NRM, PRE,  BOTH, S1,    1,  459),
    op("zrtotal_allocated_pages", ADI_ZRTOTAL_ALLOCATED_PAGES_OP, NRM, PRE,  BOTH, S1,    1,  460),
    op("zrtotal_overflow_pages",  ADI_ZRTOTAL_OVERFLOW_PAGES_OP, NRM, PRE,  BOTH, S1,    1,  461),
    op("zrtypename",              ADI_ZRTYPENAME_OP,          NRM, PRE,  BOTH, S1,    1,  462),
    op("zruserlen",               ADI_ZRUSERLEN_OP,           NRM, PRE,  BOTH, S1,    1,  463),
    op("int1",                    ADI_INT1_OP,                NRM, PRE,  BOTH, S1,    8,  464),
    op("int2",                    ADI_INT2_OP,                NRM, PRE,  BOTH, S1,    8,  472),
    op("int4",                    ADI_INT4_OP,                NRM, PRE,  BOTH, S1,    8,  480),
    op("interval",                ADI_INTERVAL_OP,            NRM, PRE,  BOTH, S1,    4,  488),
    op("left",                    ADI_LEFT_OP,                NRM, PRE,  BOTH, S1,   10,  492),
    op("length",                  ADI_LENGTH_OP,              NRM, PRE,  BOTH, S13,  12,  502),
    op("locate",                  ADI_LOCATE_OP,              NRM, PRE,  BOTH, S1,    5,  514),
    op("log",                     ADI_LOG_OP,                 NRM, PRE,  BOTH, S1,    1,  519),
    op("lowercase",               ADI_LOWERCASE_OP,           NRM, PRE,  BOTH, S1,    5,  520),
    op("mod",                     ADI_MOD_OP,                 NRM, PRE,  BOTH, S1,    1,  525),
    op("money",                   ADI_MONEY_OP,               NRM, PRE,  BOTH, S1,    8,  526),
    op("pad",                     ADI_PAD_OP,                 NRM, PRE,  BOTH, S1,    4,  534),
    op("resolve_table",           ADI_RESOLVE_TABLE_OP,       NRM, PRE,  BOTH, S1,    2,  538),
    op("right",                   ADI_RIGHT_OP,               NRM, PRE,  BOTH, S1,    8,  540),
    op("shift",                   ADI_SHIFT_OP,               NRM, PRE,  BOTH, S1,    7,  548),
    op("sin",                     ADI_SIN_OP,                 NRM, PRE,  BOTH, S1,    1,  555),
    op("size",                    ADI_SIZE_OP,                NRM, PRE,  BOTH, S1,   10,  556),
    op("soundex",                 ADI_SOUNDEX_OP,             NRM, PRE,  BOTH, S1,    6,  566),
    op("sqrt",                    ADI_SQRT_OP,                NRM, PRE,  BOTH, S1,    1,  572),
    op("squeeze",                 ADI_SQUEEZE_OP,             NRM, PRE,  BOTH, S1,    4,  573),
    op("text",                    ADI_TEXT_OP,                NRM, PRE,  BOTH, S1,   11,  577),
    op("vchar",                   ADI_TEXT_OP,                NRM, PRE,  BOTH, S1,   11,  577),
    op("trim",                    ADI_TRIM_OP,                NRM, PRE,  BOTH, S1,    4,  588),
    op("uppercase",               ADI_UPPERCASE_OP,           NRM, PRE,  BOTH, S1,    5,  592),
    op("user",                    ADI_USER_OP,                NRM, PRE,  BOTH, S123,  1,  597),
    op("current_user",            ADI_USER_OP,                NRM, PRE,  BOTH, S123,  1,  597),
    op("username",                ADI_USER_OP,                NRM, PRE,  BOTH, S1,    1,  597),
    op("usercode",                ADI_USER_OP,                NRM, PRE,  BOTH, S1,    1,  597),
    op("_username",               ADI_USER_OP,                NRM, PRE,  BOTH, S1,    1,  597),
    op("_usercode",               ADI_USER_OP,                NRM, PRE,  BOTH, S1,    1,  597),
    op("session_user",            ADI_SESSION_USER_OP,        NRM, PRE,  BOTH, S123,  1,  598),
    op("system_user",             ADI_SYSTEM_USER_OP,         NRM, PRE,  BOTH, S123,  1,  599),
    op("initial_user",            ADI_INITIAL_USER_OP,        NRM, PRE,  BOTH, S123,  1,  600),
    op("varbit",                  ADI_VARBIT_OP,              NRM, PRE,  SQL,  S1,    4,  601),
    op("varchar",                 ADI_VARCHAR_OP,             NRM, PRE,  BOTH, S1,   11,  605),
    op("zrxyzzy",                 ADI_ZRXYZZY_OP,             NRM, PRE,  BOTH, S1,    1,  616),
    op("zr_ext_type",             ADI_ZR_EXT_TYPE_OP,         NRM, PRE,  BOTH, S1,    1,  617),
    op("zr_ext_length",           ADI_ZR_EXT_LENGTH_OP,       NRM, PRE,  BOTH, S1,    1,  618),
    op("table_key",               ADI_TABLE_KEY_OP,           NRM, PRE,  BOTH, S1,    2,  619),
    op("object_key",              ADI_OBJECT_KEY_OP,          NRM, PRE,  BOTH, S1,    2,  621),
    op("security_label",          ADI_SECURITY_LABEL_OP,      NRM, PRE,  BOTH, S1,    5,  623),
    op("gmt_timestamp",           ADI_GMT_TIMESTAMP_OP,       NRM, PRE,  BOTH, S1,    1,  628),
    op("zr_row_count",            ADI_ZR_ROW_COUNT_OP,        NRM, PRE,  BOTH, S1,    1,  629),
    op("byte",                    ADI_BYTE_OP,                NRM, PRE,  SQL,  S1,   10,  630),
    op("varbyte",                 ADI_VARBYTE_OP,             NRM, PRE,  SQL,  S1,    8,  640),
    op("zr_lolk",                 ADI_ZR_LOLK_OP,             NRM, PRE,  SQL,  S1,    2,  648),
    op("seclabel_internal",       ADI_SECLABEL_INTERNAL_OP,   NRM, PRE,  SQL,  S1,    2,  650),
    op("seclabel_external",       ADI_SECLABEL_EXTERNAL_OP,   NRM, PRE,  SQL,  S1,    2,  652),
    op("seclabel_lub",            ADI_SECLABEL_LUB_OP,        NRM, PRE,  SQL,  S1,    1,  654),
    op("session_seclabel",        ADI_SESSION_SECLABEL_OP,    NRM, PRE,  BOTH, S1,    1,  655),
    op("short_seclabel",          ADI_SHORT_SECLABEL_OP,      NRM, PRE,  SQL,  S1,    4,  656),
    op("seclabel_id",             ADI_SHORT_SECLABEL_OP,      NRM, PRE,  BOTH, S1,    4,  656),
    op("zrmacaccess",             ADI_ZRMACACCESS_OP,         NRM, PRE,  BOTH, S1,    2,  660),
    op("session_priv",            ADI_SESSION_PRIV_OP,        NRM, PRE,  BOTH, S1,    1,  662),
    op("zrtblstat",               ADI_ZRTBLSTAT_OP,           NRM, PRE,  BOTH, S1,    1,  663),
    op("seclabel_disjoint",       ADI_SECLABEL_DISJOINT_OP,   NRM, PRE,  BOTH, S1,    1,  664),
    op("long_varchar",            ADI_LONG_VARCHAR_OP,        NRM, PRE,  BOTH, S1,    0,   -1),
    op("long_byte",               ADI_LONG_BYTE_OP,           NRM, PRE,  BOTH, S1,    0,   -1),
    op("zrpermittype",            ADI_ZRPERMITTYPE_OP,        NRM, PRE,  BOTH, S1,    1,  665),
    // End of the table.
    op("", ADI_NOOP, 0, 0, 0, 0, 0, -1),
};
// Total bytes divided by the bytes of one entry gives the number of rows: 149 names plus the
// closing row. Adding or removing a name means changing this number too. It catches a lost or
// doubled line, but not a wrong count, first position or mask within a row.
static_assert(sizeof Adi_2RO_operations / sizeof(ADI_OP_ENTRY) == 150);

// Size in bytes, not in rows, and the closing row is included. Divide by the size of ADI_OP_ENTRY
// to get 150, and take one off for the named rows. A const at namespace scope is private to its
// file unless an earlier declaration makes it extern, so visibility elsewhere depends on the
// included header.
const int32_t Adi_ops_size = sizeof Adi_2RO_operations;
