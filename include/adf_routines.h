// Prototypes of the exported routines that the built-in tables name: the datatype
// slot routines, the function-instance routines and the aggregate steps. Each
// has the signature its slot or instance kind implies (see ADI_ROUTINE); the
// tables in libadflibdata take their addresses, libadflib defines them.
#ifndef ADF_ROUTINES_H
#define ADF_ROUTINES_H

#include "adf.h"
#include "adf_tables.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Length checks, value checks and empty values of every built-in datatype. */
DB_STATUS adc_1lenchk_qmx(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                          DB_DATA_VALUE *result);
DB_STATUS adc_2lenchk_bool(ADF_CB *cb, int32_t user_length_given, DB_DATA_VALUE *dv,
                           DB_DATA_VALUE *result);
DB_STATUS adc_1valchk_qmx(ADF_CB *cb, DB_DATA_VALUE *dv);
DB_STATUS adc_1getempty_qmx(ADF_CB *cb, DB_DATA_VALUE *dv);

/* Comparison of numbers, bit strings and byte strings. */
DB_STATUS adc_int_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adc_float_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adc_dec_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adc_bit_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adc_byte_compare(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);

/* Listing display and long-value transforms. */
DB_STATUS adc_1tmlen_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, int16_t *default_width,
                         int16_t *worst_width);
DB_STATUS adc_2tmcvt_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result, int32_t *out_length);
DB_STATUS adc_lvch_xform(ADF_CB *cb, struct ADU_LONG_WORK *work);

