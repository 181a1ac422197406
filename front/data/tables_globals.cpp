// The tables utility's state that outlives its frames: the second pass of
// a typed name in the main frame, and whether the table picker runs for a
// main tool.
#include "fe_tools.h"

extern "C" {

int32_t second_pass_emode = 0;
int32_t ZRtuMainform = 1;

}
