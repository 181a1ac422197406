/* Message texts by number and language, from the installation's message
 * files: <root>/files/<language>/messages/facXXX.msg, where XXX is bits 16-27
 * of the number as three lower-case hex digits. The root is ZR_INSTALLATION,
 * else the installation the layer was loaded from (the directory above its
 * lib/, or above the program's bin/), else the installation prefix; the
 * language is ZR_LANGUAGE, else english. Both settings are read at each
 * call; each file is parsed once per process. */
#ifndef PORTLAYER_ER_H
#define PORTLAYER_ER_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ER_NOT_FOUND      0x10902   /* the file has no such message */
#define ER_BAD_PARAM      0x10903   /* bad arguments to the lookup */
#define ER_TRUNCATED      0x10906   /* the system error's text was cut */
#define ER_BAD_FILE       0x10907   /* a message file fails to read or parse */
#define ER_NO_FACILITY    0x1090E   /* no readable message file for the number's facility */
#define ER_BAD_LANGUAGE   0x1090F   /* an unknown or unusable language */

#define ER_PLAIN_TEXT     0x10000000   /* the number names a plain text (ERget) */
#define ER_MAX_LANGNAME   32
#define ER_MAX_PARAMETERS 10           /* most parameters one lookup takes */

/* One message parameter: its size in bytes (-1: the marker's default) and
 * its address. */
typedef struct ER_ARGUMENT {
    int32_t er_size;
    void   *er_value;
} ER_ARGUMENT;

/* The text of `number` in `language` into `buffer` (cut to size - 1
 * characters and NUL-terminated), its length into *length and its SQLSTATE
 * (5 characters, no NUL) into `sqlstate` when that is not null. Markers %Nc,
 * %Nd, %Nx and %Nf (N = 0..9) take parameter N. Number 0 gives the text of
 * the system error described by `clerror`. The flags are not used. Returns 0
 * or an ER_ status, describing a file failure in `error`: ER_BAD_PARAM for a
 * null buffer or length, a size below 1, or a count outside
 * 0..ER_MAX_PARAMETERS (or parameters missing); ER_NO_FACILITY for a file
 * (or a directory above it) that is not there or may not be read;
 * ER_BAD_FILE for a file that fails while it is read or does not parse. */
int32_t ERslookup(int32_t number, CL_ERR_DESC *clerror, int32_t flags, char *sqlstate,
                  char *buffer, int32_t size, int32_t language, int32_t *length,
                  CL_ERR_DESC *error, int32_t count, ER_ARGUMENT *parameters);
int32_t ERlookup(int32_t number, CL_ERR_DESC *clerror, int32_t flags, char *sqlstate,
                 char *buffer, int32_t size, int32_t language, int32_t *length,
                 CL_ERR_DESC *error, int32_t count, ER_ARGUMENT *parameters);

/* The text of `number`, looked up as given (a plain text, or any message
 * with its markers unexpanded), in the language of ZR_LANGUAGE; never null:
 * when there is none, a text naming the number, the file or directory that
 * was looked for and the setting ZR_INSTALLATION. Each text stays valid for
 * the life of the process. */
const char *ERget(int32_t number);

/* The code of a language by name (null: ZR_LANGUAGE, else english); 0 or
 * ER_BAD_LANGUAGE when the name is unknown or its directory is missing. */
int32_t ERlangcode(const char *language, int32_t *code);

/* The name of a language code into `name` (ER_MAX_LANGNAME + 1 bytes). */
int32_t ERlangstr(int32_t code, char *name);

/* Test control: while `status` is nonzero, ERslookup and ERlookup return it
 * for every number (with an empty text), so a test can give statuses that no
 * real condition of the stand-in gives; 0 restores real lookups. Not for the
 * system's own code. */
void ERforceStatusForTest(int32_t status);

#ifdef __cplusplus
}
#endif

#endif
