// What the display loops share: the keystroke intercept an application
// may put in front of every key, and the workstation's say over the key
// just read. Private to libformsrt.
#ifndef FRONT_FORMSTERM_LOOP_DISPLAY_LOOP_H
#define FRONT_FORMSTERM_LOOP_DISPLAY_LOOP_H

#include "fe_formsterm.h"

namespace ftloop {

// The intercept of the global options, in force while function key 0
// has a code; null when none.
FRS_KEYSTROKE_INTERCEPT intercept_of(const FRS_GLCB *global);

// The key's type as the intercept is told it: 1 a control character, 2
// another plain character, 0 a function key or event, the trim number of
// a trim pick.
int32_t key_type(const KEYSTROKE *key, const FRS_EVCB *event);

// Offers a key mapped to `command` to `intercept` (not null): the code
// offered is the event code, or the menu key's when the key mapped to
// it. The intercept's answer (FRS_KS_...).
int32_t offer_key(FRS_KEYSTROKE_INTERCEPT intercept, const KEYSTROKE *key, int32_t command,
                  const FRS_EVCB *event, int32_t in_menu);

// Function key 0 as the intercept asked for it: the event code
// FRS_EV_FRS_KEY, the validate and activate bytes cleared and its code in
// the event's activation word; returns that code.
int32_t report_function_key_0(FRS_EVCB *event, const FRS_GLCB *global);

// In workstation mode, tells the workstation whether to process the key
// just read (forced with `force`), *local (when given) receiving whether
// commands are then applied here: true when the workstation ended the
// loop. False outside workstation mode, *local untouched.
bool workstation_ends_loop(int32_t force, int32_t *local = nullptr);

}  // namespace ftloop

#endif
