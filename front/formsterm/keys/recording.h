// The recording of key strokes in the recovery file, as the key input
// does it: each raw byte the function-key reader takes from the terminal,
// or each character read on a terminal without function keys. While the
// no-echo guard is set (a field or prompt that does not show what is typed
// has the keys), the bytes of a key stroke are held until the key stroke is
// complete and written only when it is not a plain printable character: a
// password never reaches the file, the keys that move on still do. Private
// to libformsrt.
#ifndef FRONT_FORMSTERM_RECORDING_H
#define FRONT_FORMSTERM_RECORDING_H

#include "fe_keys.h"

namespace ft {

// Sets or clears the no-echo guard; clearing it drops what it held.
void hold_no_echo_keys(bool on);

// A raw byte the key input took from the terminal: recorded now, or held
// under the guard. Nothing while recording is off or suspended.
void record_byte(unsigned char byte);

// A key stroke read on a terminal without function keys: its character
// recorded when it is a plain one (and, under the guard, not printable).
void record_character(const KEYSTROKE *key);

// A key stroke is complete: what the guard held for it is written unless
// the key stroke is a plain printable character, and forgotten.
void key_stroke_read(const KEYSTROKE *key);

// Drops what the guard holds (the recovery file closes).
void drop_held();

// True for a plain character (code 0) of 0x20 or more other than DEL.
bool plain_printable(const KEYSTROKE *key);

}  // namespace ft

#endif
