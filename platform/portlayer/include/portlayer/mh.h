/* Arithmetic with packed decimals. */
#ifndef PORTLAYER_MH_H
#define PORTLAYER_MH_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Compares two packed decimals of their own precision and scale by value:
 * negative, zero or positive. Negative zero equals positive zero. An operand
 * whose precision is not 1..31 or scale not 0..precision counts as zero. */
int32_t MHpkcmp(const void *a, int32_t a_precision, int32_t a_scale,
                const void *b, int32_t b_precision, int32_t b_scale);

/* Sum, difference, product and quotient of two packed decimals of their own
 * precision and scale, into a result of (pr, sr): the exact value rounded
 * half away from zero to sr digits after the point. A result that does not
 * fit signals EXDECOVF, a zero divisor EXDECDIV; when the handler lets the
 * routine go on the result is zero. Returns 0, or CV_SYNTAX (nothing
 * signalled, a zero result when (pr, sr) is valid) when an operand or the
 * result's precision or scale is malformed. */
int32_t MHpkadd(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                void *result, int32_t pr, int32_t sr);
int32_t MHpksub(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                void *result, int32_t pr, int32_t sr);
int32_t MHpkmul(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                void *result, int32_t pr, int32_t sr);
int32_t MHpkdiv(const void *a, int32_t pa, int32_t sa, const void *b, int32_t pb, int32_t sb,
                void *result, int32_t pr, int32_t sr);

/* The absolute value and the negation of a packed decimal, into a result of
 * the same precision and scale; 0, or CV_SYNTAX as above. */
int32_t MHpkabs(const void *a, int32_t p, int32_t s, void *result);
int32_t MHpkneg(const void *a, int32_t p, int32_t s, void *result);

/* base raised to an integer power, the C library's value. A zero base with a
 * negative exponent signals EXFLTDIV, any other result that is not finite
 * EXFLTOVF; the value is returned when the handler lets the routine go on. */
double MHipow(double base, int32_t exponent);

/* 32-bit integer arithmetic. Overflow (INT_MIN / -1 too) signals EXINTOVF
 * and gives the wrapped value, a zero divisor EXINTDIV and gives 0, when the
 * handler lets the routine go on. */
int32_t MHi4add(int32_t a, int32_t b);
int32_t MHi4sub(int32_t a, int32_t b);
int32_t MHi4mul(int32_t a, int32_t b);
int32_t MHi4div(int32_t a, int32_t b);

/* The C library's functions. A domain error or a result that is not finite
 * signals EXFLTOVF; the library's value is returned when the handler lets the
 * routine go on. */
double MHcos(double x);
double MHatan(double x);
double MHln(double x);
double MHsin(double x);
double MHsqrt(double x);
double MHexp(double x);
double MHpow(double x, double y);

#ifdef __cplusplus
}
#endif

#endif
