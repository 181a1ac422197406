/* Internal error codes of the datatype facility (0x2xxxx). The status a code
 * gives follows from its range: below 0x20100 success (0x20002: call again),
 * 0x20100..0x20FFF warning, 0x21000..0x28FFF error, 0x29000 up severe. */
#ifndef ADF_ERRORS_H
#define ADF_ERRORS_H

#define E_AD0000_OK                0x00000
#define E_AD0001_EX_IGNORED        0x20001  /* an ignored arithmetic exception */
#define E_AD0002_INCOMPLETE        0x20002  /* the output did not fit: call again */
#define E_AD0100_NOPRINT_CHAR      0x20100  /* characters of a c value blanked */
#define E_AD0102_TEXT_NUL          0x20102  /* NULs of a text value blanked */
#define E_AD0115_EX_COUNTED        0x20115  /* an arithmetic exception counted */
#define E_AD0116_EX_UNKNOWN        0x20116  /* not an arithmetic exception */
#define E_AD0120_INTDIV_WARN       0x20120
#define E_AD0121_INTOVF_WARN       0x20121
#define E_AD0122_FLTDIV_WARN       0x20122
#define E_AD0123_FLTOVF_WARN       0x20123
#define E_AD0124_FLTUND_WARN       0x20124
#define E_AD0125_MNYDIV_WARN       0x20125
#define E_AD0126_DECDIV_WARN       0x20126
#define E_AD0127_DECOVF_WARN       0x20127
#define E_AD0500_ABSDATE_SKIPPED   0x20500  /* absolute dates skipped by an interval aggregate */
#define E_AD1001_BAD_DATE_FORMAT   0x21001  /* session block: date format not 0..8 */
#define E_AD1002_BAD_CURRENCY_SIGN 0x21002  /* session block: no NUL in the currency sign */
#define E_AD1003_BAD_SIGN_POSITION 0x21003  /* session block: currency sign position not 0 or 1 */
#define E_AD1004_BAD_MONEY_PREC    0x21004  /* session block: money precision not 0..2 */
#define E_AD1005_BAD_DECIMAL_CHAR  0x21005  /* session block: decimal character not '.' or ',' */
#define E_AD1006_BAD_OUTPUT_ARG    0x21006  /* session block: an output width, precision or style */
#define E_AD1007_BAD_QUERY_LANG    0x21007  /* session block: query language not 1 or 2 */
#define E_AD1008_BAD_MATH_MODE     0x21008  /* session block: math-exception mode not 1..3 */
#define E_AD1009_BAD_SRV_BLOCK     0x21009  /* server block missing, invalid or not started */
#define E_AD100A_BAD_NULL_STRING   0x2100a  /* session block: null-string length or pointer */
#define E_AD100B_BAD_MAX_STRING    0x2100b  /* session block: maximum string length not 1..4096 */
#define E_AD1012_NULL_TO_NONNULL   0x21012  /* a null value into a target that is not nullable */
#define E_AD1014_BAD_VALUE         0x21014  /* a value that is invalid for its datatype */
#define E_AD1019_BAD_CALLBACK      0x21019  /* a null server callback or a slot outside 0..5 */
#define E_AD1020_ERLOOKUP_FAILED   0x21020  /* the message of a report could not be found */
#define E_AD1021_BAD_ERROR_PARAMS  0x21021  /* a report with a bad parameter count */
#define E_AD1025_UNKNOWN_ERROR     0x21025  /* a report of an unknown code */
#define E_AD1050_NULL_HISTOGRAM    0x21050  /* a null value has no histogram element */
#define E_AD1060_RESULT_TOO_SHORT  0x21060  /* the result cannot hold the display text */
#define E_AD1090_BAD_DEFAULT       0x21090  /* a default value that does not fit its column */
#define E_AD1098_BAD_SECLABEL_LEN  0x21098  /* a security label of a wrong internal length */
#define E_AD1120_INTDIV_ERROR      0x21120
#define E_AD1121_INTOVF_ERROR      0x21121
#define E_AD1122_FLTDIV_ERROR      0x21122
#define E_AD1123_FLTOVF_ERROR      0x21123
#define E_AD1124_FLTUND_ERROR      0x21124
#define E_AD1125_MNYDIV_ERROR      0x21125
#define E_AD1126_DECDIV_ERROR      0x21126
#define E_AD1127_DECOVF_ERROR      0x21127
#define E_AD2004_BAD_DTID          0x22004  /* unknown datatype id */
#define E_AD2005_BAD_LENGTH        0x22005  /* a length the datatype cannot have */
#define E_AD2006_BAD_USER_LENGTH   0x22006  /* a user length or float precision out of range */
#define E_AD2007_NO_LENGTH_TAKEN   0x22007  /* the datatype takes no user length */
#define E_AD2008_LENGTH_REQUIRED   0x22008  /* the datatype needs a user length */
#define E_AD2009_NOT_COERCIBLE     0x22009  /* no coercion between the two datatypes */
#define E_AD200B_BAD_DEC_PRECISION 0x2200b  /* decimal precision, or a length not matching it */
#define E_AD200C_BAD_DEC_SCALE     0x2200c  /* decimal scale outside 0 to the precision */
#define E_AD2010_BAD_FI_ID         0x22010  /* a function-instance id without an instance */
#define E_AD2050_NO_ROUTINE        0x22050  /* the datatype has no routine for the service */
#define E_AD3001_DTS_NOT_SAME      0x23001  /* values to compare of different datatypes */
#define E_AD6000_BAD_EXCEPTION     0x26000  /* exception 0x11301 caught */
#define E_AD6001_BAD_MATHEX_MODE   0x26001  /* unknown math-exception mode */
#define E_AD7004_BAD_LONG_STREAM   0x27004  /* a long value's stream does not match its data */
#define E_AD7012_WORKSPACE_TOO_BIG 0x27012  /* a coercion's work area above 4096 bytes */
#define E_AD9999_INTERNAL_ERROR    0x29999  /* an impossible case */

#endif
