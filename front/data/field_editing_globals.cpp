// The field editor's globals: the display pass's current field number,
// the current field's range record, the memory tag under which range
// buffers grow and the scroll routines' debug switch; read and written by
// libformsrt.
#include "fe_fieldedit.h"

extern "C" {

int32_t FTfldno = 0;
RNGFLD *rgfptr = nullptr;
int32_t FTrngtag = 0;
int32_t ZRFTdsi = 0;

}
