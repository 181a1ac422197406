/* SQLSTATE words and generic errors. An SQLSTATE travels in an error
 * element as one encoded word: each of its five characters (0-9, A-Z) is a
 * number 0 to 35 in six bits, the first character highest, 30 bits in all;
 * "00000" is 0 and "42500" is 0x04085000. The generic error of an SQLSTATE
 * comes from its class:
 *
 *   00000 0       01xxx 50      02000 100     07xxx 31000   08xxx 38100
 *   0Axxx 31000   21000 40100   22xxx 40200   23xxx 40200   24000 30120
 *   40xxx 49900   42xxx 31000   5000G 0       53xxx 39100   58xxx 39100
 *   anything else 0
 *
 * 53xxx (insufficient resources, such as a full disk) and 58xxx (system
 * error, such as a failed read or write) are errors of the server's system.
 */
#ifndef CMNUTIL_SQLSTATE_H
#define CMNUTIL_SQLSTATE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SS_LENGTH 5

/* The word of five SQLSTATE characters; -1 when a character is not 0-9 or
 * A-Z (such a word decodes to "?????"). */
int32_t ss_encode(const char *sqlstate);

/* The five characters of an encoded word (no NUL); "?????" for a word that
 * no SQLSTATE encodes to. */
void ss_decode(int32_t encoded, char *sqlstate);

/* The generic error of an SQLSTATE; the local error number is not needed by
 * this mapping. */
int32_t ss_2_ge(const char *sqlstate, int32_t local_error);

#ifdef __cplusplus
}
#endif

#endif
