// Link placeholders of routines that later parts of the front end build:
// the dictionary check, which finds every client's modules in place for
// now, and the forms system's INQUIRE_FRS calls, which find no forms
// system to ask.
#include "eqdefc.h"
#include "fe_catalog.h"

extern "C" {

int32_t ZRUICheckDictVer(const char *, int32_t) { return 0; }

int ZRiqset(int, int, const char *, const char *, const char *) { return 0; }

int ZRiqfsio(short *, int, int, int, void *, int, const char *, int) { return 0; }

}  // extern "C"
