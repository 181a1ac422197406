/* Trace output. Formats take the printf directives, plus:
 *   %t   two arguments, a length and an address: that many bytes;
 *   %w   two arguments, a comma-separated word list and an index: that word
 *        (the empty word when the index is out of range);
 *   %<   the previous argument again, under the directive's own conversion
 *        (as in "%d %<x", also spelled "%d %<%x"); not with %t or %w;
 *   %Ns  (a width and no precision) at most N bytes of the text, padded to N;
 *   %#.#{...%}  three arguments, an element count, an element size (1, 2, 4
 *        or 8) and the address of little-endian elements: the inner format once
 *        per element, its integer directives taking the element.
 * A directive the layer does not know is written as it stands. */
#ifndef PORTLAYER_TR_H
#define PORTLAYER_TR_H

#include <stdarg.h>
#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Formats onto the trace output (standard output). */
void TRdisplay(const char *format, ...);

/* Formats into `buffer` of `size` bytes, always NUL-terminated; returns the
 * length of the text written. */
int32_t TRformat(char *buffer, int32_t size, const char *format, ...);
int32_t TRvformat(char *buffer, int32_t size, const char *format, va_list args);

#ifdef __cplusplus
}
#endif

#endif
