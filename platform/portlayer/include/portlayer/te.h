/* The terminal: keys as the user types them (the stand-in reads them from
 * standard input), its modes (the terminal on standard input, through
 * termios) and the name of the terminal device. */
#ifndef PORTLAYER_TE_H
#define PORTLAYER_TE_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_END_OF_INPUT (-1)
#define TE_TIMEOUT      (-2)

#define TE_NOT_TERMINAL 0x11701   /* standard input is not a terminal */
#define TE_NOT_OPEN     0x11702   /* TErestore before TEopen */
#define TE_CANT_SET     0x11703   /* the system refused the terminal's modes */

/* What TEopen tells of the terminal. */
typedef struct TEENV_INFO {
    int32_t delay_constant;   /* tenths of a millisecond one character takes at the line speed */
    int32_t lines;            /* of the window; 0 when the system does not say */
    int32_t cols;
} TEENV_INFO;

/* TErestore's modes. */
#define TE_NORMAL 1   /* the modes the terminal had when TEopen ran */
#define TE_FORMS  2   /* raw input: no echo, no line editing, no translation in or out */

/* Opens the terminal on standard input: its modes are kept, it is put in
 * forms modes and `info` is filled in. 0, TE_NOT_TERMINAL or TE_CANT_SET.
 * Opening it again keeps the modes kept first. */
int32_t TEopen(TEENV_INFO *info);

/* Puts the open terminal in the normal or the forms modes: 0, 1 for
 * another mode, TE_NOT_OPEN or TE_CANT_SET. */
int32_t TErestore(int32_t mode);

/* Gives the terminal back its modes of TEopen and closes it: 0,
 * TE_NOT_OPEN or TE_CANT_SET. */
int32_t TEclose(void);

/* The next key (a byte, 0..255), or TE_END_OF_INPUT when input has ended.
 * A timeout of 0 waits for the key; the stand-in always waits. */
int32_t TEget(int32_t timeout);

/* The terminal of the process, for the client identification of a
 * connect. Writes the device name of the terminal on standard input, else on
 * standard output, else on standard error, into `name` (`size` bytes, cut
 * to size - 1 characters and NUL-terminated); an empty text when none of
 * them is a terminal. Nothing for a null name or a size below 1. */
void TEname(char *name, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
