/* The terminal: its modes, keys as the user types them and output queued
 * for it, on the terminal of standard input and output, or the process's
 * controlling terminal (/dev/tty) for a stream that is not one; test input
 * and output files; the device name and the type of the terminal. A fake
 * terminal, switched on by the test controls at the end, stands in for the
 * real one in tests.
 *
 * Forms modes, in which TEopen leaves the terminal: no echo, no line
 * editing, no translation in or out (ICRNL, INLCR, IGNCR, ISTRIP, IXON,
 * IXOFF, OPOST, ECHO, ECHONL, ICANON and IEXTEN off), 8-bit characters,
 * each byte delivered as it comes (VMIN 1, VTIME 0). Return arrives as
 * 0x0D and control-Q and control-S reach the program. Signals stay on:
 * control-C and control-\ reach the process as SIGINT and SIGQUIT, never as
 * bytes. While the terminal is open, SIGTERM, SIGHUP, SIGINT and SIGQUIT
 * first give it back its modes of TEopen, then go on to the handler
 * installed before TEopen, or to their default action (after a handler
 * that returns, the modes in force come back); SIGTSTP gives the modes of
 * TEopen back before the process stops and SIGCONT puts the modes in force
 * again; the end of the process (exit) closes it. The size is read once,
 * by TEopen; a later change of the window is not followed. */
#ifndef PORTLAYER_TE_H
#define PORTLAYER_TE_H

#include <stdio.h>

#include <portlayer/compat.h>
#include <portlayer/lo.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_END_OF_INPUT (-1)
#define TE_TIMEOUT      (-2)

#define TE_NOT_TERMINAL 0x11701   /* no terminal to open: neither standard stream nor /dev/tty */
#define TE_NOT_OPEN     0x11702   /* TErestore or TEclose before TEopen */
#define TE_CANT_SET     0x11703   /* the system refused the terminal's modes */

/* What TEopen tells of the terminal. */
typedef struct TEENV_INFO {
    int32_t delay_constant;   /* tenths of a millisecond a character takes; 0: no padding */
    int32_t lines;            /* of the window; 0 when the system does not say */
    int32_t cols;
} TEENV_INFO;

/* TErestore's modes. */
#define TE_NORMAL 1   /* the modes the terminal had when TEopen ran */
#define TE_FORMS  2   /* forms modes */
#define TE_QW     3   /* modes of the workstation protocol: forms modes */

/* Opens the terminal: keys are read from standard input when it is a
 * terminal, output goes to standard output when it is one, and /dev/tty
 * serves for the one that is not. The modes are kept, forms modes set and
 * `info` filled in (speed 0). 0, TE_NOT_TERMINAL or TE_CANT_SET. Opening
 * it again keeps the modes kept first. */
int32_t TEopen(TEENV_INFO *info);

/* Puts the open terminal in the modes of TEopen (TE_NORMAL) or forms modes
 * (TE_FORMS, TE_QW): 0, 1 for another mode, TE_NOT_OPEN or TE_CANT_SET. */
int32_t TErestore(int32_t mode);

/* Sends what is queued, gives the terminal back its modes of TEopen and
 * closes it: 0, TE_NOT_OPEN or TE_CANT_SET. */
int32_t TEclose(void);

/* The next key (a byte, 0..255), waiting at most `timeout` seconds (0 or
 * less: as long as it takes): TE_TIMEOUT when none came in time,
 * TE_END_OF_INPUT at the end of input or on an error. Bytes standard
 * input's stream holds already come first; while the terminal is open the
 * rest is read from the terminal, else from that stream. With test input
 * (TEtest) the keys are that file's bytes. */
int32_t TEget(int32_t timeout);

/* Drops the keys typed and not read yet, also those standard input's
 * stream holds. */
void TEinflush(void);

/* Queue output for the terminal, in the order of the calls. */
void TEput(char byte);
void TEwrite(const char *bytes, int32_t count);

/* Sends everything queued (standard output's stream is written out first,
 * so what the program printed comes before it): to the open terminal, or
 * to standard output; also to the test output file. What the system will
 * not take (a terminal hung up) is dropped. */
void TEflush(void);

/* Sends a workstation frame, after what is queued: at once. */
void TEcmdwrite(const char *bytes, int32_t count);

/* The size and the strings of the video attribute combinations 0-15
 * (attributes: none, then bold 1, underline 2, blink 4, reverse 8 added
 * up) and of colours 0-7, kept for a console that repaints from the screen
 * image; null strings are kept as empty ones. */
#define TE_ATTRIBUTE_STRINGS 16
#define TE_COLOUR_STRINGS    8
void TEtermcap(int32_t lines, int32_t columns, const char *a0, const char *a1, const char *a2,
               const char *a3, const char *a4, const char *a5, const char *a6, const char *a7,
               const char *a8, const char *a9, const char *a10, const char *a11,
               const char *a12, const char *a13, const char *a14, const char *a15,
               const char *c0, const char *c1, const char *c2, const char *c3, const char *c4,
               const char *c5, const char *c6, const char *c7);

