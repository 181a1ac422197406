/* File streams on locations: opening and closing files, a new unique file
 * beside a location (for output that replaces its target only when
 * complete), private files for logs and traces, and the test whether a stream is a terminal. */
#ifndef PORTLAYER_SIFILE_H
#define PORTLAYER_SIFILE_H

#include <stdio.h>

#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SI_CANT_OPEN_FILE 0x10B02   /* the file could not be opened */
#define SI_CANT_WRITE     0x10B03   /* the stream could not be written */

/* Opens the file with an fopen mode ("r", "w", "a"): 0 or SI_CANT_OPEN_FILE. */
int32_t SIopen(const LOCATION *loc, const char *mode, FILE **stream);

/* File types of SIfopen. */
#define SI_BIN 3   /* bytes as they are */
#define SI_TXT 4   /* lines of text */
#define SI_VAR 5   /* records of varying length */

/* Opens the file for reading ("r"), writing ("w", truncated or created) or
 * appending ("a") as a file of the type; the record length is what the
 * caller's records hold at most. Every type is a byte stream here, so the
 * type and the length change nothing. 0, or SI_CANT_OPEN_FILE (also for
 * another mode). */
int32_t SIfopen(const LOCATION *loc, const char *mode, int32_t type, int32_t record_length,
                FILE **stream);

/* Reads up to `count` bytes: 0 with *actual the bytes read (fewer only at
 * the end of the file), or SI_END_OF_FILE when none were left. */
#define SI_END_OF_FILE 0x10B04
int32_t SIread(FILE *stream, int32_t count, int32_t *actual, char *buffer);

/* Writes `count` bytes: 0 with *written = count, or SI_CANT_WRITE. */
int32_t SIwrite(int32_t count, const char *buffer, int32_t *written, FILE *stream);

/* Writes a record: the text as it stands (a line ends with the newline
 * the caller puts in it). 0, or SI_CANT_WRITE. */
int32_t SIputrec(const char *text, FILE *stream);

/* One byte of the stream (EOF at its end), and one byte put back to be
 * read again: the byte, or EOF when it cannot be. */
int32_t SIgetc(FILE *stream);
int32_t SIungetc(int32_t byte, FILE *stream);

/* Writes the whole contents of the file at `source` onto `target`: 0,
 * SI_CANT_OPEN_FILE when it cannot be opened or read, SI_CANT_WRITE when
 * the stream refuses the bytes. */
int32_t SIcat(const LOCATION *source, FILE *target);

/* Opens a private file for writing: created with mode 0600, never through a
 * symbolic link, and refused (SI_CANT_OPEN_FILE, nothing changed) unless it
 * is a regular file owned by the process's user. `append` nonzero appends,
 * else the file is rewritten once it passed the checks. The stream is not
 * inherited by programs the process runs. Returns 0 or SI_CANT_OPEN_FILE. */
int32_t SIopen_private(const char *path, int32_t append, FILE **stream);

/* Closes a stream (the standard streams are only flushed): 0, or
 * SI_CANT_OPEN_FILE when writing out what it held failed. */
int32_t SIclose(FILE *stream);

/* Creates a new file with a unique name in the directory of `beside`,
 * opened for writing, and stores its location in `unique`: 0 or
 * SI_CANT_OPEN_FILE. */
int32_t SIopen_unique(const LOCATION *beside, LOCATION *unique, FILE **stream);

/* Creates a private temporary file in the directory of temporary files
 * (NMloc LO_TEMP): its name is `prefix`, six random characters, "." and
 * `suffix`; it is made with mode 0600 and opened with the fopen `mode`
 * ("w" or "w+"). 0 with its location and stream, or SI_CANT_OPEN_FILE. */
int32_t NMt_open(const char *mode, const char *prefix, const char *suffix, LOCATION *location,
                 FILE **stream);

/* A stream with the fopen `mode` on the open file descriptor `descriptor`
 * (one a parent process handed over): 0, or SI_CANT_OPEN_FILE when the
 * descriptor is not open or does not allow the mode. */
int32_t SIinitfp(int32_t descriptor, const char *mode, FILE **stream);

/* Makes the stream unbuffered: every byte goes through at once. */
void SIunbuf(FILE *stream);

/* 1 when the stream is a terminal, else 0. */
int32_t SIterminal(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
