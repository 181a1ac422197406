/* The terminal driver's termcap reader (libformsrt): terminal descriptions
 * read from a termcap file of entries, one logical line each ("name|name|
 * long name:cap:cap:..."), with lines continued by a backslash, '#'
 * comment lines, entries chained with a last field "tc=name", and the
 * number, flag and string capabilities of the entry loaded, strings decoded
 * from their escapes. The entry buffer and the hop counter are globals of
 * libformsrtdata; everything else is private to the reader.
 *
 * Capability fields are a two-character name followed by '#' and a number
 * (decimal, octal with a leading 0), by '=' and a string, by nothing for a
 * flag that is present, or by '@' for a capability cancelled: absent even
 * when a later field or a tc= entry defines it. String escapes: ^x is
 * x & 0x1F; \E escape, \n \r \t \b \f newline, return, tab, backspace, form
 * feed, \s a blank, \^ \\ \: the character itself; a backslash and a digit
 * start an octal number whose second character is always taken (\08 is 8),
 * a third only when it is a digit, and never the ':' or the end that closes
 * the field; any other escaped character stands for itself. */
#ifndef FE_TERMCAP_H
#define FE_TERMCAP_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;   /* <portlayer/lo.h> */

#define TD_ENTRY_SIZE    2048   /* characters of an entry, without its terminator */
#define TD_NAME_SIZE     79     /* characters of a terminal name that can be loaded */
#define TD_TC_NAME_SIZE  15     /* characters of the name a tc= field gives */
#define TD_MOST_HOPS     32     /* tc= references one load may follow */

/* Messages (facility 0x42), written on standard error. */
#define E_TD0003_NO_TERMCAP_FILE 0x420003  /* arguments: the status (hex), the file's path */
#define E_TD0004_ENTRY_TOO_LONG  0x420004  /* argument: the terminal name */
#define E_TD0005_BAD_ENTRY       0x420005  /* argument: the terminal name */
#define E_TD0006_TOO_MANY_HOPS   0x420006  /* argument: the terminal name */

/* Globals of libformsrtdata. */
extern char *ZRtbuf;         /* the entry the getters read; an empty text until a load */
extern int32_t ZRhopcount;   /* tc= references followed by the load under way */

/* The termcap file: ZR_TERMCAP_FILE when it is set and not empty, else
 * "termcap" in the installation's files directory. Fills `location` and
 * copies its path into `path` (LO_MAX_PATH bytes). 0, or the status of a
 * path that does not fit. */
int32_t TDtcaploc(struct LOCATION *location, char *path);

/* Loads the entry of terminal `name` (case-blind) from the termcap file at
 * `path` (null or empty: TDtcaploc's) into the reader's entry buffer and
 * points ZRtbuf at it; the first argument is not used. A name loaded last
 * from the same path is taken again without reading the file. 1 when the
 * entry is loaded; 0 when no entry has the name, the name is empty or
 * longer than TD_NAME_SIZE, or its tc= chain fails; -1 after E_TD0003 when
 * the file cannot be read. After 0 or -1 the entry is empty. */
int32_t TDtgetent(char *ignored, const char *name, const char *path);

/* Reads the entry of `name` from the file at `path` (null or empty:
 * TDtcaploc's) into `buffer`, of TD_ENTRY_SIZE + 1 bytes, which becomes
 * ZRtbuf, and resolves its tc= field; the hop counter starts again at 0.
 * Results as TDtgetent, which remembers nothing of this call. */
int32_t TDitgetent(char *buffer, const char *name, const char *path);

/* 1 when `name` is one of the '|'-separated names of the entry ZRtbuf
 * holds, compared case-blind; 0 otherwise, and always for a comment line. */
int32_t TDtnamatch(const char *name);

/* Resolves a last field "tc=name" of the entry ZRtbuf holds: that entry is
 * read from the file at `path` (null or empty: TDtcaploc's), with its own
 * chain, and its capabilities take the place of the field, cut to fit
 * TD_ENTRY_SIZE (E_TD0004). 1 when done or when there is no such field (an
 * entry of names alone has none); 0 for a tc= name empty or longer than
 * TD_TC_NAME_SIZE (E_TD0005), the TD_MOST_HOPS + 1st reference of the load
 * (E_TD0006), or a chained entry that does not load. */
int32_t TDtnchktc(const char *path);

/* The first field after the one at `position` whose name is the two
 * characters of `name`, or the terminating NUL of the entry (null for a
 * null position). A name is two characters, neither of them ':'. */
char *TDtskip(char *position, const char *name);

/* TDtskip, answered from the capability index when it is on and
 * `position` is the start of the entry it was built over. */
char *ZRTDtskip(char *position, const char *name);

/* The number capability `name`: -1 when it is absent, cancelled or too
 * large for 32 bits. */
int32_t TDtgetnum(const char *name);

/* 1 when the flag `name` is present, 0 when it is absent or cancelled. */
int32_t TDtgetflag(const char *name);

/* The string capability `name`, decoded into the area *area points to,
 * terminated, *area then pointing past the terminator; null (the area
 * untouched) when it is absent or cancelled. The decoded string is never
 * longer than the field's text, so an area as long as the entry holds any
 * capability of it. */
char *TDtgetstr(const char *name, char **area);

/* Builds the capability index over the entry ZRtbuf holds and switches it
 * on: each two-character name keeps its first field. Out of memory is the
 * fatal E_UG0009 naming "ZRTDbc". */
void ZRTDbcBreakCapabilities(void);

/* Switches the capability index off and frees the memory it took beyond
 * its own nodes. */
void ZRTDbcEndCapabilities(void);

/* The last name of `entry`'s name field (the text after its last '|'), or
 * `name` when the entry has one name only, copied into a buffer of the
 * reader that the next call reuses. */
char *TDlongname(const char *entry, const char *name);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
