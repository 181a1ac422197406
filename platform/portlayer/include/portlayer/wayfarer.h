/* The GUI-style query: whether the process runs in the style of the
 * graphical front end, where reports go to a null stream instead of the
 * terminal. */
#ifndef PORTLAYER_WAYFARER_H
#define PORTLAYER_WAYFARER_H

#include <portlayer/compat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero in the GUI style. The stand-in always runs in the terminal style
 * (0) unless a test switches the GUI style on. */
int32_t GetWayfarerStyle(void);

/* Test control: `on` nonzero makes GetWayfarerStyle() answer 1, zero
 * answers 0 again. Not for the system's own code. */
void SetWayfarerStyleForTest(int32_t on);

#ifdef __cplusplus
}
#endif

#endif
