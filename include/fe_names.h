/* Names and literals in SQL text (libformsrt): the routines that prepare a
 * name or a string for a statement the front end builds. */
#ifndef FE_NAMES_H
#define FE_NAMES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Copies `text` into `out` with every apostrophe doubled, as an SQL string
 * literal holds it, and NUL-terminates it; `out` needs room for twice the
 * text and the NUL. Returns the address of the terminator in `out`; a null
 * text gives an empty result, a null `out` gives null. */
char *ZRUIea_escapos(const char *text, char *out);

#ifdef __cplusplus
}
#endif

#endif
