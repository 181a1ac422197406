/* Time stamps: a clock reading as local date and time text, for logs. */
#ifndef PORTLAYER_TMSTR_H
#define PORTLAYER_TMSTR_H

#include <portlayer/tm.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for a time stamp and its NUL. */
#define TM_SIZE_STAMP 32

/* Writes `time` (the clock now when null) in local time as
 * "dd-Mon-yyyy hh:mm:ss" ("05-Mar-2024 14:07:09", English month names)
 * into `text`, which has room for TM_SIZE_STAMP bytes. */
void TMstr(const SYSTIME *time, char *text);

#ifdef __cplusplus
}
#endif

#endif
