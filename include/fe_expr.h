/* The front end's character-expression evaluator (libformsrt): a short
 * expression written as text, over integers, quoted strings, TRUE and
 * FALSE, with + - * / ^, six comparisons, AND, OR and parentheses, is
 * evaluated and its value returned as text. Strings and results live in
 * memory from an allocation routine the caller registers; errors are
 * reported through ZRUGerr (facility 0x89, severity 0) and give null. */
#ifndef FE_EXPR_H
#define FE_EXPR_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Types of the evaluator's tokens and values. The bits 0x10, 0x20 and 0x40
 * classify values as boolean, integer and string. */
#define UG_EXPR_END      0       /* the end of the text */
#define UG_EXPR_OPERATOR 1
#define UG_EXPR_AND      2
#define UG_EXPR_OR       4
#define UG_EXPR_BOOLEAN  0x110   /* TRUE, FALSE, a comparison's result */
#define UG_EXPR_INTEGER  0x120
#define UG_EXPR_STRING   0x140

#define UG_EXPR_BOOLEAN_BIT 0x10
#define UG_EXPR_INTEGER_BIT 0x20
#define UG_EXPR_STRING_BIT  0x40

/* The exceptions ZRUGeeExprErr raises after its report. */
#define UG_EXPR_ERROR        0x10A08   /* the evaluation ends */
#define UG_EXPR_PARSE_ERROR  0x10A09   /* the caller's handler decides */
#define UG_EXPR_END_FLAG     0x10      /* ZRUGeeExprErr flag: raise UG_EXPR_ERROR */

/* Messages of the evaluator. */
#define E_UG0040_VALUE_EXPECTED   0x890040  /* no value where one is needed, or a bad digit */
#define E_UG0041_NO_CLOSING       0x890041  /* ')' missing */
#define E_UG0043_DIVIDE_BY_ZERO   0x890043  /* a divisor of 0 (also 0 to a negative power) */
#define E_UG0044_UNKNOWN_WORD     0x890044  /* argument: the word */
#define E_UG0045_LOGIC_ON_STRING  0x890045  /* AND or OR with a string */
#define E_UG0046_OVERFLOW         0x890046  /* a result or literal beyond 32 bits */
#define E_UG0047_TYPE_MISMATCH    0x890047  /* a comparison of values that do not match */
#define E_UG0048_LOGIC_AS_VALUE   0x890048  /* AND or OR where a value is needed */
#define E_UG004B_STRING_ARITH     0x89004B  /* arithmetic or negation of a string */
#define E_UG004F_TEXT_TOO_LONG    0x89004F  /* argument: the limit, 250 */
#define E_UG0050_OPEN_STRING      0x890050  /* argument: the quote */

/* The allocation routine: `size` bytes (the evaluator passes flag 0), or
 * null. */
typedef char *(*UG_EXPR_ALLOC)(int32_t size, int32_t flag);

/* The registered allocation routine (libformsrtdata); null until one is
 * registered. */
extern UG_EXPR_ALLOC ZRUGecbExprCallBack;

/* The value of `text` as text: an integer or boolean as its decimal digits
 * ("1" for TRUE), a string as itself, in memory from the allocation routine.
 * Null after reporting any error; null at once, reporting nothing, when no
 * allocation routine is registered or the text is null. Text after a
 * complete expression is not read. */
char *ZRUGeceEvalCharExpr(const char *text);

/* Registers the allocation routine and returns it. */
UG_EXPR_ALLOC ZRUGrefRegisterExpFns(UG_EXPR_ALLOC routine);

/* Reports `msgid` through ZRUGerr with severity 0 and `nargs` (0 to 3;
 * others are cut to that range) argument pointers, then raises
 * UG_EXPR_ERROR when `flags` has UG_EXPR_END_FLAG, else UG_EXPR_PARSE_ERROR. */
void ZRUGeeExprErr(int32_t msgid, int32_t flags, int32_t nargs, ...);

/* 1 when values of the two types may be compared: both boolean or integer,
 * or both strings; else 0. */
int32_t ZRUGtcTypeMatch(int32_t type1, int32_t type2);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