/* Query-text constants and hash forms. */
DB_STATUS adc_1klen_qmx(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, int32_t *length);
DB_STATUS adc_2kcvt_qmx(ADF_CB *cb, int32_t flags, DB_DATA_VALUE *dv, char *text, int32_t *length);
DB_STATUS adc_1hashprep_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Histogram mapping. */
DB_STATUS adc_1hg_dtln_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1helem_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1hmin_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1hmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_2dhmin_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1dhmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Export types and protocol descriptions. */
DB_STATUS adc_1dbtoev_tamris(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1tpls_qmx(ADF_CB *cb, DB_DT_ID datatype, struct ADC_TYPE_TEMPLATE *out,
                        int32_t *capacity);
DB_STATUS adc_1decompose_qmx(ADF_CB *cb, struct ADC_TYPE_DESC *type, ADC_ALLOCATOR allocator,
                             void **description);

/* Minimum and maximum values. */
DB_STATUS adc_1minmaxdv_qmx(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adc_1isminmax_qmx(ADF_CB *cb, DB_DATA_VALUE *dv);

/* Key builders, one per datatype family. */
DB_STATUS adu_cbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_dbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_fbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_ibldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_decbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_mbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_bbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_bitbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);
DB_STATUS adu_secbldkey(ADF_CB *cb, struct ADC_KEY_BLOCK *block);

/* Server information, session privileges and server callbacks. */
DB_STATUS adu_dbmsinfo(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_sesspriv(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_zrtblstat(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_restab(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                     DB_DATA_VALUE *result);
DB_STATUS adu_allocated_pages(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                              DB_DATA_VALUE *result);
DB_STATUS adu_overflow_pages(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                             DB_DATA_VALUE *result);
/* The long-value service of the current server block, given both arguments
 * unchanged; 5 without reporting when none is installed. */
DB_STATUS adu_peripheral(int32_t operation, ADU_PERIPH_REQUEST *request);

/* Type descriptions, codes and value utilities. */
DB_STATUS adu_typename(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_dvdsc(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_exttype(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                      DB_DATA_VALUE *result);
DB_STATUS adu_extlength(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_userlen(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                      DB_DATA_VALUE *result);
DB_STATUS adu_tb2di(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second, DB_DATA_VALUE *result);
DB_STATUS adu_di2tb(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_hxnum(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_ifnull(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                     DB_DATA_VALUE *result);
DB_STATUS adu_iftrue(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                     DB_DATA_VALUE *result);
DB_STATUS adu_perm_type(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_pad(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_squeezewhite(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_trim(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_lolk(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Dates and intervals: comparison, input, output, arithmetic and functions. */
DB_STATUS adu_4date_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_14strtodate(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_6datetostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2datetodate(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1date_addu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_7date_subu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_dgmt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1dayofweek(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_intrvl_in(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_dtruncate(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_dextract(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                       DB_DATA_VALUE *result);
/* The histogram element of a date: a 4-byte integer in hours. */
DB_STATUS adu_3datehmap(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Money. */
DB_STATUS adu_6mny_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_4mny_addu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_12mny_subu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_10mny_multu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result);
DB_STATUS adu_8mny_divu(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_7mny_divf(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                        DB_DATA_VALUE *result);
DB_STATUS adu_posmny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_negmny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_3mny_absu(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2mnytomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_numtomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1mnytonum(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2strtomny(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_9mnytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_cpmnytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
/* The histogram element of money: whole units, held within 32 bits. */
DB_STATUS adu_5mnyhmap(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
/* Rounds cents in place to whole cents, half a cent away from zero (the first
 * of eight rounded fraction digits decides); E_AD5031_MONEY_OVERFLOW at or
 * above 99,999,999,999,999.5 (and for NaN), E_AD5032_MONEY_UNDERFLOW at or
 * below its negative. */
DB_STATUS adu_11mny_round(ADF_CB *cb, double *cents);

/* Numeric coercions and integer power. */
DB_STATUS adu_1flt_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1dec_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1int_coerce(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2dec_convert(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                           DB_DATA_VALUE *result);
DB_STATUS adu_2int_pow(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                       DB_DATA_VALUE *result);

/* Logical keys. */
DB_STATUS adu_1logkey_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_2logkeytologkey(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_3logkeytostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_4strtologkey(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_5logkey_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Aggregate steps: begin (B), next (N) and end (E). */
DB_STATUS adu_B0a_noagwork(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N1a_any(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0a_anycount(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N3f_avg_f(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E3f_avg_f(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_B0n_agg_dec(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N3n_avg_dec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E3n_avg_dec(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N3i_avg_i(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E3i_avg_i(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N3m_avg_mny(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E3m_avg_mny(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N0d_tot_date(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E3d_avg_date(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N2a_count(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_B0s_minmax_str(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N6s_max_str(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0s_minmax_str(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_B0d_minmax_date(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N6d_max_date(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0d_minmax_date(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N6f_max_f(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0f_minmax_f(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N6n_max_dec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0n_minmax_dec(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N6i_max_i(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0i_minmax_i(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N6m_max_mny(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0m_minmax_mny(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_B0l_minmax_logk(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N6l_max_logk(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0l_minmax_logk(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_B0o_minmax_sec(ADF_CB *cb, struct ADF_AG_WORK *work);
DB_STATUS adu_N6o_max_sec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E0o_minmax_sec(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N5s_min_str(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5d_min_date(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5f_min_f(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5n_min_dec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5i_min_i(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5m_min_mny(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5l_min_logk(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N5o_min_sec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_N4f_sum_f(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E4f_sum_f(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N4n_sum_dec(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E4n_sum_dec(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N4i_sum_i(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E4i_sum_i(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_N4m_sum_mny(ADF_CB *cb, DB_DATA_VALUE *value, struct ADF_AG_WORK *work);
DB_STATUS adu_E4m_sum_mny(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);
DB_STATUS adu_E4d_sum_date(ADF_CB *cb, struct ADF_AG_WORK *work, DB_DATA_VALUE *result);

/* String helpers: every string routine reads and writes string values through
 * these. A type a helper does not take fails with E_AD5001_BAD_STRING_TYPE.
 */

/* The address of a value's first text byte: the data of char, c, byte and
 * decimal, the data after the count of varchar, text, byte varying and
 * longtext. */
DB_STATUS adu_3straddr(ADF_CB *cb, DB_DATA_VALUE *dv, char **address);
/* The counted length: the declared length of the fixed types, the count of
 * the counted ones (E_AD1014_BAD_VALUE when it exceeds the session's largest
 * string, cut to the buffer when it exceeds that), the coupon's length of the
 * long types. */
DB_STATUS adu_5strcount(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *count);
/* The trimmed length: without trailing blanks (char, c) or 0x00 bytes
 * (byte); the count, cut to the buffer, of the counted types; the coupon's
 * length of the long types. */
DB_STATUS adu_size(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *size);
/* adu_5strcount, then adu_3straddr; the first failure is returned. */
DB_STATUS adu_lenaddr(ADF_CB *cb, DB_DATA_VALUE *dv, int32_t *count, char **address);
/* Stores length bytes from source into the target by its type's rule (c
 * blanks what it cannot store and counts warning 7 once, text blanks NULs and
 * counts warning 8), pads a fixed target and sets a counted target's count.
 * What does not fit is dropped, except in truncation mode 3, where a loss of
 * more than trailing filler fails with E_AD1082_STRING_TRUNCATED before
 * anything is written. */
DB_STATUS adu_movestring(ADF_CB *cb, const char *source, int32_t length, DB_DATA_VALUE *target);
/* Copies the text of a char or c value (its length) or of a varchar, text
 * or longtext value (its count) into buffer and ends it with a NUL; any
 * other type gives the empty string. At most 4,096 bytes are copied, so a
 * buffer of 4,097 bytes always suffices. Returns buffer. */
char *adu_13strtocstr(DB_DATA_VALUE *dv, char *buffer);

/* String functions and moves. */
DB_STATUS adu_4strconcat(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_6strleft(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                       DB_DATA_VALUE *result);
DB_STATUS adu_10strright(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_11strshift(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_7strlength(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_12strsize(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_8strlocate(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_9strlower(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_15strupper(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_16strindex(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_19strsoundex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_17structure(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_notrm(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1strtostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_1cvrt_date(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2cvrt_time(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_18cvrt_gmt(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_lvch_move(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
/* Moves "Nothing happens." into the result; no lookup entry reaches it. */
DB_STATUS adu_xyzzy(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* String comparison. */
DB_STATUS adu_ccmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_varcharcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_textcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_lvarcharcmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);

/* Lexical order of two values of c, char, varchar, text or longtext; with a
 * nonzero pattern flag, pattern codes in either value are wildcards and 0
 * means that the values match. */
DB_STATUS adu_lexcomp(ADF_CB *cb, int32_t pattern, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                      int32_t *result);

/* Collation tables: the image of a collation file, read unchanged. Each
 * byte has a signed 16-bit weight: below ADU_COLL_IGNORE an ordinary
 * weight, ADU_COLL_IGNORE for a character that is passed over, and with
 * ADU_COLL_ENTRY_REF set the number of a multi-character entry. */
#define ADU_COLL_MAGIC      0x45CE
#define ADU_COLL_IGNORE     0x7FFF
#define ADU_COLL_ENTRY_REF  0x8000
#define ADU_COLL_EXPAND     0x01   /* the entry's character gives two weights */
#define ADU_COLL_PEEK       0x02   /* a contraction looks ahead without consuming */
#define ADU_COLL_BLOCK      1024   /* the file is read in blocks of this size */
#define ADU_COLL_NO_WEIGHT  (-1)   /* a cursor's string has no weight left */

typedef struct ADU_COLL_ENTRY {
    unsigned char ce_char;   /* the character to look ahead for */
    unsigned char ce_flags;  /* ADU_COLL_EXPAND, ADU_COLL_PEEK */
    int16_t ce_first;        /* weight when it matches (expansion: first weight) */
    int16_t ce_second;       /* weight when it does not (expansion: second weight) */
} ADU_COLL_ENTRY;

typedef struct ADU_COLL_TABLE {
    int16_t ct_weight[256];     /* the weight of each byte value */
    int16_t ct_count;           /* N, the number of entries */
    uint16_t ct_magic;          /* ADU_COLL_MAGIC */
    ADU_COLL_ENTRY ct_entry[1]; /* the first of N entries; the file holds the rest */
} ADU_COLL_TABLE;

/* One string walked by weights; the cursor never reads at or past cc_end. */
typedef struct ADU_COLL_CURSOR {
    const ADU_COLL_TABLE *cc_table;
    int16_t cc_pending;   /* an expansion's second weight still to come, -1 for none */
    int16_t cc_deliver;   /* a weight to give before reading on, -1 for none */
    const unsigned char *cc_next;     /* after what the last weight consumed */
    const unsigned char *cc_current;  /* where the next translation starts */
    const unsigned char *cc_end;      /* the end of the string */
} ADU_COLL_CURSOR;

struct CL_ERR_DESC;

/* Loads the collation file `name` into memory from `allocator` and returns
 * it through `table`: 0 (also for an empty name, with no table) or nonzero,
 * with no table, for a file that cannot be opened or read, a wrong magic,
 * an entry count below 0, a weight naming an entry not below the count, an
 * entry chain that loops, or the allocator's failure. */
int32_t aducolinit(const char *name, ADC_ALLOCATOR allocator, ADU_COLL_TABLE **table,
                   struct CL_ERR_DESC *error);
/* The next weight of the cursor's string, ADU_COLL_NO_WEIGHT when only
 * ignored characters (or none) are left; the cursor is not advanced. */
int32_t adultrans(ADU_COLL_CURSOR *cursor);
/* The next weight of the cursor minus the weight of the byte at `position`. */
int32_t adulccmp(ADU_COLL_CURSOR *cursor, const unsigned char *position);
/* Order of two texts by weights: mode 0 text, 1 blank padded (char,
 * varchar), 2 blanks not significant (c). */
int32_t adugcmp(const ADU_COLL_TABLE *table, int32_t mode, const unsigned char *start1,
                const unsigned char *end1, const unsigned char *start2, const unsigned char *end2);
/* Order of the single bytes at two positions; an ended position sorts first. */
int32_t cmicmpcaselen(const unsigned char *p1, const unsigned char *e1, const unsigned char *p2,
                      const unsigned char *e2);

/* Pattern matching. adu_like sets *result to 0 when the string matches the
 * LIKE pattern (escape: one byte, or null) and nonzero otherwise; a bad
 * pattern fails with E_AD1015_BAD_PATTERN_RANGE .. E_AD1018_BAD_ESCAPE before
 * anything is matched. The collating versions walk both sides by weights. */
DB_STATUS adu_like(ADF_CB *cb, DB_DATA_VALUE *string, DB_DATA_VALUE *pattern, const char *escape,
                   int32_t *result);
int32_t ad0_3clexc_pm(ADU_COLL_CURSOR *a, const unsigned char *end_a, ADU_COLL_CURSOR *b,
                      const unsigned char *end_b, int32_t blank_padding, int32_t ignore_blanks);
DB_STATUS ad0_llike(ADF_CB *cb, ADU_COLL_CURSOR *string, const unsigned char *string_end,
                    ADU_COLL_CURSOR *pattern, const unsigned char *pattern_end,
                    ADU_COLL_CURSOR *escape, int32_t ignore_blanks, int32_t *result);

/* Conversion of any value to character form. */
DB_STATUS adu_ascii(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_ascii_2arg(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *result);
DB_STATUS adu_copascii(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Bit strings. */
DB_STATUS adu_bit2str(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_str2bit(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_bitlength(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_bitsize(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_mb_move_bits(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Long varchar and long byte functions (the last but one value is the work area). */
DB_STATUS adu_3lvch_upper(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result);
DB_STATUS adu_5lvch_lower(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result);
DB_STATUS adu_7lvch_left(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                         DB_DATA_VALUE *third, DB_DATA_VALUE *result);
DB_STATUS adu_9lvch_right(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *third, DB_DATA_VALUE *result);
DB_STATUS adu_11lvch_concat(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                            DB_DATA_VALUE *third, DB_DATA_VALUE *result);
DB_STATUS adu_cpn_dump(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);

/* Long values through the long-value service of callback slot 1. Without a
 * service each fails with E_AD9999_INTERNAL_ERROR (adu_free_objects returns
 * 5). */
typedef DB_STATUS (*ADU_SEGMENT_FUNC)(ADF_CB *cb, DB_DATA_VALUE *segment_in,
                                      DB_DATA_VALUE *segment_out, struct ADU_LONG_WORK *work);
/* Prepares the work area (its data the area, its length the size) for the
 * long value's type: request block, underlying type, two segment buffers. */
DB_STATUS adu_0lo_setup_workspace(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *work);
/* Streams the source through the segment routine into the result; flags
 * 0x1 starts the result, 0x2 ends it. request: the get request, or null. */
DB_STATUS adu_lo_filter(ADF_CB *cb, DB_DATA_VALUE *source, DB_DATA_VALUE *result,
                        ADU_SEGMENT_FUNC routine, struct ADU_LONG_WORK *work, int32_t flags,
                        struct ADU_PERIPH_REQUEST *request);
DB_STATUS adu_lo_delete(ADF_CB *cb, DB_DATA_VALUE *dv);
DB_STATUS adu_free_objects(int32_t first, int32_t second);
/* Builds a coupon from the stream form, one input piece per call; status 2
 * (E_AD0002_INCOMPLETE) asks for the next piece (continuation nonzero). */
DB_STATUS adu_couponify(ADF_CB *cb, int32_t continuation, DB_DATA_VALUE *input,
                        DB_DATA_VALUE *work, DB_DATA_VALUE *coupon);

/* Security labels and short security labels. */
DB_STATUS adu_1seclbl_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_1secid_cmp(ADF_CB *cb, DB_DATA_VALUE *a, DB_DATA_VALUE *b, int32_t *result);
DB_STATUS adu_2seclbltoseclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_2secidtosecid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_3seclbltostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_3secidtostr(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_4strtoseclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_4strtosecid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_5seclbl_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_5secid_exp(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_6seclbl_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_6secid_hex(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_7seclbl_extlen(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_7secid_extlen(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_8seclbl_lub(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result);
DB_STATUS adu_9seclbl_sess(ADF_CB *cb, DB_DATA_VALUE *dv);
DB_STATUS adu_11secidtolbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_12seclbltoid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_11seclbl_byte(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_14secid_byte(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_12byte_seclbl(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_15byte_secid(ADF_CB *cb, DB_DATA_VALUE *dv, DB_DATA_VALUE *result);
DB_STATUS adu_13secid_mac(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                          DB_DATA_VALUE *result);
DB_STATUS adu_13seclbl_disjoint(ADF_CB *cb, DB_DATA_VALUE *first, DB_DATA_VALUE *second,
                                DB_DATA_VALUE *result);

/* Routines the expression executor calls directly (and adc_keybld of
 * "adf.h"). */
DB_STATUS adu_redeem(ADF_CB *cb, DB_DATA_VALUE *result, DB_DATA_VALUE *coupon,
                     DB_DATA_VALUE *work, int32_t continuation);
DB_STATUS adu_10seclbl_rawcmp(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                              int32_t *outcome);
DB_STATUS adu_10secid_rawcmp(ADF_CB *cb, int16_t fiid, DB_DATA_VALUE *a, DB_DATA_VALUE *b,
                             int32_t *outcome);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
