// The display mode of the running display loop, which its loops record
// as they start and FTcurdisp answers. Private to libformsrt.
#ifndef FRONT_FORMSTERM_LOOP_DISPLAY_MODE_H
#define FRONT_FORMSTERM_LOOP_DISPLAY_MODE_H

#include <cstdint>

namespace formsterm {

// Records `mode` (1 update, 2 fill, 3 query) as the current display mode.
void record_display_mode(int32_t mode);

}  // namespace formsterm

#endif
