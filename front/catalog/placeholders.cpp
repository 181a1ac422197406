// Link placeholders of routines that later parts of the front end build:
// the forms system's INQUIRE_FRS calls, which find no forms system to
// ask.
#include "eqdefc.h"

extern "C" {

int ZRiqset(int, int, const char *, const char *, const char *) { return 0; }

int ZRiqfsio(short *, int, int, int, void *, int, const char *, int) { return 0; }

}  // extern "C"
