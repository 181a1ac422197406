/* Connecting and the start of the embedded run time (libembedrt): the
 * connect that the CONNECT statement (ZRsqConnect, in "eqdefc.h") and the
 * older database-open statement (ZRtmzopen) come down to, the datatype
 * session block of each session, the embedded settings of ZR_EMBED_SET,
 * the start-up statements of the environment and the hand-over of a
 * session's association to a child program. Front-end tools connect
 * through the same calls. */
#ifndef EMBED_CONNECT_H
#define EMBED_CONNECT_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

/* ---- The embedded settings (ZR_EMBED_SET) --------------------------------
 * A list of keywords separated by ";", read once per process into the
 * embedded-settings bits of the global block and applied at every connect.
 * printqry, printgca, errorqry and savequery apply to the first session
 * only. */
#define ZR_ES_ERRORQRY     0x1
#define ZR_ES_SQLPRINT     0x2
#define ZR_ES_PRINTQRY     0x4
#define ZR_ES_PRINTGCA     0x8
#define ZR_ES_DBMSERROR    0x10
#define ZR_ES_EVENTDISPLAY 0x20
#define ZR_ES_PRINTCSR     0x40
#define ZR_ES_PROGRAMQUIT  0x80
#define ZR_ES_NOTIMEZONE   0x100
#define ZR_ES_PREFETCHROWS 0x200   /* with a number */
#define ZR_ES_SAVEQUERY    0x400
#define ZR_ES_PRINTTRACE   0x800
#define ZR_ES_GCAFILE      0x1000  /* with a file name */
#define ZR_ES_QRYFILE      0x2000  /* with a file name */
#define ZR_ES_TRACEFILE    0x4000  /* with a file name */

/* The most characters of ZR_EMBED_SET and of a start-up setting taken. */
#define ZR_SETTING_MAX 261

/* ---- Connecting ------------------------------------------------------------ */

/* The connect of a session: statement language (1 DRAL, 2 SQL), host
 * language, and at most 16 strings ended by a null (the first may be null):
 * the target and the connect flags. Opens a session with the lowest free id
 * (or the one ZRLQsidSessID gave) and makes it current; nothing is
 * returned: a failure leaves the block that was current current, with the
 * error in it, and unless "-$" or "-E" was given ends the program with
 * status -1. */
void ZRdbconnect(int32_t statement_language, int32_t host_language, const char *s1,
                 const char *s2, const char *s3, const char *s4, const char *s5, const char *s6,
                 const char *s7, const char *s8, const char *s9, const char *s10,
                 const char *s11, const char *s12, const char *s13, const char *s14,
                 const char *s15, const char *s16);

/* Saves the current session's association for a child program and writes
 * the name the child restores it by (it passes "-X" followed by the name
 * as a connect flag) into `out`, which has room for ZR_SAVED_NAME_SIZE
 * bytes: 0; or 1 with an empty `out` when there is no session or
 * connection, or the association cannot be saved (a database name holding
 * ',', '=', '(' or ')' cannot be carried). `database` is the name the
 * child is told. */
#define ZR_SAVED_NAME_SIZE 33
int32_t ZRx_flag(const char *database, char *out);

/* Gives the current block its datatype session block: the front end's
 * block (FEadfcb) for the default block, a copy of it for a session. 0; or
 * 1 after reporting 36100 with E_LQ0003 (no front-end block) or E_LQ00E8
 * (no memory for the copy). */
int32_t ZRLQasAdfcbSetup(void);

/* Sets the date format of the current block's and the default block's
 * datatype session blocks by name, lower-casing `name` in place: "us",
 * "multinational", "finland", "sweden", "iso", "german", "multinational4".
 * 0, and 0 for a null name (nothing changes); 5 for any other name. */
int32_t ZRLQdfSetDateFormat(char *name);

/* Makes sure standard output is open, opening the standard streams when
 * it is not; when they cannot be opened, prints E_LQ0211 and the reason on
 * standard error and ends the program with status -1. */
void ZRmain(void);

/* Reads ZR_EMBED_SET into the global block; only the first call of the
 * process reads it (until the global block is reset). */
void ZRLQreReadEmbed(void);

/* Applies the embedded settings to the current session and the global
 * block (at every connect). */
void ZRLQpeProcEmbed(void);

/* Copies the file-name argument that starts at `from` (after blanks; it
 * ends at ";", a blank or the end of the text) into `to` (`room` bytes,
 * cut to room - 1 characters and NUL-terminated); returns the number of
 * characters of `from` taken, the blanks included. */
int32_t ZRLQesaEmbSetArg(const char *from, char *to, int32_t room);

/* Sends the start-up statements of TMZ_SYSTEM_SET, TMZ_SET_ and the
 * database name (when `database` is given) and TMZ_SET, in that order, on
 * the current session; nothing for an inherited connection, with no session
 * current, or for a session with a distributed transaction id. */
void ZRsendlog(const char *database, int32_t inherited);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