/* A refresh of the screen begins, and one has ended: the cursor position,
 * the screen image (per row its characters and their attribute bytes, as
 * many rows and columns as TEtermcap gave) and per row the first column
 * the refresh changed (200: none). The terminal needs neither; the fake
 * terminal records each image. */
#define TE_ROW_UNCHANGED 200
void TEbrefresh(void);
void TEerefresh(int32_t row, int32_t column, char **text, unsigned char **attributes,
                int32_t *changes);

/* Test files. Input kinds 1 (plain) and 2 (the separator test's "in_"
 * file) both make TEget deliver the bytes of the file `input` names, then
 * TE_END_OF_INPUT; kind 0 reads the terminal again. Output kind 1 copies
 * every byte sent to the terminal to the file `output` names, a private
 * file (SIopen_private: created with mode 0600 or emptied, never through a
 * symbolic link, only a regular file of the process's user); kind 0 stops
 * copying. 0, or 1 (nothing changed) for another
 * kind, a missing name or a file that cannot be opened. */
#define TE_TEST_NONE      0
#define TE_TEST_PLAIN     1
#define TE_TEST_SEPARATOR 2
int32_t TEtest(const char *input, int32_t input_kind, const char *output, int32_t output_kind);

/* A test output file: opened with an fopen mode ("w"), bytes written in
 * order, flushed. TCopen gives 0 or SI_CANT_OPEN_FILE; TCputc and TCflush
 * do nothing on a null file. */
int32_t TCopen(const LOCATION *location, const char *mode, FILE **file);
void TCputc(int32_t byte, FILE *file);
void TCflush(FILE *file);

/* The terminal of the process, for the client identification of a
 * connect. Writes the device name of the terminal on standard input, else on
 * standard output, else on standard error, into `name` (`size` bytes, cut
 * to size - 1 characters and NUL-terminated); an empty text when none of
 * them is a terminal. Nothing for a null name or a size below 1. */
void TEname(char *name, int32_t size);

/* The terminal type the process started with: TERM, else "unknown". */
extern const char *SystemTermType;

/* Test controls, not for the system's own code. */

/* Switches the fake terminal on, before TEopen, empty, with a window of
 * `lines` x `columns` and line speed `speed` (TEopen's delay constant);
 * negative lines switch it off again, back to the real terminal. */
void TEfakeForTest(int32_t lines, int32_t columns, int32_t speed);

/* Nonzero: the fake terminal's TEopen fails with TE_NOT_TERMINAL. */
void TEfailOpenForTest(int32_t fail);

/* Appends to the fake terminal's input what TEget is to give, one event
 * each: a byte 0..255, TE_TIMEOUT or TE_END_OF_INPUT; once they are used up
 * TEget gives TE_END_OF_INPUT. TEinflush drops the bytes before the next
 * time-out or end. */
void TEscriptForTest(const int32_t *events, int32_t count);

/* Events, as for TEscriptForTest, that join the fake terminal's input once
 * it is next sent output: the answer of a terminal to what it was asked
 * (TEinflush before the question does not drop them). Replaces an answer
 * not given yet. */
void TEanswerForTest(const int32_t *events, int32_t count);

/* A program on the other end of the fake terminal's line: called with the
 * bytes of each send, and with (null, 0) when TEget finds no input left;
 * it answers with TEscriptForTest. Null detaches it. */
typedef void (*TE_PEER_FOR_TEST)(const char *bytes, int32_t count, void *context);
void TEpeerForTest(TE_PEER_FOR_TEST peer, void *context);

/* The bytes the fake terminal was sent, in order, into buffer[0 .. room -
 * 1]; returns how many there are in all. */
int32_t TEoutputForTest(char *buffer, int32_t room);

/* The flushes, each as the number of bytes sent when it happened, into
 * points[0 .. room - 1]; returns how many there were. */
int32_t TEflushPointsForTest(int32_t *points, int32_t room);

/* A screen image the fake terminal recorded at a TEerefresh: the cursor,
 * the size, rows × columns characters and attribute bytes, row after row,
 * and the rows' first changed columns; valid until the fake is switched on
 * again. */
typedef struct TE_IMAGE_FOR_TEST {
    int32_t row;
    int32_t column;
    int32_t lines;
    int32_t columns;
    const char *text;
    const unsigned char *attributes;
    const int32_t *changes;
} TE_IMAGE_FOR_TEST;

/* Image `index` (from 0, in the order of the refreshes) into *image: 1, or
 * 0 when there is no such image. */
int32_t TEimageForTest(int32_t index, TE_IMAGE_FOR_TEST *image);

/* What TEtermcap kept: the size, then attribute strings 0-15 and colour
 * strings 0-7 into strings[0 .. 23]; 0 before any TEtermcap, else 1. */
int32_t TEtermcapForTest(int32_t *lines, int32_t *columns, const char **strings);

#ifdef __cplusplus
}
#endif

#endif
