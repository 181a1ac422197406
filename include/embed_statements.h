/* Statement calls of the embedded run time (libembedrt) that front-end
 * code makes besides those generated code makes ("eqdefc.h"): statement
 * text from a C string, a host value without an indicator, and a whole
 * database value with the trailing blanks of its characters left off. */
#ifndef EMBED_STATEMENTS_H
#define EMBED_STATEMENTS_H

#include "adf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends a C string to the statement text, trailing blanks beyond two
 * dropped. */
int ZRwritedb(const char *text);

/* Adds a host value without a null indicator. */
int ZRsetdom(int by_address, int host_type, int length, const void *address);

/* Adds a database value: a char or c value that is not NULL as a fixed
 * character host value of its data length (its trailing blanks left off),
 * any other as a whole DB_DATA_VALUE. */
int ZRLQdtDbvTrim(const DB_DATA_VALUE *value);

#ifdef __cplusplus
}
#endif

#endif
