// The test-run files of the form layer: the screen-dump file the test tools
// open and the forms statements' test communication file.
#include "fe_forms.h"

extern "C" {

FILE *fddmpfile = nullptr;
FILE *ZRFDcommfile = nullptr;

}  // extern "C"
