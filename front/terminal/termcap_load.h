// What the two halves of the termcap reader share: the count of loads, which
// tells the capability index that the entry it was built over has been
// replaced.
#ifndef FRONT_TERMINAL_TERMCAP_LOAD_H
#define FRONT_TERMINAL_TERMCAP_LOAD_H

#include <cstdint>

namespace termcap {

// Grows by one each time an entry buffer is (re)filled.
extern std::uint32_t loads;

}  // namespace termcap

#endif
