/* Strings and memory moves. Where a routine takes a length, a length of 0
 * means "up to the NUL"; a text also ends at a NUL within its length. */
#ifndef PORTLAYER_ST_H
#define PORTLAYER_ST_H

#include <stddef.h>
#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* printf into `buffer`; returns `buffer`. */
char *ZRSTprintf(char *buffer, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* Copies at most `n` characters of `source` and a NUL into `target` (which
 * has room for n + 1); returns the number of characters copied. */
size_t STlcopy(const char *source, char *target, size_t n);

/* Appends `source` to `target`; returns `target`. */
char *ZRSTcat(char *target, const char *source);

/* Joins `count` texts, given after the count, into the destination given
 * last (which may also be the first text) and NUL-terminates it; returns the
 * destination. A null text counts as empty. */
char *ZRSTpolycat(int32_t count, ...);

/* A copy of `text` in memory from ZRMEreqmem under no tag (released with
 * MEfree); null for a null text or when no memory is left. */
char *ZRSTalloc(const char *text);

/* Copies the NUL-terminated `source` into `length` bytes of `target`, cut or
 * padded with `pad`; writes no NUL. */
void ZRSTmove(const char *source, char pad, size_t length, char *target);

/* Copies `source_length` bytes into `target_length` bytes, cut or padded
 * with `pad`. */
void ZRMEmove(int32_t source_length, const void *source, char pad,
              int32_t target_length, void *target);

/* Removes trailing white space in place; returns the new length. */
size_t ZRSTtrmwhite(char *text);

/* First occurrence of the character *ch within `length` bytes of `text`, or
 * null (also for a NUL *ch). */
char *ZRSTindex(const char *text, const char *ch, size_t length);

/* The first of `length` bytes of `text` that is not white space, or null
 * when there is none (also for a null text). Unlike the other routines it
 * reads all `length` bytes: a NUL among them is not white space and is
 * found. A length of 0 means up to the NUL. */
char *ZRSTskipblank(const char *text, size_t length);

/* Splits `text` in place into words separated by white space: at most
 * *count of them (0 or a null count: none), each ended by writing a NUL
 * over the white space after it, their addresses into `words`. *count
 * becomes the number found; text after the last word taken is left as it
 * is. A null text has no words. */
void ZRSTgetwords(char *text, int32_t *count, char **words);

/* Orders two texts by their bytes; a text that is a prefix of the other is
 * the smaller. With `nocase`, letters compare without case (trailing blanks
 * count). A length of 0 or less means "up to the NUL". Returns negative, 0
 * or positive. */
int32_t ZRSTbcompare(const char *a, int32_t a_length, const char *b, int32_t b_length,
                     int32_t nocase);

/* Orders two texts of exactly the given lengths by their bytes with blanks
 * and NUL bytes not significant (as if removed): negative, 0 or positive. */
int32_t ZRSTscompare(const char *a, size_t a_length, const char *b, size_t b_length);

#ifdef __cplusplus
}
#endif

#endif
