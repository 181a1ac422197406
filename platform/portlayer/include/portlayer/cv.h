/* Conversions between text and numbers, and of packed decimals.
 * Packed decimal: precision p occupies p / 2 + 1 bytes, two digits a byte,
 * high nibble first, the last nibble the sign (A, C, E, F positive; B, D
 * negative). */
#ifndef PORTLAYER_CV_H
#define PORTLAYER_CV_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CV_SYNTAX    0x10501   /* the text is not a number */
#define CV_UNDERFLOW 0x10502   /* too small in magnitude */
#define CV_OVERFLOW  0x10503   /* too large, or does not fit the width */

/* Decimal text (blanks around it, an optional sign) to a 32-bit integer:
 * 0, CV_SYNTAX for empty or bad text, CV_OVERFLOW outside 32 bits. */
int32_t CVal(const char *text, int32_t *result);
int32_t CVan(const char *text, int32_t *result);
/* The same for octal text (digits 0 to 7). */
int32_t CVol(const char *text, int32_t *result);

/* A 32-bit integer to NUL-terminated decimal text. */
void CVla(int32_t value, char *text);
void CVna(int32_t value, char *text);

/* Text with the given decimal character ('\0': '.'), an optional sign and
 * an optional exponent, to an 8-byte float: 0, CV_SYNTAX for bad text,
 * CV_OVERFLOW when the value is beyond a double. */
int32_t CVaf(const char *text, char decimal, double *result);

/* An 8-byte float as text in a style: 'e' exponent form, 'f' fixed-point,
 * 'g' and 'n' fixed-point when it fits and shows a digit of the value, else
 * exponent form; 'n' drops trailing zeros of the fraction (capitals: the
 * same, with 'E'; any other style is 'f'). `precision` is the number of
 * fraction digits, reduced as far as needed to fit; when nothing fits the
 * width is filled with '*'. The text is right-justified in `width`
 * characters, NUL-terminated, never wider, and uses `decimal` ('\0': '.')
 * for the point; *length = width. Returns 0, or CV_OVERFLOW (and an empty
 * text) for a width below 1. */
int32_t CVfa(double value, int32_t width, int32_t precision, char style, char decimal,
             char *text, int16_t *length);

/* A packed decimal as text with `fraction_digits` digits after the decimal
 * character. Option 0: right-justified in `width`, *length = width; option 1:
 * left-justified, *length = the text's length; the text is NUL-terminated.
 * Scale digits beyond `fraction_digits` are rounded half away from zero; a
 * zero result has no minus sign. CV_OVERFLOW when the text cannot be
 * written within `width` (the text is then empty); CV_SYNTAX when the
 * precision is not 1..31, the scale not 0..precision or a digit not 0-9. */
int32_t CVpka(const void *packed, int32_t precision, int32_t scale, char decimal,
              int32_t width, int32_t fraction_digits, int32_t options, char *text,
              int32_t *length);

/* Decimal text (blanks around it, an optional sign, digits with an
 * optional `decimal` character ('\0': '.'), an optional exponent) to a
 * packed decimal of `precision` digits, `scale` of them after the point,
 * in precision / 2 + 1 bytes at `packed`. Digits beyond the scale are
 * rounded half away from zero. 0, CV_SYNTAX for bad text or a precision
 * not 1..31 or a scale not 0..precision, CV_OVERFLOW (and a zero result)
 * when the integer part does not fit. */
int32_t CVapk(const char *text, char decimal, int32_t precision, int32_t scale, void *packed);

/* A packed decimal to the nearest 8-byte float: 0, or CV_SYNTAX as for
 * CVpka. */
int32_t CVpkf(const void *packed, int32_t precision, int32_t scale, double *result);

/* Packed decimal of (precision, scale) into one of (result_precision,
 * result_scale), rounded half away from zero past the result's scale: 0,
 * CV_OVERFLOW when the value does not fit (the result is then zero),
 * CV_SYNTAX as for CVpka (or a result precision or scale out of range). */
int32_t CVpkpk(const void *packed, int32_t precision, int32_t scale, int32_t result_precision,
               int32_t result_scale, void *result);

/* A 32-bit integer into a packed decimal: 0, CV_OVERFLOW (a zero result)
 * when it does not fit, CV_SYNTAX for a precision or scale out of range. */
int32_t CVlpk(int32_t value, int32_t precision, int32_t scale, void *packed);

/* A packed decimal to a 32-bit integer, truncated toward zero: 0,
 * CV_OVERFLOW (and 0) outside 32 bits, CV_SYNTAX as for CVpka. */
int32_t CVpkl(const void *packed, int32_t precision, int32_t scale, int32_t *result);

/* A double into a packed decimal: its 15 significant digits, rounded half
 * away from zero to the scale. 0, CV_OVERFLOW (a zero result) when it does
 * not fit or is not finite, CV_SYNTAX for a precision or scale out of range. */
int32_t CVfpk(double value, int32_t precision, int32_t scale, void *packed);

#ifdef __cplusplus
}
#endif

#endif
