// The form-data item call of generated code. No statement writes it: it is
// defined so that every call the translator may write links, stores
// nothing into the host variable and returns 0.
#include "eqdefc.h"

extern "C" int ZRfmdatio(short *, int, int, int, void *, const char *) { return 0; }
