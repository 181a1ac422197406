/* Standard streams: formatted output, flushing and the set-up of the three
 * standard streams. The layer's streams are the C library's FILE streams
 * (stdin, stdout, stderr and files); the null stream, a null pointer, takes
 * output and discards it. */
#ifndef PORTLAYER_SI_H
#define PORTLAYER_SI_H

#include <stdio.h>

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SI_NULL_STREAM ((FILE *)0)
#define SI_CANT_OPEN   0x10B01   /* a standard stream could not be opened */

/* printf onto `stream`; nothing is written on the null stream. */
void SIfprintf(FILE *stream, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

/* printf onto standard output. */
void SIprintf(const char *format, ...)
    __attribute__((format(printf, 1, 2)));

/* Writes out what `stream` holds buffered; the null stream: every stream. */
void SIflush(FILE *stream);

/* Makes sure standard input, output and error are open, opening the null
 * device on any that is closed: 0, or SI_CANT_OPEN. */
int32_t SIeqinit(void);

/* Whether a standard stream is open, tested before reporting on it:
 * 1 when `stream` is not null and its file descriptor is open, else 0. */
int32_t SIisopen(FILE *stream);

/* Reading a text file by lines (start-up statements, copy files). */
#define SI_ENDFILE 9900   /* the end of the file: nothing more was read */

/* Reads the next line of `stream` into `buffer`: at most size - 1
 * characters, its newline included when it fits, NUL-terminated; a longer
 * line comes in pieces, one per call. 0 when something was read;
 * SI_ENDFILE at the end of the file or on a read error, with an empty
 * buffer; SI_ENDFILE also for a null stream or buffer or a size below 2. */
int32_t SIgetrec(char *buffer, int32_t size, FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
