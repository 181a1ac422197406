/* Link placeholders of the writers not built yet: the media file is not
 * written. */
#include "unload.h"

extern "C" int32_t uld_UnloadMedia(ODB_CB *, const char *, const char *)
{
    return 0;
}
