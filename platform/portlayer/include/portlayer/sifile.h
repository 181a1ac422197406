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

/* SIopen with the file's type and record length, which streams of this
 * layer do not need: 0 or SI_CANT_OPEN_FILE. */
int32_t SIfopen(const LOCATION *loc, const char *mode, int32_t type, int32_t record_length,
                FILE **stream);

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

/* 1 when the stream is a terminal, else 0. */
int32_t SIterminal(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
