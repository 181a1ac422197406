// The field editor's globals: the current field's range record, the memory
// tag under which range buffers grow, and the scroll routines' debug
// switch, read and written by the editing routines of libformsrt.
#include "fe_fieldedit.h"

extern "C" {

RNGFLD *rgfptr = nullptr;
int32_t FTrngtag = 0;
int32_t ZRFTdsi = 0;

}
