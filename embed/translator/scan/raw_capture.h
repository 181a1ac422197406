/* Raw text capture: text that the grammar does not tokenise (an include
 * file between angle brackets, DATAHANDLER arguments, array bounds and
 * initialisers of C declarations) is read from the scanner in raw mode up
 * to a stop character and handed to a callback. */
#ifndef EMBED_TRANSLATOR_RAW_CAPTURE_H
#define EMBED_TRANSLATOR_RAW_CAPTURE_H

#include <cstdint>

/* The flags of raw_capture. */
constexpr int32_t RAW_NEST = 0x1;        /* open_char and close_char nest; stop only at level 0 */
constexpr int32_t RAW_NO_STOP = 0x2;     /* the stop character is left out of the text */
constexpr int32_t RAW_PUSH_BACK = 0x4;   /* the stop character goes back to the scanner */
constexpr int32_t RAW_OPEN_FIRST = 0x8;  /* the text starts with open_char (unless RAW_NO_STOP) */

/* Collects raw tokens until a token that starts with one of `stop_chars`
 * (a punctuation character) outside nesting, and hands the text to
 * `callback` in pieces of at most 767 characters. The input ending first
 * is error E_EQ0218_CAPTURE_EOF (the first 20 characters and the line);
 * what was collected is still handed on. Returns the stop character, or 0
 * at the end of the input. */
int32_t raw_capture(void (*callback)(const char *text), int32_t flags, const char *stop_chars,
                    char open_char, char close_char);

#endif
