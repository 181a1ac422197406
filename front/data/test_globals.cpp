// The forms test run's globals: the names of the keystroke input and test
// output files of the running test, the flag of a child tool that took its
// test files from its parent, and the key-map file last given to the set
// statement.
#include "fe_tools.h"
#include "forms_control.h"

namespace {

char no_map_file[] = "";

}  // namespace

extern "C" {

char *FEtstin = nullptr;
char *FEtstout = nullptr;
int32_t multp = 0;
char *ZRsimapfile = no_map_file;

}  // extern "C"
