// The front end's memory globals: the current and first tags, the block size
// of tagged allocations and the shared empty string, read and written by the
// tagged allocator of libformsrt and by applications that set a block size.
#include "fe_memory.h"

extern "C" {

FE_TAG zrUGcurTag = 0;
FE_TAG zrUGfirstTag = 0;
uint32_t FE_allocsize = 0;
char zrUGempty[1] = "";

}
