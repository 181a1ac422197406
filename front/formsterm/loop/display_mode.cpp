// The current display mode: 0 until the first display pass, then the mode
// of the last pass started (1 update, 2 fill, 3 query). The field editor,
// traversal and the goto check read it.
#include "fe_formsterm.h"
#include "formsterm/loop/display_mode.h"

namespace {

int32_t current_mode = 0;

}  // namespace

void formsterm::record_display_mode(int32_t mode) { current_mode = mode; }

extern "C" int32_t FTcurdisp(void) { return current_mode; }
