/* Internal error codes of the datatype facility (0x2xxxx). The status a code
 * gives follows from its range: below 0x20100 success (E_AD0002_INCOMPLETE:
 * call again), 0x20100..0x20FFF warning, 0x21000..0x28FFF error, 0x29000 up
 * severe. */
#ifndef ADF_ERRORS_H
#define ADF_ERRORS_H

#define E_AD0000_OK                0x00000
#define E_AD0001_EX_IGNORED        0x20001  /* an ignored arithmetic exception */
#define E_AD0002_INCOMPLETE        0x20002  /* the output did not fit: call again */
#define E_AD0100_NOPRINT_CHAR      0x20100  /* characters of a c value blanked */
#define E_AD0101_TRUNCATED         0x20101  /* a value cut on its way into a host variable */
#define E_AD0102_TEXT_NUL          0x20102  /* NULs of a text value blanked */
#define E_AD0115_EX_COUNTED        0x20115  /* an arithmetic exception counted */
#define E_AD0116_EX_UNKNOWN        0x20116  /* not an arithmetic exception */
#define E_AD0117_IS_MINIMUM        0x20117  /* finding: the value is its datatype's minimum */
#define E_AD0118_IS_MAXIMUM        0x20118  /* finding: the value is its datatype's maximum */
#define E_AD0119_IS_NULL           0x20119  /* finding: the value is null */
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
#define E_AD1010_BAD_HOST_TYPE     0x21010  /* an unknown host variable type */
#define E_AD1011_BAD_HOST_LENGTH   0x21011  /* a length the host type cannot have, or a bad count */
#define E_AD1012_NULL_TO_NONNULL   0x21012  /* a null value into a target that is not nullable */
#define E_AD1013_HOST_OVERFLOW     0x21013  /* numeric overflow to or from a host variable */
#define E_AD1014_BAD_VALUE         0x21014  /* a value that is invalid for its datatype */
#define E_AD1015_BAD_PATTERN_RANGE 0x21015  /* a misplaced, open or inverted pattern range */
#define E_AD1016_PATTERN_IN_SET    0x21016  /* '_', '%' or a set begin inside a pattern set */
#define E_AD1017_ESCAPE_AT_END     0x21017  /* a LIKE pattern ending in its escape character */
#define E_AD1018_BAD_ESCAPE        0x21018  /* the escape before a byte that takes none */
#define E_AD1019_BAD_CALLBACK      0x21019  /* a null server callback or a slot outside 0..5 */
#define E_AD101A_NO_DECIMAL_PROTO  0x2101a  /* decimal to a front end that cannot take it */
#define E_AD1020_ERLOOKUP_FAILED   0x21020  /* the message of a report could not be found */
#define E_AD1021_BAD_ERROR_PARAMS  0x21021  /* a report with a bad parameter count */
#define E_AD1025_UNKNOWN_ERROR     0x21025  /* a report of an unknown code */
#define E_AD1030_NUMBER_TOO_LONG   0x21030  /* a number's text longer than its result */
#define E_AD1050_NULL_HISTOGRAM    0x21050  /* a null value has no histogram element */
#define E_AD1060_RESULT_TOO_SHORT  0x21060  /* the result cannot hold the display text */
#define E_AD1061_SL_INTERNAL       0x21061  /* label text the portability layer cannot read */
#define E_AD1062_SL_LUB            0x21062  /* no least upper bound: not a label or id, or it failed */
#define E_AD1063_SL_EXTERNAL       0x21063  /* a label the portability layer cannot write as text */
#define E_AD1064_SL_EXTLEN         0x21064  /* the text length of a label could not be had */
#define E_AD1065_SESSION_LABEL     0x21065  /* the session's label could not be had */
#define E_AD1066_NO_SOP_SERVICE    0x21066  /* no security-object service is installed */
#define E_AD1067_SOP_FIND          0x21067  /* the service could not find a label or id */
#define E_AD1068_SOP_RAWCMP        0x21068  /* the service could not compare two labels */
#define E_AD1069_SOP_COLLATE       0x21069  /* the service could not collate two labels */
#define E_AD1073_SOP_MAC_READ      0x21073  /* the service could not check read access */
#define E_AD1090_BAD_DEFAULT       0x21090  /* a default value that does not fit its column */
#define E_AD1096_PRIV_REQUEST      0x21096  /* a privilege or statistics request failed or gave no number */
#define E_AD1097_PRIV_NAME_TYPE    0x21097  /* a privilege name that is not a string */
#define E_AD1095_BAD_SECLABEL      0x21095  /* bytes that are no label, or a label the layer refused */
#define E_AD1098_BAD_SECLABEL_LEN  0x21098  /* a security label of a wrong internal length */
#define E_AD1070_BIT_RESULT_SHORT  0x21070  /* a text result too short for a bit string's digits */
#define E_AD1071_NOT_BIT_TEXT      0x21071  /* text with a character other than 0, 1, white space */
#define E_AD1072_TOO_MANY_BITS     0x21072  /* more digits than the bit result holds */
#define E_AD1080_BAD_DECIMAL_TEXT  0x21080  /* a numeric text that is not a valid decimal */
#define E_AD1081_BAD_FLOAT_TEXT    0x21081  /* a numeric text that is not a valid float */
#define E_AD1082_STRING_TRUNCATED  0x21082  /* a move in truncation mode 3 would lose data */
#define E_AD1120_INTDIV_ERROR      0x21120
#define E_AD1121_INTOVF_ERROR      0x21121
#define E_AD1122_FLTDIV_ERROR      0x21122
#define E_AD1123_FLTOVF_ERROR      0x21123
#define E_AD1124_FLTUND_ERROR      0x21124
#define E_AD1125_MNYDIV_ERROR      0x21125
#define E_AD1126_DECDIV_ERROR      0x21126
#define E_AD1127_DECOVF_ERROR      0x21127
#define E_AD2001_BAD_OPNAME        0x22001  /* unknown operator name, or not in this language */
#define E_AD2002_BAD_OPID          0x22002  /* unknown operator id */
#define E_AD2003_BAD_DTNAME        0x22003  /* unknown datatype name */
#define E_AD2004_BAD_DTID          0x22004  /* unknown datatype id */
#define E_AD2005_BAD_LENGTH        0x22005  /* a length the datatype cannot have */
#define E_AD2006_BAD_USER_LENGTH   0x22006  /* a user length or float precision out of range */
#define E_AD2007_NO_LENGTH_TAKEN   0x22007  /* the datatype takes no user length */
#define E_AD2008_LENGTH_REQUIRED   0x22008  /* the datatype needs a user length */
#define E_AD2009_NOT_COERCIBLE     0x22009  /* no coercion between the two datatypes */
#define E_AD200A_NOCOPYCOERCION    0x2200a  /* neither copy coercion nor coercion */
#define E_AD200B_BAD_DEC_PRECISION 0x2200b  /* decimal precision, or a length not matching it */
#define E_AD200C_BAD_DEC_SCALE     0x2200c  /* decimal scale outside 0 to the precision */
#define E_AD200D_BAD_TPLS_DTID     0x2200d  /* adc_tpls: a datatype id without an entry */
#define E_AD2010_BAD_FI_ID         0x22010  /* a function-instance id without an instance */
#define E_AD2020_BAD_LENSPEC       0x22020  /* unknown length rule, or no instance for it */
#define E_AD2021_BAD_DT_FOR_PRINT  0x22021  /* a number's length rule on another type */
#define E_AD2022_UNKNOWN_LEN       0x22022  /* a result length that cannot be computed */
#define E_AD2040_TPLS_COUNT        0x22040  /* a template count that differs from the element count */
#define E_AD2041_TPLS_ROOM         0x22041  /* not enough room for a datatype's templates */
#define E_AD2042_NO_MEMORY         0x22042  /* the caller's allocator failed */
#define E_AD2043_ATOMIC_TYPE       0x22043  /* an atomic datatype given to decompose */
#define E_AD2050_NO_ROUTINE        0x22050  /* the datatype has no routine for the service */
#define E_AD2060_BAD_DT_COUNT      0x22060  /* more than two arguments to resolve */
#define E_AD2061_BAD_OP_COUNT      0x22061  /* no instance takes that many arguments */
#define E_AD2062_NO_FUNC_FOUND     0x22062  /* no instance fits the argument types */
#define E_AD2063_FUNC_AMBIGUOUS    0x22063  /* two instances fit equally well */
#define E_AD2070_NO_EMBED_ALLOWED  0x22070  /* a length suffix the name takes none of */
#define E_AD2071_NO_PARAMS_ALLOWED 0x22071  /* parameters for a datatype that takes none */
#define E_AD2072_EMBED_AND_PARAMS  0x22072  /* a length suffix and parameters together */
#define E_AD2073_BAD_DEC_PRECISION 0x22073  /* a decimal precision outside 1 to 31 */
#define E_AD2074_BAD_DEC_SCALE     0x22074  /* a decimal scale outside 0 to the precision */
#define E_AD2080_CONDITION_TYPE    0x22080  /* a condition that is not an integer */
#define E_AD2085_LOCATE_ARGS       0x22085  /* locate of a type other than c, text, char, varchar */
#define E_AD2090_NO_TEXT_FORM      0x22090  /* a value that has no conversion to text */
#define E_AD2100_NO_RESTAB         0x22100  /* no table-resolution callback installed */
#define E_AD2101_RESTAB_FAILED     0x22101  /* the table-resolution callback failed */
#define E_AD2102_NO_ALLOC_PAGES    0x22102  /* no allocated-pages callback installed */
#define E_AD2103_ALLOC_PAGES_FAILED 0x22103 /* the allocated-pages callback failed, or a bad width */
#define E_AD2104_NO_OVFL_PAGES     0x22104  /* no overflow-pages callback installed */
#define E_AD2105_OVFL_PAGES_FAILED 0x22105  /* the overflow-pages callback failed, or a bad width */
#define E_AD3001_DTS_NOT_SAME      0x23001  /* values to compare of different datatypes */
#define E_AD3002_BAD_KEYOP         0x23002  /* an operator no key can be built for */
#define E_AD3010_BAD_HASHPREP_LEN  0x23010  /* a hash result shorter than its value */
#define E_AD3011_NO_HISTOGRAM      0x23011  /* a datatype without histogram or predecessor */
#define E_AD3050_BAD_CHAR_ESCAPE   0x23050  /* a bad backslash escape in a character value */
#define E_AD4001_FUNC_IS_AGGREGATE 0x24001  /* an aggregate instance given to a single-function call */
#define E_AD4002_NOT_AGGREGATE     0x24002  /* an aggregate call for an instance that is no aggregate */
#define E_AD4003_AG_WORK_TOO_SHORT 0x24003  /* an aggregate work area below the instance's size */
#define E_AD4004_AG_BAD_TYPE       0x24004  /* an aggregate value or result of the wrong datatype */
#define E_AD5001_BAD_STRING_TYPE   0x25001  /* a type a string routine does not handle */
#define E_AD5002_NOT_A_NUMBER      0x25002  /* a copy into text of a value that is no number */
#define E_AD5003_BAD_NUMBER_TEXT   0x25003  /* text that is not a number */
#define E_AD5004_TEXT_TOO_LONG     0x25004  /* number text longer than 2,008 bytes */
#define E_AD5005_BAD_TABLE_ID_TEXT 0x25005  /* text that is not eight table-id code letters */
#define E_AD5020_BAD_MONEY_TEXT    0x25020  /* money text: misplaced digit or currency sign */
#define E_AD5021_BAD_MONEY_SIGN    0x25021  /* money text: a second or misplaced sign */
#define E_AD5022_BAD_MONEY_DECIMAL 0x25022  /* money text: a second decimal character */
#define E_AD5031_MONEY_OVERFLOW    0x25031  /* money above its range */
#define E_AD5032_MONEY_UNDERFLOW   0x25032  /* money below its range */
#define E_AD5050_TWO_DATES           0x25050  /* two absolute dates added */
#define E_AD5051_INTERVAL_MINUS_DATE 0x25051  /* an absolute date subtracted from an interval */
#define E_AD5052_DATE_SYNTAX         0x25052  /* date text that reads as no date */
#define E_AD5053_DATE_YEAR           0x25053  /* a year outside 1582 to 2382 */
#define E_AD5054_DATE_MONTH          0x25054  /* a month outside 1 to 12 */
#define E_AD5055_DATE_DAY            0x25055  /* a day outside its month */
#define E_AD5056_DATE_TIME           0x25056  /* an hour, minute or second out of range */
#define E_AD5058_DATE_CHARACTER      0x25058  /* a character no date text has */
#define E_AD5059_INTERVAL_AMPM       0x25059  /* am or pm in an interval */
#define E_AD505A_INTERVAL_YEARS      0x2505a  /* interval years outside -800 to 800 */
#define E_AD505B_DATE_RANGE          0x2505b  /* a result date outside 1582 to 2382 */
#define E_AD505C_INTERVAL_DOW        0x2505c  /* dow of an interval */
#define E_AD505D_INTERVAL_PART       0x2505d  /* date_trunc or date_part of an interval */
#define E_AD505E_DATE_INTERVAL       0x2505e  /* interval() of an absolute date */
#define E_AD505F_DATE_UNIT           0x2505f  /* a unit word the function does not take */
#define E_AD5060_DATE_FORMAT         0x25060  /* a date format outside 0 to 8 */
#define E_AD5061_INTERVAL_GMT        0x25061  /* date_gmt of an interval */
#define E_AD5080_KEY_TEXT_SHORT    0x25080  /* a text shorter than the key made from it */
#define E_AD6000_BAD_EXCEPTION     0x26000  /* exception 0x11301 caught */
#define E_AD6001_BAD_MATHEX_MODE   0x26001  /* unknown math-exception mode */
#define E_AD7000_ADP_BAD_INFO      0x27000  /* the long-value service gave no underlying type */
#define E_AD7001_ADP_NONEXT       0x27001  /* a get sequence of the long-value service has ended */
#define E_AD7003_ADP_BAD_XFORM     0x27003  /* the transform failed while streaming a long value */
#define E_AD7004_BAD_LONG_STREAM   0x27004  /* a long value's stream does not match its data */
#define E_AD700F_LENGTH_MISMATCH   0x2700f  /* a stream's length words differ at its last segment */
#define E_AD7011_STREAM_TOO_LONG   0x27011  /* a stream carries more data than it declared */
#define E_AD7012_WORKSPACE_TOO_BIG 0x27012  /* a coercion's work area above 4096 bytes */

