/* Link placeholders of the writers not built yet: the method-library file
 * and the media file are not written. */
#include "unload.h"

extern "C" int32_t uld_WriteLibFile(const char *)
{
    return 0;
}

extern "C" int32_t uld_UnloadMedia(ODB_CB *, const char *, const char *)
{
    return 0;
}
