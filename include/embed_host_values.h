/* Host values of the embedded run time (libembedrt): the host types by
 * which generated code names a program variable, the record the
 * conversions take, and the conversions between a host variable and a
 * database value in both directions, with their truncation, padding,
 * termination and null-indicator rules. The statement calls, INQUIRE and
 * SET, long values and the forms run time convert through them; syserr is
 * the run time's last-resort fatal exit. */
#ifndef EMBED_HOST_VALUES_H
#define EMBED_HOST_VALUES_H

#include <stdint.h>

#include "adf.h"

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Host type codes. */
#define ZR_HT_DATE         3    /* a date of 12 bytes in internal form */
#define ZR_HT_DECIMAL     10    /* packed decimal; the length is precision * 256 + scale */
#define ZR_HT_CHAR        20    /* fixed-length, blank-padded characters */
#define ZR_HT_VARCHAR     21    /* a 2-byte count, then the characters */
#define ZR_HT_BYTE        23    /* fixed-length bytes */
#define ZR_HT_VARBYTE     24    /* a 2-byte count, then the bytes */
#define ZR_HT_INTEGER     30    /* 1, 2, 4 or 8 bytes (a C long is 8) */
#define ZR_HT_FLOAT       31    /* 4 or 8 bytes */
#define ZR_HT_CSTRING     32    /* null-terminated characters */
#define ZR_HT_TEXT        37    /* a 2-byte count, then the characters */
#define ZR_HT_LONGTEXT    41    /* a 2-byte count, then the characters */
#define ZR_HT_DBV         44    /* a whole DB_DATA_VALUE, given by address */
#define ZR_HT_POINTER     45    /* a pointer of sizeof(void *) bytes (datatype 45) */
#define ZR_HT_HANDLER     46    /* a data handler (descriptor-area entries only) */
#define ZR_HT_NUMBER_TEXT 53    /* a number written as text */
#define ZR_HT_SECLABEL    60    /* a security label */
#define ZR_HT_NULL       (-50)  /* the null constant */

/* The datatype of pointers that host type 45 receives. */
#define ZR_POINTER_TYPE 45

/* A value longer than ZR_LONG_VALUE_SIZE bytes may go to the server as a
 * long value, when the datatype session block's front-end capabilities
 * (adf.h's AD_..._PROTO bits) have the run time's bit ZR_LONG_PROTO. */
#define ZR_LONG_VALUE_SIZE 2000
#define ZR_LONG_PROTO      0x008

/* The host-value record: host type, length, the data's address and the
 * address of the 16-bit null indicator (null when there is none). An
 * indicator of -1 means NULL. */
typedef struct ZR_HOST_VALUE {
    int16_t hv_type;
    int16_t hv_length;
    void   *hv_data;
    int16_t *hv_indicator;
} ZR_HOST_VALUE;

/* Every routine returns the datatype facility's status word (odd on failure)
 * with the code in the error block of `cb`: E_AD1010_BAD_HOST_TYPE unknown
 * host type; E_AD1011_BAD_HOST_LENGTH a bad length for the host type, or a
 * varying count with its top bit set; E_AD1012_NULL_TO_NONNULL a NULL without
 * an indicator or into a target that is not nullable; E_AD1013_HOST_OVERFLOW
 * numeric overflow to or from a host variable; E_AD1080_BAD_DECIMAL_TEXT and
 * E_AD1081_BAD_FLOAT_TEXT a numeric text that is no decimal or float;
 * E_AD2004_BAD_DTID no host type for the datatype (and any conversion into
 * datatype 45); E_AD9999_INTERNAL_ERROR a C string not terminated within its
 * negative length. Truncation into a host variable succeeds with the warning
 * E_AD0101_TRUNCATED in the error block. C-string rules follow the current
 * session's flags: the termination check (0x8000) and blank padding (0x4000).
 */

/* Describes the database value `host` will be sent as in `result` (type,
 * length, data address): in place where the host data serves, else in the
 * buffer of `work`, whose length is the buffer's size. With `keep_char` an
 * empty or long C string or char stays char instead of becoming varchar.
 * A char value's given length of 0 keeps result->db_length when that is
 * 32768 or more; a C string ends at its NUL, within a positive length. An
 * indicator of -1 makes even a whole DB_DATA_VALUE a NULL of its type. */
DB_STATUS adh_evtodb(ADF_CB *cb, const ZR_HOST_VALUE *host, DB_DATA_VALUE *result,
                     const DB_DATA_VALUE *work, int32_t keep_char);

/* Converts a host value into `target`, of the target's type and length;
 * nothing when the target's data is the host data itself. */
DB_STATUS adh_evcvtdb(ADF_CB *cb, const ZR_HOST_VALUE *host, DB_DATA_VALUE *target);

/* The host type and length that suit a database value, into host->hv_type
 * and host->hv_length. */
DB_STATUS adh_dbtoev(ADF_CB *cb, const DB_DATA_VALUE *value, ZR_HOST_VALUE *host);

/* Converts a database value into a host variable, setting its indicator:
 * 0 for a value, -1 for NULL, the full length for a string that was cut. */
DB_STATUS adh_dbcvtev(ADF_CB *cb, const DB_DATA_VALUE *value, ZR_HOST_VALUE *host);

/* Finishes a segment of `count` bytes of a long value read into a host
 * variable (`value` is the variable, or its DB_DATA_VALUE for host type
 * 44): the count of a varying variable, the padding and terminator of a
 * character one once it is complete (`whole`: the whole value was read). */
void adh_losegcvt(int32_t host_type, int32_t host_length, void *value, int32_t count,
                  int32_t whole);

/* Pads a character host variable from `end` (the end of its data) to
 * `limit` (the end of the variable): zeros for byte, blanks for char and,
 * with blank padding on, for C strings; a C string is then terminated at
 * the position reached. Returns that position. */
char *adh_charend(int32_t host_type, char *buffer, char *end, char *limit);

/* 1 when `length` is negative and `text` holds no NUL within -length
 * bytes, else 0. */
int32_t adh_chkeos(const char *text, int32_t length);

/* The run time's last-resort fatal exit: takes the forms system off the
 * terminal, prints "\nSYSTEM ERROR: " and the printf-formatted message once
 * on standard output, ends every session and ends the process with status
 * -1. */
void syserr(const char *format, ...) __attribute__((noreturn, format(printf, 1, 2)));

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
