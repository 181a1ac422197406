/* The identifier buffers: a name or a piece of raw text that spans several
 * tokens (an include file between angle brackets, a DATAHANDLER argument,
 * the text of a C declarator or host reference) is collected here. Two
 * buffers alternate, so a name taken from one stays valid while the next
 * one is built in the other. */
#ifndef EMBED_TRANSLATOR_IDENTIFIER_BUFFERS_H
#define EMBED_TRANSLATOR_IDENTIFIER_BUFFERS_H

#include <cstdint>

/* The most characters one buffer holds. */
constexpr int32_t ID_MAX = 255;

/* Appends `text` (null: nothing) to the current buffer. Past 255
 * characters error E_EQ0217_ID_TOO_LONG is reported once and later texts
 * are dropped until id_free; into an empty buffer the first 255 characters
 * still go. */
void id_add(const char *text);

/* The current buffer's text. */
const char *id_getname();

/* Makes the other buffer current and empties it. */
void id_free();

/* The $_id dump on the dump stream, under `title` (null: "Edral_id"). */
void id_dump(const char *title = nullptr);

#endif
