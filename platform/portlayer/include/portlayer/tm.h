/* Time: the clock and the calendar. */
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

/* Days in the Gregorian year: 365, or 366 for a leap year. */
int32_t TMyrsize(int32_t year);

#ifdef __cplusplus
}
#endif

#endif
