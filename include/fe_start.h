/* The start of the front-end utilities (libformsrt): once per process, the
 * character set that the environment names is loaded over the portability
 * layer's character tables. The embedded run time's first connect, the
 * forms system and the translator call ZRUGinit before anything else.
 * Also the small services every front-end tool shares: help-file paths,
 * the files location of the session language, appending files, long
 * copies, the catalogs' date text and system time, query-language names
 * and the different-architecture question. Locations and system times are
 * the portability layer's LOCATION and SYSTIME (<portlayer/lo.h>,
 * <portlayer/tm.h>). */
#ifndef FE_START_H
#define FE_START_H

#include <stdint.h>

#include "zr_export.h"

#ifdef __cplusplus
extern "C" {
#endif
ZR_EXPORT_BEGIN

struct LOCATION;
struct SYSTIME;

/* The character set cannot be loaded (facility 0x89, severity 0; argument:
 * the text of the system error). */
#define E_UG0024_BAD_CHARSET 0x890024

/* Starts the front-end utilities: ZRUGcmInit's status. */
int32_t ZRUGinit(void);

/* Only the first call of the process acts; later calls return 0. The
 * setting read is "ZR_CHARSET" followed by the value of ZR_INSTALLATION
 * when that is set and not empty, else ZR_CHARSET itself; unset or empty
 * loads nothing and gives 0. Otherwise the named character set is loaded
 * (CMset_attr); when that fails, E_UG0024 is reported with the text of the
 * system error and the portability layer's status is returned. */
int32_t ZRUGcmInit(void);

#define UG_HELP_PATH_SIZE 264   /* a help file's path: 263 characters and the NUL */

/* The full path of a help file into `path` (UG_HELP_PATH_SIZE bytes): the
 * directory ZR_HELPDIR names, else <root>/files/<language>, then `name`.
 * A name holding '/' or equal to "." or ".." (LO_BAD_TEXT), or a path
 * longer than 263 characters (LO_TOO_LONG), is refused. Returns 0, or the
 * failing status after reporting it with ZRUGerr(status, 0, 0). */
int32_t ZRUGhlpname(const char *name, char *path);

/* The location the environment variable names (its value taken as a
 * path), or when it is unset or empty the installation's files directory
 * followed by the session language's name; its text also into `buffer`
 * (LO_MAX_PATH bytes). Returns the portability layer's status. */
int32_t ZRUGbfl_buildFilesLoc(const char *variable, struct LOCATION *location, char *buffer);

/* Appends the file at `source` to the file at `target` (created when
 * missing), writing `heading` first when it is not empty. A source that
 * does not exist gives 0 and nothing is written; otherwise the status of
 * opening the target or of copying the source. */
int32_t ZRUGafAppendFile(const struct LOCATION *target, const struct LOCATION *source,
                         const char *heading);

/* Copies `length` bytes in pieces of at most 65,535 bytes. */
void ZRUGclCopyLong(const void *source, int32_t length, void *destination);

/* Decimal text to a 32-bit integer (CVal's status); a 32-bit integer to
 * decimal text. */
int32_t ZRUGatoi(const char *text, int32_t *value);
void ZRUGitoa(int32_t value, char *buffer);

/* Catalog date text: year_month_day time zone, as "1970_01_01 00:00:00
 * GMT", at most UG_CAT_DATE_LENGTH characters. */
#define UG_CAT_DATE_LENGTH 25
#define UG_CAT_DATE_SIZE   (UG_CAT_DATE_LENGTH + 1)
#define UG_DATE_BYTES      12   /* an internal date value */

/* The date routines share static values settled on first use and are not
 * re-entrant. A failure of the datatype facility prints its error
 * (FEafeerr) and raises the exception EXFEBUG with the routine's name:
 * "ZRUGdt_now", "ZRUGdt_to_cat", "ZRUGcat_to_dt", "ZRUGdtsDateToSys",
 * "ZRUGdfsDateFromSys", "ZRUGdp_DateParts", or "ZRUGdate(set_glob)" and
 * "ZRUGdate(set_sysglob)" while the shared values are being set up. */

/* The current date and time into `date` (UG_DATE_BYTES bytes). */
void UGdt_now(void *date);

/* The current time as catalog date text, in a static area that the next
 * date call overwrites. */
char *UGcat_now(void);

/* The catalog date text of `date`, in the static area; with `out`
 * (UG_CAT_DATE_SIZE bytes) also copied there, trailing blanks removed.
 * Returns the static text. */
char *UGdt_to_cat(const void *date, char *out);

/* The internal date of catalog date text (at most 40 characters read). */
void UGcat_to_dt(const char *text, void *date);

/* The system time of catalog date text: seconds since "1970_01_01
 * 00:00:00 GMT" rounded to the nearest, its second word 0; a null or empty
 * text gives 0 without a conversion. A time outside the signed 32-bit
 * range fails as the date routines do ("ZRUGdtsDateToSys"). */
void ZRUGdtsDateToSys(const char *text, struct SYSTIME *system_time);

/* The catalog date text of a system time into `out` (UG_CAT_DATE_SIZE
 * bytes). */
void ZRUGdfsDateFromSys(const struct SYSTIME *system_time, char *out);

/* The Greenwich year, month, day, hour, minute and second of a system
 * time. */
void ZRUGdp_DateParts(const struct SYSTIME *system_time, int32_t *year, int32_t *month,
                      int32_t *day, int32_t *hour, int32_t *minute, int32_t *second);

/* 1 when the current database session's server runs on a machine of a
 * different architecture, else 0 (also without the embedded run time). */
int32_t ZRUGdaDiffArch(void);

/* The query language of a name (its first 15 characters, case ignored):
 * 2 "SQL", 1 "DRAL", else 0. Nothing is reported. */
int32_t ZRUGstrDml(const char *text);

/* The name of query language 1 ("DRAL") or 2 ("SQL"); "none" for any
 * other. */
const char *ZRUGdmlStr(int32_t language);

ZR_EXPORT_END
#ifdef __cplusplus
}
#endif

#endif
