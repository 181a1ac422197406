// Workstation mode: on after the hand-shake with the workstation program,
// off while the connection is suspended or ended.
#include "fe_workstation.h"

extern "C" {

int32_t ZRQWqws = 0;

}
