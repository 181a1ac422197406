/* The front end's reporting layer (libformsrt): messages reported by number
 * with up to ten arguments, laid out for a terminal or handed to the hooks
 * the forms system installs; plain and printf-style messages; the exit
 * handlers that run before a fatal end; the process's message language.
 * The two hooks are globals of libformsrtdata. */
#ifndef FE_ERRORS_H
#define FE_ERRORS_H

#include <stdint.h>
#include <stdio.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* Severities of a report. */
#define UG_ERR_ERROR 0   /* report and return */
#define UG_ERR_FATAL 3   /* report, run the exit handlers, end the process with status -1 */

#define UG_MAX_ARGUMENTS 10   /* most arguments a report takes */

/* Messages of the front-end utilities (facility 0x89). */
#define E_UG0001_BAD_LANGUAGE      0x890001  /* ZR_LANGUAGE is not usable; argument: its value */
#define E_UG0002_MESSAGE_MISSING   0x890002  /* no such message in its file; argument: the number */
#define E_UG0003_NO_MESSAGE_FILE   0x890003  /* no file for the number's facility; argument: the number */
#define E_UG0009_NO_MEMORY         0x890009  /* out of memory; argument: the routine's name */
#define E_UG000B_EXIT_TABLE_FULL   0x89000B  /* a ninth exit handler */
#define E_UG000C_EXIT_NOT_SET      0x89000C  /* removing an exit handler never registered */

/* Plain text: the prompt shown while waiting for Return. */
#define UG_RETURN_PROMPT 0x10A10080

/* The kinds of text the message hook receives. */
#define UG_KIND_MESSAGE 0
#define UG_KIND_ERROR   1

/* The message hook: shows `format` (a printf format, so a '%' of the text
 * itself comes doubled) of a kind, waiting for the user when `wait` is set;
 * returns its status, which the layer does not use. */
typedef int32_t (*UG_MSG_FUNCTION)(const char *format, int32_t kind, int32_t wait, ...);

/* The error hook: shows a laid-out error (given twice, as title and text);
 * nonzero asks for the same text to be shown through the message hook too. */
typedef int32_t (*UG_ERR_FUNCTION)(const char *title, const char *text);

/* The installed hooks (libformsrtdata), null until the forms system sets
 * them through zrugfrs_setting. */
extern UG_MSG_FUNCTION ZRugmfa_msg_function;
extern UG_ERR_FUNCTION ZRugefa_err_function;

/* Reports message `msgid` with `nargs` argument pointers (0..10; a count
 * outside that range reads none and is a failed lookup) on standard output,
 * or on the null stream in the GUI style. Severity UG_ERR_FATAL does not
 * return: the exit handlers run and the process ends with status -1. */
void ZRUGerr(int32_t msgid, int32_t severity, int32_t nargs, ...);

/* ZRUGerr on a given stream. */
void ZRUGfer(FILE *stream, int32_t msgid, int32_t severity, int32_t nargs, ...);

/* The text of `msgid` with its arguments into `buffer` (at most size - 1
 * characters, terminated); 0 when a text was produced. */
int32_t ZRUGber(char *buffer, int32_t size, int32_t msgid, int32_t severity, int32_t nargs, ...);

/* ZRUGber that also writes the message's five-character SQLSTATE (no NUL)
 * into `sqlstate`; a missing message gives the text of E_UG0002 or E_UG0003
 * naming it, with SQLSTATE "5000K". When the message files cannot be used,
 * fixed lines go to standard output and the exception EXFEBUG is raised;
 * should a handler let the signal continue, the text is empty and the
 * lookup's status is returned. */
int32_t ZRUGsber(char *sqlstate, char *buffer, int32_t size, int32_t msgid, int32_t severity,
                 int32_t nargs, ...);

/* Shows a message text: through the error hook when it is set and the
 * stream is standard output or standard error, else with ugstderr. A set
 * `flag` also shows the text before the message code. */
void ZRUGeppErrorPrettyPrint(FILE *stream, const char *text, int32_t flag);

/* Lays the text out for a terminal, prints it and a newline on the stream
 * (nothing on the null stream) and flushes it; any length is shown whole. */
void ugstderr(FILE *stream, const char *text, int32_t flag);

/* The terminal layout of an error text into `out`, cut to size - 1
 * characters and terminated (nothing written for a size below 1): the
 * message code in a 9-column field, lines of at most 65 and then 73
 * characters indented by 4 blanks, and, with `flag`, the text before the
 * code in parentheses. Returns `out`. */
char *ZRUGfemFormatErrorMessage(char *out, int32_t size, const char *text, int32_t flag);

/* Shows a text with positional markers (see ZRUGfmt) through the message
 * hook, or on standard output; with `wait`, adds the Return prompt and
 * waits for Return. */
void ZRUGmsg(const char *text, int32_t wait, int32_t nargs, ...);

/* Shows a printf-style message through the message hook, or on standard
 * error; with `wait`, adds the Return prompt and waits for a newline. A
 * message-file or user text is passed through "%s". */
void FEmsg(const char *format, int32_t wait, ...) __attribute__((format(printf, 1, 3)));

/* Expands `text` into `buffer` of `size` bytes (cleared first, always
 * terminated): %Nc a text, %Nd a 32-bit integer, %Nf an 8-byte float,
 * %Nx a 32-bit integer in hex, for argument N < nargs; a backslash takes the
 * next character literally. Returns `buffer`. */
char *ZRUGfmt(char *buffer, int32_t size, const char *text, int32_t nargs, ...);

/* Installs the message and error hooks; null pointers remove them. */
void zrugfrs_setting(UG_MSG_FUNCTION message_hook, UG_ERR_FUNCTION error_hook);

/* Exit handlers: at most 8, run newest first by FEexits. Registering a
 * ninth is fatal E_UG000B; removing one never registered is fatal E_UG000C.
 * FEexits shows a non-null last message first and empties the table. */
void FEset_exit(void (*handler)(void));
void FEclr_exit(void (*handler)(void));
void FEexits(const char *message);

/* The message language code, fixed by the first call for the process:
 * that of ZR_LANGUAGE, else english after reporting E_UG0001; 0 when not
 * even english is usable. */
int32_t zruglcd_langcode(void);

/* 0 when ZR_LANGUAGE names a usable language; else 1, after reporting
 * E_UG0001 when english can be used instead. */
int32_t zruglcd_check(void);

/* Fatal E_UG0009 naming the routine that ran out of memory ("unknown" for
 * the second form); neither returns. */
void ZRUGbmaBadMemoryAllocation(const char *routine) __attribute__((noreturn));
void zrugbma_BadMemoryAllocation(void) __attribute__((noreturn));

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
