/* Time: the clock, the calendar and the local time zone. */
#ifndef PORTLAYER_TM_H
#define PORTLAYER_TM_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SYSTIME {
    int32_t TM_secs;    /* seconds since 1970-01-01 00:00 Greenwich time */
    int32_t TM_msecs;   /* milliseconds within the second */
} SYSTIME;

void TMnow(SYSTIME *now);

/* The CPU time the process has used so far, in milliseconds. */
int32_t TMcpu(void);

/* Test control, not for the system's own code: TMnow gives *fixed from now
 * on; null returns to the system clock. */
void TMsetClockForTest(const SYSTIME *fixed);

/* Days in the Gregorian year: 365, or 366 for a leap year. */
int32_t TMyrsize(int32_t year);

#define TM_NO_ZONE_FILE 0x11F01   /* the zone's file is missing or not a zoneinfo file */
#define TM_NO_CUTOFF    (-1)      /* no two-digit-year cutoff */

/* One kind of local time of a zone. */
typedef struct TM_ZONE_TYPE {
    int32_t utoff;        /* seconds east of Greenwich */
    int32_t isdst;        /* nonzero for summer time */
    char    abbrev[8];    /* "CET", "CEST", ...; NUL-terminated, cut to 7 */
} TM_ZONE_TYPE;

/* A time zone as its zoneinfo file gives it: the instants at which the
 * local time changes, in increasing order, and the kind of local time that
 * starts at each; before the first change (or always, when there is none)
 * the first kind holds. After the last change the rule of the file's
 * footer (a POSIX TZ text such as "EST5EDT,M3.2.0,M11.1.0"), when it has
 * one, gives the local time. */
typedef struct TM_ZONE {
    char                name[256];     /* as it was named, or "localtime" */
    int32_t             transitions;   /* number of changes */
    const int64_t      *at;            /* seconds since 1970-01-01 00:00 Greenwich time */
    const uint8_t      *type_of;       /* kind of local time from each change on */
    int32_t             types;         /* at least 1 */
    const TM_ZONE_TYPE *type;
    const void         *rule;          /* the footer's rule, private to this layer; or null */
} TM_ZONE;

/* Sets *handle to the process's local zone, a TM_ZONE that lives as long as
 * the process: the zone ZR_TIMEZONE_NAME names (as TMtz_named takes it, the
 * name a database session tells its server), else the zone TZ names (":"
 * allowed in front; a name relative to TZDIR, else /usr/share/zoneinfo; or
 * an absolute path), else /etc/localtime. Returns 0, or TM_NO_ZONE_FILE with a zone of Greenwich
 * time when the file cannot be read as a zoneinfo file. */
int32_t TMtz_init(void **handle);

/* Sets *handle to the zone of a name relative to TZDIR (else
 * /usr/share/zoneinfo), from the same cache as TMtz_init. Returns 0, or
 * TM_NO_ZONE_FILE with a zone of Greenwich time. For tests and tools. */
int32_t TMtz_named(const char *name, void **handle);

#define TM_GMT_TIME   0   /* TMtz_search: the seconds are a Greenwich instant */
#define TM_LOCAL_TIME 1   /* the seconds count local wall-clock fields as if Greenwich */

/* The offset of the zone from Greenwich time in seconds (local = Greenwich
 * + offset) at `seconds` since 1970-01-01 00:00. With TM_LOCAL_TIME it is
 * the offset in force at that local time; a local time that a change skips
 * or repeats takes the offset in force before the change. A null zone is
 * Greenwich time. */
int32_t TMtz_search(const void *zone, int32_t kind, int64_t seconds);

/* The two-digit-year cutoff of the installation: always TM_NO_CUTOFF here.
 * Returns 0. */
int32_t TMtz_year_cutoff(int32_t *cutoff);

#ifdef __cplusplus
}
#endif

#endif
