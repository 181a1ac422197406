// The driver's push-back stack for the key input, with NUL bytes: what a
// reader of the input function cannot use is put back where the input
// function of a terminal without function keys (FKgetc, through ITin)
// reads it again. Private to libformsrt.
#ifndef FRONT_TERMINAL_KEYS_RAW_INPUT_H
#define FRONT_TERMINAL_KEYS_RAW_INPUT_H

#include <cstddef>

namespace td {

// Pushes `length` bytes back, the first to be read first: false, after
// E_TD0001 on the standard output, when they do not fit.
bool push_back(const unsigned char *bytes, std::size_t length);

}  // namespace td

#endif