/* Codes of augmentation, given in its error word. */
#define E_AD8000_OP_COUNT_NO_DEFS  0x28000  /* operators requested without definitions */
#define E_AD8001_BAD_OBJECT_TYPE   0x28001  /* a definition of the wrong object type */
#define E_AD8002_BAD_OPID          0x28002  /* an operator id below the band */
#define E_AD8003_BAD_OPTYPE        0x28003  /* an operator kind other than 4 or 5 */
#define E_AD8004_OP_COUNT          0x28004  /* operators added differ from those requested */
#define E_AD8005_DT_COUNT_NO_DEFS  0x28005  /* datatypes requested without definitions */
#define E_AD8006_BAD_DT            0x28006  /* a datatype's id, attributes or underlying type */
#define E_AD8007_DT_ROUTINE        0x28007  /* a datatype routine missing */
#define E_AD8008_DT_COUNT          0x28008  /* datatypes added differ from those requested */
#define E_AD8009_FI_ORDER          0x28009  /* instances not ordered by kind and operator */
#define E_AD800A_FI_COUNT          0x2800a  /* instance count and definitions disagree */
#define E_AD800B_BAD_LENGTH_RULE   0x2800b  /* an instance's length rule */
#define E_AD800C_BAD_FI_ID         0x2800c  /* an instance or complement id out of the band */
#define E_AD800D_BAD_FI_KIND       0x2800d  /* an instance kind other than 1, 2, 4, 5, 6 */
#define E_AD800E_BAD_ARG_COUNT     0x2800e  /* an argument count the operator cannot take */
#define E_AD800F_BAD_COMPLEMENT    0x2800f  /* a comparison without a complement that pairs */
#define E_AD8010_ARG_MISSING       0x28010  /* an argument counted but without a type */
#define E_AD8011_DUPLICATE_FI      0x28011  /* an instance id already taken */
#define E_AD8012_EXCEPTION         0x28012  /* an exception while augmenting */
#define E_AD8013_FI_ROUTINE        0x28013  /* an instance without a routine */
#define E_AD8014_BAD_DT_NAME       0x28014  /* an invalid datatype name */
#define E_AD8015_BAD_OP_NAME       0x28015  /* an invalid operator name */
#define E_AD8016_DUPLICATE_OP      0x28016  /* an operator id already taken */
#define E_AD8017_BAD_RESULT_DT     0x28017  /* an instance's result type unknown */
#define E_AD8018_BAD_ARG_DT        0x28018  /* an instance's argument type unknown */
#define E_AD8019_KIND_MISMATCH     0x28019  /* an instance's kind not its operator's */
#define E_AD9000_BAD_REQUEST       0x29000  /* a request (augmentation, value) missing or malformed */
#define E_AD9001_NOT_SIZED         0x29001  /* no started facility, or no size computed */
#define E_AD9002_BLOCK_TOO_SMALL   0x29002  /* the new server block is too small */
#define E_AD9003_AUGMENTING        0x29003  /* augmentation under way */
#define E_AD9004_SECLABEL_INTERNAL 0x29004  /* a label routine given the wrong types, lengths or instance */

#define E_AD9999_INTERNAL_ERROR    0x29999  /* an impossible case */

#endif
